/*
 * Holds the rules and state behind the paid windows: it checks what the player typed, fills
 * request bodies, sends numbered messages and flips the flags that show or hide a window. Sends go
 * through PaidSend, which passes message numbers and no data, so the matching member fields must
 * be filled before the call and wiped after it. The gift card path is the longest: UseCard looks
 * up a cached list or asks the server for it, ShowCard opens the window, SelectEntry and Exchange
 * prepare a question, and ConfirmExchange checks the bag again before sending. CardStep keeps that
 * window consistent with the bag while it is open.
 */
#include "trade/PaidServices.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/PlayerStateMessages.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "platform/clipboard.h"
#include "platform/web_page.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Transport.h"
#include "shell/DZ_WebSites.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

// Starts null, so it must be given an object before anything is called through it.
TPaidServices* PaidServices = nullptr;

namespace {

constexpr int64_t kPaidTopUpNoticeMs = 2000;
constexpr int64_t kPaidNotClosableMs = 3000;
constexpr int64_t kPaidRefillNoticeMs = 1500;
constexpr int64_t kPaidCodeNoticeMs = 1200;
constexpr int64_t kPaidCardNoticeMs = 2000;
// Length of the full adventure bar; AdventureProgressOf scales to it and caps at it.
constexpr int32_t kPaidBarWidth = 213;

// Without a connection the message is dropped silently and the caller carries on, so fields wiped
// after the call are gone either way.
void PaidSend(uint8_t major, uint8_t sub, int32_t variant = 0) {
  if (FConnect) FConnect->SedMessage(major, sub, variant);
}

// The clipboard is emptied only when it holds text: a picture the player copied elsewhere is
// no secret of the top-up.
void PaidClearClipboard() {
  platform::Clipboard& clipboard = platform::GetClipboard();
  if (!clipboard.GetText().empty()) clipboard.Clear();
}

std::string PaidPercentEncoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The unsigned cast matters twice: bytes above 127 fail the range tests below, and %02X prints
    // two digits instead of a sign-extended value.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // Room for the percent sign, two hex digits and the terminator; a space becomes %20.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

std::string PaidItemName(uint16_t itemId) {
  return FItem ? FItem->GetName(itemId) : std::string();
}

bool PaidInFight() {
  return IsFighting(g_Player);
}

}  // namespace

