/*
 * Keeps a row of icons at the bottom of the screen in step with the player's running effects and
 * turns clicks on them into requests, windows or notices. On each Render, FollowState asks
 * StateHolds about each kind in kUpdateOrder and adds or removes its icon; when the row is
 * visible, Update then places the panels and collects the pause marks that Draw paints. Shown says
 * which kinds are on, Slots which panel carries which kind, and AddIcon, RemoveIcon and Reset must
 * change both together with Count. States come from the player, the forage window and
 * StatusIconHooks.
 */
#include "quests/TimeEffectStatusForm.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/ForageForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/GameFunctions.h"

TStatusIconHooks StatusIconHooks;
TTimeEffectStatusForm* TimeEffectStatusForm = nullptr;

namespace {

// The player's states the row shows; without a player every state is off.
const TPlayerEffects& Effects() {
  // Static, so that the returned reference stays valid when there is no player.
  static const TPlayerEffects kNone;
  return g_Player ? g_Player->Effects : kNone;
}

constexpr int32_t kRowTop = 500;
constexpr int32_t kFreeLeft = 650;
constexpr int32_t kFirstLeft = 750;
constexpr int32_t kStep = 50;
constexpr int32_t kBig = 49;
constexpr int32_t kSmall = 28;
// Kinds that start in the same pass take free slots in this order, so it decides their places in
// the row. A kind missing here is never added or removed by FollowState.
constexpr int kUpdateOrder[] = {1, 3, 2, 4, 5, 6, 7, 8, 9, 11, 10, 12, 13, 14, 16, 18};
// The requests of the left clicks.
constexpr uint8_t kDoublingSub = 14;
constexpr uint8_t kCloverSub = 15;
constexpr uint8_t kHotSpringSub = 16;
constexpr uint8_t kPetsMajor = 15;
constexpr uint8_t kContractSub = 16;
constexpr uint8_t kDreamGuardSub = 3;
constexpr uint8_t kDreamGuardVariant = 1;
// The scenes where the area effect works, by its value; only value 1 has a list.
constexpr uint16_t kAreaScenes[] = {13051, 13056, 13057, 13052, 13053, 13054, 13055, 13059};

// Kind 12 has no text here because AddIcon takes its hint from an item's name.
std::string HintOf(int kind) {
  switch (kind) {
    case 1:
      return "自動遙控器"_b5;
    case 2:
      return "戰鬥Exp加倍"_b5;
    case 3:
      return "幸運草"_b5;
    case 4:
      return "溫泉包使用中"_b5;
    case 5:
      return "神秘沙漏"_b5;
    case 6:
      return "離開觀城戰"_b5;
    case 7:
      return "狗骨頭"_b5;
    case 8:
      return "傭兵契約"_b5;
    case 9:
      return "夢守丹"_b5;
    case 10:
      return "進入副本"_b5;
    case 11:
      return "離開副本"_b5;
    case 13:
      return "記憶卡"_b5;
    case 14:
      return "變身飯團"_b5;
    case 16:
      return "強化能力"_b5;
    case 18:
      return "自動使用經驗加倍物品中"_b5;
    default:
      return {};
  }
}

// The named picture of a kind; empty for the kinds shown with an item's icon.
std::string PictureOf(int kind) {
  switch (kind) {
    case 1:
      return "AutoplayTool_1";
    case 6:
    case 11:
      return "Btn_ExitGuest_1";
    case 8:
      return "2819";
    case 10:
      return "Btn_GoToDup";
    case 12:
      return "3040";
    case 13:
      return "3225";
    case 14:
      return "3170";
    case 16:
      return "3348";
    case 18:
      return "3634";
    default:
      return {};
  }
}

// Covers the kinds for which PictureOf is empty: 2, 3, 4, 5, 7 and 9. A new kind needs an entry in
// one of the two tables, or it ends up with item 0. The multiplier matters only for kind 2.
uint16_t ItemOf(int kind, int multiplier) {
  switch (kind) {
    case 2:
      return TTimeEffectStatusForm::ExpIconItem(multiplier);
    case 3:
      return 34102;
    case 4:
      return 34117;
    case 5:
      return 39074;
    case 7:
      return 34017;
    case 9:
      return 34026;
    default:
      return 0;
  }
}

bool IsSmall(int kind) {
  return kind == 6 || kind == 10 || kind == 11;
}

uint16_t SceneOfPlayer() {
  return g_Player ? g_Player->SceneId : 0;
}

}  // namespace

