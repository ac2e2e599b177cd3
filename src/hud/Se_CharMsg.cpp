/*
 * Keeps chat messages and shows them as wrapped, coloured lines with clickable links, emoticon
 * pictures and the speaker's face. AddMessage filters a text, stores it, marks its links and
 * emoticons in masks as long as the text, and cuts text and masks together into display lines.
 * Items holds the lines' text and Lines their data under the same index, so both must grow and
 * shrink together. Draw works from those masks and also finds the link under the mouse, which
 * OpenLink uses on a click. A change of the column count wraps the stored messages again.
 */
#include "hud/Se_CharMsg.h"

#include <algorithm>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/ChatNeighbours.h"
#include "items/LookPreviews.h"
#include "platform/web_page.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/CJ_NewDialog.h"
#include "ui/Se_HInput.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

namespace {

constexpr std::string_view kLinkPrefixes[] = {"http://", "www."};

// Folds ASCII letters only and keeps the length, so a position found in the result also holds in
// the original text.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsLead(char c) {
  return static_cast<uint8_t>(c) >= 0x80;
}

// The display line's pieces while a message is wrapped: the text as drawn (codes blanked),
// the text with its codes (for the cut) and the three masks, all of one length.
struct TWrapWork {
  std::string Text;
  std::string Coded;
  std::string LinkMask;
  std::string LinkOverlay;
  std::string EmoticonMask;

  // Drops the front of all five strings by the same amount, to keep them aligned. A mask that is
  // empty means the message has no such marks, and it stays empty.
  void Erase(size_t n) {
    Text.erase(0, n);
    Coded.erase(0, n);
    for (std::string* mask : {&LinkMask, &LinkOverlay, &EmoticonMask}) {
      mask->erase(0, std::min(n, mask->size()));
    }
  }
  // Puts four blanks before what is left of a message; the masks get them too, or their marks
  // would sit four columns too far left.
  void Indent() {
    Text.insert(0, 4, ' ');
    Coded.insert(0, 4, ' ');
    for (std::string* mask : {&LinkMask, &LinkOverlay, &EmoticonMask}) {
      if (!mask->empty()) mask->insert(0, 4, ' ');
    }
  }
  static std::string Piece(const std::string& mask, size_t n) {
    return mask.empty() ? std::string() : mask.substr(0, n);
  }
};

// Where each character of a text starts, by the font's rule for double-byte characters.
std::vector<bool> CharacterStarts(std::string_view text) {
  // One entry more than the text has bytes: the end counts as a start, so a search for the next
  // start stops there.
  std::vector<bool> starts(text.size() + 1, false);
  size_t i = 0;
  while (i < text.size()) {
    starts[i] = true;
    const bool pair =
        i + 1 < text.size() && Twb_Chinese::Big5GlyphIndex(static_cast<uint8_t>(text[i]),
                                                           static_cast<uint8_t>(text[i + 1])) <
                                   font_format::kBig5GlyphCount;
    i += pair ? 2 : 1;
  }
  starts[text.size()] = true;
  return starts;
}

// Whether every character of an overlay as long as its text, but its spaces, is the text's
// own character at the same place: the same bytes, started and ended where the text's
// characters start. A link whose first byte pairs with the byte before it in the text is
// not (the text draws a double-byte character there).
bool OverlayOnText(std::string_view text, std::string_view overlay) {
  if (overlay.size() != text.size()) return false;
  const std::vector<bool> textStarts = CharacterStarts(text);
  const std::vector<bool> overlayStarts = CharacterStarts(overlay);
  for (size_t i = 0; i < overlay.size(); ++i) {
    if (!overlayStarts[i] || overlay[i] == ' ') continue;
    size_t end = i + 1;
    while (!overlayStarts[end]) ++end;
    if (!textStarts[i] || !textStarts[end] || text.substr(i, end - i) != overlay.substr(i, end - i))
      return false;
  }
  return true;
}

// Whether a text of `bytes` bytes drawn at row y can touch the surface's rows: the font
// draws nothing above y, and wrapping puts each further line a line height lower, at most
// one a byte, its glyphs and underline within a row of the list. The lines below the
// surface and far above it are most of a long list's lines and draw nothing.
bool TextReaches(const Twb_MemSur& surface, int32_t y, size_t bytes, const TTextStyle& style) {
  // With a negative line height further lines would climb, and the bound below would not hold.
  if (style.LineHeight < 0) return true;
  // Worked out in 64 bits, since line height times byte count can pass the 32-bit range.
  const int64_t bottom = int64_t{y} + int64_t{style.LineHeight} * static_cast<int64_t>(bytes) +
                         TSe_CharMsg::kRowHeight;
  return y < surface.Height && bottom > 0;
}

}  // namespace

