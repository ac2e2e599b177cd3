/*
 * Translates between the marriage messages and the windows. Outgoing builders write their fields
 * from the player, the windows or the variant argument, and return false when what they need is
 * absent. Incoming messages are decoded into a field struct first, and a lambda then passes that
 * struct to the application window, the hidden receiver, the divorce window or the card. The two
 * directions number their messages separately: an outgoing 6 carries a mail, an incoming 6 the
 * spouse's status. InstallMarriageMessages registers both sides.
 */
#include <array>
#include <cstdint>
#include <string>

#include "characters/DZ_Player.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/HandlerNeeds.h"
#include "social/LoveFlower.h"
#include "social/MailForms.h"
#include "social/Marriage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr int32_t kSceneNoticeMs = 2000;

// `count` bytes at the cursor when the message holds them; otherwise the view is marked
// short (nothing is read past the end, and a count the message cannot hold is not taken).
std::string ReadCounted(TMessageView& m, int64_t count) {
  const size_t cursor = m.cursor();
  // Positions count from 1, so with size 10 and the cursor at 4 the bytes 4 to 10 remain, which is
  // 7; a count of 8 is refused. The outer test keeps the unsigned subtraction from wrapping once
  // the cursor is past the end.
  const size_t left = m.size() + 1 > cursor ? m.size() + 1 - cursor : 0;
  if (count < 0 || static_cast<uint64_t>(count) > left) {
    // One past the last byte there is nothing to read, and that failed read is what marks the
    // view. The empty string alone could not be told from an honest count of 0.
    m.Seek(m.size() + 1);
    m.ReadByte();
    return {};
  }
  return std::string(m.ReadBytes(static_cast<size_t>(count)));
}

struct TSpouseEquipFields {
  uint8_t TakenOff = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    TakenOff = m.ReadByte();
    // Four bytes between the flag and the item are passed over unused; dropping the skip would
    // read the item from the wrong place.
    m.Skip(4);
    ItemId = m.ReadWord();
  }
};

struct TSpouseNicknameFields {
  std::string Text;
  void Read(TMessageView& m) {
    m.Skip(4);
    const uint8_t n = m.ReadByte();
    Text = ReadCounted(m, n);
  }
};

// Unlike the nickname message, the count comes first here, with no four bytes to skip.
struct TSpouseOrgNameFields {
  std::string Text;
  void Read(TMessageView& m) {
    const uint8_t n = m.ReadByte();
    Text = ReadCounted(m, n);
  }
};

struct TSpouseStatsFields {
  std::array<uint16_t, 5> Stats{};
  void Read(TMessageView& m) {
    for (uint16_t& stat : Stats) stat = m.ReadWord();
  }
};

struct TSpouseLocationFields {
  std::string Text;
  uint16_t SceneId = 0;
  void Read(TMessageView& m) {
    m.Skip(4);
    // This count is a signed long where the nickname's is one byte, so it can arrive negative;
    // ReadCounted refuses that.
    const int32_t n = m.ReadLong();
    Text = ReadCounted(m, n);
    SceneId = m.ReadWord();
  }
};

struct TCeremonyFields {
  uint8_t Step = 0;
  bool Named = false;
  int32_t Groom = 0;
  int32_t Bride = 0;
  void Read(TMessageView& m) {
    Step = m.ReadByte();
    // Size counts the sub-code and the step, so 2 means no couple was sent. Named stays false
    // then, which tells absent ids from ids that are 0.
    if (m.size() <= 2) return;
    Named = true;
    Groom = m.ReadLong();
    Bride = m.ReadLong();
  }
};

struct TDivorceRequestFields {
  int32_t Id = 0;
  uint8_t Asked = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Asked = m.ReadByte();
  }
};

// Registers a handler under major 45 whose apply sees just the decoded fields. A handler that
// needs the message context, such as the flower result, has to call RegisterHandler itself.
template <typename Fields, typename Apply>
void On(TFConnect& connect, uint8_t sub, Apply apply) {
  connect.RegisterHandler(
      kMarryMajor, sub,
      Decoded<Fields>([apply](const TMessageContext&, const Fields& f) { apply(f); }));
}

