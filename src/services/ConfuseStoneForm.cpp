/*
 * Sets chaos crystals into a piece of equipment, at most one request for each OK. SetEquip and
 * SetCrystal fill the two places, ConfirmClick asks until the first request has gone out and hands
 * over to Apply, which checks the bag again and sends 23/127 through Send; the answer 23/214 ends
 * in RevResult. EquipSlot and CrystalSlot point into the bag and the message builder reads both,
 * so they must be right before the send. Draw does more than paint: it calls UpdateSupply, which
 * recounts the crystals and shows or hides OK. Show and Hide both go through Reset, which empties
 * the places and frees the piece's cell.
 */
#include "services/ConfuseStoneForm.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "services/RepairForm.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"

TConfuseStoneForm* ConfuseStoneForm = nullptr;

namespace {

constexpr uint8_t kStoneSub = 127;
constexpr uint8_t kStoneResultSub = 214;
constexpr int32_t kStoneFormWidth = 243;
constexpr int32_t kStoneFormHeight = 360;
constexpr int32_t kStoneNoticeMs = 1000;
constexpr int kTierSize = 16;
constexpr uint8_t kGunCategory = 11;
constexpr uint8_t kFirstSecondTierGrade = 4;
constexpr uint16_t kFirstCrystal = 61062;

const char* const kSetSound = "sound\\SEB0300.wav";

// Offsets from the window's screen position, clockwise from just right of the top. Entry 0 is a
// filler, so that places 1 to 16 can index the table directly and 0 stays free to mean no place.
constexpr TPoint kRingPoints[kRingPlaces + 1] = {
    {0, 0},     {127, 66},  {158, 80},  {180, 102}, {191, 132}, {191, 164},
    {180, 195}, {158, 216}, {127, 230}, {95, 230},  {64, 216},  {42, 195},
    {31, 164},  {31, 132},  {42, 102},  {64, 80},   {95, 66}};

void StoneNotice(const std::string& text) {
  SystemNotice(text, kStoneNoticeMs);
}

bool StoneSlotInBag(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

uint8_t StoneMarkOf(int slot) {
  if (PlayerStores == nullptr || !StoneSlotInBag(slot)) return 0;
  return PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode;
}

bool StoneSlotFree(int slot) {
  return ThingManage != nullptr && ThingManage->IsSlotFree(slot);
}

// A bag slot whose crystal may be used: the grade asked for, unmarked and free.
bool CrystalUsable(int slot, uint8_t grade) {
  const uint16_t item = BagItemIdAt(slot);
  // Grade 0 is what items other than crystals have, so a wanted grade of 0 must fail; otherwise
  // ordinary items would match a cleared crystal.
  return grade != 0 && item != 0 && TFItem::GetCrystalGrade(item) == grade &&
         StoneMarkOf(slot) == 0 && StoneSlotFree(slot);
}

// A piece of equipment slot 6 takes crystals only when it is one of three kinds.
bool SlotSixRefused(uint16_t item) {
  if (FItem->GetEquipSlot(item) != 6) return false;
  const uint8_t kind = FItem->GetKind(item);
  return kind != 142 && kind != 162 && kind != 163;
}

// 23/214: result kind, new count, bag slot, new inlay code.
struct TStoneResult {
  uint8_t Kind = 0;
  uint8_t Count = 0;
  uint8_t Slot = 0;
  uint16_t Code = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Count = m.ReadByte();
    Slot = m.ReadByte();
    Code = m.ReadWord();
  }
};

}  // namespace

// Crystal i sits at place i up to 16 and at i - 16 above that. With 20 crystals, 1 to 4 are
// skipped because 17 to 20 cover their places, so 5 to 16 show fire 1 and 17 to 20 show fire 3 on
// places 1 to 4. With 16 nothing is skipped yet, and with 32 the whole first tier is. Counts
// outside 0..32 are clamped first.
std::vector<TRingFire> RingFires(int count) {
  std::vector<TRingFire> fires;
  count = std::clamp(count, 0, kMaxCrystals);
  for (int i = 1; i <= count; ++i) {
    const int place = i % kRingPlaces == 0 ? kRingPlaces : i % kRingPlaces;
    // A place shows only its highest crystal.
    if (count >= kTierSize && count < kMaxCrystals && i <= count - kTierSize) continue;
    if (count == kMaxCrystals && i <= kTierSize) continue;
    fires.push_back({place, i <= kTierSize ? 1 : 3});
  }
  return fires;
}

