#pragma once
// Player-to-player trade: the three request managers (items and money, pets, utensils), the
// start checks a click on a figure runs in the trade cursor modes, and the server's major-25
// messages of the trade. The server runs the trade itself; the client checks what it can,
// asks, shows the partner's offer and the result.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/DZ_Thing.h"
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
// trade window is still open.
TTradeNotice TradeResultNotice(TTradeKind kind, uint8_t code, bool windowOpen);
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

// The item and money trade.
class TTradeManage {
 public:
  // The figure the player last asked to trade with.
  int32_t TargetId = 0;
  // The player's offer and the partner's offer: slots 1..20 and the spare slot 0.
  TThingStore<kOfferSlots> OwnOffer;
  TThingStore<kOfferSlots> PartnerOffer;

  void RequestTrade(THuman& target);
  // 25/1, 25/2.
  void RevTradeStart(int32_t partnerId);
  void RevTradeResult(uint8_t code);
  // 25/3: the partner's money and the whole item records after it.
  void RevPartnerOffer(int32_t money, const std::vector<TTradeItemRecord>& items);
};

// The pet trade.
class TTradeFNpcManage {
 public:
  int32_t TargetId = 0;
  void RequestTrade(THuman& target);
  // 25/10, 25/11.
  void RevTradeStart(int32_t partnerId);
  void RevTradeResult(uint8_t code);
};

// The utensil trade: only the request; its window handles 25/40 to 25/42.
class TTradeUtensilManage {
 public:
  int32_t TargetId = 0;
  void RequestTrade(THuman& target);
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
