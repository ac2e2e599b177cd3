/*
 * Pairs the player's pets with the tokens in the bag and turns the choice into 44/1 requests.
 * Server message 44/2 shows the window: Show builds the list of pairs, ShowCandidate fills two
 * previews and two figures from the current pair, and Draw paints them. Confirm searches the bag
 * and the pets afresh, puts a pet slot in ChosenPetSlot and sends. The 44/1 builder reads that
 * field through the global Se_NPCUpgradeForm, so it must be set before the send. The server's 44/1
 * answer only brings up a notice.
 */
#include "quests/NPCUpgradeForm.h"

#include <utility>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TSe_NPCUpgradeForm* Se_NPCUpgradeForm = nullptr;

namespace {

constexpr uint8_t kRebirthMajor = 44;
constexpr int32_t kWidth = 420;
constexpr int32_t kHeight = 330;
constexpr uint8_t kTokenCategory = 37;
constexpr uint16_t kTokenWord = 65;
constexpr int kLowestLevel = 30;
// Also the friendliness shown in the new form's preview, so a change here moves both the entry
// rule and that figure.
constexpr int kLowestFriendliness = 60;
constexpr int32_t kPreviewFrame = 17;
constexpr int32_t kWindowFigure = -2;
constexpr int32_t kNoMatchMs = 1200;
constexpr int32_t kNPCUpgradeFormResultMs = 2000;

// Both limits are inclusive: level 30 with friendliness 60 passes, level 29 does not. The null
// test comes first, so an empty slot is turned away before its fields are read.
bool Candidate(const TFollowNpc* pet) {
  return pet != nullptr && pet->Id != 0 && pet->Level >= kLowestLevel &&
         pet->Friendliness >= kLowestFriendliness;
}

// A u16 of an NPC record at a byte offset; 0 past the record.
uint16_t NpcWord(uint16_t npcId, size_t offset) {
  if (FNpc == nullptr || npcId == 0 || FNpc->IndexOfId(npcId) == 0) return 0;
  const std::string_view record = FNpc->RecordBytes(FNpc->IndexOfId(npcId));
  // Both bytes of the word must lie inside the record, so offset 54 needs at least 56 bytes. The
  // low byte comes first: 0x2C then 0x01 gives 300.
  if (offset + 1 >= record.size()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(record[offset]) |
                               static_cast<uint8_t>(record[offset + 1]) << 8);
}

// Index 0 means not found, so an unknown item gives an empty record rather than whatever stands at
// index 0.
TItemRecord ItemRecordOf(uint16_t itemId) {
  if (FItem == nullptr || itemId == 0) return {};
  const int index = FItem->IndexOfId(itemId);
  return index != 0 ? FItem->Record(index) : TItemRecord{};
}

}  // namespace

// A token names two NPCs: Effect1Value, returned here, is the pet it works on, and Effect2Value,
// read in ShowCandidate, is the form that pet becomes.
uint16_t RebirthTokenPet(uint16_t itemId) {
  const TItemRecord r = ItemRecordOf(itemId);
  if (r.Category != kTokenCategory || r.Effect1 != kTokenWord || r.Effect2 != kTokenWord) return 0;
  return static_cast<uint16_t>(r.Effect1Value);
}

// Results 3 and 7 spell out the limits 30 and 60 in words, so these texts must change together
// with kLowestLevel and kLowestFriendliness.
std::string RebirthResultText(uint8_t result) {
  switch (result) {
    case 0:
      return "轉生成功"_b5;
    case 1:
      return "沒有所需的轉生信物"_b5;
    case 2:
      return "玩家身上沒有可以轉生的寵物"_b5;
    case 3:
      return "欲轉生的寵物等級小於30級"_b5;
    case 4:
      return "玩家不可重複擁有轉生後的寵物在客棧"_b5;
    case 5:
      return "玩家不可重複擁有轉生後的寵物在身上"_b5;
    case 6:
      return "所選的為不可成長的寵物"_b5;
    case 7:
      return "欲轉生的寵物 友好度小於60"_b5;
    case 8:
      return "欲轉生的寵物 裝備欄沒有清空"_b5;
    case 255:
      return "例外錯誤"_b5;
    default:
      return {};
  }
}

TSe_NPCUpgradeForm::TSe_NPCUpgradeForm() {
  Name = "TSe_NPCUpgradeForm";
  SetVisible(false);
  // Centred on an 800 by 600 screen: (800 - 420) / 2 = 190 across and (600 - 330) / 2 = 135 down.
  SetPicture("form_NPCUpgrade", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 30, 10, 18, 18, [this] { Hide(); });
  OkButton = MakePictureButton(*this, "btn_ok_1", kWidth / 2 - 70, kHeight - 32, 56, 20,
                               [this] { Confirm(); });
  MakePictureButton(*this, "btn_cancel", kWidth / 2 + 14, kHeight - 32, 56, 20, [this] { Hide(); });
  PrevButton = MakePictureButton(*this, "Arrow_L2", 20, kHeight - 32, 20, 20, [this] { Step(-1); });
  NextButton =
      MakePictureButton(*this, "Arrow_R2", kWidth - 40, kHeight - 32, 20, 20, [this] { Step(1); });
  // ShowCandidate and Draw dereference both figures without a null test, so they must exist from
  // construction on.
  for (auto& figure : Figures) figure = std::make_unique<THuman>(kWindowFigure);
}

