// The player's timed effects and state notices: the count-down of the timed-effect table,
// the texts of each message, the stored states, the area effect's teleport request and its
// refusals, and cut messages that change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerEffects.h"
#include "characters/PlayerStateMessages.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace player_effects_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

constexpr int32_t kOwnId = 500;

// Turns a text literal into a std::string, so that the expected notices can be joined with the
// plus sign.
std::string S(std::string_view text) {
  return std::string(text);
}

TEST(PlayerEffects, TimedEffectsCountDownOncePerSecondWithinTenDays) {
  TPlayerEffects e;
  // Seconds are cut to kMaxSeconds at the tick, after the elapsed time is taken off: 900000 - 2 is
  // still above the limit, so entry 1 reads the full maximum at 7000 while entry 30 drops from 10
  // to 8.
  e.SetTimedEffect(1, 7, 900000, 5000);
  e.SetTimedEffect(30, 8, 10, 5000);
  e.SetTimedEffect(0, 9, 10, 5000);   // no entry 0
  e.SetTimedEffect(31, 9, 10, 5000);  // nor 31
  EXPECT_EQ(e.TimedEffectCount(), 2);
  e.TickTimedEffects(7000);
  EXPECT_DOUBLE_EQ(e.TimedEffect(1).Seconds, TPlayerEffects::kMaxSeconds);
  EXPECT_DOUBLE_EQ(e.TimedEffect(30).Seconds, 8);
  // Not yet a second since the table's last tick: nothing moves.
  e.TickTimedEffects(7999);
  EXPECT_DOUBLE_EQ(e.TimedEffect(30).Seconds, 8);
  // Time counts from the last tick that moved something, 7000, not from the idle one at 7999. So
  // 13 seconds are taken off: entry 30 would fall to -5 and is held at 0.
  e.TickTimedEffects(20000);
  EXPECT_DOUBLE_EQ(e.TimedEffect(30).Seconds, 0);
  EXPECT_DOUBLE_EQ(e.TimedEffect(1).Seconds, TPlayerEffects::kMaxSeconds - 13);
  e.ClearTimedEffects();
  EXPECT_EQ(e.TimedEffectCount(), 0);
  EXPECT_EQ(e.TimedEffect(1).EffectId, 0);
}

TEST(PlayerEffects, TheCountNeverNamesMoreThanTheTable) {
  TPlayerEffects e;
  // The count rises with each setting, even of the same entry, and stops at the table's size, so a
  // loop running up to it stays inside the table.
  for (int i = 0; i < 300; ++i) e.SetTimedEffect(5, 1, 1, 0);
  EXPECT_EQ(e.TimedEffectCount(), TPlayerEffects::kTimedEffects);
}

