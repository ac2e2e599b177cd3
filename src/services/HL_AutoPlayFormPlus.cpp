/*
 * Edits a working copy of the player's two auto-battle plans, one on each of the first two tabs,
 * and copies it back to the player when OK is pressed. Show loads the copy from g_Player, ShowTab
 * paints one plan onto the controls, and CurrentPlan gives the edit handlers the plan of the open
 * tab, or null on the third. A skill or item given to a key passes CheckEntry, then ShowKey draws
 * it and StoreKey writes it into the plan; target codes come from a small popup picker through
 * PickTarget. Typed numbers stay in the edit fields until TakeFields reads them, so that call has
 * to come before a tab change or a save. Changed records that the copy differs from the player's
 * plans and decides whether the Cancel button shows.
 */
#include "services/HL_AutoPlayFormPlus.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "hud/MainChecks.h"
#include "items/AC_Item.h"
#include "services/TH_AutoPlayForm.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

THL_AutoPlayFormPlus* HL_AutoPlayFormPlus = nullptr;

namespace {

constexpr int32_t kPlanFormWidth = 240;
constexpr int32_t kPlanFormHeight = 489;
constexpr int32_t kPlanRefusalMs = 2000;
constexpr uint8_t kPlanItemKind = 1;
constexpr uint8_t kPlanSkillKind = 2;
constexpr uint8_t kPlanReviveKind = 118;
constexpr uint8_t kPlanNeverPotionKind = 151;
constexpr uint8_t kPlanHpPotionKind = 25;
constexpr uint8_t kPlanFullRefillKind = 123;
constexpr uint8_t kPlanReviveEffect = 8;
constexpr uint16_t kPlanHpEffect = 25;
constexpr uint16_t kPlanSpEffect = 26;
// An effect code of this value ends an item's effect list; PlanItemHint stops there and ignores
// what follows.
constexpr uint16_t kPlanEndOfEffects = 250;
constexpr uint16_t kPlanBasicSkillForPets = 60043;
// Ids arrive as 32-bit numbers but the tables take 16 bits. The bound is tested before the cast,
// since 65537 would otherwise wrap to 1 and find another record.
constexpr uint16_t kPlanLargestId = 65535;
constexpr uint8_t kPlanBoxSize = 16;

struct TPlanPlace {
  int32_t X, Y;
};
// Indexed by key number, with slot 0 as padding. Keys 1 and 2 are the default skills, 3 to 5 the
// rotation entries, 6 to 8 the healing entries and 9 the emergency skill; the same split recurs in
// CheckEntry, ShowKey, StoreKey and ClearKey.
constexpr TPlanPlace kPlanKeyPlaces[kMethodKeys + 1] = {
    {0, 0},     {162, 91},  {162, 123}, {114, 177}, {114, 210},
    {114, 243}, {187, 269}, {187, 305}, {162, 410}, {92, 375}};
constexpr const char* kPlanKeyNames[kMethodKeys + 1] = {
    "",           "DefaultSkill", "DefaultSkill", "ProcSetSkill", "ProcSetSkill", "ProcSetSkill",
    "HealMethod", "HealMethod",   "HealMethod",   "EmFaintMethod"};
// Slots 1 to 3 belong to the rotation entries, slot 4 to the emergency skill.
constexpr TPlanPlace kPlanTargetPlaces[5] = {
    {0, 0}, {166, 183}, {166, 213}, {166, 243}, {166, 380}};
constexpr int32_t kPlanOptionTops[7] = {0, 73, 156, 277, 312, 347, 418};
// The third place repeats the second, and the button put there is kept hidden.
constexpr TPlanPlace kPlanHealTargetPlaces[4] = {{0, 0}, {66, 275}, {66, 311}, {66, 311}};

const char* PlanBoxPicture(uint8_t on) {
  return on != 0 ? "btn_Check_1" : "btn_UnCheck_1";
}

void PlanShowPicture(TSe_FixedButton* button, const std::string& picture) {
  if (button == nullptr) return;
  button->SetPicture(picture, button->Left, button->Top, button->Width, button->Height, true, 0, 0,
                     button->Width, button->Height);
}

std::string PlanRolePicture(int code) {
  return "Btn_Role_" + std::to_string(code);
}

bool PlanKnownSkill(int32_t id) {
  // IndexOfId answers 0 for an id that is not in the table, so index 0 counts as unknown.
  return FSkill != nullptr && id > 0 && id <= kPlanLargestId &&
         FSkill->IndexOfId(static_cast<uint16_t>(id)) != 0;
}

bool PlanKnownItem(int32_t id) {
  return FItem != nullptr && id > 0 && id <= kPlanLargestId &&
         FItem->IndexOfId(static_cast<uint16_t>(id)) != 0;
}

// Does no checking itself: FItem must be loaded, and the id should have passed PlanKnownItem.
TItemRecord PlanItemOf(int32_t id) {
  return FItem->Record(FItem->IndexOfId(static_cast<uint16_t>(id)));
}

// A missing skill gives 0, which is also a real rule. An empty emergency skill is therefore judged
// by rule 0 in PickTarget and takes only target code 1.
uint8_t PlanRuleOf(int32_t skill) {
  return FSkill != nullptr && skill > 0 && skill <= kPlanLargestId
             ? FSkill->GetTargetRule(static_cast<uint16_t>(skill))
             : 0;
}

uint8_t PlanEffectKindOf(int32_t skill) {
  return FSkill != nullptr && skill > 0 && skill <= kPlanLargestId
             ? FSkill->GetEffectKind(static_cast<uint16_t>(skill))
             : 0;
}

uint16_t PlanSkillIcon(int32_t skill) {
  if (FSkill == nullptr || !PlanKnownSkill(skill)) return 0;
  return FSkill->Record(FSkill->IndexOfId(static_cast<uint16_t>(skill))).Value100;
}

std::string PlanBasicName(int32_t id) {
  if (id == kPlainAttackSkill) return "普通攻擊"_b5;
  if (id == kDefendSkill) return "防禦"_b5;
  if (id == kEscapeSkill) return "逃跑"_b5;
  return {};
}

std::string PlanBasicPicture(int32_t id) {
  if (id == kPlainAttackSkill) return "Icon_sk60022s";
  if (id == kDefendSkill) return "Icon_sk60021s";
  if (id == kEscapeSkill) return "Icon_sk60041s";
  return {};
}

// The three basic actions have pictures of their own, except on the healing keys 6 to 8, where the
// name is built from the icon number in the skill's record.
std::string PlanSkillPicture(int key, int32_t id) {
  const bool heal = key >= 6 && key <= 8;
  if (!heal && !PlanBasicPicture(id).empty()) return PlanBasicPicture(id);
  return "icon_sk" + std::to_string(PlanSkillIcon(id)) + "s";
}

// Effect values are percentages around 100. An item named X with effect 25 at 150 and effect 26 at
// 130 reads "X Hp+50, Sp+30", and a value of 80 reads "-20". The two full-refill kinds return
// early with "Max".
std::string PlanItemHint(const TItemRecord& r) {
  std::string hint = r.Name;
  if (r.Kind == kPlanFullRefillKind) return hint + " Hp/Sp: Max";
  if (r.Kind == kPlanHpPotionKind) return hint + " Hp: Max";
  const std::array<std::pair<uint16_t, uint32_t>, 2> effects = {
      std::pair{r.Effect1, r.Effect1Value}, std::pair{r.Effect2, r.Effect2Value}};
  for (size_t e = 0; e < effects.size(); ++e) {
    const auto [code, value] = effects[e];
    if (code == kPlanEndOfEffects) break;
    const std::string label = code == kPlanHpEffect ? "Hp" : code == kPlanSpEffect ? "Sp" : "";
    if (e == 1 && !label.empty()) hint += ",";
    // The stored value is unsigned but holds a signed number, so it is cast to 32 bits signed
    // first and then widened, which keeps 100 - v from overflowing for large negative values.
    const auto v = static_cast<int64_t>(static_cast<int32_t>(value));
    // Both 0 and 100 mean there is nothing to print for this effect.
    if (v == 0 || v == 100) continue;
    hint += " " + label + (v > 100 ? "+" + std::to_string(v - 100) : "-" + std::to_string(100 - v));
  }
  return hint;
}

std::string PlanSkillHint(int32_t id) {
  if (!PlanBasicName(id).empty()) return PlanBasicName(id);
  if (FSkill == nullptr || id <= 0 || id > kPlanLargestId) return {};
  const auto skill = static_cast<uint16_t>(id);
  return FSkill->GetName(skill) + " SP:" + std::to_string(FSkill->GetSpCost(skill));
}

// The two excluded kinds are turned away first, whatever their effects say. Otherwise a
// full-refill kind passes, or one Hp or Sp effect above 100; exactly 100 changes nothing and does
// not count.
bool PlanHealingItem(const TItemRecord& r) {
  if (r.Kind == kPlanReviveKind || r.Kind == kPlanNeverPotionKind) return false;
  if (r.Kind == kPlanHpPotionKind || r.Kind == kPlanFullRefillKind) return true;
  const auto raises = [](uint16_t code, uint32_t value) {
    return (code == kPlanHpEffect || code == kPlanSpEffect) && static_cast<int32_t>(value) > 100;
  };
  return raises(r.Effect1, r.Effect1Value) || raises(r.Effect2, r.Effect2Value);
}

// A refused pick shows a notice, an ignored one ends silently, and only an allowed one is written
// to the plan.
enum class TPlanPick { kAllowed, kRefused, kIgnored };

TPlanPick PlanAllowed(bool ok) {
  return ok ? TPlanPick::kAllowed : TPlanPick::kRefused;
}

// Which target codes a skill of `rule` takes as a rotation entry or the emergency skill.
TPlanPick PlanAttackPick(uint8_t rule, int code, bool petTab, bool emergency) {
  // Rules 3 and 5 mirror each other between the tabs: rule 3 takes code 2 on the player's tab and
  // 3 on the pet tab, rule 5 the other way round. The emergency skill is the exception, as rule 3
  // there means code 2 on both tabs. Rules not listed take any code.
  switch (rule) {
    case 0:
      return PlanAllowed(code == 1);
    case 1:
      return PlanAllowed(code != 1);
    case 3:
      if (emergency) return PlanAllowed(code == 2);
      return PlanAllowed(code == (petTab ? 3 : 2));
    case 5:
      return PlanAllowed(code == (petTab ? 2 : 3));
    default:
      return TPlanPick::kAllowed;
  }
}

// Looser than PlanAttackPick: rules 0 to 3 take any code and rule 5 bars just one, 3 on the pet
// tab and 2 on the player's. A rule not listed is ignored here, where PlanAttackPick would allow
// it.
TPlanPick PlanHealPick(uint8_t rule, int code, bool petTab) {
  switch (rule) {
    case 0:
    case 1:
    case 2:
    case 3:
      return TPlanPick::kAllowed;
    case 5:
      return PlanAllowed(code != (petTab ? 3 : 2));
    default:
      return TPlanPick::kIgnored;
  }
}

}  // namespace