TTimeEffectStatusForm::TTimeEffectStatusForm() {
  Name = "TTimeEffectStatusForm";
  SetPosition(0, kRowTop);
  SetSize(800, 100);
  PixelHit = true;
  for (int s = 1; s <= kSlots; ++s) {
    TSe_panel* panel = Create<TSe_panel>(*this);
    panel->SetPosition(kFreeLeft, 0);
    panel->SetSize(kBig, kBig);
    panel->SetVisible(false);
    // The handlers read the slot's kind at the time of the click, because a panel serves different
    // kinds over its life.
    panel->OnMouseUp = [this, s] { ClickIcon(Slots[static_cast<size_t>(s)].Kind); };
    panel->OnRightMouseUp = [this, s] { RightClickIcon(Slots[static_cast<size_t>(s)].Kind); };
    Slots[static_cast<size_t>(s)].Panel = panel;
  }
  SetVisible(false);
}

TTimeEffectStatusForm::~TTimeEffectStatusForm() {
  // Cleared only if it still names this window, so destroying an old one does not wipe the pointer
  // to its successor.
  if (TimeEffectStatusForm == this) TimeEffectStatusForm = nullptr;
}

// Needs an exact match: 60 gives 34116, while 70 is not listed and falls back to 25150.
uint16_t TTimeEffectStatusForm::ExpIconItem(int multiplier) {
  static constexpr std::pair<int, uint16_t> kItems[] = {
      {15, 34107},  {20, 34108},  {25, 34109},  {30, 34110},  {35, 34111}, {40, 34112},
      {45, 34113},  {50, 34114},  {55, 34115},  {60, 34116},  {80, 34123}, {100, 34173},
      {120, 34457}, {130, 34458}, {140, 34459}, {150, 34460},
  };
  for (const auto& [value, item] : kItems)
    if (value == multiplier) return item;
  return 25150;
}

// Effects are numbered from 1 and the bits from 0, so effect 3 is tested by bit 2, value 4.
// Numbers outside 1..8 count as off.
bool TTimeEffectStatusForm::IsEffectOn(int n) const {
  if (n < 1 || n > 8) return false;
  return (Effects().TimedEffectBits >> (n - 1) & 1) != 0;
}

// Tells only whether a kind should have a slot. Update may still hide the icon for the current
// scene or during a fight.
bool TTimeEffectStatusForm::StateHolds(int kind) const {
  const TStatusIconHooks& h = StatusIconHooks;
  switch (kind) {
    case 1:
      return Ask(h.AutoPlayOn, false);
    case 2:
      return Effects().ExpBuffState == 1;
    case 3:
      return Effects().CloverOn;
    case 4:
      return Effects().SpringPackState == 1;
    case 5:
      return Effects().HourglassOn;
    case 6:
      return g_Player && g_Player->WatchingSiege != 0;
    case 7:
      return ForageForm != nullptr && ForageForm->ForageRunning != 0;
    case 8:
      return Ask(h.MercenaryOn, false);
    case 9:
      return Effects().DreamPillOn;
    case 10:
      // Kind 10 needs state 2 and a scene outside the dup, while kind 11 needs just a state other
      // than 0, so with state 2 outside both icons are on at once.
      return Ask(h.DupState, uint8_t{0}) == 2 && !Ask(h.IsDupScene, false, SceneOfPlayer());
    case 11:
      return Ask(h.DupState, uint8_t{0}) != 0;
    case 12:
      return Effects().TimedState >= 1 && Effects().TimedState <= 4;
    case 13:
      return Ask(h.MemoryCardState, uint8_t{0}) != 0;
    case 14:
      return Ask(h.TransformState, uint8_t{0}) != 0;
    case 16:
      return Effects().StrengthMask != 0;
    case 18:
      return Ask(h.ExpAutoUseOn, false);
    default:
      return false;
  }
}

