// Using, moving, dropping and discarding bag items: the local rules, their notices and the
// requests they send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bag_fixture.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "items/BagOperations.h"
#include "items/ItemUseNeighbours.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"
#include "world/HL_Fireworks.h"

namespace item_use_test {
namespace {

using namespace bag_fixture;
using testing_support::HexBytes;

// The ids from 500 up get their rule from the record's fields, set in UseRecords. Many of the
// 34000 ids are matched by the id itself: kPetOnly and kPlayerOnly have identical records apart
// from it, yet are refused for opposite targets.
enum : uint16_t {
  kHpBottle = 34298,
  kSpBottle = 34299,
  kHpPill = 500,  // refill kind 1
  kSpPill = 501,  // refill kind 2
  kPetOnly = 34420,
  kPlayerOnly = 34419,
  kLevelled = 502,  // kind 114, level 10
  kFriendly = 503,  // kind 0, pet friendliness
  kSpringPack = 34117,
  kGps = 34006,
  kBodyChange = 504,   // kind 66
  kChosen = 505,       // kind 146
  kCareer = 506,       // kind 152
  kNotOnPet = 507,     // kind 127
  kPlayersOnly = 508,  // kind 128
  kFightOnly = 34166,
  kFightOnlyB = 34165,
  kCamp = 34160,
  kPlier = 34155,
  kTeamItem = 509,      // kind 32
  kNotOnPlayer = 510,   // use target 8
  kPlayerTarget = 511,  // use target 3
  kPetFood = 512,       // category 20, owner 77
  kKeepsake = 513,      // category 31
  kNoDiscard = 514,     // flag 0x80
  kFirework = 515,      // kind 143
  kExpBook = 516,       // kind 113
  kUtensil = 517,       // category 29
  kDye = 518,           // kind 56
  kFurniture = 519,     // category 30, 2 x 1, made at a workbench
};

// Extends the shared bag records with one record for each rule under test, so the fixture's own
// items stay usable here.
std::vector<TItemRecord> UseRecords() {
  std::vector<TItemRecord> r = Records();
  // The reference returned points into the vector and is valid only until the next add, which may
  // move the records. Each caller sets its field in the same statement.
  const auto add = [&r](uint16_t id, uint8_t category, uint8_t kind) -> TItemRecord& {
    r.push_back(Item(id, category, kind, 0, 1, 1));
    return r.back();
  };
  add(kHpBottle, 7, 151);
  add(kSpBottle, 7, 151);
  // Effect1 is what tells the two charges apart, 25 for HP and 26 for SP; category and kind are
  // the same.
  add(kHpPill, 7, 151).Effect1 = 25;
  add(kSpPill, 7, 151).Effect1 = 26;
  add(kPetOnly, 7, 114);
  add(kPlayerOnly, 7, 114);
  add(kLevelled, 7, 114).Level = 10;
  add(kFriendly, 7, 0).Effect2 = 64;
  add(kSpringPack, 7, 0);
  add(kGps, 7, 0);
  add(kBodyChange, 7, 66);
  add(kChosen, 7, 146);
  add(kCareer, 7, 152);
  add(kNotOnPet, 7, 127);
  add(kPlayersOnly, 7, 128);
  add(kFightOnly, 7, 0);
  add(kFightOnlyB, 7, 0);
  add(kCamp, 7, 0);
  add(kPlier, 7, 0);
  add(kTeamItem, 7, 32);
  add(kNotOnPlayer, 7, 0).UseTarget = 8;
  add(kPlayerTarget, 7, 0).UseTarget = 3;
  add(kPetFood, 20, 0).Owner = kPetId;
  add(kKeepsake, 31, 0);
  add(kNoDiscard, 7, 0).Flags = 0x80;
  add(kFirework, 7, 143);
  add(kExpBook, 7, 113);
  add(kUtensil, 29, 0);
  add(kDye, 7, 56);
  // This is the last add, so the reference stays valid for the lines that follow. An add placed
  // between them could leave it dangling.
  TItemRecord& furniture = add(kFurniture, 30, 0);
  furniture.Width = 2;
  furniture.MakingClasses = {1, 2, 3};
  return r;
}

// Records everything a bag operation causes outside the bag: requests go to sent_ as hex text,
// opened windows to windows_, questions to questions_ and safety-lock checks to locks_. The tests
// set the plain flags and numbers below to steer what the replaced neighbour functions answer.
class ItemUseTest : public BagTest {
 protected:
  ItemUseTest() {
    // Loads the wider table before any test places an item, because the rules look up each item's
    // record by id.
    table_.Load(datwriters::MakeItemDat(UseRecords()));
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetMemo(&memo_));
    // Requests end here as text, so a test can compare whole messages byte by byte, the major
    // number first.
    connect_.SetSendSink([this](std::string m) { sent_.push_back(Hex(m)); });
    InstallBagOperationMessages(connect_);
    // Other majors' requests are recorded with their head only.
    for (const auto& [major, sub] : {std::pair{65, 12}, {62, 1}, {62, 10}, {62, 11}})
      connect_.RegisterBuilder(static_cast<uint8_t>(major), static_cast<uint8_t>(sub),
                               [](TMessageWriter&, uint8_t, int32_t) { return true; });
    // Builds a callback that notes the window's name and the bag slot, such as "gps 1". The name
    // is kept as a pointer, so it must be a string literal or something else that outlives the
    // callback.
    const auto record = [this](const char* what) {
      return [this, what](uint8_t slot) { windows_.push_back(what + std::to_string(slot)); };
    };
    const auto recordMode = [this](const char* what) {
      return [this, what](uint8_t slot, uint8_t mode) {
        windows_.push_back(what + std::to_string(slot) + "/" + std::to_string(mode));
      };
    };
    ItemUseNeighbours.OpenGpsForItem = record("gps ");
    ItemUseNeighbours.UseChangeBody = record("body ");
    ItemUseNeighbours.UseRepair = record("repair ");
    ItemUseNeighbours.UseDye = record("dye ");
    ItemUseNeighbours.UseChangeCamp = recordMode("camp ");
    ItemUseNeighbours.OpenPlier = recordMode("plier ");
    // Its result matters, unlike that of the other windows: true means the window took the item,
    // and the slot is then locked.
    ItemUseNeighbours.UsePetCareer = [this](uint8_t slot, uint8_t, uint8_t target, uint8_t) {
      windows_.push_back("career " + std::to_string(slot) + "/" + std::to_string(target));
      return careerTakes_;
    };
    ItemUseNeighbours.ExperienceAtLimit = [this](int) { return expAtLimit_; };
    ItemUseNeighbours.GroundCount = [this] { return ground_; };
    // Logs every check with its action code, so a test can tell whether the lock was asked at all,
    // not only what it answered.
    ItemUseNeighbours.CheckTradeSafetyLock = [this](uint8_t action) {
      locks_.push_back(action);
      return safetyLocked_;
    };
    ItemUseNeighbours.OpenTentItemId = [this] { return tentItem_; };
    ItemUseNeighbours.SetBankMoving = [this] { ++bankMoving_; };
    // Keeps both answers instead of calling one. A test can change the bag between the question
    // and yes_() or no_(), as a player's bag may change while the question is open.
    ItemUseNeighbours.AskQuestion = [this](const std::string& text, std::function<void()> yes,
                                           std::function<void()> no) {
      questions_.push_back(text);
      yes_ = std::move(yes);
      no_ = std::move(no);
    };
    // HP and SP start below their maximum so that a potion is of use to the player. Level 20 is
    // above the limit of 10 on kLevelled, which the level rule needs.
    player_.HP = 50;
    player_.MaxHP = 100;
    player_.SP = 10;
    player_.MaxSP = 20;
    player_.Level = 20;
    // Target 0 is the player and target 1 this pet. It starts at full HP, which gives the notice
    // that nothing needs healing; tests that need to get past that check lower its HP first.
    player_.Pets[1] = std::make_unique<TFollowNpc>(3501, 0);
    player_.Pets[1]->Id = kPetId;
    player_.Pets[1]->PetFlag = 1;
    player_.Pets[1]->HP = 10;
    player_.Pets[1]->MaxHP = 10;
  }
  // The loop variable is unsigned on purpose: a signed byte of 0x80 or more would shift to a
  // negative index into digits. Byte 23 becomes "17".
  static std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
      if (!out.empty()) out += ' ';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
    return out;
  }
  // Puts one item at slot 1 and uses it on the target.
  void UseAt1(uint16_t id, int target) {
    // A count of 1 suits both the put and the use, so the stack never limits the result and only
    // the item's rule decides.
    Put(1, id, 1);
    manage_.UseItem(1, 1, target, 0, false);
  }
  // Plays a server message of major 23: the body starts with the sub number as one byte, followed
  // by the payload written in hex.
  TDispatch Receive(uint8_t sub, const std::string& hex) {
    return connect_.RevMessage(23, std::string(1, static_cast<char>(sub)) + HexBytes(hex));
  }

