// The siege (70) and battle-royale (77) messages: every field read whole before anything
// changes, so that a cut message changes nothing; only the battle royale's lists end where
// the message ends and its win count reads 0 when it is missing.
#include <array>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "guild/CastleManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "shell/HandlerNeeds.h"

namespace {

constexpr uint8_t kSiegeMajor = 70;
constexpr uint8_t kRoyaleMajor = 77;

using TLabelEntry = TCastleManage::TLabelEntry;

std::vector<TLabelEntry> ReadSiegeLabelEntries(TMessageView& m, uint8_t count) {
  std::vector<TLabelEntry> entries;
  for (int i = 0; i < count && !m.IsShort(); ++i) {
    TLabelEntry e;
    e.Slot = m.ReadByte();
    e.Name = std::string(m.ReadString());
    entries.push_back(std::move(e));
  }
  return entries;
}

// 70/3, 70/7, 70/10: castle, count, entries (the lists that replace).
struct TReplaceLabels {
  uint8_t Castle = 0;
  std::vector<TLabelEntry> Entries;
  void Read(TMessageView& m) {
    Castle = m.ReadByte();
    const uint8_t count = m.ReadByte();
    Entries = ReadSiegeLabelEntries(m, count);
  }
};

// 70/4, 70/8, 70/11: count, castle, entries (the lists that add).
struct TAddLabels {
  uint8_t Castle = 0;
  std::vector<TLabelEntry> Entries;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    Castle = m.ReadByte();
    Entries = ReadSiegeLabelEntries(m, count);
  }
};

struct TClearLabel {
  uint8_t Castle = 0;
  uint8_t Slot = 0;
  void Read(TMessageView& m) {
    Castle = m.ReadByte();
    Slot = m.ReadByte();
  }
};

struct TDestroyed {
  uint8_t Mode = 0;
  uint8_t Kind = 0;
  std::string Name;
  void Read(TMessageView& m) {
    Mode = m.ReadByte();
    Kind = m.ReadByte();
    Name = std::string(m.ReadString());
  }
};

// 70/1: the notice kind and the fields of the kinds that carry any.
struct TSiegeNotice {
  uint8_t Kind = 0;
  uint8_t Mode = 0;
  std::string Name;
  int32_t Value = 0;  // an organisation id or a number of seconds
  std::vector<std::string> Names;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    switch (Kind) {
      case 8:
      case 10:
        Mode = m.ReadByte();
        Name = std::string(m.ReadString());
        Value = m.ReadLong();
        break;
      case 11:
      case 33:
        Value = m.ReadLong();
        break;
      case 15:
        m.Skip(1);
        Name = std::string(m.ReadString());
        break;
      case 21:
      case 22: {
        const uint8_t count = m.ReadByte();
        for (int i = 0; i < count && !m.IsShort(); ++i) Names.emplace_back(m.ReadString());
        break;
      }
      case 23:
        Name = std::string(m.ReadString());
        Value = m.ReadLong();
        break;
      default:
        break;
    }
  }
};

void ApplySiegeNotice(const TMessageContext& context, const TSiegeNotice& f) {
  TCastleManage* castle = CastleManage;
  if (!castle) return;
  switch (f.Kind) {
    case 8:
      castle->RevResult(false, f.Mode, f.Name, f.Value);
      break;
    case 10:
      castle->RevResult(true, f.Mode, f.Name, f.Value);
      break;
    case 11:
    case 33:
      castle->RevCountdown(f.Kind, f.Value, context.Clock().GetTickCount());
      break;
    case 15:
      castle->RevDefended(f.Name);
      break;
    case 21:
    case 22:
      castle->RevNameList(f.Kind, f.Names);
      break;
    case 23:
      castle->RevOwner(f.Name, f.Value);
      break;
    default:
      castle->RevNotice(f.Kind);
      break;
  }
}

