/*
 * Lays out a message form from font measurements, shows it modally and returns the result of the
 * button chosen. The message functions build the form with CreateNewMessageDialog, then ShowModal
 * either runs the shell's steps with the form registered as open and as ModalInput, or converts
 * the form to a platform question and maps the answer back. In the drawn case the mouse and key
 * handlers set ModalResult, and the loop ends as soon as it is no longer mrNone. The list of open
 * forms and the installed shell are static state shared by all forms.
 */
#include "ui/CJ_NewDialog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "graphics/wb_tpu_chin.h"
#include "platform/files.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/utf8_bridge.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr int32_t kTabStop = 8;  // average characters

// Colours of the drawn form: Windows colour values for the fills, pixels for the texts.
constexpr uint32_t kFaceColor = 0xC8D0D4;
constexpr uint32_t kLightColor = 0xFFFFFF;
constexpr uint32_t kShadowColor = 0x808080;
constexpr uint32_t kDarkColor = 0x404040;
constexpr uint32_t kTitleColor = 0x6A240A;
constexpr uint16_t kTextPixel = 2113;
constexpr uint16_t kTitleTextPixel = 0xFFFF;

// Windows' MulDiv: A x B / C rounded, halves away from zero; -1 for a C of 0.
int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  // The product is taken in 64 bits so it cannot overflow, and half the divisor is added before
  // dividing: MulDiv(10, 5, 4) is (50 + 2) / 4 = 13 for 12.5. The sign is put back afterwards, so
  // -12.5 gives -13.
  const int64_t product = int64_t{A} * B;
  const int64_t half = std::abs(int64_t{C}) / 2;
  const bool negative = (product < 0) != (C < 0);
  const int64_t q = (std::abs(product) + half) / std::abs(int64_t{C});
  return static_cast<int32_t>(std::clamp<int64_t>(negative ? -q : q, INT32_MIN, INT32_MAX));
}

TRect Offset(const TRect& R, TPoint By) {
  return {R.Left + By.X, R.Top + By.Y, R.Right + By.X, R.Bottom + By.Y};
}

bool Inside(const TRect& R, int32_t X, int32_t Y) {
  // Right and Bottom are outside, so neighbouring rectangles share no point and an empty one
  // contains none.
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// The text with its tabs expanded to stops of kTabStop characters of the line.
std::string ExpandTabs(std::string_view Line) {
  std::string out;
  for (const char c : Line) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // The loop body runs before the test, so a tab already at a stop still advances a full eight
    // columns. After "ab" it adds six spaces. Columns are counted in bytes, so a double-byte
    // character takes two.
    do {
      out += ' ';
    } while (out.size() % kTabStop != 0);
  }
  return out;
}

// The lines of Text between its line breaks (CR, LF or CR LF).
std::vector<std::string_view> HardLines(std::string_view Text) {
  // The results are views into Text, which must outlive them. The rest after the last break is
  // added even when empty, so n breaks give n + 1 lines and "a\n" gives "a" and "".
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    lines.push_back(Text.substr(start, i - start));
    // The LF of a CR LF pair is skipped here, otherwise the pair would produce an extra empty
    // line.
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(Text.substr(start));
  return lines;
}

std::string TrimRight(std::string_view Text) {
  const size_t end = Text.find_last_not_of(' ');
  // A text of spaces only has no last character to keep and becomes empty.
  return std::string(end == std::string_view::npos ? std::string_view() : Text.substr(0, end + 1));
}

// The open drawn forms, the last opened on top. Main thread only.
std::vector<TNewMessageForm*>& OpenForms() {
  static std::vector<TNewMessageForm*> forms;
  return forms;
}

TNewDialogShell& Shell() {
  static TNewDialogShell shell;
  return shell;
}