// An empty text passes, so callers that need input must test for emptiness themselves. The
// explicit ranges keep the result independent of the locale.
bool IsPlainAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// clear() by itself may leave the old characters in the string's buffer, hence the fill with zeros
// first.
void WipeSecret(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

// Turns a running total of used badges into progress inside the current level. With the table 0,
// 10, 30, 60, level 1 and 15 used, progress is 15 - 10 = 5 and the goal is 30 - 10 = 20. A table
// with fewer than two entries gives all zeros.
TAdventureProgress AdventureProgressOf(uint8_t level, int32_t used,
                                       const std::vector<int32_t>& table) {
  TAdventureProgress p;
  if (table.size() < 2) return p;
  const size_t last = table.size() - 1;
  const size_t next = std::min<size_t>(static_cast<size_t>(level) + 1, last);
  // At the last level there is no next entry, so the span from the previous level to this one is
  // shown instead. In the table 0, 10, 30, 60, level 3 gives a goal of 60 - 30 = 30.
  const bool atLast = level != 0 && static_cast<size_t>(level) == next;
  const auto at = [&](size_t i) { return i <= last ? static_cast<int64_t>(table[i]) : 0; };
  int64_t progress = 0, goal = 0;
  if (level == 0) {
    progress = used;
    goal = at(next);
  } else if (atLast) {
    progress = used - at(level - 1);
    goal = at(next) - at(level - 1);
  } else {
    progress = used - at(level);
    goal = at(next) - at(level);
  }
  p.Progress = static_cast<int32_t>(progress);
  p.Goal = static_cast<int32_t>(goal);
  // The last level shows a full bar whatever the progress figure is.
  if (atLast) {
    p.BarWidth = kPaidBarWidth;
  } else if (progress > 0 && goal > 0) {
    // Rounds up so that the smallest progress still shows: 5 of 20 gives (5 * 213 + 19) / 20 = 54.
    // The 64-bit product cannot overflow, and the cap holds when progress exceeds the goal.
    p.BarWidth = static_cast<int32_t>(
        std::min<int64_t>((progress * kPaidBarWidth + goal - 1) / goal, kPaidBarWidth));
  }
  return p;
}

// ---------------------------------------------------------------------------------------------
// Card top-up

bool TPaidServices::TopUpTextOk(std::string_view text) {
  return text.size() <= kTopUpFieldMost && IsPlainAsciiText(text);
}

void TPaidServices::OpenTopUp() {
  TopUpShown = true;
}

void TPaidServices::ForceTopUp() {
  Closable = false;
  TopUpSubmitted = false;
  OpenTopUp();
}

// With both fields empty nothing happens, not even a notice; with one empty, the notice names the
// missing one.
void TPaidServices::SendCard() {
  if (CardNumber.empty() && CardPassword.empty()) return;
  if (CardNumber.empty()) return SystemNotice("卡號未輸入"_b5, kPaidTopUpNoticeMs);
  if (CardPassword.empty()) return SystemNotice("密碼未輸入"_b5, kPaidTopUpNoticeMs);
  PaidSend(kAccountMajor35, 3);
  // Must be set before HideTopUp, which otherwise refuses to close a window opened by ForceTopUp.
  Closable = true;
  WipeSecret(CardNumber);
  WipeSecret(CardPassword);
  Gift = 0;
  PaidClearClipboard();
  HideTopUp();
}

// The fields and clipboard are cleared even if HideTopUp then refuses, so a forced window stays
// open with empty editors.
void TPaidServices::CancelTopUp() {
  WipeSecret(CardNumber);
  WipeSecret(CardPassword);
  PaidClearClipboard();
  HideTopUp();
}

void TPaidServices::HideTopUp() {
  // Tested before Closable, so hiding an already hidden window gives no notice.
  if (!TopUpShown) return;
  if (!Closable) return SystemNotice("您目前點數不足或月費制到期"_b5, kPaidNotClosableMs);
  Gift = 0;
  TopUpShown = false;
}

// Closable is set before HideTopUp so that the window really closes.
void TPaidServices::ReleaseTopUp() {
  TopUpSubmitted = true;
  Closable = true;
  WipeSecret(CardNumber);
  WipeSecret(CardPassword);
  PaidClearClipboard();
  HideTopUp();
}

// Leaves TopUpShown and Closable as they were; it clears the typed data and the gift choice, not
// the window.
void TPaidServices::ResetTopUp() {
  WipeSecret(CardNumber);
  WipeSecret(CardPassword);
  PaidClearClipboard();
  Gift = 0;
}

std::string TPaidServices::TopUpPageAddress(int32_t uid, int32_t gameType, int32_t gameServer,
                                            std::string_view hash) {
  const std::string query = "/?GameType=" + PaidPercentEncoded(std::to_string(gameType)) +
                            "&GameServer=" + PaidPercentEncoded(std::to_string(gameServer)) +
                            "&Uid=" + PaidPercentEncoded(std::to_string(uid)) +
                            "&Hash=" + PaidPercentEncoded(hash);
  return WebSiteAddress(TWebSite::kTopUp, query);
}

bool TPaidServices::OpenWebTopUp(int32_t uid, int32_t gameType, int32_t gameServer,
                                 std::string_view hash) {
  const std::string address = TopUpPageAddress(uid, gameType, gameServer, hash);
  // An empty address stops here, before the browser is asked to open anything.
  return !address.empty() && platform::OpenWebPage(address);
}

// ---------------------------------------------------------------------------------------------
// Internet-cafe number

void TPaidServices::ShowCafe() {
  WipeSecret(CafeNumber);
  CafeShown = true;
}

void TPaidServices::SendCafe() {
  PaidSend(55, 1);
  CafeNumber.clear();
  CafeShown = false;
}

void TPaidServices::CancelCafe() {
  CafeNumber.clear();
  CafeShown = false;
  if (Form1 && Form1->Transport()) Form1->Transport()->HandOverAndClose();
}

// ---------------------------------------------------------------------------------------------
// Point-refill account

void TPaidServices::OpenRefill(uint8_t mode) {
  // The mode is stored unchecked; SubmitRefill and NextRefillField do nothing unless it is 1 or 2.
  // Step 0 means the first NextRefillField call moves to the account field.
  RefillMode = mode;
  WipeSecret(RefillAccount);
  WipeSecret(RefillPassword);
  RefillStep = 0;
  RefillShown = true;
}

namespace {

// Without FCtrl no name can be checked, so it counts as wrong.
bool PaidAccountNameOk(std::string_view name) {
  return FCtrl != nullptr && FCtrl->CheckAccountName(name);
}

}  // namespace

void TPaidServices::SubmitRefill() {
  if (RefillMode != 1 && RefillMode != 2) return;
  if (!PaidAccountNameOk(RefillAccount)) {
    SystemNotice("帳號輸入不正確"_b5, kPaidRefillNoticeMs);
    return WipeSecret(RefillAccount);
  }
  if (RefillPassword.empty()) {
    SystemNotice("未輸入密碼"_b5, kPaidRefillNoticeMs);
    return WipeSecret(RefillAccount);
  }
  // The mode doubles as the message variant. The account and password are wiped after this call.
  PaidSend(21, RefillMode);
  WipeSecret(RefillAccount);
  WipeSecret(RefillPassword);
  RefillShown = false;
}

// Steps forward 0, 1, 2 and checks the field being left: the account at step 1, the password at
// step 2. A failed check wipes that field and keeps the step, so the player can retype it.
void TPaidServices::NextRefillField() {
  if (RefillMode != 1 && RefillMode != 2) return;
  if (RefillStep == 1 && !PaidAccountNameOk(RefillAccount)) {
    SystemNotice("帳號輸入不正確"_b5, kPaidRefillNoticeMs);
    return WipeSecret(RefillAccount);
  }
  if (RefillStep == 2) {
    // Accepted lengths are 6 to 10: five characters are too short, eleven too long.
    std::string refusal;
    if (RefillPassword.empty())
      refusal = "未輸入密碼"_b5;
    else if (RefillPassword.size() < 6)
      refusal = "密碼長度過短"_b5;
    else if (RefillPassword.size() > 10)
      refusal = "密碼長度超過十個字"_b5;
    if (!refusal.empty()) {
      SystemNotice(refusal, kPaidRefillNoticeMs);
      return WipeSecret(RefillPassword);
    }
  }
  if (RefillStep == 2) return SubmitRefill();
  ++RefillStep;
}

// ---------------------------------------------------------------------------------------------
// Exchange code and adventure rewards

void TPaidServices::Redeem() {
  if (ExchangeCode.empty()) return SystemNotice("請輸入兌換序號"_b5, kPaidCodeNoticeMs);
  PaidSend(191, 4);
}

void TPaidServices::UseAllBadges() {
  // A missing ThingManage ends in the same notice as a bag without the item.
  if (ThingManage && ThingManage->FindItemSlot(kAdventureItem, false) > 0) return PaidSend(23, 183);
  SystemNotice("身上沒有"_b5 + PaidItemName(kAdventureItem), kPaidCardNoticeMs);
}

void TPaidServices::ClaimReward() {
  if (!g_Player) return;
  const uint8_t level = g_Player->Effects.AdventureLevel;
  const uint8_t claimed = g_Player->Effects.AdventureGift;
  // Rewards still owed come first; the value 30 is tested once claimed has caught up with the
  // level. Otherwise the notice asks for a higher level.
  if (claimed < level) return PaidSend(23, 184);
  if (claimed == 30) return PaidSend(23, 185);
  SystemNotice("需提升冒險等級才可領取獎勵"_b5, kPaidCardNoticeMs);
}

// ---------------------------------------------------------------------------------------------
// Gift exchange cards

void TPaidServices::ResetCard(bool clearConfirmed) {
  Card = {};
  CardSlot = 0;
  CardPage = 1;
  CardSelection = 0;
  CardUses = "1";
  if (clearConfirmed) Cards.ClearConfirmed();
}

// Runs up to twice for one card. The player's use opens the window at once if the cached list is
// confirmed, else it sends a request; a call with serverSays set confirms the cached list and
// opens it.
void TPaidServices::UseCard(int slot, bool serverSays) {
  ResetCard(false);
  if (slot < 1 || slot > kBagSlots || PlayerStores == nullptr) return;
  const uint16_t cardId = PlayerStores->Bag[slot].ItemId;
  if (cardId == 0) return;
  const int entry = Cards.Find(cardId);
  if (entry >= 0) {
    Card = Cards.Lists()[static_cast<size_t>(entry)];
    CardSlot = static_cast<uint8_t>(slot);
  }
  if (serverSays) {
    if (entry < 0) return;
    Cards.Confirm(entry);
    return ShowCard();
  }
  if (entry >= 0 && Cards.Confirmed(entry)) return ShowCard();
  // Body: 1, slot, card id low byte first, then the cached version or 0 if no list is cached. Id
  // 0x1234 goes out as 34 12.
  CardRequest.clear();
  CardRequest += static_cast<char>(1);
  CardRequest += static_cast<char>(slot);
  CardRequest += static_cast<char>(cardId & 0xFF);
  CardRequest += static_cast<char>(cardId >> 8);
  CardRequest +=
      static_cast<char>(entry >= 0 ? Cards.Lists()[static_cast<size_t>(entry)].Version : 0);
  PaidSend(23, 133, 1);
}

void TPaidServices::ShowCard() {
  if (PaidInFight()) {
    SystemNotice("戰鬥中不可使用"_b5, kPaidCardNoticeMs);
    CardShown = false;
    return;
  }
  if (CardSlot == 0 || Card.CardId == 0) {
    CardShown = false;
    return;
  }
  CardShown = true;
}

int TPaidServices::CardPages() const {
  // Rounds up: 9 entries at 4 rows give (9 + 3) / 4 = 3 pages, and an empty list gives 0.
  return (static_cast<int>(Card.Entries.size()) + kGiftCardRows - 1) / kGiftCardRows;
}

void TPaidServices::PrevPage() {
  if (CardPage > 1) --CardPage;
}

void TPaidServices::NextPage() {
  if (CardPage < CardPages()) {
    ++CardPage;
    return;
  }
  SystemNotice("已經到最後一頁"_b5, kPaidCardNoticeMs);
}

void TPaidServices::SelectEntry(int tag) {
  if (tag < 1 || tag > kGiftCardRows) return;
  // The tag is the row on the page, from 1: tag 3 on page 2 is entry 4 + 3 = 7. Choosing the
  // selected entry again clears the selection.
  const int e = (CardPage - 1) * kGiftCardRows + tag;
  if (e > static_cast<int>(Card.Entries.size())) return;
  CardSelection = CardSelection == e ? 0 : static_cast<uint8_t>(e);
}

namespace {

// Returns 0 for empty text or a non-digit, which callers treat as no valid count. Capping at 999
// on each digit keeps long input from overflowing: "1234" runs 1, 12, 123, 999.
int PaidUsesOf(const std::string& text) {
  int uses = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    uses = std::min(uses * 10 + (c - '0'), 999);
  }
  return uses;
}

}  // namespace