THL_MethodKey::THL_MethodKey() {
  Count = 0;
}

// Creates all controls once; later calls only move, repaint, show or hide them. The control arrays
// are filled from index 1 so that tab, option and key numbers index them directly, which is why
// loops over a whole array test for null.
THL_AutoPlayFormPlus::THL_AutoPlayFormPlus() {
  Name = "THL_AutoPlayFormPlus";
  SetVisible(false);
  SetPicture("Form_AutoPlayerPlus_1", (800 - kPlanFormWidth) / 2, (600 - kPlanFormHeight) / 2,
             kPlanFormWidth, kPlanFormHeight, true, 0, 0, kPlanFormWidth, kPlanFormHeight);
  Width = kPlanFormWidth;
  Height = kPlanFormHeight;
  // Close and Cancel both drop unsaved edits, but Close also hides the window while Cancel leaves
  // it open with the stored plans shown again.
  CloseButton = MakePictureButton(*this, "Btn_Close_2", 149, 453, 39, 20, [this] { Hide(); });
  CancelButton = MakePictureButton(*this, "Btn_Cancel_3", 100, 453, 39, 20, [this] { Revert(); });
  CancelButton->SetVisible(false);
  OkButton = MakePictureButton(*this, "Btn_OK_2", 51, 453, 39, 20, [this] { Apply(); });
  for (int t = 1; t <= 3; ++t)
    TabButtons[static_cast<size_t>(t)] =
        MakePictureButton(*this, "Icon_AutoTab_" + std::to_string(t), 19 + 66 * (t - 1), 41, 66, 21,
                          [this, t] { SelectTab(t); });
  for (int j = 1; j <= 4; ++j) {
    const TPlanPlace at = kPlanTargetPlaces[j];
    TSe_FixedButton* b = MakePictureButton(*this, PlanRolePicture(1), at.X, at.Y, 43, 20,
                                           [this, j] { OpenTargetPicker(j); });
    b->SetVisible(false);
    TargetButtons[static_cast<size_t>(j)] = b;
  }
  for (int j = 1; j <= 6; ++j) {
    TSe_FixedButton* box =
        MakePictureButton(*this, PlanBoxPicture(0), 27, kPlanOptionTops[j], kPlanBoxSize,
                          kPlanBoxSize, [this, j] { TogglePlanOption(j); });
    box->Tag = j;
    // Option 4 has no box of its own on screen; TogglePlanOption sets it together with option 3.
    box->SetVisible(j != 4);
    PlanOptionBoxes[static_cast<size_t>(j)] = box;
  }
  for (int k = 1; k <= 3; ++k) {
    const TPlanPlace at = kPlanHealTargetPlaces[k];
    TSe_FixedButton* b = MakePictureButton(*this, PlanRolePicture(4), at.X, at.Y, 43, 20,
                                           [this, k] { OpenHealTargetPicker(k); });
    b->SetVisible(k != 3);
    HealTargetButtons[static_cast<size_t>(k)] = b;
  }
  // Five digits allow at most 99999, the same ceiling TakeFields applies when it reads the text.
  const auto field = [this](int32_t x, int32_t y) {
    auto* f = TSe_GrBasic::Create<TSe_Editor>(*this);
    f->SetPosition(x, y);
    f->SetSize(52, 18);
    f->SetCharFilter(TSe_Editor::kDigitsOnly);
    f->SetMaxLength(5);
    f->SetText("0");
    f->Layout();
    return f;
  };
  ThresholdFields[1] = field(137, 276);
  ThresholdFields[2] = field(137, 311);
  CompareField = field(137, 346);
  for (int key = 1; key <= kMethodKeys; ++key) {
    auto* k = TSe_GrBasic::Create<THL_MethodKey>(*this);
    k->Name = kPlanKeyNames[key];
    k->SetPosition(kPlanKeyPlaces[key].X, kPlanKeyPlaces[key].Y);
    k->SetSize(30, 30);
    k->SetRole(kMethodKeyRole);
    // The tag carries the key number to the double-click handler.
    k->Tag = key;
    k->OnDblClickTag = [this](int32_t tag) { CycleBasicAction(tag); };
    MethodKeys[static_cast<size_t>(key)] = k;
  }
  // Two sets of three keys: 1 to 3 offer codes 1, 2, 3 for rotation and emergency targets, and 4
  // to 6 offer 4, 2, 3 for healing targets. The handler captures the code, not the position, so
  // both sets can share PickTarget.
  constexpr int kPickerCodes[7] = {0, 1, 2, 3, 4, 2, 3};
  for (int p = 1; p <= 6; ++p) {
    const int code = kPickerCodes[p];
    TSe_FixedButton* b = MakePictureButton(*this, PlanRolePicture(code), 0, 0, 43, 20,
                                           [this, code] { PickTarget(code); });
    b->Tag = code;
    b->SetVisible(false);
    PickerKeys[static_cast<size_t>(p)] = b;
  }
  CompareButton = MakePictureButton(*this, "Btn_Smaller", 89, 344, 43, 20);
  CompareButton->OnMouseDown = [this] { ToggleCompareMode(); };
  ResetPlans();
}

