/*
 * Shows a message panel whose text may carry markup tags, with an opening and a closing animation,
 * an optional time limit and an optional modal state. ShowMessage turns the tags into Spans, wraps
 * the bare text into Lines and LinePlaces and resets the animation. Spans count 1-based positions
 * in the text without tags and line breaks, and LinePlaces ties each wrapped line back to those
 * positions. Process opens the panel while Lasting is true and closes it once Render's timer or a
 * mouse release clears the flag, until Close empties the panel and runs OnClose. Draw paints text
 * only while TextShown is set, which happens at the end of the opening and is undone when closing
 * starts.
 */
#include "ui/se_ShortMsgPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"

// ParseMarkup puts this in place of the whole message, not just of the tag, when a castle span
// finds no holder.
const std::string TSe_ShortMsgPanel::kNoCastleHolder = "目前無組織佔領此城"_b5;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kCellWidth = 8;
constexpr int32_t kShortMsgPanelEmoticonSize = 16;
// A closing tag is a slash, a hash and the letter of its opening, so three bytes for every kind.
constexpr int32_t kClosingLength = 3;
constexpr int32_t kIndentSpaces = 4;
constexpr size_t kSoundNameLength = 7;

bool IsLeadByte(char C) {
  // Plain char may be signed, and then bytes from 0x80 up would be negative and fail the
  // comparison without the cast.
  return static_cast<unsigned char>(C) >= 0x80;
}

// The tag kind that the "#" at index I opens, 0 when it names none.
uint8_t TagKindAt(const std::string& Text, size_t I) {
  if (I + 1 >= Text.size()) return 0;
  switch (Text[I + 1]) {
    case 'B':
    case 'b':
      return kSpanBold;
    case 'R':
    case 'r':
      return kSpanRed;
    case 'S':
    case 's':
      return kSpanSound;
    case 'P':
    case 'p':
      return kSpanPiece;
    case 'N':
    case 'n':
      return kSpanName;
    case 'E':
    case 'e':
      return kSpanBreak;
    case 'G':
    case 'g':
      return kSpanCastle;
    case 'W':
    case 'w':
      return kSpanWhite;
    case 'F':
    case 'f':
      // The face tag needs a digit 1 to 3 after its letter; the digit is added to kSpanFace1, so
      // the three face kinds must stay consecutive.
      if (I + 2 < Text.size() && Text[I + 2] >= '1' && Text[I + 2] <= '3') {
        return static_cast<uint8_t>(kSpanFace1 + (Text[I + 2] - '1'));
      }
      return 0;
    default:
      return 0;
  }
}

// Bytes the opening tag takes out of the text: hash and letter, plus the digit of a face or the
// seven bytes of a sound name (2 + 7 = 9).
int32_t OpeningLength(uint8_t Kind) {
  if (Kind == kSpanSound) return 9;
  if (Kind >= kSpanFace1 && Kind <= kSpanFace3) return 3;
  return 2;
}

bool IsFace(uint8_t Kind) {
  return Kind >= kSpanFace1 && Kind <= kSpanFace3;
}

