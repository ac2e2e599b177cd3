/*
 * Runs a ranking window whose rows are fetched from the server as the player reaches them. Tabs
 * and arrows set ListKind and Page; if the rows they need still have an empty name, a request goes
 * out, and its builder reads those same two fields from the global form. RevRanking decodes the
 * answer into a temporary page and stores it in Lists and Counts once it proves complete. Draw
 * then builds its text from that stored state through PageLines and OwnLines. The summary (kind 0)
 * has to arrive before the rows of kinds 1 to 3, because their number in a message is worked out
 * from Counts.
 */
#include "guild/LD_Top100Form.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "characters/MainStatusDraw.h"
#include "characters/WorldPlayerNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/geometry.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

// The instance that the message handlers, the request builder and the reset steps look up when
// they run. It may be null, so they test it first.
TLD_Top100Form* LD_Top100Form = nullptr;

namespace {

// Shares the value 1 with the next constant without a clash: this one is registered as an outgoing
// builder, the other as an incoming handler.
constexpr uint8_t kTopAskSub = 1;
constexpr uint8_t kTopShowSub = 1;
constexpr uint8_t kTopRankingSub = 2;
constexpr uint8_t kTopDamageRecordSub = 3;
constexpr uint8_t kTopDamageModeSub = 4;
constexpr uint8_t kTopThisDamageSub = 5;
constexpr size_t kTopNameBytes = 14;
constexpr size_t kTopLabelBytes = 10;
constexpr size_t kTopLabelWidth = 8;
constexpr int32_t kTopTabTop = 71;
constexpr int32_t kTopTabWidth = 60;
constexpr int32_t kTopTabHeight = 21;
constexpr int32_t kTopSubTabTop = 97;
constexpr int32_t kTopSubTabWidth = 60;
constexpr int32_t kTopSubTabHeight = 20;
constexpr int32_t kTopArrowSize = 24;
constexpr int32_t kTopArrowTop = 423;
constexpr int32_t kTopDamageArrowTop = 403;
constexpr int32_t kTopRowStep = 22;
constexpr int32_t kTopRowTop = 92;
constexpr int32_t kTopPkRowTop = 122;
constexpr int32_t kTopCounterTop = 426;
constexpr int32_t kTopDamageCounterTop = 406;
// The own lines under the page counter (two for the damage list, under its own counter).
constexpr int32_t kTopOwnLineTop = 452;
// Own lines are 18 apart, so the damage list's two fall at 432 and 450, about where the other
// lists put their single line at 452.
constexpr int32_t kTopDamageOwnLineTop = 432;

std::string Top100CutName(std::string_view name) {
  return std::string(CutBig5(name, kTopNameBytes));
}

const char* const kTopRankTabPictures[] = {"Btn_TopLV_1", "Btn_TopGold_1", "Btn_TopQA_1",
                                           "Btn_TopPK_1", "Btn_TopDEvent_1"};

// A name field: a length byte and that many bytes.
std::string Top100ReadName(TMessageView& m) {
  // The name is cut after the whole field has been read, so a long name doesn't shift the fields
  // behind it.
  return Top100CutName(m.ReadString());
}

// The server list's name of server `number` (empty when it has none).
std::string Top100ServerName(uint8_t number) {
  return ServerNameTable[number];
}

// The digits of a strip whose ten rows are the digits 0 to 9, one cell a tenth of its height.
void Top100DrawDigitColumn(const char* strip, uint32_t value, int32_t x, int32_t y) {
  const int32_t pic = CachePicIndex(strip);
  if (pic < 0) return;
  const int32_t width = CachePictureWidth(pic, 0);
  // Value 305 on a strip 200 high gives cells of 20, cut at 60, 0 and 100 and placed side by side
  // from x.
  const int32_t cell = CachePictureHeight(pic, 0) / 10;
  // A strip less than ten pixels high gives a cell of 0 and draws nothing.
  if (width <= 0 || cell <= 0) return;
  for (const char c : std::to_string(value)) {
    DrawPicPiece(pic, Bounds(0, (c - '0') * cell, width, cell), x, y);
    x += width;
  }
}

void Top100DrawNamed(const char* name, int32_t x, int32_t y) {
  const int32_t pic = CachePicIndex(name);
  if (pic >= 0) DrawCachePicture(pic, x, y);
}

}  // namespace

// The 0 for an unknown kind is relied on: paging, counting and PageLines take it to mean that no
// list is open.
int Top100RowsPerPage(uint8_t kind) {
  if (kind >= 1 && kind <= 3) return 15;
  if (kind >= 4 && kind <= 7) return 13;
  if (kind == 8) return 14;
  return 0;
}

