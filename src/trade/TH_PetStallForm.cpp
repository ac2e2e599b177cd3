/*
 * Runs a player's pet stall from both sides: the seller's window, where pets are put in cages,
 * priced and offered, and the buyer's window, which shows another player's offer. The seller's
 * cages become GoodsText, which the 23/60 builder sends with the shop name; the buyer's selection
 * becomes Request, which the 23/63 builder sends. Server messages come back through 23/113, which
 * fills the buyer's window, and 23/114, which reports a sale to the seller. Both windows draw
 * their pets as TstallPet figures with the same helpers. StallSent marks a stall that was asked
 * for and locks the cages until it ends.
 */
#include "trade/TH_PetStallForm.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/MainStatusDraw.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CastleManage.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/EquipNeighbours.h"
#include "items/ForageForm.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "shell/HandlerNeeds.h"
#include "support/ByteStream.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "trade/StallParts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TTH_PetStallForm* TH_PetStallForm = nullptr;
TTH_BuyPetSallForm* TH_BuyPetSallForm = nullptr;

namespace {

constexpr uint8_t kPetStallMajor = 23;
constexpr uint8_t kPetStallOpenSub = 60;
constexpr uint8_t kPetStallCloseSub = 61;
constexpr uint8_t kPetStallBuySub = 63;
// The figure number that each TstallPet passes to its TFollowNpc base.
constexpr int32_t kPetStallPreviewFigure = -2;
constexpr size_t kPetStallSoldLineBytes = 15;
constexpr size_t kPetStallEquipRefusalBytes = 52;
constexpr size_t kPetStallNameBytes = 16;
constexpr uint16_t kPetStallNoTransferFlag = 0x02;
constexpr uint16_t kPetStallNotKeepableColour = 0xFC00;
constexpr int kPetStallEffectiveLevelGap = 49;
constexpr int kPetStallFreeLevel = 85;
// The size of a pet's box, used both to draw the highlight and to test the mouse, so the two agree
// in either window.
constexpr int32_t kPetStallBoxWidth = 170;
constexpr int32_t kPetStallBoxHeight = 280;

// Returns true so that a check can show its notice and report the refusal in one statement.
bool PetStallRefuse(const std::string& text, int64_t ms = 2000) {
  SystemNotice(text, ms);
  return true;
}

// Index 0 means that the table does not know the id; the name is then empty.
std::string PetStallNpcNameOf(uint16_t npcId) {
  if (FNpc == nullptr || FNpc->IndexOfId(npcId) == 0) return {};
  return DecodeNpcRecord(FNpc->RecordBytes(FNpc->IndexOfId(npcId))).Name;
}

// A pet with a grow key in the NPC table may not be sold. Id 0 and a missing table count as no
// objection.
bool PetStallNotForSale(uint16_t npcId) {
  return FNpc != nullptr && npcId != 0 && FNpc->GetGrowKey(npcId) != 0;
}

bool PetStallUntransferable(uint16_t itemId) {
  return FItem != nullptr && (FItem->GetFlags(itemId) & kPetStallNoTransferFlag) != 0;
}

// A worn piece's cell: the look item's icon when the piece wears one.
void PetStallShowWorn(TCY_EquipImage& cell, const TEquip& worn) {
  if (worn.ItemId == 0) return EmptyImage(cell);
  ShowItem(cell, worn.ItemId, 1, AttributesOf(worn));
  // The look icon has to be set after ShowItem, which writes the icon of the worn item itself. The
  // hint keeps naming the worn item.
  if (worn.LookItemId != 0 && FItem != nullptr)
    cell.PicIndex = FItem->GetIconIndex(worn.LookItemId);
  // ShowItem sized the cell to the item's block. Worn pieces stand in a row at most 35 pixels
  // apart, so a piece two cells wide would cover its neighbour at 66 pixels.
  cell.Width = 32;
  cell.Height = 32;
}

// The figure takes a pet's look, name and values.
void PetStallTakeLook(TstallPet& figure, const TFollowNpc& pet) {
  // Slot, Selected and Price are not touched here. A caller that needs the slot sets it
  // afterwards, as ShowBrowsed and FillCage do.
  figure.Id = pet.Id;
  figure.LookNpcId = pet.LookNpcId;
  // A changed look wins over the pet's own id; LookNpcId 0 means that the look is unchanged.
  figure.LoadNpcLook(static_cast<uint16_t>(pet.LookNpcId != 0 ? pet.LookNpcId : pet.Id));
  figure.Name =
      std::string(CutBig5(PetStallNpcNameOf(static_cast<uint16_t>(pet.Id)), kPetStallNameBytes));
  figure.Level = pet.Level;
  figure.HP = pet.HP;
  figure.MaxHP = pet.MaxHP;
  figure.MaxSP = pet.MaxSP;
  figure.Friendliness = pet.Friendliness;
  figure.CageState = pet.CageState;
  figure.NoTrade = pet.NoTrade;
  figure.Equip = pet.Equip;
}

// A price box can be typed in at once, and the seller's window locks it again until its cage is
// filled. The other kind is read-only and shows text that the window sets.
TSe_Editor* PetStallMakeBox(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, bool price) {
  if (price) return MakeStallPriceBox(owner, x, y, w, false);
  auto* box = TSe_GrBasic::Create<TSe_Editor>(owner);
  box->SetPosition(x, y);
  box->SetSize(w, 14);
  box->ReadOnly = true;
  return box;
}

void PetStallDrawPicture(const char* name, int32_t x, int32_t y) {
  const int32_t pic = CachePicIndex(name);
  // A negative index means that the picture is not there, and nothing is drawn.
  if (pic >= 0) DrawCachePicture(pic, x, y);
}

// A translucent box over a pet: green (0x00BBGGRR) when selected, red under the mouse.
constexpr uint32_t kPetStallSelectedBox = 0x0000FF00;
constexpr uint32_t kPetStallHoverBox = 0x000000FF;
constexpr uint8_t kPetStallBoxAlpha = 80;

void PetStallDrawBox(int32_t x, int32_t y, uint32_t colour) {
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  AlphaFillRect(*surface, Bounds(x, y, kPetStallBoxWidth, kPetStallBoxHeight), colour,
                kPetStallBoxAlpha);
}

// The figure in its box with its shadow, level, HP, friendliness and marks.
void DrawStallPet(TstallPet& pet, int32_t x, int32_t y) {
  // Id 0 is the mark of an empty figure, which Empty sets.
  if (pet.Id == 0) return;
  PetStallDrawPicture("PetShadow", x + 55, y + 150);
  // The figure is placed anew on each draw, so it follows the window when that moves. DrawNpcLook
  // comes after this because it draws the figure itself.
  pet.PosX = pet.ScreenX = x + 85;
  pet.PosY = pet.ScreenY = y + 160;
  DrawNpcLook(pet);
  // The texts below dereference the surface, so a missing one ends the drawing here.
  if (UIDisplay.BackSurface == nullptr) return;
  TTextStyle style;
  DrawText(*UIDisplay.BackSurface, x + 10, y + 190, "LV " + std::to_string(pet.Level), style);
  main_status::DrawHpNumbersFor(pet.HP, pet.MaxHP, TPoint{x + 10, y + 210});
  PetStallDrawPicture("Bmp_Friend_1", x + 10, y + 230);
  DrawText(*UIDisplay.BackSurface, x + 40, y + 230, std::to_string(pet.Friendliness), style);
  if (pet.LookNpcId != 0) DrawLookChangedMark(x + 100, y + 190);
  // State 2 shows the cage icon, while PetRefused turns away state 1 and asks for the pet to be
  // put in a pet cage.
  if (pet.CageState == 2) PetStallDrawPicture("Icon_PetInCage", x + 130, y + 10);
}

bool PetStallMouseIn(const TSe_HInputDevice& input, int32_t x, int32_t y) {
  // The left and top edges belong to the box and the right and bottom ones do not: at x = 100 it
  // covers 100 to 269.
  return input.MouseX >= x && input.MouseX < x + kPetStallBoxWidth && input.MouseY >= y &&
         input.MouseY < y + kPetStallBoxHeight;
}

}  // namespace

