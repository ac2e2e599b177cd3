/*
 * Connects the pose, fighting-pet and map-NPC messages to the figures of the scene, and fills the
 * seams through which lower folders act on those figures. Handlers for pets and map NPCs look up
 * their target by id, slot or index and leave an absent one alone, while a pose whose id has no
 * figure in the scene goes to the own player. Requests are built from the player's current state
 * or from the variant the sender passes. The two neighbour tables defined here are shared with the
 * owners that fill them, so calls through them go by way of Ask or Call.
 */
#include "characters/PoseMessages.h"

#include <algorithm>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneMessages.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Game.h"
#include "shell/HandlerNeeds.h"

TPoseNeighbours PoseNeighbours;
TPetNeighbours PetNeighbours;

namespace {

constexpr uint8_t kPoses = 32;
constexpr uint8_t kFightPets = 19;
constexpr uint8_t kPoseMessagesMapNpcMoves = 22;
constexpr uint8_t kPetsAndVehicles = 15;
// A four-byte id and one pose byte, 4 + 1 = 5.
constexpr size_t kPoseRecord = 5;
constexpr uint16_t kLightNpc = 38010;
constexpr uint32_t kMsPerSecond = 1000;

// The pet out in a slot 1..4 of the player; null for any other slot.
TFollowNpc* PoseMessagesPlayerPet(int slot) {
  TFollowNpc* pet = g_Player ? g_Player->Pet(slot) : nullptr;
  // A pet object whose Present is 0 counts as no pet, so callers need to test for null and nothing
  // more.
  return pet && pet->Present != 0 ? pet : nullptr;
}

// The slot is stored as it arrives; the 19/6 handler checks its range before using it as an index.
struct TFallenFields {
  uint8_t Slot = 0;
  bool Fallen = false;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Fallen = m.ReadBool();
  }
};

// Map NPC messages start with the NPC's index.
struct TNpcByte {
  uint16_t Index = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    Value = m.ReadByte();
  }
};
// Where the value is a time it counts seconds; the handlers multiply it by kMsPerSecond in 32
// bits, and the largest, 65535 x 1000 = 65,535,000 ms, still fits.
struct TNpcWord {
  uint16_t Index = 0;
  uint16_t Value = 0;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    Value = m.ReadWord();
  }
};
struct TNpcPoint {
  uint16_t Index = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    X = m.ReadWord();
    Y = m.ReadWord();
  }
};
// The point comes first in the message with the NPC's index inside it, so At must be read before
// the speed byte.
struct TNpcWalk {
  TNpcPoint At;
  uint8_t Speed = 0;
  void Read(TMessageView& m) {
    At.Read(m);
    Speed = m.ReadByte();
  }
};
struct TNpcAction {
  uint16_t Index = 0;
  uint8_t Pose = 0;
  uint8_t Facing = kNoFrame;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    Pose = m.ReadByte();
    Facing = m.ReadByte();
  }
};

// The fighting pet changes while a pet fighter may hold an open command: the command input
// ends first.
void FightHook() {
  // With the seam empty the answer is false, and the command input is left as it is.
  if (IsFighting(g_Player) && Ask(PetNeighbours.ActingFighterIsPet, false))
    Call(PetNeighbours.EndCommandInput);
}

// Whether the NPC's picture set has the pose: the code itself, else the next code of its
// group that the set has, which then stands in for it.
bool NpcHasPose(const THuman& npc, uint8_t& pose) {
  Trole_show* common = RoleShow("001");
  const int32_t picture = npc.BodyLook + 1000;
  // The set is looked up by picture number, the body look plus 1000, so look 206 asks for picture
  // 1206. When no set is found the common one is tried in its place.
  Trole_show* set = FindRoleShowPart(picture, common);
  if (!set) set = common;
  if (!set) return false;
  const uint8_t base = PoseGroup(pose);
  // The search runs from the wanted code to the end of its group and does not go back to earlier
  // codes. For code 10 in a group that starts at 8 with 4 codes, it tries 10 and 11. The max keeps
  // the wanted code itself in the search when the group's count ends before it.
  const int end = std::max<int>(base + ActionDirCount(base), pose + 1);
  for (int code = pose; code < end; ++code) {
    if (set->GetFrameCount(picture, code) > 0) {
      // Written on success alone, so a caller that gets false still has the code it passed.
      pose = static_cast<uint8_t>(code);
      return true;
    }
  }
  return false;
}