void SceneNotice(TFConnect& connect, uint8_t sub, std::string text, bool chat) {
  // The text is moved into the lambda, so the handler owns it for as long as it stays registered.
  On<TNoFields>(connect, sub, [text = std::move(text), chat](const TNoFields&) {
    SystemNotice(text, kSceneNoticeMs);
    if (chat) MarryChatLine(text);
  });
}

bool Married() {
  return g_Player && g_Player->SpouseId != 0;
}

void InstallMarriageBuilders(TFConnect& connect) {
  connect.RegisterBuilder(kMarryMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    // The proposal's kept id; nothing in this client picks one yet.
    if (!MarrySubForm || MarrySubForm->ProposalId == 0) return false;
    m.Long(MarrySubForm->ProposalId);
    return true;
  });
  connect.RegisterBuilder(kMarryMajor, 2, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kMarryMajor, 4, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kMarryMajor, 6, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!MailComposer || !g_Player) return false;
    // The text is written last, as plain bytes after the player's id and the name field.
    m.Long(g_Player->Id).String(MailComposer->NameField).Bytes(MailComposer->Text());
    return true;
  });
  connect.RegisterBuilder(kMarryMajor, 8, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!Married()) return false;
    m.Long(g_Player->Id);
    return true;
  });
  connect.RegisterBuilder(kMarryMajor, 9, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (!Married()) return false;
    m.Byte(static_cast<uint8_t>(variant != 0 ? 1 : 0));
    return true;
  });
  connect.RegisterBuilder(kMarryMajor, 11, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (!MarryApplication) return false;
    // Both ids come from the window's figures, so the answer names the couple the window holds.
    // The last byte comes from the variant, reduced to 0 or 1: a variant of 5 goes out as 1.
    // Messages 9 and 12 treat it the same way.
    m.Long(MarryApplication->PlayerFigure.Id)
        .Long(MarryApplication->PartnerFigure.Id)
        .Byte(static_cast<uint8_t>(variant != 0 ? 1 : 0));
    return true;
  });
  connect.RegisterBuilder(kMarryMajor, 12, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (!MarryDivorce) return false;
    m.Long(MarryDivorce->PlayerFigure.Id)
        .Long(MarryDivorce->PartnerFigure.Id)
        .Byte(static_cast<uint8_t>(variant != 0 ? 1 : 0));
    return true;
  });
  connect.RegisterBuilder(kFlowerMajor, kFlowerRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    // An empty body is refused before anything is written.
    if (!EnterMsgForm || EnterMsgForm->Body.empty()) return false;
    m.Bytes(EnterMsgForm->Body);
    return true;
  });
}

void InstallApplicationHandlers(TFConnect& connect) {
  On<TLongField>(connect, 1, [](const TLongField& f) {
    if (MarryApplication) MarryApplication->RevApplication(f.Value);
  });
  On<TLongField>(connect, 2, [](const TLongField& f) {
    if (MarrySubForm) MarrySubForm->RevAgree(f.Value);
  });
  On<TLongField>(connect, 11, [](const TLongField& f) {
    if (MarrySubForm) MarrySubForm->RevRefuse(f.Value);
  });
  On<TByteField>(connect, 12, [](const TByteField& f) {
    if (g_Player) g_Player->DoAction(f.Value, kNoFrame, kNoFrame);
  });
  On<TLongField>(connect, 17, [](const TLongField& f) {
    if (MarrySubForm) MarrySubForm->RevSecondRefuse(f.Value);
  });
  On<TByteField>(connect, 19, [](const TByteField& f) {
    if (MarrySubForm) MarrySubForm->RevWaitNotice(f.Value);
  });
  On<TMarryNotice>(connect, 20, [](const TMarryNotice& f) {
    if (!MarryApplication) return;
    // The window is hidden whatever the code was, and only after RevNotice has handled it.
    MarryApplication->RevNotice(f);
    MarryApplication->Hide();
  });
  On<TCeremonyFields>(connect, 21, [](const TCeremonyFields& f) {
    if (MarryApplication) MarryApplication->RevCeremonyStep(f.Step, f.Named, f.Groom, f.Bride);
  });
  On<TByteField>(connect, 22, [](const TByteField& f) {
    // Any nonzero byte is stored as 1. Entering a scene puts the flag back to 0.
    if (g_Player) g_Player->WalkReportOff = f.Value != 0 ? 1 : 0;
  });
  SceneNotice(connect, 26, "此場景不可組隊"_b5, false);
  SceneNotice(connect, 27, "只能屋主及屋主配偶才可進入"_b5, false);
  SceneNotice(connect, 28, "此場景不可丟棄"_b5, false);
  // Of these four notices only the furniture one, 29, is also written to the chat.
  SceneNotice(connect, 29, "傢俱數已滿請預留空間以利維護後補發"_b5, true);
}

