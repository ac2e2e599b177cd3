/*
 * Answers small questions about ids, codes and levels by testing number ranges or searching
 * constant tables, and offers bit, string and curve helpers. The role-model queries share one
 * table keyed by body kind and look index, and the two name functions share one template with a
 * fallback text. The SP test and two of the voice queries read the global skill and NPC tables,
 * and give a plain negative answer while those are null. Nothing is remembered between calls;
 * helpers with several results write them through reference parameters.
 */
#include "world/GameFunctions.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "support/big5_literal.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace {

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// Both ends of a range count as inside, so a single id is written with equal ends, as {12000,
// 12000}.
bool InRanges(int value, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [low, high] : ranges)
    if (InRange(value, low, high)) return true;
  return false;
}

// BodyKind and LookIndex together are the key. Number and Index are two separate numberings of the
// same models and must not be mixed: the pair (1, 0) has Number 3 but Index 1.
struct TRoleModel {
  int BodyKind;
  int LookIndex;
  int Number;
  int Index;
  int SkillId;
};

constexpr TRoleModel kRoleModels[] = {
    {1, 0, 3, 1, 11075},  {2, 0, 1, 2, 15041},   {2, 1, 2, 3, 12036},   {3, 0, 6, 4, 15038},
    {3, 1, 7, 5, 11076},  {3, 2, 12, 6, 15039},  {3, 3, 14, 14, 11182}, {4, 0, 10, 7, 11078},
    {4, 1, 5, 8, 12053},  {4, 2, 4, 9, 15040},   {4, 3, 13, 10, 15060}, {4, 4, 8, 11, 12051},
    {4, 5, 9, 12, 12049}, {4, 6, 11, 13, 11077}, {4, 7, 15, 15, 11183},
};

const TRoleModel* FindRoleModel(int bodyKind, int lookIndex) {
  for (const TRoleModel& model : kRoleModels)
    if (model.BodyKind == bodyKind && model.LookIndex == lookIndex) return &model;
  return nullptr;
}

struct TCodeName {
  int Code;
  std::string_view Name;
};

// Each name fills nine bytes in Big5, trailing blanks included, as does the fallback in
// EquipKindName; a new entry needs the same width to line up with the others.
constexpr TCodeName kEquipKindNames[] = {
    {1, "武器-刀  "_b5},  {2, "武器-劍  "_b5},  {3, "武器-槍戟"_b5},  {4, "武器-弓弩"_b5},
    {5, "武器-魔杖"_b5},  {6, "武器-拳刃"_b5},  {7, "武器-拳套"_b5},  {8, "武器-斧頭"_b5},
    {9, "武器-棒槌"_b5},  {10, "武器-特殊"_b5}, {11, "武器-鎗  "_b5}, {12, "身體     "_b5},
    {13, "頭部     "_b5}, {14, "手部     "_b5}, {15, "腳部     "_b5}, {16, "特殊裝備 "_b5},
    {21, "任務道具 "_b5}, {25, "特殊道具 "_b5},
};

constexpr TCodeName kMaterialNames[] = {
    {1, "花類纖維"_b5},
    {2, "草類纖維"_b5},
    {3, "葉類纖維"_b5},
    {4, "木材"_b5},
    {5, "米"_b5},
    {6, "麥"_b5},
    {7, "蔬菜"_b5},
    {8, "水果"_b5},
    {9, "肉"_b5},
    {10, "蛋"_b5},
    {11, "豆"_b5},
    {12, "奶"_b5},
    {13, "海鮮"_b5},
    {14, "藥材"_b5},
    {15, "金"_b5},
    {16, "銀"_b5},
    {17, "銅"_b5},
    {18, "鐵"_b5},
    {19, "赤鐵"_b5},
    {20, "錫"_b5},
    {21, "鉛"_b5},
    {22, "鋁"_b5},
    {23, "矽"_b5},
    {24, "硫"_b5},
    {25, "硝"_b5},
    {26, "煤"_b5},
    {27, "鋼"_b5},
    {28, "玉"_b5},
    {29, "寶石"_b5},
    {30, "鑽石"_b5},
    {31, "水晶"_b5},
    {32, "水銀"_b5},
    {33, "白銀"_b5},
    {34, "石頭"_b5},
    {35, "磁石"_b5},
    {36, "汞"_b5},
    {37, "鈦"_b5},
    {42, "普通黏土"_b5},
    {43, "紅色黏土"_b5},
    {44, "黃色黏土"_b5},
    {45, "黑色黏土"_b5},
    {46, "白色黏土"_b5},
    {47, "灰色黏土"_b5},
    {48, "乾掉黏土"_b5},
    {49, "獸皮"_b5},
    {50, "羽毛"_b5},
    {51, "甲殼"_b5},
    {52, "獸骨"_b5},
    {53, "巢"_b5},
    {54, "內臟"_b5},
    {55, "排泄物"_b5},
    {56, "分泌物"_b5},
    {57, "酒精"_b5},
    {58, "尼龍"_b5},
    {59, "原油"_b5},
    {60, "提煉油"_b5},
    {61, "燃料油"_b5},
    {62, "種籽"_b5},
    {63, "狼肉"_b5},
    {64, "膠質"_b5},
    {65, "功能生體"_b5},
    {66, "結晶體"_b5},
    {67, "魔性物質"_b5},
    {68, "毒液"_b5},
    {69, "獸毛"_b5},
    {71, "化學物質"_b5},
    {72, "夥伴能力道具"_b5},
    {74, "玩家能力道具"_b5},
    {101, "可飲用的水"_b5},
    {102, "不可飲用水"_b5},
};

