// The event manager's smaller duties: the music of the player's scene, the scene's
// announcement when the server reports it ready, the results of sign-ups and of level and
// experience gains, the timed event in which an NPC hops and leaves a treasure light, and
// the treasure lights over the scene.
#include <optional>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "items/AC_Item.h"
#include "items/RE_CompoundForm.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "sound/MusicCenter.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint8_t kNextStep = 6;
constexpr std::string_view kEggMusic = "BGM0028";
constexpr std::string_view kTreasurePicture = "S10061";
constexpr uint32_t kResultMs = 2000;
constexpr uint32_t kSceneNameMs = 3000;
constexpr int32_t kRegionEffectValue = 50;

// The music centre's mark that the home's own music has taken over.
void SetHomeMusicFlag(bool on) {
  if (MusicCenter) MusicCenter->HouseMusicOn = on ? 1 : 0;
}
constexpr size_t kLevelTextLimit = 28;

std::string SceneMusicFile(const std::string& name) {
  return "Sound\\" + name + ".wav";
}

// The record of a scene the table holds.
std::optional<TSceneRecord> SceneRecord(uint16_t scene) {
  if (!FSceneData || FSceneData->IndexOfId(scene) == 0) return std::nullopt;
  return FSceneData->RecordOfId(scene);
}

std::string NameOfId(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player->Name;
  const int index = WHumManage ? WHumManage->IndexOfId(id) : 0;
  const TWorldPlayer* entry =
      index > 0 ? WHumManage->WorldPlayers[static_cast<size_t>(index)].get() : nullptr;
  return entry != nullptr ? entry->Name : std::string();
}

