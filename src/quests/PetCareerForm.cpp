/*
 * Runs the window in which a pet changes into its next form, and applies the change when the
 * server reports it. Every server reply arrives as one message that TCareerReply reads by its kind
 * and RevCareer hands to the form. An opening reply sets the pet and the two mode fields; these
 * choose how Preview finds the new form and which variant is sent. Showing sends an odd variant,
 * OK the even one after it, and the builders take the rest from the form's fields. Hide clears the
 * item fields, so sending comes before hiding.
 */
#include "quests/PetCareerForm.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FNpcManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/MainStatusDraw.h"
#include "characters/WornEquip.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/FT_Movie.h"
#include "quests/MovieStage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

TPetCareerForm* PetCareerForm = nullptr;

namespace {

constexpr uint8_t kCareerRequest = 123;
constexpr uint8_t kCareerItemRequest = 135;
constexpr uint8_t kCareerReply = 211;
constexpr int32_t kPetCareerFormWidth = 350;
constexpr int32_t kPetCareerFormHeight = 401;
constexpr int32_t kPetCareerFormWindowFigure = -2;
constexpr uint8_t kPetCareerFormPreviewFrame = 17;
constexpr int kPetCareerFormLowestLevel = 100;
constexpr int32_t kPetCareerFormNoticeMs = 2000;
constexpr uint16_t kBonusColour = 0xF800;
// Rows count from 1, so RebornTable needs entries up to index 26.
constexpr size_t kRebornRows = 26;

const std::string kNotApplicable = "不適用此道具"_b5;
const std::string kLevelTooLow = "等級不足,無法使用"_b5;
const std::string kEquipNotRemoved = "寵物裝備尚未卸下無法進行轉生"_b5;
const std::string kNeedCurrent = "需設為出戰"_b5;

// The first reborn-table row (1..26) whose base (or reborn) id is the given NPC; 0 none.
size_t RowOfBase(uint16_t npcId) {
  for (size_t row = 1; row <= kRebornRows; ++row)
    if (npcId != 0 && RebornTable[row].BaseNpcId == npcId) return row;
  return 0;
}
// The lookup the other way round: RevChangeMovie knows only the new id and finds the old id and
// the film number in the row.
size_t RowOfReborn(uint16_t npcId) {
  for (size_t row = 1; row <= kRebornRows; ++row)
    if (npcId != 0 && RebornTable[row].RebornNpcId == npcId) return row;
  return 0;
}

// Gives null for a slot outside 1..kPetSlots as well as for a missing player, so callers can pass
// an unchecked slot number.
TFollowNpc* PetIn(int slot) {
  return g_Player != nullptr && slot >= 1 && slot <= kPetSlots ? g_Player->Pet(slot) : nullptr;
}

uint16_t NpcOf(int slot) {
  const TFollowNpc* pet = PetIn(slot);
  return pet != nullptr ? static_cast<uint16_t>(pet->Id) : 0;
}

int EffectiveLevel(const THuman& figure) {
  return TotalLevel(figure.Level, figure.Rebirth);
}

}  // namespace

TPetCareerForm::TPetCareerForm() {
  Name = "TPetCareerForm";
  SetVisible(false);
  SetPicture("From_PetUp", (800 - kPetCareerFormWidth) / 2, (600 - kPetCareerFormHeight) / 2,
             kPetCareerFormWidth, kPetCareerFormHeight, true, 0, 0, kPetCareerFormWidth,
             kPetCareerFormHeight);
  Width = kPetCareerFormWidth;
  Height = kPetCareerFormHeight;
  MakePictureButton(*this, "Btn_Close_S_1", 302, 26, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "rand_pet", 223, 236, 62, 20, [this] { RandClick(); });
  MakePictureButton(*this, "Btn_OK_1", 98, 363, 62, 20, [this] { OkClick(); });
  MakePictureButton(*this, "Btn_Close_1", 190, 363, 62, 20, [this] { Hide(); });
  // Preview and Draw dereference both figures without a null test; they live as long as the
  // window.
  BeforeFigure = std::make_unique<THuman>(kPetCareerFormWindowFigure);
  AfterFigure = std::make_unique<THuman>(kPetCareerFormWindowFigure);
}

