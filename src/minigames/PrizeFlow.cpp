/*
 * Carries the payment and prize flow that a prize machine builds on. ChoosePayment offers points
 * or tokens, PaymentChosen turns the taken row into a pay kind and asks the price, and an OK ends
 * in Pay, which checks the balance and the bag and raises Playing. Answers find their machine
 * again by op and serial. PayKind and the start window's PriceConfirmed carry the choice over to
 * AskPlayAgain. Server replies enter through InstallMachineReplies, which reads the kind byte and
 * picks the handler.
 */
#include "minigames/PrizeFlow.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr int kPrizeEntries = 11;
constexpr int kEventFreeCells = 2;

// The rows must stay in the order of TPrizeTable, because PrizeItem uses the enum value as the row
// number: Capsule2 is row 1, so its entry 2 is 51142.
constexpr std::array<std::array<int32_t, kPrizeEntries>, 6> kPrizeTables = {{
    {0, 32162, 46004, 33044, 34089, 30553, 22156, 30065, 30066, 30556, 22166},
    {0, 32162, 51142, 33044, 34122, 33053, 22894, 21601, 21707, 34155, 22115},
    {30063, 61044, 61039, 61037, 61035, 61033, 61032, 61031, 61030, 61028, 61026},
    {30063, 62011, 62010, 62007, 62006, 62005, 62004, 62003, 62002, 62001, 62000},
    {32095, 34123, 34116, 34115, 34114, 34112, 34111, 34110, 34109, 34108, 34107},
    {30063, 62009, 34152, 21159, 24125, 23132, 34020, 34015, 34016, 32162, 33019},
}};

// The first serial is 1 and each machine built draws a new one, so a machine rebuilt under the
// same op does not match an answer meant for its forerunner.
uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

constexpr int kJpgArchives = 1;
constexpr uint32_t kClosePauseMs = 50;

std::string Count(int64_t n) {
  return CountText(n);
}

bool EventDoubles() {
  return g_Player && g_Player->MallRewardDouble;
}

// Fit for the two token kinds only: whatever is not kPayJoyTokens comes out as the play token, so
// callers deal with kPayPoints first.
uint16_t TokenOf(uint8_t kind) {
  return kind == kPayJoyTokens ? kJoyToken : kPlayToken;
}

}  // namespace

uint32_t MachineRandom(uint32_t range) {
  return platform::GetClock().Random(std::max<uint32_t>(range, 1));
}

void FillMachineBlack(const TDrawTarget& target) {
  if (!target.Pixels) return;
  // Black is all zero bits: a row is cleared byte-wise, which costs the same in every build.
  auto* row = reinterpret_cast<uint8_t*>(target.Pixels);
  // Pitch counts bytes, while the clear covers only Width 16-bit pixels: for 800 pixels 1600 bytes
  // are cleared and padding after them stays as it was.
  for (int32_t y = 0; y < target.Height; ++y, row += target.Pitch)
    std::memset(row, 0, static_cast<size_t>(target.Width) * sizeof(uint16_t));
}

int MachineJpgIndex(const char* name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetJpgIndex(name);
  // A failed load is not remembered, so a name that is nowhere goes to the archives again on every
  // call.
  if (index == -1) {
    CachePicDB->LoadFromMrg(name, kJpgArchives, false, 0);
    index = CachePicDB->GetJpgIndex(name);
  }
  return index;
}

std::string CountText(int64_t n) {
  return std::to_string(n);
}

std::optional<int32_t> PrizeItem(TPrizeTable table, int index) {
  if (index < 0 || index >= kPrizeEntries) return std::nullopt;
  return kPrizeTables[static_cast<size_t>(table)][static_cast<size_t>(index)];
}

std::string PrizeItemName(int32_t itemId) {
  if (!FItem) return std::string();
  // The range is tested before the cast to 16 bits: 65537 would otherwise shrink to 1 and name a
  // different item.
  const bool inTable = itemId > 0 && itemId <= UINT16_MAX;
  const int index = inTable ? FItem->IndexOfId(static_cast<uint16_t>(itemId)) : 0;
  return FItem->Record(index).Name;
}

void ShowMachineMidNotice(const std::string& text, int32_t ms) {
  if (Re_TalkMsgFormPlus_2) Re_TalkMsgFormPlus_2->ShowMessage(text, ms, false, false);
}

TPrizeMachine::TPrizeMachine(uint8_t op, TMachinePrice price)
    : op_(op), price_(std::move(price)), serial_(NextSerial()) {}