TSe_NPCUpgradeForm::~TSe_NPCUpgradeForm() {
  // The message handlers test this pointer before use, so it must not outlive the window; a
  // pointer to another window is left alone.
  if (Se_NPCUpgradeForm == this) Se_NPCUpgradeForm = nullptr;
}

void TSe_NPCUpgradeForm::Show() {
  Current = 0;
  BuildCandidates();
  ShowCandidate();
  TSe_Form::Show();
}

// The close button, Cancel and Confirm all end here, so EventBusy is given back whichever way the
// window closes.
void TSe_NPCUpgradeForm::Hide() {
  TSe_Form::Hide();
  if (EventManage != nullptr) EventManage->EventBusy = 0;
}

// The order is by bag slot, then by pet slot; a pet with two matching token slots is listed twice.
// Without a player or stores the list stays empty, which Step, ShowCandidate and Draw each accept.
void TSe_NPCUpgradeForm::BuildCandidates() {
  Candidates.clear();
  if (g_Player == nullptr || PlayerStores == nullptr) return;
  for (int bag = 1; bag <= kBagSlots; ++bag) {
    const TThing& thing = PlayerStores->Bag[bag];
    if (thing.ItemId == 0 || thing.Count == 0) continue;
    const uint16_t petNpc = RebirthTokenPet(thing.ItemId);
    if (petNpc == 0) continue;
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* pet = g_Player->Pet(slot);
      if (Candidate(pet) && pet->Id == petNpc) Candidates.push_back({slot, bag});
    }
  }
}

void TSe_NPCUpgradeForm::Step(int step) {
  if (Candidates.empty()) return;
  const int count = static_cast<int>(Candidates.size());
  // The second modulo lifts a negative remainder: with 3 candidates, going back from 0 gives (-1 %
  // 3 + 3) % 3 = 2. With a single candidate the result equals Current and nothing is rebuilt.
  const int next = ((Current + step) % count + count) % count;
  if (next == Current) return;
  Current = next;
  ShowCandidate();
}

void TSe_NPCUpgradeForm::ShowCandidate() {
  // Cleared before the checks, so an early return leaves blank previews instead of those of the
  // previous candidate.
  Previews = {};
  if (Current < 0 || Current >= static_cast<int>(Candidates.size()) || g_Player == nullptr ||
      PlayerStores == nullptr) {
    return;
  }
  const TCandidate& c = Candidates[static_cast<size_t>(Current)];
  const TFollowNpc* pet = g_Player->Pet(c.PetSlot);
  if (pet == nullptr) return;
  THuman& now = *Figures[0];
  now.Assign(*pet);
  now.Frame = kPreviewFrame;
  TPreview& a = Previews[0];
  a.Name = pet->Name;
  a.Element = pet->Element;
  a.Level = pet->Level;
  a.Hp = pet->HP;
  a.Sp = pet->SP;
  // Con stands twice on purpose of the layout: Draw prints the seven values straight down, one per
  // row, so both previews must keep this same order.
  a.Values = {pet->Int, pet->Str, pet->Con, pet->Con, pet->Wis, pet->Agi, pet->Friendliness};
  const uint16_t reborn =
      static_cast<uint16_t>(ItemRecordOf(PlayerStores->Bag[c.BagSlot].ItemId).Effect2Value);
  THuman& next = *Figures[1];
  next.LoadNpcLook(reborn);
  next.Frame = kPreviewFrame;
  next.Level = 1;
  TPreview& b = Previews[1];
  b.Level = 1;
  // The record holds Str, Con, Int, Wis and Agi as consecutive words from byte 46, while the
  // preview starts with Int, hence the reordering below.
  const uint16_t str = NpcWord(reborn, 46), con = NpcWord(reborn, 48), intel = NpcWord(reborn, 50),
                 wis = NpcWord(reborn, 52), agi = NpcWord(reborn, 54);
  b.Values = {intel, str, con, con, wis, agi, kLowestFriendliness};
  if (g_Calculator != nullptr) {
    b.Hp = g_Calculator->MaxHp(1, con, 0, 0, 0);
    b.Sp = g_Calculator->MaxSp(1, wis, 0, 0);
  }
  for (int i = 0; i < 2; ++i) {
    const uint16_t npcId = i == 0 ? static_cast<uint16_t>(pet->Id) : reborn;
    TPreview& p = Previews[static_cast<size_t>(i)];
    // An NPC without a record keeps the values set so far, with no skills. The pet's own name and
    // element stay; only the new form takes them from its record.
    if (FNpc == nullptr || FNpc->IndexOfId(npcId) == 0) continue;
    const TNpcRecord record = FNpc->Record(FNpc->IndexOfId(npcId));
    p.Skills = record.Skills;
    if (i == 1) {
      p.Name = record.Name;
      p.Element = record.Element;
    }
  }
}