// Searches by code instead of indexing because the codes have gaps: materials jump from 37 to 42,
// for example. The array length is deduced, so tables of different sizes share this code.
template <size_t N>
std::string NameOf(const TCodeName (&table)[N], int code, std::string_view otherwise) {
  for (const TCodeName& entry : table)
    if (entry.Code == code) return std::string(entry.Name);
  return std::string(otherwise);
}

// Index 0 means the id is unknown, so it is tested before the record is read. The result 0
// therefore covers a null table, an unknown NPC and a voice byte of 0 alike.
uint8_t NpcVoiceByte(uint16_t npcId) {
  if (!FNpc || FNpc->IndexOfId(npcId) == 0) return 0;
  return FNpc->Record(FNpc->IndexOfId(npcId)).Voice;
}

}  // namespace

bool IsHomeScene(uint16_t sceneId) {
  return InRange(sceneId, 63501, 65500);
}

// Scene 10053 lies between the first two ranges and is not restricted.
bool IsRestrictedSceneA(uint16_t sceneId) {
  return InRanges(sceneId, {{10041, 10052}, {10054, 10056}, {10104, 10113}, {10180, 10199}});
}

bool IsRestrictedSceneB(uint16_t sceneId) {
  return InRange(sceneId, 10073, 10078);
}

bool IsRestrictedSceneC(uint16_t sceneId) {
  return sceneId == 10079 || sceneId == 10095;
}

bool IsRestrictedSceneD(uint16_t sceneId) {
  return sceneId == 10004 || sceneId == 10009 || sceneId == 12064;
}

bool IsRestrictedSceneE(uint16_t sceneId) {
  return sceneId == 12801 || InRange(sceneId, 12816, 12827);
}

bool IsRestrictedSceneF(uint16_t sceneId) {
  return sceneId == 13224;
}

bool IsPkFieldScene(uint16_t sceneId) {
  return sceneId == 10096 || sceneId == 10097 || InRange(sceneId, 10099, 10103);
}

// Each of these is also a PK field scene; 10096 and 10101 to 10103 are field scenes without being
// contest scenes.
bool IsPkContestScene(uint16_t sceneId) {
  return sceneId == 10097 || sceneId == 10099 || sceneId == 10100;
}

bool IsSpecialSceneId(uint16_t sceneId) {
  return InRanges(sceneId, {{11003, 11005}, {12000, 12000}, {12050, 12050}, {60000, 60012}});
}

// The castle number is the position in the list plus one, so 10068 gives 3. The order of the list
// is thus part of the result, and 10067 belongs to no castle.
int CastleOfScene(uint16_t sceneId) {
  constexpr uint16_t kCastleScenes[kCastles] = {10065, 10066, 10068};
  for (int c = 0; c < kCastles; ++c)
    if (kCastleScenes[c] == sceneId) return c + 1;
  return 0;
}

bool IsSiegeScene(uint16_t sceneId) {
  return CastleOfScene(sceneId) != 0;
}

bool IsSiegeArea(uint16_t sceneId) {
  return IsSiegeScene(sceneId) || InRange(sceneId, 11128, 11130);
}

bool IsBattleRoyaleScene(uint16_t sceneId) {
  return sceneId == kBattleRoyaleScene;
}

bool IsHomeIndoorFloor(int floorState) {
  return floorState == 0 || floorState == 1;
}

