/*
 * Turns server notice messages into chat lines or notice boxes. Handlers of a single code look up
 * its text and pass the optional result to Show, which picks the way to display it; the other
 * handlers build their lines themselves. The two winner lists are read through TListReader, which
 * stops at the end of the message whatever counts it was sent. Some event codes also change flags
 * on the player, and these changes do not depend on a text being found.
 */
#include "characters/WorldNotices.h"

#include <cmath>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kTradeMajor = 25;
constexpr uint8_t kWorldNoticesAccountMajor = 35;
constexpr uint8_t kTableGameMajor = 61;
constexpr uint8_t kWorldNoticesGadgetMajor = 69;

// Chat kinds: the system reminder (its prefix unless a speaker is given) and the plain line.
constexpr uint8_t kWorldNoticesReminder = 0;
constexpr uint8_t kWorldNoticesPlain = 10;

constexpr uint32_t kWorldNoticesMoneyNoticeMs = 1500;
constexpr uint32_t kMallNoticeMs = 3000;
constexpr int kPlaces = 3;
// Matches DayOfWeek, which counts from Sunday as 1.
constexpr uint8_t kFriday = 6;
constexpr uint8_t kArenaRankingCode = 73;
constexpr uint8_t kFridayList = 6;
constexpr uint8_t kOtherDayList = 7;
constexpr uint8_t kCardRewardPending = 4;

// Without a player the answer is 0, which the chat takes as no speaker.
int32_t OwnId() {
  return g_Player ? g_Player->Id : 0;
}

void WorldNoticesChat(int32_t speaker, const std::string& text, uint8_t kind) {
  Call(WorldPlayerNeighbours.AddTalkMsg, speaker, text, kind);
}

// An empty optional is a code its table does not list, and shows nothing. The notice's own time
// matters for the box alone.
void Show(const std::optional<TNoticeText>& notice) {
  if (!notice) return;
  if (notice->Way == TNoticeWay::kChat)
    WorldNoticesChat(0, std::string(notice->Text), kWorldNoticesReminder);
  else
    SystemNotice(std::string(notice->Text), notice->Ms);
}