// Keeps a form open over the frames for as long as it lives: drawn, and given the input.
class TOpenForm {
 public:
  // The previous input target is kept so that a dialog opened from within another hands the input
  // back when it closes.
  explicit TOpenForm(TNewMessageForm* Form) : previous_(std::exchange(ModalInput, Form)) {
    OpenForms().push_back(Form);
  }
  ~TOpenForm() {
    // Popping the last entry is right only because these objects end in the reverse order of their
    // creation, as nested ShowModal calls do.
    OpenForms().pop_back();
    ModalInput = previous_;
  }
  // A copy would pop the list and restore ModalInput a second time when destroyed.
  TOpenForm(const TOpenForm&) = delete;
  TOpenForm& operator=(const TOpenForm&) = delete;

 private:
  TSe_ModalInput* previous_;
};

void FillRect(const TDrawTarget& Target, const TRect& R, uint32_t Color) {
  // Frame and brush get the same colour, so the rectangle comes out as one solid area.
  CanvasRectangle(Target, UIDisplay.Pixel555, R, Color, 1, Color);
}

// A raised (or, pressed, sunken) edge around R: light top and left, shadow bottom and right.
void Edge(const TDrawTarget& Target, const TRect& R, bool Sunken) {
  const uint32_t topLeft = Sunken ? kShadowColor : kLightColor;
  const uint32_t bottomRight = Sunken ? kLightColor : kDarkColor;
  FillRect(Target, {R.Left, R.Top, R.Right, R.Top + 1}, topLeft);
  FillRect(Target, {R.Left, R.Top, R.Left + 1, R.Bottom}, topLeft);
  // The bottom and right strips are drawn last, so they own the top right and bottom left corner
  // pixels that both pairs cover.
  FillRect(Target, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, bottomRight);
  FillRect(Target, {R.Right - 1, R.Top, R.Right, R.Bottom}, bottomRight);
}

void Text(const TDrawTarget& Target, int32_t X, int32_t Y, std::string_view S, uint16_t Pixel) {
  TTextStyle style;
  style.Foreground = Pixel;
  style.Effect = kFontPlain;
  DrawText(Target, X, Y, S, style);
}

int32_t BitmapWidth(std::string_view S) {
  return TextWidth(S, TTextStyle{});
}

// The typed icons: a disc in the type's colour with its sign.
void DrawIcon(const TDrawTarget& Target, TMsgDlgType Type, const TRect& R) {
  struct Mark {
    uint32_t Disc;
    const char* Sign;
    uint16_t SignPixel;
  };
  static constexpr Mark kMarks[] = {
      {0x00C8FF, "!", kTextPixel},  // warning: yellow
      {0x0000C8, "X", 0xFFFF},      // error: red
      {0xC85000, "i", 0xFFFF},      // information: blue
      {0xC85000, "?", 0xFFFF},      // confirmation: blue
  };
  // The custom type has no entry in kMarks, so this test also keeps the index within the array.
  if (Type > mtConfirmation) return;
  const Mark& m = kMarks[Type];
  CanvasEllipse(Target, UIDisplay.Pixel555, R, kDarkColor, m.Disc);
  // A sign 8 pixels wide in the 32-pixel icon starts at (32 - 8) / 2 = 12, and the 8 pixels above
  // it centre a 16-pixel line.
  Text(Target, R.Left + (R.Right - R.Left - BitmapWidth(m.Sign)) / 2, R.Top + 8, m.Sign,
       m.SignPixel);
}

}  // namespace

const std::array<TMsgDlgButtonInfo, kMsgDlgBtnCount>& MsgDlgButtonTable() {
  // The rows are indexed by TMsgDlgBtn, so their order must follow that enum. Yes and OK share a
  // caption but answer 6 and 1, and No and Cancel answer 7 and 2, so a caller has to compare with
  // the result of the kind it asked for.
  static const std::array<TMsgDlgButtonInfo, kMsgDlgBtnCount> table = {{
      {"Yes", "確定"_b5, mrYes},
      {"No", "取消"_b5, mrNo},
      {"OK", "確定"_b5, mrOk},
      {"Cancel", "取消"_b5, mrCancel},
      {"Abort", "放棄"_b5, mrAbort},
      {"Retry", "重試"_b5, mrRetry},
      {"Ignore", "忽略"_b5, mrIgnore},
      {"All", "全部"_b5, mrAll},
      {"NoToAll", "非全部"_b5, mrNoToAll},
      {"YesToAll", "是的全部"_b5, mrYesToAll},
      {"Help", "說明"_b5, mrNone},
  }};
  return table;
}

