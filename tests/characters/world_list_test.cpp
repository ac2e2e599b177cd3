// The world player list: the join record, its entries and the scene figures made from them.
#include <gtest/gtest.h>

#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "net/DZ_BasicConnect.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"

namespace world_list_test {

namespace {

using testing_support::HexBytes;

// The item hooks are replaced by simple arithmetic, so an expected slot, icon or look can be
// worked out from the item number. Most tests build a join message with the peer writer, parse it
// with Read and hand the record to the list; figures are then filled from the entries.
class WorldListTest : public ::testing::Test {
 protected:
  WorldListTest() {
    CreateHumManage();
    // Items 100 (slot 1) and 600 (slot 6) with looks by body type; 900 has slot 9.
    WorldItemFacts.EquipSlot = [](uint16_t item) -> uint8_t {
      // Integer division gives the slot: 100 gives 1 and 600 gives 6.
      return item == 900 ? 9 : item / 100;
    };
    // One above the item number, so item 100 has icon 101 and a picture index cannot be mistaken
    // for the item id.
    WorldItemFacts.IconIndex = [](uint16_t item) { return int32_t{item} + 1; };
    WorldItemFacts.Looks = [](uint16_t item, uint8_t body) {
      // Only the first look is multiplied by the body type. Item 100 on body 2 gives 222222222,
      // which differs from the unscaled 111111111 and so proves that the body type was passed.
      const uint32_t base = item == 100 ? 111111111u : 222222222u;
      return std::array<uint32_t, 4>{base * body, base, base, base};
    };
  }
  ~WorldListTest() override {
    WHumManage->ClearAll();
    // The hooks are global, so they are put back to their defaults for the tests that follow.
    WorldItemFacts = TWorldItemFacts{};
    FreeHumManage();
  }

  // The view remembers whether a read ran past the end. Callers that don't care leave isShort out
  // and still get whatever was parsed.
  static TJoinRecord Read(const std::string& bytes, bool* isShort = nullptr) {
    TMessageView view(bytes);
    TJoinRecord record;
    record.Read(view);
    if (isShort) *isShort = view.IsShort();
    return record;
  }

