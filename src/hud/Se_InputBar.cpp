/*
 * Runs the chat bar at the bottom of the screen: message and whisper-name fields, a channel button
 * with its popup, an emoticon panel, and battle slots that slide in during a fight. Enter in the
 * message field goes to SendChat, which applies the conditions of the current Channel, hands the
 * text to the connection through PendingText, then files the line in the history. Channel,
 * WhisperTarget and the name field together decide where a whisper goes, so channel changes
 * normally pass through SelectChannel, which keeps them in step. Render drives hover effects from
 * the mouse position, while Draw advances the slide, blink and emoticon animations.
 */
#include "hud/Se_InputBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "fight/DZ_FightForm1.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/ChatNeighbours.h"
#include "hud/ChatText.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"
#include "ui/virtual_keys.h"
#include "world/GameFunctions.h"

TSe_InputBar* Se_InputBar = nullptr;

namespace {

// The names in the emoticon buttons' hints.
const std::array<std::string, 31>& EmoticonNames() {
  // The order is fixed: entry n-1 is paired with kEmoticonCodes[n-1] and picture "icon_expre_n"
  // when the buttons are made, so moving a name here would mislabel an icon.
  static const std::array<std::string, 31> names = {
      "疑惑"_b5,     "有點害羞"_b5, "V字眉"_b5,  "畫線"_b5,     "XD"_b5,           "大哭"_b5,
      "大笑"_b5,     "懷疑"_b5,     "無言"_b5,   "咬你喔"_b5,   "水汪汪大眼睛"_b5, "有點怪怪的"_b5,
      "笑"_b5,       "流淚"_b5,     "很生氣"_b5, "心情不好"_b5, "嘆氣中"_b5,       "雙手合十"_b5,
      "呆掉"_b5,     "耍自閉"_b5,   "吹口哨"_b5, "嚇到呆掉"_b5, "吐出來了"_b5,     "印堂發黑"_b5,
      "想殺人了"_b5, "汗顏"_b5,     "吐舌頭"_b5, "呵呼"_b5,     "打瞌睡"_b5,       "混亂"_b5,
      "點頭"_b5,
  };
  return names;
}
// Indexed in step with BattleSlots by the constructor, so there must be at least as many hints as
// slots.
const std::array<std::string, 6>& SlotHints() {
  static const std::array<std::string, 6> hints = {"攻擊[Alt+A]"_b5, "特技攻擊[Alt+S]"_b5,
                                                   "防禦[Alt+D]"_b5, "網羅[Alt+C]"_b5,
                                                   "脫逃[Alt+R]"_b5, "求救[Alt+E]"_b5};
  return hints;
}

uint32_t Now() {
  return platform::GetClock().GetTickCount();
}

TSe_FixedButton* InputBarAddButton(TSe_GrBasic& owner, const std::string& picture, int32_t left,
                                   int32_t top, int32_t width, int32_t height,
                                   const std::string& hint) {
  if (!picture.empty())
    return MakePictureButton(owner, picture, left, top, width, height, nullptr, hint);
  // Without a picture name (the battle slots) the button is only placed and sized.
  TSe_FixedButton* button = TSe_GrBasic::Create<TSe_FixedButton>(owner);
  button->SetPosition(left, top);
  button->SetSize(width, height);
  if (!hint.empty()) button->SetHint(hint);
  return button;
}

// Gives the button form of a channel picture, e.g. channel 2 is "btn_channel_2_1". The bar's own
// channel icon, drawn in Draw, uses the name without the "_1".
std::string ChannelPicture(uint8_t channel) {
  return "btn_channel_" + std::to_string(channel) + "_1";
}

// Lines are silently dropped while the talk window does not exist, so callers need no check of
// their own.
void InputBarAddLine(int32_t speaker, const std::string& text, uint8_t kind, uint8_t colour) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kind, colour);
}

int32_t OwnId() {
  return g_Player ? g_Player->Id : 0;
}

// Scans the world's players from index 1, skipping empty entries and those with Id 0. The match is
// exact, including letter case, and an empty name finds nobody.
const TWorldPlayer* WorldPlayerNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  if (!WHumManage) return nullptr;
  for (size_t i = 1; i < WHumManage->WorldPlayers.size(); ++i) {
    const TWorldPlayer* player = WHumManage->WorldPlayers[i].get();
    if (player && player->Id != 0 && player->Name == name) return player;
  }
  return nullptr;
}

// Compares byte by byte after folding A-Z to a-z, so "Bob" equals "bOB". Strings of different byte
// length are unequal at once.
bool EqualsIgnoringLatinCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// An unfilled seam counts as "not loaded", which makes the whisper lookups skip friends and
// organisation members.
bool FriendsLoaded() {
  return ChatNeighbours.FriendsLoaded && ChatNeighbours.FriendsLoaded();
}

bool HasTeam() {
  return g_Player && g_Player->TeamRole != 0;
}

bool HasOrganisation() {
  return ChatNeighbours.HasOrganisation && ChatNeighbours.HasOrganisation();
}

void Focus(TSe_GrBasic* widget) {
  if (InputDevice) InputDevice->SetFocusObject(widget);
}

}  // namespace

// Option channels are numbered differently from the bar's channels: bar 1 uses option 5, and bar 2
// to 5 use options 1 to 4. Option 5 thus reads Step(7). Without the system window the default
// settings answer, and a number outside 1..5 gives 0.
int OptionColourNumber(int OptionChannel) {
  if (OptionChannel < 1 || OptionChannel > 5) return 0;
  if (Se_SystemForm) return Se_SystemForm->Step(2 + OptionChannel);
  return TOptionSettings{}.ChannelColor[static_cast<size_t>(OptionChannel) - 1];
}

// Takes an option channel, not a bar channel. A number out of range or a missing channel window
// counts as switched on, so chat is not blocked merely because the window has not been built.
bool ChannelSwitchOn(int OptionChannel) {
  if (OptionChannel < 1 || OptionChannel > 5 || !TH_channelForm) return true;
  return TH_channelForm->Switches[static_cast<size_t>(OptionChannel)] != 0;
}

