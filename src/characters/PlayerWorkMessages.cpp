/*
 * Takes the server's messages about the player's work, fishing, gathering, recovery, looks and
 * stalls and writes them into the player, the scene figures or the world player table.
 * InstallPlayerWorkMessages ties each message number to its handler; most go through Decoded,
 * which fills a field struct by its Read before the handler runs. Handlers that name a figure by
 * id use g_Player for the player's own id and the scene for others, and pass over a figure that is
 * not there. In the other direction, the Confirm functions send requests for a bag slot remembered
 * in Work, and the builders registered last write the bytes of those requests.
 */
#include "characters/PlayerWorkMessages.h"

#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneLights.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kDutyMajor = 38;
constexpr uint8_t kMarriageMajor = 45;
constexpr uint8_t kFightItemMajor = 77;
constexpr uint8_t kCareerMajor = 79;
constexpr uint8_t kStallBuyRequest = 110;
constexpr uint8_t kStallPetRequest = 113;
constexpr int kPlayerWorkMessagesBagThings = 50;
constexpr uint8_t kPlainChat = 10;
constexpr uint8_t kPlayerWorkMessagesStandGroup = 8;
constexpr size_t kMostSequenceBytes = 3;

bool PlayerWorkMessagesIsOwnId(int32_t id) {
  // False also while there is no player, so after a true answer g_Player can be used without a
  // test of its own.
  return g_Player && id == g_Player->Id;
}

// The player for its own id, else the scene figure of the id.
TBasePlayer* PlayerOrFigure(int32_t id) {
  if (PlayerWorkMessagesIsOwnId(id)) return g_Player;
  // An id that is not in the scene is an ordinary case, so callers must test the answer for null.
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// 79/1: the server sends the career choice without fields (a join); a mode byte, when one
// comes, is taken.
struct TCareerChoiceField {
  uint8_t Mode = 0;
  void Read(TMessageView& m) {
    m.MissingFieldsReadAsZero();
    Mode = m.ReadByte();
  }
};

// --- 23/40: recovered HP and SP -------------------------------------------------------------

struct TRecovered {
  uint8_t Who = 0;
  int32_t Hp = 0;
  uint16_t Sp = 0;
  void Read(TMessageView& m) {
    Who = m.ReadByte();
    Hp = m.ReadLong();
    Sp = m.ReadWord();
  }
};

void RevRecovered(const TMessageContext& context, const TRecovered& f) {
  // Who is 0 for the player and 1..kPetSlots for a pet; a larger number is dropped before it is
  // used as a slot.
  if (!Need(context, g_Player, "player") || f.Who > kPetSlots) return;
  std::string name = g_Player->Name;
  if (f.Who != 0) {
    const TFollowNpc* pet = g_Player->Pet(f.Who);
    if (!pet) return;
    name = pet->Name;
  }
  // Only chat lines are written here: the figure's own HP and SP are not changed, and an amount of
  // 0 gives no line.
  if (f.Hp != 0)
    Call(WorldPlayerNeighbours.AddTalkMsg, g_Player->Id, name + "回復HP:"_b5 + std::to_string(f.Hp),
         kPlainChat);
  if (f.Sp != 0)
    Call(WorldPlayerNeighbours.AddTalkMsg, g_Player->Id, name + "回復SP:"_b5 + std::to_string(f.Sp),
         kPlainChat);
}

// --- 23/53, 23/103: look numbers ------------------------------------------------------------

struct TLookNumber {
  int32_t Id = 0;
  int32_t Look = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Look = m.ReadLong();
  }
};

