/*
 * Keeps contest rankings sent by the server as pages, one for each pair of contest and mode, and
 * shows one page at a time. A 36/9 message is decoded whole and handed to RevRankPage, which
 * stores its heading in Pages and its sorted rows in Entries at the same index; 36/10 opens the
 * window. FillList copies the current page into the list control, while the ranks are painted over
 * the rows by a child that calls back into the form. CurrentPage counts from 1 and the two vectors
 * from 0, so each lookup subtracts one.
 */
#include "guild/RE_GalaxyRankForm.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "graphics/draw_target.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/BK_ImgLists.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"

// Null while no window exists; the 36/9 handler tests it and the destructor clears it.
TRE_GalaxyRankForm* RE_GalaxyRankForm = nullptr;

namespace {

constexpr uint8_t kBoardMajor = 36;
constexpr uint8_t kRankPageSub = 9;
constexpr uint8_t kShowRankSub = 10;
// The name takes bytes 6 to 19 of an entry, right before the rank at byte 20.
constexpr size_t kNameBytes = 14;
constexpr int32_t kCloseWidth = 70;
constexpr int32_t kCloseHeight = 25;
constexpr int32_t kArrowWidth = 27;
constexpr int32_t kArrowHeight = 19;
constexpr int32_t kListLeft = 18;
constexpr int32_t kListTop = 69;
constexpr int32_t kListWidth = 330;
constexpr int32_t kTitleTop = 32;
// Titles are centred by byte count, a two-byte Big5 character counting 18 pixels. "[鬥陣擂台一]  團P比賽"
// has 21 bytes, so 189 pixels, and starts (390 - 189) / 2 = 100 pixels into the window.
constexpr int32_t kTitlePixelsPerByte = 9;
constexpr int kFirstRankStrip = 4;
constexpr int kRankStrip = 3;
constexpr int kRankStyle = 0;
constexpr int kPageStrip = 1;

// The four named arenas count down from 99, the first, to 96, the fourth; other numbers are shown
// as a server's number.
std::string ContestLabel(uint8_t contest) {
  switch (contest) {
    case 99:
      return "[鬥陣擂台一]"_b5;
    case 98:
      return "[鬥陣擂台二]"_b5;
    case 97:
      return "[鬥陣擂台三]"_b5;
    case 96:
      return "[鬥陣擂台四]"_b5;
    default:
      return "第"_b5 + std::to_string(contest) + "伺服器"_b5;
  }
}

// 36/9: the contest, the mode and the entries, taken only when all of them came and there
// are no more than a page holds.
struct TRankPageFields {
  uint8_t Contest = 0;
  uint8_t Mode = 0;
  std::vector<TGalaxyRankEntry> Entries;
  // Stays false when reading stops early, so a half-read page is never handed to the window. A
  // message with a count of 0 is still taken and gives an empty page.
  bool Taken = false;
  void Read(TMessageView& m) {
    Contest = m.ReadByte();
    Mode = m.ReadByte();
    const uint16_t count = m.ReadWord();
    // Checked before the loop, so a bad count reads no entries. The limit of 101 also keeps the
    // count within the one byte that RevRankPage stores it in.
    if (m.IsShort() || count > kGalaxyMostEntries) return;
    for (uint16_t k = 0; k < count; ++k) {
      const std::string_view bytes = m.ReadBytes(kGalaxyEntryBytes);
      if (m.IsShort()) return;
      Entries.push_back(ReadGalaxyEntry(bytes));
    }
    Taken = true;
  }
};

// Draws the ranks in front of the rows, over the list; never hit.
class TGalaxyRankNumbers : public TSe_GrBasic {
 public:
  explicit TGalaxyRankNumbers(TRE_GalaxyRankForm& form) : form_(form) {}
  void Draw() override { form_.DrawRanks(); }
  // This child lies in front of the list, so it must not take the mouse from the rows beneath.
  bool HitTest(int32_t, int32_t) override { return false; }

 private:
  TRE_GalaxyRankForm& form_;
};

}  // namespace

// Modes other than 1 and 2 add no word: contest 3 with mode 0 gives "第3伺服器比賽".
std::string GalaxyPageTitle(uint8_t contest, uint8_t mode) {
  std::string title = ContestLabel(contest);
  if (mode == 1) title += "  團P"_b5;
  if (mode == 2) title += "  亂鬥"_b5;
  return title + "比賽"_b5;
}

TGalaxyRankEntry ReadGalaxyEntry(std::string_view bytes) {
  TGalaxyRankEntry e;
  // Too few bytes give a blank entry with rank 0; past this test the fixed offsets below all lie
  // inside the view.
  if (bytes.size() < kGalaxyEntryBytes) return e;
  e.Bytes = std::string(bytes);
  e.ServerNo = static_cast<uint8_t>(bytes[4]);
  const size_t length = std::min<size_t>(static_cast<uint8_t>(bytes[5]), kNameBytes);
  e.Name = std::string(CutBig5(bytes.substr(6, length), kNameBytes));
  // One byte, so a rank has at most three digits, which DrawRanks relies on.
  e.Rank = static_cast<uint8_t>(bytes[20]);
  return e;
}