// Counted lists whose 32-bit counts and lengths come from the server: each read goes only as
// far as bytes remain, so no count makes the reader run past the message or allocate for it.
class TListReader {
 public:
  explicit TListReader(std::string_view bytes) : bytes_(bytes) {}
  // Subtracting is sound because pos_ stays at or below the size; the form pos_ + n could wrap for
  // a huge n.
  bool Has(size_t n) const { return bytes_.size() - pos_ >= n; }
  uint32_t Long() {
    if (!Has(4)) {
      // A remainder too short for a number is given up: the position jumps to the end, so later
      // reads give 0 or an empty part.
      pos_ = bytes_.size();
      return 0;
    }
    uint32_t value = 0;
    // The lowest byte comes first, so the loop runs from the last byte back: 2C 01 00 00 gives
    // 0x012C, which is 300.
    for (int i = 3; i >= 0; --i)
      value = (value << 8) | static_cast<uint8_t>(bytes_[pos_ + static_cast<size_t>(i)]);
    pos_ += 4;
    return value;
  }
  // At most `n` bytes, fewer when the message ends first.
  std::string_view Bytes(size_t n) {
    const size_t take = std::min(n, bytes_.size() - pos_);
    const std::string_view part = bytes_.substr(pos_, take);
    pos_ += take;
    return part;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// A name the message cuts short keeps only its whole characters: a lead byte left without
// its trail byte is dropped.
std::string_view WholeCharacters(std::string_view name) {
  // An empty name must leave here, as size() - 1 would wrap below.
  if (name.empty()) return name;
  const size_t last = Big5CharStart(name, name.size() - 1);
  // A lead byte needs one more byte after it. For the bytes A4 40 A4 the last character starts at
  // 2, and 2 + 2 > 3, so the name is cut to its first two bytes.
  const bool halfCharacter = static_cast<uint8_t>(name[last]) >= 0x80 && last + 2 > name.size();
  return halfCharacter ? name.substr(0, last) : name;
}

// Skips the leading sub number. The size test keeps substr from throwing on an empty message.
std::string_view AfterSub(const TMessageView& m) {
  return m.size() > 1 ? m.bytes().substr(1) : std::string_view();
}

// 37/5: three places of group numbers; a place without groups is left out.
void RevArenaPlaces(const TMessageContext&, TMessageView& m) {
  TListReader r(AfterSub(m));
  for (int place = 1; place <= kPlaces; ++place) {
    const uint32_t count = r.Long();
    std::string groups;
    // Both limits are needed: the count ends the place's groups so that the next place starts at
    // the right byte, and Has ends the loop when a count promises more than was sent.
    for (uint32_t k = 0; k < count && r.Has(4); ++k)
      groups += "第"_b5 + std::to_string(static_cast<int32_t>(r.Long())) + "組"_b5 + " ";
    // A count of 0 is also what a message that ended early gives. The place number still moves on,
    // so the second place keeps its name when the first is left out.
    if (count == 0) continue;
    WorldNoticesChat(OwnId(), "第"_b5 + std::to_string(place) + "名"_b5 + ":  " + groups,
                     kWorldNoticesReminder);
  }
}

// 69/2: three winner lists of names; each line is printed, an empty list too.
void RevContestRanking(const TMessageContext&, TMessageView& m) {
  static const std::string_view kHeads[kPlaces] = {"第一名名單為:  "_b5, "第二名名單為:  "_b5,
                                                   "第三名名單為:  "_b5};
  TListReader r(AfterSub(m));
  for (const std::string_view head : kHeads) {
    const uint32_t count = r.Long();
    std::string names;
    for (uint32_t k = 0; k < count && r.Has(4); ++k) {
      // Just the low byte of the length counts, so a name is at most 255 bytes.
      const size_t length = r.Long() % 256;
      const std::string_view name = r.Bytes(length);
      // A part shorter than its stated length means the message ended inside the name; a complete
      // name is taken unchanged.
      names += std::string(name.size() < length ? WholeCharacters(name) : name) + ",";
    }
    // The total is the count as sent, so a message cut short can print a total above the number of
    // names listed.
    WorldNoticesChat(0, " " + std::string(head) + names + "共"_b5 + std::to_string(count) + "名"_b5,
                     kWorldNoticesReminder);
  }
}

void RevContestNotice(const TMessageContext&, const TByteField& f) {
  Show(ContestNotice(f.Value));
  if (f.Value != kArenaRankingCode) return;
  // With no server date the default 0.0 is day 0, a Saturday, and the other-day list is chosen.
  const double date = Ask(WorldPlayerNeighbours.ServerDate, 0.0);
  Call(WorldPlayerNeighbours.ChooseRankingList,
       DayOfWeek(date) == kFriday ? kFridayList : kOtherDayList);
}

// The flag is cleared in either case; the closing notice appears just while a mini game is
// running.
void EndMallDoubling() {
  if (g_Player) g_Player->MallRewardDouble = false;
  if (RunningMiniGame() != 0) {
    SystemNotice(std::string("商城小遊戲獎勵加倍活動結束囉，感謝各位玩家的參與。"_b5),
                 kMallNoticeMs);
  }
}

// The flag is stored before the music is asked for again, so the choice can already follow the new
// state.
void SetEventMusic(bool on) {
  if (g_Player) g_Player->EventMusic = on;
  Call(WorldPlayerNeighbours.PlaySceneMusic);
}

// 23/57: the event's line, then what the code switches.
void RevWorldEvent(const TMessageContext&, const TByteField& f) {
  // The text comes first and does not decide the rest: a code without a text still reaches the
  // switch.
  Show(EventNotice(f.Value));
  TPlayer* player = g_Player;
  switch (f.Value) {
    case 41:
    case 49:
    case 99:
      if (player) player->MallRewardDouble = true;
      break;
    case 42:
    case 50:
    case 100:
      EndMallDoubling();
      break;
    case 93:
      SetEventMusic(true);
      break;
    case 94:
      SetEventMusic(false);
      break;
    case 95:
      if (player) player->Lucky7Active = true;
      break;
    case 96:
      if (player) {
        // The count is reset with the flag, so a later code 95 starts from 0.
        player->Lucky7Active = false;
        player->Lucky7Count = 0;
      }
      break;
    case 97:
    case 98:
      if (player) player->ExtraEventFlag = f.Value == 97;
      break;
    default:
      break;
  }
}

void RevBouquetResult(const TMessageContext&, const TByteField& f) {
  switch (f.Value) {
    case 1:
      WorldNoticesChat(0, std::string("您的花束已順利送達"_b5), kWorldNoticesPlain);
      break;
    case 2:
      WorldNoticesChat(0, std::string("對方物品欄己滿"_b5), kWorldNoticesPlain);
      break;
    case 3:
      SystemNotice(std::string("金錢不足"_b5), kWorldNoticesMoneyNoticeMs);
      break;
    default:
      break;
  }
}

void RevBouquetReceived(const TMessageContext&, const TLongField& f) {
  // The message carries just the sender's id; the name comes from the world list, and a sender not
  // listed there gives no line.
  const TWorldPlayer* sender = WHumManage ? WHumManage->FindById(f.Value) : nullptr;
  if (sender) WorldNoticesChat(0, "您收到"_b5 + sender->Name + "寄送的花束"_b5, kWorldNoticesPlain);
}

void RevLottoWinners(const TMessageContext&, TMessageView& m) {
  // The names have no length or count before them: the whole rest of the message is printed as it
  // came.
  WorldNoticesChat(0, "恭喜本期樂透頭獎得獎人:"_b5 + std::string(AfterSub(m)),
                   kWorldNoticesReminder);
}

// 35/13: kind (2), date (3), flag (11).
struct TCardEnd {
  uint8_t Kind = 0;
  double Date = 0;
  uint8_t Flag = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Date = m.ReadDouble();
    Flag = m.ReadByte();
  }
};

std::string ShortDate(double dateTime) {
  const platform::DateTimeParts p = platform::DecodeDateTime(dateTime);
  // Month and day are not padded, so the fifth of March ends in 3/5.
  return std::to_string(p.year) + "/" + std::to_string(p.month) + "/" + std::to_string(p.day);
}

void RevCardEndDate(const TMessageContext&, const TCardEnd& f) {
  static const std::string_view kPrefixes[] = {
      "黃金30結束時間："_b5, "白金30結束時間："_b5, "鑽石30結束時間："_b5, "白銀30結束時間："_b5,
      "翡翠30結束時間："_b5, "瑪瑙30結束時間："_b5, "鉑金30結束時間："_b5, "久久月卡結束時間："_b5};
  // Kinds count from 1 and the table from 0: kind 8 takes the last prefix, at index 7. Another
  // kind prints no date, but the flag below is still looked at.
  if (f.Kind >= 1 && f.Kind <= std::size(kPrefixes))
    WorldNoticesChat(OwnId(), std::string(kPrefixes[f.Kind - 1]) + ShortDate(f.Date),
                     kWorldNoticesReminder);
  if (f.Flag == kCardRewardPending) {
    WorldNoticesChat(OwnId(), std::string("因身上空間不足，請保留空間並將於下次維護後補發獎勵"_b5),
                     kWorldNoticesReminder);
  }
}

}  // namespace

