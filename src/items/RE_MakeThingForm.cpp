/*
 * Lets the player pick a recipe from a tree of workbenches and then sends the request to make it.
 * ShowRecipeList fills the tree; a click runs RecipeClick, which looks for the item the recipe
 * requires and opens the recipe window through SetRecipe and Show. On each render that window
 * recounts the materials in RefreshRecipe, which also builds MakePayload, the list of what will be
 * used up. The make button leads through MakeClick to StartNewMaking, and the message builder at
 * the end reads MakePayload and fields of both windows. The payload must therefore be filled
 * before the request goes out, and the window hidden only afterwards.
 */
#include "items/RE_MakeThingForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Compound2.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/DZ_BankThing.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemPicRect.h"
#include "items/ItemRules.h"
#include "items/MakeThingNeighbours.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_RowRecord.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_TreeList.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

using item_rules::Notice;

TMakeThingNeighbours MakeThingNeighbours;
TRe_MakeThingForm* RE_MakeThingForm = nullptr;
TRe_MakeThingInfoForm* RE_MakeThingInfoForm = nullptr;

namespace {

constexpr int32_t kMakeThingFormScreenWidth = 800;
constexpr int32_t kMakeThingFormScreenHeight = 600;
constexpr int32_t kTreeWidth = 288;
constexpr int32_t kTreeHeight = 449;
constexpr int32_t kInfoWidth = 323;
constexpr int32_t kInfoHeight = 449;
constexpr uint16_t kMakeThingFormTextColor = 2113;
constexpr int32_t kNameColor = 31;
constexpr uint8_t kMakingMajor = 64;
constexpr uint8_t kMakeRequest = 1;
constexpr int kMakingSlots = 5;
// Home pieces sit in slots 1 to 130, and 0 means no slot. HasBatchUtensil keeps a slot in one
// byte, so this must stay at 255 or below.
constexpr int kHomePieces = 130;
// The one product that gets no extra output, whatever furniture stands near its workbench.
constexpr uint16_t kNoExtraProduct = 30256;
constexpr uint16_t kBatchUtensil = 38052;
constexpr uint16_t kTwoSlotStorage = 39012;
// Limit on quantity times batch size: with a batch of 4 the quantity is cut to 50 / 4 = 12.
constexpr int kMaxProducts = 50;
// Limit on the units of a single material in one request: at 40 units a making, the quantity is
// cut to 999 / 40 = 24.
constexpr int kMaxMaterialUnits = 999;
constexpr int kMaxHave = 9999;
constexpr int kNearDistance = 6;
// The home's timed effect that hastens every making.
constexpr int kHasteEffect = 6;
// The hidden text entry of a recipe line: its recipe number. The tree list takes a line whose
// third text is empty for a folder, so the number must sit there for a click to choose it.
constexpr size_t kRecipeText = 3;

// The condition for both windows to stay open. It is asked again on every render, on a recipe
// click and before a request, since the player can leave while a window is open.
bool OnHomeIndoorFloor() {
  return g_Player != nullptr && IsHomeScene(g_Player->SceneId) &&
         IsHomeIndoorFloor(g_Player->HomeFloor);
}

// Effect n is bit n - 1, so effect 6 tests 0x20. A number outside 1..8 gives false.
bool TimedEffectOn(int effect) {
  const uint8_t bits = Ask(MakeThingNeighbours.TimedEffectBits, uint8_t{0});
  return effect >= 1 && effect <= 8 && (bits & (1u << (effect - 1))) != 0;
}

uint8_t FeatureBits() {
  return g_Player != nullptr ? static_cast<uint8_t>(g_Player->WorkbenchBits) : 0;
}

THomePieceRecord Piece(int slot) {
  return Ask(MakeThingNeighbours.HomePiece, THomePieceRecord{}, slot);
}

// The recipe of record number `no`; none outside the table.
// A refusal of the new making: its notice, nothing sent.
bool Refused(const std::string& text, int32_t ms) {
  Notice(text, ms);
  return false;
}

// Record numbers start at 1, and 0 stands for no recipe. On failure the caller's record is left as
// it was, so the result must be tested before the record is read.
bool RecipeAt(uint16_t no, TCompoundRecord& recipe) {
  if (FCompound2 == nullptr || no == 0 || no > FCompound2->Count()) return false;
  recipe = FCompound2->Record(no);
  return true;
}

// An item missing from the item table (index 0) counts as not offered, just like one marked
// NoCompound.
bool NeverOffered(uint16_t itemId) {
  if (FItem == nullptr) return true;
  const int index = FItem->IndexOfId(itemId);
  return index == 0 || FItem->Record(index).NoCompound == 1;
}

// The item's icon in a square box of `box` pixels: a large item shows the part of its
// picture its cells take, scaled down to the box (never up).
void PlaceIcon(TRe_IconEntry& icon, uint16_t itemId, int32_t x, int32_t y, int32_t box) {
  icon.IconX = x;
  icon.IconY = y;
  icon.IconCellWidth = box;
  icon.IconCellHeight = box;
  icon.IconShown = true;
  // The plain icon is set first and stays in use if the item is not large or its picture rectangle
  // cannot be found.
  icon.IconPicture = FItem != nullptr ? FItem->GetIconIndex(itemId) : -1;
  if (FItem == nullptr || !FItem->IsLargeItem(itemId)) return;
  TRect rect;
  int32_t pic = -1;
  if (!GetItemPicRect(itemId, rect, pic)) return;
  icon.IconPicture = pic;
  icon.IconSrc = rect;
  const int32_t w = rect.Right - rect.Left;
  const int32_t h = rect.Bottom - rect.Top;
  double scale = 1;
  // The side whose length differs more from the box sets the scale for both, which keeps the
  // proportions. A 96 x 64 picture in a box of 32 scales by 32 / 96 and is drawn 32 x 21.
  if (w > box || h > box) {
    scale = std::abs(h - box) > std::abs(w - box) ? double(box) / h : double(box) / w;
  }
  scale = std::min(scale, 1.0);
  icon.IconDst = {0, 0, static_cast<int32_t>(std::nearbyint(w * scale)),
                  static_cast<int32_t>(std::nearbyint(h * scale))};
}

// Fills text entry k and makes it visible. The entry is returned so that a caller can still change
// it, as the hidden recipe number does.
TRe_TextEntry& Text(TRe_RowRecord& record, size_t k, const std::string& text, int32_t x, int32_t w,
                    int32_t h, int32_t color) {
  TRe_TextEntry& t = record.Texts[k];
  t.EntryText = text;
  t.TextX = x;
  t.TextCellWidth = w;
  t.TextCellHeight = h;
  t.EntryColor = color;
  t.TextVisible = true;
  return t;
}

std::string Format(const char* pattern, long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Used with a width in the pattern to align numbers to the right: "%3s" turns "7" into two blanks
// and a 7. The result is cut at 63 characters.
std::string FormatText(const char* pattern, const std::string& value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value.c_str());
  return buffer;
}

// Reads the leading digits and stops at the first other character, so "12a" gives 12 and an empty
// text gives 0. Capping at 100000 after each digit keeps the next multiplication by ten within an
// int, however long the text is.
int ParseQuantity(const std::string& text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 100000);
  }
  return value;
}

