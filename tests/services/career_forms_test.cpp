// The career preview figures and the career windows: the tables, the candidates of each
// group, the refusals in order, the questions and the requests they end in, the direction
// window's hand-back to the NPC event, and the windows a career window keeps hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/FigureMessageNeighbours.h"
#include "services/CareerForms.h"
#include "services/ShowModel.h"
#include "services_fixture.h"
#include "shell/DZ_GameGlobals.h"

namespace career_forms_test {

namespace {

using namespace services_fixture;

// The question's text is split over several lines, and a phrase may run across a break. Joining
// without a separator lets find see it whole.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

TEST(ShowModelTest, PutOnItemTakesOnlyWornSlots) {
  TFItem items;
  items.Load(datwriters::MakeItemDat(Records()));
  ScopedGlobal<TFItem*> g{FItem, &items};
  TShowModel model(TShowModel::kPreviewObject);
  // Set before anything is put on, so that the last check can tell a changed id from an entry
  // replaced as a whole.
  model.Equip[3].Condition = 9;
  for (uint16_t id : {uint16_t{6401}, uint16_t{6402}, uint16_t{999}}) model.PutOnItem(id);
  for (const TEquip& e : model.Equip) EXPECT_EQ(e.ItemId, 0);
  model.PutOnItem(10052);
  EXPECT_EQ(model.Equip[3].ItemId, 10052);
  EXPECT_EQ(model.Equip[3].Condition, 9) << "only the id changes";
}

// Each value that must not come across is given a non-default setting on the player first, so a
// plain copy of the figure would fail. Slot 2 keeps its real item and loses only the look laid
// over it, while the pattern becomes all 4 instead of the player's 9.
TEST(ShowModelTest, AssignDropsCostumesColoursAndTheSlotSixItem) {
  THuman player(1);
  player.Name = "Hero";
  player.Level = 77;
  player.Equip[2].ItemId = 21075;
  player.Equip[2].LookItemId = 5555;
  player.Equip[6].ItemId = 7777;
  player.ColourShift = 3;
  player.LookPattern.fill(9);
  TShowModel model(TShowModel::kPreviewObject);
  model.Assign(player);
  EXPECT_EQ(model.Name, "Hero");
  EXPECT_EQ(model.Level, 77);
  EXPECT_EQ(model.Equip[2].ItemId, 21075);
  EXPECT_EQ(model.Equip[2].LookItemId, 0);
  EXPECT_EQ(model.Equip[6].ItemId, 0);
  EXPECT_EQ(model.ColourShift, 0);
  for (uint8_t digit : model.LookPattern) EXPECT_EQ(digit, 4);
}

TEST(ShowModelTest, CareerTextsPosesAndThePriestsLooks) {
  TShowModel model(TShowModel::kPreviewObject);
  // Careers run from 1 to 6, so these are the values just outside either end. Both give empty
  // texts.
  for (uint16_t career : {0, 7}) {
    model.Career = career;
    EXPECT_EQ(model.GetCareerText(), "");
    EXPECT_EQ(model.GetCareerBonusText(), "");
  }
  model.Career = 1;
  EXPECT_EQ(model.GetCareerText().substr(0, 4), "    ");
  model.Career = 2;
  // The comparison is exact, so the spaces after each bonus are part of the expected text.
  EXPECT_EQ(model.GetCareerBonusText(), "‧自身DEF點數(不含裝備)加一成"_b5 + std::string(14, ' ') +
                                            "‧防禦力微幅提昇"_b5 + std::string(28, ' '));
  struct PoseCase {
    uint16_t career;
    uint8_t pose;
  };
  // Careers 1 and 2 share a pose, as do 4 and 6. Values outside the range, here 0 and 9, fall back
  // to pose 16.
  for (const PoseCase& c : {PoseCase{1, 34}, PoseCase{2, 34}, PoseCase{3, 32}, PoseCase{4, 42},
                            PoseCase{6, 42}, PoseCase{0, 16}, PoseCase{9, 16}}) {
    model.Career = c.career;
    model.SetCareerPose();
    EXPECT_EQ(model.PoseCode, c.pose) << c.career;
  }
  model.SetWaitPose();
  EXPECT_EQ(model.PoseCode, 58);

  struct LookCase {
    uint8_t body;
    int32_t group2, group3;
  };
  // The body type chooses the numbers for pattern groups 2 and 3. Both the figure and the expected
  // pattern start as all 4, and all 45 digits are compared, so a change in any other group would
  // fail as well.
  for (const LookCase& c : {LookCase{2, 444965424, 444444589}, LookCase{3, 444975200, 655444777}}) {
    TShowModel priest(TShowModel::kPreviewObject);
    priest.BodyType = c.body;
    priest.LookPattern.fill(4);
    priest.DressAs(kPriestCareer);
    std::array<uint8_t, 45> expected;
    expected.fill(4);
    THumManage::SeparatePatt(expected, c.group2, 255, 2);
    THumManage::SeparatePatt(expected, c.group3, 255, 3);
    EXPECT_EQ(priest.LookPattern, expected) << int(c.body);
  }
}

// Puts both windows into one harness and opens them through the hooks that InstallCareerForms
// fills in. Clicks go through the harness at screen points, while the OK and cancel buttons are
// called directly.
class CareerFormsTest : public ServicesTest {
 protected:
  CareerFormsTest() {
    career = &h.AddWindow<TCareerForm>();
    CareerForm = career;
    before = &h.AddWindow<TBeforeCareerForm>();
    BeforeCareerForm = before;
    // No skins here: the windows are hit by their rectangles.
    career->PixelHit = false;
    before->PixelHit = false;
    InstallCareerForms();
    events.EventBusy = 1;
  }
  // A point on candidate c (1..3) of a window.
  TPoint CandidatePoint(const TCareerChoiceForm& window, int c) const {
    const TPoint at = window.GetScreenPos();
    const int32_t x = &window == career ? (c == 1 ? 20 : c == 2 ? 147 : 267) : (c == 1 ? 28 : 170);
    return {at.X + x + 5, at.Y + 200};
  }
  // Group is 1 or 2. Mode 0 opens the window for joining a career and mode 1 for changing it.
  void OpenCareer(int group, uint8_t mode) {
    Call(FigureMessageNeighbours.ShowCareerWindow, static_cast<uint8_t>(group), mode);
  }

