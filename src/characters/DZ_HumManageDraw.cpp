// The scene's draw list: every drawable thing of the frame ordered by the screen y of its
// foot point, drawn in that order, and the names over it.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureFireworks.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerAttachments.h"
#include "characters/SceneLights.h"
#include "graphics/DZ_Light.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "shell/MiniGameNeighbours.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/seam_calls.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace {

// Riders that pass over the scene get this depth instead of their own screen y. The sort is
// ascending, so they come after everything with a smaller depth. DrawScene leaves them out of its
// walk of the list and draws them later, so there the value only decides when their ground effect
// is applied; in DrawOverlays it decides whose names lie on top.
constexpr int32_t kBottomDepth = 600;
constexpr uint8_t kOverSceneWay = 3;
// Splits the pet entries into two ranges: indexes up to 10 are the player's own pet slots, higher
// ones are the owner's scene slot plus 10. The player's pet slots must therefore never exceed this
// number.
constexpr int32_t kScenePetBias = 10;
// Map NPCs of this kind get no list entry, so neither DrawScene nor DrawOverlays reaches them.
constexpr uint8_t kListedApartNpcKind = 10;
constexpr int32_t kPointLight = 10016;
constexpr uint8_t kPointLightFrames = 30;
constexpr int32_t kPlayerMarkX = 376;
constexpr int32_t kPlayerMarkY = 277;

bool IsGameMaster(const THuman& figure) {
  return IsGameMasterKind(AccountKindOfId(figure.Id));
}

bool RidesOverScene(const THuman& figure) {
  return Ask(FigureNeighbours.VehicleWayKind, uint8_t{0}, figure) == kOverSceneWay;
}

// Scenes that show no pets, vehicles or tents.
bool HidesCompanions(uint16_t scene) {
  return scene == kQuizScene || scene == kAreaAnswerScene;
}

// 1 castle siege, 2 PK arena, 3 the contest hall, 4 the contest scenes; 0 otherwise.
uint8_t SceneState(uint16_t scene) {
  // The first match wins. The result picks the NPC set in IsDeferredNpc, and state 1 also gives
  // the fighters a second drawing at the end of DrawScene.
  if (IsSiegeScene(scene)) return 1;
  if (IsPkFieldScene(scene)) return 2;
  if (scene == kContestHallScene) return 3;
  if (scene >= 10073 && scene <= 10078) return 4;
  return 0;
}

// NPCs drawn after every figure in the scene states that have them.
bool IsDeferredNpc(uint8_t state, uint16_t scene, int32_t id) {
  switch (state) {
    case 1:
      return id == 12085 || id == 20247 || id == 20248 || id == 20159;
    case 2:
      return id == 31045 || id == 14176 || id == 13019 || id == 13020 || id == 13021;
    case 3:
      return id == 31046;
    case 4:
      // Scene 10078 belongs to state 4 and defers every map NPC, whatever its id; the other scenes
      // of that state defer only the two ids.
      return id == 14176 || id == 19035 || scene == 10078;
    default:
      return false;
  }
}

// A map y as a depth: its distance below the view's top edge.
int32_t DepthOfMapY(int32_t y) {
  // The subtraction is done in 64 bits and clamped, so extreme map values cannot wrap round and
  // land at the wrong end of the order. With the view at y 1000, a tent at map y 1300 gets depth
  // 300, which compares directly with the ScreenY of the figures. Without a map the y passes
  // unchanged.
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{y} - (Map ? Map->ViewY : 0), INT32_MIN, INT32_MAX));
}

// DrawScene calls this twice, before and after the sorted list. Objects whose level equals
// kDepthSorted are drawn by neither call, because they have entries in the list and would
// otherwise appear twice.
void DrawGroundObjects(const TDrawTarget& target, bool below) {
  if (!Map) return;
  for (int i = 1; i <= Map->GroundObjectCount; ++i) {
    TGroundObj& object = Map->GroundObject(i);
    if (below ? object.Level < TGroundObj::kDepthSorted : object.Level > TGroundObj::kDepthSorted) {
      object.DrawTo(target);
    }
  }
}

// The stall's sign picture, centred on the figure's place.
void DrawStallPicture(const TBasePlayer& figure, const TDrawTarget& target) {
  if (figure.StallSignPic < 0 || !CachePicDB) return;
  CachePicDB->DrawPicToBuf(
      figure.StallSignPic, figure.ScreenX - CachePicDB->GetPicWidth(figure.StallSignPic) / 2,
      figure.ScreenY - CachePicDB->GetPicHeight(figure.StallSignPic) / 2, target);
}

}  // namespace