TPetCareerForm::~TPetCareerForm() {
  if (PetCareerForm == this) PetCareerForm = nullptr;
}

// The first call with no pet chosen takes the pet now in the field and keeps it. Later calls
// return that slot even if the current pet has changed, until SetCareerPet or UseCareerItem sets
// another.
uint8_t TPetCareerForm::GetCareerPet() {
  if (CareerPet == 0 && g_Player != nullptr) CareerPet = g_Player->CurPetSlot;
  return CareerPet;
}

// A slot out of range is ignored, and the earlier choice stays.
void TPetCareerForm::SetCareerPet(int slot) {
  if (slot >= 1 && slot <= kPetSlots) CareerPet = static_cast<uint8_t>(slot);
}

void TPetCareerForm::SetItemSlot(int slot) {
  // The old mark goes before the new one is set; the other way round, choosing the same slot again
  // would leave it unmarked.
  ClearBagMark(ItemSlot, kItemMark);
  if (slot != 0) SetBagMark(slot, kItemMark);
  ItemSlot = TThingStore<kBagSlots>::Holds(slot) ? static_cast<uint8_t>(slot) : 0;
}

void TPetCareerForm::Reset() {
  SetItemSlot(0);
  UseValueA = 0;
  UseValueB = 0;
  ItemMode = 0;
}

// Gives 1 without an item, 3 with an item and PetItemMode 0, and 5 with PetItemMode set. OkVariant
// adds one, so the matching OK requests are 2, 4 and 6.
uint8_t TPetCareerForm::ShowVariant() const {
  if (ItemMode == 0) return 1;
  return PetItemMode == 0 ? 3 : 5;
}

uint8_t TPetCareerForm::OkVariant() const {
  return static_cast<uint8_t>(ShowVariant() + 1);
}

void TPetCareerForm::Send(uint8_t variant) {
  LastVariant = variant;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kCareerRequest, variant);
}

// Finds the pet and its new form, then fills both figures. With PetItemMode 0 the form comes from
// the reborn table, otherwise from the item's record. On failure it returns false before touching
// the figures or PreviewSlot.
bool TPetCareerForm::Preview() {
  if (g_Player == nullptr) return false;
  const uint16_t careerNpc = NpcOf(GetCareerPet());
  int slot = 0;
  uint16_t reborn = 0;
  if (PetItemMode == 0) {
    for (int key = 1; key <= kPetSlots; ++key) {
      const int s = g_Player->PetSlotByKey(key);
      const size_t row = RowOfBase(NpcOf(s));
      // There is no early exit, so if two keys hold the same NPC the later one is kept.
      if (NpcOf(s) == 0 || NpcOf(s) != careerNpc || row == 0) continue;
      slot = s;
      reborn = RebornTable[row].RebornNpcId;
    }
    // The order of the tests matters: reborn is 0 when no pet matched, and PetIn(slot) would then
    // be null and must not be dereferenced.
    if (reborn == 0 || EffectiveLevel(*PetIn(slot)) < kPetCareerFormLowestLevel ||
        FNpc == nullptr || FNpc->GetRebornId(NpcOf(slot)) == 0) {
      return false;
    }
  } else {
    for (int key = 1; key <= kPetSlots && slot == 0; ++key) {
      const int s = g_Player->PetSlotByKey(key);
      if (NpcOf(s) != 0 && NpcOf(s) == careerNpc) slot = s;
    }
    // No pet matches the chosen one, so the pet under the last key is tried; the checks below
    // still have to accept it.
    if (slot == 0) slot = g_Player->PetSlotByKey(kPetSlots);
    const TThing* item = BagThingAt(ItemSlot);
    if (item == nullptr || FItem == nullptr || FItem->IndexOfId(item->ItemId) == 0) return false;
    const TItemRecord record = FItem->Record(FItem->IndexOfId(item->ItemId));
    // For items of kind 173 this field holds the NPC id of the new form, which is why it is looked
    // up in FNpc below.
    reborn = record.LinkedItem;
    if (record.Kind != 173 || reborn == 0 || FNpc == nullptr || FNpc->IndexOfId(reborn) == 0 ||
        PetIn(slot) == nullptr || EffectiveLevel(*PetIn(slot)) < kPetCareerFormLowestLevel) {
      return false;
    }
  }
  const TFollowNpc& pet = *PetIn(slot);
  BeforeFigure->Assign(pet);
  AfterFigure->Assign(pet);
  // The look is loaded over the copied pet; done before Assign, it would be overwritten by the
  // pet's present look.
  AfterFigure->LoadNpcLook(reborn);
  PreviewSlot = static_cast<uint8_t>(slot);
  return true;
}