TEST(PlayerEffects, TimeTexts) {
  // The hours text names its minutes even when 0 and does not turn hours into days. The days text
  // leaves out parts that are 0, so 60 is one hour alone and 0 is an empty string. 1501 is 1440 +
  // 60 + 1: one day, one hour, one minute.
  const struct {
    int32_t minutes;
    std::string hm;
    std::string dhm;
  } cases[] = {
      {0, S("0分"_b5), ""},
      {59, S("59分"_b5), S("59分"_b5)},
      {60, S("1時0分"_b5), S("1時"_b5)},
      {125, S("2時5分"_b5), S("2時5分"_b5)},
      {1440, S("24時0分"_b5), S("1天"_b5)},
      {1501, S("25時1分"_b5), S("1天1時1分"_b5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HoursMinutesText(c.minutes), c.hm) << c.minutes;
    EXPECT_EQ(DaysHoursMinutesText(c.minutes), c.dhm) << c.minutes;
  }
  // This text takes hours, not minutes: 30 is one day and 6 hours. For 0 it says within one hour
  // instead of giving an empty text.
  EXPECT_EQ(ExtraSpaceHoursText(30), S("1天6時"_b5));
  EXPECT_EQ(ExtraSpaceHoursText(0), S("1小時內"_b5));
  EXPECT_EQ(ExtraSpaceHoursText(48), S("2天"_b5));
}

// Messages go in as bytes and come out as lines in shown_. The first word tells which way a notice
// took: box, box2, speaker, chat, sound or ask, followed by its numbers and text. One log for all
// of them also fixes their order.
class PlayerStateMessagesTest : public ::testing::Test {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  PlayerStateMessagesTest() {
    player_.Id = kOwnId;
    player_.Name = "Ann";
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      shown_.push_back("box " + std::to_string(ms) + " " + text);
    };
    FigureNeighbours.ShowSpeakerNotice = [this](const std::string& text, uint32_t ms) {
      shown_.push_back("speaker " + std::to_string(ms) + " " + text);
    };
    FigureNeighbours.PlaySound = [this](const std::string& file) {
      shown_.push_back("sound " + file);
    };
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t speaker, const std::string& text,
                                              uint8_t kind) {
      shown_.push_back("chat " + std::to_string(speaker) + " " + std::to_string(int{kind}) + " " +
                       text);
    };
    PlayerStateNeighbours.ItemName = [](uint16_t id) { return "item" + std::to_string(id); };
    NoticeNeighbours.Mid = [this](const std::string& text, uint32_t ms) {
      shown_.push_back("box2 " + std::to_string(ms) + " " + text);
    };
    PlayerStateNeighbours.AskTimed = [this](const std::string& text, uint32_t seconds,
                                            std::function<void()> ok) {
      shown_.push_back("ask " + std::to_string(seconds) + " " + text);
      // The answer to the question is kept, not called, so a test decides itself when the player
      // agrees.
      ok_ = std::move(ok);
    };
    InstallPlayerStateMessages(connect_);
    // What the program sends is collected here, so requests can be compared byte by byte.
    connect_.SetSendSink([this](std::string message) { sent_.push_back(std::move(message)); });
  }

  // The first byte picks the handler and the rest is the message body. The log is emptied first,
  // so the result holds what this one message showed; what it stored is read from the player.
  std::vector<std::string> Dispatch(const std::string& hex) {
    shown_.clear();
    const std::string bytes = HexBytes(hex);
    connect_.RevMessage(static_cast<uint8_t>(bytes[0]), bytes.substr(1));
    return shown_;
  }
  const TPlayerEffects& E() const { return player_.Effects; }

  // The order of the members matters. The clock comes before the scope that uses it, and player_
  // and connect_ before the globals that point at them; since members are destroyed in reverse,
  // the globals are released before the objects.
  platform::FakeClock clock_{46000.5, 1000};
  platform::ScopedClock scopedClock_{clock_};
  std::vector<std::string> shown_;
  std::vector<std::string> sent_;
  std::function<void()> ok_;
  TPlayer player_;
  TFConnect connect_;
  ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  ScopedGlobal<bool> session_{SessionOpen, true};
  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TWorldPlayerNeighbours> world_{WorldPlayerNeighbours};
  ScopedGlobal<TPlayerStateNeighbours> states_{PlayerStateNeighbours};
};

TEST_F(PlayerStateMessagesTest, TimedEffectListsFillSkipAndEmpty) {
  // 66/2 adds; 66/1 empties first. Index 31 is skipped, the cut last record is no record.
  Dispatch("42 02 05 0700 0000000000004940");
  EXPECT_EQ(E().TimedEffect(5).EffectId, 7);
  EXPECT_DOUBLE_EQ(E().TimedEffect(5).Seconds, 50);
  // The skipped index 31 still uses up its 11 bytes, or entry 2 behind it would be misread. The
  // final record has two bytes, so entry 3 stays empty and the count is 1.
  Dispatch("42 01 1F 0900 0000000000004940 02 0800 0000000000002440 03 08");
  EXPECT_EQ(E().TimedEffect(5).EffectId, 0);
  EXPECT_EQ(E().TimedEffect(2).EffectId, 8);
  EXPECT_DOUBLE_EQ(E().TimedEffect(2).Seconds, 10);
  EXPECT_EQ(E().TimedEffect(3).EffectId, 0);
  EXPECT_EQ(E().TimedEffectCount(), 1);
  // Entering a scene empties the table.
  player_.ResetForScene();
  EXPECT_EQ(E().TimedEffectCount(), 0);
}

