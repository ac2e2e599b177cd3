/*
 * Exercises the picture cache from file to pixel: pictures are written to a temporary folder,
 * loose or packed in archives, then registered by name, drawn, and read back from the back
 * surface, the buffer or the log. The fixture supplies the folder, a clock that stands still, the
 * log and two 800 x 600 images with one background, so a draw can be judged by single pixels or by
 * comparing whole images. Byte counts are taken relative to the start of a test, because the total
 * is shared by the whole program. The bitmap tests cover naming, misses, budgets, surface slots
 * and the ways of drawing; the JPEG tests at the end cover tiles. Within a test the steps build on
 * each other, so their order matters.
 */
#include "graphics/se_BmpCacheAndDraw.h"

#include <cctype>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "graphics/pic_cache_bytes.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "support/big5_literal.h"

namespace se_BmpCacheAndDraw_test {

namespace {

using picwriters::Member;
using testing_support::TempFolder;

// The end of the log line for a missing picture, in Big5 and starting with a space. Archive misses
// put the bare name before it, loose files the path with its extension, and the tests compare
// whole lines, so both the space and the encoding count.
const std::string kNotThere = " 不存在"_b5;

// A bitmap of one colour.
std::string Bmp(int width, int height, uint32_t rgb = 0x808080) {
  // The width is widened before the multiplication so the pixel count is worked out in size_t. The
  // default grey 0x808080 becomes 0x8410 in 5-6-5: 16 in red and blue, 32 in green.
  return picwriters::MakeBmp24(width, height, std::vector<uint32_t>(size_t(width) * height, rgb));
}

// The cache is given relative paths such as "pic\\", which resolve inside the temporary folder.
// Members are built in the order of their declaration and destroyed in reverse, which the clock
// pair, the log and the display rely on.
class CacheTest : public ::testing::Test {
 protected:
  // scoped_ is built from clock_, so clock_ has to stay declared before it.
  CacheTest() : folder_(true), clock_(), scoped_(clock_) {
    // The sink holds a pointer to this fixture, so it must not outlive it; the destructor takes it
    // away again.
    SetPicLogSink([this](const std::string& line) { log_.push_back(line); });
    back_.SetSize(800, 600);
    // 0x1234 stands for "not drawn on". The buffer below gets the same value, so after equal draws
    // the two images can be compared whole. Rows follow each other without a gap: pixel (x, y) is
    // at y * 800 + x.
    std::fill(back_.Pixels, back_.Pixels + 800 * 600, 0x1234);
    display_.BackSurface = &back_;
    frame_.assign(800 * 600, 0x1234);
    cache_.SetDXDraw(&display_);
    // Read after the set-up, so that what earlier tests in the same process left in the total
    // doesn't count.
    startBytes_ = GetPicCacheBytes();
  }
  // The destructor's body runs before the members are destroyed, so a line logged while the cache
  // goes away no longer reaches log_.
  ~CacheTest() override { SetPicLogSink(nullptr); }

  // Matches a complete line, not a part of one, so a changed prefix or a lost space makes it
  // false.
  bool Logged(const std::string& line) const {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  }
  // What the test itself has added to the program-wide total; it goes negative if more is given
  // back than was added.
  int64_t AddedBytes() const { return GetPicCacheBytes() - startBytes_; }
  // The target points into frame_ without owning it, so frame_ may be refilled in place but not
  // resized while a target is in use.
  TDrawTarget Frame() { return PackedTarget(frame_.data(), 800, 600); }