void InstallDivorceHandlers(TFConnect& connect) {
  On<TLongField>(connect, 16, [](const TLongField& f) {
    if (MarrySubForm) MarrySubForm->RevDivorceQuestion(f.Value);
  });
  On<TNoFields>(connect, 18, [](const TNoFields&) {
    if (MarrySubForm) MarrySubForm->RevBothAgreeDivorce();
  });
  On<TDivorceRequestFields>(connect, 23, [](const TDivorceRequestFields& f) {
    if (MarryDivorce) MarryDivorce->RevDivorceRequest(f.Id, f.Asked);
  });
  On<TByteField>(connect, 24, [](const TByteField& f) {
    if (!MarryDivorce) return;
    MarryDivorce->RevDivorceNotice(f.Value);
    MarryDivorce->Hide();
  });
}

void InstallCardHandlers(TFConnect& connect) {
  // Both numbers carry the same record and refill the card in the same way, so a change to the
  // record's layout affects both.
  for (const uint8_t sub : {uint8_t{3}, uint8_t{25}}) {
    On<TCoupleRecord>(connect, sub, [](const TCoupleRecord& f) {
      if (MarryCard) MarryCard->RevCoupleInfo(f);
    });
  }
  On<TSpouseEquipFields>(connect, 4, [](const TSpouseEquipFields& f) {
    // Only the value 1 means taken off; any other value is passed on as an item put on.
    if (MarryCard) MarryCard->RevSpouseEquip(f.TakenOff == 1, f.ItemId);
  });
  On<TSpouseNicknameFields>(connect, 5, [](const TSpouseNicknameFields& f) {
    if (MarryCard) MarryCard->RevSpouseNickname(f.Text);
  });
  On<TByteField>(connect, 6, [](const TByteField& f) {
    if (MarryCard) MarryCard->RevSpouseStatus(f.Value);
  });
  On<TSpouseOrgNameFields>(connect, 7, [](const TSpouseOrgNameFields& f) {
    if (MarryCard) MarryCard->RevSpouseOrgName(f.Text);
  });
  On<TSpouseStatsFields>(connect, 8, [](const TSpouseStatsFields& f) {
    if (MarryCard) MarryCard->RevSpouseStats(f.Stats);
  });
  On<TLongField>(connect, 9, [](const TLongField& f) {
    if (MarryCard) MarryCard->RevSpouseId(f.Value);
  });
  On<TSpouseLocationFields>(connect, 10, [](const TSpouseLocationFields& f) {
    if (MarryCard) MarryCard->RevSpouseLocation(f.Text, f.SceneId);
  });
}

}  // namespace