TEST_F(PlayerStateMessagesTest, ExpDoublingOfThreeBytesOnlyStores) {
  // The same message with a further byte shows a notice; without it just the state is stored.
  EXPECT_EQ(Dispatch("05 0E 01"), std::vector<std::string>{});
  EXPECT_EQ(E().ExpBuffState, 1);
  // Times are in minutes with the low byte first, and their width depends on the message: 5A000000
  // is 90, shown as 1 hour 30, 2D is 45 and 7800 is 120. In the potion message the last byte 0F,
  // 15, appears as 1.5.
  const struct {
    std::string message;
    std::vector<std::string> shown;
  } cases[] = {
      {"05 0E 01 00", {"box 2000 " + S("經驗值加倍狀態累計時間達到上限！"_b5)}},
      {"05 0E 01 5A000000", {"box 2000 " + S("經驗值加倍狀態剩餘時間：1時30分"_b5)}},
      {"05 0E 02 01", {"box 2000 " + S("經驗值加倍狀態消失！"_b5)}},
      {"05 0E 02 02", {}},
      {"05 10 01 2D", {"box 2000 " + S("溫泉包效果剩餘時間：45分"_b5)}},
      {"05 10 02 01", {"box 2000 " + S("溫泉包效用消失！"_b5)}},
      {"05 10 02 00", {"box 2000 " + S("溫泉包使用已達上限！"_b5)}},
      {"05 0F 01 3D000000", {"box 2000 " + S("幸運草時效剩餘時間：1時1分"_b5)}},
      {"05 0F 02", {"box 2000 " + S("幸運草時效過了"_b5)}},
      {"05 0F 03", {"box 2000 " + S("超過幸運草可累積時數"_b5)}},
      {"05 11 03 01 1E000000 0F", {"box 2000 " + S("1.5倍經驗藥水剩餘時間：30分"_b5)}},
      {"05 11 02 02", {"box 2000 " + S("使用經驗藥水不可使用菩薩卷喔"_b5)}},
      {"4A 03 01 7800", {"box 2000 " + S("夢守丹剩餘時間：2時0分"_b5)}},
      {"4A 03 04", {"box 2000 " + S("已有此效果使用中"_b5)}},
  };
  for (const auto& c : cases) EXPECT_EQ(Dispatch(c.message), c.shown) << c.message;
}

TEST_F(PlayerStateMessagesTest, StatesTheIconRowReads) {
  // Each state is first switched on and then off, so the second check can't pass on a starting
  // value.
  Dispatch("05 0F 01 0A000000");
  EXPECT_TRUE(E().CloverOn);
  Dispatch("05 0F 00");
  EXPECT_FALSE(E().CloverOn);
  Dispatch("4A 03 02");
  EXPECT_TRUE(E().DreamPillOn);
  // The last byte is the rate, hexadecimal 14 being 20. The later message with 04 puts it back to
  // 0.
  Dispatch("05 11 01 01 14");
  EXPECT_EQ(E().ExpBuffState, 1);
  EXPECT_EQ(E().ExpRate, 20);
  Dispatch("05 11 04 00");
  EXPECT_EQ(E().ExpRate, 0);
  Dispatch("05 2A 07 09");
  EXPECT_EQ(E().ServerByteA, 7);
  EXPECT_EQ(E().ServerByteB, 9);
  Dispatch("17 CC 01 01");
  EXPECT_TRUE(E().ExpPaused);
  EXPECT_EQ(Dispatch("17 CC 02 00"),
            std::vector<std::string>{"box 1000 " + S("解除"_b5) + "item34180" +
                                     S("，經驗加倍功能已恢復"_b5)});
  EXPECT_FALSE(E().ExpPaused);
}