  TCareerForm* career = nullptr;
  TBeforeCareerForm* before = nullptr;

 private:
  ScopedGlobal<TCareerForm*> g0{CareerForm};
  ScopedGlobal<TBeforeCareerForm*> g1{BeforeCareerForm};
  ScopedGlobal<TFigureMessageNeighbours> g2{FigureMessageNeighbours};
  ScopedGlobal<TSe_UIHandler*> g3{UIHandler, &h.ui};
};

TEST_F(CareerFormsTest, GroupsNameTheirCandidates) {
  struct Case {
    int group;
    std::vector<std::string> names;
    std::vector<uint8_t> careers;
  };
  for (const Case& c : {Case{1, {"殺手"_b5, "武士"_b5, "騎士"_b5}, {1, 2, 3}},
                        Case{2, {"智者"_b5, "牧師"_b5, "先知"_b5}, {4, 5, 6}}}) {
    OpenCareer(c.group, 0);
    EXPECT_TRUE(career->Visible);
    EXPECT_EQ(career->CareerGroup, c.group);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(career->Candidate(k).Name, c.names[static_cast<size_t>(k) - 1]);
      // The career number is (group - 1) * 3 + k, so candidate 1 of group 2 is career 4.
      EXPECT_EQ(career->CandidateCareer(k), c.careers[static_cast<size_t>(k) - 1]);
    }
    EXPECT_EQ(career->Candidate(1).Equip[3].ItemId, c.group == 1 ? 10052 : 14052);
    career->Hide();
  }
  // The direction window dresses its two in the first careers of each group.
  Call(FigureMessageNeighbours.ShowBeforeCareerWindow, uint8_t{0});
  EXPECT_EQ(before->Candidate(1).Name, "戰士"_b5);
  EXPECT_EQ(before->Candidate(2).Name, "法師"_b5);
  EXPECT_EQ(before->Candidate(2).Equip[3].ItemId, 14052);
}

TEST_F(CareerFormsTest, ChoosingAndTheOwnCareerInChangeMode) {
  // In change mode the player's own career is refused as a choice, so the class has to be set
  // before the clicks.
  player.Class = 1;
  OpenCareer(1, 1);
  h.ClickAt(CandidatePoint(*career, 1));
  EXPECT_EQ(career->SelectedCandidate, 0);
  EXPECT_EQ(LastNotice(), "你已經是殺手囉"_b5);
  EXPECT_EQ(LastNoticeMs(), 1000);
  h.ClickAt(CandidatePoint(*career, 2));
  EXPECT_EQ(career->ChosenCareer, 2);
  h.ClickAt(CandidatePoint(*career, 1));
  EXPECT_EQ(career->ChosenCareer, 2) << "the refusal keeps the selection";
  h.ClickAt(CandidatePoint(*career, 2));
  EXPECT_EQ(career->ChosenCareer, 0) << "a second press deselects";
}

TEST_F(CareerFormsTest, JoinQuestionTellsTheLevelItDropsTo) {
  struct Case {
    uint8_t level;
    std::string drop;
  };
  // The level shown is the current one less 99: 100 gives 1 and 150 gives 51.
  for (const Case& c : {Case{100, "1"}, Case{150, "51"}}) {
    player.Level = c.level;
    OpenCareer(1, 0);
    // Clicking a selected candidate deselects it, so a choice left from the first pass would be
    // switched off here and the confirmation refused. Each opening has to start without one.
    h.ClickAt(CandidatePoint(*career, 3));
    career->ConfirmClick();
    ASSERT_TRUE(speaker->Visible);
    const std::string text = Joined(speaker->Lines);
    EXPECT_NE(text.find("成為騎士後等級將降為"_b5 + c.drop), std::string::npos) << text;
    speaker->CancelClick();
  }
}

TEST_F(CareerFormsTest, RefusalsInOrderThenTheRequests) {
  OpenCareer(1, 0);
  career->ConfirmClick();
  EXPECT_EQ(LastNotice(), "尚未選擇想要加入的職業"_b5);
  EXPECT_EQ(LastNoticeMs(), 3000);
  h.ClickAt(CandidatePoint(*career, 3));
  // Points still to be given out block the join before the question is asked, which is why the
  // speaker stays hidden.
  player.Value38 = 2;
  career->ConfirmClick();
  EXPECT_EQ(LastNotice(), "能力點數需分配完畢才可加入職業"_b5);
  EXPECT_FALSE(speaker->Visible);
  player.Value38 = 0;
  // The candidate clicked earlier is still selected, as the refusal did not clear it. The request
  // leaves only after OK in the question: 4F is 79, 01 is the join and 03 the career.
  career->ConfirmClick();
  speaker->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"4F 01 03"}));
  EXPECT_FALSE(career->Visible);

  // The change needs the cloak, then the mirror.
  sent.clear();
  player.Class = 1;
  OpenCareer(1, 1);
  h.ClickAt(CandidatePoint(*career, 2));
  career->ConfirmClick();
  EXPECT_EQ(LastNotice(), "職業披風需在物品欄在可以進行轉換職業"_b5);
  // With the cloak in the bag the next refusal names the mirror, which shows that the cloak is
  // checked first.
  PutInBag(9, kCloak);
  career->ConfirmClick();
  EXPECT_EQ(LastNotice(), "沒有轉職魔鏡在物品欄"_b5);
  PutInBag(5, kMirror);
  career->ConfirmClick();
  EXPECT_NE(Joined(speaker->Lines).find("目前的職業為殺手"_b5), std::string::npos);
  speaker->OkClick();
  // 02 is the change and the next 02 the new career. Then come the bag slots, the mirror's 5
  // before the cloak's 9, the reverse of the order in which they are checked.
  EXPECT_EQ(sent, (std::vector<std::string>{"4F 02 02 05 09"}));
}

