// The PK arena's messages (183) and the cooperative battles' (186): each major reaches one
// handler, which reads the sub-code and then every field of the message before anything
// changes, so that a cut message changes nothing. Lists stop at what the tables hold: 300
// ranking places, four list rows, four member slots, 25 event records.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "guild/CooperateFightForms.h"
#include "guild/CooperateFightManager.h"
#include "guild/NJ_PKManager.h"
#include "net/DZ_Connect.h"

namespace {

// Takes the fields strictly in message order, with Career after the name. Nothing is checked here:
// the caller must ask IsShort before it uses the row.
rOnePkRankStr ReadRankRow(TMessageView& m) {
  rOnePkRankStr row;
  row.PlayerId = m.ReadLong();
  row.Score = m.ReadLong();
  row.BodyType = m.ReadByte();
  row.LookSet = m.ReadByte();
  row.FirstLook = m.ReadLong();
  row.FifthLook = m.ReadLong();
  row.Level = m.ReadByte();
  row.Name = std::string(m.ReadString());
  row.Career = m.ReadByte();
  return row;
}

std::vector<rOnePkRankStr> ReadRankRows(TMessageView& m, size_t count) {
  std::vector<rOnePkRankStr> rows;
  // Ends at the first short read, so a large count in a cut message costs no further rows. The
  // last row may then be half filled, which is why callers drop the whole list when IsShort is
  // true. The caller also has to cap the count.
  for (size_t i = 0; i < count && !m.IsShort(); ++i) rows.push_back(ReadRankRow(m));
  return rows;
}

// Reads three chests of a state byte and a kind word each. As with the rows, the result counts
// only once the caller has found the message not short.
std::array<TPkChest, 3> ReadChests(TMessageView& m) {
  std::array<TPkChest, 3> chests{};
  for (TPkChest& chest : chests) {
    chest.State = m.ReadByte();
    chest.Kind = m.ReadWord();
  }
  return chests;
}

// The rows of a list's continuation: what the first part's count leaves after its 100, and
// no more than the table's 300 places hold.
size_t RestRows(uint16_t count) {
  // The total is capped before the first part is taken off. A count of 250 leaves 150 rows, a
  // count of 1,000 is cut to 300 and leaves 200, and a count of 80 leaves 0, where a plain
  // unsigned subtraction would wrap to a huge number.
  const size_t total = std::min<size_t>(count, TNJ_PKManager::kListSize);
  return total > TNJ_PKManager::kFirstPartRows ? total - TNJ_PKManager::kFirstPartRows : 0;
}

// 183/11: the chest messages by their operation.
void RevChestMessage(TNJ_PKManager& pk, TMessageView& m) {
  const uint8_t op = m.ReadByte();
  switch (op) {
    case 1: {
      std::array<uint8_t, 3> states{};
      for (uint8_t& s : states) s = m.ReadByte();
      if (!m.IsShort()) pk.RevChestStates(states);
      break;
    }
    case 2: {
      const uint8_t slot = m.ReadByte();
      const uint8_t state = m.ReadByte();
      if (!m.IsShort()) pk.RevChestEnded(slot, state);
      break;
    }
    case 3: {
      const int32_t id = m.ReadLong();
      if (!m.IsShort()) pk.RevChestRequestEnded(id);
      break;
    }
    // The state comes last here, after the kind, while ReadChests takes the state first; the two
    // layouts cannot share a reader.
    case 4: {
      const uint8_t slot = m.ReadByte();
      const uint16_t kind = m.ReadWord();
      const uint8_t state = m.ReadByte();
      if (!m.IsShort()) pk.RevChestCleared(slot, kind, state);
      break;
    }
    case 5: {
      const std::array<TPkChest, 3> chests = ReadChests(m);
      if (!m.IsShort()) pk.RevChests(chests);
      break;
    }
    // Read through and dropped: one byte, then a counted list of word and byte pairs. Nothing
    // reaches the manager.
    case 6: {
      m.ReadByte();
      const uint8_t n = m.ReadByte();
      for (int i = 0; i < n && !m.IsShort(); ++i) {
        m.ReadWord();
        m.ReadByte();
      }
      break;
    }
    case 7:
      pk.RevClearFailed();
      break;
    case 9: {
      const uint8_t mode = m.ReadByte();
      // The word is present only in mode 1. Reading it in another mode could mark a complete
      // message as short and lose it; those modes pass 0 minutes.
      const uint16_t minutes = mode == 1 ? m.ReadWord() : 0;
      if (!m.IsShort()) pk.RevAutoClear(mode, minutes);
      break;
    }
    default:
      break;
  }
}

// 183/13: the reward and history messages.
void RevRewardMessage(TNJ_PKManager& pk, TMessageView& m) {
  const uint8_t op = m.ReadByte();
  switch (op) {
    case 1: {
      const int32_t id = m.ReadLong();
      const uint8_t n = m.ReadByte();
      // These rows end with the name and have no Career byte, so ReadRankRow cannot read them: it
      // would take the first byte of the next row's player id as the career and shift everything
      // after it.
      std::vector<rOnePkRankStr> rows;
      for (int i = 0; i < n && !m.IsShort(); ++i) {
        rOnePkRankStr row;
        row.PlayerId = m.ReadLong();
        row.Score = m.ReadLong();
        row.BodyType = m.ReadByte();
        row.LookSet = m.ReadByte();
        row.FirstLook = m.ReadLong();
        row.FifthLook = m.ReadLong();
        row.Level = m.ReadByte();
        row.Name = std::string(m.ReadString());
        rows.push_back(std::move(row));
      }
      if (!m.IsShort()) pk.RevHistory(id, rows);
      break;
    }
    case 3: {
      const int32_t id = m.ReadLong();
      const uint8_t value = m.ReadByte();
      if (!m.IsShort()) pk.RevRankReward(id, value);
      break;
    }
    case 4: {
      const uint8_t result = m.ReadByte();
      if (!m.IsShort()) pk.RevRewardTaken(result);
      break;
    }
    case 5:
      m.ReadLong();
      break;
    default:
      break;
  }
}

// A ranking list (183/7, 183/26): the first part or the continuation (mode 2).
void RevRankList(TNJ_PKManager& pk, TMessageView& m, bool top) {
  const uint8_t mode = m.ReadByte();
  const int32_t id = m.ReadLong();
  // The continuation carries no count of its own. The number of rows comes from TopCount or
  // SecondCount, so the first part of the same list has to be handled before it; with a count of
  // 230, 130 rows are read here.
  if (mode == 2) {
    const std::vector<rOnePkRankStr> rows =
        ReadRankRows(m, RestRows(top ? pk.TopCount : pk.SecondCount));
    if (m.IsShort()) return;
    if (top) {
      pk.RevTopRest(id, rows);
    } else {
      pk.RevSecondRest(id, rows);
    }
    return;
  }
  // Only the top list has a rank before its count. Reading one for the second list would swallow
  // the count and the start of the first row.
  const int32_t rank = top ? m.ReadLong() : 0;
  // The full count goes to the manager although at most 100 rows are read now: for 250, the rows
  // here are the first 100 and the continuation brings the other 150.
  const uint16_t count = m.ReadWord();
  const std::vector<rOnePkRankStr> rows =
      ReadRankRows(m, std::min<size_t>(count, TNJ_PKManager::kFirstPartRows));
  if (m.IsShort()) return;
  if (top) {
    pk.RevTopFirst(id, rank, count, rows);
  } else {
    pk.RevSecondFirst(id, count, rows);
  }
}

void RevPkMessage(const TMessageContext&, TMessageView& m) {
  const uint8_t sub = m.ReadByte();
  TNJ_PKManager* pk = NJ_PKManager;
  // The sub-code is read first, so an empty message ends here, and without a manager the message
  // is ignored. Below this line pk is not null.
  if (m.IsShort() || !pk) return;
  switch (sub) {
    case 1:
    case 2: {
      const int32_t id = m.ReadLong();
      if (m.IsShort()) return;
      if (sub == 1) {
        pk->RevStarted(id);
      } else {
        pk->RevStopped(id);
      }
      break;
    }
    // The chests are part of the full state: if they are cut off, the setting, score and count
    // before them are not applied either.
    case 3: {
      const uint8_t setting = m.ReadByte();
      const int32_t score = m.ReadLong();
      const uint16_t count = m.ReadWord();
      const std::array<TPkChest, 3> chests = ReadChests(m);
      if (!m.IsShort()) pk->RevState(setting, score, count, chests);
      break;
    }
    case 5: {
      const int32_t id = m.ReadLong();
      const int32_t score = m.ReadLong();
      const uint16_t count = m.ReadWord();
      const int32_t rank = m.ReadLong();
      if (!m.IsShort()) pk->RevScore(id, score, count, rank);
      break;
    }
    case 7:
      RevRankList(*pk, m, true);
      break;
    case 8: {
      const int32_t id = m.ReadLong();
      m.ReadLong();
      m.ReadLong();
      const uint8_t mode = m.ReadByte();
      // The mode tells how many rows follow: modes 0 and 1 give 2, mode 2 gives 3, mode 3 gives 1
      // and mode 4 none. With mode 4 the manager still gets the call, with an empty list.
      const size_t count = (mode != 3 && mode != 4 ? 2 : 0) + (mode == 2 || mode == 3 ? 1 : 0);
      const std::vector<rOnePkRankStr> rows = ReadRankRows(m, count);
      if (!m.IsShort()) pk->RevNearby(id, mode, rows);
      break;
    }
    case 10: {
      const int32_t id = m.ReadLong();
      if (!m.IsShort()) pk->RevUnranked(id);
      break;
    }
    case 11:
      RevChestMessage(*pk, m);
      break;
    case 12: {
      const uint8_t op = m.ReadByte();
      // Operations 1, 2, 3 and 5 carry a value byte. For the others the value passed on is 0,
      // which does not mean that the message held a zero.
      const bool withValue = op == 1 || op == 2 || op == 3 || op == 5;
      const uint8_t value = withValue ? m.ReadByte() : 0;
      if (!m.IsShort()) pk->RevVitality(op, value);
      break;
    }
    case 13:
      RevRewardMessage(*pk, m);
      break;
    case 17: {
      const uint8_t setting = m.ReadByte();
      if (!m.IsShort()) pk->RevServerSetting(setting);
      break;
    }
    // Both fields are read and dropped; the message changes nothing.
    case 18:
      m.ReadLong();
      m.ReadLong();
      break;
    // Same layout as 183/7 but for the missing rank, and it fills the second list.
    case 26:
      RevRankList(*pk, m, false);
      break;
    case 28:
      pk->RevBusy();
      break;
    case 29:
      pk->RevBusyRetry();
      break;
    default:
      break;
  }
}

// Works like RevPkMessage for the other major: the sub-code is checked together with the manager,
// then each case collects its fields in locals and hands them over in one call after the last
// IsShort test.
void RevCoopMessage(const TMessageContext&, TMessageView& m) {
  const uint8_t sub = m.ReadByte();
  TCooperateFightManager* coop = CooperateFightManager;
  if (m.IsShort() || !coop) return;
  switch (sub) {
    case 2: {
      const uint8_t code = m.ReadByte();
      int32_t id = 0;
      std::string name;
      // Only codes 6 and 8 name a player. For any other code the manager gets id 0 and an empty
      // name.
      if (code == 6 || code == 8) {
        id = m.ReadLong();
        name = std::string(m.ReadString());
      }
      if (!m.IsShort()) coop->RevResult(code, id, name);
      break;
    }
    case 3: {
      const int32_t teamId = m.ReadLong();
      const uint8_t size = m.ReadByte();
      // Only the value 1 means yes in these flag bytes; any other value reads as false.
      const bool created = m.ReadByte() == 1;
      const bool joined = m.ReadByte() == 1;
      // A team has at most four slots: a larger size is refused whole.
      if (m.IsShort() || size > TCooperateFightManager::kMembers) return;
      // The size is known to be at most four here, so the vector stays small and the loop needs no
      // short test of its own. A message cut in the middle of a member is refused by the test
      // after the loop, and the team held so far stays as it was.
      std::vector<rCooperateMember> members(size);
      for (rCooperateMember& member : members) {
        member.PlayerId = m.ReadLong();
        member.Unread = m.ReadByte();
        member.HP = m.ReadLong();
        member.MaxHP = m.ReadLong();
        member.SP = m.ReadLong();
        member.MaxSP = m.ReadLong();
      }
      if (!m.IsShort()) coop->RevTeam(teamId, created, joined, members);
      break;
    }
    case 6:
      m.ReadLong();
      break;
    case 9: {
      const uint16_t page = m.ReadWord();
      const uint16_t pageCount = m.ReadWord();
      const uint16_t header = m.ReadWord();
      const uint8_t n = m.ReadByte();
      std::vector<rCooperateTeamRow> rows;
      // At most four rows are kept; the rest of the message is not read.
      for (int i = 0; i < n && i < TCooperateFightManager::kRows && !m.IsShort(); ++i) {
        rCooperateTeamRow row;
        row.Kind = m.ReadByte();
        row.EventNumber = m.ReadByte();
        row.TeamId = m.ReadLong();
        row.TeamSize = m.ReadByte();
        row.Present = m.ReadByte();
        row.UsedValue = m.ReadLong();
        rows.push_back(row);
      }
      // A page without teams is passed on too, with empty rows, so the manager still learns the
      // page numbers.
      if (!m.IsShort()) coop->RevTeamList(page, pageCount, header, rows);
      break;
    }
    case 10: {
      const uint8_t n = m.ReadByte();
      // Skips a list of three-byte entries, 15 bytes for a count of 5, and leaves the manager
      // alone.
      m.ReadBytes(size_t{n} * 3);
      break;
    }
    case 11: {
      const uint8_t limit = m.ReadByte();
      const uint8_t taken = m.ReadByte();
      const uint8_t chest = m.ReadByte();
      const bool show = m.ReadByte() == 1;
      if (!m.IsShort()) coop->RevReward(limit, taken, chest, show);
      break;
    }
    case 12: {
      const uint16_t page = m.ReadWord();
      // These two fields are not used, but reading them lets the short test cover the whole
      // message before the page changes.
      m.ReadByte();
      m.ReadWord();
      if (!m.IsShort()) coop->RevPageChanged(page);
      break;
    }
    case 13:
      coop->RevLeft();
      break;
    // Events vary in length because each ends with its own list of pets. Only the first 25 are
    // taken, and reading stops there.
    case 14: {
      const uint8_t n = m.ReadByte();
      std::vector<tOneCooperateEventFightData> events;
      for (int i = 0; i < n && i < TCooperateFightManager::kEvents && !m.IsShort(); ++i) {
        tOneCooperateEventFightData e;
        e.Number = m.ReadByte();
        e.FirstTaskId = m.ReadWord();
        e.SecondTaskId = m.ReadWord();
        e.Free = m.ReadByte();
        e.Ticket = m.ReadByte();
        e.Points = m.ReadByte();
        const uint8_t pets = m.ReadByte();
        // The list has to be read to its end even when it is long, because the next event starts
        // right after it. The ids are kept as decimal text, so 1200 becomes "1200".
        for (int k = 0; k < pets && !m.IsShort(); ++k)
          e.Pets.push_back(std::to_string(m.ReadLong()));
        events.push_back(std::move(e));
      }
      if (!m.IsShort()) coop->RevEvents(events);
      break;
    }
    case 15: {
      const uint8_t marker = m.ReadByte();
      if (!m.IsShort()) coop->RevMarker(marker);
      break;
    }
    case 16: {
      const uint8_t flag = m.ReadByte();
      if (!m.IsShort()) coop->RevSignedUp(flag);
      break;
    }
    default:
      break;
  }
}

// Builder for requests that consist of the sub-code alone. Returning true lets the message go out
// with no fields, while a builder that returns false holds it back.
bool NoFields(TMessageWriter&, uint8_t, int32_t) {
  return true;
}

// Requests carry a team id as a word, although it arrives as a long in the team list, so only the
// low 16 bits are sent: 70,000 would go out as 4,464. Without a manager the word is 0.
uint16_t SelectedTeamWord() {
  return static_cast<uint16_t>(
      CooperateFightManager ? CooperateFightManager->SelectedTeamId & 0xFFFF : 0);
}

}  // namespace

