// Levelling for hire: the requests' bytes, the hire checks in order, the incoming request and
// its answers, the server's actions on both windows, the bar and the time text, and messages
// that are cut, out of range or meant for someone else.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_RoleShows.h"
#include "characters/DZ_WHumManage.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "items/LookPreviews.h"
#include "items/WindowMarks.h"
#include "services/HireInstall.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"
#include "services/PickPlayerNames.h"
#include "services/services_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "social/AC_ICQList.h"
#include "social/MailForms.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"

namespace hire_test {

namespace {

using namespace services_fixture;

std::string B5(std::string_view text) {
  return std::string(text);
}

constexpr int32_t kLeveller = 500002;  // 22 A1 07 00
constexpr const char* kMe = "92 10 00 00";
constexpr const char* kLevellerHex = "22 A1 07 00";

class HireTest : public ServicesTest {
 protected:
  HireTest() {
    contract = &h.AddWindow<TSe_TalkMsgFormPlus>();
    ContractTalkMsgForm = contract;
    form = &h.AddWindow<TInsteadEcisForm>();
    InsteadEcisForm = form;
    cards = &h.AddWindow<TMemCardForm1>();
    MemCardForm = cards;
    player.OnlineTimeEnough = true;
    AddWorld(kLeveller, "Lev");
    PutInBag(7, kMemoryCardItem);
  }
  ~HireTest() override { world->ClearAll(); }