// A sound name the sound folder can hold: one to seven letters, digits or underscores.
bool IsSoundName(std::string_view Name) {
  if (Name.empty() || Name.size() > kSoundNameLength) return false;
  return std::all_of(Name.begin(), Name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Deletes Count characters from the 1-based position Pos, as far as the text reaches.
void DeleteAt(std::string& Text, int32_t Pos, int32_t Count) {
  // std::string::erase throws when its start lies beyond the end, so such positions are dropped
  // here; a Count that is too large is trimmed by erase itself.
  if (Pos < 1 || Count <= 0 || static_cast<size_t>(Pos) > Text.size()) return;
  Text.erase(static_cast<size_t>(Pos) - 1, static_cast<size_t>(Count));
}

// The width of the unit that starts at index I: a double-byte character, an emoticon code,
// or one byte.
size_t UnitLength(std::string_view Text, size_t I) {
  if (IsLeadByte(Text[I])) return Big5CharLength(Text, I);
  return MatchEmoticonCode(Text, static_cast<int32_t>(I + 1)) != 0 ? 2 : 1;
}

// WrapCutLength, with spaces before index SpacesFrom not counted as breaks (the indent of a
// continuation line).
int32_t CutLength(std::string_view Text, int32_t N, size_t SpacesFrom) {
  if (N <= 0) return 0;
  const size_t n = static_cast<size_t>(N);
  if (Text.size() <= n) return static_cast<int32_t>(Text.size());
  size_t start = 0, last = 0, width = 1;
  // Walks whole units until the limit is reached or passed; last and width then describe the unit
  // that touches the limit.
  while (start < n) {
    last = start;
    width = UnitLength(Text, start);
    start += width;
  }
  // With N = 10, a two-byte unit starting at index 9 would be split, so the cut falls back to 9;
  // one starting at index 8 ends exactly at the limit and stays.
  if (width == 2) return last == n - 1 ? N - 1 : N;
  // Beside a double-byte character the line may break without a space. Text[n] exists because
  // shorter texts have returned above.
  if (IsLeadByte(Text[n - 1]) || IsLeadByte(Text[n])) return N;
  // The space stays at the end of the cut line: "hello world" with N = 8 has its last space at
  // index 5, so the cut is 6. Without a usable space the word is cut at N.
  const size_t space = Text.substr(0, n).find_last_of(' ');
  if (space != std::string_view::npos && space >= SpacesFrom)
    return static_cast<int32_t>(space + 1);
  return N;
}

}  // namespace

TSe_ShortMsgPanel::TSe_ShortMsgPanel() {
  Name = "ShortMsgPanel";
  Left = 400;
  Top = 100;
  TopMost = true;
  Visible = false;
  HoverStates = false;
  ShowInModal = true;
}

// ---------------------------------------------------------------------------------------------
// The text

void TSe_ShortMsgPanel::ParseMarkup(std::string& Text) {
  SoundPlayed = false;
  // Clearing every slot matters beyond this message: the drawing and sound loops stop at the first
  // slot whose Kind is 0.
  Spans.fill(TMsgSpan{});

  // The spans in the order of their openings. A closing tag serves one span only, so that
  // nested tags of one kind keep their text.
  int count = 0;
  // Openings are served from left to right and each takes the nearest free closing. In
  // "#Ra#Rb/#Rc/#R" the first opening claims the closing after b and the second the one after c,
  // so the two spans overlap.
  std::vector<size_t> claimed;
  // Per closing letter, a search start from which no closing tag is left.
  std::array<size_t, 256> noClosingFrom;
  // Claimed closings are never released, so once a search from some index fails, any later search
  // for that letter fails too. Remembering the index spares rescanning the text for every
  // unmatched opening.
  noClosingFrom.fill(std::string::npos);
  size_t from = 0;
  while (count < kSpanSlots) {
    bool found = false;
    for (size_t i = Text.find('#', from); i != std::string::npos; i = Text.find('#', i + 1)) {
      const uint8_t kind = TagKindAt(Text, i);
      // A hash right after a slash belongs to a closing tag and opens nothing.
      if (kind == 0 || (i > 0 && Text[i - 1] == '/')) continue;
      const auto letter = static_cast<unsigned char>(Text[i + 1]);
      if (i + 2 >= noClosingFrom[letter]) continue;
      // The closing is built from the opening's own letter, so upper and lower case do not pair:
      // "#R" is not closed by "/#r".
      const char closing[] = {'/', '#', Text[i + 1], '\0'};
      size_t close = Text.find(closing, i + 2);
      while (close != std::string::npos &&
             std::find(claimed.begin(), claimed.end(), close) != claimed.end()) {
        close = Text.find(closing, close + 1);
      }
      if (close == std::string::npos) {
        noClosingFrom[letter] = std::min(noClosingFrom[letter], i + 2);
        continue;
      }
      TMsgSpan& span = Spans[++count];
      span.Kind = kind;
      span.SpanStart = ClampToInt32(static_cast<int64_t>(i) + 1);
      span.SpanEnd = ClampToInt32(static_cast<int64_t>(close) + 1);
      // Always reads the seven bytes after the letter, the same stretch that OpeningLength removes
      // from the text.
      if (kind == kSpanSound) span.SoundName = Text.substr(i + 2, kSoundNameLength);
      claimed.push_back(close);
      // Restarting just behind this hash lets the next search find openings nested inside the
      // span.
      from = i + 1;
      found = true;
      break;
    }
    if (!found) break;
  }

  // The tags go. A position inside a deleted tag ends up where the tag was.
  const auto shiftAfter = [this, count](int32_t After, int32_t By) {
    for (int t = 1; t <= count; ++t) {
      for (int32_t* v : {&Spans[t].SpanStart, &Spans[t].SpanEnd}) {
        // The floor at After keeps a position that lay inside the deleted stretch from sliding in
        // front of it.
        if (*v > After) *v = std::max(After, *v - By);
      }
    }
  };
  // For "#Rab/#Rc" the span is 1 to 5. Deleting the opening moves the end to 3, deleting the
  // closing there leaves "abc", and the span 1 to 3 covers "ab", its end being exclusive. The end
  // must be read after the first shift, because the deletions run in that same order.
  for (int s = 1; s <= count; ++s) {
    TMsgSpan& span = Spans[s];
    // An opening never reaches into its own closing tag (a sound name cut short).
    const int32_t opening = std::min(OpeningLength(span.Kind), span.SpanEnd - span.SpanStart);
    const int32_t start = span.SpanStart;
    shiftAfter(start, opening);
    const int32_t end = span.SpanEnd;
    shiftAfter(end, kClosingLength);
    DeleteAt(Text, start, opening);
    DeleteAt(Text, end, kClosingLength);
  }

  // Insertions; the spans from the insertion on move by what was inserted.
  for (int s = 1; s <= count; ++s) {
    const TMsgSpan& span = Spans[s];
    std::string inserted;
    if (span.Kind == kSpanName) {
      if (Handler != nullptr && Handler->Neighbours.PlayerName) {
        inserted = Handler->Neighbours.PlayerName();
      }
    } else if (span.Kind == kSpanBreak) {
      inserted = "\r";
    } else if (span.Kind == kSpanCastle) {
      if (Handler != nullptr && Handler->Neighbours.CastleHolder) {
        inserted = Handler->Neighbours.CastleHolder();
      }
    } else {
      continue;
    }
    // Copied before the loop below, which moves this span along with the others and would
    // otherwise change the value it compares with.
    const int32_t at = span.SpanStart;
    if (span.Kind == kSpanCastle && inserted.empty()) {
      Text = kNoCastleHolder;
      inserted = kNoCastleHolder;
    } else {
      Text.insert(
          static_cast<size_t>(std::clamp<int64_t>(int64_t{at} - 1, 0, int64_t(Text.size()))),
          inserted);
    }
    const auto moved = static_cast<int64_t>(inserted.size());
    for (int t = 1; t <= count; ++t) {
      if (Spans[t].SpanStart < at) continue;
      Spans[t].SpanStart = ClampToInt32(Spans[t].SpanStart + moved);
      Spans[t].SpanEnd = ClampToInt32(Spans[t].SpanEnd + moved);
    }
  }

  // Line breaks, the message's own and those #E inserted, take no position: the wrapping
  // drops them.
  for (int s = 1; s <= count; ++s) {
    // Turns text positions into the count WrapText keeps, which skips carriage returns: in
    // "ab\rcd" the c is at 4 in the text and becomes 3. This has to wait until the last break has
    // been inserted.
    for (int32_t* v : {&Spans[s].SpanStart, &Spans[s].SpanEnd}) {
      const auto before =
          static_cast<ptrdiff_t>(std::clamp<int64_t>(int64_t{*v} - 1, 0, int64_t(Text.size())));
      *v -= static_cast<int32_t>(std::count(Text.begin(), Text.begin() + before, '\r'));
    }
  }
}

int32_t TSe_ShortMsgPanel::WrapCutLength(std::string_view Text, int32_t N) {
  return CutLength(Text, N, 0);
}

// Fills Lines and LinePlaces in step, one entry each per line, and then recomputes the panel's
// full size. An empty text returns before anything is cleared, so the former lines and size stay.
void TSe_ShortMsgPanel::WrapText(const std::string& Text, bool Indent) {
  if (Text.empty()) return;
  Lines.clear();
  LinePlaces.clear();
  const std::string_view text(Text);
  const std::string spaces(kIndentSpaces, ' ');
  size_t at = 0;
  int32_t indent = 0;  // spaces put before the rest
  int64_t position = 1;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    const size_t br = rest.find('\r');
    // The break's 1-based column, indent included. A break beyond LineWidth is left for a later
    // pass, after the text before it has been wrapped.
    const int64_t breakAt = br == std::string_view::npos ? -1 : int64_t{indent} + int64_t(br) + 1;
    if (breakAt < 0 || breakAt > LineWidth) {
      // Only the start of the rest is looked at: the line ends within LineWidth + 2 bytes.
      const size_t window =
          std::min<size_t>(rest.size(), static_cast<size_t>(std::max(LineWidth, 0)) + 2);
      const std::string head =
          spaces.substr(0, static_cast<size_t>(indent)) + std::string(rest.substr(0, window));
      // The indent counts against the width, and its spaces are excluded as break points;
      // otherwise a long word could be cut right behind the indent and the line would hold no
      // text.
      int32_t cut = indent + static_cast<int64_t>(rest.size()) <= LineWidth
                        ? indent + static_cast<int32_t>(rest.size())
                        : CutLength(head, LineWidth, static_cast<size_t>(indent));
      // Every line takes at least one character of the message.
      if (cut <= indent)
        cut = indent + static_cast<int32_t>(UnitLength(head, static_cast<size_t>(indent)));
      const size_t own = static_cast<size_t>(cut - indent);
      Lines.push_back(spaces.substr(0, static_cast<size_t>(indent)) +
                      std::string(rest.substr(0, own)));
      // With LineWidth 10 and Indent set, "abcdefghijklmno" gives a first line at position 1 with
      // indent 0, then "    klmno" at position 11 with indent 4. DrawMarkedLine needs both numbers
      // to find the spans on the line.
      LinePlaces.push_back({ClampToInt32(position), indent});
      position += static_cast<int64_t>(own);
      at += own;
      // Only lines continued by wrapping are indented; the line after a carriage return starts at
      // the left again.
      indent = Indent && at < text.size() ? kIndentSpaces : 0;
    } else {
      Lines.push_back(spaces.substr(0, static_cast<size_t>(indent)) +
                      std::string(rest.substr(0, br)));
      LinePlaces.push_back({ClampToInt32(position), indent});
      position += static_cast<int64_t>(br);
      // The carriage return is skipped in the text but not counted in position, which matches the
      // positions ParseMarkup leaves in the spans.
      at += br + 1;
      indent = 0;
    }
  }
  Measure();
}

