// The transformation items: the place rules in order, the use and its question, the time-left
// question from the status icon, the server's results and refusals (23/207), and the end of a
// figure's transformation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/EndTransform.h"
#include "items/ItemUseNeighbours.h"
#include "quests/TimeEffectStatusForm.h"
#include "services/ChangeBody.h"
#include "services/services_fixture.h"

namespace change_body_test {

namespace {

using namespace services_fixture;

// The id does not appear in the request, which names the bag slot instead; the constructor puts
// the potion in slot 6, hence the closing 06 in the expected bytes.
constexpr uint16_t kPotion = 6701;

// The base fixture supplies the player, the bag, the windows and the records of what was sent and
// said; this class adds the transformation hooks and one potion. The tests enter through those
// hooks or through a server message (Rev), then read the player's state, the question in the game
// window and the bytes in sent.
class ChangeBodyTest : public ServicesTest {
 protected:
  ChangeBodyTest() {
    InstallChangeBody();
    PutInBag(6, kPotion);
  }
  // The newest system notice without its time; empty when none.
  std::string Said() const {
    // A notice is recorded as its text, a space and its time, so cutting at the last space keeps
    // any spaces inside the text: "a b 1500" gives "a b".
    if (stateNotices.empty()) return {};
    const std::string& last = stateNotices.back();
    return last.substr(0, last.rfind(' '));
  }
  // The lines are joined without a separator, so the expected text does not depend on where the
  // window breaks it.
  std::string Question() const {
    std::string text;
    for (const std::string& line : game->Lines) text += line;
    return text;
  }