// Odd numbers give the left-hand signs and even ones the right-hand signs, counted in pairs: 1 is
// L_1, 2 is R_1, 3 is L_2, 4 is R_2.
std::string PetStallSignName(uint8_t number) {
  if (number % 2 == 1) return "Icon_PetStall_L_" + std::to_string((number + 1) / 2);
  return "Icon_PetStall_R_" + std::to_string(number / 2);
}

TstallPet::TstallPet() : TFollowNpc(kPetStallPreviewFigure, 0) {}

// Id 0 keeps the figure from being drawn, and slot 0 keeps it from standing for one of the
// player's pets.
void TstallPet::Empty() {
  Slot = 0;
  Selected = 0;
  Price = 0;
  Id = 0;
  Name.clear();
  LookNpcId = 0;
  Level = 0;
  HP = MaxHP = 0;
  MaxSP = 0;
  Friendliness = 0;
  CageState = 0;
  NoTrade = 0;
  // Clearing the item id is enough, because a piece with id 0 is shown as an empty cell whatever
  // its other fields hold.
  for (TEquip& worn : Equip) worn.ItemId = 0;
}

// ---- the seller's window ----

TTH_PetStallForm::TTH_PetStallForm() {
  Name = "TTH_PetStallForm";
  SetVisible(false);
  SetPicture("Form_KeepPETStall_1", 10, 80, kWidth, kHeight, false, 0, 0, 0, 0);
  BrowsedName = PetStallMakeBox(*this, 40, 45, 130, false);
  // Cells, cages and their arrays count from 1, like the pet's Equip. Each array has one place
  // more than it needs, and place 0 is not filled.
  for (int n = 1; n <= kEquipCells; ++n)
    BrowsedItems[static_cast<size_t>(n)] =
        MakeItemCell<TCY_EquipImage>(*this, "StallPetItem", 20 + 35 * (n - 1), 355, n);
  for (int c = 1; c <= kCages; ++c) {
    // A cage's left edge: 221 for cage 1, 403 for cage 2. CageClick, Render and Draw repeat this
    // formula, so a new spacing has to go into all of them.
    const int32_t x = 39 + 182 * c;
    CageNames[static_cast<size_t>(c)] = PetStallMakeBox(*this, x + 10, 45, 130, false);
    TSe_Editor* price = PetStallMakeBox(*this, x + 60, 355, 100, true);
    // A price can be typed only while a pet is in the cage; FillCage unlocks the box and EmptyCage
    // locks it.
    price->ReadOnly = true;
    CagePrices[static_cast<size_t>(c)] = price;
    for (int n = 1; n <= kEquipCells; ++n)
      CageItems[static_cast<size_t>(c)][static_cast<size_t>(n)] =
          MakeItemCell<TCY_EquipImage>(*this, "StallPetItem", x + 28 * (n - 1), 375, n);
  }
  NameBox = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameBox->SetPosition(90, 410);
  NameBox->SetSize(180, 16);
  NameBox->SetMaxLength(kNameBytes);
  NameBox->SetText("個人商店"_b5);
  KeepButton =
      MakePictureButton(*this, "Btn_KeepStall_1", 420, 410, 56, 20, [this] { OpenStall(); });
  RevokeButton =
      MakePictureButton(*this, "Btn_RevokeStall_1", 490, 410, 56, 20, [this] { CloseStall(); });
  RevokeButton->Visible = false;
  MakePictureButton(*this, "Btn_Cancel_1", 680, 410, 56, 20, [this] { Cancel(); });
  MakePictureButton(*this, "btn_close_s_1", 756, 8, 17, 17, [this] { Cancel(); });
  MakePictureButton(*this, "Btn_ArrowR_8", 192, 180, 24, 24, [this] { PutInCage(); });
  MakePictureButton(*this, "Btn_ArrowL_8", 192, 220, 24, 24, [this] { TakeOutOfCage(); });
  MakePictureButton(*this, "Btn_ArrowR_9", 150, 320, 16, 16, [this] { NextPet(); });
  MakePictureButton(*this, "Btn_ArrowL_9", 30, 320, 16, 16, [this] { PrevPet(); });
  // Looking the pictures up here brings the cache lookups forward to the window's making. The
  // indexes are not kept, since PetStallDrawPicture looks them up by name again.
  for (const char* picture : {"Icon_PetInCage", "PetShadow", "Bmp_Friend_1", "Num_MainInfo",
                              "Icon_KeepStall_1", "Icon_RevokeStall_1"})
    CachePicIndex(picture);
}

TTH_PetStallForm::~TTH_PetStallForm() {
  // The global is cleared only if it still points to this window, so destroying an older one does
  // not lose its successor.
  if (TH_PetStallForm == this) TH_PetStallForm = nullptr;
}

int TTH_PetStallForm::PetCount() {
  if (g_Player == nullptr) return 0;
  int n = 0;
  // Counts the keys that lead to a pet slot; slot 0 means that the key has none. The buyer's
  // window uses the same count to find its free room.
  for (int key = 1; key <= kPetSlots; ++key)
    if (g_Player->PetSlotByKey(key) != 0) ++n;
  return n;
}