int NextRingPlace(int count, bool pieceIn) {
  // An empty piece marks its first place as well, so that the player sees where it starts.
  if (!pieceIn || count < 0 || count + 1 > kTierSize) return 0;
  return count + 1;
}

TConfuseStoneForm::TConfuseStoneForm() {
  Name = "TConfuseStoneForm";
  SetVisible(false);
  SetPicture("Form_ConfuseStone", (800 - kStoneFormWidth) / 2, (600 - kStoneFormHeight) / 2,
             kStoneFormWidth, kStoneFormHeight, false, 0, 0, 0, 0);
  Width = kStoneFormWidth;
  Height = kStoneFormHeight;
  ConfirmButton =
      MakePictureButton(*this, "Btn_confirm_1", 54, 315, 56, 20, [this] { ConfirmClick(); });
  MakePictureButton(*this, "Btn_Cancel_1", 130, 315, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_S_1", 193, 25, 18, 18, [this] { Hide(); });
  EquipImage = TSe_GrBasic::Create<TCY_EquipImage>(*this);
  EquipImage->Name = "EnhanceEquipItem";
  EquipImage->SetPosition(79, 176);
  EquipImage->Width = 32;
  EquipImage->Height = 32;
  EquipImage->TextColor = 0x0841;
  EquipImage->CanDrag = false;
  EquipImage->ItemId = 0;
  EquipImage->OnRightMouseDown = [this] { ClearEquip(); };
  CrystalImage = TSe_GrBasic::Create<TCY_EquipImage>(*this);
  CrystalImage->SetPosition(131, 174);
  CrystalImage->Width = 32;
  CrystalImage->Height = 32;
  CrystalImage->CanDrag = false;
  CrystalImage->ItemId = 0;
  SetCrystal(kFirstCrystal);
  // SetCrystal also stores the crystal's grade, so the grade is zeroed after it; with grade 0
  // UpdateSupply counts nothing and keeps OK hidden.
  CrystalGrade = 0;
}

void TConfuseStoneForm::ClearEquip() {
  ClearBagMark(EquipSlot, kStoneMark);
  CrystalCount = 0;
  EquipSlot = 0;
  EquipImage->ItemId = 0;
  EquipImage->Count = 0;
  EquipImage->PicIndex = -1;
  EquipImage->Hint.clear();
}

void TConfuseStoneForm::ClearCrystal() {
  CrystalImage->ItemId = 0;
  CrystalImage->Count = 0;
  CrystalImage->PicIndex = -1;
  CrystalImage->Hint.clear();
  CrystalGrade = 0;
}

void TConfuseStoneForm::Reset() {
  CrystalSlot = 0;
  AskFirst = true;
  ClearEquip();
  ClearCrystal();
}

// A refusal leaves the piece already in the window untouched, since nothing is written before the
// last of them. The cell must hold exactly itemId, so an outdated request is dropped without a
// notice. Any mark refuses, this window's own included, so the piece already in cannot be put in
// twice.
void TConfuseStoneForm::SetEquip(int bagSlot, uint16_t itemId) {
  if (FItem == nullptr || itemId == 0 || FItem->IndexOfId(itemId) == 0) return;
  // Only the piece the bag cell holds is taken.
  if (!StoneSlotInBag(bagSlot) || BagItemIdAt(bagSlot) != itemId) return;
  if (StoneMarkOf(bagSlot) != 0) return StoneNotice("物品鎖定中,無法執行操作"_b5);
  if (!StoneSlotFree(bagSlot) && FItem->IsShopEquipment(itemId))
    return StoneNotice("此裝備不可強化"_b5);
  if (FItem->CompoundRefusal(itemId) != 0) return StoneNotice("此裝備不可強化"_b5);
  if (!FItem->IsEquipment(itemId)) return StoneNotice("非裝備類不可使用"_b5);
  if (FItem->GetCategory(itemId) == kGunCategory) return StoneNotice("槍類不可放入"_b5);
  if (SlotSixRefused(itemId)) return StoneNotice("此裝備不可強化"_b5);
  const TThing& piece = *BagThingAt(bagSlot);
  const uint16_t code = piece.Attr8;
  // A nonzero code with index 0 is an inlay outside the crystal table, and such a piece takes no
  // crystals; otherwise the index serves as the number of crystals set.
  if (code != 0 && TFItem::CrystalIndex(code) == 0) return StoneNotice("已經鑲嵌過了"_b5);
  CrystalCount = static_cast<uint8_t>(TFItem::CrystalIndex(code));
  ClearBagMark(EquipSlot, kStoneMark);
  EquipSlot = static_cast<uint8_t>(bagSlot);
  EquipImage->ItemId = piece.ItemId;
  EquipImage->Count = piece.Count;
  EquipImage->Condition = piece.Condition;
  EquipImage->ForgeLevel = piece.ForgeLevel;
  EquipImage->Attr7 = piece.Attr7;
  EquipImage->Hint = piece.GetName();
  EquipImage->PicIndex = piece.IconIndex != -1 ? piece.IconIndex : FItem->GetIconIndex(itemId);
  SetBagMark(EquipSlot, kStoneMark);
}

void TConfuseStoneForm::SetCrystal(uint16_t itemId) {
  CrystalImage->ItemId = itemId;
  CrystalImage->Count = 0;
  CrystalImage->Hint = FItem != nullptr ? FItem->GetName(itemId) : std::string();
  CrystalImage->PicIndex = FItem != nullptr ? FItem->GetIconIndex(itemId) : -1;
  CrystalGrade = static_cast<uint8_t>(TFItem::GetCrystalGrade(itemId));
}

void TConfuseStoneForm::ConfirmClick() {
  if (EquipSlot == 0 || EquipImage->ItemId == 0) return;
  if (BagItemIdAt(CrystalSlot) != 0) {
    // With 16 crystals in, grade 3 is refused because the first tier is full; with 15, grade 4 is
    // refused because it is not. An empty crystal cell skips both tests, and Apply is left to look
    // for another stack.
    if (CrystalGrade < kFirstSecondTierGrade && CrystalCount >= kTierSize)
      return StoneNotice("己達最大上限"_b5);
    if (CrystalGrade >= kFirstSecondTierGrade && CrystalCount < kTierSize)
      return StoneNotice("裝備未達混沌結晶最大上限，無法使用"_b5);
  }
  if (!AskFirst) return Apply();
  if (ServiceTalkMsgForm == nullptr) return;
  const std::string name = FItem != nullptr ? FItem->GetName(CrystalImage->ItemId) : std::string();
  ServiceTalkMsgForm->ShowQuestion("確定使用"_b5 + name + "強化嗎?"_b5, true, false,
                                   [this] { Apply(); }, {});
}

void TConfuseStoneForm::Send() {
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kStoneSub, 0);
  // Later clicks of OK go straight to Apply until Reset turns the question on again.
  AskFirst = false;
}