uint16_t HomeFloorSceneId(int floorState) {
  switch (floorState) {
    case 2:
      return 10081;
    case 3:
      return 10083;
    case 4:
      return 10084;
    default:
      return 0;
  }
}

bool IsSpecialPetBase(int npcId) {
  return npcId == 14230;
}

bool IsSpecialPetReborn(int npcId) {
  return npcId == 31029;
}

bool IsCareerSetCode(int setCode) {
  return InRange(setCode, 7, 12);
}

// The career range is tested first; without it career 0 would match set code 6. Career 3 matches
// code 9.
bool IsSetOfCareer(int setCode, int career) {
  return InRange(career, 1, 6) && setCode == 6 + career;
}

bool HasSpForSkill(int sp, int skillId) {
  // The range test comes before the narrowing to 16 bits, since 65537 would otherwise be looked up
  // as skill 1.
  if (!FSkill || !InRange(skillId, 0, 65535)) return false;
  const auto id = static_cast<uint16_t>(skillId);
  return FSkill->IndexOfId(id) != 0 && static_cast<uint16_t>(sp) >= FSkill->GetSpCost(id);
}

// A rebirth weighs as much as 100 levels: level 50 after two rebirths counts as 250.
int TotalLevel(int level, int rebirthCount) {
  return level + 100 * rebirthCount;
}

// The cap drops once, at the first rebirth, and further rebirths leave it at 190. MaxExperienceFor
// switches on the same condition, so the two should change together.
int MaxLevelFor(int rebirthCount) {
  return rebirthCount <= 0 ? 199 : 190;
}

int32_t MaxExperienceFor(int rebirthCount) {
  return rebirthCount <= 0 ? 656110389 : 1995558935;
}

bool IsUltimateSkill(uint32_t skillId) {
  return skillId == 10016 || skillId == 11016 || skillId == 12016 || skillId == 13015;
}

bool IsUltimatePartnerNpc(uint32_t id) {
  return id >= 23086 && id <= 23089;
}

// Ranks are 30 levels wide: level 30 is still rank 1 and level 31 begins rank 2. Level 0 needs its
// own case because (0 - 1) / 30 truncates to 0 and would give rank 1.
int AdventureRank(int level) {
  return level == 0 ? 0 : (level - 1) / 30 + 1;
}

// The place within the rank, 1 to 30: level 61 is place 1 of rank 3.
int AdventureRankLevel(int level) {
  return level == 0 ? 0 : (level - 1) % 30 + 1;
}

// Ids below 4,500,000 fall in group 1 and those from there to 8,999,999 in group 2; from 9,000,000
// on the answer is 0.
int CharacterIdGroup(int32_t id) {
  const int group = id / 4500000 + 1;
  return group == 1 || group == 2 ? group : 0;
}

int RoleModelNumber(int bodyKind, int lookIndex) {
  const TRoleModel* model = FindRoleModel(bodyKind, lookIndex);
  return model ? model->Number : 0;
}

int RoleModelIndex(int bodyKind, int lookIndex) {
  if (bodyKind > 10) return 0;
  // A look index above 10 is read as look 0, so (3, 11) gives index 4. The number and skill
  // queries do no such folding and return 0 for that pair.
  const TRoleModel* model = FindRoleModel(bodyKind, lookIndex > 10 ? 0 : lookIndex);
  return model ? model->Index : 0;
}

int RoleModelSkillId(int bodyKind, int lookIndex) {
  const TRoleModel* model = FindRoleModel(bodyKind, lookIndex);
  return model ? model->SkillId : 0;
}

// The return value is a status, 0 for success and 255 for refusal. Each number from 1 to 13 has a
// row, so on success both outputs are set.
uint8_t RoleModelLook(int modelNumber, int& bodyKind, int& lookIndex) {
  if (!InRange(modelNumber, 1, 13)) return 255;
  for (const TRoleModel& model : kRoleModels) {
    if (model.Number == modelNumber) {
      bodyKind = model.BodyKind;
      lookIndex = model.LookIndex;
      break;
    }
  }
  return 0;
}

bool IsRoleModelSkill(int skillId) {
  for (const TRoleModel& model : kRoleModels)
    if (model.SkillId == skillId) return true;
  return false;
}

std::string BattleVoiceSuffix(int bodyKind) {
  switch (bodyKind) {
    case 1:
      return "km";
    case 2:
      return "kw";
    case 3:
      return "am";
    case 4:
      return "aw";
    default:
      return {};
  }
}