TSe_CharMsg::TSe_CharMsg(bool shortMemory) : ShortMemory(shortMemory) {
  Name = "TSe_CharMsg";
  RowHeight = kRowHeight;
  MinRowHeight = kRowHeight;
  ShowFrame = false;
  HoverHighlight = false;
  auto button = std::make_unique<TSe_FixedButton>();
  // The plain pointer is taken before ownership moves to the child list; the button lives as long
  // as that list keeps it.
  LinkButton = button.get();
  LinkButton->Name = "None";
  LinkButton->SetSize(18, 18);
  LinkButton->SetVisible(false);
  // The handler gets only the link's number; the line comes from the last Draw, which placed the
  // button.
  LinkButton->OnMouseUpTag = [this](int32_t number) { OpenLink(HoverLinkLine, number); };
  AddChild(std::move(button));
}

int32_t TSe_CharMsg::RegisterLink(uint8_t Kind, const std::string& Url) {
  // Numbers run from 1 to kLinkCount and then start over, overwriting the oldest entry. The serial
  // keeps growing, so a line that still shows an old link can be told from the number's new owner.
  LinkCounter = LinkCounter >= kLinkCount ? 1 : LinkCounter + 1;
  TActCmdData& entry = Links[static_cast<size_t>(LinkCounter)];
  entry.Kind = Kind;
  entry.Url = Url;
  entry.Serial = ++LinkSerial;
  return LinkCounter;
}

// Answers how many bytes of the text go on a line of W columns without splitting a double-byte
// character or a two-byte emoticon code. With W = 8 and such a pair at bytes 7 and 8, the cut
// falls at 7; otherwise it is 8, or the whole text when that is shorter.
int32_t TSe_CharMsg::LineCutLength(std::string_view Text, int32_t W) {
  if (W <= 0) return 0;
  const auto width = static_cast<size_t>(W);
  if (Text.size() <= width) return static_cast<int32_t>(Text.size());
  size_t at = 0;
  while (at < width) {
    size_t item = 1;
    if (IsLead(Text[at]) && at + 1 < Text.size()) {
      item = 2;
    } else if (MatchEmoticonCode(Text, static_cast<int32_t>(at) + 1) != 0) {
      item = 2;
    }
    if (at + item > width) return W - 1;
    at += item;
  }
  return W;
}

void TSe_CharMsg::DropOldestLine() {
  // Calls the base version on purpose: this class's own DeleteItem also erases from Lines, and the
  // next statement would then remove a second entry.
  if (!Items.empty()) TSe_SelectText::DeleteItem(0);
  if (!Lines.empty()) Lines.erase(Lines.begin());
}