  static std::string Join(int32_t id, uint16_t scene, std::vector<uint16_t> items = {}) {
    peer::TPlayerSpec spec;
    spec.Id = id;
    spec.Scene = scene;
    spec.Items = std::move(items);
    spec.Name = "P" + std::to_string(id);
    // The first byte of the built message is dropped, because the record starts at the player id.
    return peer::JoinMessage(4, spec).substr(1);
  }
};

// Nearly every field holds a different value, so a reader that is off by one byte fails at once.
// Numbers are low byte first: 591B0000 is 0x1B59, or 7001, and 1127 is 0x2711, or 10001.
TEST_F(WorldListTest, TheJoinRecordIsReadAtItsOffsets) {
  const std::string bytes = HexBytes(
      "591B0000 02 03 2A 1127 6400 C800 07 08 09 15CD5B07 B168DE3A 02 6400 5802"
      " 3412 01 05 06 07 08 03 416263 02 5859 EE 0B 7856 0C 01 63");
  // Starts as true, so the check below passes only if Read really stored false.
  bool cut = true;
  const TJoinRecord r = Read(bytes, &cut);
  EXPECT_FALSE(cut);
  EXPECT_EQ(r.Id, 7001);
  EXPECT_EQ(r.BodyType, 2);
  EXPECT_EQ(r.Element, 3);
  EXPECT_EQ(r.Level, 42);
  EXPECT_EQ(r.SceneId, 10001);
  EXPECT_EQ(r.X, 100);
  EXPECT_EQ(r.Y, 200);
  EXPECT_EQ(r.Look1, 7);
  EXPECT_EQ(r.Look2, 8);
  EXPECT_EQ(r.FigurePic, 9);
  EXPECT_EQ(r.BodyLookNo, 123456789);
  EXPECT_EQ(r.SecondLookNo, 987654321);
  // The count byte 02 is followed by the words 6400 and 5802, which are 100 and 600.
  EXPECT_EQ(r.Items, (std::vector<uint16_t>{100, 600}));
  EXPECT_EQ(r.PkValue, 0x1234);
  EXPECT_EQ(r.PkRank, 1);
  EXPECT_EQ(r.StatusByte, 5);
  EXPECT_EQ(r.PkWins, 6);
  EXPECT_EQ(r.Rebirth, 7);
  EXPECT_EQ(r.Class, 8);
  EXPECT_EQ(r.Name, "Abc");
  EXPECT_EQ(r.Nickname, "XY");
  // The byte EE after the nickname goes into no field checked here; the mark byte is the 0B that
  // follows it.
  EXPECT_EQ(r.MarkByte, 11);
  EXPECT_EQ(r.WorldWord, 0x5678);
  EXPECT_EQ(r.WorldByte, 12);
  EXPECT_TRUE(r.WorldFlag);
  EXPECT_EQ(r.DisplayByte, 0x63);
}

TEST_F(WorldListTest, ARecordShorterThanItsItemsAndStringsNeedIsCut) {
  // With two items, the items take bytes 25 to 28, seven fixed bytes follow at 29 to 35, the
  // length of the name is at 36 and the five letters of "P7001" at 37 to 41. A length of 26
  // therefore ends inside the first item, 30 inside the fixed bytes, and 38 and 40 inside the
  // name.
  const std::string whole = Join(7001, 10001, {100, 600});
  // Cut inside the items, inside the name, inside the nickname: each is short.
  for (size_t length : {size_t{26}, size_t{30}, size_t{38}, size_t{40}}) {
    bool cut = false;
    Read(whole.substr(0, length), &cut);
    EXPECT_TRUE(cut) << length;
  }
  // The flags after the nickname may be left out.
  const size_t throughNickname = 25 + 4 + 7 + 6 + 1;
  // The sum is 43: 25 bytes up to and including the item count, 4 for two items, 7 fixed bytes, 6
  // for the name with its length, and 1 for the length of an empty nickname.
  bool cut = true;
  const TJoinRecord r = Read(whole.substr(0, throughNickname), &cut);
  EXPECT_FALSE(cut);
  EXPECT_EQ(r.Name, "P7001");
  // A flag that was left out keeps the value 0.
  EXPECT_EQ(r.MarkByte, 0);
}

// Each Big5 character here takes two bytes, so a cut at a fixed byte count can leave a lone lead
// byte. The single "X" shifts the last character of the nickname to bytes 14 and 15; a cut after
// byte 14 would split it, and the whole character is dropped.
TEST_F(WorldListTest, NamesAreCutOnACharacterBoundary) {
  peer::TPlayerSpec spec;
  spec.Id = 1;
  spec.Name = std::string("一二三四五六七八"_b5) + "九"_b5;        // 18 bytes
  spec.Nickname = std::string("甲乙丙丁戊己"_b5) + "X" + "庚"_b5;  // 15 bytes
  const TJoinRecord r = Read(peer::JoinMessage(4, spec).substr(1));
  EXPECT_EQ(r.Name, "一二三四五六七八"_b5);  // 16: the 17th byte leads a character
  EXPECT_EQ(r.Nickname, std::string("甲乙丙丁戊己"_b5) + "X");  // 13
}

TEST_F(WorldListTest, AJoinRecordReplacesTheEntryOfItsIdInPlace) {
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(Join(11, 10001))));
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(Join(12, 10001))));
  // Id 11 comes again with another scene. It must stay at index 1 and take the new scene, and id
  // 12 must not move.
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(Join(11, 10002))));
  EXPECT_EQ(WHumManage->IndexOfId(11), 1);
  EXPECT_EQ(WHumManage->IndexOfId(12), 2);
  EXPECT_EQ(WHumManage->FindById(11)->SceneId, 10002);
  WHumManage->Remove(11);
  EXPECT_EQ(WHumManage->IndexOfId(11), 0);
  // Id 13 is not listed, so SlotForId offers the place that id 11 has just left.
  EXPECT_EQ(WHumManage->SlotForId(13), 1) << "the first empty index";
  WHumManage->SetScene(12, 10005);
  EXPECT_EQ(WHumManage->FindById(12)->SceneId, 10005);
}

