#pragma once
// Small game functions shared by windows, the fight, the figures and the event manager: the
// scene-id rules, home tests, the fifteen role models with their skills and voices, NPC
// voices, icon prefixes, equipment-kind and material names, level caps, bit and string
// helpers, a Bezier point, and the converters of scene event records. Pure functions of their
// arguments and of the skill and NPC tables.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/AccountKinds.h"
#include "support/geometry.h"
#include "world/EventRecords.h"

// Scene-id rules.
bool IsHomeScene(uint16_t sceneId);         // 63501..65500
bool IsRestrictedSceneA(uint16_t sceneId);  // vehicles, summons, mobile shop, teleports
bool IsRestrictedSceneB(uint16_t sceneId);  // 10073..10078
bool IsRestrictedSceneC(uint16_t sceneId);  // 10079, 10095
bool IsRestrictedSceneD(uint16_t sceneId);  // 10004, 10009, 12064
bool IsRestrictedSceneE(uint16_t sceneId);  // the mobile shop
bool IsRestrictedSceneF(uint16_t sceneId);  // 13224
bool IsPkFieldScene(uint16_t sceneId);      // the PK arena scenes
bool IsPkContestScene(uint16_t sceneId);    // 10097, 10099, 10100
// The event scenes that the figures, the scene music and the snow treat apart: 11003..11005,
// 12000, 12050, 60000..60012.
bool IsSpecialSceneId(uint16_t sceneId);
// The three castles (numbers 1..3) and their siege scenes 10065, 10066 and 10068: the castle
// of a siege scene (0 for any other scene); a siege scene; a siege scene or one of the
// castles' surroundings (11128..11130); the battle royale's scene.
inline constexpr int kCastles = 3;
int CastleOfScene(uint16_t sceneId);
bool IsSiegeScene(uint16_t sceneId);
bool IsSiegeArea(uint16_t sceneId);
bool IsBattleRoyaleScene(uint16_t sceneId);

// Scene ids that rules across the program test by name.
inline constexpr uint16_t kJailScene = 10004;
inline constexpr uint16_t kHouseTemplateScene = 10000;  // the house every home scene copies
inline constexpr uint16_t kFreeForAllScene = 10005;
inline constexpr uint16_t kBattleRoyaleScene = 10072;
// No pets, rides, vehicles, dropped things or teleports there.
inline constexpr uint16_t kPetlessScene = 10085;
inline constexpr uint16_t kQuizScene = 10079;        // the quiz event's scene
inline constexpr uint16_t kAreaAnswerScene = 10095;  // the answer-area game's scene
inline constexpr uint16_t kArenaScene = 10991;
inline constexpr uint16_t kTeamFightScene = 11073;
inline constexpr uint16_t kPlaygroundScene = 11094;
inline constexpr uint16_t kContestHallScene = 12064;
inline constexpr uint16_t kSailingScene = 58001;
// The closed land, where most windows and the hot keys are refused.
inline constexpr uint16_t kClosedScene = 10701;

// Homes: floor states 0 and 1 are inside the house proper; 2, 3 and 4 are floors with scenes
// of their own (0 for every other state).
bool IsHomeIndoorFloor(int floorState);
uint16_t HomeFloorSceneId(int floorState);

// The pet 14230 and its reborn form 31029, which the equipment rules treat apart.
bool IsSpecialPetBase(int npcId);
bool IsSpecialPetReborn(int npcId);
// Career set codes 7..12; a set of career c (1..6) has code 6 + c.
bool IsCareerSetCode(int setCode);
bool IsSetOfCareer(int setCode, int career);

// Whether the skill is known and `sp` (as a 16-bit value) covers its SP cost.
bool HasSpForSkill(int sp, int skillId);
int TotalLevel(int level, int rebirthCount);
int MaxLevelFor(int rebirthCount);
int32_t MaxExperienceFor(int rebirthCount);
// The four ultimate skills of the element trees (0 is none).
bool IsUltimateSkill(uint32_t skillId);
// The partner links that let a partner show its ultimate skill.
bool IsUltimatePartnerNpc(uint32_t id);
int AdventureRank(int level);
int AdventureRankLevel(int level);