TEST_F(CareerFormsTest, TheChangeIsNotSentWithoutBothItems) {
  player.Class = 1;
  PutInBag(9, kCloak);
  OpenCareer(1, 1);
  h.ClickAt(CandidatePoint(*career, 2));
  // Called directly, without the question, to show that sending checks the items again: the bag
  // may have changed between the question and its answer. The refusal leaves the window open.
  career->SendChange();
  EXPECT_EQ(LastNotice(), "沒有轉職魔鏡在物品欄"_b5);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(career->Visible);
}

TEST_F(CareerFormsTest, JoinForTheCandidateWithTheClassByte) {
  OpenCareer(2, 0);
  h.ClickAt(CandidatePoint(*career, 1));
  career->ConfirmClick();
  speaker->OkClick();
  // The last byte is the career, 4, and not the candidate's position, 1.
  EXPECT_EQ(sent, (std::vector<std::string>{"4F 01 04"}));
}

TEST_F(CareerFormsTest, DirectionCancelHandsTheEventBackCareerCancelDoesNot) {
  OpenCareer(1, 0);
  career->Hide();
  EXPECT_EQ(events.CheckRequested, 0);
  Call(FigureMessageNeighbours.ShowBeforeCareerWindow, uint8_t{0});
  // Set by hand so that the 0 checked below proves that cancelling clears it.
  events.AwaitingReply = 1;
  before->CancelClick();
  EXPECT_EQ(events.CheckRequested, 1);
  EXPECT_EQ(events.AwaitingReply, 0);
  EXPECT_FALSE(before->Visible);
}

