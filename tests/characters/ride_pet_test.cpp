// Mount rider positions: the mount records of the NPC table, the built-in offsets and their
// telling rows, the rider file's grammar (room, entries, errors that end the reading, the
// cap of the room) and the rider's pose on each kind of mount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CH_RidePet.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "datwriters/ride_adjust_writer.h"
#include "world/AC_Npc.h"

namespace ride_pet_test {

namespace {

using testing_support::ScopedGlobal;

// Checks where a rider sits on a mount and which pose it takes. GetRiderOffset turns the frame
// into an index from 0 to 8 and uses the built-in block of the mount's picture, or else the entry
// read from the rider file, and falls back to a small fixed shift for a picture found in neither.
// ReadRideAdjust parses the file's text; FillFromNpcTable separately builds the list that leads
// from an NPC id to its picture. This picture number belongs to no built-in block, so the tests
// use it both as an unknown mount and as one that a file adds.
constexpr uint16_t kUnknownMount = 1999;

TPoint P(int32_t x, int32_t y) {
  return {x, y};
}

bool Same(const TPoint& a, const TPoint& b) {
  return a.X == b.X && a.Y == b.Y;
}

std::string Text(const TPoint& p) {
  return std::to_string(p.X) + "," + std::to_string(p.Y);
}

TEST(RidePet, TheTellingRowsOfTheBuiltInTable) {
  CH_TRidePet ride;
  struct Case {
    uint16_t picture;
    uint8_t body;
    std::vector<int32_t> x, y;  // frame index 0..8
  } cases[] = {
      {1022, 1, {0, 0, -7, -9, -2, 0, 2, 9, 7}, {0, 0, 0, -2, -7, -5, -7, -2, 0}},
      {1022, 2, {0, 0, -7, -9, -2, 0, 2, 9, 7}, {0, 0, 0, -2, -7, -5, -7, -2, 0}},
      {1022, 4, {0, 0, -5, -7, 0, 0, 0, 7, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1023, 1, {0, 0, 5, 5, 7, 0, -7, -5, -5}, {0, 15, 15, 10, 7, 0, 7, 10, 15}},
      {1043, 3, {0, 1, 0, 5, 3, 0, -3, -5, 0}, {0, -10, -5, 0, 0, 5, 0, 0, -5}},
      {1185, 2, {0, 0, -10, -20, -5, 0, 5, 20, 10}, {0, 50, 50, 65, 75, 40, 75, 65, 50}},
      {1456, 3, {0, 1, -2, 0, 2, 1, -2, 0, -2}, {0, 43, 37, 30, 30, 16, 30, 30, 37}},
      // Shared blocks and the row of body type 0.
      {1816, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1022, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Pose-base mounts count frames from 45, the others from 17.
    const int base = IsPoseBaseMount(c.picture) ? 45 : 17;
    // Index 0 is the frame just before the group's first, so index 1 is direction 0. For 1022 the
    // group starts at 18: frame 20 is index 3 and gives -9,-2 for body type 1.
    for (int i = 0; i <= 8; ++i) {
      const TPoint got = ride.GetRiderOffset(c.body, static_cast<uint8_t>(base + i), c.picture);
      EXPECT_TRUE(Same(got, P(c.x[size_t(i)], c.y[size_t(i)])))
          << c.picture << " body " << int(c.body) << " index " << i << ": " << Text(got);
    }
  }
  // The offsets of 1816 are zeros, which an absent row would give as well, so the block itself is
  // asked for.
  EXPECT_TRUE(HasBuiltInRideBlock(1816));
  EXPECT_TRUE(HasBuiltInRideBlock(1845));
  EXPECT_FALSE(HasBuiltInRideBlock(kUnknownMount));
}

TEST(RidePet, FrameIndexesOutsideTheTableAndUnknownMounts) {
  CH_TRidePet ride;
  // Mount 1043 starts at 46, so 46 - 45 is 1, while 44 gives -1 and 54 gives 9, both outside the
  // table. The unknown mount shifts by 5 for frames 20 and 21 and by -5 for 23 and 24, and the
  // rows vary the body type without changing that shift.
  struct Case {
    const char* what;
    uint8_t body, frame;
    uint16_t picture;
    TPoint offset;
  } cases[] = {
      {"1043 frame 46 is index 1", 1, 46, 1043, P(1, -10)},
      {"1043 frame 44 is before the base", 1, 44, 1043, P(0, 0)},
      {"1043 frame 54 is past index 8", 1, 54, 1043, P(0, 0)},
      {"body type 5 reads no table", 5, 19, 1022, P(0, 0)},
      {"body type 250 reads no table", 250, 19, 1022, P(0, 0)},
      {"unknown mount, frame 20", 1, 20, kUnknownMount, P(5, 0)},
      {"unknown mount, frame 21", 3, 21, kUnknownMount, P(5, 0)},
      {"unknown mount, frame 22", 1, 22, kUnknownMount, P(0, 0)},
      {"unknown mount, frame 23", 1, 23, kUnknownMount, P(-5, 0)},
      {"unknown mount, frame 24", 0, 24, kUnknownMount, P(-5, 0)},
      {"unknown mount, frame 16", 1, 16, kUnknownMount, P(0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(ride.GetRiderOffset(c.body, c.frame, c.picture), c.offset)) << c.what;
  }
  EXPECT_TRUE(Same(ride.GetSecondOffset(1, 19, 1043), P(0, 0)));
  EXPECT_TRUE(Same(ride.GetSecondOffset(9, 19, 1185), P(0, 0)));
}

TEST(RidePet, TheFileAddsMountsAndChangesOnlyPoseAndFlagOfBuiltInOnes) {
  TRideAdjust own;
  own.Picture = kUnknownMount;
  own.Pose = 46;
  own.FixedFrame = 1;
  own.Stand.X[2] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  own.Stand.Y[2] = {0, -1, -2, -3, -4, -5, -6, -7, -8};
  // The 9s differ from the stand values, so an offset taken from the move block would show.
  own.Move.X[2] = {0, 9, 9, 9, 9, 9, 9, 9, 9};
  TRideAdjust builtIn;
  builtIn.Picture = 1043;
  builtIn.Pose = 8;
  // The 99s must not appear in the offsets below: the built-in row of 1043 wins over the file's.
  builtIn.Stand.X[1] = {0, 99, 99, 99, 99, 99, 99, 99, 99};
  CH_TRidePet ride;
  ride.LoadFromText(datwriters::MakeRideAdjustFile(5, {own, builtIn}));
  ASSERT_EQ(ride.FileEntries().size(), 2u);
  EXPECT_EQ(ride.FileEntries()[0].Move.X[2][1], 9);
  EXPECT_TRUE(ride.IsFileMount(kUnknownMount));
  EXPECT_EQ(ride.GetFilePose(kUnknownMount), 46);
  EXPECT_TRUE(ride.IsFixedFrameMount(kUnknownMount));
  // Frame index = frame - pose + 1; directions 1..8 of the stand block.
  EXPECT_TRUE(Same(ride.GetRiderOffset(2, 46, kUnknownMount), P(1, -1)));
  EXPECT_TRUE(Same(ride.GetRiderOffset(2, 53, kUnknownMount), P(8, -8)));
  EXPECT_TRUE(Same(ride.GetRiderOffset(2, 45, kUnknownMount), P(0, 0)));  // index 0
  EXPECT_TRUE(Same(ride.GetRiderOffset(1, 46, kUnknownMount), P(0, 0)));  // no row
  // 1043 keeps its built-in offsets; only its pose and flag come from the file.
  EXPECT_EQ(ride.GetFilePose(1043), 8);
  EXPECT_TRUE(Same(ride.GetRiderOffset(1, 46, 1043), P(1, -10)));
  EXPECT_FALSE(ride.IsFixedFrameMount(1043));
  EXPECT_TRUE(ride.IsFixedFrameMount(1185));
  EXPECT_EQ(ride.GetFilePose(1022), 0);
}

TEST(RidePet, TheFilesGrammarAndTheErrorsThatEndTheReading) {
  using datwriters::RideAdjustLine;
  const std::string eight = "1,2,3,4,5,6,7,8";
  // Some bad lines are skipped and others end the reading; where an entry follows the bad line, it
  // is missing if the reading ended. Entries read before it stay. In the first case no room is set
  // yet, so 1999 ends the reading and the later room line does not help.
  struct Case {
    const char* what;
    std::string text;
    std::vector<uint16_t> pictures;  // the entries kept
    uint8_t firstPose = 18;
  } cases[] = {
      {"an entry before the room line", "npcpic=1999\r\nnpccount=3\r\nnpcpic=1998\r\n", {}},
      {"room for one", "npccount=1\r\nnpcpic=1999\r\nnpcpic=1998\r\n", {1999}},
      {"room below 1 ends it",
       "npccount=2\r\nnpcpic=1999\r\nnpccount=0\r\nnpcpic=1998\r\n",
       {1999}},
      {"a picture of 0 is ignored", "npccount=2\r\nnpcpic=0\r\nnpcpic=1998\r\n", {1998}},
      {"keys in any case, comments, blanks",
       "// header\r\n\r\n  NPCCOUNT= 2 // room\r\nNpcPic=1999\r\nPOSE=Stand\r\n",
       {1999},
       8},
      {"a line with one field is skipped",
       "npccount=2\r\nnpcpic\r\nnpcpic=1999\r\npose=sit\r\n",
       {1999},
       46},
      {"an unknown pose rides", "npccount=2\r\nnpcpic=1999\r\npose=fly\r\n", {1999}, 18},
      {"a picture that is no number ends it", "npccount=2\r\nnpcpic=1999\r\nnpcpic=x\r\n", {1999}},
      {"a short position line ends it",
       "npccount=2\r\nnpcpic=1999\r\nsex=1\r\nstandposx=1,2\r\nnpcpic=1998\r\n",
       {1999}},
      {"a position that is no number ends it",
       "npccount=2\r\nnpcpic=1999\r\nsex=1\r\nstandposx=1,2,3,4,5,6,7,q\r\nnpcpic=1998\r\n",
       {1999}},
      {"unknown keys pass", "npccount=2\r\ncolour=red\r\nnpcpic=1999\r\n", {1999}},
      {"no line end at the end", "npccount=1\nnpcpic=1999", {1999}},
  };
  for (const Case& c : cases) {
    const std::vector<TRideAdjust> entries = ReadRideAdjust(c.text);
    std::vector<uint16_t> pictures;
    for (const TRideAdjust& e : entries) pictures.push_back(e.Picture);
    EXPECT_EQ(pictures, c.pictures) << c.what;
    if (!entries.empty()) EXPECT_EQ(entries[0].Pose, c.firstPose) << c.what;
  }
  // Position lines follow the body type of the last "sex" line; a pose line resets it.
  const std::vector<TRideAdjust> rows = ReadRideAdjust(
      "npccount=1\r\nnpcpic=1999\r\nsex=3\r\nstandposx=" + eight +
      "\r\npose=sit\r\nstandposy=" + eight + "\r\nsex=7\r\nstandposy=" + eight + "\r\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Stand.X[3][8], 8);
  EXPECT_EQ(rows[0].Stand.Y[3][1], 0);
  // Neither standposy line lands in a row: the first follows the pose line, which dropped body
  // type 3, and the second follows body type 7, outside 0 to 4. A stored line would put 1 at index
  // 1.
  for (size_t body = 0; body <= 4; ++body) EXPECT_EQ(rows[0].Stand.Y[body][1], 0) << body;
  EXPECT_EQ(RideAdjustLine("Sex", {"1"}), "Sex=1\r\n");
}

TEST(RidePet, TheRoomNeverPassesTheMountRecordRoom) {
  std::string text = "npccount=2147483647\r\n";
  // One entry more than the cap is written, so the cap and not the length of the text sets the
  // count.
  for (int i = 0; i <= kMountRecordRoom; ++i) text += "npcpic=" + std::to_string(1000 + i) + "\r\n";
  const std::vector<TRideAdjust> entries = ReadRideAdjust(text);
  EXPECT_EQ(entries.size(), static_cast<size_t>(kMountRecordRoom));
  // This number does not fit in 32 bits; it gives no room at all, so the entry after it is not
  // kept.
  EXPECT_TRUE(ReadRideAdjust("npccount=99999999999\r\nnpcpic=1\r\n").empty());
}

TEST(RidePet, MountRecordsComeFromTheMountKindsOfTheNpcTable) {
  std::vector<TNpcRecord> npcs;
  for (uint8_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    TNpcRecord npc;
    // Ids run from 101 and pictures from 1001, so a mix-up of kind, id and picture gives a wrong
    // number.
    npc.Id = static_cast<uint16_t>(100 + kind);
    npc.Name = "n";
    npc.Kind = kind;
    npc.PictureNumber = static_cast<uint16_t>(1000 + kind);
    npc.HeadKind = 1;
    npcs.push_back(npc);
  }
  TFNpc table;
  table.Load(datwriters::MakeNpcDat(npcs));
  CH_TRidePet ride;
  ride.FillFromNpcTable(table);
  for (uint8_t kind = 1; kind <= 9; ++kind) {
    // Kinds 1 to 5 and 7 are mounts, which makes the six records counted below; the others answer
    // with picture 0.
    const bool mount = kind <= 5 || kind == 7;
    EXPECT_EQ(ride.GetMountPicture(100 + kind), mount ? 1000 + kind : 0) << int(kind);
  }
  EXPECT_EQ(ride.Records().size(), 6u);
  EXPECT_EQ(ride.Records()[0].HeadKind, 1);
  // Index 0 means no mount, and an id of zero, below zero or beyond 16 bits leads to it.
  EXPECT_EQ(ride.MountIndex(0), 0);
  EXPECT_EQ(ride.MountIndex(-5), 0);
  EXPECT_EQ(ride.MountIndex(70000), 0);
}

TEST(RidePet, TheMountRecordsStopAtTheirRoom) {
  std::vector<TNpcRecord> npcs;
  // The ids run from 1 to the room plus one, so the last NPC finds no place: its id answers 0, and
  // the one before it still has its picture.
  for (int i = 0; i <= kMountRecordRoom; ++i) {
    TNpcRecord npc;
    npc.Id = static_cast<uint16_t>(1 + i);
    npc.Name = "n";
    npc.Kind = 1;
    npc.PictureNumber = 1001;
    npcs.push_back(npc);
  }
  TFNpc table;
  table.Load(datwriters::MakeNpcDat(npcs));
  CH_TRidePet ride;
  ride.FillFromNpcTable(table);
  EXPECT_EQ(ride.Records().size(), static_cast<size_t>(kMountRecordRoom));
  EXPECT_EQ(ride.GetMountPicture(kMountRecordRoom), 1001);
  EXPECT_EQ(ride.GetMountPicture(kMountRecordRoom + 1), 0);
}

TEST(RidePet, TheRiderTakesThePoseOfItsMount) {
  TPlayer player;
  player.Id = 7;
  player.Frame = 3;  // standing, direction 3
  ScopedGlobal<TPlayer*> g0{g_Player, &player};
  TRideAdjust sitting;
  sitting.Picture = kUnknownMount;
  sitting.Pose = 46;
  CH_TRidePet ride;
  ride.LoadFromText(datwriters::MakeRideAdjustFile(1, {sitting}));
  // The three rows take the pose from three sources: the built-in 46 of 1043, the file's 46, and
  // 18 when neither applies. The direction 3 is added to each.
  struct Case {
    uint16_t picture;
    uint8_t frame;
  } cases[] = {{1043, 46 + 3}, {kUnknownMount, 46 + 3}, {1022, 18 + 3}};
  for (const Case& c : cases) {
    player.Frame = 3;
    ride.SetRiderPose(7, c.picture);
    EXPECT_EQ(player.Frame, c.frame) << c.picture;
  }
  player.Frame = 3;
  ride.SetRiderPose(8, 1043);  // nobody
  EXPECT_EQ(player.Frame, 3);
}

TEST(RidePet, TheRiderFileIsReadFromTheProgramFolder) {
  testing_support::TempFolder folder(true);
  CH_TRidePet ride;
  // A missing file is no error and leaves no entries; the second call, after the file is written,
  // fills them.
  ride.LoadFromFile();
  EXPECT_TRUE(ride.FileEntries().empty());
  folder.Write("data/adjustridepetpos.txt", datwriters::SampleRideAdjustFile());
  ride.LoadFromFile();
  ASSERT_EQ(ride.FileEntries().size(), 1u);
  EXPECT_EQ(ride.FileEntries()[0].Picture, datwriters::kSampleRidePetPicture);
  EXPECT_TRUE(Same(ride.GetRiderOffset(1, 18, datwriters::kSampleRidePetPicture), P(0, -4)));
}

}  // namespace

}  // namespace ride_pet_test
