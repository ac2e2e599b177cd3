#include "shell/DZ_SessionMessages.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameStatus.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"

namespace {

constexpr uint8_t kSessionMajor = 0;
constexpr uint8_t kStatusMajor = 54;

// The number of a reason without a text of its own.
constexpr uint8_t kLostConnection = 255;
constexpr uint8_t kVersionMismatch = 17;
constexpr uint8_t kLastReason = 82;
constexpr std::string_view kLostConnectionText = "與Server連線中斷"_b5;

// Texts of reasons 1..82; reason 39 has none.
constexpr std::string_view kReasonTexts[kLastReason + 1] = {
    {},
    "封包資料太多斷線"_b5,
    "抽問答錯三次斷線"_b5,
    "密碼錯誤"_b5,
    "被Server踢下線"_b5,
    "發現違規的事件斷線1"_b5,
    "發現違規的事件斷線2"_b5,
    "查不到事件可做,斷線"_b5,
    "無法預期的觸發,斷線"_b5,
    "事件表檔版本不符"_b5,
    "因查表錯誤斷線"_b5,
    "走到障礙點斷線"_b5,
    "按下地雷不合法"_b5,
    "因連送協定斷線"_b5,
    "因超距離的移動而斷線"_b5,
    "刪除成功,請重新開始"_b5,
    "因登入IP不合法而斷線"_b5,
    "版本不符,請更新檔案"_b5,
    "修改資料斷線"_b5,
    "重覆登入斷線"_b5,
    "伺服器異常斷線"_b5,
    "Save檔案資訊異常斷線"_b5,
    "封包格式不符斷線"_b5,
    "改名斷線"_b5,
    "密碼長度太短斷線"_b5,
    "名字重複斷線(暫用)"_b5,
    "事件違規的觸發斷線"_b5,
    "登入錯誤斷線"_b5,
    "防衛斷線"_b5,
    "資料累積太多"_b5,
    "鎖帳號斷線"_b5,
    "登入ID尚未開放斷線"_b5,
    "跨場景戰鬥"_b5,
    "場景與標記不符斷線"_b5,
    "跨伺服器重複登入"_b5,
    "連送登入協定"_b5,
    "ID範圍不符"_b5,
    "不同場景斷線"_b5,
    "目的場景不符斷線"_b5,
    {},
    "修改合成封包斷線"_b5,
    "請於登入後儲值"_b5,
    "修改戰鬥封包"_b5,
    "玩家戰鬥型態錯誤0"_b5,
    "觸發事件與場景不合"_b5,
    "帳號因違規被停權"_b5,
    "北斗星君問答作弊"_b5,
    "戰鬥未結束事件先結束"_b5,
    "非法使用召喚特技"_b5,
    "未滿18者於宵禁進入"_b5,
    "登入比賽專屬Server"_b5,
    "無法登入比賽專屬Server"_b5,
    "無法登入比賽專屬Server"_b5,
    "登入未開放的Server"_b5,
    "離開鬥陣擂台"_b5,
    "航海大地圖未使用交通工具"_b5,
    "密碼長度太長斷線"_b5,
    "暗. 密碼相同斷線"_b5,
    "於11月18日開放封測"_b5,
    "被RelaySer踢下線"_b5,
    "與Server連線中斷"_b5,
    "Server忙碌中斷"_b5,
    "密碼字元不合法斷線"_b5,
    "小遊戲不符合斷線"_b5,
    "使用不合法程式"_b5,
    "資料檔版本不符"_b5,
    "IP zone不合法"_b5,
    "使用外掛斷線"_b5,
    "IP Role不合法"_b5,
    "使用非戰鬥中協定,斷線"_b5,
    "安全保護機制斷線"_b5,
    "不合法的交通工具"_b5,
    "物品資料錯亂斷線"_b5,
    "系統清除副本場景"_b5,
    "連結zu斷線"_b5,
    "單一IP連線數已達上限"_b5,
    "發現違規的事件斷線"_b5,
    "連續登入10次錯誤"_b5,
    "IP已鎖定"_b5,
    "分流人數已滿請稍候"_b5,
    "帳號已鎖定"_b5,
    "請稍後再重新登入"_b5,
    "登入錯誤斷線"_b5,
};

// Reasons whose notice carries the text; the others show only the number.
constexpr std::initializer_list<uint8_t> kFullTextReasons = {
    3,  15, 17, 19, 31, 41, 45, 51, 53, 54, 58, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 73, 75, 76, 77, 78, 79, 80, 81, 82, 255};
// Reasons after which the player may go back to the login screens.
constexpr std::initializer_list<uint8_t> kBackReasons = {
    2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 19, 25, 37, 38, 41, 43,
    44, 47, 48, 50, 51, 53, 54, 55, 58, 59, 60, 61, 62, 70, 72, 73, 75, 81, 82};

// Players 5..16 are shown every reason in full.
constexpr int32_t kFirstFullTextPlayer = 5;
constexpr int32_t kLastFullTextPlayer = 16;

// Below this size the dialogue table belongs to a release whose update files are stale.
constexpr std::uintmax_t kCurrentTalkDataSize = 830500;

bool Listed(std::initializer_list<uint8_t> list, uint8_t number) {
  return std::find(list.begin(), list.end(), number) != list.end();
}

// A version mismatch with an old dialogue table drops the half-done update files, so that
// the updater starts afresh. Every failure is ignored.
void DropStaleUpdateFiles() {
  std::error_code ignored;
  const platform::ResolvedPath talk = platform::ResolvePath("Data\\Talk.Dat");
  if (!talk.found()) return;
  const std::uintmax_t size = std::filesystem::file_size(talk.path, ignored);
  if (ignored || size >= kCurrentTalkDataSize) return;
  for (const char* name : {"update3.dat", "update2.dat"}) {
    // Never through a link, and files only: nothing else of the program folder goes.
    const platform::ResolvedPath file = platform::ResolvePath(name, platform::PathAccess::kWrite);
    if (file.found() && std::filesystem::is_regular_file(file.path, ignored)) {
      std::filesystem::remove(file.path, ignored);
    }
  }
}

void RevDisconnect(const TMessageContext& context, const TByteField& fields) {
  // The notice answers a login too: no time-out comes after it.
  ClearLoginWait();
  const TDisconnectNotice notice = DisconnectNotice(fields.Value, PlayerLogin().CharacterId);
  context.Ctrl().DisconnectText = notice.Text;
  if (notice.Number == kVersionMismatch) DropStaleUpdateFiles();
  const TTransportHooks& hooks = context.Transport().Hooks;
  if (hooks.SetClosingButtons) hooks.SetClosingButtons(notice.Buttons);
  if (FlowNeighbours.ClearPendingRequest) FlowNeighbours.ClearPendingRequest();
  if (hooks.ShowClosingPrompt) hooks.ShowClosingPrompt(notice.Text, false);
  // Sent only while the session is still open.
  context.Connect().SedMessage(kSessionMajor, 0, 0);
  if (hooks.StartTransition) hooks.StartTransition(1);
}

}  // namespace