// Entries hold numbers, not pointers. The drawing passes look each thing up again, so one freed
// after the list was built is skipped and not touched.
void THumManage::AddDrawEntry(int32_t index, uint8_t kind, int32_t depth) {
  // The ranges cannot fill the list; were they to, the rest of the frame's things are left out.
  if (DrawCount >= kDrawListSize) return;
  // Counting up first puts the first entry at position 1 and leaves 0 unused. The last possible
  // position is kDrawListSize, which the array holds because it has one element more.
  ++DrawCount;
  DrawList[DrawCount] = {index, kind, depth};
}

// Must run before DrawScene and DrawOverlays in a frame, since both walk the list it leaves. The
// order of the blocks matters too: the sort keeps it for equal depths, so at the same depth the
// player is drawn first and a scene figure covers him.
void THumManage::BuildDrawList() {
  // On a home's indoor floor the old list and count stay as they are. Both drawing passes turn to
  // the home grid under the same condition before they read them.
  if (Ask(FigureNeighbours.HomeIndoorFloor, false)) return;
  g_MapNpcs.Count = std::max(g_MapNpcs.Count, 0);
  DrawCount = 0;
  if (g_Player)
    AddDrawEntry(g_Player->ObjectNo, kObjectPlayer,
                 RidesOverScene(*g_Player) ? kBottomDepth : g_Player->ScreenY);
  for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
    if (const TPlayers* figure = SceneHuman(slot)) {
      AddDrawEntry(slot, kObjectHuman, RidesOverScene(*figure) ? kBottomDepth : figure->ScreenY);
    }
  }
  for (int index = 1; index <= g_MapNpcs.Count && index <= kMapNpcs; ++index) {
    const TMapNpc* npc = MapNpc(index);
    // Empty NPC slots are skipped as well. Without the NPC table no kind can be checked, and every
    // NPC present is listed.
    if (!npc || (FNpc && FNpc->GetKind(static_cast<uint16_t>(npc->Id)) == kListedApartNpcKind))
      continue;
    AddDrawEntry(index, kObjectMapNpc, npc->ScreenY);
  }
  if (Map) {
    for (int i = 1; i <= Map->GroundObjectCount; ++i) {
      const TGroundObj& object = Map->GroundObject(i);
      // Only this level competes with the figures by depth; lower and higher levels are drawn by
      // DrawGroundObjects.
      if (object.Level == TGroundObj::kDepthSorted) {
        AddDrawEntry(
            i, kObjectGround,
            static_cast<int32_t>(std::clamp<int64_t>(object.Depth(), INT32_MIN, INT32_MAX)));
      }
    }
  }
  for (int slot = 1; slot <= kVehicleSlots; ++slot) {
    if (const THuman* vehicle = PlacedVehicle(slot))
      AddDrawEntry(slot, kObjectVehicle, DepthOfMapY(vehicle->PosY));
  }
  if (g_Player) {
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* pet = g_Player->Pet(slot);
      // Present decides about the entry, while Shown is tested only when drawing, so a pet that is
      // present but not shown still takes a place in the list.
      if (pet && pet->Present != 0) AddDrawEntry(slot, kObjectPet, pet->ScreenY);
    }
  }
  for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    // A scene player has at most one pet in the list. It is read from pet slot 1 whatever value
    // CurPetSlot has; that field only tells whether a pet is out.
    const TFollowNpc* pet = figure && figure->CurPetSlot != 0 ? figure->Pet(1) : nullptr;
    if (pet) AddDrawEntry(figure->ObjectNo + kScenePetBias, kObjectPet, pet->ScreenY);
  }
  for (int index = 1; index <= kTents; ++index) {
    if (const THuman* tent = Tent(index)) AddDrawEntry(index, kObjectTent, DepthOfMapY(tent->PosY));
  }
  if (FigureNeighbours.EachGroundItem) {
    FigureNeighbours.EachGroundItem([this](int32_t slot, int32_t mapY) {
      AddDrawEntry(slot, kObjectGroundItem, DepthOfMapY(mapY));
    });
  }
  // Equal depths keep the order they were listed in.
  std::stable_sort(DrawList.begin() + 1, DrawList.begin() + 1 + DrawCount,
                   [](const TDrawEntry& a, const TDrawEntry& b) { return a.Depth < b.Depth; });
}

