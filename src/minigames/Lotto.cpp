/*
 * Links the lotto state to the messages of major 61. A bet passes the checks in Bet, the builder
 * of 61/1 writes the current Selection, and the numbers become a ticket when the reply 61/3 brings
 * code 3. Tickets sent by the server and confirmed bets go through the same AddLottoTicket, so
 * both count towards the limit of 20. The draw side is filled by 61/7 to 61/9, the last of which
 * also opens the draw window. The lambdas read LottoGame and LottoDraw at the moment of the call,
 * so the installation can run before either exists.
 */
#include "minigames/Lotto.h"

#include <algorithm>

#include "characters/WorldPlayerNeighbours.h"
#include "minigames/TableWindows.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

// Both start null, so a handler or builder has to test the pointer before using it.
TMR_LottoGame* LottoGame = nullptr;
TMR_LottoDraw* LottoDraw = nullptr;

namespace {

constexpr int32_t kLottoNoticeMs = notice::kQuickMs;
constexpr int32_t kLottoLongNoticeMs = 2200;
constexpr int32_t kLottoBallCounter = 100;

// The read order is the message layout: the status byte first, then one byte for each of the five
// numbers.
struct TLottoTicketFields {
  uint8_t Status = 0;
  TLottoTicket Numbers{};
  void Read(TMessageView& m) {
    Status = m.ReadByte();
    for (uint8_t& n : Numbers) n = m.ReadByte();
  }
};

// Winners comes before Sum in the message; both are longs, so swapped reads would go unnoticed and
// give wrong shares.
struct TLottoPrizeFields {
  uint8_t Level = 0;
  int32_t Winners = 0, Sum = 0;
  void Read(TMessageView& m) {
    Level = m.ReadByte();
    Winners = m.ReadLong();
    Sum = m.ReadLong();
  }
};

// A draw has six numbers, one more than a ticket.
struct TLottoDrawnFields {
  std::array<uint8_t, 6> Numbers{};
  void Read(TMessageView& m) {
    for (uint8_t& n : Numbers) n = m.ReadByte();
  }
};

void LottoNotice(const std::string& text) {
  SystemNotice(text, kLottoNoticeMs);
}

// The count rises before the store, so the first ticket lands in slot 1 and slot 0 stays unused.
// Ticket 21 still raises the count to 21 but is not stored; a count above kTickets is how the
// callers know that it was dropped.
void AddLottoTicket(std::array<TLottoTicket, TMR_LottoGame::kTickets + 1>& tickets, uint8_t& count,
                    const TLottoTicket& numbers) {
  // The count stops at 255: a byte that wrapped to 0 would let new tickets overwrite 1..20.
  if (count < 255) ++count;
  if (count <= TMR_LottoGame::kTickets) tickets[count] = numbers;
}

}  // namespace

void TMR_LottoGame::RevTicket(uint8_t status, const TLottoTicket& numbers) {
  AddLottoTicket(Tickets, TicketCount, numbers);
  // Tested after the add: the status of a ticket that was not kept leaves RedeemState as it was.
  if (TicketCount <= kTickets) RedeemState = status;
}

void TMR_LottoGame::RevBetReply(uint8_t code) {
  switch (code) {
    case 1:
      Closed = 1;
      LottoNotice("已經停止下注了，請下期再來吧!"_b5);
      break;
    case 2:
      LottoNotice("下注失敗了!"_b5);
      break;
    case 3:
      // The confirmed selection must be copied into the tickets before it is cleared. With
      // PickCount back at 0 the builder of 61/1 refuses another send until new numbers are picked.
      PickCount = 0;
      AddLottoTicket(Tickets, TicketCount, Selection);
      Selection = {};
      LottoNotice("下注成功 祝你重大獎!"_b5);
      break;
    default:
      break;
  }
}

// Bet and the message builder test PickCount and not the numbers themselves, so both fields are
// reset together.
void TMR_LottoGame::ClearSelection() {
  Selection = {};
  PickCount = 0;
}

// Draws numbers and rejects repeats until five are held. Every draw counts as a try, repeats
// included, which bounds the loop.
void TMR_LottoGame::QuickPick() {
  Selection = {};
  int picked = 0;
  for (int tries = 0; picked < kNumbers; ++tries) {
    // If 3 is the one number found by then, the loop below adds 1 and 2, skips 3, and adds 4 and
    // 5: the ticket is 3, 1, 2, 4, 5. At most four numbers are held here, so n goes no higher than
    // 5.
    if (tries >= kQuickPickTries) {
      // A random source stuck on a few values would hold the window for ever: the lowest
      // numbers not picked yet complete the ticket.
      for (uint8_t n = 1; picked < kNumbers; ++n)
        if (std::find(Selection.begin(), Selection.begin() + picked, n) ==
            Selection.begin() + picked)
          Selection[static_cast<size_t>(picked++)] = n;
      break;
    }
    const auto number = static_cast<uint8_t>(platform::GetClock().Random(kHighest) + 1);
    // The search covers the filled part alone; the slots behind it still hold 0.
    if (std::find(Selection.begin(), Selection.begin() + picked, number) !=
        Selection.begin() + picked)
      continue;
    Selection[static_cast<size_t>(picked++)] = number;
  }
  PickCount = kNumbers;
}

// The first failing check shows its notice and ends the attempt. True means that the checks
// passed, not that the bet was taken: no ticket is added and no money deducted here, the answer
// comes with 61/3.
bool TMR_LottoGame::Bet(int32_t money) {
  if (money < kTicketPrice) {
    LottoNotice("你身上金錢不足喔!"_b5);
    return false;
  }
  if (RedeemState == 2) {
    LottoNotice("請先兌獎上ㄧ期的彩卷再下注吧"_b5);
    return false;
  }
  if (TicketCount >= kTickets) {
    LottoNotice("最大上限囉已經不能再買了!"_b5);
    return false;
  }
  if (PickCount < kNumbers) {
    LottoNotice("號碼不夠請你繼續選號!"_b5);
    return false;
  }
  // The numbers are not passed along; the builder takes them from LottoGame->Selection.
  if (FConnect != nullptr) FConnect->SedMessage(kLottoMajor, 1, 0);
  return true;
}

