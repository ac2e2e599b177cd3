/*
 * Runs the chat window: it turns incoming messages into coloured lines of a scrolling list and
 * feeds a running ticker and a prize banner. AddTalkMsg resolves the speaker, drops blocked ones,
 * builds the line, queues announcements and reminders for the ticker, then adds the line and
 * settles the scroll position. Prize payloads take a separate road through PrizeText into the
 * banner queue. Render drives both animations by the tick count, so they advance only while the
 * window is visible and their queue holds something. Resizing goes through the size button, whose
 * place decides the window's size and whose OnChange lays the other children out again.
 */
#include "hud/Se_TalkMsgForm.h"

#include <algorithm>
#include <cmath>

#include "characters/DZ_Player.h"
#include "graphics/kx_draw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/ChatNeighbours.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TTalkMsgForm* TalkMsgForm = nullptr;

namespace {

// Both minimums are even, so raising a size to its minimum keeps the even value EvenDown gave it.
constexpr int32_t kMinWidth = 224;
constexpr int32_t kMinHeight = 72;
constexpr size_t kTickerWidthBytes = 53;
constexpr uint16_t kRadioItem = 23100;
constexpr const char* kBackgrounds[] = {"panel_TalkForm", "panel_TalkForm2_1", "panel10"};

uint32_t TalkMsgFormNow() {
  return platform::GetClock().GetTickCount();
}

bool IsLeadByte(char c) {
  return static_cast<uint8_t>(c) >= 0x80;
}

// Rounds down to an even number, for negatives too: 5 gives 4 and -3 gives -4. The extra +2 and
// second remainder are needed because C++ gives -3 % 2 as -1.
int32_t EvenDown(int32_t value) {
  return value - (((value % 2) + 2) % 2);
}

// The name, for the speaker: the player's own (with the server number on the cross
// server), a listed player's, else a friend's, an organisation member's or the spouse's.
std::string SpeakerName(int32_t speaker) {
  // Id 0 stands for no speaker, so it never matches the player, even while the player's own Id is
  // still 0.
  if (g_Player && speaker == g_Player->Id && speaker != 0) {
    if (CrossServerMode()) return std::to_string(g_Player->ServerNo) + "-" + g_Player->Name;
    return g_Player->Name;
  }
  return GetPlayerDisplayName(speaker);
}

// Tries friends, then organisation members, then the spouse, and answers with the first match.
// Nothing is looked up until FriendsLoaded answers yes, not even a member or the spouse; the
// result is then empty and the caller goes on without a name.
std::string ContactName(int32_t speaker) {
  if (!ChatNeighbours.FriendsLoaded || !ChatNeighbours.FriendsLoaded()) return {};
  if (ChatNeighbours.FriendById) {
    if (const auto friendFound = ChatNeighbours.FriendById(speaker)) return friendFound->Name;
  }
  if (ChatNeighbours.OrgMemberById) {
    if (const auto member = ChatNeighbours.OrgMemberById(speaker)) return member->Name;
  }
  if (ChatNeighbours.Spouse) {
    if (const auto spouse = ChatNeighbours.Spouse(); spouse && spouse->Id == speaker) {
      return spouse->Name;
    }
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSe_SizeBtn

TSe_SizeBtn::TSe_SizeBtn() {
  Name = "TSe_SizeBtn";
}

// Keeps where inside the button the press fell, so that the button does not jump to the pointer on
// the first move. Under a modal window the resize never starts, because Resizing is set last.
void TSe_SizeBtn::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedButton::MouseDown(Shift, X, Y);
  if (IsBlockedByModal()) return;
  const TPoint pos = GetScreenPos();
  GrabX = X - pos.X;
  GrabY = Y - pos.Y;
  StartX = X;
  StartY = Y;
  Resizing = true;
}

// Moves only the button; the window keeps its size until ApplySize. Sideways the button is clamped
// to the 800 pixel screen, while a vertical move that would leave the 600 pixel height is ignored
// and the last valid Top stays.
void TSe_SizeBtn::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedButton::MouseMove(Shift, X, Y);
  if (!Resizing || !Parent) return;
  const TPoint origin = GetParentOrigin();
  const int32_t screenLeft = std::clamp(X - GrabX, 0, 800 - Width);
  Left = screenLeft - origin.X;
  const int32_t screenTop = Y - GrabY;
  if (screenTop >= 0 && screenTop + Height <= 600) Top = screenTop - origin.Y;
}

void TSe_SizeBtn::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedButton::MouseUp(Shift, X, Y);
  if (Resizing) ApplySize();
}