// Points into the working copy, so writes through it do not reach the player until Apply. Null on
// the third tab, which has no plan; the edit handlers use that as their test.
TAutoBattlePlan* THL_AutoPlayFormPlus::CurrentPlan() {
  if (CurrentTab != 1 && CurrentTab != 2) return nullptr;
  return &Plans[static_cast<size_t>(CurrentTab - 1)];
}

void THL_AutoPlayFormPlus::ResetPlans() {
  CurrentTab = 1;
  Plans = {TAutoBattlePlan::Reset(), TAutoBattlePlan::Reset()};
  HidePicker(0);
  Changed = 0;
  // Forgetting the player makes the next Show load the plans of any player whose id is not 0.
  LastPlayerId = 0;
}

// Opens only while TH_AutoPlayForm is visible. For the same player as last time the copy is
// reloaded only if it no longer matches the stored plans; for another player it is loaded
// regardless, so one character's edits never carry over to the next.
void THL_AutoPlayFormPlus::Show() {
  if (TH_AutoPlayForm == nullptr || !TH_AutoPlayForm->Visible) return;
  const int32_t id = g_Player != nullptr ? g_Player->Id : 0;
  if (id == LastPlayerId) {
    UpdateDirty();
    if (Changed != 0) {
      LoadFromPlayer();
      Changed = 0;
    }
  } else {
    LastPlayerId = id;
    LoadFromPlayer();
  }
  ShowTab(CurrentTab);
  TSe_FixedForm::Show();
}

void THL_AutoPlayFormPlus::Hide() {
  TSe_FixedForm::Hide();
  // Closing discards whatever was not applied. Apply is unaffected, because it has stored the
  // plans before it calls Hide.
  Revert();
}

// With no player LoadFromPlayer leaves the copy alone, and ShowTab just paints it again.
void THL_AutoPlayFormPlus::Revert() {
  LoadFromPlayer();
  ShowTab(CurrentTab);
  Changed = 0;
}

void THL_AutoPlayFormPlus::LoadFromPlayer() {
  if (g_Player != nullptr) Plans = g_Player->AutoPlay.BattlePlans;
}