int TTH_PetStallForm::Offered() const {
  int n = 0;
  for (int c = 1; c <= kCages; ++c)
    if (Cages[static_cast<size_t>(c)].Holds()) ++n;
  return n;
}

bool TTH_PetStallForm::SlotCaged(uint8_t slot) const {
  // Empty cages have slot 0 too, so without this test slot 0 would match the first empty cage and
  // count as caged.
  if (slot == 0) return false;
  for (int c = 1; c <= kCages; ++c)
    if (Cages[static_cast<size_t>(c)].Slot == slot) return true;
  return false;
}

void TTH_PetStallForm::Show() {
  TSe_FixedForm::Show();
  // With a stall up, the window shows as it was left; the name and the browsed pet are not reset.
  if (StallSent) return;
  if (PetCount() == 0) {
    SystemNotice("你沒有寵物，無法擺攤！"_b5, 2000);
    Hide();
    return;
  }
  NameBox->SetText("個人商店"_b5);
  // The name of the player's last pet stall replaces the default one just set.
  if (g_Player != nullptr && !g_Player->LastPetStallName.empty())
    NameBox->SetText(g_Player->LastPetStallName);
  // NextPet steps from 0 to key 1, so browsing starts at the first pet.
  BrowsedKey = 0;
  NextPet();
}

void TTH_PetStallForm::NextPet() {
  const int count = PetCount();
  BrowsedKey = static_cast<uint8_t>(BrowsedKey + 1);
  // Steps round to the first pet: with three pets, key 3 becomes 4 and then 1. Without pets the
  // key stays 0. The count serves as the highest key, so the pets' keys have to run from 1 without
  // gaps.
  if (BrowsedKey > count) BrowsedKey = count == 0 ? 0 : 1;
  ShowBrowsed();
}

void TTH_PetStallForm::PrevPet() {
  const int count = PetCount();
  // Keys 0 and 1 both step back to the last pet; without pets that is 0 again.
  BrowsedKey = BrowsedKey <= 1 ? static_cast<uint8_t>(count) : static_cast<uint8_t>(BrowsedKey - 1);
  ShowBrowsed();
}

void TTH_PetStallForm::ShowBrowsed() {
  // The key leads to a slot and the slot to the pet. If either step finds nothing, for example
  // after the pet was sold, the browsing side is emptied.
  const int slot = BrowsedKey != 0 && g_Player != nullptr ? g_Player->PetSlotByKey(BrowsedKey) : 0;
  const TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
  if (pet == nullptr) {
    BrowsedKey = 0;
    Browsed.Empty();
    BrowsedName->Clear();
    FillItems(BrowsedItems, nullptr);
    return;
  }
  PetStallTakeLook(Browsed, *pet);
  // PutInCage and Draw identify the browsed pet by this slot, so it must be set after the look is
  // taken.
  Browsed.Slot = static_cast<uint8_t>(slot);
  BrowsedName->SetText(Browsed.Name);
  // A follower that is not a keepable pet shows its name in red.
  BrowsedName->InputColor =
      pet->PetFlag == 1 ? CageNames[1]->InputColor : kPetStallNotKeepableColour;
  FillItems(BrowsedItems, pet);
}

void TTH_PetStallForm::FillItems(const std::array<TCY_EquipImage*, kEquipCells + 1>& cells,
                                 const TFollowNpc* pet) {
  // Cell n shows equipment place n; with no pet the whole row is emptied.
  for (int n = 1; n <= kEquipCells; ++n) {
    TCY_EquipImage& cell = *cells[static_cast<size_t>(n)];
    if (pet == nullptr)
      EmptyImage(cell);
    else
      PetStallShowWorn(cell, pet->Equip[static_cast<size_t>(n)]);
  }
}

// Returns true when the pet may not be sold, after a notice with the first reason that applies. It
// reads g_Player without a test, so the caller must have checked it, as PutInCage does.
bool TTH_PetStallForm::PetRefused(const TFollowNpc& pet, uint8_t slot) const {
  const uint16_t npcId = static_cast<uint16_t>(pet.Id);
  const std::string notForSale = "這寵物不能販售"_b5;
  if (PetStallNotForSale(npcId) || pet.NoTrade != 0) return PetStallRefuse(notForSale, 1200);
  if (pet.CageState == 1) return PetStallRefuse("需放進寵物籠才能交易"_b5);
  // A pet with another original id is also judged by that one, so a ban on the original holds for
  // the changed pet.
  if (FNpc != nullptr && FNpc->GetOriginalId(npcId) != 0 &&
      PetStallNotForSale(FNpc->GetOriginalId(npcId)))
    return PetStallRefuse(notForSale, 1200);
  if (pet.Friendliness == 0) return PetStallRefuse("寵物友好度0無法販售"_b5);
  if (Ask(TradeNeighbours.PetOnExpress, false, pet.Id))
    return PetStallRefuse("快遞中的寵物，無法販售"_b5);
  if (ForageForm != nullptr && ForageForm->PetForaging(slot))
    return PetStallRefuse("找尋物品中的寵物，不可販售"_b5);
  if (Ask(TradeNeighbours.PetMakingItem, false, pet.Id))
    return PetStallRefuse("製作物品中的寵物不可販售！"_b5);
  // Riding is recorded on the pet and on the player; either one is enough to refuse.
  if (pet.Ridden != 0 || g_Player->RiddenPetSlot == slot)
    return PetStallRefuse("騎乘中的寵物不能販售"_b5);
  if (g_Player->FightPetSlot == slot) return PetStallRefuse("出戰中的寵物不能販售"_b5);
  return false;
}