  TempFolder folder_;
  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  std::vector<std::string> log_;
  Twb_PlainPic back_;
  TPicDisplay display_;
  std::vector<uint16_t> frame_;
  TSe_CachePicDB cache_;
  int64_t startBytes_ = 0;
};

// Two folders hold a "startup" of different sizes, so the width tells which of them the name
// stands for.
TEST_F(CacheTest, RegistersFolderPicturesOnceAndLogsMissingOnes) {
  folder_.Write("pic/startup.bmp", Bmp(4, 3, 0xFF0000));
  folder_.Write("menu/skins/default/startup.bmp", Bmp(8, 8));
  cache_.LoadBmpFile("pic\\", "startup", true, 0);
  // Look-ups ignore case, while GetPicName gives the name as it was registered.
  const int index = cache_.GetPicIndex("STARTUP");
  ASSERT_EQ(index, 0);
  EXPECT_EQ(cache_.GetPicWidth(index), 4);
  EXPECT_EQ(cache_.GetPicHeight(index), 3);
  EXPECT_EQ(cache_.GetPicName(index), "startup");
  EXPECT_EQ(cache_.GetPixel(index, 0, 0), 0xF800);
  // A resident picture counts two bytes a pixel and 16 more for itself: 4 x 3 x 2 + 16 = 40.
  EXPECT_EQ(AddedBytes(), 4 * 3 * 2 + 16);

  cache_.LoadBmpFile("menu\\skins\\default\\", "startup", true, 0);  // the first one wins
  EXPECT_EQ(cache_.GetPicWidth(cache_.GetPicIndex("startup")), 4);

  cache_.LoadBmpFile("pic\\", "Missing", true, 0);
  EXPECT_TRUE(Logged("pic\\Missing.bmp" + kNotThere));
  EXPECT_EQ(cache_.GetPicIndex("Missing"), -1);

  // Begins with the two letters of a bitmap file but has no header after them, so the load has to
  // be refused on the content and leave no index behind.
  folder_.Write("pic/bad.bmp", "BM not really");
  cache_.LoadBmpFile("pic\\", "bad", true, 0);
  EXPECT_EQ(cache_.GetPicIndex("bad"), -1);
  EXPECT_TRUE(cache_.CheckNames());
}

// Windows set their pictures by name in every frame: a name asked for again, in any case,
// short or long, among more names than the cache keeps at hand, gives its own picture each
// time; after every picture is freed the names are unknown, and registered again in another
// order they give their new pictures.
TEST_F(CacheTest, NamesAskedForEveryFrameGiveTheirOwnPictureUntilAllAreFreed) {
  // Short and long names are mixed: "Icon_Element_0_1" has 16 characters,
  // "a_rather_long_picture_name_1_1" has 30.
  std::vector<std::string> names;
  for (int n = 0; n < 150; ++n) {
    names.push_back((n % 3 == 0 ? "Icon_Element_" : "a_rather_long_picture_name_") +
                    std::to_string(n) + "_1");
  }
  // Registering backwards gives the last name index 0, so an answer remembered from before the
  // cache was emptied would name the wrong picture.
  const auto registerAll = [&](bool reversed) {
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[reversed ? names.size() - 1 - i : i];
      cache_.RegisterBmpStream(Bmp(1 + int(name.size()), 1), name, true, 0);
    }
  };
  // The middle round asks in capitals, the other two in the registered spelling. ASSERT leaves
  // only this lambda when it fails; the test itself goes on.
  const auto askEveryFrame = [&] {
    for (int frame = 0; frame < 3; ++frame) {
      for (const std::string& name : names) {
        std::string upper = name;
        // toupper is undefined for negative values other than EOF, and char may be signed, hence
        // the detour through unsigned char.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int index = cache_.GetPicIndex(frame == 1 ? upper : name);
        ASSERT_EQ(cache_.GetPicName(index), name) << "frame " << frame;
        // Both look-ups have to agree, also when the name was just asked for in capitals.
        ASSERT_EQ(cache_.FindPicIndex(name), index);
      }
    }
  };
  registerAll(false);
  askEveryFrame();
  EXPECT_EQ(cache_.GetPicIndex(names.front()), 0);
  // The names must be forgotten together with the pictures. Indices start from 0 again, as the
  // last expectations show.
  cache_.FreeAllPics();
  for (const std::string& name : names) EXPECT_EQ(cache_.GetPicIndex(name), -1) << name;
  registerAll(true);
  askEveryFrame();
  EXPECT_EQ(cache_.GetPicIndex(names.back()), 0);
  EXPECT_TRUE(cache_.CheckNames());
}

// A picture asked for every frame and missing (as the making timer asks for its two pictures)
// logs its miss once. An archive miss stands until an archive of its kind is
// added; a loose file is found once it is put in place, and a later loss is logged again.
TEST_F(CacheTest, AMissingPictureAskedForEveryFrameIsLoggedOnce) {
  // The archive holds another picture, so the names asked for below are really searched for and
  // not found.
  folder_.Write("pic/images.Bmg", picwriters::MakeArchive({{"Shadow.bmp", Bmp(3, 3)}}));
  cache_.LoadArchive("pic\\images.Bmg");
  // Does what a caller does in a frame: look the name up and try to load it only if it has no
  // index. Two names go to the archives and one to a loose file, since their misses are remembered
  // by different rules.
  const auto everyFrame = [&] {
    for (const char* name : {"Gauge_Frame_1", "Gauge_Bar_1"}) {
      if (cache_.GetPicIndex(name) < 0) cache_.LoadFromMrg(name, kMrgBmp, true, 0);
    }
    if (cache_.GetPicIndex("Icon_Nextone_1") < 0) {
      cache_.LoadBmpFile("pic\\", "Icon_Nextone_1", false, 0);
    }
  };
  for (int frame = 0; frame < 1000; ++frame) everyFrame();
  // The lines appear in the order of the first frame's calls; the other 999 frames add none.
  const std::vector<std::string> once = {"Gauge_Frame_1" + kNotThere, "Gauge_Bar_1" + kNotThere,
                                         "pic\\Icon_Nextone_1.bmp" + kNotThere};
  EXPECT_EQ(log_, once);

  // The same name was already missed as a bitmap, yet it is searched for and logged again as a
  // JPEG: three lines become four.
  cache_.LoadFromMrg("Gauge_Bar_1", kMrgJpg, true, 0);  // each kind has its own
  EXPECT_EQ(log_.size(), 4u);
  log_.clear();
  // The new archive brings one of the two gauge pictures. Adding it lifts both remembered bitmap
  // misses, so the one still missing is logged a second time and the other is found.
  folder_.Write("pic/images1.Bmg", picwriters::MakeArchive({{"Gauge_Bar_1.bmp", Bmp(47, 3)}}));
  cache_.LoadArchive("pic\\images1.Bmg");
  folder_.Write("pic/Icon_Nextone_1.bmp", Bmp(24, 32));
  for (int frame = 0; frame < 1000; ++frame) everyFrame();
  EXPECT_EQ(cache_.GetPicWidth(cache_.GetPicIndex("Gauge_Bar_1")), 47);
  EXPECT_EQ(cache_.GetPicWidth(cache_.GetPicIndex("Icon_Nextone_1")), 24);
  EXPECT_EQ(log_, std::vector<std::string>{"Gauge_Frame_1" + kNotThere});

  // A loose picture drawn after its pixels were dropped and its file went: one line too.
  log_.clear();
  // The icon was registered as non-resident, so a draw has to fetch its pixels from the file. With
  // the file gone each of the 1000 draws fails, and the miss still gives one line.
  const int icon = cache_.GetPicIndex("Icon_Nextone_1");
  std::filesystem::remove(folder_.path() / "pic" / "Icon_Nextone_1.bmp");
  for (int frame = 0; frame < 1000; ++frame) cache_.DrawPicToBuf(icon, 0, 0, Frame());
  EXPECT_EQ(log_, std::vector<std::string>{"pic\\Icon_Nextone_1.bmp" + kNotThere});
}

// Missing names made up by a server never end: the memory of them stays bounded, and a
// name forgotten with the rest is logged once more, not every frame.
TEST_F(CacheTest, TheMemoryOfMissingNamesIsBounded) {
  // Each name is new, so each miss is logged: 10,000 names, 10,000 lines. What is limited is the
  // memory of them, not the log.
  for (int n = 0; n < 10000; ++n) cache_.LoadFromMrg("Made_" + std::to_string(n), kMrgBmp, true, 0);
  EXPECT_EQ(log_.size(), 10000u);
  log_.clear();
  for (int frame = 0; frame < 100; ++frame) cache_.LoadFromMrg("Made_9999", kMrgBmp, true, 0);
  EXPECT_TRUE(log_.empty()) << "a recent miss is still remembered";
  // Made_0 was the first name missed and has been forgotten by now. Its first call logs and
  // remembers it again, which keeps the other 99 quiet.
  for (int frame = 0; frame < 100; ++frame) cache_.LoadFromMrg("Made_0", kMrgBmp, true, 0);
  EXPECT_EQ(log_, std::vector<std::string>{"Made_0" + kNotThere}) << "forgotten, logged once";
}

// GetPicIndex answers -1 for an unknown name, and callers may pass that on unchecked. Queries then
// give 0, false or an empty name, and draws leave both images as they are. Index 99 stands for one
// past the registered pictures.
TEST_F(CacheTest, IndexMinusOneIsAcceptedEverywhere) {
  EXPECT_EQ(cache_.GetPicWidth(-1), 0);
  EXPECT_EQ(cache_.GetPicHeight(-1), 0);
  EXPECT_EQ(cache_.GetPicName(-1), "");
  EXPECT_EQ(cache_.GetPicName(99), "");
  EXPECT_FALSE(cache_.IsPicReady(-1));
  EXPECT_FALSE(cache_.IsPicPixel(-1, 0, 0, 0));
  EXPECT_EQ(cache_.GetPixel(-1, 0, 0), 0);
  cache_.DrawPic(-1, 0, 0, true);
  cache_.DrawPicToBuf(-1, 0, 0, Frame());
  cache_.DrawPicAlpha(-1, 0, 0, 10, Frame());
  cache_.DrawPicReduced(-1, {0, 0, 10, 10}, Frame());
  cache_.CutGaugePic(50, -1);
  cache_.ReleasePic(-1);
  cache_.DrawJpg(-1, 0, 0, 0, true, Frame());
  EXPECT_EQ(frame_[0], 0x1234);
  EXPECT_EQ(back_.Pixels[0], 0x1234);
}

// "1001" is in both archives, 2 x 2 in the first and 5 x 5 in the second, so its width shows which
// archive was used.
TEST_F(CacheTest, ArchivesAndListFiles) {
  folder_.Write("pic/images.Bmg", picwriters::MakeArchive({{"1001.bmp", Bmp(2, 2, 0x0000FF)},
                                                           {"Shadow.bmp", Bmp(3, 3)}}));
  folder_.Write("pic/images1.Bmg", picwriters::MakeArchive({{"1001.bmp", Bmp(5, 5)}}));
  // List entries are names without an extension. "Nowhere" is in no archive: it is logged as
  // missing and doesn't stop the others from loading.
  folder_.Write("pic/1.bls", picwriters::MakeListFile({"1001", "Shadow", "Nowhere"}));
  folder_.Write("pic/empty.bls", picwriters::MakeListFile({}));
  // The content is a valid list, so refusing it below can only come from the extension.
  folder_.Write("pic/x.txt", picwriters::MakeListFile({"1001"}));
  cache_.LoadArchive("pic\\images.Bmg");
  cache_.LoadArchive("pic\\images1.Bmg");
  cache_.LoadArchive("pic\\none.Bmg");
  EXPECT_TRUE(Logged("找不到檔案:pic\\none.Bmg"_b5));
  cache_.LoadArchive("pic\\x.txt");
  EXPECT_TRUE(Logged("pic\\x.txt之副檔名不是可判別檔案用途的"_b5));

  // The lists that must load nothing come first, while "1001" is still unknown; after the good
  // list the checks for -1 would mean nothing.
  cache_.LoadList("pic\\empty.bls", 0, false);
  EXPECT_EQ(cache_.GetPicIndex("1001"), -1);  // a header-only list loads nothing
  cache_.LoadList("pic\\x.txt", 0, false);
  EXPECT_EQ(cache_.GetPicIndex("1001"), -1);
  cache_.LoadList("pic\\missing.bls", 0, false);
  EXPECT_TRUE(Logged("pic\\missing.bls" + kNotThere));

  cache_.LoadList("pic\\1.bls", 0, false);
  const int index = cache_.GetPicIndex("1001");
  ASSERT_GE(index, 0);
  EXPECT_EQ(cache_.GetPicWidth(index), 5);  // the archive appended last wins
  EXPECT_FALSE(cache_.HasPixels(index));    // non-resident: loaded on first use
  // Asking whether the picture is ready is what reads its pixels, so the call changes state:
  // HasPixels is false before it and true after.
  EXPECT_TRUE(cache_.IsPicReady(index));
  EXPECT_TRUE(cache_.HasPixels(index));
  // Pixels of non-resident pictures are counted here at two bytes each, 5 x 5 x 2 = 50, without
  // the 16 that a resident one adds to the other total.
  EXPECT_EQ(cache_.PixelBytes(), 5 * 5 * 2);
  EXPECT_EQ(AddedBytes(), 0);  // only resident decodes count in the program-wide total
  EXPECT_TRUE(Logged("Nowhere" + kNotThere));
}

// "Fog" is in the archive and "Mist" is not. Neither gets an index, so the log line is the only
// thing that tells them apart.
TEST_F(CacheTest, TgaArchivesAreSearchedButNothingIsRegistered) {
  folder_.Write("pic/t.TMg", picwriters::MakeArchive({{"Fog.tga", "tga bytes"}}));
  cache_.LoadArchive("pic\\t.TMg");
  cache_.LoadFromMrg("Fog", kMrgTga, true, 0);
  cache_.LoadFromMrg("Mist", kMrgTga, true, 0);
  EXPECT_EQ(cache_.GetPicIndex("Fog"), -1);
  EXPECT_FALSE(Logged("Fog" + kNotThere));
  EXPECT_TRUE(Logged("Mist" + kNotThere));
  // An empty list of names is accepted and does nothing.
  cache_.LoadNames({}, kMrgBmp, true, 0);
}

// A picture loaded when first drawn is registered from its header alone; the header is still
// checked against the whole file, and the pixels read in full when they are wanted.
TEST_F(CacheTest, PicturesLoadedWhenDrawnRegisterByTheirHeaderChecked) {
  // Three files from one picture: whole, one byte short, and cut at 20 bytes, which is inside the
  // 54 bytes that the two bitmap headers take.
  const std::string whole = Bmp(300, 200, 0xFF0000);
  folder_.Write("pic/big.bmp", whole);
  folder_.Write("pic/cut.bmp", whole.substr(0, whole.size() - 1));
  folder_.Write("pic/tiny.bmp", whole.substr(0, 20));
  // The false asks for a non-resident picture, whose pixels are not read at this point.
  for (const char* name : {"big", "cut", "tiny"}) cache_.LoadBmpFile("pic\\", name, false, 0);
  const int big = cache_.GetPicIndex("big");
  ASSERT_GE(big, 0);
  EXPECT_EQ(cache_.GetPicWidth(big), 300);
  EXPECT_EQ(cache_.GetPicHeight(big), 200);
  EXPECT_FALSE(cache_.HasPixels(big));
  EXPECT_EQ(cache_.GetPicIndex("cut"), -1);  // rows missing at the end
  EXPECT_EQ(cache_.GetPicIndex("tiny"), -1);
  ASSERT_TRUE(cache_.IsPicReady(big));
  // The far corner is compared, so the size from the header and the rows read later have to agree.
  EXPECT_EQ(cache_.GetPixel(big, 299, 199), 0xF800);

  // A refill takes the new size; the pixels held are decoded anew from the whole file.
  folder_.Write("pic/big.bmp", Bmp(30, 20, 0x0000FF));
  // The picture holds pixels at this moment, so the refill has to replace them as well as the
  // size.
  ASSERT_TRUE(cache_.RefillBmpFile("pic\\", "big", 0));
  EXPECT_EQ(cache_.GetPicWidth(big), 30);
  EXPECT_EQ(cache_.GetPixel(big, 29, 19), 0x001F);
  folder_.Write("pic/late.bmp", Bmp(5, 5));
  cache_.LoadBmpFile("pic\\", "late", false, 0);
  const int late = cache_.GetPicIndex("late");
  folder_.Write("pic/late.bmp", Bmp(7, 6));
  // Here no pixels are held: the refill takes the new size and still reads none.
  ASSERT_TRUE(cache_.RefillBmpFile("pic\\", "late", 0));
  EXPECT_EQ(cache_.GetPicWidth(late), 7);
  EXPECT_EQ(cache_.GetPicHeight(late), 6);
  EXPECT_FALSE(cache_.HasPixels(late));
  // A 7-pixel row takes 21 bytes, padded to 24, so six rows and the headers make 198 bytes. Cut at
  // 60, the file is refused, and the picture keeps the size it had.
  folder_.Write("pic/late.bmp", Bmp(7, 6).substr(0, 60));
  EXPECT_FALSE(cache_.RefillBmpFile("pic\\", "late", 0));
  EXPECT_EQ(cache_.GetPicWidth(late), 7);
}

// One resident and one non-resident picture, since only the first kind is in the program-wide
// total: a counts 4 x 4 x 2 + 16 = 48, b nothing.
TEST_F(CacheTest, ReleasedPictureKeepsItsIndexAndUndoesOnlyItsOwnBytes) {
  folder_.Write("pic/a.bmp", Bmp(4, 4));
  folder_.Write("pic/b.bmp", Bmp(2, 2));
  cache_.LoadBmpFile("pic\\", "a", true, 0);
  cache_.LoadBmpFile("pic\\", "b", false, 0);
  const int a = cache_.GetPicIndex("a"), b = cache_.GetPicIndex("b");
  ASSERT_TRUE(cache_.IsPicReady(b));
  EXPECT_EQ(AddedBytes(), 4 * 4 * 2 + 16);

  cache_.ReleasePic(b);  // a non-resident picture never added to the total
  EXPECT_EQ(AddedBytes(), 4 * 4 * 2 + 16);
  // a still holds its 32 bytes here, so PixelBytes leaves resident pictures out.
  EXPECT_EQ(cache_.PixelBytes(), 0);
  cache_.ReleasePic(a);
  EXPECT_EQ(AddedBytes(), 0);
  // The name is unknown after a release, but its index stays reserved: registering the same name
  // below gives it back, so an index kept elsewhere means the same picture again.
  EXPECT_EQ(cache_.GetPicIndex("a"), -1);

  cache_.LoadBmpFile("pic\\", "a", true, 0);
  EXPECT_EQ(cache_.GetPicIndex("a"), a);
  EXPECT_TRUE(cache_.HasPixels(a));
  EXPECT_EQ(AddedBytes(), 4 * 4 * 2 + 16);
  cache_.LoadBmpFile("pic\\", "b", false, 0);
  EXPECT_EQ(cache_.GetPicIndex("b"), b);
  EXPECT_FALSE(cache_.HasPixels(b));
}

// Each picture takes 10 x 10 x 2 = 200 bytes and the budget is 400, so the third one read has to
// push out another.
TEST_F(CacheTest, PixelBudgetDropsLeastRecentAndReloadsOnUse) {
  std::vector<Member> members;
  for (const char* name : {"p0", "p1", "p2"})
    members.push_back({std::string(name) + ".bmp", Bmp(10, 10)});
  folder_.Write("pic/images.Bmg", picwriters::MakeArchive(members));
  cache_.LoadArchive("pic\\images.Bmg");
  cache_.LoadNames({"p0", "p1", "p2"}, kMrgBmp, false, 0);
  cache_.SetMemoryBudget(2 * 200);
  const int p0 = cache_.GetPicIndex("p0"), p1 = cache_.GetPicIndex("p1"),
            p2 = cache_.GetPicIndex("p2");
  // The order of these two calls decides which picture is the older one. RecentOrder lists the
  // least recent first.
  ASSERT_TRUE(cache_.IsPicReady(p0));
  ASSERT_TRUE(cache_.IsPicReady(p1));
  EXPECT_EQ(cache_.RecentOrder(), (std::vector<int>{p0, p1}));
  ASSERT_TRUE(cache_.IsPicReady(p2));  // over budget: p0 goes
  EXPECT_FALSE(cache_.HasPixels(p0));
  EXPECT_EQ(cache_.RecentOrder(), (std::vector<int>{p1, p2}));
  EXPECT_EQ(cache_.PixelBytes(), 400);

  // p1 is now the oldest and goes. p0 comes back from the archive under its old index.
  ASSERT_TRUE(cache_.IsPicReady(p0));  // read again, and now the most recent
  EXPECT_TRUE(cache_.HasPixels(p0));
  EXPECT_EQ(cache_.RecentOrder(), (std::vector<int>{p2, p0}));
  EXPECT_EQ(cache_.GetPixel(p0, 3, 3), 0x8410);
}

// The budget of 200 holds one picture. Reading b would normally drop a, but a has a surface slot
// and is passed over, so the bytes rise to 400, above the budget.
TEST_F(CacheTest, PictureWithASurfaceSlotKeepsItsPixelsOverBudget) {
  folder_.Write("pic/a.bmp", Bmp(10, 10));
  folder_.Write("pic/b.bmp", Bmp(10, 10));
  cache_.LoadBmpFile("pic\\", "a", false, 0);
  cache_.LoadBmpFile("pic\\", "b", false, 0);
  cache_.SetMemoryBudget(200);
  const int a = cache_.GetPicIndex("a"), b = cache_.GetPicIndex("b");
  cache_.DrawPic(a, 0, 0, false);
  ASSERT_GE(cache_.PicSlot(a), 0);
  ASSERT_TRUE(cache_.IsPicReady(b));
  EXPECT_TRUE(cache_.HasPixels(a));
  EXPECT_EQ(cache_.PixelBytes(), 400);
}

// A load that fails must leave the books as they were: no pixels, no bytes counted, and no place
// in the order of use.
TEST_F(CacheTest, ReloadThatFindsThePictureNowhereGivesItsBlockBack) {
  folder_.Write("pic/a.bmp", Bmp(10, 10));
  folder_.Write("pic/b.bmp", Bmp(10, 10));
  cache_.LoadBmpFile("pic\\", "a", false, 0);
  cache_.LoadBmpFile("pic\\", "b", false, 0);
  cache_.SetMemoryBudget(200);
  const int a = cache_.GetPicIndex("a"), b = cache_.GetPicIndex("b");
  ASSERT_TRUE(cache_.IsPicReady(a));
  ASSERT_TRUE(cache_.IsPicReady(b));  // drops a
  std::filesystem::remove(folder_.path() / "pic" / "a.bmp");
  // Raised so that there is room for both. Reading a then has no reason to drop b, and what is
  // left afterwards shows only the effect of the failed read.
  cache_.SetMemoryBudget(400);
  EXPECT_FALSE(cache_.IsPicReady(a));
  EXPECT_FALSE(cache_.HasPixels(a));
  EXPECT_EQ(cache_.PixelBytes(), 200);
  EXPECT_EQ(cache_.RecentOrder(), (std::vector<int>{b}));
}

TEST_F(CacheTest, SurfaceAgeingAndEviction) {
  folder_.Write("pic/a.bmp", Bmp(10, 10));
  folder_.Write("pic/b.bmp", Bmp(10, 10));
  folder_.Write("pic/c.bmp", Bmp(10, 10));
  for (const char* name : {"a", "b", "c"}) cache_.LoadBmpFile("pic\\", name, true, 0);
  // A surface takes two bytes a pixel as well, so 10 x 10 costs 200 of the 400.
  cache_.SetSurfaceBudget(nullptr, 400);  // room for two surfaces
  const int a = cache_.GetPicIndex("a"), b = cache_.GetPicIndex("b"), c = cache_.GetPicIndex("c");
  cache_.DrawPic(a, 0, 0, false);
  EXPECT_EQ(cache_.SlotAge(cache_.PicSlot(a)), 3);
  EXPECT_EQ(back_.Pixels[0], 0x8410);
  cache_.DrawPic(b, 0, 0, false);
  // Each round ages the slots and then draws b, so only a runs down, from 3 to 0 in three rounds.
  // A slot at 0 may be taken by another picture.
  for (int frame = 0; frame < 3; ++frame) {
    cache_.AgeSlots();
    cache_.DrawPic(b, 0, 0, false);  // drawn every frame
  }
  EXPECT_EQ(cache_.SlotAge(cache_.PicSlot(a)), 0);
  EXPECT_EQ(cache_.SurfaceBytes(), 400);
  // The order matters: c is drawn only after a has reached 0. A slot still in use is not given up,
  // as the next test shows.
  cache_.DrawPic(c, 0, 0, false);  // over budget: the evictable a goes, b stays
  EXPECT_FALSE(cache_.HasSurface(a));
  EXPECT_EQ(cache_.PicSlot(a), -1);
  EXPECT_TRUE(cache_.HasSurface(b));
  EXPECT_TRUE(cache_.HasSurface(c));
  EXPECT_EQ(cache_.SurfaceBytes(), 400);
  EXPECT_EQ(cache_.SlotsTaken(), 2);
}

// One picture more than there are slots, each a single white pixel. The pictures are addressed by
// their position in the list, which relies on the names being registered in order in an empty
// cache.
TEST_F(CacheTest, NothingIsDrawnWhenAllSlotsAreBusy) {
  std::vector<Member> members;
  std::vector<std::string> names;
  for (int i = 0; i <= TSe_CachePicDB::kSlotCount; ++i) {
    names.push_back("s" + std::to_string(i));
    members.push_back({names.back() + ".bmp", Bmp(1, 1, 0xFFFFFF)});
  }
  folder_.Write("pic/many.Bmg", picwriters::MakeArchive(members));
  cache_.LoadArchive("pic\\many.Bmg");
  cache_.LoadNames(names, kMrgBmp, true, 0);
  // A budget this large never forces a surface out, so the number of slots is the only limit left.
  cache_.SetSurfaceBudget(nullptr, int64_t{1} << 30);
  // AgeSlots isn't called, so no slot becomes free to take. The modulo keeps these draws in row 0,
  // away from the pixel at (5, 5) checked below.
  for (int i = 0; i < TSe_CachePicDB::kSlotCount; ++i) cache_.DrawPic(i, i % 800, 0, false);
  EXPECT_EQ(cache_.SlotsTaken(), TSe_CachePicDB::kSlotCount);
  cache_.DrawPic(TSe_CachePicDB::kSlotCount, 5, 5, false);
  EXPECT_EQ(cache_.PicSlot(TSe_CachePicDB::kSlotCount), -1);
  EXPECT_EQ(back_.Pixels[5 * 800 + 5], 0x1234);
}

// A picture keeps the number of its slot, and the slot belongs to a picture; dropping the surfaces
// has to clear both, or a would draw b's surface once b has slot 0.
TEST_F(CacheTest, DropAllSurfacesForgetsSlotsOnBothSides) {
  folder_.Write("pic/a.bmp", Bmp(10, 10));
  folder_.Write("pic/b.bmp", Bmp(10, 10));
  cache_.LoadBmpFile("pic\\", "a", true, 0);
  cache_.LoadBmpFile("pic\\", "b", true, 0);
  const int a = cache_.GetPicIndex("a"), b = cache_.GetPicIndex("b");
  cache_.DrawPic(a, 0, 0, false);
  cache_.DropAllSurfaces();
  EXPECT_EQ(cache_.PicSlot(a), -1);
  EXPECT_EQ(cache_.SurfaceBytes(), 0);
  EXPECT_EQ(cache_.SlotsTaken(), 0);
  cache_.DrawPic(b, 0, 0, false);  // takes slot 0 afresh; a must not think it still has it
  EXPECT_EQ(cache_.PicSlot(b), 0);
  EXPECT_FALSE(cache_.HasSurface(a));
  // Slot 0 is taken by b, so a gets the next one. Two surfaces of 200 bytes make 400.
  cache_.DrawPic(a, 0, 0, false);
  EXPECT_EQ(cache_.PicSlot(a), 1);
  EXPECT_EQ(cache_.SurfaceBytes(), 400);
}

// The budget follows the free memory in steps: 17 MiB free gives 8 MiB, 13 gives 6, 9 gives 4 and
// 5 gives 2. With 3 MiB free it is half of that, 1,572,864 bytes, unless the request is larger.
// The last case asks for only 100 bytes, so that it isn't settled already by the rule for requests
// not below the free amount.
TEST_F(CacheTest, SurfaceBudgetTiers) {
  struct Case {
    int64_t free;
    int64_t request;
    int64_t budget;
  } cases[] = {
      {-1, 1638400, 1638400},                 // the query failed
      {1000, 1638400, 1638400},               // request not below the free amount
      {int64_t{17} << 20, 1638400, 8388608},  // more than 16 MiB
      {int64_t{13} << 20, 1638400, 6291456},
      {int64_t{9} << 20, 1638400, 4194304},
      {int64_t{5} << 20, 1638400, 2097152},
      {int64_t{3} << 20, 1000000, 1572864},  // half the free memory
      {int64_t{3} << 20, 1638400, 1638400},  // half is below the request: the request
      {int64_t{2} << 20, 100, 100},          // 2 MiB or less keeps the request
  };
  for (const Case& c : cases) {
    TPicDisplay display{nullptr, c.free};
    cache_.SetSurfaceBudget(&display, c.request);
    EXPECT_EQ(cache_.SurfaceBudget(), c.budget) << c.free;
  }
}

// In the half mode a look-up by name may itself load the picture from the archives. All three
// names are in the archive, so "999" staying unknown comes from its name and not from a missing
// member.
TEST_F(CacheTest, OnDemandLoadsInTheHalfMode) {
  folder_.Write("pic/images.Bmg", picwriters::MakeArchive({{"1500.bmp", Bmp(2, 2)},
                                                           {"icon_sk01.bmp", Bmp(2, 2)},
                                                           {"999.bmp", Bmp(2, 2)}}));
  cache_.LoadArchive("pic\\images.Bmg");
  // This look-up fails in the full mode, and the failure must not stand in the way once the mode
  // has changed.
  EXPECT_EQ(cache_.GetPicIndex("1500"), -1);  // full mode
  cache_.SetMemoryMode(kMemoryHalf);
  EXPECT_GE(cache_.GetPicIndex("1500"), 0);
  EXPECT_GE(cache_.GetPicIndex("ICON_SK01"), 0);
  EXPECT_EQ(cache_.GetPicIndex("999"), -1);                   // outside 1,000..59,999
  EXPECT_TRUE(cache_.HasPixels(cache_.GetPicIndex("1500")));  // loaded resident
}

// Value 0 marks a transparent pixel. The green key colour is stored as 0, while true black is
// stored as 1, the darkest blue, so that it is still drawn.
TEST_F(CacheTest, KeyColourAndNearBlack) {
  folder_.Write("pic/k.bmp", picwriters::MakeBmp24(2, 1, {0x00FF00, 0x000000}));
  cache_.LoadBmpFile("pic\\", "k", true, 0x00404040);
  const int k = cache_.GetPicIndex("k");
  EXPECT_EQ(cache_.GetPixel(k, 0, 0), 0);
  EXPECT_EQ(cache_.GetPixel(k, 1, 0), 1);
  EXPECT_FALSE(cache_.IsPicPixel(k, 0, 0, 0));
  EXPECT_TRUE(cache_.IsPicPixel(k, 1, 0, 0));
  // Column 2 lies outside the picture, which is 2 pixels wide: the answer is false, not a read
  // past the row.
  EXPECT_FALSE(cache_.IsPicPixel(k, 2, 0, 0));

  cache_.DrawPicToBuf(k, 10, 10, Frame());  // keyed: the green pixel leaves the buffer alone
  EXPECT_EQ(frame_[10 * 800 + 10], 0x1234);
  EXPECT_EQ(frame_[10 * 800 + 11], 1);
  cache_.DrawPic(k, 20, 20, true);
  EXPECT_EQ(back_.Pixels[20 * 800 + 20], 0x1234);
  EXPECT_EQ(back_.Pixels[20 * 800 + 21], 1);
  // The 2 x 1 picture becomes 4 x 2: columns 0 and 1 come from the green pixel and stay untouched,
  // columns 2 and 3 of both rows come from the black one. The pixel at (3, 1) shows that the
  // second row was drawn too.
  cache_.DrawPicReduced(k, {0, 0, 4, 2}, Frame());
  EXPECT_EQ(frame_[0], 0x1234);
  EXPECT_EQ(frame_[800 + 3], 1);
}

TEST_F(CacheTest, StretchWithABlackTopLeftPixelKeysOnBlack) {
  // Black decodes to 1; a transparent stretch whose top-left pixel is 1 takes 1 as its key.
  folder_.Write("pic/s.bmp", picwriters::MakeBmp24(2, 2, {0x000000, 0xFFFFFF, 0xFF0000, 0x000000}));
  cache_.LoadBmpFile("pic\\", "s", true, 0);
  const int s = cache_.GetPicIndex("s");
  // Each source pixel covers 2 x 2 in the 4 x 4 target. The corners at 100 and 103 therefore show
  // the four source pixels in turn: black skipped, white, red, black skipped.
  cache_.StretchDrawPic(s, {100, 100, 104, 104}, 0, true, {0, 0, 2, 2});
  EXPECT_EQ(back_.Pixels[100 * 800 + 100], 0x1234);  // key 1 skipped
  EXPECT_EQ(back_.Pixels[100 * 800 + 103], 0xFFFF);
  EXPECT_EQ(back_.Pixels[103 * 800 + 100], 0xF800);
  EXPECT_EQ(back_.Pixels[103 * 800 + 103], 0x1234);
  // The key 1 chosen by the stretch belongs to the surface, so black is left out here as well,
  // although a plain draw would otherwise use 0.
  cache_.DrawPic(s, 200, 200, true);  // the surface keeps its key for plain draws too
  EXPECT_EQ(back_.Pixels[200 * 800 + 200], 0x1234);
  EXPECT_EQ(back_.Pixels[200 * 800 + 201], 0xFFFF);

  Twb_PlainPic small;
  small.SetSize(4, 4);
  std::fill(small.Pixels, small.Pixels + 16, 7);
  // Drawn without transparency into a picture of the caller's own: the two black corners overwrite
  // the 7s with 1.
  cache_.StretchDrawPicTo(s, small, {0, 0, 4, 4}, 0, false, {0, 0, 2, 2});
  EXPECT_EQ(small.Pixels[0], 1);
  EXPECT_EQ(small.Pixels[15], 1);
}

TEST_F(CacheTest, SourceRectanglesAreCutToThePicture) {
  folder_.Write("pic/r.bmp", Bmp(4, 4, 0xFFFFFF));
  cache_.LoadBmpFile("pic\\", "r", true, 0);
  const int r = cache_.GetPicIndex("r");
  // Reaches past the picture on all four sides; cut to it, {0, 0, 4, 4} is left. Reading by the
  // uncut rectangle would go far outside 16 pixels.
  const TRect tooBig{-5, -5, 400, 400};
  cache_.DrawPicRectToBuf(r, 0, 0, tooBig, Frame());
  cache_.DrawPicRectAlpha(r, 0, 0, tooBig, 100, Frame());
  cache_.DrawPicRectReduced(r, {0, 0, 8, 8}, tooBig, Frame());
  cache_.DrawPicRect(r, 0, 0, tooBig, false);
  cache_.StretchDrawPic(r, {0, 0, 8, 8}, 0, false, tooBig);
  EXPECT_EQ(frame_[0], 0xFFFF);
  EXPECT_EQ(frame_[4 * 800 + 4], 0xFFFF);  // the reduce drew the whole picture into 8 x 8
  EXPECT_EQ(frame_[9 * 800 + 9], 0x1234);
}

// A picture of distinct pixels with holes of the key colour, as skins have.
std::string HoledBmp(int width, int height) {
  // Every fifth pixel in row order becomes the key colour. At a width of 9 the holes move one
  // column to the right with each row, columns 0 and 5, then 1 and 6, so an error of one pixel in
  // clipping shows.
  std::vector<uint32_t> rgb = picwriters::TestPattern(width, height);
  for (size_t i = 0; i < rgb.size(); i += 5) rgb[i] = 0x00FF00;
  return picwriters::MakeBmp24(width, height, rgb);
}

// DrawPicRect draws through a surface and DrawPicRectToBuf from the pixel copy. The two ways clip
// and skip the key on their own, so equal images confirm both at once.
TEST_F(CacheTest, DrawsOfAResidentPictureMatchTheDrawFromItsPixelCopy) {
  folder_.Write("pic/p.bmp", HoledBmp(9, 7));
  cache_.LoadBmpFile("pic\\", "p", true, 0);
  const int p = cache_.GetPicIndex("p");
  struct Case {
    const char* what;
    int x, y;
    TRect source;
  };
  const Case cases[] = {
      {"inside", 10, 10, {0, 0, 9, 7}},
      {"over the top left", -3, -2, {0, 0, 9, 7}},
      {"over the bottom right", 795, 596, {0, 0, 9, 7}},
      {"over the left edge", -4, 300, {0, 0, 9, 7}},
      {"over the top edge", 300, -5, {0, 0, 9, 7}},
      {"over the right edge", 794, 300, {0, 0, 9, 7}},
      {"over the bottom edge", 300, 597, {0, 0, 9, 7}},
      {"a part over the left edge", -2, 200, {3, 2, 8, 6}},
      {"a part", 20, 20, {2, 1, 7, 5}},
      {"a source past the picture", 30, 30, {-4, -4, 40, 40}},
      {"an empty source", 40, 40, {5, 5, 3, 3}},
      {"wholly off the surface", -20, 5, {0, 0, 9, 7}},
      {"wholly below the surface", 20, 600, {0, 0, 9, 7}},
      {"far past the right edge", INT_MAX - 200, 10, {0, 0, 9, 7}},
      {"far past the left edge", INT_MIN + 2, 10, {0, 0, 9, 7}},
      {"far below", 10, INT_MAX - 200, {0, 0, 9, 7}},
      {"far above", 10, INT_MIN + 2, {0, 0, 9, 7}},
      {"a source of extreme corners", 50, 50, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"a source turned inside out", 60, 60, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
  };
  // The far positions stay 200 short of the largest integer, because this loop adds 100 to them
  // and that sum must not overflow before the cache sees it.
  for (const Case& c : cases) {
    // The first draw makes the surface; the second finds it.
    cache_.DropAllSurfaces();
    // The flag is also the expected state: nothing is dropped between the two passes, so the
    // surface from the first is there in the second.
    for (const bool withSurface : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (withSurface ? ", surface made" : ", first draw"));
      EXPECT_EQ(cache_.HasSurface(p), withSurface);
      std::fill(back_.Pixels, back_.Pixels + 800 * 600, 0x1234);
      std::fill(frame_.begin(), frame_.end(), 0x1234);
      // The same part and the same whole picture go to both images, the whole one 100 pixels
      // further on, so that it often lands inside the surface when the part doesn't.
      cache_.DrawPicRect(p, c.x, c.y, c.source, true);
      cache_.DrawPic(p, c.x + 100, c.y + 100, true);
      cache_.DrawPicRectToBuf(p, c.x, c.y, c.source, Frame());
      cache_.DrawPicToBuf(p, c.x + 100, c.y + 100, Frame());
      EXPECT_TRUE(std::equal(frame_.begin(), frame_.end(), back_.Pixels));
      // The inline piece draw, 200 pixels lower where that stays on the surface.
      const int y = c.y >= 0 && c.y < 300 ? c.y + 200 : c.y;
      // Read right before the piece is drawn, because the draws above age the slot too. On the
      // first pass no comparison is made with it.
      const int ageBefore = cache_.SlotAge(cache_.PicSlot(p));
      // Neither image is cleared first. The earlier draws are the same in both, so only a
      // difference in this piece can make them unequal.
      cache_.DrawKeyedPiece(p, c.x, y, c.source);
      cache_.DrawPicRectToBuf(p, c.x, y, c.source, Frame());
      EXPECT_TRUE(std::equal(frame_.begin(), frame_.end(), back_.Pixels));
      EXPECT_TRUE(cache_.HasSurface(p));
      // A piece draw adds one to the age in every case of the table, also when the source is empty
      // or the piece lies wholly off the surface.
      if (withSurface) EXPECT_EQ(cache_.SlotAge(cache_.PicSlot(p)), ageBefore + 1);
    }
  }
}

// A second cache drawing onto a back surface of its own, so that a way of drawing several
// pieces at once can be compared with the same pieces drawn one by one, pixel for pixel and
// in the slots' ages: the holed picture "p" is loaded into it and into the test's cache.
struct SingleDraws {
  // Display points at Back and Cache is given a pointer to Display, so an object of this type must
  // stay where it was built. The order of the members also means that the cache is destroyed
  // before the two things it draws with.
  Twb_PlainPic Back;
  TPicDisplay Display;
  TSe_CachePicDB Cache;
  // The picture is loaded into both caches here, so the caller need only check that both gave it
  // the same index.
  SingleDraws(TempFolder& folder, TSe_CachePicDB& first) {
    Back.SetSize(800, 600);
    std::fill(Back.Pixels, Back.Pixels + 800 * 600, 0x1234);
    Display.BackSurface = &Back;
    Cache.SetDXDraw(&Display);
    folder.Write("pic/p.bmp", HoledBmp(9, 7));
    for (TSe_CachePicDB* cache : {&first, &Cache}) cache->LoadBmpFile("pic\\", "p", true, 0);
  }
  // The other back surface and the picture's slot age are what the single draws left.
  void ExpectSame(const Twb_PlainPic& back, TSe_CachePicDB& cache, int index) {
    // Covers the whole surface, so a stray pixel outside the intended pieces is noticed as well.
    EXPECT_TRUE(std::equal(back.Pixels, back.Pixels + 800 * 600, Back.Pixels));
    // The ages matter beyond the pixels: they decide which surface is given up first, so drawing
    // several pieces at once must leave a slot as old as single draws would.
    EXPECT_EQ(cache.SlotAge(cache.PicSlot(index)), Cache.SlotAge(Cache.PicSlot(index)));
  }
};

// The cases share one pair of caches and are never cleared, so the images grow alike and a
// difference in one case would still show in the later ones.
TEST_F(CacheTest, ARunOfCopiesDrawsAndAgesAsItsSingleDraws) {
  SingleDraws singles(folder_, cache_);
  const int p = cache_.GetPicIndex("p");
  ASSERT_EQ(singles.Cache.GetPicIndex("p"), p);
  struct Case {
    const char* what;
    int x, y, stepX, stepY, count;
    TRect source;
  };
  const Case cases[] = {
      {"rightwards, the first run makes the surface", 5, 5, 9, 0, 4, {0, 0, 9, 7}},
      {"downwards past the bottom", 30, 560, 0, 7, 9, {0, 0, 9, 7}},
      {"from left of the surface", -20, 50, 5, 0, 8, {2, 1, 7, 6}},
      {"a source past the picture", 100, 100, 12, 3, 3, {-2, -2, 20, 20}},
      {"no copy", 200, 200, 9, 0, 0, {0, 0, 9, 7}},
      {"an empty source", 300, 300, 9, 0, 3, {4, 4, 4, 7}},
  };
  // The slopes of the table reach over the edges: from x = -20 in steps of 5, the first four
  // copies of a 5-pixel-wide part end left of column 0. Downwards from 560 in steps of 7, the
  // copies at 602, 609 and 616 start below the last row, 599.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cache_.DrawPicRects(p, c.x, c.y, c.stepX, c.stepY, c.count, c.source);
    // A count of 0 makes no single draw at all, so the run must leave the age alone too.
    for (int i = 0; i < c.count; ++i) {
      singles.Cache.DrawPicRect(p, c.x + i * c.stepX, c.y + i * c.stepY, c.source, true);
    }
    singles.ExpectSame(back_, cache_, p);
    // Frames without a draw: the next case starts from an age that ran out.
    for (int frame = 0; frame < 12; ++frame) {
      cache_.AgeSlots();
      singles.Cache.AgeSlots();
    }
  }
}

