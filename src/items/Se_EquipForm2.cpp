/*
 * Runs the character window: the bag grid, the equipment cells and the status of the player or one
 * pet. SyncFromBag copies the bag into the cells, while Draw takes equipment, preview and texts
 * from the figure Shown picks by Page. Drops pass through DropHandler, which hands moves to
 * ThingManage and EquipManage. Ability points are collected in Points, taken off the player's free
 * points at once, and either sent by ConfirmPoints or given back by CancelPoints. DisplayMode (0
 * whole, 1 status only, 2 bag only) decides which parts are laid out and drawn.
 */
#include "items/Se_EquipForm2.h"

#include <algorithm>
#include <optional>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/LookPreviews.h"
#include "items/StatusBars.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TSe_EquipForm2* Se_EquipForm2 = nullptr;

namespace {

constexpr int32_t kWindowWidth = 386;
constexpr int32_t kWindowHeight = 461;
constexpr int32_t kEquipForm2DisplayWidth = 800;
constexpr int32_t kEquipForm2DisplayHeight = 600;
constexpr uint8_t kPointsMajor = 8;
constexpr uint8_t kPointsSub = 1;
constexpr int32_t kEquipForm2NoticeMs = 2000;
constexpr uint8_t kEquipForm2VehicleCategory = 39;

constexpr TPoint kPreviewPlace = {100, 211};
constexpr uint8_t kPreviewPose = 17;
constexpr uint8_t kPreviewSpecialPose = 13;
// The preview figure's place is not given beyond its foot point: a figure's cell above it.
constexpr TRect kPreviewArea = {100 - 30, 211 - 80, 100 + 30, 211};
constexpr uint8_t kLabelAlpha = 200;
constexpr uint16_t kGradeColour = 0xF800;
constexpr TRect kExperienceBar = {44, 305, 44 + 64, 305 + 8};
constexpr uint32_t kTipBorder = 0x0000FF;  // red, a Windows colour value
constexpr uint32_t kTipText = 0xFFFFFF;
constexpr int kTipCount = 16;
// Entry 0 is a filler, so that the index equals the tip number 1 to 6.
constexpr TPoint kSlotLabels[] = {{0, 0},     {84, 113}, {153, 219}, {15, 156},
                                  {150, 159}, {81, 251}, {10, 219}};

// Indexed by equipment slot; the cell of slot 0 is created too but stays hidden.
constexpr TPoint kEquipCellPlaces[] = {{0, 0},     {84, 84},  {147, 186}, {25, 125},
                                       {147, 126}, {84, 220}, {24, 185}};

void EquipForm2Notice(const std::string& text) {
  SystemNotice(text, kEquipForm2NoticeMs);
}

// The mouse's split mode: a drop asks the count box how many units it takes.
bool EquipForm2SplitMode() {
  return Form1 != nullptr &&
         (Form1->MouseMode == 12 || Form1->MouseMode == TForm1::kTargetMouseMode);
}

// A missing picture measures 0, so a bar whose fill is absent gets no length and is not drawn.
int32_t PicWidth(int32_t pic) {
  return CachePicDB != nullptr && pic != -1 ? CachePicDB->GetPicWidth(pic) : 0;
}

int32_t PicHeight(int32_t pic) {
  return CachePicDB != nullptr && pic != -1 ? CachePicDB->GetPicHeight(pic) : 0;
}

// The player and pets that are no mercenaries have a potential level.
bool ShowsPotential(const THuman& figure) {
  if (&figure == g_Player) return true;
  return FNpc == nullptr || FNpc->GetMercenary(static_cast<uint16_t>(figure.Id)) == 0;
}

bool CrossServer() {
  return Ask(ItemWindowNeighbours.CrossServerLine, false);
}

// The class background, the HP, SP and experience bars and the adventure rank of the shown
// figure, from the window's corner `at`.
void DrawStatusPictures(const THuman& figure, TPoint at) {
  if (CachePicDB == nullptr) return;
  static constexpr const char* kClassBackgrounds[] = {
      "", "Bg_Asn", "Bg_Samurai", "Bg_Knight", "Bg_Sage", "Bg_Clergyman", "Bg_Prophet"};
  if (figure.Class >= 1 && figure.Class <= 6) {
    const int32_t pic = CachePicIndex(kClassBackgrounds[figure.Class]);
    if (pic != -1) CachePicDB->DrawPic(pic, at.X + 13, at.Y + 96, true, 0);
  }
  const double ratios[] = {StatusRatio(figure.HP, figure.MaxHP),
                           StatusRatio(figure.SP, figure.MaxSP), ExperienceRatio(figure)};
  for (int bar = 0; bar < 3; ++bar) {
    // Frames are Panel34 to Panel36 and fills Panel31 to Panel33, in the order HP, SP, experience.
    // Rows are 14 pixels apart and the fill sits 2 pixels inside the frame on both axes, so the
    // fills start at 279, 293 and 307.
    const int32_t frame = CachePicIndex("Panel3" + std::to_string(4 + bar));
    if (frame != -1) CachePicDB->DrawPic(frame, at.X + 42, at.Y + 277 + 14 * bar, true, 0);
    const int32_t fill = CachePicIndex("Panel3" + std::to_string(1 + bar));
    const int32_t length = StatusBarLength(PicWidth(fill), ratios[bar]);
    if (fill != -1 && length > 0) {
      DrawPicPiece(fill, Bounds(0, 0, length, PicHeight(fill)), at.X + 44, at.Y + 279 + 14 * bar);
    }
  }
  // Pets stop here: the adventure rank is read from the player's effects alone.
  if (&figure != g_Player) return;
  const uint8_t level = g_Player->Effects.AdventureLevel;
  static constexpr const char* kRankIcons[] = {"", "icon_vip_1", "icon_svip_1", "icon_vvip_1"};
  const int rank = AdventureRank(level);
  if (rank < 1 || rank > 3) return;
  const int32_t icon = CachePicIndex(kRankIcons[rank]);
  if (icon != -1) CachePicDB->DrawPic(icon, at.X + 135, at.Y + 56, true, 0);
  // Only the first rank has a digit strip.
  const int32_t digits = rank == 1 ? CachePicIndex("Num_VVip_1") : -1;
  if (digits == -1) return;
  int32_t x = at.X + 135 + PicWidth(icon);
  for (const char c : std::to_string(level)) {
    const int d = c - '0';
    // The strip holds the digits in the order 1 to 9 and then 0, each 13 pixels wide. Level 10
    // draws frame 0 and then frame 9, which starts at 117.
    const int frame = d == 0 ? 9 : (d - 1) % 10;
    DrawPicPiece(digits, Bounds(13 * frame, 0, 13, 15), x, at.Y + 61);
    x += 13;
  }
}

}  // namespace