TRE_GalaxyRankForm::TRE_GalaxyRankForm() {
  Name = "TRE_GalaxyRankForm";
  SetVisible(false);
  // Centred on an 800 by 600 screen: left 205, top 120.
  SetPicture("form_modulePlus", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, 200, 180);
  Width = kWidth;
  Height = kHeight;
  // Children are drawn last to first: the rank numbers over the rows, the rows over their
  // panels.
  TSe_GrBasic::Create<TGalaxyRankNumbers>(*this, *this);
  List = TSe_GrBasic::Create<TBK_BiImgList>(*this);
  List->Name = "RankList";
  List->ImgRowHeight = kRowHeight;
  // Leaves room at the left of each row for the rank, which is drawn 14 pixels in.
  List->Indent = 40;
  List->SetBounds(kListLeft, kListTop, kListWidth, kRowHeight * kGalaxyShownRows);
  List->ColumnOffset = 150;
  List->VerticalAlign = 2;  // beside the name, which sits in the middle of its row
  List->SetTextColor(0xFFFF);
  List->SelectedColor = 0x2E32FF;  // Windows colour value: red 255, green 50, blue 46
  List->ColumnColor = 0xFFE0;      // 0xFFFF00 in the screen's 5-6-5 pixels
  ScrollBar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  ScrollBar->SetPicture("rail_H3", kListLeft + kListWidth + 2, kListTop, 17,
                        kRowHeight * kGalaxyShownRows, true, 0, 0, 17, 182);
  ScrollBar->SetThumbPicture("bar_H3", 0, 0, 17, 17);
  List->SetScrollBar(ScrollBar);
  // One background panel for each visible row, not for each entry; scrolling moves the list's rows
  // over panels that stay put.
  for (int row = 0; row < kGalaxyShownRows; ++row) {
    auto* panel = TSe_GrBasic::Create<TSe_panel>(*this);
    panel->SetPicture("Panel22", kListLeft, kListTop + kRowHeight * row, kListWidth, kRowHeight,
                      false, 0, 0, 0, 0);
  }
  const int32_t closeLeft = (kWidth - kCloseWidth) / 2;
  const int32_t closeTop = kHeight - 12 - kCloseHeight;
  MakePictureButton(*this, "Btn_Close_s_1", 367, 5, 17, 17, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", closeLeft, closeTop, kCloseWidth, kCloseHeight, [this] { Hide(); },
      "[ESC]");
  // Both arrows are kept because Draw places the page number from their positions.
  PrevButton = MakePictureButton(*this, "Arrow_L2", closeLeft - 36, closeTop - 30, kArrowWidth,
                                 kArrowHeight, [this] { PrevPage(); });
  NextButton = MakePictureButton(*this, "Arrow_R2", closeLeft + kCloseWidth + 6, closeTop - 30,
                                 kArrowWidth, kArrowHeight, [this] { NextPage(); });
}

TRE_GalaxyRankForm::~TRE_GalaxyRankForm() {
  if (RE_GalaxyRankForm == this) RE_GalaxyRankForm = nullptr;
}

void TRE_GalaxyRankForm::FillList(int page) {
  // Emptied before the page is checked, so page 0 or one out of range leaves a blank list.
  // Refilling also scrolls back to the top.
  List->Clear();
  List->SecondColumn.clear();
  List->SetTopIndex(0);
  if (page < 1 || page > PageCount()) return;
  const std::vector<TGalaxyRankEntry>& entries = Entries[static_cast<size_t>(page - 1)];
  const size_t count = std::min<size_t>(Pages[static_cast<size_t>(page - 1)].Count, entries.size());
  for (size_t k = 0; k < count; ++k) {
    // An empty name still takes its row, so that the columns stay in step.
    List->AddImageItem(entries[k].Name.empty() ? " " : entries[k].Name, "");
    List->SecondColumn.push_back("第"_b5 + std::to_string(entries[k].ServerNo) + "伺服器"_b5);
  }
}

