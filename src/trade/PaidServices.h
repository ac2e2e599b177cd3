#pragma once
// The paid services' state and rules, apart from their windows: the card top-up and its web
// page, the payment choice, the internet-cafe number, the point-refill account, the exchange
// code, the adventure level rewards, the gift exchange cards and the mobile treasure shop
// (built and switched off). The messages of these services (majors 21, 55, 88, 104/2, the
// account major's top-up and code answers, the item major's gift card and badge codes, the
// login's adventure table) act on this one object; the windows draw it.
//
// Typed card numbers and passwords are overwritten before they are emptied, never logged, and
// the messages that carry them are secret to the connection's logs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trade/GecFile.h"

class TFConnect;

inline constexpr uint8_t kAccountMajor35 = 35;
inline constexpr uint8_t kGiftCardCategory = 40;
inline constexpr int kGiftCardMostUses = 50;
inline constexpr int kGiftCardRows = 4;
inline constexpr size_t kTopUpFieldMost = 16;
inline constexpr size_t kExchangeCodeMost = 10;
inline constexpr size_t kMobileMostGoods = 21;
inline constexpr int kMobileRowsPerPage = 5;

// ASCII letters and digits only: what the card, account and code editors accept.
bool IsPlainAsciiText(std::string_view text);

struct TMobileGoods {
  uint16_t GoodsId = 0;
  uint8_t Count = 0;
  int32_t Price = 0;  // base price x percent / 100
};

// Progress toward the next adventure level: the badges counted and the goal, from the level,
// the badges used and the table (entry n: the badges level n needs in total; entry 0 unused).
struct TAdventureProgress {
  int32_t Progress = 0;
  int32_t Goal = 0;
  int32_t BarWidth = 0;  // of 213
};
TAdventureProgress AdventureProgressOf(uint8_t level, int32_t used,
                                       const std::vector<int32_t>& table);

class TPaidServices {
 public:
  // ---- card top-up (35/3, 35/6, 35/11) and its web page (104/2)
  std::string CardNumber;
  std::string CardPassword;
  uint8_t Gift = 0;
  bool Closable = true;
  bool TopUpShown = false;
  bool TopUpSubmitted = false;
  // The typing rule of both editors: at most 16 ASCII letters and digits.
  static bool TopUpTextOk(std::string_view text);
  void OpenTopUp();
  // 35/6: the window opens and cannot be closed by the player until a send or 35/11.
  void ForceTopUp();
  // The send of the card (after the reminder question): the refusals, or 35/3 and the window
  // hidden with its editors and the clipboard cleared.
  void SendCard();
  void CancelTopUp();
  // Close, Esc: refused with a notice while the window is not closable.
  void HideTopUp();
  // 35/11: closable again, the editors and the clipboard cleared, hidden.
  void ReleaseTopUp();
  // A reset of the connection state: editors, clipboard and gift choice cleared.
  void ResetTopUp();
  // 104/2: the payment page with the query values percent-encoded; false when nothing opened.
  static bool OpenWebTopUp(int32_t uid, int32_t gameType, int32_t gameServer,
                           std::string_view hash);
  static std::string TopUpPageAddress(int32_t uid, int32_t gameType, int32_t gameServer,
                                      std::string_view hash);

  // ---- internet-cafe number (55/1, 55/2)
  std::string CafeNumber;
  bool CafeShown = false;
  void ShowCafe();
  void SendCafe();
  // Cancel: hidden, and the game connection closed.
  void CancelCafe();

  // ---- point-refill account (21/1..21/3)
  uint8_t RefillMode = 0;
  uint8_t RefillStep = 0;  // 0 none, 1 account, 2 password
  std::string RefillAccount;
  std::string RefillPassword;
  bool RefillShown = false;
  void OpenRefill(uint8_t mode);
  void SubmitRefill();
  void NextRefillField();

  // ---- exchange code (191/4, 35/14)
  std::string ExchangeCode;
  bool ExchangeShown = false;
  void Redeem();

  // ---- adventure level rewards (23/183..23/185)
  void UseAllBadges();
  void ClaimReward();

  // ---- gift exchange cards (23/108, 23/133, 90/1)
  TGiftCardCache Cards;
  GiftItemData Card;  // the current card's list
  uint8_t CardSlot = 0;
  int CardPage = 1;
  uint8_t CardSelection = 0;  // 0 none, else 1..n
  std::string CardUses = "1";
  bool CardShown = false;
  std::string CardRequest;   // 23/133's body after the sub-code
  std::string FetchRequest;  // 90/1's body after the sub-code
  void ResetCard(bool clearConfirmed);
  void UseCard(int slot, bool serverSays);
  void ShowCard();
  int CardPages() const;
  void PrevPage();
  void NextPage();
  void SelectEntry(int tag);
  // The exchange button: the question, whose OK runs ConfirmExchange.
  void Exchange();
  void ConfirmExchange();
  // Every frame: hides the window in a fight or when the card left its slot; clamps the uses.
  void CardStep();
  void OnVersionList(const std::vector<TGiftCardCache::TVersion>& versions);
  void OnFullLists(const std::vector<GiftItemData>& lists);

  // ---- mobile treasure shop (88, 87/2), switched off: its windows never show
  static constexpr bool kMobileShopOn = false;
  std::vector<TMobileGoods> MobileGoods;
  int MobilePage = 0;
  int32_t Currency = 0;
  int32_t EventCurrency = 0;
  int CodeTries = 0;
  bool MobileShown = false;
  bool MobileSubShown = false;
  TMobileGoods Purchase;
  std::string PurchaseCode;
  void ShowMobile();
  void ShowMobileSub();
  int MobilePages() const;
  // The rows (0-based goods indexes) of the current page.
  std::vector<int> MobilePageRows() const;
  void SetMobileGoods(std::vector<TMobileGoods> goods);
  void SendPurchase();
};

extern TPaidServices* PaidServices;

// Overwrites a text that held a secret before emptying it.
void WipeSecret(std::string& text);

void InstallPaidServiceMessages(TFConnect& connect);