void TSe_NPCUpgradeForm::Confirm() {
  bool sent = false;
  if (g_Player != nullptr && PlayerStores != nullptr &&
      Current < static_cast<int>(Candidates.size())) {
    const TFollowNpc* chosen = g_Player->Pet(Candidates[static_cast<size_t>(Current)].PetSlot);
    const int32_t petNpc = chosen != nullptr ? chosen->Id : 0;
    // petNpc stays 0 when the chosen slot has no pet, and the loop then does not run at all.
    for (int bag = 1; bag <= kBagSlots && petNpc != 0; ++bag) {
      const TThing& thing = PlayerStores->Bag[bag];
      if (thing.ItemId == 0 || thing.Count == 0 || RebirthTokenPet(thing.ItemId) != petNpc)
        continue;
      for (int slot = 1; slot <= kPetSlots; ++slot) {
        const TFollowNpc* pet = g_Player->Pet(slot);
        if (!Candidate(pet) || pet->Id != petNpc) continue;
        ChosenPetSlot = static_cast<uint8_t>(slot);
        if (FConnect != nullptr) FConnect->SedMessage(kRebirthMajor, 1, 0);
        sent = true;
        // Leaves only the pet loop: one request is enough for this token, and the bag loop goes on
        // to the next.
        break;
      }
    }
  }
  if (!sent) ShowSystemNotice("條件不符轉生失敗"_b5, kNoMatchMs);
  Hide();
}

void TSe_NPCUpgradeForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr || Candidates.empty()) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  // Pass 0 is the pet as it is, pass 1 the new form about 200 pixels further right. Figures and
  // previews share this index.
  for (int i = 0; i < 2; ++i) {
    const TPreview& p = Previews[static_cast<size_t>(i)];
    THuman& figure = *Figures[static_cast<size_t>(i)];
    figure.PosX = figure.ScreenX = at.X + 107 + 202 * i;
    figure.PosY = figure.ScreenY = at.Y + 185;
    DrawHumanLook(figure);
    DrawText(*surface, at.X + 21 + 200 * i, at.Y + 90, p.Name, style);
    if (CachePicDB != nullptr) {
      // Elements 1 to 4 have their own icons, so 2 gives icon_02; any other value falls back to
      // icon_09.
      const std::string element =
          p.Element >= 1 && p.Element <= 4 ? "icon_0" + std::to_string(p.Element) : "icon_09";
      const int icon = CachePicDB->GetPicIndex(element);
      if (icon >= 0) CachePicDB->DrawPic(icon, at.X + 170 + 200 * i, at.Y + 90, true);
      for (int j = 0; j < 3; ++j) {
        const uint16_t skill = p.Skills[static_cast<size_t>(j)];
        const int pic =
            skill != 0 ? CachePicDB->GetPicIndex("icon_sk" + std::to_string(skill)) : -1;
        if (pic >= 0) CachePicDB->DrawPic(pic, at.X + 93 + 201 * i + 36 * j, at.Y + 48, true);
      }
    }
    // Marks the new form's values as a lower starting point still open, so a Str of 12 prints as
    // "12+?".
    const std::string more = i == 1 ? "+?" : "";
    for (int j = 0; j < 7; ++j) {
      DrawText(*surface, at.X + 150 + 202 * i, at.Y + 203 + 13 * j,
               std::to_string(p.Values[static_cast<size_t>(j)]) + more, style);
    }
  }
}

void InstallNPCUpgradeForm() {
  SetWindowMaker("TSe_NPCUpgradeForm", Se_NPCUpgradeForm);
}

namespace {}  // namespace

void InstallNPCUpgradeMessages(TFConnect& connect) {
  // Writes the pet slot alone, not the token's bag slot. It returns false with nothing written
  // while no slot has been chosen.
  connect.RegisterBuilder(kRebirthMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (Se_NPCUpgradeForm == nullptr || Se_NPCUpgradeForm->ChosenPetSlot == 0) return false;
    m.Byte(Se_NPCUpgradeForm->ChosenPetSlot);
    return true;
  });
  connect.RegisterHandler(kRebirthMajor, 1,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& r) {
                            const std::string text = RebirthResultText(r.Value);
                            // An unknown result gives an empty text, and no notice is shown for
                            // it.
                            if (!text.empty()) ShowSystemNotice(text, kNPCUpgradeFormResultMs);
                          }));
  connect.RegisterHandler(kRebirthMajor, 2,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            if (Se_NPCUpgradeForm != nullptr) Se_NPCUpgradeForm->Show();
                          }));
}