// Takes a bar channel, unlike the two functions above. ChatBans is indexed from 0, so channel 1
// reads element 0.
bool ChatBanned(int BarChannel) {
  if (!g_Player || BarChannel < 1 || BarChannel > 5) return false;
  return g_Player->ChatBans[static_cast<size_t>(BarChannel) - 1] != 0;
}

// Children are placed relative to the bar, so a negative top puts them above it. The popups,
// panels and battle slots start hidden and are shown later by clicks, by Render or by Draw.
TSe_InputBar::TSe_InputBar() {
  Name = "TSe_InputBar";
  SetPicture("main_input_1", 0, 575, 521, 25, false, 0, 0, 0, 0);
  SetPosition(0, 575);
  SetSize(521, 25);
  Draggable = false;

  auto editor = std::make_unique<TEditor>();
  // The raw pointer is taken before ownership moves into the child list. Editor is therefore a
  // non-owning pointer, valid as long as the bar keeps that child; NameEditor below works the same
  // way.
  Editor = editor.get();
  AddChild(std::move(editor));
  Editor->SetPosition(162, 2);
  Editor->SetSize(328, 20);
  Editor->SetMaxLength(60);
  Editor->ChatRules = true;
  Editor->InputColor = 0xFFFF;
  Editor->SetHint("按Ctrl + V 可貼上對話訊息"_b5);
  Editor->Layout();
  Editor->OnEnter = [this](uint16_t&, TShiftState) { SendChat(); };
  Editor->OnUp = [this](uint16_t&, TShiftState) { HistoryBack(); };
  Editor->OnDown = [this](uint16_t&, TShiftState) { HistoryForward(); };
  Editor->OnWheelUp = [this] { HistoryBack(); };
  Editor->OnWheelDown = [this] { HistoryForward(); };
  Editor->OnMouseUp = [this] { MessageEditorClick(); };

  auto names = std::make_unique<TSe_Editor>();
  NameEditor = names.get();
  AddChild(std::move(names));
  NameEditor->SetPosition(73, 2);
  NameEditor->SetSize(88, 20);
  NameEditor->SetMaxLength(15);
  NameEditor->InputColor = 0xFFFF;
  NameEditor->Layout();
  NameEditor->SetVisible(false);
  NameEditor->OnEnter = [this](uint16_t&, TShiftState) { ResolveWhisperName(); };
  NameEditor->OnMouseUp = [this] { NameEditorClick(); };

  NamesPanel = TSe_GrBasic::Create<TSe_panel>(*this);
  NamesPanel->SetPosition(24, -12);
  NamesPanel->SetSize(140, 12);
  NamesPanel->SetBorders(7, 7, 7, 7);
  NamesPanel->SetVisible(false);
  NamesList = TSe_GrBasic::Create<TSe_SelectText>(*NamesPanel);
  NamesList->SetBounds(7, 6, 126, 0);
  NamesList->OnClick = [this](int32_t row) { PickWhisperName(row); };

  ChannelButton = InputBarAddButton(*this, ChannelPicture(2), 31, 2, 40, 21, "切換聊天頻道"_b5);
  ChannelButton->OnMouseUp = [this] { NextChannel(); };
  ChannelButton->OnRightMouseUp = [this] { ToggleChannelPopup(); };
  PopupFrame = InputBarAddButton(*this, "icon_Channelframe_1", 28, -87, 46, 87, "");
  PopupFrame->SetVisible(false);
  // Rows stack upwards from the bar: row 1 has top -23 and row 4 has top -83, inside the frame
  // that starts at -87. Their pictures are placeholders until ToggleChannelPopup assigns the real
  // channels.
  for (int r = 1; r <= 4; ++r) {
    TSe_FixedButton* row = InputBarAddButton(*this, ChannelPicture(static_cast<uint8_t>(r)), 31,
                                             -20 * r - 3, 40, 21, "");
    row->SetVisible(false);
    row->OnMouseUp = [this, r] { ChannelPopupClick(r); };
    PopupRows[static_cast<size_t>(r) - 1] = row;
  }

  EmoticonButton = InputBarAddButton(*this, "Btn_expression_1", 492, 0, 25, 26, "頻道表情符號"_b5);
  EmoticonPanel = InputBarAddButton(*this, "panel_expression_1", 492, -69, 263, 69, "");
  EmoticonPanel->SetVisible(false);
  EmoticonClose = InputBarAddButton(*this, "Btn_Close_s_1", 733, -66, 18, 18, "");
  EmoticonClose->SetVisible(false);
  for (int n = 1; n <= 31; ++n) {
    // Ten icons to a row, 23 apart across and 20 down: number 12 lands at 523, -42. Number 31
    // would start a fourth row, so it is placed as an eleventh column at the end of the third row
    // instead.
    const int32_t left = n == 31 ? 730 : 500 + 23 * ((n - 1) % 10);
    const int32_t top = n == 31 ? -22 : -62 + 20 * ((n - 1) / 10);
    const std::string code(kEmoticonCodes[static_cast<size_t>(n) - 1]);
    TSe_FixedButton* button =
        InputBarAddButton(*this, "icon_expre_" + std::to_string(n), left, top, 16, 16,
                          code + EmoticonNames()[static_cast<size_t>(n) - 1]);
    button->SetVisible(false);
    Emoticons[static_cast<size_t>(n) - 1] = button;
  }
  // The panel, its close button and the icons are siblings under the bar, so hiding the panel does
  // not hide the others; they have to be switched together. The handlers below keep copies of this
  // lambda, which holds only the bar's pointer.
  const auto showPanel = [this](bool shown) {
    EmoticonPanel->SetVisible(shown);
    EmoticonClose->SetVisible(shown);
    for (TSe_FixedButton* button : Emoticons) button->SetVisible(shown);
  };
  EmoticonButton->OnMouseUp = [this, showPanel] { showPanel(!EmoticonPanel->Visible); };
  EmoticonClose->OnMouseUp = [showPanel] { showPanel(false); };

  ExitButton = InputBarAddButton(*this, "Btn_ExitGuest_1", 700, -40, 28, 28, "離開觀戰"_b5);
  ExitButton->SetVisible(false);
  ExitButton->OnMouseUp = [this] { LeaveSpectating(); };
  AutoPlayButton = InputBarAddButton(*this, "AutoplayTool_1", 700, -90, 49, 49, "自動遙控器"_b5);
  AutoPlayButton->SetVisible(false);
  AutoPlayButton->OnMouseUp = [] {
    if (ChatNeighbours.ShowAutoPlay) ChatNeighbours.ShowAutoPlay();
  };
  AutoPlayButton->OnRightMouseUp = [] {
    if (ChatNeighbours.AutoPlaySecond) ChatNeighbours.AutoPlaySecond();
  };
  // Created without pictures and parked at the right edge. Draw shows them and sets their real
  // left position when SetFightButtons starts a slide.
  for (size_t i = 0; i < BattleSlots.size(); ++i) {
    BattleSlots[i] = InputBarAddButton(*this, "", 800, -40, 32, 32, SlotHints()[i]);
    BattleSlots[i]->SetVisible(false);
  }
  SixthSlot = InputBarAddButton(*this, "", 600, -40, 32, 32, "");
  SixthSlot->SetVisible(false);
  RestrictionButton = InputBarAddButton(*this, "", 560, -40, 32, 32, "");
  RestrictionButton->SetVisible(false);
  // Has to come after ChannelButton exists, because marking a channel changes that button's
  // picture.
  MarkChannel(2);
}