// Layers go from back to front: low ground objects, floor items, the sorted list, the point light,
// high ground objects, riders over the scene, emotions, game masters, the player's mark and scene
// lights, deferred NPCs, siege fighters and last the remaining lights. Moving a step changes what
// covers what.
void THumManage::DrawScene(const TDrawTarget& target) {
  if (Ask(FigureNeighbours.Resting, false) || RunningMiniGame() != 0 ||
      Ask(FigureNeighbours.QuizShown, false) || Ask(FigureNeighbours.StarSkyShown, false)) {
    return;
  }
  if (Ask(FigureNeighbours.HomeIndoorFloor, false)) {
    if (const THomeGrid* grid = Ask(FigureNeighbours.HomeGrid, nullptr))
      DrawHomeScene(*grid, target);
    return;
  }
  const uint16_t scene = MapPlayer.SceneId();
  const uint8_t state = SceneState(scene);
  // This effect suppresses the scene's ground objects in all three places: below the list, within
  // it and above it.
  const bool noGroundObjects = EffectManage && EffectManage->HasSceneEffect(3, scene);
  if (!noGroundObjects) DrawGroundObjects(target, true);
  Call(FigureNeighbours.DrawFloorItems, target);

  bool playerDrawn = false;
  std::array<TMapNpc*, kDeferredNpcs> deferred{};
  int deferredCount = 0;
  // The list is built whether or not the scene is ready, so every case that draws a figure tests
  // this itself. Ground objects do not.
  const bool shown = SceneReady != 0;
  for (int position = 1; position <= DrawCount; ++position) {
    const TDrawEntry& entry = DrawList[static_cast<size_t>(position)];
    switch (entry.Kind) {
      case kObjectPlayer:
        if (!shown || !g_Player) break;
        // Set before the game master and rider test, so that the fallback after the loop does not
        // draw a player who is left for a later pass.
        playerDrawn = true;
        ApplyGroundEffect(*g_Player, true);
        // These figures get their ground effect at their place in the list, but their bodies wait
        // for the passes above the scene.
        if (IsGameMaster(*g_Player) || RidesOverScene(*g_Player)) break;
        g_Player->DrawInScene(target);
        break;
      case kObjectHuman: {
        TPlayers* figure = shown ? SceneHuman(entry.Index) : nullptr;
        if (!figure) break;
        ApplyGroundEffect(*figure, false);
        if (IsGameMaster(*figure) || RidesOverScene(*figure)) break;
        figure->DrawInScene(target);
        break;
      }
      case kObjectMapNpc: {
        TMapNpc* npc = shown ? MapNpc(entry.Index) : nullptr;
        if (!npc) break;
        // Tested before UpdateVisibility, so a deferred NPC takes its timed step only once, in the
        // late loop that draws it.
        if (IsDeferredNpc(state, scene, npc->Id)) {
          // Room for 20; more wait for no one.
          if (deferredCount < kDeferredNpcs) deferred[static_cast<size_t>(deferredCount++)] = npc;
          break;
        }
        // Its timed state steps and the scene's rules apply before it is drawn.
        if (npc->UpdateVisibility()) {
          npc->Draw(target);
          npc->DrawEmotion(target);
        }
        break;
      }
      case kObjectPet: {
        if (!shown || HidesCompanions(scene)) break;
        // Index 3 is the player's pet in slot 3; index 25 is the pet of the scene player in slot
        // 25 - 10 = 15.
        if (entry.Index <= kScenePetBias) {
          TFollowNpc* pet = g_Player ? g_Player->Pet(entry.Index) : nullptr;
          // An owner whose VehicleState is 2 has his pet left out, for the player and the scene's
          // players alike.
          if (pet && pet->Shown != 0 && g_Player->VehicleState != 2) pet->DrawInScene(target);
          break;
        }
        TPlayers* owner = SceneHuman(entry.Index - kScenePetBias);
        TFollowNpc* pet = owner && owner->CurPetSlot != 0 ? owner->Pet(1) : nullptr;
        if (pet && owner->VehicleState != 2) pet->DrawInScene(target);
        break;
      }
      case kObjectGround:
        // Index and level are checked again because the list keeps only the number, and the map's
        // objects may differ from when it was built.
        if (!noGroundObjects && Map && entry.Index >= 1 && entry.Index <= Map->GroundObjectCount &&
            Map->GroundObject(entry.Index).Level == TGroundObj::kDepthSorted) {
          Map->GroundObject(entry.Index).DrawTo(target);
        }
        break;
      case kObjectVehicle:
        if (!shown || HidesCompanions(scene)) break;
        if (entry.Index >= 1 && entry.Index <= kVehicleSlots)
          Call(FigureNeighbours.DrawPlacedVehicle, entry.Index, target);
        break;
      case kObjectTent:
        if (!shown || HidesCompanions(scene)) break;
        if (entry.Index >= 1 && entry.Index <= kTents && Tent(entry.Index))
          Call(FigureNeighbours.DrawTent, entry.Index, target);
        break;
      case kObjectGroundItem:
        if (shown) Call(FigureNeighbours.RenderGroundItem, entry.Index);
        break;
      default:
        break;
    }
  }
  // Covers a list without an entry for the player, for example when he was created after it was
  // built.
  if (!playerDrawn && shown && g_Player) g_Player->DrawInScene(target);
  DrawPointLight(target);
  if (!noGroundObjects) DrawGroundObjects(target, false);
  Call(FigureNeighbours.DrawVehicleBreakdowns, target);
  if (shown) Call(FigureNeighbours.DrawEventNpcs, target);

  // Riders of the vehicles that pass over the scene, then game masters, above the rest.
  const auto eachFigure = [this](auto&& step) {
    // The player comes first and the others follow by slot, not by depth, so in these passes a
    // higher slot covers a lower one.
    if (g_Player) step(*static_cast<TBasePlayer*>(g_Player));
    for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
      if (TPlayers* figure = SceneHuman(slot)) step(*static_cast<TBasePlayer*>(figure));
    }
  };
  if (shown) {
    eachFigure([&target](TBasePlayer& figure) {
      // Riders with SeatKind 2 are not drawn by this pass, and the list walk has skipped them too.
      if (RidesOverScene(figure) && figure.SeatKind != 2) figure.DrawInScene(target);
    });
    // The emotions once more, so that none lies under another figure.
    eachFigure([&target](TBasePlayer& figure) { figure.DrawEmotion(target); });
    eachFigure([&target](TBasePlayer& figure) {
      if (IsGameMaster(figure)) figure.DrawInScene(target);
    });
  }
  DrawPlayerMark(target);
  DrawSceneLights(target);
  for (int i = 0; i < deferredCount; ++i) {
    TMapNpc& npc = *deferred[static_cast<size_t>(i)];
    // The visibility step was postponed together with the drawing, so it has to run here before
    // the NPC is shown.
    if (!npc.UpdateVisibility()) continue;
    npc.Draw(target);
    npc.DrawEmotion(target);
  }
  if (state == 1) {
    for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
      TPlayers* figure = SceneHuman(slot);
      // Fighters are drawn a second time to stand above the deferred siege NPCs. DrawInScene still
      // refuses those with TeamRole 2.
      if (figure && IsFighting(figure->InFight)) figure->DrawInScene(target);
    }
  }
  if (g_Player) g_Player->DrawCountdown(target);
  DrawStateLight(target);
  if (!IsFighting(g_Player)) Call(FigureNeighbours.UpdateGroundLights, target);
  Call(FigureNeighbours.UpdateVehicleLights, target);
}

