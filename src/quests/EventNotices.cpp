/*
 * Turns the server's messages on major 20 into notices, chat lines, sounds and changes of the
 * player's state. InstallEventNotices registers one handler per sub-code; a message is decoded
 * into a small field struct, the `before` hook runs, and then the handler acts on the fields. Many
 * sub-codes need no more than a text, which ShowListed looks up in kAnnouncements by sub-code and
 * k and Show sends to the notice box or the chat window. The others build their line from the
 * message, write fields of g_Player or EventManage, or call out through EventNeighbours. Nothing
 * is kept here between messages, and the global objects are tested for null before they are used.
 */
#include "quests/EventNotices.h"

#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kMajor = 20;
constexpr uint32_t kChat = 0;
// Compared in Arena with the Id of the triggering figure, whereas the 3, 4, 5 and 14 beside it are
// compared with the trigger's index.
constexpr uint16_t kArenaNpc = 15162;
constexpr uint16_t kArenaZone = 8;
constexpr uint16_t kTalkOfSub53 = 31519;
constexpr const char* kEventNoticesGainSound = "sound\\wav0152.wav";

// Find returns the first row whose Sub and K both match, so a second row with the same pair would
// never be shown. Rows (47, 0), (54, 1) and (54, 2) must stay: the handlers of 47 and 54
// dereference them without a null test. Rows of messages without a k byte carry K 0, because those
// handlers look them up with 0.
constexpr TAnnouncement kAnnouncements[] = {
    {18, 0, "我暫時想不到問題問你了, 2個小時後再來找我吧!"_b5, 2000},
    {20, 0, "每週日/週三/週五晚間7:00至9:00舉辦比武擂台哦!"_b5, 2000},
    {20, 3, "每週三晚間7:00至9:00進行亂鬥擂台賽哦!"_b5, 2000},
    {20, 4, "每週日晚間7:00至9:00進行團P擂台賽哦!"_b5, 2000},
    {20, 5, "每週五晚間7:00至9:00進行挑戰擂台賽哦!"_b5, 2000},
    {20, 14, "週五挑戰擂台賽結束後才可以兌換獎品喔!!"_b5, 2000},
    {21, 0, "每週日晚間7:00至9:00進行團P擂台賽哦!"_b5, 2000},
    {24, 0, "這隻巴豆妖已經尋獲了"_b5, 2000},
    {25, 0, "每週五晚間8:00至10:00進行尋找惡魔巴豆妖的活動"_b5, 2000},
    {27, 0, "你已經得名了,不要再捉我了!"_b5, 2000},
    {28, 0, "各位親愛的玩家,尋找惡魔巴豆妖的活動已經結束了!"_b5, kChat},
    {29, 0, "各位親愛的玩家,尋找惡魔巴豆妖的活動已經開始囉!"_b5, kChat},
    {30, 0, "12月24日至27日聖誕節活動期間才能進入"_b5, 2000},
    {32, 0, "此擂臺賽開放期間才能進行撮合比武哦!"_b5, 2000},
    {35, 0, "2月5日19點至7日19點元宵節活動期間才能進入"_b5, 2000},
    {36, 1,
     "各位親愛的玩家,冀州的渤海廢墟於元宵節首度開放,到底有什麼新奇的怪和秘寶呢?快去一探究竟吧!"_b5,
     kChat},
    {36, 2, "各位親愛的玩家,一年一度的元宵節活動即將結束,大家相約明年再見囉!"_b5, kChat},
    {37, 0, "2月13日19點至14日24點進行情人節送花活動"_b5, 2000},
    {38, 1, "各位親愛的玩家，七夕活動已經開始了，請踴躍參與唷！"_b5, kChat},
    {38, 2, "各位親愛的玩家，七夕活動已經結束囉，感謝各位玩家踴躍的參與。"_b5, kChat},
    {38, 3, "各位親愛的玩家，七夕活動剩下一個小時就結束囉！還沒收齊的玩家們趕快努力加油唷。"_b5,
     kChat},
    {39, 0, "比賽還沒開始喔!"_b5, 2000},
    {40, 1, "擂台賽已經開始了!"_b5, kChat},
    {40, 2, "擂台賽已經結束了!"_b5, kChat},
    {41, 1, "今天的試煉已經結束囉!"_b5, 2000},
    {41, 2, "搶救江東二喬活動已經開始了喔，請各位玩家趕快動身前往鄴城銅雀台展開救援行動吧!"_b5,
     kChat},
    {41, 3, "搶救江東二喬活動已經結束囉，歡迎下次再來挑戰。"_b5, kChat},
    {43, 0, "感謝您的支持, 贊助盃比賽的報名已於7月17日截止"_b5, 2000},
    {45, 0, "畢業闖關任務的報名時間為: \r12月4日0:00至12月5日22:00"_b5, 5000},
    {47, 0, "沒有適當的交通工具"_b5, 2000},
    {47, 1, "沒有海上或空中交通工具"_b5, 2000},
    {47, 2, "沒有水中交通工具"_b5, 2000},
    {47, 3, "沒有太空交通工具"_b5, 2000},
    {47, 4, "變身不能搭乘交通工具"_b5, 2000},
    {49, 0, "畢業闖關任務的活動時間為: \r12月4日19:00至12月4日22:00\r12月5日19:00至12月5日22:00"_b5,
     5000},
    {50, 0, "您或隊員尚未報名"_b5, 3000},
    {51, 0, "您或隊員身上空間不夠領取獎品, 無法完成報名"_b5, 3000},
    {52, 0, "您或隊員身上空間不夠領取獎品"_b5, 3000},
    {54, 1,
     "期間內打星砂世界中10級以上(含)的怪物，就有機會可以獲得「活力彩蛋」、「魔力彩蛋」及「強力彩蛋」！"_b5,
     kChat},
    {54, 2, "打怪掉寶特別活動結束了，謝謝各位玩家的參與！"_b5, kChat},
    {55, 1,
     "勇闖20/25關活動已經開始囉, 讓我們來驗收這段時間努力的成果吧, 在威靈村國會大樓四樓, 點選闖關報名員即可進行活動"_b5,
     kChat},
    {55, 2, "勇闖20/25關活動已經結束囉, 歡迎下次再來挑戰, 感謝各位玩家的熱情支持參與"_b5, kChat},
    {55, 3, "勇闖20/25關活動時間為: \r每週五晚間7:00至10:00"_b5, 4000},
    {56, 1,
     "奪寶大作戰活動已經開始囉，讓我們來體驗尋寶的樂趣吧，請10級以上玩家踴躍前往威靈村國會大樓四樓，點選活動報名員參加活動"_b5,
     kChat},
    {56, 2, "奪寶大作戰活動已經結束囉，歡迎下次再來挑戰，感謝各位玩家的熱情支持參與"_b5, kChat},
    {56, 3, "奪寶大作戰活動時間為\r每週一晚間7:00至9:00"_b5, 4000},
    {56, 4, "本週奪寶活動暫停一次"_b5, 4000},
    {56, 5, "親愛的玩家們，奪寶大作戰活動加碼已經開始，請各位玩家千萬不要錯過了喔！"_b5, kChat},
    {56, 6, "奪寶大作戰活動結束了，謝謝各位玩家的熱情參與！！"_b5, kChat},
    {57, 1, "各位親愛的玩家，跨年經驗加倍活動已經開始嘍！請各位玩家千萬不要錯過了！"_b5, kChat},
    {57, 2, "跨年經驗加倍活動結束囉，祝福各位玩家2017年快樂！"_b5, kChat},
    {57, 3, "跨年倒數活動還有3分鐘，歡迎各位玩家踴躍參加！"_b5, kChat},
    {57, 4, "跨年倒數活動還有1分鐘，準備好要開始倒數了嗎？"_b5, kChat},
    {57, 5, "最後10秒！讓我們大家一起來倒數，迎接2018年的來臨吧！"_b5, kChat},
    {58, 4, "本功能目前不開放"_b5, 4000},
    {60, 1, "週日黃金十二宮活動開始了，歡迎各位玩家踴躍參與！"_b5, kChat},
    {60, 2, "週日黃金十二宮活動結束囉，歡迎下次再來挑戰，感謝各位玩家的熱情支持參與！"_b5, kChat},
    {60, 3, "週日黃金十二宮活動為: \r每週日12:00至24:00"_b5, 3000},
    {60, 4, "週日黃金十二宮活動已結束囉\r你尚有最後獎勵未領取"_b5, 3000},
    {63, 1, "恭喜獲得額外活動獎勵"_b5, 3000},
    {63, 2, "身上空間不足，請於下次維護前清出空間，以便補發額外活動獎勵"_b5, 3000},
    {64, 1, "恭喜獲得等級提升獎勵"_b5, 3000},
    {64, 2, "身上空間不足，請於下次維護前清出空間，以便補發等級提升獎勵"_b5, 3000},
    {65, 1, "浮城島挑戰宙斯活動開始了，歡迎各位玩家踴躍參與！"_b5, 3000},
    {65, 2, "浮城島挑戰宙斯活動結束囉，歡迎下次再來挑戰，感謝各位玩家的熱情支持參與！"_b5, 3000},
};

