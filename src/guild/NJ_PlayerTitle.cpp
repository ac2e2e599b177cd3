/*
 * Reads the title table from a file, puts a title's picture or text on the figures that carry it,
 * and runs the window where the player pages through owned titles and applies one. The manager
 * holds the table; the window holds the owned numbers, the page and the choice, and asks the
 * manager for texts while it draws. A click on an apply button moves the choice at once and sends
 * 10/5, while the figure changes only when 10/6 comes back. Changes to the list, page or choice
 * end in RefreshButtons, which brings the buttons and arrows into line.
 */
#include "guild/NJ_PlayerTitle.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_SystemForm.h"
#include "net/DZ_Connect.h"
#include "platform/files.h"
#include "quests/DupMisForm.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/HandlerNeeds.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TNJ_PlayerTitleManager* NJ_PlayerTitleManager = nullptr;
TNJ_PlayerTitleForm* NJ_PlayerTitleForm = nullptr;

namespace {

constexpr int kTitleCreationEntry = 44;
constexpr uint8_t kTitleMajor = 10;
constexpr uint8_t kApplyTitleSub = 5;
constexpr uint8_t kPlayerTitleSub = 6;
constexpr uint8_t kTitleListSub = 7;
constexpr int32_t kButtonWidth = 56;
constexpr int32_t kButtonHeight = 20;
constexpr int32_t kArrowSize = 24;
constexpr int32_t kTextX = 22;
constexpr int32_t kTextY = 73;
constexpr int32_t kRowStep = 30;
constexpr int32_t kCounterX = 112;
constexpr int32_t kCounterY = 225;

// The cast keeps bytes of 0x80 and above, as in double-byte text, from counting as blanks where
// char is signed. Control characters, tab and carriage return included, do count.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Gives a view into the caller's bytes. Trimming the back also removes the carriage return that
// stays when ParseTitleFile cuts lines at the line feed alone.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Fields at commas outside single or double quotes (the quotes stay); leading blanks
// skipped; empty fields and fields beginning with "//" dropped.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  char quote = 0;
  // The loop runs one step past the end and sees a comma there, so the last field is closed by the
  // same code as the others.
  for (size_t k = 0; k <= line.size(); ++k) {
    const char c = k < line.size() ? line[k] : ',';
    // Inside quotes only the same quote character ends the quoting. At the end of the line the
    // code falls through, so an unclosed quote still gives its field, commas included.
    if (quote != 0) {
      if (c == quote) quote = 0;
      if (k < line.size()) continue;
    } else if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c != ',' && k < line.size()) continue;
    std::string_view field = line.substr(start, k - start);
    while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
    // A dropped empty field moves the later ones forward: "5,,abc" gives two fields, which
    // ParseTitleFile then skips as too few. Trailing blanks stay, so "7 " is no number to
    // TitleNumberOf.
    if (!field.empty() && !field.starts_with("//")) fields.push_back(field);
    start = k + 1;
  }
  return fields;
}

// A decimal number of digits only; -1 when it is not one, 256 for any larger number.
int TitleNumberOf(std::string_view field) {
  if (field.empty()) return -1;
  int value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return -1;
    // Capping at each digit keeps a long number from overflowing: 9999 goes 9, 99, 256, 256.
    value = std::min(value * 10 + (c - '0'), kTitleCount);
  }
  return value;
}

// The title's picture or its text on one human's fields: the drawing picks the picture while
// its index is 0 or more, so a text title has none and a picture title no text.
template <typename Human>
void PutTitle(Human& human, uint8_t number, const TNJ_PlayerTitleManager& titles) {
  human.TitleNo = number;
  if (titles.GetTitleFlag(number) != 0) {
    // The index is looked up once, when the title arrives. Without the picture cache it is -1 and
    // the text is empty, so no title shows.
    human.TitlePic = CachePicDB ? CachePicDB->GetPicIndex("Title_" + std::to_string(number)) : -1;
    human.TitleText.clear();
  } else {
    human.TitlePic = -1;
    // A number without a line in the file has an empty text, which takes away the title shown
    // before.
    human.TitleText = titles.GetTitleText(number);
  }
}

