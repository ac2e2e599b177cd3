// The notice board messages (major 82) and the members' on-line states (39/61) through the
// dispatcher as the program installs them, with the six board windows, the mail composer
// and an organisation of a few members. Input: repeated [selector][length][bytes]: the
// selector picks major 82 (even) or 39 with sub-code 61 put first (odd); the bytes follow the
// major byte. After each message the rows' names and titles stay within their sizes and
// every row poster maps to an entry of the member table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "guild/CY_Organ.h"
#include "social/MailForms.h"
#include "social/NoticeBoards.h"

namespace {

constexpr int32_t kOwnId = 500001;

void CheckBoard(const TNoticeBoardForm& board) {
  for (const TNoticeRow& row : board.Rows) {
    if (row.PosterName.size() > kBoardNameBytes) __builtin_trap();
    if (row.Title.size() > kBoardTitleBytes) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TPlayer player;
  player.Id = kOwnId;
  g_Player = &player;
  TCY_OrganManage organ;
  organ.OrgMemberCount = 7;
  organ.OrgMemberList[1].PlayerId = kOwnId;
  organ.OrgMemberList[6].PlayerId = 600001;
  organ.OrgMemberList[7].PlayerId = 600002;
  CY_OrganManage = &organ;
  TSe_SendMailForm composer;
  composer.InGame = [] { return true; };
  composer.PlaySound = [](const std::string&) {};
  MailComposer = &composer;
  TSendNoticeForm post;
  TReadNoticeForm reader;
  TNoticeBoardForm board;
  TOrgNoticeForm orgBoard;
  TOrgSendNoticeForm orgPost;
  TOrgReadNoticeForm orgReader;
  SendNoticeForm = &post;
  ReadNoticeForm = &reader;
  NoticeBoardForm = &board;
  OrgNoticeForm = &orgBoard;
  OrgSendNoticeForm = &orgPost;
  OrgReadNoticeForm = &orgReader;
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          if (selector % 2 == 0) {
                            rig.connect.RevMessage(kBoardMajor, bytes);
                          } else {
                            rig.connect.RevMessage(39, std::string(1, '\x3D') + std::string(bytes));
                          }
                          CheckBoard(board);
                          CheckBoard(orgBoard);
                          for (const uint8_t member : orgBoard.RowMember)
                            if (member > kOrgMemberEntries) __builtin_trap();
                          // The pages a player can then ask stay requests the server can read.
                          switch (selector / 2 % 4) {
                            case 1:
                              board.NextPage();
                              orgBoard.NextPage();
                              break;
                            case 2:
                              board.SelectAndOpen(1 + selector % kBoardRows);
                              orgBoard.SelectAndOpen(1 + selector % kOrgBoardRows);
                              break;
                            case 3:
                              reader.ReplyByMail();
                              composer.SetText("x");
                              composer.SendClick();
                              break;
                            default:
                              break;
                          }
                        });
  SendNoticeForm = nullptr;
  ReadNoticeForm = nullptr;
  NoticeBoardForm = nullptr;
  OrgNoticeForm = nullptr;
  OrgSendNoticeForm = nullptr;
  OrgReadNoticeForm = nullptr;
  MailComposer = nullptr;
  CY_OrganManage = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