// The pieces of one picture laid with one look-up draw and age as their single draws do,
// before the picture has its surface and after; a picture released and registered again
// between two sets of pieces is drawn as it is then.
TEST_F(CacheTest, KeyedPiecesDrawAndAgeAsTheirSingleDraws) {
  SingleDraws singles(folder_, cache_);
  const int p = cache_.GetPicIndex("p");
  ASSERT_EQ(singles.Cache.GetPicIndex("p"), p);
  const auto same = [&] { singles.ExpectSame(back_, cache_, p); };
  for (const char* what : {"the first pieces make the surface", "the surface is there"}) {
    SCOPED_TRACE(what);
    {
      // The inner block ends pieces before the images and ages are compared.
      TSe_CachePicDB::KeyedPieces pieces(cache_, p);
      pieces.Draw(5, 5, {0, 0, 9, 7});
      pieces.Run(-20, 50, 5, 0, 8, {2, 1, 7, 6});
      pieces.Draw(795, 596, {-2, -2, 20, 20});
      pieces.Run(30, 560, 0, 7, 9, {0, 0, 9, 7});
      pieces.Draw(40, 40, {5, 5, 3, 3});
    }
    // The same pieces in the same order as above, each with a look-up of its own. Order matters
    // where pieces overlap.
    singles.Cache.DrawPicRect(p, 5, 5, {0, 0, 9, 7}, true);
    for (int i = 0; i < 8; ++i) singles.Cache.DrawPicRect(p, -20 + 5 * i, 50, {2, 1, 7, 6}, true);
    singles.Cache.DrawPicRect(p, 795, 596, {-2, -2, 20, 20}, true);
    for (int i = 0; i < 9; ++i) singles.Cache.DrawPicRect(p, 30, 560 + 7 * i, {0, 0, 9, 7}, true);
    singles.Cache.DrawPicRect(p, 40, 40, {5, 5, 3, 3}, true);
    same();
  }
  // Pieces that draw nothing leave the age as it is, even one run out.
  for (int frame = 0; frame < 12; ++frame) {
    cache_.AgeSlots();
    singles.Cache.AgeSlots();
  }
  { TSe_CachePicDB::KeyedPieces pieces(cache_, p); }
  same();

  // The index stays in the caller's hands after the release. Pieces built on it draw nothing until
  // the name is registered again.
  cache_.ReleasePic(p);
  TSe_CachePicDB::KeyedPieces(cache_, p).Draw(100, 100, {0, 0, 9, 7});
  EXPECT_EQ(back_.Pixels[101 * 800 + 101], 0x1234);
  // One plain colour this time, without holes, so that any pixel of it can be checked.
  folder_.Write("pic/p.bmp", Bmp(9, 7, 0x0000FF));
  cache_.LoadBmpFile("pic\\", "p", true, 0);
  ASSERT_EQ(cache_.GetPicIndex("p"), p);
  // The first round makes the new surface, the second finds it; both have to show the blue picture
  // and not the released one.
  for (const int y : {100, 120}) {
    TSe_CachePicDB::KeyedPieces(cache_, p).Draw(100, y, {0, 0, 9, 7});
    EXPECT_EQ(back_.Pixels[(y + 1) * 800 + 101], 0x001F) << y;
  }
}

