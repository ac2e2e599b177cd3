// The rider positions file of the sample folder, and the vehicles' breakdown picture: the
// fallback "48005_B" as a loose bitmap in the picture folder, three stacked frames of a
// wreck, the last of which lies on the ground.
#include "datwriters/ride_adjust_writer.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {

namespace {

constexpr uint32_t kRideFilesKey = 0x00FF00;
constexpr uint32_t kSmoke = 0x707070;
constexpr uint32_t kWood = 0x8C5A2C;
constexpr uint32_t kInk = 0xFFFFFF;

std::string BreakdownPicture() {
  constexpr int kWidth = 72, kFrame = 48;
  picwriters::PlaceholderArt art(kWidth, 3 * kFrame, kRideFilesKey);
  for (int frame = 0; frame < 3; ++frame) {
    const int top = frame * kFrame;
    // The smoke thins out frame by frame over the broken boards.
    art.Ellipse(20 - 4 * frame, top + 2, 32 - 8 * frame + 8, 24 - 6 * frame, kSmoke);
    art.Fill(6, top + 30, 60, 8, kWood);
    art.Fill(14 + 6 * frame, top + 38, 8, 8, kWood);
    art.Label(28, top + 31, std::to_string(frame + 1), kInk);
  }
  return art.Bmp();
}

}  // namespace

bool WriteRideFiles(const TSampleContext& context, std::string* error) {
  return WriteSampleFile(context, "Data/AdjustRidePetPos.txt", datwriters::SampleRideAdjustFile(),
                         error) &&
         WriteSampleFile(context, "pic/48005_B.bmp", BreakdownPicture(), error);
}

}  // namespace samplefolder
