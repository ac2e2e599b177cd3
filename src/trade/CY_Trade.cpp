/*
 * Runs the trades of items, pets and utensils with another player. A click under a trade cursor
 * goes through one shared list of refusals and sends a request; the answers arrive through the
 * handlers registered at the end and land in the manager of that kind, which updates its state and
 * tells its listeners with Tell. Outgoing messages carry no arguments: SendTrade names just the
 * sub-number, and the registered builder reads the manager's public fields, so a field must be set
 * before the send that needs it. The item and utensil trades also mark bag cells as taken, and
 * those marks must be removed again when an offer is dropped.
 */
#include "trade/CY_Trade.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "fight/FightNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/HandlerNeeds.h"
#include "shell/MiniGameNeighbours.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/StallParts.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "world/GameFunctions.h"

TTradeNeighbours TradeNeighbours;
TTradeManage* TradeManage = nullptr;
TTradeFNpcManage* TradeFNpcManage = nullptr;
TTradeUtensilManage* TradeUtensilManage = nullptr;

namespace {

constexpr uint8_t kTradeSwitch = 6;
constexpr uint8_t kSwitchOff = 2;
// The least level that may trade: a target at 25 passes the kLevel check, one at 24 is refused.
constexpr int32_t kTradeLevel = 25;
// The attribute number read from the target; kPlayerLevelAttr below is the same number, read from
// the own player.
constexpr uint8_t kTotalLevel = 40;
constexpr int kMaxItemWidth = 5;
constexpr int kMaxItemHeight = 4;
constexpr uint16_t kUntransferableFlag = 0x02;
constexpr uint8_t kPlayerLevelAttr = 40;
// Position in the partner's pet record that PartnerCage reads, so the record needs at least 77
// bytes for it to count.
constexpr size_t kCageByte = 76;
// The sum of the four reads in TUtensilOfferFields: 2 + 4 + 2 + 1. A change to those reads must
// change this too, or the record count goes wrong.
constexpr size_t kUtensilRecordBytes = 9;

// These own the managers; the global pointers of the same kinds are plain views of them, set and
// cleared by CreateTradeManagers and FreeTradeManagers.
std::unique_ptr<TTradeManage> OwnedTradeManage;
std::unique_ptr<TTradeFNpcManage> OwnedTradeFNpcManage;
std::unique_ptr<TTradeUtensilManage> OwnedTradeUtensilManage;

// The start checks, by name, in the order each kind runs them.
enum class TCheck : uint8_t {
  kScene,
  kMiniGame,
  kSwitch,
  kFishing,
  kOwnStall,
  kTargetStall,
  kGathering,
  kBusy,
  kWatching,
  kLevel,
};

// The order decides what the player sees when several refusals apply. With the switch off and a
// fishing target, an item trade stops at the switch and is ended, while a utensil trade stops at
// the fishing notice and sends no cancel.
constexpr TCheck kItemAndPetOrder[] = {
    TCheck::kScene,       TCheck::kMiniGame,  TCheck::kSwitch, TCheck::kFishing,  TCheck::kOwnStall,
    TCheck::kTargetStall, TCheck::kGathering, TCheck::kBusy,   TCheck::kWatching, TCheck::kLevel};
constexpr TCheck kUtensilOrder[] = {TCheck::kScene,    TCheck::kFishing,  TCheck::kGathering,
                                    TCheck::kMiniGame, TCheck::kOwnStall, TCheck::kTargetStall,
                                    TCheck::kSwitch,   TCheck::kBusy,     TCheck::kWatching,
                                    TCheck::kLevel};

// The sub-number that opens a trade of the kind. The numbers that follow it belong to the same
// kind: 1 to 3 for items, 10 to 12 for pets, 40 to 42 for utensils.
uint8_t RequestOf(TTradeKind kind) {
  switch (kind) {
    case TTradeKind::kItems:
      return 1;
    case TTradeKind::kPets:
      return 10;
    case TTradeKind::kUtensils:
      return 40;
  }
  return 0;
}

// A mini-game or the switch ends the trade of the kind in its own way.
void EndTrade(TTradeKind kind) {
  // The three ends differ in reach: the item and pet managers close their state and tell the
  // listeners, while the utensil manager just sends its cancel and stays open.
  switch (kind) {
    case TTradeKind::kItems:
      if (TradeManage) TradeManage->CloseTrade();
      break;
    case TTradeKind::kPets:
      if (TradeFNpcManage) TradeFNpcManage->CancelTrade();
      break;
    case TTradeKind::kUtensils:
      if (TradeUtensilManage) TradeUtensilManage->CancelTrade();
      break;
  }
}

// A figure that is not a TBasePlayer has no fishing flag and counts as not fishing.
bool TargetFishing(const THuman& target) {
  const auto* player = dynamic_cast<const TBasePlayer*>(&target);
  return player != nullptr && player->FishingFlag != 0;
}

// True when the check stops the request (after its notice or its cancel).
bool Stops(TCheck check, TTradeKind kind, THuman& target) {
  switch (check) {
    case TCheck::kScene:
      // g_Player is used without a check here; Request has already returned when it is null.
      if (!IsRestrictedSceneC(g_Player->SceneId)) return false;
      SystemNotice("本場景無法進行交易"_b5, 1200);
      return true;
    case TCheck::kMiniGame:
      if (!TradeMiniGameRuns()) return false;
      EndTrade(kind);
      return true;
    case TCheck::kSwitch:
      if (!TradeSwitchOff()) return false;
      // Pets and utensils are ended without a word; the notice is for item trades alone.
      if (kind == TTradeKind::kItems) SystemNotice("交易開關關閉，無法交易"_b5, 2000);
      EndTrade(kind);
      return true;
    case TCheck::kFishing:
      if (!TargetFishing(target)) return false;
      SystemNotice("對方釣魚中"_b5, 2000);
      return true;
    case TCheck::kOwnStall:
      if (!PlayerRunsStall()) return false;
      SystemNotice("擺攤中，取消動作"_b5, 2000);
      return true;
    case TCheck::kTargetStall:
      if (!FigureRunsStall(&target)) return false;
      SystemNotice("對方擺攤中，取消動作"_b5, 2000);
      return true;
    case TCheck::kGathering:
      if (target.AutoGather == 0) return false;
      SystemNotice("對方自動採集中"_b5, 2000);
      return true;
    case TCheck::kBusy:
      if (!Ask(FightNeighbours.FigureBusy, false, static_cast<const THuman&>(target))) return false;
      SystemNotice("對方忙碌中，無法執行此項動作"_b5, 1500);
      return true;
    case TCheck::kWatching:
      if (!IsWatching(target.InFight)) return false;
      SystemNotice("對方在觀戰中,無法交易"_b5, 1500);
      return true;
    case TCheck::kLevel:
      if (target.GetAttr(kTotalLevel) >= kTradeLevel) return false;
      SystemNotice("該玩家等級未滿25級！"_b5, 1500);
      return true;
  }
  return false;
}

void SendTrade(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kTradeMajor, sub, 0);
}

