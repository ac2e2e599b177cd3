#pragma once
// The potential windows: a character's potential (0..12) adds PotentialLevelBonus[p] to each of
// its five base attributes. Three stones raise it one step on the server's decision (34269,
// 34289 from potential 10 only, 34350): `TPotentialForm` lists the player and its pets,
// checks the stone and the target and sends 23/126. Item 34351 resets a pet's potential to 0:
// `TPotentialReturnForm` lists the pets and sends 23/130. The server answers 23/213 and
// 23/216.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;

inline constexpr uint8_t kPotentialRaiseSub = 126;
inline constexpr uint8_t kPotentialResetSub = 130;
inline constexpr uint8_t kPotentialRaiseResultSub = 213;
inline constexpr uint8_t kPotentialResetResultSub = 216;
inline constexpr uint16_t kPotentialResetItem = 34351;
inline constexpr uint8_t kPotentialMost = 12;
inline constexpr int kPotentialMarks = 12;
// The stones of kinds 0, 1 and 2.
inline constexpr std::array<uint16_t, 3> kPotentialStones = {34269, 34289, 34350};
// Stone 34289 works from this potential on.
inline constexpr uint8_t kHighStoneFrom = 10;

// One picture of the dial: the mark or a flame's frame (its cell of the flame picture), at a
// point of the window.
struct TDialPiece {
  std::string Picture;
  TPoint At;
  TRect Source;  // empty: the whole picture
  bool operator==(const TDialPiece&) const = default;
};
using TDialMarks = std::array<TPoint, kPotentialMarks>;
// The dial of potential `potential`: each of the first marks lit with the large flame (16 x 26
// cells, frame = counter div 3); with `showsNext`, below 12 the next mark with the small one
// (8 x 14 cells).
std::vector<TDialPiece> PotentialDial(const TDialMarks& marks, uint8_t potential,
                                      const std::array<uint8_t, kPotentialMarks>& counters,
                                      bool showsNext);
// One frame on for each counter the dial drew; 11 wraps to 0.
void AdvanceDial(std::array<uint8_t, kPotentialMarks>& counters, uint8_t potential, bool showsNext);

// One text of a potential window at its place in the window (right-aligned texts already moved
// left by their width).
struct TPotentialText {
  TPoint At;
  std::string Text;
  uint16_t Colour = 0x0841;
  bool operator==(const TPotentialText&) const = default;
};
inline constexpr uint16_t kPotentialTextColour = 0x0841;
inline constexpr uint16_t kPotentialRed = 0xF800;
inline constexpr uint16_t kPotentialBlue = 0x001F;

// How far the preview of a pet is moved down (negative: up) so that a tall figure stays in the
// window: from its NPC record's size byte (56), its kind byte (83) and the figure's height.
int32_t PotentialPreviewOffset(uint8_t sizeByte, uint8_t kindByte, int32_t height);

// What both windows share: the rows (0 the player, 1..4 a pet slot), the selected row with
// its potential and its five attributes without the bonus, and the dial's frame counters.
class TPotentialBase : public TSe_Form {
 public:
  // Refused (a notice) in a fight; otherwise the state starts clean and the list is filled.
  void Show() override;
  // Row 0 the player (raise window only), then the pets of keys 1..4 in order: a key without
  // a pet is skipped, an NPC missing from the table ends the list, a mercenary is skipped.
  void FillTargetList();
  void SelectRow(int row);
  // The pet slot of a row (0 the player); -1 for no such row.
  int RowSlot(int row) const;
  int Rows() const { return static_cast<int>(rows_.size()); }
  // The dial as it is drawn now (points relative to the window).
  std::vector<TDialPiece> Dial() const;
  // The dial drawn over the window, then its flames a frame on.
  void Draw() override;
  // The row that shows the character of pet slot `slot` (0 the player); -1 when none does.
  int RowOf(int slot) const;
  // The rows' names, levels and potentials, the five attributes and the potential's bonus.
  std::vector<TPotentialText> Texts() const;
  ~TPotentialBase() override;

  int SelectedRow = 0;
  uint8_t ShownPotential = 0;
  std::array<int32_t, 5> ShownAttributes{};  // Str, Con, Int, Wis, Agi without the bonus
  std::array<uint8_t, kPotentialMarks> FrameCounters{};
  // The selected character's figure, drawn at the window's figure place moved down by the
  // offset; its pose 49, or 11 for a pet of kind byte 83 not 0.
  std::unique_ptr<THuman> Preview;
  int32_t PreviewOffset = 0;
  // The request bytes: the bag slot of the item, the target (0 the player, 1..4 a pet slot).
  uint8_t RequestSlot = 0;
  uint8_t RequestTarget = 0;
  TSe_FixedButton* OkButton = nullptr;

 protected:
  TPotentialBase(const char* name, const char* skin, int32_t height, int32_t buttonsTop,
                 bool withPlayer, const TDialMarks& marks);
  virtual void Started() = 0;

 private:
  void TakePreview(const THuman& figure, int slot);
  void DrawTexts() const;

  bool withPlayer_;
  TDialMarks marks_;
  std::vector<uint8_t> rows_;
};

class TPotentialForm : public TPotentialBase {
 public:
  TPotentialForm();
  // OK: the stone and the target checked, the question asked (or the request sent at once).
  void Confirm();
  // The question's OK: the checks again on the remembered slot and target, then 23/126.
  void SendRaise();
  void ClearRequest();
  // 23/213 with result 1: the target's potential becomes `potential`.
  void OnRaiseResult(uint8_t result, uint8_t target, uint8_t potential);
  // The stones of this kind held in unlocked, free bag slots, at most 999.
  int StoneCount() const;

  // The stone's cell with its count, and the sign in the OK button's place while it is hidden.
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  // Handed over by the stone's use from the bag; taken (and cleared) by the opening.
  uint8_t HandedKind = 0;
  uint8_t StoneKind = 0;
  bool ConfirmedOnce = false;

 protected:
  void Started() override;

 private:
  // The refusals of a raise on `target` (0 the player, 1..4) with the stone of this kind;
  // true when one was shown. `untradeable` tells whether the pet loses its trade.
  bool Refused(int target, bool& untradeable) const;
  int StoneSlot() const;
  void Ask(const std::string& question);
};

class TPotentialReturnForm : public TPotentialBase {
 public:
  TPotentialReturnForm();
  void Confirm();
  void SendReset();
  void ClearRequest();
  // 23/216 with result 1: the pet's potential becomes 0.
  void OnResetResult(uint8_t result, uint8_t petSlot);

  // Handed over by item 34351's use from the bag; taken by the opening.
  uint8_t HandedSlot = 0;
  uint8_t ItemSlot = 0;

 protected:
  void Started() override;

 private:
  bool Refused() const;
};

extern TPotentialForm* PotentialForm;
extern TPotentialReturnForm* PotentialReturnForm;

// The loader entries, the stones' item windows and the pet lists' refresh.
void InstallPotentialForms();
// 23/126, 23/130, 23/213 and 23/216.
void InstallPotentialMessages(TFConnect& connect);