// Draws may keep what they found for an index from one call to the next. Each step below changes
// the picture behind the same index and checks that nothing of the earlier state is drawn.
TEST_F(CacheTest, APictureFreedRefilledOrDroppedBetweenDrawsIsDrawnAsItIsNow) {
  folder_.Write("pic/a.bmp", Bmp(2, 2, 0xFF0000));
  cache_.LoadBmpFile("pic\\", "a", true, 0);
  const int a = cache_.GetPicIndex("a");
  cache_.DrawPic(a, 0, 0, true);
  // The second draw finds the surface ready, so by now anything a draw remembers has been filled
  // in.
  cache_.DrawPic(a, 0, 0, true);
  EXPECT_EQ(back_.Pixels[0], 0xF800);

  cache_.ReleasePic(a);
  // Three ways of drawing are tried on the released index, as each looks the picture up by itself.
  cache_.DrawPic(a, 10, 0, true);
  cache_.DrawPicRects(a, 10, 10, 2, 0, 3, {0, 0, 2, 2});
  cache_.DrawKeyedPiece(a, 10, 20, {0, 0, 2, 2});
  EXPECT_EQ(back_.Pixels[10], 0x1234);
  EXPECT_EQ(back_.Pixels[10 * 800 + 10], 0x1234);
  EXPECT_EQ(back_.Pixels[20 * 800 + 10], 0x1234);

  folder_.Write("pic/a.bmp", Bmp(2, 2, 0x0000FF));
  cache_.LoadBmpFile("pic\\", "a", true, 0);
  ASSERT_EQ(cache_.GetPicIndex("a"), a);
  cache_.DrawPic(a, 20, 0, true);
  EXPECT_EQ(back_.Pixels[20], 0x001F);
  cache_.DrawKeyedPiece(a, 20, 20, {0, 0, 2, 2});
  EXPECT_EQ(back_.Pixels[21 * 800 + 21], 0x001F);

  // Refilled from a larger file: drawn whole at its new size.
  folder_.Write("pic/a.bmp", Bmp(4, 3, 0xFFFFFF));
  ASSERT_TRUE(cache_.RefillBmpFile("pic\\", "a", 0));
  cache_.DrawPic(a, 30, 0, true);
  // The corner at column 3, row 2 lies outside the old 2 x 2 size, so it is white only if the new
  // size is used.
  EXPECT_EQ(back_.Pixels[2 * 800 + 33], 0xFFFF);
  cache_.DrawKeyedPiece(a, 30, 20, {0, 0, 4, 3});
  EXPECT_EQ(back_.Pixels[22 * 800 + 33], 0xFFFF);

  cache_.DropAllSurfaces();
  cache_.DrawPicRects(a, 40, 0, 4, 0, 2, {0, 0, 4, 3});
  // The second copy covers columns 44 to 47; its last column shows that the run went on after
  // making the surface again.
  EXPECT_EQ(back_.Pixels[47], 0xFFFF);
  EXPECT_TRUE(cache_.HasSurface(a));

  cache_.DropAllSurfaces();
  cache_.DrawKeyedPiece(a, 40, 20, {0, 0, 4, 3});
  EXPECT_EQ(back_.Pixels[20 * 800 + 43], 0xFFFF);
  EXPECT_TRUE(cache_.HasSurface(a));

  // The number tells holders of an index that the cache was emptied since. It is compared for a
  // change only, not for a value.
  const uint64_t generation = cache_.Generation();
  cache_.FreeAllPics();
  EXPECT_NE(cache_.Generation(), generation);
  cache_.DrawPic(a, 50, 0, true);
  cache_.DrawPicRect(a, 50, 0, {0, 0, 4, 3}, true);
  cache_.DrawKeyedPiece(a, 50, 20, {0, 0, 4, 3});
  EXPECT_EQ(back_.Pixels[50], 0x1234);
  EXPECT_EQ(back_.Pixels[20 * 800 + 50], 0x1234);

  // Another picture registered where the emptied cache starts again takes the old index:
  // a kept index then draws that picture, as it is now.
  folder_.Write("pic/b.bmp", Bmp(2, 2, 0x00FFFF));
  cache_.LoadBmpFile("pic\\", "b", true, 0);
  ASSERT_EQ(cache_.GetPicIndex("b"), a);
  // Drawn twice for the two paths: first without a surface, then with it.
  cache_.DrawKeyedPiece(a, 60, 20, {0, 0, 2, 2});
  cache_.DrawKeyedPiece(a, 60, 20, {0, 0, 2, 2});
  EXPECT_EQ(back_.Pixels[20 * 800 + 60], 0x07FF);
}

