// The character window's express delivery: the button on the page of a pet that can carry
// items, and the server's express messages turned into notices and chat lines. The express
// window itself (items and receiver) is the services', reached through the item seams.
#include <string>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/PetWindows.h"
#include "items/AC_Item.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kExpressMajor = 25;
constexpr uint8_t kExpressState = 20;
constexpr uint8_t kExpressRefused = 22;
constexpr uint8_t kExpressArrived = 23;
constexpr uint8_t kExpressOther = 24;
constexpr int32_t kExpressLevel = 25;
constexpr uint8_t kExpressLockAction = 4;
constexpr uint8_t kExpressNpcKind = 1;
constexpr uint8_t kArrivedChatKind = 255;
constexpr uint8_t kArrivedChatColour = 10;
constexpr int32_t kArrivedMs = 1200;
constexpr int32_t kRefusedMs = 1500;
constexpr int32_t kStateMs = 1500;

// Without the item table the name is empty, so a notice then shows only its fixed text and count.
std::string ItemName(uint16_t itemId) {
  return FItem != nullptr ? FItem->GetName(itemId) : std::string();
}

// The name of a player of the world list; empty when the list does not hold the id.
const TWorldPlayer* WorldPlayer(int32_t playerId) {
  // The record belongs to the manager; null also stands for a missing manager, so callers test it
  // before reading Name.
  return WHumManage != nullptr ? WHumManage->FindById(playerId) : nullptr;
}

struct TExpressState {
  int32_t PetId = 0;
  uint8_t State = 0;
  void Read(TMessageView& m) {
    PetId = m.ReadLong();
    State = m.ReadByte();
  }
};

struct TExpressRefused {
  uint8_t Code = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    // Only the first code names an item.
    if (Code == 1) ItemId = m.ReadWord();
  }
};

struct TExpressArrived {
  uint8_t Kind = 0;
  int32_t PlayerId = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  // The fields are read in wire order, so these reads cannot be rearranged.
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    PlayerId = m.ReadLong();
    ItemId = m.ReadWord();
    Count = m.ReadByte();
  }
};

}  // namespace

// A figure qualifies when it is not the player, has BodyType 0, is not transformed and its NPC
// record is of kind 1. The lookup takes the figure's id cut to 16 bits; without the NPC table the
// answer is no.
bool TSe_EquipForm2::CanExpress(const THuman& figure) {
  if (&figure == g_Player || figure.BodyType != 0 || figure.TransformNpcId != 0) return false;
  return FNpc != nullptr && FNpc->GetKind(static_cast<uint16_t>(figure.Id)) == kExpressNpcKind;
}

// The checks run from top to bottom and the first that fails ends the call, so the player sees at
// most one refusal. Only a pet that passes them all reaches ShowExpressWindow, which gets the
// pet's id and not its pointer.
void TSe_EquipForm2::OpenExpress() {
  if (g_Player == nullptr) return;
  const THuman* pet = Shown();
  if (pet == nullptr || pet == g_Player) return;
  const int32_t petId = pet->Id;
  if (Ask(ItemWindowNeighbours.CrossServerLine, false)) {
    return SystemNotice("zu伺服器無法使用該功能"_b5, 3000);
  }
  // Level 24 is refused and level 25 passes.
  if (g_Player->GetAttr(kAttrTotalLevel) < kExpressLevel) {
    return SystemNotice("此功能需玩家LV25才開放！"_b5, 2000);
  }
  // The second argument is the answer of an unfilled entry: yes here, so a missing owner does not
  // block the express.
  if (!Ask(EquipNeighbours.OnlineTimeDone, true)) {
    return SystemNotice("玩家上線時間不足，功能暫不開放"_b5, 2000);
  }
  // The test against 0 keeps an unset FightPetId from matching a pet.
  if (g_Player->FightPetId != 0 && g_Player->FightPetId == petId) {
    return SystemNotice("出戰寵物無法快遞"_b5, 1200);
  }
  // A refusal by the lock ends the call without a notice from here.
  if (Ask(ItemUseNeighbours.CheckTradeSafetyLock, false, kExpressLockAction)) return;
  // The ride is ended only when the ridden pet is the one being sent. This happens before the
  // trade, sale and foraging checks, so a refusal by one of those leaves the ride already ended.
  const int ridden = g_Player->RiddenPetSlot;
  if (g_Player->OnMount != 0 && ridden >= 1 && ridden <= kPetSlots) {
    const TFollowNpc* rode = g_Player->Pet(ridden);
    if (rode != nullptr && rode->Id == petId && CH_PetStatus != nullptr) {
      // The status window's rest button on the ridden pet's row ends the ride.
      CH_PetStatus->Row = static_cast<uint8_t>(ridden);
      // Row has to be set before this call, because the call itself names no pet.
      CH_PetStatus->AssignPet(1);
    }
  }
  if (Ask(ItemNeighbours.PetInTrade, false, petId)) {
    return SystemNotice("交易中的寵物，無法快遞"_b5, 1200);
  }
  if (Ask(EquipNeighbours.PetOnSale, false, petId)) {
    return SystemNotice("販售中的寵物，無法快遞"_b5, 1200);
  }
  if (Ask(ItemNeighbours.PetForaging, false, petId)) {
    return SystemNotice("找尋物品中的寵物，不可快遞"_b5, 1200);
  }
  Call(ItemNeighbours.ShowExpressWindow, petId);
}

