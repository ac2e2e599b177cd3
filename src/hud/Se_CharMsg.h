#pragma once
// The chat line list `TSe_CharMsg` inside the chat window: it keeps the last messages, wraps
// each into display lines of its width, finds web links and emoticon codes in them (masks
// made once when a message is added, so that drawing only walks strings), and draws the
// lines in their channel's colour with underlined links, animated emoticons and the VIP
// badge of a speaker.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Human.h"
#include "ui/se_SelectText.h"

// A stored chat message, oldest first.
struct Tse_MsgData {
  uint8_t ColourByte = 0;
  int32_t SpeakerId = 0;
  std::string Text;
};

// One entry of the link ring: kind 1 began with "http://", 2 with "www."; 0 empty.
struct TActCmdData {
  uint8_t Kind = 0;
  std::string Url;
  // Which registration the entry holds: a line keeps the serial of each of its links, so a
  // line whose number the ring gave to a newer link no longer opens anything.
  uint64_t Serial = 0;
};

// What a display line holds besides its text.
struct TChatLine {
  uint8_t ColourByte = 0;
  int32_t SpeakerId = 0;
  int32_t MessageIndex = 0;  // 1-based into the message array
  // As long as the text, or empty: chr(32 + link number) over each link character; the
  // links' own characters over spaces; chr(32 + emoticon number) over each code character.
  std::string LinkMask;
  std::string LinkOverlay;
  std::string EmoticonMask;
  // The serial of each link number the line holds.
  std::vector<std::pair<uint8_t, uint64_t>> LinkSerials;
  // Each character of the overlay but its spaces is the line's own character at the same
  // place, so that the line's drawing has put its glyphs there already.
  bool OverlayOnText = false;
};

class TSe_CharMsg : public TSe_SelectText {
 public:
  static constexpr int kLinkCount = 100;
  static constexpr int kRowHeight = 20;

  // The short memory mode keeps 20 messages and 19 lines instead of 100 and 99.
  explicit TSe_CharMsg(bool shortMemory = false);

  // Stores and wraps a message; the number of display lines added (0: dropped).
  int32_t AddMessage(const std::string& Text, uint8_t ColourByte, int32_t SpeakerId, bool Indent);
  // One display line (nothing for an empty text) and its masks.
  void AddLine(const std::string& Text, uint8_t ColourByte, int32_t MessageIndex,
               int32_t SpeakerId);
  void AddLineMasks(const std::string& LinkMask, const std::string& LinkOverlay,
                    const std::string& EmoticonMask);
  void DeleteItem(int32_t Index) override;
  void Clear() override;
  void ClearAll();
  // The whole text of the message a display line belongs to; empty outside the list.
  std::string GetLinkText(int32_t Line) const;
  // Index above 11 ignored.
  void SetLineColour(int32_t Index, uint16_t Colour);
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  bool HitTest(int32_t X, int32_t Y) override;
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void Draw() override;

  // The link ring: the number (1..100) given to a new link.
  int32_t RegisterLink(uint8_t Kind, const std::string& Url);
  // The bytes of Text a line of W bytes takes: never splitting a Big5 character or an
  // emoticon code.
  static int32_t LineCutLength(std::string_view Text, int32_t W);
  // The display line under a point of the list (dx, dy from its top-left corner), -1 none.
  int32_t LineAt(int32_t Dx, int32_t Dy) const;
  // The link number under a point of the list, 0 none.
  int32_t LinkAt(int32_t Dx, int32_t Dy) const;
  // Asks, then opens the link of a line (when the line still owns its number).
  void OpenLink(int32_t Line, int32_t Number);
  // The y of a display line on the screen (its row), for drawing and the pop-up.
  int32_t LineScreenY(int32_t Line) const;
  // The first line drawn and how many.
  int32_t FirstDrawnLine() const;
  bool BottomAnchored() const { return !TopAnchored && GetCount() < VisibleRows; }

  size_t MessageLimit() const { return ShortMemory ? 20 : 100; }
  int32_t LineLimit() const { return ShortMemory ? 19 : 99; }

  bool ShortMemory = false;
  std::vector<TChatLine> Lines;
  std::vector<Tse_MsgData> Messages;
  std::array<TActCmdData, kLinkCount + 1> Links{};
  int32_t LinkCounter = 0;
  uint64_t LinkSerial = 0;
  std::array<uint16_t, 12> LineColours{};
  int32_t CharsPerLine = 0;
  bool TopAnchored = true;
  bool PassThrough = false;
  uint8_t EmoticonFrame = 0;
  uint32_t EmoticonDraws = 0;
  int32_t FaceSpeaker = 0;
  // The link the mouse rests on (line and number), shown by the hint button.
  int32_t HoverLinkLine = -1;
  int32_t HoverLinkNumber = 0;
  TSe_FixedButton* LinkButton = nullptr;

 private:
  void DropOldestLine();
  void DrawVipBadge(int32_t Level, int32_t X, int32_t Y);
  void DrawSpeakerFace(const TChatLine& Line, int32_t Y);
  // Fills the scratch figure with the looks of the first source that knows the speaker;
  // false when none does.
  bool TakeSpeakerLooks(int32_t Speaker);

  // The figure each face is drawn with, made on the first face.
  std::unique_ptr<THuman> FaceFigure;
};