void TSe_InputBar::RefusalLine(const std::string& Text) {
  InputBarAddLine(0, Text, kChatPlain, kColourByKind);
}

// Records the channel and updates the button without testing team, organisation or whisper state;
// SelectChannel does that. The number indexes ChannelFlags unchecked, so callers must pass 1..5.
void TSe_InputBar::MarkChannel(uint8_t AChannel) {
  ChannelFlags.fill(0);
  ChannelFlags[AChannel] = 1;
  ChannelButton->SetPicture(ChannelPicture(AChannel), ChannelButton->Left, ChannelButton->Top, 40,
                            21, false, 0, 0, 0, 0);
  Channel = AChannel;
}

// Whisper layout: the name field sits at 73 and the message field starts at 160, just right of it.
void TSe_InputBar::ShowNameEditor() {
  NameEditor->SetPosition(73, 0);
  NameEditor->SetSize(88, 24);
  NameEditor->SetVisible(true);
  Editor->SetPosition(160, 0);
  Editor->SetSize(340, 22);
}

// Switches channel and enforces its conditions. Any channel but 3 drops the whisper name and
// target, and this happens before the team and organisation tests, so even a refused switch to 4
// or 5 ends the whisper. The number is ignored outside 1..5.
void TSe_InputBar::SelectChannel(uint8_t AChannel) {
  if (AChannel < 1 || AChannel > 5) return;
  NameEditor->SetVisible(false);
  if (AChannel != 3) {
    NameEditor->Clear();
    WhisperTarget = 0;
  } else {
    NameEditor->SetVisible(true);
    // Choosing the whisper channel puts the cursor in the name field. Callers that already know
    // the name, such as SetWhisperTarget, must move the focus back to the message field
    // afterwards.
    Focus(NameEditor);
  }
  if (AChannel == 4 && !HasTeam()) {
    RefusalLine("(系統提醒您):您尚未組隊，無法使用隊頻"_b5);
    // The recursion stops after one level, since channel 2 has no condition that can refuse it.
    SelectChannel(2);
    return;
  }
  if (AChannel == 5 && !HasOrganisation()) {
    RefusalLine("(系統提醒您):您尚未加入組織，無法使用組頻"_b5);
    SelectChannel(2);
    return;
  }
  MarkChannel(AChannel);
}

// SelectChannel runs second so that it has the last word: asking for channel 4 without a team
// marks 4 briefly and ends on 2.
void TSe_InputBar::SetChannel(uint8_t AChannel) {
  if (AChannel < 1 || AChannel > 5) return;
  MarkChannel(AChannel);
  SelectChannel(AChannel);
}

// Steps 1, 2, 3, 4 and back to 1; from channel 5 it does nothing, and it is inert while the popup
// is open. For a player without a team the step from 3 to 4 is refused and lands on 2.
void TSe_InputBar::NextChannel() {
  if (PopupFrame->Visible) return;
  switch (Channel) {
    case 1:
    case 2:
    case 3:
      MarkChannel(static_cast<uint8_t>(Channel + 1));
      // Channel already holds the new number here, because MarkChannel has just stored it.
      SelectChannel(Channel);
      break;
    case 4:
      MarkChannel(1);
      SelectChannel(1);
      break;
    default:
      break;
  }
}

// Lists the channels other than the current one in rising order: with Channel 3 the rows are 1, 2,
// 4, 5. With Channel in 1..5 exactly four remain, which fills the array.
std::array<uint8_t, 4> TSe_InputBar::PopupChannels() const {
  std::array<uint8_t, 4> rows{};
  size_t at = 0;
  for (uint8_t c = 1; c <= 5 && at < rows.size(); ++c) {
    if (c != Channel) rows[at++] = c;
  }
  return rows;
}

// Pictures are assigned at each toggle, while ChannelPopupClick works out the list afresh from
// Channel. The two agree as long as Channel stays the same while the popup is open.
void TSe_InputBar::ToggleChannelPopup() {
  const bool shown = !PopupFrame->Visible;
  PopupFrame->SetVisible(shown);
  const auto channels = PopupChannels();
  for (size_t r = 0; r < PopupRows.size(); ++r) {
    PopupRows[r]->SetPicture(ChannelPicture(channels[r]), PopupRows[r]->Left, PopupRows[r]->Top, 40,
                             21, false, 0, 0, 0, 0);
    PopupRows[r]->Tag = channels[r];
    PopupRows[r]->SetVisible(shown);
  }
}

void TSe_InputBar::ChannelPopupClick(int Row) {
  if (Row < 1 || Row > 4) return;
  // Must be read before MarkChannel, which changes Channel and with it the meaning of each row.
  const uint8_t target = PopupChannels()[static_cast<size_t>(Row) - 1];
  MarkChannel(target);
  SelectChannel(target);
  for (TSe_FixedButton* row : PopupRows) row->SetVisible(false);
  PopupFrame->SetVisible(false);
}

