// The skill tree windows: the banned page per element, first-level costs (doubled off the
// player's element) and further levels, the wind tree's node with two parents, cancel per
// page, the level cap, a parent's name cut at a whole character, and the partner window's
// ultimate skill shown as a placeholder unless the partner wears a linking item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/SkillTreeForms.h"
#include "services_fixture.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

namespace skill_tree_forms_test {

namespace {

using namespace services_fixture;

// Byte53 is the price of the first level on the player's own element, and Word54 the id of the
// skill to learn before, 0 for none.
TSkillRecord Skill(uint16_t id, const std::string& name, uint8_t cost, uint16_t prerequisite = 0) {
  TSkillRecord r;
  r.Id = id;
  r.Name = name;
  r.Byte53 = cost;
  r.Word54 = prerequisite;
  r.SpCost = 12;
  r.EffectKind = 1;
  return r;
}

// Adds a skill table, one partner record and the tree window to the shared setup. Tests open the
// window with OpenAs and then click nodes by number.
class SkillTreeFormsTest : public ServicesTest {
 protected:
  SkillTreeFormsTest() {
    // Only Water3 names a prerequisite. The wind nodes are still refused for a missing parent, so
    // that link does not come from these records.
    skills.Load(datwriters::MakeSkillDat({
        Skill(11001, "Water1", 3),
        Skill(11003, "Water3", 2, 11001),
        Skill(12001, "Fire1", 5),
        Skill(10001, "Earth1", 4),
        Skill(13001, "Wind1", 1),
        Skill(13003, "Wind3", 1),
        Skill(13005, "Wind5", 1),
        Skill(13008, "Wind8", 1),
        Skill(13012, "Wind12", 1),
        Skill(13011, "Wind11", 1),
        Skill(13014, "Wind14", 2),
        Skill(12016, "Ultimate", 1),
        Skill(12002, "Fire2", 1),
    }));
    TNpcRecord partner;
    partner.Id = 4100;
    partner.Name = "Partner";
    partner.Kind = 4;
    // The window shows these from node 1 on: 12002 at node 1, 12016 at node 2, and the 0 leaves
    // node 3 disabled.
    partner.Skills = {12002, 12016, 0};
    npcs.Load(datwriters::MakeNpcDat({partner}));
    tree = &h.AddWindow<TSe_SkillTreeForm>();
    Se_SkillTreeForm = tree;
    player.Value37 = 100;
  }
  // Element and points are set before Show, which takes over both: the opening page and
  // SkillPoints follow from them. Points are narrowed to 16 bits, so they must lie within 0 to
  // 65535.
  void OpenAs(uint8_t element, int32_t points = 100) {
    player.Element = element;
    player.Value37 = static_cast<uint16_t>(points);
    tree->Show();
  }
  // Pages count from 0, one below the element's number: water is element 2 and page 1. The node
  // must exist, since its pointer is followed unchecked.
  TSe_TreeNodeBtn& Node(int page, int n) { return *tree->Node(page, n); }

  TFSkill skills;
  TFNpc npcs;
  TSe_SkillTreeForm* tree = nullptr;