void TTimeEffectStatusForm::AddIcon(int kind) {
  // Called on each pass for every state that holds, so a kind already shown must return here or it
  // would fill a second slot.
  if (kind < 1 || kind > kKinds || Shown[static_cast<size_t>(kind)]) return;
  Shown[static_cast<size_t>(kind)] = true;
  for (int s = 1; s <= kSlots; ++s) {
    TSlot& slot = Slots[static_cast<size_t>(s)];
    // The first free slot wins, so a gap left by RemoveIcon is reused before higher slots.
    if (slot.Kind != 0) continue;
    slot.Kind = kind;
    slot.Small = IsSmall(kind);
    const int32_t size = slot.Small ? kSmall : kBig;
    const std::string picture = PictureOf(kind);
    if (!picture.empty()) {
      // The icon's cell is the picture's top-left square (a button strip's normal state).
      slot.Panel->SetPicture(picture, slot.Panel->Left, slot.Panel->Top, size, size, false, 0, 0, 0,
                             0);
    } else {
      // An item's icon is its whole picture, drawn and hit at its own size within the slot's
      // square; without a source of that size the panel drew nothing and took no click.
      TSe_panel& panel = *slot.Panel;
      // The multiplier is read when the icon is added, and it picks the item for kind 2.
      panel.PicIndex = FItem ? FItem->GetIconIndex(ItemOf(kind, Effects().ExpRate)) : -1;
      const bool known = panel.PicIndex != -1 && CachePicDB != nullptr;
      // Caps the picture at the slot's square and uses the full square when no size is known: with
      // 49, a width of 32 stays 32, 60 becomes 49 and 0 becomes 49.
      const auto within = [size](int32_t own) { return own > 0 ? std::min(own, size) : size; };
      const int32_t width = within(known ? CachePicDB->GetPicWidth(panel.PicIndex) : 0);
      const int32_t height = within(known ? CachePicDB->GetPicHeight(panel.PicIndex) : 0);
      panel.SetSize(width, height);
      panel.SrcX = 0;
      panel.SrcY = 0;
      panel.SrcW = width;
      panel.SrcH = height;
    }
    if (kind == 12) {
      static constexpr uint16_t kAreaItems[] = {34181, 34182, 34183, 34184};
      // The index is in range only because StateHolds(12) demands a TimedState of 1..4; call
      // AddIcon(12) only when that holds.
      slot.Panel->SetHint(FItem ? FItem->GetName(kAreaItems[Effects().TimedState - 1]) : "");
    } else {
      slot.Panel->SetHint(HintOf(kind));
    }
    ++Count;
    return;
  }
}

void TTimeEffectStatusForm::RemoveIcon(int kind) {
  if (kind < 1 || kind > kKinds || !Shown[static_cast<size_t>(kind)]) return;
  Shown[static_cast<size_t>(kind)] = false;
  for (int s = 1; s <= kSlots; ++s) {
    TSlot& slot = Slots[static_cast<size_t>(s)];
    if (slot.Kind != kind) continue;
    slot.Kind = 0;
    slot.Small = false;
    // The panel itself stays with the slot. Emptying its picture and hint keeps the old icon from
    // lingering until AddIcon fills the slot again.
    slot.Panel->PicIndex = -1;
    slot.Panel->SetHint("");
    slot.Panel->SetVisible(false);
    Count = std::max(0, Count - 1);
    return;
  }
}

void TTimeEffectStatusForm::FollowState() {
  for (const int kind : kUpdateOrder) {
    if (StateHolds(kind)) {
      AddIcon(kind);
    } else {
      RemoveIcon(kind);
    }
  }
}