// 25/3: the partner's money, then whole 30-byte records only; a part record at the end is
// left unread.
struct TPartnerItemsFields {
  int32_t Money = 0;
  std::vector<TTradeItemRecord> Items;
  void Read(TMessageView& m) {
    Money = m.ReadLong();
    // A message too short for the money ends here, before its length is used to count records.
    if (m.IsShort()) return;
    // The 5 bytes taken off are those that are not records, the 4 of the money among them. A size
    // of 70 gives 65 / 30 = 2 records, and the last 5 bytes stay unread.
    const size_t records = (m.size() - 5) / kTradeItemRecordBytes;
    Items.reserve(records);
    for (size_t k = 0; k < records; ++k) Items.push_back(ReadTradeItemRecord(m));
  }
};

// 25/12: every field, the counted ones included, must lie inside the message.
struct TPetOfferFields {
  TPetOffer Offer;
  void Read(TMessageView& m) {
    TPetOffer& o = Offer;
    o.Money = m.ReadLong();
    o.NpcId = m.ReadWord();
    o.Level = m.ReadByte();
    o.MaxHP = m.ReadLong();
    o.HP = m.ReadLong();
    o.MaxSP = m.ReadWord();
    o.SP = m.ReadWord();
    const uint8_t textLength = m.ReadByte();
    // The text is not kept, but its bytes must be read past so that the fields after it line up.
    m.ReadBytes(textLength);
    o.Friendliness = m.ReadByte();
    o.Sublimation = m.ReadByte();
    // A count past the message's end reads as a short message: nothing is applied.
    const uint8_t count = m.ReadByte();
    // Each turn reads 21 bytes in this fixed order; the pet record that follows is found only if
    // all of them are consumed.
    for (uint8_t k = 0; k < count; ++k) {
      TPetOfferItem item;
      item.ItemId = m.ReadWord();
      item.Attributes.Condition = m.ReadByte();
      item.Attributes.Attr2 = m.ReadByte();
      item.Attributes.Attr3 = m.ReadByte();
      item.Attributes.Attr8 = m.ReadWord();
      item.Attributes.StartTime = m.ReadDouble();
      item.Attributes.ForgeLevel = m.ReadByte();
      item.Attributes.Attr11 = m.ReadByte();
      item.Attributes.LookItemId = m.ReadWord();
      item.Attributes.SaddleLevel = m.ReadByte();
      item.Attributes.Attr14 = m.ReadByte();
      o.Items.push_back(item);
    }
    o.Record = std::string(m.ReadBytes(kPetRecordBytes));
  }
};

// 25/41: the partner's money and whole 9-byte records.
struct TUtensilOfferFields {
  int32_t Money = 0;
  std::vector<TTradeUtensilRecord> Records;
  void Read(TMessageView& m) {
    Money = m.ReadLong();
    if (m.IsShort()) return;
    const size_t records = (m.size() - 5) / kUtensilRecordBytes;
    for (size_t k = 0; k < records; ++k) {
      TTradeUtensilRecord r;
      r.ItemId = m.ReadWord();
      r.Attr4 = static_cast<uint32_t>(m.ReadLong());
      r.Attr5 = m.ReadWord();
      r.Attr1 = m.ReadByte();
      Records.push_back(r);
    }
  }
};

// The partner's items take the blocks the bag grid reads: an item without both sides is 1 x 1.
TRE_ItemGrid::Size PartnerItemSize(uint16_t itemId) {
  // One grid without an owner serves every call, as it is used for its size rule alone. FItem is
  // passed on each call, so the grid does not hold on to the table that was current when it was
  // first built.
  static const TRE_ItemGrid sizes(nullptr, 1, TRE_ItemGrid::kMaxCells);
  return sizes.GetItemSize(itemId, FItem);
}

// The partner a trade starts with: the scene figure of the id (none when it is not in the
// scene), whose scene slot goes into `index`.
const TPlayers* TradePartner(int32_t partnerId, int32_t& index) {
  const TPlayers* figure = SceneFigureOfId(partnerId);
  // The index is written only for a figure that was found; otherwise the caller's old value stays.
  if (figure != nullptr) index = g_HumManage->IndexOfId(partnerId);
  return figure;
}

// An offer of more money than the player carries is refused with its notice.
bool MoneyRefused(int64_t money) {
  // Offering exactly what is carried is allowed: with 500 in hand, 500 passes and 501 is refused.
  // A missing player gives false as well, so callers test g_Player themselves first.
  if (g_Player == nullptr || money <= g_Player->Money) return false;
  SystemNotice("身上金錢不足夠"_b5, 1200);
  return true;
}

// Shared by the three request builders; the constant true lets them chain it behind their null
// test.
bool BuildTargetId(TMessageWriter& m, int32_t id) {
  m.Long(id);
  return true;
}

}  // namespace

// Request compares this with the mouse mode, so a click starts a trade only while the cursor of
// that same kind is up.
uint8_t CursorOf(TTradeKind kind) {
  switch (kind) {
    case TTradeKind::kItems:
      return kItemTradeCursor;
    case TTradeKind::kPets:
      return kPetTradeCursor;
    case TTradeKind::kUtensils:
      return kUtensilTradeCursor;
  }
  return 0;
}

bool TradeMiniGameRuns() {
  return RunningMiniGame() != 0;
}

// Without the system form the switch counts as not off, so trading stays possible.
bool TradeSwitchOff() {
  return Se_SystemForm != nullptr && Se_SystemForm->Switch(kTradeSwitch) == kSwitchOff;
}

bool PlayerRunsStall() {
  return g_Player != nullptr && g_Player->RunsStall();
}

// Accepts null: the cast of a null pointer is null, and the answer is then false.
// TTradeUtensilManage::Refused relies on this when it has no partner.
bool FigureRunsStall(const THuman* figure) {
  const auto* player = dynamic_cast<const TBasePlayer*>(figure);
  return player != nullptr && player->RunsStall();
}

