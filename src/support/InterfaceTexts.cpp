#include "support/InterfaceTexts.h"

#include <iterator>

constinit const std::string_view CareerNames[8] = {
    "",
    "\xB1\xFE\xA4\xE2" /* 殺手 */,
    "\xAAZ\xA4h" /* 武士 */,
    "\xC3M\xA4h" /* 騎士 */,
    "\xB4\xBC\xAA\xCC" /* 智者 */,
    "\xAA\xAA\xAEv" /* 牧師 */,
    "\xA5\xFD\xAA\xBE" /* 先知 */,
    "\xB5L" /* 無 */,
};

constinit const std::string_view CreationStyleHints[4] = {
    "\xA5H\xA6h\xC5\xE9\xA7\xF0\xC0\xBB\xAC\xB0\xA5"
    "D\xA1"
    "A\xA8\xC3\xA6\xB3\xC2Z\xB6\xC3\xAFS\xA7\xDE\xAC\xB0\xBB\xB2" /* 以多體攻擊為主，並有擾亂特技為輔
                                                                   */
    ,
    "\xAE\xB3\xA4\xE2\xAA\xBA\xACO\xA6^\xB4_\xBBP\xBB\xB2\xA7U\xAFS\xA7\xDE" /* 拿手的是回復與輔助特技
                                                                              */
    ,
    "\xAF}\xC3"
    "a\xA4O\xB1j\xA4j\xAA\xBA\xA7\xF0\xC0\xBB\xAFS\xA7\xDE" /* 破壞力強大的攻擊特技 */,
    "\xBE\xD6\xA6\xB3\xA6h\xA4\xB8\xA4\xC6\xAA\xBA\xAA\xAC\xBA"
    "A\xA7\xF0\xC0\xBB\xAFS\xA7\xDE" /* 擁有多元化的狀態攻擊特技 */,
};

constinit const std::string_view SkillKindNames[19] = {
    "",
    "\xA7\xF0\xC0\xBB" /* 攻擊 */,
    "\xA7\xF0\xC0\xBB" /* 攻擊 */,
    "\xA7\xF0\xC0\xBB" /* 攻擊 */,
    "\xB1j\xA4\xC6\xBB\xB2\xA7U" /* 強化輔助 */,
    "\xA6^\xB4_" /* 回復 */,
    "\xA6^\xC5]" /* 回魔 */,
    "\xAAv\xC0\xF8" /* 治療 */,
    "\xB4_\xAC\xA1" /* 復活 */,
    "\xA4\xC0\xA8\xAD" /* 分身 */,
    "\xA8\xBE\xBFm" /* 防禦 */,
    "\xAE\xB7\xA7\xEC" /* 捕抓 */,
    "\xB0k\xB6]" /* 逃跑 */,
    "\xA8\xCF\xA5\xCE\xAA\xAB\xAB~" /* 使用物品 */,
    "\xA6^\xB4_HP\xA5H\xA4\xCESP" /* 回復HP以及SP */,
    "\xAE\xF8\xAEz" /* 消弱 */,
    "\xB9\xEF\xBC\xC4\xAE\xF8\xB0\xA3" /* 對敵消除 */,
    "\xAFS\xAE\xED" /* 特殊 */,
    "\xAAv\xC0\xF8\xA6^\xB4_" /* 治療回復 */,
};

constinit const std::string_view SkillTargetNames[8] = {
    "\xA4@\xA4H" /* 一人 */, "\xA6h\xA4H" /* 多人 */,       "\xA6h\xA4H" /* 多人 */,
    "\xA6h\xA4H" /* 多人 */, "\xA6h\xA4H" /* 多人 */,       "\xA6h\xA4H" /* 多人 */,
    "\xA6h\xA4H" /* 多人 */, "\xA5\xFE\xC5\xE9" /* 全體 */,
};

constinit const std::string_view EquipStatHints[17] = {
    "\xB5\xA5\xAF\xC5" /* 等級 */,
    "\xC0Y\xB3\xA1" /* 頭部 */,
    "\xA8\xAD\xC5\xE9" /* 身體 */,
    "\xAAZ\xBE\xB9" /* 武器 */,
    "\xB5\xC3\xB3\xA1" /* 腕部 */,
    "\xB8}" /* 腳 */,
    "\xAFS\xAE\xED\xAA\xAB\xAB~" /* 特殊物品 */,
    "\xA4O\xB6q" /* 力量 */,
    "\xC5\xE9\xBD\xE8" /* 體質 */,
    "\xB4\xBC\xA4O" /* 智力 */,
    "\xB4\xBC\xBCz" /* 智慧 */,
    "\xB1\xD3\xB1\xB6" /* 敏捷 */,
    "\xA7\xF0\xC0\xBB\xA4O" /* 攻擊力 */,
    "\xA8\xBE\xBFm\xA4O" /* 防禦力 */,
    "\xC5]\xAAk\xA7\xF0\xC0\xBB\xA4O" /* 魔法攻擊力 */,
    "\xC5]\xAAk\xA8\xBE\xBFm\xA4O" /* 魔法防禦力 */,
    "\xC6"
    "F\xA5\xA9" /* 靈巧 */,
};

constinit const std::string_view FriendListHints[2] = {
    "\xA5\xCD\xA9R\xA4O" /* 生命力 */,
    "\xB5\xA5\xAF\xC5" /* 等級 */,
};