// State 1 starts an express and 2 ends it; other values change nothing. The pet is found through
// the slot of its id, and a message for a pet the player does not have leaves Expressing and the
// timer as they were.
void TSe_EquipForm2::RevExpressState(int32_t petId, uint8_t state) {
  if (g_Player == nullptr) return;
  const TFollowNpc* pet = g_Player->Pet(g_Player->PetSlotById(petId));
  if (pet == nullptr) return;
  if (state == 1) {
    g_Player->Expressing = true;
    SystemNotice(pet->Name + " " + "開始進行快遞"_b5, kStateMs);
    Call(ItemNeighbours.ExpressStarted);
    // The time counts from the arrival of the server's message, not from the player's request.
    ExpressSince = platform::GetClock().GetTickCount();
    ExpressTimerOn = true;
  } else if (state == 2) {
    g_Player->Expressing = false;
    // Asked before ExpressEnded runs, so the choice between "stopped" and "finished" cannot be
    // changed by what that entry does.
    const bool asked = Ask(ItemNeighbours.ExpressStopAsked, false);
    SystemNotice(pet->Name + " " + (asked ? "停止快遞"_b5 : "快遞結束"_b5), kStateMs);
    Call(ItemNeighbours.ExpressEnded);
    ExpressTimerOn = false;
  }
}

void TSe_EquipForm2::RevExpressRefused(uint8_t code, uint16_t itemId) {
  // The empty entry 0 lets codes 1 to 8 index the table directly.
  static const std::string kTexts[] = {
      "",
      "數量不足,取消快遞"_b5,
      "對方不在線上,取消快遞"_b5,
      "對方物品空間不足,取消快遞"_b5,
      "對方在地牢中,取消快遞"_b5,
      "在地牢中,取消快遞"_b5,
      "比對資料有異常,取消快遞"_b5,
      "對方在小遊戲中,取消快遞"_b5,
      "您已經在對方的黑名單中，無法快遞"_b5,
  };
  // This range must grow with the table: it is what keeps the index below inside it.
  if (code < 1 || code > 8) return;
  // Code 1 puts the item's name before its text; the other codes ignore itemId.
  SystemNotice(code == 1 ? ItemName(itemId) + kTexts[1] : kTexts[code], kRefusedMs);
}

// Kind 1 tells of a gift received and kind 2 of one delivered. Both texts name the other player,
// so an id the world list does not hold drops the message. For kind 1 with a count of 3 the text
// is the sender's name, " 送來 ", the item's name and "3 個".
void TSe_EquipForm2::RevExpressArrived(uint8_t kind, int32_t playerId, uint16_t itemId,
                                       uint8_t count) {
  const TWorldPlayer* other = WorldPlayer(playerId);
  if (other == nullptr) return;
  std::string text;
  const std::string what = ItemName(itemId) + std::to_string(count) + " 個"_b5;
  if (kind == 1) {
    text = other->Name + " 送來 "_b5 + what;
  } else if (kind == 2) {
    text = "\r" + "已成功快遞給 "_b5 + other->Name + " " + what;
  } else {
    return;
  }
  SystemNotice(text, kArrivedMs);
  // The same text goes to the chat as well, since the notice is given only 1200 ms.
  Call(ItemNeighbours.AddSpeakerChatLine, playerId, text, kArrivedChatKind, kArrivedChatColour);
}

// The handlers look up Se_EquipForm2 when a message arrives, not here, so they can be registered
// before the window exists. A message that comes while there is no window is dropped.
void InstallExpressMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kExpressMajor, kExpressState,
      Decoded<TExpressState>([](const TMessageContext&, const TExpressState& d) {
        if (Se_EquipForm2 != nullptr) Se_EquipForm2->RevExpressState(d.PetId, d.State);
      }));
  connect.RegisterHandler(
      kExpressMajor, kExpressRefused,
      Decoded<TExpressRefused>([](const TMessageContext&, const TExpressRefused& d) {
        if (Se_EquipForm2 != nullptr) Se_EquipForm2->RevExpressRefused(d.Code, d.ItemId);
      }));
  connect.RegisterHandler(
      kExpressMajor, kExpressArrived,
      Decoded<TExpressArrived>([](const TMessageContext&, const TExpressArrived& d) {
        if (Se_EquipForm2 != nullptr) {
          Se_EquipForm2->RevExpressArrived(d.Kind, d.PlayerId, d.ItemId, d.Count);
        }
      }));
  // Sent by the server and of no use to the client.
  connect.RegisterHandler(kExpressMajor, kExpressOther,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {}));
}
