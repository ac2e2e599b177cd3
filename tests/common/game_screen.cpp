/*
 * Feeds hex messages to a connection and reads back what the notice box and chat window hold. The
 * fixture part routes system notices to the box and records sent requests as hex, so a test can
 * compare both directions as text.
 */
#include "common/game_screen.h"

namespace testing_support {

TDispatch DispatchHex(TFConnect& connect, std::string_view hex) {
  const std::string bytes = HexBytes(hex);
  if (bytes.empty()) {
    ADD_FAILURE() << "a message needs at least its major byte";
    return TDispatch::kIgnored;
  }
  // The first byte becomes the major and the rest the body, so "17 02 0A00" goes out as 0x17 with
  // 02 0A 00.
  return connect.RevMessage(static_cast<uint8_t>(bytes[0]), std::string_view(bytes).substr(1));
}

TDispatch DispatchHex(TFConnect& connect, uint8_t major, std::string_view hex) {
  return connect.RevMessage(major, HexBytes(hex));
}

void PrintTo(const TNoticeShown& notice, std::ostream* os) {
  *os << "{" << ToHex(notice.Text) << ", " << notice.Ms << "}";
}

std::vector<TNoticeShown> NoticesShown(const TRe_TalkMsgFormPlus_1& box) {
  std::vector<TNoticeShown> held;
  // Lines are numbered from 1 to LineCount, the newest last, which is why LastNotice reads at
  // LineCount itself.
  for (int i = 1; i <= box.LineCount; ++i) {
    const auto& line = box.NoticeLines[static_cast<size_t>(i)];
    held.push_back({line.Text, line.DurationMs});
  }
  return held;
}

std::vector<std::string> NoticeTexts(const TRe_TalkMsgFormPlus_1& box) {
  std::vector<std::string> held;
  for (const TNoticeShown& notice : NoticesShown(box)) held.push_back(notice.Text);
  return held;
}

TNoticeShown LastNotice(const TRe_TalkMsgFormPlus_1& box) {
  if (box.LineCount == 0) return {};
  const auto& line = box.NoticeLines[box.LineCount];
  return {line.Text, line.DurationMs};
}

std::string LastChatLine(const TTalkMsgForm& chat) {
  return chat.List->Items.empty() ? std::string() : chat.List->Items.back();
}

TNoticeNeighbours GameScreenTest::SystemNoticesToTheBox() {
  TNoticeNeighbours entries;
  entries.System = [](const std::string& text, int32_t ms) { ShowSystemNotice(text, ms); };
  entries.HideSystem = [] {
    // The box is looked up when the call comes, so it may be null by then.
    if (Re_TalkMsgFormPlus_1 != nullptr) Re_TalkMsgFormPlus_1->Hide();
  };
  return entries;
}

GameScreenTest::GameScreenTest() {
  connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
  // As the loader makes it: a notice leaves the other windows drawn and pressable.
  notices.SetModal(false);
}

}  // namespace testing_support