// Character ids: a role in an account's second slot has the first role's id + 4,500,000
// (FoldCharacterId, with the account kinds, sits below the shell, which checks names).
int CharacterIdGroup(int32_t id);

// The fifteen role models by body kind (1..4) and look index; 0 for any other pair.
int RoleModelNumber(int bodyKind, int lookIndex);
int RoleModelIndex(int bodyKind, int lookIndex);
int RoleModelSkillId(int bodyKind, int lookIndex);
// Body kind and look index of model numbers 1..13: 0 and the pair; any other number 255 and
// the outputs untouched.
uint8_t RoleModelLook(int modelNumber, int& bodyKind, int& lookIndex);
bool IsRoleModelSkill(int skillId);
// The skill lists' and commands' stand-in for the player's own role-model skill: a role
// model's skill is chosen under this id and cast as the player's own model's.
inline constexpr uint16_t kRoleModelSkillStandIn = 15003;
// "km", "kw", "am", "aw" for body kinds 1..4, empty otherwise.
std::string BattleVoiceSuffix(int bodyKind);

// NPC voices from the NPC table's voice byte; 0 for an unknown NPC.
int NpcVoiceNumber(uint16_t npcId);
int NpcVoiceSet(uint16_t npcId);
int NpcVoiceGroup(uint16_t npcId);

// "icon_vip_", "icon_svip_", "icon_vvip_" for VIP kinds 1..3, empty otherwise.
std::string VipIconPrefix(int vipKind);
// Names (Big5), padded as the item windows show them.
std::string EquipKindName(int code);
std::string MaterialName(int code);
int GetClientEdition();

double ScaleByEighths(uint8_t value, double factor);
// Bit n (1-based) of a bit field: byte n div 8 (1-based) and bit 1..8 of it; false for 0.
bool BitPosOf(int n, int& byteIndex, int& bit);
// Bit 1..8 of a byte is the bit of value 2^(bit - 1); a value above 1 counts as 1. False,
// with the byte untouched, for a bit outside 1..8.
bool SetBitFlag(int bit, uint8_t value, uint8_t& byte);
bool TestBitFlag(int bit, uint8_t byte);

// Takes `count` characters (bytes) from position `from` (1-based; 0 counts as 1) out of the
// source, when it is long enough; `part` is empty otherwise.
void CutString(std::string& source, int from, int count, std::string& part);
// Takes the text before the first delimiter out of the source (the delimiter too, unless
// kept); without a delimiter the whole source.
void SplitAtDelimiter(std::string& source, std::string_view delimiter, bool keepDelimiter,
                      std::string& part);
void FreeStringList(std::unique_ptr<std::vector<std::string>>& list);
// Point `step` of `steps` on the quadratic Bezier curve from start to end.
void QuadBezierPoint(const TPoint& start, const TPoint& end, const TPoint& control, TPoint& point,
                     int step, int steps);

// Scene event records.

// The 20 x 20 cell of a point (cells counted from 1 as the rounding up gives them).
void PixelToCell(const TPoint& point, int cellWidth, int cellHeight, TPoint& cell, int top,
                 int left);
// Packs five values of a stored condition into 14 bytes (category 18 keeps them so).
std::array<uint8_t, 14> PackEventCondition(const std::array<uint8_t, 22>& stored);

// The task table's mark number of a task, which some event conditions and results test;
// 0 while no task table is installed, and for an unknown task.
using TTaskMarkLookup = std::function<uint16_t(uint16_t taskId)>;
void SetTaskMarkLookup(TTaskMarkLookup lookup);
uint16_t TaskMarkNumber(uint16_t taskId);

// Fill the runtime objects; false when a record's count exceeds its table (what fits is
// converted and stays).
bool ConvertEveToEvent(const TEveData& eve, TEvent& event);
// The NPC record's speed is set to 2 too when it is 0 or above 10. `showAll` (the event
// manager's developer switch) shows the role whatever its flags.
bool ConvertNpcToRole(TRe_Npc& npc, TRole& role, bool showAll = false);