// A player who is himself a GM is exempt, so his own announcements do not lock him out of the
// local channel.
void TSe_InputBar::PauseLocalForGm() {
  if (IsGmSpeaker(OwnId())) return;
  GmPause = true;
  GmPauseTick = Now();
}

void TSe_InputBar::PauseLocalForAnnouncement() {
  AnnouncementPause = true;
  AnnouncementPauseTick = Now();
}

// Tells whether local chat is still on hold, and shows the matching notice if so. No timer ends a
// pause: an expired flag is cleared here, on the next attempt to speak. If both pauses are
// running, the GM notice is the one shown.
bool TSe_InputBar::LocalPaused() {
  const uint32_t now = Now();
  if (GmPause) {
    if (platform::TickElapsed(now, GmPauseTick) >= kPauseMs) {
      GmPause = false;
    } else {
      ShowSystemNotice("GM發言,八秒內暫時停止使用輕頻"_b5, 2000);
      return true;
    }
  }
  if (AnnouncementPause) {
    if (platform::TickElapsed(now, AnnouncementPauseTick) >= kPauseMs) {
      AnnouncementPause = false;
    } else {
      ShowSystemNotice("系統公告,八秒內暫時停止使用輕頻"_b5, 2000);
      return true;
    }
  }
  return false;
}

// Tries the target's id among the players in the world first, then falls back to the typed name
// among spouse, friends and organisation members. The spouse is asked before the FriendsLoaded
// test because that lookup does not depend on the friend list. State 3 rules the spouse out.
bool TSe_InputBar::ReachableWhisper() const {
  if (WHumManage && WHumManage->FindById(WhisperTarget)) return true;
  const std::string& typed = NameEditor->Text;
  if (ChatNeighbours.Spouse) {
    if (const auto spouse = ChatNeighbours.Spouse();
        spouse && spouse->State != 3 && EqualsIgnoringLatinCase(spouse->Name, typed)) {
      return true;
    }
  }
  if (!FriendsLoaded()) return false;
  if (ChatNeighbours.FriendByName && ChatNeighbours.FriendByName(typed)) return true;
  return ChatNeighbours.OrgMemberByName && ChatNeighbours.OrgMemberByName(typed).has_value();
}

// The message call carries no text argument, so PendingText has to hold the text before SedMessage
// and is emptied straight after. Text already set by a slash command wins over the editor's
// content. The colour is set first, so it is in place before the message goes out.
void TSe_InputBar::SendRequest(uint8_t Sub, uint8_t ColourByte, int OptionChannel) {
  if (TalkMsgForm) TalkMsgForm->SetChannelColour(ColourByte, OptionColourNumber(OptionChannel));
  if (!PendingSet) PendingText = Editor->Text;
  if (FConnect) FConnect->SedMessage(2, Sub, 0);
  PendingText.clear();
  PendingSet = false;
}

// Stores the line as typed, including any slash command, and must do so before the editor is
// cleared. The oldest line is dropped once kHistory is reached, and the cursor is set to the
// newest.
void TSe_InputBar::AfterSend() {
  if (History.size() >= kHistory) History.pop_front();
  History.push_back(Editor->Text);
  HistoryCursor = History.size();
  Editor->Clear();
}