TEST_F(PlayerStateMessagesTest, CutMessagesChangeNothing) {
  // A value other than 0 is set first, so that a cut message which cleared the rate would be
  // noticed too.
  player_.Effects.ExpRate = 33;
  // Each of these ends before its last field is complete: the clover time has two of its four
  // bytes, the potion message lacks its rate, and the last one lacks the byte for the sound. A
  // handler must check the whole length before it stores anything.
  for (const char* hex : {"05 0F 01 0A00", "05 11 03 01 1E000000", "4A 03 01 78", "17 77 02 0100",
                          "23 10 F4010000 01000000", "05 2A 07", "17 6A 01 01 3C00"}) {
    EXPECT_EQ(Dispatch(hex), std::vector<std::string>{}) << hex;
  }
  EXPECT_FALSE(E().CloverOn);
  EXPECT_FALSE(E().DreamPillOn);
  EXPECT_EQ(E().ExpRate, 33);
  EXPECT_EQ(E().StrengthMask, 0u);
  EXPECT_EQ(E().AdventureExp, 0);
  EXPECT_EQ(E().TimedState, 0);
}

TEST_F(PlayerStateMessagesTest, AdventureLevelRanks) {
  std::vector<std::pair<int32_t, uint8_t>> told;
  PlayerStateNeighbours.AdventureLevelChanged = [&told](int32_t id, uint8_t level) {
    told.emplace_back(id, level);
  };
  EXPECT_EQ(Dispatch("23 0C 1F"), std::vector<std::string>{"box 2000 " + S("提升為冒險等級?1"_b5)});
  EXPECT_EQ(E().AdventureLevel, 31);
  EXPECT_EQ(told, (std::vector<std::pair<int32_t, uint8_t>>{{kOwnId, 31}}))
      << "the friend and member records of the player follow";
  // Not above the current level: stored without a notice.
  EXPECT_EQ(Dispatch("23 0C 05"), std::vector<std::string>{});
  EXPECT_EQ(E().AdventureLevel, 5);
  EXPECT_EQ(Dispatch("23 0C 3D"),
            std::vector<std::string>{"box 2000 " + S("提升為冒險等級??1"_b5)});
  // Another figure's id changes nothing of the player.
  Dispatch("23 13 01000000 63000000");
  EXPECT_EQ(E().AdventureExp, 0);
  EXPECT_EQ(
      Dispatch("23 0F F4010000 0A000000 02000000"),
      std::vector<std::string>{"box 2000 " + S("已使用"_b5) + "item30556" + "2" + S("個"_b5)});
  EXPECT_EQ(E().AdventureExp, 10);
  // Day 45,000 is kept a year ahead; a date no day number holds counts as day 0.
  Dispatch("23 11 F4010000 0000000000F9E540");
  EXPECT_EQ(E().AdventureDate, 45000 + 365);
  // These bytes are a floating-point value that is not a number. It must be caught before it is
  // turned into an integer, and as day 0 plus the year it gives 365.
  Dispatch("23 11 F4010000 000000000000F87F");
  EXPECT_EQ(E().AdventureDate, 365);
  EXPECT_EQ(Dispatch("23 12 FF"),
            std::vector<std::string>{"box 2000 " + S("身上沒有空間可以領取獎勵"_b5)});
  // The level was changed by the messages above, so it is set again: the reward text names the
  // player's stored level, and the message itself brings the gift number 4.
  player_.Effects.AdventureLevel = 31;
  EXPECT_EQ(Dispatch("23 12 01 04"),
            std::vector<std::string>{"box2 2000 " + S("冒險等級?1獎勵"_b5)});
  EXPECT_EQ(E().AdventureGift, 4);
}

TEST_F(PlayerStateMessagesTest, ThePointBalanceIsTheSumOfTheTwoAmounts) {
  // Both amounts are signed 32-bit numbers, low byte first: 100 + 10 is 110, and 9CFFFFFF is -100,
  // which gives 0. A sum beyond either end of the range is held at that end.
  const struct {
    const char* amounts;
    int32_t balance;
  } cases[] = {
      {"64000000 0A000000", 110},
      {"64000000 9CFFFFFF", 0},
      {"FFFFFF7F FFFFFF7F", INT32_MAX},  // held, not wrapped round
      {"00000080 FFFFFFFF", INT32_MIN},
  };
  for (const auto& c : cases) {
    Dispatch(std::string("23 04 ") + c.amounts);
    EXPECT_EQ(player_.PointBalance, c.balance) << c.amounts;
  }
  // The second amount has two of its four bytes, so the balance keeps the value of the last row.
  Dispatch("23 04 01000000 0200");  // cut
  EXPECT_EQ(player_.PointBalance, INT32_MIN);
}