void TPetCareerForm::Show() {
  TSe_FixedForm::Show();
  // A failed preview closes the window again, which also clears the item fields, and no request
  // goes out.
  if (!Preview()) return Hide();
  Send(ShowVariant());
}

// Each way of closing runs Reset, so the bag mark disappears with the window.
void TPetCareerForm::Hide() {
  TSe_FixedForm::Hide();
  Reset();
}

void TPetCareerForm::RandClick() {
  Send(ShowVariant());
}

void TPetCareerForm::OkClick() {
  // Must come before Hide: OkVariant depends on ItemMode, and the builder reads the item slot and
  // use values, all of which Hide resets.
  Send(OkVariant());
  Hide();
}

// Checks the item against the pet under petKey and asks the server to use it. Each refusal returns
// before any field changes, so an item chosen earlier keeps its slot and mark. A missing player,
// item or item record is refused without a notice; the later refusals show one.
bool TPetCareerForm::UseCareerItem(uint8_t bagSlot, uint8_t useValueA, uint8_t petKey,
                                   uint8_t useValueB) {
  const TThing* item = BagThingAt(bagSlot);
  if (g_Player == nullptr || item == nullptr || FItem == nullptr ||
      FItem->IndexOfId(item->ItemId) == 0) {
    return false;
  }
  const TItemRecord record = FItem->Record(FItem->IndexOfId(item->ItemId));
  const int slot = g_Player->PetSlotByKey(petKey);
  const TFollowNpc* pet = PetIn(slot);
  if (pet == nullptr) return ShowSystemNotice(kNotApplicable, kPetCareerFormNoticeMs), false;
  // Here Owner is the NPC id of the one pet the item is made for.
  if (record.Owner != pet->Id)
    return ShowSystemNotice(kNotApplicable, kPetCareerFormNoticeMs), false;
  if (pet->GetAttr(kAttrTotalLevel) < record.Level) {
    return ShowSystemNotice(kLevelTooLow, kPetCareerFormNoticeMs), false;
  }
  if (slot != g_Player->CurPetSlot)
    return ShowSystemNotice(kNeedCurrent, kPetCareerFormNoticeMs), false;
  // Items of kind 173 have a further condition: the pet's NPC must be on record and have a grow
  // key of 0.
  if (record.Kind == 173 &&
      (FNpc == nullptr || FNpc->IndexOfId(static_cast<uint16_t>(pet->Id)) == 0 ||
       FNpc->GetGrowKey(static_cast<uint16_t>(pet->Id)) != 0)) {
    return ShowSystemNotice(kNotApplicable, kPetCareerFormNoticeMs), false;
  }
  // The fields are filled before the send because the request's builder reads them, and it refuses
  // while ItemSlot is 0.
  SetItemSlot(bagSlot);
  UseValueA = useValueA;
  CareerPet = static_cast<uint8_t>(slot);
  UseValueB = useValueB;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kCareerItemRequest, 0);
  return true;
}