void TSe_SizeBtn::Render(TSe_HInputDevice& Input) {
  // A pointer that has left the button may release elsewhere, where MouseUp would not arrive here,
  // so leaving it also finishes the resize.
  if (Resizing && !HitTest(Input.MouseX, Input.MouseY)) ApplySize();
  TSe_FixedButton::Render(Input);
}

// Derives the window's size from the button's place, then puts the button back in the corner. With
// the window at 0,475 sized 520x100 and the button dragged from Top 2 to -48, the bottom is 575,
// hy is 427, the height becomes 150 and the window's Top 425. OnChange comes last because the
// layout reads the new Width and Height.
void TSe_SizeBtn::ApplySize() {
  Resizing = false;
  TSe_GrBasic* window = Parent;
  if (!window) return;
  // The window ends 24 pixels right of the button's left edge, so 776 is the furthest screen
  // position that keeps it within 800.
  if (window->Left + Left + 24 > 800) Left = 776 - window->Left;
  const int32_t hx = window->Left + Left;
  const int32_t hy = window->Top + Top;
  const int32_t bottom = window->Top + window->Height;
  const int32_t width = std::max(EvenDown(hx - window->Left + 24), kMinWidth);
  const int32_t height = std::max(EvenDown(std::min(bottom + 2 - hy, 600)), kMinHeight);
  // The bottom-left corner stays where it was.
  window->Width = width;
  window->Height = height;
  window->Top = bottom - height;
  Left = width - 24;
  Top = 2;
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------------------------
// TTalkMsgForm

TTalkMsgForm::TTalkMsgForm(bool shortMemory) {
  Name = "TTalkMsgForm";
  SetPicture(kBackgrounds[0], 0, 0, 520, 100, false, 0, 0, 0, 0);
  SetPosition(0, 475);
  SetSize(520, 100);
  Collapsible = false;

  // The child list owns the object after AddChild; List is a plain pointer for direct use, so it
  // is taken before the move. SizeButton is handled the same way.
  auto list = std::make_unique<TSe_CharMsg>(shortMemory);
  List = list.get();
  AddChild(std::move(list));
  List->TopAnchored = false;
  List->PassThrough = true;
  List->SetHint("按兩下名字可與他密語或按右鍵複製對話"_b5);
  List->OnDblClick = [this](int32_t row) { WhisperLineSpeaker(row); };

  ScrollBar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 0, 0);
  ScrollBar->SetPosition(10, 32);
  List->SetScrollBar(ScrollBar);

  ArrowUp = MakePictureButton(*this, "Btn_ArrowUp_1", 8, 13, 17, 17);
  ArrowUp->OnMouseUp = [this] { List->LineUp(); };
  ArrowDown = MakePictureButton(*this, "Btn_ArrowDn_1", 8, Height - 23, 17, 17);
  ArrowDown->OnMouseUp = [this] { List->LineDown(); };
  ModeButton = MakePictureButton(*this, "Btn_Transition_1", 24, Height - 21, 22, 21, nullptr,
                                 "三段切換聊天畫面"_b5);
  ModeButton->OnMouseUp = [this] { NextMode(); };
  LockButton =
      MakePictureButton(*this, "Btn_MsgLock_1", Width - 24, 24, 20, 20, nullptr, "顯示對話鎖定"_b5);
  LockButton->OnMouseDown = [this] { ToggleLock(); };

  auto size = std::make_unique<TSe_SizeBtn>();
  SizeButton = size.get();
  AddChild(std::move(size));
  SizeButton->SetPicture("Btn_Resize_1", 0, 0, 20, 20, false, 0, 0, 0, 0);
  SizeButton->SetPosition(496, 2);
  SizeButton->SetSize(20, 20);
  SizeButton->SetHint("改變聊天視窗大小"_b5);
  SizeButton->OnChange = [this] { LayoutAfterResize(); };

  for (size_t b = 0; b < kStartColourEntry.size(); ++b) {
    // A negative entry means the colour byte has no starting colour and keeps the list's own.
    if (kStartColourEntry[b] >= 0) SetChannelColour(static_cast<uint8_t>(b), kStartColourEntry[b]);
  }
  BannerSurface.SetSize(0, 0);
  // Both calls reach into the list, the scroll bar and the buttons, so they must stay after all
  // children are made.
  LayoutAfterResize();
  ApplyMode();
}