// Checks the general conditions, then those of the channel. Paths that return usually leave the
// typed text in the editor so the player can try again; paths that break reach AfterSend, which
// files and clears it.
void TSe_InputBar::SendChat() {
  if (Editor->Text.empty()) return;
  if (TalkMsgForm && TalkMsgForm->Mode == 2) {
    ShowSystemNotice("聊天畫面關閉中，無法輸入"_b5, 2000);
    return;
  }
  // Outside the game the line is discarded without a message.
  if (!FCtrl || FCtrl->InGame == 0) {
    Editor->Clear();
    return;
  }
  PendingSet = false;
  // Runs before the switch because "/msg" changes Channel to 3, and the switch must see the new
  // value.
  ParseSlashCommand(Editor->Text);
  // Copied rather than referenced: SendRequest empties PendingText, and the local echo still needs
  // the text after that.
  const std::string text = PendingSet ? PendingText : Editor->Text;
  const auto refuse = [this](const std::string& line) {
    RefusalLine(line);
    PendingSet = false;
    PendingText.clear();
  };
  const auto banned = [&](int channel) {
    if (!ChatBanned(channel)) return false;
    refuse("被禁言中,無法輸入"_b5);
    return true;
  };
  switch (Channel) {
    case 1: {
      if (banned(1)) return;
      if (!ChannelSwitchOn(5)) return refuse("關閉全頻無法發話"_b5);
      const int radio = g_Player ? TFItem::GetToolKind(g_Player->Equip[6].ItemId) : 0;
      const bool transceiver = ChatNeighbours.HomeTransceiver && ChatNeighbours.HomeTransceiver();
      // A missing player counts as low SP, so the later conditions need no separate case for it.
      const bool lowSp = !g_Player || g_Player->SP < 15;
      if (radio == 0 && !transceiver) {
        return refuse("(系統提醒您):沒有無線電設備，無法使用全頻功能"_b5);
      }
      if (radio != 0 && !transceiver && lowSp) {
        return refuse("(系統提醒您):SP不足，無法使用小型無線電"_b5);
      }
      // The transceiver is used when there is no radio or SP is below 15, and only this route is
      // subject to the recharge time. With a radio, a transceiver and 10 SP the wait applies; with
      // 20 SP the radio is used and it does not.
      if (transceiver && (radio == 0 || lowSp) && g_Player) {
        const double now = platform::GetClock().Now();
        // The clock counts in days, so the difference is scaled to milliseconds before it is
        // compared.
        if ((now - g_Player->TransceiverUsed) * platform::kMsPerDay < kTransceiverMs) {
          return refuse("(系統提醒您):無線電收發器充電時間需要五秒"_b5);
        }
        g_Player->TransceiverUsed = now;
      }
      SendRequest(1, kChatAllServer, 5);
      // The player's own line is added locally. For radio kind 3 outside cross-server mode it
      // carries the cross-server mark and the player's name; otherwise it is an ordinary
      // all-server line.
      if (radio == 3 && !CrossServerMode() && g_Player) {
        InputBarAddLine(OwnId(), "(跨)"_b5 + g_Player->Name + ":" + text, kChatPlain, 1);
      } else {
        InputBarAddLine(OwnId(), text, kChatAllServer, kColourByKind);
      }
      break;
    }
    case 2:
      if (!ChannelSwitchOn(1)) return refuse("關閉輕頻無法發話"_b5);
      if (banned(2)) return;
      if (LocalPaused()) return;
      if (g_Player && g_Player->ChatRestriction != 0) {
        ShowSystemNotice("禁止使用該功能"_b5, 1200);
        return;
      }
      // Refused without any notice; the text stays in the editor.
      if (g_Player && g_Player->LocalChatSilence != 0) return;
      SendRequest(2, kChatLocal, 1);
      InputBarAddLine(OwnId(), text, kChatLocal, kColourByKind);
      break;
    case 3:
      if (!ChannelSwitchOn(2)) return refuse("關閉密頻無法發密語"_b5);
      if (banned(3)) return;
      if (g_Player && g_Player->SceneId == kClosedScene) {
        ShowSystemNotice(std::string(notice::kNotHere), notice::kQuickMs);
        return;
      }
      if (NameEditor->Text.empty()) {
        WhisperTarget = 0;
        return refuse("沒有密語對象"_b5);
      }
      if (WhisperTarget != 0) {
        // The target may have left since it was chosen, so it is tested again at each send and
        // forgotten if nobody matches.
        if (!ReachableWhisper()) {
          WhisperTarget = 0;
          return refuse("該玩家目前不在線上"_b5);
        }
        SendRequest(3, kChatWhisper, 2);
      } else {
        RefusalLine("沒有密語對象"_b5);
        PendingSet = false;
        PendingText.clear();
      }
      break;
    case 4:
      if (!ChannelSwitchOn(3)) return refuse("關閉隊頻無法發話"_b5);
      // Membership can end while the channel is still selected, so it is tested again here and the
      // bar falls back to channel 2. Channel 5 does the same for the organisation.
      if (!HasTeam()) {
        Editor->Clear();
        refuse("(系統提醒您):您已脫離隊伍，無法使用隊頻"_b5);
        SelectChannel(2);
        return;
      }
      if (banned(4)) return;
      // The request sub-number is not the bar channel: team, channel 4, sends 5, and organisation,
      // channel 5, sends 6. Unlike channels 1 and 2, no local line is added here.
      SendRequest(5, kChatTeam, 3);
      break;
    case 5:
      if (!ChannelSwitchOn(4)) return refuse("關閉組頻無法發話"_b5);
      if (!HasOrganisation()) {
        refuse("(系統提醒您):您已脫離組織，無法使用組頻"_b5);
        SelectChannel(2);
        return;
      }
      if (banned(5)) return;
      SendRequest(6, kChatOrganisation, 4);
      break;
    default:
      return;
  }
  AfterSend();
}

// Handles "/msg name text" and ignores anything else. For "/msg Bob hi there" the first space is
// at 4 and the next at 8, giving the name "Bob" and the rest "hi there". The command's letter case
// does not matter, but the name must match a player in the world exactly. Two spaces after the
// command give an empty name, which finds nobody.
void TSe_InputBar::ParseSlashCommand(const std::string& Text) {
  if (Text.empty() || Text[0] != '/') return;
  const size_t space = Text.find(' ');
  // Without a space, find returns npos and the whole text becomes the command.
  std::string command = Text.substr(0, space);
  for (char& c : command) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (command != "/msg") return;
  std::string name;
  std::string rest;
  if (space != std::string::npos) {
    const size_t nameEnd = Text.find(' ', space + 1);
    name = Text.substr(space + 1,
                       nameEnd == std::string::npos ? std::string::npos : nameEnd - space - 1);
    if (nameEnd != std::string::npos) rest = Text.substr(nameEnd + 1);
  }
  SelectChannel(3);
  if (const TWorldPlayer* player = WorldPlayerNamed(name)) {
    PendingText = rest;
    // From here on SendRequest uses the stripped text instead of the editor's content.
    PendingSet = true;
    WhisperTarget = player->Id;
    InputBarAddLine(0, "密語對象 "_b5 + name, kChatGm, kColourByKind);
  } else {
    WhisperTarget = 0;
  }
}

// Turns a player id into a complete whisper setup: target, channel, name list, name field and
// focus. Id 0 just clears the target. The player himself and GMs cannot be targeted; both reset it
// to 0.
void TSe_InputBar::SetWhisperTarget(int32_t PlayerId) {
  // While the contract window is open, the chosen name is also entered there, and id 0 is ignored
  // so that it does not clear the present target.
  if (ChatNeighbours.ContractWindowOpen && ChatNeighbours.ContractWindowOpen()) {
    if (PlayerId == 0) return;
    if (ChatNeighbours.SetContractName) {
      ChatNeighbours.SetContractName(GetPlayerDisplayName(PlayerId));
    }
  }
  // Choosing the same player again does nothing, so the notice line is not repeated.
  if (PlayerId == WhisperTarget) return;
  WhisperTarget = PlayerId;
  if (PlayerId == 0) return;
  if (PlayerId == OwnId()) {
    WhisperTarget = 0;
    return;
  }
  if (IsGmSpeaker(PlayerId)) {
    NameEditor->Clear();
    WhisperTarget = 0;
    return;
  }
  // Sources are tried in order until one gives a name: the display name, friends, organisation
  // members, then the spouse. If none does, the target id stays set but the channel and the name
  // field are left alone.
  std::string name = GetPlayerDisplayName(PlayerId);
  if (name.empty() && FriendsLoaded()) {
    if (ChatNeighbours.FriendById) {
      if (const auto found = ChatNeighbours.FriendById(PlayerId)) name = found->Name;
    }
    if (name.empty() && ChatNeighbours.OrgMemberById) {
      if (const auto found = ChatNeighbours.OrgMemberById(PlayerId)) name = found->Name;
    }
  }
  if (name.empty() && ChatNeighbours.Spouse) {
    if (const auto spouse = ChatNeighbours.Spouse(); spouse && spouse->Id == PlayerId) {
      name = spouse->Name;
    }
  }
  if (name.empty()) return;
  if (TalkMsgForm && !TalkMsgForm->QuietWhisper) {
    std::string line = "密語對象<<"_b5 + name + ">>";
    // Only a GM is shown the target's numeric id.
    if (IsGmSpeaker(OwnId())) line += "(" + std::to_string(PlayerId) + ")";
    InputBarAddLine(PlayerId, line, kChatPlain, kColourByKind);
  }
  // QuietWhisper works once: it suppresses a single notice line and is then reset.
  if (TalkMsgForm) TalkMsgForm->QuietWhisper = false;
  MarkChannel(3);
  SelectChannel(3);
  AddWhisperName(name, true);
  NameEditor->SetText(name);
  ShowNameEditor();
  // Needed because SelectChannel(3) has just put the focus in the name field, while the player now
  // wants to type the message.
  Focus(Editor);
  if (ChatNeighbours.SetBlackListName) ChatNeighbours.SetBlackListName(name);
}

