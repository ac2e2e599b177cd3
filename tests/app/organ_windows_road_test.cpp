// The organisation windows on the demo road, as the developer's role that leads "晨星會":
// the member list appoints other 4 as a deputy, the rules editor changes the rules, the
// alliance window allies with a listed organisation, a donation of the bag's resource
// packages is accepted; the duty
// window shows the duty experience of the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/game_screen.h"
#include "guild/CY_Organ.h"
#include "guild/Se_donate.h"
#include "guild/se_ArmyGroup.h"
#include "guild/se_ArmyWindows.h"
#include "guild/se_ArmyWork.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "peer/DemoScript.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "ui/se_Memo.h"
#include "ui/se_SelectText.h"

namespace organ_windows_road_test {

namespace {

constexpr int kAppointedOther = 4;
constexpr uint8_t kLoginKey = 0x5A;

class OrganWindowsRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheTownAsDeveloper() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    TAccountList& account = *Se_IDPassored->AccountField;
    Click(&account);
    for (int i = 0; i < 20 && !account.Text.empty(); ++i) Press(SDL_SCANCODE_BACKSPACE, 0x08);
    Type(std::string(peer::kDemoDeveloperAccount));
    Click(Se_IDPassored->PasswordField);
    Type("pw");
    clock.ScriptRandom({kLoginKey});
    Enter();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    ASSERT_TRUE(RunUntil([] {
      return CY_OrganManage->OrganName == "晨星會"_b5 && CY_OrganManage->OrgMemberCount == 7;
    })) << ::testing::PrintToString(game.Failures());
  }
  std::vector<std::string> Notices() const {
    return testing_support::NoticeTexts(*Re_TalkMsgFormPlus_1);
  }
  bool Noticed(const std::string& text) const {
    const std::vector<std::string> shown = Notices();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
};

TEST_F(OrganWindowsRoadTest, MemberListRulesAllianceAndDonation) {
  ASSERT_NO_FATAL_FAILURE(IntoTheTownAsDeveloper());
  ASSERT_TRUE(ArmyForm && ArmyList && ChangeDeclareForm && AllyListForm && DonateForm && ArmyDuty);
  // The duty window's first row is the duty experience the server sent at entry.
  ASSERT_TRUE(RunUntil([] { return TSe_ArmyDuty::Row(0).Exp == 35; }));
  ArmyForm->Show();
  ASSERT_TRUE(ArmyForm->Visible);

  // The member list: other 4 is entry 6, the first row of the second page.
  ArmyForm->MainAction(1);
  ASSERT_TRUE(ArmyList->Visible);
  ArmyList->PageArrow(1);
  ASSERT_EQ(ArmyList->EntryOfRow(1), 6);
  ASSERT_EQ(CY_OrganManage->OrgMemberList[6].PlayerId, peer::DemoOtherId(kAppointedOther));
  const std::string name = CY_OrganManage->OrgMemberList[6].Name;
  ASSERT_TRUE(ArmyList->RowButtons[1][1]->Visible);
  ArmyList->RowAction(1, 1);
  ASSERT_TRUE(Se_TalkMsgFormPlus->Visible) << ::testing::PrintToString(Notices());
  Se_TalkMsgFormPlus->OkClick();
  ASSERT_TRUE(RunUntil([] { return CY_OrganManage->PostCount == 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(CY_OrganManage->PostIds[3], peer::DemoOtherId(kAppointedOther));
  EXPECT_TRUE(Noticed("[ "_b5 + name + " ]被任用為副組織長"_b5))
      << ::testing::PrintToString(Notices());

  // The rules editor: the new rules come back into the main window.
  ArmyForm->MainAction(3);
  ASSERT_TRUE(ChangeDeclareForm->Visible);
  EXPECT_EQ(ChangeDeclareForm->Memo->Data, "歡迎加入晨星會"_b5);
  ChangeDeclareForm->Memo->SetTextEx("新的規章"_b5, 0);
  ChangeDeclareForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return ArmyForm->RulesText == "新的規章"_b5; }));

  // The alliance window: the leader's list; an offer to the organisation in no alliance.
  ArmyForm->MainAction(4);
  ASSERT_TRUE(AllyListForm->Visible);
  ASSERT_TRUE(RunUntil([] { return CY_OrganManage->AllyList.size() == 3; }));
  EXPECT_TRUE(AllyListForm->TallLayout());
  EXPECT_EQ(CY_OrganManage->OwnAlly.OrgId, peer::kDemoOrganId);
  const auto& ids = AllyListForm->RowOrgIds;
  const auto at = std::find(ids.begin(), ids.end(), peer::kDemoOtherOrganId);
  ASSERT_NE(at, ids.end());
  const int row = static_cast<int>(at - ids.begin());
  AllyListForm->RowClick(row);
  ASSERT_TRUE(Se_TalkMsgFormPlus->Visible) << ::testing::PrintToString(Notices());
  Se_TalkMsgFormPlus->OkClick();
  ASSERT_TRUE(RunUntil([] { return CY_OrganManage->OwnAlly.AllyId != 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> shown = Notices();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("同意同盟"_b5), std::string::npos);
  const int32_t first = AllyListForm->RowOrgIds.empty() ? 0 : AllyListForm->RowOrgIds[0];
  EXPECT_EQ(first, peer::kDemoOtherOrganId);
  EXPECT_NE(AllyListForm->List->GetItem(0).find("我方同盟"_b5), std::string::npos);
  EXPECT_TRUE(AllyListForm->LeaveButton->Visible);

  // A donation of the three resource packages in the bag is accepted; the demo server counts
  // 100 contribution points a donated slot.
  DonateForm->OpenFromArmyForm();
  ASSERT_TRUE(DonateForm->Visible);
  ASSERT_TRUE(RunUntil([] { return DonateForm->Cells[peer::kDemoPackageSlot].ItemId != 0; }));
  EXPECT_EQ(DonateForm->Cells[peer::kDemoPackageSlot].Count, 3);
  DonateForm->CellClick(peer::kDemoPackageSlot);
  EXPECT_EQ(DonateForm->PackageGold, 3600);
  DonateForm->OkClick();
  ASSERT_TRUE(RunUntil([this] { return Noticed("捐獻成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(DonateForm->Visible);
  ASSERT_TRUE(RunUntil([] { return CY_OrganManage->OrgMemberList[1].Contribution == 100; }));
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace

}  // namespace organ_windows_road_test