void THumManage::DrawStateLight(const TDrawTarget& target) {
  if (!g_Player || g_Player->BusyLightOn == 0 || !CampLight) return;
  // The position is copied on every call, so the light needs no movement step of its own.
  CampLight->X = g_Player->ScreenX;
  CampLight->Y = g_Player->ScreenY;
  CampLight->UpdateAndDraw(target, true);
}

void THumManage::StartPointLight(int32_t x, int32_t y) {
  PointLight = MakeOneShotLight(kPointLight, kPointLightFrames);
  // Map coordinates are kept, not screen ones, so the light stays on its spot when the view
  // scrolls.
  PointLightX = x;
  PointLightY = y;
}

void THumManage::DrawPointLight(const TDrawTarget& target) {
  // A false result means the light has finished. Once it is freed, later calls do nothing until
  // StartPointLight makes a new one.
  if (PointLight && !DrawOneShotAt(*PointLight, PointLightX, PointLightY, target))
    PointLight.reset();
}

void THumManage::DrawPlayerMark(const TDrawTarget& target) {
  if (!g_Player || g_Player->MarkFlag == 0 || IsFighting(g_Player)) return;
  if (PlayerMarkPic < 0 || !CachePicDB) return;
  CachePicDB->DrawPicToBuf(PlayerMarkPic, kPlayerMarkX, kPlayerMarkY, target);
}