std::string MsgDlgTitle(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    default:
      // The application's title arrives as UTF-8, while form captions are held in Big5.
      return codepage::Utf8ToBig5(platform::ApplicationTitle());
  }
}

TDialogFont& BitmapDialogFont() {
  // One static object serves every call, so the caption widths stored in its WidthCache are
  // measured once and then reused.
  static TDialogFont font{BitmapWidth, 16, 800, 600, {}};
  return font;
}

TPoint GetAveCharSize(const TDialogFont& Font) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Without a measure the average width is 0, and so are the horizontal margins and spacings
  // derived from it. At 8 pixels a letter the sum is 416, and 416 / 52 = 8.
  const int32_t width = Font.TextWidth ? Font.TextWidth(kLetters) : 0;
  return {width / 52, Font.LineHeight};
}

std::vector<std::string> WrapDialogText(std::string_view Text, int32_t MaxWidth,
                                        const TDialogFont& Font) {
  std::vector<std::string> lines;
  // An empty text has no lines at all, unlike an empty line within a text, which is kept as a
  // blank one.
  if (Text.empty()) return lines;
  const auto width = [&Font](std::string_view S) {
    return Font.TextWidth ? int64_t{Font.TextWidth(S)} : 0;
  };
  for (const std::string_view hard : HardLines(Text)) {
    const std::string line = ExpandTabs(hard);
    const std::string_view view(line);
    size_t start = 0;
    // The loop below adds nothing for an empty line, so the blank line is added here.
    if (line.empty()) lines.emplace_back();
    while (start < line.size()) {
      // The longest start of the rest that fits, ending where a line may break.
      size_t i = start, lastBreak = std::string::npos;
      int64_t used = 0;
      while (i < line.size()) {
        const size_t n = Big5CharLength(view, i);
        const int64_t w = width(view.substr(i, n));
        // The first character is taken even when it is too wide; without that, a narrow MaxWidth
        // would leave start where it is and the loop would never end.
        if (used + w > MaxWidth && i > start) break;
        // A line may also break before a double-byte character, but not at the line's own start,
        // which would cut an empty piece and make no progress.
        if (n == 2 && i > start) lastBreak = i;
        used += w;
        i += n;
        if (line[i - 1] == ' ' || n == 2) lastBreak = i;
      }
      // Spaces may hang past the line's end; otherwise the last place a line may break.
      size_t cut = i;
      // At 8 pixels a character and a MaxWidth of 40, "abc defg" stops at the "e", index 5. The
      // last break is 4, after the space, so the lines are "abc" and "defg". A word without a
      // break is cut at i instead, where the width ran out.
      if (i < line.size() && line[i] != ' ' && lastBreak != std::string::npos) cut = lastBreak;
      lines.push_back(TrimRight(view.substr(start, cut - start)));
      start = cut;
      // The spaces a line broke at are not carried to the next one.
      while (cut < line.size() && start < line.size() && line[start] == ' ') ++start;
    }
  }
  return lines;
}

// ---------------------------------------------------------------------------------------------
// The form

