#pragma once
// The love flower: a bag item that sends a short message to an on-line player. The flower
// window `TLoveFlowerForm` picks the receiver (typed, or from the friends and the
// organisation members) and keeps the flower's bag cell locked while the player chooses;
// the message entry box `TEnterMsgForm` takes the text and sends the request. The server's
// answer releases the cell, and its arrival message lights the receiver up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TMessageView;
class TSe_Editor;
class TSe_FixedButton;
class TSe_Memo;
class TSe_ScrollButton;

inline constexpr uint16_t kLoveFlowerItem = 34233;
inline constexpr uint8_t kFlowerMajor = 23;
inline constexpr uint8_t kFlowerRequest = 118;
inline constexpr uint8_t kFlowerResult = 209;
// The lock state of the flower's bag cell while it is in use.
inline constexpr uint8_t kFlowerCellLock = 23;

// 23/209: the result, the refusal code of result 0, the ids and text of results 1 and 2.
struct TFlowerResultFields {
  uint8_t Result = 0;
  uint8_t Code = 0;
  bool Named = false;
  int32_t SenderId = 0;
  int32_t ReceiverId = 0;
  std::string Text;
  void Read(TMessageView& m);
};

class TLoveFlowerForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 228;
  static constexpr int32_t kHeight = 399;

  TLoveFlowerForm();

  void UseItem(uint8_t slot);
  void FillNameList();
  void CheckClick(int box);
  void ListClick(int row);
  void OkClick();
  void CloseClick();
  void ReleaseBagSlot();
  void RevFlowerResult(const TFlowerResultFields& result);

  void Show() override;
  void Draw() override;
  // Esc lets the flower go as the close buttons do.
  bool CloseByEsc() override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  std::array<bool, 3> Checked{false, true, true};  // [1] friends, [2] members
  std::vector<std::string> Names;
  // The first name shown; the scroll bar beside the list and its arrows move it.
  int TopRow = 0;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* LineUpButton = nullptr;
  TSe_FixedButton* LineDownButton = nullptr;
  TSe_Editor* NameEdit = nullptr;
  int32_t TargetId = 0;
  int32_t BagSlot = 0;
  int32_t FlowerPicture = -1;

 private:
  std::array<TSe_FixedButton*, 3> checks_{};
};

class TEnterMsgForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 262;
  static constexpr int32_t kHeight = 224;
  static constexpr int32_t kTextBytes = 20;

  TEnterMsgForm();

  void Show() override;
  // Esc cancels as the cancel button does: the flower's cell is let go.
  bool CloseByEsc() override;
  void Cancel();
  void Send();
  // The text box's lines, each followed by CR LF.
  std::string LineText() const;
  void SetText(const std::string& text);

  TSe_Memo* Memo = nullptr;
  std::string Body;  // of the 23/118 being built
};

extern TLoveFlowerForm* LoveFlowerForm;
extern TEnterMsgForm* EnterMsgForm;

// The love-flower line of the chat window: sender + "對" + receiver + "說" + text.
std::string FlowerLine(int32_t senderId, int32_t receiverId, const std::string& text);
