/*
 * Supplies windows with fixed label texts, found by position, and works out army unit costs and
 * donation kinds from small number tables. The order of entries is their meaning, so inserting or
 * moving one changes what the index of each later entry shows. Both lookup functions return 0 for
 * input they do not know.
 */
#include "support/InterfaceTexts.h"

#include <iterator>

#include "support/big5_literal.h"

constinit const std::string_view CareerNames[8] = {
    "", "殺手"_b5, "武士"_b5, "騎士"_b5, "智者"_b5, "牧師"_b5, "先知"_b5, "無"_b5,
};

constinit const std::string_view CreationStyleHints[4] = {
    "以多體攻擊為主，並有擾亂特技為輔"_b5,
    "拿手的是回復與輔助特技"_b5,
    "破壞力強大的攻擊特技"_b5,
    "擁有多元化的狀態攻擊特技"_b5,
};

constinit const std::string_view SkillKindNames[19] = {
    "",        "攻擊"_b5,     "攻擊"_b5, "攻擊"_b5,     "強化輔助"_b5,
    "回復"_b5, "回魔"_b5,     "治療"_b5, "復活"_b5,     "分身"_b5,
    "防禦"_b5, "捕抓"_b5,     "逃跑"_b5, "使用物品"_b5, "回復HP以及SP"_b5,
    "消弱"_b5, "對敵消除"_b5, "特殊"_b5, "治療回復"_b5,
};

// A count of 1 reads entry 0, counts 2 to 7 share one text, and 8 reads the last entry.
constinit const std::string_view SkillTargetNames[8] = {
    "一人"_b5, "多人"_b5, "多人"_b5, "多人"_b5, "多人"_b5, "多人"_b5, "多人"_b5, "全體"_b5,
};

constinit const std::string_view EquipStatHints[17] = {
    "等級"_b5,     "頭部"_b5,   "身體"_b5,       "武器"_b5,       "腕部"_b5, "腳"_b5,
    "特殊物品"_b5, "力量"_b5,   "體質"_b5,       "智力"_b5,       "智慧"_b5, "敏捷"_b5,
    "攻擊力"_b5,   "防禦力"_b5, "魔法攻擊力"_b5, "魔法防禦力"_b5, "靈巧"_b5,
};

constinit const std::string_view FriendListHints[2] = {
    "生命力"_b5,
    "等級"_b5,
};

constinit const std::string_view OptionHelpTexts[15] = {
    "關閉後無法接受 PK 也無法 PK 其他玩家"_b5,
    "關閉後不接受其他玩家的參戰"_b5,
    "關閉或開啟各種頻道功能"_b5,
    "顯示人物頭上的名字共有五種不同的顯示方式"_b5,
    "顯示寵物以及寵物的資訊共有五種顯示方式"_b5,
    "可以變換聊天文字的顏色"_b5,
    "可以變換密頻文字的顏色"_b5,
    "可以變換隊伍頻道文字的顏色"_b5,
    "可以變換組織團頻道文字的顏色"_b5,
    "可以變換盟頻文字的顏色"_b5,
    "可以變換全頻文字的顏色"_b5,
    "可以變換聊天視窗的底色"_b5,
    "可以調整音樂音量或關閉音樂"_b5,
    "可以調整音效音量或關閉音效"_b5,
    "可切換音樂撥放模式"_b5,
};

constinit const std::string_view ServerLoadNames[4] = {
    "未連線"_b5,
    "良好"_b5,
    "熱鬧"_b5,
    "擁擠"_b5,
};

constinit const std::string_view ResourceNames[5] = {
    "金"_b5, "糧"_b5, "礦"_b5, "木"_b5, "布"_b5,
};

// Presence state s has its text at s + 1, so state 2 shows entry 3.
constinit const std::string_view PresenceStateNames[4] = {
    "在線"_b5,
    "在線"_b5,
    "離開"_b5,
    "忙碌"_b5,
};

// One flat array, five costs to a kind; a new resource column must be added to every row and to
// ResourceNames in the same place.
constinit const std::int32_t ArmyUnitCosts[ArmyUnitKindCount * ArmyResourceCount] = {
    30,   600,  0,    25,   25,    // kind 1
    100,  1000, 0,    50,   50,    // kind 2
    250,  1800, 100,  100,  100,   // kind 3
    650,  3500, 200,  100,  100,   // kind 4
    200,  0,    0,    500,  100,   // kind 5
    300,  0,    0,    1800, 0,     // kind 6
    500,  0,    0,    1300, 1000,  // kind 7
    400,  0,    1400, 800,  0,     // kind 8
    700,  0,    500,  1000, 1000,  // kind 9
    700,  0,    1400, 1000, 800,   // kind 10
    1200, 2400, 200,  1000, 400,   // kind 11
};

constinit const std::int32_t ArmyDonationItems[7] = {53005, 53006, 53007, 53008,
                                                     53009, 53010, 53011};

constinit const std::int32_t ArmyUnitNpcIds[ArmyUnitKindCount] = {};

constinit const std::int32_t ArmyFigureLooks[4] = {};

// A result of 0 can also be a real cost, as for kind 5 and resource 1, so it does not prove bad
// input.
std::int32_t ArmyUnitCost(int kind, int resource) {
  // Both bounds matter: a resource past 4 would otherwise read the next kind's costs.
  if (kind < 1 || kind > ArmyUnitKindCount || resource < 0 || resource >= ArmyResourceCount)
    return 0;
  // Kind 8 and resource 2 read entry 7 * 5 + 2 = 37, which is 1400.
  return ArmyUnitCosts[(kind - 1) * ArmyResourceCount + resource];
}

// The kind comes from the item's place in the list: 53007 is at entry 2 and gives 7. Found items
// give at least 5, so 0 clearly means no match.
int ArmyDonationKind(std::int32_t itemId) {
  for (std::size_t j = 0; j < std::size(ArmyDonationItems); ++j)
    if (ArmyDonationItems[j] == itemId) return static_cast<int>(j) + 5;
  return 0;
}