// --- ability points ---

int32_t AbilityCap(uint8_t) {
  // The cap table's entries are not known: every potential level's entry is 0.
  return TAbilityPoints::kCapExtra;
}

// Moves one free point into the row's pending count, if base plus pending plus one stays within
// the cap. A base of 20 with 3 pending tests 24. The base value must not include the pending
// points, or they would count twice.
bool TAbilityPoints::Add(int row, int32_t baseValue, uint8_t potentialLevel, int32_t& freePoints) {
  if (row < 1 || row > 5 || freePoints <= 0) return false;
  if (Taken == 0) {
    Buffer.fill(0);
    // The first point of an assignment remembers how many were free, which is what Cancel
    // restores. With 5 free and two spent, Taken is 5 and the free count 3; Cancel puts back 5.
    Taken = static_cast<uint16_t>(std::min<int32_t>(freePoints, UINT16_MAX));
  }
  const int64_t next = int64_t{baseValue} + Buffer[static_cast<size_t>(row)] + 1;
  if (next > AbilityCap(potentialLevel)) return false;
  ++Buffer[static_cast<size_t>(row)];
  --freePoints;
  return true;
}

void TAbilityPoints::Cancel(int32_t& freePoints) {
  if (Taken != 0) freePoints = Taken;
  Reset();
}

// Builds a zero byte, the number of rows that follow, then for each row with points its stat code
// and the amount as four bytes, lowest first. Three points in row 1 alone give 7 bytes: 0, 1, the
// code, 3, 0, 0, 0. Without pending points the result is still 2 bytes long.
std::string TAbilityPoints::Request() const {
  std::string bytes(1, '\0');
  std::string rows;
  uint8_t count = 0;
  for (size_t row = 1; row <= 5; ++row) {
    if (Buffer[row] == 0) continue;
    ++count;
    rows += static_cast<char>(kStatCodes[row]);
    const uint32_t amount = Buffer[row];
    for (int shift = 0; shift < 32; shift += 8) rows += static_cast<char>((amount >> shift) & 0xFF);
  }
  bytes += static_cast<char>(count);
  return bytes + rows;
}

void TAbilityPoints::Reset() {
  Buffer.fill(0);
  Taken = 0;
}

// --- the window ---

TSe_EquipForm2::~TSe_EquipForm2() = default;

TSe_EquipForm2::TSe_EquipForm2() {
  Name = "Form_RoleStatus";
  // Centred on the 800 by 600 display: the corner is at (207, 69).
  SetPicture("Form_RoleStatus_1", (kEquipForm2DisplayWidth - kWindowWidth) / 2,
             (kEquipForm2DisplayHeight - kWindowHeight) / 2, kWindowWidth, kWindowHeight, false, 0,
             0, kWindowWidth, kWindowHeight);
  Width = kWindowWidth;
  Height = kWindowHeight;
  SetHint("物品 [Ctrl+I]"_b5);
  // The window's one picture that lies outside the archives.
  if (CachePicDB != nullptr) CachePicDB->LoadBmpFile("pic\\", "Mixed", false, 0);
  // The bag cells already exist in the base grid, with slot numbers starting at 1; here they only
  // get their role in this window.
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage& cell = *Cells[static_cast<size_t>(slot)];
    cell.Name = "EquipItemImage";
    cell.BagRecordMarks = true;
    cell.NoDropFlag = 1;
    cell.OnRightMouseUpTag = [this](int32_t tag) { CellRightClick(tag); };
  }
  LayoutCells(193, 74);
  SwitchCompareOn();
  // Slot 0 gets a cell as well, so the array index, the tag and the equipment slot are the same
  // number throughout.
  for (int slot = 0; slot <= kEquipSlots; ++slot) {
    auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
    EquipCells[static_cast<size_t>(slot)] = cell;
    cell->SetRole(2, static_cast<uint8_t>(slot));
    cell->Tag = slot;
    cell->SetPosition(kEquipCellPlaces[slot].X, kEquipCellPlaces[slot].Y);
    cell->Width = 32;
    cell->Height = 32;
    cell->SrcW = 32;
    cell->SrcH = 32;
    cell->Visible = slot != 0;
    // Each press re-routes the drag's release to this window's DropHandler.
    cell->OnMouseDown = [this] { OnEquipCellDown(); };
    cell->OnRightMouseUpTag = [this](int32_t tag) { UnequipToFreeSlot(tag); };
  }
  SmallClose = MakePictureButton(*this, "Btn_Close_s_1", 336, 26, 18, 18, [this] { Hide(); });
  CloseButton =
      MakePictureButton(*this, "Btn_Close_1", Width - 56, 423, 56, 20, [this] { Hide(); });
  CloseButton->SetHint("[ESC]");
  PrevButton = MakePictureButton(*this, "Btn_ArrowL_9", 40, 245, 20, 20, [this] { PrevPage(); });
  NextButton = MakePictureButton(*this, "Btn_ArrowR_9", 139, 245, 20, 20, [this] { NextPage(); });
  for (int row = 1; row <= 5; ++row) {
    // The row is captured by value, as each button needs its own number after the loop ends. The
    // arrows stand 16 pixels apart, from 339 for row 1 to 403 for row 5.
    auto* button = MakePictureButton(*this, "Btn_ArrowUp_2", 154, 323 + 16 * row, 9, 11,
                                     [this, row] { AddPoint(row); });
    button->Visible = false;
    PointButtons[static_cast<size_t>(row)] = button;
  }
  ConfirmButton = MakePictureButton(*this, "Btn_Ok_1", Width / 2 - 76, 423, 56, 20,
                                    [this] { ConfirmPoints(); });
  CancelButton = MakePictureButton(*this, "Btn_Cancel_1", Width / 2 + 20, 423, 56, 20,
                                   [this] { CancelPoints(); });
  ConfirmButton->Visible = false;
  CancelButton->Visible = false;
  ModeLeft = MakePictureButton(*this, "Btn_ArrowL_5", 149, 30, 17, 17,
                               [this] { SetDisplayMode(DisplayMode == 0 ? 1 : 0); });
  ModeLeft->SetHint("僅顯示狀態欄"_b5);
  ModeRight = MakePictureButton(*this, "Btn_ArrowR_5", 222, 30, 17, 17,
                                [this] { SetDisplayMode(DisplayMode == 0 ? 2 : 0); });
  ModeRight->SetHint("僅顯示物品欄"_b5);
  ExpressButton =
      MakePictureButton(*this, "Btn_Express_1", 74, 143, 56, 20, [this] { OpenExpress(); });
  ExpressButton->Visible = false;
  PotentialButton = MakePictureButton(*this, "Btn_Potential_1", 126, 88, 43, 20, nullptr);
  GoldPic = CachePicIndex("Icon_Gold_1");
  ElementPanel = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  ElementPanel->SetPosition(19, 56);
  ElementPanel->SetSize(25, 25);
  // The preview is a figure of its own, so its pose and place can be set without touching the
  // figure in the world.
  Preview = std::make_unique<THuman>(-2);
}