// Sizes come from byte counts, one cell per byte, so a double-byte character takes two cells. A
// longest line of 40 bytes gives a text width of 320, FullWidth 340 and, unless the position is
// fixed, FullLeft (800 - 340) / 2 = 230.
void TSe_ShortMsgPanel::Measure() {
  size_t longest = 0;
  for (const std::string& line : Lines) longest = std::max(longest, line.size());
  LongestLine = ClampToInt32(static_cast<int64_t>(longest));
  const int64_t lines = static_cast<int64_t>(Lines.size());
  const int64_t textWidth = int64_t{LongestLine} * kCellWidth;
  const int64_t textHeight = lines * LineHeight;
  FullWidth = ClampToInt32(textWidth + 20);
  FullHeight = ClampToInt32(lines * (int64_t{LineHeight} + LineSpacing) + 20);
  // One step or none: the whole size at once.
  WidthStepSize = ClampToInt32(WidthSteps >= 2 ? textWidth / (WidthSteps - 1) : textWidth);
  HeightStepSize = ClampToInt32(HeightSteps >= 2 ? textHeight / (HeightSteps - 1) : textHeight);
  if (!FixedPosition) FullLeft = ClampToInt32((int64_t{kScreenWidth} - FullWidth) / 2);
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TSe_ShortMsgPanel::ChooseTalkBoxLayout(int32_t) {}

// Restarts the panel for a new message, also when one is already up. ParseMarkup has to run before
// WrapText, since wrapping works on the text without tags. OnClose is not assigned here, so a
// handler set earlier remains.
void TSe_ShortMsgPanel::ShowMessage(const std::string& Text, int32_t DurationMs, bool AModal,
                                    bool Indent) {
  Face = 0;
  const TSe_UINeighbours* neighbours = Handler != nullptr ? &Handler->Neighbours : nullptr;
  const uint8_t mode =
      neighbours != nullptr && neighbours->CutSceneMode ? neighbours->CutSceneMode() : 0;
  const int32_t extraTop = mode == 1 || mode == 3 || mode == 4 ? 25 : 0;
  if ((mode == 0 || mode == 2) && neighbours != nullptr && neighbours->ClearRoleplayGround) {
    neighbours->ClearRoleplayGround();
  }
  WideSpeaker = false;
  std::string text = Text;
  ParseMarkup(text);
  TeamScene = false;
  RoleplayScene = false;
  ChooseTalkBoxLayout(extraTop);
  AnimStart = FrameStamp;
  OpenStamp = FrameStamp;
  StepStamp = FrameStamp;
  WidthStep = 0;
  HeightStep = 0;
  TextShown = false;
  Lasting = true;
  WrapText(text, Indent);
  Timed = DurationMs > 0;
  // An untimed message leaves the old Duration standing; Render ignores it while Timed is false.
  if (Timed) Duration = DurationMs;
  Modal = AModal;
  if (Handler != nullptr) {
    // Taken before the panel is shown, because Render makes a modal panel the focused object. A
    // focus for which IsGroundItem answers true is not recorded.
    TSe_GrBasic* focused = Handler->InputDevice.FFocusedObject;
    if (!Ask(Handler->Neighbours.IsGroundItem, false, focused)) FocusBeforeShow = focused;
  }
  if (Modal) {
    ShowModal();
  } else {
    Show();
  }
}

void TSe_ShortMsgPanel::ShowMessageThen(const std::string& Text, int32_t DurationMs,
                                        TNotifyEvent AOnClose, bool AModal, bool Indent) {
  ShowMessage(Text, DurationMs, AModal, Indent);
  // Set once the message is up; Close takes the handler out and runs it once.
  OnClose = std::move(AOnClose);
}

void TSe_ShortMsgPanel::SetTextShown(bool Flag) {
  TextShown = Flag;
}

void TSe_ShortMsgPanel::Show() {
  TSe_GrBasic::Show();
  if (Handler != nullptr) Handler->Activate(this, true);
}

void TSe_ShortMsgPanel::Hide() {
  TSe_GrBasic::Hide();
  if (Handler != nullptr) Handler->Activate(this, false);
}

void TSe_ShortMsgPanel::ShowModal() {
  Show();
  if (Handler != nullptr) Handler->SetModalPanel(true, this);
}

// Undoes ShowModal in reverse order: the modal state is given up before the panel is hidden.
void TSe_ShortMsgPanel::EndModal() {
  if (Handler != nullptr) Handler->SetModalPanel(false, this);
  Hide();
}

void TSe_ShortMsgPanel::Close() {
  // The handler may free the panel or show the next message.
  TSe_EventScope scope;
  FixedPosition = false;
  Lines.clear();
  LinePlaces.clear();
  Lasting = false;
  if (Modal) {
    EndModal();
  } else {
    Hide();
  }
  // The handler is moved to a local first, so that one which shows the next message can set a new
  // OnClose without losing it here. Since the handler may free the panel, no member may be used
  // after the call.
  const TNotifyEvent handler = std::move(OnClose);
  // A moved-from std::function is left in an unspecified state, so the member is emptied
  // explicitly.
  OnClose = nullptr;
  if (handler) handler();
}

// Closes at once, without the closing animation that a mouse release or the time limit starts.
bool TSe_ShortMsgPanel::CloseByEsc() {
  Close();
  return true;
}

bool TSe_ShortMsgPanel::IsModalPanel() const {
  return Handler != nullptr && Handler->ModalPanel == this;
}

// ---------------------------------------------------------------------------------------------
// Geometry and animation

void TSe_ShortMsgPanel::SetSize(int32_t AWidth, int32_t AHeight) {
  FullWidth = AWidth;
  FullHeight = AHeight;
}

void TSe_ShortMsgPanel::SetPicture(const std::string& PicName, int32_t ALeft, int32_t ATop,
                                   int32_t AWidth, int32_t AHeight, bool UseSrc, int32_t ASrcX,
                                   int32_t ASrcY, int32_t ASrcW, int32_t ASrcH) {
  // The TRect only serves as storage for four numbers: Right holds the width and Bottom the
  // height. The current, perhaps half-animated bounds are put back after the base call, and the
  // picture's rectangle becomes the full size instead.
  const TRect shown{Left, Top, Width, Height};
  TSe_panel::SetPicture(PicName, ALeft, ATop, AWidth, AHeight, UseSrc, ASrcX, ASrcY, ASrcW, ASrcH);
  Left = shown.Left;
  Top = shown.Top;
  Width = shown.Right;
  Height = shown.Bottom;
  FullLeft = ALeft;
  FullTop = ATop;
  FullWidth = AWidth;
  FullHeight = AHeight;
}

// The margins follow the borders, so margins that should differ must be set after this call.
void TSe_ShortMsgPanel::SetBorders(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  TSe_panel::SetBorders(ALeft, ATop, ARight, ABottom);
  SetMargins(ALeft, ATop, ARight, ABottom);
}

void TSe_ShortMsgPanel::SetMargins(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  MarginLeft = ALeft;
  MarginTop = ATop;
  MarginRight = ARight;
  MarginBottom = ABottom;
}

double TSe_ShortMsgPanel::Since(double Stamp) {
  // Stamps are frame stamps; anything else counts as the stamp 0.
  const uint32_t since =
      Stamp >= 0 && Stamp < 4294967296.0 ? static_cast<uint32_t>(Stamp) : uint32_t{0};
  // Unsigned subtraction survives the wrap of the 32-bit stamp: a stamp of 4294967290 and a
  // FrameStamp of 5 give 11.
  return static_cast<double>(static_cast<uint32_t>(FrameStamp - since));
}

int32_t TSe_ShortMsgPanel::StepsOf(double Ms) const {
  const double steps = std::trunc(Ms / StepInterval);
  // The negated test also catches NaN, for which every comparison is false and whose conversion to
  // an integer is undefined.
  if (!(steps > 0)) return 0;
  return steps >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(steps);
}

// Sets the height around the middle of the full rectangle: FullTop 100, FullHeight 120 and a
// height of 40 give Top 140.
void TSe_ShortMsgPanel::CentreHeight(int64_t AHeight) {
  Height = ClampToInt32(AHeight);
  Top = ClampToInt32(FullTop + (int64_t{FullHeight} - Height) / 2);
}

void TSe_ShortMsgPanel::ApplyWidthStep() {
  if (WidthStep < WidthSteps) {
    // While the width is partial the panel is a flat strip, centred both ways in the full
    // rectangle.
    Width = ClampToInt32(int64_t{WidthStep} * WidthStepSize + MarginLeft + MarginRight + 20);
    Left = ClampToInt32(FullLeft + (int64_t{FullWidth} - Width) / 2);
    CentreHeight(int64_t{MarginTop} + MarginBottom + 6);
    return;
  }
  Width = FullWidth;
  Left = FullLeft;
  // Odd sizes grow by one pixel here; FullWidth and FullHeight keep their values.
  if (Width % 2 != 0 && Width < INT32_MAX) ++Width;
  if (Height % 2 != 0 && Height < INT32_MAX) ++Height;
}

void TSe_ShortMsgPanel::AnimateOpen() {
  ApplyWidthStep();
  if (WidthStep == WidthSteps) {
    if (HeightStep < HeightSteps) {
      CentreHeight(int64_t{HeightStep} * HeightStepSize + MarginTop + MarginBottom + 6);
    } else {
      Height = FullHeight;
      Top = FullTop;
    }
  }
  if (WidthStep == WidthSteps && HeightStep == HeightSteps) {
    if (!TextShown) SetTextShown(true);
    return;
  }
  const int32_t steps = StepsOf(Since(AnimStart));
  // The step follows from the time elapsed, not from the number of calls, so a slow frame skips
  // steps. A value past WidthSteps is brought back to WidthSteps on the next call, which the
  // equality tests above rely on.
  WidthStep = WidthStep < WidthSteps ? steps : WidthSteps;
  HeightStep = WidthStep == WidthSteps && HeightStep < HeightSteps ? steps : HeightSteps;
  StepStamp = FrameStamp;
  // Renewed on each call until the panel is fully open, so the time limit starts to run only then.
  OpenStamp = FrameStamp;
}

void TSe_ShortMsgPanel::AnimateClose() {
  SetTextShown(false);
  if (WidthStep <= 0 && HeightStep <= 0) {
    // The handler run by Close may free the panel, so this path must return without touching a
    // member.
    Close();
    return;
  }
  // The closing clock starts while the height is still at its full step count. The extra interval
  // added below makes the first call count as step 1, so HeightStep leaves that value; with 0
  // steps the clock would be restarted on every call.
  if (HeightStep == HeightSteps) AnimStart = FrameStamp;
  const int32_t steps = StepsOf(Since(AnimStart) + StepInterval);
  HeightStep =
      HeightStep > 0 ? ClampToInt32(std::max<int64_t>(0, int64_t{HeightSteps} - steps)) : 0;
  // Width and height share one clock: with 5 width and 3 height steps, the height reaches 0 at
  // step 3 and the width is then set to 2.
  if (HeightStep == 0) WidthStep = ClampToInt32(std::max<int64_t>(0, int64_t{WidthSteps} - steps));
  StepStamp = FrameStamp;
  if (WidthStep >= 0 && HeightStep == 0) ApplyWidthStep();
  if (HeightStep >= 0) {
    CentreHeight(int64_t{HeightStep} * HeightStepSize + MarginTop + MarginBottom + 6);
  }
}

// In this mode only the width changes: Left stays at FullLeft, so the panel grows to the right at
// its full height.
void TSe_ShortMsgPanel::ApplyLineWidth() {
  Width = WidthStep < WidthSteps
              ? ClampToInt32(int64_t{WidthStep} * WidthStepSize + BorderLeft + BorderRight + 20)
              : FullWidth;
  Height = FullHeight;
  Top = FullTop;
  Left = FullLeft;
}

void TSe_ShortMsgPanel::AnimateOpenLines() {
  ApplyLineWidth();
  if (WidthStep >= WidthSteps) {
    if (!TextShown) SetTextShown(true);
    return;
  }
  // At most one step per call, and only after more than StepInterval has passed, so slow frames
  // lengthen this animation rather than skip steps.
  if (Since(StepStamp) > StepInterval) {
    ++WidthStep;
    StepStamp = FrameStamp;
  }
  OpenStamp = FrameStamp;
}

void TSe_ShortMsgPanel::AnimateCloseLines() {
  SetTextShown(false);
  if (WidthStep <= 0) {
    Close();
    return;
  }
  if (Since(StepStamp) > StepInterval) {
    // ShowMessage resets HeightStep to 0 and the opening of this mode leaves it there, so the
    // width can shrink.
    if (HeightStep == 0) --WidthStep;
    StepStamp = FrameStamp;
  }
  ApplyLineWidth();
}

void TSe_ShortMsgPanel::Process() {
  if (!Visible) return;
  const bool lines = AnimationMode == 2;
  if (Lasting) {
    lines ? AnimateOpenLines() : AnimateOpen();
  } else {
    lines ? AnimateCloseLines() : AnimateClose();
  }
}

// ---------------------------------------------------------------------------------------------
// Input

void TSe_ShortMsgPanel::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Running out of time only starts the closing animation; the panel goes when Process has played
  // it to the end.
  if (Timed && Since(OpenStamp) >= Duration) Lasting = false;
  if (IsModalPanel()) {
    // A modal panel claims mouse and focus wherever the pointer is; otherwise it stops the mouse
    // only inside its rectangle, whose right and bottom edges are outside.
    Input.FStopObject = this;
    Input.FFocusedObject = this;
  } else {
    const TRect r = GetScreenRect();
    if (Input.MouseX >= r.Left && Input.MouseX < r.Right && Input.MouseY >= r.Top &&
        Input.MouseY < r.Bottom) {
      Input.FStopObject = this;
    }
  }
  const bool fighting = Handler != nullptr && Ask(Handler->Neighbours.InFight, false);
  const int32_t highest = fighting ? 40 : 10;
  if (FullTop < highest) {
    // Both values are raised, because the animation steps recompute Top from FullTop and would
    // undo a change to Top alone.
    FullTop = highest;
    Top = highest;
  }
  TSe_panel::Render(Input);
}

