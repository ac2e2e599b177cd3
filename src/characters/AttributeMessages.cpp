#include "characters/AttributeMessages.h"

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "net/DZ_Connect.h"
#include "shell/HandlerNeeds.h"

namespace {

constexpr uint8_t kMajor = 8;
constexpr uint8_t kNegative = 2;
// The byte that marks a pet attribute message.
constexpr uint8_t kPetMarker = 4;

// Code (1 byte), sign (1 byte: 2 negative), magnitude (long), second value (long).
struct TAttrChange {
  uint8_t Code = 0;
  uint8_t Sign = 0;
  int32_t Magnitude = 0;
  int32_t Second = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    Sign = m.ReadByte();
    Magnitude = m.ReadLong();
    Second = m.ReadLong();
  }
  int32_t Value() const {
    return Sign == kNegative ? static_cast<int32_t>(0u - static_cast<uint32_t>(Magnitude))
                             : Magnitude;
  }
};

// 8/1: the change from position 2.
struct TOwnAttr {
  TAttrChange Change;
  void Read(TMessageView& m) { Change.Read(m); }
};

// 8/2: the marker byte 4 (2), the pet slot (word at 3, its low byte counts), the change (5).
struct TPetAttr {
  uint8_t Marker = 0;
  uint16_t Slot = 0;
  TAttrChange Change;
  void Read(TMessageView& m) {
    Marker = m.ReadByte();
    Slot = m.ReadWord();
    Change.Read(m);
  }
};

// Whether a code's change follows into the fight's tables and fighters.
bool FollowsFighter(uint8_t code, uint8_t petSlot) {
  switch (code) {
    case kAttrHP:
    case kAttrSP:
    case kAttrMaxHpBonus:
    case kAttrMaxSpBonus:
      return true;
    case kAttrMaxHpBonus2:
      return petSlot == 0;
    default:
      return false;
  }
}

void Apply(THuman& figure, uint8_t petSlot, const TAttrChange& change) {
  const int32_t value = change.Value();
  figure.SetAttr(change.Code, value, change.Second);
  if (IsFighting(g_Player) && FollowsFighter(change.Code, petSlot) &&
      FigureNeighbours.FollowFighter) {
    FigureNeighbours.FollowFighter(petSlot, change.Code, value);
  }
}

}  // namespace

void InstallAttributeMessages(TFConnect& connect) {
  connect.RegisterHandler(kMajor, 1,
                          Decoded<TOwnAttr>([](const TMessageContext& context, const TOwnAttr& f) {
                            if (!Need(context, g_Player, "player")) return;
                            Apply(*g_Player, 0, f.Change);
                            if (FigureNeighbours.ShowSixthButton)
                              FigureNeighbours.ShowSixthButton(1);
                          }));
  connect.RegisterHandler(kMajor, 2,
                          Decoded<TPetAttr>([](const TMessageContext& context, const TPetAttr& f) {
                            if (f.Marker != kPetMarker || !Need(context, g_Player, "player"))
                              return;
                            // The slot comes from the server: outside 1..4 it names no pet.
                            const auto slot = static_cast<uint8_t>(f.Slot);
                            TFollowNpc* pet = g_Player->Pet(slot);
                            if (pet) Apply(*pet, slot, f.Change);
                          }));
}