// Answers the number of display lines added, 0 for an empty or refused text. The filter sees only
// what follows the first colon, or the whole text when there is none.
int32_t TSe_CharMsg::AddMessage(const std::string& Text, uint8_t ColourByte, int32_t SpeakerId,
                                bool Indent) {
  if (Text.empty()) return 0;
  const size_t colon = Text.find(':');
  const std::string_view body = colon == std::string::npos
                                    ? std::string_view(Text)
                                    : std::string_view(Text).substr(colon + 1);
  if (!TFCtrl::CheckFilterWords(body)) return 0;

  Messages.push_back(Tse_MsgData{ColourByte, SpeakerId, Text});
  if (Messages.size() > MessageLimit()) {
    Messages.erase(Messages.begin());
    // MessageIndex counts from 1, so each line has to follow its message down by one. Lines of the
    // dropped message fall to 0 or below, for which GetLinkText answers an empty text.
    for (TChatLine& line : Lines) --line.MessageIndex;
  }
  const auto messageIndex = static_cast<int32_t>(Messages.size());

  // The channel prefix and the speaker's name are never scanned.
  size_t p = 0;
  // For "(A)Bob:hi" the colon is at 6, so scanning starts at 7 and each mask opens with seven
  // blanks.
  if (Text[0] == '(' && colon != std::string::npos) p = colon + 1;
  TWrapWork work{Text, Text, std::string(p, ' '), std::string(p, ' '), std::string(p, ' ')};
  std::vector<std::pair<uint8_t, uint64_t>> serials;

  // Links: the earliest prefix first, each to the first CR or space.
  {
    const std::string lower = Lower(std::string_view(Text).substr(p));
    size_t from = 0;
    bool any = false;
    while (from < lower.size()) {
      size_t first = std::string::npos;
      uint8_t kind = 0;
      for (size_t k = 0; k < std::size(kLinkPrefixes); ++k) {
        const size_t at = lower.find(kLinkPrefixes[k], from);
        if (at < first) {
          first = at;
          kind = static_cast<uint8_t>(k + 1);
        }
      }
      if (first == std::string::npos) break;
      size_t end = lower.find_first_of("\r ", first);
      if (end == std::string::npos) end = lower.size();
      work.LinkMask.append(first - from, ' ');
      work.LinkOverlay.append(first - from, ' ');
      // Cut from the original text, not the lower-case copy, because the path of an address can
      // depend on its case.
      const std::string url = Text.substr(p + first, end - first);
      const int32_t number = RegisterLink(kind, url);
      serials.emplace_back(static_cast<uint8_t>(number), LinkSerial);
      work.LinkMask.append(url.size(), static_cast<char>(32 + number));
      work.LinkOverlay.append(url);
      from = end;
      any = true;
    }
    if (any) {
      work.LinkMask.append(lower.size() - from, ' ');
      work.LinkOverlay.append(lower.size() - from, ' ');
    } else {
      // Without a link the masks are emptied, the sign for later steps that there is nothing to
      // look up or draw.
      work.LinkMask.clear();
      work.LinkOverlay.clear();
    }
  }

  // Emoticons outside links: the mask marks them and the text leaves a gap for the picture.
  {
    bool any = false;
    size_t at = p;
    while (at < Text.size()) {
      // A double-byte character is stepped over whole, so its second byte is never taken for the
      // start of an emoticon code.
      if (IsLead(Text[at]) && at + 1 < Text.size()) {
        work.EmoticonMask.append(2, ' ');
        at += 2;
        continue;
      }
      const int32_t number = MatchEmoticonCode(Text, static_cast<int32_t>(at) + 1);
      // A code that touches a link on either byte stays plain text, since blanking it would spoil
      // the address shown.
      const bool onLink = number != 0 && !work.LinkMask.empty() &&
                          (work.LinkMask[at] != ' ' || work.LinkMask[at + 1] != ' ');
      if (number != 0 && !onLink) {
        work.EmoticonMask.append(2, static_cast<char>(32 + number));
        // Only Text is blanked; Coded keeps the code, so that LineCutLength can still see it and
        // not cut between its two places.
        work.Text[at] = ' ';
        work.Text[at + 1] = ' ';
        at += 2;
        any = true;
      } else {
        work.EmoticonMask.push_back(' ');
        ++at;
      }
    }
    if (!any) work.EmoticonMask.clear();
  }

  // Wrapping. A narrow list still moves on: a line always takes more than its indent.
  const int32_t w = std::max(CharsPerLine, 8);
  int32_t added = 0;
  while (!work.Text.empty()) {
    while (GetCount() > LineLimit() - 1) DropOldestLine();
    const size_t cr = work.Text.find('\r');
    size_t take = 0;
    size_t consume = 0;
    bool indent = false;
    // A CR within the line ends it early and is consumed without being shown; the line after it
    // gets no indent. With w = 8 and Indent set, "abcdefghij" becomes "abcdefgh" and "    ij".
    if (cr != std::string::npos && cr < static_cast<size_t>(w)) {
      take = cr;
      consume = cr + 1;
    } else {
      take = static_cast<size_t>(LineCutLength(work.Coded, w));
      consume = take;
      indent = Indent;
    }
    TChatLine line{ColourByte,
                   SpeakerId,
                   messageIndex,
                   TWrapWork::Piece(work.LinkMask, take),
                   TWrapWork::Piece(work.LinkOverlay, take),
                   TWrapWork::Piece(work.EmoticonMask, take),
                   {}};
    // Each line keeps the serials of just the links marked on it; a link wrapped over two lines is
    // listed with both.
    for (const auto& [number, serial] : serials) {
      if (line.LinkMask.find(static_cast<char>(32 + number)) != std::string::npos) {
        line.LinkSerials.emplace_back(number, serial);
      }
    }
    const std::string lineText = work.Text.substr(0, take);
    work.Erase(consume);
    if (indent && !work.Text.empty()) work.Indent();
    // Two CRs in a row leave an empty piece, which adds no line.
    if (lineText.empty()) continue;
    AddLine(lineText, ColourByte, messageIndex, SpeakerId);
    // Has to follow AddLine directly, because the masks go to the last line and are measured
    // against its text.
    AddLineMasks(line.LinkMask, line.LinkOverlay, line.EmoticonMask);
    Lines.back().LinkSerials = std::move(line.LinkSerials);
    ++added;
  }
  return added;
}

