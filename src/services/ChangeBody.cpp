/*
 * Runs the client's side of the player's transformation: it checks whether he may transform here,
 * asks him where needed, sends the request and applies the server's answers. Requests go through
 * SendTransform with a variant that the message builder turns into bytes. Answers arrive as one
 * message whose kind leads to RevResult, RevRemainingTime or RevRefusal. In this code
 * TransformState changes only in RevResult, so sending a request never alters it. State 1 is
 * transformed, 2 is ended with the option to resume, and 0 is neither.
 */
#include "services/ChangeBody.h"

#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/EndTransform.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/FightState.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint8_t kTransformResultSub = 207;
constexpr int32_t kTransformUse = 1;
constexpr int32_t kTransformAsk = 2;
constexpr int32_t kTransformResume = 3;
constexpr int32_t kTransformNoticeMs = 2000;
constexpr int32_t kTransformQuestionMs = 5000;
constexpr uint8_t kTransformWaterCell = 8;
constexpr uint8_t kTransformInVehicle = 2;
constexpr uint8_t kTransformClosedFloor = 4;

void SendTransform(int32_t variant) {
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kTransformRequest, variant);
}

// Tested when a request starts and again when a resume is confirmed, because the player can change
// scene while the question is up.
bool TransformClosedScene(const TPlayer& p) {
  return p.SceneId == kPetlessScene || p.SceneId == kQuizScene ||
         p.HomeFloor == kTransformClosedFloor;
}

// The request is sent from `ok`, so without the talk window no question appears and nothing is
// sent.
void AskTransform(const std::string& text, TNotifyEvent ok) {
  if (GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->ShowTimedQuestion(text, kTransformQuestionMs, true, false, std::move(ok),
                                     nullptr, nullptr);
}

}  // namespace

// True means refused, with the notice already shown; a missing player refuses silently. The first
// matching condition supplies the text, so a player fighting in water reads about the fight.
// fromItem changes only the wording for a seated player.
bool TChangeBody::PlaceRefuses(bool fromItem) {
  if (g_Player == nullptr) return true;
  const TPlayer& p = *g_Player;
  std::string message;
  if (IsFighting(p.InFight)) {
    message = "戰鬥中無法使用"_b5;
  } else if (p.Bathing != 0 || HotSpringPackActive()) {
    message = "洗澡中，不可使用"_b5;
  } else if (p.InWater != 0 || p.CellAttr == kTransformWaterCell) {
    message = "泡水中，不可使用"_b5;
  } else if (p.VehicleState == kTransformInVehicle) {
    message = "搭乘交通工具，不可使用"_b5;
  } else if (p.RidingPet != 0) {
    message = "騎乘寵物，不可使用"_b5;
  } else if (p.SeatUtensil != 0) {
    message = fromItem ? std::string("不可使用飯團"_b5) : std::string("不可使用變身"_b5);
  } else if (TransformClosedScene(p)) {
    message = "此場景不可使用"_b5;
  }
  if (message.empty()) return false;
  SystemNotice(message, kTransformNoticeMs);
  return true;
}

void TChangeBody::UseItem(uint8_t slot) {
  if (PlaceRefuses(true) || ThingManage == nullptr) return;
  if (ThingManage->CheckSlotLocked(slot, false, 0) != 0 || !ThingManage->IsSlotFree(slot)) return;
  // Must come before the request and the question: SendTransform carries no slot, and the builder
  // reads PendingSlot when the message is made, which after a question is only once the player has
  // agreed.
  ThingManage->PendingSlot = slot;
  // States 1 and 2 both ask first, since using the item starts the transformation time afresh.
  if (g_Player != nullptr && g_Player->TransformState != 0) {
    AskTransform("變身時間將重新計算，確定使用嗎？"_b5, [] { SendTransform(kTransformUse); });
    return;
  }
  SendTransform(kTransformUse);
}

// Only queries the time. The reply reaches RevRemainingTime, whose question leads to the actual
// end or resume.
void TChangeBody::AskRemainingTime() {
  if (PlaceRefuses(false)) return;
  SendTransform(kTransformAsk);
}

// 135 minutes read as 2 hours 15 minutes. State 1 ends the text with the offer to undo the
// transformation, other states with the offer to transform.
std::string TChangeBody::RemainingTimeText(uint16_t minutes, uint8_t state) {
  // The whole count of hours: a byte would read 257 hours as 1.
  return "變身時間剩餘: "_b5 + std::to_string(minutes / 60) + "小時"_b5 +
         std::to_string(minutes % 60) + "分鐘"_b5 +
         (state == 1 ? std::string("，是否解除變身"_b5) : std::string("，是否變身"_b5));
}