void TTH_PetStallForm::PutInCage() {
  if (g_Player == nullptr) return;
  const uint8_t slot = Browsed.Slot;
  const TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
  // The pet's own refusals come before the test for a running stall, so a pet that cannot be sold
  // gets that notice even while the stall is up.
  if (pet != nullptr && PetRefused(*pet, slot)) return;
  // The cast to void drops the result, so a method without a return value can show its notice and
  // leave in one statement.
  if (StallSent) return void(PetStallRefuse("請先停止擺攤方可移動寵物"_b5));
  if (pet == nullptr) return void(PetStallRefuse("請先選擇欲販售之寵物"_b5));
  if (Offered() >= kCages) return void(PetStallRefuse("你沒有足夠的空間可以販售了！"_b5));
  const uint16_t npcId = static_cast<uint16_t>(pet->Id);
  if (FNpc != nullptr && FNpc->GetMercenary(npcId) != 0)
    return void(PetStallRefuse("傭兵無法進行交易轉移"_b5));
  for (int n = 1; n <= kEquipCells; ++n) {
    const TEquip& worn = pet->Equip[static_cast<size_t>(n)];
    if (worn.ItemId == 0) continue;
    // A worn piece passes only if it is transferable and has no look item, no crystal, no saddle
    // level and an Attr14 other than 1. The first piece that fails stops the pet from being caged
    // and is named in the notice.
    if (!PetStallUntransferable(worn.ItemId) && worn.LookItemId == 0 &&
        TFItem::CrystalIndex(worn.Attr7) == 0 && worn.SaddleLevel == 0 && worn.Attr14 != 1)
      continue;
    const std::string name = FItem != nullptr ? FItem->GetName(worn.ItemId) : std::string();
    // The notice box holds 52 bytes; a long item name is cut where a character starts.
    const std::string text = "裝備欄中[ "_b5 + name + " ]" + "為不可轉讓的物品, 無法交易"_b5;
    return void(PetStallRefuse(std::string(CutBig5(text, kPetStallEquipRefusalBytes))));
  }
  // A pet that is already in a cage is passed over without a notice. Without this the same slot
  // could be offered twice.
  if (SlotCaged(slot)) return;
  for (int c = 1; c <= kCages; ++c) {
    // The pet goes into the first empty cage, so a cage freed in the middle is filled again first.
    if (Cages[static_cast<size_t>(c)].Holds()) continue;
    FillCage(c, *pet, slot);
    return;
  }
}

void TTH_PetStallForm::FillCage(int cage, const TFollowNpc& pet, uint8_t slot) {
  TstallPet& figure = Cages[static_cast<size_t>(cage)];
  PetStallTakeLook(figure, pet);
  figure.Slot = slot;
  // The pet goes in unselected with the price at 0, which OpenRefused will not accept, so the
  // seller has to type one.
  figure.Selected = 0;
  CageNames[static_cast<size_t>(cage)]->SetText(figure.Name);
  TSe_Editor& price = *CagePrices[static_cast<size_t>(cage)];
  price.SetText("0");
  price.ReadOnly = false;
  FillItems(CageItems[static_cast<size_t>(cage)], &pet);
}

// The figure, the name, the price and the item cells are reset together, and the price box is
// locked. A change to FillCage needs its counterpart here.
void TTH_PetStallForm::EmptyCage(int cage) {
  Cages[static_cast<size_t>(cage)].Empty();
  CageNames[static_cast<size_t>(cage)]->Clear();
  TSe_Editor& price = *CagePrices[static_cast<size_t>(cage)];
  price.SetText("0");
  price.ReadOnly = true;
  FillItems(CageItems[static_cast<size_t>(cage)], nullptr);
}

void TTH_PetStallForm::EmptyCages() {
  for (int c = 1; c <= kCages; ++c) EmptyCage(c);
}

void TTH_PetStallForm::TakeOutOfCage() {
  if (StallSent) return void(PetStallRefuse("請先停止擺攤方可移動寵物"_b5));
  // Takes out each selected cage, not just one; with none selected nothing happens.
  for (int c = 1; c <= kCages; ++c)
    if (Cages[static_cast<size_t>(c)].Selected != 0) EmptyCage(c);
}

void TTH_PetStallForm::CageClick(int32_t x, int32_t y) {
  if (StallSent) return;
  for (int c = 1; c <= kCages; ++c) {
    const int32_t left = 39 + 182 * c;
    // Coordinates are relative to the window. Boxes are 170 wide at a spacing of 182, so a click
    // falls into one box at most, and the 12 pixels between two boxes select nothing.
    if (x < left || x >= left + kPetStallBoxWidth || y < 67 || y >= 67 + kPetStallBoxHeight)
      continue;
    TstallPet& cage = Cages[static_cast<size_t>(c)];
    if (cage.Holds()) cage.Selected = cage.Selected != 0 ? 0 : 1;
    return;
  }
}

void TTH_PetStallForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint at = GetScreenPos();
  // The mouse position is on the screen, so the window's corner is taken off before the cages are
  // tested.
  CageClick(X - at.X, Y - at.Y);
  TSe_FixedForm::MouseDown(Shift, X, Y);
}

// Returns true when the stall may not open. It is more than a test: it also clears GoodsText and
// may reset the price box of an empty cage. The player's state is checked first, then the name,
// then the cages.
bool TTH_PetStallForm::OpenRefused() {
  if (g_Player == nullptr) return true;
  const uint16_t scene = g_Player->SceneId;
  if (scene == kContestHallScene || scene == kTeamFightScene)
    return PetStallRefuse("團P場，不可擺攤"_b5);
  if (TCastleManage::RefuseStallInSiege(scene)) return true;
  if (IsPkFieldScene(scene)) return PetStallRefuse("本場景無法使用此功能"_b5);
  if (FSceneData != nullptr && (FSceneData->GetSceneFlags(scene) & kSceneNoStall) != 0)
    return PetStallRefuse("此場景不能擺攤"_b5);
  if (g_Player->Bathing != 0) return PetStallRefuse("洗澡中，無法擺攤"_b5);
  if (Ask(FigureNeighbours.RemoteControlling, false))
    return PetStallRefuse("自動遙控器使用中，無法執行這個動作"_b5);
  if (g_Player->TeamRole != 0) return PetStallRefuse("組隊中不能擺攤"_b5);
  if (g_Player->RidingPet != 0) return PetStallRefuse("騎乘中，取消動作"_b5);
  if (g_Player->VehicleState == 2) return PetStallRefuse("交通工具請先收起來才可以擺攤！"_b5);
  if (g_Player->RunsStall()) return PetStallRefuse("你無法一次擺兩種以上的攤位"_b5);
  // OpenStall appends to this text, so it has to start empty or goods from an earlier opening
  // would be sent again.
  GoodsText.clear();
  if (NameBox->Text.empty()) return PetStallRefuse("請輸入店名"_b5, 1200);
  if (FCtrl != nullptr && !FCtrl->CheckNameWords(NameBox->Text))
    return PetStallRefuse("請勿使用不合法的字眼"_b5);
  if (Offered() == 0) return PetStallRefuse("攤攤請至少販賣一隻寵物"_b5);
  if (g_Player->Fishing != 0) return PetStallRefuse("釣魚中，無法擺攤"_b5);
  if (g_Player->AutoGather != 0) return PetStallRefuse("自動採集中，無法擺攤"_b5);
  for (int c = 1; c <= kCages; ++c) {
    const TstallPet& cage = Cages[static_cast<size_t>(c)];
    TSe_Editor& box = *CagePrices[static_cast<size_t>(c)];
    if (!cage.Holds()) {
      // An empty cage keeps no price: the box goes back to "0" and the opening waits.
      if (box.Text != "0") {
        box.SetText("0");
        return true;
      }
      continue;
    }
    // An empty or unreadable box counts as 0 here, so it is refused with the same notice as a
    // price of zero.
    if (StallBoxPrice(box).value_or(0) == 0) return PetStallRefuse("金額不得為0"_b5);
    if (FNpc != nullptr && FNpc->GetMercenary(static_cast<uint16_t>(cage.Id)) != 0)
      return PetStallRefuse("傭兵無法進行交易轉移"_b5);
  }
  return false;
}

