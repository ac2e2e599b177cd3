// The developer item windows: the drop list's lines and the unit it drops, the offset
// byte's packing both ways, request 23/4 and the server's 23/82.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/BagOperations.h"
#include "items/DZ_ThingMenu.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"

namespace developer_item_windows_test {

namespace {

using bag_fixture::kPotion;
using bag_fixture::kSword;
using bag_fixture::TNotice;
using testing_support::ScopedGlobal;

class DeveloperItemWindowsTest : public equip_fixture::EquipTest {
 protected:
  DeveloperItemWindowsTest() {
    std::vector<TItemRecord> r = equip_fixture::EquipRecords();
    for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
    table_.Load(datwriters::MakeItemDat(r));
    InstallBagOperationMessages(connect_);
    InstallDeveloperItemMessages(connect_);
    Put(2, kPotion, 5);
    Put(4, kSword, 1);
    Put(6, kPotion, 3);
  }
  platform::FakeClock clock_;
  platform::ScopedClock scopedClock_{clock_};
  TCY_ThingMenu menu_;
  TCY_DebugGetItem box_;
  ScopedGlobal<TCY_DebugGetItem*> boxGlobal_{CY_DebugGetItem, &box_};
};

TEST_F(DeveloperItemWindowsTest, OffsetBytes) {
  struct Case {
    int32_t x;
    int32_t y;
    uint8_t packed;
  };
  const std::vector<Case> cases = {{3, -2, 0x3A}, {9, 0, 0x00},  {0, 9, 0x00}, {-7, 1, 0xF1},
                                   {7, -7, 0x7F}, {-8, 8, 0x00}, {10, 0, 0x00}};
  for (const Case& c : cases) {
    EXPECT_EQ(TCY_DebugGetItem::PackOffsets(c.x, c.y, clock_), c.packed) << c.x << "," << c.y;
  }
  EXPECT_EQ(TCY_DebugGetItem::UnpackNibble(0xF1), -7);
  EXPECT_EQ(TCY_DebugGetItem::UnpackNibble(0x10), 1);
  EXPECT_EQ(TCY_DebugGetItem::UnpackNibble(0x80), 0);
  EXPECT_EQ(TCY_DebugGetItem::UnpackNibble(0x9F), -1);
  // Both 10: x's size and sign, then y's.
  clock_.ScriptRandom({5, 1, 2, 0});
  EXPECT_EQ(TCY_DebugGetItem::PackOffsets(10, 10, clock_), 0xD2);
}

TEST_F(DeveloperItemWindowsTest, RequestAndAnswer) {
  box_.XEditor->SetText("3");
  box_.YEditor->SetText("-2");
  box_.SendMode0();
  box_.CountEditor->SetText("2");
  box_.SendMode1();
  EXPECT_EQ(sent_,
            (std::vector<std::string>{Bytes({0x17, 0x04, 0x18, 0x27, 0x01, 0x00, 0x00, 0x3A}),
                                      Bytes({0x17, 0x04, 0x18, 0x27, 0x02, 0x00, 0x01, 0x3A})}));

  Rev(82, Bytes({4, 0xF1}));
  EXPECT_EQ(Bag(4).Offsets, 0xF1);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"[ I300 ]  -7  1", 1000}}));
  EXPECT_EQ(sounds_, std::vector<std::string>{"sound\\SEB0300.wav"});
  // A slot outside the bag and a cut message change nothing.
  Rev(82, Bytes({51, 0x11}));
  Rev(82, Bytes({0, 0x11}));
  Rev(82, Bytes({4}));
  EXPECT_EQ(Bag(4).Offsets, 0xF1);
  EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(DeveloperItemWindowsTest, TheDropListDropsOneUnit) {
  menu_.Show();
  EXPECT_EQ(menu_.LineItems, (std::vector<uint16_t>{kPotion, kSword}));
  EXPECT_EQ(menu_.List->Items, (std::vector<std::string>{"I100", "I300"}));
  menu_.LineChosen(0);
  ASSERT_EQ(sent_.size(), 1u);
  // One unit of the first slot holding the potion goes to the ground.
  EXPECT_EQ(sent_[0].substr(0, 3), Bytes({0x17, 0x03, 0x02}));
  // A line whose item left the bag, and a line that does not exist, do nothing.
  Bag(4).Clear();
  menu_.LineChosen(1);
  menu_.LineChosen(2);
  menu_.LineChosen(-1);
  EXPECT_EQ(sent_.size(), 1u);
}

}  // namespace

}  // namespace developer_item_windows_test