int TSe_EquipForm2::PetCount() const {
  if (g_Player == nullptr) return 0;
  int count = 0;
  for (int slot = 1; slot <= 4; ++slot) {
    const TFollowNpc* pet = g_Player->Pet(slot);
    count += pet != nullptr && pet->Present != 0 ? 1 : 0;
  }
  return count;
}

// Falls back to the player when the page's key no longer leads to a pet, so the result is null
// only without a player. Callers tell a pet from the player by comparing with g_Player.
THuman* TSe_EquipForm2::Shown() const {
  if (g_Player == nullptr) return nullptr;
  if (Page != 0) {
    if (THuman* pet = g_Player->Pet(g_Player->PetSlotByKey(Page))) return pet;
  }
  return g_Player;
}

void TSe_EquipForm2::SelectPage(uint8_t APage) {
  Page = APage;
  const bool havePet =
      g_Player != nullptr && Page != 0 && g_Player->Pet(g_Player->PetSlotByKey(Page)) != nullptr;
  // A page without a pet becomes the player's page, so a stale key is not kept.
  if (!havePet) Page = 0;
  if (IsFighting(g_Player)) BrowsePage = Page;
}

void TSe_EquipForm2::ForgetPet(uint8_t key) {
  if (key == 0) return;
  for (uint8_t* page : {&Page, &BrowsePage}) {
    // Later pets move down one key. When key 2 leaves, page 3 becomes 2 and page 2 becomes 1,
    // while page 1 stays. As key 0 was turned away above, a page of 0 is never lowered and cannot
    // wrap to 255.
    if (*page >= key) --*page;
  }
}

// Steps through the player's page 0 and the pets and wraps round: with two pets 0, 1, 2, 0. In a
// fight only BrowsePage moves and Page keeps its value, so Shown keeps giving the same figure.
void TSe_EquipForm2::NextPage() {
  if (SelectMode == 1) return;
  // The list the arrow steps through in this mode is not known: it holds no pet.
  if (SelectMode == 2) return;
  const int pets = PetCount();
  if (IsFighting(g_Player)) {
    BrowsePage = BrowsePage + 1 > pets ? 0 : static_cast<uint8_t>(BrowsePage + 1);
    return;
  }
  SelectPage(Page + 1 > pets ? 0 : static_cast<uint8_t>(Page + 1));
}

// The same ring backwards, where page 0 goes to the last pet.
void TSe_EquipForm2::PrevPage() {
  const int pets = PetCount();
  if (IsFighting(g_Player)) {
    BrowsePage =
        BrowsePage == 0 ? static_cast<uint8_t>(pets) : static_cast<uint8_t>(BrowsePage - 1);
    return;
  }
  SelectPage(Page == 0 ? static_cast<uint8_t>(pets) : static_cast<uint8_t>(Page - 1));
}

void TSe_EquipForm2::Show() {
  TRe_ItemGridForm::Show();
  SelectPage(0);
  // Hide has already returned unsent points, so opening only has to clear the buffer and the two
  // buttons.
  ResetPoints();
}

void TSe_EquipForm2::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  // Click judges where the button went down, not where it was released, so the place is stored
  // before the base class handles the press.
  PressedAt = {X, Y};
  TRe_ItemGridForm::MouseDown(Shift, X, Y);
}

void TSe_EquipForm2::Click() {
  TRe_ItemGridForm::Click();
  if (Form1 == nullptr || Form1->MouseMode != TForm1::kHoldingMouseMode || DisplayMode == 2) return;
  const TPoint at = GetScreenPos();
  // The press is in screen coordinates and the preview area in window coordinates, hence the
  // subtraction of the window's corner.
  if (!PointInRectInclusive({PressedAt.X - at.X, PressedAt.Y - at.Y}, kPreviewArea)) return;
  const THuman* shown = Shown();
  if (shown == nullptr) return;
  if (shown == g_Player) return Call(EquipNeighbours.UseHeldOnSelf);
  // The shown pet becomes the human manager's current pet, which the use aims at.
  if (g_HumManage != nullptr) g_HumManage->Selected.Index = g_Player->PetSlotByKey(Page);
  Call(EquipNeighbours.UseHeldOnPet);
}

void TSe_EquipForm2::Hide() {
  TRe_ItemGridForm::Hide();
  // Points not yet confirmed go back to the player, so closing the window cannot swallow them.
  if (Points.Assigning()) CancelPoints();
}

