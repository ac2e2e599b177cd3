/*
 * Keeps the tents of the current scene in numbered slots, draws them with their name lines and
 * handles the tent messages. Server messages enter through InstallTentMessages and add, remove or
 * restyle tents in the one TRe_CampManage. Requests go the other way: the caller stores the owner
 * id or bag slot in the manager, then calls SendTent, and the registered builder reads the stored
 * value. DrawTent computes the screen position that TentLabel relies on, so it has to run before
 * DrawTentName for the same slot. The player's own tent is also remembered by scene and item,
 * apart from the slots.
 */
#include "housing/CampManage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_HumanLayers.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CastleManage.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "hud/AllFormManager.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/WindowMarks.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_FormServices.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/TentStyles.h"

namespace {

constexpr uint8_t kTentMajor = 65;
constexpr uint8_t kEnterSub = 1;
constexpr uint8_t kPackSub = 2;
// The tent item's picture: the word at this offset of its item record.
constexpr size_t kTentPictureOffset = 22;
// Tents up to this many pixels outside the screen are still drawn, because their pictures can
// reach into view.
constexpr int32_t kCullMargin = 100;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr size_t kRemovedNoticeLimit = 22;
// The tenth figure-information option: tents in the owner's view.
constexpr size_t kTentViewOption = 10;
constexpr int32_t kVisitorLabelDrop = 77;
constexpr uint16_t kNameColour = 0x07E0;
constexpr uint16_t kDoorplateColour = 0x07FF;
constexpr int kNameWrap = 200;

int32_t CampPlayerId() {
  return g_Player ? g_Player->Id : 0;
}

// The word is stored low byte first: the bytes 0x2C and 0x01 give 300. A missing item table or a
// record under 24 bytes gives picture 0.
int32_t TentItemPicture(uint16_t item) {
  if (!FItem) return 0;
  const std::string record = FItem->GetRecord(item);
  if (record.size() < kTentPictureOffset + 2) return 0;
  return static_cast<uint8_t>(record[kTentPictureOffset]) |
         (static_cast<uint8_t>(record[kTentPictureOffset + 1]) << 8);
}

// The height of the tent item's picture, first frame, in the set "009" (0 without it).
int32_t MeasureNameLift(uint16_t item) {
  Trole_show* set = RoleShow("009");
  if (!set) return 0;
  const int32_t picture = TentItemPicture(item);
  return set->SelectFrame(picture, 0, 0) ? set->FrameHeight : 0;
}

void HideWindow(const char* name) {
  // A window that is not registered or already hidden is passed over, so Hide runs only on one
  // that is open.
  if (TSe_GrBasic* window = RegisteredWindow(name); window && window->Visible) window->Hide();
}

// The player's own tent was reported: the windows that could hand the tent item on close.
void CloseTentItemWindows() {
  for (const char* name : {"TSe_EquipForm2", "TMZ_RepairForm", "TMK_plierForm", "TGPSForm"})
    HideWindow(name);
  if (DragItem) DragItem->CancelDrag();
}

void SendTent(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kTentMajor, sub, 0);
}

// The fields are read in the order in which they stand in the message, so the order of the calls
// in Read is part of the format.
struct TTentRecord {
  int32_t Owner = 0;
  uint16_t Item = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t StyleA = 0;
  uint8_t StyleB = 0;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    Item = m.ReadWord();
    X = m.ReadLong();
    Y = m.ReadLong();
    StyleA = m.ReadByte();
    StyleB = m.ReadByte();
  }
};

struct TStyleFields {
  int32_t Owner = 0;
  uint8_t StyleA = 0;
  uint8_t StyleB = 0;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    StyleA = m.ReadByte();
    StyleB = m.ReadByte();
  }
};

}  // namespace

// The one manager is built on the first call and shared by the handlers, the builders and the
// drawing.
TRe_CampManage& Re_CampManage() {
  static TRe_CampManage manage;
  return manage;
}

// OwnTentScene and OwnTentItem are left alone, so the player's own tent is still known after the
// slots are emptied.
void TRe_CampManage::Clear() {
  for (int slot = 1; slot <= kSlots; ++slot) camps_[static_cast<size_t>(slot)].reset();
  Count = 0;
}