// Id 0 stands for nobody. The index is checked against 1 to kSceneHumans before it is used on
// g_Humans, and an empty place in that range still gives null, so callers must test the result.
TPlayers* SceneFigureOfId(int32_t id) {
  if (!g_HumManage || id == 0) return nullptr;
  const int index = g_HumManage->IndexOfId(id);
  if (index < 1 || index > kSceneHumans) return nullptr;
  return g_Humans[static_cast<size_t>(index)].get();
}

// Looks a code up in two steps: first the codes that read alike for all kinds, then those whose
// meaning depends on the kind. Code 10, for example, is about a stall for items, about the limit
// of four pets for pets, and about the own bag space for utensils. A code found in neither step,
// such as 12 for items, gets the general interruption text with its own duration.
TTradeNotice TradeResultNotice(TTradeKind kind, uint8_t code, bool tradeOpen) {
  struct TRow {
    const char* Items;
    const char* Pets;
    const char* Utensils;
  };
  static const std::string kBusy = "系統忙碌中,請稍後交易"_b5;
  static const std::string kGone = "對方斷線,無法交易"_b5;
  static const std::string kPartnerBusy = "對方忙碌中,無法交易"_b5;
  static const std::string kDone = "雙方交易完成"_b5;
  static const std::string kScenes = "雙方不同場景,無法交易"_b5;
  static const std::string kMoney = "某方金錢不足,取消交易"_b5;
  static const std::string kFight = "戰鬥中無法交易"_b5;
  static const std::string kSwitch = "對方關閉交易開關，無法交易"_b5;
  static const std::string kTwice = "自己或對方已經有重覆的寵物, 取消交易"_b5;
  static const std::string kFriendless = "寵物友好為零,不可交易"_b5;
  static const std::string kMaking = "製作物品中的寵物不可交易！"_b5;
  static const std::string kCancelled = "取消交易"_b5;
  static const std::string kPartnerCancelled = "對方取消交易"_b5;
  const std::string* text = nullptr;
  switch (code) {
    case 0:
      text = &kBusy;
      break;
    case 1:
      text = &kGone;
      break;
    case 2:
      text = &kPartnerBusy;
      break;
    case 3:
      // For items and pets the wording depends on whether the trade window had opened: before that
      // it is a plain cancellation, afterwards the partner's. Callers must therefore pass Open
      // before they clear it.
      text = kind == TTradeKind::kUtensils || tradeOpen ? &kPartnerCancelled : &kCancelled;
      break;
    case 4:
      text = &kDone;
      break;
    case 5:
      text = &kScenes;
      break;
    case 6:
      text = &kMoney;
      break;
    case 8:
      text = &kFight;
      break;
    case 14:
      text = &kMaking;
      break;
    default:
      break;
  }
  if (text != nullptr) return {*text, kResultMs};
  static const std::string kItems7 = "某方物品過多放置,取消交易"_b5;
  static const std::string kItems10 = "擺攤中，無法交易"_b5;
  static const std::string kItems11 = "無法同時作二筆以上的交易"_b5;
  static const std::string kPets7 = "自己或是對方身上有重覆的寵物,取消交易"_b5;
  static const std::string kPets9 = "寵物資料比對有異,取消交易"_b5;
  static const std::string kPets10 = "身上最多只能帶四個寵物,取消交易"_b5;
  static const std::string kUtensils9 = "對方身上空間不足"_b5;
  static const std::string kUtensils10 = "身上空間不足"_b5;
  switch (kind) {
    case TTradeKind::kItems:
      if (code == 7) text = &kItems7;
      if (code == 9) text = &kSwitch;
      if (code == 10) text = &kItems10;
      if (code == 11) text = &kItems11;
      break;
    case TTradeKind::kPets:
      if (code == 7) text = &kPets7;
      if (code == 9) text = &kPets9;
      if (code == 10) text = &kPets10;
      if (code == 11) text = &kTwice;
      if (code == 12) text = &kFriendless;
      if (code == 13) text = &kSwitch;
      break;
    case TTradeKind::kUtensils:
      if (code == 7) text = &kCancelled;
      if (code == 9) text = &kUtensils9;
      if (code == 10) text = &kUtensils10;
      if (code == 11) text = &kTwice;
      if (code == 12) text = &kFriendless;
      if (code == 13) text = &kSwitch;
      break;
  }
  if (text != nullptr) return {*text, kResultMs};
  return {"系統中斷交易"_b5, kUnknownResultMs};
}

// An unknown code gives no notice at all, unlike TradeResultNotice, and the 25/43 handler then
// stays silent.
std::optional<TTradeNotice> TradeRefusalNotice(uint8_t code) {
  switch (code) {
    case 1:
      return TTradeNotice{"有一方玩家Lv未滿25級！"_b5, 2000};
    case 2:
      return TTradeNotice{"有一方玩家遊戲時間不足，無法交易！"_b5, 2000};
    case 3:
      return TTradeNotice{"對方玩家上線不足，無法交易"_b5, 2000};
    case 4:
      return TTradeNotice{"對方玩家等級未滿25等級，無法交易"_b5, 2000};
    case 5:
      return TTradeNotice{"該玩家等級未滿25級！"_b5, 2000};
    case 6:
      return TTradeNotice{"轉蛋機2代1次需要點數"_b5, 2000};
    default:
      return std::nullopt;
  }
}

// Chosen by the number of characters, not by value, so the text must be bare digits without
// separators. Up to three digits and eight or more share the default colour.
uint16_t MoneyDigitsColor(std::string_view digits) {
  switch (digits.size()) {
    case 4:
      return 0x0540;
    case 5:
      return 0x001F;
    case 6:
      return 0xF81F;
    case 7:
      return 0xF800;
    default:
      return 0x0841;
  }
}

// Hands over to the text version: 12500 becomes five characters and takes the colour of case 5.
uint16_t MoneyDigitsColor(int64_t amount) {
  return MoneyDigitsColor(std::to_string(amount));
}

// A rank outside 1 to 3 gives an empty name.
std::string VipIconName(int rank) {
  switch (rank) {
    case 1:
      return "icon_vip_1";
    case 2:
      return "icon_svip_1";
    case 3:
      return "icon_vvip_1";
    default:
      return {};
  }
}

