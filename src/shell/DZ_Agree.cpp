/*
 * Builds the two forms a run shows before its main form, and the in-game window that shows an
 * agreement again, and reads the text files behind them. Each start-up form reads its own
 * settings, lays out its rectangles in desktop pixels and keeps its texts in the game's code page.
 * Its ShowModal then has Describe turn all this into a UTF-8 platform form, and maps the button
 * index that comes back to ModalResult. RunClient shows the agreement first, then the
 * announcement, and goes on only while the result is 1. The in-game window loads its lines once,
 * when it is made, and is afterwards only shown and hidden.
 */
#include "shell/DZ_Agree.h"

#include "platform/files.h"
#include "platform/settings.h"
#include "platform/web_page.h"
#include "shell/DZ_StartupText.h"
#include "shell/DZ_WebSites.h"
#include "support/AccountKinds.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"
#include "support/utf8_bridge.h"
#include "ui/picture_button.h"

// Not an owner: RunClient points it at a local TForm2 after the main form's FormCreate and sets it
// back to null when that object goes, so it is null during both start-up forms.
TForm2* Form2 = nullptr;

namespace {

// Agreement files are a few kilobytes; a larger one is not read.
constexpr uint64_t kMaxAgreementBytes = 1 << 20;

constexpr int kAgreeButtonWidth = 89;
constexpr int kAgreeButtonHeight = 25;
constexpr int kNextButtonWidth = 73;
constexpr int kNextButtonHeight = 25;

// The terms shown when no agreement file is there.
const std::vector<std::string>& BuiltInAgreement() {
  static const std::vector<std::string> lines = {
      std::string("遊戲使用合約書"_b5),
      std::string(),
      std::string("一、本遊戲之帳號僅供申請者本人使用，請妥善保管您的密碼。"_b5),
      std::string("二、請勿利用遊戲之錯誤或外掛程式取得不當利益。"_b5),
      std::string("三、請尊重其他玩家，勿於遊戲中散布不雅或攻擊他人之言論。"_b5),
      std::string("四、營運單位得因維護需要暫停服務，並將事先公告。"_b5),
      std::string(),
      std::string("按下「同意」即表示您已閱讀並同意以上條款。"_b5),
  };
  return lines;
}

// The same test picks the captions' encoding in the constructors and the decoder in ToUtf8. The
// two must stay in step, or captions are decoded with the wrong table.
bool Simplified(const TStartFormSettings& settings) {
  return settings.TextVariant == 1;
}

std::string ToUtf8(const TStartFormSettings& settings, std::string_view text) {
  return Simplified(settings) ? codepage::GbkToUtf8(text) : codepage::Big5ToUtf8(text);
}

std::vector<std::string> Utf8Lines(const TStartFormSettings& settings,
                                   const std::vector<std::string>& lines) {
  std::vector<std::string> result;
  result.reserve(lines.size());
  for (const std::string& line : lines) result.push_back(ToUtf8(settings, line));
  return result;
}

// A form's frame: its caption (shown as UTF-8), place and stacking.
platform::OrdinaryForm FormOf(const TStartFormSettings& settings, std::string_view caption,
                              const platform::FormRect& bounds, bool stayOnTop) {
  platform::OrdinaryForm form;
  form.caption = ToUtf8(settings, caption);
  form.bounds = bounds;
  form.stayOnTop = stayOnTop;
  return form;
}

// Replaces only the left edge, relative to the form, so the width must be set before the call.
// Each half is rounded down: a 73 wide button on an 850 wide form gets 425 - 36 = 389.
platform::FormRect Centred(const platform::FormRect& form, platform::FormRect control) {
  control.left = form.width / 2 - control.width / 2;
  return control;
}

}  // namespace

uint8_t AgreeKey() {
  return platform::ByteSetting(kAgreeKeyEnv, kDefaultAgreeKey);
}

// The length byte itself is not XOR-ed, only the text after it. With key 0x5A the bytes 02 1B 18
// 00 01 1B give three lines: "AB", an empty one (length 0 moves on by one byte) and "A".
std::vector<std::string> ReadAgreementRecords(std::string_view bytes, uint8_t key) {
  std::vector<std::string> lines;
  // `position` counts from 1 like the file position it stands for.
  size_t position = 1;
  while (position < bytes.size()) {
    // Through unsigned char, since where char is signed a length of 200 would turn negative and
    // then into a huge size_t, taking the rest of the file as one line.
    const size_t length = static_cast<unsigned char>(bytes[position - 1]);
    const std::string_view text = bytes.substr(position, length);
    std::string line(text);
    for (char& c : line) c = static_cast<char>(c ^ key);
    lines.push_back(std::move(line));
    if (text.size() < length) break;
    position += length + 1;
  }
  return lines;
}