// The five values are in the order Str, Con, Int, Wis, Agi, as Draw adds them row by row.
void TPetCareerForm::RevBonus(const std::array<uint8_t, 5>& bonus) {
  PreviewBonus = bonus;
}

void TPetCareerForm::RevOpen(uint8_t code) {
  // Set before Show, which picks its variant from it: this opening uses no item, so variant 1 is
  // sent.
  ItemMode = 0;
  if (g_Player != nullptr && g_Player->CurPetId != 0) SetCareerPet(g_Player->CurPetSlot);
  if (code == 1) Show();
  if (code == 2) ShowSystemNotice(kEquipNotRemoved, kPetCareerFormNoticeMs);
}

void TPetCareerForm::RevItemOpen(uint8_t petSlot, uint8_t code) {
  ItemMode = 1;
  if (NpcOf(petSlot) != 0) SetCareerPet(petSlot);
  // Code 3 raises this again before its Show, because both Preview and ShowVariant read it: code 1
  // sends variant 3, code 3 sends variant 5.
  PetItemMode = 0;
  if (code == 1) return Show();
  if (code == 2) {
    ShowSystemNotice(kEquipNotRemoved, kPetCareerFormNoticeMs);
    ClearBagMark(ItemSlot, kItemMark);
    return;
  }
  if (code == 3) {
    PetItemMode = 1;
    Show();
  }
}

void TPetCareerForm::RevReleaseItem() {
  ClearBagMark(ItemSlot, kItemMark);
}

// A figure found in the scene list gets the rising word without a sound. An id not found there
// counts only if it is the player's own; then the sound plays and the word rises over the current
// pet.
void TPetCareerForm::RevLevelUp(int32_t figureId) {
  const int index = g_HumManage != nullptr ? g_HumManage->IndexOfId(figureId) : 0;
  if (index != 0) {
    if (TPlayers* figure = SceneHuman(index)) figure->ShowRisingWord("LevelUP", 0);
    return;
  }
  if (g_Player == nullptr || figureId != g_Player->Id) return;
  Call(FigureNeighbours.PlaySound, std::string("Sound\\Wav0153.wav"));
  if (TFollowNpc* pet = g_Player->CurrentPet()) pet->ShowRisingWord("LevelUP", 0);
}

// Writes the server's record into the current pet. It refuses unless that pet still has the old
// id, so a reply about another pet changes nothing.
bool TPetCareerForm::ApplyResult(uint16_t oldId, uint16_t newId, const TPetRecord& r) {
  TFollowNpc* pet = g_Player != nullptr ? g_Player->CurrentPet() : nullptr;
  if (pet == nullptr || oldId == 0 || newId == 0 || pet->Id != oldId) return false;
  // The look is loaded first, so the record's values written below stand whatever the load has
  // set.
  pet->LoadNpcLook(newId);
  pet->Str = r.Str;
  pet->Con = r.Con;
  pet->Int = r.Int;
  pet->Wis = r.Wis;
  pet->Agi = r.Agi;
  pet->Level = r.Level;
  pet->Exp = r.Exp;
  for (size_t s = 1; s <= 3; ++s) {
    // The pet's skill entries count from 1 and the record's from 0, so entry 1 takes element 0.
    pet->SkillEntries[s].Level = r.SkillLevels[s - 1];
    pet->SkillEntries[s].Exp = r.SkillExps[s - 1];
  }
  pet->Friendliness = r.Friendliness;
  pet->Rebirth = r.Rebirth;
  pet->RebirthByte = r.RebirthByte;
  pet->CageState = r.CageState;
  if (r.EquipItem != 0) pet->SetEquipSlot(r.EquipItem, TEquipFields{}, nullptr);
  // Comes after the attributes, level and equipment are in place, since the computed stats rest on
  // them.
  TFNpcManage::RecomputePetStats(g_Player->CurPetSlot);
  g_Player->SetCurrentPet(newId);
  return true;
}

bool TPetCareerForm::RevChangeResult(uint16_t oldId, uint16_t newId, const TPetRecord& record) {
  if (!ApplyResult(oldId, newId, record)) return false;
  Hide();
  return true;
}