void TTalkMsgForm::SetChannelColour(uint8_t ColourByte, int32_t ColourNumber) {
  List->SetLineColour(ColourByte, ChatColour(ColourNumber));
}

// Takes one message from the connection to the list. Colour overrides the kind's colour unless it
// is kColourByKind, but announcements and GM speakers get their fixed colour in the end whatever
// was passed.
void TTalkMsgForm::AddTalkMsg(int32_t SpeakerId, const std::string& Text, uint8_t Kind,
                              uint8_t Colour) {
  const bool own = g_Player && SpeakerId != 0 && SpeakerId == g_Player->Id;
  std::string name = SpeakerName(SpeakerId);
  if (ChatNeighbours.IsBlockedPlayer && ChatNeighbours.IsBlockedPlayer(SpeakerId)) return;
  if (name.empty()) name = ContactName(SpeakerId);

  const bool gm = IsGmSpeaker(SpeakerId);
  uint8_t colourByte = Colour == kColourByKind ? Kind : Colour;
  // Built before Announcing is set below, so the first part of an announcement is built as a start
  // and the following parts as continuations.
  std::string line = BuildChatLine(Kind, SpeakerId, gm, name, Text, Announcing != 0);
  if (Kind == kChatAllServer && gm && Se_InputBar) Se_InputBar->PauseLocalForGm();
  // With the radio item in equipment slot 6, the player's own local line is shown with the
  // all-server prefix, replacing the line built above. Testing own first also guarantees that
  // g_Player is not null here.
  if (Kind == kChatLocal && own && g_Player->Equip[6].ItemId == kRadioItem) {
    line = "(全)"_b5 + name + ":" + Text;
    if (Colour == kColourByKind) colourByte = kChatAllServer;
  }
  // Only whispers received from a named, ordinary player enter the input bar's whisper names; the
  // player's own and GM whispers do not.
  if (Kind == kChatWhisper && !gm && !own && Se_InputBar && !name.empty()) {
    Se_InputBar->AddWhisperName(name, false);
  }
  if (Kind == kChatAnnouncement && Announcing == 0) {
    Announcing = 1;
    Gathered.clear();
  }

  if (!gm) {
    if (Kind == kChatAnnouncement) {
      // An announcement may come in several messages: parts are joined in Gathered until one holds
      // "#end". Built lines "AB" and "CD#end" queue "ABCD" as one ticker text. The resize also
      // removes the marker, and whatever follows it, from the line the list shows.
      const size_t end = line.find("#end");
      if (end != std::string::npos) {
        line.resize(end);
        Gathered += line;
        TickerQueue.push_back(Gathered);
        Gathered.clear();
        Announcing = 0;
      } else {
        Gathered += line;
      }
    } else if (Kind == kChatReminder) {
      TickerQueue.push_back(line);
    }
  }

  if (Kind == kChatAnnouncement) colourByte = kChatAnnouncement;
  // Set after the announcement colour, so a GM's announcement ends up in the GM colour.
  if (gm) colourByte = kChatGm;
  int32_t added = List->AddMessage(line, colourByte, SpeakerId, true);
  if (gm) added = 0;
  ScrollAfterAdd(SpeakerId, added);
}