TPrizeMachine* TPrizeMachine::Find(uint8_t op, uint64_t serial) {
  auto* machine = SportManage ? dynamic_cast<TPrizeMachine*>(SportManage->Game(op)) : nullptr;
  return machine && machine->Serial() == serial ? machine : nullptr;
}

std::function<void()> TPrizeMachine::Later(std::function<void(TPrizeMachine&)> step) {
  // The question may be answered after the server has ended the game and freed this object.
  return [op = op_, serial = serial_, step = std::move(step)] {
    if (TPrizeMachine* machine = Find(op, serial)) step(*machine);
  };
}

std::string TPrizeMachine::PointsQuestion() const {
  return "剩餘點數:"_b5 + Count(Points) + "\r" + price_.Name + "1次需要點數"_b5 +
         Count(price_.Points) + "點！\r請問是否繼續？"_b5;
}

std::string TPrizeMachine::TokensQuestion(uint16_t token) const {
  return "剩餘代幣數:"_b5 + Count(CountItem(token)) + "個"_b5 + "\r" + price_.Name +
         "1次需要代幣"_b5 + Count(price_.Tokens) + "個\r請問是否繼續？"_b5;
}

void TPrizeMachine::ChoosePayment() {
  if (!GameTalkMsgForm) return;
  // With either token in the bag the list is shown; with none, points are the only way left and
  // their price is asked at once. That shorter path meets the bag checks only in Pay.
  const bool holdsTokens = CountItem(kPlayToken) > 0 || CountItem(kJoyToken) > 0;
  const std::string text =
      EventDoubles()
          ? std::string(
                "活動期間使用#R歡樂代幣、遊樂代幣/#R進行遊戲所獲得的數量，不會加倍喔。請選擇消費方式？"_b5)
          : std::string("請選擇消費方式？"_b5);
  GameTalkMsgForm->SetModal(false);
  if (holdsTokens) {
    GameTalkMsgForm->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 0);
    auto chosen = [op = op_, serial = serial_](int32_t row) {
      if (TPrizeMachine* machine = Find(op, serial)) machine->PaymentChosen(row);
    };
    GameTalkMsgForm->ShowSelectList(text, "點數\r遊樂代幣\r歡樂代幣"_b5, false, false, chosen, {});
    return;
  }
  AskPointsPrice();
}

void TPrizeMachine::AskPointsPrice() {
  if (!GameTalkMsgForm) return;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion(PointsQuestion(), false, false,
                                Later([](TPrizeMachine& m) { m.Pay(kPayPoints); }), {});
}

void TPrizeMachine::PaymentChosen(int index) {
  if (!BagHasFreeCell()) {
    ShowBagFull();
    return;
  }
  if (!Se_TalkMsgFormPlus || index < 0 || index > 2) return;
  // Rows count from 0 and pay kinds from 1, so row 2 becomes kPayJoyTokens (3). The order of the
  // list text in ChoosePayment must follow the enum.
  const uint8_t kind = static_cast<uint8_t>(index + 1);
  if (kind == kPayPoints && ChecksEventRuleBeforePointsPrice() && !EventBagRuleHolds()) return;
  Se_TalkMsgFormPlus->SetModal(false);
  const std::string text = kind == kPayPoints ? PointsQuestion() : TokensQuestion(TokenOf(kind));
  Se_TalkMsgFormPlus->ShowQuestion(text, false, false,
                                   Later([kind](TPrizeMachine& m) { m.Pay(kind); }), {});
}

bool TPrizeMachine::BagHasFreeCell() {
  return CountFreeBagSlots() > 0;
}

void TPrizeMachine::ShowBagFull() {
  ShowSystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kMachineNoticeMs);
}

// Holding exactly the price is enough: at a price of 10, 10 passes and 9 is refused. The notice is
// shown here, so callers just stop on false.
bool TPrizeMachine::CoversPrice(uint8_t kind) const {
  if (kind == kPayPoints) {
    if (Points < price_.Points) {
      ShowSystemNotice("點數不足，請補充！"_b5, kMachineNoticeMs);
      return false;
    }
  } else if (CountItem(TokenOf(kind)) < price_.Tokens) {
    ShowSystemNotice("代幣數不足喔"_b5, kMachineNoticeMs);
    return false;
  }
  return true;
}