void HideBoth() {
  if (RE_MakeThingForm != nullptr && RE_MakeThingForm->Visible) RE_MakeThingForm->Hide();
  if (RE_MakeThingInfoForm != nullptr && RE_MakeThingInfoForm->Visible) {
    RE_MakeThingInfoForm->Hide();
  }
}

}  // namespace

// The time a making takes after the home's bonuses. Haste leaves 10 percent and outranks the
// feature bits; otherwise the bits add up, and all four leave 100 - 15 - 2 - 3 - 3 = 77 percent.
// For 45 minutes that is 5 with haste and 35 with all four bits.
int MakingMinutes(int64_t minutes, bool hastened, uint8_t featureBits) {
  // Rounds up, so a positive time does not fall to 0: one minute with haste is (10 + 99) / 100 =
  // 1.
  const auto ceilPercent = [](int64_t t, int64_t percent) { return (t * percent + 99) / 100; };
  if (minutes <= 0) return 0;
  if (hastened) return static_cast<int>(ceilPercent(minutes, 10));
  if (featureBits == 0) return static_cast<int>(minutes);
  int64_t percent = 100;
  if ((featureBits & 0x01) != 0) percent -= 15;
  if ((featureBits & 0x02) != 0) percent -= 2;
  if ((featureBits & 0x08) != 0) percent -= 3;
  if ((featureBits & 0x04) != 0) percent -= 3;
  return static_cast<int>(ceilPercent(minutes, percent));
}

// --- the recipe tree ---

TRe_MakeThingForm::TRe_MakeThingForm() {
  Name = "TRe_MakeThingForm";
  SetVisible(false);
  SetPicture("Form_MakeThing_1", (kMakeThingFormScreenWidth - kTreeWidth) / 2,
             (kMakeThingFormScreenHeight - kTreeHeight) / 2, kTreeWidth, kTreeHeight, true, 0, 0,
             kTreeWidth, kTreeHeight);
  Width = kTreeWidth;
  Height = kTreeHeight;
  MakePictureButton(*this, "Btn_Close_1", (kTreeWidth - 56) / 2, 412, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_S_1", 238, 24, 18, 18, [this] { Hide(); });
  RecipeTree = TSe_GrBasic::Create<TRe_TreeList>(*this);
  RecipeTree->Name = "TreeList";
  RecipeTree->SetBounds(19, 63, 225, 338, 32, 2);
  ScrollBar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  // The toolkit's thumb (its three states side by side) and rail, whole.
  const int32_t thumb = CachePicIndex("bar_H4");
  const int32_t rail = CachePicIndex("Rail_H5");
  if (thumb >= 0 && CachePicDB != nullptr) {
    ScrollBar->SetThumbPicture("bar_H4", 0, 0, CachePicDB->GetPicWidth(thumb) / 3,
                               CachePicDB->GetPicHeight(thumb));
  }
  if (rail >= 0 && CachePicDB != nullptr) {
    ScrollBar->SetPicture("Rail_H5", 249, 77, 17, 387 - 77, true, 0, 0,
                          CachePicDB->GetPicWidth(rail), CachePicDB->GetPicHeight(rail));
  }
  // The rail fills the space between the two arrow buttons: the upper one ends at 60 + 17 = 77 and
  // the lower one starts at 387.
  ScrollBar->SetPosition(249, 77);
  ScrollBar->Width = 17;
  ScrollBar->Height = 387 - 77;
  RecipeTree->SetScrollBar(ScrollBar);
  MakePictureButton(*this, "Btn_ArrowUp_3", 249, 60, 17, 17, [this] { RecipeTree->LineUp(); });
  MakePictureButton(*this, "Btn_ArrowDn_3", 249, 387, 17, 17, [this] { RecipeTree->LineDown(); });
  MinuteIcon = CachePicIndex("Icon_Minute_1");
}

// Showing empties the tree, so ShowRecipeList has to be called after Show; lines added before it
// would be lost.
void TRe_MakeThingForm::Show() {
  TSe_Form::Show();
  ClearRecipes();
}

// The utensil index belongs to one opening of the window. ShowRecipeList asks for it again, and
// RecipeClick hands it on to the recipe window.
void TRe_MakeThingForm::Hide() {
  TSe_Form::Hide();
  UtensilIndex = 0;
}

void TRe_MakeThingForm::Draw() {
  TSe_Form::Draw();
}

void TRe_MakeThingForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  if (!OnHomeIndoorFloor()) return HideBoth();
  TSe_Form::Render(Input);
}

void TRe_MakeThingForm::ClearRecipes() {
  RecipeTree->Clear();
}