// Sets the fixed size of each list and the bound Entry checks against, so both follow from a
// change here. The 255 of kinds 4 to 7 is the most their one-byte row count can announce.
int Top100Capacity(uint8_t kind) {
  switch (kind) {
    case 1:
    case 2:
    case 8:
      return 300;
    case 3:
      return 20;
    case 4:
    case 5:
    case 6:
    case 7:
      return 255;
    default:
      return 0;
  }
}

std::string Top100RankLabel(int rank) {
  char digits[16];
  // Rank 7 becomes two blanks and "7", and 100 fills the field. A larger rank widens the label,
  // and the buffer has room for any int.
  std::snprintf(digits, sizeof digits, "%3d", rank);
  return "第"_b5 + digits + "名"_b5;
}

// "Alpha(1)" gives "Alpha" with no padding, while a plain "Alpha" gets three blanks to reach 8
// bytes. An empty name becomes eight blanks.
std::string Top100ServerLabel(std::string_view serverName) {
  std::string label;
  const size_t open = serverName.find('(');
  if (open != std::string_view::npos && serverName.find(')') != std::string_view::npos) {
    label = std::string(serverName.substr(0, open));
  } else if (serverName.size() > kTopLabelWidth) {
    // The cut keeps whole characters, so a two-byte character across the limit leaves 7 bytes.
    label = std::string(CutBig5(serverName, kTopLabelWidth));
  } else {
    label = std::string(serverName);
    label.resize(kTopLabelWidth, ' ');
  }
  return std::string(CutBig5(label, kTopLabelBytes));
}