void TSe_ShortMsgPanel::MouseUp(TShiftState, int32_t, int32_t) {
  TSe_EventScope scope;
  // Cleared before the handler runs, so that a handler calling ShowMessage can set it to true
  // again for the new message.
  Lasting = false;
  if (OnPanelClick) OnPanelClick();
}

void TSe_ShortMsgPanel::MouseDown(TShiftState, int32_t, int32_t) {
  TSe_EventScope scope;
  if (OnPanelPress) OnPanelPress();
}

void TSe_ShortMsgPanel::KeyDown(uint16_t&, TShiftState) {
  TSe_EventScope scope;
  if (OnPanelClick) OnPanelClick();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TSe_ShortMsgPanel::CountDraw() {
  if (++FrameCounter % 7 == 0) {
    FrameCounter = 0;
    EmoticonFrame = EmoticonFrame == 0 ? 1 : 0;
  }
}

void TSe_ShortMsgPanel::PlayMarkupSound() {
  // Set even when nothing can be played, so the spans are searched once per message; ParseMarkup
  // resets it. Only the first sound span is considered.
  SoundPlayed = true;
  for (int s = 1; s <= kSpanSlots && Spans[s].Kind != 0; ++s) {
    if (Spans[s].Kind != kSpanSound) continue;
    // The name comes from the server: only a plain file name in the sound folder plays.
    if (IsSoundName(Spans[s].SoundName) && Handler != nullptr &&
        Handler->Neighbours.PlaySoundFile) {
      Handler->Neighbours.PlaySoundFile("sound\\" + Spans[s].SoundName + ".wav");
    }
    return;
  }
}

void TSe_ShortMsgPanel::Draw() {
  TSe_panel::Draw();
  CountDraw();
  if (!TextShown) return;
  // Spans are filled from slot 1 without gaps, so an empty slot 1 means a message without markup.
  const bool marked = Spans[1].Kind != 0;
  if (marked && !SoundPlayed) PlayMarkupSound();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint origin = GetParentOrigin();
  const int32_t bottom = ScreenLimit().Y;
  for (size_t k = 0; k < Lines.size(); ++k) {
    const int64_t y = int64_t{origin.Y} + Top + MarginTop +
                      (int64_t{LineHeight} + LineSpacing) * static_cast<int64_t>(k) + 2;
    // Lines below the screen show nothing.
    if (y >= bottom) break;
    // Centred in FullWidth by byte count: 20 bytes are 160 pixels, which leaves 90 on the left of
    // a panel 340 wide.
    const int64_t x = int64_t{origin.X} + Left +
                      (int64_t{FullWidth} - static_cast<int64_t>(Lines[k].size()) * kCellWidth) / 2;
    if (marked) {
      const TMsgLinePlace place = k < LinePlaces.size() ? LinePlaces[k] : TMsgLinePlace{};
      DrawMarkedLine(Lines[k], place, ClampToInt32(x), ClampToInt32(y));
      continue;
    }
    TTextStyle style;
    style.Foreground = DarkText() ? kDarkText : kYellow;
    style.Effect = DarkText() ? kFontPlain : kFontShadowed;
    style.Background = 0;
    style.LineHeight = 20;
    style.WrapWidth = Width - BorderLeft - BorderRight;
    // Unmarked text is drawn three pixels to the left of the column from which the pictures are
    // placed.
    DrawWithEmoticons(Lines[k], ClampToInt32(x), ClampToInt32(x - 3), ClampToInt32(y), style);
  }
}

void TSe_ShortMsgPanel::DrawWithEmoticons(std::string_view Text, int32_t PicX, int32_t TextX,
                                          int32_t Y, const TTextStyle& Style) {
  std::string shown;
  shown.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    if (IsLeadByte(Text[i])) {
      const size_t n = Big5CharLength(Text, i);
      // Copied whole, so the second byte of a character is never examined as the start of an
      // emoticon code.
      shown.append(Text.substr(i, n));
      i += n;
      continue;
    }
    if (const int32_t code = MatchEmoticonCode(Text, static_cast<int32_t>(i + 1)); code != 0) {
      if (CachePicDB != nullptr) {
        const int32_t pic = CachePicDB->GetPicIndex("icon_expre_" + std::to_string(code));
        // The second animation frame lies directly below the first in the picture. A code at index
        // 4 is drawn at PicX + 5 * 8 - 11 = 29, three pixels left of its cell.
        DrawPicPiece(pic,
                     Bounds(0, kShortMsgPanelEmoticonSize * EmoticonFrame,
                            kShortMsgPanelEmoticonSize, kShortMsgPanelEmoticonSize),
                     ClampToInt32(int64_t{PicX} + static_cast<int64_t>(i + 1) * kCellWidth - 11),
                     Y);
      }
      // Two spaces replace the two-byte code, so the text after it keeps its column, even without
      // a picture cache.
      shown += "  ";
      i += 2;
      continue;
    }
    shown += Text[i];
    ++i;
  }
  DrawText(*UIDisplay.BackSurface, TextX, Y, shown, Style);
}