// Decides what the reader sees after a new line. A thumb being dragged is left alone, and an
// unlocked list follows the end. A locked list stays put, except that the player's own line
// releases the lock and jumps to the end.
void TTalkMsgForm::ScrollAfterAdd(int32_t SpeakerId, int32_t Added) {
  if (ScrollBar->ThumbDragging) return;
  if (Locked == 0) {
    List->ScrollToEnd();
    return;
  }
  if (g_Player && SpeakerId != 0 && SpeakerId == g_Player->Id) {
    ToggleLock();
    List->ScrollToEnd();
    return;
  }
  // At its line limit the list gives up old rows for new ones, so the top index falls by the added
  // rows to stay on the same text: 40 with 2 added gives 38, never below 0.
  if (List->GetCount() >= List->LineLimit()) {
    List->SetTopIndex(std::max(List->TopIndex - Added, 0));
  }
}

// Builds the banner text from a prize message. Byte 2 selects the layout, and the player's name,
// or the whole text for type 0, is the rest after the fixed fields. An unknown type or game
// machine, or a payload too short for its layout, gives an empty string, which ShowPrizeNotice
// does not queue.
std::string TTalkMsgForm::PrizeText(std::string_view Payload) {
  TMessageView view(Payload);
  const uint8_t type = view.Byte(2);
  const auto itemName = [](uint16_t id) { return FItem ? FItem->GetName(id) : std::string(); };
  // A count of 0 or 1 adds nothing to the text; 5 adds "x5".
  const auto countText = [](uint8_t count) {
    return count >= 2 ? "x" + std::to_string(count) : std::string();
  };
  const std::string congratulate = "恭喜玩家["_b5;
  std::string text;
  switch (type) {
    case 0:
      text = std::string(view.Rest(3));
      break;
    case 1: {
      const uint16_t used = view.Word(3);
      const uint16_t won = view.Word(5);
      const uint8_t count = view.Byte(7);
      const std::string player(view.Rest(8));
      text = congratulate + player + "]使用"_b5 + itemName(used) + " 獲得 "_b5 + itemName(won) +
             countText(count);
      break;
    }
    case 2: {
      const uint16_t used = view.Word(3);
      const uint16_t npc = view.Word(5);
      const std::string player(view.Rest(7));
      std::string creature;
      // Index 0 is the answer for an unknown id, so the creature's name then stays empty while the
      // rest of the notice is kept.
      if (FNpc && FNpc->IndexOfId(npc) != 0) creature = FNpc->Record(FNpc->IndexOfId(npc)).Name;
      text = congratulate + player + "]使用"_b5 + itemName(used) + " 獲得 "_b5 + creature;
      break;
    }
    case 3: {
      const uint8_t game = view.Byte(3);
      const uint16_t prize = view.Word(4);
      const uint8_t count = view.Byte(6);
      const std::string player(view.Rest(7));
      std::string machine;
      switch (game) {
        case 6:
          machine = "轉蛋機"_b5;
          break;
        case 7:
          machine = "夾娃娃機"_b5;
          break;
        case 8:
        case 12:
          machine = "彩鑽拉霸機"_b5;
          break;
        case 9:
          machine = "拳擊機"_b5;
          break;
        case 10:
        case 11:
          machine = "藥水拉霸機"_b5;
          break;
        case 14:
          machine = "拼拼樂"_b5;
          break;
        case 16:
          machine = "翻翻樂"_b5;
          break;
        case 19:
          machine = "爆擊彩鑽機"_b5;
          break;
        case 21:
          machine = "轉轉樂"_b5;
          break;
        case 22:
          machine = "轉蛋機二代"_b5;
          break;
        default:
          return {};
      }
      text = congratulate + player + "]使用"_b5 + "遊戲機:"_b5 + machine + " 獲得 "_b5 +
             itemName(prize) + countText(count);
      break;
    }
    case 4: {
      const uint16_t prize = view.Word(3);
      const uint8_t count = view.Byte(5);
      const std::string player(view.Rest(6));
      text = congratulate + player + "]進行線上抽獎"_b5 + " 獲得 "_b5 + itemName(prize) +
             countText(count);
      break;
    }
    default:
      return {};
  }
  // Checked once after all reads, so the cases need no length checks of their own; text built from
  // missing fields is discarded here.
  if (view.IsShort()) return {};
  return std::string(CutBig5(text, kBannerTextLimit));
}