// The frames start at digit 1 and end with 0, so a digit d sits at (d + 9) % 10: 1 is frame 0, 9
// is frame 8, 0 is frame 9. Level 10 gives the frames 0 and 9, from left to right.
std::vector<int> VipDigitFrames(uint8_t vipLevel) {
  std::vector<int> frames;
  for (const char digit : std::to_string(vipLevel)) frames.push_back((digit - '0' + 9) % 10);
  return frames;
}

// Reads one record field by field, 30 bytes in sum, which must agree with kTradeItemRecordBytes as
// the caller counts records by it. The order of the reads is the wire layout and cannot be
// rearranged.
TTradeItemRecord ReadTradeItemRecord(TMessageView& m) {
  TTradeItemRecord r;
  r.ItemId = m.ReadWord();
  r.Count = m.ReadByte();
  TItemAttributes& a = r.Attributes;
  a.Condition = m.ReadByte();
  a.Attr6 = static_cast<uint32_t>(m.ReadLong());
  a.Attr7 = m.ReadWord();
  a.Attr2 = m.ReadByte();
  a.Attr3 = m.ReadByte();
  a.Attr8 = m.ReadWord();
  a.StartTime = m.ReadDouble();
  a.ForgeLevel = m.ReadByte();
  a.Attr11 = m.ReadByte();
  a.LookItemId = m.ReadWord();
  a.SaddleLevel = m.ReadByte();
  a.Attr14 = m.ReadByte();
  a.Attr15 = m.ReadWord();
  return r;
}

// Finds the first free place for a block of w by h, row by row, and fills it with the number of
// its top left cell, so any covered cell leads back to the block. Cells count from 1; index 0 is
// unused and 0 as a value means free. In an empty grid of 5 by 4, a 2 by 2 block takes cells 1, 2,
// 6 and 7, each set to 1; the next one takes 3, 4, 8 and 9, each set to 3. Returns 0 and changes
// nothing when the block does not fit.
int PlaceBlock(std::vector<uint8_t>& cells, int columns, int rows, int w, int h) {
  if (w < 1 || h < 1 || w > columns || h > rows) return 0;
  const int total = columns * rows;
  // The vector needs one entry more than there are cells, because of the unused index 0.
  if (static_cast<int>(cells.size()) < total + 1) return 0;
  for (int k = 1; k <= total; ++k) {
    const int column = (k - 1) % columns;
    const int row = (k - 1) / columns;
    // Keeps a block from running over the right edge into the next row: at 5 columns, cell 5 is
    // column 4 and cannot start a block 2 wide.
    if (column + w > columns || row + h > rows) continue;
    bool free = true;
    for (int r = row; r < row + h && free; ++r)
      for (int c = column; c < column + w && free; ++c)
        free = cells[static_cast<size_t>(r * columns + c + 1)] == 0;
    if (!free) continue;
    for (int r = row; r < row + h; ++r)
      for (int c = column; c < column + w; ++c)
        cells[static_cast<size_t>(r * columns + c + 1)] = static_cast<uint8_t>(k);
    return k;
  }
  return 0;
}

bool TTradeStart::Request(TTradeKind kind, THuman& target, int32_t& targetId) {
  // The shared entry of the three RequestTrade methods. Each passes its own TargetId by reference,
  // so this function fills the field that the request's builder later reads.
  if (!Form1 || Form1->MouseMode != CursorOf(kind) || !g_Player) return false;
  const auto& order = kind == TTradeKind::kUtensils ? std::span<const TCheck>(kUtensilOrder)
                                                    : std::span<const TCheck>(kItemAndPetOrder);
  for (const TCheck check : order)
    if (Stops(check, kind, target)) return false;
  // Must come before the send, as the message takes the id from the manager. A target refused by
  // the checks above leaves the former id in place.
  targetId = target.Id;
  if (IsGameMasterKind(AccountKindOfId(target.Id))) {
    SystemNotice("不能和邱比特交易"_b5, 1200);
    return false;
  }
  SendTrade(RequestOf(kind));
  return true;
}

void TTradeManage::RequestTrade(THuman& target) {
  TTradeStart::Request(TTradeKind::kItems, target, TargetId);
}

void TTradeManage::RevTradeStart(int32_t partnerId) {
  // A start that arrives at a bad moment is answered with a cancel instead of being ignored, so a
  // message goes back.
  if (TradeMiniGameRuns() || TradeSwitchOff()) return CloseTrade();
  OpenTrade(partnerId);
}

void TTradeManage::OpenTrade(int32_t partnerId) {
  const TPlayers* figure = TradePartner(partnerId, PartnerIndex);
  // A partner who is not in the scene opens nothing; the state stays as it was.
  if (figure == nullptr) return;
  // An offer that came while no trade ran belongs to no trade: a new one starts without it.
  if (!Open) {
    // Starts at 0, not 1: slot 0 is where RevPartnerOffer puts an item for which PlaceBlock found
    // no place.
    for (int k = 0; k <= kOfferSlots; ++k) PartnerOffer[k].Clear();
    std::fill(PartnerCells.begin(), PartnerCells.end(), uint8_t{0});
    PartnerOfferReceived = false;
    PartnerMoney = 0;
  }
  PartnerName = figure->Name;
  Open = true;
  Tell(TTradeChange::kOpened);
}

void TTradeManage::RevTradeResult(uint8_t code) {
  if (TradeMiniGameRuns() || TradeSwitchOff()) return;
  // The text for code 3 depends on Open, so it is fetched before CloseTrade clears that.
  const TTradeNotice notice = TradeResultNotice(TTradeKind::kItems, code, Open);
  SystemNotice(notice.Text, notice.Ms);
  CloseTrade();
}

void TTradeManage::RevPartnerOffer(int32_t money, const std::vector<TTradeItemRecord>& items) {
  PartnerMoney = money;
  for (const TTradeItemRecord& item : items) {
    const TRE_ItemGrid::Size size = PartnerItemSize(item.ItemId);
    // Checked before placing: an item of 5 by 4 still passes, one that is 6 wide or 5 high ends
    // the whole trade, not just that item.
    if (size.Width > kMaxItemWidth || size.Height > kMaxItemHeight) {
      SystemNotice("對方的東西太大了無法直接交易！"_b5, 2000);
      CloseTrade();
      return;
    }
    // The returned number is both the block's first cell and its slot in PartnerOffer, so a cell's
    // value can be used directly to find its item.
    const int k = PlaceBlock(PartnerCells, kColumns, kRows, size.Width, size.Height);
    TThing& slot = PartnerOffer[k];
    slot.Clear();
    slot.SetItem(item.ItemId, item.Count, item.Attributes);
  }
  PartnerOfferReceived = true;
  Tell(TTradeChange::kPartnerOffer);
}