// Walks the list a second time instead of drawing names along with the bodies, so no body drawn by
// the sorted pass can cover a name. Riders and game masters, skipped in that pass, get their names
// here at their list position.
void THumManage::DrawOverlays(const TDrawTarget& target) {
  if (RunningMiniGame() != 0 || Ask(FigureNeighbours.QuizShown, false) ||
      Ask(FigureNeighbours.StarSkyShown, false)) {
    return;
  }
  if (Ask(FigureNeighbours.HomeIndoorFloor, false)) {
    if (const THomeGrid* grid = Ask(FigureNeighbours.HomeGrid, nullptr))
      DrawHomeOverlays(*grid, target);
    return;
  }
  g_MapNpcs.Count = std::max(g_MapNpcs.Count, 0);
  if (SceneReady == 0 || DrawCount == 0) return;
  const uint16_t scene = MapPlayer.SceneId();
  const bool siege = IsSiegeScene(scene);
  const uint8_t playerNames = Ask(FigureNeighbours.PlayerNameMode, uint8_t{1});
  const uint8_t petNames = Ask(FigureNeighbours.PetNameMode, uint8_t{1});
  // The siege structures are numbered per kind in drawing order, anew every frame.
  std::array<int, 4> structures{};
  for (int position = 1; position <= DrawCount; ++position) {
    const TDrawEntry& entry = DrawList[static_cast<size_t>(position)];
    switch (entry.Kind) {
      case kObjectPlayer:
        if (g_Player) g_Player->DrawAttachmentOverlays(target, true);
        break;
      case kObjectHuman:
        if (TPlayers* figure = SceneHuman(entry.Index)) {
          figure->DrawAttachmentOverlays(target, ShowsPlayerName(playerNames, *figure));
        }
        break;
      case kObjectMapNpc:
        if (TMapNpc* npc = MapNpc(entry.Index)) {
          const uint8_t kind =
              siege ? Ask(FigureNeighbours.SiegeStructureKind, uint8_t{0}, npc->Id) : 0;
          // Kinds 1 to 3 index the counters directly and entry 0 stays unused. The second
          // structure of kind 2 met in the list gets number 2, whatever the counts of the other
          // kinds.
          if (kind >= 1 && kind <= 3) {
            const std::string name = npc->Name;
            const int number = ++structures[kind];
            npc->Name = std::string(CutBig5(
                name + Ask(FigureNeighbours.SiegeLabel, std::string(), scene, kind, number), 16));
            npc->DrawOverlay(target);
            // The label is lent to the NPC for one drawing only. Without restoring the name, the
            // next frame would add another label to the already extended one.
            npc->Name = name;
            break;
          }
          npc->DrawOverlay(target);
          // A highlighted NPC has its overlay drawn twice. Siege structures have left the case by
          // now and get it once.
          if (npc->Highlighted != 0) npc->DrawOverlay(target);
        }
        break;
      case kObjectPet: {
        if (HidesCompanions(scene)) break;
        TFollowNpc* pet = nullptr;
        bool named = false;
        if (entry.Index <= kScenePetBias) {
          pet = g_Player ? g_Player->Pet(entry.Index) : nullptr;
          if (pet && pet->Shown == 0) pet = nullptr;
          // Modes up to 3 always name the player's own pets, higher ones only a highlighted pet.
          // Pets of other players follow a stricter rule below: in mode 3 the own pet is named,
          // another's only while highlighted, and in mode 2 another's never.
          named = pet && (petNames <= 3 || pet->Highlighted != 0);
        } else if (TPlayers* owner = SceneHuman(entry.Index - kScenePetBias);
                   owner && owner->CurPetSlot != 0) {
          pet = owner->Pet(1);
          named =
              pet && (petNames == 1 || ((petNames == 3 || petNames == 4) && pet->Highlighted != 0));
        }
        if (pet && named) pet->DrawOverlay(target);
        break;
      }
      case kObjectTent:
        if (entry.Index >= 1 && entry.Index <= kTents && !HidesCompanions(scene))
          Call(FigureNeighbours.DrawTentName, entry.Index, target);
        break;
      default:
        break;
    }
  }
}