// Collects the texts with window-relative places and draws nothing itself; Draw adds the corner
// and picks the colour. Bag-only mode and a missing figure give an empty list.
std::vector<TSe_EquipForm2::TPlacedText> TSe_EquipForm2::StatusTexts() const {
  std::vector<TPlacedText> texts;
  const THuman* figure = Shown();
  if (figure == nullptr || DisplayMode == 2) return texts;
  texts.push_back({49, 61, figure->Name});
  texts.push_back({100, 273, std::to_string(figure->HP) + "/" + std::to_string(figure->MaxHP)});
  texts.push_back({100, 287, std::to_string(figure->SP) + "/" + std::to_string(figure->MaxSP)});
  texts.push_back({100, 301, std::to_string(ExperiencePercent(*figure)) + "%"});
  if (figure == g_Player) texts.push_back({45, 318, std::to_string(g_Player->Money)});
  if (figure != g_Player && g_Player != nullptr) {
    // The loyalty of the pet of the browsed page in a fight, else of the shown page.
    const uint8_t key = IsFighting(g_Player) ? BrowsePage : Page;
    if (const TFollowNpc* pet = g_Player->Pet(g_Player->PetSlotByKey(key))) {
      texts.push_back({63, 317, std::to_string(pet->Friendliness)});
    }
  }
  texts.push_back({160, 317, std::to_string(figure->FreePoints)});
  if (ShowsPotential(*figure)) texts.push_back({172, 90, std::to_string(figure->PotentialLevel)});
  if (figure == g_Player && Points.Assigning()) {
    // The five arrows are switched together, so the first stands for all. While they show, the
    // pending number goes to their right at 164; once the free points are spent and the arrows are
    // gone it moves to 156 with a plus sign.
    const bool buttons = PointButtons[1]->Visible;
    for (int row = 1; row <= 5; ++row) {
      const uint16_t pending = Points.Buffer[static_cast<size_t>(row)];
      if (pending == 0) continue;
      const int32_t y = 321 + 16 * row;
      texts.push_back(buttons ? TPlacedText{164, y, std::to_string(pending)}
                              : TPlacedText{156, y, "+" + std::to_string(pending)});
    }
  }
  // Rows 1..5: the base stat and its derived value (attack, defense, magic attack, magic
  // defense, dexterity).
  static constexpr uint8_t kDerived[] = {
      0, kAttrAttack, kAttrDefense, kAttrMagicAttack, kAttrMagicDefense, kAttrDexterity};
  const bool player = figure == g_Player;
  for (int row = 1; row <= 5; ++row) {
    const int32_t y = 321 + 16 * row;
    const bool red = player && GradedRow(figure->StatGrades, row);
    texts.push_back(
        {130, y,
         std::to_string(figure->GetAttr(TAbilityPoints::kStatCodes[static_cast<size_t>(row)])),
         red});
    const int32_t value = figure->GetAttr(kDerived[row]);
    const int32_t bonus = figure->UpgradeBonus[static_cast<size_t>(row)];
    // The player's value is split to show the upgrade's share: 50 with a bonus of 10 reads 40+10.
    // The value already contains the bonus, so it is subtracted, not added. A bonus that reaches
    // the whole value leaves the plain number.
    const bool split = player && bonus != 0 && bonus < value;
    texts.push_back({44, y,
                     split ? std::to_string(value - bonus) + "+" + std::to_string(bonus)
                           : std::to_string(value),
                     red});
  }
  return texts;
}

bool TSe_EquipForm2::GradedRow(uint32_t grades, int row) {
  if (row < 1 || row > 5) return false;
  // Each row has four bits, beginning at bit 12 for row 1 and ending at bit 28 for row 5. Grades
  // of 0x1000 give row 1 the grade 1, and 0x20000 gives row 2 the grade 2.
  const uint32_t grade = grades >> (4 * (row + 2)) & 0xF;
  // The grade table: 300 for grade 1 and 150 for grade 2 of rows 1 to 4, nothing else.
  return row <= 4 && (grade == 1 || grade == 2);
}

void TSe_EquipForm2::Draw() {
  TRe_ItemGridForm::Draw();
  const THuman* shown = Shown();
  // Decided before the early return, so the button also disappears when only the bag is shown.
  ExpressButton->Visible = DisplayMode != 2 && shown != nullptr && CanExpress(*shown);
  if (DisplayMode == 2) return;
  RefreshEquipCells();
  const TPoint at = GetScreenPos();
  if (const THuman* figure = Shown()) {
    DrawStatusPictures(*figure, at);
    Call(EquipNeighbours.DrawLevelDigits, figure->Level, TPoint{at.X + 20, at.Y + 88});
    if (figure == g_Player) {
      Call(EquipNeighbours.DrawCareerIcon, figure->Class, TPoint{at.X + 23, at.Y + 107});
    } else {
      Call(EquipNeighbours.DrawRebirthMark, static_cast<uint8_t>(figure->Rebirth != 0 ? 1 : 0),
           TPoint{at.X + 23, at.Y + 107});
    }
  }
  // Assign in RefreshPreview copies the shown figure, so the window's own place is written after
  // it and before the figure is drawn.
  RefreshPreview();
  Preview->PosX = Preview->ScreenX = at.X + kPreviewPlace.X;
  Preview->PosY = Preview->ScreenY = at.Y + kPreviewPlace.Y;
  if (shown != nullptr) DrawHumanLook(*Preview);
  // A caged pet shows the cage in place of its element.
  const bool caged = shown != nullptr && shown != g_Player && shown->CageState == 2;
  ElementPanel->Visible = shown != nullptr && !caged;
  // The panel's tag remembers the element last set, so the panel is rebuilt only when the shown
  // element changes, not on every frame.
  if (shown != nullptr && !caged && ElementPanel->Tag != shown->Element) {
    ElementPanel->Tag = shown->Element;
    ElementPanel->SetElement(shown->Element, -1, -1, -1, -1, "", -1, false);
  }
  if (caged && CachePicDB != nullptr) {
    const int32_t cage = CachePicIndex("Icon_PetInCage");
    if (cage != -1) CachePicDB->DrawPic(cage, at.X + 15, at.Y + 52, true, 0);
  }
  if (Shown() == g_Player && g_Player != nullptr && GoldPic != -1 && CachePicDB != nullptr) {
    CachePicDB->DrawPic(GoldPic, at.X + 14, at.Y + 318, true, 0);
  }
  const bool onPlayer = shown != nullptr && shown == g_Player;
  // Decided afresh on every draw from the current free points, so the arrows follow a page change
  // or a new level without further calls.
  ShowPointButtons(onPlayer && !CrossServer() && g_Player->FreePoints > 0);
  PotentialButton->Visible = shown != nullptr && ShowsPotential(*shown);
  if (CachePicDB != nullptr && shown != nullptr && !onPlayer) {
    const int32_t faith = CachePicIndex("Icon_Faith_1");
    if (faith != -1) CachePicDB->DrawPic(faith, at.X + 16, at.Y + 319, true, 0);
  }
  if (onPlayer && BlinkOn && !CrossServer()) {
    const int32_t marker = CachePicIndex("Btn_Point_1");
    if (marker != -1) {
      const int32_t side = PicWidth(marker);
      // The strip's square frames lie one below the other. BlinkFrame counts from 1, so frame 3 of
      // a 16-pixel strip starts at 32.
      DrawPicPiece(marker, Bounds(0, side * (BlinkFrame - 1), side, side), at.X + 123, at.Y + 319);
    }
  }
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  TTextStyle style;
  style.Foreground = TextColor;
  // Drawn last, so the numbers lie over the bars and icons.
  for (const TPlacedText& text : StatusTexts()) {
    TTextStyle textStyle = style;
    if (text.Red) textStyle.Foreground = kGradeColour;
    DrawText(*surface, at.X + text.X, at.Y + text.Y, text.Text, textStyle);
  }
}

