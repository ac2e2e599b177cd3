// A figure's stack of sprite layers: body, hair and the equipment slots in the order the
// facing, the body item's cut and the costume give.
#include "characters/DZ_HumanLayers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "shell/DZ_FormServices.h"
#include "world/AC_Npc.h"

namespace {

// For each order, the slot drawn at positions 7 (bottom) down to 1 (top); 0 the hair.
constexpr std::array<std::array<uint8_t, 7>, 28> kEquipOrders = {{
    {6, 5, 4, 2, 0, 1, 3}, {6, 5, 2, 4, 0, 1, 3}, {6, 4, 2, 5, 0, 1, 3}, {6, 2, 5, 4, 0, 1, 3},
    {5, 4, 2, 0, 1, 6, 3}, {5, 2, 4, 0, 1, 6, 3}, {4, 2, 5, 0, 1, 6, 3}, {2, 5, 4, 0, 1, 6, 3},
    {5, 4, 2, 6, 0, 1, 3}, {5, 2, 4, 6, 0, 1, 3}, {4, 2, 5, 6, 0, 1, 3}, {2, 5, 4, 6, 0, 1, 3},
    {5, 4, 0, 6, 2, 1, 3}, {5, 0, 6, 2, 4, 1, 3}, {4, 0, 6, 2, 5, 1, 3}, {0, 6, 2, 5, 4, 1, 3},
    {5, 4, 2, 6, 0, 1, 3}, {5, 2, 4, 6, 0, 1, 3}, {4, 2, 5, 6, 0, 1, 3}, {2, 5, 4, 6, 0, 1, 3},
    {5, 4, 2, 0, 1, 3, 6}, {5, 2, 4, 0, 1, 3, 6}, {4, 2, 5, 0, 1, 3, 6}, {2, 5, 4, 0, 1, 3, 6},
    {6, 5, 4, 2, 0, 1, 3}, {6, 5, 2, 4, 0, 1, 3}, {6, 4, 2, 5, 0, 1, 3}, {6, 2, 5, 4, 0, 1, 3},
}};

// Looks by their last three digits, for every body's thousands digit 2..5.
constexpr std::array<int, 38> kFrontLooks = {
    332, 333, 334, 335, 366, 367, 368, 369, 380, 381, 382, 383, 384, 385, 386, 387, 388, 390, 391,
    393, 394, 395, 398, 804, 805, 806, 807, 808, 810, 814, 816, 817, 819, 820, 826, 827, 829, 830};
constexpr std::array<int, 7> kMoreFrontLooks = {831, 832, 839, 842, 850, 855, 856};
// IsFrontLook and IsTopLook test the last three digits alone, so an entry holds for all four
// thousands digits: 852 matches 2852, 3852, 4852 and 5852. A new look must go into one of these
// lists to get that layer order.
constexpr std::array<int, 6> kTopLooks = {809, 852, 857, 859, 860, 864};
constexpr int kFrontLast = 865;
constexpr int kFullCostume = 331;
constexpr int kCareerCostume = 347;
constexpr uint16_t kOnlySpecialWeapon = 21504;
constexpr int32_t kLookNothing = 1000;
// These three bits share one byte with the cut: DrawLayers reads LayerFlags of the drawn body item
// as its cut, and LayerFlags of the items in slots 1 to 6 for hiding.
constexpr uint8_t kHideOthers = 0x10;
constexpr uint8_t kStaysVisible = 0x20;
constexpr uint8_t kHidesHair = 0x40;

// The thousands digit 2..5 and the last three digits of a body look; 0 outside 2000..5999.
bool SplitLook(int32_t look, int& thousands, int& rest) {
  // On false the outputs keep the caller's values, so callers start them at 0. A look of 4852
  // splits into 4 and 852.
  if (look < 2000 || look > 5999) return false;
  thousands = look / 1000;
  rest = look % 1000;
  return true;
}

template <size_t N>
bool InList(const std::array<int, N>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsFrontLook(int32_t look) {
  int f = 0, rest = 0;
  if (!SplitLook(look, f, rest)) return false;
  return InList(kFrontLooks, rest) || InList(kMoreFrontLooks, rest) || rest == kFrontLast;
}

bool IsTopLook(int32_t look) {
  int f = 0, rest = 0;
  return SplitLook(look, f, rest) && InList(kTopLooks, rest);
}

bool IsLookOf(int32_t look, int rest) {
  int f = 0, r = 0;
  return SplitLook(look, f, r) && r == rest;
}

// Frames where the figure's back is towards the viewer. Both order methods ask this before their
// other frame tests, since it moves slot 6 to another place in the stack.
bool IsBackFacing(uint8_t frame) {
  switch (frame) {
    case 0:
    case 1:
    case 7:
    case 8:
    case 9:
    case 15:
    case 18:
    case 19:
    case 25:
    case 46:
    case 47:
    case 53:
    case 54:
    case 55:
    case 61:
      return true;
    default:
      return false;
  }
}

bool IsSideFrame(uint8_t frame, uint8_t cut) {
  switch (frame) {
    case 2:
    case 6:
    case 10:
    case 14:
    case 26:
    case 27:
    case 38:
    case 39:
    case 48:
    case 52:
    case 64:
    case 65:
      return true;
    // These two frames count as side frames only for cut 0; with another cut they fall through to
    // the ordinary order in GetEquipDrawLayer2.
    case 56:
    case 60:
      return cut == 0;
    default:
      return false;
  }
}

// The cut's variant of an order: -1 for a cut with no order of its own.
int CutVariant(uint8_t cut, uint8_t bodyType) {
  // The result 0 to 3 is added to the first row of a group of four in kEquipOrders. Cuts 5 to 7
  // give 1 to 3 only on bodies 1 and 3, cuts 9 to 11 only on the other bodies, and 13 to 15 on
  // every body. Cut 6 gives 2 on body 1 but 0 on body 2.
  const bool oddBody = bodyType == 1 || bodyType == 3;
  if (cut == 0) return 0;
  if (cut >= 5 && cut <= 7) return oddBody ? cut - 4 : 0;
  if (cut >= 9 && cut <= 11) return oddBody ? 0 : cut - 8;
  if (cut >= 13 && cut <= 15) return cut - 12;
  return -1;
}

uint8_t OrderSlot(int row, int position) {
  // Positions count down while the row is stored bottom first, so position 7 reads index 0. In row
  // 4, position 7 gives slot 5, position 2 gives slot 6 and position 1 gives slot 3.
  if (row < 0 || row >= static_cast<int>(kEquipOrders.size()) || position < 1 || position > 7)
    return 0;
  return kEquipOrders[static_cast<size_t>(row)][static_cast<size_t>(7 - position)];
}

// The items one figure's draw has read: the layer order, the filters and the layers ask for
// the same few items many times over, and the table stays as it is while a figure is drawn.
class TItemMemo {
 public:
  // The newest memo becomes the active one and remembers the one before it, so a draw started
  // inside another gets its own empty memo. Memos must end in reverse order of creation, which
  // local variables ensure.
  TItemMemo() : outer_(active_) { active_ = this; }
  ~TItemMemo() { active_ = outer_; }
  // A copy would put the active pointer back a second time when it is destroyed.
  TItemMemo(const TItemMemo&) = delete;
  TItemMemo& operator=(const TItemMemo&) = delete;

  static TItemMemo* Active() { return active_; }
  TFigureItem Find(uint16_t itemId) {
    // Only the first count_ entries are valid, so the zeros that ids_ starts with cannot match by
    // accident.
    for (size_t i = 0; i < count_; ++i) {
      if (ids_[i] == itemId) return items_[i];
    }
    const TFigureItem item = Ask(FigureNeighbours.ItemOf, TFigureItem{}, itemId);
    // Once eight different items are stored, later ones are still answered but asked for anew on
    // each call; nothing is pushed out.
    if (count_ < ids_.size()) {
      ids_[count_] = itemId;
      items_[count_++] = item;
    }
    return item;
  }

 private:
  static inline TItemMemo* active_ = nullptr;
  TItemMemo* outer_;
  std::array<uint16_t, 8> ids_{};
  std::array<TFigureItem, 8> items_{};
  size_t count_ = 0;
};

TFigureItem ItemOf(uint16_t itemId) {
  // Item 0 means an empty slot and gives a default item without a lookup. Outside a draw no memo
  // is active, so each call then goes straight to the table.
  if (itemId == 0) return {};
  if (TItemMemo* memo = TItemMemo::Active()) return memo->Find(itemId);
  return Ask(FigureNeighbours.ItemOf, TFigureItem{}, itemId);
}

// The look of an item for a body type 1..4; 0 for other body types.
int32_t BodyLookOf(const TFigureItem& item, uint8_t bodyType) {
  if (bodyType < 1 || bodyType > 4) return 0;
  return item.Looks[static_cast<size_t>(bodyType - 1)];
}

uint16_t DrawnItem(const TEquip& slot) {
  // The look item only replaces the appearance. Whether a slot counts as worn is decided in
  // DrawLayers by ItemId alone.
  return slot.LookItemId != 0 ? slot.LookItemId : slot.ItemId;
}

// Puts a figure's look back when the draw ends, however it ends.
class TPatternGuard {
 public:
  explicit TPatternGuard(THuman& figure) : figure_(figure), saved_(figure.LookPattern) {
    // While the guard lives, the figure is drawn with a pattern of 1 followed by zeros. The old
    // pattern must be saved first, which the initialiser list does.
    figure.LookPattern.fill(0);
    figure.LookPattern[0] = 1;
  }
  ~TPatternGuard() {
    figure_.LookPattern = saved_;
    // A figure that has left the place where it was trapped is freed here, after its last draw
    // with the trapped look, so the change shows from the next draw on.
    if (figure_.PosX != figure_.TrapPosition.X || figure_.PosY != figure_.TrapPosition.Y) {
      figure_.TrapState = 0;
      figure_.TrapFrame = 0;
      figure_.TrapPosition = {};
    }
  }
  TPatternGuard(const TPatternGuard&) = delete;
  TPatternGuard& operator=(const TPatternGuard&) = delete;

 private:
  THuman& figure_;
  std::array<uint8_t, kPatternDigits> saved_;
};

// A pet that follows its owner takes its owner's action: walking or standing with it, and
// the two-direction gestures by its own facing (3 the left half, 4 the right).
void FollowOwnersPose(THuman& pet, const THuman& owner, bool groupsOnlyWithFacing) {
  const uint8_t o = owner.Frame;
  uint8_t p = pet.Frame;
  // With the owner in frames 0 to 7, a pet in 8 to 15 drops to the matching frame eight lower: 13
  // becomes 5, which keeps its facing.
  if (o <= 7 && p >= 8 && p <= 15) p = static_cast<uint8_t>(p - 8);
  if (o >= 46 && o <= 53) {
    if (p == 8 || p == 9)
      p = 47;
    else if (p == 10 || p == 11)
      p = 49;
    else if (p >= 12 && p <= 14)
      p = 51;
    else if (p == 15)
      p = 53;
  }
  // The facing is worked out after the two corrections above. Frames past 15 give 0, meaning no
  // facing; with groupsOnlyWithFacing set, such a pet keeps its frame.
  const int d = (p <= 3 || (p >= 8 && p <= 11)) ? 3 : (p <= 15 ? 4 : 0);
  if (!groupsOnlyWithFacing || d != 0) {
    // Each branch adds a base that lets facing 3 or 4 land on one of the pair's two frames. With
    // the owner at 16, a pet in frame 2 gets 3 + 13 = 16 and one in frame 5 gets 4 + 13 = 17. For
    // 32 to 43 the halving finds the pair: owner frame 37 gives base 33, so the pet gets 36 or 37.
    if (o == 16 || o == 17)
      p = static_cast<uint8_t>(d + 13);
    else if (o == 26 || o == 27)
      p = static_cast<uint8_t>(d + 23);
    else if (o == 28 || o == 29)
      p = static_cast<uint8_t>(d + 25);
    else if (o == 30 || o == 31)
      p = static_cast<uint8_t>(d + 27);
    else if (o >= 32 && o <= 43)
      p = static_cast<uint8_t>(d + 2 * (o / 2 - 16) + 29);
    else if (o == 64 || o == 65)
      p = static_cast<uint8_t>(d + 61);
  }
  pet.Frame = p;
}

// The poses of carried and working pets, before their look is drawn.
void PetPose(THuman& figure) {
  auto* pet = dynamic_cast<TFollowNpc*>(&figure);
  if (!pet || !g_Player) return;
  // A pet with an owner number is matched against that figure and never against g_Player. It
  // copies the pose only while it is the owner's Pet(1) and the owner is not mounted.
  if (pet->OwnerNo != 0) {
    const TPlayers* owner = SceneHuman(pet->OwnerNo);
    if (owner && owner->OnMount == 0 && owner->Pet(1) == pet) FollowOwnersPose(*pet, *owner, false);
    return;
  }
  if (g_Player->WorkingPetId != 0 && g_Player->WorkingPetId == pet->Id) {
    const uint8_t f = pet->Frame;
    // The low three bits are the facing in both frame groups below 16: frame 13 gives 5 and so 51.
    // Higher frames carry no such facing and are set to 47 below.
    const uint8_t facing = f & 7;
    pet->Frame = facing == 2 || facing == 3   ? 49
                 : facing == 4 || facing == 5 ? 51
                 : facing == 6 || facing == 7 ? 53
                                              : 47;
    if (f > 15) pet->Frame = 47;
    // Fixing the count at 1 and the index at 0 holds the working pet on a single picture. The
    // return keeps it from also following the player's pose.
    pet->FrameCount = 1;
    pet->FrameIndex = 0;
    return;
  }
  if (g_Player->OnMount == 0 && pet->Arrived != 0 && g_Player->Pet(g_Player->CurPetSlot) == pet) {
    FollowOwnersPose(*pet, *g_Player, true);
  }
}

// The NPC look a figure is drawn as: its transformation's picture, or its own look.
int32_t NpcBodyPicture(const THuman& figure) {
  const uint16_t record =
      FNpc && figure.TransformNpcId != 0 ? FNpc->IndexOfId(figure.TransformNpcId) : 0;
  // Only the last three digits of the record's picture number count, moved into 1000 to 1999: 2345
  // becomes 1345. Record 0 means not found and falls back to the figure's own look.
  if (record != 0) return FNpc->Record(record).PictureNumber % 1000 + 1000;
  return figure.BodyLook + 1000;
}

}  // namespace

TSetName::TSetName(std::string_view prefix, std::string_view suffix) {
  // A name that does not fit is not cut short; nothing is copied, so no wrong set can be named by
  // a shortened text.
  if (prefix.size() + suffix.size() > kCapacity) return;
  std::copy(prefix.begin(), prefix.end(), text_.begin());
  std::copy(suffix.begin(), suffix.end(),
            text_.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
  size_ = prefix.size() + suffix.size();
}

TSetName BodySet(uint8_t bodyType, std::string_view suffix) {
  // The first two places stay zeros and the body type plus one follows: body 1 with suffix "w"
  // gives "002w". Three places are left, enough for the largest value, 256. TSetName copies the
  // characters, so the local buffer may go out of scope.
  std::array<char, 5> number{'0', '0'};
  const auto [end, error] =
      std::to_chars(number.data() + 2, number.data() + number.size(), int{bodyType} + 1);
  return TSetName(std::string_view(number.data(), static_cast<size_t>(end - number.data())),
                  suffix);
}

std::string_view SpecialSet(uint8_t newerFrom) {
  return ExpansionLevel >= newerFrom ? "009" : "009_01";
}

void DrawArenaFigure(TLayerSink& sink, THuman& figure, uint8_t fixedFrame) {
  // The pose must be set before the draw, because the sink reads the frame from the figure. It
  // stays set afterwards.
  figure.SetPose(8);
  sink.DrawLayer(SpecialSet(2), 9017, figure, fixedFrame, 0);
}

void DrawSiegeFigure(TLayerSink& sink, THuman& figure, uint8_t fixedFrame) {
  // Opponents are left out before anything is changed. For the others the frame is reset even when
  // the body type then rules out a draw.
  if (Ask(FigureNeighbours.IsSiegeOpponent, false, figure)) return;
  figure.Frame = 0;
  figure.FrameIndex = 0;
  const uint8_t body = figure.BodyType;
  if (body < 1 || body > 4) return;
  // The picture is the head look in the body's thousands plus 641: head 3 on body 2 gives 3644.
  // The last argument moves it by -60 in ScreenY for this layer only.
  sink.DrawLayer(BodySet(body, ExpansionLevel >= 2 ? "f" : "f_01"),
                 figure.HeadLook + (body + 1) * 1000 + 641, figure, fixedFrame, -60);
}

Trole_show* TRoleShowSink::Resolve(std::string_view set, int32_t& picture) {
  Trole_show* whole = RoleShow(set);
  if (!whole) return nullptr;
  int32_t frameShift = 0;
  Trole_show* part = FindRoleShowPart(picture, whole, &frameShift);
  if (!part) return whole;
  // The picture is shifted only when a part is found; otherwise the whole set is used with the
  // number unchanged. The caller must therefore draw with the picture this method leaves behind.
  picture += frameShift;
  return part;
}

bool TRoleShowSink::DrawLayer(std::string_view set, int32_t picture, THuman& figure,
                              uint8_t fixedFrame, int32_t lower) {
  Trole_show* part = Resolve(set, picture);
  if (!part) return false;
  const int32_t y = figure.ScreenY;
  // The offset is applied to the figure itself because DrawHuman takes its place from there. The
  // old value is put back afterwards, so offsets do not add up over the layers.
  figure.ScreenY += lower;
  const bool pointed = part->DrawHuman(target_, picture, figure.Frame, figure.FrameCount,
                                       figure.FrameIndex, figure, options_.Pick, fixedFrame,
                                       options_.Second, options_.Level, options_.Number, 0);
  figure.ScreenY = y;
  return pointed;
}

TEquipLook THuman::GetEquipLook(uint16_t itemId) const {
  if (itemId == 0) return {};
  const TFigureItem item = ItemOf(itemId);
  const int32_t look = BodyLookOf(item, BodyType);
  int f = 0, rest = 0;
  if (SplitLook(look, f, rest)) {
    // The second value is the distance from a base number and is often negative: look 3334 with
    // base 336 gives 334 - 336 = -2.
    const auto costume = [&](int base) { return TEquipLook{6, look - (f * 1000 + base)}; };
    // This test must stand before the one for 232: look 2232 gives a second value of 0, while 3232
    // goes on to the next line and keeps its look.
    if (look == 2232 || rest == 260) return {1, 0};
    if (rest == 232) return {1, look};
    if (rest == 331) return f == 2 ? TEquipLook{2, look} : TEquipLook{2, 0};
    if (rest >= 332 && rest <= 335) return costume(336);
    if (rest == 347) return costume(347);
    if (rest >= 366 && rest <= 369) return costume(370);
    if (rest >= 380 && rest <= 388) return costume(389);
    if (rest >= 390 && rest <= 391) return costume(392);
    if (rest >= 393 && rest <= 395) return costume(396);
    if (rest == 398) return f == 2 ? costume(398) : TEquipLook{6, look};
    if (rest >= 804 && rest <= 810) return costume(811);
    if (rest == 814) return f == 2 ? TEquipLook{6, look} : costume(814);
    if (rest == 842) return {6, look};
    if (rest >= 816 && rest <= 817) return costume(818);
    if (rest >= 819 && rest <= 820) return costume(821);
    if (rest >= 826 && rest <= 827) return costume(828);
    if (rest >= 829 && rest <= 832) return costume(833);
    if (rest == 839) return costume(839);
    if (rest == 850 || rest == 852 || (rest >= 855 && rest <= 857) || rest == 859 || rest == 860 ||
        rest == 864 || rest == 865) {
      return costume(850);
    }
  }
  // Reached by looks outside 2000 to 5999 and by those no case above names. The item's own costume
  // kind then decides, and kind 0 tells DrawLayers that slot 6 holds nothing to draw as a costume.
  if (item.CostumeKind >= 1 && item.CostumeKind <= 4) return {6, itemId};
  return {0, itemId};
}

uint8_t THuman::GetEquipDrawLayer2(uint8_t cut, int position) const {
  const int k = CutVariant(cut, BodyType);
  if (k < 0) return 0;
  if (IsBackFacing(Frame)) return OrderSlot(8 + k, position);
  const uint8_t index = FrameIndex;
  // In these frames, some only at certain steps of the animation, slot 6 is drawn above slot 2.
  // Row 16 puts slot 2 below slot 6, while row 12 puts slot 6 straight below slot 2.
  const bool raised =
      IsSideFrame(Frame, cut) || ((Frame == 32 || Frame == 33) && index == 3) ||
      ((Frame == 34 || Frame == 35) && index != 0) ||
      ((Frame == 36 || Frame == 37) && (cut == 0 ? index == 2 || index == 3 : index == 2)) ||
      ((Frame == 40 || Frame == 41) && index != 0);
  return OrderSlot((raised ? 16 : 12) + k, position);
}

uint8_t THuman::GetEquipDrawLayer(uint8_t cut, int position, uint16_t specialItem,
                                  int32_t specialLook) const {
  // These two looks use row 4 whatever the cut, so the test comes before CutVariant can turn the
  // cut down.
  if (IsLookOf(specialLook, 232) || IsLookOf(specialLook, kFullCostume))
    return OrderSlot(4, position);
  const int k = CutVariant(cut, BodyType);
  if (k < 0) return 0;
  // The item's costume kind and the look lists are two ways into the same groups, tested in this
  // order, so the first match wins. The look may be that of the body item when slot 6 holds no
  // costume.
  const uint8_t kind = ItemOf(specialItem).CostumeKind;
  if (kind == 1 || kind == 2 || IsFrontLook(specialLook)) {
    // From the front slot 6 lies above everything but slot 3; from behind it goes below the hair.
    return OrderSlot((IsBackFacing(Frame) ? 8 : 4) + k, position);
  }
  if (kind == 3 || IsLookOf(specialLook, kCareerCostume)) return GetEquipDrawLayer2(cut, position);
  // This group puts slot 6 at the very top from behind and at the very bottom otherwise. The
  // exception is cut 0 in frames 40 and 41, where it is on top except at step 1.
  if (kind == 4 || IsTopLook(specialLook)) {
    if (IsBackFacing(Frame)) return OrderSlot(20 + k, position);
    if (cut == 0 && (Frame == 40 || Frame == 41) && FrameIndex != 1) return OrderSlot(20, position);
    return OrderSlot(24 + k, position);
  }
  return OrderSlot(k, position);
}

bool THuman::DrawCostumeBaseLayer(TLayerSink& sink, int32_t look) {
  if ((Kind != kKindPlayer && Kind != kKindOtherPlayer) || BodyType < 1 || BodyType > 4)
    return false;
  if (!IsLookOf(look, kCareerCostume)) return false;
  // The picture is 348 in the body's thousands, so body 2 gives 3348. It is drawn with kNoFrame,
  // not with the frame forced on the other layers.
  sink.DrawLayer(BodySet(BodyType, "e"), (BodyType + 1) * 1000 + 348, *this, kNoFrame, 0);
  return true;
}

bool THuman::DrawCareerCostumeLayer(TLayerSink& sink, int32_t look) {
  if ((Kind != kKindPlayer && Kind != kKindOtherPlayer) || BodyType < 1 || BodyType > 4)
    return false;
  if (!IsLookOf(look, kCareerCostume)) return false;
  // Each career has its own picture after the base one: career 3 on body 2 gives 3351. A career
  // outside 1 to 6 draws nothing, yet the result is still true, since it reports the look and not
  // a draw.
  if (Career >= 1 && Career <= 6) {
    sink.DrawLayer(BodySet(BodyType, "e"), (BodyType + 1) * 1000 + 348 + Career, *this, kNoFrame,
                   0);
  }
  return true;
}

void THuman::DrawLayers(TLayerSink& sink, uint8_t forcedFrame) {
  // Must come first and last for the whole draw, so that every ItemOf call below, also through the
  // order methods, shares it.
  TItemMemo items;
  const bool casting = Frame >= 49 && Frame <= 51;
  // Rod levels go in pairs, each pair four pictures on: level 3 on body 2 gives 9001 + 2 + 4 =
  // 9007. The rod lies under the figure here, but for a player casting in frames 49 to 51 it is
  // drawn near the end, above the body and equipment.
  const int32_t rodPicture = 9001 + BodyType + 4 * ((RodLevel - 1) / 2);
  if (FishingRod != 0 && !casting) sink.DrawLayer("009", rodPicture, *this, forcedFrame, 0);

  if (Kind != kKindPlayer && Kind != kKindOtherPlayer) {
    const uint16_t record =
        FNpc ? FNpc->IndexOfId(static_cast<uint16_t>(TransformNpcId != 0 ? TransformNpcId : Id))
             : 0;
    // An empty record stands in when none is found, so the tests below need no null check. It must
    // outlive the reference bound to it.
    const TNpcRecord none{};
    const TNpcRecord& npc = record != 0 ? FNpc->Record(record) : none;
    if (!IsFighting(g_Player) && (npc.DirectionScheme == 0 || npc.DirectionScheme == 2)) {
      // This may change Frame, so it has to run before the frame tests and the body draw below.
      PetPose(*this);
    }
    if (SpecialFigure != 0 && (Frame == 16 || Frame == 17)) {
      if (BodyLook == 483) {
        sink.DrawLayer(ExpansionLevel >= 3 ? "009" : "009_01", 9038, *this, forcedFrame, 0);
      } else {
        sink.DrawLayer(SpecialSet(2), 9016, *this, forcedFrame, 0);
      }
      return;
    }
    sink.DrawLayer("001", NpcBodyPicture(*this), *this, forcedFrame, 0);
    if (HideEquip == 0 && (npc.DirectionScheme == 0 || npc.DirectionScheme == 2)) {
      const auto held = [&](int32_t look) {
        // Finds the body set from the look itself, highest first: 3120 is not above 5000 or 4000
        // but is above 3000, so b is 2 and the set "003w". A look of 2000 or less draws nothing.
        for (int b = 4; b >= 1; --b) {
          if (look > (b + 1) * 1000) {
            sink.DrawLayer(BodySet(static_cast<uint8_t>(b), "w"), look, *this, forcedFrame, 0);
            return;
          }
        }
      };
      if (Kind == kKindPet) {
        const uint8_t bodyKind = npc.BodyKind;
        // The pet's weapon is looked up for the body kind of its NPC record, not for its own
        // BodyType. A kind outside 1 to 4 gives look 0 and no weapon.
        const int32_t look = BodyLookOf(ItemOf(DrawnItem(Equip[3])), bodyKind);
        const bool riding = DrawMode != 0 && VehicleState == 2;
        if (bodyKind >= 1 && bodyKind <= 4 && look != 0 && !riding &&
            (bodyKind == 1 || look > (bodyKind + 1) * 1000)) {
          sink.DrawLayer(BodySet(bodyKind, "w"), look, *this, forcedFrame, 0);
        }
      } else if (Kind == kKindMapNpc && npc.WeaponByte == 1) {
        if (npc.BodyKind >= 1 && npc.BodyKind <= 4 && npc.WeaponLook > (npc.BodyKind + 1) * 1000) {
          sink.DrawLayer(BodySet(npc.BodyKind, "w"), npc.WeaponLook, *this, forcedFrame, 0);
        }
      } else if (HeldWeapon != 0 && PoseGroup(Frame) != 8) {
        held(WeaponLook);
      }
    }
    if (const TDrawTarget* target = sink.Target()) DrawHandLight(*target);
    return;
  }

  // Special states draw one picture instead of the figure.
  if (SpecialFigure != 0 && (Frame == 16 || Frame == 17)) {
    sink.DrawLayer(SpecialSet(2), 9016, *this, forcedFrame, 0);
    return;
  }
  if (TrapState != 0 && TrapState != 2 && !IsFighting(InFight)) {
    // The trap picture replaces the figure and uses TrapFrame as its fixed frame, 64 lower. It is
    // drawn before the position test, so it still shows once after the figure has moved.
    if (TrapState == 1) sink.DrawLayer("009_c01", 9081, *this, TrapFrame, 64);
    if (PosX != TrapPosition.X || PosY != TrapPosition.Y) {
      TrapState = 0;
      TrapFrame = 0;
      TrapPosition = {};
    }
    return;
  }
  if (ArenaFlag != 0) {
    DrawArenaFigure(sink, *this, forcedFrame);
    return;
  }
  if (SiegeFlag != 0) {
    DrawSiegeFigure(sink, *this, forcedFrame);
    return;
  }

  std::optional<TPatternGuard> trapped;
  // In state 2 the figure is still drawn in full, only with the guard's pattern. The optional
  // keeps the guard alive past this line.
  if (TrapState == 2) trapped.emplace(*this);

  // In these frames a weapon is drawn only if its item is of category 6.
  const bool mountedFrame = VehicleState == 2 || (OnMount != 0 && Frame >= 46 && Frame <= 53);
  if (BodyType == 0) {
    sink.DrawLayer("001", NpcBodyPicture(*this), *this, forcedFrame, 0);
    // A transformed player holds its weapon in the body kind of its NPC.
    const TFigureItem weapon = ItemOf(Equip[3].ItemId);
    const uint16_t record = FNpc && TransformNpcId != 0 ? FNpc->IndexOfId(TransformNpcId) : 0;
    if (record != 0 && HideEquip == 0 && DrawMode == 0 && NoWeapon == 0 &&
        (!mountedFrame || weapon.Category == 6)) {
      const TNpcRecord& npc = FNpc->Record(record);
      const uint8_t kind = npc.BodyKind;
      const int32_t look = BodyLookOf(weapon, kind);
      if (npc.DirectionScheme == 0 && kind >= 1 && kind <= 4 && look != 0 &&
          (kind == 1 || look >= kind * 1000 + 1001)) {
        sink.DrawLayer(BodySet(kind, "w"), look, *this, forcedFrame, 0);
      }
    }
  } else if (BodyType <= 4) {
    sink.DrawLayer(BodySet(BodyType, ""), BodyLook + BodyType * 1000 + 1000, *this, forcedFrame, 0);
    if (HideEquip == 0) {
      const uint16_t bodyItem = DrawnItem(Equip[2]);
      const uint16_t specialItem = DrawnItem(Equip[6]);
      const TFigureItem special = ItemOf(specialItem);
      // The look that chooses the layer order comes from slot 6 only when that item counts as a
      // costume; otherwise the body item's look takes its place.
      const int32_t specialLook = GetEquipLook(specialItem).Kind != 0
                                      ? BodyLookOf(special, BodyType)
                                      : BodyLookOf(ItemOf(bodyItem), BodyType);
      bool hairShown = true;
      bool hideAll = false;
      // One item with kHideOthers settles both answers, so the loop can stop. kHidesHair removes
      // only the hair, and the remaining slots must still be read.
      for (int s = 1; s <= 6; ++s) {
        const uint8_t flags = ItemOf(DrawnItem(Equip[static_cast<size_t>(s)])).LayerFlags;
        if ((flags & kHideOthers) != 0) {
          hideAll = true;
          hairShown = false;
          break;
        }
        if ((flags & kHidesHair) != 0) hairShown = false;
      }
      const uint8_t cut = ItemOf(bodyItem).LayerFlags;
      // With this weapon in slot 3, as item or as look, only slot 6 is drawn over the body; the
      // hair and the other slots are skipped.
      const bool onlySpecial =
          Equip[3].ItemId == kOnlySpecialWeapon || Equip[3].LookItemId == kOnlySpecialWeapon;
      const bool fullCostume = specialLook == (BodyType + 1) * 1000 + kFullCostume;
      const int32_t hair = HeadLook + (BodyType + 1) * 1000 + 100;
      // Later draws cover earlier ones, so the positions must run from 7 at the bottom to 1 at the
      // top.
      for (int position = 7; position >= 1; --position) {
        const uint8_t slot = GetEquipDrawLayer(cut, position, specialItem, specialLook);
        if (onlySpecial && slot != 6) continue;
        if (slot == 0) {
          if (hairShown) sink.DrawLayer(BodySet(BodyType, "h"), hair, *this, forcedFrame, 0);
          continue;
        }
        const TEquip& equip = Equip[slot];
        if (DrawMode == 2 || equip.ItemId == 0) continue;
        const TFigureItem item = ItemOf(DrawnItem(equip));
        const int32_t look = BodyLookOf(item, BodyType);
        if (UseUtensil != 0) {
          sink.DrawLayer(BodySet(BodyType, "h"), hair, *this, forcedFrame, 0);
          continue;
        }
        if (look == kLookNothing) continue;
        // hideAll comes before the full costume rule: under it an item needs one of the two flags,
        // whatever its slot. A full costume, such as look 3331 on body 2, leaves only slots 3 and
        // 6.
        const bool allowed = hideAll ? (item.LayerFlags & (kHideOthers | kStaysVisible)) != 0
                                     : !fullCostume || slot == 3 || slot == 6;
        if (!allowed) continue;
        switch (slot) {
          case 1:
            sink.DrawLayer(BodySet(BodyType, "c"), look, *this, forcedFrame, 0);
            break;
          case 2:
            sink.DrawLayer(BodySet(BodyType, "e"), look, *this, forcedFrame, 0);
            // Follows the body item at once so that it lies directly over it. The first body's
            // look is enough here, since only the last three digits are tested.
            if (Equip[6].LookItemId == 0) DrawCostumeBaseLayer(sink, special.Looks[0]);
            break;
          case 3:
            if (DrawMode == 1 || NoWeapon != 0 || (mountedFrame && item.Category != 6)) break;
            sink.DrawLayer(BodySet(BodyType, "w"), look, *this, forcedFrame, 0);
            break;
          case 4:
            sink.DrawLayer(BodySet(BodyType, "a"), look, *this, forcedFrame, 0);
            break;
          case 5:
            sink.DrawLayer(BodySet(BodyType, "s"), look, *this, forcedFrame, 0);
            break;
          default:
            // The table holds only slots 0 to 6, so this case is slot 6. The category picks the
            // set: 12 and 16 use "e", 13 uses "c", and other categories draw nothing.
            if (GetEquipLook(specialItem).Kind == 0) break;
            if (special.Category == 12) {
              sink.DrawLayer(BodySet(BodyType, "e"), specialLook, *this, forcedFrame, 0);
            } else if (special.Category == 13) {
              sink.DrawLayer(BodySet(BodyType, "c"), look, *this, forcedFrame, 0);
            } else if (special.Category == 16) {
              sink.DrawLayer(BodySet(BodyType, "e"), specialLook, *this, forcedFrame, 0);
              if (Equip[6].LookItemId == 0) DrawCareerCostumeLayer(sink, specialLook);
            }
            break;
        }
      }
    }
  }

  if (FishingRod != 0 && casting) sink.DrawLayer("009", rodPicture, *this, forcedFrame, 0);
  // Drawn after all the equipment and so on top of it. Body 2 gives 9003 from "009_1" at expansion
  // level 0 and 9013 from "009" at higher levels.
  if ((Frame == 16 || Frame == 17) && EventCostume != 0) {
    if (ExpansionLevel == 0) {
      sink.DrawLayer("009_1", 9001 + BodyType, *this, forcedFrame, 0);
    } else {
      sink.DrawLayer("009", 9011 + BodyType, *this, forcedFrame, 0);
    }
  }
  // Ends the guard early, so that the hand light is drawn with the figure's own pattern back in
  // place.
  trapped.reset();
  if (const TDrawTarget* target = sink.Target()) DrawHandLight(*target);
}

namespace {

// The body set and picture of a figure's current frame; null when none applies.
Trole_show* BodyFrameSet(const THuman& figure, int32_t& picture) {
  if (figure.BodyType == 0) {
    // Body type 0 keeps its pictures in the NPC set, from 1000 up; the other types add a thousand
    // for each body, so look 5 on body 2 is 3005.
    picture = figure.BodyLook + 1000;
    return FindRoleShowPart(picture, RoleShow("001"));
  }
  if (figure.BodyType > 4) return nullptr;
  picture = figure.BodyLook + figure.BodyType * 1000 + 1000;
  return RoleShow(BodySet(figure.BodyType, ""));
}

}  // namespace

int32_t THuman::GetPictureWidth() {
  int32_t picture = 0;
  Trole_show* set = BodyFrameSet(*this, picture);
  // SelectFrame must succeed before FrameWidth is read, as the size belongs to the selected frame.
  // Without a set or frame the result is 1, so the size is not zero for that reason.
  return set && set->SelectFrame(picture, 0, Frame) ? set->FrameWidth : 1;
}

int32_t THuman::GetPictureHeight() {
  int32_t picture = 0;
  Trole_show* set = BodyFrameSet(*this, picture);
  return set && set->SelectFrame(picture, 0, Frame) ? set->FrameHeight : 1;
}

uint8_t THuman::GetPictureFrameCount() const {
  int32_t picture = 0;
  const Trole_show* set = BodyFrameSet(*this, picture);
  // Unlike the two sizes, a missing set gives 0 here, so callers must allow for a figure with no
  // frames.
  return set ? set->GetFrameCount(picture, Frame) : 0;
}
