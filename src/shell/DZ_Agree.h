#pragma once
// The two start-up forms shown before the main form (the agreement form TForm3 and the
// announcement form TForm4), the web-page form TForm2, the agreement data files and the
// in-game agreement window Tft_Agree.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ordinary_form.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"

// The one byte every agreement data file's text is XOR-ed with: a setting whose default is
// the key tools/ writes the sample files with.
inline constexpr uint8_t kDefaultAgreeKey = 0x5A;
inline constexpr const char* kAgreeKeyEnv = "CLIENT_AGREE_KEY";
uint8_t AgreeKey();

// The records of an agreement data file: a length byte, then that many text bytes XOR
// `key`, to the end. A record is read only while at least two bytes are unread (a lone
// last length byte is not a line); a length past the end gives the bytes that are there
// and ends the file.
std::vector<std::string> ReadAgreementRecords(std::string_view bytes, uint8_t key);
// The lines of an agreement file of the program folder (`base` + ".dat" first, else
// `base` + ".txt" as plain lines); false when neither is there or readable.
bool ReadAgreementFile(std::string_view base, std::vector<std::string>& lines);

// Window mode and text variant as each start-up form reads them (not as the main form
// does), with the agreement file's base name.
struct TStartFormSettings {
  uint8_t WindowMode = 1;   // 1 full screen, 2 windowed
  uint8_t TextVariant = 2;  // 1 Simplified (GBK texts), any other Traditional (Big5)
  std::string AgreeBase;    // "txt\Agree", "txt\Agrees" or none
  bool operator==(const TStartFormSettings&) const = default;
};
TStartFormSettings ReadStartFormSettings(const std::vector<std::string>& params);

// The agreement form: any answer but its first button ends the program.
class TForm3 {
 public:
  // FormCreate: placement on the desktop, settings, the agreement text and the captions.
  TForm3(const std::vector<std::string>& params, const platform::DesktopMode& desktop);

  // Fills the memo from an agreement data file; errors leave the memo as it was.
  void ReadFile(std::string_view name);
  // A newer program beside this one is not installed here: only a notice is logged.
  void UpdateMain();
  void AgreeClick();
  void DisAgreeClick();
  // Shows the form modally; the modal result (1 OK).
  int ShowModal();
  // The form as the platform shows it (texts as UTF-8).
  platform::OrdinaryForm Describe() const;

  TStartFormSettings Settings;
  platform::FormRect Bounds;
  platform::FormRect Memo1;
  platform::FormRect Agree;
  platform::FormRect DisAgree;
  // Game texts: Big5, or GBK in the Simplified variant.
  std::string Caption;
  std::string AgreeCaption;
  std::string DisAgreeCaption;
  std::vector<std::string> MemoLines;
  int ModalResult = 0;
};

// The announcement form: its page, shown as a link to the desktop's browser, and a next
// button; every way of closing it goes on.
class TForm4 {
 public:
  TForm4(const std::vector<std::string>& params, const platform::DesktopMode& desktop);

  void FormResize();
  void Button1Click();
  void FormClose();
  int ShowModal();
  platform::OrdinaryForm Describe() const;

  TStartFormSettings Settings;
  platform::DesktopMode Desktop;
  platform::FormRect Bounds;
  platform::FormRect WebBrowser1;
  platform::FormRect Button1;
  bool StayOnTop = false;
  std::string Caption;
  std::string ButtonCaption;
  std::string Url;  // empty when the site's host is not set
  int ModalResult = 0;
};

// The web-page form: there is no embedded browser, so a page it would show opens in the
// desktop's browser.
class TForm2 {
 public:
  // Opens `url` (http or https only); false when nothing was opened.
  bool Navigate(std::string_view url);
  // The auction button of the sale menu.
  void ShowSaleNet();

  std::string Caption;
};
extern TForm2* Form2;

// The in-game window that shows the agreement again (txt\Agree1), hidden until toggled: a
// title, the text in a memo on a framed panel with its scroll bar, a corner close button
// and a close button below.
class Tft_Agree : public TSe_Form {
 public:
  Tft_Agree();
  ~Tft_Agree() override;

  std::string Title;
  // The body's lines, empty lines left out.
  std::vector<std::string> BodyLines;

  TSe_Memo* TitleMemo = nullptr;
  TSe_Memo* BodyMemo = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* CornerClose = nullptr;
  TSe_panel* Panel = nullptr;
  TSe_Button* CloseButton = nullptr;
};
// The one instance, made by the resource loader.
extern Tft_Agree* ft_Agree;
// What opens it: shows or hides it for an account allowed staff feature 105.
void ToggleAgreeWindow(int32_t characterId);
