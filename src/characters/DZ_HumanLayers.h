#pragma once
// The layers of a figure drawn through the role sprite sets: a set found by name, the part
// of a split set that holds the picture (with the part's frame shift added), drawn at the
// figure's frame code with the scene's drawing options.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"

class Trole_show;

// A set's name made in place: every layer of every figure names its set, and the names are
// short. A suffix too long for any set's name gives the empty name, which names no set.
class TSetName {
 public:
  static constexpr size_t kCapacity = 31;
  explicit TSetName(std::string_view prefix, std::string_view suffix);
  operator std::string_view() const { return {text_.data(), size_}; }
  bool operator==(std::string_view other) const { return std::string_view(*this) == other; }

 private:
  std::array<char, kCapacity> text_{};
  size_t size_ = 0;
};

// The set of a body type 1..4 with a suffix ("002h" for body 1's hair).
TSetName BodySet(uint8_t bodyType, std::string_view suffix);
// The set of a special picture held twice: the older one below pack level `newerFrom`.
std::string_view SpecialSet(uint8_t newerFrom);
// The one picture of a figure in the arena (standing) or in a siege (60 pixels higher, from
// its first frame; nothing for a siege opponent).
void DrawArenaFigure(TLayerSink& sink, THuman& figure, uint8_t fixedFrame);
void DrawSiegeFigure(TLayerSink& sink, THuman& figure, uint8_t fixedFrame);

class TRoleShowSink final : public TLayerSink {
 public:
  TRoleShowSink(const TDrawTarget& target, const TFigureDrawOptions& options)
      : target_(target), options_(options) {}
  bool DrawLayer(std::string_view set, int32_t picture, THuman& figure, uint8_t fixedFrame,
                 int32_t lower) override;
  const TDrawTarget* Target() const override { return &target_; }
  // The set part a picture is drawn from and the picture number it is drawn as; null when
  // the set does not exist.
  static Trole_show* Resolve(std::string_view set, int32_t& picture);

 private:
  const TDrawTarget& target_;
  TFigureDrawOptions options_;
};