TEST_F(WorldListTest, AFullListDropsANewRecord) {
  // Indexes run from 1 to kWorldPlayers inclusive. Each place gets its own index as id, so no
  // place is empty and id 700 is certain to be listed.
  for (int32_t id = 1; id <= kWorldPlayers; ++id) {
    auto entry = std::make_unique<TWorldPlayer>();
    entry->Id = id;
    WHumManage->Place(id, std::move(entry));
  }
  // A new id finds neither an entry of its own nor an empty place, so the record is refused and
  // nobody is pushed out.
  EXPECT_FALSE(WHumManage->AddFromRecord(Read(Join(99999, 10001))));
  EXPECT_TRUE(WHumManage->AddFromRecord(Read(Join(700, 10001)))) << "a listed id is replaced";
  EXPECT_EQ(WHumManage->IndexOfId(99999), 0);
}

// The list answers ids from an index it keeps beside its places; through every way the
// places change, it must answer as a walk of the places from index 1 would.
TEST_F(WorldListTest, TheIdIndexAnswersAsAWalkOfThePlacesThroughTheirChanges) {
  struct TStep {
    char Op;  // 'A' add id A, 'R' remove id A, 'P' place id B at index A (B < 0 empties
              // it), 'C' clear, 'F' fill every place, index n holding id A + n
    int32_t A;
    int32_t B;
  };
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
  };
  // In the case of two places with one id, 30 stands at 7 and 3, so 3 answers. Removing it empties
  // 3 and 7 takes over; once 7 holds 31, the copy at 9 answers. In the full case ids start at
  // 1001: 99999 is refused until removing 1700 frees index 700, 99998 is refused again, and 99997
  // takes index 1 after 1001 leaves.
  const std::vector<TCase> cases = {
      {"adds fill from index 1", {{'A', 11, 0}, {'A', 12, 0}, {'A', 13, 0}}},
      {"a re-added id keeps its place", {{'A', 11, 0}, {'A', 12, 0}, {'A', 11, 0}}},
      {"a removal frees the lowest place",
       {{'A', 11, 0},
        {'A', 12, 0},
        {'A', 13, 0},
        {'R', 12, 0},
        {'A', 14, 0},
        {'R', 11, 0},
        {'R', 11, 0},
        {'R', 99, 0},
        {'A', 15, 0},
        {'A', 16, 0}}},
      {"a place replaced by another id",
       {{'A', 11, 0}, {'A', 12, 0}, {'P', 1, 21}, {'P', 2, -1}, {'A', 12, 0}}},
      {"two places with one id: the lower answers, then the other",
       {{'P', 7, 30},
        {'P', 3, 30},
        {'R', 30, 0},
        {'P', 9, 30},
        {'P', 7, 31},
        {'R', 30, 0},
        {'R', 30, 0}}},
      {"an entry without an id answers for 0", {{'P', 4, 0}, {'A', 5, 0}, {'P', 4, -1}}},
      {"a clear forgets every id", {{'A', 11, 0}, {'P', 20, 40}, {'C', 0, 0}, {'A', 40, 0}}},
      {"a full list and a place freed in its middle",
       {{'F', 1000, 0},
        {'A', 99999, 0},
        {'R', 1700, 0},
        {'A', 99999, 0},
        {'A', 99998, 0},
        {'R', 1001, 0},
        {'R', 2500, 0},
        {'A', 99997, 0},
        {'C', 0, 0},
        {'A', 1, 0}}},
  };
  // Reads the places themselves and not the index under test. The first match wins, so the lowest
  // place answers when an id stands twice, and 0 means that the id is not listed.
  const auto walkIndex = [](int32_t id) {
    for (int index = 1; index <= kWorldPlayers; ++index) {
      const TWorldPlayer* entry = WHumManage->WorldPlayers[static_cast<size_t>(index)].get();
      if (entry && entry->Id == id) return index;
    }
    return 0;
  };
  // An id that is listed keeps its place; otherwise the first empty one is offered, and 0 says
  // that the list is full.
  const auto walkSlot = [&](int32_t id) {
    if (const int index = walkIndex(id); index != 0) return index;
    for (int index = 1; index <= kWorldPlayers; ++index)
      if (!WHumManage->WorldPlayers[static_cast<size_t>(index)]) return index;
    return 0;
  };
  // Holds ids that come and go in the steps, and some that are not listed at all, such as 99. The
  // 0 is for the entry without an id, which must be found like any other.
  const std::vector<int32_t> probes = {0,  1,  11, 12,   13,   14,   15,   16,    21,    30,
                                       31, 40, 99, 1001, 1700, 2499, 2500, 99997, 99998, 99999};
  for (const TCase& c : cases) {
    // The cases share one fixture, so each one has to begin with an empty list.
    WHumManage->ClearAll();
    for (size_t n = 0; n < c.Steps.size(); ++n) {
      const TStep& step = c.Steps[n];
      switch (step.Op) {
        case 'A':
          WHumManage->AddFromRecord(Read(Join(step.A, 10001)));
          break;
        case 'R':
          WHumManage->Remove(step.A);
          break;
        case 'P': {
          std::unique_ptr<TWorldPlayer> entry;
          // A negative B leaves the pointer null, which empties the place. A B of 0 still makes an
          // entry, one whose id is 0.
          if (step.B >= 0) {
            entry = std::make_unique<TWorldPlayer>();
            entry->Id = step.B;
          }
          WHumManage->Place(step.A, std::move(entry));
          break;
        }
        case 'C':
          WHumManage->ClearAll();
          break;
        case 'F':
          for (int index = 1; index <= kWorldPlayers; ++index) {
            auto entry = std::make_unique<TWorldPlayer>();
            entry->Id = step.A + index;
            WHumManage->Place(index, std::move(entry));
          }
          break;
        default:
          FAIL() << "unknown step " << step.Op;
      }
      // The probes run after every step and not just at the end, so a stale index entry is caught
      // at the step that left it.
      for (const int32_t id : probes) {
        SCOPED_TRACE(std::string(c.Name) + ", after step " + std::to_string(n + 1) + ", id " +
                     std::to_string(id));
        const int at = walkIndex(id);
        ASSERT_EQ(WHumManage->IndexOfId(id), at);
        ASSERT_EQ(WHumManage->SlotForId(id), walkSlot(id));
        // Compares addresses, so an entry of the same id in another place would not pass.
        ASSERT_EQ(WHumManage->FindById(id),
                  at != 0 ? WHumManage->WorldPlayers[static_cast<size_t>(at)].get() : nullptr);
      }
    }
  }
}