// Returns null for a pair that has no row; the pointer is into the static table and stays valid
// for good.
const TAnnouncement* Find(uint8_t sub, uint8_t k) {
  for (const TAnnouncement& a : kAnnouncements) {
    if (a.Sub == sub && a.K == k) return &a;
  }
  return nullptr;
}

// Yields 0 while there is no player, so a chat line can still be added before one exists.
int32_t OwnId() {
  return g_Player ? g_Player->Id : 0;
}

// The default speaker is worked out anew at each call, so it follows a change of player.
void Chat(const std::string& text, int32_t speaker = OwnId()) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, 0, 255);
}

void Show(const TAnnouncement& a, int32_t speaker = OwnId()) {
  if (a.Ms == kChat) {
    Chat(std::string(a.Text), speaker);
  } else {
    SystemNotice(std::string(a.Text), a.Ms);
  }
}

// Shows the text of (sub, k) when the table holds one.
void ShowListed(uint8_t sub, uint8_t k) {
  // A pair without a row is passed over in silence: sub-code 36 with k 3, say, shows nothing.
  if (const TAnnouncement* a = Find(sub, k)) Show(*a);
}

struct TWordField {
  uint16_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadWord(); }
};

// 26: rank (1), player id (2), name with its length (6).
struct TRankFields {
  uint8_t Rank = 0;
  int32_t Id = 0;
  std::string_view Name;
  void Read(TMessageView& m) {
    // The reads must stay in the order of the message, since each one starts where the one before
    // it ended.
    Rank = m.ReadByte();
    Id = m.ReadLong();
    // The view owns no text; the handler copies it into a std::string while the message is being
    // handled.
    Name = m.ReadString();
  }
};

