// Express delivery from the character window: the button's refusals in order, and the
// server's express messages 25/20, 25/22, 25/23 and 25/24 as notices and chat lines.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_WHumManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"

namespace express_test {

namespace {

using bag_fixture::TNotice;
using equip_fixture::kPetA;
using equip_fixture::kPetB;
using equip_fixture::kSword;
using testing_support::ScopedGlobal;

// Checks a pet's express delivery from both ends: the server's major 25 messages and the form's
// OpenExpress. Messages enter through Express, pass the handlers installed by the constructor, and
// come out as notices, speaker lines and hook calls, the last kept in order in events_. Item
// deliveries look the other player up in WHumManage, and state messages look for a pet that is
// out. OpenExpress instead asks a row of hooks whether it may open the window, so those tests set
// the hooks first and then lift them.
constexpr int32_t kSender = 0x01020304;
// Never entered in WHumManage, so a message with this id finds no name.
constexpr int32_t kStranger = 0x0A0B0C0D;

// One call of the speaker chat hook, kept whole so that lists of calls can be compared directly.
struct TSpeakerLine {
  int32_t Speaker = 0;
  std::string Text;
  uint8_t Kind = 0;
  uint8_t Colour = 0;
  bool operator==(const TSpeakerLine&) const = default;
};

class ExpressTest : public equip_fixture::EquipTest {
 protected:
  ExpressTest() {
    InstallExpressMessages(connect_);
    form_ = std::make_unique<TSe_EquipForm2>();
    formGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, form_.get());
    TJoinRecord record{};
    record.Id = kSender;
    record.Name = "Bob";
    // Bob has to be in the world list before a delivery message arrives, because the message
    // carries just his id.
    WHumManage->AddFromRecord(record);
    ItemNeighbours.AddSpeakerChatLine = [this](int32_t speaker, const std::string& text,
                                               uint8_t kind, uint8_t colour) {
      lines_.push_back({speaker, text, kind, colour});
    };
    // Reads the member at the time of the call, so a test can change the answer between two
    // messages.
    ItemNeighbours.ExpressStopAsked = [this] { return stopAsked_; };
    ItemNeighbours.ExpressStarted = [this] { events_.push_back("started"); };
    ItemNeighbours.ExpressEnded = [this] { events_.push_back("ended"); };
    ItemNeighbours.ShowExpressWindow = [this](int32_t pet) {
      events_.push_back("window " + std::to_string(pet));
    };
  }
  // The world list is reached through a global, so Bob is taken out again before another test uses
  // it.
  ~ExpressTest() override { WHumManage->ClearAll(); }

  TDispatch Express(uint8_t sub, const std::string& fields) {
    return connect_.RevMessage(25, std::string(1, static_cast<char>(sub)) + fields);
  }
  // Low byte first, as the messages carry ids: kSender, 0x01020304, becomes 04 03 02 01. The
  // unsigned copy keeps the shifts free of sign bits.
  static std::string Long(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return Bytes({u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, u >> 24});
  }