// Looks the typed name up among the players in the world, then friends, organisation members and
// the spouse. A contact in state 3 counts as not found, so the next source gets a chance. Without
// a usable id, target and field are cleared; otherwise SetWhisperTarget does the rest.
void TSe_InputBar::ResolveWhisperName() {
  const std::string name = NameEditor->Text;
  if (name.empty()) {
    RefusalLine("沒有密語對象"_b5);
    WhisperTarget = 0;
    return;
  }
  int32_t id = 0;
  if (const TWorldPlayer* player = WorldPlayerNamed(name)) {
    id = player->Id;
  } else if (FriendsLoaded()) {
    std::optional<TChatContact> found;
    if (ChatNeighbours.FriendByName) found = ChatNeighbours.FriendByName(name);
    if ((!found || found->State == 3) && ChatNeighbours.OrgMemberByName) {
      found = ChatNeighbours.OrgMemberByName(name);
    }
    if ((!found || found->State == 3) && ChatNeighbours.Spouse) {
      found = ChatNeighbours.Spouse();
      // The spouse lookup takes no name, so the result has to be compared with the typed one here.
      if (found && found->Name != name) found.reset();
    }
    if (found && found->State != 3) id = found->Id;
  }
  if (id == 0) {
    RefusalLine("<<查無此人，無法對他密語>>"_b5);
    WhisperTarget = 0;
    NameEditor->Clear();
    return;
  }
  SetWhisperTarget(id);
}

void TSe_InputBar::PickWhisperName(int Row) {
  if (Row < 0 || Row >= NamesList->GetCount()) return;
  // Copied because resolving the name can delete its row and add it again at the end. Rows count
  // from 0.
  const std::string name = NamesList->GetItem(Row);
  if (name != NameEditor->Text) {
    NameEditor->SetText(name);
    ResolveWhisperName();
  }
  NamesPanel->SetVisible(false);
}

void TSe_InputBar::NameEditorClick() {
  if (NamesList->GetCount() > 0) NamesPanel->SetVisible(!NamesPanel->Visible);
  // With the list closed and a name present, the click moves on to the message field.
  if (!NamesPanel->Visible && !NameEditor->Text.empty()) Focus(Editor);
}

// Lets the player click straight from the name field into the message: the typed name is resolved
// as if Enter had been pressed there.
void TSe_InputBar::MessageEditorClick() {
  if (Channel == 3 && !NameEditor->Text.empty()) {
    ResolveWhisperName();
    Focus(Editor);
  }
}

// The panel grows upwards: its top is minus its height, so the lower edge stays on the bar's top.
// Three names give a height of 72 and a top of -72.
void TSe_InputBar::ResizeNamesPanel() {
  const int32_t count = NamesList->GetCount();
  NamesPanel->SetSize(140, 20 * count + 12);
  NamesPanel->SetPosition(24, -(20 * count) - 12);
  NamesList->SetBounds(7, 6, 126, 20 * count);
}

// The current name sits at the end, nearest the bar. Adding D to A, B, C gives A, B, C, D with
// MoveToEnd, but A, B, D, C without it, so the last entry keeps its place. A name already listed
// is moved or left alone, never doubled, and surplus names go from the front.
void TSe_InputBar::AddWhisperName(const std::string& AName, bool MoveToEnd) {
  if (AName.empty()) return;
  const int32_t present = NamesList->IndexOf(AName);
  if (present >= 0) {
    if (!MoveToEnd) return;
    NamesList->DeleteItem(present);
    NamesList->AddItem(AName, "", "");
  } else if (NamesList->GetCount() > 0 && !MoveToEnd) {
    NamesList->InsertItem(AName, NamesList->GetCount() - 1, "", "");
  } else {
    NamesList->AddItem(AName, "", "");
  }
  while (NamesList->GetCount() > static_cast<int32_t>(kWhisperNames)) NamesList->DeleteItem(0);
  ResizeNamesPanel();
}

void TSe_InputBar::RemoveWhisperName(const std::string& AName) {
  const int32_t present = NamesList->IndexOf(AName);
  if (present < 0) return;
  NamesList->DeleteItem(present);
  ResizeNamesPanel();
}

// Shows the line at the cursor, then steps back. The cursor counts from 1, so after three sent
// lines repeated calls show 3, 2, 1 and then 3 again. The clamp keeps the index inside the
// history.
void TSe_InputBar::HistoryBack() {
  if (History.empty()) return;
  HistoryCursor = std::clamp<size_t>(HistoryCursor, 1, History.size());
  Editor->SetText(History[HistoryCursor - 1]);
  HistoryCursor = HistoryCursor <= 1 ? History.size() : HistoryCursor - 1;
}