std::unique_ptr<TNewMessageForm> CreateNewMessageDialog(const std::string& Msg, TMsgDlgType DlgType,
                                                        TMsgDlgButtons Buttons, TDialogFont& Font) {
  auto form = std::make_unique<TNewMessageForm>();
  // The sizes below are given in quarters of the average width and eighths of the line height.
  // With the bitmap font, 8 x 16, the margins are 16, the spacings 20, and a button is at least
  // 100 x 28 with gaps of 8.
  const TPoint ave = GetAveCharSize(Font);
  const int32_t horzMargin = MulDiv(8, ave.X, 4);
  const int32_t vertMargin = MulDiv(8, ave.Y, 8);
  const int32_t horzSpacing = MulDiv(10, ave.X, 4);
  const int32_t vertSpacing = MulDiv(10, ave.Y, 8);
  int32_t buttonWidth = MulDiv(50, ave.X, 4);
  const int32_t buttonHeight = MulDiv(14, ave.Y, 8);
  const int32_t buttonSpacing = MulDiv(4, ave.X, 4);
  const auto& table = MsgDlgButtonTable();
  int32_t buttonCount = 0;
  for (int kind = 0; kind < kMsgDlgBtnCount; ++kind) {
    if ((Buttons & MsgDlgButton(static_cast<TMsgDlgBtn>(kind))) == 0) continue;
    ++buttonCount;
    // A cached 0 means not measured yet. The widest caption sets the width of all the buttons, so
    // this pass must finish before any button is placed.
    int32_t& cached = Font.WidthCache[kind];
    if (cached == 0 && Font.TextWidth) cached = Font.TextWidth(table[kind].Caption) + 8;
    buttonWidth = std::max(buttonWidth, cached);
  }

  form->LineHeight = Font.LineHeight;
  form->Message = Msg;
  form->MessageLines = WrapDialogText(Msg, Font.ScreenWidth / 2, Font);
  // Sums are kept in 64 bits and clamped only when stored, so a very long text cannot overflow the
  // layout.
  int64_t textWidth = 0;
  for (const std::string& line : form->MessageLines) {
    textWidth = std::max<int64_t>(textWidth, Font.TextWidth ? Font.TextWidth(line) : 0);
  }
  const int64_t textHeight = static_cast<int64_t>(form->MessageLines.size()) * Font.LineHeight;
  form->DlgType = DlgType;
  form->HasIcon = DlgType <= mtConfirmation;
  int64_t iconTextWidth = textWidth;
  int64_t iconTextHeight = textHeight;
  if (form->HasIcon) {
    iconTextWidth += horzSpacing + TNewMessageForm::kIconSize;
    iconTextHeight = std::max<int64_t>(iconTextHeight, TNewMessageForm::kIconSize);
  }
  // There is one gap fewer than there are buttons: two of 100 pixels take 2 * 100 + 8 = 208. With
  // no buttons the term would be negative, hence the 0.
  const int64_t groupWidth = buttonCount > 0 ? int64_t{buttonCount} * buttonWidth +
                                                   (buttonCount - 1) * int64_t{buttonSpacing}
                                             : 0;
  // The wider of the text row and the button row decides. A 56-pixel text with an icon takes 56 +
  // 20 + 32 = 108, less than two buttons' 208, so the client area is 208 + 2 * 16 = 240 wide.
  form->ClientWidth = ClampToInt32(std::max(iconTextWidth, groupWidth) + 2 * int64_t{horzMargin});
  form->ClientHeight =
      ClampToInt32(iconTextHeight + buttonHeight + vertSpacing + 2 * int64_t{vertMargin});
  form->Width = ClampToInt32(int64_t{form->ClientWidth} + 2 * TNewMessageForm::kBorder);
  form->Height = ClampToInt32(int64_t{form->ClientHeight} + TNewMessageForm::kTitleHeight +
                              2 * TNewMessageForm::kBorder);
  form->Left = ClampToInt32((int64_t{Font.ScreenWidth} - form->Width) / 2);
  form->Top = ClampToInt32((int64_t{Font.ScreenHeight} - form->Height) / 2);
  form->Caption = MsgDlgTitle(DlgType);
  if (form->HasIcon) {
    form->ImageBounds =
        Bounds(horzMargin, vertMargin, TNewMessageForm::kIconSize, TNewMessageForm::kIconSize);
  }
  // The difference of the two widths is what the icon and its spacing take, so the text starts at
  // 16 + 52 = 68 with an icon and at the plain margin without one.
  form->MessageBounds = Bounds(ClampToInt32(iconTextWidth - textWidth + horzMargin), vertMargin,
                               ClampToInt32(textWidth), ClampToInt32(textHeight));
  // The button row is centred on its own: (240 - 208) / 2 = 16 in the example above, with the
  // second button at 16 + 100 + 8 = 124.
  int64_t x = (int64_t{form->ClientWidth} - groupWidth) / 2;
  const int32_t y = ClampToInt32(iconTextHeight + vertMargin + vertSpacing);
  for (int kind = 0; kind < kMsgDlgBtnCount; ++kind) {
    if ((Buttons & MsgDlgButton(static_cast<TMsgDlgBtn>(kind))) == 0) continue;
    TNewMessageForm::TButton button;
    button.Kind = static_cast<TMsgDlgBtn>(kind);
    button.Name = table[kind].Name;
    button.Caption = table[kind].Caption;
    button.ModalResult = table[kind].ModalResult;
    button.Bounds = Bounds(ClampToInt32(x), y, buttonWidth, buttonHeight);
    form->Buttons.push_back(std::move(button));
    x += int64_t{buttonWidth} + buttonSpacing;
  }
  const auto indexOf = [&form](TMsgDlgBtn Kind) {
    for (size_t i = 0; i < form->Buttons.size(); ++i) {
      if (form->Buttons[i].Kind == Kind) return static_cast<int32_t>(i);
    }
    return int32_t{-1};
  };
  // The first kind present wins, and the index stays -1 if none is. Yes with No makes Yes the
  // default and No the cancel button.
  for (const TMsgDlgBtn kind : {mbOK, mbYes, mbRetry}) {
    if ((form->DefaultButton = indexOf(kind)) != -1) break;
  }
  // OK comes last here, so Esc presses OK in a dialog that has only that button. With Abort, Retry
  // and Ignore there is no cancel button and Esc does nothing.
  for (const TMsgDlgBtn kind : {mbCancel, mbNo, mbOK}) {
    if ((form->CancelButton = indexOf(kind)) != -1) break;
  }
  return form;
}