// The gauge is cut along a slanted line on its surface: pixels on one side stay, the others become
// 0, which a keyed draw skips. The pixel copy has to stay whole, since a later cut is made from
// it.
TEST_F(CacheTest, CutGaugeKeepsPixelsBelowTheLine) {
  std::vector<uint32_t> rgb(80 * 30, 0xFFFFFF);
  rgb[5] = 0x00FF00;
  folder_.Write("pic/g.bmp", picwriters::MakeBmp24(80, 30, rgb));
  cache_.LoadBmpFile("pic\\", "g", true, 0);
  const int g = cache_.GetPicIndex("g");
  cache_.CutGaugePic(100, g);  // no surface yet: nothing to cut
  cache_.DrawPic(g, 0, 0, false);
  cache_.CutGaugePic(100, g);
  // The pointer belongs to the cache and stays usable below because nothing drops the surface in
  // between.
  const Twb_MemSur* surface = cache_.PicSurface(g);
  ASSERT_TRUE(surface);
  for (int c = 0; c < 80; ++c) EXPECT_EQ(surface->Pixels[c], 0) << c;  // row 0 goes
  for (int r = 1; r < 30; ++r) EXPECT_EQ(surface->Pixels[r * 80 + 40], 0xFFFF) << r;
  EXPECT_EQ(cache_.GetPixel(g, 0, 0), 0xFFFF);  // the pixel copy is untouched

  // At 100 percent row 0 was cleared, yet left of column 46 it is expected white again here: each
  // cut starts from the pixel copy and not from what the last cut left.
  cache_.CutGaugePic(0, g);  // x0 46, X1 9, Y1 24: a falling line
  const int x1 = 9, x0 = 46;
  // The slope is 24 / (9 - 46), about -0.65. At column 9 the line is at row 24, so rows 0 to 21 of
  // those sampled are kept and 28 goes; at column 45 it is at 0.65, so only row 0 is kept.
  const double m = 24.0 / (x1 - x0);
  for (int r = 0; r < 30; r += 7) {
    for (int c = 0; c < 80; c += 9) {
      const bool kept = r < m * (c - x0);
      EXPECT_EQ(surface->Pixels[r * 80 + c], (r == 0 && c == 5) ? 0
                                             : kept             ? 0xFFFF
                                                                : 0)
          << r << "," << c;
    }
  }
  // Percentages outside 0 to 100 are accepted up to the ends of the integer range, and the pixel
  // copy reads the same after them.
  for (int percent : {INT32_MIN, -1, 101, INT32_MAX}) cache_.CutGaugePic(percent, g);
  EXPECT_EQ(cache_.GetPixel(g, 40, 29), 0xFFFF);
}