  TDebugMemo memo_;
  TFConnect connect_;
  // Declared after connect_ so that it is destroyed before it; the global then does not outlast
  // the object it points to by way of this member. The player and fireworks members keep the same
  // order.
  testing_support::ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  testing_support::ScopedGlobal<bool> session_{SessionOpen, true};
  TPlayer player_;
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  // Members are constructed before the constructor body runs, so this one is in place before the
  // body replaces the functions in ItemUseNeighbours.
  testing_support::ScopedGlobal<TItemUseNeighbours> useNeighbours_{ItemUseNeighbours};
  std::vector<std::string> sent_;
  std::vector<std::string> windows_;
  std::vector<std::string> questions_;
  std::vector<uint8_t> locks_;
  // The answers of the latest question only; a new question overwrites them. They are empty until
  // something has been asked, and calling an empty std::function throws.
  std::function<void()> yes_;
  std::function<void()> no_;
  bool careerTakes_ = false;
  // The fireworks in the air, none until a test launches one.
  THL_EffectManage fireworks_;
  testing_support::ScopedGlobal<THL_EffectManage*> fireworksGlobal_{FireworksManage, &fireworks_};
  bool expAtLimit_ = false;
  bool safetyLocked_ = false;
  // The number of items said to lie on the ground, which the drop adds its own count to when it
  // checks the limit.
  int ground_ = 0;
  uint16_t tentItem_ = 0;
  int bankMoving_ = 0;
};