void THL_AutoPlayFormPlus::Apply() {
  // Numbers still in the edit fields have to enter the plan before it is copied to the player.
  TakeFields();
  // Active is derived, not edited: a plan is active as soon as one of its options is on. Both
  // plans are worked out, not just the one on the open tab.
  for (TAutoBattlePlan& plan : Plans)
    plan.Active = std::any_of(plan.PlanOptions.begin(), plan.PlanOptions.end(),
                              [](uint8_t o) { return o != 0; })
                      ? 1
                      : 0;
  // This has to come before Hide, which reloads the copy from the player and would otherwise wipe
  // out the edits being saved.
  if (g_Player != nullptr) g_Player->AutoPlay.BattlePlans = Plans;
  Hide();
  UpdateDirty();
}

// The three fields are shared by both plan tabs, and their text belongs to whichever plan
// CurrentTab names. An empty field keeps the plan's old number, so clearing the text does not set
// it to 0.
void THL_AutoPlayFormPlus::TakeFields() {
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan == nullptr) return;
  const auto number = [](const TSe_Editor* f, int32_t& out) {
    if (f->Text.empty()) return;
    int32_t v = 0;
    for (const char c : f->Text) {
      if (c < '0' || c > '9') break;
      // Capping at every digit keeps the product in range: the largest step is 99999 * 10 + 9,
      // well within 32 bits. "00120" gives 120.
      v = std::min(v * 10 + (c - '0'), 99999);
    }
    out = v;
  };
  number(ThresholdFields[1], plan->Thresholds[0]);
  number(ThresholdFields[2], plan->Thresholds[1]);
  number(CompareField, plan->CompareValue);
}

// The accepted codes are those its picker offers, 2 to 4 for healing and 1 to 3 otherwise. Any
// other code, such as the 0 of a cleared entry, leaves the old picture in place.
void THL_AutoPlayFormPlus::ShowTarget(TSe_FixedButton* button, int code, bool heal) {
  const bool known = heal ? (code >= 2 && code <= 4) : (code >= 1 && code <= 3);
  if (known) PlanShowPicture(button, PlanRolePicture(code));
}

// Paints the given tab from the working copy and overwrites the text of the edit fields, so digits
// not yet taken by TakeFields are lost here. The third tab hides all the plan controls and returns
// early.
void THL_AutoPlayFormPlus::ShowTab(int tab) {
  const bool plan = tab == 1 || tab == 2;
  SetPicture(plan ? "Form_AutoPlayerPlus_1" : "Form_AutoPlayerPlus_2", Left, Top, kPlanFormWidth,
             kPlanFormHeight, true, 0, 0, kPlanFormWidth, kPlanFormHeight);
  if (!plan) {
    for (TSe_FixedButton* b : TargetButtons)
      if (b != nullptr) b->SetVisible(false);
    for (TSe_FixedButton* b : PlanOptionBoxes)
      if (b != nullptr) b->SetVisible(false);
    for (TSe_FixedButton* b : HealTargetButtons)
      if (b != nullptr) b->SetVisible(false);
    for (THL_MethodKey* k : MethodKeys)
      if (k != nullptr) k->SetVisible(false);
    ThresholdFields[1]->SetVisible(false);
    ThresholdFields[2]->SetVisible(false);
    CompareField->SetVisible(false);
    CompareButton->SetVisible(false);
    UpdateDirty();
    return;
  }
  const TAutoBattlePlan& p = Plans[static_cast<size_t>(tab - 1)];
  for (int j = 1; j <= 3; ++j) {
    TSe_FixedButton* b = TargetButtons[static_cast<size_t>(j)];
    // A target button makes sense only beside a filled entry, so it follows the entry's id, as
    // ShowKey also does when a key changes.
    b->SetVisible(p.ProcIds[static_cast<size_t>(j - 1)] != 0);
    ShowTarget(b, p.ProcTargets[static_cast<size_t>(j - 1)], false);
  }
  TargetButtons[4]->SetVisible(p.EmergencySkill != 0);
  ShowTarget(TargetButtons[4], p.EmergencyTarget, false);
  for (int j = 1; j <= 6; ++j) {
    TSe_FixedButton* box = PlanOptionBoxes[static_cast<size_t>(j)];
    box->SetVisible(j != 4);
    PlanShowPicture(box, PlanBoxPicture(p.PlanOptions[static_cast<size_t>(j - 1)]));
  }
  ThresholdFields[1]->SetVisible(true);
  ThresholdFields[1]->SetText(std::to_string(p.Thresholds[0]));
  ThresholdFields[2]->SetVisible(true);
  ThresholdFields[2]->SetText(std::to_string(p.Thresholds[1]));
  for (int k = 1; k <= 2; ++k) {
    TSe_FixedButton* b = HealTargetButtons[static_cast<size_t>(k)];
    b->SetVisible(true);
    ShowTarget(b, p.HealTargets[static_cast<size_t>(k - 1)], true);
  }
  CompareField->SetVisible(true);
  CompareField->SetText(std::to_string(p.CompareValue));
  CompareButton->SetVisible(true);
  SetCompareMode(p.CompareMode);
  for (THL_MethodKey* k : MethodKeys)
    if (k != nullptr) k->SetVisible(true);
  // An id of 0 means an empty key. Items use their icon number as the picture name, skills the
  // name from PlanSkillPicture.
  const auto show = [this](int key, uint8_t kind, int32_t id) {
    if (id == 0) {
      ShowKey(key, kind, true, {}, 0);
      return;
    }
    const std::string picture = kind == kPlanItemKind && PlanKnownItem(id)
                                    ? std::to_string(PlanItemOf(id).Icon)
                                    : PlanSkillPicture(key, id);
    ShowKey(key, kind, false, picture, id);
  };
  show(1, kPlanSkillKind, p.DefaultSkills[0]);
  show(2, kPlanSkillKind, p.DefaultSkills[1]);
  for (int j = 0; j < 3; ++j)
    show(3 + j, p.ProcKinds[static_cast<size_t>(j)], p.ProcIds[static_cast<size_t>(j)]);
  for (int j = 0; j < 3; ++j)
    show(6 + j, p.HealKinds[static_cast<size_t>(j)], p.HealIds[static_cast<size_t>(j)]);
  show(9, kPlanSkillKind, p.EmergencySkill);
  UpdateDirty();
}