bool TPetCareerForm::RevChangeMovie(int32_t newId, const TPetRecord& record) {
  // The id must fit 16 bits before the cast; 65537 would otherwise be cut to 1 and could match a
  // wrong row.
  if (newId <= 0 || newId > 0xFFFF) return false;
  const size_t row = RowOfReborn(static_cast<uint16_t>(newId));
  if (row == 0) return false;
  if (!ApplyResult(RebornTable[row].BaseNpcId, static_cast<uint16_t>(newId), record)) return false;
  if (FCtrl != nullptr) FCtrl->MovieMode = kMovieClient;
  PlayFilmNumber(RebornTable[row].CutSceneNumber);
  // g_Player needs no test here, because ApplyResult returns true only when there is a player with
  // a current pet.
  g_Player->PetLevelUpPending = 1;
  return true;
}

// The figures, names and levels are the copies Preview made, while the five attributes are read
// from the live pet in PreviewSlot.
void TPetCareerForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  const auto place = [&](THuman& figure, int32_t x) {
    figure.Frame = kPetCareerFormPreviewFrame;
    figure.PosX = figure.ScreenX = at.X + x;
    figure.PosY = figure.ScreenY = at.Y + 225;
    DrawHumanLook(figure);
  };
  place(*BeforeFigure, 90);
  place(*AfterFigure, 250);
  main_status::DrawLevelNumber(BeforeFigure->Level, TPoint(at.X + 30, at.Y + 110));
  // The new form's level starts again from 1 at level 100: 100 - 99 = 1, and a level 120 pet shows
  // 21.
  main_status::DrawLevelNumber(BeforeFigure->Level - 99, TPoint(at.X + 188, at.Y + 110));
  TTextStyle style;
  style.Foreground = TextColor;
  DrawText(*surface, at.X + 60, at.Y + 80, BeforeFigure->Name, style);
  DrawText(*surface, at.X + 220, at.Y + 80, AfterFigure->Name, style);
  const TFollowNpc* pet = PetIn(PreviewSlot);
  if (pet == nullptr) return;
  const std::array<int32_t, 5> stats = {pet->Str, pet->Con, pet->Int, pet->Wis, pet->Agi};
  for (size_t row = 0; row < stats.size(); ++row) {
    const int32_t y = at.Y + 261 + 16 * static_cast<int32_t>(row);
    style.Foreground = TextColor;
    DrawText(*surface, at.X + 67, y, std::to_string(stats[row]), style);
    // With an attribute of 50 and a bonus of 3 the row reads 50, 53 and (+3). The colour is set
    // back at the start of every row because the bonus changes it.
    DrawText(*surface, at.X + 223, y, std::to_string(stats[row] + PreviewBonus[row]), style);
    style.Foreground = kBonusColour;
    DrawText(*surface, at.X + 250, y, "(+" + std::to_string(PreviewBonus[row]) + ")", style);
  }
}

void InstallPetCareerForm() {
  SetWindowMaker("TPetCareerForm", PetCareerForm);
  // The window is looked up at each call, so the hook holds no pointer to a closed form and
  // answers false when there is none.
  ItemUseNeighbours.UsePetCareer = [](uint8_t slot, uint8_t useArg, uint8_t target, uint8_t extra) {
    return PetCareerForm != nullptr && PetCareerForm->UseCareerItem(slot, useArg, target, extra);
  };
}