void TSe_EquipForm2::RefreshPreview() {
  const THuman* shown = Shown();
  if (shown == nullptr) return;
  // Copied anew on each draw, so a change of equipment or page shows at once. The pose is written
  // afterwards, as the copy could otherwise overwrite it.
  Preview->Assign(*shown);
  uint8_t pose = kPreviewPose;
  if (shown == g_Player) {
    const uint8_t kind = AccountKindOfId(g_Player->Id);
    if (kind >= 105 && kind <= 110) pose = kPreviewSpecialPose;
  } else if (shown->Id == 31202 || shown->Id == 34030) {
    pose = kPreviewSpecialPose;
  }
  Preview->Frame = pose;
}

// Tips 1 to 6 are the equipment labels, 7 to 11 the column of base stats, 12 to 16 the column of
// derived values. Tip 9 lies at y 337 + 32 = 369, the same height at which StatusTexts puts row 3.
// Other numbers give an empty rectangle.
TRect TSe_EquipForm2::TipRect(int tip) {
  if (tip >= 1 && tip <= 6) return Bounds(kSlotLabels[tip].X, kSlotLabels[tip].Y, 50, 13);
  if (tip >= 7 && tip <= 11) return Bounds(102, 337 + 16 * (tip - 7), 27, 15);
  if (tip >= 12 && tip <= kTipCount) return Bounds(16, 337 + 16 * (tip - 12), 27, 15);
  return {};
}

int TSe_EquipForm2::TipAt(TPoint inWindow) {
  for (int tip = 1; tip <= kTipCount; ++tip) {
    // The test includes the far edges. The stat labels are 15 high and 16 apart, so one ends at
    // 352 where the next begins at 353 and no point hits two of them.
    if (PointInRectInclusive(inWindow, TipRect(tip))) return tip;
  }
  return 0;
}

std::string TSe_EquipForm2::TipText(int tip) {
  // The index is the tip number. The first and last texts have no rectangle in TipRect, so
  // hovering never brings them up.
  static const std::string kTips[] = {
      "等級"_b5,     "頭部"_b5,   "身體"_b5,       "武器"_b5,       "腕部"_b5, "腳"_b5,
      "特殊物品"_b5, "力量"_b5,   "體質"_b5,       "智力"_b5,       "智慧"_b5, "敏捷"_b5,
      "攻擊力"_b5,   "防禦力"_b5, "魔法攻擊力"_b5, "魔法防禦力"_b5, "靈巧"_b5, "生命力"_b5};
  return tip >= 0 && tip < static_cast<int>(std::size(kTips)) ? kTips[tip] : std::string();
}

std::string TSe_EquipForm2::NameLabelText() const {
  const THuman* shown = Shown();
  if (shown == nullptr) return {};
  return shown == g_Player ? "角色資訊"_b5 : shown->Name;
}

TRect TSe_EquipForm2::NameLabelRect(TPoint mouse, const std::string& text) {
  // Counted in bytes: a Big5 character has two and takes 16 pixels. The player's label of four
  // characters is 8 * 8 + 7 = 71 wide.
  const int32_t width = 8 * static_cast<int32_t>(text.size()) + 7;
  constexpr int32_t kHeight = 23;
  int32_t left = std::max(2, mouse.X - width / 2);
  left = std::min(left, kEquipForm2DisplayWidth - 2 - width);
  int32_t top = mouse.Y - 23 - kHeight;
  // A label that would leave the top goes below the mouse instead: with the mouse at y 30 the top
  // is 30 - 46 = -16, and adding 50 gives 34.
  if (top < 0) top += 50;
  return Bounds(left, top, width, kHeight);
}

std::string TSe_EquipForm2::ExperienceTip() const {
  const THuman* shown = Shown();
  if (shown == nullptr) return {};
  const TExperienceParts parts = ExperienceParts(*shown);
  return "Exp: " + std::to_string(parts.Into) + "/" + std::to_string(parts.Next);
}

// Starts the marker when the player's page is shown and points are free, and stops it when either
// ends. The start time is taken only at the change, so calling this on every frame does not
// restart the cycle.
void TSe_EquipForm2::StepBlink(uint32_t now) {
  const bool points = Page == 0 && g_Player != nullptr && g_Player->FreePoints > 0;
  if (points && !BlinkOn) {
    BlinkOn = true;
    BlinkSince = now;
    BlinkFrame = 1;
  } else if (!points && BlinkOn) {
    BlinkOn = false;
  }
  if (BlinkOn)
    BlinkFrame = static_cast<uint8_t>(1 + platform::TickElapsed(now, BlinkSince) / 200 % 3);
}

void TSe_EquipForm2::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Stepped before the base class renders, so a marker drawn in this pass uses the current frame.
  StepBlink(platform::GetClock().GetTickCount());
  TRe_ItemGridForm::Render(Input);
  HoverTip = 0;
  ExperienceTipShown = false;
  NameLabelShown = false;
  // Visible is tested again because handling the input in the base class can have closed the
  // window.
  if (!Visible || DisplayMode == 2) return;
  const TPoint at = GetScreenPos();
  const TPoint mouse = Input.GetMousePos();
  const TPoint inWindow{mouse.X - at.X, mouse.Y - at.Y};
  // Tips appear only while the window itself holds the mouse, not when a cell or button on it
  // does.
  if (Input.FStopObject == this) {
    HoverTip = TipAt(inWindow);
    if (HoverTip != 0) {
      const TRect rect = TipRect(HoverTip);
      DrawTipBox(at.X + rect.Right, at.Y + rect.Top, TipText(HoverTip), kTipText, 0, kTipBorder);
    }
  }
  if (Input.FStopObject == this && PointInRectInclusive(inWindow, kPreviewArea)) {
    const std::string text = NameLabelText();
    Twb_MemSur* surface = DrawableBackSurface();
    if (!text.empty() && surface != nullptr) {
      NameLabelShown = true;
      const TRect box = NameLabelRect(mouse, text);
      AlphaFillRect(*surface, box, 0, kLabelAlpha);
      CanvasRectangle(*surface, false, box, kTipText, 1, std::nullopt);
      TTextStyle style;
      DrawText(*surface, box.Left + 4, box.Top + 4, text, style);
    }
  }
  if (PointInRectInclusive(inWindow, kExperienceBar)) {
    ExperienceTipShown = true;
    const std::string text = ExperienceTip();
    DrawTextBox(mouse.X, mouse.Y - 23, text, static_cast<uint8_t>(text.size()), 17, kTipText, 0,
                kTipText);
  }
}