void TSe_CharMsg::AddLine(const std::string& Text, uint8_t ColourByte, int32_t MessageIndex,
                          int32_t SpeakerId) {
  if (Text.empty()) return;
  AddColoredItem(Text, 0, "", "");
  Lines.push_back(TChatLine{ColourByte, SpeakerId, MessageIndex, {}, {}, {}, {}});
}

void TSe_CharMsg::AddLineMasks(const std::string& LinkMask, const std::string& LinkOverlay,
                               const std::string& EmoticonMask) {
  if (Lines.empty()) return;
  TChatLine& line = Lines.back();
  const size_t length = Items.empty() ? 0 : Items.back().size();
  // A mask of another length than its line would be read past the line's end.
  const auto fit = [length](const std::string& mask) {
    return mask.size() == length ? mask : std::string();
  };
  line.LinkMask = fit(LinkMask);
  line.LinkOverlay = fit(LinkOverlay);
  line.EmoticonMask = fit(EmoticonMask);
  // Worked out once here, as the answer depends only on the line's text and overlay and Draw needs
  // it on every frame.
  line.OverlayOnText = !line.LinkOverlay.empty() && OverlayOnText(Items.back(), line.LinkOverlay);
}

void TSe_CharMsg::DeleteItem(int32_t Index) {
  if (Index < 0 || Index >= GetCount()) return;
  TSe_SelectText::DeleteItem(Index);
  if (static_cast<size_t>(Index) < Lines.size()) Lines.erase(Lines.begin() + Index);
}

// Messages stay, and so does LinkSerial: a serial from before the clearing must not match a link
// registered later.
void TSe_CharMsg::Clear() {
  TSe_SelectText::Clear();
  Lines.clear();
  LinkCounter = 0;
  for (TActCmdData& link : Links) link = TActCmdData{};
  HoverLinkLine = -1;
  HoverLinkNumber = 0;
}

void TSe_CharMsg::ClearAll() {
  Clear();
  Messages.clear();
  if (ScrollBar) ScrollBar->Reset();
}

std::string TSe_CharMsg::GetLinkText(int32_t Line) const {
  if (Line < 0 || static_cast<size_t>(Line) >= Lines.size()) return {};
  const int32_t index = Lines[static_cast<size_t>(Line)].MessageIndex;
  if (index < 1 || static_cast<size_t>(index) > Messages.size()) return {};
  // The whole message comes back, whichever of its wrapped lines was asked for.
  return Messages[static_cast<size_t>(index) - 1].Text;
}

void TSe_CharMsg::SetLineColour(int32_t Index, uint16_t Colour) {
  if (Index < 0 || Index > 11) return;
  LineColours[static_cast<size_t>(Index)] = Colour;
}

void TSe_CharMsg::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TSe_SelectText::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A column is 8 pixels wide. Going from 250 to 255 pixels keeps 31 columns and the lines as they
  // are; 256 makes 32 and wraps all messages anew.
  const int32_t perLine = AWidth / 8;
  if (perLine != CharsPerLine) {
    CharsPerLine = perLine;
    // A copy is needed because ClearAll empties Messages while AddMessage fills it again. The
    // messages pass the word filter once more and their links get new numbers.
    const std::vector<Tse_MsgData> kept = Messages;
    ClearAll();
    for (const Tse_MsgData& message : kept) {
      AddMessage(message.Text, message.ColourByte, message.SpeakerId, true);
    }
  }
  UpdateBarTotal();
  ScrollToEnd();
}

