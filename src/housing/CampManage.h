#pragma once
// Tents: portable homes pitched in the world scenes. Each tent of the current scene is a
// figure (`TRe_Camp`) so that the scene's draw list, hit test and clicks treat it like the
// others; the manager keeps up to 300 of them, applies the server's tent messages (major 65)
// and sends the requests to enter another player's tent and to pack the own one away.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"

class TFConnect;
struct TDrawTarget;

// One tent: the owner is the figure's `OwnerId`, the tent item its `Id`, the map point its
// `PosX`, `PosY`.
class TRe_Camp : public THuman {
 public:
  explicit TRe_Camp(int32_t objectNo) : THuman(objectNo) {}

  uint8_t StyleA = 0;  // basic style 1..11; 0 none
  uint8_t StyleB = 0;  // extended style 1..19, 20..39; 0: style A applies
  // The height of the tent item's picture: the name label stands this far above the tent.
  int32_t NameLift = 0;
};

// The picture a tent is drawn with and the role sprite set that holds it.
struct TTentLook {
  int32_t Picture = 0;
  std::string_view Set;
  bool operator==(const TTentLook&) const = default;
};

// The name label of a tent: the owner's name with "的家" and, when there is one, the
// doorplate line above it, each centred on the tent.
struct TTentLabel {
  std::string Line1;
  int32_t X1 = 0;
  int32_t Y1 = 0;
  std::string Line2;  // empty: no second line
  int32_t X2 = 0;
  int32_t Y2 = 0;
};

class TRe_CampManage {
 public:
  static constexpr int kSlots = 300;
  static constexpr int32_t kFirstObjectNo = 5003;  // + slot
  static constexpr size_t kRecordBytes = 16;

  TRe_CampManage() = default;
  TRe_CampManage(const TRe_CampManage&) = delete;
  TRe_CampManage& operator=(const TRe_CampManage&) = delete;

  // Every tent of slots 1..300 freed (every scene change).
  void Clear();
  // The first empty slot from `start` (0 counts as 1) to 300; 0 when none or start > 300.
  uint16_t FindFreeSlot(uint16_t start) const;
  // The slot of the first tent of `ownerId`, 0 when none.
  uint16_t FindByOwner(int32_t ownerId) const;
  // A tent in `slot` (0: the first free one); the slot used, 0 when nothing was added.
  uint16_t AddTent(int32_t ownerId, uint16_t tentItem, int32_t x, int32_t y, uint8_t styleA,
                   uint8_t styleB, uint16_t slot);
  // Frees the tent of `slot`; the new count, 0 for an empty slot (nothing changes).
  uint16_t RemoveTent(uint16_t slot);
  // Asks to enter the tent of `ownerId` (65/1) unless the player fishes or gathers; true when
  // the request went out.
  bool RequestEnter(int32_t ownerId);
  // A click on a tent: the enter request, and the event manager held busy until the answer
  // (a scene change, or the refusal 65/8, which lets go of it).
  void EnterByClick(int32_t ownerId);
  // The tent of slot 1..300, null when the slot is empty or outside.
  TRe_Camp* Camp(int slot) const;

  // The server's messages. 65/3's `message` starts with the sub byte (its length counts in the
  // record count).
  void RevTentList(std::string_view message);
  void RevTentRemoved(int32_t ownerId);
  void RevTentStyle(int32_t ownerId, uint8_t styleA, uint8_t styleB);

  uint16_t Count = 0;
  int32_t EnterOwnerId = 0;
  uint8_t PackBagSlot = 0;
  // Where the player's own tent stands and its item; 0 when the player has no tent up.
  // They outlive scene changes.
  uint16_t OwnTentScene = 0;
  uint16_t OwnTentItem = 0;

 private:
  std::array<std::unique_ptr<TRe_Camp>, kSlots + 1> camps_{};
};

// The one tent manager.
TRe_CampManage& Re_CampManage();

// The look number of a tent's style bytes (0: the tent item's own picture).
int32_t TentLookNumber(uint8_t styleA, uint8_t styleB);
// The picture and set of a look in the owner's or the visitor's view at role-archive level
// `archiveLevel`; `itemPicture` is the tent item's own picture.
TTentLook TentLook(int32_t look, bool ownerView, uint8_t archiveLevel, int32_t itemPicture);
// Whether a tent at its stored screen position is drawn or labelled at all.
bool TentOnScreen(const THuman& tent);
// Whether a tent is drawn in the owner's view: the player's own, or outside the siege
// scenes with the tenth figure-information option on.
bool TentOwnerView(const TRe_Camp& tent);
// The label of a tent at its stored screen position; none when nothing is drawn.
std::optional<TTentLabel> TentLabel(const TRe_Camp& tent);

// Draws the tent of slot 1..300 (its screen position follows the map view first), and its
// label after the scene.
void DrawTent(int slot, const TDrawTarget& target);
void DrawTentName(int slot, const TDrawTarget& target);

// The bag's use of the tent item in `slot` while the own tent is up: refused at home, the
// making question while a job runs, else 65/2.
void TakeTentBack(uint8_t slot);
// A right press on the scene: on the player's own tent standing in this scene with its item
// in the bag, 65/2 goes out; true when the press was taken.
bool TentRightPress(int32_t x, int32_t y);

// The handlers of major 65's tent subs (1..6, 8, 14) and the requests 65/1 and 65/2.
void InstallTentMessages(TFConnect& connect);