// Timed effects 1 to 5 each belong to the making slot of the same number. A product counts as
// hastened when a slot holding it has its effect on, and then its recipe line shows the shorter
// time too.
bool TRe_MakeThingForm::IsProductHastened(uint16_t itemId) {
  for (int i = 1; i <= kMakingSlots; ++i) {
    const TMakingSlot slot = Ask(MakeThingNeighbours.MakingSlot, TMakingSlot{}, i);
    if (TimedEffectOn(i) && slot.Occupied && slot.ItemId == itemId) return true;
  }
  return false;
}

// Builds one folder line per workbench with its recipes below. The ids are read from index 1;
// element 0 is ignored. If no id has a recipe, the window hides instead of standing empty.
void TRe_MakeThingForm::ShowRecipeList(const std::vector<uint16_t>& ids) {
  ClearRecipes();
  if (FCompound2 == nullptr || FItem == nullptr) return Hide();
  bool any = false;
  for (size_t k = 1; k < ids.size() && !any; ++k) any = FCompound2->FindByWorkbench(ids[k], 0) != 0;
  if (!any) return Hide();
  UtensilIndex = Ask(MakeThingNeighbours.UtensilInUse, uint8_t{0});
  int recipeLines = 0;
  int workbenchLines = 0;
  bool failed = false;
  for (size_t k = 1; k < ids.size() && !failed; ++k) {
    const uint16_t id = ids[k];
    // Skips an id that already stood earlier in the list, so two workbenches of one kind give a
    // single folder.
    if (std::find(ids.begin() + 1, ids.begin() + static_cast<std::ptrdiff_t>(k), id) !=
        ids.begin() + static_cast<std::ptrdiff_t>(k)) {
      continue;
    }
    // An id missing from the item table ends the list here, and the folders already built stay.
    if (FItem->IndexOfId(id) == 0) break;
    TRe_RowRecord bench;
    ClearRowRecord(bench);
    Text(bench, 1, FItem->GetName(id), 20, 115, 32, kNameColor);
    // AddNode gives the new line's place among its siblings, and 0 when it could not be added. The
    // recipe lines below use this place to name their parent.
    const int place = RecipeTree->AddNode(bench, 1, 0, 0, 0);
    if (place == 0) {
      failed = true;
      break;
    }
    ++workbenchLines;
    // The extra output depends on the workbench and what stands near it, not on the recipe, so it
    // is worked out once per folder.
    const int extra = TRe_MakeThingInfoForm::ExtraOutput(id, true);
    // Walks the recipes of one workbench: each search resumes at the record after the last hit,
    // and 0 ends the walk.
    for (int r = FCompound2->FindByWorkbench(id, 0); r != 0;
         r = FCompound2->FindByWorkbench(id, r + 1)) {
      const TCompoundRecord recipe = FCompound2->Record(r);
      if (NeverOffered(recipe.Id)) continue;
      // At most 199 recipe lines over the whole tree; later workbenches keep their line.
      if (++recipeLines > kMaxRecipeLines) break;
      const int lineExtra = recipe.Id == kNoExtraProduct ? 0 : extra;
      TRe_RowRecord line;
      ClearRowRecord(line);
      PlaceIcon(line.Icons[2], recipe.Id, 0, 0, 32);
      std::string name = FItem->GetName(recipe.Id);
      // The count appears only above one: a batch of 1 with 10 extra reads "x11", a plain single
      // product has no suffix.
      if (recipe.BatchCount + lineExtra > 1) {
        name += "x" + std::to_string(recipe.BatchCount + lineExtra);
      }
      Text(line, 1, name, 39, 115, 32, kNameColor);
      // This is the time of a single making; the recipe window multiplies by the quantity.
      const int minutes =
          MakingMinutes(recipe.Minutes, IsProductHastened(recipe.Id) || TimedEffectOn(kHasteEffect),
                        FeatureBits());
      Text(line, 2, Format("%3d", minutes), 154, 35, 32, kNameColor);
      line.Icons[3].IconPicture = MinuteIcon;
      line.Icons[3].IconX = 179;
      line.Icons[3].IconCellWidth = 17;
      line.Icons[3].IconCellHeight = 17;
      line.Icons[3].IconShown = true;
      Text(line, kRecipeText, std::to_string(r), 0, 0, 0, 0).TextVisible = false;
      // A running line number, not the recipe number. It has to fit one byte, which the limit on
      // recipe lines ensures.
      line.RecordTag = static_cast<uint8_t>(recipeLines);
      const int at = RecipeTree->AddNode(line, 2, place, 0, 0);
      // The new node is fetched back through its parent, because AddNode returns only a place and
      // the click handler must be set on the node itself.
      TRe_TreeLine* bench1 = RecipeTree->RootNode->Child(place);
      TRe_TreeLine* node = at != 0 && bench1 != nullptr ? bench1->Child(at) : nullptr;
      if (node == nullptr) {
        failed = true;
        break;
      }
      node->IndentX = 20;
      node->OnNodeClick = [this](TRe_TreeLine& clicked) { RecipeClick(clicked); };
    }
  }
  // A line that could not be added empties the whole tree, so the player does not choose from a
  // partial list.
  if (failed) {
    ClearRecipes();
    return;
  }
  // A single workbench is unfolded at once, sparing the player a click. Children are numbered from
  // 1.
  if (workbenchLines == 1) RecipeTree->RootNode->Child(1)->Unfold();
}