// 34: two words (1, 3).
struct TRegionFields {
  uint16_t A = 0;
  uint16_t B = 0;
  void Read(TMessageView& m) {
    A = m.ReadWord();
    B = m.ReadWord();
  }
};

// 44: human id (1), k (5).
struct TWaitMarkFields {
  int32_t Id = 0;
  uint8_t K = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    K = m.ReadByte();
  }
};

// 55: k (1), for k 4 and 5 the names to the end.
struct TNamesFields {
  uint8_t K = 0;
  std::string_view Names;
  void Read(TMessageView& m) {
    K = m.ReadByte();
    Names = m.ReadRest();
  }
};

// 58: k (1), and the whole message for the pet's refusal.
struct TPointsShopFields {
  uint8_t K = 0;
  std::string_view Whole;
  void Read(TMessageView& m) {
    K = m.ReadByte();
    Whole = m.bytes();
  }
};

// Picks the arena text by what the player last triggered, and the first match wins: the arena NPC
// by its Id, then trigger index 3, 4, 5 or 14, which doubles as the k of its row, then the arena
// zone. With index 4 and another NPC's Id the row (20, 4) is shown; when nothing matches, nothing
// is shown.
void Arena() {
  if (!EventManage) return;
  const TEventManage& m = *EventManage;
  const TMapNpc* trigger = MapNpc(m.NpcTrigger.Index);
  if (trigger && trigger->Id == kArenaNpc) {
    ShowListed(20, 0);
  } else if (m.NpcTrigger.Index == 3 || m.NpcTrigger.Index == 4 || m.NpcTrigger.Index == 5 ||
             m.NpcTrigger.Index == 14) {
    ShowListed(20, static_cast<uint8_t>(m.NpcTrigger.Index));
  } else if (m.ZoneTrigger.Index == kArenaZone) {
    ShowListed(20, 0);
  }
}

