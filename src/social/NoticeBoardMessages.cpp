/*
 * Ties the notice boards to the connection: builders write the fields of each outgoing request,
 * and handlers decode each incoming message and pass it to the windows. The windows send only a
 * sub-code, so a builder reads what it writes from the windows' public members. Most handlers name
 * a field struct whose Read takes the message apart before the lambda touches a window. Outgoing
 * and incoming sub-codes are numbered apart: 82/1 going out posts a notice, 82/1 coming in brings
 * a page of rows.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "guild/CY_Organ.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "social/MailForms.h"
#include "social/NoticeBoards.h"
#include "social/OrgPages.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"

// Named: the folder's unity batches put several message files into one unit.
namespace board_wire {

constexpr int32_t kRemovedNoticeMs = 2500;

// Marks the message short: a handler reading it changes nothing.
void CutShort(TMessageView& m) {
  // The position is put beyond the end so that the read after it fails, whatever was left unread.
  m.Seek(m.size() + 1);
  m.ReadByte();
}

struct TPagingFields {
  int32_t Total = 0;
  uint8_t Page = 0;
  void Read(TMessageView& m) {
    Total = m.ReadLong();
    Page = m.ReadByte();
  }
};

// The rows end at the message's end or at a length it cannot hold: never short.
struct TRowFields {
  std::vector<TNoticeRowRecord> Records;
  void Read(TMessageView& m) { Records = DecodeNoticeRows(m.ReadRest()); }
};

struct TTextFields {
  TBoardNoticeText Notice;
  void Read(TMessageView& m) {
    // DecodeNoticeText works on a plain byte view, so its failure has to be carried back to the
    // message here; otherwise the handler would show an empty notice.
    if (!DecodeNoticeText(m.ReadRest(), Notice)) CutShort(m);
  }
};

struct TRemovedFields {
  std::string Name;
  std::string Title;
  void Read(TMessageView& m) {
    for (std::string* out : {&Name, &Title}) {
      const int32_t n = m.ReadLong();
      // A negative length is refused before the cast, which would turn -1 into the largest size_t.
      if (n < 0) return CutShort(m);
      // A length past the end marks the view short.
      *out = std::string(m.ReadBytes(static_cast<size_t>(n)));
    }
  }
};

template <typename Fields, typename Apply>
void On(TFConnect& connect, uint8_t sub, Apply apply) {
  connect.RegisterHandler(
      kBoardMajor, sub,
      Decoded<Fields>([apply](const TMessageContext&, const Fields& f) { apply(f); }));
}

void Notice(TFConnect& connect, uint8_t sub, std::string text) {
  On<TNoFields>(connect, sub,
                [text = std::move(text)](const TNoFields&) { SystemNotice(text, kBoardNoticeMs); });
}

// The chosen notice of a board: id, shown page, stamp.
void WriteChosen(TMessageWriter& m, const TNoticeBoardForm& board) {
  // SelectAndOpen sets the id and the stamp together, so both belong to one row. CurrentPage is
  // the page shown, while the page requests send RequestedPage.
  m.Long(board.SelectedNoticeId).Long(board.CurrentPage).Double(board.SelectedDate);
}

void InstallBuilders(TFConnect& connect) {
  connect.RegisterBuilder(kBoardMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!SendNoticeForm || SendNoticeForm->RequestText.empty()) return false;
    m.Bytes(SendNoticeForm->RequestText).Byte(SendNoticeForm->BoardKind);
    return true;
  });
  connect.RegisterBuilder(kBoardMajor, 7, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!OrgSendNoticeForm || !OrgNoticeForm || OrgSendNoticeForm->RequestText.empty())
      return false;
    m.Bytes(OrgSendNoticeForm->RequestText).Byte(OrgNoticeForm->BoardKind);
    return true;
  });
  const auto page = [](TNoticeBoardForm* const& board) {
    // The pointer is held by reference, so the window is looked up at each send. A copy would keep
    // the value from installation time, which is null if the window is made later.
    return [&board](TMessageWriter& m, uint8_t, int32_t) {
      if (!board) return false;
      m.Byte(board->RequestedPage).Byte(board->BoardKind);
      return true;
    };
  };
  connect.RegisterBuilder(kBoardMajor, 2, page(NoticeBoardForm));
  const auto open = [](TNoticeBoardForm* const& board) {
    return [&board](TMessageWriter& m, uint8_t, int32_t) {
      if (!board) return false;
      WriteChosen(m, *board);
      m.Byte(board->BoardKind);
      return true;
    };
  };
  connect.RegisterBuilder(kBoardMajor, 3, open(NoticeBoardForm));
  // A delete names the notice chosen on the board, but takes the board kind from the reader, so
  // both windows must exist.
  connect.RegisterBuilder(kBoardMajor, 4, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!NoticeBoardForm || !ReadNoticeForm) return false;
    WriteChosen(m, *NoticeBoardForm);
    m.Byte(ReadNoticeForm->BoardKind);
    return true;
  });
  const auto kind = [](TNoticeBoardForm* const& board) {
    return [&board](TMessageWriter& m, uint8_t, int32_t) {
      if (!board) return false;
      m.Byte(board->BoardKind);
      return true;
    };
  };
  connect.RegisterBuilder(kBoardMajor, 5, kind(NoticeBoardForm));
  // The answer to a notice by mail. ReplyByMail has put the poster's name in ReplyName before the
  // composer opens, and the text is taken from the composer.
  connect.RegisterBuilder(kBoardMajor, 6, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player || !ReadNoticeForm || !MailComposer) return false;
    m.Long(g_Player->Id)
        .String(CutBig5(ReadNoticeForm->ReplyName, kBoardNameBytes))
        .Bytes(MailComposer->Text());
    return true;
  });
  // OrgNoticeForm points to a derived class, so passing it to page, open or kind would bind a
  // converted temporary pointer and leave the stored reference dangling. The organisation's
  // builders read the global directly instead.
  connect.RegisterBuilder(kBoardMajor, 8, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!OrgNoticeForm) return false;
    m.Byte(OrgNoticeForm->RequestedPage).Byte(OrgNoticeForm->BoardKind);
    return true;
  });
  connect.RegisterBuilder(kBoardMajor, 9, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!OrgNoticeForm) return false;
    WriteChosen(m, *OrgNoticeForm);
    m.Byte(OrgNoticeForm->BoardKind);
    return true;
  });
  connect.RegisterBuilder(kBoardMajor, 10, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!OrgNoticeForm) return false;
    WriteChosen(m, *OrgNoticeForm);
    m.Byte(OrgNoticeForm->BoardKind);
    return true;
  });
  connect.RegisterBuilder(kBoardMajor, 11, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!OrgNoticeForm) return false;
    m.Byte(OrgNoticeForm->BoardKind);
    return true;
  });
}

void InstallPublicHandlers(TFConnect& connect) {
  On<TRowFields>(connect, 1, [](const TRowFields& f) {
    if (NoticeBoardForm) NoticeBoardForm->FillRows(f.Records);
  });
  On<TTextFields>(connect, 2, [](const TTextFields& f) {
    if (!NoticeBoardForm || !ReadNoticeForm) return;
    // The text goes in before Show, which compares PosterId with the player's id to choose the
    // buttons.
    NoticeBoardForm->ShowNoticeText(f.Notice);
    ReadNoticeForm->BoardKind = kPublicBoard;
    ReadNoticeForm->Show();
  });
  On<TPagingFields>(connect, 3, [](const TPagingFields& f) {
    if (!NoticeBoardForm) return;
    // SetPaging also moves to the page in the message, so the return must come after it and only
    // the page count is kept. With page 4 in the message and PreviousPage 3, the board ends on
    // page 3.
    NoticeBoardForm->SetPaging(f.Total, f.Page);
    NoticeBoardForm->ReturnToPreviousPage();
  });
  On<TPagingFields>(connect, 4, [](const TPagingFields& f) {
    if (NoticeBoardForm) NoticeBoardForm->SetPaging(f.Total, f.Page);
  });
  Notice(connect, 5, "超過三筆留言，無法新增訊息"_b5);
  Notice(connect, 6, "留言版空間已滿，無法新增訊息"_b5);
  Notice(connect, 7, "查無此筆資料，請更新後再行查詢"_b5);
  On<TByteField>(connect, 8, [](const TByteField& f) {
    // Opens the post window that AddNewClick leaves closed. A kind other than 1 selects the
    // organisation's window.
    TSendNoticeForm* post = f.Value == kPublicBoard ? SendNoticeForm : OrgSendNoticeForm;
    if (post) post->Show();
  });
  On<TNoFields>(connect, 9, [](const TNoFields&) {
    if (!NoticeBoardForm) return;
    NoticeBoardForm->BoardKind = kPublicBoard;
    // Show clears the rows and asks for page 1 itself, so this message needs to bring no rows.
    NoticeBoardForm->Show();
  });
  Notice(connect, 10, "禁言中不可使用"_b5);
}

void InstallOrgHandlers(TFConnect& connect) {
  On<TRowFields>(connect, 11, [](const TRowFields& f) {
    if (!OrgNoticeForm) return;
    OrgNoticeForm->FillRows(f.Records);
    OrgNoticeForm->MapRowsToMembers();
  });
  On<TTextFields>(connect, 12, [](const TTextFields& f) {
    if (!OrgNoticeForm || !OrgReadNoticeForm) return;
    OrgNoticeForm->ShowNoticeText(f.Notice);
    OrgReadNoticeForm->Show();
  });
  On<TPagingFields>(connect, 13, [](const TPagingFields& f) {
    if (!OrgNoticeForm) return;
    // The rows are cleared before the mapping, so RowMember ends as zeros and no member of the old
    // page stays beside an empty row.
    OrgNoticeForm->ClearRows();
    OrgNoticeForm->SetPaging(f.Total, f.Page);
    OrgNoticeForm->ReturnToPreviousPage();
    OrgNoticeForm->MapRowsToMembers();
  });
  On<TPagingFields>(connect, 14, [](const TPagingFields& f) {
    if (OrgNoticeForm) OrgNoticeForm->SetPaging(f.Total, f.Page);
  });
  On<TRemovedFields>(connect, 15, [](const TRemovedFields& f) {
    SystemNotice(RemovedNoticeLine(f.Name, f.Title), kRemovedNoticeMs);
  });
  Notice(connect, 16, "無刪除此信件之權限"_b5);
}

}  // namespace board_wire

void InstallNoticeBoardMessages(TFConnect& connect) {
  board_wire::InstallBuilders(connect);
  board_wire::InstallPublicHandlers(connect);
  board_wire::InstallOrgHandlers(connect);
  // The members' on-line states: five-byte records to the end of the message.
  connect.RegisterHandler(kOrganMajor, kOrgMemberStatesSub,
                          [](const TMessageContext&, TMessageView& m) {
                            const std::string_view records = m.ReadRest();
                            // Fewer than five bytes cannot hold one record, so the members' states
                            // are left as they are.
                            if (records.size() < 5) return;
                            RevOrgMemberStates(records);
                          });
}