void TTH_PetStallForm::OpenStall() {
  if (OpenRefused()) return;
  for (int c = 1; c <= kCages; ++c) {
    const TstallPet& cage = Cages[static_cast<size_t>(c)];
    if (!cage.Holds()) continue;
    // Each cage adds five bytes, the pet's slot and a four-byte price, so two pets make 10 bytes.
    // The slot, not the cage number, tells the server which pet is meant.
    GoodsText += static_cast<char>(cage.Slot);
    TByteWriter(GoodsText).PutI32(
        static_cast<int32_t>(StallBoxPrice(*CagePrices[static_cast<size_t>(c)]).value_or(0)));
  }
  // GoodsText must be complete by now, because the 23/60 builder reads it from this window along
  // with the name and the number of cages.
  if (FConnect != nullptr) FConnect->SedMessage(kPetStallMajor, kPetStallOpenSub, 0);
  // The cages lock as soon as the request goes out, without waiting for an answer. CloseStall or
  // RefreshPetStallWindow unlocks them.
  StallSent = true;
  Hide();
  if (g_Player != nullptr) g_Player->LastPetStallName = NameBox->Text;
}

void TTH_PetStallForm::CloseStall() {
  // PetStall on the player says whether a stall is up; until it is set, there is nothing to close
  // and nothing is sent.
  if (g_Player == nullptr || g_Player->PetStall == 0) return;
  if (FConnect != nullptr) FConnect->SedMessage(kPetStallMajor, kPetStallCloseSub, 0);
  Hide();
  StallSent = false;
  // The browsed pet is looked up again, since the player's pets may have changed while the stall
  // was up.
  ShowBrowsed();
  EmptyCages();
  if (g_Player != nullptr) g_Player->LastPetStallName = NameBox->Text;
}

void TTH_PetStallForm::Cancel() {
  // While the stall is up the cages still hold what is on sale, so closing the window just hides
  // it.
  if (!StallSent) EmptyCages();
  Hide();
}

// Called through the PetStallOpened seam. The prices were still open to typing after the request
// and are locked now.
void TTH_PetStallForm::StallOpened() {
  for (int c = 1; c <= kCages; ++c) CagePrices[static_cast<size_t>(c)]->ReadOnly = true;
  Hide();
}

void TTH_PetStallForm::RevPetSold(uint8_t kind, uint16_t npcId, int32_t money) {
  std::string line;
  if (kind == 1) {
    for (int c = 1; c <= kCages; ++c)
      if (Cages[static_cast<size_t>(c)].Holds() && Cages[static_cast<size_t>(c)].Id == npcId)
        EmptyCage(c);
    // The two characters and the space in front take 5 of the 15 bytes in Big5, which leaves 10
    // for the name, or five Chinese characters.
    line = std::string(CutBig5("賣出 "_b5 + PetStallNpcNameOf(npcId), kPetStallSoldLineBytes));
  } else if (kind == 2) {
    line = "賣出 星砂儲值卡"_b5;
  } else {
    // An unknown kind leaves here, before the money is added.
    return;
  }
  if (TalkMsgForm != nullptr && g_Player != nullptr)
    TalkMsgForm->AddTalkMsg(g_Player->Id, line, kChatPlain, kColourByKind);
  // The sum is made in 64 bits and then held within 32: earnings at the top of the range stay
  // there instead of turning negative.
  Earned = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Earned} + money, INT32_MIN, INT32_MAX));
  ShowBrowsed();
}

void TTH_PetStallForm::Render(TSe_HInputDevice& Input) {
  // A fight closes the window. Visible is tested again below, because Cancel has just hidden it.
  if (Visible && IsFightingOrWatching(g_Player)) Cancel();
  if (!Visible) return;
  TSe_FixedForm::Render(Input);
  const TPoint at = GetScreenPos();
  for (int c = 1; c <= kCages; ++c) {
    const TstallPet& cage = Cages[static_cast<size_t>(c)];
    if (!cage.Holds()) continue;
    const int32_t x = at.X + 39 + 182 * c;
    const int32_t y = at.Y + 67;
    // A selected cage keeps its green box under the mouse; the red one is for a cage that is not
    // selected.
    if (cage.Selected != 0)
      PetStallDrawBox(x, y, kPetStallSelectedBox);
    else if (PetStallMouseIn(Input, x, y))
      PetStallDrawBox(x, y, kPetStallHoverBox);
  }
}

void TTH_PetStallForm::Draw() {
  // The buttons are switched before the base class draws them. The picture drawn below then stands
  // where the hidden one of the two would be.
  KeepButton->Visible = !StallSent;
  RevokeButton->Visible = StallSent;
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  PetStallDrawPicture(StallSent ? "Icon_KeepStall_1" : "Icon_RevokeStall_1",
                      at.X + (StallSent ? KeepButton->Left : RevokeButton->Left),
                      at.Y + (StallSent ? KeepButton->Top : RevokeButton->Top));
  if (!StallSent && Browsed.Holds()) {
    DrawStallPet(Browsed, at.X + 20, at.Y + 67);
    // The browsed pet gets a red box when it is already in a cage, as PutInCage would pass it
    // over.
    if (SlotCaged(Browsed.Slot)) PetStallDrawBox(at.X + 20, at.Y + 67, kPetStallHoverBox);
  }
  for (int c = 1; c <= kCages; ++c)
    DrawStallPet(Cages[static_cast<size_t>(c)], at.X + 39 + 182 * c, at.Y + 67);
  if (g_Player != nullptr) main_status::DrawNumber(g_Player->Money, TPoint{at.X + 420, at.Y + 385});
  main_status::DrawNumber(Earned, TPoint{at.X + 620, at.Y + 385});
}

// ---- the buyer's window ----

