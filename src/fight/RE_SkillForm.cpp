/*
 * Runs the skill window of the player or one pet: its tabbed list, the skill tree, and what
 * follows when a skill is picked, learned or dragged. Figure says whose skills are shown, and
 * FillSkillList rebuilds the list widget and Rows together, so widget row r is Rows[r + 1]. A
 * picked row goes through UseSkill into the fight, or outside one into ChosenSkill, which waits
 * for a figure click to reach CastOnTarget. The message builders read the window's fields, so
 * these must be filled before SedMessage is called. Draw paints what Texts and Pictures work out.
 */
#include "fight/RE_SkillForm.h"

#include <algorithm>
#include <cstdio>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/SkillFormNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

// Cleared by the window's destructor, so the hooks and builders below test it each time they run.
TRe_SkillForm* Re_SkillForm = nullptr;
TSkillFormNeighbours SkillFormNeighbours;

namespace {

constexpr uint8_t kLearnMajor = 28;
constexpr uint8_t kCastMajor = 51;
constexpr uint16_t kFightOnlySkill = 17011;
constexpr int32_t kTargetCursor = 7;
constexpr int32_t kRefusalMs = 1200;
constexpr uint8_t kSkillFormSealGroup = 178;
constexpr uint16_t kTextColour = 0x001F;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kRowHeight = 30;
constexpr uint16_t kRowTextColour = 0x0841;
constexpr uint16_t kLevelColour = 0xFFE0;
constexpr int32_t kTreePlaceSize = 28;
constexpr uint8_t kPlayerTarget = 2;

// Skills that tabs 1 and 2 leave to tab 3 whatever their effect kind.
constexpr uint16_t kTabThreeIds[] = {15166, 15222, 15225, 17019, 25067, 25147};

bool IsTabThreeId(uint16_t id) {
  return std::find(std::begin(kTabThreeIds), std::end(kTabThreeIds), id) != std::end(kTabThreeIds);
}

// Index 0 stands for no record, so an id counts as known when it is not 0 and the skill table
// finds it.
bool Known(uint16_t id) {
  return id != 0 && FSkill != nullptr && FSkill->IndexOfId(id) != 0;
}

// An unknown id gives a default record rather than a failure, so callers may read its fields
// without a test of their own.
TSkillRecord RecordOf(uint16_t id) {
  return Known(id) ? FSkill->Record(FSkill->IndexOfId(id)) : TSkillRecord{};
}

// The skill whose record stands for a row's id: the role model's for 15003.
uint16_t SkillFormShownSkill(uint16_t id) {
  return id == kRoleModelSkillStandIn ? PlayerRoleModelSkill() : id;
}

// The seal is looked for in state slots 3 and 4; the group in another slot does not count.
bool SkillFormSealed(const TFightHum& fighter) {
  return fighter.States[3].Group == kSkillFormSealGroup ||
         fighter.States[4].Group == kSkillFormSealGroup;
}

// Five ids are refused before their effect kind is looked at. The list differs from kTabThreeIds:
// 17019 is not in it and is judged by its kind like other skills.
bool SkillFormUsableWhileSealed(uint16_t id, uint8_t effect) {
  if (id == 15166 || id == 15222 || id == 15225 || id == 25067 || id == 25147) return false;
  return effect == 1 || effect == 2 || (effect >= 10 && effect <= 13) || effect == 20;
}

void SkillFormSetCursor(uint8_t mode) {
  if (Form1 != nullptr) Form1->SetupMouse(mode);
  if (MouseInfo != nullptr) MouseInfo->SetCursorState(kTargetCursor);
}

// The skills sit at 1 to 3 with a 0 in front, so a position here is also the index into the pet's
// SkillEntries. A pet without a record gives four zeros, which Known rejects.
std::array<uint16_t, 4> NpcSkills(const TFollowNpc& pet) {
  if (FNpc == nullptr) return {};
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(pet.Id));
  if (index == 0) return {};
  const auto& skills = FNpc->Record(index).Skills;
  return {0, skills[0], skills[1], skills[2]};
}

// The row's name and SP text, together 20 characters.
std::string RowName(uint16_t id, const TSkillRecord& shown) {
  // Four Big5 characters take 8 bytes, and 12 spaces fill the text up to 20.
  if (id == kPlainAttackSkill) return "普通攻擊"_b5 + std::string(12, ' ');
  if (id == kDefendSkill) return shown.Name + std::string(16, ' ');
  const std::string sp = std::to_string(shown.SpCost) + " sp";
  // Lengths are in bytes. A name of 8 bytes with a cost of 15 has "15 sp" as its 5-byte tail and
  // gets 7 spaces between. When name and cost already fill 20 bytes or more, the padding is 0;
  // without that test the unsigned subtraction would wrap to a huge count.
  const size_t used = shown.Name.size() + sp.size();
  return shown.Name + std::string(used < 20 ? 20 - used : 0, ' ') + sp;
}