// The result 0 means that no slot from the start on is free, which is why slots count from 1.
uint16_t TRe_CampManage::FindFreeSlot(uint16_t start) const {
  if (start == 0) start = 1;
  for (int slot = start; slot <= kSlots; ++slot)
    if (!camps_[static_cast<size_t>(slot)]) return static_cast<uint16_t>(slot);
  return 0;
}

// The search ends once Count tents have been met: with two tents in slots 3 and 7 it stops after
// 7. Count must therefore match the occupied slots exactly, or tents further back would be missed.
uint16_t TRe_CampManage::FindByOwner(int32_t ownerId) const {
  int met = 0;
  for (int slot = 1; slot <= kSlots && met < Count; ++slot) {
    const TRe_Camp* camp = camps_[static_cast<size_t>(slot)].get();
    if (!camp) continue;
    ++met;
    if (camp->OwnerId == ownerId) return static_cast<uint16_t>(slot);
  }
  return 0;
}

TRe_Camp* TRe_CampManage::Camp(int slot) const {
  return slot >= 1 && slot <= kSlots ? camps_[static_cast<size_t>(slot)].get() : nullptr;
}

// Slot 0 asks for the first free one; a slot given by number must be free and in range. The result
// is the slot used, or 0 when nothing was added.
uint16_t TRe_CampManage::AddTent(int32_t ownerId, uint16_t tentItem, int32_t x, int32_t y,
                                 uint8_t styleA, uint8_t styleB, uint16_t slot) {
  if (slot == 0) {
    slot = FindFreeSlot(1);
    if (slot == 0) return 0;
  } else if (slot > kSlots || camps_[slot]) {
    return 0;
  }
  auto camp = std::make_unique<TRe_Camp>(kFirstObjectNo + slot);
  camp->OwnerId = ownerId;
  camp->Id = tentItem;
  camp->PosX = x;
  camp->PosY = y;
  camp->StyleA = styleA;
  camp->StyleB = styleB;
  // Measured once, when the tent is added; TentLabel uses it to lift the name above the picture.
  camp->NameLift = MeasureNameLift(tentItem);
  camps_[slot] = std::move(camp);
  // Without a player CampPlayerId gives 0, so the test against 0 also guarantees that g_Player is
  // set in the block below.
  if (ownerId != 0 && ownerId == CampPlayerId()) {
    OwnTentScene = g_Player->SceneId;
    OwnTentItem = tentItem;
    CloseTentItemWindows();
  }
  ++Count;
  return slot;
}

// The result is the number of tents left, so 0 comes back both for an empty slot and after the
// last tent has gone.
uint16_t TRe_CampManage::RemoveTent(uint16_t slot) {
  if (slot < 1 || slot > kSlots || !camps_[slot]) return 0;
  camps_[slot].reset();
  if (Count > 0) --Count;
  return Count;
}

bool TRe_CampManage::RequestEnter(int32_t ownerId) {
  if (g_Player && g_Player->Fishing != 0) {
    SystemNotice("正在釣魚中，取消動作"_b5, notice::kPlainMs);
    return false;
  }
  if (g_Player && g_Player->AutoGather != 0) {
    SystemNotice("自動採集中，取消動作"_b5, notice::kPlainMs);
    return false;
  }
  // Stored before the send, because the builder of this request reads it from the manager.
  EnterOwnerId = ownerId;
  SendTent(kEnterSub);
  return true;
}

void TRe_CampManage::EnterByClick(int32_t ownerId) {
  // Held only while an answer is awaited: a request not sent would leave the player unable
  // to walk until the next scene.
  if (RequestEnter(ownerId) && EventManage) EventManage->EventBusy = 1;
}

void TRe_CampManage::RevTentList(std::string_view message) {
  if (message.empty()) return;
  // The first byte is the sub-code and the rest are records of equal length; the division drops an
  // incomplete record at the end.
  const size_t count = (message.size() - 1) / kRecordBytes;
  for (size_t i = 0; i < count; ++i) {
    TMessageView m(message.substr(1 + i * kRecordBytes, kRecordBytes));
    TTentRecord r;
    r.Read(m);
    // The result 0 means the slots are full, so the remaining records could not be placed either.
    if (AddTent(r.Owner, r.Item, r.X, r.Y, r.StyleA, r.StyleB, 0) == 0) return;
  }
}