void TMarryNotice::Read(TMessageView& m) {
  Length = m.size();
  Code = m.ReadByte();
  // These reads go by position: the sub-code is byte 1 and Code byte 2, so one id fills bytes 3 to
  // 6 (length 6) and a second bytes 7 to 10 (length 10). Codes without a case below get their ids
  // only from here.
  if (Length == 6) {
    Id1 = m.Long(3);
  } else if (Length == 10) {
    Id1 = m.Long(3);
    Id2 = m.Long(7);
  }
  switch (Code) {
    case 7:
    case 28:
      Money = m.ReadLong();
      break;
    case 8: {
      const uint8_t n = m.ReadByte();
      Text = ReadCounted(m, n);
      break;
    }
    case 19:
      // The place makes the length vary, so the length test above cannot be relied on for these
      // ids: a place of 3 bytes gives length 13.
      Id1 = m.ReadLong();
      Id2 = m.ReadLong();
      // The place follows the two ids.
      Text = std::string(m.ReadRest());
      break;
    case 21:
    case 22:
      Flag = m.ReadByte() != 0;
      break;
    case 23:
      m.Skip(4);
      EquipRecord = std::string(m.ReadBytes(34));
      // The item number is the record's first two bytes, low byte first: 09 64 in hex gives
      // 0x6409, or 25609, the groom's suit. The casts to unsigned keep a byte above 127 from
      // extending its sign into the result. A short record leaves EquipItem at 0.
      if (EquipRecord.size() == 34)
        EquipItem = static_cast<uint16_t>(static_cast<uint8_t>(EquipRecord[0]) |
                                          static_cast<uint8_t>(EquipRecord[1]) << 8);
      break;
    case 29: {
      Id1 = m.ReadLong();
      Id2 = m.ReadLong();
      const uint8_t groom = m.ReadByte();
      // The cut comes after the whole counted name is read, so a long name still leaves the cursor
      // at the next count.
      Name1 = std::string(CutBig5(ReadCounted(m, groom), kMarryNameBytes));
      const uint8_t bride = m.ReadByte();
      Name2 = std::string(CutBig5(ReadCounted(m, bride), kMarryNameBytes));
      // The place has no count and takes everything left, so it must be read last.
      Text = std::string(m.ReadRest());
      break;
    }
    default:
      break;
  }
}

// The read order is the wire layout: 54 bytes of fixed fields, then four counted texts. A field
// added, dropped or moved here shifts everything after it.
void TCoupleRecord::Read(TMessageView& m) {
  Id = m.ReadLong();
  BodyType = m.ReadByte();
  Look1 = m.ReadByte();
  Look2 = m.ReadByte();
  Look3 = m.ReadByte();
  Element = m.ReadByte();
  for (uint16_t& item : Items) item = m.ReadWord();
  Pattern1 = m.ReadLong();
  Pattern5 = m.ReadLong();
  HP = m.ReadLong();
  SP = m.ReadWord();
  for (uint16_t& stat : Stats) stat = m.ReadWord();
  Level = m.ReadByte();
  Value36 = m.ReadLong();
  SecondCareer = m.ReadByte();
  Career = m.ReadByte();
  SceneId = m.ReadWord();
  // The count is read before ReadCounted's body looks at the cursor, so the remaining length is
  // measured from the first byte of the text. The first three texts have a long count, the place a
  // single byte.
  Name = std::string(CutBig5(ReadCounted(m, m.ReadLong()), kMarryNameBytes));
  OrgName = std::string(CutBig5(ReadCounted(m, m.ReadLong()), kCoupleTextBytes));
  Nickname = std::string(CutBig5(ReadCounted(m, m.ReadLong()), kCoupleTextBytes));
  Place = ReadCounted(m, m.ReadByte());
}

void InstallMarriageMessages(TFConnect& connect) {
  InstallMarriageBuilders(connect);
  InstallApplicationHandlers(connect);
  InstallDivorceHandlers(connect);
  InstallCardHandlers(connect);
  connect.RegisterHandler(kFlowerMajor, kFlowerResult,
                          Decoded<TFlowerResultFields>(
                              [](const TMessageContext& context, const TFlowerResultFields& f) {
                                // The result reaches the window only when Need accepts it.
                                if (Need(context, LoveFlowerForm, "love flower window"))
                                  LoveFlowerForm->RevFlowerResult(f);
                              }));
}
