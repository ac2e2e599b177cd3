#pragma once
// The item information pop-up: the one window that describes an item in text lines while
// the mouse rests on it, an item icon of any item window, a line of a recipe list or an item
// offered in a home's stall-case furniture. The text is built from the item table record
// and the state the icon carries, once per hovered object, and placed beside the object
// inside the 800 x 600 screen.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TFItem;
class TRe_TreeList;
class TSe_ItemImage;

// An icon's value that shows no item.
inline constexpr int32_t kNoPopItem = 99999;

// What the pop-up reads of a hovered item icon (or of a furniture item's own record).
struct TPopIcon {
  int32_t ItemId = kNoPopItem;
  std::string Name;  // the icon's role name, e.g. "BankItem"
  int32_t Slot = 0;
  uint8_t SourceKind = 0;
  uint8_t Refine = 0;
  uint8_t Bonus = 0;  // two signed nibbles
  uint16_t Inlay = 0;
  uint16_t Look = 0;
  uint8_t Saddle = 0;
  uint8_t Bound = 0;
  uint8_t CompareSwitch = 0;  // the icon compares its item with the worn piece
  uint16_t Content = 0;
  uint8_t Condition = 0;
  double Acquired = 0;     // date-time the time limit runs from
  int64_t Used = 0;        // the amount already taken of a refill bottle
  bool EquipCell = false;  // one of the character window's six equipment cells
  TRect Screen;            // the icon's place on the screen (left, top, width, height)
};

// What the lines need besides the item and its icon.
struct TPopContext {
  bool SetBonus = false;
  int32_t Career = 0;
  int32_t TotalLevel = 0;  // level + 100 x rebirths
  int32_t Counter34649 = 0;
  std::array<int64_t, 2> RefillStores{};
  double Now = 0;
  bool PlacedItem = false;  // the stall-case furniture's own variant
};

struct TPopText {
  std::vector<std::string> Lines;
  int32_t ConditionLine = -1;
  uint16_t ConditionColour = 0xFFE0;
  // Length in bytes of the description line (cap text included); -1 without one.
  int32_t DescriptionLength = -1;
};

// Bit 7 the sign (set: minus), bits 4..6 the magnitude.
int32_t DecodeSignedNibble(uint8_t value);
// Whether the item may change hands.
bool CanTransfer(const TFItem& items, const TPopIcon& icon);
// The set of the worn items of the shown figure: the first nonzero set code among cells
// 1..6, on when more than four of them carry it and it is a career set (0 otherwise).
int32_t WornCareerSet(const TFItem& items, const std::array<uint16_t, 6>& worn);
// The lines of an item icon (or of a placed item with `context.PlacedItem`); no lines for an
// item the table does not know.
TPopText BuildItemText(const TFItem& items, const TPopIcon& icon, int32_t wornSet,
                       const TPopContext& context);
// The lines of a recipe's product item.
TPopText BuildRecipeText(const TFItem& items, uint16_t productId, const TPopContext& context);

class TSe_PopInfoForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 196;
  static constexpr int32_t kPlacedWidth = 164;

  TSe_PopInfoForm();

  // The hovered object of the draw pass: an item icon, a recipe list, or neither (the
  // pop-up and the comparison window hide).
  void Hover(TSe_GrBasic* underMouse);
  void ShowItemInfo(TSe_ItemImage& icon);
  // The same from the fields of an icon; `source` is the widget compared with the one shown
  // last (none: always built).
  void ShowIconInfo(TSe_GrBasic* source, const TPopIcon& icon);
  void ShowRecipeInfo(TRe_TreeList& list);
  // An item lying on a piece of furniture; `source` (the scene sprite that shows it) keeps the
  // pop-up while it stays the object under the mouse.
  void ShowPlacedItemInfo(const TPopIcon& item, TSe_GrBasic* source = nullptr);
  void Hide() override;
  void Draw() override;

  const TPopText& Text() const { return text_; }
  const TSe_GrBasic* ShownObject() const { return shown_.get(); }
  // The fields the pop-up reads of an item icon.
  static TPopIcon IconFields(const TSe_ItemImage& icon);

 private:
  TPopContext Context(bool placed) const;
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  // Right of the object `gap` pixels away, else left of it; the bottom kept on the screen.
  // Answers the left edge.
  int32_t PlaceBeside(const TRect& object, int32_t gap, int32_t width);

  TPopText text_;
  // Let go of when the widget is freed, so a new widget at the same address is not taken
  // for it. A recipe line is known by its list and its item text.
  TSe_WidgetRef<> shown_;
  TSe_WidgetRef<> shownList_;
  TSe_WidgetRef<> placed_;
  std::string shownLine_;
};

extern TSe_PopInfoForm* Se_PopInfoForm;

// The loader's maker of the pop-up.
void InstallPopInfoForm();