TEST_F(CareerFormsTest, DirectionOkOpensTheCareerWindowOfTheGroup) {
  Call(FigureMessageNeighbours.ShowBeforeCareerWindow, uint8_t{0});
  // Without a choice the window only gives a notice. With one, the candidate's number becomes the
  // group of the career window it opens.
  before->ConfirmClick();
  EXPECT_EQ(LastNotice(), "尚未選擇想要加入的職業系別"_b5);
  h.ClickAt(CandidatePoint(*before, 2));
  before->ConfirmClick();
  EXPECT_FALSE(before->Visible);
  EXPECT_TRUE(career->Visible);
  EXPECT_EQ(career->CareerGroup, 2);
}

TEST_F(CareerFormsTest, WindowsOpenedMeanwhileAreHiddenTheNextFrameAndAFightClosesIt) {
  auto& repair = h.AddWindow<TSe_Form>();
  // This is a plain form, so its name is what marks it as the repair window.
  repair.Name = "TMZ_RepairForm";
  OpenCareer(1, 0);
  repair.Show();
  // Showing the other window does not hide it at once; that happens in the frame update, which
  // also notices a fight and closes the career window.
  h.Frame();
  EXPECT_FALSE(repair.Visible);
  EXPECT_TRUE(career->Visible);
  player.InFight = 1;
  h.Frame();
  EXPECT_FALSE(career->Visible);
}

// The server's career choice carries no fields: it opens the join.
TEST_F(CareerFormsTest, TheServersChoiceWithoutFieldsOpensTheJoin) {
  // The message names no group. With Str 9 above Int 5 the window opens for group 1.
  player.Int = 5;
  player.Str = 9;
  Rev(79, "01");
  EXPECT_TRUE(career->Visible);
  EXPECT_EQ(career->ChangeMode, 0);
  EXPECT_EQ(career->CareerGroup, 1);
}

TEST_F(CareerFormsTest, ResultOneIsTheBagShortageCutRepliesChangeNothing) {
  Rev(79, "02 01");
  EXPECT_EQ(LastNotice(), "物品欄不足無法完成加入職業 "_b5);
  Rev(79, "02 00");
  Rev(79, "02");
  // The one line is from the first reply. Result 0 and a reply that ends before its result byte
  // add none.
  EXPECT_EQ(notices.LineCount, 1);
}

}  // namespace

}  // namespace career_forms_test