// The skill tree: per element, per place, the skill and its STR, CON, INT, WIS, AGI needs.
struct TTreeEntry {
  uint16_t Id;
  // Needs left out of the table below are zero, and zero means no need: {44, 0, 0, 2} asks for STR
  // 44 and WIS 2.
  std::array<uint8_t, 5> Needs;
};
using TTreeColumn = std::array<TTreeEntry, TRe_SkillForm::kTreePlaces>;
// The first index is the element less 1, the second the place less 1. Places run in three groups
// of six, one for each column that TreePlacePos lays out, so moving an entry also moves its icon
// on the window.
constexpr std::array<TTreeColumn, 4> kTree = {{
    {{{15085, {}},
      {11017, {16}},
      {11087, {28}},
      {15083, {44, 0, 0, 2}},
      {15049, {60, 5}},
      {15146, {80, 0, 0, 0, 4}},
      {12006, {}},
      {15056, {0, 0, 16}},
      {11019, {0, 0, 28}},
      {11031, {0, 0, 46}},
      {15086, {0, 0, 67}},
      {11107, {0, 0, 90, 3}},
      {11057, {}},
      {12043, {0, 0, 0, 11}},
      {12048, {0, 0, 0, 18}},
      {11055, {0, 0, 0, 29}},
      {15070, {0, 4, 0, 38}},
      {15035, {0, 0, 4, 48}}}},
    {{{15091, {}},
      {11001, {13}},
      {11044, {19, 0, 1}},
      {15019, {27, 0, 2}},
      {12007, {35, 0, 3}},
      {15156, {58, 0, 4}},
      {15097, {}},
      {11040, {0, 0, 16}},
      {11110, {0, 0, 28}},
      {11113, {0, 0, 46}},
      {11024, {0, 0, 65, 2}},
      {15158, {0, 0, 85, 6}},
      {15100, {}},
      {11042, {0, 0, 0, 13}},
      {15075, {0, 0, 0, 19}},
      {11080, {0, 0, 0, 25}},
      {11051, {0, 0, 1, 30}},
      {11043, {0, 0, 0, 36}}}},
    {{{11016, {}},
      {15101, {16}},
      {11114, {28}},
      {12039, {46}},
      {15102, {65, 0, 0, 2}},
      {15044, {85, 0, 0, 0, 4}},
      {11166, {}},
      {11005, {0, 0, 15, 2}},
      {11034, {0, 0, 27}},
      {15109, {0, 0, 45}},
      {15111, {0, 0, 66}},
      {11035, {0, 0, 86, 6}},
      {11056, {}},
      {11002, {0, 0, 0, 11}},
      {11072, {0, 0, 0, 18}},
      {12045, {0, 0, 0, 29}},
      {11003, {0, 0, 0, 42}},
      {15171, {0, 0, 1, 55}}}},
    {{{11007, {}},
      {15079, {5, 0, 0, 0, 10}},
      {15117, {10, 0, 0, 0, 17}},
      {15002, {0, 0, 0, 0, 35}},
      {11046, {20, 0, 0, 0, 46}},
      {15114, {35, 0, 0, 0, 55}},
      {30002, {}},
      {11015, {0, 0, 15}},
      {15123, {0, 0, 23, 5}},
      {15125, {0, 0, 41}},
      {15048, {0, 0, 62}},
      {15161, {0, 0, 86}},
      {11052, {}},
      {11073, {0, 0, 0, 11}},
      {12046, {0, 0, 0, 18}},
      {15032, {0, 0, 4, 25}},
      {15036, {0, 0, 0, 38}},
      {11026, {0, 0, 7, 49}}}},
}};

// Both numbers count from 1. Out of range gives null, which TreeSkillId turns into 0 and
// TreeRequirement into an empty text.
const TTreeEntry* TreeEntry(int element, int place) {
  if (element < 1 || element > 4 || place < 1 || place > TRe_SkillForm::kTreePlaces) return nullptr;
  return &kTree[static_cast<size_t>(element - 1)][static_cast<size_t>(place - 1)];
}

// Fills a column downwards before starting the next. Place 8 has column 1 and k 2, so it lies at
// 128, 129 + 34 = 163. The place must be 1 to 18, as the column table is read without a test.
TPoint TreePlacePos(int place) {
  static constexpr int32_t kColumns[] = {69, 128, 186};
  const int column = (place - 1) / 6;
  const int k = (place - 1) % 6 + 1;
  return {kColumns[column], 129 + 34 * (k - 1)};
}

// The list of the window: a row pulled away becomes a skill on the drag item.
class TSkillList : public TRe_ImgListItem {
 public:
  explicit TSkillList(TRe_SkillForm& owner) : owner_(owner) {}
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override {
    // The base handler can run code that destroys this list. The reference is then null, and no
    // member may be touched after that call.
    const TSe_WidgetRef<> self(this);
    // Reset first, so that a row number found after the base handler belongs to this press and not
    // to an earlier one.
    DraggedRow = -1;
    TRe_ImgListItem::MouseDown(Shift, X, Y);
    if (self == nullptr || DraggedRow < 0 || DragItem == nullptr) return;
    // The drag item is shared, so its source is compared to be sure that this list started the
    // drag before its release handler is replaced.
    if (DragItem->Source.get() == this) owner_.BeginDrag();
  }

 private:
  TRe_SkillForm& owner_;
};

}  // namespace

// Decides whether a skill belongs on a list tab. Tabs 1 and 2 take the effect kind of the same
// number, tab 4 takes kind 13, and tab 3 takes the support kinds. Kinds 10, 11, 12 and 17 fit none
// of them, and tab 5 gets false because the tree is filled separately. petNpcSkill keeps a pet's
// own skills of kinds 20 and 21 off tab 3.
bool SkillPassesTab(int tab, uint16_t skillId, uint8_t effectKind, bool sixIdsRule,
                    bool petNpcSkill) {
  // With this rule 15166 goes to tab 3 even if its effect kind is 1. On tab 4 the ids are still
  // judged by their kind.
  if (sixIdsRule && IsTabThreeId(skillId)) {
    if (tab == 1 || tab == 2) return false;
    if (tab == 3) return true;
  }
  switch (tab) {
    case 1:
    case 2:
      return effectKind == tab;
    case 3:
      return (effectKind >= 3 && effectKind <= 9) || (effectKind >= 14 && effectKind <= 16) ||
             effectKind == 18 || effectKind == 19 ||
             (!petNpcSkill && (effectKind == 20 || effectKind == 21));
    case 4:
      return effectKind == 13;
    default:
      return false;
  }
}

uint16_t TreeSkillId(int element, int place) {
  const TTreeEntry* entry = TreeEntry(element, place);
  return entry != nullptr ? entry->Id : 0;
}