void TMR_LottoDraw::RevTicket(uint8_t status, const TLottoTicket& numbers) {
  AddLottoTicket(Tickets, TicketCount, numbers);
  if (TicketCount <= TMR_LottoGame::kTickets) TicketStatus = status;
}

void TMR_LottoDraw::RevPrize(uint8_t level, int32_t winners, int32_t sum) {
  // The level indexes arrays of six with slot 0 unused, so anything outside 1..5 is dropped before
  // the first write.
  if (level < 1 || level > kLevels) return;
  Winners[level] = winners;
  PrizeSums[level] = sum;
  TotalPrize += sum;
  // Whole division drops the remainder: a sum of 1000 for 3 winners gives 333 each. A level
  // without winners gets 0 instead of a division by zero.
  Shares[level] = winners > 0 ? sum / winners : 0;
}

void TMR_LottoDraw::RevDrawnNumbers(const std::array<uint8_t, 6>& numbers) {
  // A number outside 1..42 leaves the earlier value of its place untouched.
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] >= 1 && numbers[i] <= TMR_LottoGame::kHighest) Drawn[i] = numbers[i];
  // The light is created at the first draw and set up again at each later one.
  if (!Ball) Ball = std::make_unique<TLight>();
  TLightSetup setup;
  setup.Name = "Lottosball";
  setup.Alpha = 255;
  setup.Loop = 1;
  Ball->InitLight(setup);
  Flag1 = 1;
  Flag2 = 1;
  Counter = kLottoBallCounter;
}

std::string LottoNoticeText(uint8_t code) {
  switch (code) {
    case 1:
      return "兌獎時間時間是開獎日20:00到下次開獎日18:00前喔!"_b5;
    case 2:
      return "你身上太多錢了"_b5;
    case 3:
      return "本期樂透你沒中獎"_b5;
    case 4:
      return "這一期還沒開獎哦"_b5;
    case 5:
      return "已經停止下注了，請下期再來吧!"_b5;
    case 6:
      return "已經沒有可兌獎的彩卷，請等待下期開獎"_b5;
    case 7:
      return "請先兌獎上ㄧ期的彩卷再下注吧"_b5;
    case 8:
      return "現在為樂透機器維護時間，請稍待!"_b5;
    case 9:
      return "因物品欄己滿,隔日補發"_b5;
    default:
      return {};
  }
}

// The long text of code 1 stays up for 2200 ms, the others for the quick notice time.
int32_t LottoNoticeMs(uint8_t code) {
  return code == 1 ? kLottoLongNoticeMs : kLottoNoticeMs;
}

void InstallLottoMessages(TFConnect& connect) {
  connect.RegisterBuilder(kLottoMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    // Returning false declines the message: there is no window state or nothing has been picked.
    if (LottoGame == nullptr || LottoGame->PickCount == 0) return false;
    for (const uint8_t n : LottoGame->Selection) m.Byte(n);
    return true;
  });
  connect.RegisterHandler(
      kLottoMajor, 1,
      Decoded<TLottoTicketFields>([](const TMessageContext& context, const TLottoTicketFields& f) {
        if (Need(context, LottoGame, "lotto window")) LottoGame->RevTicket(f.Status, f.Numbers);
      }));
  connect.RegisterHandler(
      kLottoMajor, 2, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (!Need(context, LottoGame, "lotto window")) return;
        // The amount is stored before the window opens, so that it is there when the window first
        // shows.
        LottoGame->PeriodAmount = f.Value;
        OpenLottoBetting();
      }));
  connect.RegisterHandler(
      kLottoMajor, 3, Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, LottoGame, "lotto window")) LottoGame->RevBetReply(f.Value);
      }));
  // This notice and the one of 61/5 use neither window object, so they work with both pointers
  // null.
  connect.RegisterHandler(kLottoMajor, 4,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            Call(WorldPlayerNeighbours.AddTalkMsg, 0,
                                 std::string("樂透號碼已開出，請至樂賭場查詢"_b5), 0);
                          }));
  connect.RegisterHandler(kLottoMajor, 5,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            const std::string text = LottoNoticeText(f.Value);
                            // An unknown code yields an empty text and shows nothing.
                            if (!text.empty()) SystemNotice(text, LottoNoticeMs(f.Value));
                          }));
  connect.RegisterHandler(
      kLottoMajor, 7,
      Decoded<TLottoTicketFields>([](const TMessageContext& context, const TLottoTicketFields& f) {
        if (Need(context, LottoDraw, "lotto draw window"))
          LottoDraw->RevTicket(f.Status, f.Numbers);
      }));
  connect.RegisterHandler(
      kLottoMajor, 8,
      Decoded<TLottoPrizeFields>([](const TMessageContext& context, const TLottoPrizeFields& f) {
        if (Need(context, LottoDraw, "lotto draw window"))
          LottoDraw->RevPrize(f.Level, f.Winners, f.Sum);
      }));
  connect.RegisterHandler(
      kLottoMajor, 9,
      Decoded<TLottoDrawnFields>([](const TMessageContext& context, const TLottoDrawnFields& f) {
        if (!Need(context, LottoDraw, "lotto draw window")) return;
        // The numbers go in first, so the window opens on the new draw.
        LottoDraw->RevDrawnNumbers(f.Numbers);
        OpenLottoDraw();
      }));
}
