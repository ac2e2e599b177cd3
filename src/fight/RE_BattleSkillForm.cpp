/*
 * Lets the fighter whose turn it is, a player or a pet, pick a skill from two lists and turns the
 * clicked row into that fighter's command. Showing the window fills both lists from the player's
 * or pet's records. Each row keeps its skill id as text, and clicks, icon refreshing and the
 * description box read it back from there. A click sets the action on the fight field first and
 * only then, where the case allows, makes the target click. Each draw starts by refreshing the
 * visible icons, or by hiding the window when no fighter is acting.
 */
#include "fight/RE_BattleSkillForm.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "characters/DZ_Player.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_SkillForm.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

TRe_BattleSkillForm* Re_BattleSkillForm = nullptr;

namespace {

// The state group that counts as a skill seal when it sits in state 3 or 4 of the acting fighter.
constexpr uint8_t kBattleSkillFormSealGroup = 178;
constexpr uint16_t kLevelColor = 0xFFE0;
constexpr uint32_t kHighlight = 0xF5BF89;
constexpr int32_t kSealNoticeMs = 1200;
constexpr int32_t kTargetNoticeMs = 1500;
// The description box: 16 characters a line, 16 pixels a line, and where it stands beside
// the list.
constexpr uint8_t kBoxChars = 16;
constexpr int32_t kBoxLineHeight = 16;
// The box stands 5 pixels right of the list if 133 pixels fit there, otherwise 136 pixels left of
// the list's left edge.
constexpr int32_t kBoxGap = 5;
constexpr int32_t kBoxReach = 133;
constexpr int32_t kBoxFlip = 136;

// Skill indexes count from 1, so an index below 1 means the id is unknown. On failure out is left
// untouched; callers that ignore the result then work with a default record.
bool KnownSkill(uint16_t id, TSkillRecord& out) {
  if (!FSkill || id == 0) return false;
  const int index = FSkill->IndexOfId(id);
  if (index < 1 || index > FSkill->Count()) return false;
  out = FSkill->Record(index);
  return true;
}

// The skill whose name, cost, icon and description a row shows.
uint16_t ShownSkill(uint16_t id) {
  return id == kRoleModelSkillStandIn ? PlayerRoleModelSkill() : id;
}

// A skill whose Value100 is 12 gives "Icon_sk12s", or "Icon_sk12s_g" when grey.
std::string IconName(uint16_t id, bool grey) {
  TSkillRecord skill;
  KnownSkill(ShownSkill(id), skill);
  return "Icon_sk" + std::to_string(skill.Value100) + (grey ? "s_g" : "s");
}

// Reads the row's id back from its extra text. The whole text must be a number that fits 16 bits:
// "12a", "70000", an empty text or a row out of range all give 0, which callers take as no skill.
uint16_t RowSkill(const TSe_SelectText& list, int row) {
  if (row < 0 || static_cast<size_t>(row) >= list.Extras.size()) return 0;
  const std::string& text = list.Extras[static_cast<size_t>(row)];
  uint16_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

bool BattleSkillFormSealed(const TFightHum& fighter) {
  return fighter.States[3].Group == kBattleSkillFormSealGroup ||
         fighter.States[4].Group == kBattleSkillFormSealGroup;
}

// A sealed fighter keeps harm, the untyped helps and effect kind 20, but not five skills.
bool BattleSkillFormUsableWhileSealed(uint16_t id) {
  // These ids are refused before the effect kind is looked at, so a kind allowed below does not
  // save them. Without a skill table the kind counts as 0 and every skill is refused.
  if (id == 15166 || id == 15222 || id == 15225 || id == 25067 || id == 25147) return false;
  const uint8_t effect = FSkill ? FSkill->GetEffectKind(id) : 0;
  return effect == 1 || effect == 2 || (effect >= 10 && effect <= 13) || effect == 20;
}

// The fighter's id leads to the player's pet slot, where 0 means that the player has no such pet.
const TFollowNpc* PetOf(const TFightHum& fighter) {
  if (!g_Player) return nullptr;
  const int slot = g_Player->PetSlotById(fighter.Id);
  return slot != 0 ? g_Player->Pet(slot) : nullptr;
}

// A slot below 1 makes no click, which covers the command bar's -1 for no shown member and the 0
// used when there is no bar.
void ClickOn(TFightHum& actor, int slot) {
  TFightHum* target = g_FightField && slot >= 1 ? g_FightField->Fighter(slot) : nullptr;
  if (target) actor.TargetClick(*target);
}

void SetUpList(TRe_ImgListItem& list, int32_t left, int32_t top, int32_t height, int32_t spacing) {
  list.SetRowHeight(TRe_BattleSkillForm::kRowHeight);
  list.RowSpacing = spacing;
  list.SetBounds(left, top, 242, height);
  list.TextOffsetX = 30;
  list.TextOffsetY = 3;
  list.SetTextColor(TRe_BattleSkillForm::kTextColor);
  list.HighlightColor = kHighlight;
  list.SetSelectMode(0);
  list.ShowFrame = false;
  list.IconDrag = true;
}

// A list of the picker: an icon pulled away is dropped by the skill window's routine (onto a
// hot-key slot or an auto-play key), as if it came from that window.
class TPickerList : public TRe_ImgListItem {
 public:
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override {
    // The base handler may run code that destroys this list, so a reference that can turn null is
    // tested before any member is touched again.
    const TSe_WidgetRef<> self(this);
    TRe_ImgListItem::MouseDown(Shift, X, Y);
    // Only a drag that started from this very list gets the drop routine; another widget's drag
    // keeps its own.
    if (self == nullptr || DragItem == nullptr || DragItem->Source.get() != this) return;
    DragItem->OnRelease = [](TSe_DragItem& drag, TSe_GrBasic* target) {
      if (Re_SkillForm != nullptr)
        Re_SkillForm->DropSkill(drag, target);
      else
        drag.Source = nullptr;
    };
  }
};

}  // namespace

TRe_BattleSkillForm::TRe_BattleSkillForm() {
  Name = "TRe_BattleSkillForm";
  SetPicture("Form_BattleSkill_1", 0, 0, kWidth, kHeight, false, 0, 0, 0, 0);
  SetSize(kWidth, kHeight);
  // The window is centred on the back surface, or on 800 by 600 while there is none.
  const int32_t displayWidth = UIDisplay.BackSurface ? UIDisplay.BackSurface->Width : 800;
  const int32_t displayHeight = UIDisplay.BackSurface ? UIDisplay.BackSurface->Height : 600;
  SetPosition((displayWidth - kWidth) / 2, (displayHeight - kHeight) / 2);
  ForbidPic = CachePicIndex("Icon_Forbid_2");
  const auto button = [this](const std::string& picture, int32_t x, int32_t y, int32_t w, int32_t h,
                             const std::string& hint) {
    return MakePictureButton(*this, picture, x, y, w, h, nullptr, hint);
  };
  PageUpButton = button("Btn_ArrowUp_1", 130, 127, 17, 17, "上一頁"_b5);
  PageDownButton = button("Btn_ArrowDn_1", 130, 292, 17, 17, "下一頁"_b5);
  CloseButton = button("Btn_Close_1", 111, 318, 56, 20, "");
  PageUpButton->OnMouseUp = [this] { PageUp(); };
  PageDownButton->OnMouseUp = [this] { PageDown(); };
  CloseButton->OnMouseUp = [this] { Hide(); };
  RecentList = TSe_GrBasic::Create<TPickerList>(*this);
  SetUpList(*RecentList, 17, 42, 81, kRecentSpacing);
  SkillList = TSe_GrBasic::Create<TPickerList>(*this);
  SetUpList(*SkillList, 17, 151, 137, 0);
  RecentList->OnClick = [this](int32_t row) { RecentClick(row); };
  SkillList->OnClick = [this](int32_t row) { SkillClick(row); };
  SetVisible(false);
}

// The global is cleared only if it still points here, so destroying an older window cannot wipe
// the pointer to a newer one. Other code tests that pointer before using the window.
TRe_BattleSkillForm::~TRe_BattleSkillForm() {
  if (Re_BattleSkillForm == this) Re_BattleSkillForm = nullptr;
}

// Gives 0 when nobody acts or when the acting fighter is neither player nor pet; callers then skip
// both branches.
uint8_t TRe_BattleSkillForm::ActingKind() const {
  const TFightHum* acting = g_FightField ? g_FightField->GetActingFighter() : nullptr;
  if (!acting) return 0;
  if (acting->Kind == kKindPlayer) return kKindPlayer;
  if (acting->Kind == kKindPet) return kKindPet;
  return 0;
}

// The lists are rebuilt at each showing because the acting fighter may have changed from player to
// pet since the last one.
void TRe_BattleSkillForm::Show() {
  Fill();
  ShowRecent();
  TSe_FixedForm::Show();
}

void TRe_BattleSkillForm::ToggleVisible() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

// Pads with blanks so that the cost ends at column kRowChars: a 4-byte name with "25 sp" gets
// kRowChars - 9 blanks. The signed arithmetic and the clamp keep a name longer than the row from
// wrapping to a huge width; its cost then follows without a blank.
std::string TRe_BattleSkillForm::RowText(uint16_t skillId) {
  TSkillRecord skill;
  KnownSkill(ShownSkill(skillId), skill);
  const std::string cost = std::to_string(skill.SpCost) + " sp";
  const auto width = static_cast<size_t>(
      std::max<int64_t>(int64_t{kRowChars} - static_cast<int64_t>(skill.Name.size()), 0));
  return skill.Name + std::string(width > cost.size() ? width - cost.size() : 0, ' ') + cost;
}

// Row -1 appends a new row; another number only replaces the texts of that existing row and leaves
// its icon and stored id alone.
void TRe_BattleSkillForm::AddSkill(uint16_t skillId, int level, int row, bool toRecent) {
  TRe_ImgListItem& list = toRecent ? *RecentList : *SkillList;
  TRe_RowRecord record;
  ClearRowRecord(record);
  TRe_TextEntry& text = record.Texts[1];
  text.EntryText = RowText(skillId);
  text.TextX = 28;
  text.TextY = 0;
  text.TextCellWidth = 214;
  text.TextCellHeight = 30;
  text.EntryColor = kTextColor;
  TRe_TextEntry& levelText = record.Texts[2];
  levelText.EntryText = std::to_string(level);
  levelText.TextX = 0;
  levelText.TextY = 13;
  levelText.TextCellWidth = 20;
  levelText.TextCellHeight = 13;
  levelText.EntryColor = kLevelColor;
  if (row == -1) {
    // The third text is the id that RowSkill later parses, so it must stay a plain decimal number.
    list.AddRow(" ", IconName(skillId, false), std::to_string(skillId));
    row = list.GetCount() - 1;
  }
  list.SetRowRecord(record, row);
}

// The list is emptied before the checks, so an early return leaves no rows of the previous
// fighter. The scroll position comes last, since it needs the rows to be there.
void TRe_BattleSkillForm::Fill() {
  SkillList->Clear();
  const TFightHum* acting = g_FightField ? g_FightField->GetActingFighter() : nullptr;
  const uint8_t kind = ActingKind();
  if (!acting || !g_Player || !FSkill) return;
  if (kind == kKindPlayer) {
    for (int key = 1; key <= TFSkill::kMaxKey; ++key) {
      const uint8_t level = g_Player->SkillLevels[static_cast<size_t>(key)].Level;
      // Level 0 means not learned. Skills from equipment have no level of their own here and are
      // listed at level 1.
      if (level == 0) continue;
      const uint16_t id = FSkill->GetIdByKey(key);
      if (id != 0 && FSkill->IsKeyedBattleSkill(id)) AddSkill(id, level, -1, false);
    }
    for (size_t i = 1; i < g_Player->EquipSkills.size(); ++i)
      if (const uint16_t id = g_Player->EquipSkills[i]; id != 0) AddSkill(id, 1, -1, false);
    SkillList->ScrollTo(PlayerTopRow);
  } else if (kind == kKindPet) {
    const TFollowNpc* pet = PetOf(*acting);
    const uint16_t npc = FNpc ? FNpc->IndexOfId(static_cast<uint16_t>(acting->Id)) : 0;
    if (!pet || npc == 0) return;
    const auto own = FNpc->Record(npc).Skills;
    // The two arrays are offset by one: own[0] belongs to SkillEntries[1]. The loop stops at the
    // shorter of them.
    for (size_t i = 1; i <= own.size() && i < pet->SkillEntries.size(); ++i) {
      const uint16_t id = own[i - 1];
      TSkillRecord skill;
      if (pet->SkillEntries[i].Level != 0 && KnownSkill(id, skill))
        AddSkill(id, pet->SkillEntries[i].Level, -1, false);
    }
    for (size_t i = 1; i < pet->EquipSkills.size(); ++i)
      if (const uint16_t id = pet->EquipSkills[i]; id != 0) AddSkill(id, 1, -1, false);
    SkillList->ScrollTo(PetTopRow);
  }
}

void TRe_BattleSkillForm::ShowPlayerRecent() {
  RecentList->Clear();
  if (!g_FightManage || !g_Player || !FSkill) return;
  // Entries 1 to 3 hold the player's recent skills and 5 to 7 the pet's. The first 0 ends the
  // list.
  for (size_t i = 1; i <= 3; ++i) {
    const uint16_t id = g_FightManage->RecentSkills[i];
    if (id == 0) break;
    const uint16_t key = FSkill->GetKey(id);
    // A skill whose key is outside the level table is still listed, with level 0.
    const int level = key >= 1 && key <= TFSkill::kMaxKey ? g_Player->SkillLevels[key].Level : 0;
    AddSkill(id, level, -1, true);
  }
}

void TRe_BattleSkillForm::ShowPetRecent() {
  RecentList->Clear();
  if (!g_FightManage || !g_Player) return;
  // The pet comes from the player's current pet slot, not from the acting fighter's id as in Fill.
  const uint8_t petSlot = g_Player->CurPetSlot;
  const TFollowNpc* pet = g_Player->Pet(petSlot);
  for (size_t i = 5; i <= 7; ++i) {
    const uint16_t id = g_FightManage->RecentSkills[i];
    if (id == 0) break;
    int level = 0;
    if (Ask(FightCommandNeighbours.HasLearnedSkill, false, petSlot, id)) {
      level = 1;
    } else if (const int own = pet ? pet->InnateSkillIndex(id) : 0; own != 0) {
      level = pet->SkillEntries[static_cast<size_t>(own)].Level;
    } else {
      // A skill the pet no longer knows ends the row.
      break;
    }
    AddSkill(id, level, -1, true);
  }
}

void TRe_BattleSkillForm::ShowRecent() {
  const uint8_t kind = ActingKind();
  if (kind == kKindPlayer) ShowPlayerRecent();
  if (kind == kKindPet) ShowPetRecent();
}

void TRe_BattleSkillForm::Clear() {
  RecentList->Clear();
  SkillList->Clear();
}

// The new top row is remembered separately for player and pet, and Fill scrolls back to it at the
// next showing. A negative TopIndex is raised to 0 first, because -1 would become 65535 in 16
// bits.
void TRe_BattleSkillForm::PageUp() {
  SkillList->PageUp();
  const uint8_t kind = ActingKind();
  const auto top = static_cast<uint16_t>(std::max(SkillList->TopIndex, 0));
  if (kind == kKindPlayer) PlayerTopRow = top;
  if (kind == kKindPet) PetTopRow = top;
}

void TRe_BattleSkillForm::PageDown() {
  SkillList->PageDown();
  const uint8_t kind = ActingKind();
  const auto top = static_cast<uint16_t>(std::max(SkillList->TopIndex, 0));
  if (kind == kKindPlayer) PlayerTopRow = top;
  if (kind == kKindPet) PetTopRow = top;
}

void TRe_BattleSkillForm::SkillClick(int row) {
  Pick(row, false);
}

void TRe_BattleSkillForm::RecentClick(int row) {
  Pick(row, true);
}

// Checks the seal, has the field choose the skill, then settles the target from the member shown
// on the command bar. Each early return before the target step leaves the window open for another
// pick.
void TRe_BattleSkillForm::Pick(int row, bool recent) {
  const TRe_ImgListItem& list = recent ? *RecentList : *SkillList;
  if (row < 0 || row >= list.GetCount() || !g_FightField) return;
  uint16_t s = RowSkill(list, row);
  if (s == 0) return;
  // The role model is the player's: a pet's own skill of the same id stays its own.
  if (!recent && ActingKind() == kKindPlayer && IsRoleModelSkill(s)) s = kRoleModelSkillStandIn;
  TFightField& field = *g_FightField;
  TFightHum* acting = field.GetActingFighter();
  if (!acting) return;
  if (BattleSkillFormSealed(*acting) && !BattleSkillFormUsableWhileSealed(s)) {
    SystemNotice("該技能封印中,無法使用"_b5, kSealNoticeMs);
    return;
  }
  if (field.TakeElementCrystal(s)) return;
  field.ChooseSkill(s, 1);
  // The choice may have moved input on or been refused: the fighter is asked again.
  acting = field.GetActingFighter();
  // ActionId 0 means that no action was set, so the bar's buttons stay as they are and no target
  // is clicked.
  if (!acting || acting->ActionId == 0) return;
  if (acting->ActionId == kRoleModelSkillStandIn) acting->ActionId = PlayerRoleModelSkill();
  TRE_BattleMainForm* bar = RE_BattleMainForm;
  if (bar) bar->SetButtonsVisible(false);
  const int shown = bar ? bar->ShownSlot : 0;
  const bool selfOnly = FSkill && FSkill->IsSelfOnly(s);
  const int actingSlot = field.ActingSlot;
  // With slot 3 acting and slot 5 shown, an ordinary skill is clicked onto 5 at once, while a
  // self-only one from the full list is taken back. With slot 3 shown as well, a self-only skill
  // is clicked onto 3, and any other waits for the player to click a target.
  if (!recent) {
    if (shown == actingSlot) {
      if (selfOnly) ClickOn(*acting, actingSlot);
    } else if (selfOnly) {
      // The skill is already chosen at this point, so the command must be reset and the hidden
      // buttons brought back, or the fighter could not choose anew.
      field.ResetActingCommand();
      if (RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(true);
      SystemNotice("該技能不可對此目標使用"_b5, kTargetNoticeMs);
      return;
    } else {
      ClickOn(*acting, shown);
    }
  } else if (shown != actingSlot) {
    ClickOn(*acting, shown);
  } else if (selfOnly) {
    ClickOn(*acting, actingSlot);
  }
  // The click may have ended the window's own fight: it is asked for again.
  if (Re_BattleSkillForm) Re_BattleSkillForm->Hide();
}

void TRe_BattleSkillForm::RefreshIcons(TRe_ImgListItem& list) {
  if (!g_FightField) return;
  // Only rows on view are refreshed: with top row 4, 5 visible rows and 12 in all, rows 4 to 8.
  const int32_t first = std::max(list.TopIndex, 0);
  const int32_t end = std::min(list.GetCount(), first + list.VisibleRows);
  for (int32_t row = first; row < end; ++row) {
    uint16_t id = RowSkill(list, row);
    if (id == 0) continue;
    // An answer of 0 means the skill fits the fighter. The id is tested again after the call, and
    // the icon name is built from the row's stored text, so it does not depend on what id holds by
    // then.
    const bool usable = g_FightField->FitSkillToActor(id, 0) == 0 && id != 0;
    list.IconIndexes.Set(static_cast<size_t>(row),
                         std::to_string(CachePicIndex(IconName(RowSkill(list, row), !usable))));
  }
}

// Runs on each draw, so the window closes by itself once the fight is gone or no slot is acting.
void TRe_BattleSkillForm::ProcessRows() {
  if (!g_FightField || g_FightField->ActingSlot <= 0) {
    Hide();
    return;
  }
  Guarded("TRe_BattleSkillForm.Process", [&] {
    RefreshIcons(*SkillList);
    RefreshIcons(*RecentList);
  });
}

// The full list is asked for a hovered row before the recent one. On an 800 wide display a list at
// 100 with width 242 ends at 342, and the box goes to 347. A list at 500 ends at 742, where 133
// more would pass 800, so the box goes to 364. False leaves at and text unset.
bool TRe_BattleSkillForm::DescriptionPlace(int32_t displayWidth, TPoint& at, std::string& text) {
  TRe_ImgListItem* list = SkillList;
  int32_t row = SkillList->GetHoverIndex();
  if (row < 0) {
    list = RecentList;
    row = RecentList->GetHoverIndex();
  }
  TSkillRecord skill;
  if (row < 0 || !KnownSkill(ShownSkill(RowSkill(*list, row)), skill)) return false;
  const TPoint pos = list->GetScreenPos();
  const int32_t right = pos.X + list->Width;
  at.X = right + kBoxReach > displayWidth ? pos.X - kBoxFlip : right + kBoxGap;
  at.Y = list->GetRowPos(row).Y;
  text = skill.SecondText;
  return true;
}

void TRe_BattleSkillForm::Draw() {
  // This must come before the Visible test, because it may hide the window. The description is
  // drawn after the form so that it lies on top.
  ProcessRows();
  if (!Visible) return;
  TSe_FixedForm::Draw();
  const int32_t displayWidth = UIDisplay.BackSurface ? UIDisplay.BackSurface->Width : 800;
  TPoint at;
  std::string text;
  if (DescriptionPlace(displayWidth, at, text))
    DrawTextBox(at.X, at.Y, text, kBoxChars, kBoxLineHeight, 0xFFFFFF, 0xF98B3D, 0xFF0000);
}

void HideBattleSkillForm() {
  if (Re_BattleSkillForm && Re_BattleSkillForm->Visible) Re_BattleSkillForm->Hide();
}

// Hands the loader the global pointer together with the window's name; the code here copes with
// that pointer being null until the window is made.
void InstallBattleSkillForm() {
  SetWindowMaker("TRe_BattleSkillForm", Re_BattleSkillForm);
}