// Moves first and shows afterwards, the reverse of HistoryBack. Straight after a send the cursor
// is on the newest line, so the first step wraps to the oldest.
void TSe_InputBar::HistoryForward() {
  if (History.empty()) return;
  HistoryCursor = HistoryCursor >= History.size() ? 1 : HistoryCursor + 1;
  Editor->SetText(History[HistoryCursor - 1]);
}

// Finds the icon under the mouse by its 16 by 16 screen box and appends its code to the end of the
// text, not at the caret. EmoticonTarget, kept up to date by Render, decides between the message
// and the mail memo.
void TSe_InputBar::EmoticonClick(int32_t X, int32_t Y) {
  if (!EmoticonPanel->Visible) return;
  for (size_t n = 0; n < Emoticons.size(); ++n) {
    const TRect rect = Emoticons[n]->GetScreenRect();
    if (X < rect.Left || X >= rect.Left + 16 || Y < rect.Top || Y >= rect.Top + 16) continue;
    // A code takes two bytes: with a maximum of 60, a length of 58 still fits one and 59 does not.
    if (Editor->MaxLength - 2 < Editor->TextLen) return;
    const std::string code(kEmoticonCodes[n]);
    if (EmoticonTarget == 2) {
      Editor->SetText(Editor->Text + code);
    } else if (EmoticonTarget == 1 && ChatNeighbours.TypeIntoMailMemo) {
      ChatNeighbours.TypeIntoMailMemo(code);
    }
    return;
  }
}

// Starts a slide that Draw carries out one step per call: in runs from 1 up to 8, out from 8 down
// to 1. A request for the side already reached is ignored.
void TSe_InputBar::SetFightButtons(uint8_t In) {
  if (In == SlideIn && SlideStep == 0) return;
  SlideIn = In;
  SlideStep = In != 0 ? 1 : 8;
}

// Only fills in the message field; the player still has to press Enter. Pending text is dropped so
// that the phrase is what gets sent. An empty phrase leaves the field as it was.
void TSe_InputBar::UseQuickPhrase(int Phrase) {
  if (Ask(ChatNeighbours.Muted, false)) {
    RefusalLine("被禁言中,無法輸入"_b5);
    return;
  }
  const std::string text = Ask(ChatNeighbours.QuickPhrase, std::string(), Phrase);
  if (text.empty()) return;
  Editor->SetText(text);
  PendingText.clear();
  PendingSet = false;
}

void TSe_InputBar::ShowSixthButton(uint8_t Flag) {
  if (Flag == SixthFlag) return;
  SixthFlag = Flag;
  SetPicture("main_input_1", 0, 575, 521, 25, false, 0, 0, 0, 0);
  SixthSlot->SetVisible(Flag != 0);
}

// Selecting channel 2 comes last and also clears the whisper target, which belonged to the scene
// being left.
void TSe_InputBar::ResetForScene() {
  StopMsgBlink();
  SixthSlot->SetVisible(false);
  Editor->Clear();
  NamesList->Clear();
  ResizeNamesPanel();
  NameEditor->Clear();
  SelectChannel(2);
}

// Key is a virtual-key code; for letters these equal the capital letters, whatever the Shift
// state.
bool TSe_InputBar::IsFightShortcut(uint16_t Key, TShiftState Shift) {
  if ((Shift & ssAlt) == 0) return false;
  return Key == 'A' || Key == 'C' || Key == 'D' || Key == 'H' || Key == 'R' || Key == 'S';
}

void TSe_InputBar::LeaveSpectating() {
  if (!IsWatching(g_Player)) return;
  SetFightChoice(3);
  if (FConnect) FConnect->SedMessage(11, 1, 0);
}

// Screen position of a slot, counted from 0, along a sine curve that starts fast and slows down.
// Step 1 has no swing, so slot 0 is at 800, off the right edge. At step 8, k is 69 and the swing
// 208, which puts slot 0 at 592 and slot 5 at 762.
int32_t TSe_InputBar::SlotLeft(int Slot, int Step) {
  const double k = std::nearbyint(128.0 * (Step - 1) / 13.0);
  const double swing =
      std::abs(std::nearbyint(210.0 * std::sin(2.0 * std::numbers::pi * k / 256.0)));
  return 800 + 34 * Slot - static_cast<int32_t>(swing);
}

void TSe_InputBar::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  // The whisper-name area is given in fixed screen coordinates, so it must be changed along with
  // the bar's position.
  if (X >= 70 && X < 156 && Y >= 576 && Y < 598) SelectChannel(3);
  const TPoint pos = GetScreenPos();
  if (X >= pos.X + 8 && X < pos.X + 30 && Y >= pos.Y + 1 && Y < pos.Y + 23 &&
      ChatNeighbours.ShowMailBox) {
    ChatNeighbours.ShowMailBox();
  }
}

void TSe_InputBar::Render(TSe_HInputDevice& Input) {
  const TPoint pos = GetScreenPos();
  const int32_t x = Input.MouseX;
  const int32_t y = Input.MouseY;
  const bool overButton = x >= pos.X + 28 && x < pos.X + 68 && y >= pos.Y && y < pos.Y + 21;
  // The popup area reaches down to the button's top edge, so the mouse can move from the button to
  // the rows without closing the popup.
  const bool overPopup =
      PopupFrame->Visible && x >= pos.X + 28 && x < pos.X + 68 && y >= pos.Y - 127 && y < pos.Y;
  // Both branches test the present visibility first, so the toggle fires once on entering and once
  // on leaving, not at each call.
  if (overButton && !PopupFrame->Visible) {
    ToggleChannelPopup();
  } else if (!overButton && !overPopup && PopupFrame->Visible) {
    ToggleChannelPopup();
  }
  if (Channel == 3 && NamesList->GetCount() > 0) {
    const bool overNames = x >= pos.X + 70 && x < pos.X + 156 && y >= pos.Y + 1 && y < pos.Y + 23;
    const TRect panel = NamesPanel->GetScreenRect();
    const bool overPanel = NamesPanel->Visible && x >= panel.Left && x < panel.Right &&
                           y >= panel.Top && y < panel.Bottom;
    NamesPanel->SetVisible(overNames || overPanel);
  }
  if (EmoticonPanel->Visible) {
    // The last focused field is remembered, and the value stays as it is when neither has the
    // focus, so a click on an icon can still find its target.
    if (InputDevice && InputDevice->FFocusedObject.get() == Editor) {
      EmoticonTarget = 2;
    } else if (ChatNeighbours.MailMemoFocused && ChatNeighbours.MailMemoFocused()) {
      EmoticonTarget = 1;
    }
  }
  ExitButton->SetVisible(IsWatching(g_Player));
  TSe_FixedForm::Render(Input);
}