// Acts only on a real change and accepts a button that was not made, so RefreshButtons can call it
// each time.
void ShowButton(TSe_GrBasic* button, bool shown) {
  if (!button || button->Visible == shown) return;
  if (shown) {
    button->Show();
  } else {
    button->Hide();
  }
}

// 10/6: the player's id and the title number.
struct TPlayerTitleFields {
  int32_t Id = 0;
  uint8_t Number = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Number = m.ReadByte();
  }
};

// 10/7: a count and that many title numbers, taken only when all of them came.
struct TTitleListFields {
  std::vector<uint8_t> Numbers;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    const std::string_view bytes = m.ReadBytes(count);
    // A message cut inside the list leaves Numbers empty, not half filled.
    if (m.IsShort()) return;
    Numbers.assign(bytes.begin(), bytes.end());
  }
};

}  // namespace

void ParseTitleFile(std::string_view bytes, TTitleTable& table) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view raw = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    const std::string_view line = Trim(raw);
    if (line.starts_with("//")) continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) continue;
    const int number = TitleNumberOf(fields[0]);
    // A first field that is no number ends the reading here, and the entries filled so far stay.
    if (number < 0) return;
    // A number beyond the table names no title: its line is left out whole.
    if (number >= kTitleCount || fields.size() < 3) continue;
    rTitleInfo& entry = table[static_cast<size_t>(number)];
    // Each later field overwrites the one before: "12,pic,a,b" leaves title 12 a picture title
    // with the text "b".
    for (size_t f = 2; f < fields.size(); ++f) {
      std::string_view text = fields[f];
      // A text without "//" needs no trim: SplitFields took its leading blanks and the line's end
      // was trimmed already.
      if (const size_t comment = text.find("//"); comment != std::string_view::npos)
        text = Trim(text.substr(0, comment));
      entry.PicFlag = fields[1] == "pic" ? 1 : 0;
      // The text is copied because the views point into the caller's bytes, which LoadTitles lets
      // go on return.
      entry.Text = std::string(text);
    }
  }
}

TNJ_PlayerTitleManager::TNJ_PlayerTitleManager() {
  LoadTitles();
}

void TNJ_PlayerTitleManager::LoadTitles() {
  // Emptied first, so that a second load keeps no title the file has dropped and a failed read
  // leaves the table empty.
  Titles.fill(rTitleInfo{});
  const platform::ResolvedPath file = platform::ResolvePath(kTitleFile);
  std::string bytes;
  if (!file.found() || !platform::ReadWholeFile(file.path, bytes)) return;
  ParseTitleFile(bytes, Titles);
}

std::string TNJ_PlayerTitleManager::GetTitleText(int number) const {
  if (number < 0 || number >= kTitleCount) return {};
  return Titles[static_cast<size_t>(number)].Text;
}

uint8_t TNJ_PlayerTitleManager::GetTitleFlag(int number) const {
  if (number < 0 || number >= kTitleCount) return 0;
  return Titles[static_cast<size_t>(number)].PicFlag;
}

void TNJ_PlayerTitleManager::RevPlayerTitle(int32_t playerId, uint8_t number) {
  // The player's own figure is handled apart and moves the window's choice as well. Another player
  // can be both in the world list and in the scene, so both places are written.
  if (g_Player && playerId == g_Player->Id) {
    PutTitle(*g_Player, number, *this);
    if (NJ_PlayerTitleForm) NJ_PlayerTitleForm->ChooseTitle(number);
    return;
  }
  if (WHumManage) {
    if (TWorldPlayer* entry = WHumManage->FindById(playerId)) PutTitle(*entry, number, *this);
  }
  if (g_HumManage) {
    const int slot = g_HumManage->IndexOfId(playerId);
    // A slot of 0 or less is taken as not found.
    if (slot > 0 && g_Humans[static_cast<size_t>(slot)])
      PutTitle(*g_Humans[static_cast<size_t>(slot)], number, *this);
  }
}