// Each message starts with 17, major 23 in hex, and its sub number. After that come the slot and,
// where the request has them, the count and the target or destination: 17 0A 03 01 09 moves one
// item from slot 3 to slot 9.
TEST_F(ItemUseTest, GoldenRequests) {
  Put(1, kPotion, 3);
  manage_.UseItem(1, 1, 0, 0, false);
  // The last argument changes the sub number from 0F to 52; the rest of the message stays the
  // same.
  manage_.UseItem(1, 1, 0, 0, true);
  Put(3, kPotion, 5);
  manage_.MoveItem(3, 1, false, 9);
  Put(4, kPotion, 5);
  manage_.DropItem(4, 1, false);
  // With true the items are discarded, sub 7C, instead of dropped on the ground, sub 03.
  manage_.DropItem(4, 2, true);
  Put(6, kChosen, 1);
  manage_.UseItem(6, 1, 0, 0, false);
  // The fight-only item is refused outside a fight, so the flag has to be set before it is used.
  player_.InFight = 1;
  Put(6, kFightOnly, 1);
  // The slot's contents and the cells it covers are held in two places. Both must be emptied
  // before another item is put there, or they would disagree.
  stores_.Bag[6].Clear();
  grid_.RemoveItem(6, 255);
  Put(6, kFightOnly, 1);
  manage_.UseItem(6, 1, 0, 0, false);
  EXPECT_EQ(sent_,
            (std::vector<std::string>{"17 0F 01 01 00 00", "17 52 01 01 00 00", "17 0A 03 01 09",
                                      "17 03 04 01 01", "17 7C 04 02 02", "17 60 06", "17 6B 06"}));
  EXPECT_EQ(manage_.DiscardSlot, 0) << "cleared after the send";
}