  std::unique_ptr<TSe_EquipForm2> form_;
  // Declared after form_ and so destroyed before it: the global lets go of the form while the form
  // still exists.
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> formGlobal_;
  // These hook sets start out empty for each test, which then fills in just the ones it needs.
  ScopedGlobal<TItemUseNeighbours> useSeams_{ItemUseNeighbours, {}};
  ScopedGlobal<TItemWindowNeighbours> windowSeams_{ItemWindowNeighbours, {}};
  ScopedGlobal<TPetMessageNeighbours> petSeams_{PetMessageNeighbours, {}};
  std::vector<TSpeakerLine> lines_;
  std::vector<std::string> events_;
  bool stopAsked_ = false;
};

TEST_F(ExpressTest, ItemsFromAndToAPlayerOfTheWorldList) {
  // 3 of the sword from Bob; the same to him; a stranger's delivery shows nothing.
  Express(23, Bytes({1}) + Long(kSender) + Bytes({kSword & 0xFF, kSword >> 8, 3}));
  // The first byte is the direction, 1 for received and 2 for delivered; then come the other
  // player's id, the item id low byte first, and the count.
  Express(23, Bytes({2}) + Long(kSender) + Bytes({kSword & 0xFF, kSword >> 8, 2}));
  Express(23, Bytes({1}) + Long(kStranger) + Bytes({kSword & 0xFF, kSword >> 8, 3}));
  // The count follows the item's name directly, so P1003 and 3 read as P10033.
  const std::string received = "Bob 送來 P10033 個"_b5;
  const std::string delivered = "\r已成功快遞給 Bob P10032 個"_b5;
  EXPECT_EQ(notices_, (std::vector<TNotice>{{received, 1200}, {delivered, 1200}}));
  // The notice's text is repeated word for word as a chat line under the other player's id, for
  // deliveries in both directions.
  EXPECT_EQ(lines_, (std::vector<TSpeakerLine>{{kSender, received, 255, 10},
                                               {kSender, delivered, 255, 10}}));
}

TEST_F(ExpressTest, StateStartsAndEndsTheDeliveryOfAPetThatIsOut) {
  const std::string petA = Long(kPetA);
  Express(20, petA + Bytes({1}));
  EXPECT_TRUE(player_.Expressing);
  EXPECT_TRUE(form_->ExpressTimerOn);
  Express(20, petA + Bytes({2}));
  // Code 2 ends the delivery either way; this answer only changes the wording from finished to
  // stopped. The start that follows reads the same as before.
  stopAsked_ = true;
  Express(20, petA + Bytes({1}));
  Express(20, petA + Bytes({2}));
  EXPECT_FALSE(player_.Expressing);
  EXPECT_FALSE(form_->ExpressTimerOn);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"Pet1 開始進行快遞"_b5, 1500},
                                            {"Pet1 快遞結束"_b5, 1500},
                                            {"Pet1 開始進行快遞"_b5, 1500},
                                            {"Pet1 停止快遞"_b5, 1500}}));
  // The hooks see no difference between a finished and a stopped delivery.
  EXPECT_EQ(events_, (std::vector<std::string>{"started", "ended", "started", "ended"}));
  // A pet that is not out, and a cut message, change nothing.
  notices_.clear();
  Express(20, Long(999) + Bytes({1}));
  // Three of the id's four bytes, so the message ends before the pet is known.
  Express(20, Long(kPetB).substr(0, 3));
  EXPECT_FALSE(player_.Expressing);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(ExpressTest, TheEightRefusals) {
  const std::vector<std::string> texts = {
      "P1003數量不足,取消快遞"_b5,    "對方不在線上,取消快遞"_b5,
      "對方物品空間不足,取消快遞"_b5, "對方在地牢中,取消快遞"_b5,
      "在地牢中,取消快遞"_b5,         "比對資料有異常,取消快遞"_b5,
      "對方在小遊戲中,取消快遞"_b5,   "您已經在對方的黑名單中，無法快遞"_b5,
  };
  // Code 1 names the item in its text and therefore carries an id; codes 2 to 8 are the code byte
  // alone.
  Express(22, Bytes({1, kSword & 0xFF, kSword >> 8}));
  for (uint32_t code = 2; code <= 8; ++code) Express(22, Bytes({code}));
  // Unknown codes, a first code without its item, and 25/24 say nothing.
  Express(22, Bytes({9}));
  Express(22, Bytes({0}));
  // One byte of the two-byte id is not enough, and no notice with a wrong name may appear.
  Express(22, Bytes({1, 0x03}));
  Express(24, Bytes({1, 2, 3}));
  std::vector<TNotice> expected;
  for (const std::string& text : texts) expected.push_back({text, 1500});
  EXPECT_EQ(notices_, expected);
}