void RevLookNumber(const TLookNumber& f, uint8_t group) {
  // Told for every id, before it is known whether a figure or a table entry of that id exists.
  FigureMessageNeighbours.LookNumberChanged(f.Id, f.Look, group);
  if (TBasePlayer* figure = PlayerOrFigure(f.Id)) {
    // A transformed figure keeps its own look apart until it turns back.
    auto& pattern = figure->TransformNpcId != 0 ? figure->LookPattern2 : figure->LookPattern;
    THumManage::SeparatePatt(pattern, f.Look, 255, group);
    const TEquip& first = figure->Equip[1];
    if (first.ItemId != 0) {
      // The piece stays as it is: only its looks are written again over the new number.
      TEquipFields fields;
      // The piece's fields are carried over one by one. One left out would keep its TEquipFields
      // default and be handed to SetEquipSlot in place of the piece's real value.
      fields.Condition = first.Condition;
      fields.Attr2 = first.Attr2;
      fields.Attr3 = first.Attr3;
      fields.Attr7 = first.Attr7;
      fields.StartTime = first.StartTime;
      fields.ForgeLevel = first.ForgeLevel;
      fields.Attr11 = first.Attr11;
      fields.LookItemId = first.LookItemId;
      fields.SaddleLevel = first.SaddleLevel;
      fields.Attr14 = first.Attr14;
      figure->SetEquipSlot(first.ItemId, fields, nullptr);
    }
  }
  // The world table holds a look pattern of its own, so it is updated even when the player has no
  // figure in the scene.
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr)
    THumManage::SeparatePatt(entry->LookPattern, f.Look, 255, group);
}

// --- 23/55: a light sequence ----------------------------------------------------------------

struct TSequence {
  int32_t Id = 0;
  std::string Kinds;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Kinds = std::string(m.ReadRest());
  }
};

void RevSequence(const TMessageContext&, const TSequence& f) {
  // A list that is too long is dropped whole, before the running sequence is touched.
  if (f.Kinds.size() > kMostSequenceBytes) return;
  TBasePlayer* figure = PlayerOrFigure(f.Id);
  if (!figure) return;
  // The old steps are cleared first, so a shorter sequence leaves none of them behind; an empty
  // list simply ends the sequence.
  figure->ResetLightSequence();
  uint8_t position = 1;
  for (const char c : f.Kinds) {
    // A plain char may be signed, so without the cast the bytes 249..254 could compare as negative
    // and miss the end test. Of the bytes 5, 250, 7 only the first starts a step: position 1 with
    // kind 5.
    const auto kind = static_cast<uint8_t>(c);
    if (kind >= 249 && kind <= 254) break;
    figure->StartLightSequenceStep(position++, kind);
  }
}

// --- 23/66: a pet's status byte ---------------------------------------------------

struct TPetStatus {
  uint8_t Slot = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Value = m.ReadByte();
  }
};

void RevPetStatus(const TMessageContext& context, const TPetStatus& f) {
  if (!Need(context, g_Player, "player") || f.Slot > kPetSlots) return;
  // The bound above keeps the index inside Pets; a slot without a pet holds null and is passed
  // over.
  if (TFollowNpc* pet = g_Player->Pets[f.Slot].get()) pet->StatusByte = f.Value;
}

// --- 39/53, 39/56: work ended ---------------------------------------------------------------

void WorkEnded(const TMessageContext& context, bool making) {
  if (!Need(context, g_Player, "player")) return;
  // The field is cleared directly, not through StopMaking or StopWorkSkill: those would send a
  // stop request for a work that the server has just ended.
  if (making)
    g_Player->Work.CurrentMaking = 0;
  else
    g_Player->Work.CurrentSkill = 0;
  // The worker figures belong to the running work, so they go with it, and the player leaves the
  // working pose.
  g_Player->FreeWorkFigures();
  g_Player->SetPose(kPlayerWorkMessagesStandGroup);
}

// --- 45/13..45/15: placing and holding figures ----------------------------------------------

struct TPlace {
  int32_t Id = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    // This word is not used but must be read, or X would be taken from its bytes and Y from those
    // of X.
    m.ReadWord();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};