// Both plans are compared, so an edit left on the other tab still counts, and undoing an edit by
// hand can clear the mark again. Without a player there is nothing to compare with and Changed
// stays as it is.
void THL_AutoPlayFormPlus::UpdateDirty() {
  if (g_Player == nullptr) return;
  const auto same = [](const TAutoBattlePlan& a, const TAutoBattlePlan& b) {
    return a.Active == b.Active && a.PlanOptions == b.PlanOptions &&
           a.DefaultSkills == b.DefaultSkills && a.ProcIds == b.ProcIds &&
           a.ProcTargets == b.ProcTargets && a.Thresholds == b.Thresholds &&
           a.HealKinds == b.HealKinds && a.HealIds == b.HealIds && a.HealTargets == b.HealTargets &&
           a.CompareValue == b.CompareValue && a.EmergencySkill == b.EmergencySkill &&
           a.EmergencyTarget == b.EmergencyTarget;
  };
  const auto& stored = g_Player->AutoPlay.BattlePlans;
  Changed = same(Plans[0], stored[0]) && same(Plans[1], stored[1]) ? 0 : 1;
}

void THL_AutoPlayFormPlus::SelectTab(int tab) {
  if (tab < 1 || tab > 3) return;
  // Must run before CurrentTab changes; afterwards the digits typed for the old tab would go into
  // the new tab's plan.
  TakeFields();
  CurrentTab = tab;
  ShowTab(tab);
}

void THL_AutoPlayFormPlus::TogglePlanOption(int option) {
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan == nullptr || option < 1 || option > 6) return;
  uint8_t& o = plan->PlanOptions[static_cast<size_t>(option - 1)];
  o = o != 0 ? 0 : 1;
  PlanShowPicture(PlanOptionBoxes[static_cast<size_t>(option)], PlanBoxPicture(o));
  // Option 3 drags the hidden option 4 along, so the two are equal after each toggle of 3.
  if (option == 3) plan->PlanOptions[3] = o;
  UpdateDirty();
}

// Sets the picture only; the mode itself is stored by ToggleCompareMode. Any mode other than 2
// shows as smaller.
void THL_AutoPlayFormPlus::SetCompareMode(uint8_t mode) {
  PlanShowPicture(CompareButton, mode == 2 ? "Btn_Surpass" : "Btn_Smaller");
}

void THL_AutoPlayFormPlus::ToggleCompareMode() {
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan == nullptr) return;
  // Anything but 1 becomes 1, so a plan with an unset mode of 0 goes to 1 on the first press and
  // alternates between 2 and 1 after that.
  plan->CompareMode = plan->CompareMode == 1 ? 2 : 1;
  SetCompareMode(plan->CompareMode);
}

// PickerAnchor must already hold the corner of the button that was clicked. Type 1 stacks its keys
// to the right of it, at 40 and 20 above and level with the button's top; type 2 stacks them above
// it, at 63, 43 and 23.
void THL_AutoPlayFormPlus::ShowPicker(int type) {
  PickerOpen = 1;
  PickerType = type;
  for (int i = 1; i <= 3; ++i) {
    TSe_FixedButton* b = PickerKeys[static_cast<size_t>(type == 1 ? i : i + 3)];
    if (type == 1)
      b->SetPosition(PickerAnchor.X + 46, PickerAnchor.Y - 60 + 20 * i);
    else
      b->SetPosition(PickerAnchor.X, PickerAnchor.Y - 83 + 20 * i);
    b->SetVisible(true);
  }
}

// Type 1 or 2 hides that set of keys, and 0 hides both.
void THL_AutoPlayFormPlus::HidePicker(int type) {
  PickerOpen = 0;
  for (int p = 1; p <= 6; ++p) {
    if ((type == 1 && p > 3) || (type == 2 && p <= 3)) continue;
    if (PickerKeys[static_cast<size_t>(p)] != nullptr)
      PickerKeys[static_cast<size_t>(p)]->SetVisible(false);
  }
  // Opening the picker of the second healing target hides the first target button, so closing
  // brings it back, though only on a plan tab, since the third tab shows no such buttons.
  if (type != 1 && HealTargetButtons[1] != nullptr && (CurrentTab == 1 || CurrentTab == 2))
    HealTargetButtons[1]->SetVisible(true);
}

// Not a pure test: if the mouse is over neither the keys nor the button that opened them, the
// picker is closed. Right and bottom edges count as outside. For type 1 the area starts 43 right
// of and 43 above the anchor, 3 pixels beyond the first key at 46 and 40.
bool THL_AutoPlayFormPlus::PickerHitTest(int32_t x, int32_t y) {
  const TPoint at = GetScreenPos();
  const int32_t left = at.X + PickerAnchor.X;
  const int32_t top = at.Y + PickerAnchor.Y;
  const auto inside = [x, y](const TRect& r) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
  };
  const TRect keys =
      PickerType == 1 ? Bounds(left + 43, top - 43, 49, 66) : Bounds(left, top - 63, 49, 66);
  if (PickerType >= 1 && PickerType <= 2 && (inside(keys) || inside(Bounds(left, top, 43, 20))))
    return true;
  HidePicker(0);
  return false;
}

// The frame's corner lies 3 pixels left of and above the first key in both layouts: for type 2 the
// key is at 0, -63 from the anchor and the frame at -3, -66.
TPoint THL_AutoPlayFormPlus::PickerFramePoint() const {
  const TPoint at = GetScreenPos();
  return PickerType == 1 ? TPoint(at.X + PickerAnchor.X + 43, at.Y + PickerAnchor.Y - 43)
                         : TPoint(at.X + PickerAnchor.X - 3, at.Y + PickerAnchor.Y - 66);
}

void THL_AutoPlayFormPlus::OpenTargetPicker(int entry) {
  if (entry < 1 || entry > 4) return;
  const TSe_FixedButton* b = TargetButtons[static_cast<size_t>(entry)];
  PickerAnchor = {b->Left, b->Top};
  if (PickerOpen != 0)
    HidePicker(1);
  else
    ShowPicker(1);
  // Remembers which entry the pick is for: 1 to 3 are the rotation entries and 4 is the emergency
  // skill.
  PickerOwner = entry;
}