// Two independent effects hang on k. 1 and 5 show the opening text, 2 and 6 the closing one; 1 to
// 4 also set the player's switch. So k 3 turns the switch on without a text, while k 6 shows the
// closing text and returns before the switch is touched.
void EggEvent(uint8_t k) {
  if (k == 1 || k == 5) Show(*Find(54, 1), 0);
  if (k == 2 || k == 6) Show(*Find(54, 2), 0);
  if (k < 1 || k > 4 || !g_Player) return;
  // The conditional binds last: k 1 and 3 give 1, and the remaining 2 and 4 give 0.
  g_Player->DropEventOn = k == 1 || k == 3 ? 1 : 0;
  PlaySceneMusic();
}

// The own player is matched by Id before the list of humans is searched. An index of 0 means not
// found, and so does a missing manager. The result is a plain pointer that g_Humans or the global
// player still owns, so it must not be deleted.
THuman* HumanOfId(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player;
  const int index = g_HumManage ? g_HumManage->IndexOfId(id) : 0;
  return index > 0 ? g_Humans[static_cast<size_t>(index)].get() : nullptr;
}

void PointsShop(const TPointsShopFields& f) {
  switch (f.K) {
    case 1:
      if (g_Player) g_Player->PointsShopBusy = 1;
      break;
    case 2:
      if (g_Player) g_Player->PointsShopBusy = 0;
      // Tick in the event manager sends no request for a next step while AwaitingReply is set, so
      // leaving the shop has to clear it for a waiting event to go on.
      if (EventManage) EventManage->AwaitingReply = 0;
      break;
    case 3:
      Call(EventNeighbours.AskPlayerLevelUp);
      break;
    case 4:
      ShowListed(58, 4);
      break;
    case 5:
      Call(EventNeighbours.AskPetLevelUp);
      break;
    case 6:
      Call(EventNeighbours.ShowPetLevelRefusal, f.Whole);
      break;
    default:
      break;
  }
}

}  // namespace

std::span<const TAnnouncement> Announcements() {
  return kAnnouncements;
}