// Slots are refreshed first, then the visible ones are laid out from the right edge leftwards. The
// pause marks are rebuilt from nothing each time, since the positions may have shifted.
void TTimeEffectStatusForm::Update() {
  FollowState();
  PauseMarks.clear();
  const bool marks = !Ask(StatusIconHooks.OverlaysHidden, false);
  int32_t x = kFirstLeft;
  // The highest occupied slot gets x 750 and each shown one below it 50 less: with slots 1 and 2
  // in use, slot 2 stands at 750 and slot 1 at 700.
  for (int s = kSlots; s >= 1; --s) {
    TSlot& slot = Slots[static_cast<size_t>(s)];
    TSe_panel& panel = *slot.Panel;
    bool shown = slot.Kind != 0;
    int32_t top = -10;
    if (slot.Kind == 5) {
      // The hourglass keeps its slot everywhere but is seen only on the home floor, and it sits 18
      // pixels higher than the others.
      shown = IsHomeScene(SceneOfPlayer()) && Ask(StatusIconHooks.OnHomeFloor, false);
      top = -28;
    } else if (slot.Kind == 6) {
      const uint16_t scene = SceneOfPlayer();
      shown = !IsFightingOrWatching(g_Player) && (scene == 10066 || scene == 10068);
      // Outside a fight and outside the two siege scenes the watching has ended. Clearing the
      // field before sending makes 70/4 go out once and not on every frame; the icon's slot is
      // freed by the next FollowState.
      if (!IsFightingOrWatching(g_Player) && !shown && g_Player && g_Player->WatchingSiege != 0) {
        g_Player->WatchingSiege = 0;
        Send(70, 4);
      }
    } else if (slot.Kind == 10 || slot.Kind == 11) {
      shown = !IsFightingOrWatching(g_Player);
    }
    panel.SetVisible(shown);
    // A hidden icon skips the step to the left below, so it leaves no hole in the row.
    if (!shown) continue;
    panel.SetPosition(x, top);
    if (marks) {
      // Kind 12 counts as paused in any known scene unless its value is 1 and the scene is listed:
      // value 1 in scene 13051 gets no mark, value 2 there does. Scene 0 never gets one for this
      // kind.
      const bool paused =
          (slot.Kind == 2 && Effects().ExpPaused) ||
          (slot.Kind == 12 && SceneOfPlayer() != 0 &&
           !(Effects().TimedState == 1 && std::find(std::begin(kAreaScenes), std::end(kAreaScenes),
                                                    SceneOfPlayer()) != std::end(kAreaScenes))) ||
          (slot.Kind == 14 && Ask(StatusIconHooks.TransformState, uint8_t{0}) == 2);
      if (paused) PauseMarks.push_back(x);
    }
    x -= kStep;
  }
}

void TTimeEffectStatusForm::Render(TSe_HInputDevice& Input) {
  // While the bars are away (a film, the picture viewer) the icons still follow the
  // player's state: the item rules ask the row whether doubling runs.
  if (Visible) {
    Update();
  } else {
    FollowState();
  }
  TSe_FixedForm::Render(Input);
}

void TTimeEffectStatusForm::Draw() {
  TSe_FixedForm::Draw();
  if (!CachePicDB || PauseMarks.empty()) return;
  const int index = CachePicDB->GetPicIndex("StopExp");
  if (index < 0) return;
  // The marks are drawn at screen height 490, which is the row's top of 500 plus the icons' offset
  // of -10. Their x needs no shift because the form's left is 0.
  for (const int32_t x : PauseMarks)
    CachePicDB->DrawPicRect(index, x, 490, TRect{0, 0, 31, 31}, true);
}

void TTimeEffectStatusForm::Send(uint8_t major, uint8_t sub, int32_t variant) {
  if (FConnect) FConnect->SedMessage(major, sub, variant);
}

// Some kinds only ask the server and leave the icon alone: it goes when the state changes and
// FollowState sees it.
void TTimeEffectStatusForm::ClickIcon(int kind) {
  const TStatusIconHooks& h = StatusIconHooks;
  switch (kind) {
    case 1:
      return Call(h.ShowAutoPlay);
    case 2:
      return Send(kStateMajor, kDoublingSub);
    case 3:
      return Send(kStateMajor, kCloverSub);
    case 4:
      return Send(kStateMajor, kHotSpringSub);
    case 5:
      return ShowHourglassCrafts();
    case 6:
      // A team member gets the notice in place of request 70/3, so nothing is sent.
      if (Ask(h.TeamMemberOnly, false)) return ShowSystemNotice("隊員無法使用"_b5, 3000);
      return Send(70, 3);
    case 7:
      if (ForageForm != nullptr) ForageForm->Show();
      return;
    case 8:
      return Send(kPetsMajor, kContractSub);
    case 9:
      return Send(kGpsMajor, kDreamGuardSub, kDreamGuardVariant);
    case 10:
      return Call(h.EnterDup);
    case 11:
      return Call(h.LeaveDup);
    case 12:
      return Send(23, 111, 1);
    case 13:
      return Call(h.OpenMemoryCard);
    case 14:
      return Call(h.EndTransform);
    case 16:
      return Send(23, 119, 2);
    case 18:
      return Call(h.ToggleExpBox);
    default:
      return;
  }
}