void TSe_EquipForm2::ToggleVisible() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

// Lays out the parts for the current mode. It reads DisplayMode and Width, so both have to be set
// before the call. In each reduced mode one of the two arrows remains, and its click leads back to
// the whole window.
void TSe_EquipForm2::PlaceModeParts() {
  const bool bagOnly = DisplayMode == 2;
  const bool statusOnly = DisplayMode == 1;
  CloseButton->Left = (Width - CloseButton->Width) / 2;
  // Begins at 1, so the hidden cell of slot 0 is not brought up.
  for (int slot = 1; slot <= kEquipSlots; ++slot)
    EquipCells[static_cast<size_t>(slot)]->Visible = !bagOnly;
  PrevButton->Visible = !bagOnly;
  NextButton->Visible = !bagOnly;
  if (bagOnly) {
    SmallClose->Left = 159;
    ModeLeft->Left = 60;
    ModeLeft->Visible = true;
    ModeLeft->SetHint("顯示完整表單"_b5);
    ModeRight->Visible = false;
    for (int row = 1; row <= 5; ++row) PointButtons[static_cast<size_t>(row)]->Visible = false;
    ConfirmButton->Visible = false;
    CancelButton->Visible = false;
    // The bag cells move to the left edge, as the status half is gone; the whole window puts them
    // back at 193.
    LayoutCells(19, 74);
  } else if (statusOnly) {
    SmallClose->Left = 157;
    ModeRight->Left = 125;
    ModeRight->Visible = true;
    ModeRight->SetHint("顯示完整表單"_b5);
    ModeLeft->Visible = false;
    ConfirmButton->Left = Width / 2 - ConfirmButton->Width - 10;
    CancelButton->Left = Width / 2 + 10;
  } else {
    SmallClose->Left = 336;
    ModeLeft->Left = 149;
    ModeLeft->Visible = true;
    ModeLeft->SetHint("僅顯示狀態欄"_b5);
    ModeRight->Left = 222;
    ModeRight->Visible = true;
    ModeRight->SetHint("僅顯示物品欄"_b5);
    ConfirmButton->Left = Width / 2 - 76;
    CancelButton->Left = Width / 2 + 20;
    LayoutCells(193, 74);
  }
}

void TSe_EquipForm2::SetDisplayMode(uint8_t Mode) {
  if (Mode > 2 || Mode == DisplayMode) return;
  const uint8_t old = DisplayMode;
  // Taken before the width changes, because the bag is the right half and has to stay where it is.
  // A window at 207 with width 386 ends at 593; shrunk to 190 it moves to 403.
  const int32_t right = Left + Width;
  const std::string picture = "Form_RoleStatus_" + std::to_string(Mode + 1);
  const int32_t pic = CachePicIndex(picture);
  PicIndex = pic;
  SrcX = 0;
  SrcY = 0;
  if (pic != -1 && CachePicDB != nullptr) {
    Width = CachePicDB->GetPicWidth(pic);
    Height = CachePicDB->GetPicHeight(pic);
  }
  SrcW = Width;
  SrcH = Height;
  DisplayMode = Mode;
  if (Mode == 2 || old == 2) Left = right - Width;
  // Bag-only mode hides the confirm and cancel buttons, so an unfinished assignment is ended and
  // its points returned.
  if (Mode == 2 && Points.Assigning()) CancelPoints();
  const TPoint limit = ScreenLimit();
  // INT32_MAX means no limit was given; the design width of 800 then keeps the window on the
  // screen.
  const int32_t screenWidth = limit.X == INT32_MAX ? kEquipForm2DisplayWidth : limit.X;
  // The lower bound is applied last, so a window wider than the screen keeps its left edge
  // visible.
  Left = std::max(0, std::min(Left, screenWidth - Width));
  PlaceModeParts();
}

void TSe_EquipForm2::OnEquipCellDown() {
  if (DragItem == nullptr) return;
  // The release is handled after this press returns, so the handler is stored on the drag object
  // and not called here.
  DragItem->OnRelease = [this](TSe_DragItem& drag, TSe_GrBasic* target) {
    DropHandler(drag, target);
  };
  DragItem->OverlayMode = 0;
}

// The bag cells' drops follow the grid windows' rules.
void TSe_EquipForm2::DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) {
  TRe_ItemGridForm::DropOnGrid(Drag, Target);
}

void TSe_EquipForm2::BagToBag(TSe_DragItem& Drag, const TCY_EquipImage& Source,
                              const TCY_EquipImage& Target) {
  if (PlayerStores == nullptr) return;
  const int from = Source.Tag;
  // An item may be held by any of its cells, so the grabbed row and column are taken off to find
  // where its first cell lands. Dropped on cell 18 while held one row down and one column right,
  // the head is 18 - 5 - 1 = 12.
  const int newHead = Target.Tag - 5 * (Drag.GrabY / kPitch) - Drag.GrabX / kPitch;
  if (newHead == from || !TThingStore<kBagSlots>::Holds(from)) return;
  const uint16_t itemId = PlayerStores->Bag[from].ItemId;
  const TThing& target = PlayerStores->Bag[Target.Tag];
  // Only an empty cell or one with the same item accepts the drop; two different items are not
  // swapped.
  if (!target.IsEmpty() && target.ItemId != itemId) return;
  // The count box takes over the move here, so the fit test below applies only to moving the whole
  // slot.
  if (EquipForm2SplitMode()) {
    if (CY_ThrowThingNumMenu != nullptr && TThingStore<kBagSlots>::Holds(newHead)) {
      CY_ThrowThingNumMenu->OpenMoveInBag(static_cast<uint8_t>(from),
                                          static_cast<uint8_t>(newHead));
    }
    return;
  }
  // A head before the first cell is refused before the grid is asked.
  if (newHead < 1 || Grid.FitsAt(newHead, itemId, 1, from) == 0) return;
  if (ThingManage != nullptr) ThingManage->MoveItem(from, 1, false, newHead);
  PlayerStores->BagChanged = true;
  if (Form1 != nullptr) Form1->SetupMouse(0);
  if (SelectMode == 1) MovedFlag = true;
}