void TTalkMsgForm::ShowPrizeNotice(std::string_view Payload) {
  std::string text = PrizeText(Payload);
  if (text.empty()) return;
  BannerQueue.push_back(std::move(text));
}

void TTalkMsgForm::ClearLines() {
  List->ClearAll();
}

// Empties the lines and everything the ticker and banner are working on, including a half-gathered
// announcement, so nothing old is joined to the next one. Position, size, mode and lock stay as
// they are.
void TTalkMsgForm::Reset() {
  ClearLines();
  Gathered.clear();
  Announcing = 0;
  TickerText.clear();
  TickerQueue.clear();
  TickerSource.clear();
  TickerRead = 0;
  TickerRepeat = 0;
  BannerText.clear();
  BannerQueue.clear();
  BannerRendered = false;
  BannerPasses = 0;
}

TTalkSettings TTalkMsgForm::CurrentSettings() const {
  TTalkSettings s;
  s.FormMode = Mode;
  s.FormPositionX = Left;
  s.FormPositionY = Top;
  s.FormSizeW = Width;
  s.FormSizeH = Height;
  s.BackGroundNo = BackgroundNo;
  s.MsgChannel = Se_InputBar ? Se_InputBar->Channel : 2;
  s.ReSizeX = SizeButton->Left;
  s.ReSizeY = SizeButton->Top;
  return s;
}

// Restores a saved layout, clamping each value because the file may hold anything. The position
// and height must be set before ApplySize, which works from the window's bottom edge; the final
// width comes from the button, so a saved ReSizeX of 496 gives 520.
void TTalkMsgForm::ApplySettings(const TTalkSettings& Settings) {
  Mode = static_cast<uint8_t>(std::clamp(Settings.FormMode, 0, 2));
  SetBackground(Settings.BackGroundNo);
  Left = std::clamp(Settings.FormPositionX, -800, 800);
  Top = std::clamp(Settings.FormPositionY, -600, 600);
  Width = std::clamp(Settings.FormSizeW, kMinWidth, 800);
  Height = std::clamp(Settings.FormSizeH, kMinHeight, 600);
  SizeButton->Left = std::clamp(Settings.ReSizeX, -800, 800);
  SizeButton->Top = std::clamp(Settings.ReSizeY, -600, 600);
  SizeButton->Resizing = true;
  SizeButton->ApplySize();
  ApplyMode();
}

void TTalkMsgForm::LoadSettings(int32_t PlayerId) {
  ApplySettings(LoadTalkSettingsFile(PlayerId));
  // Remembers whose layout the window holds; SaveSettings accepts only this player, so one
  // character's layout cannot end up in another's file.
  SettingsOwner = PlayerId;
  if (Se_InputBar) Se_InputBar->SetChannel(2);
  SendSettingsLoaded();
}

void TTalkMsgForm::SaveSettings(int32_t PlayerId) const {
  if (PlayerId == 0 || PlayerId != SettingsOwner) return;
  SaveTalkSettingsFile(PlayerId, CurrentSettings());
}

void TTalkMsgForm::SendSettingsLoaded() {
  if (FConnect) FConnect->SedMessage(23, 77, 0);
}

void TTalkMsgForm::SetBackground(int32_t Index) {
  // An index outside the three pictures is ignored and the old background stays.
  if (Index < 0 || Index > 2) return;
  BackgroundNo = static_cast<uint8_t>(Index);
  // PicIndex is negative while mode 2 shows no picture; then only the number is kept, so the
  // hidden panel does not reappear.
  if (PicIndex >= 0) SetPicture(kBackgrounds[Index], Left, Top, Width, Height, false, 0, 0, 0, 0);
}