// Chooses a recipe. If it requires an item, that item must be found first; then an unfinished
// making of the same product leads to the question whether to continue it, and only otherwise does
// the recipe window open.
void TRe_MakeThingForm::RecipeClick(TRe_TreeLine& line) {
  // The request carries both values, so a find left over from an earlier recipe must not remain.
  NeedFoundIn = 0;
  NeedFoundSlot = 0;
  if (!OnHomeIndoorFloor()) return HideBoth();
  const TRe_TextEntry& hidden = line.NodeRecord.Texts[kRecipeText];
  // A folder line has no recipe number, so a click on it ends here.
  if (hidden.EntryText.empty()) return;
  const uint16_t recipeNo = static_cast<uint16_t>(ParseQuantity(hidden.EntryText.str()));
  Call(MakeThingNeighbours.SetPartnerRecipe, recipeNo);
  TCompoundRecord recipe;
  if (!RecipeAt(recipeNo, recipe) || FItem == nullptr) return;
  if (recipe.RequiredItem != 0) {
    const uint16_t need = recipe.RequiredItem;
    // The places are searched in a fixed order and the first find wins: 1 is the bag, 2 the bank,
    // 3 the bookcase, 4 the book desk. The code and the slot go into the request together, so a
    // new place needs a code of its own.
    if (const int slot = NextBagSlotOf(need, 0); slot != 0) {
      NeedFoundIn = 1;
      NeedFoundSlot = static_cast<uint8_t>(slot);
    } else if (const int bank =
                   BankThingManage != nullptr ? BankThingManage->FindItemSlot(need, false) : 0;
               bank != 0) {
      NeedFoundIn = 2;
      NeedFoundSlot = static_cast<uint8_t>(bank);
    } else if (g_Player != nullptr) {
      // NeedFoundIn in the loop condition stops at the first match and also keeps the desk from
      // being searched after a find in the bookcase.
      for (int s = 1; s <= TPlayer::kBookSlots && NeedFoundIn == 0; ++s) {
        if (g_Player->Bookcase[static_cast<size_t>(s)] == need) {
          NeedFoundIn = 3;
          NeedFoundSlot = static_cast<uint8_t>(s);
        }
      }
      for (int s = 1; s <= TPlayer::kBookSlots && NeedFoundIn == 0; ++s) {
        if (g_Player->BookDesk[static_cast<size_t>(s)] == need) {
          NeedFoundIn = 4;
          NeedFoundSlot = static_cast<uint8_t>(s);
        }
      }
    }
    if (NeedFoundIn == 0) {
      const std::string head(CutBig5("製作"_b5 + FItem->GetName(recipe.Id), 18));
      return Notice(head + "需要"_b5 + "\" " + FItem->GetName(need) + "\" ", 2500);
    }
  }
  // Looks for a slot with the same product still in the making. The slot number goes along with
  // the question, so the answer can refer to that slot.
  for (int i = 1; i <= kMakingSlots; ++i) {
    const TMakingSlot slot = Ask(MakeThingNeighbours.MakingSlot, TMakingSlot{}, i);
    if (!slot.Occupied || slot.Finished || slot.ItemId != recipe.Id) continue;
    if (Ask(MakeThingNeighbours.AbandonQuestionOpen, false)) return;
    const std::string name(CutBig5(FItem->GetName(recipe.Id), 24));
    const std::string text(CutBig5("要繼續製作"_b5 + name + "? ", 26));
    Call(MakeThingNeighbours.AskContinueMaking, i, text);
    return;
  }
  if (RE_MakeThingInfoForm == nullptr) return;
  RE_MakeThingInfoForm->SetRecipe(recipeNo);
  RE_MakeThingInfoForm->Show();
  // Copied last, because SetRecipe can reach Hide, which sets this index to 0.
  RE_MakeThingInfoForm->UtensilIndex = UtensilIndex;
}

// --- the recipe window ---

TRe_MakeThingInfoForm::TRe_MakeThingInfoForm() {
  Name = "TRe_MakeThingInfoForm";
  SetVisible(false);
  SetPicture("Form_MakeThingInfo_1", (kMakeThingFormScreenWidth - kInfoWidth) / 2,
             (kMakeThingFormScreenHeight - kInfoHeight) / 2, kInfoWidth, kInfoHeight, true, 0, 0,
             kInfoWidth, kInfoHeight);
  Width = kInfoWidth;
  Height = kInfoHeight;
  MaterialList = TSe_GrBasic::Create<TRe_ImgListItem>(*this);
  MaterialList->SetRowHeight(31);
  MaterialList->SetBounds(27, 104, 270, 275);
  MaterialList->SetHighlightPicture("Icon_BlueNet32x32_1");
  MaterialList->SetTextColor(kMakeThingFormTextColor);
  // The two buttons lie evenly about the middle, 323 / 2 = 161: the first spans 90 to 146 and the
  // second starts at 176, each 15 pixels away.
  MakePictureButton(*this, "Btn_Ok_1", kInfoWidth / 2 - 71, 412, 56, 20, [this] { MakeClick(); });
  MakePictureButton(*this, "Btn_Close_1", kInfoWidth / 2 + 15, 412, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 273, 24, 18, 18, [this] { Hide(); });
  ArrowLeft = MakePictureButton(*this, "Btn_ArrowL_7", 79, 387, 13, 14, [this] { QuantityUp(); });
  ArrowRight =
      MakePictureButton(*this, "Btn_ArrowR_7", 121, 387, 13, 14, [this] { QuantityDown(); });
  QuantityEditor = TSe_GrBasic::Create<TSe_Editor>(*this);
  QuantityEditor->SetPosition(94, 387);
  QuantityEditor->Width = 24;
  QuantityEditor->Height = 14;
  // Three characters match the upper limit of 999 in SetQuantity.
  QuantityEditor->SetMaxLength(3);
  QuantityEditor->SetAlignment(TSe_Editor::kAlignRight);
  QuantityEditor->SetText("1");
  EnoughIcon = CachePicIndex("Icon_Enough_1");
  LackIcon = CachePicIndex("Icon_Lack_1");
}

// Clears the payload so that nothing can be sent from an earlier opening; the builder refuses an
// empty one. The next render fills it again. The furniture is counted here, once per opening.
void TRe_MakeThingInfoForm::Show() {
  MakePayload.clear();
  HaveCounts.fill(0);
  CountHomeFurniture();
  TSe_FixedForm::Show();
}

void TRe_MakeThingInfoForm::Hide() {
  TSe_FixedForm::Hide();
  UtensilIndex = 0;
}

