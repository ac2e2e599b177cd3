#pragma once
// The two capsule windows: the opener tool used from the bag opens one, a capsule dragged
// from the bag onto its large cell is chosen, and OK asks the server to turn the capsule into
// the item it stands for. The item capsule and the furniture capsule windows differ only in
// their pictures, the capsules they take, their bag mark and their request.
#include <cstdint>
#include <string>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TFConnect;

struct TCapsuleKind {
  const char* Picture;
  const char* CellName;
  uint8_t CellRole;
  uint8_t Mark;  // the mark of the tool's and the capsule's bag cells
  uint8_t Request;
  bool Furniture;
};

class TCapsuleForm : public TSe_FixedForm {
 public:
  TCapsuleForm();

  // The tool's slot takes the window's mark; the window opens beside the character window
  // (both moved left where it would pass the screen's edge).
  void OpenWithTool(int bagSlot);
  // A capsule dropped from the bag: the checks, then it shows in the cell.
  void DropPiece(int bagSlot, uint16_t itemId);
  // Sends the request when the bag has a free cell for what comes out.
  void Ok();
  // Cancel and the close button.
  void Cancel();
  // The cell's right click takes the capsule out again.
  void RemoveCapsule();
  void Hide() override;
  // Whether this window takes the item as a capsule.
  bool Accepts(uint16_t itemId) const;

  const TCapsuleKind& Kind() const { return kind_; }

  uint8_t ToolSlot = 0;
  uint8_t CapsuleSlot = 0;
  TComImage* Cell = nullptr;

 protected:
  explicit TCapsuleForm(const TCapsuleKind& kind);

 private:
  void EmptyCell();
  TCapsuleKind kind_;
};

class TFurnitureCapsuleForm : public TCapsuleForm {
 public:
  TFurnitureCapsuleForm();
};

extern TCapsuleForm* CapsuleForm;
extern TFurnitureCapsuleForm* FurnitureCapsuleForm;

// The windows' makers and the entries they fill: the bag's use of the two opener tools and
// the drop rules' capsule cells.
void InstallCapsuleWindows();
void JoinCapsuleSeams();
// Requests 23/125 and 23/137: the tool's slot, then the capsule's.
void InstallCapsuleMessages(TFConnect& connect);