TEST_F(PlayerStateMessagesTest, PlayTimeNoticesByKind) {
  for (uint8_t kind = 0; kind <= 10; ++kind) {
    char hex[16];
    // The longest text made here has 13 characters and its end mark, which fits the 16 bytes.
    std::snprintf(hex, sizeof hex, "05 1B %02X 0300", kind);
    const std::vector<std::string> shown = Dispatch(hex);
    std::string text = PlayTimeNoticeText(kind);
    // Kind 1 alone adds a time to its fixed text: 0300 is 3, shown as hours.
    if (kind == 1) text += S("3小時"_b5);
    if (text.empty()) {
      EXPECT_TRUE(shown.empty()) << int{kind};
    } else if (kind == 6) {
      EXPECT_EQ(shown, std::vector<std::string>{"box 2000 " + text});
    } else {
      EXPECT_EQ(shown, (std::vector<std::string>{"box 2000 " + text, "chat 0 10 " + text}))
          << int{kind};
    }
  }
  EXPECT_EQ(E().FatigueMode, 3);
  Dispatch("05 1B 05 04");
  EXPECT_EQ(E().FatigueMode, 3);
  // Kind 7 stores the place the player is heading for, so a target unlike the earlier one proves
  // that the point is renewed.
  player_.TargetX = 120;
  player_.TargetY = 80;
  Dispatch("05 1B 07");
  EXPECT_EQ(E().FatiguePoint, (std::array<int32_t, 2>{120, 80}));
  EXPECT_EQ(E().FatiguePointSet, 1);
}

TEST_F(PlayerStateMessagesTest, AreaEffectAsksToTeleportAndSendsItsRequest) {
  player_.SceneId = 10001;
  // 1 day, 1 hour, 1 minute, with the sound.
  EXPECT_EQ(Dispatch("17 6A 01 01 DD05 01"),
            (std::vector<std::string>{"ask 10 item34181" + S("有效時間為：1天1時1分"_b5) + "\r" +
                                          S("是否要傳送到中央島?"_b5),
                                      "sound sound\\wav0152.wav"}));
  EXPECT_EQ(E().TimedState, 1);
  // Calling an empty std::function throws, so the test stops here if no question came.
  ASSERT_TRUE(ok_);
  ok_();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], HexBytes("176F02"));
  // In a fight only the notice shows; in a home the teleport is refused.
  player_.InFight = 1;
  EXPECT_EQ(Dispatch("17 6A 01 01 3C00 00"),
            std::vector<std::string>{"box 3000 item34181" + S("有效時間為：1時"_b5)});
  player_.InFight = 0;
  player_.SceneId = 63501;
  shown_.clear();
  TeleportToCentralIsland();
  EXPECT_EQ(shown_, std::vector<std::string>{"box 2000 " + S("所在場景無法使用該功能"_b5)});
  // The scene is still the one refused above, yet now the stall text appears, so the stall is
  // checked before the scene. Neither refusal sends anything: sent_ still has the one request.
  FigureNeighbours.Stalling = [] { return true; };
  shown_.clear();
  TeleportToCentralIsland();
  EXPECT_EQ(shown_, std::vector<std::string>{"box 2000 " + S("擺攤中,取消操作"_b5)});
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_EQ(Dispatch("17 6A 02"),
            std::vector<std::string>{"box 2000 item34181" + S("有效時間已到，狀態解除"_b5)});
  EXPECT_EQ(E().TimedState, 0);
  EXPECT_EQ(Dispatch("17 6A 03"),
            std::vector<std::string>{"box 2000 " + S("已存在狀態，無法使用"_b5)});
}