void TTalkMsgForm::NextMode() {
  Mode = Mode >= 2 ? 0 : static_cast<uint8_t>(Mode + 1);
  ApplyMode();
}

// Mode 0 shows the list, lets it take the mouse and offers resizing; mode 1 shows it but lets the
// mouse through; mode 2 hides the list and its controls and drops the panel picture. The mode
// button is not touched here, since it is the way back from mode 2.
void TTalkMsgForm::ApplyMode() {
  const bool listShown = Mode != 2;
  List->PassThrough = Mode != 0;
  List->SetVisible(listShown);
  LockButton->SetVisible(listShown);
  ScrollBar->SetVisible(listShown);
  ArrowUp->SetVisible(listShown);
  ArrowDown->SetVisible(listShown);
  SizeButton->SetVisible(!List->PassThrough);
  PixelHit = List->PassThrough;
  if (listShown) {
    SetPicture(kBackgrounds[Mode], Left, Top, Width, Height, false, 0, 0, 0, 0);
  } else {
    PicIndex = -1;
  }
}

void TTalkMsgForm::ToggleLock() {
  if (Locked != 0) {
    LockButton->SetPicture("Btn_MsgLock_1", LockButton->Left, LockButton->Top, 20, 20, false, 0, 0,
                           0, 0);
    LockButton->SetHint("顯示對話鎖定 : 未鎖定"_b5);
    Locked = 0;
  } else {
    LockButton->SetPicture("Btn_MsgLock_2", LockButton->Left, LockButton->Top, 20, 20, false, 0, 0,
                           0, 0);
    LockButton->SetHint("顯示對話鎖定 : 已鎖定"_b5);
    Locked = 1;
  }
}

// Places the children by the window's current size: at 520x100 the scroll bar is 43 long and the
// list 405x60. It runs after every resize and once in the constructor.
void TTalkMsgForm::LayoutAfterResize() {
  ScrollBar->SetLength(Height - 57);
  List->SetBounds(50, 14, Width - 115, Height - 40);
  ModeButton->SetPosition(Mode == 2 ? 0 : 24, Height - 21);
  ArrowDown->SetPosition(8, Height - 23);
  LockButton->SetPosition(Width - 24, 24);
  // Setting the lock first makes ToggleLock release it, which also sets the matching picture and
  // hint. A resize therefore always leaves the list unlocked.
  Locked = 1;
  ToggleLock();
}

// The row must still exist in the list. Rows without a speaker and the player's own rows start no
// whisper; both leave LastWhispered at 0.
void TTalkMsgForm::WhisperLineSpeaker(int32_t Line) {
  if (Line < 0 || static_cast<size_t>(Line) >= List->Lines.size()) return;
  const int32_t speaker = List->Lines[static_cast<size_t>(Line)].SpeakerId;
  LastWhispered = speaker;
  if (speaker == 0) return;
  if (g_Player && speaker == g_Player->Id) {
    LastWhispered = 0;
    return;
  }
  if (Se_InputBar) Se_InputBar->SetWhisperTarget(speaker);
}

