/*
 * Holds the two constant lists that CheckNameWords searches in a proposed name; a hit in either
 * refuses it, apart from the game master's exemption for two entries of the second. The first list
 * is matched as raw bytes anywhere in the text, the second through NotContainsWord, which respects
 * the borders of double-byte characters. Compile-time checks keep both lists free of empty and
 * overlong entries, so a wrong edit stops the build instead of changing which names pass.
 */
#include "shell/DZ_CtrlWords.h"

#include "support/big5_literal.h"

namespace {

// N is the declared length of the list and Width the longest entry allowed, counted in bytes: a
// full-width letter takes two in Big5, a plain one takes one. Being constexpr, the check can run
// inside static_assert and costs nothing at run time.
template <size_t N, size_t Width>
constexpr bool AllFit(const std::string_view (&list)[N]) {
  // The empty test also catches a declared count that is larger than the list, because missing
  // initialisers become empty views. In ReservedWords such an entry would be fatal: searching for
  // an empty string succeeds at position 0, so every non-empty name would be refused.
  for (std::string_view entry : list) {
    if (entry.empty() || entry.size() > Width) return false;
  }
  return true;
}

}  // namespace

// Plain substrings: the two staff marks in every width and case, then an English swear word.
constexpr std::string_view ReservedWords[ReservedWordCount] = {
    "GM"_b5,   "Gm"_b5,   "GＭ"_b5,  "Gｍ"_b5,  "gM"_b5,   "gm"_b5,   "gＭ"_b5,
    "gｍ"_b5,  "ＧM"_b5,  "Ｇm"_b5,  "ＧＭ"_b5, "Ｇｍ"_b5, "ｇM"_b5,  "ｇm"_b5,
    "ｇＭ"_b5, "ｇｍ"_b5, "GN"_b5,   "Gn"_b5,   "GＮ"_b5,  "Gｎ"_b5,  "gN"_b5,
    "gn"_b5,   "gＮ"_b5,  "gｎ"_b5,  "ＧN"_b5,  "Ｇn"_b5,  "ＧＮ"_b5, "Ｇｎ"_b5,
    "ｇN"_b5,  "ｇn"_b5,  "ｇＮ"_b5, "ｇｎ"_b5, "FUCK"_b5, "fuck"_b5, "Fuck"_b5};
// The limit is 8 bytes; two full-width letters or a four-letter plain word take 4. Adding or
// removing a word also means changing ReservedWordCount.
static_assert(AllFit<ReservedWordCount, 8>(ReservedWords));