// One use that must end without a request: either in a single notice or, when the notice is empty,
// in a single window entry.
struct RuleCase {
  const char* name;
  uint16_t id;
  int target;  // 0 the player, 1 the pet
  std::string notice;
  int32_t ms;
  std::string window;
};

// Covers the rules decided by item id or kind. The refusals for full HP work because the pet has
// 10 of 10. The camp and plier windows also receive a mode, which must be 2 here.
TEST_F(ItemUseTest, KindAndIdRules) {
  const RuleCase cases[] = {
      {"34420 on the player", kPetOnly, 0, "此物品只能對寵物使用"_b5, 1200, ""},
      {"34419 on a pet", kPlayerOnly, 1, "此物品只能對玩家使用"_b5, 1200, ""},
      {"above the level byte", kLevelled, 0, "已超過物品使用等級上限"_b5, 1200, ""},
      {"friendliness on the player", kFriendly, 0, "此物品不得對玩家使用"_b5, 2000, ""},
      {"hot-spring pack on a pet", kSpringPack, 1, "此物品不可使用"_b5, 2000, ""},
      {"full HP", kPotion, 1, "目前不需要使用"_b5, 2000, ""},
      {"127 on a pet", kNotOnPet, 1, "此物品不可使用"_b5, 2000, ""},
      {"128 on a pet", kPlayersOnly, 1, "只有玩家可使用"_b5, 2000, ""},
      {"refill HP at full HP", kHpPill, 1, "目前不需要使用"_b5, 2000, ""},
      {"34166 outside a fight", kFightOnly, 0, "戰鬥中才可以使用"_b5, 2000, ""},
      {"34165 outside a fight", kFightOnlyB, 0, "戰鬥中才可以使用"_b5, 2000, ""},
      {"GPS window", kGps, 0, "", 0, "gps 1"},
      {"body change", kBodyChange, 0, "", 0, "body 1"},
      {"repair", kRepairItem, 0, "", 0, "repair 1"},
      {"camp change mode 2", kCamp, 0, "", 0, "camp 1/2"},
      {"plier mode 2", kPlier, 0, "", 0, "plier 1/2"},
      {"dye", kDye, 0, "", 0, "dye 1"},
      {"pet career refused by its window", kCareer, 1, "", 0, "career 1/1"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case reuses slot 1, so the slot, its grid cells and the records of the last case are
    // cleared first. Otherwise an earlier notice or window would be counted again.
    stores_.Bag[1].Clear();
    grid_.RemoveItem(1, 255);
    notices_.clear();
    windows_.clear();
    sent_.clear();
    UseAt1(c.id, c.target);
    // A case that opens a window must stay silent too, so an unexpected notice fails it.
    if (c.notice.empty()) {
      EXPECT_TRUE(notices_.empty());
    } else {
      EXPECT_EQ(notices_, (std::vector<TNotice>{{c.notice, c.ms}}));
    }
    EXPECT_EQ(windows_,
              c.window.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.window});
    EXPECT_TRUE(sent_.empty());
  }
}