// 77/2: three lists of a 32-bit count and that many names; a list ends where the message
// ends, whatever its count says, and a count past the end reads 0.
void ReadRanking(TMessageView& m, std::array<int32_t, 3>& counts,
                 std::array<std::vector<std::string>, 3>& names) {
  m.MissingFieldsReadAsZero();
  for (size_t list = 0; list < 3; ++list) {
    counts[list] = m.ReadLong();
    // Positions count from 1: the name's length byte is at the cursor, its text after it.
    for (int32_t i = 0; i < counts[list] && m.cursor() <= m.size(); ++i) {
      const size_t length = m.Byte(m.cursor());
      if (m.cursor() + length > m.size()) {
        // A name cut by the message's end: the list, and the message, end here.
        m.Seek(m.size() + 1);
        break;
      }
      names[list].emplace_back(m.ReadString());
    }
  }
}

template <typename Fields, typename Apply>
TMessageHandler OnCastle(Apply apply) {
  return Decoded<Fields>([apply](const TMessageContext& context, const Fields& f) {
    if (Need(context, CastleManage, "castle manager")) apply(*CastleManage, f);
  });
}

void RegisterSiegeHandlers(TFConnect& c) {
  c.RegisterHandler(kSiegeMajor, 1, Decoded<TSiegeNotice>(ApplySiegeNotice));
  c.RegisterHandler(kSiegeMajor, 2,
                    Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
                      if (Need(context, g_Player, "player")) g_Player->SiegeRounds = f.Value;
                    }));
  c.RegisterHandler(kSiegeMajor, 6, OnCastle<TDestroyed>([](TCastleManage& m, const TDestroyed& f) {
                      m.RevDestroyed(f.Mode, f.Kind, f.Name);
                    }));
  // Per label table (1 defence, 2 kind-2, 3 kind-3): the replacing list, the adding list
  // and the single clear.
  for (uint8_t table = 1; table <= 3; ++table) {
    const uint8_t first = table == 1 ? 3 : table == 2 ? 7 : 10;
    c.RegisterHandler(kSiegeMajor, first,
                      OnCastle<TReplaceLabels>([table](TCastleManage& m, const TReplaceLabels& f) {
                        m.RevLabels(table, true, f.Castle, f.Entries);
                      }));
    c.RegisterHandler(kSiegeMajor, static_cast<uint8_t>(first + 1),
                      OnCastle<TAddLabels>([table](TCastleManage& m, const TAddLabels& f) {
                        m.RevLabels(table, false, f.Castle, f.Entries);
                      }));
    c.RegisterHandler(kSiegeMajor, static_cast<uint8_t>(first + 2),
                      OnCastle<TClearLabel>([table](TCastleManage& m, const TClearLabel& f) {
                        m.RevClearLabel(table, f.Castle, f.Slot);
                      }));
  }
}

struct TRanking {
  std::array<int32_t, 3> Counts{};
  std::array<std::vector<std::string>, 3> Names;
  void Read(TMessageView& m) { ReadRanking(m, Counts, Names); }
};

struct TWins {
  uint16_t Wins = 0;
  void Read(TMessageView& m) {
    m.MissingFieldsReadAsZero();
    Wins = m.ReadWord();
  }
};

void RegisterRoyaleHandlers(TFConnect& c) {
  c.RegisterHandler(kRoyaleMajor, 1,
                    Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
                      if (Need(context, BrManage, "royale manager")) BrManage->RevNotice(f.Value);
                    }));
  c.RegisterHandler(kRoyaleMajor, 2,
                    Decoded<TRanking>([](const TMessageContext& context, const TRanking& f) {
                      if (Need(context, BrManage, "royale manager"))
                        BrManage->RevRanking(f.Counts, f.Names);
                    }));
  c.RegisterHandler(kRoyaleMajor, 3,
                    Decoded<TWins>([](const TMessageContext& context, const TWins& f) {
                      if (Need(context, BrManage, "royale manager")) BrManage->RevWins(f.Wins);
                    }));
}

}  // namespace

void InstallSiegeMessages(TFConnect& connect) {
  RegisterSiegeHandlers(connect);
  RegisterRoyaleHandlers(connect);
  // The siege's requests carry nothing beyond their two bytes.
  for (const uint8_t sub : {uint8_t{3}, uint8_t{4}, uint8_t{7}})
    connect.RegisterBuilder(kSiegeMajor, sub,
                            [](TMessageWriter&, uint8_t, int32_t) { return true; });
}