TEST_F(WorldListTest, WornItemsFillTheirSlotsAndTheLookPattern) {
  peer::TPlayerSpec spec;
  spec.Id = 5;
  spec.BodyType = 2;
  // The nine digits become the first nine bytes of the look pattern. As they are all different, it
  // shows that only the first triple 1, 2, 3 is overwritten, with 2, 2, 2.
  spec.BodyLookNo = 123456789;
  // Item 900 stands in the middle, so 600 reaches slot 6 only if the loop goes on after an item it
  // cannot place.
  spec.Items = {100, 900, 600};
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(peer::JoinMessage(4, spec).substr(1))));
  const TWorldPlayer& e = *WHumManage->FindById(5);
  EXPECT_EQ(e.Equip[1].ItemId, 100);
  EXPECT_EQ(e.Equip[1].SlotNo, 1);
  EXPECT_EQ(e.Equip[1].PicIndex, 101);
  EXPECT_EQ(e.Equip[6].ItemId, 600);
  for (size_t slot : {2, 3, 4, 5})
    EXPECT_EQ(e.Equip[slot].ItemId, 0) << "item 900's slot 9 is skipped";
  // Item 100's body-2 look 222222222 wrote triple 1 (part 1) of group 1; item 600 (part 6)
  // writes nothing.
  EXPECT_EQ((std::vector<uint8_t>(e.LookPattern.begin(), e.LookPattern.begin() + 9)),
            (std::vector<uint8_t>{2, 2, 2, 4, 5, 6, 7, 8, 9}));
}