// Both ways of changing a picture keep its index and drop its surface, which would still show the
// old pixels. A refill from a folder may change the size; a replacement from an archive may not.
TEST_F(CacheTest, RefillAndReplaceChangeThePicture) {
  folder_.Write("menu/skins/a/Btn.bmp", Bmp(4, 4, 0xFF0000));
  folder_.Write("menu/skins/b/Btn.bmp", Bmp(6, 2, 0x0000FF));
  cache_.LoadBmpFolder("menu\\skins\\a\\*.bmp", 0, true);
  const int btn = cache_.GetPicIndex("Btn");
  ASSERT_GE(btn, 0);
  cache_.DrawPic(btn, 0, 0, false);
  cache_.LoadBmpFolderRaw("menu\\skins\\b\\*.bmp", 0);
  EXPECT_EQ(cache_.GetPicWidth(btn), 6);
  EXPECT_EQ(cache_.GetPixel(btn, 5, 1), 0x001F);
  EXPECT_FALSE(cache_.HasSurface(btn));
  // The old share of 4 x 4 x 2 + 16 = 48 bytes is taken out and 6 x 2 x 2 + 16 = 40 put in;
  // counting both would give 88.
  EXPECT_EQ(AddedBytes(), 6 * 2 * 2 + 16);
  EXPECT_FALSE(cache_.RefillBmpFile("menu\\skins\\b\\", "Nope", 0));

  folder_.Write("pic/t.Bmg", picwriters::MakeArchive(
                                 {{"Tile.bmp", Bmp(2, 2, 0x102030)}, {"Btn.bmp", Bmp(1, 1)}}));
  cache_.LoadArchive("pic\\t.Bmg");
  cache_.LoadFromMrg("Tile", kMrgBmp, true, 0);
  const int tile = cache_.GetPicIndex("Tile");
  cache_.DrawPic(tile, 0, 0, false);
  ASSERT_TRUE(cache_.ReplaceFromMrg("Tile", kMrgBmp, 0x00200000));
  // The expected value comes from the conversion function with the same last argument, so the test
  // doesn't fix the rounding itself.
  EXPECT_EQ(cache_.GetPixel(tile, 0, 0), PicColorTo565(0x10, 0x20, 0x30, 0x00200000));
  EXPECT_FALSE(cache_.HasSurface(tile));
  // The archive's Btn is 1 x 1 and the registered one is 6 x 2 by now, so the replacement is
  // refused.
  EXPECT_FALSE(cache_.ReplaceFromMrg("Btn", kMrgBmp, 0));  // another size
  EXPECT_FALSE(cache_.ReplaceFromMrg("Nope", kMrgBmp, 0));
}