constinit const std::string_view OptionHelpTexts[15] =
    {
        "\xC3\xF6\xB3\xAC\xAB\xE1\xB5L\xAAk\xB1\xB5\xA8\xFC PK \xA4]\xB5L\xAAk PK "
        "\xA8\xE4\xA5L\xAA\xB1\xAE"
        "a" /* 關閉後無法接受 PK 也無法 PK 其他玩家 */,
        "\xC3\xF6\xB3\xAC\xAB\xE1\xA4\xA3\xB1\xB5\xA8\xFC\xA8\xE4\xA5L\xAA\xB1\xAE"
        "a\xAA\xBA\xB0\xD1\xBE\xD4" /* 關閉後不接受其他玩家的參戰 */,
        "\xC3\xF6\xB3\xAC\xA9\xCE\xB6}\xB1\xD2\xA6U\xBA\xD8\xC0W\xB9"
        "D\xA5\x5C\xAF\xE0" /* 關閉或開啟各種頻道功能 */,
        "\xC5\xE3\xA5\xDC\xA4H\xAA\xAB\xC0Y\xA4W\xAA\xBA\xA6W\xA6r\xA6@"
        "\xA6\xB3\xA4\xAD\xBA\xD8\xA4\xA3\xA6P\xAA\xBA\xC5\xE3\xA5\xDC\xA4\xE8\xA6\xA1" /* 顯示人物頭上的名字共有五種不同的顯示方式
                                                                                         */
        ,
        "\xC5\xE3\xA5\xDC\xC3"
        "d\xAA\xAB\xA5H\xA4\xCE\xC3"
        "d\xAA\xAB\xAA\xBA\xB8\xEA\xB0T\xA6@"
        "\xA6\xB3\xA4\xAD\xBA\xD8\xC5\xE3\xA5\xDC\xA4\xE8\xA6\xA1" /* 顯示寵物以及寵物的資訊共有五種顯示方式
                                                                    */
        ,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xB2\xE1\xA4\xD1\xA4\xE5\xA6r\xAA\xBA\xC3"
        "C\xA6\xE2" /* 可以變換聊天文字的顏色 */,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xB1K\xC0W\xA4\xE5\xA6r\xAA\xBA\xC3"
        "C\xA6\xE2" /* 可以變換密頻文字的顏色 */,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xB6\xA4\xA5\xEE\xC0W\xB9"
        "D\xA4\xE5\xA6r\xAA\xBA\xC3"
        "C\xA6\xE2" /* 可以變換隊伍頻道文字的顏色 */,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xB2\xD5\xC2\xB4\xB9\xCE\xC0W\xB9"
        "D\xA4\xE5\xA6r\xAA\xBA\xC3"
        "C\xA6\xE2" /* 可以變換組織團頻道文字的顏色 */,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xB7\xF9\xC0W\xA4\xE5\xA6r\xAA\xBA\xC3"
        "C\xA6\xE2" /* 可以變換盟頻文字的顏色 */,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xA5\xFE\xC0W\xA4\xE5\xA6r\xAA\xBA\xC3"
        "C\xA6\xE2" /* 可以變換全頻文字的顏色 */,
        "\xA5i\xA5H\xC5\xDC\xB4\xAB\xB2\xE1\xA4\xD1\xB5\xF8\xB5\xA1\xAA\xBA\xA9\xB3\xA6\xE2" /* 可以變換聊天視窗的底色
                                                                                              */
        ,
        "\xA5i\xA5H\xBD\xD5\xBE\xE3\xAD\xB5\xBC\xD6\xAD\xB5\xB6q\xA9\xCE\xC3\xF6\xB3\xAC\xAD\xB5"
        "\xBC\xD6" /* 可以調整音樂音量或關閉音樂 */,
        "\xA5i\xA5H\xBD\xD5\xBE\xE3\xAD\xB5\xAE\xC4\xAD\xB5\xB6q\xA9\xCE\xC3\xF6\xB3\xAC\xAD\xB5"
        "\xAE\xC4" /* 可以調整音效音量或關閉音效 */,
        "\xA5i\xA4\xC1\xB4\xAB\xAD\xB5\xBC\xD6\xBC\xB7\xA9\xF1\xBC\xD2\xA6\xA1" /* 可切換音樂撥放模式
                                                                                 */
        ,
};

constinit const std::string_view ServerLoadNames[4] = {
    "\xA5\xBC\xB3s\xBDu" /* 未連線 */,
    "\xA8}\xA6n" /* 良好 */,
    "\xBC\xF6\xBEx" /* 熱鬧 */,
    "\xBE\xD6\xC0\xBD" /* 擁擠 */,
};

constinit const std::string_view ResourceNames[5] = {
    "\xAA\xF7" /* 金 */, "\xC2\xB3" /* 糧 */, "\xC4q" /* 礦 */,
    "\xA4\xEC" /* 木 */, "\xA5\xAC" /* 布 */,
};

constinit const std::string_view PresenceStateNames[4] = {
    "\xA6"
    "b\xBDu" /* 在線 */,
    "\xA6"
    "b\xBDu" /* 在線 */,
    "\xC2\xF7\xB6}" /* 離開 */,
    "\xA6\xA3\xB8L" /* 忙碌 */,
};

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

std::int32_t ArmyUnitCost(int kind, int resource) {
  // Both bounds matter: a resource past 4 would otherwise read the next kind's costs.
  if (kind < 1 || kind > ArmyUnitKindCount || resource < 0 || resource >= ArmyResourceCount)
    return 0;
  return ArmyUnitCosts[(kind - 1) * ArmyResourceCount + resource];
}

int ArmyDonationKind(std::int32_t itemId) {
  for (std::size_t j = 0; j < std::size(ArmyDonationItems); ++j)
    if (ArmyDonationItems[j] == itemId) return static_cast<int>(j) + 5;
  return 0;
}