// Clears both sides' slots and cells but leaves the bag marks alone. CloseTrade removes those
// itself.
void TTradeManage::EmptyOffers() {
  OwnOfferSlots.fill(0);
  for (int k = 0; k <= kOfferSlots; ++k) {
    OwnOffer[k].Clear();
    PartnerOffer[k].Clear();
  }
  std::fill(OwnCells.begin(), OwnCells.end(), uint8_t{0});
  std::fill(PartnerCells.begin(), PartnerCells.end(), uint8_t{0});
}

void TTradeManage::CloseTrade() {
  PartnerOfferReceived = false;
  // The builder of 25/3 reads TradeState, so 2 has to be stored before the send; ConfirmTrade
  // sends the same message with 1.
  TradeState = 2;
  SendTrade(3);
  OfferSent = false;
  if (PlayerStores != nullptr) {
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
      // Only the trade's own mark is taken off. A cell locked for another reason keeps its lock.
      if (lock.LockCode == kTradeBagMark) lock.LockCode = 0;
      if (lock.Busy[kTradeSentMark] == kTradeSentValue) lock.Busy[kTradeSentMark] = 0;
    }
  }
  EmptyOffers();
  OwnMoney = 0;
  PartnerMoney = 0;
  Open = false;
  Tell(TTradeChange::kClosed);
}

bool TTradeManage::OfferFromBag(int32_t slot) {
  // The tests and the search for a place come before any change, so a refused item leaves neither
  // a mark nor a filled cell behind. An item already marked for trade is refused, which keeps one
  // bag slot from being offered twice.
  const TThing* thing = BagThingAt(slot);
  if (thing == nullptr || thing->Count == 0 || PlayerStores == nullptr) return false;
  if (PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode == kTradeBagMark) return false;
  const TRE_ItemGrid::Size size = ItemBlockSize(thing->ItemId);
  const int k = PlaceBlock(OwnCells, kColumns, kRows, size.Width, size.Height);
  if (k == 0) return false;
  TThing& offer = OwnOffer[k];
  offer.Clear();
  offer.SetItem(thing->ItemId, thing->Count, AttributesOf(*thing));
  // Links the block to its bag slot under the same number k; ConfirmOffer and TakeBack find the
  // bag slot through it.
  OwnOfferSlots[static_cast<size_t>(k)] = static_cast<uint8_t>(slot);
  SetBagMark(slot, kTradeBagMark);
  Tell(TTradeChange::kState);
  return true;
}

void TTradeManage::TakeBack(int cell) {
  // Any cell of the block will do. If a block starts at cell 3 and also covers cell 4, a click on
  // 4 reads 3 and gives back the item in slot 3. Once the offer is sent, nothing can be taken
  // back.
  if (OfferSent || cell < 1 || cell > kOfferSlots) return;
  // Kept as a copy because std::replace below overwrites the cell it was read from.
  const uint8_t i = OwnCells[static_cast<size_t>(cell)];
  if (i == 0) return;
  // The bag slot is needed here, so the mark goes before the link is set to 0.
  ClearBagMark(OwnOfferSlots[i], kTradeBagMark);
  OwnOfferSlots[i] = 0;
  TThing& offer = OwnOffer[i];
  offer.TakeCount(offer.Count);
  std::replace(OwnCells.begin(), OwnCells.end(), i, uint8_t{0});
  Tell(TTradeChange::kState);
}

bool TTradeManage::ConfirmOffer(int64_t money) {
  // An offer goes out once per trade: OfferSent blocks a second one until CloseTrade or Forget
  // resets it.
  if (OfferSent || g_Player == nullptr) return false;
  if (MoneyRefused(money)) return false;
  OwnMoney = money;
  // The block holds one byte per offered item, its bag slot, in the order of the offer cells. Bag
  // slot 12 at cell 1 and bag slot 7 at cell 3 give the bytes 12 and 7; unused cells add nothing.
  OfferBlock.clear();
  for (int k = 1; k <= kOfferSlots; ++k)
    if (const uint8_t slot = OwnOfferSlots[static_cast<size_t>(k)]; slot != 0)
      OfferBlock += static_cast<char>(slot);
  if (PlayerStores != nullptr) {
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
      // A second mark beside the lock code notes that the offer is out; CloseTrade takes it off
      // again.
      if (lock.LockCode == kTradeBagMark) lock.Busy[kTradeSentMark] = kTradeSentValue;
    }
  }
  SendTrade(2);
  OfferSent = true;
  Tell(TTradeChange::kState);
  return true;
}

void TTradeManage::ConfirmTrade() {
  TradeState = 1;
  SendTrade(3);
  // With its cells at 0, TakeBack finds no block any more. The items themselves stay in their
  // slots until the trade closes.
  std::fill(OwnCells.begin(), OwnCells.end(), uint8_t{0});
  std::fill(PartnerCells.begin(), PartnerCells.end(), uint8_t{0});
  Tell(TTradeChange::kState);
}

// Resets the local state without sending and without telling the listeners, and does not touch the
// bag marks.
void TTradeManage::Forget() {
  EmptyOffers();
  Open = false;
  OfferSent = false;
  PartnerOfferReceived = false;
  TradeState = 0;
  OwnMoney = 0;
  PartnerMoney = 0;
  OfferBlock.clear();
}

// Counts items, not cells: a block of 2 by 2 counts once.
int TTradeManage::OfferedCount() const {
  return static_cast<int>(
      std::count_if(OwnOfferSlots.begin(), OwnOfferSlots.end(), [](uint8_t s) { return s != 0; }));
}

void TTradeFNpcManage::RequestTrade(THuman& target) {
  TTradeStart::Request(TTradeKind::kPets, target, TargetId);
}

void TTradeFNpcManage::RevTradeStart(int32_t partnerId) {
  if (!TradeMiniGameRuns() && !TradeSwitchOff()) return OpenTrade(partnerId);
  CancelTrade();
}