// A picture's pixel stamp changes whenever its pixels are written, dropped or read again, and
// only then: drawing and looking at the picture leave it; a refill, a replacement from the
// archives, the pixels of a non-resident picture dropped for another's and read back, and
// the picture's release each change it.
TEST_F(CacheTest, APicturesPixelStampFollowsItsPixels) {
  // Stamp 0 is the answer for an index without a picture, so a caller can start from 0 and will
  // see the first real picture as a change.
  EXPECT_EQ(cache_.PicPixelsStamp(-1), 0u);
  EXPECT_EQ(cache_.PicPixelsStamp(0), 0u);
  folder_.Write("pic/t.Bmg", picwriters::MakeArchive({{"Tile.bmp", Bmp(2, 2, 0x102030)}}));
  cache_.LoadArchive("pic\\t.Bmg");
  cache_.LoadFromMrg("Tile", kMrgBmp, true, 0);
  const int tile = cache_.GetPicIndex("Tile");
  ASSERT_GE(tile, 0);
  uint64_t stamp = cache_.PicPixelsStamp(tile);
  EXPECT_NE(stamp, 0u);
  // Each call also makes the current stamp the one to compare with next, so it answers for the
  // time since the last call. Before it is used for another picture, stamp has to be read for that
  // picture.
  const auto changed = [&](int index) {
    const uint64_t now = cache_.PicPixelsStamp(index);
    const bool different = now != stamp;
    stamp = now;
    return different;
  };
  cache_.DrawPic(tile, 0, 0, false);
  cache_.DrawPicToBuf(tile, 0, 0, Frame());
  EXPECT_EQ(cache_.GetPixel(tile, 0, 0), PicColorTo565(0x10, 0x20, 0x30, 0));
  EXPECT_FALSE(changed(tile));
  ASSERT_TRUE(cache_.ReplaceFromMrg("Tile", kMrgBmp, 0x00200000));
  EXPECT_TRUE(changed(tile));

  folder_.Write("pic/a.bmp", Bmp(100, 100, 0xFF0000));
  folder_.Write("pic/b.bmp", Bmp(100, 100, 0x00FF00));
  cache_.LoadBmpFile("pic\\", "a", true, 0);
  const int a = cache_.GetPicIndex("a");
  stamp = cache_.PicPixelsStamp(a);
  folder_.Write("pic/a.bmp", Bmp(100, 100, 0x0000FF));
  ASSERT_TRUE(cache_.RefillBmpFile("pic\\", "a", 0));
  EXPECT_TRUE(changed(a));

  // Two non-resident pictures with room for the pixels of one.
  cache_.SetMemoryBudget(100 * 100 * 2 + 100);
  // The budget of 20,100 bytes holds one picture of 100 x 100 x 2 = 20,000 bytes but not two, so
  // drawing c has to drop b.
  folder_.Write("pic/c.bmp", Bmp(100, 100, 0x0000FF));
  cache_.LoadBmpFile("pic\\", "b", false, 0);
  cache_.LoadBmpFile("pic\\", "c", false, 0);
  const int b = cache_.GetPicIndex("b"), c = cache_.GetPicIndex("c");
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  cache_.DrawPicToBuf(b, 0, 0, Frame());  // read
  stamp = cache_.PicPixelsStamp(b);
  EXPECT_NE(stamp, 0u);
  cache_.DrawPicToBuf(b, 0, 0, Frame());
  EXPECT_FALSE(changed(b));
  cache_.DrawPicToBuf(c, 0, 0, Frame());  // b's pixels dropped for c's
  ASSERT_FALSE(cache_.HasPixels(b));
  EXPECT_TRUE(changed(b));
  // Reading the same file again gives the same pixels but a new stamp: a stamp tells that pixels
  // were loaded anew, not that they differ.
  cache_.DrawPicToBuf(b, 0, 0, Frame());  // and read again
  EXPECT_TRUE(changed(b));

  stamp = cache_.PicPixelsStamp(a);
  cache_.ReleasePic(a);
  EXPECT_TRUE(changed(a));
}

// Callers that found a name missing look again only when this number moved, so it moves
// with everything that can make a name found or lost, and not with draws or look-ups.
TEST_F(CacheTest, TheRegistrationsNumberMovesWhenANameMayBeFoundOrLost) {
  folder_.Write("pic/a.bmp", Bmp(2, 2));
  folder_.Write("pic/t.Bmg", picwriters::MakeArchive({{"1001.bmp", Bmp(2, 2)}}));
  struct TCase {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  // The cases run in this order on one cache and build on each other: the release needs the
  // registered picture, and the look-up in the half mode needs the archive and the mode set before
  // it.
  const TCase cases[] = {
      {"a missing name looked up", [&] { cache_.GetPicIndex("a"); }, false},
      {"a missing file loaded", [&] { cache_.LoadBmpFile("pic\\", "none", true, 0); }, false},
      {"a picture registered", [&] { cache_.LoadBmpFile("pic\\", "a", true, 0); }, true},
      {"the same name registered again", [&] { cache_.LoadBmpFile("pic\\", "a", true, 0); }, false},
      {"the picture drawn", [&] { cache_.DrawPic(cache_.GetPicIndex("a"), 0, 0, true); }, false},
      {"the picture released", [&] { cache_.ReleasePic(cache_.GetPicIndex("a")); }, true},
      {"an index the cache does not have released", [&] { cache_.ReleasePic(-1); }, false},
      {"the picture registered at its index again",
       [&] { cache_.LoadBmpFile("pic\\", "a", true, 0); }, true},
      {"an archive added", [&] { cache_.LoadArchive("pic\\t.Bmg"); }, true},
      {"an archive's picture looked up in the full mode",
       [&] { EXPECT_EQ(cache_.GetPicIndex("1001"), -1); }, false},
      {"an archive that is not there", [&] { cache_.LoadArchive("pic\\none.Bmg"); }, false},
      {"the memory mode changed", [&] { cache_.SetMemoryMode(kMemoryHalf); }, true},
      {"an archive's picture loaded by its first look-up in the half mode",
       [&] { EXPECT_GE(cache_.GetPicIndex("1001"), 0); }, true},
      {"the cache emptied", [&] { cache_.FreeAllPics(); }, true},
  };
  for (const TCase& c : cases) {
    // Read before each step, so a case is judged by its own effect. Only whether the number moved
    // counts, not by how much.
    const uint64_t before = cache_.Registrations();
    c.act();
    EXPECT_EQ(cache_.Registrations() != before, c.moves) << c.what;
  }
}

// The two threads take odd and even numbers, so they share the cache but no name. The checks wait
// for join, after which only this thread uses the cache.
TEST_F(CacheTest, TwoThreadsLoadAtOnce) {
  for (int i = 0; i < 40; ++i) folder_.Write("pic/t" + std::to_string(i) + ".bmp", Bmp(3, 3));
  auto load = [this](int from) {
    for (int i = from; i < 40; i += 2)
      cache_.LoadBmpFile("pic\\", "t" + std::to_string(i), true, 0);
  };
  std::thread other(load, 1);
  load(0);
  other.join();
  for (int i = 0; i < 40; ++i) EXPECT_GE(cache_.GetPicIndex("t" + std::to_string(i)), 0);
  EXPECT_TRUE(cache_.CheckNames());
}

TEST_F(CacheTest, TrimReleasesListedPicturesOverTheThreshold) {
  folder_.Write("pic/a.bmp", Bmp(10, 10));
  cache_.LoadBmpFile("pic\\", "a", true, 0);
  // The total has to be above the threshold: equal to it releases nothing, one byte less releases
  // a. The result counts the pictures released, so the unknown "none" adds nothing.
  EXPECT_EQ(TrimPicCache(cache_, GetPicCacheBytes(), {"a"}), 0);
  EXPECT_EQ(TrimPicCache(cache_, GetPicCacheBytes() - 1, {"a", "none"}), 1);
  EXPECT_EQ(cache_.GetPicIndex("a"), -1);
  // Adding 1 and taking the whole total and 5 more would come to -4; the total stops at 0.
  AdjustPicCacheBytes(1, GetPicCacheBytes() + 5);
  EXPECT_EQ(GetPicCacheBytes(), 0);  // never below 0
  AdjustPicCacheBytes(0, startBytes_);
}

// ---- tiled JPEG pictures

class JpgCacheTest : public CacheTest {
 protected:
  // The pattern's pixels differ from each other, so a tile drawn in the wrong place shows. Three
  // components are the usual colour picture; four make the CMYK one used further down.
  void WriteJpg(const std::string& path, int w, int h, int components = 3) {
    folder_.Write(path, picwriters::MakeJpeg(w, h, picwriters::TestPattern(w, h), components));
  }
  // A picture of columns x rows tiles from an archive in the half mode; its JPEG index.
  int LoadHalfModeTiles(int columns, int rows) {
    // Tiles are 64 x 64, so the picture is made an exact multiple and has no partly filled tiles.
    // The mode is set before the load because the load decides how the picture is divided.
    const int w = columns * 64, h = rows * 64;
    folder_.Write(
        "pic/big.Jmg",
        picwriters::MakeArchive(
            {{"Big.jpg", picwriters::MakeJpeg(w, h, picwriters::TestPattern(w, h), 3, 50)}}));
    cache_.SetMemoryMode(kMemoryHalf);
    cache_.LoadArchive("pic\\big.Jmg");
    cache_.LoadFromMrg("Big", kMrgJpg, false, 0);
    return cache_.GetJpgIndex("Big");
  }
};

// A picture from a folder is rounded down to whole tiles: 700 / 64 gives 10 columns and 130 / 64
// gives 2 rows, so the last 60 columns and 2 rows of pixels are never shown.
TEST_F(JpgCacheTest, FolderPictureShowsWholeTilesOnly) {
  WriteJpg("pic/Back.jpg", 700, 130);
  cache_.LoadJpg("pic\\", "Back");
  const int jpg = cache_.GetJpgIndex("back");
  ASSERT_EQ(jpg, 0);
  EXPECT_EQ(cache_.GetJpgColumns(jpg), 10);
  EXPECT_EQ(cache_.GetJpgRows(jpg), 2);
  EXPECT_EQ(cache_.GetJpgWidth(jpg), 640);
  EXPECT_EQ(cache_.GetJpgHeight(jpg), 128);
  // The fake clock doesn't move during the load, which makes the time in the line exactly 0.
  EXPECT_TRUE(Logged("loading time0 ms"));
  cache_.LoadJpg("pic\\", "None");
  EXPECT_TRUE(Logged("pic\\檔案 不存在"_b5));
}

TEST_F(JpgCacheTest, DrawStartsAtTheFirstVisibleColumnAndMatchesTheDecoder) {
  WriteJpg("pic/Back.jpg", 1000, 200);
  cache_.LoadJpg("pic\\", "Back");
  // At x = -100 tile column 0 ends at -37 and is skipped, column 1 reaches from -36 to 27. Column
  // 14 begins at 796, so it is the last one needed. The false decodes the tiles in view without
  // drawing them.
  cache_.DrawJpg(0, -100, 0, 0, false, Frame());
  EXPECT_FALSE(cache_.IsJpgTileDecoded(0, 0, 0));
  EXPECT_TRUE(cache_.IsJpgTileDecoded(0, 1, 0));
  EXPECT_TRUE(cache_.IsJpgTileDecoded(0, 14, 2));
  EXPECT_EQ(frame_[0], 0x1234);  // not drawn

  cache_.DrawJpg(0, -100, 0, 0, true, Frame());
  // The same file decoded in one piece by the decoder alone gives the pixels to expect,
  // independent of the tiles.
  TIJL_JpgToBmp reference;
  ASSERT_TRUE(reference.OpenFile("pic\\Back.jpg"));
  std::vector<uint16_t> whole(1000 * 200);
  ASSERT_TRUE(reference.DecodeRect16(whole.data(), {0, 0, 1000, 200}, 0));
  for (int y : {0, 63, 64, 191}) {
    // 27 and 28 lie on either side of the seam between two tile columns, as 63 and 64 do for rows;
    // 799 is the last column of the frame.
    for (int x : {0, 27, 28, 500, 799}) {
      EXPECT_EQ(frame_[y * 800 + x], whole[y * 1000 + x + 100]) << x << "," << y;
    }
  }
  EXPECT_EQ(frame_[192 * 800], 0x1234);  // below the last whole row of tiles
}

// An archive picture is divided by the mode in force when it is loaded: one tile of its full size
// in the full mode, 64 x 64 tiles otherwise.
TEST_F(JpgCacheTest, ArchivePicturesInFullAndHalfModes) {
  const std::string bytes = picwriters::MakeJpeg(130, 70, picwriters::TestPattern(130, 70));
  folder_.Write("pic/back.Jmg", picwriters::MakeArchive({{"Sky.jpg", bytes}, {"Sea.jpg", bytes}}));
  cache_.LoadArchive("pic\\back.Jmg");
  cache_.LoadFromMrg("Sky", kMrgJpg, false, 0);  // full mode: one tile, decoded at once
  const int sky = cache_.GetJpgIndex("Sky");
  EXPECT_EQ(cache_.GetJpgColumns(sky), 1);
  EXPECT_EQ(cache_.GetJpgWidth(sky), 130);
  EXPECT_TRUE(cache_.IsJpgTileDecoded(sky, 0, 0));
  EXPECT_EQ(AddedBytes(), 0);

  cache_.SetMemoryMode(kMemoryShort);
  cache_.LoadFromMrg("Sea", kMrgJpg, false, 0);
  const int sea = cache_.GetJpgIndex("Sea");
  // 130 / 64 is a little over 2 and gives 3 columns, 70 / 64 gives 2 rows. Unlike a folder
  // picture, no edge is lost.
  EXPECT_EQ(cache_.GetJpgColumns(sea), 3);  // rounded up
  EXPECT_EQ(cache_.GetJpgRows(sea), 2);
  // A tiled picture is decoded piece by piece, and what counts in the total is its encoded size.
  // The picture decoded at once added nothing.
  EXPECT_EQ(AddedBytes(), int64_t(bytes.size()));
  cache_.LoadFromMrg("Sea", kMrgJpg, false, 0);  // already there: nothing
  EXPECT_EQ(AddedBytes(), int64_t(bytes.size()));
  cache_.DrawJpg(sea, 0, 0, 0, true, Frame());
  // The tile starts at (128, 64) and the picture ends at (130, 70), so only 2 x 6 of its pixels
  // come from the picture.
  const uint16_t* edge = cache_.GetJpgTile(sea, 2, 1);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge[63 * 64 + 63], 0);  // past the picture's edge: zero

  cache_.FreeJpg(sky);
  // JPEG indices close up when a picture before them is freed, unlike bitmap indices, so an index
  // kept across FreeJpg has to be looked up again.
  EXPECT_EQ(cache_.GetJpgIndex("Sea"), 0);
  cache_.FreeAllJpgs();
  EXPECT_EQ(AddedBytes(), 0);
}