void TSe_InputBar::Draw() {
  TSe_FixedForm::Draw();
  if (SlideStep >= 1 && SlideStep <= 8) {
    for (size_t i = 0; i < BattleSlots.size(); ++i) {
      BattleSlots[i]->SetVisible(true);
      // SlotLeft gives a screen position, while a child's Left is relative to the bar.
      BattleSlots[i]->Left = SlotLeft(static_cast<int>(i), SlideStep) - Left;
    }
    SlideStep =
        SlideIn != 0 ? static_cast<uint8_t>(SlideStep + 1) : static_cast<uint8_t>(SlideStep - 1);
    // Leaving the range 1..8 at either end stops the slide; 0 means at rest, and the slots keep
    // the position they had.
    if (SlideStep > 8 || SlideStep < 1) SlideStep = 0;
  }
  // The emoticon frame changes on each seventh draw, so its speed follows the frame rate, unlike
  // the mail blink below, which goes by the clock.
  if (++EmoticonDraws % 7 == 0) EmoticonFrame ^= 1;
  const TPoint pos = GetScreenPos();
  if (!CachePicDB) return;
  const uint32_t now = Now();
  if (Blinking) {
    if (platform::TickElapsed(now, BlinkTime) > kBlinkMs) {
      BlinkFrame ^= 1;
      BlinkTime = now;
    }
  } else {
    BlinkFrame = 0;
  }
  if (const int mail = CachePicDB->GetPicIndex("Anim_GotMailS_1"); mail >= 0) {
    CachePicDB->DrawPicRect(mail, pos.X + 4, pos.Y + 2, Bounds(0, 0, 23, 21), true);
    // The picture holds two frames one above the other, each 21 high. Frame 0 is drawn first as a
    // base, and the current frame goes over it.
    CachePicDB->DrawPicRect(mail, pos.X + 4, pos.Y + 2, Bounds(0, 21 * BlinkFrame, 23, 21), true);
  }
  if (const int icon = CachePicDB->GetPicIndex("btn_channel_" + std::to_string(Channel));
      icon >= 0) {
    CachePicDB->DrawPic(icon, pos.X + 6, pos.Y + 2, true);
  }
  DrawEditorEmoticons();
  DrawFightCounters();
}

// Draws only in a fight, once the fifth slot has been shown and the counter seam gives a value.
// The two counters are independent: the first depends on Kind being 1 or 2, the second on being
// nonzero, with Side choosing its place.
void TSe_InputBar::DrawFightCounters() {
  if (!IsFighting(g_Player) || !BattleSlots[4]->Visible || !ChatNeighbours.FightCounters) return;
  const auto counters = ChatNeighbours.FightCounters();
  if (!counters || !CachePicDB) return;
  TTextStyle style;
  style.LineHeight = 12;
  const auto drawPic = [](const char* name, int32_t x, int32_t y) {
    if (const int pic = CachePicDB->GetPicIndex(name); pic >= 0)
      CachePicDB->DrawPic(pic, x, y, true);
  };
  if (counters->Kind == 1 || counters->Kind == 2) {
    drawPic(counters->Kind == 1 ? "6008" : "6081", 700, 520);
    if (UIDisplay.BackSurface) {
      DrawText(*UIDisplay.BackSurface, 705, 535, std::to_string(counters->Value), style);
    }
  }
  if (counters->Second != 0) {
    const int32_t x = counters->Side == 0 ? 564 : 666;
    drawPic("6009", x, 520);
    if (UIDisplay.BackSurface) {
      DrawText(*UIDisplay.BackSurface, x + 5, 535, std::to_string(counters->Second), style);
    }
  }
}

// Paints animated icons over the two-byte codes in the message field; the text itself is
// unchanged. Codes inside a link stay as text.
void TSe_InputBar::DrawEditorEmoticons() {
  if (!CachePicDB || !Editor->Visible) return;
  const std::string& text = Editor->Text;
  const auto links = Editor->FindLinks();
  const auto inLink = [&links](size_t at) {
    return std::any_of(links.begin(), links.end(),
                       [at](const auto& link) { return at >= link.first && at < link.second; });
  };
  const TPoint pos = GetScreenPos();
  // Index of the first visible byte when the text is scrolled. With CaretPos 50 and CaretCol 40 it
  // is 10, so a code at byte 12 is in column 2 and is drawn 16 pixels in, at 8 pixels per byte.
  const int64_t first = std::max<int64_t>(int64_t{Editor->CaretPos} - Editor->CaretCol, 0);
  for (size_t at = static_cast<size_t>(first); at < text.size();) {
    const int64_t column = static_cast<int64_t>(at) - first;
    if (8 * column >= Editor->Width) break;
    // A high byte starts a two-byte Big5 character. Both bytes are skipped, because the second may
    // look like the start of an emoticon code.
    if (static_cast<uint8_t>(text[at]) >= 0x80) {
      at += 2;
      continue;
    }
    // MatchEmoticonCode takes a position counted from 1, hence the +1, and 0 means that no code
    // starts there.
    const int32_t number = MatchEmoticonCode(text, static_cast<int32_t>(at) + 1);
    if (number == 0 || inLink(at)) {
      ++at;
      continue;
    }
    const int picture = CachePicDB->GetPicIndex("icon_expre_" + std::to_string(number));
    if (picture >= 0) {
      CachePicDB->DrawPicRect(picture, pos.X + 157 + static_cast<int32_t>(8 * column), pos.Y + 2,
                              Bounds(0, 16 * EmoticonFrame, 16, 16), true);
    }
    at += 2;
  }
}