// May run well after ConfirmClick, from the question's answer, so it repeats the checks against
// the bag as it is now.
void TConfuseStoneForm::Apply() {
  if (IsFightingOrWatching(g_Player)) return StoneNotice("戰鬥中不可使用"_b5);
  const uint16_t item = EquipImage->ItemId;
  // StoneSlotFree is true only when ThingManage is set, which the CheckSlotLocked call below
  // relies on.
  if (!StoneSlotFree(EquipSlot) || item == 0 || FItem == nullptr || FItem->IndexOfId(item) == 0)
    return;
  if (FItem->IsShopEquipment(item)) return StoneNotice("非裝備類不可使用"_b5);
  if (FItem->CompoundRefusal(item) != 0) return StoneNotice("此裝備不可強化"_b5);
  if (ThingManage->CheckSlotLocked(EquipSlot, false, 0) != kStoneMark)
    return StoneNotice("物品鎖定中,無法執行操作"_b5);
  if (!FItem->IsEquipment(item)) return;
  if (FItem->GetCategory(item) == kGunCategory) return StoneNotice("槍類不可放入"_b5);
  if (SlotSixRefused(item)) return;
  const uint16_t code = BagThingAt(EquipSlot)->Attr8;
  const int count = TFItem::CrystalIndex(code);
  if (code != 0 && count == 0) return;
  // The count comes from the bag piece, not from CrystalCount, so the caps follow the piece
  // itself: one with 31 may still take a crystal, one with 32 may not.
  if (count + 1 > kMaxCrystals) return StoneNotice("己達最大上限"_b5);
  const int grade = TFItem::GetCrystalGrade(BagItemIdAt(CrystalSlot));
  if (grade != 0) {
    if (grade < kFirstSecondTierGrade && count + 1 > kTierSize)
      return StoneNotice("己達最大上限"_b5);
    if (grade >= kFirstSecondTierGrade && count + 1 <= kTierSize)
      return StoneNotice("裝備未達混沌結晶最大上限，無法使用"_b5);
  }
  if (CrystalSlot == 0) return;
  if (grade != 0 && grade == CrystalGrade && StoneMarkOf(CrystalSlot) == 0 &&
      StoneSlotFree(CrystalSlot))
    return Send();
  // The stack is used up or gone: another stack of the grade, without asking again.
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    if (!CrystalUsable(slot, CrystalGrade)) continue;
    // The builder reads CrystalSlot, so the new slot is stored before the send. The lowest
    // matching slot wins.
    CrystalSlot = static_cast<uint8_t>(slot);
    return Send();
  }
  CrystalSlot = 0;
  ClearCrystal();
}