bool TSe_CharMsg::HitTest(int32_t X, int32_t Y) {
  if (PassThrough) return false;
  const TPoint pos = GetScreenPos();
  // Only the leftmost 80 pixels count as a hit, however wide the list is.
  return X >= pos.X && X < pos.X + 80 && Y >= pos.Y && Y < pos.Y + Height;
}

// Turns a point relative to the list into a line index, or -1 outside the list or its lines. Rows
// are rounded up, so the pixel exactly kRowHeight down still belongs to the first row.
int32_t TSe_CharMsg::LineAt(int32_t Dx, int32_t Dy) const {
  if (Dx < 0 || Dy < 0 || Dx >= Width || Dy >= Height) return -1;
  const int64_t count = GetCount();
  int64_t line = 0;
  if (!BottomAnchored()) {
    const int64_t row = (int64_t{Dy} + kRowHeight - 1) / kRowHeight;
    line = int64_t{TopIndex} + std::max<int64_t>(row, 1) - 1;
  } else {
    const int64_t shifted = int64_t{Dy} + count * kRowHeight - Height;
    if (shifted <= 0) return -1;
    line = (shifted + kRowHeight - 1) / kRowHeight - 1;
  }
  return line >= 0 && line < count ? static_cast<int32_t>(line) : -1;
}

int32_t TSe_CharMsg::LinkAt(int32_t Dx, int32_t Dy) const {
  const int32_t line = LineAt(Dx, Dy);
  if (line < 0) return 0;
  const std::string& mask = Lines[static_cast<size_t>(line)].LinkMask;
  // Rounded up like the rows: Dx 0 to 8 is column 1, 9 to 16 is column 2. Subtracting 32 below
  // undoes AddMessage's marking.
  const int32_t column = std::max((Dx + 7) / 8, 1);
  if (static_cast<size_t>(column) > mask.size()) return 0;
  const int32_t number = static_cast<uint8_t>(mask[static_cast<size_t>(column) - 1]) - 32;
  return number >= 1 && number <= kLinkCount ? number : 0;
}

void TSe_CharMsg::OpenLink(int32_t Line, int32_t Number) {
  if (Number < 1 || Number > kLinkCount) return;
  if (Line < 0 || static_cast<size_t>(Line) >= Lines.size()) return;
  const TActCmdData& link = Links[static_cast<size_t>(Number)];
  if (link.Kind != 1 && link.Kind != 2) return;
  const auto& serials = Lines[static_cast<size_t>(Line)].LinkSerials;
  // Link numbers are used again, so the line must hold the very serial now stored under this
  // number. Otherwise the click does nothing, as the entry belongs to a newer link.
  const bool own = std::any_of(serials.begin(), serials.end(), [&](const auto& s) {
    return s.first == Number && s.second == link.Serial;
  });
  if (!own) return;
  // What the link says is copied before the question: the dialog's loop goes on taking
  // chat lines, which may hand this link's number to a newer one.
  const std::string url = link.Url;
  const uint8_t kind = link.Kind;
  const int32_t answer =
      NewMessageDlg(url + "\r" + "不明連結可能會有木馬或病毒的風險, 確定開啟嗎?"_b5, mtCustom,
                    MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0);
  if (answer != mrOk) return;
  // Windowed or full screen alike: the system browser, http and https only.
  const std::string address = kind == 2 ? "http://" + url : url;
  platform::OpenWebPage(address);
}

int32_t TSe_CharMsg::FirstDrawnLine() const {
  return BottomAnchored() ? 0 : TopIndex;
}

int32_t TSe_CharMsg::LineScreenY(int32_t Line) const {
  const TPoint pos = GetScreenPos();
  // The last line ends at the list's lower edge, so with more lines than fit the first ones get
  // positions above the list's top.
  if (BottomAnchored()) return pos.Y + Height + kRowHeight * Line - kRowHeight * GetCount();
  return pos.Y + kRowHeight * (Line - TopIndex);
}

void TSe_CharMsg::RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  if (IsBlockedByModal()) return;
  const TPoint pos = GetScreenPos();
  const int32_t line = LineAt(X - pos.X, Y - pos.Y);
  if (line >= 0) {
    // A right click on a line toggles the copy popup: an open one is closed, otherwise it opens
    // beside the line with the full message.
    if (ChatNeighbours.CopyPopupShown && ChatNeighbours.CopyPopupShown()) {
      if (ChatNeighbours.HideCopyPopup) ChatNeighbours.HideCopyPopup();
    } else if (ChatNeighbours.ShowCopyPopup) {
      ChatNeighbours.ShowCopyPopup(GetLinkText(line), pos.X + 50, LineScreenY(line));
    }
  }
  TSe_Component::RightMouseUp(Shift, X, Y);
  // Also called when no line was hit, with -1.
  if (OnRightClick) OnRightClick(line);
}

