// A picture kept by its cache index: looked up by name once, again once a picture the cache
// lacked may have come, for another cache and for another name, and drawn as the picture of
// that name.
#include "ui/kept_picture.h"

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"

namespace kept_picture_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TempFolder;
using testing_support::UIHarness;

TEST(KeptPicture, FollowsTheCacheTheNameAndAPictureThatComesLater) {
  UIHarness h;
  const int32_t first = h.AddSolidPicture("first", 4, 4, 0xFF0000);
  TKeptPicture kept("later");
  EXPECT_EQ(kept.Index(), -1) << "not held yet";
  const int32_t later = h.AddSolidPicture("later", 4, 4, 0x0000FF);
  EXPECT_EQ(kept.Index(), later) << "found once the cache holds it";
  EXPECT_EQ(kept.Index("first"), first) << "another name";
  {
    TSe_CachePicDB other;
    for (const char* name : {"pad1", "pad2", "pad3", "first"})
      other.RegisterBmpStream(picwriters::MakeBmp24(2, 2, std::vector<uint32_t>(4, 0)), name, true,
                              0);
    ASSERT_NE(other.GetPicIndex("first"), first);
    ScopedGlobal<TSe_CachePicDB*> swap{CachePicDB, &other};
    EXPECT_EQ(kept.Index(), other.GetPicIndex("first")) << "another cache";
  }
  EXPECT_EQ(kept.Index(), first) << "the first cache again";
  ScopedGlobal<TSe_CachePicDB*> none{CachePicDB, nullptr};
  EXPECT_EQ(kept.Index(), -1) << "no cache";
}

TEST(KeptPicture, DrawsThePictureWholeAndNothingWhileTheCacheLacksIt) {
  UIHarness h;
  h.ClearScreen(0);
  TKeptPicture kept("icon");
  kept.Draw(10, 20);
  EXPECT_EQ(h.CountPixels({0, 0, UIHarness::kWidth, UIHarness::kHeight}, 0),
            int64_t{UIHarness::kWidth} * UIHarness::kHeight);
  h.AddSolidPicture("icon", 6, 5, 0xFF0000);
  kept.Draw(10, 20);
  EXPECT_EQ(h.CountPixels({10, 20, 16, 25}, UIHarness::PixelOf(0xFF0000)), 30);
  EXPECT_EQ(h.CountPixels({0, 0, UIHarness::kWidth, UIHarness::kHeight}, 0),
            int64_t{UIHarness::kWidth} * UIHarness::kHeight - 30);
}

// A name the cache lacks is not looked up on every use, yet whatever can bring it is seen:
// a picture registered, or an archive added that the half mode loads it from on its look-up.
TEST(KeptPicture, AMissingNameIsFoundOnceTheCacheCanHoldIt) {
  TempFolder folder(true);
  folder.Write("pic/t.Bmg",
               picwriters::MakeArchive({{"1001.bmp", picwriters::MakeBmp24(2, 2, {0, 0, 0, 0})}}));
  UIHarness h;
  h.pictures.SetMemoryMode(kMemoryHalf);
  TKeptPicture number("1001");
  TKeptPicture named("icon");
  EXPECT_EQ(number.Index(), -1);
  EXPECT_EQ(named.Index(), -1);
  const int32_t icon = h.AddSolidPicture("icon", 4, 4, 0xFF0000);
  EXPECT_EQ(named.Index(), icon);
  EXPECT_EQ(number.Index(), -1) << "in no archive yet";
  h.pictures.LoadArchive("pic\\t.Bmg");
  EXPECT_EQ(number.Index(), h.pictures.FindPicIndex("1001"));
  EXPECT_GE(number.Index(), 0);
  h.pictures.ReleasePic(icon);
  EXPECT_EQ(named.Index(), -1) << "released";
  EXPECT_EQ(h.AddSolidPicture("icon", 4, 4, 0x00FF00), icon);
  EXPECT_EQ(named.Index(), icon) << "registered again";
}

// Emptying the cache hands its indices to whatever is loaded next; so does a new cache made
// where a destroyed one lay. Either way the kept index must not draw another picture.
TEST(KeptPicture, LooksAgainAfterTheCacheIsEmptiedOrMadeAnew) {
  UIHarness h;
  h.ClearScreen(0);
  h.AddSolidPicture("icon", 4, 4, 0xFF0000);
  TKeptPicture kept("icon");
  const int32_t before = kept.Index();
  ASSERT_GE(before, 0);
  CachePicDB->FreeAllPics();
  EXPECT_EQ(h.AddSolidPicture("other", 4, 4, 0x00FF00), before) << "the index is handed on";
  const int32_t icon = h.AddSolidPicture("icon", 4, 4, 0xFF0000);
  EXPECT_EQ(kept.Index(), icon);
  kept.Draw(0, 0);
  EXPECT_EQ(h.CountPixels({0, 0, 4, 4}, UIHarness::PixelOf(0xFF0000)), 16);

  // A cache destroyed and another made in its storage: the same address, other pictures.
  alignas(TSe_CachePicDB) static unsigned char storage[sizeof(TSe_CachePicDB)];
  const auto fill = [](TSe_CachePicDB& cache, const char* first) {
    for (const char* name : {first, "icon"})
      cache.RegisterBmpStream(picwriters::MakeBmp24(2, 2, std::vector<uint32_t>(4, 0)), name, true,
                              0);
  };
  auto* made = new (storage) TSe_CachePicDB;
  fill(*made, "pad");
  ScopedGlobal<TSe_CachePicDB*> swap{CachePicDB, made};
  TKeptPicture pad("pad");
  ASSERT_EQ(pad.Index(), 0);
  made->~TSe_CachePicDB();
  made = new (storage) TSe_CachePicDB;
  fill(*made, "icon2");
  EXPECT_EQ(pad.Index(), -1) << "the new cache does not hold it";
  made->~TSe_CachePicDB();
}

}  // namespace

}  // namespace kept_picture_test