// Only kinds 1, 2, 7 and 18 answer a right click; the others ignore it.
void TTimeEffectStatusForm::RightClickIcon(int kind) {
  const TStatusIconHooks& h = StatusIconHooks;
  switch (kind) {
    case 1:
      return Call(h.StopAutoPlay);
    case 2:
      if (IsFightingOrWatching(g_Player)) return ShowSystemNotice("戰鬥中，無法解除"_b5, 1200);
      // The question comes up only while the doubling is paused, and 23/110 is sent only from its
      // first callback.
      if (Effects().ExpPaused && AskTalkMsgForm)
        AskTalkMsgForm->ShowQuestion(
            "請問經驗加倍暫停狀態是否解除嗎?"_b5, false, false, [this] { Send(23, 110); }, nullptr);
      return;
    case 7:
      if (ForageForm != nullptr) ForageForm->CancelClick();
      return;
    case 18:
      Call(h.ToggleExpAutoUse);
      return;
    default:
      return;
  }
}

// Purely local: shows one notice for each of the effects 1..5 that is on and has a craft item with
// a name, and sends nothing.
void TTimeEffectStatusForm::ShowHourglassCrafts() {
  for (int n = 1; n <= 5; ++n) {
    if (!IsEffectOn(n)) continue;
    const uint16_t item = Ask(StatusIconHooks.CraftingItem, uint16_t{0}, n);
    if (item == 0 || !FItem || FItem->GetName(item).empty()) continue;
    ShowSystemNotice("使用沙漏製作"_b5 + FItem->GetName(item), 2000);
  }
  // 0x20 is bit 5, that is effect 6, which the loop above does not reach. Its notice comes in
  // addition to any craft notices.
  if (Effects().TimedEffectBits & 0x20) ShowSystemNotice("還有效果沒有使用"_b5, 2000);
}

// Also closes the gaps: the next FollowState fills the slots from 1 again in kUpdateOrder,
// whatever order the icons had before.
void TTimeEffectStatusForm::Reset() {
  for (int s = 1; s <= kSlots; ++s) {
    TSlot& slot = Slots[static_cast<size_t>(s)];
    // The panel pointer must be carried over, since panels are created only in the constructor.
    slot = TSlot{slot.Panel, 0, false};
    slot.Panel->SetPosition(kFreeLeft, 0);
    slot.Panel->SetSize(kBig, kBig);
    slot.Panel->SetVisible(false);
    slot.Panel->PicIndex = -1;
    slot.Panel->SetHint("");
  }
  // Every kind is forgotten, so that a state still on shows its icon again at once.
  Shown.fill(false);
  Count = 0;
}

// The maker sets the global and the second function clears it, so the steps below test it each
// time they run.
void InstallStatusIconRow() {
  SetLoaderMaker("TTimeEffectStatusForm",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                auto window = std::make_unique<TTimeEffectStatusForm>();
                                TimeEffectStatusForm = window.get();
                                return window;
                              },
                              [] { TimeEffectStatusForm = nullptr; }});
  // Shown with the main screen's bars.
  FlowSteps.EnterGame.Add(TEnterGameStep::kMainBars, [] {
    if (TimeEffectStatusForm) TimeEffectStatusForm->Show();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHudResets, [] {
    if (TimeEffectStatusForm) TimeEffectStatusForm->Reset();
  });
}

void InstallStatusIconMessages(TFConnect& connect) {
  // These requests consist of their number alone, so the builder writes nothing and still returns
  // true to let them go out.
  const TMessageBuilder noFields = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  for (const uint8_t sub : {kDoublingSub, kCloverSub, kHotSpringSub}) {
    connect.RegisterBuilder(kStateMajor, sub, noFields);
  }
  connect.RegisterBuilder(kPetsMajor, kContractSub, noFields);
  connect.RegisterBuilder(kGpsMajor, kDreamGuardSub,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            // Only variant 1 is built, and it travels as the single byte of the
                            // body. Any other variant is refused with false.
                            if (variant != kDreamGuardVariant) return false;
                            m.Byte(kDreamGuardVariant);
                            return true;
                          });
}