void TPaidServices::Exchange() {
  if (CardSelection == 0 || CardSelection > Card.Entries.size() || CardUses.empty()) return;
  const int uses = PaidUsesOf(CardUses);
  if (uses == 0) return SystemNotice("使用次數不可為0"_b5, kPaidCardNoticeMs);
  const TGiftItemEntry& entry = Card.Entries[CardSelection - 1u];
  std::string question = "兌換 [#R"_b5 + PaidItemName(entry.ItemId) + "/#R]";
  if (entry.Quantity >= 2) question += " " + std::to_string(entry.Quantity) + "個"_b5;
  if (uses > 1) question += "\r" + "兌換"_b5 + " " + std::to_string(uses) + " " + "次"_b5;
  question += "\r" + "確定嗎? "_b5;
  // The window closes while the question is up, but the selection and uses stay, because
  // ConfirmExchange reads them again.
  CardShown = false;
  if (ServiceTalkMsgForm)
    ServiceTalkMsgForm->ShowQuestion(question, true, false, [this] { ConfirmExchange(); }, {});
}

// Repeats the selection check because the card state may have changed while the question was open.
// Uses are capped at 255 to fit the single byte in the request.
void TPaidServices::ConfirmExchange() {
  const int uses = std::min(PaidUsesOf(CardUses), 255);
  if (CardSelection == 0 || CardSelection > Card.Entries.size() || PlayerStores == nullptr ||
      FItem == nullptr)
    return;
  const TGiftItemEntry entry = Card.Entries[CardSelection - 1u];
  if (FItem->IndexOfId(entry.ItemId) == 0) return;
  int cards = 0;
  // Adds up matching cards across the bag, skipping slots ThingManage reports as not free, and
  // stops once there are enough. For 3 uses, stacks of 2 and 5 count to 7.
  for (int slot = 1; slot <= kBagSlots && cards < uses; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.ItemId == Card.CardId && (ThingManage == nullptr || ThingManage->IsSlotFree(slot)))
      cards += thing.Count;
  }
  if (cards < uses) return SystemNotice("兌換卡數量不足"_b5, kPaidCardNoticeMs);
  const auto total = static_cast<uint16_t>(uses * entry.Quantity);
  int need = 0;
  // Stacking items are reckoned at 50 to a slot, rounded up: 3 uses of 40 make 120, so (120 + 49)
  // / 50 = 3 slots. Other items of one cell take a slot apiece.
  if (FItem->IsStackable(entry.ItemId))
    need = (total + 49) / 50;
  else if (const TItemRecord record = FItem->Record(FItem->IndexOfId(entry.ItemId));
           record.Width <= 1 && record.Height <= 1)
    need = total;
  if (need == 0) return;
  int empty = 0;
  // Stops counting at the number needed, so the notice can give the shortfall: 3 needed and 1
  // empty reports 2.
  for (int slot = 1; slot <= kBagSlots && empty < need; ++slot)
    if (PlayerStores->Bag[slot].ItemId == 0) ++empty;
  if (empty < need)
    return SystemNotice(
        "身上欄位空間不足\r尚需物品欄位"_b5 + std::to_string(need - empty) + "格"_b5,
        kPaidCardNoticeMs);
  // Body: 2, card slot, uses, the selection counted from 1, then the item id low byte first.
  CardRequest.clear();
  CardRequest += static_cast<char>(2);
  CardRequest += static_cast<char>(CardSlot);
  CardRequest += static_cast<char>(uses);
  CardRequest += static_cast<char>(CardSelection);
  CardRequest += static_cast<char>(entry.ItemId & 0xFF);
  CardRequest += static_cast<char>(entry.ItemId >> 8);
  PaidSend(23, 133, 2);
}