// Lists the needs that are not zero: element 1, place 4 gives "STR 44, WIS 2". A place without
// needs gives the word for none, while a place outside the tree gives an empty text.
std::string TreeRequirement(int element, int place) {
  static constexpr const char* kNames[] = {"STR", "CON", "INT", "WIS", "AGI"};
  const TTreeEntry* entry = TreeEntry(element, place);
  if (entry == nullptr) return {};
  std::string text;
  for (size_t i = 0; i < entry->Needs.size(); ++i) {
    if (entry->Needs[i] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::string(kNames[i]) + " " + std::to_string(entry->Needs[i]);
  }
  return text.empty() ? "無"_b5 : text;
}

TRe_SkillForm::TRe_SkillForm() {
  Name = "TRe_SkillForm";
  SetPicture("Form_Skill_2", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0, 0,
             0, 0);
  Width = kWidth;
  Height = kHeight;
  SetHint("特技 [Ctrl+S]"_b5);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", 240, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "btn_Close_1", 116, 416, 56, 20, [this] { Hide(); })->SetHint("[ESC]");
  PrevFigure =
      MakePictureButton(*this, "Btn_ArrowL_5", 73, 38, 17, 17, [this] { SwitchFigure(-1); });
  PrevFigure->SetHint("切換至上一位"_b5);
  NextFigure =
      MakePictureButton(*this, "Btn_ArrowR_5", 191, 38, 17, 17, [this] { SwitchFigure(1); });
  NextFigure->SetHint("切換至下一位"_b5);
  for (int n = 1; n <= kTabs; ++n) {
    // The tabs are 38 wide and start at 38 * n - 15, so they touch: 23, 61, 99 and so on. The
    // number n is captured by value, as the loop variable is gone when the button is clicked.
    TabButtons[static_cast<size_t>(n)] =
        MakePictureButton(*this, "Btn_SkillIcon_" + std::to_string(n), 38 * n - 15, 59, 38, 21,
                          [this, n] { SelectTab(n); });
  }
  // The window is passed twice: once as the parent for Create and once as the owner that
  // TSkillList calls when a drag begins.
  SkillList = TSe_GrBasic::Create<TSkillList>(*this, *this);
  SkillList->Name = "SkillList";
  SkillList->SetRowHeight(kRowHeight);
  SkillList->SetBounds(28, 88, 216, 240);
  SkillList->IconDrag = true;
  SkillList->OnSelect = [this](int32_t row) { UseSkill(row); };
  ScrollBar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  const int32_t thumb = CachePicIndex("bar_H4");
  const int32_t rail = CachePicIndex("Rail_H5");
  if (thumb >= 0 && CachePicDB != nullptr) {
    ScrollBar->SetThumbPicture("bar_H4", 0, 0, CachePicDB->GetPicWidth(thumb) / 3,
                               CachePicDB->GetPicHeight(thumb));
  }
  if (rail >= 0 && CachePicDB != nullptr) {
    ScrollBar->SetPicture("Rail_H5", 246, 104, 17, 203, true, 0, 0, CachePicDB->GetPicWidth(rail),
                          CachePicDB->GetPicHeight(rail));
  }
  // Place and size are set here as well, so the scroll bar has its bounds even when the rail
  // picture was not found.
  ScrollBar->SetPosition(246, 104);
  ScrollBar->Width = 17;
  ScrollBar->Height = 203;
  SkillList->SetScrollBar(ScrollBar);
  ScrollUp =
      MakePictureButton(*this, "Btn_ArrowUp_1", 246, 88, 17, 17, [this] { SkillList->LineUp(); });
  ScrollDown = MakePictureButton(*this, "Btn_ArrowDn_1", 246, 306, 17, 17,
                                 [this] { SkillList->LineDown(); });
  for (int k = 1; k <= kLearnButtons; ++k) {
    TSe_FixedButton* button =
        MakePictureButton(*this, "Btn_ArrowUp_3", 225, 26 * k + 50, 17, 17, {});
    // The row is read from Tag at the time of the click, because UpdateLearnButtons gives the
    // button another row as the list scrolls.
    button->OnMouseUp = [this, button] { LearnSkill(button->Tag); };
    button->Visible = false;
    LearnButtons[static_cast<size_t>(k)] = button;
  }
  // Entries without a picture stay at -1, including the unused entry 0; Draw skips negative
  // pictures.
  WeaponPics.fill(-1);
  for (int n = 1; n <= 5; ++n) {
    WeaponPics[static_cast<size_t>(n)] = CachePicIndex("Icon_Weapon" + std::to_string(n) + "_1");
  }
  MarkTab(Tab);
}

TRe_SkillForm::~TRe_SkillForm() {
  // The pointer is cleared only when it still names this window, so destroying one window does not
  // cut off another that has taken its place.
  if (Re_SkillForm == this) Re_SkillForm = nullptr;
}

// Null has two meanings: the player is shown (Figure is 0), or the pet with that key is no longer
// there. Draw tells them apart by testing Figure as well.
TFollowNpc* TRe_SkillForm::FigurePet() const {
  if (Figure == 0 || g_Player == nullptr) return nullptr;
  return g_Player->Pet(g_Player->PetSlotByKey(Figure));
}

// Falls back to the player when the pet is gone, so the result is null only when there is no
// player.
THuman* TRe_SkillForm::FigureHuman() const {
  if (TFollowNpc* pet = FigurePet()) return pet;
  return g_Player;
}

int32_t TRe_SkillForm::FirstVisibleRow() const {
  return SkillList->TopIndex;
}

void TRe_SkillForm::SaveTop() {
  // The top row is held within 0 to 65535 so that it fits the 16-bit store.
  if (Tab >= 1 && Tab <= kTabs)
    SavedTop[Tab] = static_cast<uint16_t>(std::clamp(FirstVisibleRow(), 0, 65535));
}

void TRe_SkillForm::ScrollToSaved() {
  SkillList->ScrollTo(SavedTop[Tab]);
}

void TRe_SkillForm::Refuse(const std::string& text) const {
  SystemNotice(text, kRefusalMs);
}

// In a fight the figure is not left to the arrows' last choice: it is the current pet when the
// equipment window stands on a page other than 0 and that pet exists, otherwise the player.
// Outside a fight the last figure stays. The list is filled before the window appears, so it opens
// with current skills.
void TRe_SkillForm::Show() {
  if (IsFighting(g_Player)) {
    const TFollowNpc* fighting = g_Player->Pet(g_Player->CurPetSlot);
    const bool petPage = Se_EquipForm2 != nullptr && Se_EquipForm2->Page != 0;
    Figure = petPage && fighting != nullptr ? fighting->PetKey : 0;
  }
  FillSkillList(Tab);
  TSe_FixedForm::Show();
}

void TRe_SkillForm::Hide() {
  // The scroll position is kept here because the next Show refills the list and scrolls to the
  // saved row.
  SaveTop();
  TSe_FixedForm::Hide();
}

// Runs on entering a scene. The saved scroll positions belong to the old figure's lists, so they
// go with it.
void TRe_SkillForm::ResetFigure() {
  Figure = 0;
  SavedTop.fill(0);
}

// Rebuilds the rows for one tab. The player's learned skills or the pet's own three come first,
// then the skills given by equipment, which are listed at level 1. Tab 5 shows the tree for the
// player and stays empty for a pet. Scrolling comes last, since the saved row must exist before
// the list can move to it.
void TRe_SkillForm::FillSkillList(int tab) {
  for (int k = 1; k <= kLearnButtons; ++k) LearnButtons[static_cast<size_t>(k)]->Visible = false;
  SkillList->Clear();
  // Rows is emptied together with the widget; if one kept old entries, a click would be read as a
  // different skill.
  Rows.fill({});
  RowCount = 0;
  if (g_Player == nullptr || FSkill == nullptr) return;
  const TFollowNpc* pet = FigurePet();
  if (pet == nullptr) {
    if (tab == 5) {
      FillSkillTree();
    } else {
      if (tab == 1) {
        AddSkillRow(kPlainAttackSkill, 1);
        AddSkillRow(kDefendSkill, 1);
      }
      for (int key = 1; key <= TFSkill::kMaxKey; ++key) {
        const uint8_t level = g_Player->SkillLevels[static_cast<size_t>(key)].Level;
        if (level == 0) continue;
        const uint16_t id = FSkill->GetIdByKey(key);
        if (!Known(id)) continue;
        // The kind comes from the skill that is shown, while the row keeps the id under which it
        // was learned. For 15003 these are two different skills.
        const uint8_t effect = FSkill->GetEffectKind(SkillFormShownSkill(id));
        if (SkillPassesTab(tab, id, effect, true, false)) AddSkillRow(id, level);
      }
      for (size_t i = 1; i < g_Player->EquipSkills.size(); ++i) {
        const uint16_t id = g_Player->EquipSkills[i];
        // Equipment skills are placed by their effect kind alone; the six special ids get no
        // exception here.
        if (Known(id) && SkillPassesTab(tab, id, FSkill->GetEffectKind(id), false, false))
          AddSkillRow(id, 1);
      }
    }
  } else if (tab != 5) {
    if (tab == 1) {
      AddSkillRow(kPlainAttackSkill, 1);
      AddSkillRow(kDefendSkill, 1);
    }
    const std::array<uint16_t, 4> own = NpcSkills(*pet);
    for (size_t slot = 1; slot <= 3; ++slot) {
      const uint16_t id = own[slot];
      // The pet's own skills follow the rule of the six ids and leave kinds 20 and 21 out. Those
      // with level 0 are listed too, which is where UpdateLearnButtons can offer a first level.
      if (Known(id) && SkillPassesTab(tab, id, FSkill->GetEffectKind(id), true, true))
        AddSkillRow(id, pet->SkillEntries[slot].Level);
    }
    for (size_t i = 1; i < pet->EquipSkills.size(); ++i) {
      const uint16_t id = pet->EquipSkills[i];
      if (Known(id) && SkillPassesTab(tab, id, FSkill->GetEffectKind(id), false, false))
        AddSkillRow(id, 1);
    }
  }
  ScrollToSaved();
}

// Adds a skill to the widget and to Rows in one go, or updates the level when the id is already
// listed. Rows keeps the given id; name, cost and icon come from the skill shown for it.
void TRe_SkillForm::AddSkillRow(uint16_t skillId, uint8_t level) {
  const uint16_t shownId = SkillFormShownSkill(skillId);
  if (!Known(skillId) || !Known(shownId)) return;
  for (int r = 1; r <= RowCount; ++r) {
    if (Rows[static_cast<size_t>(r)].SkillId != skillId) continue;
    Rows[static_cast<size_t>(r)].Level = level;
    // Rows counts from 1 and the widget's records from 0. The size test covers a widget that holds
    // fewer records than Rows.
    if (static_cast<size_t>(r - 1) < SkillList->RowRecords.size())
      SkillList->RowRecords[static_cast<size_t>(r - 1)].Texts[2].EntryText = std::to_string(level);
    return;
  }
  // The table ends at its last entry: a longer list stops growing there.
  if (RowCount >= kRowEntries - 1) return;
  const TSkillRecord shown = RecordOf(shownId);
  SkillList->AddRow(" ", "Icon_sk" + std::to_string(shown.Value100) + "s", std::to_string(shownId));
  TRe_RowRecord record;
  ClearRowRecord(record);
  TRe_TextEntry& name = record.Texts[1];
  name.EntryText = RowName(skillId, shown);
  name.TextX = 28;
  name.TextCellWidth = 170;
  name.TextCellHeight = 30;
  name.EntryColor = kRowTextColour;
  TRe_TextEntry& levelText = record.Texts[2];
  levelText.EntryText = std::to_string(level);
  levelText.TextY = 13;
  levelText.TextCellWidth = 20;
  levelText.TextCellHeight = 13;
  levelText.EntryColor = kLevelColour;
  // The row has to be added first, since the record goes to the widget's last row.
  SkillList->SetRowRecord(record, SkillList->GetCount() - 1);
  ++RowCount;
  // RowCount was raised just before, so the first skill lands in Rows[1] and entry 0 stays unused.
  Rows[RowCount] = {skillId, level};
}

// Starts the use of the clicked row. An earlier skill still waiting for its target is forgotten
// first, so a click on an empty row ends that wait as well.
void TRe_SkillForm::UseSkill(int32_t row) {
  ChosenSkill = 0;
  Caster = 0;
  TargetKind = 0;
  TargetId = 0;
  TargetOwner = 0;
  if (row < 0 || row > kLastUsableRow || row >= RowCount || g_Player == nullptr) return;
  // The row's hidden data: the skill it shows (the role model's for 15003).
  const uint16_t id = SkillFormShownSkill(Rows[static_cast<size_t>(row + 1)].SkillId);
  if (!Known(id)) return;
  if (g_FightField == nullptr) {
    UseOutsideFight(id);
  } else {
    UseInFight(id);
  }
}

// Checks a skill outside a fight and, if it passes, makes it wait for a click on a figure. True
// means that the wait has begun. The order of the tests decides which notice the player sees:
// missing SP is reported before the fight-only skill.
bool TRe_SkillForm::UseOutsideFight(uint16_t skillId) {
  const TSkillRecord skill = RecordOf(skillId);
  int32_t sp = g_Player->SP;
  uint8_t caster = 0;
  if (const TFollowNpc* pet = FigurePet()) {
    const std::array<uint16_t, 4> own = NpcSkills(*pet);
    // A pet can use its own three skills here, not those from its equipment. The search starts
    // after the placeholder 0.
    if (std::find(own.begin() + 1, own.end(), skillId) == own.end()) return false;
    sp = pet->SP;
    caster = static_cast<uint8_t>(g_Player->PetSlotByKey(Figure));
  }
  if (sp < skill.SpCost) {
    Refuse("SP不足"_b5);
    return false;
  }
  if (skillId == kFightOnlySkill) {
    Refuse("該技能只能在戰鬥中使用"_b5);
    return false;
  }
  // Kinds 6 and 7 can be cast outside a fight; other kinds end here without a notice.
  if (skill.EffectKind != 6 && skill.EffectKind != 7) return false;
  ChosenSkill = skillId;
  Caster = caster;
  SkillFormSetCursor(TForm1::kHoldingMouseMode);
  Hide();
  return true;
}

// Hands the skill to the acting fighter as its action for the turn. The window stays open when the
// skill is sealed, taken as an element crystal, or not accepted by the field.
void TRe_SkillForm::UseInFight(uint16_t skillId) {
  if (IsRoleModelSkill(skillId)) skillId = kRoleModelSkillStandIn;
  TFightField& field = *g_FightField;
  const TFightHum* acting = field.GetActingFighter();
  if (acting != nullptr && SkillFormSealed(*acting) &&
      !SkillFormUsableWhileSealed(skillId, FSkill->GetEffectKind(skillId))) {
    Refuse("該技能封印中,無法使用"_b5);
    return;
  }
  // When the field takes the id as a crystal the click is used up, and no skill is chosen.
  if (field.TakeElementCrystal(skillId)) return;
  field.ChooseSkill(skillId, 1);
  // The fighter is fetched again after ChooseSkill. An ActionId of 0 means that the field did not
  // accept the choice, so the cursor and buttons must stay as they are.
  TFightHum* actor = field.GetActingFighter();
  if (actor == nullptr || actor->ActionId == 0) return;
  SkillFormSetCursor(TForm1::kHoldingMouseMode);
  if (RE_BattleMainForm != nullptr) RE_BattleMainForm->SetButtonsVisible(false);
  // A self-only skill needs no click on a target, so the actor is passed as its own target at
  // once.
  if (FSkill->IsSelfOnly(actor->ActionId)) actor->TargetClick(*actor);
  Hide();
}

// Casts the waiting skill on the clicked figure. SP is tested again, because it may have dropped
// between choosing the skill and clicking. When it is too low the whole cast is forgotten and the
// cursor reset.
void TRe_SkillForm::CastOnTarget(uint8_t targetKind, int32_t targetId, int32_t ownerId) {
  if (ChosenSkill == 0 || g_Player == nullptr) return;
  const TSkillRecord skill = RecordOf(ChosenSkill);
  const TFollowNpc* pet = Caster != 0 ? g_Player->Pet(Caster) : nullptr;
  // A casting pet that has gone counts as having 0 SP, so a skill with a cost is refused.
  const int32_t sp = Caster == 0 ? g_Player->SP : pet != nullptr ? pet->SP : 0;
  if (sp < skill.SpCost) {
    ChosenSkill = 0;
    Caster = 0;
    TargetKind = 0;
    TargetId = 0;
    TargetOwner = 0;
    Refuse("SP不足"_b5);
    SkillFormSetCursor(0);
    return;
  }
  // A player as target comes with owner 0 and a pet with its owner's id, so the owner must match
  // as well as the id; a pet's id alone could equal that of another figure.
  const bool onCaster = Caster == 0
                            ? ownerId == 0 && targetId == g_Player->Id
                            : pet != nullptr && ownerId == g_Player->Id && targetId == pet->Id;
  // Kind 6 cannot be cast on its own caster. The skill keeps waiting after this refusal, so the
  // player can click another figure straight away.
  if (skill.EffectKind == 6 && onCaster) {
    Refuse("無法對自己使用"_b5);
    return;
  }
  TargetKind = targetKind;
  TargetId = targetId;
  TargetOwner = ownerId;
  // The builder for this message reads Caster, ChosenSkill and the three target fields, so these
  // are set before the call.
  if (FConnect != nullptr) FConnect->SedMessage(kCastMajor, 1, 0);
}

void TRe_SkillForm::CancelSkillTarget() {
  ChosenSkill = 0;
  Caster = 0;
  TargetKind = 0;
  TargetId = 0;
  TargetOwner = 0;
  SkillFormSetCursor(0);
}

// Puts the learn buttons beside the rows in view. Button k belongs to list row top + k - 1: with
// top 3, button 2 serves row 4, which is Rows[5]. Render calls this each time the window is
// visible, so scrolling and a changed point count are picked up at once.
void TRe_SkillForm::UpdateLearnButtons() {
  for (int k = 1; k <= kLearnButtons; ++k) LearnButtons[static_cast<size_t>(k)]->Visible = false;
  if (g_Player == nullptr) return;
  const int32_t top = FirstVisibleRow();
  const int32_t have = g_Player->GetAttr(kAttrValue37);
  for (int k = 1; k <= kLearnButtons; ++k) {
    const int32_t row = top + k - 1;
    if (row < 0 || row >= RowCount) break;
    const TRowEntry& entry = Rows[static_cast<size_t>(row + 1)];
    if (!Known(entry.SkillId)) break;
    // A button appears at level 0 when the player's value reaches the skill's Byte53.
    // FillSkillList leaves out player skills of level 0, so such rows come from a pet's own
    // skills.
    if (entry.Level != 0 || have < RecordOf(entry.SkillId).Byte53) continue;
    TSe_FixedButton& button = *LearnButtons[static_cast<size_t>(k)];
    button.Visible = true;
    button.Tag = row;
  }
}

void TRe_SkillForm::LearnSkill(int32_t row) {
  if (row < 0 || row >= RowCount) return;
  const TRowEntry& entry = Rows[static_cast<size_t>(row + 1)];
  if (!Known(entry.SkillId)) return;
  const uint8_t next = static_cast<uint8_t>(entry.Level + 1);
  // The request is three bytes: the id's low byte, its high byte and the wanted level. Id 11017 is
  // 0x2B09 and gives 09 2B.
  LearnRequest = {static_cast<char>(entry.SkillId & 0xFF), static_cast<char>(entry.SkillId >> 8),
                  static_cast<char>(next)};
  if (FConnect != nullptr) FConnect->SedMessage(kLearnMajor, 1, 0);
  // Emptied right after the send, so the builder, which insists on three bytes, sends nothing if
  // the message is asked for without a new request.
  LearnRequest.clear();
  SaveTop();
}

// Steps round a ring of the player (0) and up to four pets. With two pets, forward goes 0, 1, 2, 0
// and backward 0, 2, 1, 0. Without pets the figure stays 0 in both directions.
void TRe_SkillForm::SwitchFigure(int step) {
  const uint8_t count = g_Player != nullptr ? std::min<uint8_t>(g_Player->PetCount, 4) : 0;
  const uint8_t before = Figure;
  if (step < 0) {
    Figure = Figure == 0 ? count : static_cast<uint8_t>(Figure - 1);
  } else {
    Figure = Figure >= count ? 0 : static_cast<uint8_t>(Figure + 1);
  }
  // The saved rows belong to the previous figure's lists and would scroll the new one to an
  // unrelated place.
  if (Figure != before) SavedTop.fill(0);
  FillSkillList(Tab);
}

void TRe_SkillForm::SelectTab(int tab) {
  if (tab < 1 || tab > kTabs) return;
  // The position must be saved while Tab still names the old tab; later it would be stored under
  // the new one.
  SaveTop();
  const bool tree = tab == 5;
  ScrollBar->Visible = !tree;
  ScrollUp->Visible = !tree;
  ScrollDown->Visible = !tree;
  // Tab is set before the fill, because ScrollToSaved at the end of FillSkillList reads Tab and
  // not the argument.
  Tab = static_cast<uint8_t>(tab);
  MarkTab(tab);
  FillSkillList(tab);
}

void TRe_SkillForm::MarkTab(int tab) {
  for (int n = 1; n <= kTabs; ++n) TabButtons[static_cast<size_t>(n)]->Down = n == tab;
}

// Sets what happens when the dragged skill is let go. TSkillList calls this after its base handler
// has started the drag.
void TRe_SkillForm::BeginDrag() {
  if (DragItem == nullptr) return;
  DragItem->OnRelease = [this](TSe_DragItem& drag, TSe_GrBasic* target) {
    DropSkill(drag, target);
  };
}

void TRe_SkillForm::DropSkill(TSe_DragItem& drag, TSe_GrBasic* target) {
  const auto id = static_cast<uint16_t>(std::clamp(drag.Tag, 0, 65535));
  // The hot keys are offered the skill first, and the auto-play keys only when the hot keys did
  // not take it. An unknown skill or a release over no widget reaches neither.
  if (target != nullptr && Known(id) && !Ask(SkillFormNeighbours.DropOnHotKey, false, target, id)) {
    Ask(SkillFormNeighbours.DropOnAutoPlayKey, false, target, id);
  }
  drag.Source = nullptr;
}

// Builds the tree in two passes: the first marks the places whose skill the player has learned,
// the second fills in position, id, needs and icon. Elements outside 1 to 4 have no tree and leave
// Tree as it was.
void TRe_SkillForm::FillSkillTree() {
  const uint8_t element = g_Player != nullptr ? g_Player->Element : 0;
  if (element == 0 || element > 4 || FSkill == nullptr) return;
  Tree.fill({});
  for (int key = 1; key <= TFSkill::kMaxKey; ++key) {
    if (g_Player->SkillLevels[static_cast<size_t>(key)].Level == 0) continue;
    const uint16_t id = FSkill->GetIdByKey(key);
    if (id == kRoleModelSkillStandIn || !Known(id)) continue;
    const TSkillRecord skill = RecordOf(id);
    // Only skills of the player's own element with a Word54 of 0 can mark a place.
    if (skill.WindowByte != element || skill.Word54 != 0) continue;
    for (int place = 1; place <= kTreePlaces; ++place) {
      if (TreeSkillId(element, place) == id) Tree[static_cast<size_t>(place)].Learned = true;
    }
  }
  for (int place = 1; place <= kTreePlaces; ++place) {
    const uint16_t id = TreeSkillId(element, place);
    if (id == 0) continue;
    if (!Known(id)) break;
    TTreePlace& p = Tree[static_cast<size_t>(place)];
    // The icon is looked up for learned skills only. The other places still get a position, an id
    // and needs, so pointing at them shows what they ask for.
    if (p.Learned) {
      p.Icon = CachePicIndex("Icon_sk" + std::to_string(RecordOf(id).Value100) + "s");
      if (p.Icon >= 0 && CachePicDB != nullptr) {
        p.IconWidth = CachePicDB->GetPicWidth(p.Icon);
        p.IconHeight = CachePicDB->GetPicHeight(p.Icon);
      }
    }
    p.Pos = TreePlacePos(place);
    p.SkillId = id;
    p.Requirement = TreeRequirement(element, place);
  }
}

// Brings the learn buttons and the hovered place up to date before the base class renders, so both
// match this frame's scroll and mouse position.
void TRe_SkillForm::Render(TSe_HInputDevice& Input) {
  if (Visible) {
    UpdateLearnButtons();
    HoverPlace = 0;
    if (Tab == 5 && fMouse != nullptr) {
      const TPoint at = GetScreenPos();
      for (int place = 1; place <= kTreePlaces; ++place) {
        const TTreePlace& p = Tree[static_cast<size_t>(place)];
        if (p.SkillId == 0) continue;
        const int32_t x = fMouse->MouseX - at.X - p.Pos.X;
        const int32_t y = fMouse->MouseY - at.Y - p.Pos.Y;
        // The box includes its left and top edge but not the far ones: place 1 at x 69 covers 69
        // to 96.
        if (x >= 0 && x < kTreePlaceSize && y >= 0 && y < kTreePlaceSize) HoverPlace = place;
      }
    }
  }
  TSe_FixedForm::Render(Input);
}

// Gives the progress from this level to the next as a text of at least 7 characters. With totals
// of 100 for this level and 300 for the next, an experience of 150 is 50 / 200, shown as "
// 25.00%". A skill whose level equals Byte105 gets the text for the limit instead.
std::string TRe_SkillForm::PercentText(uint16_t skillId, uint8_t level, int32_t experience) const {
  if (level == RecordOf(SkillFormShownSkill(skillId)).Byte105) return "達上限"_b5;
  const TCalculator calculator;
  const TCalculator& c = g_Calculator != nullptr ? *g_Calculator : calculator;
  // A player's skill counts from 0 during level 1, while a pet's counts from the table's total for
  // that level.
  const int64_t low = level <= 1 && FigurePet() == nullptr ? 0 : c.TotalLevelExp(level);
  // The next level is held at 255, the largest a byte can carry.
  const int64_t high = c.TotalLevelExp(static_cast<uint8_t>(std::min(level + 1, 255)));
  double p = high != low ? double(int64_t{experience} - low) / double(high - low) * 100 : 0;
  // Held at 99 so that the text does not claim a full level while the level itself has not risen;
  // equal totals give 0 instead of a division by zero.
  if (p >= 100) p = 99;
  char number[32];
  std::snprintf(number, sizeof number, "%3.2f%%", p);
  char field[40];
  std::snprintf(field, sizeof field, "%7s", number);
  return field;
}

void TRe_SkillForm::DrawTreeTexts(std::vector<TPlacedText>& texts) const {
  if (HoverPlace < 1 || HoverPlace > kTreePlaces) return;
  const TTreePlace& p = Tree[static_cast<size_t>(HoverPlace)];
  const TSkillRecord skill = RecordOf(p.SkillId);
  texts.push_back({27, 339, skill.Name, 100});
  texts.push_back({27, 359, skill.SecondText, 230});
  texts.push_back({100, 395, p.Requirement, 140});
}

// Collects the texts with their places relative to the window; Draw adds the window's position.
// The last number is the wrap width, with 0 for a text that does not wrap.
std::vector<TRe_SkillForm::TPlacedText> TRe_SkillForm::Texts() const {
  std::vector<TPlacedText> texts;
  const THuman* figure = FigureHuman();
  if (figure == nullptr) return texts;
  // Counts 8 pixels for each byte of the name and moves back half of that plus 4: a name of 6
  // bytes starts 28 pixels left of the middle.
  const int32_t nameX = Width / 2 - static_cast<int32_t>(figure->Name.size()) * 4 - 4;
  texts.push_back({nameX, 40, figure->Name, 0});
  if (Tab == 5) {
    DrawTreeTexts(texts);
    return texts;
  }
  const int32_t row = SkillList->Selected;
  if (row < 0 || row >= RowCount) return texts;
  const TRowEntry& entry = Rows[static_cast<size_t>(row + 1)];
  const uint16_t shownId = SkillFormShownSkill(entry.SkillId);
  const TSkillRecord skill = RecordOf(shownId);
  if (entry.SkillId == kPlainAttackSkill) {
    texts.push_back({31, 339, "普通攻擊"_b5, 230});
    return texts;
  }
  if (entry.SkillId == kDefendSkill) {
    texts.push_back({31, 339, "防禦"_b5, 230});
    return texts;
  }
  texts.push_back({31, 339, skill.SecondText, 230});
  uint8_t level = 0;
  int32_t experience = 0;
  // A pet skill that comes from equipment is not among the own three, so level and experience stay
  // 0 and no progress is shown.
  if (const TFollowNpc* pet = FigurePet()) {
    const std::array<uint16_t, 4> own = NpcSkills(*pet);
    for (size_t slot = 1; slot <= 3; ++slot) {
      if (own[slot] != entry.SkillId) continue;
      level = pet->SkillEntries[slot].Level;
      experience = pet->SkillEntries[slot].Exp;
      break;
    }
  } else if (g_Player != nullptr && FSkill != nullptr) {
    const uint16_t key =
        FSkill->GetKey(IsRoleModelSkill(entry.SkillId) ? kRoleModelSkillStandIn : entry.SkillId);
    if (key >= 1 && key <= TFSkill::kMaxKey) {
      level = g_Player->SkillLevels[key].Level;
      experience = g_Player->SkillLevels[key].Exp;
    }
  }
  if (level != 0) texts.push_back({80, 395, PercentText(entry.SkillId, level, experience), 60});
  char levelText[8];
  std::snprintf(levelText, sizeof levelText, "%2d", level);
  texts.push_back({68, 375, levelText, 0});
  std::string kind = "輔助特技"_b5;
  // Kinds 1 and 2 are attacks, named ranged when FightWord is 3 and close otherwise. Kind 13 is a
  // life skill, and the rest keep the support text set above.
  if (skill.EffectKind == 1 || skill.EffectKind == 2) {
    kind = skill.FightWord == 3 ? "遠距攻擊"_b5 : "近戰攻擊"_b5;
  } else if (skill.EffectKind == 13) {
    kind = "生活技能"_b5;
  }
  texts.push_back({175, 376, kind, 0});
  return texts;
}

// Collects the pictures: on tab 5 the tree with its learned icons, elsewhere the weapon classes
// that the selected skill's motion allows. A picture that was not found may be in the result as a
// negative number, which Draw passes over.
std::vector<TRe_SkillForm::TPlacedPicture> TRe_SkillForm::Pictures() const {
  std::vector<TPlacedPicture> pictures;
  if (Tab == 5) {
    pictures.push_back({24, 374, CachePicIndex("Icon_SkillNeed")});
    if (FigurePet() != nullptr || g_Player == nullptr) return pictures;
    pictures.push_back(
        {69, 87, CachePicIndex("form_skillexpress" + std::to_string(g_Player->Element))});
    for (int place = 1; place <= kTreePlaces; ++place) {
      const TTreePlace& p = Tree[static_cast<size_t>(place)];
      if (p.Learned && p.Icon >= 0) pictures.push_back({p.Pos.X, p.Pos.Y, p.Icon});
    }
    return pictures;
  }
  const int32_t row = SkillList->Selected;
  if (row < 0 || row >= RowCount) return pictures;
  const uint16_t id = Rows[static_cast<size_t>(row + 1)].SkillId;
  if (id == kPlainAttackSkill || id == kDefendSkill || g_MotionSkill == nullptr) return pictures;
  const CH_TMotionInfo_RunTime* motion = g_MotionSkill->Find(SkillFormShownSkill(id));
  if (motion == nullptr) return pictures;
  for (int i = 1; i <= 5; ++i) {
    if (motion->WeaponClassFlags[static_cast<size_t>(i)] != 1) continue;
    const int32_t pic = WeaponPics[static_cast<size_t>(i)];
    const int32_t w = pic >= 0 && CachePicDB != nullptr ? CachePicDB->GetPicWidth(pic) : 0;
    // The place depends on the class number, not on how many were drawn, so a class that is not
    // allowed leaves a gap. With icons 20 wide, class 3 lies at 174 + 22 * 2 = 218.
    pictures.push_back({174 + (w + 2) * (i - 1), 395, pic});
  }
  return pictures;
}

// Paints the base window, then the pictures, then the texts over them. The test for a lost pet
// comes before Pictures and Texts, so both already work with the refilled rows.
void TRe_SkillForm::Draw() {
  TSe_FixedForm::Draw();
  if (Tab != 5 && Figure != 0 && FigurePet() == nullptr) {
    // The pet went away while its skills were shown: the player's come back.
    Figure = 0;
    SavedTop[Tab] = 0;
    FillSkillList(Tab);
  }
  const TPoint at = GetScreenPos();
  if (CachePicDB != nullptr) {
    for (const TPlacedPicture& p : Pictures()) {
      if (p.Picture >= 0) CachePicDB->DrawPic(p.Picture, at.X + p.X, at.Y + p.Y, true);
    }
  }
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  for (const TPlacedText& text : Texts()) {
    TTextStyle style;
    style.Foreground = kTextColour;
    style.LineHeight = kLineHeight;
    if (text.Wrap > 0) style.WrapWidth = text.Wrap;
    DrawText(*surface, at.X + text.X, at.Y + text.Y, text.Text, style);
  }
}

void InstallSkillForm() {
  SetWindowMaker("TRe_SkillForm", Re_SkillForm);
  // The handler looks at the global pointer when it runs, so it stays valid when the window is
  // destroyed or made again. A hidden window is passed over, since Show refills the list anyway.
  const auto refresh = [] {
    if (Re_SkillForm != nullptr && Re_SkillForm->Visible)
      Re_SkillForm->FillSkillList(Re_SkillForm->Tab);
  };
  FigureNeighbours.RefreshSkillWindow = refresh;
  PetNeighbours.RefreshSkillWindow = refresh;
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSkillAndItemWindows, [] {
    if (Re_SkillForm != nullptr) Re_SkillForm->ResetFigure();
  });
}

