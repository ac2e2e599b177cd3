#include "characters/GpsMessages.h"

#include <cstdint>

#include "characters/DZ_Player.h"
#include "shell/HandlerNeeds.h"

namespace {

constexpr uint8_t kGadgetMajor = 74;
constexpr uint8_t kLocationPoint = 1;

// 74/1: the point's number, then its scene and position.
struct TLocationPoint {
  uint8_t Point = 0;
  TPlayer::TGpsPoint Location;
  void Read(TMessageView& m) {
    Point = m.ReadByte();
    Location.SceneId = m.ReadWord();
    Location.X = m.ReadWord();
    Location.Y = m.ReadWord();
  }
};

void RevLocationPoint(const TMessageContext& context, const TLocationPoint& p) {
  // The item keeps three points; another number changes nothing.
  if (!Need(context, g_Player, "player") || p.Point < 1 || p.Point > 3) return;
  g_Player->GpsPoints[p.Point] = p.Location;
}

}  // namespace

void InstallGpsMessages(TFConnect& connect) {
  connect.RegisterHandler(kGadgetMajor, kLocationPoint, Decoded<TLocationPoint>(RevLocationPoint));
}