// `lines` is replaced only after a successful read. TForm3 relies on this to keep its built-in
// terms when the call fails.
bool ReadAgreementFile(std::string_view base, std::vector<std::string>& lines) {
  const std::string data = std::string(base) + ".dat";
  std::string bytes;
  // A .dat file that is found settles the matter: if it cannot be read the answer is false, and
  // the .txt file is not tried.
  if (platform::ResolvePath(data).found()) {
    if (!ReadSettingsFile(data, bytes, kMaxAgreementBytes)) return false;
    lines = ReadAgreementRecords(bytes, AgreeKey());
    return true;
  }
  if (!ReadSettingsFile(std::string(base) + ".txt", bytes, kMaxAgreementBytes)) return false;
  lines = TextLines(bytes);
  return true;
}

TStartFormSettings ReadStartFormSettings(const std::vector<std::string>& params) {
  TStartFormSettings settings;
  // Exactly three parameters replace Sinfo.txt altogether; with any other count they are ignored
  // and the file is read. The third parameter is not looked at here.
  if (params.size() == 3) {
    int32_t mode = 0;
    int32_t variant = 0;
    if (!ParseStartupNumber(params[0], mode) || !ParseStartupNumber(params[1], variant)) {
      // One bad number drops both: full screen and Traditional, with no base name, so the
      // agreement form keeps its built-in terms.
      return TStartFormSettings{1, 2, {}};
    }
    settings.WindowMode = static_cast<uint8_t>(mode);
    settings.TextVariant = static_cast<uint8_t>(variant);
    // A variant other than 1 or 2 has no agreement file and also falls back to the built-in terms.
    settings.AgreeBase = settings.TextVariant == 1   ? "txt\\Agrees"
                         : settings.TextVariant == 2 ? "txt\\Agree"
                                                     : "";
    return settings;
  }
  std::string text;
  if (!ReadSettingsFile("Sinfo.txt", text)) return TStartFormSettings{1, 2, "txt\\Agree"};
  const std::vector<std::string> lines = TextLines(text);
  // Only these exact words select windowed mode and Simplified; any other text means full screen
  // and Traditional.
  settings.WindowMode = LineOrEmpty(lines, 0) == "WindowScreen" ? 2 : 1;
  const bool simplified = LineOrEmpty(lines, 1) == "Simplified";
  settings.TextVariant = simplified ? 1 : 2;
  settings.AgreeBase = simplified ? "txt\\Agrees" : "txt\\Agree";
  return settings;
}

// On a 1024 x 768 desktop the memo is 560 wide at left 512 - 280 = 232 and 668 high from 16, so
// the buttons start at 16 + 668 + 10 = 694. They stand 50 to each side of the middle: Agree from
// 373 to 462, DisAgree from 562.
TForm3::TForm3(const std::vector<std::string>& params, const platform::DesktopMode& desktop) {
  Bounds = platform::FormRect{0, 0, desktop.width, desktop.height};
  Memo1.width = Bounds.width <= 560 ? desktop.width - 40 : 560;
  Memo1.height = desktop.height - 100;
  Memo1.top = 16;
  Memo1 = Centred(Bounds, Memo1);
  const int buttonTop = Memo1.top + Memo1.height + 10;
  Agree = platform::FormRect{desktop.width / 2 - kAgreeButtonWidth - 50, buttonTop,
                             kAgreeButtonWidth, kAgreeButtonHeight};
  DisAgree =
      platform::FormRect{desktop.width / 2 + 50, buttonTop, kAgreeButtonWidth, kAgreeButtonHeight};

  Settings = ReadStartFormSettings(params);
  MemoLines = BuiltInAgreement();
  // The result can be ignored, because a failed read leaves the terms set just above.
  if (!Settings.AgreeBase.empty()) ReadAgreementFile(Settings.AgreeBase, MemoLines);

  if (Simplified(Settings)) {
    Caption = "新星砂秘域OnLine游戏使用合约书"_gbk;
    AgreeCaption = "同意"_gbk;
    DisAgreeCaption = "不同意"_gbk;
  } else {
    Caption = "遊戲使用合約書"_b5;
    AgreeCaption = "同意"_b5;
    DisAgreeCaption = "不同意"_b5;
  }
}

void TForm3::ReadFile(std::string_view name) {
  std::string bytes;
  if (!ReadSettingsFile(name, bytes, kMaxAgreementBytes)) return;
  MemoLines = ReadAgreementRecords(bytes, AgreeKey());
}

void TForm3::UpdateMain() {
  if (!platform::ResolvePath("Mainupdate.exe").found()) return;
  WriteErrorLog(
      "Mainupdate.exe: updating the program is not part of this client; "
      "no file was changed");
}