// A small member declaring 16,384 x 4,096 pixels would be decoded whole at load in the full
// mode (about 140 MB): above kWholeJpgPixels it is tiled as in the other modes, and only the
// tiles in view are decoded.
TEST_F(JpgCacheTest, LargePicturesAreTiledInTheFullModeToo) {
  // A small real JPEG whose header is changed to declare other sizes: the choice between whole and
  // tiled depends on the declared size, not on the length of the data.
  const std::string small = picwriters::MakeJpeg(64, 64, picwriters::TestPattern(64, 64));
  const std::string huge = picwriters::DeclaringSize(small, 16384, 4096);
  // At the limit: 2,048 x 1,024 pixels is decoded whole; one row more is tiled.
  const std::string atLimit = picwriters::DeclaringSize(small, 2048, 1024);
  const std::string overLimit = picwriters::DeclaringSize(small, 2048, 1025);
  folder_.Write("pic/big.Jmg",
                picwriters::MakeArchive(
                    {{"Huge.jpg", huge}, {"AtLimit.jpg", atLimit}, {"OverLimit.jpg", overLimit}}));
  cache_.LoadArchive("pic\\big.Jmg");
  for (const char* name : {"Huge", "AtLimit", "OverLimit"})
    cache_.LoadFromMrg(name, kMrgJpg, false, 0);

  const int at = cache_.GetJpgIndex("AtLimit");
  EXPECT_EQ(cache_.GetJpgColumns(at), 1);
  EXPECT_TRUE(cache_.IsJpgTileDecoded(at, 0, 0));
  const int over = cache_.GetJpgIndex("OverLimit");
  // 2,048 / 64 is exactly 32 columns. The 1,025th row starts a 17th row of tiles. None has a block
  // yet, since tiles are decoded when they are drawn.
  EXPECT_EQ(cache_.GetJpgColumns(over), 32);
  EXPECT_EQ(cache_.GetJpgRows(over), 17);
  EXPECT_EQ(cache_.JpgTilesAllocated(over), 0);

  const int jpg = cache_.GetJpgIndex("Huge");
  EXPECT_EQ(cache_.GetJpgColumns(jpg), 256);
  EXPECT_EQ(cache_.GetJpgRows(jpg), 64);
  EXPECT_EQ(cache_.JpgTilesAllocated(jpg), 0);
  EXPECT_EQ(AddedBytes(), int64_t(huge.size() + overLimit.size()));  // counted as tiled ones
  // 8,000 / 64 is exactly 125, so columns 125 to 137 cover the 800 pixels. 2,000 / 64 is 31.25, so
  // rows 31 to 40 cover the 600: 13 x 10 tiles.
  cache_.DrawJpg(jpg, -8000, -2000, 0, true, Frame());
  EXPECT_EQ(cache_.JpgTilesAllocated(jpg), 13 * 10);  // the tiles in view
  EXPECT_TRUE(cache_.IsJpgTileDecoded(jpg, 125, 31));
  EXPECT_FALSE(cache_.IsJpgTileDecoded(jpg, 0, 0));
}

// The picture gets an index but no tiles. Callers thus see a known picture of no size, and drawing
// it leaves the frame alone.
TEST_F(JpgCacheTest, CmykPictureStaysEmpty) {
  WriteJpg("pic/Cmyk.jpg", 128, 64, 4);
  cache_.LoadJpg("pic\\", "Cmyk");
  const int jpg = cache_.GetJpgIndex("Cmyk");
  ASSERT_EQ(jpg, 0);
  EXPECT_EQ(cache_.GetJpgColumns(jpg), 0);
  cache_.DrawJpg(jpg, 0, 0, 0, true, Frame());
  EXPECT_EQ(frame_[0], 0x1234);
}

// 29 x 28 makes 812 tiles, 12 above the limit. Decoded row by row, tiles 0 to 11 of the first row
// are the oldest and lose their blocks to the last 12.
TEST_F(JpgCacheTest, HalfModeKeepsAtMost800TilesAndReusesTheLeastRecent) {
  const int jpg = LoadHalfModeTiles(29, 28);  // 812 tiles
  ASSERT_EQ(cache_.GetJpgColumns(jpg), 29);
  for (int row = 0; row < 28; ++row) {
    for (int column = 0; column < 29; ++column) cache_.DecodeJpgTile(jpg, column, row, 0);
  }
  EXPECT_EQ(cache_.JpgTilesAllocated(jpg), 800);
  EXPECT_FALSE(cache_.IsJpgTileDecoded(jpg, 0, 0));  // the first 12 gave their blocks away
  EXPECT_FALSE(cache_.IsJpgTileDecoded(jpg, 11, 0));
  EXPECT_TRUE(cache_.IsJpgTileDecoded(jpg, 12, 0));
  EXPECT_TRUE(cache_.IsJpgTileDecoded(jpg, 28, 27));
}

TEST_F(JpgCacheTest, AtTheTileLimitNewTilesNeverTakeTheBlockOfAVisibleOne) {
  const int jpg = LoadHalfModeTiles(36, 28);  // 1,008 tiles; a screen at (0, 0) shows 13 x 10
  // The top-left tile is decoded first, so it is the least recent; then 799 tiles out of
  // view bring the picture to its limit.
  cache_.DecodeJpgTile(jpg, 0, 0, 0);
  int decoded = 1;
  for (int row = 0; row < 28 && decoded < 800; ++row) {
    // In the first ten rows the loop starts at column 13, which leaves out the tiles the screen
    // will show. That gives 10 x 23 = 230 tiles; the other 569 come from the rows below, and with
    // the first one they make 800.
    for (int column = row < 10 ? 13 : 0; column < 36 && decoded < 800; ++column, ++decoded) {
      cache_.DecodeJpgTile(jpg, column, row, 0);
    }
  }
  ASSERT_EQ(cache_.JpgTilesAllocated(jpg), 800);

  // One visible tile is decoded and 129 are not, so the draw has to take 129 blocks. By age alone
  // the top-left tile would be the first to lose its own, while it is being shown.
  cache_.DrawJpg(jpg, 0, 0, 0, true, Frame());
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 13; ++column) {
      EXPECT_TRUE(cache_.IsJpgTileDecoded(jpg, column, row)) << column << "," << row;
    }
  }
  EXPECT_EQ(cache_.JpgTilesAllocated(jpg), 800);
  const uint16_t* corner = cache_.GetJpgTile(jpg, 0, 0);
  ASSERT_TRUE(corner);
  // The frame is compared with the tile as it is after the draw, at both ends of its diagonal, so
  // a block reused for another tile during the draw would show.
  EXPECT_EQ(frame_[0], corner[0]);
  EXPECT_EQ(frame_[63 * 800 + 63], corner[63 * 64 + 63]);
}

// At the ends of the integer range, adding the picture's size or a tile's offset would overflow
// and could bring the picture back into view. (800, 600) and (-256, -128) are the nearest offsets
// at which it just misses the frame, so not even its first tile may be decoded.
TEST_F(JpgCacheTest, ExtremeScrollOffsetsDrawNothing) {
  WriteJpg("pic/Back.jpg", 256, 128);
  cache_.LoadJpg("pic\\", "Back");
  const struct {
    int x, y;
  } offsets[] = {{INT32_MIN, 0},         {0, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX},
                 {INT32_MIN, INT32_MAX}, {800, 600},     {-256, -128}};
  for (const auto& at : offsets) {
    cache_.DrawJpg(0, at.x, at.y, 0, true, Frame());
    EXPECT_FALSE(cache_.IsJpgTileDecoded(0, 0, 0)) << at.x << "," << at.y;
  }
  EXPECT_TRUE(std::all_of(frame_.begin(), frame_.end(), [](uint16_t p) { return p == 0x1234; }));
}

}  // namespace

}  // namespace se_BmpCacheAndDraw_test