  void AddWorld(int32_t id, const std::string& name) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = name;
    record.Level = 40;
    world->AddFromRecord(record);
  }
  std::string LastNotice() const {
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  std::string Question(const TSe_TalkMsgFormPlus& box) const {
    std::string text;
    for (const std::string& line : box.Lines) text += line;
    return text;
  }
  uint8_t Mark(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }
  // A server 23/104 action, the fields after the action byte in hex.
  void Action(uint8_t action, const std::string& hex) {
    char head[8];
    std::snprintf(head, sizeof head, "68 %02X ", action);
    Rev(23, head + hex);
  }
  // The hirer's contract made with the leveller on the card of slot 7.
  void MakeContract() {
    Action(22, std::string(kMe) + " 00 00");
    Action(2, std::string(kMe) + " 07 " + kLevellerHex + " 01000000 05000000");
  }

  TSe_TalkMsgFormPlus* contract = nullptr;
  TInsteadEcisForm* form = nullptr;
  TMemCardForm1* cards = nullptr;
  std::unique_ptr<TWHumManage> world = std::make_unique<TWHumManage>();

 private:
  ScopedGlobal<TSe_TalkMsgFormPlus*> g0_{ContractTalkMsgForm};
  ScopedGlobal<TInsteadEcisForm*> g1_{InsteadEcisForm};
  ScopedGlobal<TMemCardForm1*> g2_{MemCardForm};
  ScopedGlobal<TWHumManage*> g3_{WHumManage, world.get()};
};

TEST_F(HireTest, HireRequestCarriesTheLevellerAndTheCardSlot) {
  form->OpenForSlot(7);
  EXPECT_EQ(Mark(7), kContractWindowMark);
  form->SetName("Lev");
  form->SendHire();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 01 22 A1 07 00 07"}));
  EXPECT_TRUE(form->Waiting);
  EXPECT_EQ(form->TargetId, 0);
  // Waiting: the window keeps its mark when hidden and a second send is refused.
  form->Hide();
  EXPECT_EQ(Mark(7), kContractWindowMark);
  form->SendHire();
  EXPECT_EQ(LastNotice(), B5("請稍後再送出要求"_b5));
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(HireTest, HireChecksRunInOrder) {
  struct Case {
    uint8_t level;
    bool online;
    uint8_t contract;
    bool fighting;
    std::string name;
    uint32_t stored;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {9, true, 0, false, "", 0, B5("不滿10級，無法代練"_b5)},
      {30, false, 0, false, "Lev", 0, B5("上線時間不足，無法代練"_b5)},
      {30, true, 1, false, "Lev", 0, B5("已經有代練契約，無法委託代練"_b5)},
      {30, true, 0, true, "Lev", 0, B5("戰鬥中無法請求代練"_b5)},
      {30, true, 0, false, "", 0, B5("請輸入對象名字"_b5)},
      {30, true, 0, false, "Hero", 0, B5("不可對自己使用"_b5)},
      {30, true, 0, false, "Nobody", 0, B5("目前線上找不到符合名字的玩家"_b5)},
      {30, true, 0, false, "Lev", 5, B5("記憶卡有經驗值，不能請求代練"_b5)},
  };
  form->OpenForSlot(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    stateNotices.clear();
    player.Level = c.level;
    player.OnlineTimeEnough = c.online;
    form->ContractState = c.contract;
    player.InFight = c.fighting ? 1 : 0;
    form->SetName(c.name);
    form->StoredExp = c.stored;
    form->SendHire();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_TRUE(sent.empty());
  }
  // The card gone from its slot: nothing at all.
  player.Level = 30;
  player.InFight = 0;
  form->ContractState = 0;
  form->StoredExp = 0;
  form->SetName("Lev");
  stores.Bag[7].Clear();
  stateNotices.clear();
  form->SendHire();
  EXPECT_TRUE(stateNotices.empty());
  EXPECT_TRUE(sent.empty());
}

TEST_F(HireTest, ResultCodesClearWaiting) {
  const std::vector<std::pair<uint8_t, std::string>> cases = {
      {0, B5("對方身上沒有記憶卡"_b5)},
      {10, B5("對方取消解除代練"_b5)},
      {11, B5("對方取消解除代練"_b5)},
      {18, B5("成功締結代練"_b5)},
      {21, B5("對方上線時間不足，無法代練"_b5)},
      {22, ""},
      {255, ""},
  };
  for (const auto& [code, notice] : cases) {
    SCOPED_TRACE(code);
    stateNotices.clear();
    form->Waiting = true;
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", code);
    Action(3, hex);
    EXPECT_FALSE(form->Waiting);
    EXPECT_EQ(LastNotice(), notice);
  }
}

TEST_F(HireTest, IncomingRequestAnswers) {
  // Refused: reason 6 with the requester's id.
  Action(1, std::string(kMe) + " " + kLevellerHex);
  ASSERT_TRUE(contract->Visible);
  EXPECT_EQ(Question(*contract), B5("你願意幫我代練嗎?"_b5));
  contract->CancelClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 03 06 22 A1 07 00"}));
  EXPECT_EQ(form->RequesterId, 0);
  // Accepted.
  sent.clear();
  Action(1, std::string(kMe) + " " + kLevellerHex);
  contract->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 02 22 A1 07 00"}));
  // Accepted while fighting: reason 17 instead.
  sent.clear();
  Action(1, std::string(kMe) + " " + kLevellerHex);
  player.InFight = 1;
  contract->OkClick();
  EXPECT_EQ(LastNotice(), B5("戰鬥中無法請求代練"_b5));
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 03 11 22 A1 07 00"}));
  // Time ran out or the box closed: reason 7.
  player.InFight = 0;
  sent.clear();
  Action(1, std::string(kMe) + " " + kLevellerHex);
  contract->Hide();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 03 07 22 A1 07 00"}));
  // A requester not in the world list: a notice, nothing sent.
  sent.clear();
  Action(1, std::string(kMe) + " 01 00 00 00");
  EXPECT_EQ(LastNotice(), B5("該玩家目前不在線上"_b5));
  EXPECT_TRUE(sent.empty());
}

TEST_F(HireTest, AutomaticRefusalNamesTheNewRequester) {
  form->RequesterId = 77;  // an earlier requester
  form->StoredExp = 10;
  Action(1, std::string(kMe) + " " + kLevellerHex);
  EXPECT_EQ(LastNotice(), B5("記憶卡有經驗值，不能答應代練"_b5));
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 03 06 22 A1 07 00"}));
  EXPECT_FALSE(contract->Visible);
}

TEST_F(HireTest, ContractMadeAndQueried) {
  MakeContract();
  EXPECT_EQ(form->ContractState, 1);
  EXPECT_EQ(form->Partner.Id, kLeveller);
  EXPECT_EQ(form->Partner.Name, "Lev");
  EXPECT_EQ(Mark(7), kCardMark);
  EXPECT_TRUE(form->CancelButton->Visible);
  EXPECT_FALSE(form->UseButton->Visible);
  form->QueryTime();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 0E 01"}));
  EXPECT_EQ(form->QueryIndex, 0);
  // Cancelling with the leveller in the world list.
  sent.clear();
  form->AskCancel();
  service->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 05"}));
  // On another line: a notice, nothing sent.
  sent.clear();
  world->ClearAll();
  form->CancelContract();
  EXPECT_EQ(LastNotice(), B5("對方在不同分流，無法解除代練"_b5));
  form->PartnerOnline = 0;
  form->CancelContract();
  EXPECT_EQ(LastNotice(), B5("對方不在線上"_b5));
  EXPECT_TRUE(sent.empty());
  // The contract ends (action 6): the marks go, the windows hide.
  Action(6, std::string(kMe) + " 07");
  EXPECT_EQ(form->ContractState, 0);
  EXPECT_EQ(Mark(7), 0);
  EXPECT_EQ(form->Partner.Id, 0);
}

TEST_F(HireTest, RemainingTimeText) {
  EXPECT_EQ(RemainingTimeText(1500), B5("1天1小時0分"_b5));
  EXPECT_EQ(RemainingTimeText(59), B5("59分"_b5));
  EXPECT_EQ(RemainingTimeText(60), B5("1小時0分"_b5));
  MakeContract();
  Action(21, "01 DC 05");
  EXPECT_EQ(LastNotice(), "[Lev]" + B5("代練時間剩餘:"_b5) + "\r" + B5("1天1小時0分"_b5));
  // A card index outside 1..3 changes nothing.
  stateNotices.clear();
  Action(21, "04 DC 05");
  EXPECT_TRUE(stateNotices.empty());
}

TEST_F(HireTest, TheBarClampsOnlyOnceTheCapacityIsKnown) {
  const TCardBar over = CardBar(600000, 500000);
  EXPECT_EQ(over.Stored, 500000u);
  EXPECT_EQ(over.Fill, kCardBarPixels);
  EXPECT_EQ(CardBar(4629 * 2, 500000).Fill, 2);
  // Before action 22 no capacity: nothing divided, nothing lost, a full bar.
  const TCardBar unknown = CardBar(70000, 0);
  EXPECT_EQ(unknown.Stored, 70000u);
  EXPECT_EQ(unknown.Fill, kCardBarPixels);
  Action(4, "03 70 11 01 00");  // kind 3: 70,000 stored
  EXPECT_EQ(form->StoredExp, 70000u);
  form->Draw();
  EXPECT_EQ(form->StoredExp, 70000u);
  form->UseStored();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 07"}));
  // Once known, the value is clamped to it.
  Action(22, std::string(kMe) + " 00 01");
  EXPECT_EQ(LastNotice(), B5("目前記憶卡容量擴充為:"_b5) + "500000");
  Action(12, std::string(kMe) + " C0 27 09 00");  // 600,000
  EXPECT_EQ(form->StoredExp, 500000u);
  EXPECT_EQ(form->BarFill, kCardBarPixels);
}

TEST_F(HireTest, ExpandAsksForScrollsUntilTheCap) {
  Action(22, std::string(kMe) + " 09 00");
  form->AskExpand();
  EXPECT_EQ(Question(*game), B5("擴充上限至"_b5) + "5500000" + B5("，需要"_b5) + "3" +
                                 B5("張強化卷，確定擴充嗎?"_b5));
  Action(22, std::string(kMe) + " 0A 00");
  form->AskExpand();
  EXPECT_EQ(LastNotice(), B5("容量已達上限"_b5));
}

TEST_F(HireTest, MarksSetOnFreeCellsAndClearedOnlyWhereTheyHold) {
  SetBagMark(9, 11);  // another window's
  Action(20, "09");
  EXPECT_EQ(Mark(9), 11);
  Action(19, std::string(kMe) + " 09");
  EXPECT_EQ(Mark(9), 11);
  Action(4, "01 08");
  EXPECT_EQ(Mark(8), kCardMark);
  EXPECT_EQ(form->ContractState, 1);
  // Out of the bag: nothing.
  Action(4, "02 33");
  EXPECT_EQ(form->ContractState, 1);
}

TEST_F(HireTest, CardRows) {
  EXPECT_EQ(CardRowUnit(3), 18518);
  EXPECT_EQ(CardRowUnit(0), 4629);
  // Action 13, a whole row with three enlargements.
  Action(13, std::string(kMe) + " 02 64 00 00 00 01 " + kLevellerHex +
                 " 1E 01 02 00 01 01000000 05000000 03 4C6576 01 41 01 42 03");
  const TCardRow& row = cards->Rows[2];
  EXPECT_EQ(row.HirerId, kLeveller);
  EXPECT_EQ(row.Name, "Lev");
  EXPECT_EQ(row.Caption1, "A");
  EXPECT_EQ(row.Caption2, "B");
  EXPECT_EQ(row.Unit, 18518);
  EXPECT_EQ(cards->RowHint(2), "Exp: 100/2000000");
  EXPECT_TRUE(cards->RowCancelButtons[2]->Visible);
  // Action 8 of exactly 15 bytes: the experience and the bar only.
  Action(8, std::string(kMe) + " " + kLevellerHex + " 80 84 1E 00 02");  // 2,000,000
  EXPECT_EQ(row.Exp, 2000000);
  EXPECT_EQ(row.Name, "Lev");
  EXPECT_EQ(row.Fill, kCardBarPixels);
  // 2,000,000 on a plain card still stops at the bar's end.
  EXPECT_EQ(CardRowFill(2000000, CardRowUnit(0)), kCardBarPixels);
  // Rows out of range change nothing.
  const TCardRow before = cards->Rows[2];
  Action(8, std::string(kMe) + " " + kLevellerHex + " 01 00 00 00 04");
  Action(9, std::string(kMe) + " 00");
  Action(17, std::string(kMe) + " " + kLevellerHex + " 04 01 00 00 00 01 00");
  EXPECT_EQ(cards->Rows[2].Exp, before.Exp);
  // Action 9 empties the row.
  Action(9, std::string(kMe) + " 02");
  EXPECT_EQ(cards->Rows[2].HirerId, 0);
  EXPECT_FALSE(cards->RowCancelButtons[2]->Visible);
}

TEST_F(HireTest, CancelQuestionsAnswerWithTheirReasons) {
  // From the hirer, at the leveller: Cancel 11, closing 13, OK action 6.
  Action(5, std::string(kLevellerHex) + " " + kMe);
  contract->CancelClick();
  Action(5, std::string(kLevellerHex) + " " + kMe);
  contract->Hide();
  Action(5, std::string(kLevellerHex) + " " + kMe);
  contract->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 0A 0B 22 A1 07 00", "17 68 0A 0D 22 A1 07 00",
                                            "17 68 06 22 A1 07 00"}));
  // From the leveller, at the hirer: Cancel 10, time-out 12, OK action 9.
  sent.clear();
  Action(10, std::string(kMe) + " " + kLevellerHex);
  contract->CancelClick();
  Action(10, std::string(kMe) + " " + kLevellerHex);
  contract->Hide();
  Action(10, std::string(kMe) + " " + kLevellerHex);
  contract->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 04 0A", "17 68 04 0C", "17 68 09"}));
}

