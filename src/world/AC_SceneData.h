#pragma once
// The scene table (Data\SceneData.Dat): one 131-byte record per scene of the world, read
// whole at start-up, with the records of the instanced-mission copy scenes and of the 1,800
// house scenes made while it loads. Every lookup goes through an index of all 65,536 scene
// ids.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

// A scene record's fields by name (fields the client never reads are left out).
struct TSceneRecord {
  uint16_t Id = 0;
  std::string Name;  // at most 20 bytes
  uint8_t Kind = 0;
  std::string MusicName;  // at most 7 bytes: "Sound\<name>.wav"
  uint8_t Flags = 0;      // permission flags: a set bit refuses the function
  uint8_t EffectKind = 0;
  std::array<uint16_t, 11> FirstList{};
  std::array<uint16_t, 11> SecondList{};
  // The battle ground's front, middle and backdrop pictures (their numbers are the names).
  std::array<uint16_t, 3> BattleLayers{};
  uint16_t FightGroundValue =
      0;  // read by the battle ground (the front layer's top) and a mini-game
  uint16_t MiniGameValue = 0;
  uint16_t HouseGroupValue = 0;  // compared between scenes by the house-name builder
  uint8_t TemplateFlag = 0;      // non-zero: an instanced-mission template scene
  uint8_t MissionByte = 0;       // read by the instanced-mission windows
  std::array<uint16_t, 5> MissionValues{};
};

// Permission flags of a scene.
enum : uint8_t {
  kSceneNoPk = 1,
  kSceneNoStall = 2,
  kSceneNoSummon = 4,
  kSceneNoTeam = 16,
  kSceneNoTent = 64,
};

// The fields of a restored record; a cut record reads 0 and empty where it ends.
TSceneRecord DecodeSceneRecord(std::string_view record);

// The instance-mission manager's template list: the template scenes the scene table finds
// while it loads, in registration order, each with its record index in the table.
class TDupMisTemplates {
 public:
  static constexpr int kMaxTemplates = 35;

  // A template beyond the 35th is not registered.
  void AddTemplate(uint16_t sceneId, uint16_t recordIndex);
  int TemplateCount() const { return static_cast<int>(templates_.size()); }
  // Template n (1-based); 0 outside 1..count.
  uint16_t TemplateScene(int n) const;
  uint16_t TemplateRecord(int n) const;
  void ClearTemplates() { templates_.clear(); }

 private:
  struct Entry {
    uint16_t SceneId;
    uint16_t RecordIndex;
  };
  std::vector<Entry> templates_;
};

// The list the scene table registers into: the instance-mission manager's, once it exists.
extern TDupMisTemplates* DupMisTemplates;

class TFSceneData {
 public:
  static constexpr uint16_t kFirstCopyScene = 61501;
  static constexpr uint16_t kFirstHouseScene = 63501;
  static constexpr int kHouseCount = 1800;
  static constexpr int kCopiesPerTemplate = 10;

  TFSceneData();

  // Reads the table from `path` below the program folder, Data\SceneData.Dat when empty.
  // True when it was read without a duplicate id; every failure is shown in a message box.
  bool ReadFile(std::string_view path = {});
  // The same from the bytes of such a file.
  bool Load(std::string_view bytes);

  // Record index of a scene id; 0 for an unknown scene.
  uint16_t IndexOfId(uint16_t sceneId) const { return index_[sceneId]; }
  // Kind and permission flags of a scene; 0 for an unknown scene.
  uint8_t GetSceneKind(uint16_t sceneId) const;
  uint8_t GetSceneFlags(uint16_t sceneId) const;
  // The scene's effect byte (weather and particles); 0 for an unknown scene.
  uint8_t GetEffectKind(uint16_t sceneId) const;
  // Scene records, the created ones included (record 0 is the file's header).
  int Count() const { return records_.Count(); }
  // Record `index` (0..count) as its 131 bytes; empty outside.
  std::string_view RecordBytes(int index) const { return records_.Record(index); }
  TSceneRecord Record(int index) const { return DecodeSceneRecord(RecordBytes(index)); }
  TSceneRecord RecordOfId(uint16_t sceneId) const { return Record(IndexOfId(sceneId)); }

  // Where Decode registers template scenes; none: no copy scenes are made.
  TDupMisTemplates* Templates = DupMisTemplates;

 private:
  // Undoes the scrambling and makes the copy and house scenes; false with the error's text.
  bool Decode(std::string& error);
  void AppendCopy(uint16_t id, int source, bool missionFields);
  void Clear();

  TDatRecords records_;
  std::vector<uint16_t> index_;  // 65,536 entries
};

extern TFSceneData* FSceneData;