void TSe_CharMsg::DrawVipBadge(int32_t Level, int32_t X, int32_t Y) {
  const std::string prefix = VipIconPrefix(AdventureRank(Level));
  if (prefix.empty() || !CachePicDB) return;
  const int badge = CachePicDB->GetPicIndex(prefix + "2");
  if (badge < 0) return;
  // Centres the badge 10 pixels left of X. The level's digits go below it, 5 pixels apart.
  const int32_t left = X - CachePicDB->GetPicWidth(badge) / 2 - 10;
  const int32_t top = Y - 10;
  CachePicDB->DrawPic(badge, left, top, true);
  const int digits = CachePicDB->GetPicIndex("Num_VVip_2");
  if (digits < 0) return;
  const std::string number = std::to_string(Level);
  const int32_t digitTop = top + CachePicDB->GetPicHeight(badge) + 2;
  for (size_t i = 0; i < number.size(); ++i) {
    const int digit = number[i] - '0';
    // The strip holds 1 to 9 and then 0, each 7 pixels high: for level 10, the 1 comes from y 0
    // and the 0 from y 63.
    const int row = digit == 0 ? 9 : digit - 1;
    CachePicDB->DrawPicRect(digits, left + static_cast<int32_t>(i) * 5, digitTop,
                            Bounds(0, row * 7, 5, 7), true);
  }
}

// Faces are figures drawn in a window, not in the scene.
constexpr int32_t kWindowFigure = -2;

// Fills the one shared face figure from the first source that knows the speaker: the player, the
// scene, WHumManage, friends, organisation members, then the spouse. The figure still holds the
// previous speaker's looks, so each branch has to replace them. Answers false when nobody knows
// the id.
bool TSe_CharMsg::TakeSpeakerLooks(int32_t Speaker) {
  if (!FaceFigure) FaceFigure = std::make_unique<THuman>(kWindowFigure);
  THuman& face = *FaceFigure;
  const auto takeFigure = [&face](const THuman& known) {
    face.BodyType = known.BodyType;
    face.HeadLook = known.HeadLook;
    face.LookPattern = known.LookPattern;
    face.VipLevel = known.VipLevel;
  };
  if (g_Player && g_Player->Id == Speaker) {
    takeFigure(*g_Player);
    return true;
  }
  if (g_HumManage) {
    if (const int index = g_HumManage->IndexOfId(Speaker);
        index > 0 && index <= kSceneHumans && g_Humans[static_cast<size_t>(index)]) {
      takeFigure(*g_Humans[static_cast<size_t>(index)]);
      return true;
    }
  }
  if (WHumManage && WHumManage->FindById(Speaker)) {
    // Cleared before the copy, so that the level of the speaker drawn before does not linger.
    face.VipLevel = 0;
    WHumManage->CopyToHuman(Speaker, face);
    return true;
  }
  if (!Ask(ChatNeighbours.FriendsLoaded, false)) return false;
  std::optional<TChatContact> contact;
  for (const auto& source : {ChatNeighbours.FriendById, ChatNeighbours.OrgMemberById}) {
    if (contact) break;
    contact = Ask(source, std::optional<TChatContact>(), Speaker);
    // A contact in state 3 is discarded, and the next source is asked.
    if (contact && contact->State == 3) contact.reset();
  }
  if (!contact) {
    contact = Ask(ChatNeighbours.Spouse, std::optional<TChatContact>());
    // The spouse is asked for without an id, so the answer counts only if it is this speaker.
    if (contact && contact->Id != Speaker) contact.reset();
  }
  if (!contact) return false;
  face.BodyType = contact->BodyType;
  face.HeadLook = contact->Look;
  face.LookPattern = {};
  face.VipLevel = contact->VipLevel;
  return true;
}