// A highlighted figure is named in every mode. Modes other than 3, 4 and 5 name everybody.
bool ShowsPlayerName(uint8_t mode, const TBasePlayer& figure) {
  const bool pointed = figure.Highlighted != 0;
  switch (mode) {
    case 3:
      return pointed;
    case 4:
      // The test for 0 matters: two players without a team both hold 0 and would otherwise count
      // as team mates.
      return pointed || (g_Player && figure.TeamLeaderId != 0 &&
                         figure.TeamLeaderId == g_Player->TeamLeaderId);
    case 5:
      // Names team leaders only. With leader id 700, figure 700 passes, while member 701, who also
      // holds 700, does not.
      return pointed || (figure.TeamLeaderId != 0 && figure.TeamLeaderId == figure.Id);
    default:
      return true;
  }
}

void TBasePlayer::DrawAttachmentOverlays(const TDrawTarget& target, bool withName,
                                         bool withEmblem) {
  // Only the name depends on the name mode; stall sign, bubble, VIP number and title are drawn
  // even for a figure whose name is off.
  if (withName) DrawOverlay(target);
  DrawStallSign(target);
  if (withEmblem) DrawEmblem(target);
  DrawBubble(target);
  DrawVipNumber(target);
  DrawTitle(target);
}

void TBasePlayer::DrawInScene(const TDrawTarget& target) {
  if (Shown == 0 || Ask(FigureNeighbours.HumInfoShown, false)) return;
  // A figure with TeamRole 2 disappears only during its fight, a team passenger at all times.
  if ((TeamRole == 2 && IsFighting(InFight)) || TeamPassenger != 0) return;
  // The id and account kinds below hide other players only, so the local player still sees himself
  // with such an account.
  if (Kind == kKindOtherPlayer) {
    const uint8_t account = AccountKindOfId(Id);
    if ((Id >= 301 && Id <= 400) || account == 105 || account == 106 || account == 108) return;
  }
  // A pet stall's sign, and an item or utensil stall's of kind 3, stand behind the body.
  const bool signBehind =
      PetStall != 0 || ((ItemStall != 0 || UtensilStall != 0) && StallSignKind == 3);
  // The local player's fight counts here, not that of the figure being drawn: while he fights,
  // signs behind the bodies are left out.
  const bool playerFree = !IsFighting(g_Player);
  if (signBehind && playerFree) DrawStallPicture(*this, target);
  Draw(target);
  if (!NamesHidden()) {
    DrawBanner(target);
    DrawLeaderFlag(target);
  }
  DrawRisingWord(target);
  if (!signBehind && (ItemStall != 0 || UtensilStall != 0)) DrawStallPicture(*this, target);
  DrawLightSequence(target);
  DrawLightShow(target);
  DrawWaiting(target);
  DrawTenSecondLight(target);
  DrawRisingLight(target);
  DrawEmotion(target);
  // These lights and counters exist only on the local player, so the call goes through g_Player
  // although it is the same object.
  if (this == g_Player) {
    g_Player->DrawTimedLight(target);
    g_Player->DrawEffectLight(target);
    g_Player->DrawActionLights(target);
    g_Player->DrawCastleCountdown(target);
    g_Player->ShowPetLevelUp();
    // The making timer stands over whoever makes the home's job: the player himself here.
    if (g_Player->MakerPetSlot == 0 && FigureNeighbours.DrawMakeThingTimer)
      FigureNeighbours.DrawMakeThingTimer(*this, target);
  }
}

void TFollowNpc::DrawInScene(const TDrawTarget& target) {
  const THuman* owner = nullptr;
  if (OwnerNo == 0) {
    owner = g_Player;
  } else {
    // A nonzero OwnerNo is the owner's scene slot. If that slot is empty the owner stays null, and
    // the pet is then judged by its own flags alone.
    owner = SceneHuman(OwnerNo);
  }
  if (owner && (IsFighting(owner->InFight) || owner->UseUtensil != 0)) return;
  if (Shown == 0 || DrawBlocked != 0) return;
  Draw(target);
  // Only over the partner that makes the job.
  if (owner == g_Player && g_Player->MakerPetSlot != 0 && Id == g_Player->MakerPartnerId &&
      FigureNeighbours.DrawMakeThingTimer)
    FigureNeighbours.DrawMakeThingTimer(*this, target);
}