TStallPetRecord ReadStallPet(TMessageView& m) {
  // The fields must be read in this order, and they add up to 223 bytes: 18 up to MaxSP, 21 for
  // each of six worn pieces (126), and the 79 of Record.
  TStallPetRecord p;
  p.Slot = m.ReadByte();
  p.NpcId = m.ReadWord();
  p.Price = m.ReadLong();
  p.Level = m.ReadByte();
  p.HP = m.ReadLong();
  p.MaxHP = m.ReadLong();
  p.MaxSP = m.ReadWord();
  for (int n = 1; n <= 6; ++n) {
    TEquip& worn = p.Equip[static_cast<size_t>(n)];
    worn.ItemId = m.ReadWord();
    worn.Condition = m.ReadByte();
    worn.Attr2 = m.ReadByte();
    worn.Attr3 = m.ReadByte();
    worn.Attr7 = m.ReadWord();
    worn.StartTime = m.ReadDouble();
    worn.ForgeLevel = m.ReadByte();
    worn.Attr11 = m.ReadByte();
    worn.LookItemId = m.ReadWord();
    worn.SaddleLevel = m.ReadByte();
    worn.Attr14 = m.ReadByte();
  }
  // Kept as raw bytes, because the pop-up takes the whole record and RevPetStall picks single
  // bytes out of it.
  p.Record = std::string(m.ReadBytes(79));
  return p;
}

std::string TTH_BuyPetSallForm::SkinName(int pets) {
  // The number is held to at least 1, so a stall without pets uses the picture for one.
  return "Form_BuyPet" + std::to_string(std::clamp(pets, 1, kPets)) + "Stall_1";
}

int32_t TTH_BuyPetSallForm::SkinWidth(int pets) {
  // The width belongs to the picture SkinName picks, and 0 pets get the width for one here too.
  // The steps must match those in ButtonPlaces.
  return pets >= 3 ? 644 : pets == 2 ? 442 : 243;
}

std::array<int32_t, 3> TTH_BuyPetSallForm::ButtonPlaces(int pets) {
  // The left edges of the buy button, the close button and the small close button, in that order.
  if (pets >= 3) return {255, 330, 594};
  if (pets == 2) return {154, 229, 392};
  return {54, 129, 193};
}

TTH_BuyPetSallForm::TTH_BuyPetSallForm() {
  Name = "TTH_BuyPetSallForm";
  SetVisible(false);
  Skin = SkinName(1);
  SetPicture(Skin, 80, 80, SkinWidth(1), kHeight, false, 0, 0, 0, 0);
  for (int p = 1; p <= kPets; ++p) {
    // A pet's left edge: 21, 224 and 427 for the first three. PetAt, Render and Draw repeat the
    // formula.
    const int32_t x = 203 * p - 182;
    Names[static_cast<size_t>(p)] = PetStallMakeBox(*this, x + 10, 42, 150, false);
    // Made as a plain read-only box, because the buyer sees the price but does not type it.
    Prices[static_cast<size_t>(p)] = PetStallMakeBox(*this, x + 60, 350, 100, false);
    for (int n = 1; n <= kEquipCells; ++n)
      Items[static_cast<size_t>(p)][static_cast<size_t>(n)] =
          MakeItemCell<TCY_EquipImage>(*this, "StallPetItem", x + 28 * (n - 1), 370, n);
  }
  const std::array<int32_t, 3> x = ButtonPlaces(1);
  BuyButton = MakePictureButton(*this, "Btn_Buy_1", x[0], 410, 56, 20, [this] { Buy(); });
  CloseButton = MakePictureButton(*this, "Btn_CLose_1", x[1], 410, 56, 20, [this] { Close(); });
  SmallCloseButton =
      MakePictureButton(*this, "btn_close_s_1", x[2], 8, 17, 17, [this] { Close(); });
  // The pop-ups are drawn by this window over its pets and take no input.
  for (int p = 1; p <= kPets + 1; ++p)
    Pops[static_cast<size_t>(p)] = std::make_unique<TCY_PopFNpcInfoForm>();
}

TTH_BuyPetSallForm::~TTH_BuyPetSallForm() {
  if (TH_BuyPetSallForm == this) TH_BuyPetSallForm = nullptr;
}

void TTH_BuyPetSallForm::RevPetStall(int32_t ownerId, const std::vector<TStallPetRecord>& pets) {
  // All places are emptied first, so a stall with fewer pets than the last one leaves nothing of
  // it behind.
  for (int p = 1; p <= kPets; ++p) {
    Pets[static_cast<size_t>(p)].Empty();
    Records[static_cast<size_t>(p)].clear();
    Friendliness[static_cast<size_t>(p)] = 0;
    Names[static_cast<size_t>(p)]->Clear();
    Prices[static_cast<size_t>(p)]->Clear();
    for (int n = 1; n <= kEquipCells; ++n)
      EmptyImage(*Items[static_cast<size_t>(p)][static_cast<size_t>(n)]);
  }
  OwnerId = ownerId;
  // The window has room for three pets; more records are not shown.
  Count = std::min<int>(kPets, static_cast<int>(pets.size()));
  Skin = SkinName(Count);
  // Left and Top are passed back in, so the window stays where the player moved it while its
  // picture and width change.
  SetPicture(Skin, Left, Top, SkinWidth(Count), kHeight, false, 0, 0, 0, 0);
  const std::array<int32_t, 3> x = ButtonPlaces(Count);
  BuyButton->Left = x[0];
  CloseButton->Left = x[1];
  SmallCloseButton->Left = x[2];
  for (int p = 1; p <= Count; ++p) {
    const TStallPetRecord& rec = pets[static_cast<size_t>(p - 1)];
    TstallPet& pet = Pets[static_cast<size_t>(p)];
    std::string record = rec.Record;
    // Padding to 79 bytes keeps the reads below, up to byte 78, inside the string even for a
    // shorter record.
    record.resize(79, '\0');
    const auto byte = [&record](size_t at) { return static_cast<uint8_t>(record[at]); };
    pet.Id = rec.NpcId;
    pet.Name = std::string(CutBig5(PetStallNpcNameOf(rec.NpcId), kPetStallNameBytes));
    pet.Level = rec.Level;
    pet.HP = rec.HP;
    pet.MaxHP = rec.MaxHP;
    pet.MaxSP = rec.MaxSP;
    pet.Price = rec.Price;
    // A pet without a seller's slot cannot be asked for: it shows, but is not selected.
    pet.Slot = rec.Slot;
    pet.CageState = byte(76);
    // The low byte comes first: 0x34 followed by 0x12 gives 0x1234.
    pet.LookNpcId = static_cast<uint16_t>(byte(77) | byte(78) << 8);
    pet.Friendliness = byte(37);
    pet.LoadNpcLook(pet.LookNpcId != 0 ? pet.LookNpcId : rec.NpcId);
    pet.Equip = rec.Equip;
    Records[static_cast<size_t>(p)] = record;
    Friendliness[static_cast<size_t>(p)] = byte(37);
    Names[static_cast<size_t>(p)]->SetText(pet.Name);
    Prices[static_cast<size_t>(p)]->SetText(std::to_string(rec.Price));
    for (int n = 1; n <= kEquipCells; ++n)
      PetStallShowWorn(*Items[static_cast<size_t>(p)][static_cast<size_t>(n)],
                       rec.Equip[static_cast<size_t>(n)]);
    Pops[static_cast<size_t>(p)]->SetPet(record, &pet);
  }
  // Drops a purchase prepared for the stall shown before; the 23/63 builder sends nothing until
  // Buy fills it again.
  Request.clear();
  Show();
}