void TRe_CampManage::RevTentRemoved(int32_t ownerId) {
  // Another player's tent, or one without an owner, is simply dropped from its slot, with no
  // notice and no change to the own-tent fields.
  if (ownerId == 0 || ownerId != CampPlayerId()) {
    for (int slot = 1; slot <= kSlots; ++slot) {
      const TRe_Camp* camp = camps_[static_cast<size_t>(slot)].get();
      if (camp && camp->OwnerId == ownerId) {
        RemoveTent(static_cast<uint16_t>(slot));
        return;
      }
    }
    return;
  }
  // If the own tent stands in another scene, there is no slot to free here, and only the notice
  // and the reset below are due.
  if (OwnTentScene == g_Player->SceneId) {
    const uint16_t slot = FindByOwner(ownerId);
    if (slot == 0) return;
    RemoveTent(slot);
  }
  // The name is looked up before OwnTentItem is set back to 0, or the notice could not say which
  // tent was taken in.
  const std::string name = FItem ? FItem->GetName(OwnTentItem) : std::string();
  SystemNotice(std::string(CutBig5(name + "順利收回"_b5, kRemovedNoticeLimit)), notice::kShortMs);
  OwnTentScene = 0;
  OwnTentItem = 0;
}

void TRe_CampManage::RevTentStyle(int32_t ownerId, uint8_t styleA, uint8_t styleB) {
  // The loop does not stop at the first match, so if the owner has more than one tent in the
  // slots, all of them change.
  for (int slot = 1; slot <= kSlots; ++slot) {
    TRe_Camp* camp = camps_[static_cast<size_t>(slot)].get();
    if (camp && camp->OwnerId == ownerId) {
      camp->StyleA = styleA;
      camp->StyleB = styleB;
    }
  }
  if (ownerId != 0 && ownerId == CampPlayerId())
    SystemNotice("帳篷樣式更改成功"_b5, notice::kShortMs);
}

// A nonzero styleB overrides styleA, and its range picks the second argument of StylePicture. From
// 40 on the result is 0, which TentLook treats like the plain tent.
int32_t TentLookNumber(uint8_t styleA, uint8_t styleB) {
  if (styleB == 0) return StylePicture(styleA, 1);
  if (styleB <= kExtendedTentStyles) return StylePicture(styleB, 2);
  if (styleB < 40) return StylePicture(styleB, 3);
  return 0;
}

// Chooses picture and picture set from the look, the viewer and the level. A plain tent shows its
// item picture in the owner's view; otherwise it is 9000 from "009_1" at level 0 and 9010 from
// "009" above that.
TTentLook TentLook(int32_t look, bool ownerView, uint8_t archiveLevel, int32_t itemPicture) {
  if (look == 0 || look == kPlainTentPicture) {
    if (ownerView) return {itemPicture, "009"};
    return archiveLevel == 0 ? TTentLook{9000, "009_1"} : TTentLook{9010, "009"};
  }
  // The picture for other viewers follows directly after the owner's. The ranges below test the
  // number after this step: look 9097 seen by a visitor becomes 9098 and at level 2 comes from
  // "009_a01", while the owner's 9097 comes from "009_c01".
  const int32_t picture = ownerView ? look : look + 1;
  if (archiveLevel <= 2)
    return {picture, picture >= 9071 && picture <= 9097 ? "009_c01" : "009_a01"};
  // At these two levels the range reaches to 9104, and pictures outside it come from "009". Level
  // 3 and those above 5 use "009" throughout.
  if (archiveLevel == 4 || archiveLevel == 5)
    return {picture, picture >= 9071 && picture <= 9104 ? "009_c01" : "009"};
  return {picture, "009"};
}

bool TentOnScreen(const THuman& tent) {
  // A pair of zeros, in the world or on the screen, counts as a tent without a position yet.
  if (tent.PosX == 0 && tent.PosY == 0) return false;
  if (tent.ScreenX == 0 && tent.ScreenY == 0) return false;
  return tent.ScreenX >= -kCullMargin && tent.ScreenY >= -kCullMargin &&
         tent.ScreenX <= kScreenWidth + kCullMargin && tent.ScreenY <= kScreenHeight + kCullMargin;
}

namespace {

bool TentOptionOn() {
  return TH_HuminfoForm && TH_HuminfoForm->Boxes[kTentViewOption] == 1;
}

bool OwnTent(const TRe_Camp& tent) {
  return tent.OwnerId != 0 && tent.OwnerId == CampPlayerId();
}

}  // namespace