int TRe_MakeThingInfoForm::Quantity() const {
  return ParseQuantity(QuantityEditor->Text);
}

void TRe_MakeThingInfoForm::SetQuantity(int quantity) {
  QuantityEditor->SetText(std::to_string(std::clamp(quantity, 0, 999)));
}

void TRe_MakeThingInfoForm::QuantityUp() {
  if (QuantityEditor->Text.empty()) QuantityEditor->SetText("0");
  SetQuantity(Quantity() + 1);
}

// Stops at 0, so the parsed quantity does not become negative.
void TRe_MakeThingInfoForm::QuantityDown() {
  if (QuantityEditor->Text.empty()) QuantityEditor->SetText("0");
  if (Quantity() > 0) SetQuantity(Quantity() - 1);
}

// Counts the home's pieces by item id, in entries from 1 on. Pieces 5, 7, 5 give {5, 2} and {7,
// 1}. Once all kFurnitureIds entries are taken, a piece with a further id is left out.
void TRe_MakeThingInfoForm::CountHomeFurniture() {
  FurnitureCounts.fill({});
  for (int p = 1; p <= kHomePieces; ++p) {
    const uint16_t item = Piece(p).ItemId;
    if (item == 0) continue;
    for (int k = 1; k <= kFurnitureIds; ++k) {
      TFurnitureCount& entry = FurnitureCounts[static_cast<size_t>(k)];
      if (entry.ItemId == item) {
        ++entry.Count;
        break;
      }
      // Entries fill from the front without gaps, so the first empty one proves that the id is
      // new.
      if (entry.ItemId == 0) {
        entry = {item, 1};
        break;
      }
    }
  }
}

// Extra products per making, from furniture near the workbench. With isWorkbench false the id is a
// product, and its recipe supplies the workbench. The result is 0 if that workbench does not stand
// in the home.
int TRe_MakeThingInfoForm::ExtraOutput(uint16_t itemId, bool isWorkbench) {
  if (itemId == kNoExtraProduct) return 0;
  uint16_t workbench = itemId;
  if (!isWorkbench) {
    if (FCompound2 == nullptr) return 0;
    const uint16_t index = FCompound2->IndexOfId(itemId);
    TCompoundRecord recipe;
    if (!RecipeAt(index, recipe)) return 0;
    workbench = recipe.Workbench;
  }
  int slot = 0;
  // Takes the first piece of this kind; distances are measured from it even if the home has
  // several.
  for (int p = 1; p <= kHomePieces && slot == 0; ++p) {
    if (Piece(p).ItemId == workbench) slot = p;
  }
  if (slot == 0) return 0;
  uint16_t partner = 0;
  // Only these two workbenches form a pair, each being the other's partner. Any other workbench
  // ends here with no extra.
  if (workbench == 39075) partner = 39082;
  if (workbench == 39082) partner = 39075;
  if (partner == 0) return 0;
  const auto near = [slot](uint16_t item) {
    return Ask(MakeThingNeighbours.ItemNear, false, slot, item, kNearDistance);
  };
  int extra = 0;
  // Each bonus adds 10, up to 30. Workbench 39075 with 39082 and 39077 near gives 20; 39098 and
  // 39172 count once even if both are near.
  if (near(partner)) extra += 10;
  if (near(39077)) extra += 10;
  if (near(39098) || near(39172)) extra += 10;
  return extra;
}

// Lays out one row per material. The counts in the rows are only placeholders until RefreshRecipe
// writes the real ones, so the texts and marks set here must keep their indexes.
void TRe_MakeThingInfoForm::SetRecipe(uint16_t recipeNo) {
  MaterialList->Clear();
  SelectedRecipe = recipeNo;
  TCompoundRecord recipe;
  if (!RecipeAt(recipeNo, recipe) || FItem == nullptr) return;
  if (NeverOffered(recipe.Id)) return Hide();
  // RefreshRecipe keeps its counts in arrays of six, used from 1 to 5, so more than five rows
  // would run past them.
  const int materials = std::min<int>(recipe.MaterialCount, 5);
  for (int i = 1; i <= materials; ++i) {
    const TCompoundMaterial& m = recipe.Materials[static_cast<size_t>(i - 1)];
    // With an unknown material the list is emptied. RefreshRecipe then finds no rows and returns
    // false, so the recipe cannot be requested.
    if (FItem->IndexOfId(m.ItemId) == 0) {
      MaterialList->Clear();
      break;
    }
    MaterialList->AddRow(" ", "", std::to_string(m.ItemId));
    TRe_RowRecord row;
    ClearRowRecord(row);
    // A box of 68 pixels starting at -19 has its middle at 15, level with the middle of the
    // 30-pixel text cells.
    PlaceIcon(row.Icons[1], m.ItemId, 0, -19, 68);
    Text(row, 1, FItem->GetName(m.ItemId), 75, 115, 30, kMakeThingFormTextColor);
    Text(row, 2, "   0", 189, 45, 30, kMakeThingFormTextColor);
    row.Icons[2].IconPicture = CachePicIndex("Icon_Semicolon_1");
    row.Icons[2].IconX = 215;
    row.Icons[2].IconCellWidth = 20;
    row.Icons[2].IconCellHeight = 30;
    row.Icons[2].IconShown = true;
    Text(row, 3, FormatText("%3s", std::to_string(m.Count)), 228, 45, 30, kMakeThingFormTextColor);
    row.Icons[3].IconPicture = CachePicIndex("Icon_Piece_1");
    row.Icons[3].IconX = 250;
    row.Icons[3].IconCellWidth = 20;
    row.Icons[3].IconCellHeight = 30;
    row.Icons[3].IconShown = true;
    MaterialList->SetRowRecord(row, MaterialList->GetCount() - 1);
  }
  RefreshRecipe(false, true);
  QuantityEditor->SetText("1");
}