TLD_Top100Form::TLD_Top100Form() {
  Name = "TLD_Top100Form";
  SetVisible(false);
  // Centres the window on an 800 by 600 screen: left 222, top 38 after the half pixel is dropped.
  SetPicture(Background, (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0, 0,
             kWidth, kHeight);
  // Lists get their full size here and keep it, since later code overwrites rows in place. Slot 0
  // stays empty because kinds start at 1.
  for (uint8_t kind = 1; kind <= kTop100Kinds; ++kind)
    Lists[kind].resize(static_cast<size_t>(Top100Capacity(kind)));
  // Both upper arrows do the same thing: with two modes, stepping left or right leads to the other
  // one.
  MakePictureButton(*this, "Btn_ArrowL_8", 125, 25, kTopArrowSize, kTopArrowSize,
                    [this] { ToggleMode(); });
  MakePictureButton(*this, "Btn_ArrowR_8", 214, 25, kTopArrowSize, kTopArrowSize,
                    [this] { ToggleMode(); });
  // Tabs start at 18, 81, 144, 207 and 270. The first three open kinds 1 to 3 directly, and the
  // last two open a pair of sub-tabs. The index is captured by value because the handlers outlive
  // the loop.
  for (int t = 0; t < 5; ++t) {
    RankTabs[static_cast<size_t>(t)] =
        MakePictureButton(*this, kTopRankTabPictures[t], 18 + 63 * t, kTopTabTop, kTopTabWidth,
                          kTopTabHeight, [this, t] {
                            if (t < 3) OpenList(static_cast<uint8_t>(t + 1));
                            if (t == 3) OpenPkTab();
                            if (t == 4) OpenEventTab();
                          });
  }
  // Occupies the same place as the first ranking tab, so SetMode and Clear show one and hide the
  // other.
  DamageTab = MakePictureButton(*this, "Btn_TopDamage_1", 18, kTopTabTop, kTopTabWidth,
                                kTopTabHeight, [this] { OpenList(8); });
  DamageTab->SetVisible(false);
  // The PK and event pairs use the same two positions, so at most one pair may be visible at a
  // time.
  PkSubTabs[0] = MakePictureButton(*this, "Btn_TopPK_a", 23, kTopSubTabTop, kTopSubTabWidth,
                                   kTopSubTabHeight, [this] { OpenSubTab(4); });
  PkSubTabs[1] = MakePictureButton(*this, "Btn_TopPK_b", 86, kTopSubTabTop, kTopSubTabWidth,
                                   kTopSubTabHeight, [this] { OpenSubTab(5); });
  EventSubTabs[0] = MakePictureButton(*this, "Btn_TopDPK_1", 23, kTopSubTabTop, kTopSubTabWidth,
                                      kTopSubTabHeight, [this] { OpenSubTab(6); });
  EventSubTabs[1] = MakePictureButton(*this, "Btn_TopDPK_2", 86, kTopSubTabTop, kTopSubTabWidth,
                                      kTopSubTabHeight, [this] { OpenSubTab(7); });
  for (TSe_FixedButton* tab : {PkSubTabs[0], PkSubTabs[1], EventSubTabs[0], EventSubTabs[1]})
    tab->SetVisible(false);
  PrevArrow = MakePictureButton(*this, "Btn_ArrowL_8", 125, kTopArrowTop, kTopArrowSize,
                                kTopArrowSize, [this] { PrevPage(); });
  NextArrow = MakePictureButton(*this, "Btn_ArrowR_8", 214, kTopArrowTop, kTopArrowSize,
                                kTopArrowSize, [this] { NextPage(); });
  PrevArrow->SetVisible(false);
  NextArrow->SetVisible(false);
  CloseButton = MakePictureButton(*this, "Btn_Close_1", 153, 485, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 307, 24, 18, 18, [this] { Hide(); });
}

TLD_Top100Form::~TLD_Top100Form() {
  // Clears the global only if it points at this instance, so destroying another one leaves the
  // current window reachable.
  if (LD_Top100Form == this) LD_Top100Form = nullptr;
}

// Passes the current Left and Top, so a change of picture leaves the window where it is.
void TLD_Top100Form::SetBackground(const std::string& name) {
  Background = name;
  SetPicture(Background, Left, Top, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
}

// Takes no list or page: the builder in InstallTop100Messages reads ListKind and Page from the
// form, so callers must set both first. Without a connection nothing is sent.
void TLD_Top100Form::Ask() {
  if (FConnect) FConnect->SedMessage(kTop100Major, kTopAskSub, 0);
}

// An empty name marks a row that has not arrived. Entries outside the capacity are passed over,
// and an empty range such as 1 to 0 reports nothing missing.
bool TLD_Top100Form::MissingWithin(uint8_t kind, int first, int last) const {
  for (int entry = first; entry <= last; ++entry) {
    const TTop100Row* row = Entry(kind, entry);
    if (row && row->Name.empty()) return true;
  }
  return false;
}

void TLD_Top100Form::Clear() {
  // Resets rows in place instead of clearing the vectors, because Entry indexes them up to the
  // full capacity.
  for (uint8_t kind = 1; kind <= kTop100Kinds; ++kind)
    std::fill(Lists[kind].begin(), Lists[kind].end(), TTop100Row{});
  Counts.fill(0);
  OwnLevelRank = 0;
  OwnGoldRank = 0;
  BestDamage = 0;
  DamageRank = 0;
  ThisDamage = 0;
  Heading.clear();
  HeadingShown = false;
  ListKind = 0;
  Page = 0;
  Mode = 1;
  for (TSe_FixedButton* tab : RankTabs) tab->SetVisible(true);
  DamageTab->SetVisible(false);
  SetBackground("Form_Top100_1");
}

// A zero own rank counts as missing, so the next OpenList of kind 1, 2 or 8 asks again even when
// its rows are held. Rows, counts and the best damage stay.
void TLD_Top100Form::ClearPending() {
  OwnLevelRank = 0;
  OwnGoldRank = 0;
  DamageRank = 0;
  ThisDamage = 0;
}

void TLD_Top100Form::Show() {
  TSe_FixedForm::Show();
  for (TSe_FixedButton* tab : {PkSubTabs[0], PkSubTabs[1], EventSubTabs[0], EventSubTabs[1]})
    tab->SetVisible(false);
  // Without the server window the selection counts as 0. A changed selection drops the rows held,
  // as they came from another server's rankings.
  const uint8_t selection = Se_SelectServer ? Se_SelectServer->RememberedServer : 0;
  if (selection != SeenSelection) {
    Clear();
    SeenSelection = selection;
  }
  // Both counts being nonzero is the sign that a summary has arrived. Otherwise kind 0 is
  // requested, and its answer opens the level list from RevRanking.
  if (Counts[1] != 0 && Counts[2] != 0) {
    OpenList(1);
  } else {
    ListKind = 0;
    Ask();
  }
}

// Sets all six tabs in one pass, so pressing the damage tab releases the five ranking tabs and the
// other way round.
void TLD_Top100Form::PressTab(TSe_FixedButton* pressed) {
  for (TSe_FixedButton* tab : RankTabs) {
    tab->StayDown = tab == pressed;
    tab->Down = tab == pressed;
  }
  DamageTab->StayDown = DamageTab == pressed;
  DamageTab->Down = DamageTab == pressed;
}

void TLD_Top100Form::OpenList(uint8_t kind) {
  if (kind == 0 || kind > kTop100Kinds) return;
  // Kinds 4 to 7 leave here, so the index kind - 1 below stays within 0 to 2.
  if (kind >= 4 && kind <= 7) return OpenSubTab(kind);
  PressTab(kind == 8 ? DamageTab : RankTabs[static_cast<size_t>(kind - 1)]);
  for (TSe_FixedButton* tab : {PkSubTabs[0], PkSubTabs[1], EventSubTabs[0], EventSubTabs[1]})
    tab->SetVisible(false);
  // The arrows stay hidden until the next Draw, which decides from the new list's count.
  PrevArrow->SetVisible(false);
  NextArrow->SetVisible(false);
  // Kinds 2 and 3 keep the current picture: their tabs show in mode 1, and SetMode enters that
  // mode through list 1.
  if (kind == 1) SetBackground("Form_Top100_1");
  if (kind == 8) {
    SetBackground("Form_Top100_2");
    PrevArrow->Top = kTopDamageArrowTop;
    NextArrow->Top = kTopDamageArrowTop;
  } else {
    PrevArrow->Top = kTopArrowTop;
    NextArrow->Top = kTopArrowTop;
  }
  ListKind = kind;
  Page = 1;
  // The own level and gold ranks come only with page 1 of their lists, which is the page just set,
  // so asking again here can fill them. The damage rank arrives separately through
  // RevDamageRecord.
  const bool ownRankMissing = (kind == 1 && OwnLevelRank == 0) || (kind == 2 && OwnGoldRank == 0) ||
                              (kind == 8 && DamageRank == 0);
  // Lists 1, 2, 3 and 8 look at their first page's rows whatever the count.
  if (MissingWithin(kind, 1, Top100RowsPerPage(kind)) || ownRankMissing) Ask();
}

void TLD_Top100Form::OpenPkTab() {
  PressTab(RankTabs[3]);
  PkSubTabs[0]->SetVisible(true);
  PkSubTabs[1]->SetVisible(true);
  EventSubTabs[0]->SetVisible(false);
  EventSubTabs[1]->SetVisible(false);
  // OpenSubTab presses the right button of the pair but doesn't show it, so the pair is made
  // visible above.
  OpenSubTab(PkTab);
}

void TLD_Top100Form::OpenEventTab() {
  PressTab(RankTabs[4]);
  EventSubTabs[0]->SetVisible(true);
  EventSubTabs[1]->SetVisible(true);
  PkSubTabs[0]->SetVisible(false);
  PkSubTabs[1]->SetVisible(false);
  OpenSubTab(EventTab);
}

void TLD_Top100Form::OpenSubTab(uint8_t kind) {
  if (kind < 4 || kind > 7) return;
  std::array<TSe_FixedButton*, 2>& pair = kind <= 5 ? PkSubTabs : EventSubTabs;
  const size_t chosen = (kind == 4 || kind == 6) ? 0 : 1;
  for (size_t k = 0; k < 2; ++k) {
    pair[k]->StayDown = k == chosen;
    pair[k]->Down = k == chosen;
  }
  // Remembers the choice, so that OpenPkTab or OpenEventTab returns to it next time.
  if (kind <= 5) {
    PkTab = kind;
  } else {
    EventTab = kind;
  }
  PrevArrow->SetVisible(false);
  NextArrow->SetVisible(false);
  PrevArrow->Top = kTopArrowTop;
  NextArrow->Top = kTopArrowTop;
  ListKind = kind;
  Page = 1;
  // Limited by the count, unlike OpenList: a count of 5 checks entries 1 to 5, 40 checks 1 to 13,
  // and 0 asks for nothing.
  const int within = std::min(Count(kind), Top100RowsPerPage(kind));
  if (MissingWithin(kind, 1, within)) Ask();
}

void TLD_Top100Form::SetMode(uint8_t mode) {
  // Any value other than 2 becomes mode 1. The mode's list is reopened at page 1 even if the mode
  // did not change.
  Mode = mode == 2 ? 2 : 1;
  for (TSe_FixedButton* tab : RankTabs) tab->SetVisible(Mode == 1);
  DamageTab->SetVisible(Mode == 2);
  OpenList(Mode == 2 ? 8 : 1);
}

void TLD_Top100Form::ToggleMode() {
  SetMode(Mode == 1 ? 2 : 1);
}

void TLD_Top100Form::PrevPage() {
  // Sends no request, because earlier pages were checked for missing rows on the way forward.
  if (Page > 1) --Page;
}

void TLD_Top100Form::NextPage() {
  const int rows = Top100RowsPerPage(ListKind);
  // Page is a single byte, so stopping at 255 keeps it from wrapping to 0.
  if (rows == 0 || Page >= 255) return;
  // The current page's first row must have arrived before the page can advance, so quick clicks
  // cannot run ahead of the answers. With 40 entries at 15 a page, pages 1 and 2 advance and page
  // 3 stops, as 45 covers 40.
  const TTop100Row* first = Entry(ListKind, (Page - 1) * rows + 1);
  if (Page * rows >= Count(ListKind) || !first || first->Name.empty()) return;
  ++Page;
  // The PK and event-PK lists come whole.
  if (ListKind >= 4 && ListKind <= 7) return;
  // Ends the check at the last real entry: page 3 of 40 looks at 31 to 40, not 45.
  const int last = std::min(Page * rows, Count(ListKind));
  if (MissingWithin(ListKind, (Page - 1) * rows + 1, last)) Ask();
}

void TLD_Top100Form::ChooseEventList(uint8_t list) {
  // Changes just the remembered choice; nothing is opened or requested until OpenEventTab runs.
  if (list == 6 || list == 7) EventTab = list;
}

int32_t TLD_Top100Form::Count(uint8_t kind) const {
  return kind >= 1 && kind <= kTop100Kinds ? Counts[kind] : 0;
}

int TLD_Top100Form::PageCount() const {
  const int rows = Top100RowsPerPage(ListKind);
  if (rows == 0 || Count(ListKind) <= 0) return 0;
  // Rounds up, so 31 entries at 15 a page make 45 / 15 = 3 pages. The 64-bit sum keeps a count
  // near the int32 limit from overflowing.
  return static_cast<int>((static_cast<int64_t>(Count(ListKind)) + rows - 1) / rows);
}

bool TLD_Top100Form::PageArrowsShown() const {
  // A list that exactly fills one page needs no arrows: 15 level entries hide them, 16 show them.
  return Count(ListKind) > Top100RowsPerPage(ListKind) && Top100RowsPerPage(ListKind) > 0;
}

// Returns a pointer into the stored list. The lists aren't resized after construction, so it stays
// valid, but a later answer can overwrite the row behind it.
const TTop100Row* TLD_Top100Form::Entry(uint8_t kind, int entry) const {
  if (kind < 1 || kind > kTop100Kinds || entry < 1 || entry > Top100Capacity(kind)) return nullptr;
  return &Lists[kind][static_cast<size_t>(entry - 1)];
}

namespace {

// 84/2 read whole before anything is stored.
struct TTop100RankingPage {
  uint8_t Kind = 0;
  uint8_t Page = 0;
  // Indexed by kind. A summary fills slots 1 to 8; an answer of kind 4 to 8 fills just its own.
  std::array<int32_t, kTop100Kinds + 1> Counts{};
  std::vector<TTop100Row> Rows;
  int32_t OwnRank = 0;
  std::string Heading;
  // Tells an own rank that was sent from one left at 0, so that later pages don't overwrite the
  // stored rank.
  bool HasOwnRank = false;
};

}  // namespace

void TLD_Top100Form::RevRanking(TMessageView& m) {
  TTop100RankingPage p;
  p.Kind = m.ReadByte();
  p.Page = m.ReadByte();
  if (m.IsShort()) return;
  const int rowsPerPage = Top100RowsPerPage(p.Kind);
  // Rows of kinds 1 to 3 stop at the list's count.
  const auto pageRows = [&](uint8_t kind) {
    // These messages carry no row count, so it is derived from the stored Count: with 40 entries,
    // page 3 has 40 - 30 = 10 rows, and page 4 is clamped from -5 to 0.
    const int64_t left =
        static_cast<int64_t>(Count(kind)) - (static_cast<int64_t>(p.Page) - 1) * rowsPerPage;
    return static_cast<int>(std::clamp<int64_t>(left, 0, rowsPerPage));
  };
  switch (p.Kind) {
    case 0:
      p.Counts[1] = m.ReadLong();
      p.Counts[2] = m.ReadLong();
      // Kinds 3 to 7 send their counts as single bytes, the others as longs; the read order must
      // match the message.
      for (uint8_t kind = 3; kind <= 7; ++kind) p.Counts[kind] = m.ReadByte();
      p.Counts[8] = m.ReadLong();
      break;
    case 1:
    case 2:
    case 3: {
      const int rows = pageRows(p.Kind);
      // Stops as soon as the message runs out. The half-read row may already be in p.Rows, but the
      // check after the switch discards the whole page.
      for (int k = 0; k < rows && !m.IsShort(); ++k) {
        TTop100Row row;
        if (p.Kind == 1) {
          row.Career = m.ReadByte();
          row.Level = m.ReadByte();
        }
        row.Name = Top100ReadName(m);
        p.Rows.push_back(std::move(row));
      }
      // The own rank follows the rows on page 1, and kind 3 has none. The heading takes everything
      // left in the message, so it has to be read last.
      if (p.Page == 1 && p.Kind != 3) {
        p.HasOwnRank = true;
        p.OwnRank = m.ReadLong();
        if (p.Kind == 1) p.Heading = std::string(m.ReadRest());
      }
      break;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
      const uint8_t count = m.ReadByte();
      for (int k = 0; k < count && !m.IsShort(); ++k) {
        TTop100Row row;
        row.Rank = m.ReadByte();
        // The event lists put a server number between rank and name. It is turned into a label
        // now, so the stored row keeps that text.
        if (p.Kind >= 6) row.ServerLabel = Top100ServerLabel(Top100ServerName(m.ReadByte()));
        row.Name = Top100ReadName(m);
        if (p.Kind == 4) row.Wins = m.ReadWord();
        p.Rows.push_back(std::move(row));
      }
      p.Counts[p.Kind] = count;
      break;
    }
    case 8: {
      p.Counts[8] = m.ReadLong();
      // A zero total ends the message with no row count behind it. The code below then empties the
      // damage list.
      if (p.Counts[8] == 0) break;
      const uint8_t count = m.ReadByte();
      for (int k = 0; k < count && !m.IsShort(); ++k) {
        TTop100Row row;
        row.Value = m.ReadWord();
        row.Name = Top100ReadName(m);
        row.Damage = static_cast<uint32_t>(m.ReadLong());
        row.SecondValue = m.ReadLong();
        row.SecondName = Top100ReadName(m);
        row.Career = m.ReadByte();
        p.Rows.push_back(std::move(row));
      }
      break;
    }
    default:
      // Leaves before Lists is indexed with a kind it has no slot for.
      return;
  }
  // Nothing in the form has been changed up to this point, so a message cut short leaves the old
  // lists and counts intact.
  if (m.IsShort()) return;

  // Stores the counts before opening a list, since both the checks there and the next row answer
  // depend on them. OpenList then asks for the first page if its rows are missing, which is how
  // showing the window leads from summary to rows.
  if (p.Kind == 0) {
    Counts = p.Counts;
    OpenList(ListKind == 8 ? 8 : 1);
    return;
  }
  std::vector<TTop100Row>& list = Lists[p.Kind];
  if (p.Kind <= 3) {
    // Entries past the list's capacity are not stored.
    for (size_t k = 0; k < p.Rows.size(); ++k) {
      const int64_t entry =
          (static_cast<int64_t>(p.Page) - 1) * rowsPerPage + static_cast<int64_t>(k) + 1;
      // A quiz page 2 covers entries 16 to 30, but only 16 to 20 fit. A page number of 0 gives
      // entries below 1, which are dropped too.
      if (entry >= 1 && entry <= static_cast<int64_t>(list.size()))
        list[static_cast<size_t>(entry - 1)] = std::move(p.Rows[k]);
    }
    if (p.HasOwnRank && p.Kind == 1) {
      OwnLevelRank = p.OwnRank;
      Heading = std::move(p.Heading);
      HeadingShown = true;
    }
    if (p.HasOwnRank && p.Kind == 2) OwnGoldRank = p.OwnRank;
    return;
  }
  // Kinds 4 to 8 replace their whole list.
  std::fill(list.begin(), list.end(), TTop100Row{});
  for (size_t k = 0; k < p.Rows.size() && k < list.size(); ++k) list[k] = std::move(p.Rows[k]);
  Counts[p.Kind] = p.Counts[p.Kind];
}

void TLD_Top100Form::RevDamageRecord(uint32_t best, int32_t rank, uint32_t thisTime) {
  BestDamage = best;
  DamageRank = rank;
  ThisDamage = thisTime;
}

void TLD_Top100Form::RevDamageMode(bool damage) {
  SetMode(damage ? 2 : 1);
}

void TLD_Top100Form::RevThisDamage(uint32_t thisTime) {
  ThisDamage = thisTime;
}

// Builds the lines from the stored rows and stops at the first one that counts as unfilled, a test
// that differs by list. Page 0 leads to entries below 1, for which Entry returns null, so the
// result is empty.
std::vector<TTop100Line> TLD_Top100Form::PageLines() const {
  std::vector<TTop100Line> lines;
  const int rows = Top100RowsPerPage(ListKind);
  for (int n = 1; n <= rows; ++n) {
    const TTop100Row* row = Entry(ListKind, (Page - 1) * rows + n);
    if (!row) break;
    TTop100Line line;
    line.Row = *row;
    const int entry = (Page - 1) * rows + n;
    switch (ListKind) {
      case 1:
        // A received level row is recognised by its level, so 0 ends the page.
        if (row->Level == 0) return lines;
        line.RankLabel = Top100RankLabel(entry);
        line.Text = row->Name;
        break;
      case 2:
      case 3:
        // Kinds 2 and 3 have no such field and go by the count instead, so a row still awaited
        // shows its rank with an empty name.
        if (entry > Count(ListKind)) return lines;
        line.RankLabel = Top100RankLabel(entry);
        line.Text = row->Name;
        break;
      case 4:
      case 5:
      case 6:
      case 7:
        // A rank outside 1..10 ends the page.
        if (row->Rank < 1 || row->Rank > 10) return lines;
        // Uses the rank that was sent, not the position in the list, so two rows may carry the
        // same one.
        line.RankLabel = Top100RankLabel(row->Rank);
        line.Text = ListKind >= 6 ? row->ServerLabel + "   " + row->Name : row->Name;
        if (ListKind == 4) {
          char wins[16];
          std::snprintf(wins, sizeof wins, "%5u", static_cast<unsigned>(row->Wins));
          line.Wins = "勝場數："_b5 + wins;
        }
        break;
      case 8:
        if (row->Damage == 0) return lines;
        line.RankLabel = Top100RankLabel(entry);
        line.Text = row->Name;
        break;
      default:
        return lines;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> TLD_Top100Form::OwnLines() const {
  // Tells three cases apart: 0 means no rank has arrived and gives no line, the not-ranked value
  // gives a fixed sentence, and any other number is printed.
  const auto ranked = [](const std::string& head, int32_t rank) -> std::vector<std::string> {
    if (rank == 0) return {};
    if (rank == kTop100NotRanked) return {"您尚未列入排名"_b5};
    return {head + std::to_string(rank) + "名"_b5};
  };
  if (ListKind == 1) return ranked("您的等級排行為"_b5, OwnLevelRank);
  if (ListKind == 2) return ranked("您的金錢排行為"_b5, OwnGoldRank);
  if (ListKind != 8) return {};
  std::vector<std::string> lines;
  // Here 0 does produce the not-ranked sentence, unlike in the level and gold lists.
  if (DamageRank != 0) {
    lines.push_back("最高達成傷害"_b5 + std::to_string(BestDamage) + "，排行為"_b5 +
                    std::to_string(DamageRank) + "名"_b5);
  } else {
    lines.push_back("您尚未列入排名"_b5);
  }
  lines.push_back("本次達成傷害"_b5 + std::to_string(ThisDamage));
  return lines;
}

void TLD_Top100Form::Draw() {
  // Arrow visibility is settled before the base class draws, so the buttons appear in the right
  // state in this same frame.
  const bool arrows = PageArrowsShown();
  PrevArrow->SetVisible(arrows);
  NextArrow->SetVisible(arrows);
  TSe_FixedForm::Draw();
  if (!Visible) return;
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  if (HeadingShown && ListKind == 1) DrawText(target, at.X + 80, at.Y + 49, Heading, style);
  const bool pk = ListKind >= 4 && ListKind <= 7;
  // The sub-tabs reach down to 117, so these lists start their rows at 122 instead of 92. The
  // backdrop goes first so that the text lies over it.
  if (pk) Top100DrawNamed("DEventBg_1", at.X + 23, at.Y + 117);
  const std::vector<TTop100Line> lines = PageLines();
  const int32_t top = pk ? kTopPkRowTop : kTopRowTop;
  for (size_t k = 0; k < lines.size(); ++k) {
    const TTop100Line& line = lines[k];
    const int32_t y = at.Y + top + kTopRowStep * static_cast<int32_t>(k);
    DrawText(target, at.X + 24, y, line.RankLabel, style);
    switch (ListKind) {
      case 1:
        Top100DrawNamed("Main_Word_Lv", at.X + 200, y);
        main_status::DrawLevelNumber(line.Row.Level, TPoint(at.X + 228, y));
        main_status::DrawCareerIcon(line.Row.Career, TPoint(at.X + 92, y));
        DrawText(target, at.X + 112, y, line.Text, style);
        break;
      case 2:
        Top100DrawNamed("GdMoney2", at.X + 92, y - 8);
        DrawText(target, at.X + 128, y, line.Text, style);
        break;
      case 8:
        main_status::DrawCareerIcon(line.Row.Career, TPoint(at.X + 92, y));
        DrawText(target, at.X + 112, y, line.Text, style);
        Top100DrawDigitColumn("Num_YellowRed10_4", line.Row.Damage, at.X + 240, y);
        break;
      // Covers the quiz and the four PK lists; Wins is empty except in list 4.
      default:
        DrawText(target, at.X + 92, y, line.Text, style);
        if (!line.Wins.empty()) DrawText(target, at.X + 220, y, line.Wins, style);
        break;
    }
  }
  const std::vector<std::string> own = OwnLines();
  for (size_t k = 0; k < own.size(); ++k)
    DrawText(target, at.X + 30,
             at.Y + (ListKind == 8 ? kTopDamageOwnLineTop : kTopOwnLineTop) +
                 18 * static_cast<int32_t>(k),
             own[k], style);
  // Kind 0 and empty lists have no pages, so no counter is drawn for them.
  if (PageCount() > 0) {
    const int32_t y = at.Y + (ListKind == 8 ? kTopDamageCounterTop : kTopCounterTop);
    main_status::DrawHpNumbersFor(Page, PageCount(), TPoint(at.X + 160, y));
  }
}

void InstallTop100Form() {
  SetWindowMaker("TLD_Top100Form", LD_Top100Form);
  // The callbacks look the window up when they run instead of capturing it, so they can be
  // registered before it exists. Two separate steps are used: one drops just the values sent again
  // at entry, the other empties everything.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kRankingPending, [] {
    if (LD_Top100Form) LD_Top100Form->ClearPending();
  });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBoxesAndRanking, [] {
    if (LD_Top100Form) LD_Top100Form->Clear();
  });
  WorldPlayerNeighbours.ChooseRankingList = [](uint8_t list) {
    if (LD_Top100Form) LD_Top100Form->ChooseEventList(list);
  };
}

namespace {

struct TTop100DamageRecordFields {
  int32_t Best = 0;
  int32_t Rank = 0;
  int32_t ThisTime = 0;
  // The read order is the message layout: best damage, rank, then this time's damage. The handler
  // converts both damages to unsigned.
  void Read(TMessageView& m) {
    Best = m.ReadLong();
    Rank = m.ReadLong();
    ThisTime = m.ReadLong();
  }
};

struct TTop100DamageModeFields {
  bool Damage = false;
  void Read(TMessageView& m) { Damage = m.ReadBool(); }
};

}  // namespace

void InstallTop100Messages(TFConnect& connect) {
  connect.RegisterBuilder(kTop100Major, kTopAskSub, [](TMessageWriter& m, uint8_t, int32_t) {
    // Without the window there is no list or page to write, so the builder returns false.
    if (!LD_Top100Form) return false;
    // Kind first, then page, the same order in which RevRanking reads them back.
    m.Byte(LD_Top100Form->ListKind).Byte(LD_Top100Form->Page);
    return true;
  });
  // The server's 84/1 carries no fields; it simply opens the window, which may in turn send the
  // request of the same number.
  connect.RegisterHandler(kTop100Major, kTopShowSub,
                          Decoded<TNoFields>([](const TMessageContext& context, const auto&) {
                            if (Need(context, LD_Top100Form, "ranking window"))
                              LD_Top100Form->Show();
                          }));
  // Takes the raw message instead of a decoded struct, because the layout depends on the kind and
  // on counts held by the form. RevRanking does its own check for a short message.
  connect.RegisterHandler(kTop100Major, kTopRankingSub,
                          [](const TMessageContext& context, TMessageView& m) {
                            if (Need(context, LD_Top100Form, "ranking window"))
                              LD_Top100Form->RevRanking(m);
                          });
  connect.RegisterHandler(
      kTop100Major, kTopDamageRecordSub,
      Decoded<TTop100DamageRecordFields>(
          [](const TMessageContext& context, const TTop100DamageRecordFields& f) {
            if (Need(context, LD_Top100Form, "ranking window"))
              LD_Top100Form->RevDamageRecord(static_cast<uint32_t>(f.Best), f.Rank,
                                             static_cast<uint32_t>(f.ThisTime));
          }));
  connect.RegisterHandler(kTop100Major, kTopDamageModeSub,
                          Decoded<TTop100DamageModeFields>(
                              [](const TMessageContext& context, const TTop100DamageModeFields& f) {
                                if (Need(context, LD_Top100Form, "ranking window"))
                                  LD_Top100Form->RevDamageMode(f.Damage);
                              }));
  connect.RegisterHandler(
      kTop100Major, kTopThisDamageSub,
      Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, LD_Top100Form, "ranking window"))
          LD_Top100Form->RevThisDamage(static_cast<uint32_t>(f.Value));
      }));
}
