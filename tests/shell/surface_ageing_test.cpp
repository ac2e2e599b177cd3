// The picture cache's surfaces age once a frame, so a picture drawn every frame keeps its
// surface however many other pictures come and go under a small surface budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "picwriters/pic_writers.h"

namespace surface_ageing_test {

using testing_support::FormTest;

namespace {

constexpr int kPool = 4;

testing_support::FileList Pictures() {
  testing_support::FileList files;
  const std::string bmp = picwriters::MakeBmp24(10, 10, std::vector<uint32_t>(100, 0x808080));
  files.push_back({"pic/Gauge.bmp", bmp});
  for (int i = 0; i < kPool; ++i) files.push_back({"pic/p" + std::to_string(i) + ".bmp", bmp});
  return files;
}

class SurfaceAgeingTest : public FormTest {
 protected:
  SurfaceAgeingTest() : FormTest(Pictures()) {}
};

TEST_F(SurfaceAgeingTest, APictureDrawnEveryFrameKeepsItsSurface) {
  CachePicDB->LoadBmpFile("pic\\", "Gauge", true, 0);
  std::vector<int> pool;
  for (int i = 0; i < kPool; ++i) {
    CachePicDB->LoadBmpFile("pic\\", "p" + std::to_string(i), true, 0);
    pool.push_back(CachePicDB->GetPicIndex("p" + std::to_string(i)));
  }
  const int gauge = CachePicDB->GetPicIndex("Gauge");
  ASSERT_GE(gauge, 0);
  CachePicDB->SetSurfaceBudget(nullptr, 2 * 10 * 10 * 2);  // room for two surfaces

  // Each frame one picture of the pool comes back and needs a surface again, which evicts
  // what has not been drawn lately; then the gauge is drawn, as every frame.
  FCtrl->InGame = 1;
  int frame = 0;
  int lost = 0;
  form.Frame.Add(TFramePhase::kWorldDraw, [&] {
    CachePicDB->DrawPic(pool[frame % kPool], 0, 0, true);
    if (frame > 0 && !CachePicDB->HasSurface(gauge)) ++lost;
    CachePicDB->DrawPic(gauge, 0, 0, true);
  });
  for (; frame < 39; ++frame) Frame();
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(CachePicDB->HasSurface(gauge));
  // The pool's pictures are evicted as they go out of use: the budget holds.
  EXPECT_LE(CachePicDB->SurfaceBytes(), 4 * 10 * 10 * 2);
}

}  // namespace

}  // namespace surface_ageing_test