TDisconnectNotice DisconnectNotice(uint8_t reason, int32_t playerId) {
  TDisconnectNotice notice;
  const bool known = reason >= 1 && reason <= kLastReason && !kReasonTexts[reason].empty();
  notice.Number = known ? reason : kLostConnection;
  const std::string_view text = known ? kReasonTexts[reason] : kLostConnectionText;
  const std::string number = std::to_string(notice.Number);
  const bool fullText = (playerId >= kFirstFullTextPlayer && playerId <= kLastFullTextPlayer) ||
                        Listed(kFullTextReasons, notice.Number);
  notice.Text = fullText ? number + ":" + std::string(text) : std::string("斷線:"_b5) + number;
  using B = TButtonShow;
  if (Listed(kBackReasons, notice.Number)) {
    notice.Buttons = {B::kShow, B::kHide, B::kShow, B::kKeep};
  } else if (notice.Number == kVersionMismatch) {
    notice.Buttons = {B::kHide, B::kShow, B::kShow, B::kHide};
  } else {
    notice.Buttons = {B::kHide, B::kHide, B::kHide, B::kShow};
  }
  return notice;
}

void InstallSessionMessages(TFConnect& connect) {
  // The session-open request is the major byte alone, whatever the sub-code.
  connect.RegisterMajorBuilder(kSessionMajor,
                               [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterMajorHandler(kSessionMajor, Decoded<TByteField>(RevDisconnect));
  // The leave request 23/54 of the close question: no fields.
  connect.RegisterBuilder(23, 54, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(
      kLoginMajor, 9,
      Decoded<TServerInfo>([](const TMessageContext& context, const TServerInfo& info) {
        context.Transport().ServerAnswered();
        RevServerInfo(info, context.Ctrl());
      }));
  connect.RegisterHandler(kLoginMajor, 11, [](const TMessageContext& context, TMessageView&) {
    context.Ctrl().EnterGame();
  });
  // Entries read before a cut stay: the table is applied as it is read.
  connect.RegisterHandler(kLoginMajor, 12, [](const TMessageContext& context, TMessageView& rest) {
    context.Ctrl().ReadAccountRanges(rest);
  });
  // Records from position 1, no sub-code; a trailing part record is dropped.
  connect.RegisterMajorHandler(kStatusMajor, [](const TMessageContext&, TMessageView& message) {
    ApplyStatusRecords(message.Rest(1));
  });
}