void TPaidServices::CardStep() {
  if (!CardShown) return;
  // The null and slot 0 tests must come before the bag lookup, which relies on both.
  const bool gone = PlayerStores == nullptr || Card.CardId == 0 || CardSlot == 0 ||
                    PlayerStores->Bag[CardSlot].ItemId != Card.CardId;
  if (PaidInFight() || gone) {
    CardShown = false;
    return;
  }
  // An emptied editor becomes "0", which Exchange refuses with a notice; 75 is written back as 50.
  if (CardUses.empty())
    CardUses = "0";
  else if (PaidUsesOf(CardUses) > kGiftCardMostUses)
    CardUses = std::to_string(kGiftCardMostUses);
}

void TPaidServices::OnVersionList(const std::vector<TGiftCardCache::TVersion>& versions) {
  const std::vector<uint16_t> fetch = Cards.OnVersionList(versions);
  // Nothing to fetch means no request goes out.
  if (fetch.empty()) return;
  // Body: 1, a two-byte count, then the ids, all low byte first; two ids start with 1, 2, 0.
  FetchRequest.clear();
  FetchRequest += static_cast<char>(1);
  FetchRequest += static_cast<char>(fetch.size() & 0xFF);
  FetchRequest += static_cast<char>(fetch.size() >> 8 & 0xFF);
  for (const uint16_t id : fetch) {
    FetchRequest += static_cast<char>(id & 0xFF);
    FetchRequest += static_cast<char>(id >> 8);
  }
  PaidSend(90, 1, 1);
}