int32_t NewMessageDlgPosHelp(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                             int32_t HelpCtx, int32_t X, int32_t Y, const std::string& HelpFile) {
  const std::unique_ptr<TNewMessageForm> form = CreateNewMessageDialog(Msg, DlgType, Buttons);
  form->HelpContext = HelpCtx;
  form->HelpFile = HelpFile;
  // Both negative: centred on the main form, which covers the screen, as it is made.
  if (X >= 0) form->Left = X;
  // Each axis is decided separately, so a negative coordinate keeps the centred place on its own
  // axis even when the other is given.
  if (Y >= 0) form->Top = Y;
  return form->ShowModal();
}

int32_t NewMessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                      int32_t HelpCtx) {
  return NewMessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, -1, -1, std::string());
}

int32_t TNewMessageForm::ShowModal() {
  // A result left from an earlier showing would end the loop before the first step.
  ModalResult = mrNone;
  // The loop works on a copy, so it keeps the callbacks it started with even if SetNewDialogShell
  // installs others during a step.
  const TNewDialogShell shell = Shell();
  if (shell.CanDraw && shell.Step && shell.CanDraw()) {
    // The form is registered for this block only, so leaving it takes the form off the drawn list
    // and gives the input back before the caller goes on.
    const TOpenForm open(this);
    while (ModalResult == mrNone) {
      // A program that is closing answers the question as closed.
      if (!shell.Step()) ModalResult = mrCancel;
    }
    return ModalResult;
  }
  platform::OrdinaryForm question = AsQuestion();
  // The platform answers with a position among the buttons it was given, which is turned into a
  // modal result here.
  ModalResult = ResultOfAnswer(platform::ShowModalForm(question));
  return ModalResult;
}