void TForm3::AgreeClick() {
  UpdateMain();
  // The desktop keeps its own mode: the game's frame is scaled into its window.
  ModalResult = 1;
}

void TForm3::DisAgreeClick() {
  UpdateMain();
  ModalResult = 0;
}

platform::OrdinaryForm TForm3::Describe() const {
  platform::OrdinaryForm form = FormOf(Settings, Caption, Bounds, true);
  form.memo = Memo1;
  form.memoLines = Utf8Lines(Settings, MemoLines);
  // The order matters: ShowModal takes index 0 as agreeing and 1 as refusing, and the "ok" and
  // "no" form answers pick the first and the last button.
  form.buttons = {{Agree, ToUtf8(Settings, AgreeCaption)},
                  {DisAgree, ToUtf8(Settings, DisAgreeCaption)}};
  return form;
}

int TForm3::ShowModal() {
  platform::OrdinaryForm form = Describe();
  switch (platform::ShowModalForm(form)) {
    case 0:
      AgreeClick();
      break;
    case 1:
      DisAgreeClick();
      break;
    default:
      // Closing the window counts as refusing, but skips the UpdateMain notice that both buttons
      // log.
      ModalResult = 0;  // closed: cancelled
      break;
  }
  return ModalResult;
}

// Lays the form out at 1000 x 1000; on a 1024 x 768 desktop that is left 12 and top -232 >> 2 =
// -58. ShowModal replaces this layout before anything is shown.
TForm4::TForm4(const std::vector<std::string>& params, const platform::DesktopMode& desktop)
    : Desktop(desktop) {
  Bounds =
      platform::FormRect{(desktop.width - 1000) >> 1, (desktop.height - 1000) >> 2, 1000, 1000};
  Settings = ReadStartFormSettings(params);
  if (Simplified(Settings)) {
    Caption = "新星砂秘域OnLine公告"_gbk;
    ButtonCaption = "下一步"_gbk;
    Url = WebSiteAddress(TWebSite::kNoticeSimplified, "/login_web/index.php");
  } else {
    Caption = "公告"_b5;
    ButtonCaption = "下一步"_b5;
    Url = WebSiteAddress(TWebSite::kNotice, "/slide/slide.htm");
  }
  // Parameters can give a mode other than 1 or 2; such a form does not stay on top.
  StayOnTop = Settings.WindowMode == 1;
  WebBrowser1 = platform::FormRect{5, 5, Bounds.width, Bounds.height};
  Button1 = Centred(Bounds,
                    platform::FormRect{0, Bounds.height - 78, kNextButtonWidth, kNextButtonHeight});
}

// The top takes a quarter of the spare height, not half, so the form sits above the middle: on
// 1024 x 768 it is at left 87 and top 118 >> 2 = 29. The button's lower edge is then at 29 + 572 +
// 25 = 626.
void TForm4::FormResize() {
  Bounds = platform::FormRect{(Desktop.width - 850) >> 1, (Desktop.height - 650) >> 2, 850, 650};
  WebBrowser1 = platform::FormRect{5, 5, Bounds.width - 20, Bounds.height - 80};
  Button1 = Centred(Bounds,
                    platform::FormRect{0, Bounds.height - 78, kNextButtonWidth, kNextButtonHeight});
}

void TForm4::Button1Click() {
  ModalResult = 1;
}

void TForm4::FormClose() {
  ModalResult = 1;
}

platform::OrdinaryForm TForm4::Describe() const {
  platform::OrdinaryForm form = FormOf(Settings, Caption, Bounds, StayOnTop);
  if (!Url.empty()) {
    // The link takes only a 24 pixel strip at the top of the page area. Without an address the
    // form has just its button.
    form.link = platform::FormRect{WebBrowser1.left, WebBrowser1.top, WebBrowser1.width, 24};
    form.linkText = Url;
    // The address is captured by value, so the handler does not depend on this object.
    form.onLink = [url = Url] { platform::OpenWebPage(url); };
  }
  form.buttons = {{Button1, ToUtf8(Settings, ButtonCaption)}};
  return form;
}

int TForm4::ShowModal() {
  // A form gets its first size notice as it appears, so it is shown in its resized layout:
  // the creation's 1000 x 1000 would leave the next button below a 768-line desktop.
  FormResize();
  platform::OrdinaryForm form = Describe();
  // Works on the form being shown, not on a new one: only the place, the link's rectangle and the
  // buttons are renewed, while the caption, link text and handlers stay.
  form.onResize = [this](platform::OrdinaryForm& shown) {
    FormResize();
    const platform::OrdinaryForm again = Describe();
    shown.bounds = again.bounds;
    shown.link = again.link;
    shown.buttons = again.buttons;
  };
  // Both branches set ModalResult to 1, so RunClient's test after this form never ends the run.
  if (platform::ShowModalForm(form) == 0) {
    Button1Click();
  } else {
    FormClose();
  }
  return ModalResult;
}