void NpcAction(uint16_t index, uint8_t pose, uint8_t facing) {
  TMapNpc* npc = MapNpc(index);
  if (!npc || !NpcHasPose(*npc, pose)) return;
  npc->DoAction(pose, facing, kNoFrame);
  Call(PoseNeighbours.RemoveSceneNpc, static_cast<int>(index));
}

void RevPoses(const TMessageContext&, TMessageView& message) {
  // Cursor positions count from 1, so a record that starts at 6 fills bytes 6 to 10: a size of 10
  // lets it through and a size of 9 ends the loop.
  while (message.size() >= message.cursor() + kPoseRecord - 1) {
    const int32_t id = message.ReadLong();
    const uint8_t code = message.ReadByte();
    TPlayers* figure = g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
    THuman* taker = figure ? static_cast<THuman*>(figure) : g_Player;
    // Both fields have been read by now, so skipping the record still moves the cursor on and the
    // loop comes to an end.
    if (!taker) continue;
    // The code's facing carries over into its own group.
    taker->Frame = code;
    taker->ActionCode = PoseGroup(code);
    taker->DoAction(taker->ActionCode, kNoFrame, kNoFrame);
  }
  // A record cut short ends the list; reading it marks the message short.
  if (message.cursor() <= message.size()) message.ReadBytes(kPoseRecord);
}

// A builder that returns false sends nothing, so a missing player, slot or pet is settled before
// the first field is written. 32/3 and 15/5 have no fields and just agree to be sent.
void InstallPoseRequests(TFConnect& connect) {
  connect.RegisterBuilder(kPoses, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player) return false;
    // Frame holds the full pose code, the same field RevPoses fills; ActionCode there holds the
    // start of the group, from which the facing is gone.
    m.Byte(g_Player->Frame);
    return true;
  });
  connect.RegisterBuilder(kPoses, 3, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kFightPets, 1, [](TMessageWriter& m, uint8_t, int32_t petId) {
    m.Long(petId);
    return true;
  });
  connect.RegisterBuilder(kFightPets, 4, [](TMessageWriter& m, uint8_t, int32_t slot) {
    // The variant has 32 bits and the field has 8, so the range is tested before the cast; 257
    // would otherwise go out as slot 1.
    if (slot < 1 || slot > kPetSlots) return false;
    m.Byte(static_cast<uint8_t>(slot));
    return true;
  });
  connect.RegisterBuilder(kPetsAndVehicles, 5,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // One builder serves 15/11 and 15/12, since both carry the slot byte followed by the pet's id.
  // Without a player the slot is 0, which finds no pet, and nothing is sent.
  const auto riddenPet = [](TMessageWriter& m, uint8_t, int32_t) {
    const uint8_t slot = g_Player ? g_Player->RiddenPetSlot : 0;
    const TFollowNpc* pet = PoseMessagesPlayerPet(slot);
    if (!pet) return false;
    m.Byte(slot).Long(pet->Id);
    return true;
  };
  connect.RegisterBuilder(kPetsAndVehicles, 11, riddenPet);
  connect.RegisterBuilder(kPetsAndVehicles, 12, riddenPet);
}

void InstallFightPetHandlers(TFConnect& connect) {
  connect.RegisterHandler(kFightPets, 1,
                          Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
                            FightHook();
                            if (g_Player) g_Player->SetFightPet(f.Value);
                          }));
  connect.RegisterHandler(kFightPets, 2, [](const TMessageContext&, TMessageView&) {
    FightHook();
    if (g_Player) g_Player->RecallFightPet();
  });
  connect.RegisterHandler(
      kFightPets, 4, Decoded<TLongField>([](const TMessageContext& context, const TLongField& f) {
        if (!Need(context, g_Player, "player")) return;
        TPlayer& player = *g_Player;
        // The id is stored before the slot is looked up. An id that matches no pet of the player
        // therefore changes FightPetId and leaves the fighting and current slots as they were; the
        // follow flags are updated in either case.
        player.FightPetId = f.Value;
        if (const int slot = player.PetSlotById(f.Value); slot != 0) {
          player.FightPetSlot = static_cast<uint8_t>(slot);
          player.CurPetSlot = static_cast<uint8_t>(slot);
          player.CurPetId = static_cast<uint16_t>(f.Value);
        }
        player.UpdateFollowFlags();
      }));
  connect.RegisterHandler(
      kFightPets, 6, Decoded<TFallenFields>([](const TMessageContext&, const TFallenFields& f) {
        // Slots count from 1 and index the array directly, so 0 and numbers past kPetSlots are
        // dropped here.
        if (g_Player && f.Slot >= 1 && f.Slot <= kPetSlots)
          g_Player->SiegeFallenPet[f.Slot] = f.Fallen ? 1 : 0;
      }));
  connect.RegisterHandler(
      kFightPets, 7, Decoded<TLongField>([](const TMessageContext&, const TLongField& f) {
        TPlayers* figure = g_HumManage ? SceneHuman(g_HumManage->IndexOfId(f.Value)) : nullptr;
        if (!figure) return;
        // Looks at the figure's pet in slot 1. The current pet is cleared below even when that pet
        // is absent or already hidden.
        if (TFollowNpc* pet = figure->Pet(1); pet && pet->Shown != 0) pet->Shown = 0;
        figure->CurPetId = 0;
        figure->CurPetSlot = 0;
      }));
}