// Takes coordinates relative to the window and returns the place from 1, or 0 between and outside
// the boxes. Places beyond Count are not tested.
int TTH_BuyPetSallForm::PetAt(int32_t x, int32_t y) const {
  for (int p = 1; p <= Count; ++p) {
    const int32_t left = 203 * p - 182;
    if (x >= left && x < left + kPetStallBoxWidth && y >= 64 && y < 64 + kPetStallBoxHeight)
      return p;
  }
  return 0;
}

void TTH_BuyPetSallForm::PetClick(int32_t x, int32_t y) {
  const int p = PetAt(x, y);
  if (p == 0 || g_Player == nullptr) return;
  TstallPet& pet = Pets[static_cast<size_t>(p)];
  if (!pet.Holds()) return;
  // The conditions are checked only on selecting, so a selected pet can be let go again whatever
  // has changed since.
  if (pet.Selected == 0) {
    const int32_t level = g_Player->GetAttr(kAttrTotalLevel);
    // Both parts must hold for a refusal. A level 100 pet needs a player of level 51, as 100 - 51
    // = 49; at level 50 the gap is 50 and it is refused. A pet up to level 85 is free of this
    // rule.
    if (pet.Level > kPetStallFreeLevel && pet.Level - level > kPetStallEffectiveLevelGap)
      return SystemNotice("你的等級不足"_b5, 2000);
    if (pet.Friendliness == 0) return SystemNotice("友好度為0不能購買"_b5, 2000);
  }
  pet.Selected = pet.Selected != 0 ? 0 : 1;
}

void TTH_BuyPetSallForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint at = GetScreenPos();
  PetClick(X - at.X, Y - at.Y);
  TSe_FixedForm::MouseDown(Shift, X, Y);
}

int64_t TTH_BuyPetSallForm::Total() const {
  // Summed in 64 bits, because several 32-bit prices together can pass the 32-bit range.
  int64_t total = 0;
  for (int p = 1; p <= Count; ++p)
    if (Pets[static_cast<size_t>(p)].Selected != 0) total += Pets[static_cast<size_t>(p)].Price;
  return total;
}

void TTH_BuyPetSallForm::Buy() {
  // Cleared before the checks, so a refused purchase leaves no older request behind.
  Request.clear();
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < 25) return SystemNotice("玩家等級未滿25級！"_b5, 2000);
  if (g_Player->Money < Total()) return SystemNotice("你的金錢不足"_b5, 2000);
  if (TradeMiniGameRuns()) return SystemNotice("目前禁止此功能"_b5, 1200);
  int selected = 0;
  for (int p = 1; p <= Count; ++p) {
    const TstallPet& pet = Pets[static_cast<size_t>(p)];
    if (pet.Selected == 0) continue;
    ++selected;
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* own = g_Player->Pet(slot);
      // The player may not own a second pet with the same NPC id. Each selected pet is compared
      // with each of the player's slots, and one match stops the whole purchase.
      if (own != nullptr && own->Id == pet.Id)
        return SystemNotice("你的寵物重覆，不得購買！"_b5, 2000);
    }
  }
  // The free slots must hold the whole selection: with one free slot, two selected pets are
  // refused.
  if (kPetSlots - TTH_PetStallForm::PetCount() < selected)
    return SystemNotice("你沒足夠空間可收入寵物"_b5, 2000);
  if (selected == 0) return SystemNotice("請先選擇要購買的寵物"_b5, 2000);
  // The request is the major, the sub, the seller's id in four bytes and one slot byte for each
  // selected pet. Two pets make 8 bytes, and the builder sends them without the first two.
  Request = std::string{static_cast<char>(kPetStallMajor), static_cast<char>(kPetStallBuySub)};
  TByteWriter(Request).PutI32(OwnerId);
  for (int p = 1; p <= Count; ++p)
    if (Pets[static_cast<size_t>(p)].Selected != 0)
      Request += static_cast<char>(Pets[static_cast<size_t>(p)].Slot);
  if (FConnect != nullptr) FConnect->SedMessage(kPetStallMajor, kPetStallBuySub, 0);
  // The window is only hidden here; its pets remain until Close or the next stall empties them.
  Hide();
}

void TTH_BuyPetSallForm::Close() {
  for (int p = 1; p <= kPets; ++p) Pets[static_cast<size_t>(p)].Empty();
  // With Count at 0, Total, PetAt and the drawing loops find no pets.
  Count = 0;
  Hovered = 0;
  Hide();
}

void TTH_BuyPetSallForm::Render(TSe_HInputDevice& Input) {
  if (Visible && IsFightingOrWatching(g_Player)) Close();
  if (!Visible) return;
  TSe_FixedForm::Render(Input);
  const TPoint at = GetScreenPos();
  Hovered = PetAt(Input.MouseX - at.X, Input.MouseY - at.Y);
  for (int p = 1; p <= Count; ++p) {
    const TstallPet& pet = Pets[static_cast<size_t>(p)];
    if (!pet.Holds()) continue;
    const int32_t x = at.X + 203 * p - 182;
    if (pet.Selected != 0)
      PetStallDrawBox(x, at.Y + 64, kPetStallSelectedBox);
    else if (Hovered == p)
      PetStallDrawBox(x, at.Y + 64, kPetStallHoverBox);
  }
  if (Hovered != 0 && Pets[static_cast<size_t>(Hovered)].Id != 0) {
    TCY_PopFNpcInfoForm& pop = *Pops[static_cast<size_t>(Hovered)];
    // The pop-up is drawn after the boxes, so it lies on top of them, and it follows the mouse.
    pop.PlaceAt(Input.MouseX, Input.MouseY);
    pop.Visible = true;
    pop.Draw();
  }
}