// Moves the ticker by at most one character per call. TickerText is the visible window: it starts
// as 60 spaces, loses its first character each step and is refilled from TickerSource at the end,
// so the text enters from the right. When the source is used up, it runs empty and the next pass
// begins.
void TTalkMsgForm::StepTicker(uint32_t TalkMsgFormNow) {
  if (TickerQueue.empty() && TickerText.empty()) return;
  if (TickerText.empty()) {
    ++TickerRepeat;
    // The counter rises at the start of each pass, so reaching 3 means two passes are done and the
    // text leaves the queue. The next text starts at 1 because its first pass begins in this same
    // call.
    if (TickerRepeat >= 3) {
      TickerQueue.pop_front();
      TickerRepeat = 0;
      if (TickerQueue.empty()) return;
      TickerRepeat = 1;
    }
    TickerText.assign(60, ' ');
    TickerSource = TickerQueue.front();
    TickerRead = 0;
  }
  if (platform::TickElapsed(TalkMsgFormNow, TickerLastStep) <= TickerInterval) return;
  // A two-byte Big5 character must go as a whole, or the rest of the text would be read from its
  // second half. The next wait is then 200 ms instead of the usual interval, as the text has moved
  // two columns.
  const bool removedWide = IsLeadByte(TickerText[0]) && TickerText.size() >= 2;
  TickerText.erase(0, removedWide ? 2 : 1);
  TickerInterval = removedWide ? 200 : kTickerIntervalMs;
  // The 60 starting spaces shrink to 53 after seven steps, and only then does the first character
  // appear.
  if (TickerText.size() <= kTickerWidthBytes && TickerRead < TickerSource.size()) {
    const size_t n = Big5CharLength(TickerSource, TickerRead);
    TickerText.append(TickerSource, TickerRead, n);
    TickerRead += n;
    // Two bytes left the front but only one came in, so a second single-byte character is added to
    // keep the width steady.
    if (removedWide && n == 1 && TickerRead < TickerSource.size() &&
        Big5CharLength(TickerSource, TickerRead) == 1) {
      TickerText.push_back(TickerSource[TickerRead]);
      ++TickerRead;
    }
  }
  TickerLastStep = TalkMsgFormNow;
}

void TTalkMsgForm::DrawTicker() {
  StepTicker(TalkMsgFormNow());
  if (TickerText.empty() || !UIDisplay.BackSurface) return;
  TTextStyle style;
  style.Foreground = 0xF800;
  style.Background = ShadowColor;
  style.Effect = kFontShadowed;
  style.WrapWidth = 450;
  style.LineHeight = 15;
  DrawText(*UIDisplay.BackSurface, 50, 555, TickerText, style);
}

// Draws the front text once into its own surface, which StepBanner then only shifts. The queue
// must not be empty. Each byte counts as 8 pixels, so 20 bytes and the 4 trailing spaces make a
// surface 192 wide.
void TTalkMsgForm::RenderBannerText() {
  BannerText = BannerQueue.front() + "    ";
  BannerWidth = static_cast<int32_t>(BannerText.size()) * 8;
  BannerSurface.SetSize(BannerWidth, 15);
  for (int32_t y = 0; y < BannerSurface.Height; ++y) {
    // Pitch is in bytes and a pixel takes two, hence the halving. The key colour fills the surface
    // first so that the keyed copy skips everything the text does not cover.
    std::fill_n(BannerSurface.Pixels + static_cast<ptrdiff_t>(y) * BannerSurface.Pitch / 2,
                BannerSurface.Width, kBannerKey);
  }
  TTextStyle style;
  style.Foreground = 0xFFE0;
  style.Effect = kFontShadowed;
  style.LineHeight = 15;
  DrawText(BannerSurface, 0, 0, BannerText, style);
  BannerRendered = true;
}

// The first call for a text only renders and places it; later calls move it. Each text crosses
// twice, then the next one is rendered at once so that no frame goes without a banner.
void TTalkMsgForm::StepBanner(uint32_t TalkMsgFormNow) {
  if (BannerQueue.empty()) return;
  if (!BannerRendered) {
    RenderBannerText();
    BannerX = 595;
    BannerLastMove = TalkMsgFormNow;
    return;
  }
  // Rounds the elapsed time to the nearest whole step. BannerLastMove changes only when the banner
  // moves, so frames shorter than half an interval add up instead of being lost.
  const uint32_t steps =
      (platform::TickElapsed(TalkMsgFormNow, BannerLastMove) + kBannerIntervalMs / 2) /
      kBannerIntervalMs;
  if (steps >= 1) {
    // The cap at 1000 steps keeps the product small after a long pause; such a jump simply ends
    // the pass.
    BannerX -= static_cast<int32_t>(std::min<uint32_t>(steps, 1000)) * kBannerStep;
    BannerLastMove = TalkMsgFormNow;
  }
  // The text is drawn 200 pixels right of BannerX, so 165 here is 365 on screen, the left limit of
  // the drawing; likewise the start at 595 is the right limit, 795.
  if (BannerX + BannerWidth < 165) {
    BannerX = 595;
    if (++BannerPasses >= 2) {
      BannerQueue.pop_front();
      BannerPasses = 0;
      BannerRendered = false;
      BannerText.clear();
      if (!BannerQueue.empty()) {
        RenderBannerText();
        BannerLastMove = TalkMsgFormNow;
      }
    }
  }
}

