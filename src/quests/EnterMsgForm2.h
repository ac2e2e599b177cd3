#pragma once
// The blessing balloon's message entry: the player types a short text for the receiver the
// balloon window chose, and it goes out as request 23/129.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TFConnect;
class TSe_Memo;

class TEnterMsgForm2 : public TSe_Form {
 public:
  static constexpr size_t kMaxTextBytes = 20;

  TEnterMsgForm2();
  ~TEnterMsgForm2() override;

  // The OK action: nothing without a receiver; a notice while the player may not send or
  // for a filtered phrase; else the request goes out and the window hides.
  void Send();
  // Shown with an empty text box that takes the typing.
  void Show() override;
  // Cancel, the close button and a send: the balloon window goes too, which lets the
  // balloon's bag cell go.
  void Hide() override;
  // Puts a text into the box, cut to 20 bytes (never inside a double-byte character).
  void SetText(const std::string& text);
  // The text in the box.
  std::string Text() const;
  // The window's text colour is the box's too.
  void SetTextColor(uint16_t Color) override;

  // What the balloon window chose: the receiver (0 none) and the balloon's bag slot; and the
  // player's flag that the server allows the next message.
  int32_t ReceiverId = 0;
  uint8_t BalloonSlot = 0;
  bool MaySend = true;
  // The box the player types the message in.
  TSe_Memo* TextBox = nullptr;
  // Built by Send, read by the builder of 23/129.
  std::string RequestBody;
};

extern TEnterMsgForm2* EnterMsgForm2;

// The loader's maker of the window.
void InstallEnterMsgForm2();
// Request 23/129.
void InstallBlessingMessages(TFConnect& connect);