int DayOfWeek(double dateTime) {
  // Day 0 (30 December 1899) was a Saturday.
  if (!std::isfinite(dateTime) || std::fabs(dateTime) > 1e9) return 0;
  // The check above bounds the value to 1e9 either way, so the cast fits; its answer 0 stands for
  // no weekday.
  const auto day = static_cast<int64_t>(std::floor(dateTime));
  // The remainder of a negative number is negative or zero in C++, so 7 is added and the remainder
  // taken again. Day 1 gives 0 and then 1, Sunday; day -8 gives -2, then 5, then 6, Friday.
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

void InstallWorldNotices(TFConnect& connect) {
  connect.RegisterHandler(kArenaMajor, 3,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            Show(ArenaNotice(f.Value));
                          }));
  // The list messages are registered without Decoded, as their length varies and the handlers read
  // the raw bytes themselves.
  connect.RegisterHandler(kArenaMajor, 5, RevArenaPlaces);
  connect.RegisterHandler(kWorldNoticesGadgetMajor, 1, Decoded<TByteField>(RevContestNotice));
  connect.RegisterHandler(kWorldNoticesGadgetMajor, 2, RevContestRanking);
  connect.RegisterHandler(kWorldNoticesGadgetMajor, 3,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            Show(FourPlayerNotice(f.Value));
                          }));
  connect.RegisterHandler(kItemMajor, 57, Decoded<TByteField>(RevWorldEvent));
  connect.RegisterHandler(kTradeMajor, 31, Decoded<TByteField>(RevBouquetResult));
  connect.RegisterHandler(kTradeMajor, 32, Decoded<TLongField>(RevBouquetReceived));
  connect.RegisterHandler(kTableGameMajor, 10, RevLottoWinners);
  connect.RegisterHandler(kWorldNoticesAccountMajor, 13, Decoded<TCardEnd>(RevCardEndDate));
}