// Differs from the refused career case only in the window's answer. Taking the item sets lock code
// 31 on its slot, which keeps the item from being moved while the window works on it.
TEST_F(ItemUseTest, APetCareerItemTheWindowTakesLocksItsSlot) {
  careerTakes_ = true;
  UseAt1(kCareer, 1);
  EXPECT_EQ(stores_.BagLocks[1].LockCode, 31);
  EXPECT_TRUE(sent_.empty()) << "23/135 is the window's";
}

TEST_F(ItemUseTest, ThePlainUsesChecksInTheirOrder) {
  const RuleCase cases[] = {
      {"task NPC", kPotion, 1, "任務Npc無法使用該物品"_b5, 1200, ""},
      {"team member", kTeamItem, 0, "組隊時,隊員無法使用該物品"_b5, 1200, ""},
      {"in a fight", kExpBook, 0, "戰鬥中無法使用"_b5, 1500, ""},
      {"not on the player", kNotOnPlayer, 0, "此物品不得對玩家使用"_b5, 1200, ""},
      {"on the player only", kPlayerTarget, 1, "此物品只能對玩家使用"_b5, 1200, ""},
      {"fireworks", kFirework, 0, "煙火使用中"_b5, 1200, ""},
      {"pet food on the player", kPetFood, 0, "此物品不得對玩家使用"_b5, 2000, ""},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    stores_.Bag[1].Clear();
    grid_.RemoveItem(1, 255);
    notices_.clear();
    // The state is chosen by comparing the case's name, so renaming a case also removes its setup.
    // Each case turns on one obstacle and switches the others back off.
    player_.Pets[1]->PetFlag = std::string(c.name) == "task NPC" ? 0 : 1;
    // With 1 of 10 HP the pet can be healed, so the potion is refused for the task NPC and not for
    // full HP.
    player_.Pets[1]->HP = 1;
    player_.TeamRole = std::string(c.name) == "team member" ? 2 : 0;
    player_.InFight = std::string(c.name) == "in a fight" ? 1 : 0;
    // The firework is launched only for this case but stays in fireworks_ afterwards. The pet food
    // that follows is no firework and still gets its own notice.
    if (std::string(c.name) == "fireworks") {
      const auto map = std::make_unique<TMap>();
      ASSERT_TRUE(fireworks_.AddFirework(TLightSetup{}, 1, 0, *map));
    }
    UseAt1(c.id, c.target);
    EXPECT_EQ(notices_, (std::vector<TNotice>{{c.notice, c.ms}}));
  }
  EXPECT_TRUE(sent_.empty());
}

// The food's Owner equals the pet's Id, so the use goes out with target 1 as its fifth byte.
// Raising the Id by one breaks the match and gives the notice instead.
TEST_F(ItemUseTest, PetFoodGoesToThePetItBelongsTo) {
  player_.Pets[1]->HP = 1;
  UseAt1(kPetFood, 1);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(sent_, std::vector<std::string>{"17 0F 01 01 01 00"});
  player_.Pets[1]->Id = kPetId + 1;
  UseAt1(kPetFood, 1);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"不適用此道具"_b5, 2000}}));
}