void THL_AutoPlayFormPlus::OpenHealTargetPicker(int heal) {
  if (heal < 1 || heal > 3) return;
  const TSe_FixedButton* b = HealTargetButtons[static_cast<size_t>(heal)];
  PickerAnchor = {b->Left, b->Top};
  if (PickerOpen != 0) {
    HidePicker(2);
  } else {
    // The keys would cover the first target button: anchored at 311 they start at 248, 268 and
    // 288, while that button stands at 275. HidePicker shows it again.
    if (heal == 2) HealTargetButtons[1]->SetVisible(false);
    ShowPicker(2);
  }
  // Adding 10 gives healing owners 11 to 13, apart from the 1 to 4 used by OpenTargetPicker, so
  // PickTarget can tell them apart.
  PickerOwner = heal + 10;
}

// Finds out from PickerOwner which entry is meant, judges the code against that entry's skill or
// item, and only then writes it. An owner outside the known ranges leaves the pick ignored.
void THL_AutoPlayFormPlus::PickTarget(int code) {
  HidePicker(0);
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan == nullptr) return;
  const bool pet = PetTab();
  TPlanPick pick = TPlanPick::kIgnored;
  if (PickerOwner >= 1 && PickerOwner <= 3) {
    const auto j = static_cast<size_t>(PickerOwner - 1);
    // Items have no target rule and take any code except 1.
    pick = plan->ProcKinds[j] == kPlanItemKind
               ? PlanAllowed(code != 1)
               : PlanAttackPick(PlanRuleOf(plan->ProcIds[j]), code, pet, false);
  } else if (PickerOwner == 4) {
    pick = PlanAttackPick(PlanRuleOf(plan->EmergencySkill), code, pet, true);
  } else if (PickerOwner >= 11 && PickerOwner <= 13) {
    const auto k = static_cast<size_t>(PickerOwner - 11);
    // An item or a still empty healing key takes any code, so the target can be chosen before the
    // entry.
    if (plan->HealKinds[k] == kPlanItemKind || plan->HealIds[k] == 0)
      pick = TPlanPick::kAllowed;
    else if (plan->HealKinds[k] == 0)
      pick = TPlanPick::kIgnored;
    else
      pick = PlanHealPick(PlanRuleOf(plan->HealIds[k]), code, pet);
  }
  if (pick == TPlanPick::kRefused) return SystemNotice("該技能不適用此目標選項"_b5, kPlanRefusalMs);
  if (pick == TPlanPick::kIgnored) return;
  // Owners below 1 cannot get here, because their pick stayed ignored and returned above; the
  // index is therefore in range.
  if (PickerOwner <= 3) {
    plan->ProcTargets[static_cast<size_t>(PickerOwner - 1)] = static_cast<uint8_t>(code);
    ShowTarget(TargetButtons[static_cast<size_t>(PickerOwner)], code, false);
  } else if (PickerOwner == 4) {
    plan->EmergencyTarget = static_cast<uint8_t>(code);
    ShowTarget(TargetButtons[4], code, false);
  } else {
    plan->HealTargets[static_cast<size_t>(PickerOwner - 11)] = code;
    ShowTarget(HealTargetButtons[static_cast<size_t>(PickerOwner - 10)], code, true);
  }
  UpdateDirty();
}

// Decides whether an entry suits a key. An unknown id, kind or key fails silently, while an entry
// of the wrong sort also shows a notice.
bool THL_AutoPlayFormPlus::CheckEntry(int key, uint8_t kind, int32_t id) {
  if (key < 1 || key > kMethodKeys || id == 0 || (kind != kPlanItemKind && kind != kPlanSkillKind))
    return false;
  if (kind == kPlanSkillKind ? !PlanKnownSkill(id) : !PlanKnownItem(id)) return false;
  // Returns false after the notice, so "ok || refuse(...)" yields true quietly or false with the
  // message.
  const auto refuse = [](const std::string& text) {
    SystemNotice(text, kPlanRefusalMs);
    return false;
  };
  const std::string cannot = "該功能無法設定此項目"_b5;
  // Default skills: no items, and only skills of rule 0 or 2, with defend let through whatever its
  // rule.
  if (key <= 2) {
    if (kind == kPlanItemKind) return refuse(cannot);
    const uint8_t rule = PlanRuleOf(id);
    if (rule == 0 || rule == 2 || id == kDefendSkill) return true;
    return refuse("本欄位無法設定非攻擊技能"_b5);
  }
  // Rotation keys and the first two healing keys share one test: skills of the revive effect are
  // barred, and items must pass PlanHealingItem.
  if (key <= 7) {
    if (kind == kPlanSkillKind) return PlanEffectKindOf(id) != kPlanReviveEffect || refuse(cannot);
    return PlanHealingItem(PlanItemOf(id)) || refuse(cannot);
  }
  // The last healing key turns that round: it wants a revive skill or a revive item, though defend
  // and skills of rule 0 are accepted as well.
  if (key == 8) {
    if (kind == kPlanSkillKind)
      return PlanEffectKindOf(id) == kPlanReviveEffect || id == kDefendSkill ||
             PlanRuleOf(id) == 0 || refuse(cannot);
    return PlanItemOf(id).Kind == kPlanReviveKind || refuse(cannot);
  }
  // What remains is key 9, the emergency skill, which takes no items and no revive skills.
  if (kind == kPlanItemKind) return refuse(cannot);
  return PlanEffectKindOf(id) != kPlanReviveEffect || refuse(cannot);
}