TEST_F(HireTest, CutForeignAndUnknownActionsChangeNothing) {
  const std::vector<std::string> messages = {
      "68 16 92 10 00",                       // 22 cut
      "68 16 01 00 00 00 05 01",              // 22 for another player
      "68 02 92 10 00 00 07 22 A1 07",        // 2 cut
      "68 0E 92 10 00 00 10 4C",              // 14 with a name longer than the message
      "68 0D 92 10 00 00 01 64 00 00 00 01",  // 13 cut
      "68 00",
      "68 0B 92 10 00 00",
      "68 17 92 10 00 00",
      "68 FF",
  };
  for (const std::string& m : messages) {
    SCOPED_TRACE(m);
    Rev(23, m);
    EXPECT_EQ(form->Capacity, 0);
    EXPECT_EQ(form->ContractState, 0);
    EXPECT_EQ(form->Partner.Id, 0);
    EXPECT_EQ(cards->Rows[1].HirerId, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(stateNotices.empty());
  }
}

TEST_F(HireTest, NameListTakesFriendsThenMembersOnce) {
  TAC_ICQList& friends = h.AddWindow<TAC_ICQList>();
  ScopedGlobal<TAC_ICQList*> friendsGlobal{FriendsWindow, &friends};
  auto organ = std::make_unique<TCY_OrganManage>();
  ScopedGlobal<TCY_OrganManage*> organGlobal{CY_OrganManage, organ.get()};
  friends.Friends.FriendList[1].Id = 7;
  friends.Friends.FriendList[1].Name = "Ann";
  friends.Friends.FriendList[2].Id = 8;
  friends.Friends.FriendList[2].Name = "Bob";
  friends.Friends.FriendCount = 2;
  const std::vector<std::pair<int32_t, std::string>> members = {
      {8, "Bob"}, {0, "Ghost"}, {kPlayerId, "Hero"}, {9, "Cid"}};
  for (size_t i = 0; i < members.size(); ++i) {
    organ->OrgMemberList[i + 1].PlayerId = members[i].first;
    organ->OrgMemberList[i + 1].Name = members[i].second;
  }
  organ->OrgMemberCount = static_cast<int>(members.size());
  EXPECT_EQ(PickPlayerNames(true, true), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  EXPECT_EQ(PickPlayerNames(false, true), (std::vector<std::string>{"Bob", "Cid"}));
  EXPECT_EQ(PickPlayerNames(true, false), (std::vector<std::string>{"Ann", "Bob"}));
  // The window's check boxes pick the sources.
  form->FillNameList();
  EXPECT_EQ(form->Names.size(), 3u);
  form->ToggleSource(1);
  EXPECT_EQ(form->Names, (std::vector<std::string>{"Bob", "Cid"}));
}

TEST_F(HireTest, MailIconsWriteToThePartnerThroughTheContractFamily) {
  TSe_SendMailForm& composer = h.AddWindow<TSe_SendMailForm>();
  ScopedGlobal<TSe_SendMailForm*> composerGlobal{MailComposer, &composer};
  composer.InGame = [] { return true; };
  composer.PlaySound = [](const std::string&) {};
  // No partner yet: the icon opens nothing.
  form->MailPartner();
  EXPECT_FALSE(composer.Visible);
  MakeContract();
  sent.clear();
  form->MailPartner();
  ASSERT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToPartner);
  EXPECT_EQ(composer.RecipientId, kLeveller);
  composer.SetText("hi");
  composer.SendClick();
  // Own id, the name field with its length, the text to the end.
  EXPECT_EQ(sent,
            (std::vector<std::string>{std::string("17 68 0D ") + kMe + " 03 4C 65 76 68 69"}));
  // A memory-card row's icon addresses the row's hirer and remembers the row.
  Action(13, std::string(kMe) + " 02 64 00 00 00 01 " + kLevellerHex +
                 " 1E 01 02 00 01 01000000 05000000 03 4C6576 01 41 01 42 03");
  composer.Hide();
  cards->MailRow(2);
  EXPECT_EQ(cards->CurrentRow, 2);
  EXPECT_TRUE(composer.Visible);
  EXPECT_EQ(composer.NameField, "Lev");
  // An empty row or one out of range opens nothing.
  composer.Hide();
  cards->MailRow(3);
  cards->MailRow(4);
  EXPECT_FALSE(composer.Visible);
}

// The composer's contract mode pictures the partner: the hirer's leveller or the leveller's
// chosen card row, standing at (188, 244) with open eyes under his name; without a partner
// no figure and the name field as typed.
TEST_F(HireTest, TheComposersContractModeShowsThePartnersFigure) {
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> ctrlGlobal{FCtrl, &ctrl};
  CreateRoleShows(0, 0);
  std::vector<std::string> drawn;
  ScopedGlobal<TLookDrawer> drawer{LookDrawer};
  LookDrawer = [&drawn](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
    drawn.push_back(std::to_string(figure.Id) + " at " + std::to_string(figure.ScreenX) + "," +
                    std::to_string(figure.ScreenY) + " eyes " +
                    (figure.Frame == 0 ? "open" : "closed"));
    return true;
  };
  ScopedGlobal<TMailComposerNeighbours> seams{MailComposerNeighbours};
  MailComposerNeighbours.ContractPartner = [](TPlayerPreviewLook& p) {
    return ContractPartnerLook(p);
  };
  TSe_SendMailForm& composer = h.AddWindow<TSe_SendMailForm>();
  ScopedGlobal<TSe_SendMailForm*> composerGlobal{MailComposer, &composer};
  composer.InGame = [] { return true; };
  composer.PlaySound = [](const std::string&) {};
  const TPoint at = composer.GetScreenPos();
  const std::string standing =
      " at " + std::to_string(at.X + 188) + "," + std::to_string(at.Y + 244) + " eyes open";
  const auto shown = [&] {
    drawn.clear();
    composer.Draw();
    return drawn;
  };

  MakeContract();
  form->Partner.BodyType = 1;
  form->MailPartner();
  EXPECT_EQ(shown(), (std::vector<std::string>{std::to_string(kLeveller) + standing}));
  EXPECT_EQ(composer.RecipientName, "Lev");

  // The leveller's side: the card row whose mail icon was pressed.
  Action(13, std::string(kMe) + " 02 64 00 00 00 01 " + kLevellerHex +
                 " 1E 01 02 00 01 01000000 05000000 03 4C6576 01 41 01 42 03");
  form->ContractState = 2;
  cards->MailRow(2);
  EXPECT_EQ(shown(), (std::vector<std::string>{std::to_string(kLeveller) + standing}));
  EXPECT_EQ(composer.RecipientName, "Lev");

  form->ContractState = 0;
  composer.NameField = "Typed";
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(composer.RecipientName, "Typed");
  FreeRoleShows();
}

TEST_F(HireTest, RowIconsByClassAndElement) {
  const std::vector<std::pair<uint8_t, std::string_view>> classes = {
      {0, ""}, {1, "Icon_Asn"}, {6, "Icon_Prophet"}, {7, ""}, {255, ""}};
  for (const auto& [cls, icon] : classes) EXPECT_EQ(CardClassIcon(cls), icon) << int(cls);
  const std::vector<std::pair<uint8_t, std::string_view>> elements = {
      {0, "Icon_Element_0_1"}, {4, "Icon_Element_4_1"}, {5, ""}, {255, ""}};
  for (const auto& [element, icon] : elements)
    EXPECT_EQ(CardElementIcon(element), icon) << int(element);
}

TEST_F(HireTest, NameListRowsPickTheLeveller) {
  TAC_ICQList& friends = h.AddWindow<TAC_ICQList>();
  ScopedGlobal<TAC_ICQList*> friendsGlobal{FriendsWindow, &friends};
  friends.Friends.FriendList[1].Id = 9;
  friends.Friends.FriendList[1].Name = "Away";
  friends.Friends.FriendList[2].Id = kLeveller;
  friends.Friends.FriendList[2].Name = "Lev";
  friends.Friends.FriendCount = 2;
  form->OpenForSlot(7);
  ASSERT_NE(form->NameList, nullptr);
  ASSERT_EQ(form->NameList->GetCount(), 2);
  EXPECT_EQ(form->NameList->GetItem(1), "Lev");
  form->NameList->OnSelect(1);
  EXPECT_EQ(form->NameEditor->Text, "Lev");
  // A name nobody in the world has stays out of the editor.
  form->NameList->OnSelect(0);
  EXPECT_EQ(form->NameEditor->Text, "Lev");
  EXPECT_EQ(LastNotice(), B5("該玩家目前不在線上"_b5));
  // A row the list does not hold picks nothing.
  form->NameList->OnSelect(5);
  form->ToggleSource(1);
  EXPECT_EQ(form->NameList->GetCount(), 0);
}

// The leveller's name can be typed: at most 14 bytes go in, and the use button hires whoever
// was typed.
TEST_F(HireTest, TheLevellersNameIsTyped) {
  contract->Hide();  // its question box holds the screen while it is up
  cards->Hide();
  form->OpenForSlot(7);
  form->Show();
  h.input.SetFocusObject(form->NameEditor);
  h.Type("Lev");
  EXPECT_EQ(form->NameEditor->Text, "Lev");
  form->SendHire();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 68 01 22 A1 07 00 07"}));
  form->NameEditor->Clear();
  h.Type("ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(form->NameEditor->Text, "ABCDEFGHIJKLMN");
}

// The bar's hint: with the mouse on a row's bar a light blue box framed in dark blue stands
// left-aligned at the window's x + 145 and 23 pixels above the mouse, as wide as the text
// needs; off the bar, and over an empty row's, there is none.
TEST_F(HireTest, TheCardBarShowsItsHintBoxBesideTheMouse) {
  Action(13, std::string(kMe) + " 02 64 00 00 00 01 " + kLevellerHex +
                 " 1E 01 02 00 01 01000000 05000000 03 4C6576 01 41 01 42 03");
  contract->Hide();
  form->Hide();
  cards->Show();
  const TPoint at = cards->GetScreenPos();
  const std::string hint = cards->RowHint(2);
  ASSERT_EQ(hint, "Exp: 100/2000000");
  const int32_t width = 8 * static_cast<int32_t>(hint.size()) + 7;
  // The box over a black screen: its fill, its frame and the pixels around it.
  const auto shot = [&](int32_t mouseX, int32_t mouseY) {
    h.ClearScreen();
    h.Move(mouseX, mouseY);
    h.Frame();
    h.ClearScreen();
    cards->DrawHint();
  };
  const int32_t barY = at.Y + 156 + 82;  // row 2's bar
  shot(at.X + 200, barY + 4);
  const int32_t left = at.X + 145;
  const int32_t top = barY + 4 - 23;
  const uint16_t frame = testing_support::UIHarness::PixelOf(0x000080);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
           {left, top}, {left + width - 1, top}, {left, top + 16}, {left + width - 1, top + 16}})
    EXPECT_EQ(h.Pixel(x, y), frame) << x - left << "," << y - top;
  // Inside, right of the text: the light blue laid over the black at alpha 200.
  const uint16_t fill = h.Pixel(left + width - 3, top + 15);
  EXPECT_NE(fill, frame);
  EXPECT_NE(fill, 0);
  EXPECT_EQ(h.CountPixels(TRect{left + width - 3, top + 1, left + width - 1, top + 16}, fill), 30);
  EXPECT_NE(h.Pixel(left + width, top + 8), frame);
  EXPECT_NE(h.Pixel(left + 2, top - 1), fill);
  // The box follows the mouse down the bar's nine rows only.
  shot(at.X + 200, barY + 8);
  EXPECT_EQ(h.Pixel(left, top + 4), frame);
  struct Away {
    const char* what;
    int32_t x, y;
  };
  for (const Away& a : std::vector<Away>{{"below the bar", at.X + 200, barY + 9},
                                         {"left of the bar", at.X + 146, barY + 4},
                                         {"on an empty row's bar", at.X + 200, barY - 82 + 4}}) {
    shot(a.x, a.y);
    EXPECT_EQ(h.CountPixels(TRect{left, a.y - 23, left + width, a.y - 6}, frame), 0) << a.what;
  }
}