// The limit depends on the potential level: 602 at level 0, 608 at 5 and 650 at 12. One ability
// below it is enough for the food to be accepted. Level 200 uses the entry for 12, so 649 passes
// and 650 is refused, and the table is not read past its end.
TEST_F(ItemUseTest, PetFoodIsRefusedOnlyWhenAllFiveAbilitiesAreAtTheirLimit) {
  struct LimitCase {
    const char* name;
    uint8_t potential;
    uint16_t value;  // every ability
    bool oneBelow;   // Agi one point lower
    bool refused;
  };
  const LimitCase cases[] = {
      {"level 0 at 602", 0, 602, false, true},
      {"level 0, one ability short", 0, 602, true, false},
      {"level 0 below", 0, 601, false, false},
      {"level 12 at 650", 12, 650, false, true},
      {"level 12 at 649", 12, 649, false, false},
      {"level 5 at 608", 5, 608, false, true},
      {"a level past the table counts as 12", 200, 649, false, false},
      {"a level past the table at 650", 200, 650, false, true},
  };
  TFollowNpc& pet = *player_.Pets[1];
  pet.HP = 1;
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    notices_.clear();
    sent_.clear();
    pet.PotentialLevel = c.potential;
    // All five abilities get the same value; only then does the one-point cut of Agi decide the
    // result by itself.
    pet.Str = pet.Con = pet.Int = pet.Wis = pet.Agi = c.value;
    if (c.oneBelow) --pet.Agi;
    UseAt1(kPetFood, 1);
    if (c.refused) {
      EXPECT_EQ(notices_, (std::vector<TNotice>{{"寵物能力值已達上限"_b5, 2000}}));
      EXPECT_TRUE(sent_.empty());
    } else {
      EXPECT_TRUE(notices_.empty());
      EXPECT_EQ(sent_, std::vector<std::string>{"17 0F 01 01 01 00"});
    }
  }
  // The food of another pet is refused for that before the abilities are looked at.
  notices_.clear();
  // The abilities are still at 650 from the last case, so both refusals apply now. The notice
  // about the wrong pet shows which check comes first.
  pet.Id = kPetId + 1;
  UseAt1(kPetFood, 1);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"不適用此道具"_b5, 2000}}));
}

// Three uses that end with no request: an empty slot, a target without a pet, and slot 51, one
// past the last slot of the bag.
TEST_F(ItemUseTest, AnEmptySlotOrAMissingTargetUsesNothing) {
  manage_.UseItem(1, 1, 0, 0, false);
  Put(2, kPotion, 1);
  manage_.UseItem(2, 1, 3, 0, false);  // no pet in slot 3
  manage_.UseItem(51, 1, 0, 0, false);
  EXPECT_TRUE(sent_.empty());
}

// Moving a charge onto its bottle fills it. At 2,000,000 the bottle is full and the move is
// refused; one point less lets it through, without checking whether the whole charge fits.
TEST_F(ItemUseTest, ARefillChargeStopsWhenTheBottleIsFull) {
  Put(1, kHpPill, 1);
  Put(2, kHpBottle, 1);
  player_.HpStore = 2'000'000;
  manage_.MoveItem(1, 1, false, 2);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"填充瓶已滿"_b5, 2000}}));
  EXPECT_TRUE(sent_.empty());
  player_.HpStore = 1'999'999;
  manage_.MoveItem(1, 1, false, 2);
  EXPECT_EQ(sent_, std::vector<std::string>{"17 0A 01 01 02"});
  // The refused move did not set the moving state; only the one that was sent did.
  EXPECT_EQ(bankMoving_, 1);
}

TEST_F(ItemUseTest, AMoveSearchesTheNeighboursInKeypadOrder) {
  Put(1, kBlock2x2, 1);
  // The 2 x 2 block cannot lie in the last column: from slot 5 the search takes slot 4 first.
  Put(30, kBlock2x2, 1);
  // Without the search flag a destination that does not fit ends the move, with no request.
  manage_.MoveItem(30, 1, false, 5);
  EXPECT_TRUE(sent_.empty());
  manage_.MoveItem(30, 1, true, 5);
  // 1E is slot 30, the source, and the last byte is the slot the search found, 4, not the 5 that
  // was asked for.
  EXPECT_EQ(sent_, std::vector<std::string>{"17 0A 1E 01 04"});
}