// Registers how the two messages are put together. A builder that returns false has nothing to
// send: no complete learn request, or no skill waiting.
void InstallSkillFormMessages(TFConnect& connect) {
  connect.RegisterBuilder(kLearnMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (Re_SkillForm == nullptr || Re_SkillForm->LearnRequest.size() != 3) return false;
    m.Bytes(Re_SkillForm->LearnRequest);
    return true;
  });
  connect.RegisterBuilder(kCastMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    const TRe_SkillForm* form = Re_SkillForm;
    if (form == nullptr || form->ChosenSkill == 0) return false;
    // The order of these fields is the layout of the message: caster slot, target kind, target id,
    // owner id, then the skill.
    m.Byte(form->Caster).Byte(form->TargetKind).Long(form->TargetId).Long(form->TargetOwner);
    m.Word(form->ChosenSkill);
    return true;
  });
}

void SetUpSkillForm(TForm1& form) {
  TFormInputHooks& hooks = form.InputHooks;
  hooks.ToggleSkill = [] {
    if (Re_SkillForm != nullptr) Re_SkillForm->ToggleVisible();
  };
  hooks.EndSkillTarget = [] {
    // In a fight the field handles targets by itself, so this hook ends a wait only outside one.
    if (Re_SkillForm != nullptr && g_FightField == nullptr && Re_SkillForm->Targeting())
      Re_SkillForm->CancelSkillTarget();
  };
  // True tells the caller that the right click was used to end the wait; false leaves the click
  // free for other uses.
  hooks.SkillTargetRightRelease = [] {
    if (Re_SkillForm == nullptr || !Re_SkillForm->Targeting()) return false;
    Re_SkillForm->CancelSkillTarget();
    return true;
  };
  // The figure click's two skill tools: a waiting skill is cast on the figure, or its wait
  // ends.
  RegisterClickTool(
      TClickTool::kSkillTarget,
      [](THuman& figure) {
        TRe_SkillForm* skills = Re_SkillForm;
        if (skills == nullptr || !skills->Targeting()) return;
        // A pet is named by kind 4 and its owner's id, another figure by kind 2 and owner 0.
        // CastOnTarget relies on this pairing when it tests whether the target is the caster.
        if (figure.Kind == kKindPet) {
          skills->CastOnTarget(4, figure.Id, figure.OwnerId);
        } else {
          skills->CastOnTarget(kPlayerTarget, figure.Id, 0);
        }
      },
      "fight");
  RegisterClickTool(
      TClickTool::kEndSkillTarget,
      [](THuman&) {
        if (Re_SkillForm != nullptr && Re_SkillForm->Targeting()) Re_SkillForm->CancelSkillTarget();
      },
      "fight");
}