TNJ_PlayerTitleForm::TNJ_PlayerTitleForm() {
  Name = "TNJ_PlayerTitleForm";
  SetVisible(false);
  // Centred on an 800 by 600 screen: left (800 - 236) / 2 = 282, top (600 - 280) / 2 = 160.
  SetPicture("Form_PlayerTitle", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  // Buttons count from 1 and index 0 stays null. Their tops run from 70 to 190 in steps of
  // kRowStep, the step Draw uses for the texts beside them.
  for (int k = 1; k <= kTitlesPerPage; ++k) {
    TSe_FixedButton* button =
        MakePictureButton(*this, "Btn_Apply1", 165, 40 + kRowStep * k, kButtonWidth, kButtonHeight,
                          [this, k] { ApplyClick(k); });
    button->Name = "Apply" + std::to_string(k);
    button->SetVisible(false);
    ApplyButtons[static_cast<size_t>(k)] = button;
  }
  ArrowLeft = MakePictureButton(*this, "Btn_ArrowL_8", 85, 219, kArrowSize, kArrowSize,
                                [this] { PageLeft(); });
  ArrowRight = MakePictureButton(*this, "Btn_ArrowR_8", 144, 219, kArrowSize, kArrowSize,
                                 [this] { PageRight(); });
  ArrowLeft->SetVisible(false);
  ArrowRight->SetVisible(false);
  MakePictureButton(
      *this, "btn_close_s_1", 200, 26, 18, 18, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_Close_2", 105, 246, kButtonWidth, kButtonHeight, [this] { Hide(); }, "[ESC]");
}

TNJ_PlayerTitleForm::~TNJ_PlayerTitleForm() {
  // Clears the global only when it names this window, so another window's pointer survives.
  if (NJ_PlayerTitleForm == this) NJ_PlayerTitleForm = nullptr;
}

uint8_t TNJ_PlayerTitleForm::OwnedTitle(int entry) const {
  return entry >= 1 && entry <= Count() ? Owned[static_cast<size_t>(entry - 1)] : 0;
}

void TNJ_PlayerTitleForm::Show() {
  TSe_Form::Show();
  // Opening goes back to page 1, while the choice stays.
  Page = 1;
  RefreshButtons();
}

void TNJ_PlayerTitleForm::Toggle() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

void TNJ_PlayerTitleForm::Clear() {
  Owned.clear();
  Chosen = 0;
  Page = 1;
  RefreshButtons();
}

void TNJ_PlayerTitleForm::RevTitleList(const std::vector<uint8_t>& numbers) {
  Owned = numbers;
  // A choice or a page the shorter list no longer has is let go.
  if (Chosen > Count()) Chosen = 0;
  // An empty list has a PageCount of 0, so the upper bound is raised to 1 to keep the clamp's
  // range valid. With 7 titles there are (7 + 4) / 5 = 2 pages, and page 3 becomes 2.
  Page = std::clamp(Page, 1, std::max(PageCount(), 1));
  RefreshButtons();
}

void TNJ_PlayerTitleForm::ChooseTitle(uint8_t number) {
  // A number that is not in the list leaves the choice as it was.
  for (int entry = 1; entry <= Count(); ++entry) {
    if (OwnedTitle(entry) == number) Chosen = entry;
  }
  RefreshButtons();
}

void TNJ_PlayerTitleForm::ApplyClick(int k) {
  // Button 3 on page 2 is entry 5 + 3 = 8.
  const int entry = (Page - 1) * kTitlesPerPage + k;
  if (k < 1 || k > kTitlesPerPage || entry > Count()) return;
  Chosen = entry == Chosen ? 0 : entry;
  RefreshButtons();
  // The 10/5 builder reads Payload, so it is set before the send. With the choice taken off,
  // Chosen is 0 and OwnedTitle gives 0.
  Payload = OwnedTitle(Chosen);
  if (FConnect) FConnect->SedMessage(kTitleMajor, kApplyTitleSub, 0);
  Payload = 0;
}

void TNJ_PlayerTitleForm::PageLeft() {
  if (Page > 1) --Page;
  RefreshButtons();
}

void TNJ_PlayerTitleForm::PageRight() {
  // With 10 titles page 2 is the last, since 2 * 5 is not below 10.
  if (Page * kTitlesPerPage < Count()) ++Page;
  RefreshButtons();
}

void TNJ_PlayerTitleForm::RefreshButtons() {
  for (int k = 1; k <= kTitlesPerPage; ++k) {
    TSe_FixedButton* button = ApplyButtons[static_cast<size_t>(k)];
    if (!button) continue;
    // Hidden first, so that buttons past the end of the list stay hidden on a partly filled page.
    button->SetVisible(false);
    const int entry = (Page - 1) * kTitlesPerPage + k;
    if (entry > Count()) continue;
    button->SetPicture(entry == Chosen ? "Btn_Apply2" : "Btn_Apply1", button->Left, button->Top,
                       kButtonWidth, kButtonHeight, true, 0, 0, kButtonWidth, kButtonHeight);
    button->SetVisible(true);
  }
  // Both arrows show together whatever the page; PageLeft and PageRight stop at the ends.
  const bool paged = Count() > kTitlesPerPage;
  ShowButton(ArrowLeft, paged);
  ShowButton(ArrowRight, paged);
}

void TNJ_PlayerTitleForm::Draw() {
  TSe_Form::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  if (Count() > kTitlesPerPage)
    DrawPageNumbers(at.X + kCounterX, at.Y + kCounterY, Page, PageCount());
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface || !NJ_PlayerTitleManager) return;
  TTextStyle style;
  style.Foreground = 0xFFFF;
  style.Effect = kFontOutlined;
  for (int row = 0; row < kTitlesPerPage; ++row) {
    const int entry = (Page - 1) * kTitlesPerPage + row + 1;
    if (entry > Count()) break;
    // The picture flag is not asked here, so a picture title is listed by its text from the file.
    const std::string text = NJ_PlayerTitleManager->GetTitleText(OwnedTitle(entry));
    DrawText(*surface, at.X + kTextX, at.Y + kTextY + kRowStep * row, text, style);
  }
}

void InstallPlayerTitles() {
  RegisterCreationInstance<TNJ_PlayerTitleManager>(kTitleCreationEntry, "NJ_PlayerTitleManager",
                                                   NJ_PlayerTitleManager);
  SetWindowMaker("TNJ_PlayerTitleForm", NJ_PlayerTitleForm);
  // The reset empties the window's list but leaves the manager's table, which comes from the file
  // and not from the server.
  ResetSteps.Add(TResetStep::kManagers, [] {
    if (NJ_PlayerTitleForm) NJ_PlayerTitleForm->Clear();
  });
  SystemFormNeighbours.ToggleTitleWindow = [] {
    if (NJ_PlayerTitleForm) NJ_PlayerTitleForm->Toggle();
  };
}

void InstallPlayerTitleMessages(TFConnect& connect) {
  connect.RegisterBuilder(kTitleMajor, kApplyTitleSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!NJ_PlayerTitleForm) return false;
    m.Byte(NJ_PlayerTitleForm->Payload);
    return true;
  });
  connect.RegisterHandler(
      kTitleMajor, kPlayerTitleSub,
      Decoded<TPlayerTitleFields>([](const TMessageContext& context, const TPlayerTitleFields& f) {
        if (Need(context, NJ_PlayerTitleManager, "title manager"))
          NJ_PlayerTitleManager->RevPlayerTitle(f.Id, f.Number);
      }));
  connect.RegisterHandler(
      kTitleMajor, kTitleListSub,
      Decoded<TTitleListFields>([](const TMessageContext& context, const TTitleListFields& f) {
        if (Need(context, NJ_PlayerTitleForm, "title window"))
          NJ_PlayerTitleForm->RevTitleList(f.Numbers);
      }));
}
