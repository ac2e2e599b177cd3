#pragma once
// The charm magnet window `THL_MagnetForm` (one instance, `MagnetForm`): the summoner names
// an on-line player (typed, or picked from the friends and the organisation members) who
// wears a charm magnet too, and asks the server to bring him over; the summoned player
// answers a 10-second question. Both sides check their own state first; every local
// refusal of the summoned side is reported to the server as a reason code.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TSe_Editor;
class TSe_FixedButton;
class TSe_ScrollButton;

// The names a player can pick from: the friends (when `friends`) and the organisation's other
// members (when `members`), each name once, in that order.
std::vector<std::string> FriendAndMemberNames(bool friends, bool members);

class THL_MagnetForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kQuestionMs = 10000;
  static constexpr int kLevelNeeded = 50;

  THL_MagnetForm();

  void SourceClick(int source);
  void RefreshList();
  void ListSelect(int row);
  void UseClick();
  // Server 23/80 kinds 1 (this player is asked) and 2 (this player's summons started).
  void RevMagnet(uint8_t kind, int32_t id, uint8_t slot);
  void RevMagnetResult(uint8_t code);
  void AcceptSummons();
  void DeclineSummons();
  void SummonsTimedOut();

  void Show() override;
  void Draw() override;
  // A release on a row of the list picks it (ListSelect).
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  std::array<bool, 3> SourceChecked{false, true, true};  // [1] friends, [2] members
  // The two source boxes ([1] friends, [2] members).
  std::array<TSe_FixedButton*, 3> SourceBoxes{};
  std::vector<std::string> Rows;
  // The first row shown; the scroll bar beside the list moves it.
  int TopRow = 0;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_Editor* NameEdit = nullptr;
  int32_t TargetId = 0;
  int32_t BagSlot = 0;
  int32_t ActiveId = 0;
  int32_t SummonerId = 0;
  int32_t MarkedSlot = 0;
  uint8_t Reason = 0;
  uint8_t Variant = 0;  // of the 23/90 being built

 private:
  void Refuse(uint8_t reason);
  void Send(uint8_t variant);
  bool Asked_ = false;
};

extern THL_MagnetForm* MagnetForm;

// The notice of a magnet result code.
std::string MagnetResultText(uint8_t code);
