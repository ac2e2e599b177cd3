#pragma once
// Mount rider positions: which mount picture a rideable NPC shows, which pose its rider
// takes and by how many pixels the rider is shifted on each picture, for each body type and
// direction. The answers come from a built-in offset table and from Data\AdjustRidePetPos.txt,
// which adds or overrides mounts without a new program.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/geometry.h"

class THuman;
class TFNpc;

inline constexpr int kMountRecordRoom = 4500;
inline constexpr std::string_view kRideAdjustFile = "Data\\AdjustRidePetPos.txt";

// A mount record of the NPC table.
struct TMountRecord {
  uint16_t NpcId = 0;
  uint8_t HeadKind = 0;  // NPC record byte 87
  uint8_t TallFlag = 0;  // NPC record byte 56
  uint16_t Picture = 0;
};

// The offsets of one block: eight x and y per rider body type 1..4, directions 1..8 (index
// 0 unused, so that the file's direction numbers index it directly).
struct TRidePositions {
  std::array<std::array<int32_t, 9>, 5> X{};
  std::array<std::array<int32_t, 9>, 5> Y{};
};

// An entry of the file.
struct TRideAdjust {
  uint16_t Picture = 0;
  uint8_t Pose = 18;  // 8 standing, 18 riding, 46 sitting
  uint8_t FixedFrame = 0;
  TRidePositions Stand;
  TRidePositions Move;  // kept beside the stand block; the offsets read the stand block only
};

// The entries the file's text gives, read until its first error (what came before stays).
std::vector<TRideAdjust> ReadRideAdjust(std::string_view text);

class CH_TRidePet {
 public:
  // Mount records from every NPC of kinds 1..5 and 7, at most 4,500.
  void FillFromNpcTable(const TFNpc& npcs);
  // The record number of an NPC id (0: not rideable); its mount picture (0 none).
  int MountIndex(int32_t npcId) const;
  uint16_t GetMountPicture(int32_t npcId) const;

  // Empties the file entries and reads the file of the program folder (none: no entries).
  void LoadFromFile();
  void LoadFromText(std::string_view text);
  bool IsFileMount(uint16_t picture) const;
  uint8_t GetFilePose(uint16_t picture) const;
  uint8_t GetFileFixedFrame(uint16_t picture) const;
  bool IsFixedFrameMount(uint16_t picture) const;

  // The rider's pose on a mount picture; the rider is the player or the scene figure of
  // `riderId` (none: nothing).
  void SetRiderPose(int32_t riderId, uint16_t picture) const;
  void SetRiderPoseOf(THuman& rider, uint16_t picture) const;
  // The rider's shift on a mount picture by body type and frame code, and the second shift
  // of the two mounts that have one.
  TPoint GetRiderOffset(uint8_t bodyType, uint8_t frame, uint16_t picture) const;
  TPoint GetSecondOffset(uint8_t bodyType, uint8_t frame, uint16_t picture) const;

  const std::vector<TMountRecord>& Records() const { return records_; }
  const std::vector<TRideAdjust>& FileEntries() const { return adjust_; }

 private:
  const TRideAdjust* FileEntry(uint16_t picture) const;

  std::vector<TMountRecord> records_;    // record n at n - 1
  std::array<uint16_t, 65536> index_{};  // NPC id -> record number
  std::vector<TRideAdjust> adjust_;
};

extern CH_TRidePet* g_RidePet;

// Registers the rider positions in the creation table (after the NPC table) and fills the
// figures' mount seams.
void InstallRidePet();

// Whether a mount picture has a built-in block; the rider uses the frames 45..53 on it.
bool HasBuiltInRideBlock(uint16_t picture);
bool IsPoseBaseMount(uint16_t picture);