TEST_F(PlayerStateMessagesTest, StrengtheningsByTheirGroups) {
  // ATK at level 2 (group 3), SPD at level 1 (group 7).
  player_.Effects.StrengthMask = 0x01000200;
  // The times follow as two-byte minutes, one for each group. The first, 1501, belongs to ATK; SPD
  // has 0 and so shows its name with nothing behind the colon. Both stand in one box, parted by a
  // carriage return.
  EXPECT_EQ(Dispatch("17 77 01 DD05 0000 0000 0000 0000"),
            (std::vector<std::string>{"box 2000 " + S("強化"_b5) + "ATK+2: 1" + S("天"_b5) + "1" +
                                      S("小時"_b5) + "1" + S("分"_b5) + "\r" + S("強化"_b5) +
                                      "SPD+1: "}));
  // A lower mask tells each strengthening that changed.
  EXPECT_EQ(Dispatch("17 77 02 00000000 01"),
            (std::vector<std::string>{"box 2000 " + S("強化"_b5) + "ATK " + S("時效已過"_b5),
                                      "box 2000 " + S("強化"_b5) + "SPD " + S("時效已過"_b5),
                                      "sound sound\\wav0152.wav"}));
  EXPECT_EQ(E().StrengthMask, 0u);
  // Here the mask grows from 0 to 0x300: it is stored, but new strengthenings are not told.
  EXPECT_EQ(Dispatch("17 77 02 00030000 00"), std::vector<std::string>{});
  EXPECT_EQ(E().StrengthMask, 0x300u);
}