TEST_F(ExpressTest, OpenExpressRefusesInOrder) {
  // Every refusal holds at first; each case lifts the one before it.
  bool cross = true;
  bool online = false;
  bool locked = true;
  bool inTrade = true;
  bool onSale = true;
  bool foraging = true;
  ItemWindowNeighbours.CrossServerLine = [&] { return cross; };
  EquipNeighbours.OnlineTimeDone = [&] { return online; };
  ItemUseNeighbours.CheckTradeSafetyLock = [&](uint8_t action) {
    EXPECT_EQ(action, 4);
    return locked;
  };
  // This hook and the next two answer yes for pet A only, so asking about another pet would miss
  // the refusal and fail the case.
  ItemNeighbours.PetInTrade = [&](int32_t pet) { return inTrade && pet == kPetA; };
  EquipNeighbours.PetOnSale = [&](int32_t pet) { return onSale && pet == kPetA; };
  ItemNeighbours.PetForaging = [&](int32_t pet) { return foraging && pet == kPetA; };
  player_.Level = 20;
  // The fighting pet is the one on the page. A later case moves the fight to pet B instead of
  // ending it, so another pet's fight must not hinder the delivery.
  player_.FightPetId = kPetA;
  form_->SelectPage(1);
  ASSERT_EQ(form_->Shown()->Id, kPetA);

  struct Case {
    const char* name;
    std::function<void()> lift;
    TNotice notice;
  };
  // Each lift removes the refusal of the row before, so the first has nothing to do. The order of
  // the rows is the order of the checks: with level 20, the level row can answer only once cross
  // is false.
  const std::vector<Case> cases = {
      {"cross-server", [] {}, {"zu伺服器無法使用該功能"_b5, 3000}},
      {"level", [&] { cross = false; }, {"此功能需玩家LV25才開放！"_b5, 2000}},
      {"online time", [&] { player_.Level = 25; }, {"玩家上線時間不足，功能暫不開放"_b5, 2000}},
      {"fighting pet", [&] { online = true; }, {"出戰寵物無法快遞"_b5, 1200}},
      {"trade lock", [&] { player_.FightPetId = kPetB; }, {}},
      {"pet trade", [&] { locked = false; }, {"交易中的寵物，無法快遞"_b5, 1200}},
      {"pet stall", [&] { inTrade = false; }, {"販售中的寵物，無法快遞"_b5, 1200}},
      {"forage", [&] { onSale = false; }, {"找尋物品中的寵物，不可快遞"_b5, 1200}},
  };
  for (const Case& c : cases) {
    c.lift();
    notices_.clear();
    form_->OpenExpress();
    // The trade lock row has an empty text: it has to stop the window without a notice from the
    // form.
    if (c.notice.Text.empty()) {
      EXPECT_TRUE(notices_.empty()) << c.name;
    } else {
      EXPECT_EQ(notices_, std::vector<TNotice>{c.notice}) << c.name;
    }
    EXPECT_TRUE(events_.empty()) << c.name;
  }
  // The last obstacle goes, and the window opens with the id of the shown pet.
  foraging = false;
  notices_.clear();
  form_->OpenExpress();
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(events_, std::vector<std::string>{"window " + std::to_string(kPetA)});
}

TEST_F(ExpressTest, TheRiddenPetIsSentToRestFirst) {
  CH_PetStatusForm status;
  ScopedGlobal<CH_PetStatusForm*> statusGlobal{CH_PetStatus, &status};
  std::vector<std::pair<uint8_t, uint8_t>> assigned;
  PetMessageNeighbours.TeamPanelExists = [] { return true; };
  PetMessageNeighbours.AssignTeamPetState = [&](uint8_t row, uint8_t state) {
    assigned.emplace_back(row, state);
  };
  player_.Level = 30;
  player_.OnMount = 1;
  // The ridden slot is the same as the page shown, which is what makes the form act before it
  // opens the window.
  player_.RiddenPetSlot = 1;
  form_->SelectPage(1);
  form_->OpenExpress();
  // Row 1 gets state 0, rest, exactly once, and the delivery window still opens after it.
  EXPECT_EQ(assigned, (std::vector<std::pair<uint8_t, uint8_t>>{{1, 0}}));
  EXPECT_EQ(events_, std::vector<std::string>{"window " + std::to_string(kPetA)});
  // Riding another pet leaves it be.
  assigned.clear();
  player_.RiddenPetSlot = 2;
  form_->OpenExpress();
  EXPECT_TRUE(assigned.empty());
}

TEST_F(ExpressTest, TheButtonShowsOnTheCarriersPage) {
  TNpcRecord carrier = equip_fixture::Npc(kPetA, 0, 1, 0);
  // Kind 1 in the pet's record is what sets the carrier apart from pet B, whose record is loaded
  // without it.
  carrier.Kind = 1;
  npcs_.Load(datwriters::MakeNpcDat({carrier, equip_fixture::Npc(kPetB, 1, 4, 0)}));
  // Both pets get body type 0, so the differing answers below cannot come from that field.
  player_.Pets[1]->BodyType = 0;
  player_.Pets[2]->BodyType = 0;
  EXPECT_FALSE(TSe_EquipForm2::CanExpress(player_));
  EXPECT_TRUE(TSe_EquipForm2::CanExpress(*player_.Pets[1]));
  EXPECT_FALSE(TSe_EquipForm2::CanExpress(*player_.Pets[2]));
  // The same carrier in a transformed shape no longer offers the button.
  player_.Pets[1]->TransformNpcId = 900;
  EXPECT_FALSE(TSe_EquipForm2::CanExpress(*player_.Pets[1]));
}

}  // namespace

}  // namespace express_test
