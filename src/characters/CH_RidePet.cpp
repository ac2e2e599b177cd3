/*
 * Decides how a rider is posed and shifted on a mount, keyed by the mount's picture number.
 * Start-up indexes the mounts of the NPC table by id and reads the adjustment file; afterwards an
 * NPC id leads to a picture, and the picture to a pose, a fixed-frame flag and pixel offsets. Two
 * sources answer for a picture: tables built into the code and entries from the file. The built-in
 * side wins for poses and offsets, while either side can mark a mount as fixed-frame. The figure
 * callbacks installed at the end look up g_RidePet on each call and give neutral answers until it
 * exists.
 */
#include "characters/CH_RidePet.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <span>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "platform/files.h"
#include "shell/CreationTable.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "world/AC_Npc.h"

CH_TRidePet* g_RidePet = nullptr;

namespace {

constexpr uint8_t kRidePose = 18;
constexpr uint8_t kStandPose = 8;
constexpr uint8_t kSitPose = 46;
constexpr uint8_t kPoseBaseFrame = 45;
// From the riding group's frames to the pose-base frames 45..53.
constexpr uint8_t kPoseBaseRise = kPoseBaseFrame - kRidePose + 1;
constexpr int kRideEntry = 22;
// 134 listed pictures less 10 that share a block need 124, and the two second blocks make 126. A
// new picture with its own block needs this number raised.
constexpr size_t kBlocks = 126;
// The two blocks that hold second offsets rather than a picture's first.
constexpr size_t kSecondBlock1185 = 52;
constexpr size_t kSecondBlock1456 = 81;

// A picture drawn with the same artwork as another, sharing its block.
struct TBlockPicture {
  uint16_t Picture;
  uint16_t SharesWith;
};

// Mount pictures with a built-in block, in block order.
constexpr uint16_t kBlockPictures[] = {
    1000, 1022, 1023, 1024, 1025, 1026, 1028, 1030, 1031, 1032, 1033, 1034, 1035, 1042, 1043,
    1044, 1045, 1046, 1047, 1048, 1049, 1054, 1055, 1056, 1064, 1073, 1082, 1087, 1090, 1094,
    1103, 1107, 1108, 1109, 1110, 1112, 1119, 1122, 1123, 1128, 1133, 1139, 1140, 1146, 1149,
    1153, 1164, 1166, 1167, 1171, 1172, 1176, 1177, 1178, 1181, 1185, 1187, 1189, 1190, 1192,
    1197, 1210, 1307, 1309, 1310, 1311, 1312, 1313, 1315, 1316, 1317, 1318, 1322, 1324, 1325,
    1342, 1442, 1447, 1448, 1454, 1456, 1457, 1481, 1562, 1563, 1567, 1568, 1569, 1572, 1573,
    1575, 1577, 1578, 1579, 1587, 1588, 1589, 1590, 1656, 1657, 1658, 1659, 1660, 1661, 1662,
    1663, 1664, 1665, 1666, 1668, 1669, 1670, 1671, 1672, 1673, 1674, 1760, 1761, 1764, 1774,
    1777, 1778, 1795, 1809, 1811, 1812, 1816, 1838, 1839, 1840, 1841, 1842, 1844, 1845,
};

// Each picture here must also stand in kBlockPictures, after the one it shares with.
constexpr TBlockPicture kSharedBlocks[] = {
    {1816, 1178}, {1811, 1313}, {1778, 1578}, {1840, 1590}, {1812, 1658},
    {1838, 1658}, {1839, 1658}, {1841, 1658}, {1842, 1658}, {1845, 1844},
};

constexpr uint16_t kPoseBaseMounts[] = {1043, 1046, 1122, 1128, 1192, 1210, 1307, 1310, 1311,
                                        1312, 1316, 1324, 1342, 1562, 1573, 1657, 1867};

constexpr uint16_t kFixedFrameMounts[] = {
    1146, 1185, 1192, 1317, 1318, 1447, 1456, 1457, 1562, 1563, 1568, 1569, 1573, 1575,
    1577, 1657, 1658, 1668, 1670, 1761, 1764, 1795, 1809, 1812, 1838, 1839, 1841, 1842};

// One block row of the built-in table: the frame index 0..8 of the pose base.
using TRow = std::array<int32_t, 9>;
// A block: x and y rows of rider body types 0..4 (row 0 stays zero).
struct TBlock {
  std::array<TRow, 5> X{};
  std::array<TRow, 5> Y{};
};

struct TBuiltIn {
  std::array<TBlock, kBlocks> Blocks{};
  // Picture -> block number + 1 (0: none).
  std::array<uint8_t, 65536> BlockOf{};
};

uint16_t SharedOwner(uint16_t picture) {
  for (const TBlockPicture& shared : kSharedBlocks) {
    if (shared.Picture == picture) return shared.SharesWith;
  }
  return 0;
}

void SetRows(TBlock& block, std::initializer_list<int> bodies, const TRow& x, const TRow& y) {
  for (const int body : bodies) {
    block.X[static_cast<size_t>(body)] = x;
    block.Y[static_cast<size_t>(body)] = y;
  }
}

// The table: blocks in picture order, the two second blocks kept aside. Only the rows that
// the mounts' artwork was measured for are known; the others stay zero (no shift).
const TBuiltIn& BuiltIn() {
  // Built once, on the first call, and kept until the program ends.
  static const std::unique_ptr<TBuiltIn> table = [] {
    auto t = std::make_unique<TBuiltIn>();
    size_t next = 0;
    for (const uint16_t picture : kBlockPictures) {
      if (const uint16_t owner = SharedOwner(picture); owner != 0) {
        // Copies the owner's number, so the owner must have been placed already; otherwise this
        // would copy 0, which means no block.
        t->BlockOf[picture] = t->BlockOf[owner];
        continue;
      }
      while (next == kSecondBlock1185 || next == kSecondBlock1456) ++next;
      t->BlockOf[picture] = static_cast<uint8_t>(next + 1);
      ++next;
    }
    // Only for pictures placed by the loop above: without a block the index would be 0 - 1u, far
    // outside the array.
    const auto block = [&t](uint16_t picture) -> TBlock& {
      return t->Blocks[t->BlockOf[picture] - 1u];
    };
    const TRow zero{};
    // Example: body type 1 in frame 20, with no file entry for 1022, has index 20 - 17 = 3 and is
    // shifted by x -9, y -2.
    SetRows(block(1022), {1, 2}, {0, 0, -7, -9, -2, 0, 2, 9, 7}, {0, 0, 0, -2, -7, -5, -7, -2, 0});
    SetRows(block(1022), {3, 4}, {0, 0, -5, -7, 0, 0, 0, 7, 5}, zero);
    SetRows(block(1023), {1}, {0, 0, 5, 5, 7, 0, -7, -5, -5}, {0, 15, 15, 10, 7, 0, 7, 10, 15});
    SetRows(block(1043), {1, 2, 3, 4}, {0, 1, 0, 5, 3, 0, -3, -5, 0},
            {0, -10, -5, 0, 0, 5, 0, 0, -5});
    SetRows(block(1185), {1, 2, 3, 4}, {0, 0, -10, -20, -5, 0, 5, 20, 10},
            {0, 50, 50, 65, 75, 40, 75, 65, 50});
    SetRows(block(1456), {3}, {0, 1, -2, 0, 2, 1, -2, 0, -2}, {0, 43, 37, 30, 30, 16, 30, 30, 37});
    return t;
  }();
  return *table;
}

bool Listed(std::span<const uint16_t> list, uint16_t picture) {
  return std::find(list.begin(), list.end(), picture) != list.end();
}

// The caller must have checked the body type (0..4) and the index (0..8).
TPoint FromBlock(const TBlock& block, uint8_t bodyType, int index) {
  return {block.X[bodyType][static_cast<size_t>(index)],
          block.Y[bodyType][static_cast<size_t>(index)]};
}

// --- The file's grammar ---------------------------------------------------------------------

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Fields at "," and "=", spaces before each skipped.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = line.find_first_of(",=", start);
    std::string_view field = line.substr(start, end == std::string_view::npos ? end : end - start);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
      field.remove_prefix(1);
    fields.push_back(field);
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// A whole field as a 32-bit number (an optional sign, decimal digits).
bool Number(std::string_view field, int32_t& value) {
  // from_chars takes a minus sign but not a plus, so the plus is removed first.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be used up: "12a" and "12 " are refused, and so is a number too large for
  // 32 bits.
  return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

// Reads line by line, carrying the mount and the body type that later lines refer to. An unknown
// key or a line with fewer than two fields is skipped, but a malformed number or a short position
// row ends the reading, and the entries made so far are returned.
std::vector<TRideAdjust> ReadRideAdjust(std::string_view text) {
  std::vector<TRideAdjust> entries;
  // Stays 0 until an NpcCount line is read, so an NpcPic line with a picture above 0 before it
  // ends the reading.
  size_t room = 0;
  TRideAdjust* current = nullptr;
  int body = 0;  // 0: position lines are ignored
  size_t at = 0;
  // The "<=" lets the text after the last line break count as a line; at then becomes size + 1 and
  // the loop ends.
  while (at <= text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (const size_t comment = line.find("//"); comment != std::string_view::npos)
      line = line.substr(0, comment);
    line = Trim(line);
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 2) continue;
    const std::string key = Lower(fields[0]);
    if (key == "npccount") {
      int32_t n = 0;
      if (!Number(fields[1], n) || n < 1) break;
      // The room never grows past what the NPC table can hold.
      room = static_cast<size_t>(std::min(n, kMountRecordRoom));
      body = 0;
    } else if (key == "npcpic") {
      int32_t picture = 0;
      if (!Number(fields[1], picture)) break;
      body = 0;
      if (picture <= 0) continue;
      if (entries.size() + 1 > room) break;
      TRideAdjust& entry = entries.emplace_back();
      entry.Picture = static_cast<uint16_t>(std::min(picture, 65535));
      // Taken anew after each emplace_back, because growing the vector may move the entries and
      // leave an older pointer dangling.
      current = &entry;
    } else if (key == "pose") {
      body = 0;
      if (!current) continue;
      const std::string pose = Lower(fields[1]);
      // Any word other than "stand" or "sit" gives the riding pose.
      current->Pose = pose == "stand" ? kStandPose : pose == "sit" ? kSitPose : kRidePose;
    } else if (key == "fixedposonfirst") {
      body = 0;
      if (current) current->FixedFrame = Lower(fields[1]) == "true" ? 1 : 0;
    } else if (key == "sex") {
      int32_t value = 0;
      if (!Number(fields[1], value)) break;
      // A value outside 1..4 switches position lines off until the next valid Sex line.
      body = value >= 1 && value <= 4 ? value : 0;
    } else if (key == "standposx" || key == "standposy" || key == "moveposx" || key == "moveposy") {
      // The key and eight values make nine fields; further fields are ignored.
      if (fields.size() < 9) break;
      std::array<int32_t, 8> values{};
      bool numbers = true;
      for (size_t i = 0; i < 8 && numbers; ++i) numbers = Number(fields[i + 1], values[i]);
      if (!numbers) break;
      // Tested after the numbers, so a malformed row ends the reading even where a good one would
      // be ignored.
      if (!current || body == 0) continue;
      // The key's first letter picks the block and its last letter the axis: "standposy" fills
      // Stand.Y.
      TRidePositions& block = key[0] == 's' ? current->Stand : current->Move;
      auto& row = key.back() == 'x' ? block.X : block.Y;
      // The eight values go to columns 1..8; column 0 is not written.
      std::copy(values.begin(), values.end(), row[static_cast<size_t>(body)].begin() + 1);
    }
  }
  return entries;
}

bool HasBuiltInRideBlock(uint16_t picture) {
  return BuiltIn().BlockOf[picture] != 0;
}

bool IsPoseBaseMount(uint16_t picture) {
  return Listed(kPoseBaseMounts, picture);
}

void CH_TRidePet::FillFromNpcTable(const TFNpc& npcs) {
  records_.clear();
  index_.fill(0);
  for (int i = 1; i <= npcs.Count(); ++i) {
    const TNpcRecord npc = npcs.Record(i);
    // Only NPCs of these kinds count as mounts; the others keep index 0.
    if (!((npc.Kind >= 1 && npc.Kind <= 5) || npc.Kind == 7)) continue;
    if (records_.size() >= static_cast<size_t>(kMountRecordRoom)) break;
    records_.push_back({npc.Id, npc.HeadKind, npc.TallFlag, npc.PictureNumber});
    // Set after the push, so the value is the record's position plus one and 0 can mean no mount.
    // If two records have the same id, the later one is found.
    index_[npc.Id] = static_cast<uint16_t>(records_.size());
  }
}

int CH_TRidePet::MountIndex(int32_t npcId) const {
  // Larger ids are refused here rather than reaching past the 16-bit index table.
  if (npcId < 1 || npcId > 65535) return 0;
  return index_[static_cast<size_t>(npcId)];
}

uint16_t CH_TRidePet::GetMountPicture(int32_t npcId) const {
  const int record = MountIndex(npcId);
  return record == 0 ? 0 : records_[static_cast<size_t>(record) - 1].Picture;
}

void CH_TRidePet::LoadFromFile() {
  // Cleared before the file is looked for, so a missing or unreadable file leaves no old entries.
  // A missing file is not logged; a failed read is.
  adjust_.clear();
  const platform::ResolvedPath file = platform::ResolvePath(kRideAdjustFile);
  if (!file.found()) return;
  std::string text;
  std::string error;
  if (!platform::ReadWholeFile(file.path, text, &error)) {
    WriteErrorLog("CH_TRidePet.LoadFromFile: " + error);
    return;
  }
  LoadFromText(text);
}

void CH_TRidePet::LoadFromText(std::string_view text) {
  adjust_ = ReadRideAdjust(text);
}

// When a picture is listed twice, the first entry answers. The pointer leads into adjust_ and must
// not be kept across another load.
const TRideAdjust* CH_TRidePet::FileEntry(uint16_t picture) const {
  const auto found = std::find_if(adjust_.begin(), adjust_.end(),
                                  [picture](const TRideAdjust& e) { return e.Picture == picture; });
  return found == adjust_.end() ? nullptr : &*found;
}

bool CH_TRidePet::IsFileMount(uint16_t picture) const {
  return FileEntry(picture) != nullptr;
}

uint8_t CH_TRidePet::GetFilePose(uint16_t picture) const {
  const TRideAdjust* entry = FileEntry(picture);
  return entry ? entry->Pose : 0;
}

uint8_t CH_TRidePet::GetFileFixedFrame(uint16_t picture) const {
  const TRideAdjust* entry = FileEntry(picture);
  return entry ? entry->FixedFrame : 0;
}

bool CH_TRidePet::IsFixedFrameMount(uint16_t picture) const {
  // The file can add a mount to the built-in list but cannot take one off.
  return Listed(kFixedFrameMounts, picture) || GetFileFixedFrame(picture) != 0;
}

void CH_TRidePet::SetRiderPose(int32_t riderId, uint16_t picture) const {
  THuman* rider = nullptr;
  if (g_Player && g_Player->Id == riderId) {
    rider = g_Player;
  } else if (g_HumManage) {
    // Nothing is posed when neither the player nor a scene figure answers to the id.
    rider = SceneHuman(g_HumManage->IndexOfId(riderId));
  }
  if (rider) SetRiderPoseOf(*rider, picture);
}

void CH_TRidePet::SetRiderPoseOf(THuman& rider, uint16_t picture) const {
  // Tested before the file, so a file entry does not change the pose of these mounts.
  if (IsPoseBaseMount(picture)) {
    rider.SetPose(kRidePose);
    // Adds 45 - 18 + 1 = 28: frame 18 becomes 46, which GetRiderOffset reads as index 1. SetPose
    // has to come first, since the rise is added to the frame then in place.
    rider.Frame = static_cast<uint8_t>(rider.Frame + kPoseBaseRise);
  } else if (const TRideAdjust* entry = FileEntry(picture)) {
    rider.SetPose(entry->Pose);
  } else {
    rider.SetPose(kRidePose);
  }
}

// Turns the frame into a column index, then takes the offset from the first source that has one:
// the built-in block, the file entry, or a plain sideways shift.
TPoint CH_TRidePet::GetRiderOffset(uint8_t bodyType, uint8_t frame, uint16_t picture) const {
  const TRideAdjust* entry = FileEntry(picture);
  // Riding frames 18..25 become 1..8. Pose-base frames 45..53 become 0..8, and a file entry counts
  // from its own pose, so standing frames 8..15 also become 1..8.
  int index = frame - (kRidePose - 1);
  if (IsPoseBaseMount(picture)) {
    index = frame - kPoseBaseFrame;
  } else if (entry) {
    index = frame - entry->Pose + 1;
  }
  // Guards the array accesses below; a frame outside the pose's range gives no shift.
  if (index < 0 || index > 8 || bodyType > 4) return {};
  // The block wins over the file's offsets, but the index may still have been counted from the
  // file entry's pose.
  if (const uint8_t block = BuiltIn().BlockOf[picture]; block != 0) {
    return FromBlock(BuiltIn().Blocks[block - 1u], bodyType, index);
  }
  if (entry) {
    // File rows are filled from body type 1 and column 1 on, so index 0 has no offset there.
    if (bodyType < 1 || index < 1) return {};
    return {entry->Stand.X[bodyType][static_cast<size_t>(index)],
            entry->Stand.Y[bodyType][static_cast<size_t>(index)]};
  }
  // Reached only without a block and without a file entry: frames 20 and 21 shift by 5, frames 23
  // and 24 by -5, and the others not at all.
  if (frame == 20 || frame == 21) return {5, 0};
  if (frame == 23 || frame == 24) return {-5, 0};
  return {};
}

TPoint CH_TRidePet::GetSecondOffset(uint8_t bodyType, uint8_t frame, uint16_t picture) const {
  size_t block = 0;
  if (picture == 1185) {
    block = kSecondBlock1185;
  } else if (picture == 1456) {
    block = kSecondBlock1456;
  } else {
    return {};
  }
  // Counts from the riding frames without a pose-base case, which fits because neither 1185 nor
  // 1456 is in that list.
  const int index = frame - (kRidePose - 1);
  if (index < 0 || index > 8 || bodyType > 4) return {};
  return FromBlock(BuiltIn().Blocks[block], bodyType, index);
}

void InstallRidePet() {
  RegisterCreationInstance<CH_TRidePet>(kRideEntry, "g_RidePet", g_RidePet, [](CH_TRidePet& ride) {
    // FNpc has to be loaded before this runs; without it the index stays empty and mount pictures
    // come back as 0.
    if (FNpc) ride.FillFromNpcTable(*FNpc);
    ride.LoadFromFile();
  });
  FigureNeighbours.RidePetKind = [](uint16_t npcId) -> uint16_t {
    return g_RidePet ? g_RidePet->GetMountPicture(npcId) : 0;
  };
  FigureNeighbours.RidePetKeepsStill = [](uint16_t picture) {
    return g_RidePet && g_RidePet->IsFixedFrameMount(picture);
  };
  FigureNeighbours.RiderOffset = [](uint8_t body, uint8_t code, uint16_t picture) {
    return g_RidePet ? g_RidePet->GetRiderOffset(body, code, picture) : TPoint{};
  };
  FigureNeighbours.SecondRiderOffset = [](uint8_t body, uint8_t code, uint16_t picture) {
    return g_RidePet ? g_RidePet->GetSecondOffset(body, code, picture) : TPoint{};
  };
  // The figure to pose may be a different object from the rider, so the pet slot is read from the
  // player or scene figure with the same id, while the pose goes to the figure passed in.
  FigureNeighbours.ApplyRidePetPose = [](THuman& figure) {
    if (!g_RidePet) return;
    const TBasePlayer* rider = nullptr;
    if (g_Player && g_Player->Id == figure.Id) {
      rider = g_Player;
    } else if (g_HumManage) {
      rider = SceneHuman(g_HumManage->IndexOfId(figure.Id));
    }
    // Slot 0 means not riding, and the figure's pose is then left alone.
    const TFollowNpc* pet =
        rider && rider->RiddenPetSlot != 0 ? rider->Pet(rider->RiddenPetSlot) : nullptr;
    // A pet without a mount record gives picture 0, which no list or file entry holds, so the
    // figure takes the plain riding pose.
    if (pet) g_RidePet->SetRiderPoseOf(figure, g_RidePet->GetMountPicture(pet->Id));
  };
}