// Draw asks this for every frame, so the slot found last is tried first, and the 130 slots are
// scanned only when the utensil is no longer there.
bool TRe_MakeThingInfoForm::HasBatchUtensil() {
  if (BatchUtensilSlot != 0 && Piece(BatchUtensilSlot).ItemId == kBatchUtensil) return true;
  BatchUtensilSlot = 0;
  for (int p = 1; p <= kHomePieces; ++p) {
    if (Piece(p).ItemId == kBatchUtensil) {
      BatchUtensilSlot = static_cast<uint8_t>(p);
      return true;
    }
  }
  return false;
}

// Recounts the materials, updates the rows and builds the payload. Materials are taken from the
// linked stores first, then the bag, then the home's pieces. The result is true only if every need
// is met, and only then is MakePayload filled. With announce a shortage gives a notice; with
// markEnough the rows with enough are marked.
bool TRe_MakeThingInfoForm::RefreshRecipe(bool announce, bool markEnough) {
  MakePayload.clear();
  HaveCounts.fill(0);
  if (!OnHomeIndoorFloor()) {
    HideBoth();
    return false;
  }
  TCompoundRecord recipe;
  const int rows = MaterialList->GetCount();
  if (!RecipeAt(SelectedRecipe, recipe) || rows == 0 || FItem == nullptr) return false;
  // Only a stackable product with a batch kind can be made several times at once; for others the
  // quantity is held at 1.
  const bool editable = FItem->IsStackable(recipe.Id) && FItem->GetMakeBatchKind(recipe.Id) != 0;
  QuantityEditor->ReadOnly = !editable;
  if (!editable && QuantityEditor->Text != "1") QuantityEditor->SetText("1");
  int quantity = Quantity();
  const int batch = recipe.BatchCount;
  if (batch > 0 && int64_t{quantity} * batch > kMaxProducts) quantity = kMaxProducts / batch;
  quantity = std::max(quantity, 0);
  const int materials = std::min(rows, static_cast<int>(recipe.MaterialCount));
  std::array<uint16_t, 6> ids{};
  std::array<int, 6> needed{};
  for (int i = 1; i <= materials; ++i) {
    const TCompoundMaterial& m = recipe.Materials[static_cast<size_t>(i - 1)];
    ids[static_cast<size_t>(i)] = m.ItemId;
    // The quantity shrinks from material to material, so the strictest limit remains. The needs
    // are computed only after this loop, from the final quantity.
    if (m.Count > 0 && int64_t{quantity} * m.Count > kMaxMaterialUnits) {
      quantity = kMaxMaterialUnits / m.Count;
    }
  }
  if (quantity != Quantity() && editable) SetQuantity(quantity);
  std::array<int, 6> have{};
  for (int i = 1; i <= materials; ++i) {
    // From here on needed is what is still missing: each source below subtracts what it gives,
    // while have adds up everything available, used or not.
    needed[static_cast<size_t>(i)] = quantity * recipe.Materials[static_cast<size_t>(i - 1)].Count;
    TRe_RowRecord& row = MaterialList->RowRecords[static_cast<size_t>(i - 1)];
    row.Texts[3].EntryText = FormatText("%3s", std::to_string(needed[static_cast<size_t>(i)]));
  }
  // The payload is the quantity, three bytes for each of the two stores, a count with bag pairs,
  // and a count with home slots. Two makings at 2 units each, all from bag slot 5, give 2, six
  // zeros, 1, 5, 4, 0.
  std::string payload(1, static_cast<char>(quantity));
  // The two linked stores give units of one material.
  for (int store = 1; store <= 2; ++store) {
    const TMaterialStore s = Ask(MakeThingNeighbours.MaterialStore, TMaterialStore{}, store);
    uint8_t slot = 0;
    uint16_t taken = 0;
    for (int i = 1; i <= materials; ++i) {
      if (ids[static_cast<size_t>(i)] != kGasItem) continue;
      if (s.Linked && s.Amount > 0) {
        have[static_cast<size_t>(i)] += s.Amount;
        int& need = needed[static_cast<size_t>(i)];
        if (need > 0) {
          const int n = std::min<int>(need, s.Amount);
          need -= n;
          slot = s.FurnitureSlot;
          taken = static_cast<uint16_t>(n);
        }
      }
      break;
    }
    // Written for a store that gives nothing too, as zeros, since the fields have fixed places.
    // The amount goes low byte first: 300 becomes 0x2C, 0x01.
    payload.push_back(static_cast<char>(slot));
    payload.push_back(static_cast<char>(taken & 0xFF));
    payload.push_back(static_cast<char>(taken >> 8));
  }
  std::string pairs;
  int pairCount = 0;
  if (PlayerStores != nullptr && ThingManage != nullptr) {
    for (int s = 1; s <= kBagSlots; ++s) {
      const TThing& thing = PlayerStores->Bag[s];
      if (thing.ItemId == 0 || thing.Count == 0 || !ThingManage->IsSlotFree(s)) continue;
      for (int i = 1; i <= materials; ++i) {
        if (ids[static_cast<size_t>(i)] != thing.ItemId) continue;
        // With 10 needed and stacks of 6 and 8, the pairs take 6 and 4 while have reaches 14. The
        // search goes on after the need is met so that the row shows the full stock.
        have[static_cast<size_t>(i)] += thing.Count;
        int& need = needed[static_cast<size_t>(i)];
        if (need > 0) {
          const int n = std::min<int>(need, thing.Count);
          need -= n;
          pairs.push_back(static_cast<char>(s));
          pairs.push_back(static_cast<char>(n));
          ++pairCount;
        }
      }
    }
  }
  payload.push_back(static_cast<char>(pairCount));
  payload += pairs;
  std::string pieces;
  int pieceCount = 0;
  const int homePieces = Ask(MakeThingNeighbours.HomePieceCount, 0);
  int looked = 0;
  // Stops once as many occupied slots were seen as the home has pieces. The slots passed over by
  // the checks below count as seen too, or the scan would run on to the last slot.
  for (int p = 1; p <= kHomePieces && looked < homePieces; ++p) {
    const THomePieceRecord piece = Piece(p);
    if (piece.ItemId == 0) continue;
    ++looked;
    // A piece that has a parent slot or is marked as blocking is neither counted nor used up.
    if (piece.ParentSlot != 0 || piece.Blocking != 0) continue;
    for (int i = 1; i <= materials; ++i) {
      if (ids[static_cast<size_t>(i)] != piece.ItemId) continue;
      // A storage piece that is filled or has something blocking on top is not offered as
      // material, so making does not consume it together with its contents.
      if (FItem->GetStorageUtensilKind(piece.ItemId) == 1 &&
          (Ask(MakeThingNeighbours.StorageFilled, false, p) ||
           Ask(MakeThingNeighbours.HasBlockingTop, false, p))) {
        continue;
      }
      if (piece.ItemId == kTwoSlotStorage &&
          Ask(MakeThingNeighbours.FirstStorageSlotsFilled, false, p)) {
        continue;
      }
      have[static_cast<size_t>(i)] += 1;
      int& need = needed[static_cast<size_t>(i)];
      if (need > 0) {
        --need;
        // Each piece gives one unit and is named by its slot, low byte first.
        pieces.push_back(static_cast<char>(p & 0xFF));
        pieces.push_back(static_cast<char>(p >> 8));
        ++pieceCount;
      }
    }
  }
  payload.push_back(static_cast<char>(pieceCount));
  payload += pieces;
  bool enough = true;
  for (int i = 1; i <= materials; ++i) {
    // Four digits are what the column holds, and the value also fits the 16-bit HaveCounts.
    const int shown = std::min(have[static_cast<size_t>(i)], kMaxHave);
    HaveCounts[static_cast<size_t>(i)] = static_cast<uint16_t>(shown);
    MaterialList->RowRecords[static_cast<size_t>(i - 1)].Texts[2].EntryText =
        FormatText("%4s", std::to_string(shown));
    uint8_t& mark = MaterialList->RowMarks[static_cast<size_t>(i - 1)];
    // Anything still needed after all three sources is a shortage. With announce the first one
    // ends the method, leaving MakePayload empty and the later rows as they were.
    if (needed[static_cast<size_t>(i)] > 0) {
      enough = false;
      mark = 0;
      if (announce) {
        Notice("原料不足"_b5, 2000);
        return false;
      }
    } else if (markEnough) {
      mark = 1;
    }
  }
  if (!enough) return false;
  MakePayload = payload;
  return true;
}