void TTradeFNpcManage::OpenTrade(int32_t partnerId) {
  const TPlayers* figure = TradePartner(partnerId, PartnerIndex);
  if (figure == nullptr) return;
  // The stall tests come after the partner is found, since the second one needs the figure. A
  // refusal here leaves Open as it was and sends nothing.
  if (PlayerRunsStall()) return SystemNotice("擺攤中，取消動作"_b5, 2000);
  if (FigureRunsStall(figure)) return SystemNotice("對方擺攤中，取消動作"_b5, 2000);
  PartnerName = figure->Name;
  Open = true;
  // Each start clears the choice and the offers of the trade before, because RevTradeResult leaves
  // OfferSent and the chosen pet standing.
  OfferSent = false;
  OwnPetSlot = 0;
  PetCursor = 0;
  OwnMoney = 0;
  PartnerOfferReceived = false;
  PartnerOffer = {};
  Tell(TTradeChange::kOpened);
}

void TTradeFNpcManage::RevTradeResult(uint8_t code) {
  if (TradeMiniGameRuns() || TradeSwitchOff()) return;
  // Open is read for the wording of code 3 before it is cleared below. Unlike the item trade, a
  // result closes the pet trade without sending anything back.
  const TTradeNotice notice = TradeResultNotice(TTradeKind::kPets, code, Open);
  SystemNotice(notice.Text, notice.Ms);
  Open = false;
  PartnerOfferReceived = false;
  Tell(TTradeChange::kClosed);
}

void TTradeFNpcManage::RevPartnerOffer(const TPetOffer& offer) {
  PartnerOffer = offer;
  // The record is brought to its full length before a byte in it is written. Byte 37 then takes
  // the friendliness sent as a separate field, so the record and the offer agree.
  PartnerOffer.Record.resize(kPetRecordBytes, '\0');
  PartnerOffer.Record[37] = static_cast<char>(offer.Friendliness);
  PartnerOfferReceived = true;
  Tell(TTradeChange::kPartnerOffer);
}

void TTradeFNpcManage::CancelTrade() {
  OfferSent = false;
  TradeState = 2;
  OwnPetSlot = 0;
  // This message carries TradeState alone, so the chosen pet may already be cleared by now.
  SendTrade(12);
  Open = false;
  PartnerOfferReceived = false;
  Tell(TTradeChange::kClosed);
}

namespace {

// Counts the keys from 1 to kPetSlots that lead to a pet slot; NextPet and PrevPet use it as the
// highest cursor position.
int CarriedPets() {
  if (g_Player == nullptr) return 0;
  int n = 0;
  for (int key = 1; key <= kPetSlots; ++key)
    if (g_Player->PetSlotByKey(key) != 0) ++n;
  return n;
}

}  // namespace

bool TTradeFNpcManage::NextPet() {
  if (OfferSent) return false;
  // Position 0 means no pet and is part of the round. With two pets the cursor goes 0, 1, 2 and
  // back to 0; PrevPet runs 0, 2, 1, 0.
  PetCursor = static_cast<uint8_t>(PetCursor + 1);
  if (PetCursor > CarriedPets()) PetCursor = 0;
  ChoosePet();
  return true;
}

bool TTradeFNpcManage::PrevPet() {
  if (OfferSent) return false;
  PetCursor = PetCursor == 0 ? static_cast<uint8_t>(CarriedPets()) : PetCursor - 1;
  ChoosePet();
  return true;
}

void TTradeFNpcManage::ChoosePet() {
  // Turns the cursor, which is a key, into the pet slot that 25/11 sends. A key without a slot
  // puts the cursor back to 0.
  OwnPetSlot = 0;
  if (PetCursor != 0 && g_Player != nullptr) {
    const int slot = g_Player->PetSlotByKey(PetCursor);
    if (slot == 0) {
      PetCursor = 0;
    } else {
      OwnPetSlot = static_cast<uint8_t>(slot);
    }
  }
  // A slot that is set implies g_Player is not null, so it needs no test of its own. A slot
  // without a pet object is dropped, so no empty slot is offered.
  if (OwnPetSlot != 0 && g_Player->Pet(OwnPetSlot) == nullptr) OwnPetSlot = 0;
}

bool TTradeFNpcManage::ConfirmOffer(int64_t money) {
  if (OfferSent || g_Player == nullptr) return false;
  if (MoneyRefused(money)) return false;
  OwnMoney = money;
  // Stops NextPet and PrevPet from here on, so the pet sent is the pet shown.
  OfferSent = true;
  SendTrade(11);
  Tell(TTradeChange::kState);
  return true;
}

void TTradeFNpcManage::ConfirmTrade() {
  TradeState = 1;
  SendTrade(12);
  // The pet slot went out with the offer; this message needs only the state, so the choice can be
  // dropped after it.
  OwnPetSlot = 0;
  Tell(TTradeChange::kState);
}

void TTradeFNpcManage::Forget() {
  TradeState = 0;
  OwnMoney = 0;
  OwnPetSlot = 0;
  PetCursor = 0;
  OfferSent = false;
  PartnerOfferReceived = false;
  Open = false;
}

// Both conditions must hold: the offered pet is at least level 86 and at least 50 levels above the
// player. A pet of 90 is too high for a player of 40 but not for one of 41, and a pet of 85 is not
// held back at all.
bool TTradeFNpcManage::LevelTooLow() const {
  if (g_Player == nullptr || !PartnerOfferReceived) return false;
  return PartnerOffer.Level >= 86 && PartnerOffer.Level - g_Player->GetAttr(kPlayerLevelAttr) >= 50;
}

// Before an offer arrives the record may be empty; the length test then gives 0 instead of reading
// past its end.
uint8_t TTradeFNpcManage::PartnerCage() const {
  return PartnerOffer.Record.size() > kCageByte
             ? static_cast<uint8_t>(PartnerOffer.Record[kCageByte])
             : 0;
}

void TTradeUtensilManage::RequestTrade(THuman& target) {
  TTradeStart::Request(TTradeKind::kUtensils, target, TargetId);
}