// The player's own tent has the owner's view everywhere. For other tents the option decides,
// except in siege scenes, where it is ignored.
bool TentOwnerView(const TRe_Camp& tent) {
  if (OwnTent(tent)) return true;
  const bool siege = g_Player && IsSiegeScene(g_Player->SceneId);
  return !siege && TentOptionOn();
}

// Gives no label when the tent is off the screen or has no owner, when there is no player, when
// the owner is not among the known players, or when his name is empty.
std::optional<TTentLabel> TentLabel(const TRe_Camp& tent) {
  if (!TentOnScreen(tent) || tent.OwnerId == 0 || !g_Player) return std::nullopt;
  const bool own = OwnTent(tent);
  std::string name;
  std::string doorplate;
  if (own) {
    name = g_Player->Name;
    doorplate = g_Player->DoorplateText;
  } else {
    const TWorldPlayer* owner = WHumManage ? WHumManage->FindById(tent.OwnerId) : nullptr;
    if (!owner) return std::nullopt;
    name = owner->Name;
    doorplate = owner->DoorplateText;
  }
  if (name.empty()) return std::nullopt;
  TTentLabel label;
  label.Line1 = name + "的家"_b5;
  // Centres the line by counting 8 pixels a byte, so half the width is 4 a byte: a name of 6 bytes
  // and the 4-byte suffix start 40 pixels left of the tent's point.
  label.X1 = tent.ScreenX - 4 * static_cast<int32_t>(label.Line1.size());
  // With ScreenY 300 and a lift of 120 the name stands at 180; on another's tent with the option
  // off it drops by 77 to 257.
  label.Y1 = tent.ScreenY - tent.NameLift + (!own && !TentOptionOn() ? kVisitorLabelDrop : 0);
  if (!doorplate.empty()) {
    label.Line2 = doorplate;
    label.X2 = tent.ScreenX - 4 * static_cast<int32_t>(doorplate.size());
    label.Y2 = label.Y1 - 16;
  }
  return label;
}

void DrawTent(int slot, const TDrawTarget& target) {
  TRe_Camp* tent = Re_CampManage().Camp(slot);
  if (!tent) return;
  // World position less the view's corner: 1500 with the view at 1100 gives 400. Without a map the
  // world position is used unchanged. The result stays in the tent for TentLabel and must be set
  // before the visibility test.
  tent->ScreenX = tent->PosX - (Map ? Map->ViewX : 0);
  tent->ScreenY = tent->PosY - (Map ? Map->ViewY : 0);
  if (!TentOnScreen(*tent)) return;
  const TTentLook look = TentLook(TentLookNumber(tent->StyleA, tent->StyleB), TentOwnerView(*tent),
                                  ExpansionLevel, TentItemPicture(static_cast<uint16_t>(tent->Id)));
  TRoleShowSink sink(target, {});
  sink.DrawLayer(look.Set, look.Picture, *tent, 0, 0);
}

void DrawTentName(int slot, const TDrawTarget& target) {
  const TRe_Camp* tent = Re_CampManage().Camp(slot);
  if (!tent) return;
  const std::optional<TTentLabel> label = TentLabel(*tent);
  if (!label) return;
  TTextStyle style;
  style.Effect = kFontShadowed;
  style.WrapWidth = kNameWrap;
  style.Foreground = kNameColour;
  DrawText(target, label->X1, label->Y1, label->Line1, style);
  if (label->Line2.empty()) return;
  style.Foreground = kDoorplateColour;
  DrawText(target, label->X2, label->Y2, label->Line2, style);
}

void TakeTentBack(uint8_t slot) {
  TRe_CampManage& camps = Re_CampManage();
  const uint16_t item = BagItemIdAt(slot);
  // Goes on only if the bag slot holds the very item the player's standing tent was made from.
  if (camps.OwnTentItem == 0 || item != camps.OwnTentItem) return;
  if (g_Player && IsHomeScene(g_Player->SceneId)) {
    const std::string name = FItem ? FItem->GetName(item) : std::string();
    return SystemNotice("目前不能收回"_b5 + name, notice::kPlainMs);
  }
  // While something is being made the request is not sent; the player is asked first, and each
  // answer runs one of the three calls on UtensilManage.
  if (UtensilManage.FindMaking(0) != 0 && AskTalkMsgForm) {
    UtensilManage.PendingSecond = UtensilManage.FindMaking(0);
    AskTalkMsgForm->ShowThreeChoices(
        "物品製作中，收回帳棚將暫停製作！"_b5, CachePicIndex("btn_Abort_1"),
        [] { UtensilManage.PauseMaking(); }, [] { UtensilManage.AbandonMaking(); },
        [] { UtensilManage.NoResumeAction(); });
    return;
  }
  camps.PackBagSlot = slot;
  SendTent(kPackSub);
}