void TPaidServices::OnFullLists(const std::vector<GiftItemData>& lists) {
  // The cache takes the lists before it is saved, so the file includes them.
  Cards.OnFullLists(lists);
  Cards.SaveGecFile();
}

// ---------------------------------------------------------------------------------------------
// Mobile treasure shop

void TPaidServices::ShowMobile() {
  if (!kMobileShopOn) return;
  MobileShown = true;
}

void TPaidServices::ShowMobileSub() {
  if (!kMobileShopOn) return;
  MobileSubShown = true;
}

int TPaidServices::MobilePages() const {
  return (static_cast<int>(MobileGoods.size()) + kMobileRowsPerPage - 1) / kMobileRowsPerPage;
}

std::vector<int> TPaidServices::MobilePageRows() const {
  // Six products a page are laid out, of which the list shows five: the sixth repeats as the
  // next page's first.
  std::vector<int> rows;
  for (int i = 0; i <= kMobileRowsPerPage; ++i) {
    // Page 1 covers indexes 5 to 10. Entries past the end or with GoodsId 0 are left out, so fewer
    // rows may come back.
    const int at = MobilePage * kMobileRowsPerPage + i;
    if (at < static_cast<int>(MobileGoods.size()) &&
        MobileGoods[static_cast<size_t>(at)].GoodsId != 0)
      rows.push_back(at);
  }
  return rows;
}

void TPaidServices::SetMobileGoods(std::vector<TMobileGoods> goods) {
  // Extra goods are cut off at 21, which makes (21 + 4) / 5 = 5 pages. The page returns to 0
  // because the old one may lie past the new list.
  if (goods.size() > kMobileMostGoods) goods.resize(kMobileMostGoods);
  MobileGoods = std::move(goods);
  MobilePage = 0;
}

void TPaidServices::SendPurchase() {
  PaidSend(87, 2);
}