// Changes the controls but not the plan. The result tells whether the key now shows an entry;
// callers pass its opposite to StoreKey as the clear flag, so picture and plan empty together.
bool THL_AutoPlayFormPlus::ShowKey(int key, uint8_t kind, bool clear, const std::string& picture,
                                   int32_t id) {
  if (key < 1 || key > kMethodKeys) return false;
  THL_MethodKey* k = MethodKeys[static_cast<size_t>(key)];
  const TPlanPlace at = kPlanKeyPlaces[key];
  const bool proc = key >= 3 && key <= 5;
  if (id == 0 || (kind != kPlanItemKind && kind != kPlanSkillKind) || clear) {
    k->KeyKind = kind;
    k->EntryId = 0;
    k->EmptyIcon();
    k->OnRightMouseUp = nullptr;
    k->BasicAction = 0;
    // An empty rotation key stands at 106 and a filled one at 114; the other keys keep their place
    // from the table.
    k->SetPosition(proc ? 106 : at.X, at.Y);
    k->SetSize(30, 30);
    // Rotation keys 3 to 5 own target buttons 1 to 3, hence the 2 taken off.
    if (proc) TargetButtons[static_cast<size_t>(key - 2)]->SetVisible(false);
    if (key == 9) TargetButtons[4]->SetVisible(false);
    return false;
  }
  k->KeyKind = kind;
  k->EntryId = id;
  // Item pictures are 32 wide and skill pictures 30. Moving an item out by 1 keeps it centred: at
  // 162 a skill covers 162 to 192, an item 161 to 193.
  const int32_t size = kind == kPlanItemKind ? 32 : 30;
  const int32_t shift = kind == kPlanItemKind ? 1 : 0;
  k->SetPicture(picture, at.X - shift, at.Y - shift, size, size, true, 0, 0, size, size);
  k->SetHint(kind == kPlanItemKind ? PlanItemHint(PlanItemOf(id)) : PlanSkillHint(id));
  // Set only while the key holds an entry; the clearing branch above removes it again.
  k->OnRightMouseUp = [this, key] { ClearKey(key); };
  if (proc) {
    k->SetPosition(114 - shift, at.Y - shift);
    k->SetSize(size, size);
    TargetButtons[static_cast<size_t>(key - 2)]->SetVisible(true);
  }
  if (key == 9) TargetButtons[4]->SetVisible(true);
  // Notes which basic action is shown so that CycleBasicAction can go on to the next.
  if (id == kPlainAttackSkill) k->BasicAction = 1;
  if (id == kDefendSkill) k->BasicAction = 2;
  if (id == kEscapeSkill) k->BasicAction = 3;
  return true;
}

// Writes the entry to the open plan and settles a target that suits it; whether it fits the key is
// for CheckEntry to decide beforehand. Clearing here empties the entry but keeps the target codes,
// unlike ClearKey, which zeroes those of the rotation and emergency entries.
void THL_AutoPlayFormPlus::StoreKey(int key, uint8_t kind, bool clear, int32_t id) {
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan == nullptr || key < 1 || key > kMethodKeys) return;
  const bool pet = PetTab();
  if (clear) {
    if (key <= 2) plan->DefaultSkills[static_cast<size_t>(key - 1)] = 0;
    if (key >= 3 && key <= 5) plan->ProcIds[static_cast<size_t>(key - 3)] = 0;
    if (key >= 6 && key <= 8) {
      plan->HealKinds[static_cast<size_t>(key - 6)] = 0;
      plan->HealIds[static_cast<size_t>(key - 6)] = 0;
    }
    if (key == 9) plan->EmergencySkill = 0;
    return;
  }
  if (key <= 2) {
    plan->DefaultSkills[static_cast<size_t>(key - 1)] = id;
  } else if (key <= 5) {
    const auto j = static_cast<size_t>(key - 3);
    uint8_t& target = plan->ProcTargets[j];
    if (kind == kPlanSkillKind) {
      // Rules 0, 3 and 5 allow a single target, so it is forced to the one PlanAttackPick would
      // accept. Rules 1 and 2 replace only an unset 0 or a 1 by 2, so a target of 3 chosen earlier
      // survives a change of skill.
      switch (PlanRuleOf(id)) {
        case 0:
          target = 1;
          break;
        case 1:
        case 2:
          if (target == 0 || target == 1) target = 2;
          break;
        case 3:
          target = pet ? 3 : 2;
          break;
        case 5:
          target = pet ? 2 : 3;
          break;
        default:
          break;
      }
    } else if (target == 0 || target == 1) {
      target = 2;
    }
    plan->ProcKinds[j] = kind;
    plan->ProcIds[j] = id;
    ShowTarget(TargetButtons[static_cast<size_t>(key - 2)], target, false);
  } else if (key <= 8) {
    const auto j = static_cast<size_t>(key - 6);
    if (kind != kPlanItemKind && kind != kPlanSkillKind) return;
    plan->HealKinds[j] = kind;
    plan->HealIds[j] = id;
    // Only rule 5 bars a code on a healing key, so just that rule resets the target; the others
    // keep what was chosen.
    if (kind == kPlanSkillKind && PlanRuleOf(id) == 5) {
      plan->HealTargets[j] = pet ? 2 : 3;
      ShowTarget(HealTargetButtons[j + 1], plan->HealTargets[j], true);
    }
  } else {
    plan->EmergencySkill = id;
    // Here rules 1 to 3 set the target to 2 every time, even over an earlier choice of 3; it can
    // be changed afterwards with the picker where the rule allows it.
    switch (PlanRuleOf(id)) {
      case 0:
        plan->EmergencyTarget = 1;
        break;
      case 1:
      case 2:
      case 3:
        plan->EmergencyTarget = 2;
        break;
      case 5:
        plan->EmergencyTarget = pet ? 2 : 3;
        break;
      default:
        break;
    }
    ShowTarget(TargetButtons[4], plan->EmergencyTarget, false);
  }
}

// Checks that the player, or a pet on the pet tab, really has the skill before CheckEntry judges
// whether it suits the key. The basic actions listed here need no such proof.
void THL_AutoPlayFormPlus::SetSkill(int key, int32_t skillId) {
  if (CurrentPlan() == nullptr || skillId == 0) return;
  int32_t id = skillId;
  const bool basic = id == kPlainAttackSkill || id == kDefendSkill || id == kPlanBasicSkillForPets;
  if (!PetTab() && !basic) {
    // Role model skills are looked up under one shared id. Once that id proves to be learned, it
    // is turned into the skill matching the player's body and head; an unlearned one has already
    // become 0 and is not turned back.
    if (IsRoleModelSkill(id)) id = kRoleModelSkillStandIn;
    const auto u = static_cast<uint16_t>(std::clamp(id, 0, int32_t{kPlanLargestId}));
    const bool learned =
        g_Player != nullptr && (HasLearnedSkill(0, u) || g_Player->LearnedSkillGroup(u) != 0);
    if (!learned) id = 0;
    if (id == kRoleModelSkillStandIn && g_Player != nullptr)
      id = RoleModelSkillId(g_Player->BodyType, g_Player->HeadLook);
    if (id == 0) return SystemNotice("請選擇玩家所擁有的技能"_b5, kPlanRefusalMs);
    if (id == 17011 || id == 17013 || id == 17018 || id == 17019)
      return SystemNotice("該技能不適用此目標選項"_b5, kPlanRefusalMs);
  } else if (PetTab() && !basic) {
    bool owned = false;
    // One pet in any slot is enough, whether the skill is innate or learned, and the search stops
    // at the first. HasLearnedSkill takes the slot number for a pet and 0 for the player.
    for (int slot = 1; slot <= kPetSlots && g_Player != nullptr && !owned; ++slot) {
      const TFollowNpc* pet = g_Player->Pet(slot);
      owned = pet != nullptr && (pet->InnateSkillIndex(id) != 0 ||
                                 HasLearnedSkill(static_cast<uint8_t>(slot),
                                                 static_cast<uint16_t>(std::clamp(id, 0, 65535))));
    }
    if (!owned) return SystemNotice("請選擇寵物所擁有的技能"_b5, kPlanRefusalMs);
  }
  if (CheckEntry(key, kPlanSkillKind, id)) {
    const bool shown = ShowKey(key, kPlanSkillKind, false, PlanSkillPicture(key, id), id);
    StoreKey(key, kPlanSkillKind, !shown, id);
  }
  UpdateDirty();
}