// A slot can be held in two ways, by a Busy entry or by a LockCode, and each has its own notice.
// Busy is cleared before the second move so that only the code is left to refuse it.
TEST_F(ItemUseTest, AMoveFromALockedSlotIsRefused) {
  Put(1, kPotion, 5);
  stores_.BagLocks[1].Busy[2] = 1;
  manage_.MoveItem(1, 1, false, 9);
  stores_.BagLocks[1].Busy[2] = 0;
  stores_.BagLocks[1].LockCode = 2;
  manage_.MoveItem(1, 1, false, 9);
  // LockCode is still set, yet only two notices are expected: a count above the 5 held is turned
  // down silently before the lock is reported.
  manage_.MoveItem(1, 6, false, 9);  // more than the slot holds
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"物品鎖定中,無法執行操作"_b5, 2000},
                                            {"物品交易選取中，無法執行這個動作"_b5, 2000}}));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(ItemUseTest, DropRules) {
  Put(1, kPotion, 20);
  // The limit counts the items after the drop: 246 + 10 = 256 is refused, 246 + 9 = 255 still goes
  // out.
  ground_ = 246;
  manage_.DropItem(1, 10, false);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"地上物品己滿達上限,請稍後再丟"_b5, 1500}}));
  manage_.DropItem(1, 9, false);
  EXPECT_EQ(sent_, std::vector<std::string>{"17 03 01 09 01"});
  // Both drops asked the safety lock, action 5, including the one the ground limit refused.
  EXPECT_EQ(locks_, (std::vector<uint8_t>{5, 5}));

  sent_.clear();
  notices_.clear();
  ground_ = 0;
  Put(2, kKeepsake, 1);
  // Asks for a discard, but the request is the ordinary drop, sub 03.
  manage_.DropItem(2, 1, true);
  EXPECT_EQ(sent_, std::vector<std::string>{"17 03 02 01 01"}) << "category 31 is only dropped";

  sent_.clear();
  Put(3, kNoDiscard, 1);
  manage_.DropItem(3, 1, false);
  Put(4, kUtensil, 1);
  manage_.DropItem(4, 1, false);
  // The open tent's id is that of the item in slot 1, the one about to be dropped.
  tentItem_ = kPotion;
  manage_.DropItem(1, 1, false);
  // The lock stops this drop without a notice from the drop itself, which is why five refused
  // drops leave four notices.
  safetyLocked_ = true;
  manage_.DropItem(1, 1, false);
  safetyLocked_ = false;
  tentItem_ = 0;
  player_.SceneId = 11045;  // a hot spring
  manage_.DropItem(1, 1, false);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"此物品不可丟棄"_b5, 1500},
                                            {"器具類不得丟棄在地上"_b5, 1500},
                                            {"帳棚開啟中,無法丟棄"_b5, 1500},
                                            {"維護溫泉的清潔，請勿亂丟東西"_b5, 2000}}));
  EXPECT_TRUE(sent_.empty());
}

// In the home scene the furniture goes out as major 62, written 3E, with its head only because the
// test's builder adds no bytes. The utensil, refused on the ground elsewhere, is dropped here like
// the potion.
TEST_F(ItemUseTest, AtHomeHouseholdItemsGoToTheHomeAndOthersToTheGround) {
  player_.SceneId = 63501;
  // The furniture is two cells wide and covers slots 1 and 2, so the next item goes to slot 3.
  Put(1, kFurniture, 1);
  Put(3, kPotion, 5);
  Put(4, kUtensil, 1);
  manage_.DropItem(1, 1, false);
  manage_.DropItem(3, 1, false);
  manage_.DropItem(4, 1, false);
  EXPECT_EQ(sent_, (std::vector<std::string>{"3E 01", "17 03 03 01 01", "17 03 04 01 01"}));
  EXPECT_TRUE(locks_.empty()) << "no safety lock at home";
}