void InstallMapNpcHandlers(TFConnect& connect) {
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 2,
                          Decoded<TNpcWalk>([](const TMessageContext&, const TNpcWalk& f) {
                            if (TMapNpc* npc = MapNpc(f.At.Index))
                              npc->WalkToByServer(f.At.X, f.At.Y, f.Speed);
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 3,
                          Decoded<TNpcWord>([](const TMessageContext&, const TNpcWord& f) {
                            TMapNpc* npc = MapNpc(f.Index);
                            if (!npc) return;
                            npc->HideForTime(f.Value * kMsPerSecond);
                            // The light starts from the NPC's own point, as the message has no
                            // coordinates. 22/10 hides an NPC in the same way but starts no light.
                            if (npc->Id == kLightNpc)
                              Call(PoseNeighbours.StartNpcLight, npc->PosX, npc->PosY);
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 5,
                          Decoded<TNpcPoint>([](const TMessageContext&, const TNpcPoint& f) {
                            if (TMapNpc* npc = MapNpc(f.Index)) npc->PlaceAt(f.X, f.Y);
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 6,
                          Decoded<TNpcByte>([](const TMessageContext&, const TNpcByte& f) {
                            if (TMapNpc* npc = MapNpc(f.Index)) npc->VisState = f.Value;
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 8,
                          Decoded<TNpcByte>([](const TMessageContext&, const TNpcByte& f) {
                            // 22/8 has no facing byte; kNoFrame takes its place, and otherwise the
                            // path is that of 22/9.
                            NpcAction(f.Index, f.Value, kNoFrame);
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 9,
                          Decoded<TNpcAction>([](const TMessageContext&, const TNpcAction& f) {
                            NpcAction(f.Index, f.Pose, f.Facing);
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 10,
                          Decoded<TNpcWord>([](const TMessageContext&, const TNpcWord& f) {
                            if (TMapNpc* npc = MapNpc(f.Index))
                              npc->HideForTime(f.Value * kMsPerSecond);
                          }));
  connect.RegisterHandler(kPoseMessagesMapNpcMoves, 11,
                          Decoded<TNpcWord>([](const TMessageContext&, const TNpcWord& f) {
                            if (TMapNpc* npc = MapNpc(f.Index))
                              npc->ShowForTime(f.Value * kMsPerSecond);
                          }));
}

}  // namespace

void InstallPoseMessages(TFConnect& connect) {
  InstallPoseRequests(connect);
  // RevPoses takes the raw view instead of a decoded struct, because the message is a list whose
  // length follows from its size.
  connect.RegisterHandler(kPoses, 2, RevPoses);
  InstallFightPetHandlers(connect);
  InstallMapNpcHandlers(connect);
}

void InstallPosesAndPets(TForm1& form) {
  // RevSceneChange plays the arrival pose through this entry, so the pose is left out while the
  // entry is empty.
  SceneNeighbours.DoAction = [](THuman& figure, uint8_t pose, uint8_t direction, uint8_t flag) {
    figure.DoAction(pose, direction, flag);
  };
  FigureNeighbours.IsFightingPet = [](const THuman& pet) {
    // Slot 0 means no fighting pet and is ruled out before the lookup. The test compares
    // addresses, so a pet of another figure does not match.
    return g_Player && g_Player->FightPetSlot != 0 && g_Player->Pet(g_Player->FightPetSlot) == &pet;
  };
  // The click's point is dropped; DblClickSelected takes no coordinates.
  form.InputHooks.DblClickScene = [](int32_t, int32_t) {
    if (g_HumManage) g_HumManage->DblClickSelected();
  };
}