platform::OrdinaryForm TNewMessageForm::AsQuestion() const {
  platform::OrdinaryForm form;
  form.caption = codepage::Big5ToUtf8(Caption);
  form.bounds = {Left, Top, Width, Height};
  // Positions are relative to the form's corner, not the screen, so client rectangles move by the
  // border and title height only.
  const TPoint origin{kBorder, kBorder + kTitleHeight};
  const auto within = [origin](const TRect& R) {
    const TRect r = Offset(R, origin);
    return platform::FormRect{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
  };
  form.memo = within(MessageBounds);
  // The unwrapped message is passed as one entry; the line breaks made for the drawn form are not.
  form.memoLines = {codepage::Big5ToUtf8(Message)};
  form.messageBox = true;
  static constexpr platform::FormIcon kIcons[] = {
      platform::FormIcon::kWarning, platform::FormIcon::kError, platform::FormIcon::kInformation,
      platform::FormIcon::kQuestion};
  // kIcons follows the order of TMsgDlgType, and HasIcon keeps the custom type from indexing past
  // its end.
  form.icon = HasIcon ? kIcons[DlgType] : platform::FormIcon::kNone;
  form.defaultButton = -1;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const TButton& b = Buttons[i];
    if (b.Kind == mbHelp) continue;
    // Indexes are counted anew because Help is skipped; the default and cancel positions must
    // refer to the shortened list.
    const int index = static_cast<int>(form.buttons.size());
    if (static_cast<int32_t>(i) == DefaultButton) form.defaultButton = index;
    if (static_cast<int32_t>(i) == CancelButton) form.cancelButton = index;
    form.buttons.push_back({within(b.Bounds), codepage::Big5ToUtf8(b.Caption), b.ModalResult});
  }
  return form;
}

int32_t TNewMessageForm::ResultOfAnswer(int Answer) const {
  int index = 0;
  for (const TButton& b : Buttons) {
    if (b.Kind == mbHelp) continue;
    // Help is skipped exactly as in AsQuestion, so the positions agree. An answer matching no
    // button, such as -1, falls through to mrCancel.
    if (index++ == Answer) return b.ModalResult;
  }
  return mrCancel;
}

TPoint TNewMessageForm::ClientOrigin() const {
  return {ClampToInt32(int64_t{Left} + kBorder),
          ClampToInt32(int64_t{Top} + kBorder + kTitleHeight)};
}

TRect TNewMessageForm::ButtonRect(size_t Index) const {
  // A bad index gives an empty rectangle, which no mouse position can hit.
  return Index < Buttons.size() ? Offset(Buttons[Index].Bounds, ClientOrigin()) : TRect{};
}

TRect TNewMessageForm::CloseBoxRect() const {
  // The box is 16 x 14 pixels, two in from the border: a form at Left 277 with Width 246 has its
  // right edge at 277 + 246 - 3 - 2 = 518.
  const int32_t right = ClampToInt32(int64_t{Left} + Width - kBorder - 2);
  const int32_t top = ClampToInt32(int64_t{Top} + kBorder + 2);
  return {right - 16, top, right, top + kTitleHeight - 4};
}