void TTH_BuyPetSallForm::Draw() {
  // The prices take their colours before the boxes are drawn, in the frame they change.
  for (int p = 1; p <= Count; ++p)
    Prices[static_cast<size_t>(p)]->InputColor =
        MoneyDigitsColor(int64_t{Pets[static_cast<size_t>(p)].Price});
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  for (int p = 1; p <= Count; ++p)
    DrawStallPet(Pets[static_cast<size_t>(p)], at.X + 203 * p - 182, at.Y + 64);
  const int32_t digitsX = at.X + (Count >= 3 ? 319 : Count == 2 ? 219 : 118);
  if (g_Player != nullptr) main_status::DrawNumber(g_Player->Money, TPoint{digitsX, at.Y + 385});
  // The 64-bit total is capped before it is narrowed, so a huge sum shows as the largest 32-bit
  // number and not as a negative one.
  main_status::DrawNumber(static_cast<int32_t>(std::min<int64_t>(Total(), INT32_MAX)),
                          TPoint{digitsX, at.Y + 370});
}

// ---- messages and seams ----

namespace {

// 23/113: the owner, then whole 223-byte pets; a cut last pet is none.
struct TPetStallFields {
  int32_t Owner = 0;
  std::vector<TStallPetRecord> Pets;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    if (m.IsShort()) return;
    const std::string_view rest = m.ReadRest();
    // Each pet is read from a view of its own, so its fields cannot run into the next one. With
    // 500 bytes left, two pets are read and 54 bytes are dropped.
    for (size_t at = 0; at + kStallPetBytes <= rest.size(); at += kStallPetBytes) {
      TMessageView record(rest.substr(at, kStallPetBytes));
      Pets.push_back(ReadStallPet(record));
    }
  }
};

// 23/114: kind, the sold pet's NPC id, an unread byte, the money.
struct TPetSoldFields {
  uint8_t Kind = 0;
  uint16_t NpcId = 0;
  int32_t Money = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    NpcId = m.ReadWord();
    m.Skip(1);
    Money = m.ReadLong();
  }
};

bool PetStallPetOffered(const TFollowNpc& pet, uint8_t slot) {
  // A pet counts as offered once it has a stall price or sits in a cage, so it is already held
  // back while the seller is still preparing the stall.
  return pet.StallPrice != 0 || (TH_PetStallForm != nullptr && TH_PetStallForm->SlotCaged(slot));
}

}  // namespace

void InstallPetStallMessages(TFConnect& connect) {
  connect.RegisterBuilder(kPetStallMajor, kPetStallOpenSub,
                          [](TMessageWriter& m, uint8_t, int32_t) {
                            if (TH_PetStallForm == nullptr) return false;
                            const std::string& name = TH_PetStallForm->NameBox->Text;
                            // The name goes out behind its length in one byte. The number of cages
                            // comes next and must match the entries in GoodsText, which OpenStall
                            // builds from the same cages.
                            m.Byte(static_cast<uint8_t>(name.size())).Bytes(name);
                            m.Byte(static_cast<uint8_t>(TH_PetStallForm->Offered()));
                            m.Bytes(TH_PetStallForm->GoodsText);
                            return true;
                          });
  connect.RegisterBuilder(kPetStallMajor, kPetStallCloseSub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // The window prepares the whole purchase; the builder passes its body on.
  connect.RegisterBuilder(kPetStallMajor, kPetStallBuySub, [](TMessageWriter& m, uint8_t, int32_t) {
    // Request starts with the major and the sub; anything shorter holds no purchase, and substr(2)
    // needs those two bytes to be there.
    if (TH_BuyPetSallForm == nullptr || TH_BuyPetSallForm->Request.size() < 2) return false;
    m.Bytes(std::string_view(TH_BuyPetSallForm->Request).substr(2));
    return true;
  });
  connect.RegisterHandler(
      kPetStallMajor, 113,
      Decoded<TPetStallFields>([](const TMessageContext& context, const TPetStallFields& f) {
        if (Need(context, TH_BuyPetSallForm, "pet buying window"))
          TH_BuyPetSallForm->RevPetStall(f.Owner, f.Pets);
      }));
  connect.RegisterHandler(
      kPetStallMajor, 114,
      Decoded<TPetSoldFields>([](const TMessageContext& context, const TPetSoldFields& f) {
        if (Need(context, TH_PetStallForm, "pet stall window"))
          TH_PetStallForm->RevPetSold(f.Kind, f.NpcId, f.Money);
      }));
}

void InstallPetStall() {
  SetWindowMaker("TTH_PetStallForm", TH_PetStallForm);
  SetWindowMaker("TTH_BuyPetSallForm", TH_BuyPetSallForm);
  FigureMessageNeighbours.PetStallOpened = [] {
    if (TH_PetStallForm != nullptr) TH_PetStallForm->StallOpened();
  };
  // Ends the selling state without sending anything: the cages are emptied and can be filled
  // again.
  FigureMessageNeighbours.RefreshPetStallWindow = [] {
    if (TH_PetStallForm == nullptr) return;
    TH_PetStallForm->StallSent = false;
    TH_PetStallForm->EmptyCages();
  };
  FigureMessageNeighbours.PetBuyWindowSeller = []() -> int32_t {
    // A hidden window counts as no seller and gives 0, although OwnerId keeps its last value.
    return TH_BuyPetSallForm != nullptr && TH_BuyPetSallForm->Visible ? TH_BuyPetSallForm->OwnerId
                                                                      : 0;
  };
  FigureMessageNeighbours.ClosePetBuyWindow = [] {
    if (TH_BuyPetSallForm != nullptr) TH_BuyPetSallForm->Close();
  };
  PetMessageNeighbours.PetInStall = [](uint8_t slot) {
    // The slot is checked against 1 to kPetSlots before the player is asked for the pet.
    const TFollowNpc* pet =
        g_Player != nullptr && slot >= 1 && slot <= kPetSlots ? g_Player->Pet(slot) : nullptr;
    return pet != nullptr && PetStallPetOffered(*pet, slot);
  };
  EquipNeighbours.PetOnSale = [](int32_t petId) {
    if (g_Player == nullptr) return false;
    // This caller knows the pet's id and not its slot, so the slots are searched. A match that is
    // not offered does not end the search.
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* pet = g_Player->Pet(slot);
      if (pet != nullptr && pet->Id == petId &&
          PetStallPetOffered(*pet, static_cast<uint8_t>(slot)))
        return true;
    }
    return false;
  };
}