void TSe_CharMsg::DrawSpeakerFace(const TChatLine& Line, int32_t Y) {
  if (Line.ColourByte < 1 || Line.ColourByte > 7 || Line.SpeakerId == 0) return;
  if (!TakeSpeakerLooks(Line.SpeakerId)) return;
  THuman& face = *FaceFigure;
  if (RoleModelNumber(face.BodyType, face.HeadLook) == 0) return;
  const int32_t x = GetScreenPos().X - 10;
  face.Id = Line.SpeakerId;
  face.PosX = face.ScreenX = x;
  face.PosY = face.ScreenY = Y + 10;
  // FaceSpeaker is set only when the figure was drawn; after a frame it names the last face shown,
  // or 0.
  if (DrawHumanLook(face)) FaceSpeaker = Line.SpeakerId;
  DrawVipBadge(face.VipLevel, x, Y + 10);
}

// Link hover is worked out anew on each frame, since lines can move under a resting mouse when
// messages arrive. The rows are then drawn in layers: text, underlined links, emoticons and the
// speaker's face.
void TSe_CharMsg::Draw() {
  const TPoint pos = GetScreenPos();
  LinkButton->SetVisible(false);
  LinkButton->SetHint("");
  HoverLinkLine = -1;
  HoverLinkNumber = 0;
  if (InputDevice) {
    const int32_t dx = InputDevice->MouseX - pos.X;
    const int32_t dy = InputDevice->MouseY - pos.Y;
    const int32_t number = LinkAt(dx, dy);
    if (number != 0) {
      HoverLinkLine = LineAt(dx, dy);
      HoverLinkNumber = number;
      // Five pixels up and left keeps the mouse inside the 18 by 18 button, which therefore
      // receives the click.
      LinkButton->SetPosition(dx - 5, dy - 5);
      LinkButton->SetHint("擊點可以連結網頁"_b5);
      LinkButton->Tag = number;
      LinkButton->SetVisible(true);
    }
  }
  // Flips between 0 and 1 on every seventh draw; the frame selects the upper or lower 16 pixels of
  // an emoticon picture.
  if (++EmoticonDraws % 7 == 0) EmoticonFrame ^= 1;
  FaceSpeaker = 0;
  Twb_MemSur* surface = UIDisplay.BackSurface;
  const int32_t first = FirstDrawnLine();
  // A bottom-anchored list goes through all its lines, a scrolled one only through the visible
  // rows from TopIndex on.
  const int32_t rows = BottomAnchored() ? GetCount() : VisibleRows;
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t index = first + i;
    if (index < 0 || index >= GetCount() || static_cast<size_t>(index) >= Lines.size()) break;
    const TChatLine& line = Lines[static_cast<size_t>(index)];
    const int32_t y = LineScreenY(index);
    const uint16_t colour = line.ColourByte < LineColours.size() ? LineColours[line.ColourByte] : 0;
    TTextStyle style = RowTextStyle(colour);
    style.Effect = ShadowedText ? kFontShadowed : kFontPlain;
    const std::string& text = Items[static_cast<size_t>(index)];
    if (surface && TextReaches(*surface, y, text.size(), style)) {
      DrawText(*surface, pos.X, y, text, style);
    }
    if (surface && !line.LinkOverlay.empty() &&
        TextReaches(*surface, y, line.LinkOverlay.size(), style)) {
      TTextStyle under = style;
      under.Underline = kUnderlineAll;
      under.GlyphsInPlace = line.OverlayOnText;
      DrawText(*surface, pos.X, y, line.LinkOverlay, under);
    }
    for (size_t at = 0; at < line.EmoticonMask.size();) {
      const char c = line.EmoticonMask[at];
      // The range stands for emoticons 1 to 31: '%' is 37 and picks number 5. Both bytes of a code
      // carry the mark, so after one picture the loop moves on by two.
      if (c >= '!' && c <= '?' && CachePicDB) {
        const int picture = CachePicDB->GetPicIndex("icon_expre_" + std::to_string(c - 32));
        if (picture >= 0) {
          CachePicDB->DrawPicRect(picture, pos.X + 8 * static_cast<int32_t>(at), y - 2,
                                  Bounds(0, 16 * EmoticonFrame, 16, 16), true);
        }
        at += 2;
      } else {
        ++at;
      }
    }
    // The bracket opens a channel prefix. An indented continuation starts with a blank, so the
    // face is not repeated beside it.
    if (!text.empty() && text[0] == '(') {
      DrawSpeakerFace(line, y);
    }
  }
  TSe_GrBasic::Draw();
}