TEST_F(WorldListTest, CopyToHumanFillsAFigure) {
  peer::TPlayerSpec spec;
  spec.Id = 5;
  spec.BodyType = 3;
  spec.Look1 = 7;
  spec.Look2 = 8;
  spec.FigurePic = 9;
  spec.Name = "Abc";
  spec.Nickname = "Q";
  spec.Items = {600};
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(peer::JoinMessage(4, spec).substr(1))));
  TPlayers figure(1);
  WHumManage->CopyToHuman(5, figure);
  EXPECT_EQ(figure.Id, 5);
  EXPECT_EQ(figure.BodyType, 3);
  EXPECT_EQ(figure.BodyLook, 9);
  // The field names don't line up: Look1 of the record ends in Look2 of the figure, Look2 in
  // HeadLook, and FigurePic in BodyLook. The values 7, 8 and 9 differ in order to pin this down.
  EXPECT_EQ(figure.Look2, 7);
  EXPECT_EQ(figure.HeadLook, 8);
  EXPECT_EQ(figure.Name, "Abc");
  EXPECT_EQ(figure.Nickname, "Q");
  EXPECT_EQ(figure.Present, 1);
  EXPECT_EQ(figure.FigureHeight, 90);
  EXPECT_EQ(figure.HeadHeight, 80);
  EXPECT_EQ(figure.Equip[6].ItemId, 600);
  EXPECT_EQ(figure.Equip[6].PicIndex, 601);
  EXPECT_EQ(figure.LookPattern, WHumManage->FindById(5)->LookPattern);

  TPlayers transformed(2);
  // A nonzero TransformNpcId marks the figure as transformed. BodyLook is given a value unlike the
  // record's 9, so an overwrite would show.
  transformed.TransformNpcId = 14001;
  transformed.BodyLook = 44;
  WHumManage->CopyToHuman(5, transformed);
  EXPECT_EQ(transformed.BodyLook, 44) << "a transformed figure keeps its own look";
  // The NPC it became gives groups 1..3, and group 4 when its byte 83 is set.
  TNpcRecord npc;
  npc.Id = 14001;
  // Each number repeats one digit, so a pattern byte tells which group it came from. A group has
  // nine bytes: group 1 starts at index 0, group 3 ends at 26 and group 4 starts at 27.
  npc.LookNumbers = {111111111, 222222222, 333333333, 444444444};
  TFNpc npcs;
  npcs.Load(datwriters::MakeNpcDat({npc}));
  FNpc = &npcs;
  WHumManage->CopyToHuman(5, transformed);
  EXPECT_EQ(transformed.LookPattern[0], 1);
  EXPECT_EQ(transformed.LookPattern[26], 3);
  EXPECT_EQ(transformed.LookPattern[27], WHumManage->FindById(5)->LookPattern[27]) << "no byte 83";
  // This field sets byte 83 in the built data. The first table was loaded from the data as it was
  // before, so a second one has to be built and loaded.
  npc.DirectionScheme = 1;
  TFNpc withByte83;
  withByte83.Load(datwriters::MakeNpcDat({npc}));
  FNpc = &withByte83;
  WHumManage->CopyToHuman(5, transformed);
  EXPECT_EQ(transformed.LookPattern[27], 4);
  // The tables are locals of this test, so the global must let go of them before they are
  // destroyed.
  FNpc = nullptr;
  TPlayers unknown(3);
  // Id 6 is not listed, so the figure is left as it was, with id 0.
  WHumManage->CopyToHuman(6, unknown);
  EXPECT_EQ(unknown.Id, 0);
}

TEST_F(WorldListTest, SceneFiguresOfListedPlayersComeAndGo) {
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(Join(11, 10001))));
  ASSERT_TRUE(WHumManage->AddFromRecord(Read(Join(12, 10001))));
  EXPECT_EQ(g_HumManage->AddWorldFigure(99), 0) << "not listed";
  // Scene slots count from 1 and are handed out in order, which leaves 0 free to mean that no
  // figure was made.
  EXPECT_EQ(g_HumManage->AddWorldFigure(11), 1);
  EXPECT_EQ(g_HumManage->AddWorldFigure(12), 2);
  EXPECT_EQ(g_HumManage->AddWorldFigure(11), 1) << "refreshed in its slot";
  EXPECT_EQ(g_HumManage->FigureCount, 2);
  EXPECT_EQ(g_HumManage->TopIndex, 2);
  EXPECT_EQ(SceneHuman(2)->Name, "P12");
  EXPECT_EQ(SceneHuman(2)->Appeared, 1);
  // Slot 2 was the highest in use, so TopIndex falls back to 1 together with the count.
  g_HumManage->RemoveFigure(12);
  EXPECT_EQ(g_HumManage->FigureCount, 1);
  EXPECT_EQ(g_HumManage->TopIndex, 1);
  g_HumManage->RemoveFigure(12);
  EXPECT_EQ(g_HumManage->FigureCount, 1) << "an absent id changes nothing";
  g_HumManage->FreeAll();
  EXPECT_EQ(g_HumManage->FigureCount, 0);
  EXPECT_EQ(SceneHuman(1), nullptr);
}

}  // namespace

}  // namespace world_list_test