// Voice bytes up to 200 are voice numbers. Higher ones give 0 here, and NpcVoiceSet maps six of
// them to a set.
int NpcVoiceNumber(uint16_t npcId) {
  const uint8_t voice = NpcVoiceByte(npcId);
  return voice <= 200 ? voice : 0;
}

int NpcVoiceSet(uint16_t npcId) {
  switch (NpcVoiceByte(npcId)) {
    case 201:
      return 3;
    case 206:
      return 6;
    case 211:
      return 2;
    case 216:
      return 5;
    case 221:
      return 1;
    case 226:
      return 4;
    default:
      return 0;
  }
}

// Depends on the id alone, so it answers 20 even for an NPC that the table lacks.
int NpcVoiceGroup(uint16_t npcId) {
  return InRange(npcId, 31025, 31041) ? 25 : 20;
}

std::string VipIconPrefix(int vipKind) {
  switch (vipKind) {
    case 1:
      return "icon_vip_";
    case 2:
      return "icon_svip_";
    case 3:
      return "icon_vvip_";
    default:
      return {};
  }
}

std::string EquipKindName(int code) {
  return NameOf(kEquipKindNames, code, "道具     "_b5);
}

std::string MaterialName(int code) {
  return NameOf(kMaterialNames, code, "特殊物"_b5);
}

int GetClientEdition() {
  return 1;
}

// Dividing by 8.0 keeps the fraction: value 3 with factor 2 gives 0.75.
double ScaleByEighths(uint8_t value, double factor) {
  return value / 8.0 * factor;
}

// Both results count from 1: n = 8 gives byte 1, bit 8 and n = 9 gives byte 2, bit 1. For n = 0
// the outputs stay as they were.
bool BitPosOf(int n, int& byteIndex, int& bit) {
  if (n == 0) return false;
  byteIndex = (n - 1) / 8 + 1;
  bit = (n - 1) % 8 + 1;
  return true;
}

bool SetBitFlag(int bit, uint8_t value, uint8_t& byte) {
  if (!InRange(bit, 1, 8)) return false;
  const auto mask = static_cast<uint8_t>(1u << (bit - 1));
  byte = value != 0 ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
  return true;
}

// The range test must come first, as it keeps the shift count within 0 to 7.
bool TestBitFlag(int bit, uint8_t byte) {
  return InRange(bit, 1, 8) && (byte >> (bit - 1) & 1) != 0;
}

// On any refusal the source keeps its text. Taking 3 from position 2 of "abcdef" gives "bcd" and
// leaves "aef". The two strings must be distinct objects, because `part` is emptied before the
// source is read.
void CutString(std::string& source, int from, int count, std::string& part) {
  part.clear();
  if (source.empty() || from < 0 || count <= 0) return;
  if (from == 0) from = 1;
  // The sum is made in 64 bits so that a large position and count cannot overflow. A cut ending
  // exactly at the last byte is allowed.
  if (static_cast<int64_t>(source.size()) < int64_t{from} + count - 1) return;
  part = source.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
  source.erase(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

// Repeated calls peel a list from the front: "a,b" yields "a", then "b" and an empty source. With
// the delimiter kept, the source then starts with it, so the caller must step over it before
// splitting at it again.
void SplitAtDelimiter(std::string& source, std::string_view delimiter, bool keepDelimiter,
                      std::string& part) {
  part.clear();
  if (source.empty() || delimiter.empty()) return;
  const size_t at = source.find(delimiter);
  if (at == std::string::npos) {
    part = std::move(source);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    source.clear();
    return;
  }
  part = source.substr(0, at);
  source.erase(0, keepDelimiter ? at : at + delimiter.size());
}

void FreeStringList(std::unique_ptr<std::vector<std::string>>& list) {
  list.reset();
}

void QuadBezierPoint(const TPoint& start, const TPoint& end, const TPoint& control, TPoint& point,
                     int step, int steps) {
  if (step <= 0) {
    point = start;
    return;
  }
  // Also catches a `steps` of 0 when the step is positive, so the division below never has a zero
  // divisor.
  if (step >= steps) {
    point = end;
    return;
  }
  // The three weights add up to 1. Halfway from 0 to 100 with control 80 gives 0 + 25 + 40 = 65;
  // fractions are cut toward zero.
  const double t = static_cast<double>(step) / steps;
  const double s = 1 - t;
  const auto at = [&](int32_t a, int32_t b, int32_t c) {
    return static_cast<int32_t>(std::trunc(s * s * a + t * t * b + 2 * t * s * c));
  };
  point.X = at(start.X, end.X, control.X);
  point.Y = at(start.Y, end.Y, control.Y);
}