void RevPlace(const TMessageContext&, const TPlace& f) {
  TBasePlayer* figure = PlayerOrFigure(f.Id);
  if (!figure) return;
  // The target moves together with the position, so no rest of an earlier walk leads the figure
  // away from the new point.
  figure->PosX = figure->TargetX = f.X;
  figure->PosY = figure->TargetY = f.Y;
  figure->WarpTo(f.X, f.Y);
}

void SetHold(int32_t id, uint8_t on) {
  if (TBasePlayer* figure = PlayerOrFigure(id)) figure->CoupleState = on;
}

// --- 23/122, 23/123: fishing; 23/137, 23/138: gathering ---------------------------------

constexpr uint8_t kFishingAction = 46;
constexpr uint8_t kPlayerWorkMessagesNoFrame = 255;

struct TFishing {
  int32_t Id = 0;
  uint8_t State = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    State = m.ReadByte();
  }
};

void RevFishingEnded(const TMessageContext&, const TLongField& f) {
  // The player's fishing is kept in Fishing and Work.FishState, that of other figures in
  // FishingFlag and FishState, so the own id is dealt with first and returns.
  if (PlayerWorkMessagesIsOwnId(f.Value)) {
    g_Player->Fishing = 0;
    g_Player->Work.FishState = 0;
    Call(FigureMessageNeighbours.DropItemTarget);
    return;
  }
  if (TBasePlayer* figure = PlayerOrFigure(f.Value)) figure->FishingFlag = 0;
}

void RevFishingStarted(const TMessageContext&, const TFishing& f) {
  if (PlayerWorkMessagesIsOwnId(f.Id)) {
    g_Player->Fishing = 1;
    g_Player->Work.FishState = f.State;
    // The action is started for the player only; another figure just gets its flag and state here.
    g_Player->DoAction(kFishingAction, kPlayerWorkMessagesNoFrame, kPlayerWorkMessagesNoFrame);
    return;
  }
  if (TBasePlayer* figure = PlayerOrFigure(f.Id)) {
    figure->FishingFlag = 1;
    figure->FishState = f.State;
  }
}

// Player ids to the end; a cut last id is no id.
struct TIdList {
  std::vector<int32_t> Ids;
  // The cursor counts from 1, so an id fits while its last byte, cursor + 3, is not past the size.
  // With the cursor at 2 in a message of 10 bytes, ids are read at 2 and 6 and the lone byte at 10
  // is left.
  void Read(TMessageView& m) {
    while (m.cursor() + 4 <= m.size() + 1) Ids.push_back(m.ReadLong());
  }
};

void RevGatheringStopped(const TMessageContext&, const TIdList& f) {
  for (const int32_t id : f.Ids) {
    TBasePlayer* figure = PlayerOrFigure(id);
    if (!figure) continue;
    figure->AutoGather = 0;
    // The player's Work has its own gathering state, which must fall together with AutoGather;
    // otherwise it would still say that a gathering runs.
    if (figure == g_Player) {
      g_Player->Work.GatherKind = 0;
      g_Player->Work.Gathering = false;
    }
  }
}

void RevGatheringFigures(const TMessageContext&, const TIdList& f) {
  for (const int32_t id : f.Ids) {
    // The player's own id may stand in the list, but this message marks other figures only.
    if (PlayerWorkMessagesIsOwnId(id)) continue;
    if (TBasePlayer* figure = PlayerOrFigure(id)) figure->AutoGather = 1;
  }
}

// --- 23/54: scene lights at map points -------------------------------------------------------

// Pairs of x and y to the end; a cut last pair is no pair.
struct TLightPoints {
  std::vector<std::pair<uint16_t, uint16_t>> Points;
  void Read(TMessageView& m) {
    while (m.cursor() + 4 <= m.size() + 1) {
      // Read into a variable of its own because C++ does not fix the order in which call arguments
      // are evaluated; two reads inside one call could swap x and y.
      const uint16_t x = m.ReadWord();
      Points.emplace_back(x, m.ReadWord());
    }
  }
};

}  // namespace