// Asks the neighbours in turn whether the widget is theirs, and the first one to answer with a
// number ends the search. Hot keys and use-item units take only bag items, yet a piece of
// equipment dropped there still stops the search; the auto-play key takes both kinds.
void TSe_EquipForm2::DropOnOtherWidget(const TCY_EquipImage& Source, const TSe_GrBasic& Target) {
  auto& n = ItemRuleNeighbours;
  const bool fromBag = Source.Role == 1;
  const uint16_t itemId = Source.ItemId;
  if (const int hotKey = Ask(n.HotKeySlotOf, 0, &Target); hotKey != 0) {
    if (fromBag) Call(n.HotKeyPutItem, hotKey, itemId);
    return;
  }
  if (const int key = Ask(n.AutoPlayKeyOf, 0, &Target); key != 0) {
    Call(n.AutoPlaySetItem, key, itemId);
    return;
  }
  if (const int unit = Ask(n.AutoPlayUnitOf, 0, &Target); unit != 0) {
    if (fromBag) Call(n.AutoPlaySetUseItem, unit, itemId);
    return;
  }
  if (Source.Role != 2) return;
  // An equipment piece is not handed to the repair, material or crystal-removal windows.
  if (Ask(n.IsRepairTarget, false, &Target)) {
    SystemNotice("此物無法放置"_b5, 1500);
  } else if (Ask(n.IsMaterialQueryTarget, false, &Target)) {
    SystemNotice("此物無法放置"_b5, 2000);
  } else if (Ask(n.IsPlierTarget, false, &Target)) {
    SystemNotice("此物無法放置"_b5, 1500);
  }
}

// Sorts a drop by where it began and ended: bag to bag moves, bag to equipment equips, equipment
// to bag takes off into the cell it was dropped on. Another widget goes to DropOnOtherWidget. No
// widget at all means the item is thrown away, where a bag item in split mode first asks for a
// count.
void TSe_EquipForm2::DropHandler(TSe_DragItem& Drag, TSe_GrBasic* Target) {
  auto* source = dynamic_cast<TCY_EquipImage*>(Drag.Source.get());
  if (Visible && source != nullptr) {
    if (auto* cell = dynamic_cast<TCY_EquipImage*>(Target)) {
      if (source->Role == 1 && cell->Role == 1) {
        BagToBag(Drag, *source, *cell);
      } else if (source->Role == 1 && cell->Role == 2) {
        if (EquipManage != nullptr) EquipManage->EquipFromBag(source->Tag);
      } else if (source->Role == 2 && cell->Role == 1) {
        if (EquipManage != nullptr) EquipManage->Unequip(source->Role2, cell->Tag);
      }
    } else if (Target != nullptr) {
      DropOnOtherWidget(*source, *Target);
    } else if (Target == nullptr) {
      if (source->Role == 1 && PlayerStores != nullptr &&
          TThingStore<kBagSlots>::Holds(source->Tag)) {
        if (EquipForm2SplitMode()) {
          if (CY_ThrowThingNumMenu != nullptr) {
            CY_ThrowThingNumMenu->OpenDrop(static_cast<uint8_t>(source->Tag));
          }
        } else if (!IsFighting(g_Player) && ThingManage != nullptr) {
          ThingManage->DropItem(source->Tag, PlayerStores->Bag[source->Tag].Count, true);
        }
      } else if (source->Role == 2 && EquipManage != nullptr) {
        EquipManage->DiscardEquipped(source->Role2);
      }
    }
  }
  // Reached on every path, also when the window is hidden or the source is no item cell, so a
  // finished drag does not keep pointing at its source.
  Drag.Source = nullptr;
}

void TSe_EquipForm2::UnequipToFreeSlot(int Slot) {
  if (Slot < 1 || Slot > kEquipSlots) return;
  const TCY_EquipImage& cell = *EquipCells[static_cast<size_t>(Slot)];
  if (cell.Role != 2 || ThingManage == nullptr || EquipManage == nullptr) return;
  // A slot of 0 means the bag has no room of the item's size, and the piece stays on.
  const int bagSlot = ThingManage->FindFreeGridSlot(cell.ItemId);
  if (bagSlot != 0) EquipManage->Unequip(Slot, bagSlot);
}

// Clears the marks and the record of occupied cells, but not the pictures. The grid counts as
// empty until SyncFromBag places the items again.
void TSe_EquipForm2::ResetSelections() {
  for (int slot = 1; slot <= kCells; ++slot) Cells[static_cast<size_t>(slot)]->ClearMarks();
  Grid.Clear();
}

namespace {

// A bag slot the utensil stall may offer.
bool OffersLargeItem(int slot) {
  if (PlayerStores == nullptr || FItem == nullptr || !TThingStore<kBagSlots>::Holds(slot))
    return false;
  const TThing& thing = PlayerStores->Bag[slot];
  if (thing.ItemId == 0 || thing.Count == 0 || thing.UtensilStallMark != 0) return false;
  const uint16_t index = FItem->IndexOfId(thing.ItemId);
  if (index == 0) return false;
  constexpr uint16_t kNoTransferFlag = 0x02;
  if ((FItem->GetFlags(thing.ItemId) & kNoTransferFlag) != 0) return false;
  if (ThingManage != nullptr && !ThingManage->IsSlotFree(slot)) return false;
  if (PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode != 0) return false;
  const TItemRecord record = FItem->Record(index);
  // Large means more than one cell: a 1 by 2 item qualifies, while a 1 by 1 item does so only as a
  // vehicle.
  return record.Width * record.Height > 1 || FItem->IsVehicleItem(thing.ItemId);
}

}  // namespace

// Searches after the given slot, so 0 starts at the first one and the last result can be passed in
// to go on. It does not wrap; 0 means there is none left.
int TSe_EquipForm2::NextLargeItemSlot(int from) {
  for (int slot = std::max(from, 0) + 1; slot <= kBagSlots; ++slot)
    if (OffersLargeItem(slot)) return slot;
  return 0;
}

// Searches before the given slot. A start beyond the bag is pulled back to one past the end, so
// the last slot is still looked at.
int TSe_EquipForm2::PrevLargeItemSlot(int from) {
  for (int slot = std::min(from, kBagSlots + 1) - 1; slot >= 1; --slot)
    if (OffersLargeItem(slot)) return slot;
  return 0;
}

