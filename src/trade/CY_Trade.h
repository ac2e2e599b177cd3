#pragma once
// Player-to-player trade: the three trade managers (items and money, pets, utensils), the
// start checks a click on a figure runs in the trade cursor modes, and the server's major-25
// messages of the trade. The server runs the trade itself; the client checks what it can,
// asks, and keeps the partner's offer and the result. Each manager keeps its trade and knows
// no window: the trade windows (CY_TradeMenu.h) read it and follow its `Changed`.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/DZ_Thing.h"
#include "items/RE_ItemGrid.h"
#include "support/registry.h"
#include "support/seam.h"

class TFConnect;
class THuman;
class TMessageView;
class TPlayers;

// What trade asks of the features built above it; an empty entry answers no.
struct TTradeNeighbours {
  // The express window holds this pet while an express delivery runs.
  TSeam<bool(int32_t petId)> PetOnExpress;
  // The pet is busy making an item.
  TSeam<bool(int32_t petId)> PetMakingItem;
};
extern TTradeNeighbours TradeNeighbours;

// The three kinds of trade, each with its cursor mode and request.
enum class TTradeKind : uint8_t { kItems, kPets, kUtensils };

inline constexpr uint8_t kTradeMajor = 25;
inline constexpr uint8_t kItemTradeCursor = 9;
inline constexpr uint8_t kPetTradeCursor = 10;
inline constexpr uint8_t kUtensilTradeCursor = 19;
inline constexpr int kOfferSlots = 20;
// The lock code a trade writes into the bag cells it takes up, and the drawn mark (its second
// busy byte) of the cells of an offer sent.
inline constexpr uint8_t kTradeBagMark = 2;
inline constexpr size_t kTradeSentMark = 1;
inline constexpr uint8_t kTradeSentValue = 2;
// The cursor mode in which a click on a player asks for that kind of trade.
uint8_t CursorOf(TTradeKind kind);
// The notice of a result code that no table holds.
inline constexpr int32_t kUnknownResultMs = 1000;
inline constexpr int32_t kResultMs = 3000;

// A notice line: its text and how long it stays.
struct TTradeNotice {
  std::string Text;
  int32_t Ms = 0;
  bool operator==(const TTradeNotice&) const = default;
};

// The result texts of 25/2, 25/11 and 25/42: the code's text for 3,000 ms, any other code
// "系統中斷交易" for 1,000 ms. Code 3 of the item and pet trades depends on whether the
// trade is still open (the manager's `Open`): the partner cancelled it, or the player did.
TTradeNotice TradeResultNotice(TTradeKind kind, uint8_t code, bool tradeOpen);
// 25/43: the refusal notices of codes 1..6; none for any other code.
std::optional<TTradeNotice> TradeRefusalNotice(uint8_t code);

// The money boxes of the trade and stall windows take their colour from the number of
// decimal digits of the amount (RGB565).
uint16_t MoneyDigitsColor(std::string_view digits);
uint16_t MoneyDigitsColor(int64_t amount);

// The VIP mark drawn after a name: the adventure rank of the VIP level (`AdventureRank`), its
// icon picture ("icon_vip_1", "icon_svip_1", "icon_vvip_1";
// none for other ranks) and the digit frames of the level: digit d is frame (d + 9) mod 10
// of a strip of ten 13 x 15 frames.
std::string VipIconName(int rank);
std::vector<int> VipDigitFrames(uint8_t vipLevel);
inline constexpr int32_t kVipDigitWidth = 13;
inline constexpr int32_t kVipDigitHeight = 15;

// One item of the partner's item offer (25/3): id, count and the thirteen attributes in the
// record's own order.
struct TTradeItemRecord {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  TItemAttributes Attributes;
};
inline constexpr size_t kTradeItemRecordBytes = 30;
// Reads one 30-byte record at the cursor.
TTradeItemRecord ReadTradeItemRecord(TMessageView& m);

// First fit of a w x h block on a grid `columns` wide and `rows` high whose cells (1-based,
// row-major) hold 0 when free: the first cell k whose block stays inside and covers only free
// cells, its cells then hold k; 0 when none fits.
int PlaceBlock(std::vector<uint8_t>& cells, int columns, int rows, int w, int h);

// The start checks shared by the three managers, in the order each kind runs them.
class TTradeStart {
 public:
  // Runs the checks against the clicked figure; true when the request went out.
  static bool Request(TTradeKind kind, THuman& target, int32_t& targetId);
};