 private:
  // Default member initializers run before the constructor's body, so both guards exist before
  // InstallChangeBody runs.
  ScopedGlobal<TItemUseNeighbours> g0_{ItemUseNeighbours};
  ScopedGlobal<TStatusIconHooks> g1_{StatusIconHooks};
};

TEST_F(ChangeBodyTest, UseGoesAtOnceUnlessATransformationRuns) {
  // The bytes are 0x17 = 23 and 0x72 = 114, then variant 1 and bag slot 6.
  ItemUseNeighbours.UseChangeBody(6);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 72 01 06"}));
  // The one builder of 23/114 knows variants 1..4 only.
  sent.clear();
  for (const int32_t variant : {0, 5, 255}) connect.SedMessage(23, 114, variant);
  EXPECT_TRUE(sent.empty());
  player.TransformState = 1;
  ItemUseNeighbours.UseChangeBody(6);
  EXPECT_TRUE(sent.empty());
  ASSERT_TRUE(game->Visible);
  EXPECT_EQ(Question(), "變身時間將重新計算，確定使用嗎？"_b5);
  game->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 72 01 06"}));
  // A locked slot is passed over without a word.
  sent.clear();
  // The state goes back to 0 so that the lock alone can explain why nothing is sent; with state 1
  // the question would hold the request back as well.
  player.TransformState = 0;
  stores.BagLocks[6].LockCode = 5;
  ItemUseNeighbours.UseChangeBody(6);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ChangeBodyTest, PlaceRulesApplyInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(TPlayer&)> set;
    std::string useText;
    std::string askText;
  };
  // The row that sets two flags checks the order: bathing must win over riding. The utensil row is
  // why there are two texts, since using the potion and asking for the time left word that refusal
  // differently.
  const std::vector<Case> cases = {
      {"fighting", [](TPlayer& p) { p.InFight = 1; }, "戰鬥中無法使用"_b5, "戰鬥中無法使用"_b5},
      {"bathing and riding",
       [](TPlayer& p) {
         p.Bathing = 1;
         p.RidingPet = 1;
       },
       "洗澡中，不可使用"_b5, "洗澡中，不可使用"_b5},
      {"in water", [](TPlayer& p) { p.InWater = 1; }, "泡水中，不可使用"_b5, "泡水中，不可使用"_b5},
      {"in a vehicle", [](TPlayer& p) { p.VehicleState = 2; }, "搭乘交通工具，不可使用"_b5,
       "搭乘交通工具，不可使用"_b5},
      {"riding a pet", [](TPlayer& p) { p.RidingPet = 1; }, "騎乘寵物，不可使用"_b5,
       "騎乘寵物，不可使用"_b5},
      {"on a utensil", [](TPlayer& p) { p.SeatUtensil = 39001; }, "不可使用飯團"_b5,
       "不可使用變身"_b5},
      {"a closed scene", [](TPlayer& p) { p.SceneId = 10085; }, "此場景不可使用"_b5,
       "此場景不可使用"_b5},
      {"a home's closed floor", [](TPlayer& p) { p.HomeFloor = 4; }, "此場景不可使用"_b5,
       "此場景不可使用"_b5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a default player, and its fields are copied over so that no flag of
    // the case before lingers. A rule on another field needs that field in this copy list, or its
    // case would set nothing on the real player.
    TPlayer fresh;
    fresh.Id = player.Id;
    c.set(fresh);
    player.InFight = fresh.InFight;
    player.Bathing = fresh.Bathing;
    player.RidingPet = fresh.RidingPet;
    player.InWater = fresh.InWater;
    player.VehicleState = fresh.VehicleState;
    player.SeatUtensil = fresh.SeatUtensil;
    player.SceneId = fresh.SceneId;
    player.HomeFloor = fresh.HomeFloor;
    sent.clear();
    ItemUseNeighbours.UseChangeBody(6);
    EXPECT_EQ(Said(), c.useText);
    StatusIconHooks.EndTransform();
    EXPECT_EQ(Said(), c.askText);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(ChangeBodyTest, TheTimeLeftQuestionEndsOrTakesUpTheTransformation) {
  StatusIconHooks.EndTransform();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 72 02"}));
  sent.clear();
  // Nothing for no time left.
  Rev(23, "CF 02 00 00");
  EXPECT_FALSE(game->Visible);
  player.TransformState = 1;
  // The minutes come low byte first: 7D 00 is 125, or 2 * 60 + 5. With state 1 the question offers
  // to end the transformation, and OK sends variant 4.
  Rev(23, "CF 02 7D 00");  // 125 minutes
  ASSERT_TRUE(game->Visible);
  EXPECT_EQ(Question(), "變身時間剩餘: 2小時5分鐘，是否解除變身"_b5);
  game->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 72 04"}));
  sent.clear();
  // The same minutes with state 2 turn the question round: it offers to transform again, and OK
  // sends variant 3.
  player.TransformState = 2;
  Rev(23, "CF 02 7D 00");
  EXPECT_EQ(Question(), "變身時間剩餘: 2小時5分鐘，是否變身"_b5);
  game->OkClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 72 03"}));
  // The whole count of hours: 15,420 minutes read 257 hours, not 1.
  EXPECT_EQ(TChangeBody::RemainingTimeText(15420, 1),
            "變身時間剩餘: 257小時0分鐘，是否解除變身"_b5);
  // Taking a held transformation up again where it may not be used.
  sent.clear();
  // The state is still 2, so without the scene rule OK would send variant 3 as it did above.
  player.SceneId = 10079;
  Rev(23, "CF 02 7D 00");
  game->OkClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Said(), "此場景不可使用"_b5);
}

TEST_F(ChangeBodyTest, ResultsSetTheStateAndRefusalsTell) {
  struct Case {
    std::string hex;
    uint8_t state;
    std::string notice;
  };
  // The rows run in order on one player and the state carries over: the third row leaves 0, the
  // fourth must bring it to 2, and the later rows expect it to stay there. Reordering them changes
  // what they prove.
  const Case cases[] = {
      {"CF 01 01", 1, "變身成功"_b5},
      {"CF 01 02", 2, "解除變身"_b5},
      {"CF 01 00", 0, "有效時間已到，解除變身"_b5},
      {"CF 01 03", 2, ""},
      {"CF 01 09", 2, ""},
      {"CF 03 01", 2, "已變身不能使用"_b5},
      {"CF 03 02", 2, "不可重複使用"_b5},
      {"CF 03 03", 2, "執行變身任務，不可變身"_b5},
      {"CF 03 04", 2, "變身中不可使用"_b5},
      {"CF 03 05", 2, ""},
      {"CF 09 01", 2, ""},
      // Cut: nothing changes.
      {"CF 01", 2, ""},
      {"CF 02 7D", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    // Cleared for each row, so an empty expected notice means that this message said nothing.
    stateNotices.clear();
    Rev(23, c.hex);
    EXPECT_EQ(player.TransformState, c.state);
    EXPECT_EQ(Said(), c.notice);
    EXPECT_EQ(StatusIconHooks.TransformState(), c.state);
  }
  // The state is 2 at the cut "CF 02 7D", so a reader that took the missing byte as 0 would have
  // opened the question for 125 minutes.
  EXPECT_FALSE(game->Visible);
}

TEST_F(ChangeBodyTest, EndingATransformationGivesTheOwnLookBack) {
  THuman figure(-2);
  EndTransform(figure, true);
  EXPECT_TRUE(sent.empty()) << "an untransformed figure changes nothing";
  figure.TransformNpcId = 12001;
  // The three looks carry different values, so the checks show where each one goes: the kept body
  // type 3 replaces 250 and is cleared to 0, and the 7 of LookPattern2 moves to LookPattern while
  // LookPattern2 falls back to 4.
  figure.BodyType = 250;
  figure.KeptBodyType = 3;
  figure.LookPattern2.fill(7);
  EndTransform(figure, true);
  EXPECT_EQ(sent, (std::vector<std::string>{"17 72 04"}));
  EXPECT_EQ(figure.TransformNpcId, 0);
  EXPECT_EQ(figure.BodyType, 3);
  EXPECT_EQ(figure.LookPattern[0], 7);
  EXPECT_EQ(figure.LookPattern2[44], 4);
  EXPECT_EQ(figure.KeptBodyType, 0);
  sent.clear();
  // The first ending cleared the id. It is set again so that the silence comes from the false
  // argument and not from the figure being untransformed.
  figure.TransformNpcId = 12001;
  EndTransform(figure, false);
  EXPECT_TRUE(sent.empty());
}

}  // namespace

}  // namespace change_body_test
