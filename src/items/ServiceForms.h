#pragma once
// The equipment service windows: a tool of the bag used opens its window beside the
// character window, the pieces dragged from the bag onto its cells are checked, OK asks and
// the yes sends one request with the bag slots; the server's answer updates the bag and
// closes the window. The sewing kit (or weapon mold) gives a piece another's look, the
// packing box packs a piece (or opens a packed box), both magic boxes give a styled piece
// its own look back, and the reinforce stones forge a piece one level. While a window uses a
// bag slot, its bag cell carries the window's mark; each clears only its own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TFConnect;

inline constexpr uint8_t kSewingKitMark = 15;
inline constexpr uint8_t kPackingMark = 18;
inline constexpr uint8_t kMagicBoxMark = 21;
inline constexpr uint8_t kHighMagicBoxMark = 33;
inline constexpr uint8_t kReinforceMark = 24;

// What the five windows share: the tool's slot, the pieces' slots in the cells, the busy
// flag while a request is out and the request's body.
class TServiceForm : public TSe_Form {
 public:
  // `role`: the drop rules' role of the window's cells.
  TServiceForm(uint8_t mark, int cells, uint8_t role);

  // The bag's use of a tool: refused while busy; a slot outside the bag is ignored; a slot
  // that does not hold one of the window's tools hides the window.
  void OpenWithTool(int bagSlot);
  // OK: the window's question, then the request on yes.
  void Confirm();
  void Send();
  // The pieces, the marks, the body and the busy flag cleared.
  void Reset();
  // A busy window keeps its state for the answer.
  void Hide() override;
  // The per-frame check: the tool gone hides the window, a piece gone leaves its cell.
  void Draw() override;
  // The server's answer came: the busy flag goes and everything is cleared.
  void Done();

  virtual bool IsTool(uint16_t itemId) const = 0;

  // A line the window writes over its picture; `X` is where it starts, or its centre or its
  // right end by `Align`.
  enum class TAlign : uint8_t { Left, Centre, Right };
  struct TPlacedText {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    uint16_t Colour = 0;
    TAlign Align = TAlign::Left;
    bool operator==(const TPlacedText&) const = default;
  };
  virtual std::vector<TPlacedText> Texts() const { return {}; }

  uint8_t Mark;
  uint8_t ToolSlot = 0;
  std::array<uint8_t, 4> PieceSlots{};  // by cell 1..3
  std::array<TCY_EquipImage*, 4> CellImages{};
  bool Busy = false;
  std::string Payload;

 protected:
  // The window's own set-up after the common open (the tool in ToolSlot).
  virtual void Opened() {}
  // The question and its time; empty text: nothing to confirm.
  virtual std::string Question(int32_t& ms) const = 0;
  // The body after the variant byte, and where it goes.
  virtual std::string BuildPayload() const = 0;
  virtual uint8_t SubCode() const = 0;
  virtual uint8_t Variant() const { return 0; }
  virtual bool HidesOnSend() const { return true; }
  // The frame's look at the pieces after the tool's check; by default a piece whose bag slot
  // has become empty leaves its cell.
  virtual void CheckPieces();
  // The common checks of a drop: a bag slot holding a known item, not locked. The piece's
  // bag thing, or none when the drop is refused.
  const TThing* DropTarget(int bagSlot) const;
  bool LockChecks(int bagSlot, bool skipLockCode) const;
  // The piece shown in cell k with the window's mark on its bag cell.
  void Place(int cell, int bagSlot);
  void ShowThing(int cell, const TThing& thing, uint16_t look);
  void EmptyCell(int cell);
  std::string ToolName() const;
  void RefuseWithTool() const;
};

class THL_SewingKitForm final : public TServiceForm {
 public:
  THL_SewingKitForm();
  bool IsTool(uint16_t itemId) const override;
  // A piece dropped on cell 1 (the donor, asked first) or cell 2 (the target).
  void DropPiece(int bagSlot, int cell);
  void PlaceDonor(int bagSlot);

  uint8_t Mode = 1;  // 1 sewing kit (clothing), 2 weapon mold (weapons)
  uint8_t PendingDonor = 0;

 protected:
  // Both pieces are looked at again in the bag: a piece no longer there (or another item in
  // its slot) leaves its cell, one still there is shown as it is now, and the preview follows.
  void CheckPieces() override;
  std::string Question(int32_t& ms) const override;
  std::string BuildPayload() const override;
  uint8_t SubCode() const override { return 105; }
  uint8_t Variant() const override { return 1; }
  bool HidesOnSend() const override { return false; }

 private:
  bool Checks(const TThing& piece, int cell) const;
  void Put(int cell, int bagSlot);
  void Preview();
};

class TPackingForm final : public TServiceForm {
 public:
  TPackingForm();
  bool IsTool(uint16_t itemId) const override;
  void DropPiece(int bagSlot);
  // The shop box's rule line.
  std::vector<TPlacedText> Texts() const override;
  bool ShopBox = false;
  uint8_t UnpackSlot = 0;

 protected:
  void Opened() override;
  std::string Question(int32_t& ms) const override;
  std::string BuildPayload() const override;
  uint8_t SubCode() const override { return 112; }
  uint8_t Variant() const override { return UnpackSlot != 0 ? 2 : 1; }
};

// The packing key table's first values: the ordinary box packs equipment whose word 20 is
// one of them.
bool IsPackingKey(uint16_t word20);

class TMagicBoxForm final : public TServiceForm {
 public:
  TMagicBoxForm();
  bool IsTool(uint16_t itemId) const override;
  void DropPiece(int bagSlot);
  // The box's icon over the shared picture.
  void Draw() override;

 protected:
  std::string Question(int32_t& ms) const override;
  std::string BuildPayload() const override;
  uint8_t SubCode() const override { return 105; }
  uint8_t Variant() const override { return 2; }
};

class THighMagicBoxForm final : public TServiceForm {
 public:
  THighMagicBoxForm();
  bool IsTool(uint16_t itemId) const override;
  void DropPiece(int bagSlot);

 protected:
  std::string Question(int32_t& ms) const override;
  std::string BuildPayload() const override;
  uint8_t SubCode() const override { return 105; }
  uint8_t Variant() const override { return 3; }
};

class TReinforceForm final : public TServiceForm {
 public:
  TReinforceForm();
  bool IsTool(uint16_t itemId) const override;
  void DropPiece(int bagSlot);
  // The stone's name and, with a piece in the cell, its forging level.
  std::vector<TPlacedText> Texts() const override;
  // 23/210 code 1: the piece's new level and trade byte.
  void RevForged(uint8_t bagSlot, uint8_t level, uint8_t attr14);

 protected:
  std::string Question(int32_t& ms) const override;
  std::string BuildPayload() const override;
  uint8_t SubCode() const override { return 121; }
};

extern THL_SewingKitForm* HL_SewingKitForm;
extern TPackingForm* PackingForm;
extern TMagicBoxForm* MagicBoxForm;
extern THighMagicBoxForm* HighMagicBoxForm;
extern TReinforceForm* ReinforceForm;

// The windows' makers, the bag's use of the tools, the drop rules' cells and the scene
// change's reset.
void InstallServiceWindows();
void JoinServiceSeams();
// Requests 23/105, 23/112, 23/121; server 23/105, 107, 205, 210.
void InstallServiceMessages(TFConnect& connect);