// Zero minutes leave nothing to end or resume, so no question is asked.
void TChangeBody::RevRemainingTime(uint16_t minutes) {
  if (minutes == 0 || g_Player == nullptr) return;
  AskTransform(RemainingTimeText(minutes, g_Player->TransformState), [] {
    // The answer comes later than the question, so player and state are read again here rather
    // than captured.
    if (g_Player == nullptr) return;
    const uint8_t state = g_Player->TransformState;
    // A closed scene bars resuming only; a player in state 1 may still end the transformation
    // there.
    if (state == 2 && TransformClosedScene(*g_Player)) {
      SystemNotice("此場景不可使用"_b5, kTransformNoticeMs);
      return;
    }
    SendTransform(state == 1 ? kTransformEnd : kTransformResume);
  });
}

// Refusals show a notice and leave TransformState as it was; unknown codes are ignored.
void TChangeBody::RevRefusal(uint8_t refusal) {
  switch (refusal) {
    case 1:
      return SystemNotice("已變身不能使用"_b5, kTransformNoticeMs);
    case 2:
      return SystemNotice("不可重複使用"_b5, kTransformNoticeMs);
    case 3:
      return SystemNotice("執行變身任務，不可變身"_b5, kTransformNoticeMs);
    case 4:
      return SystemNotice("變身中不可使用"_b5, kTransformNoticeMs);
    default:
      return;
  }
}

void TChangeBody::RevResult(uint8_t result) {
  if (g_Player == nullptr) return;
  switch (result) {
    case 0:
      g_Player->TransformState = 0;
      return SystemNotice("有效時間已到，解除變身"_b5, kTransformNoticeMs);
    case 1:
      g_Player->TransformState = 1;
      return SystemNotice("變身成功"_b5, kTransformNoticeMs);
    // Both results lead to state 2 and restore the figure; 3 does so without a notice.
    case 2:
    case 3:
      g_Player->TransformState = 2;
      if (result == 2) SystemNotice("解除變身"_b5, kTransformNoticeMs);
      // The character window's figure wears the player's look again.
      if (Se_EquipForm2 != nullptr && Se_EquipForm2->Preview != nullptr)
        Se_EquipForm2->Preview->CopyLookFromPlayer();
      return;
    default:
      return;
  }
}

void InstallChangeBody() {
  ItemUseNeighbours.UseChangeBody = [](uint8_t slot) { TChangeBody::UseItem(slot); };
  // Reports 0 without a player, the same value as not transformed.
  StatusIconHooks.TransformState = [] {
    return g_Player != nullptr ? g_Player->TransformState : uint8_t{0};
  };
  StatusIconHooks.EndTransform = [] { TChangeBody::AskRemainingTime(); };
}

namespace {

struct TTransformReport {
  uint8_t Kind = 0;
  uint16_t Value = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // The kind decides the width, so it has to be read first. Only the minutes of kind 2 take a
    // word, as they can exceed 255; the other kinds read one byte, and the handler's casts to
    // uint8_t lose nothing.
    Value = Kind == 2 ? m.ReadWord() : m.ReadByte();
  }
};

}  // namespace

void InstallChangeBodyMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kTransformRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            // Variants outside the known range build no message.
                            if (variant < kTransformUse || variant > kTransformEnd) return false;
                            m.Byte(static_cast<uint8_t>(variant));
                            // Only the item's use is followed by a slot byte; it is written as 0
                            // without ThingManage, so the message keeps its length.
                            if (variant == kTransformUse)
                              m.Byte(ThingManage != nullptr ? ThingManage->PendingSlot : 0);
                            return true;
                          });
  connect.RegisterHandler(
      kItemMajor, kTransformResultSub,
      Decoded<TTransformReport>([](const TMessageContext&, const TTransformReport& r) {
        // Kind 2 with the value 135 opens the question for 2 hours 15 minutes; kinds other than 1
        // to 3 are dropped.
        switch (r.Kind) {
          case 1:
            return TChangeBody::RevResult(static_cast<uint8_t>(r.Value));
          case 2:
            return TChangeBody::RevRemainingTime(r.Value);
          case 3:
            return TChangeBody::RevRefusal(static_cast<uint8_t>(r.Value));
          default:
            return;
        }
      }));
}