// The output of a single making, extra included but without the quantity: a batch of 2 with 10
// extra gives 12.
int TRe_MakeThingInfoForm::BatchOutput() const {
  TCompoundRecord recipe;
  if (!RecipeAt(SelectedRecipe, recipe)) return 0;
  const int extra = recipe.Id == kNoExtraProduct ? 0 : ExtraOutput(recipe.Id, false);
  return recipe.BatchCount + extra;
}

void TRe_MakeThingInfoForm::MakeClick() {
  TCompoundRecord recipe;
  if (!RecipeAt(SelectedRecipe, recipe) || FItem == nullptr) return;
  // With such a utensil in the home, a recipe that takes time first opens the choice of who makes
  // it. Recipes with zero minutes start at once.
  if (g_Player != nullptr && g_Player->HasHomeUtensilOfKind() && recipe.Minutes != 0) {
    Call(MakeThingNeighbours.ShowPartnerMaking);
    return;
  }
  StartNewMaking();
}

// Runs the checks in order and stops at the first that fails, mostly with a notice. The material
// check comes late because it also builds the payload that the request carries.
bool TRe_MakeThingInfoForm::StartNewMaking() {
  TCompoundRecord recipe;
  if (!RecipeAt(SelectedRecipe, recipe) || FItem == nullptr) return false;
  if (Ask(MakeThingNeighbours.Bathing, false)) return Refused("洗澡中，無法製作物品"_b5, 2000);
  if (Ask(MakeThingNeighbours.MakingBusy, false)) return Refused("一次只能做一個物品"_b5, 2000);
  // A team member who is not the leader is refused; the leader and a player without a team pass.
  if (g_Player != nullptr && g_Player->TeamLeaderId != 0 &&
      g_Player->TeamLeaderId != g_Player->Id) {
    return Refused("無法進行製作"_b5, 2000);
  }
  if (!OnHomeIndoorFloor()) {
    HideBoth();
    return false;
  }
  if (Ask(MakeThingNeighbours.FreeMakingSlot, 0) == 0) {
    return Refused("已經有 5個 半成品，無法再製作"_b5, 3000);
  }
  if (!RefreshRecipe(true, false)) return false;
  if (QuantityEditor->Text == "0") return Refused("次數不可為零"_b5, 2000);
  const int index = FItem->IndexOfId(recipe.Id);
  if (index == 0) return false;
  const TItemRecord product = FItem->Record(index);
  // The product is refused only if every one of these signs is absent; a single one, such as the
  // 0x04 bit, is enough to go on.
  if (FItem->GetMakeBatchKind(recipe.Id) == 0 && (product.MakingByte & 0x04) == 0 &&
      !TFItem::IsSpecialFurnitureA(recipe.Id) && !TFItem::IsSpecialFurnitureB(recipe.Id) &&
      product.UtensilWord1 == 0) {
    return Refused("此物品無圖"_b5, 2000);
  }
  // Sent before Hide, because the builder reads UtensilIndex and Hide sets it to 0.
  if (FConnect != nullptr) FConnect->SedMessage(kMakingMajor, kMakeRequest, 0);
  // A recipe without making time leaves the window open, so it can be made again right away.
  if (recipe.Minutes != 0) Hide();
  if (g_Player != nullptr && !g_Player->WorkbenchBitsDone) g_Player->CollectHomeUtensilFlags();
  return true;
}