// A level reached: the figure's name and the level, the rising word and the sound.
void LevelReached(THuman& figure, int32_t level) {
  SystemNotice(std::string(CutBig5(figure.Name + " 等級升到第"_b5, kLevelTextLimit)) +
                   std::to_string(level) + "級"_b5,
               kResultMs);
  figure.ShowRisingWord("LevelUP", 0);
  PlaySoundFile("sound\\wav0153.wav");
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Scene music.

std::optional<TSceneMusicChoice> ChooseSceneMusic() {
  const uint16_t scene = g_Player ? g_Player->SceneId : 0;
  const std::optional<TSceneRecord> record = SceneRecord(scene);
  if (!record) return std::nullopt;
  const TSceneMusicChoice sceneMusic{SceneMusicFile(record->MusicName), false};
  if (g_Player->DropEventOn != 0 && IsSpecialSceneId(scene))
    return TSceneMusicChoice{SceneMusicFile(std::string(kEggMusic)), false};
  // The server's event music plays in every scene while it is switched on.
  if (g_Player->EventMusic) return TSceneMusicChoice{SceneMusicFile(std::string(kEggMusic)), false};
  if (EventManage && !EventManage->EventMusic.empty()) {
    SetHomeMusicFlag(false);
    return TSceneMusicChoice{SceneMusicFile(EventManage->EventMusic), true};
  }
  if (IsHomeScene(scene)) {
    if (!(MusicCenter && MusicCenter->HouseMusicOn)) {
      // Entering a home leaves the music that was playing; the next call chooses.
      SetHomeMusicFlag(true);
      return std::nullopt;
    }
    if (EventManage && IsHomeIndoorFloor(EventManage->PlayerFloorState())) {
      const std::optional<std::string> track = ChosenTrackFile();
      if (!track) return sceneMusic;
      if (!platform::ResolvePath(*track).found()) return std::nullopt;
      return TSceneMusicChoice{*track, false};
    }
    return sceneMusic;
  }
  SetHomeMusicFlag(false);
  return sceneMusic;
}

void PlaySceneMusic() {
  // The old device wanted a pause before the music changed; the order is kept, the pause is
  // not.
  if (const std::optional<TSceneMusicChoice> choice = ChooseSceneMusic())
    PlayMusic(choice->File, choice->Fresh);
}

void RestartSceneMusic() {
  PlaySceneMusic();
}

// ---------------------------------------------------------------------------------------
// The scene's announcement.

void TEventManage::SetHouseName(uint16_t sceneId) {
  StopCenterEffect();
  std::string text;
  if (sceneId == 0) {
    sceneId = ArrivalScene;
    text = ArrivalName;
  }
  const std::optional<TSceneRecord> record = SceneRecord(sceneId);
  if (!record) return;
  if (record->HouseGroupValue != 0) {
    const std::optional<TSceneRecord> before = SceneRecord(g_Player ? g_Player->ZoneSceneId : 0);
    const uint16_t beforeRegion = before ? before->HouseGroupValue : 0;
    const uint8_t beforeKind = before ? before->Kind : 0;
    // Moving between scenes of one region, or from a region's kind 3 scene into its kind 2
    // one, repeats no banner.
    if (beforeRegion == record->HouseGroupValue || (record->Kind == 2 && beforeKind == 3)) return;
    ShowCenterEffect("T" + std::to_string(record->HouseGroupValue), kRegionEffectValue);
    return;
  }
  if (IsHomeScene(sceneId)) {
    std::string owner = NameOfId(Ask(EventNeighbours.HomeOwnerId, 0));
    if (owner.empty()) owner = "某人"_b5;
    switch (PlayerFloorState()) {
      case 0:
        text = owner + "的家"_b5 + "一樓"_b5;
        break;
      case 1:
        text = owner + "的家"_b5 + "二樓"_b5;
        break;
      case 2:
        text = owner + "的"_b5 + "櫻花草地"_b5;
        break;
      case 3:
        text = owner + "的"_b5 + "夏日海灘"_b5;
        break;
      case 4:
        text = owner + "的"_b5 + "愛的小屋"_b5;
        break;
      default:
        text = owner + "的家"_b5;
        break;
    }
    if (g_HumManage) g_HumManage->SceneName = text;
  }
  if (!text.empty()) SystemNotice(text, kSceneNameMs);
  StopCenterEffect();
}

// ---------------------------------------------------------------------------------------
// Sign-ups and gains.

void TEventManage::ShowSignUpResult(uint8_t kind, int32_t value) {
  const uint8_t status = static_cast<uint8_t>(value & 0xFF);
  switch (kind) {
    case 1:
      SystemNotice("經驗值上升 "_b5 + std::to_string(value) + "點"_b5, kResultMs);
      if (g_Player) g_Player->ShowRisingWord("ExpUP", 0);
      break;
    case 2: {
      static constexpr std::string_view kTexts[] = {
          "報名成功"_b5,
          "您的隊伍中已有成員報名過比賽, 報名失敗"_b5,
          "人數不足, 請四人組隊後再前來辦理"_b5,
          "報名失敗"_b5,
          "報名失敗"_b5,
          "伺服器忙碌中, 請稍後再試"_b5,
      };
      SystemNotice(std::string(status < std::size(kTexts) ? kTexts[status] : "報名失敗"_b5),
                   kResultMs);
      break;
    }
    case 3: {
      static constexpr std::string_view kTexts[] = {
          "取消成功"_b5,
          "您的隊伍中有成員沒有報名比賽, 取消失敗"_b5,
          "人數不足, 請四人組隊後再前來辦理"_b5,
          "與之前報名的成員不同, 無法取消"_b5,
          "伺服器忙碌中, 請稍後再試"_b5,
      };
      SystemNotice(std::string(status < std::size(kTexts) ? kTexts[status] : "取消失敗"_b5),
                   kResultMs);
      break;
    }
    case 4:
      SystemNotice("比賽報名已經截止"_b5, kResultMs);
      break;
    case 5:
      if (g_Player) LevelReached(*g_Player, value);
      break;
    case 6:
      SystemNotice("等級已達上限"_b5, kResultMs);
      break;
    case 7:
      if (TFollowNpc* pet = g_Player ? g_Player->Pet(g_Player->CurPetSlot) : nullptr)
        LevelReached(*pet, value);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// The timed event and the treasure lights.

void TEventManage::StartTimedEvent(uint8_t value, uint16_t npc) {
  if (TimedActive != 0) return;
  TimedActive = value;
  TimedTicks = 0;
  TimedNpc = npc;
}

void TEventManage::TimedEventStep() {
  if (TimedActive != 1) return;
  TMapNpc* figure = MapNpc(TimedNpc);
  // No figure to hop: the event ends at once and the server goes on.
  if (figure == nullptr) {
    TimedActive = 0;
    TimedTicks = 0;
    SendRequest(kNextStep);
    return;
  }
  ++TimedTicks;
  if (TimedTicks <= 5) {
    figure->DrawOffsetY = -10 * TimedTicks;
    return;
  }
  const int32_t next = figure->DrawOffsetY + 10 * TimedTicks - 50;
  if (next <= 0) {
    figure->DrawOffsetY = next;
    return;
  }
  figure->DrawOffsetY = 0;
  TimedActive = 0;
  TimedTicks = 0;
  SendRequest(kNextStep);
  AddTreasureLight(figure->PosX, figure->PosY, 0, 0);
}

int TEventManage::FindFreeLightSlot() {
  for (int slot = 1; slot <= kTreasureLights; ++slot) {
    if (!TreasureLights[static_cast<size_t>(slot)].Running()) return slot;
  }
  StopFirstLight();
  return 1;
}

void TEventManage::StopFirstLight() {
  TreasureLights[1].Light.Number = 0;
}

void TEventManage::AddTreasureLight(int32_t x, int32_t y, uint8_t kind, int32_t itemId) {
  if (kind == 1) {
    const uint16_t item = static_cast<uint16_t>(itemId);
    if (itemId < 0 || itemId > 65535 || !FItem || FItem->IndexOfId(item) == 0) return;
  } else if (kind != 0) {
    return;
  }
  TEveTreasureLight& slot = TreasureLights[static_cast<size_t>(FindFreeLightSlot())];
  slot.Kind = kind;
  slot.X = x;
  slot.Y = y;
  if (kind == 0) {
    // The mark's strip comes from the skill lights' folder when no archive holds it.
    slot.Light.InitSkillLight(
        TLightSetup{std::string(kTreasurePicture), 70, 0.36, 0, 0, 0, 1, 30, 0, 0, 2, 11, 11, 1});
    return;
  }
  const TItemRecord record = FItem->Record(FItem->IndexOfId(static_cast<uint16_t>(itemId)));
  const int32_t playerX = g_Player ? g_Player->ScreenX : 0;
  const int32_t playerY = g_Player ? g_Player->ScreenY - g_Player->FigureHeight / 5 : 0;
  slot.Light.InitLight(TLightSetup{std::to_string(record.Icon), 10, 0.24, playerY, playerX, 0, 0,
                                   255, y, x, 4, 1, 1, 1});
}

void TEventManage::DrawTreasureLights(const TDrawTarget& target) {
  for (int i = 1; i <= kTreasureLights; ++i) {
    TEveTreasureLight& slot = TreasureLights[static_cast<size_t>(i)];
    if (!slot.Running()) continue;
    if (slot.Kind == 0) {
      slot.Light.X = ClampToInt32(int64_t{slot.X} - (Map ? Map->ViewX : 0));
      slot.Light.Y = ClampToInt32(int64_t{slot.Y} - (Map ? Map->ViewY : 0) + 40);
    }
    slot.Light.UpdateAndDraw(target, true);
  }
}