// `before` is called without a null test, so a real function must be passed. The handlers hold it
// by value because they outlive this call; `connect` is held by reference only in the two helpers,
// which end with it.
void InstallEventNotices(TFConnect& connect, void (*before)()) {
  const auto plain = [&connect, before](uint8_t sub, auto apply) {
    connect.RegisterHandler(
        kMajor, sub, Decoded<TNoFields>([before, apply](const TMessageContext&, const TNoFields&) {
          before();
          apply();
        }));
  };
  // Like the helper above, but for messages with one byte after the sub-code, which is handed to
  // `apply`.
  const auto withK = [&connect, before](uint8_t sub, auto apply) {
    connect.RegisterHandler(
        kMajor, sub,
        Decoded<TByteField>([before, apply](const TMessageContext&, const TByteField& f) {
          before();
          apply(f.Value);
        }));
  };
  // Their messages carry no k, so the row is looked up with 0. Sub-code 20 is left out because
  // Arena has to choose its row.
  for (const uint8_t sub :
       {18, 21, 24, 25, 27, 28, 29, 30, 32, 35, 37, 39, 43, 45, 49, 50, 51, 52}) {
    plain(sub, [sub] { ShowListed(sub, 0); });
  }
  // Here k comes from the server, and a value without a row shows nothing.
  for (const uint8_t sub : {36, 38, 40, 41, 56, 60, 63, 64, 65}) {
    withK(sub, [sub](uint8_t k) { ShowListed(sub, k); });
  }
  plain(20, Arena);
  connect.RegisterHandler(
      kMajor, 19, Decoded<TWordField>([before](const TMessageContext&, const TWordField& f) {
        before();
        PlaySoundFile(kEventNoticesGainSound);
        SystemNotice("儲值成功"_b5 + std::to_string(f.Value) + "點"_b5, 2000);
      }));
  withK(22, [](uint8_t n) {
    PlaySoundFile(kEventNoticesGainSound);
    SystemNotice("獲得能力點數"_b5 + std::to_string(n) + "點"_b5, 2000);
  });
  withK(23, [](uint8_t n) {
    PlaySoundFile(kEventNoticesGainSound);
    SystemNotice("獲得特技點數"_b5 + std::to_string(n) + "點"_b5, 2000);
  });
  // The chat line appears whoever won; the notice that follows is added when the Id in the message
  // is the own player's.
  connect.RegisterHandler(
      kMajor, 26, Decoded<TRankFields>([before](const TMessageContext&, const TRankFields& f) {
        before();
        const std::string rank = std::to_string(f.Rank);
        Chat("恭喜!! 尋找惡魔巴豆妖活動:第"_b5 + rank + "名"_b5 + std::string(f.Name));
        if (g_Player && f.Id == g_Player->Id)
          SystemNotice("恭喜您獲得第"_b5 + rank + "名"_b5, 2000);
      }));
  withK(31, [](uint8_t n) {
    std::string line = "尋找惡魔巴豆妖活動:"_b5;
    // Names each rank from 1 to n: n 3 lists ranks 1, 2 and 3 before the closing words. The
    // counter is an int because a uint8_t would wrap at 255 and never pass an n of 255.
    for (int i = 1; i <= n; ++i) line += "第"_b5 + std::to_string(i) + "名"_b5 + " ";
    Chat(line + "已經產生了!"_b5);
  });
  withK(33, [](uint8_t on) {
    if (g_Player) g_Player->NpcRuleFlag = on == 1 ? 1 : 0;
  });
  connect.RegisterHandler(
      kMajor, 34, Decoded<TRegionFields>([before](const TMessageContext&, const TRegionFields& f) {
        before();
        if (!g_Player) return;
        g_Player->ZoneSceneId = f.A;
        g_Player->ZoneSceneValue = f.B;
      }));
  connect.RegisterHandler(
      kMajor, 44,
      Decoded<TWaitMarkFields>([before](const TMessageContext&, const TWaitMarkFields& f) {
        before();
        THuman* human = HumanOfId(f.Id);
        if (human == nullptr || (f.K != 1 && f.K != 2)) return;
        // Waiting belongs to TBasePlayer, so a human of another type with this Id is left alone.
        auto* player = dynamic_cast<TBasePlayer*>(human);
        if (player == nullptr) return;
        if (f.K == 1) {
          player->StartWaiting();
        } else {
          player->StopWaiting();
        }
      }));
  // Unlike the other listed sub-codes, an unknown k is not silent here: it falls back to the
  // general text in row (47, 0).
  withK(47, [](uint8_t k) {
    const TAnnouncement* a = Find(47, k);
    Show(a ? *a : *Find(47, 0));
  });
  plain(48, [] { Call(EventNeighbours.EndFilm); });
  plain(53, [] {
    SystemNotice(FTalk && FTalk->IndexOfId(kTalkOfSub53) != 0 ? FTalk->TextOfId(kTalkOfSub53) : "",
                 5000);
  });
  withK(54, EggEvent);
  connect.RegisterHandler(
      kMajor, 55, Decoded<TNamesFields>([before](const TMessageContext&, const TNamesFields& f) {
        before();
        // k 4 and 5 carry player names and differ in the closing words alone; other values but 0
        // go to the table, which has rows for 1 to 3.
        if (f.K == 4 || f.K == 5) {
          Chat("恭喜"_b5 + std::string(f.Names) +
               (f.K == 4 ? "以上幾名玩家順利通過25關的測驗"_b5
                         : "以上幾名玩家順利通過20關的測驗"_b5));
        } else if (f.K != 0) {
          ShowListed(55, f.K);
        }
      }));
  withK(57, [](uint8_t k) {
    ShowListed(57, k);
    // k 5 announces the last ten seconds, so besides its text it starts the player's countdown at
    // 10 from the present clock time. The running flag is set last, after the start and the value
    // are in place.
    if (k != 5 || !g_Player) return;
    g_Player->CountdownStart = platform::GetClock().Now();
    g_Player->CountdownValue = 10;
    g_Player->CountdownRunning = 1;
  });
  connect.RegisterHandler(
      kMajor, 58,
      Decoded<TPointsShopFields>([before](const TMessageContext&, const TPointsShopFields& f) {
        before();
        PointsShop(f);
      }));
}