void TRe_MakeThingInfoForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  if (!OnHomeIndoorFloor()) return HideBoth();
  // Recounting on each render keeps the rows and the payload in step with the bag and the home
  // while the window is open.
  RefreshRecipe(false, true);
  TSe_FixedForm::Render(Input);
}

void TRe_MakeThingInfoForm::Draw() {
  TSe_FixedForm::Draw();
  TCompoundRecord recipe;
  if (!RecipeAt(SelectedRecipe, recipe) || CachePicDB == nullptr) return;
  const int rows = MaterialList->GetCount();
  const int32_t plus = CachePicIndex("Icon_MakeThingInfo_Plus_1");
  const int32_t grid = CachePicIndex("Icon_MakeThingInfo_Grid_1");
  // The separators belong to the second row and later ones, 61 pixels apart: the plus sign lies at
  // 142 for row 2 and at 203 for row 3.
  for (int row = 2; row <= rows; ++row) {
    if (plus >= 0) CachePicDB->DrawPic(plus, Left + 156, Top + 142 + 61 * (row - 2), true, 0);
    if (grid >= 0) CachePicDB->DrawPic(grid, Left + 24, Top + 160 + 61 * (row - 2), true, 0);
  }
  // The quantity field needs the batch utensil in the home; the arrows also need a product that
  // can be made in numbers. Without the utensil the text is set back to 1, so a larger number
  // typed earlier does not stay in force unseen.
  const bool batch = HasBatchUtensil();
  const bool arrows = batch && FItem != nullptr && FItem->IsStackable(recipe.Id) &&
                      FItem->GetMakeBatchKind(recipe.Id) != 0;
  QuantityEditor->Visible = batch;
  ArrowLeft->Visible = arrows;
  ArrowRight->Visible = arrows;
  if (!batch && QuantityEditor->Text != "1") QuantityEditor->SetText("1");
  // The window draws itself before its controls: the quantity's box lies under the editor.
  if (batch) {
    const int32_t box = CachePicIndex("Icon_MakeThingInfo_MakeQuant_1");
    if (box >= 0) CachePicDB->DrawPic(box, Left + 23, Top + 386, true, 0);
    const int32_t field = CachePicIndex("Icon_MakeThingInfo_MakeQuant_2");
    if (arrows && field >= 0) CachePicDB->DrawPic(field, Left + 94, Top + 387, true, 0);
  }
  DrawHeading(recipe);
  // At quantity 0 nothing is needed and each row would pass as enough, so no marks are drawn.
  if (Quantity() != 0) {
    for (int row = 1; row <= rows; ++row) {
      const int32_t icon =
          MaterialList->RowMarks[static_cast<size_t>(row - 1)] != 0 ? EnoughIcon : LackIcon;
      if (icon < 0) continue;
      const TPoint at = MaterialList->GetRowPos(row - 1);
      CachePicDB->DrawPic(icon, at.X - 10, at.Y - 4, true, 0);
    }
  }
}

void TRe_MakeThingInfoForm::DrawHeading(const TCompoundRecord& recipe) {
  if (UIDisplay.BackSurface == nullptr || FItem == nullptr) return;
  Twb_MemSur& surface = *UIDisplay.BackSurface;
  TTextStyle style;
  style.Foreground = kMakeThingFormTextColor;
  DrawText(surface, Left + 28, Top + 61, "製作"_b5, style);
  std::string name = FItem->GetName(recipe.Id);
  const int output = BatchOutput();
  if (output > 1) name += "x" + std::to_string(output);
  // The heading goes on after the name as drawn, its count included.
  DrawText(surface, Left + 64 + 8 * static_cast<int32_t>(name.size()), Top + 61, "所需零件"_b5,
           style);
  style.Foreground = kNameColor;
  DrawText(surface, Left + 62, Top + 61, name, style);
  // The quantity is multiplied in before the bonus, so rounding up happens once: three makings of
  // 15 minutes with haste show 5, not three times 2.
  const int minutes =
      MakingMinutes(int64_t{Quantity()} * recipe.Minutes,
                    IsProductHastened(recipe.Id) || TimedEffectOn(kHasteEffect), FeatureBits());
  style.Foreground = kMakeThingFormTextColor;
  DrawText(surface, Left + 250, Top + 386, Format("%3d", minutes), style);
}

void InstallMakeThingWindows() {
  SetWindowMaker("TRe_MakeThingForm", RE_MakeThingForm);
  SetWindowMaker("TRe_MakeThingInfoForm", RE_MakeThingInfoForm);
}

void InstallMakeThingMessages(TFConnect& connect) {
  // Puts the request together from the state of both windows at that moment. The values carry no
  // labels, so their order and widths are the format. Without a payload it returns false.
  connect.RegisterBuilder(kMakingMajor, kMakeRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    const TRe_MakeThingInfoForm* info = RE_MakeThingInfoForm;
    if (info == nullptr || info->MakePayload.empty()) return false;
    const uint8_t utensil = info->UtensilIndex;
    m.Word(Ask(MakeThingNeighbours.UtensilFurnitureSlot, uint8_t{0}, utensil));
    m.Word(info->SelectedRecipe);
    m.Bytes(info->MakePayload);
    // The tree window's find of the required item, then the maker: the partner's pet slot and
    // id the maker choice stored (0 and 0 for the player himself).
    m.Byte(RE_MakeThingForm != nullptr ? RE_MakeThingForm->NeedFoundIn : 0);
    m.Byte(RE_MakeThingForm != nullptr ? RE_MakeThingForm->NeedFoundSlot : 0);
    const int32_t makerSlot = g_Player != nullptr ? g_Player->MakerPetSlot : 0;
    // A slot outside 1..kPetSlots is sent as 0, which stands for the player himself.
    m.Byte(makerSlot >= 1 && makerSlot <= kPetSlots ? static_cast<uint8_t>(makerSlot) : 0);
    m.Long(Ask(MakeThingNeighbours.MakerId, int32_t{0}));
    return true;
  });
}