void TRE_GalaxyRankForm::RevRankPage(uint8_t contest, uint8_t mode,
                                     std::vector<TGalaxyRankEntry> entries) {
  // An index equal to the size means that no such page was found.
  size_t at = Pages.size();
  for (size_t p = 0; p < Pages.size(); ++p) {
    if (Pages[p].Contest == contest && Pages[p].Mode == mode) at = p;
  }
  // Must be read before the entries are moved away below.
  const auto count = static_cast<uint8_t>(entries.size());
  if (at == Pages.size()) {
    // Pages and Entries grow together; the same index has to mean the same page in both.
    Pages.push_back({contest, mode, count, GalaxyPageTitle(contest, mode)});
    Entries.emplace_back();
    // A first page that arrives while the window is open and empty becomes the current one, and
    // the test at the end then fills the list.
    if (CurrentPage == 0) CurrentPage = 1;
  } else {
    Pages[at].Count = count;
    Entries[at].clear();
  }
  std::vector<TGalaxyRankEntry>& list = Entries[at];
  list = std::move(entries);
  // Stable: neighbours swap only when the later rank is smaller.
  std::stable_sort(
      list.begin(), list.end(),
      [](const TGalaxyRankEntry& a, const TGalaxyRankEntry& b) { return a.Rank < b.Rank; });
  // Only a change to the page on show refills the list; index 2 is page 3.
  if (CurrentPage == static_cast<int>(at) + 1) FillList(CurrentPage);
}

void TRE_GalaxyRankForm::Show() {
  TSe_Form::Show();
  // Opening starts at the first page, whichever was shown last; the stored pages outlive hiding.
  CurrentPage = Pages.empty() ? 0 : 1;
  FillList(CurrentPage);
}

void TRE_GalaxyRankForm::NextPage() {
  // Stops at the last page and does not wrap round to the first.
  if (PageCount() < 2 || CurrentPage >= PageCount()) return;
  ++CurrentPage;
  FillList(CurrentPage);
}

void TRE_GalaxyRankForm::PrevPage() {
  if (CurrentPage < 2) return;
  --CurrentPage;
  FillList(CurrentPage);
}

std::string TRE_GalaxyRankForm::TitleLine() const {
  if (CurrentPage < 1 || CurrentPage > PageCount()) return "目前尚無比賽活動排名"_b5;
  return Pages[static_cast<size_t>(CurrentPage - 1)].Title;
}

void TRE_GalaxyRankForm::Draw() {
  TSe_Form::Draw();
  if (!Visible) return;
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TPoint at = GetScreenPos();
  const std::string title = TitleLine();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  style.Effect = kFontOutlined;
  const int32_t titleWidth = kTitlePixelsPerByte * static_cast<int32_t>(title.size());
  DrawText(*surface, at.X + (kWidth - titleWidth) / 2, at.Y + kTitleTop, title, style);
  const TDrawTarget target = *surface;
  // The page number, "/", the page count between the arrows.
  const int32_t slashX = at.X + (PrevButton->Left + kArrowWidth + NextButton->Left) / 2;
  const int32_t pageY = at.Y + PrevButton->Top + 2;
  DrawText(*surface, slashX, pageY, "/", style);
  // With no pages stored this reads 0/0.
  DrawNumber(target, slashX - 4, pageY, CurrentPage, kPageStrip, 0, true, false);
  DrawNumber(target, slashX + 16, pageY, PageCount(), kPageStrip, 0, true, false);
}

void TRE_GalaxyRankForm::DrawRanks() {
  if (!Visible) return;
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  if (CurrentPage < 1 || CurrentPage > PageCount()) return;
  const std::vector<TGalaxyRankEntry>& entries = Entries[static_cast<size_t>(CurrentPage - 1)];
  const int32_t top = List->TopIndex;
  for (int32_t row = 0; row < kGalaxyShownRows; ++row) {
    // The list's scroll position picks the entries: with a top index of 3, the five rows show
    // entries 3 to 7.
    const size_t k = static_cast<size_t>(top + row);
    if (k >= entries.size() || static_cast<int32_t>(k) >= List->GetCount()) break;
    const int rank = entries[k].Rank;
    // Each further digit moves the number 5 pixels left, keeping it roughly centred: rank 7 is
    // drawn 32 pixels from the window's left, rank 42 at 27 and rank 100 at 22.
    const int digits = rank >= 100 ? 3 : rank >= 10 ? 2 : 1;
    DrawNumber(target, at.X + kListLeft + 14 - 5 * (digits - 1),
               at.Y + kListTop + kRowHeight * row + 12, rank,
               rank == 1 ? kFirstRankStrip : kRankStrip, kRankStyle, false, false);
  }
}

void InstallGalaxyRankForm() {
  SetWindowMaker("TRE_GalaxyRankForm", RE_GalaxyRankForm);
}

void InstallGalaxyRankMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kBoardMajor, kRankPageSub,
      Decoded<TRankPageFields>([](const TMessageContext&, const TRankPageFields& f) {
        // A page that comes while no window exists is dropped, not kept for later. The fields are
        // const here, so the entries are copied.
        if (f.Taken && RE_GalaxyRankForm)
          RE_GalaxyRankForm->RevRankPage(f.Contest, f.Mode, f.Entries);
      }));
  connect.RegisterHandler(kBoardMajor, kShowRankSub,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            if (Need(context, RE_GalaxyRankForm, "galaxy ranking window"))
                              RE_GalaxyRankForm->Show();
                          }));
}