void ConfirmFightItem(bool yes) {
  if (!g_Player) return;
  TPlayerWork& work = g_Player->Work;
  if (!yes) {
    work.FightItemSlot = 0;
    return;
  }
  // The slot is not cleared after a yes: the message passes 0, and the builder of this major takes
  // the slot from Work when it writes the request. Clearing it before then would make the builder
  // refuse.
  if (work.FightItemSlot >= 1 && work.FightItemSlot <= kPlayerWorkMessagesBagThings && FConnect)
    FConnect->SedMessage(kFightItemMajor, 0, 0);
}

void ConfirmStallPurchase(bool yes) {
  if (!g_Player) return;
  TPlayerWork& work = g_Player->Work;
  // The slot travels as an argument of the request, so unlike the fight item's it can be forgotten
  // right after. That happens on a no as well, so a later yes cannot pick up an old slot.
  if (yes && work.StallBuySlot <= kPlayerWorkMessagesBagThings && FConnect)
    FConnect->SedMessage(kItemMajor, kStallBuyRequest, work.StallBuySlot);
  work.StallBuySlot = 0;
}

void ConfirmStallPet(bool yes) {
  if (!g_Player) return;
  TPlayerWork& work = g_Player->Work;
  // A slot outside 1..50 sends nothing but is still forgotten below.
  if (yes && work.StallPetSlot >= 1 && work.StallPetSlot <= kPlayerWorkMessagesBagThings &&
      FConnect)
    FConnect->SedMessage(kItemMajor, kStallPetRequest, work.StallPetSlot);
  work.StallPetSlot = 0;
}