// 23/163, 23/206 and the recommendation and busy notices of 35/7, 35/9 and 35/10; a code
// without a text shows nothing, a cut message nothing at all.
TEST_F(PlayerStateMessagesTest, ItemAndAccountNotices) {
  const std::string raised = "sound sound\\wav0152.wav";
  // The reward adds two amounts, 100 + 10 being 110. Two times 2147483647 must show as 4294967294,
  // so here the sum goes past the signed 32-bit range instead of being held as the point balance
  // is.
  const struct {
    const char* hex;
    std::vector<std::string> shown;
  } cases[] = {
      {"17 A3", {"box 1000 " + S("遊樂場入場卷使用中"_b5)}},
      {"17 CE 00", {"box 1000 " + S("力量上升 1"_b5), raised}},
      {"17 CE 04", {"box 1000 " + S("敏捷上升 1"_b5), raised}},
      {"17 CE 05", {"box 1500 " + S("寵物強化已達上限"_b5)}},
      {"17 CE 06", {}},
      {"17 CE", {}},
      {"23 07 01", {"chat 500 0 " + S("推薦成功!"_b5)}},
      {"23 07 02", {"chat 500 0 " + S("推薦失敗! 請確定推薦人與被推薦人資格是否符合!"_b5)}},
      {"23 07 03", {}},
      {"23 09 64000000 0A000000 0000000000000000",
       {"box 10000 " + S("被推薦獲得點數"_b5) + "110\r"}},
      // Two large amounts add up without wrapping round.
      {"23 09 FFFFFF7F FFFFFF7F 0000000000000000",
       {"box 10000 " + S("被推薦獲得點數"_b5) + "4294967294\r"}},
      {"23 09 64000000 0A000000 00000000", {}},  // cut before the date
      {"23 0A 01", {"box 2000 " + S("伺服器忙碌中, 請稍候再試"_b5)}},
      {"23 0A 00", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Dispatch(c.hex), c.shown) << c.hex;
}

TEST_F(PlayerStateMessagesTest, ExtraSpaceAndOneLineNotices) {
  // The four-byte time counts hours: 1E000000 is 30, shown as one day and 6 hours. The byte before
  // it chooses the text, 7 for the listed places and 0 for the contract.
  EXPECT_EQ(Dispatch("17 88 05 07 1E000000"),
            std::vector<std::string>{"chat 0 0 " +
                                     S("額外空間: (帳蓬,旅店,倉儲員) 已開啟, 有效時間:1天6時"_b5)});
  EXPECT_TRUE(E().ExtraSpaceOn);
  EXPECT_EQ(Dispatch("17 88 05 00 00000000"),
            std::vector<std::string>{"chat 0 0 " + S("提高空間契約使用時效, 有效時間:1小時內"_b5)});
  Dispatch("17 88 06");
  EXPECT_FALSE(E().ExtraSpaceOn);
  Dispatch("17 88 01");
  EXPECT_TRUE(E().TentSpaceOn);
  // F4010000 is 500, the player's own id, so the line starts with his name; the amount is 10.
  EXPECT_EQ(Dispatch("17 87 F4010000 00 0A000000"),
            std::vector<std::string>{"box 3000 Ann" + S("增加經驗值"_b5) + "10"});
  EXPECT_EQ(Dispatch("17 87 F4010000 05 0A000000"), std::vector<std::string>{});  // no slot 5
  EXPECT_EQ(Dispatch("17 8D"), std::vector<std::string>{"box 2000 " + S("此遊戲已關閉"_b5)});
  EXPECT_EQ(
      Dispatch("17 CB 01"),
      std::vector<std::string>{"chat 0 0 " + S("今天是您的生日，新星砂秘域祝您生日快樂!"_b5)});
  Dispatch("17 DD 2A");
  EXPECT_EQ(E().ServerMarkByte, 0x2A);
  // The item id has its low byte first: 3930 is hexadecimal 3039, which is 12345, and the last
  // byte is the level reached.
  EXPECT_EQ(Dispatch("05 19 08 3930 05"),
            std::vector<std::string>{"box 2000 item12345" + S("強化到"_b5) + "+5"});
  EXPECT_EQ(Dispatch("05 16 07"),
            (std::vector<std::string>{"sound sound\\9911.wav",
                                      "speaker 3000 " + S("呼，輕鬆了許多!"_b5)}));
  Dispatch("05 15 02");
  EXPECT_FALSE(E().Flag5_21);
  Dispatch("05 15 01");
  EXPECT_TRUE(E().Flag5_21);
  // The flag is on when this arrives, so the check shows that 0 neither sets nor clears it, unlike
  // 1 and 2.
  Dispatch("05 15 00");
  EXPECT_TRUE(E().Flag5_21);
}

TEST_F(PlayerStateMessagesTest, RecoveryLinesForSelfAndOther) {
  CreateHumManage();
  // The healer is looked up among the figures of the scene, so one with id 77 has to be there
  // before the second message, where 4D000000 is 77.
  TPlayers& other = g_HumManage->FigureInSlot(1);
  other.Id = 77;
  other.Name = "Bob";
  // The message holds the healer, the healed, four bytes of HP and two of SP. An amount of 0 is
  // left out, so here just HP 30 is told, and since both ids are the player's the line has one
  // name.
  EXPECT_EQ(Dispatch("17 25 F4010000 F4010000 1E000000 0000"),
            std::vector<std::string>{"chat 500 0 Ann" + S("回復HP:"_b5) + "30"});
  EXPECT_EQ(
      Dispatch("17 25 4D000000 F4010000 00000000 0500"),
      std::vector<std::string>{"chat 500 0 Bob" + S("幫"_b5) + "Ann" + S("回復SP:"_b5) + "5"});
  // Someone outside the scene heals nobody the player sees.
  EXPECT_EQ(Dispatch("17 25 09000000 F4010000 1E000000 0500"), std::vector<std::string>{});
  FreeHumManage();
}

TEST_F(PlayerStateMessagesTest, ChatBanListsChannelsOneToSeven) {
  // Channel 7 is set beforehand to show that a ban writes the whole list anew: it ends as 0.
  player_.ChatBans[7] = 1;
  // Hexadecimal 85 has bits 0, 2 and 7. Bits 0 and 2 are stored and named in the text, while bit 7
  // is beyond the seven channels and is passed over. The first number chooses between system and
  // GM in the text.
  RevChatBan(1, 0x85, 10);
  EXPECT_EQ(shown_, std::vector<std::string>{"chat 0 0 " +
                                             S("洗頻,系統禁言10分鐘 (禁言頻道:全頻,密頻)"_b5)});
  EXPECT_EQ(player_.ChatBans, (std::array<uint8_t, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
  shown_.clear();
  // Hexadecimal 40 is bit 6, the last of the seven channels.
  RevChatBan(2, 0x40, 5);
  EXPECT_EQ(shown_,
            std::vector<std::string>{"chat 0 0 " + S("洗頻,GM禁言5分鐘 (禁言頻道:GM頻)"_b5)});
  EXPECT_EQ(player_.ChatBans[6], 1);
}

}  // namespace

}  // namespace player_effects_test