// An unknown id is dropped before its record is read for the icon.
void THL_AutoPlayFormPlus::SetItem(int key, int32_t itemId) {
  if (!PlanKnownItem(itemId)) return;
  if (CheckEntry(key, kPlanItemKind, itemId)) {
    const bool shown =
        ShowKey(key, kPlanItemKind, false, std::to_string(PlanItemOf(itemId).Icon), itemId);
    StoreKey(key, kPlanItemKind, !shown, itemId);
  }
  UpdateDirty();
}

void THL_AutoPlayFormPlus::CycleBasicAction(int key) {
  if (CurrentPlan() == nullptr || key < 1 || key > kMethodKeys) return;
  THL_MethodKey* k = MethodKeys[static_cast<size_t>(key)];
  // Indexed by the action shown now: 0 gives plain attack, 1 defend, 2 escape, and 3 starts again
  // at plain attack. The min keeps a larger value inside the table.
  constexpr int32_t kCycle[4] = {kPlainAttackSkill, kDefendSkill, kEscapeSkill, kPlainAttackSkill};
  const int32_t id = kCycle[std::min<uint8_t>(k->BasicAction, 3)];
  const bool shown = ShowKey(key, kPlanSkillKind, false, PlanBasicPicture(id), id);
  StoreKey(key, kPlanSkillKind, !shown, id);
  k->SetHint(PlanBasicName(id));
  Changed = 1;
}

// Empties the key and its plan entry. The rotation and emergency targets go back to 0 as well,
// which StoreKey reads as not chosen when the next entry arrives.
void THL_AutoPlayFormPlus::ClearKey(int key) {
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan == nullptr || key < 1 || key > kMethodKeys) return;
  THL_MethodKey* k = MethodKeys[static_cast<size_t>(key)];
  ShowKey(key, k->KeyKind, true, {}, 0);
  if (key <= 2) plan->DefaultSkills[static_cast<size_t>(key - 1)] = 0;
  if (key >= 3 && key <= 5) {
    plan->ProcIds[static_cast<size_t>(key - 3)] = 0;
    plan->ProcTargets[static_cast<size_t>(key - 3)] = 0;
  }
  if (key >= 6 && key <= 8) {
    plan->HealKinds[static_cast<size_t>(key - 6)] = 0;
    plan->HealIds[static_cast<size_t>(key - 6)] = 0;
  }
  if (key == 9) {
    plan->EmergencySkill = 0;
    plan->EmergencyTarget = 0;
  }
  UpdateDirty();
}

// Answers 0 when the control is not one of the keys, so callers can use it as a test.
int THL_AutoPlayFormPlus::KeyOf(const TSe_GrBasic* target) const {
  for (int key = 1; key <= kMethodKeys; ++key)
    if (MethodKeys[static_cast<size_t>(key)] == target) return key;
  return 0;
}

// Does upkeep besides drawing: it closes the window once TH_AutoPlayForm is gone, closes the
// picker when the mouse leaves it, takes over typed numbers and updates the Cancel button.
void THL_AutoPlayFormPlus::Draw() {
  if (TH_AutoPlayForm == nullptr || !TH_AutoPlayForm->Visible) {
    if (Visible) Hide();
    return;
  }
  TSe_FixedForm::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  TAutoBattlePlan* plan = CurrentPlan();
  if (plan != nullptr && PickerOpen != 0 && MouseInfo != nullptr &&
      PickerHitTest(MouseInfo->MouseX, MouseInfo->MouseY)) {
    const TPoint frame = PickerFramePoint();
    DrawCachePicture(CachePicIndex("Icon_RoleSelectFrame"), frame.X, frame.Y);
  }
  if (plan != nullptr) {
    TakeFields();
    const int32_t arrow = CachePicIndex("Icon_To");
    for (int j = 1; j <= 3; ++j)
      if (plan->ProcIds[static_cast<size_t>(j - 1)] != 0)
        DrawCachePicture(arrow, at.X + 145, at.Y + 155 + 30 * j);
    if (plan->EmergencySkill != 0) DrawCachePicture(arrow, at.X + 133, at.Y + 382);
  }
  if (Changed != 0) {
    CancelButton->SetVisible(true);
    return;
  }
  if (plan != nullptr && g_Player != nullptr) {
    const TAutoBattlePlan& stored =
        g_Player->AutoPlay.BattlePlans[static_cast<size_t>(CurrentTab - 1)];
    // Typing does not call UpdateDirty, so changed numbers are noticed here. The comparison is on
    // the text, so "0120" differs from a stored 120. Cancel then appears on the next draw, through
    // the branch above.
    if (ThresholdFields[1]->Text != std::to_string(stored.Thresholds[0]) ||
        ThresholdFields[2]->Text != std::to_string(stored.Thresholds[1]) ||
        CompareField->Text != std::to_string(stored.CompareValue))
      Changed = 1;
  }
  CancelButton->SetVisible(false);
}

void InstallAutoPlayFormPlus() {
  SetWindowMaker("THL_AutoPlayFormPlus", HL_AutoPlayFormPlus);
}