void TConfuseStoneForm::RevResult(uint8_t newCount, uint8_t bagSlot, uint16_t inlayCode) {
  // A slot outside the bag, a code outside the crystal table or a count past the ring's
  // change nothing.
  if (!StoneSlotInBag(bagSlot) || newCount > kMaxCrystals) return;
  if (inlayCode != 0 && TFItem::CrystalIndex(inlayCode) == 0) return;
  TThing* piece = BagThingAt(bagSlot);
  // The bag piece gets its code even if it has left the window meanwhile; what follows is only for
  // the piece still shown.
  piece->Attr8 = inlayCode;
  if (bagSlot != EquipSlot || EquipSlot == 0) return;
  // Compared before CrystalCount is overwritten, since the rise is what tells success from
  // failure: from 5, an answer of 6 plays the sound, and 5 or less shows the failure notice.
  if (newCount > CrystalCount) {
    Call(ItemNeighbours.PlaySound, std::string(kSetSound));
  } else {
    StoneNotice("強化失敗"_b5);
  }
  CrystalCount = newCount;
}

// Adds up each usable stack of the grade: 600 and 500 make 1100, shown as 999. A sum of 0 also
// clears the crystal and its grade, so crystals picked up later do not bring OK back until one is
// put in again.
void TConfuseStoneForm::UpdateSupply() {
  CrystalImage->Count = 0;
  int32_t sum = 0;
  if (CrystalGrade != 0) {
    for (int slot = 1; slot <= kBagSlots; ++slot)
      if (CrystalUsable(slot, CrystalGrade)) sum += BagThingAt(slot)->Count;
    if (sum == 0) {
      CrystalSlot = 0;
      ClearCrystal();
    }
  }
  if (sum != 0) {
    ConfirmButton->SetVisible(true);
    CrystalImage->Count = std::min(sum, kCrystalSupplyCap);
  } else {
    ConfirmButton->SetVisible(false);
  }
}

void TConfuseStoneForm::Show() {
  // A second Show must not reach Reset, which would throw out the piece already in.
  if (Visible) return;
  PlaceBesideCharacterWindow(*this);
  Reset();
  TSe_Form::Show();
}

void TConfuseStoneForm::Hide() {
  TSe_Form::Hide();
  Reset();
}