// The server asks with 23/212: question kind, slot, item id and count. The id has its low byte
// first, so 6400 is 100 and the text names I100. Kinds 1 to 3 give a reason or an item type before
// the name, kind 9 neither.
TEST_F(ItemUseTest, TheDiscardQuestion) {
  struct Case {
    uint8_t kind;
    std::string text;
  };
  const std::string name = "I100";
  const Case cases[] = {
      {1, "玩家等級未滿25級！\r#R"_b5 + name + "/#R丟棄即消滅，確定嗎? "_b5},
      {2, "玩家上線時間不足！\r#R"_b5 + name + "/#R丟棄即消滅，確定嗎? "_b5},
      {3, "造型裝備#R"_b5 + name + "/#R丟棄即消滅，\r確定嗎? "_b5},
      {9, "#R" + name + "/#R丟棄即消滅，確定嗎? "_b5},
  };
  for (const Case& c : cases) {
    questions_.clear();
    // The kind is padded with one zero to make a full byte, which works only for kinds of one
    // digit.
    EXPECT_EQ(Receive(212, std::string("0") + std::to_string(c.kind) + " 04 6400 03"),
              TDispatch::kHandled);
    EXPECT_EQ(questions_, std::vector<std::string>{c.text}) << int{c.kind};
  }
  // Answers the last of the four questions. The request repeats its slot 4 and count 3, and the
  // pending slot and id are cleared so that the answer is not left for a later discard.
  yes_();
  EXPECT_EQ(sent_, std::vector<std::string>{"17 7C 04 03 02"});
  EXPECT_EQ(manage_.DiscardSlot, 0);
  EXPECT_EQ(manage_.DiscardItemId, 0);

  EXPECT_EQ(Receive(212, "01 05 6400 02"), TDispatch::kHandled);
  // A no clears the pending slot and sends nothing, so the count stays at the one request from the
  // yes.
  no_();
  EXPECT_EQ(manage_.DiscardSlot, 0);
  EXPECT_EQ(sent_.size(), 1u);
}

// The id named in the question is compared with the slot when the answer comes, not when the
// question is shown. If the slot has changed hands by then, the yes only clears the pending
// discard.
TEST_F(ItemUseTest, AYesAfterTheAskedSlotGotAnotherItemDiscardsNothing) {
  Put(4, 100, 3);
  EXPECT_EQ(Receive(212, "01 04 6400 03"), TDispatch::kHandled);
  stores_.Bag[4].Clear();
  grid_.Clear();
  Put(4, kUtensil, 1);
  yes_();
  EXPECT_TRUE(sent_.empty()) << "the question named another item";
  EXPECT_EQ(manage_.DiscardSlot, 0);

  EXPECT_EQ(Receive(212, "01 05 6400 02"), TDispatch::kHandled);
  // The slot is filled after the question, but with the item asked about, so the check at the
  // answer passes and the discard is sent.
  Put(5, 100, 2);
  yes_();
  EXPECT_EQ(sent_, std::vector<std::string>{"17 7C 05 02 02"});
}

// The payloads hold item 9999, which the table lacks, then slot 0 and slot 51 (33 in hex), just
// outside the bag at either end. The message still counts as handled, but nothing becomes pending.
TEST_F(ItemUseTest, AnUnknownItemOrASlotOutsideTheBagAsksNothing) {
  for (const char* hex : {"01 04 0F27 03", "01 00 6400 03", "01 33 6400 03"}) {
    EXPECT_EQ(Receive(212, hex), TDispatch::kHandled);
    EXPECT_EQ(manage_.DiscardSlot, 0) << hex;
  }
  EXPECT_TRUE(questions_.empty());
}

// Each field gets its own non-zero value first, so a field that ClearPending leaves out shows up
// in the failure with the number it kept.
TEST_F(ItemUseTest, ClearingThePendingValues) {
  manage_.UseSlot = 3;
  manage_.MoveTo = 4;
  manage_.DropCount = 5;
  manage_.DiscardItemId = 6;
  manage_.PendingSlot = 7;
  manage_.ClearPending();
  EXPECT_EQ(manage_.UseSlot, 0);
  EXPECT_EQ(manage_.MoveTo, 0);
  EXPECT_EQ(manage_.DropCount, 0);
  EXPECT_EQ(manage_.DiscardItemId, 0);
  EXPECT_EQ(manage_.PendingSlot, 0);
}

}  // namespace
}  // namespace item_use_test