TEST_F(HireTest, ADoubleClickOnAFigureWhispersToIt) {
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  ScopedGlobal<TSe_InputBar*> barGlobal{Se_InputBar, &bar};
  MakeContract();
  Action(18, "");
  form->Show();
  const TPoint at = form->GetScreenPos();
  // Beside the figure: nothing; on it: the leveller.
  h.Move(at.X + 100, at.Y + 110);
  form->DblClick();
  EXPECT_EQ(bar.WhisperTarget, 0);
  h.Move(at.X + 30, at.Y + 110);
  form->DblClick();
  EXPECT_EQ(bar.WhisperTarget, kLeveller);
  // A memory-card row's figure, row 2 one row step lower; an empty row whispers to nobody.
  bar.WhisperTarget = 0;
  Action(13, std::string(kMe) + " 02 64 00 00 00 01 " + kLevellerHex +
                 " 1E 01 02 00 01 01000000 05000000 03 4C6576 01 41 01 42 03");
  cards->Show();
  const TPoint rows = cards->GetScreenPos();
  h.Move(rows.X + 40, rows.Y + 110);
  cards->DblClick();
  EXPECT_EQ(bar.WhisperTarget, 0);
  h.Move(rows.X + 40, rows.Y + 110 + 82);
  cards->DblClick();
  EXPECT_EQ(bar.WhisperTarget, kLeveller);
}

}  // namespace

}  // namespace hire_test