// Outside the event the rule always holds. During it a single free cell, enough for
// BagHasFreeCell, is still refused.
bool TPrizeMachine::EventBagRuleHolds() {
  if (EventDoubles() && CountFreeBagSlots() < kEventFreeCells) {
    ShowBagFull();
    return false;
  }
  return true;
}

void TPrizeMachine::Pay(uint8_t kind) {
  // Cleared before the checks, so a refusal over the price or the event rule makes AskPlayAgain
  // ask next time instead of paying at once.
  if (CH_GameStartForm) CH_GameStartForm->PriceConfirmed = false;
  if (!CoversPrice(kind) || !EventBagRuleHolds()) return;
  if (BagHasFreeCell()) {
    // PayKind is kept so that the next round is paid the same way. Playing only marks the play as
    // started; no request is sent from here.
    PayKind = kind;
    Playing = true;
    PlayMusic(kMachinePlayMusic, false);
  } else {
    ShowBagFull();
  }
  if (CH_GameStartForm) CH_GameStartForm->PriceConfirmed = true;
}

void TPrizeMachine::AskPlayAgain() {
  const bool confirmed = CH_GameStartForm && CH_GameStartForm->PriceConfirmed;
  const uint8_t kind = PayKind == kPayNone ? kPayPoints : PayKind;
  if (confirmed) {
    Pay(kind);
    return;
  }
  AskPlayAgainQuestion();
}

void TPrizeMachine::AskPlayAgainQuestion() {
  const uint8_t kind = PayKind == kPayNone ? kPayPoints : PayKind;
  if (!GameTalkMsgForm) return;
  std::string text;
  if (kind == kPayPoints) {
    text = "剩餘點數:"_b5 + Count(Points) + "\r" + "要再玩一次嗎？"_b5 + "需要點數"_b5 +
           Count(price_.Points) + "點"_b5;
  } else {
    text = "剩餘代幣數:"_b5 + Count(CountItem(TokenOf(kind))) + "個"_b5 + "\r" +
           "要再玩一次嗎？"_b5 + "需要代幣"_b5 + Count(price_.Tokens) + "個"_b5;
  }
  GameTalkMsgForm->SetModal(false);
  // The kind is captured when the question is shown, so OK pays what the text named even if
  // PayKind has changed since.
  GameTalkMsgForm->ShowQuestion(text, false, false,
                                Later([kind](TPrizeMachine& m) { m.Pay(kind); }), {});
}

void TPrizeMachine::CloseSteps() {
  platform::GetClock().Sleep(kClosePauseMs);
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
}

// Kinds other than 2 change nothing here, so Playing stays as Pay set it. A refusal clears Playing
// but keeps PayKind.
void TPrizeMachine::RevPayResult(uint8_t kind) {
  if (kind != 2) return;
  Playing = false;
  ShowMachineMidNotice("點數不足，請補充！"_b5, kMachineNoticeMs);
}

void TPrizeMachine::RevPrize(int32_t itemId, uint8_t count, bool hit) {
  ResultText = (hit ? std::string("得到兌換獎品："_b5) : std::string("得安慰獎："_b5)) +
               Count(count) + " 個 "_b5 + "[ " + PrizeItemName(itemId) + " ]";
}

void InstallMachineReplies(TFConnect& connect, uint8_t op, TMachineReplies replies) {
  connect.RegisterHandler(
      kPrizeMajor, op,
      [op, replies = std::move(replies)](const TMessageContext&, TMessageView& message) {
        // Looked up when the reply arrives, not at registration, since the registration outlasts a
        // single game.
        TBaseSport* machine = SportManage ? SportManage->Game(op) : nullptr;
        if (!machine) return;
        const uint8_t kind = message.ReadByte();
        // Kinds has six entries, so 1..5 pass, while 0 and anything from 6 up are dropped before
        // they can index past the array.
        if (message.IsShort() || kind == 0 || kind >= std::size(replies.Kinds)) return;
        if (const auto& handle = replies.Kinds[kind]) handle(*machine, message, kind);
      });
}

void DecodePayResult(TMessageView& message, uint8_t kind,
                     const std::function<void(uint8_t kind)>& apply) {
  if (!message.IsShort()) apply(kind);
}

void DecodePrize(TMessageView& message,
                 const std::function<void(int32_t itemId, uint8_t count)>& apply) {
  const int32_t itemId = message.ReadLong();
  const uint8_t count = message.ReadByte();
  // Tested after both reads, so apply gets the id and the count together or is not called.
  if (!message.IsShort()) apply(itemId, count);
}