// Registers one handler for each of the two majors received and one builder for each request sent.
// The builders read the managers, windows and player at the moment of sending, so this can run
// before those objects exist, and whatever a request carries must be stored in them before it is
// sent.
void InstallArenaMessages(TFConnect& connect) {
  connect.RegisterMajorHandler(kPkMajor, RevPkMessage);
  connect.RegisterMajorHandler(kCoopMajor, RevCoopMessage);

  // Shared by 183/1 and 183/2, which differ only in their sub-code. Without a player there is no
  // id to write, so the request is held back.
  const auto ownId = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player) return false;
    m.Long(g_Player->Id);
    return true;
  };
  connect.RegisterBuilder(kPkMajor, 1, ownId);
  connect.RegisterBuilder(kPkMajor, 2, ownId);
  for (const uint8_t sub : {uint8_t{7}, uint8_t{8}, uint8_t{9}})
    connect.RegisterBuilder(kPkMajor, sub, NoFields);
  // The slot is not an argument of the request: it is the manager's current chest slot, which has
  // to be chosen before the request is made.
  connect.RegisterBuilder(kPkMajor, 11, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!NJ_PKManager) return false;
    m.Byte(NJ_PKManager->GetChestSlot());
    return true;
  });
  // The operation byte is a constant, so this builder depends on no object and cannot refuse.
  connect.RegisterBuilder(kPkMajor, 12, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(4);
    return true;
  });
  // Sends the setting the manager holds at that moment, so a change has to be stored there first.
  connect.RegisterBuilder(kPkMajor, 17, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!NJ_PKManager) return false;
    m.Byte(NJ_PKManager->GetBattleSetting());
    return true;
  });

  // 186/1 carries the three bytes the team window prepared; nothing is sent without them.
  connect.RegisterBuilder(kCoopMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!IN_CooperateTeamForm || IN_CooperateTeamForm->RequestBytes.empty()) return false;
    m.Bytes(IN_CooperateTeamForm->RequestBytes);
    return true;
  });
  // Shared by 186/4 and 186/8. Unlike the builders that test their object, it does not refuse:
  // without a manager it sends a team word of 0.
  const auto teamWord = [](TMessageWriter& m, uint8_t, int32_t) {
    m.Word(SelectedTeamWord());
    return true;
  };
  connect.RegisterBuilder(kCoopMajor, 4, teamWord);
  connect.RegisterBuilder(kCoopMajor, 8, teamWord);
  connect.RegisterBuilder(kCoopMajor, 5, NoFields);
  connect.RegisterBuilder(kCoopMajor, 10, NoFields);
  // The page asked for is the one the window holds when the request is sent, narrowed to the word
  // that 186/9 also uses for its page on the way back. Without the window nothing is asked.
  connect.RegisterBuilder(kCoopMajor, 9, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!IN_CooperateFightForm) return false;
    m.Word(static_cast<uint16_t>(IN_CooperateFightForm->Page));
    return true;
  });
}