namespace {

// Each read moves the view on, so the order here is the order in the message. Skill levels and
// experience alternate, one pair per skill.
TPetCareerForm::TPetRecord ReadRecord(TMessageView& m) {
  TPetCareerForm::TPetRecord r;
  r.Str = m.ReadWord();
  r.Con = m.ReadWord();
  r.Int = m.ReadWord();
  r.Wis = m.ReadWord();
  r.Agi = m.ReadWord();
  r.Level = m.ReadByte();
  r.Exp = m.ReadLong();
  for (size_t s = 0; s < 3; ++s) {
    r.SkillLevels[s] = m.ReadByte();
    r.SkillExps[s] = m.ReadLong();
  }
  r.Friendliness = m.ReadByte();
  r.Rebirth = m.ReadByte();
  r.RebirthByte = m.ReadByte();
  r.CageState = m.ReadByte();
  r.EquipItem = m.ReadWord();
  return r;
}

// 23/211 read whole by its kind before anything changes.
struct TCareerReply {
  uint8_t Kind = 0;
  std::array<uint8_t, 5> Bonus{};
  uint8_t A = 0, B = 0;
  int32_t Id = 0;
  uint16_t OldId = 0, NewId = 0;
  TPetCareerForm::TPetRecord Record;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    switch (Kind) {
      case 1:
        for (uint8_t& b : Bonus) b = m.ReadByte();
        break;
      case 2:
        A = m.ReadByte();
        break;
      case 5:
        A = m.ReadByte();
        B = m.ReadByte();
        break;
      case 4:
        Id = m.ReadLong();
        break;
      case 3:
        // Kinds 3 and 9 carry fields the form does not use; they are still read, or everything
        // after them would be taken from the wrong place.
        m.ReadLong();
        Id = m.ReadLong();
        m.ReadByte();
        Record = ReadRecord(m);
        break;
      case 9:
        m.ReadLong();
        OldId = m.ReadWord();
        NewId = m.ReadWord();
        m.ReadByte();
        Record = ReadRecord(m);
        break;
      // Kinds 6, 7, 8 and 10 have no further fields to read, so the kind alone decides what
      // RevCareer does.
      default:
        break;
    }
  }
};

void RevCareer(const TMessageContext&, const TCareerReply& r) {
  TPetCareerForm* form = PetCareerForm;
  // Without a window every kind is dropped, including those that only show a notice.
  if (form == nullptr) return;
  switch (r.Kind) {
    case 1:
      return form->RevBonus(r.Bonus);
    case 2:
      return form->RevOpen(r.A);
    case 3:
      form->RevChangeMovie(r.Id, r.Record);
      return;
    case 4:
      return form->RevLevelUp(r.Id);
    case 5:
      return form->RevItemOpen(r.A, r.B);
    case 6:
      return ShowSystemNotice(kNotApplicable, kPetCareerFormNoticeMs);
    case 7:
      return ShowSystemNotice(kLevelTooLow, kPetCareerFormNoticeMs);
    case 8:
      return ShowSystemNotice(kEquipNotRemoved, kPetCareerFormNoticeMs);
    case 9:
      form->RevChangeResult(r.OldId, r.NewId, r.Record);
      return;
    case 10:
      return form->RevReleaseItem();
    default:
      return;
  }
}

}  // namespace

void InstallPetCareerMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kCareerRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            TPetCareerForm* form = PetCareerForm;
                            // Variants 1 and 2 write one byte, 3 and 5 add the pet slot, and 4 and
                            // 6 add the item slot and both use values as well, five bytes in all.
                            if (form == nullptr || variant < 1 || variant > 6) return false;
                            m.Byte(static_cast<uint8_t>(variant));
                            if (variant <= 2) return true;
                            m.Byte(form->GetCareerPet());
                            if (variant == 3 || variant == 5) return true;
                            m.Byte(form->ItemSlot).Byte(form->UseValueA).Byte(form->UseValueB);
                            return true;
                          });
  connect.RegisterBuilder(kItemMajor, kCareerItemRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    TPetCareerForm* form = PetCareerForm;
    if (form == nullptr || form->ItemSlot == 0) return false;
    // Here the pet slot stands between the two use values, unlike in the request above, where it
    // comes before the item slot.
    m.Byte(form->ItemSlot).Byte(form->UseValueA).Byte(form->GetCareerPet()).Byte(form->UseValueB);
    return true;
  });
  connect.RegisterHandler(kItemMajor, kCareerReply, Decoded<TCareerReply>(RevCareer));
}