void InstallPlayerWorkMessages(TFConnect& connect) {
  connect.RegisterHandler(kItemMajor, 39,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            // g_Player is looked up when the message comes, not at registration,
                            // so the handlers can be installed before there is a player.
                            if (g_Player) g_Player->StartAutoWalk();
                          }));
  connect.RegisterHandler(kItemMajor, 40, Decoded<TRecovered>(RevRecovered));
  connect.RegisterHandler(kItemMajor, 41,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (g_Player) g_Player->BusyLightOn = f.Value != 0 ? 1 : 0;
                          }));
  connect.RegisterHandler(kItemMajor, 42,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            if (g_Player) g_Player->FoldOldItemIds();
                          }));
  connect.RegisterHandler(kItemMajor, 54,
                          Decoded<TLightPoints>([](const TMessageContext&, const TLightPoints& f) {
                            for (const auto& [x, y] : f.Points) AddSceneLightPair(x, y);
                          }));
  connect.RegisterHandler(kItemMajor, 53,
                          Decoded<TLookNumber>([](const TMessageContext&, const TLookNumber& f) {
                            // 23/53 and 23/103 share one layout and one handler; they differ in
                            // the group of the look pattern they write, 1 here and 5 for the
                            // other.
                            RevLookNumber(f, 1);
                          }));
  connect.RegisterHandler(kItemMajor, 103,
                          Decoded<TLookNumber>([](const TMessageContext&, const TLookNumber& f) {
                            RevLookNumber(f, 5);
                          }));
  connect.RegisterHandler(kItemMajor, 55, Decoded<TSequence>(RevSequence));
  // The refusal comes with a result byte 1, or with none at all.
  connect.RegisterHandler(kItemMajor, 56, [](const TMessageContext&, TMessageView& m) {
    // Registered without Decoded because the result byte may be absent: the size is tested first,
    // so byte 2 is read only when the message has it. A result other than 1 shows nothing.
    if (m.size() >= 2 && m.Byte(2) != 1) return;
    SystemNotice("無法再對此寵物使用昇華丹"_b5, uint32_t{2000});
  });
  connect.RegisterHandler(kItemMajor, 66, Decoded<TPetStatus>(RevPetStatus));
  connect.RegisterHandler(kItemMajor, 122, Decoded<TLongField>(RevFishingEnded));
  connect.RegisterHandler(kItemMajor, 123, Decoded<TFishing>(RevFishingStarted));
  connect.RegisterHandler(kItemMajor, 137, Decoded<TIdList>(RevGatheringStopped));
  connect.RegisterHandler(kItemMajor, 138, Decoded<TIdList>(RevGatheringFigures));
  connect.RegisterHandler(kMoneyMajor, 5,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            // The answer is not looked at: an amount that is negative or would
                            // pass the cap leaves the counter as it was. At 1,999,999,000 an added
                            // 2,000 is refused whole, not cut to fit.
                            if (g_Player) g_Player->Work.AddSaleCounter(f.Value);
                          }));
  connect.RegisterHandler(kMoneyMajor, 6,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            // Refused in the same way when the counter would fall below zero: 500
                            // less 600 stays 500.
                            if (g_Player) g_Player->Work.SubSaleCounter(f.Value);
                          }));
  connect.RegisterHandler(kMoneyMajor, 7,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (f.Value == 1) SystemNotice("擺攤交易失敗"_b5, uint32_t{1500});
                          }));
  connect.RegisterHandler(kDutyMajor, 1,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            // The duty window reads the player's value every frame.
                            if (g_Player)
                              g_Player->Work.ArmyDutyExp = static_cast<uint32_t>(f.Value);
                          }));
  connect.RegisterHandler(kOrganMajor, 53,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            // The flag tells WorkEnded which of the two works to clear: false for
                            // a work skill, true for a making.
                            WorkEnded(context, false);
                          }));
  connect.RegisterHandler(kOrganMajor, 56,
                          Decoded<TNoFields>([](const TMessageContext& context, const TNoFields&) {
                            WorkEnded(context, true);
                          }));
  connect.RegisterHandler(kMarriageMajor, 13, Decoded<TPlace>(RevPlace));
  connect.RegisterHandler(kMarriageMajor, 14,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            SetHold(f.Value, 1);
                          }));
  connect.RegisterHandler(kMarriageMajor, 15,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            SetHold(f.Value, 0);
                          }));
  connect.RegisterHandler(
      kCareerMajor, 1,
      Decoded<TCareerChoiceField>([](const TMessageContext&, const TCareerChoiceField& f) {
        if (g_Player) g_Player->OpenClassChange(f.Mode);
      }));

  // The requests sent by StopWorkSkill and StopMaking carry no fields, so their builder writes
  // nothing and still answers true.
  const auto noFields = [](TMessageWriter&, uint8_t, int32_t) { return true; };
  connect.RegisterBuilder(kOrganMajor, 50, noFields);
  connect.RegisterBuilder(kOrganMajor, 51, noFields);
  // The fight item's bag slot stands where other majors carry a sub-code.
  connect.RegisterMajorBuilder(kFightItemMajor, [](TMessageWriter& m, uint8_t, int32_t) {
    // Read when the request is written, so it is the slot Work holds at that moment. Without a
    // player, or with a slot outside 1..50, the builder answers false and writes nothing.
    const uint8_t slot = g_Player ? g_Player->Work.FightItemSlot : 0;
    if (slot < 1 || slot > kPlayerWorkMessagesBagThings) return false;
    m.Byte(slot);
    return true;
  });
  for (const uint8_t sub : {kStallBuyRequest, kStallPetRequest}) {
    connect.RegisterBuilder(kItemMajor, sub, [](TMessageWriter& m, uint8_t, int32_t variant) {
      // The variant is the last argument given to SedMessage, here the bag slot: slot 7 goes out
      // as the single byte 7. The Confirm functions let no slot above 50 through, so the cast
      // loses nothing.
      m.Byte(static_cast<uint8_t>(variant));
      return true;
    });
  }
}