 private:
  ScopedGlobal<TFSkill*> g0{FSkill, &skills};
  ScopedGlobal<TFNpc*> g1{FNpc, &npcs};
  ScopedGlobal<TSe_SkillTreeForm*> g2{Se_SkillTreeForm};
};

// The banned page is (element + 1) modulo 4: element 1 gives page 2, and element 4 gives 5 modulo
// 4, page 1. A refused tab leaves the current page as it was.
TEST_F(SkillTreeFormsTest, EachElementHasItsBannedPage) {
  struct Case {
    uint8_t element;
    int banned;
    std::string notice;
  };
  for (const Case& c :
       {Case{1, 2, "地屬性無法學習火系特技"_b5}, Case{2, 3, "水屬性無法學習風系特技"_b5},
        Case{3, 0, "火屬性無法學習地系特技"_b5}, Case{4, 1, "風屬性無法學習水系特技"_b5}}) {
    OpenAs(c.element);
    EXPECT_EQ(tree->CurrentPage, c.element - 1);
    tree->SelectTab(c.banned);
    EXPECT_EQ(tree->CurrentPage, c.element - 1) << int(c.element);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(LastNoticeMs(), 2000);
    tree->Hide();
  }
  // Element 5 has no page of its own and no banned one, so all the tabs open.
  OpenAs(5);
  for (int page = 0; page < TSe_SkillTreeForm::kPages; ++page) {
    tree->SelectTab(page);
    EXPECT_EQ(tree->CurrentPage, page);
    EXPECT_TRUE(Node(page, 0).Visible);
  }
  // One notice for each of the four banned pages; the round with element 5 added none.
  EXPECT_EQ(notices.LineCount, 4);
}

TEST_F(SkillTreeFormsTest, FirstLevelCostsTheRecordsByteDoubledOffTheElementThenOne) {
  OpenAs(2, 20);
  // A click number is page times 100 plus node: 100 is page 1, node 0, and 306 is page 3, node 6.
  tree->NodeClick(100);  // water node 0, own element: 3
  EXPECT_EQ(tree->SkillPoints, 17);
  EXPECT_EQ(Node(1, 0).Spent, 3);
  tree->NodeClick(100);
  EXPECT_EQ(tree->SkillPoints, 16);
  EXPECT_EQ(Node(1, 0).Pending, 2);
  // Spent sums what the pending levels cost, 3 for the first and 1 for the second. It is what
  // Cancel has to give back.
  EXPECT_EQ(Node(1, 0).Spent, 4);
  EXPECT_FALSE(Node(1, 0).Locked);
  tree->SelectTab(2);
  tree->NodeClick(200);  // fire node 0, another element: 2 x 5
  EXPECT_EQ(tree->SkillPoints, 6);
  // Points are set by hand to sit just above the price of 8, and further down just below it.
  tree->SkillPoints = 9;
  tree->NodeClick(0);  // earth node 0: 2 x 4 = 8
  EXPECT_EQ(tree->SkillPoints, 1);
  tree->SkillPoints = 7;
  // Without clearing the pending level, the next click would be a further level at 1 point, and 7
  // points would be enough.
  Node(0, 0).Pending = 0;
  Node(0, 0).Spent = 0;
  tree->NodeClick(0);
  EXPECT_EQ(LastNotice(), "學習此特技需要8點特技點數"_b5);
  EXPECT_EQ(Node(0, 0).Pending, 0);
}

TEST_F(SkillTreeFormsTest, AClickOnTheScreenRaisesTheNode) {
  OpenAs(2, 20);
  tree->PixelHit = false;
  Node(1, 0).PixelHit = false;
  // A frame runs before the position is read, and another after the move, so that the node under
  // the pointer is known when the click comes.
  h.Frame();
  const TPoint at = Node(1, 0).GetScreenPos();
  h.Move(at.X + 16, at.Y + 16);
  h.Frame();
  EXPECT_EQ(h.input.FStopObject, &Node(1, 0));
  h.LeftClick(at.X + 16, at.Y + 16);
  EXPECT_EQ(Node(1, 0).Pending, 1);
  EXPECT_EQ(tree->SkillPoints, 17);
}

TEST_F(SkillTreeFormsTest, WindNodeSixNeedsEitherParent) {
  OpenAs(4, 50);
  tree->NodeClick(306);
  EXPECT_EQ(LastNotice(), "需學會Wind12，或者Wind11"_b5);
  EXPECT_EQ(Node(3, 6).Pending, 0);
  // A parent counts as learned either by its Level, as here, or by a level only pending, as with
  // node 4 below. Level is put back to 0 in between so that each parent is tried alone.
  Node(3, 5).Level = 1;
  tree->NodeClick(306);
  EXPECT_EQ(Node(3, 6).Pending, 1);
  Node(3, 5).Level = 0;
  Node(3, 4).Pending = 1;
  tree->NodeClick(306);
  EXPECT_EQ(Node(3, 6).Pending, 2);
  // A single parent not learned: its name alone.
  tree->NodeClick(301);
  EXPECT_EQ(LastNotice(), "需學會Wind1"_b5);
  // A parent's name is cut to 26 bytes at a whole character.
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY" + "風"_b5;
  // The 25 letters and one two-byte character make 27 bytes. A cut at 26 would split the
  // character, so it is dropped whole and 25 bytes remain.
  EXPECT_EQ(CutName(longName, 26), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(CutName("AB" + "風"_b5, 26), "AB" + "風"_b5);
}

// Element 5 pays double on both pages. Earth takes 8 of the 40 points, water 6 and then 1, leaving
// 25; cancelling on the water page gives 7 back and makes 32.
TEST_F(SkillTreeFormsTest, CancelRefundsTheCurrentPageOnly) {
  OpenAs(5, 40);
  tree->SelectTab(0);
  tree->NodeClick(0);
  tree->SelectTab(1);
  tree->NodeClick(100);
  tree->NodeClick(100);
  const int32_t before = tree->SkillPoints;
  tree->Cancel();
  EXPECT_FALSE(tree->Visible);
  EXPECT_EQ(tree->SkillPoints, before + 6 + 1);
  EXPECT_EQ(Node(1, 0).Pending, 0);
  EXPECT_EQ(Node(0, 0).Pending, 1) << "the earth page keeps its level until the next show";
}

// The first level costs 3 and the next nine 1 each, 12 points in all. Clicks 11 and 12 meet the
// cap and take nothing.
TEST_F(SkillTreeFormsTest, LevelsStopAtTen) {
  OpenAs(2, 100);
  for (int i = 0; i < 12; ++i) tree->NodeClick(100);
  EXPECT_EQ(Node(1, 0).Total(), 10);
  EXPECT_EQ(LastNotice(), "已達最高等級"_b5);
  EXPECT_EQ(tree->SkillPoints, 100 - 3 - 9);
}

TEST_F(SkillTreeFormsTest, ConfirmIsRefusedInTheRestrictedScene) {
  OpenAs(2);
  player.SceneId = kClosedScene;
  tree->Confirm();
  // A refused confirm leaves the window open, so the same call can succeed once the scene has
  // changed.
  EXPECT_TRUE(tree->Visible);
  EXPECT_EQ(LastNotice(), "在此地本功能暫時無法使用"_b5);
  EXPECT_EQ(LastNoticeMs(), 1200);
  player.SceneId = 1;
  tree->Confirm();
  EXPECT_FALSE(tree->Visible);
}

TEST_F(SkillTreeFormsTest, HintsComeFromTheSkillRecord) {
  OpenAs(2);
  // A find result of 0 means that the hint starts with this text; the check below accepts its text
  // at any place.
  EXPECT_EQ(Node(1, 1).HintText.find("初次學習需2點，每升一級需1點，可"_b5), 0u);
  EXPECT_NE(Node(1, 1).HintText.find("。需先學Water1，按下則設定升級。"_b5), std::string::npos);
  EXPECT_EQ(Node(0, 0).HintText.find("初次學習需8點"_b5), 0u) << "doubled off the element";
  EXPECT_TRUE(Node(1, 15).HintText.empty()) << "the placeholder has no hint";
}

TEST_F(SkillTreeFormsTest, PartnerUltimateSkillIsAPlaceholderUnlessLinked) {
  auto& window = h.AddWindow<TSe_NPCSkillTreeForm>();
  player.Pets[2] = std::make_unique<TFollowNpc>(3502, 0);
  TFollowNpc& partner = *player.Pets[2];
  // The window takes its skills from the record with this id, so it has to match the partner in
  // the fixture's table. It is set after construction and before LoadPartner.
  partner.Id = 4100;
  partner.Value37 = 2;
  // Entries count from 1 like the nodes: entry 1 is the level of the record's first skill.
  partner.SkillEntries[1].Level = 4;
  window.LoadPartner(&partner);
  EXPECT_EQ(window.Nodes[1]->SkillId, 12002u);
  EXPECT_EQ(window.Nodes[1]->Level, 4);
  EXPECT_EQ(window.Nodes[2]->SkillId, kPlaceholderSkill);
  EXPECT_TRUE(window.Nodes[3]->Disabled);
  // Either item in this equipment place reveals the skill, but only after Refresh, which reads the
  // partner's equipment again.
  for (uint16_t link : {23086, 23089}) {
    partner.Equip[6].ItemId = link;
    window.Refresh();
    EXPECT_EQ(window.Nodes[2]->SkillId, 12016u) << link;
  }
  EXPECT_TRUE(IsUltimateSkill(12016));
  EXPECT_FALSE(IsUltimateSkill(0));
  window.NodeClick(2);
  EXPECT_EQ(window.SkillPoints, 2) << "the ultimate skill is not raised here";
  // Two points buy two levels, and the third click is refused. The partner's learned level of 4 is
  // not part of Pending.
  window.NodeClick(1);
  window.NodeClick(1);
  window.NodeClick(1);
  EXPECT_EQ(window.Nodes[1]->Pending, 2);
  EXPECT_EQ(LastNotice(), "您技能點數不足無法升級"_b5);
  // A partner that left is not read again.
  player.Pets[2].reset();
  // The reset destroys the partner, so the local reference must not be used any more. Refresh has
  // to notice the empty place and drop its own pointer.
  window.Refresh();
  EXPECT_EQ(window.Partner, nullptr);
}

}  // namespace

}  // namespace skill_tree_forms_test