// The press position is ignored, as the object under the mouse is already in Pointed, whose Index
// is the tent's slot. True means that a pack request was started; in all other cases the press is
// left to others.
bool TentRightPress(int32_t, int32_t) {
  if (!g_HumManage || !g_Player) return false;
  const TPickedObject& pointed = g_HumManage->Pointed;
  if (pointed.Flag == 0 || pointed.Kind != kObjectTent) return false;
  TRe_CampManage& camps = Re_CampManage();
  const TRe_Camp* tent = camps.Camp(pointed.Index);
  if (!tent || !OwnTent(*tent) || camps.OwnTentScene != g_Player->SceneId) return false;
  // The request names a bag slot, so one that holds the tent's item is looked up; 0 means there is
  // none and nothing is sent.
  const int slot = NextBagSlotOf(static_cast<uint16_t>(tent->Id), 0);
  if (slot == 0) return false;
  camps.PackBagSlot = static_cast<uint8_t>(slot);
  SendTent(kPackSub);
  return true;
}

// Sub-codes are numbered separately in each direction: 1 from the server reports a new tent, while
// 1 sent by the client asks to enter one. Handlers and builders therefore do not clash.
void InstallTentMessages(TFConnect& connect) {
  TFConnect& c = connect;
  c.RegisterHandler(kTentMajor, 1,
                    Decoded<TTentRecord>([](const TMessageContext&, const TTentRecord& r) {
                      Re_CampManage().AddTent(r.Owner, r.Item, r.X, r.Y, r.StyleA, r.StyleB, 0);
                    }));
  c.RegisterHandler(kTentMajor, 2, [](const TMessageContext&, TMessageView&) {
    SystemNotice("本場景帳篷數已達上限，不能再新增帳篷!!!"_b5, notice::kPlainMs);
  });
  c.RegisterHandler(kTentMajor, 3, [](const TMessageContext&, TMessageView& m) {
    // The whole message is handed on with its sub-code in front, the byte that RevTentList skips.
    Re_CampManage().RevTentList(m.bytes());
  });
  c.RegisterHandler(kTentMajor, 4,
                    Decoded<TLongField>([](const TMessageContext&, const TLongField& r) {
                      Re_CampManage().RevTentRemoved(r.Value);
                    }));
  c.RegisterHandler(kTentMajor, 5, [](const TMessageContext&, TMessageView&) {
    SystemNotice("屋主已經收起帳篷"_b5, notice::kPlainMs);
  });
  c.RegisterHandler(kTentMajor, 6, [](const TMessageContext&, TMessageView&) {
    SystemNotice("本伺服器帳篷數已達上限，不能再新增帳篷!!!"_b5, notice::kPlainMs);
  });
  c.RegisterHandler(kTentMajor, 8, [](const TMessageContext&, TMessageView&) {
    SystemNotice("此帳棚, 目前禁止進入"_b5, notice::kShortMs);
    // No scene change follows a refusal: the click's hold is let go here.
    if (EventManage) EventManage->EventBusy = 0;
  });
  c.RegisterHandler(kTentMajor, 14,
                    Decoded<TStyleFields>([](const TMessageContext&, const TStyleFields& r) {
                      Re_CampManage().RevTentStyle(r.Owner, r.StyleA, r.StyleB);
                    }));
  // The builders read the manager when the message is put together, so EnterOwnerId and
  // PackBagSlot must hold the new value before SendTent is called.
  c.RegisterBuilder(kTentMajor, kEnterSub, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Long(Re_CampManage().EnterOwnerId);
    return true;
  });
  c.RegisterBuilder(kTentMajor, kPackSub, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Byte(Re_CampManage().PackBagSlot);
    return true;
  });
}
