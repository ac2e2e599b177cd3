#include "platform/message_box.h"

#include <utility>

namespace platform {
namespace {

PlainMessageAnswerer& Answerer() {
  static PlainMessageAnswerer answerer;
  return answerer;
}

}  // namespace

void ShowPlainMessage(std::string_view text) {
  // A copy, so an answerer that installs another one while it runs stays alive.
  const PlainMessageAnswerer answerer = Answerer();
  if (answerer) answerer(text);
}

PlainMessageAnswerer SetPlainMessageAnswerer(PlainMessageAnswerer answerer) {
  return std::exchange(Answerer(), std::move(answerer));
}

}  // namespace platform