// Splits the line where spans begin or end, so that each piece has one style throughout. A line at
// position 1 holding "abcdef" with a red span from 3 to 5 is cut at 1, 3, 5 and 7, and only "cd"
// is red.
void TSe_ShortMsgPanel::DrawMarkedLine(const std::string& Line, const TMsgLinePlace& Place,
                                       int32_t X, int32_t Y) {
  const int64_t size = static_cast<int64_t>(Line.size());
  const int64_t indent = std::clamp<int64_t>(Place.Indent, 0, size);
  const int64_t first = Place.Start;
  const int64_t end = first + size - indent;
  // Pieces start at the line's first position and wherever a span starts or ends.
  std::vector<int64_t> cuts{first};
  for (int64_t p = first; p < end; ++p) {
    for (int s = 1; s <= kSpanSlots && Spans[s].Kind != 0; ++s) {
      const TMsgSpan& span = Spans[s];
      if (IsFace(span.Kind)) {
        // The first face span wins: Face changes only while it is 0, and ShowMessage resets it.
        if (Face == 0) Face = static_cast<uint8_t>(span.Kind - kSpanFace1 + 1);
        continue;
      }
      if (span.SpanStart == p && p > first) cuts.push_back(p);
      if (span.SpanEnd == p) {
        if (p > first) cuts.push_back(p);
        // One cut per position is enough, so the remaining spans need no look here.
        break;
      }
    }
  }
  // Spans meeting at one position leave equal neighbours, as positions are visited in rising
  // order; unique removes only neighbours.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.push_back(end);
  const auto covers = [this](uint8_t Kind, int64_t At) {
    for (int s = 1; s <= kSpanSlots && Spans[s].Kind != 0; ++s) {
      if (Spans[s].Kind == Kind && Spans[s].SpanStart <= At && At < Spans[s].SpanEnd) return true;
    }
    return false;
  };
  for (size_t c = 0; c + 1 < cuts.size(); ++c) {
    const int64_t a = cuts[c];
    // The indent spaces go with the first piece.
    const int64_t from = c == 0 ? 0 : indent + a - first;
    const int64_t to = indent + cuts[c + 1] - first;
    if (to <= from) continue;
    WideSpeaker = false;
    const bool red = covers(kSpanRed, a);
    const bool white = covers(kSpanWhite, a);
    TTextStyle style;
    // Red wins over white where both cover the piece. The dark text style below applies only to
    // pieces with neither, and drops bold as well.
    style.Foreground = red ? kRed : white ? kWhite : kYellow;
    style.Bold = covers(kSpanBold, a);
    style.Effect = kFontShadowed;
    style.Background = 0;
    style.LineHeight = 20;
    if (DarkText() && !red && !white) {
      style.Foreground = kDarkText;
      style.Effect = kFontPlain;
      style.Bold = false;
    }
    const int32_t pieceX = ClampToInt32(X + from * kCellWidth);
    DrawWithEmoticons(
        std::string_view(Line).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
        pieceX, pieceX, Y, style);
    CountDraw();
  }
}