// The phase runs from 0 to 11 and each of the four frames lasts three draws; phase 7 gives frame
// 2, which starts at y 52 for a height of 26. Draw uses a place at most once, since the marked
// next place is not burning yet, so its phase moves one step per draw.
void TConfuseStoneForm::DrawFire(const char* picture, int place, int32_t dx, int32_t dy, int32_t w,
                                 int32_t h) {
  uint8_t& phase = FirePhases[static_cast<size_t>(place)];
  const int frame = phase / 3;
  phase = static_cast<uint8_t>((phase + 1) % 12);
  if (CachePicDB == nullptr) return;
  const int index = CachePicDB->GetPicIndex(picture);
  if (index < 0) return;
  const TPoint at = GetScreenPos();
  const TPoint& p = kRingPoints[place];
  CachePicDB->DrawPicRect(index, at.X + p.X + dx, at.Y + p.Y + dy, TRect{0, h * frame, w, h}, true);
}

void TConfuseStoneForm::Draw() {
  TSe_Form::Draw();
  if (!Visible) return;
  for (const TRingFire& fire : RingFires(CrystalCount)) {
    DrawFire(fire.Fire == 1 ? "PotentialFire1" : "PotentialFire3", fire.Place, 1, -10, 16, 26);
  }
  if (const int next = NextRingPlace(CrystalCount, EquipImage->ItemId != 0))
    DrawFire("PotentialFire2", next, 5, 0, 8, 14);
  UpdateSupply();
  if (ConfirmButton->Visible || CachePicDB == nullptr) return;
  const int off = CachePicDB->GetPicIndex("icon_Confirm_1");
  const TPoint at = GetScreenPos();
  if (off >= 0)
    CachePicDB->DrawPic(off, at.X + ConfirmButton->Left, at.Y + ConfirmButton->Top, true);
}

void InstallConfuseStoneForm() {
  SetWindowMaker("TConfuseStoneForm", ConfuseStoneForm);
  // The window itself or a direct child counts as a place for the piece, except the crystal image,
  // which has its own hook below.
  ItemRuleNeighbours.IsStoneTarget = [](const TSe_GrBasic* target) {
    const TConfuseStoneForm* f = ConfuseStoneForm;
    return f != nullptr && target != nullptr && target != f->CrystalImage &&
           (target == f || target->Parent == f);
  };
  ItemRuleNeighbours.StoneTake = [](uint8_t slot, uint16_t itemId) {
    if (ConfuseStoneForm != nullptr) ConfuseStoneForm->SetEquip(slot, itemId);
  };
  ItemRuleNeighbours.IsStoneCrystalTarget = [](const TSe_GrBasic* target) {
    return ConfuseStoneForm != nullptr && target != nullptr &&
           target == ConfuseStoneForm->CrystalImage;
  };
  ItemRuleNeighbours.StoneSetCrystal = [](uint8_t slot, uint16_t itemId) {
    if (ConfuseStoneForm == nullptr) return;
    ConfuseStoneForm->SetCrystal(itemId);
    ConfuseStoneForm->CrystalSlot = slot;
  };
  // A crystal used from the bag opens the window with it.
  RegisterItemWindows([](uint16_t item) { return TFItem::GetCrystalGrade(item) != 0; },
                      [](uint8_t slot, uint16_t itemId) {
                        if (ConfuseStoneForm == nullptr) return;
                        // Show comes first: its Reset would wipe a crystal set before it.
                        ConfuseStoneForm->Show();
                        ConfuseStoneForm->SetCrystal(itemId);
                        ConfuseStoneForm->CrystalSlot = slot;
                      },
                      "services");
}

void InstallConfuseStoneMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kStoneSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TConfuseStoneForm* f = ConfuseStoneForm;
    // Slot 0 means an empty place and fails the test, so no message is built without both a piece
    // and a crystal.
    if (f == nullptr || !StoneSlotInBag(f->EquipSlot) || !StoneSlotInBag(f->CrystalSlot))
      return false;
    m.Byte(f->EquipSlot);
    m.Byte(f->CrystalSlot);
    return true;
  });
  connect.RegisterHandler(
      kItemMajor, kStoneResultSub,
      Decoded<TStoneResult>([](const TMessageContext& context, const TStoneResult& f) {
        if (Need(context, ConfuseStoneForm, "confuse stone window") && f.Kind == 1)
          ConfuseStoneForm->RevResult(f.Count, f.Slot, f.Code);
      }));
}