void TTradeUtensilManage::RevTradeStart(int32_t partnerId) {
  Open = true;
  // A start while a trade is open must not leave cells marked that no offer counts: they
  // could not be used, nor offered, until the window hides.
  ClearSelection();
  // ConfirmOffer takes a filled OfferMessage as a sign that the offer is out, so a new trade must
  // start with it empty.
  OfferMessage.clear();
  // 0 means no partner and stays if the figure is not in the scene, which Refused handles by its
  // range test.
  PartnerIndex = 0;
  PartnerName.clear();
  TradeState = 0;
  PartnerMoney = 0;
  PartnerGrid.SetItemTable(FItem);
  PartnerGrid.Clear();
  PartnerRecords.fill(TTradeUtensilRecord{});
  // Told before the partner is looked up: the trade opens even when the lookup or a stall test
  // ends the method early. The second Tell follows once the name is known.
  Tell(TTradeChange::kOpened);
  const TPlayers* figure = TradePartner(partnerId, PartnerIndex);
  if (figure == nullptr) return;
  if (PlayerRunsStall()) return SystemNotice("擺攤中，取消動作"_b5, 2000);
  if (FigureRunsStall(figure)) return SystemNotice("對方擺攤中，取消動作"_b5, 2000);
  PartnerName = figure->Name;
  Tell(TTradeChange::kState);
}

void TTradeUtensilManage::RevPartnerOffer(int32_t money,
                                          const std::vector<TTradeUtensilRecord>& records) {
  PartnerMoney = money;
  PartnerGrid.SetItemTable(FItem);
  for (const TTradeUtensilRecord& r : records) {
    int slot = 0;
    // The first record without a place ends the loop, and the ones after it are not taken either.
    // The record is kept under the slot the grid gave, so a slot in the grid finds its attributes.
    if (PartnerGrid.PlaceItem(r.ItemId, 1, slot) == 0 || slot < 1 || slot > kCells) break;
    PartnerRecords[static_cast<size_t>(slot)] = r;
  }
  Tell(TTradeChange::kPartnerOffer);
}

void TTradeUtensilManage::RevTradeResult(uint8_t code) {
  const TTradeNotice notice = TradeResultNotice(TTradeKind::kUtensils, code, Open);
  SystemNotice(notice.Text, notice.Ms);
  Open = false;
  Tell(TTradeChange::kClosed);
}

void TTradeUtensilManage::ToggleUtensil(int32_t slot) {
  if (FItem == nullptr) return;
  // Selects a utensil of the bag or takes the selection back. An empty slot or an id missing from
  // the item table is passed over silently; most refusals after that say why. The tests also run
  // when a marked cell is clicked again.
  const uint16_t itemId = BagItemIdAt(slot);
  if (itemId == 0 || FItem->IndexOfId(itemId) == 0) return;
  if (!FItem->IsHouseholdItem(itemId) && !FItem->IsVehicleItem(itemId) &&
      !FItem->IsCategory53Item(itemId))
    return SystemNotice("此物品不得做器具交易"_b5, 2000);
  if (PlayerStores == nullptr) return;
  TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
  if (lock.VehicleCell != 0) return SystemNotice("交通工具使用中，無法執行這個動作"_b5, 2000);
  // The item id found above shows that the slot holds a thing, which is why the pointer is used
  // without a test.
  const TThing& thing = *BagThingAt(slot);
  if ((FItem->GetFlags(itemId) & kUntransferableFlag) != 0 || thing.LookItemId != 0 ||
      thing.Attr14 == 1)
    return SystemNotice("為不可轉讓的物品, 無法交易"_b5, 2000);
  if (ThingManage != nullptr && ThingManage->CheckSlotLocked(slot, true, kTradeBagMark) != 0)
    return;
  if (ThingManage != nullptr && !ThingManage->IsSlotFree(slot))
    return SystemNotice(std::string(notice::kItemLocked), notice::kBriefMs);
  // Only the trade's own mark is switched off and only an unlocked cell is switched on; any other
  // lock code is left alone. SelectedCount must move with the marks, since ConfirmOffer stops
  // after that many slots.
  if (lock.LockCode == kTradeBagMark) {
    lock.LockCode = 0;
    if (SelectedCount > 0) --SelectedCount;
  } else if (lock.LockCode == 0) {
    lock.LockCode = kTradeBagMark;
    ++SelectedCount;
  }
}

void TTradeUtensilManage::ClearSelection() {
  for (int slot = 1; slot <= kBagSlots; ++slot) ClearBagMark(slot, kTradeBagMark);
  SelectedCount = 0;
}

// The stalls and a vehicle out refuse the offer and the trade alike.
bool TTradeUtensilManage::Refused() const {
  if (PlayerRunsStall()) {
    SystemNotice("擺攤中，取消動作"_b5, 2000);
    return true;
  }
  // An index outside 1 to kSceneHumans, 0 included, means there is no partner figure, and the
  // partner's stall test is then passed.
  const TPlayers* partner = PartnerIndex >= 1 && PartnerIndex <= kSceneHumans
                                ? g_Humans[static_cast<size_t>(PartnerIndex)].get()
                                : nullptr;
  if (FigureRunsStall(partner)) {
    SystemNotice("對方擺攤中，取消動作"_b5, 2000);
    return true;
  }
  if (Ask(SystemFormNeighbours.VehicleInUse, false)) {
    SystemNotice("交通工具請先收起來才可以交易！"_b5, 1200);
    return true;
  }
  return false;
}

bool TTradeUtensilManage::ConfirmOffer(int64_t money) {
  // The stored message doubles as the sent flag. It has its two head bytes and the money even when
  // no utensil is selected, so it is not empty after a confirm.
  if (!OfferMessage.empty() || g_Player == nullptr) return false;
  if (MoneyRefused(money)) return false;
  if (Refused()) return false;
  TMessageWriter m;
  m.Byte(kTradeMajor).Byte(41).Long(static_cast<int32_t>(money));
  uint8_t written = 0;
  // Writes the marked slots in bag order. With slots 5 and 9 selected, the message is two head
  // bytes, four bytes of money, then 5 and 9: eight bytes.
  for (int slot = 1; slot <= kBagSlots && written < SelectedCount; ++slot) {
    if (PlayerStores == nullptr) break;
    if (PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode != kTradeBagMark) continue;
    m.Byte(static_cast<uint8_t>(slot));
    ++written;
  }
  OfferMessage = m.Take();
  SendTrade(41);
  Tell(TTradeChange::kState);
  return true;
}

bool TTradeUtensilManage::ConfirmTrade() {
  // The mini-game test stands here because RevTradeStart of this kind opens the trade without one.
  if (TradeMiniGameRuns()) {
    SystemNotice("目前禁止此功能"_b5, 1200);
    return false;
  }
  if (Refused()) return false;
  TradeState = 1;
  SendTrade(42);
  Tell(TTradeChange::kState);
  return true;
}