// What a change of a trade asks of the window that shows it.
enum class TTradeChange : uint8_t {
  kState,         // the own offer or the trade state changed: show them again
  kOpened,        // a trade with a partner began: show the window afresh
  kClosed,        // the trade ended: empty the window and hide it
  kPartnerOffer,  // the partner's offer came
};

// The item and money trade. The manager keeps the trade; its window reads it when it draws
// and follows `Changed`, and hands the player's choices to it.
class TTradeManage {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 4;

  // The figure the player last asked to trade with.
  int32_t TargetId = 0;
  // Whether a trade runs, and its partner's scene slot and name.
  bool Open = false;
  int32_t PartnerIndex = 0;
  std::string PartnerName;
  // The player's offer and the partner's offer: slots 1..20 and the spare slot 0.
  TThingStore<kOfferSlots> OwnOffer;
  TThingStore<kOfferSlots> PartnerOffer;
  // The bag slot each own offer slot came from (0 none), and for each cell 1..20 of the own
  // and the partner's grid the offer slot whose block covers it.
  std::array<uint8_t, kOfferSlots + 1> OwnOfferSlots{};
  std::vector<uint8_t> OwnCells = std::vector<uint8_t>(kOfferSlots + 1);
  std::vector<uint8_t> PartnerCells = std::vector<uint8_t>(kOfferSlots + 1);
  bool OfferSent = false;
  bool PartnerOfferReceived = false;
  // What 25/3 carries: 1 the trade confirmed, 2 cancelled.
  uint8_t TradeState = 0;
  // What 25/2 carries: the money offered and the bag slot of each offered item.
  int64_t OwnMoney = 0;
  std::string OfferBlock;
  int32_t PartnerMoney = 0;

  // Heard after each change of the trade above.
  TListeners<void(TTradeChange)> Changed;

  void RequestTrade(THuman& target);
  // 25/1, 25/2.
  void RevTradeStart(int32_t partnerId);
  void RevTradeResult(uint8_t code);
  // 25/3: the partner's money and the whole item records after it.
  void RevPartnerOffer(int32_t money, const std::vector<TTradeItemRecord>& items);

  // Begins the trade with a partner of the scene; none when the partner is not there.
  void OpenTrade(int32_t partnerId);
  // Cancels (25/3 with 2) and ends the trade: the bag marks go, both offers are emptied.
  void CloseTrade();
  // Puts the item of a bag slot on the own grid, first fit; false when it finds no room.
  bool OfferFromBag(int32_t slot);
  // Takes back the item that covers own grid cell 1..20.
  void TakeBack(int cell);
  // Sends the own offer with the money typed (25/2); false when the player lacks the money.
  bool ConfirmOffer(int64_t money);
  // Confirms the trade (25/3 with 1).
  void ConfirmTrade();
  // Forgets the trade without a word to the server.
  void Forget();
  int OfferedCount() const;

 private:
  void EmptyOffers();
  void Tell(TTradeChange change) const { Changed(change); }
};

// The partner's pet offer (25/12).
struct TPetOfferItem {
  uint16_t ItemId = 0;
  TItemAttributes Attributes;
};
struct TPetOffer {
  int32_t Money = 0;
  uint16_t NpcId = 0;
  uint8_t Level = 0;
  int32_t MaxHP = 0;
  int32_t HP = 0;
  uint16_t MaxSP = 0;
  uint16_t SP = 0;
  uint8_t Friendliness = 0;
  uint8_t Sublimation = 0;
  std::vector<TPetOfferItem> Items;
  std::string Record;  // 79 bytes
};
inline constexpr size_t kPetRecordBytes = 79;

// The pet trade: the own pet chosen, the money, the partner's pet and the trade state.
class TTradeFNpcManage {
 public:
  int32_t TargetId = 0;
  bool Open = false;
  int32_t PartnerIndex = 0;
  std::string PartnerName;
  // The own pet offered (its pet slot, 0 money only) and the arrows' place among the pets
  // carried (0 none).
  uint8_t OwnPetSlot = 0;
  uint8_t PetCursor = 0;
  bool OfferSent = false;
  // What 25/12 carries: 1 the trade confirmed, 2 cancelled. A new trade keeps it.
  uint8_t TradeState = 0;
  int64_t OwnMoney = 0;
  bool PartnerOfferReceived = false;
  // The partner's offer; its record carries the offer's friendliness.
  TPetOffer PartnerOffer;