TRect TTalkMsgForm::BannerArea(bool InBattle) {
  return InBattle ? TRect{362, 156, 798, 173} : TRect{362, 36, 798, 53};
}

void TTalkMsgForm::DrawPrizeBanner() {
  StepBanner(TalkMsgFormNow());
  // StepBanner may have just removed the last text, and then not even the dark bar is drawn.
  if (!BannerRendered || !UIDisplay.BackSurface) return;
  const bool battle = IsFightingOrWatching(g_Player);
  const TRect area = BannerArea(battle);
  TDrawTarget target = *UIDisplay.BackSurface;
  kx_Clipper_Alpha_Fill(target, area, kx_ARGB(150, 0, 0, 0));
  const int32_t x = BannerX + 200;
  const int32_t left = std::max(x, 365);
  const int32_t right = std::min(x + BannerWidth, 795);
  if (right <= left) return;
  // Cuts the source to the visible part: with x at 300 and a width of 192, drawing starts at 365
  // and the source runs from 65 to 192.
  const TRect source{left - x, 0, right - x, 15};
  kx_Clipper_ColorKey_Blt(target, static_cast<TDrawSource>(BannerSurface), left, battle ? 157 : 37,
                          source, kBannerKey);
}

void TTalkMsgForm::Draw() {
  // While the button is dragged, this outline previews the coming size, since the window itself
  // has not changed yet.
  if (SizeButton->Resizing && UIDisplay.BackSurface) {
    const TPoint pos = GetScreenPos();
    const TPoint handle = SizeButton->GetScreenPos();
    CanvasRectangle(*UIDisplay.BackSurface, UIDisplay.Pixel555,
                    {pos.X, handle.Y + 3, handle.X + 18, pos.Y + Height}, 0xFF0000, 1,
                    std::nullopt);
  }
  // The grid goes down before the base Draw so that the panel's own drawing and its children come
  // on top of it.
  if (Mode == 0 && CachePicDB) {
    const TPoint pos = GetScreenPos();
    TilePicInRect(Bounds(pos.X + 25, pos.Y + 8, Width - 40, Height - 9),
                  CachePicDB->GetPicIndex("32X32Grid"));
  }
  TSe_Form::Draw();
}

void TTalkMsgForm::Render(TSe_HInputDevice& Input) {
  TSe_Form::Render(Input);
  if (!Visible) return;
  const int32_t handleLeft = Left + SizeButton->Left;
  // Moving or restoring the window can push the size button off the screen, where it could not be
  // grabbed. It is put back so that ApplySize makes the window end at 800.
  if (handleLeft < 0 || handleLeft + SizeButton->Width > 800) {
    SizeButton->Left = 776 - Left;
    SizeButton->ApplySize();
  }
  ArrowUp->Left = 8;
  ArrowDown->Left = 8;
  ScrollBar->Left = 10;
  // NextMode does not run the layout, so the mode button's shift to the left edge for mode 2
  // happens here.
  ModeButton->Left = Mode == 2 ? 0 : 24;
  if (!TickerQueue.empty()) DrawTicker();
  if (!BannerQueue.empty()) DrawPrizeBanner();
}

void TTalkMsgForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::MouseMove(Shift, X, Y);
  // A dragged window snaps to the screen's top when nearer than 10 pixels. Once its bottom passes
  // 568 it is set to 578, so a height of 100 gives Top 478.
  if (Dragging) {
    if (Top < 10) Top = 0;
    if (Top + Height > 568) Top = 578 - Height;
  } else if (ChatNeighbours.CopyPopupShown && ChatNeighbours.CopyPopupShown() &&
             ChatNeighbours.HideCopyPopup) {
    ChatNeighbours.HideCopyPopup();
  }
}