void TTradeUtensilManage::CancelTrade() {
  // Sends the refusal and leaves Open, the selection and the listeners untouched; the trade closes
  // with RevTradeResult or Forget.
  TradeState = 2;
  SendTrade(42);
}

void TTradeUtensilManage::Forget() {
  Open = false;
  OfferMessage.clear();
  // Resets the count but not the marks in the bag; ClearSelection is the method that removes both
  // together.
  SelectedCount = 0;
  TradeState = 0;
  PartnerGrid.Clear();
}

void CreateTradeManagers() {
  OwnedTradeManage = std::make_unique<TTradeManage>();
  OwnedTradeFNpcManage = std::make_unique<TTradeFNpcManage>();
  OwnedTradeUtensilManage = std::make_unique<TTradeUtensilManage>();
  TradeManage = OwnedTradeManage.get();
  TradeFNpcManage = OwnedTradeFNpcManage.get();
  TradeUtensilManage = OwnedTradeUtensilManage.get();
}

void FreeTradeManagers() {
  // The globals go to null before the objects are destroyed, so code that tests them does not meet
  // a manager that is already gone.
  TradeManage = nullptr;
  TradeFNpcManage = nullptr;
  TradeUtensilManage = nullptr;
  OwnedTradeManage.reset();
  OwnedTradeFNpcManage.reset();
  OwnedTradeUtensilManage.reset();
}

void InstallTradeMessages(TFConnect& connect) {
  // The builders and handlers read the globals when they run, not when they are registered, so the
  // managers may be created or replaced later. A builder returns false when its manager is
  // missing.
  connect.RegisterBuilder(kTradeMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    return TradeManage != nullptr && BuildTargetId(m, TradeManage->TargetId);
  });
  connect.RegisterBuilder(kTradeMajor, 10, [](TMessageWriter& m, uint8_t, int32_t) {
    return TradeFNpcManage != nullptr && BuildTargetId(m, TradeFNpcManage->TargetId);
  });
  connect.RegisterBuilder(kTradeMajor, 40, [](TMessageWriter& m, uint8_t, int32_t) {
    return TradeUtensilManage != nullptr && BuildTargetId(m, TradeUtensilManage->TargetId);
  });
  connect.RegisterBuilder(kTradeMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TradeManage) return false;
    m.Long(static_cast<int32_t>(TradeManage->OwnMoney));
    // The block has no count in front of it: the bag slots simply follow the money to the end of
    // the message.
    m.Bytes(TradeManage->OfferBlock);
    return true;
  });
  connect.RegisterBuilder(kTradeMajor, 3, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TradeManage) return false;
    m.Byte(TradeManage->TradeState);
    return true;
  });
  connect.RegisterBuilder(kTradeMajor, 11, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TradeFNpcManage) return false;
    m.Long(static_cast<int32_t>(TradeFNpcManage->OwnMoney));
    m.Byte(TradeFNpcManage->OwnPetSlot);
    return true;
  });
  connect.RegisterBuilder(kTradeMajor, 12, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TradeFNpcManage) return false;
    m.Byte(TradeFNpcManage->TradeState);
    return true;
  });
  // The manager prepares the whole offer, head included; the builder only passes its body on.
  connect.RegisterBuilder(kTradeMajor, 41, [](TMessageWriter& m, uint8_t, int32_t) {
    // Less than the two head bytes means no offer was prepared. The test also keeps substr within
    // the text.
    if (!TradeUtensilManage || TradeUtensilManage->OfferMessage.size() < 2) return false;
    m.Bytes(std::string_view(TradeUtensilManage->OfferMessage).substr(2));
    return true;
  });
  connect.RegisterBuilder(kTradeMajor, 42, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!TradeUtensilManage) return false;
    m.Byte(TradeUtensilManage->TradeState);
    return true;
  });

  connect.RegisterHandler(
      kTradeMajor, 1, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, TradeManage, "trade manager")) TradeManage->RevTradeStart(f.Value);
      }));
  connect.RegisterHandler(
      kTradeMajor, 2, Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, TradeManage, "trade manager")) TradeManage->RevTradeResult(f.Value);
      }));
  connect.RegisterHandler(kTradeMajor, 3,
                          Decoded<TPartnerItemsFields>(
                              [](const TMessageContext& context, const TPartnerItemsFields& f) {
                                if (Need(context, TradeManage, "trade manager"))
                                  TradeManage->RevPartnerOffer(f.Money, f.Items);
                              }));
  connect.RegisterHandler(
      kTradeMajor, 10, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, TradeFNpcManage, "NPC trade manager"))
          TradeFNpcManage->RevTradeStart(f.Value);
      }));
  connect.RegisterHandler(
      kTradeMajor, 11, Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, TradeFNpcManage, "NPC trade manager"))
          TradeFNpcManage->RevTradeResult(f.Value);
      }));
  connect.RegisterHandler(
      kTradeMajor, 12,
      Decoded<TPetOfferFields>([](const TMessageContext& context, const TPetOfferFields& f) {
        if (Need(context, TradeFNpcManage, "NPC trade manager"))
          TradeFNpcManage->RevPartnerOffer(f.Offer);
      }));
  connect.RegisterHandler(
      kTradeMajor, 40, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (Need(context, TradeUtensilManage, "furniture trade manager"))
          TradeUtensilManage->RevTradeStart(f.Value);
      }));
  connect.RegisterHandler(kTradeMajor, 41,
                          Decoded<TUtensilOfferFields>(
                              [](const TMessageContext& context, const TUtensilOfferFields& f) {
                                if (Need(context, TradeUtensilManage, "furniture trade manager"))
                                  TradeUtensilManage->RevPartnerOffer(f.Money, f.Records);
                              }));
  connect.RegisterHandler(
      kTradeMajor, 42, Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, TradeUtensilManage, "furniture trade manager"))
          TradeUtensilManage->RevTradeResult(f.Value);
      }));
  connect.RegisterHandler(kTradeMajor, 43,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            // Needs no manager: the refusal is a notice and changes no trade
                            // state.
                            if (const auto notice = TradeRefusalNotice(f.Value))
                              SystemNotice(notice->Text, notice->Ms);
                          }));
  connect.RegisterHandler(
      kTradeMajor, 44, Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (!Need(context, g_Player, "player")) return;
        // Values other than 1 and 2 leave the flag as it is.
        if (f.Value == 1) g_Player->OnlineTimeEnough = false;
        if (f.Value == 2) g_Player->OnlineTimeEnough = true;
      }));
}