bool TForm2::Navigate(std::string_view url) {
  return platform::OpenWebPage(url);
}

void TForm2::ShowSaleNet() {
  Caption = "星砂拍賣網"_b5;
  const std::string address = WebSiteAddress(TWebSite::kAuction, "/");
  // Without an address for the site only the caption changes and no page is opened.
  if (!address.empty()) Navigate(address);
}

Tft_Agree* ft_Agree = nullptr;

namespace {

constexpr uint16_t kAgreeTitleColour = 0x0015;
constexpr uint16_t kAgreeBodyColour = 0xFFE0;
constexpr uint16_t kAgreeCaptionColour = 0xFFFF;
constexpr uint8_t kAgreeTextStyle = 0;
constexpr uint8_t kAgreeWindowFeature = 105;

TSe_Memo* MakeAgreeMemo(TSe_GrBasic& owner, int32_t left, int32_t top, int32_t width,
                        int32_t height, uint16_t colour) {
  auto* memo = TSe_GrBasic::Create<TSe_Memo>(owner);
  memo->SetBounds(left, top, width, height);
  memo->SetTextColor(colour);
  memo->ReadOnly = true;
  memo->TextStyle = kAgreeTextStyle;
  return memo;
}

}  // namespace

// The window's own picture is set first, because the children below are placed from its Width.
Tft_Agree::Tft_Agree() {
  Name = "Tft_Agree";
  SetPicture("form_module", 0, 0, 450, 300, true, 0, 0, 200, 180);
  SetBorders(64, 38, 44, 14);

  Title = "使用合約"_b5;
  TitleMemo = MakeAgreeMemo(*this, 10, 5, 100, 20, kAgreeTitleColour);
  TitleMemo->AddLine(Title);
  // Eight pixels per byte, and a Big5 character has two bytes: the four characters give 8 * 8 =
  // 64, so in a window 450 wide the title starts at 225 - 32 = 193.
  TitleMemo->Width = static_cast<int32_t>(8 * Title.size());
  TitleMemo->Left = Width / 2 - TitleMemo->Width / 2;

  BodyMemo = MakeAgreeMemo(*this, 25, 40, 400, 200, kAgreeBodyColour);
  std::vector<std::string> lines;
  // There are no built-in terms here: if the file cannot be read, the body stays empty.
  if (ReadAgreementFile("txt\\Agree1", lines)) {
    for (std::string& line : lines) {
      if (line.empty()) continue;
      BodyMemo->AddLine(line);
      // Moved only after AddLine has used it, since the move leaves `line` without its text.
      BodyLines.push_back(std::move(line));
    }
  }

  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 9, 100);
  ScrollBar->SetEdgeSizes(9, 9);
  ScrollBar->SetPicture("rail_H4", Width - 25, 35, 9, 205, true, 0, 0, 13, 152);
  BodyMemo->SetScrollBar(ScrollBar);

  CornerClose = MakePictureButton(*this, "Btn_Close_s_1", Width - 25, 5, 17, 17);
  CornerClose->OnMouseUp = [this] { Hide(); };

  Panel = Create<TSe_panel>(*this);
  Panel->SetPicture("panel10", 20, 35, 400, 205, true, 0, 0, 50, 50);
  Panel->SetBorders(7, 7, 7, 7);

  CloseButton = Create<TSe_Button>(*this);
  CloseButton->SetPicture("btn_module_1", 80, 265, 60, 25, true, 0, 0, 70, 25);
  CloseButton->SetTextColor(kAgreeCaptionColour);
  CloseButton->SetCaption("關閉"_b5);
  // Replaces the left edge of 80 given above: a button 60 wide in a window 450 wide goes to 225 -
  // 30 = 195, with its top kept.
  CloseButton->SetPosition(Width / 2 - CloseButton->Width / 2, CloseButton->Top);
  CloseButton->OnMouseUp = [this] { Hide(); };
}

// The registry frees the window; the global must not outlive it.
Tft_Agree::~Tft_Agree() {
  // The comparison keeps the global intact when an instance other than the registered one is
  // destroyed.
  if (ft_Agree == this) ft_Agree = nullptr;
}

void ToggleAgreeWindow(int32_t characterId) {
  // The null test comes first, so a call before the window is made or after it is freed does
  // nothing.
  if (ft_Agree == nullptr || !AccountKindAllows(characterId, kAgreeWindowFeature)) return;
  ft_Agree->ToggleVisible();
}