void TSe_EquipForm2::ClearEquipCell(int Slot, int32_t Pic) {
  if (Slot < 0 || Slot > kEquipSlots) return;
  // Only the picture changes. The cell keeps its item id, and RefreshEquipCells sets the picture
  // of slots 1 to 6 again at the next draw of the status half.
  EquipCells[static_cast<size_t>(Slot)]->PicIndex = Pic;
}

void TSe_EquipForm2::RefreshEquipCells() {
  const THuman* figure = Shown();
  if (figure == nullptr) return;
  for (int slot = 1; slot <= kEquipSlots; ++slot) {
    const TEquip& equip = figure->Equip[static_cast<size_t>(slot)];
    TCY_EquipImage& cell = *EquipCells[static_cast<size_t>(slot)];
    cell.PicIndex = equip.ItemId != 0 ? equip.PicIndex : -1;
    cell.Hint = equip.GetName();
    // UnequipToFreeSlot later reads the id from the cell to find room of the right size, so it has
    // to be kept in step with the picture.
    cell.ItemId = equip.ItemId;
    cell.TakeAttributes(AttributesOf(equip));
  }
}

void TSe_EquipForm2::SyncFromBag() {
  if (PlayerStores == nullptr) return;
  // Occupied cells are rebuilt from nothing; without this, items that moved away would still block
  // their old places.
  Grid.Clear();
  for (int slot = 1; slot <= kCells; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    TCY_EquipImage& cell = *Cells[static_cast<size_t>(slot)];
    if (thing.ItemId == 0 || thing.Count == 0) {
      cell.PicIndex = -1;
      cell.Hint.clear();
      cell.ItemId = 0;
      cell.Count = 0;
      cell.VehicleWear = 0;
      cell.VehicleFuel = 0;
      // A larger item may have stretched this cell before, so an empty one returns to a single
      // place.
      cell.Width = 32;
      cell.Height = 32;
      continue;
    }
    int32_t pic = thing.IconIndex;
    // An item with a borrowed look shows that look's icon, even when it has an icon of its own.
    if (FItem != nullptr && (thing.LookItemId != 0 || pic == -1)) {
      pic = FItem->GetIconIndex(thing.LookItemId != 0 ? thing.LookItemId : thing.ItemId);
    }
    // A size beyond the grid (a bad item table) keeps the cell inside the bag.
    const TRE_ItemGrid::Size size = Grid.GetItemSize(thing.ItemId);
    cell.PicIndex = pic;
    // Places are 34 pixels apart with a 2-pixel gap, so an item two wide measures 34 * 2 - 2 = 66.
    // The clamps hold it to five columns and ten rows.
    cell.Width = 34 * std::clamp(size.Width, 1, 5) - 2;
    cell.Height = 34 * std::clamp(size.Height, 1, 10) - 2;
    cell.Hint = thing.GetName();
    cell.ItemId = thing.ItemId;
    cell.TakeAttributes(AttributesOf(thing));
    // A vehicle's gauges show the bag slot's own wear and its second value.
    const bool vehicle =
        FItem != nullptr && FItem->GetCategory(thing.ItemId) == kEquipForm2VehicleCategory;
    cell.VehicleWear = vehicle ? static_cast<int32_t>(thing.Attr6) : 0;
    cell.VehicleFuel = vehicle ? thing.Attr8 : 0;
    cell.Count = thing.Count;
    // PlaceItem gets a copy, so whatever it does with the slot number cannot disturb the loop.
    int at = slot;
    Grid.PlaceItem(thing.ItemId, thing.Count, at);
  }
  // Runs last, when the cells and the grid already match the bag.
  TRe_ItemGridForm::SyncFromBag();
}

void TSe_EquipForm2::ShowPointButtons(bool Flag) {
  for (int row = 1; row <= 5; ++row) PointButtons[static_cast<size_t>(row)]->Visible = Flag;
}

void TSe_EquipForm2::AddPoint(int Row) {
  if (IsFighting(g_Player)) {
    EquipForm2Notice("戰鬥中不得調整能力點數"_b5);
    return;
  }
  if (g_Player == nullptr || Page != 0 || g_Player->FreePoints <= 0) return;
  const bool first = !Points.Assigning();
  // The attribute does not contain pending points, which live only in the buffer; Add counts them
  // on top itself.
  const int32_t base = g_Player->GetAttr(TAbilityPoints::kStatCodes[static_cast<size_t>(Row)]);
  Points.Add(Row, base, g_Player->PotentialLevel, g_Player->FreePoints);
  // The first point swaps the close button for confirm and cancel, so the assignment has to be
  // settled by one of them or by hiding the window.
  if (first && Points.Assigning()) {
    CloseButton->Visible = false;
    ConfirmButton->Visible = true;
    CancelButton->Visible = true;
  }
  if (g_Player->FreePoints <= 0) ShowPointButtons(false);
}

void TSe_EquipForm2::CancelPoints() {
  // Puts back the free count remembered at the first point. The Reset after it also empties the
  // buffer when there is no player.
  if (g_Player != nullptr) Points.Cancel(g_Player->FreePoints);
  Points.Reset();
  ConfirmButton->Visible = false;
  CancelButton->Visible = false;
  CloseButton->Visible = true;
}

void TSe_EquipForm2::ConfirmPoints() {
  ConfirmButton->Visible = false;
  CancelButton->Visible = false;
  CloseButton->Visible = true;
  if (IsFighting(g_Player)) {
    EquipForm2Notice("戰鬥中不得調整能力點數"_b5);
    // Points begun before the fight are returned, not sent.
    CancelPoints();
    return;
  }
  // The 8/1 builder copies this string while the message is made, so it has to be filled before
  // SedMessage.
  PointRequest = Points.Request();
  if (FConnect != nullptr) FConnect->SedMessage(kPointsMajor, kPointsSub, 0);
  // Reset and not Cancel: the points have been sent, so the free count stays lowered.
  Points.Reset();
}

// Forgets pending points without returning them to the player. Anyone calling it during an
// assignment has to use CancelPoints first.
void TSe_EquipForm2::ResetPoints() {
  Points.Reset();
  ConfirmButton->Visible = false;
  CancelButton->Visible = false;
}

void InstallEquipFormMessages(TFConnect& connect) {
  connect.RegisterBuilder(kPointsMajor, kPointsSub, [](TMessageWriter& m, uint8_t, int32_t) {
    // Even a request without rows has two bytes, so this refuses only one that was never built.
    if (Se_EquipForm2 == nullptr || Se_EquipForm2->PointRequest.size() < 2) return false;
    m.Bytes(Se_EquipForm2->PointRequest);
    return true;
  });
}