void TNewMessageForm::Draw(const TDrawTarget& Target) const {
  const TRect outer = Bounds(Left, Top, Width, Height);
  // Later parts are painted over earlier ones, so the face has to come first and the title, icon,
  // text and buttons after it.
  FillRect(Target, outer, kFaceColor);
  Edge(Target, outer, false);
  const TPoint client = ClientOrigin();
  FillRect(Target, {outer.Left + kBorder, outer.Top + kBorder, outer.Right - kBorder, client.Y},
           kTitleColor);
  Text(Target, outer.Left + kBorder + 4, outer.Top + kBorder + 1, Caption, kTitleTextPixel);
  const TRect close = CloseBoxRect();
  FillRect(Target, close, kFaceColor);
  // The box looks pressed only while the pointer is still over it, which shows whether a release
  // now would count.
  Edge(Target, close, closePressed_ && Inside(close, mouse_.X, mouse_.Y));
  Text(Target, close.Left + 4, close.Top - 1, "x", kTextPixel);
  if (HasIcon) DrawIcon(Target, DlgType, Offset(ImageBounds, client));
  const TRect message = Offset(MessageBounds, client);
  for (size_t k = 0; k < MessageLines.size(); ++k) {
    Text(Target, message.Left, ClampToInt32(message.Top + static_cast<int64_t>(k) * LineHeight),
         MessageLines[k], kTextPixel);
  }
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const TRect r = ButtonRect(i);
    const bool down = pressedButton_ == static_cast<int32_t>(i) && Inside(r, mouse_.X, mouse_.Y);
    if (static_cast<int32_t>(i) == DefaultButton) {
      // The default button's outline lies one pixel outside it and has no fill, so it leaves the
      // face around the button as it was.
      CanvasRectangle(Target, UIDisplay.Pixel555,
                      {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, 0, 1, std::nullopt);
    }
    Edge(Target, r, down);
    const int32_t shift = down ? 1 : 0;
    const std::string& caption = Buttons[i].Caption;
    // The caption is centred with the bitmap font's width, since Text draws with that font
    // whichever one laid the form out. When pressed, it moves one pixel right and down.
    Text(Target, r.Left + (r.Right - r.Left - BitmapWidth(caption)) / 2 + shift,
         r.Top + (r.Bottom - r.Top - 16) / 2 + shift, caption, kTextPixel);
  }
}

void TNewMessageForm::Press(size_t Index) {
  if (Index >= Buttons.size()) return;
  if (Buttons[Index].Kind == mbHelp) {
    HelpButtonClick();
    // ModalResult stays mrNone for Help, so the dialog remains open.
    return;
  }
  ModalResult = Buttons[Index].ModalResult;
}

void TNewMessageForm::ModalMouseDown(int Button, int32_t X, int32_t Y) {
  mouse_ = {X, Y};
  if (Button != kMouseLeft) return;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    // Pressing only remembers the button. The result is decided on release, so the user can still
    // slide off it.
    if (Inside(ButtonRect(i), X, Y)) pressedButton_ = static_cast<int32_t>(i);
  }
  closePressed_ = Inside(CloseBoxRect(), X, Y);
}

void TNewMessageForm::ModalMouseUp(int Button, int32_t X, int32_t Y) {
  mouse_ = {X, Y};
  if (Button != kMouseLeft) return;
  // The pressed button is cleared whatever happens next, so a release elsewhere cancels the click
  // and a later release cannot trigger it.
  const int32_t pressed = std::exchange(pressedButton_, -1);
  if (pressed >= 0 && Inside(ButtonRect(static_cast<size_t>(pressed)), X, Y)) {
    Press(static_cast<size_t>(pressed));
  }
  if (std::exchange(closePressed_, false) && Inside(CloseBoxRect(), X, Y)) ModalResult = mrCancel;
}

void TNewMessageForm::ModalMouseMove(int32_t X, int32_t Y) {
  mouse_ = {X, Y};
}

void TNewMessageForm::ModalKeyDown(uint16_t Key) {
  if (Key == VK_RETURN && DefaultButton >= 0) Press(static_cast<size_t>(DefaultButton));
  if (Key == VK_ESCAPE && CancelButton >= 0) Press(static_cast<size_t>(CancelButton));
}

TNewDialogShell SetNewDialogShell(TNewDialogShell NewShell) {
  // The former shell is handed back so that a caller can reinstall it afterwards.
  return std::exchange(Shell(), std::move(NewShell));
}

const TNewDialogShell& CurrentNewDialogShell() {
  return Shell();
}

void DrawMessageForms(const TDrawTarget& Target) {
  // The forms are drawn oldest first, which leaves the last opened one on top.
  for (const TNewMessageForm* form : OpenForms()) form->Draw(Target);
}