  TListeners<void(TTradeChange)> Changed;

  void RequestTrade(THuman& target);
  // 25/10, 25/11, 25/12.
  void RevTradeStart(int32_t partnerId);
  void RevTradeResult(uint8_t code);
  void RevPartnerOffer(const TPetOffer& offer);

  // Begins the trade with a partner of the scene, refused while a stall runs.
  void OpenTrade(int32_t partnerId);
  // Cancels (25/12 with 2) and ends the trade.
  void CancelTrade();
  // The arrows: the next or the previous pet carried, then none; false once the offer is sent.
  bool NextPet();
  bool PrevPet();
  // Sends the offer (25/11); false when the player lacks the money.
  bool ConfirmOffer(int64_t money);
  // Confirms the trade (25/12 with 1).
  void ConfirmTrade();
  void Forget();
  // The partner's pet stands 50 levels or more above the player's and at level 86 or more.
  bool LevelTooLow() const;
  // The cage state of the partner's pet.
  uint8_t PartnerCage() const;

 private:
  void ChoosePet();
  void Tell(TTradeChange change) const { Changed(change); }
};

// One utensil of the partner's offer (25/41).
struct TTradeUtensilRecord {
  uint16_t ItemId = 0;
  uint32_t Attr4 = 0;
  uint16_t Attr5 = 0;
  uint8_t Attr1 = 0;
};

// The utensil trade: the bag cells marked, the prepared offer, the partner's utensils.
class TTradeUtensilManage {
 public:
  static constexpr int kCells = 50;

  int32_t TargetId = 0;
  bool Open = false;
  int32_t PartnerIndex = 0;
  std::string PartnerName;
  // How many bag cells carry the trade mark.
  uint8_t SelectedCount = 0;
  // The whole offer 25/41, head included, prepared when it is sent; empty before.
  std::string OfferMessage;
  // What 25/42 carries: 1 the trade confirmed, 2 cancelled.
  uint8_t TradeState = 0;
  int32_t PartnerMoney = 0;
  // The partner's utensils on a 5 x 10 grid, and each one's record by the cell its top left
  // corner lies in.
  TRE_ItemGrid PartnerGrid{nullptr, 1, kCells};
  std::array<TTradeUtensilRecord, kCells + 1> PartnerRecords{};

  TListeners<void(TTradeChange)> Changed;

  void RequestTrade(THuman& target);
  // 25/40 (the trade begins afresh, also without a partner in the scene), 25/41, 25/42.
  void RevTradeStart(int32_t partnerId);
  void RevPartnerOffer(int32_t money, const std::vector<TTradeUtensilRecord>& records);
  void RevTradeResult(uint8_t code);

  // Marks a bag cell for the trade or takes its mark, after the checks with their notices.
  void ToggleUtensil(int32_t slot);
  // Takes every mark.
  void ClearSelection();
  // Prepares and sends the offer (25/41); false when a check refuses it.
  bool ConfirmOffer(int64_t money);
  // Confirms the trade (25/42 with 1); false when a check refuses it.
  bool ConfirmTrade();
  // Cancels (25/42 with 2); the window stays until the result.
  void CancelTrade();
  void Forget();

 private:
  bool Refused() const;
  void Tell(TTradeChange change) const { Changed(change); }
};

extern TTradeManage* TradeManage;
extern TTradeFNpcManage* TradeFNpcManage;
extern TTradeUtensilManage* TradeUtensilManage;

// Whether a mini-game runs, and whether the player switched trading off (options switch 6).
bool TradeMiniGameRuns();
bool TradeSwitchOff();
// Whether the player or a scene figure runs one of its three stalls.
bool PlayerRunsStall();
bool FigureRunsStall(const THuman* figure);
// The scene figure of an id; none when it is not in the scene.
TPlayers* SceneFigureOfId(int32_t id);

// Makes the managers (the start-up sequence's step) and frees them.
void CreateTradeManagers();
void FreeTradeManagers();

// The requests 25/1 to 25/3, 25/10 to 25/12, 25/40 to 25/42 and the server messages 25/1
// to 25/3, 25/10 to 25/12, 25/40 to 25/44.
void InstallTradeMessages(TFConnect& connect);
