#pragma once
// A scene event file's records as the event editor numbers them (an event with its
// conditions and their results, an NPC placed in the scene) and the runtime objects the
// event logic evaluates, which the converters of GameFunctions.h make from them. The event
// file reader fills the records and the event manager owns the runtime objects; their byte
// layout is the event file's business.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMaxEventConditions = 30;
inline constexpr int kMaxConditionResults = 30;
inline constexpr int kMaxNpcPathPoints = 50;
inline constexpr int kMaxNpcParamNodes = 10;
inline constexpr int kMaxNpcLinkedEvents = 10;
inline constexpr int kNpcNumberListSize = 51;
inline constexpr int kNpcParamNodeSize = 92;
inline constexpr int kMaxPartLists = 10;  // a placed part's two lists of event ids

// Editor records.

struct TResultData {
  uint8_t Order = 0;
  uint8_t Category = 0;  // 0..18
  uint16_t SubType = 0;
  uint16_t Detail = 0;
  uint16_t Value = 0;
  int32_t Amount = 0;
  uint8_t Flag = 0;
  uint16_t Extra = 0;
};

struct TCdnData {
  uint8_t Group = 0;
  uint8_t Category = 0;  // 0..21
  uint16_t SubType = 0;
  uint16_t Detail = 0;
  uint16_t Value = 0;
  uint8_t Operator = 0;
  uint32_t Operand = 0;
  uint8_t NewGroup = 0;  // non-zero: the condition starts a group
  uint16_t Extra = 0;
  uint8_t ResultCount = 0;
  std::array<TResultData, kMaxConditionResults + 1> Results{};  // 1..count
  // The condition's 22 stored bytes from the group on, which category 18 keeps packed.
  std::array<uint8_t, 22> Stored{};
};

struct TEveData {
  uint16_t EventId = 0;
  uint8_t Flags = 0;  // bits 1, 2, 4, 8
  std::string Label;  // the editor's, at most 20 bytes
  uint8_t ConditionCount = 0;
  std::array<TCdnData, kMaxEventConditions + 1> Conditions{};  // 1..count
};

struct TRe_NpcPoint {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Value = 0;  // the wait at the point
};

// The common head of every part placed in a scene (NPCs, doors, areas, goods, battles).
struct TEveVender {
  uint16_t Id = 0;
  std::string Name;   // the editor label, at most 20 bytes
  uint8_t Flags = 0;  // NPCs: bit 1 shown, bit 2 the third switch
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t LinkedCount = 0;
  std::array<uint8_t, kMaxNpcLinkedEvents + 1> LinkedEvents{};  // 1..count
  uint8_t SecondCount = 0;
  std::array<uint8_t, kMaxPartLists + 1> SecondList{};  // 1..count, the editor's
  uint8_t SignNumber = 0;
  uint8_t Trailing = 0;
};

struct TRe_Npc : TEveVender {
  uint16_t NpcId = 0;   // the NPC table id: look, name and kind
  uint16_t Value1 = 0;  // the two words after the parameter nodes, the editor's
  uint16_t Value2 = 0;
  uint8_t MoveCode = 0;  // 1..5
  uint8_t PointCount = 0;
  std::array<TRe_NpcPoint, kMaxNpcPathPoints + 1> Points{};  // 1..count
  uint8_t MotionCode = 0;
  uint8_t Speed = 0;   // 1..10
  uint8_t Facing = 0;  // 1..8, counted the other way round from the runtime's directions
  uint8_t SpareByte = 0;
  int32_t ClickHalfWidth = 0;
  int32_t ClickHalfHeight = 0;
  uint16_t SpareWord = 0;
  uint8_t Options = 0;    // the node flags; bit 1: numbers 1..16, bit 2: numbers 17..51
  uint8_t NodeCount = 0;  // as the file counts them
  // Parameter nodes by slot 1..10; byte 1 of a node is non-zero when it is in use.
  std::array<std::array<uint8_t, kNpcParamNodeSize>, kMaxNpcParamNodes + 1> Nodes{};
  int32_t TailValue = 0;
};

// Runtime objects.

struct TResult {
  uint16_t Flag = 0;
  uint8_t Order = 0;
  uint8_t Code = 0;
  uint8_t Kind = 0;
  int16_t A = 0;
  int16_t B = 0;
  int32_t C = 0;
  int16_t E = 0;
};

struct TCondition {
  uint8_t Group = 0;
  uint8_t Code = 0;
  int16_t K = 0;
  uint8_t L = 0;
  uint32_t O = 0;
  uint8_t StartsGroup = 0;
  uint8_t N = 0;
  uint8_t ConditionGroup = 0;
  int16_t M = 0;
  std::array<uint8_t, 12> Block{};  // category 18 only
  uint16_t BlockValue = 0;
  uint8_t ResultCount = 0;
  std::vector<TResult> Results;  // results 1..count at 0..count-1
};

struct TEvent {
  uint16_t EventId = 0;
  bool ClickFlag = false;  // flag bit 1: a click on one of its zones may start it
  bool OpenFlag = false;   // flag bit 2: walking up to one of its NPCs may start it
  bool Flag4 = false;
  bool Flag8 = false;
  uint8_t ConditionCount = 0;
  std::vector<TCondition> Conditions;  // conditions 1..count at 0..count-1
};

struct TRole {
  uint8_t PartId = 0;
  uint16_t NpcId = 0;
  uint16_t Value1 = 0;
  uint16_t Value2 = 0;
  std::string Name;
  uint8_t MoveKind = 0;  // 1 standing, 3 wandering, 4 path walker, 5, 6
  uint8_t PointCount = 0;
  std::array<TRe_NpcPoint, kMaxNpcPathPoints + 1> Points{};  // point 0 the start
  uint16_t FirstPointValue = 0;
  int32_t WanderWidth = 0;
  int32_t WanderHeight = 0;
  uint8_t MotionCode = 0;
  uint8_t MotionSpare = 0;
  uint8_t Speed = 0;
  uint8_t Facing = 0;  // 0 up, 1 up-left, ... 7 up-right
  int32_t X = 0;
  int32_t Y = 0;
  // The click area in 20-pixel cells, and the cell it is anchored at.
  int32_t AreaLeft = 0;
  int32_t AreaTop = 0;
  int32_t AreaWidth = 0;
  int32_t AreaHeight = 0;
  int32_t AnchorX = 0;
  int32_t AnchorY = 0;
  bool Shown = false;
  bool Hidden = false;
  bool ThirdSwitch = false;
  int32_t ClickHalfWidth = 0;
  int32_t ClickHalfHeight = 0;
  std::array<uint8_t, 16> FirstBlock{};
  std::array<uint8_t, 16> SecondBlock{};
  uint8_t SecondSpeed = 0;
  uint8_t NumberCount = 0;
  std::array<uint8_t, kNpcNumberListSize + 1> Numbers{};  // 1..51
  uint8_t LinkedCount = 0;
  std::array<uint8_t, kMaxNpcLinkedEvents + 1> LinkedEvents{};
  uint8_t NodeCount = 0;
  std::array<std::array<uint8_t, kNpcParamNodeSize>, kMaxNpcParamNodes + 1> Nodes{};
  // The item categories the NPC takes when it buys (its head's second list), 1..count; none
  // listed takes every item.
  uint8_t CategoryCount = 0;
  std::array<uint8_t, kMaxPartLists + 1> Categories{};
  uint8_t SignNumber = 0;
  int32_t TailValue = 0;
};