// How an entry is matched depends on its first byte and its length. Those that start with a
// double-byte character are found at character starts, while longer ones that start with a plain
// letter, such as "GameMaster" or "K他命", are found by a byte search. Case counts, so "gamemaster"
// does not match "GameMaster"; each spelling to be refused needs its own entry. A short entry also
// refuses every longer name that contains it as whole characters, so adding a single character
// reaches far.
constexpr std::string_view ReservedNames[ReservedNameCount] = {
    // Political offices, parties and movements, a sect and persons.
    "主席"_b5, "總統"_b5, "總理"_b5, "共產黨"_b5, "國民黨"_b5, "民進黨"_b5, "中共"_b5, "共匪"_b5,
    "台獨"_b5, "藏獨"_b5, "疆獨"_b5, "天安門"_b5, "六四"_b5, "文化大革命"_b5, "法輪功"_b5,
    "法輪大法"_b5, "希特勒"_b5, "墨索里尼"_b5, "賓拉登"_b5,
    // Staff titles and service words.
    "GM "_b5, "ＧＭ"_b5, "GameMaster"_b5, "線上管理者"_b5, "公告"_b5, "系統"_b5, "工程"_b5,
    "客服"_b5, "官方"_b5, "專員"_b5, "測試"_b5, "服務"_b5, "管理"_b5, "活動"_b5, "公司"_b5,
    "工讀生"_b5,
    // The maker, the publisher, the operator and other game companies; the game's title and
    // its short forms; the two staff names.
    "星砂工作室"_b5, "浮城互動"_b5, "碧海數位"_b5, "秘域網路"_b5, "藍鯨遊戲"_b5, "天弓軟體"_b5,
    "星砂秘域"_b5, "星砂"_b5, "秘域"_b5, "碧海浮城記"_b5, "碧海浮城"_b5, "浮城記"_b5, "新星砂"_b5,
    "邱比特"_b5, "比特"_b5,
    // Selling game currency and accounts; drugs.
    "賣金幣"_b5, "售金幣"_b5, "收金幣"_b5, "買金幣"_b5, "賣帳號"_b5, "買帳號"_b5, "代練"_b5,
    "代打"_b5, "外掛"_b5, "海洛因"_b5, "安非他命"_b5, "搖頭丸"_b5, "大麻"_b5, "嗎啡"_b5,
    "古柯鹼"_b5, "冰毒"_b5, "鴉片"_b5, "K他命"_b5, "迷幻藥"_b5, "毒品"_b5, "吸毒"_b5,
    // Swear words and sexual words: Mandarin, Taiwanese and Cantonese spellings, then Latin
    // letters.
    "幹"_b5, "操"_b5, "肏"_b5, "屌"_b5, "屄"_b5, "婊"_b5, "賤"_b5, "淫"_b5, "幹你"_b5, "幹你娘"_b5,
    "幹您娘"_b5, "操你"_b5, "操你媽"_b5, "操你娘"_b5, "肏你"_b5, "他媽的"_b5, "你媽的"_b5,
    "媽的"_b5, "王八"_b5, "王八蛋"_b5, "王八羔子"_b5, "混蛋"_b5, "混帳"_b5, "笨蛋"_b5, "白癡"_b5,
    "白痴"_b5, "智障"_b5, "腦殘"_b5, "低能"_b5, "弱智"_b5, "蠢貨"_b5, "蠢豬"_b5, "豬頭"_b5,
    "垃圾"_b5, "廢物"_b5, "去死"_b5, "該死"_b5, "找死"_b5, "死全家"_b5, "滾蛋"_b5, "滾開"_b5,
    "狗娘養的"_b5, "狗屎"_b5, "狗雜種"_b5, "雜種"_b5, "雜碎"_b5, "婊子"_b5, "賤人"_b5, "賤貨"_b5,
    "騷貨"_b5, "破鞋"_b5, "妓女"_b5, "娼妓"_b5, "龜兒子"_b5, "龜孫子"_b5, "狗屁"_b5, "屁眼"_b5,
    "吃屎"_b5, "傻逼"_b5, "傻屄"_b5, "傻蛋"_b5, "二百五"_b5, "神經病"_b5, "變態"_b5, "人妖"_b5,
    "人渣"_b5, "敗類"_b5, "畜生"_b5, "下賤"_b5, "無恥"_b5, "不要臉"_b5, "淫蕩"_b5, "淫婦"_b5,
    "色情"_b5, "做愛"_b5, "性交"_b5, "口交"_b5, "肛交"_b5, "強姦"_b5, "輪姦"_b5, "亂倫"_b5,
    "自慰"_b5, "手淫"_b5, "打手槍"_b5, "打飛機"_b5, "陰莖"_b5, "陰道"_b5, "陰蒂"_b5, "陰唇"_b5,
    "陽具"_b5, "龜頭"_b5, "睪丸"_b5, "雞巴"_b5, "雞雞"_b5, "奶子"_b5, "巨乳"_b5, "乳交"_b5,
    "援交"_b5, "嫖妓"_b5, "嫖娼"_b5, "叫春"_b5, "春藥"_b5, "射精"_b5, "精液"_b5, "內射"_b5,
    "顏射"_b5, "口爆"_b5, "淫水"_b5, "破處"_b5, "幹死你"_b5, "操死你"_b5, "賤種"_b5, "爛貨"_b5,
    "死變態"_b5, "癟三"_b5, "干你娘"_b5, "幹你老師"_b5, "幹恁娘"_b5, "幹林娘"_b5, "幹拎娘"_b5,
    "幹你老母"_b5, "靠北"_b5, "靠腰"_b5, "靠么"_b5, "靠夭"_b5, "哭夭"_b5, "哭爸"_b5, "塞你娘"_b5,
    "賽你娘"_b5, "三小"_b5, "啥潲"_b5, "卒仔"_b5, "俗辣"_b5, "白目"_b5, "北七"_b5, "雞掰"_b5,
    "機掰"_b5, "姦你娘"_b5, "幹恁老師"_b5, "臭雞掰"_b5, "肖查某"_b5, "破麻"_b5, "夭壽"_b5,
    "恁爸"_b5, "林北"_b5, "屌你老母"_b5, "屌你老豆"_b5, "丟你老母"_b5, "仆街"_b5, "撲街"_b5,
    "含家剷"_b5, "戇鳩"_b5, "柒頭"_b5, "黐線"_b5, "食屎"_b5, "仆你個街"_b5, "收皮"_b5, "死仆街"_b5,
    "躝屍"_b5, "柒"_b5, "鳩"_b5, "屎忽"_b5, "廢柴"_b5, "痴線"_b5, "癡線"_b5, "死八婆"_b5, "八婆"_b5,
    "FUCK"_b5, "fuck"_b5, "Fuck"_b5, "SHIT"_b5, "shit"_b5, "BITCH"_b5, "bitch"_b5, "ASSHOLE"_b5,
    "asshole"_b5, "ＦＵＣＫ"_b5, "ｆｕｃｋ"_b5,
    // Symbols that may not stand in a name: single-byte ones (found only as characters of
    // their own), then box-drawing pieces, shapes, Greek letters, signs and punctuation.
    "&"_b5, "@"_b5, "#"_b5, "$"_b5, "%"_b5, "^"_b5, "*"_b5, "~"_b5, "`"_b5, "|"_b5, "\\"_b5, "/"_b5,
    "<"_b5, ">"_b5, "="_b5, "+"_b5, "\""_b5, "'"_b5, "Α"_b5, "Β"_b5, "Γ"_b5, "Δ"_b5, "Ε"_b5, "Ζ"_b5,
    "Η"_b5, "Θ"_b5, "Ι"_b5, "Κ"_b5, "Λ"_b5, "Μ"_b5, "Ν"_b5, "Ξ"_b5, "Ο"_b5, "Π"_b5, "Ρ"_b5, "Σ"_b5,
    "Τ"_b5, "Υ"_b5, "Φ"_b5, "Χ"_b5, "Ψ"_b5, "Ω"_b5, "α"_b5, "β"_b5, "γ"_b5, "δ"_b5, "ε"_b5, "ζ"_b5,
    "η"_b5, "θ"_b5, "ι"_b5, "κ"_b5, "λ"_b5, "μ"_b5, "ν"_b5, "ξ"_b5, "ο"_b5, "π"_b5, "ρ"_b5, "σ"_b5,
    "τ"_b5, "υ"_b5, "φ"_b5, "χ"_b5, "ψ"_b5, "ω"_b5, "▁"_b5, "▂"_b5, "▃"_b5, "▄"_b5, "▅"_b5, "▆"_b5,
    "▇"_b5, "█"_b5, "▏"_b5, "▎"_b5, "▍"_b5, "▌"_b5, "▋"_b5, "▊"_b5, "▉"_b5, "┼"_b5, "┴"_b5, "┬"_b5,
    "┤"_b5, "├"_b5, "▔"_b5, "─"_b5, "│"_b5, "▕"_b5, "┌"_b5, "┐"_b5, "└"_b5, "┘"_b5, "╭"_b5, "╮"_b5,
    "╰"_b5, "╯"_b5, "═"_b5, "╞"_b5, "╪"_b5, "╡"_b5, "◢"_b5, "◣"_b5, "◥"_b5, "◤"_b5, "╱"_b5, "╲"_b5,
    "╳"_b5, "○"_b5, "●"_b5, "△"_b5, "▲"_b5, "◎"_b5, "☆"_b5, "★"_b5, "◇"_b5, "◆"_b5, "□"_b5, "■"_b5,
    "▽"_b5, "▼"_b5, "＋"_b5, "－"_b5, "×"_b5, "÷"_b5, "±"_b5, "√"_b5, "＜"_b5, "＞"_b5, "＝"_b5,
    "≦"_b5, "≧"_b5, "≠"_b5, "∞"_b5, "≒"_b5, "≡"_b5, "∩"_b5, "∪"_b5, "⊥"_b5, "∠"_b5, "∟"_b5, "⊿"_b5,
    "∫"_b5, "∮"_b5, "∵"_b5, "∴"_b5, "＄"_b5, "￥"_b5, "￠"_b5, "￡"_b5, "％"_b5, "＠"_b5, "，"_b5,
    "、"_b5, "。"_b5, "．"_b5, "‧"_b5, "；"_b5, "："_b5, "？"_b5, "！"_b5, "︰"_b5, "…"_b5, "‥"_b5,
    "（"_b5, "）"_b5, "｛"_b5, "｝"_b5, "〔"_b5, "〕"_b5, "【"_b5, "】"_b5, "《"_b5, "》"_b5,
    "〈"_b5, "〉"_b5, "「"_b5, "」"_b5, "『"_b5, "』"_b5, "※"_b5, "§"_b5, "〃"_b5, "＃"_b5, "＆"_b5,
    "＊"_b5};
// 14 bytes leave room for seven double-byte characters; a five-character entry such as "文化大革命"
// takes 10. An entry above the limit, or a ReservedNameCount higher than the number of entries,
// fails here, while a count that is too low is already an error at the array itself.
static_assert(AllFit<ReservedNameCount, 14>(ReservedNames));
