// The steps of a running event as the event manager runs them: notices, counters and NPC
// switches, talk lines, questions and menus, event fights, NPCs that walk or jump to a node
// of their role, films, turns and the event's music; the answers to its questions; and the
// frame's tick that asks the server for the next step.
#include <algorithm>
#include <cmath>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/RE_CompoundForm.h"
#include "net/DZ_Connect.h"
#include "platform/message_box.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/PlayerLogin.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/ByteStream.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

namespace {

constexpr uint8_t kEventResultsMajor = 20;
constexpr uint8_t kEventResultsNextStep = 6;
constexpr uint8_t kAnswer = 9;
// Stands in for an NPC's Id where the player speaks, both in the call to GetTalkVoiceVariant and
// in its table.
constexpr uint16_t kPlayerSpeaker = 65535;
constexpr uint8_t kFacePose = 8;
// SubKind 3 and 7 tell whose line a talk or question step is. RunMove also insists on 3, as it
// moves NPCs and nothing else.
constexpr uint8_t kNpcSpeaks = 3;
constexpr uint8_t kPlayerSpeaks = 7;
constexpr uint8_t kPortrait = 1;
constexpr uint8_t kTalkSkin = 1;
// The one non-zero movie mode in which Tick carries on; with any other the event stands still.
constexpr uint8_t kHeldMovie = 2;
// 65535 seconds in milliseconds, a little over 18 hours. It equals the longest time RunNpcSwitch
// can set.
constexpr uint32_t kForGoodMs = 65535000;
constexpr uint32_t kAfterFightMs = 2000;
constexpr uint8_t kNoTurnKind = 6;  // NPCs of this table kind never turn to the player

enum : uint8_t {
  kInstant = 0,
  kTalk = 1,
  kFinished = 2,
  kFight = 3,
  kMoveToNode = 4,
  kFilm = 5,
  kQuestion = 6,
  kNpcTurns = 11,
  kPlayerTurns = 14,
  kMusic = 15,
};

// Leaves the step by throwing. Since it never returns, code after a failed check can use the
// pointer or index it has just tested.
[[noreturn]] void Refuse(const std::string& what) {
  throw TStepRefused(what);
}

// Takes the figure's index on the map, not its Id.
TMapNpc& FigureOrRefuse(int index) {
  TMapNpc* npc = MapNpc(index);
  if (npc == nullptr) Refuse("no event NPC " + std::to_string(index));
  return *npc;
}

std::string TalkTextOrRefuse(uint16_t talkId) {
  if (!FTalk || FTalk->IndexOfId(talkId) == 0) Refuse("no talk line " + std::to_string(talkId));
  return FTalk->TextOfId(talkId);
}

// The lenient counterpart of TalkTextOrRefuse: a line missing from a menu becomes an empty text
// and the step goes on.
std::string TalkTextOf(uint16_t talkId) {
  return FTalk && FTalk->IndexOfId(talkId) != 0 ? FTalk->TextOfId(talkId) : std::string();
}

std::string ItemName(uint16_t item) {
  return FItem ? FItem->GetName(item) : std::string();
}

// Direction codes 1..8 name the points ten pixels around a figure, 1 above it and then
// clockwise; any other code names the figure's own point.
TPoint AroundPoint(const THuman& figure, int32_t code) {
  // Indexed by code - 1. Code 3 gives dx 10 and dy 0, so a figure at (100, 200) yields (110, 200),
  // the point to its right; code 8 yields (90, 190), up and to the left.
  static constexpr int kDx[] = {0, 10, 10, 10, 0, -10, -10, -10};
  static constexpr int kDy[] = {-10, -10, 0, 10, 10, 10, 0, -10};
  if (code < 1 || code > 8) return {figure.PosX, figure.PosY};
  // The sum is made in 64 bits and then clamped, so a position near the int32_t limits cannot
  // overflow.
  return {ClampToInt32(int64_t{figure.PosX} + kDx[code - 1]),
          ClampToInt32(int64_t{figure.PosY} + kDy[code - 1])};
}

void TurnTo(THuman& figure, TPoint point) {
  figure.TurnTowards(point.X, point.Y);
}

// Point k (0..10) of a parameter node: x and y as i32 from byte 4 + 8k.
TPoint NodePoint(const std::array<uint8_t, kNpcParamNodeSize>& node, int k) {
  TByteReader in(std::string_view(reinterpret_cast<const char*>(node.data()), node.size()));
  // Point 1 starts at byte 12, with x in bytes 12 to 15 and y in 16 to 19; point 10 starts at byte
  // 84. k is not checked here, so callers keep it within 0 to 10.
  in.Seek(static_cast<size_t>(4 + 8 * k));
  const int32_t x = in.I32();
  const int32_t y = in.I32();
  return {x, y};
}

bool IsGameMaster() {
  return IsGameMasterKind(AccountKindOfId(PlayerLogin().CharacterId));
}

// "BGM" and the value in four digits at least.
std::string MusicName(int32_t value) {
  // Widened before llabs because the smallest int32_t has no positive counterpart in 32 bits. 7
  // gives "BGM0007", -7 gives "BGM-0007" and 12345 gives "BGM12345": the sign goes before the
  // padding and longer values are not cut.
  std::string digits = std::to_string(std::llabs(int64_t{value}));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "BGM" + std::string(value < 0 ? "-" : "") + digits;
}

// The line a talk step shows in the speaker box until the player closes it, which continues
// the event; then its voice.
void ShowTalkLine(const THuman& speaker, const std::string& text, uint16_t talkId,
                  uint8_t variant) {
  TSe_TalkMsgFormPlus* box = Se_TalkMsgFormPlus;
  if (box == nullptr) return;
  box->SetSpeaker(&speaker, kPortrait, kTalkSkin);
  box->ShowMessageThen(
      text, 0,
      [] {
        // The global is read when the box is closed, not when the line is shown, so a manager that
        // has gone by then is not called.
        if (EventManage) EventManage->ClickEventNpc();
      },
      false, false);
  box->PlayTalkVoice(talkId, variant);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Running a step.

void TEventManage::Inter_RunResults() {
  // Runs on a copy, so a call that changes Step cannot alter the step halfway. Each kind then
  // settles how the event goes on. Those done at once set CheckRequested, which makes Tick ask the
  // server for the next step. A talk line waits for its box to close, a fight for AwaitingReply to
  // be cleared, and a question for its answer.
  const TEventStep step = Step;
  EventBusy = 1;
  switch (step.Kind) {
    case kInstant:
      RunInstant(step);
      CheckRequested = 1;
      break;
    case kTalk:
      RunTalk(step);
      break;
    case kFinished:
      CheckRequested = 1;
      ZoneTrigger.Index = LastZone;
      ZoneTrigger.SceneValue = FileNumber;
      break;
    case kFight:
      if (Fight(step.TalkId) == nullptr) Refuse("no event fight " + std::to_string(step.TalkId));
      // The fight is recorded and the wait begun before the message goes out. While AwaitingReply
      // is set, Tick asks for no further step.
      CurrentEventFight = step.TalkId;
      AwaitingReply = 1;
      if (FConnect) FConnect->SedMessage(11, 1, 0);
      break;
    case kMoveToNode:
      RunMove(step);
      // Set although the figure may still be walking: Tick holds the request back until the list
      // of moving NPCs is empty.
      CheckRequested = 1;
      break;
    case kFilm:
      RunFilm(step);
      break;
    case kQuestion:
      RunQuestion(step);
      break;
    case kNpcTurns: {
      TMapNpc& npc = FigureOrRefuse(step.SubKind);
      // The point to face is settled first, so a refusal over the second NPC in option 2 comes
      // before anything is changed. Option 1 faces the player, 2 another NPC, 3 a direction code;
      // any other option removes the scene NPC without turning it.
      TPoint to{npc.PosX, npc.PosY};
      if (step.Option == 1 && g_Player) to = {g_Player->PosX, g_Player->PosY};
      if (step.Option == 2) {
        const TMapNpc& other = FigureOrRefuse(step.Value);
        to = {other.PosX, other.PosY};
      }
      if (step.Option == 3) to = AroundPoint(npc, step.Value);
      RemoveSceneNpc(step.SubKind);
      if (step.Option >= 1 && step.Option <= 3) TurnTo(npc, to);
      CheckRequested = 1;
      break;
    }
    case kPlayerTurns:
      if (step.SubKind == 1) {
        const TMapNpc& npc = FigureOrRefuse(step.Target);
        if (g_Player) TurnTo(*g_Player, {npc.PosX, npc.PosY});
      } else if (step.SubKind == 2 && g_Player) {
        TurnTo(*g_Player, AroundPoint(*g_Player, step.Target));
      }
      CheckRequested = 1;
      break;
    case kMusic:
      // The name has to be in place before PlaySceneMusic runs. SubKind 1 sets the event's own
      // music and 2 gives it up.
      if (step.SubKind == 1) EventMusic = MusicName(step.Value);
      if (step.SubKind == 2) EventMusic.clear();
      if (step.SubKind == 1 || step.SubKind == 2) PlaySceneMusic();
      CheckRequested = 1;
      break;
    default:
      break;
  }
}

// Returning early is harmless to the flow, because the caller sets CheckRequested afterwards in
// either case.
void TEventManage::RunInstant(const TEventStep& step) {
  switch (step.SubKind) {
    case 1:
      SystemNotice(ItemName(step.Target) + std::to_string(step.Value), 1000);
      break;
    case 2: {
      if (!g_Player) return;
      uint8_t& counter = g_Player->MarkCounters[step.Target];
      // A result outside 0 to 255 is dropped, not clamped: 250 plus 10 leaves the counter at 250,
      // and 3 minus 5 leaves it at 3. Options other than 1 and 2 give -1 so that the same test
      // discards them. The 64-bit sum keeps a large Value from wrapping back into range.
      const int64_t next = step.Option == 1   ? int64_t{counter} + step.Value
                           : step.Option == 2 ? int64_t{counter} - step.Value
                                              : -1;
      if (next >= 0 && next <= 255) counter = static_cast<uint8_t>(next);
      break;
    }
    case 3:
      RunNpcSwitch(step);
      break;
    case 8: {
      const std::string name = FNpc ? FNpc->Record(FNpc->IndexOfId(step.Target)).Name : "";
      const bool joins = step.Option == 1;
      if (!joins && step.Option != 2) return;
      // The marker takes 4 of the first 14 bytes and leaves 10 for the name. The ending adds a
      // space and two double-byte characters, 5 bytes, which makes the 19 of the second cut.
      const std::string head = std::string(CutBig5((joins ? "^__^" : "=__=") + name, 14));
      const std::string text = std::string(CutBig5(head + (joins ? " 加入"_b5 : " 離開"_b5), 19));
      platform::ShowPlainMessage(text);
      break;
    }
    default:
      break;
  }
}

void TEventManage::RunNpcSwitch(const TEventStep& step) {
  switch (step.Option) {
    case 1:
      OfferNpcPartner();
      break;
    case 2: {
      // Figure and role are both looked up before the chase is switched on, so a refusal leaves no
      // chaser set.
      TMapNpc& npc = FigureOrRefuse(step.Target);
      const TRole* role = Role(step.Target);
      if (role == nullptr) Refuse("no role " + std::to_string(step.Target));
      ChaseActive = 1;
      Chaser = step.Target;
      npc.PathIndex = 2;
      // The role's Speed counts in halves of the player's speed: 1 is half as fast as the player,
      // 2 just as fast, 3 half as fast again.
      npc.MoveSpeed = (g_Player ? g_Player->MoveSpeed : kDefaultMoveSpeed) * 0.5 * role->Speed;
      break;
    }
    case 3:
    case 4: {
      TMapNpc& npc = FigureOrRefuse(step.Target);
      // Value is in seconds. Clamping comes before the cast, since a negative number would turn
      // into a huge time; the upper limit gives 65535000 ms, which fits in 32 bits.
      const uint32_t ms = static_cast<uint32_t>(std::clamp<int32_t>(step.Value, 0, 65535)) * 1000;
      if (step.Option == 3) {
        npc.HideForTime(ms);
      } else {
        npc.ShowForTime(ms);
      }
      break;
    }
    case 5:
      Call(EventNeighbours.SetMapNpcState, step.Target, static_cast<uint8_t>(step.Value & 0xFF));
      break;
    default:
      break;
  }
}

// Holds an NPC for the talk. The slot keeps the frame it had before StopWalk. When TakeNpcSlot
// gives 0 the NPC is neither marked nor stopped.
void TEventManage::SlotFacingNpc(uint16_t index, TMapNpc& npc) {
  const int slot = TakeNpcSlot(index);
  if (slot == 0) return;
  NpcSlots[static_cast<size_t>(slot)] = TNpcSlot{index, npc.Frame};
  npc.InEvent = 1;
  npc.StopWalk();
}

void TEventManage::RunTalk(const TEventStep& step) {
  // The text and the figures are looked up before any talk state is changed, so a refused step
  // leaves the previous talk as it was.
  const std::string text = TalkTextOrRefuse(step.TalkId);
  TMapNpc* speaker = nullptr;
  // Starts as the player's own place, which is what remains when the step names nothing to look
  // at.
  TPoint face{g_Player ? g_Player->PosX : 0, g_Player ? g_Player->PosY : 0};
  if (step.SubKind == kNpcSpeaks) {
    if (step.Target == 0) Refuse("a talk line without its NPC");
    speaker = &FigureOrRefuse(step.Target);
    face = {speaker->PosX, speaker->PosY};
  } else if (step.SubKind == kPlayerSpeaks && g_Player) {
    if (step.Option == 1) {
      if (const TMapNpc* trigger = MapNpc(NpcTrigger.Index)) face = {trigger->PosX, trigger->PosY};
    } else if (step.Option == 2) {
      const TMapNpc& other = FigureOrRefuse(step.Target);
      face = {other.PosX, other.PosY};
    } else if (step.Option == 3) {
      face = AroundPoint(*g_Player, step.Target);
    }
  }
  // Tick must not ask for the next step while the line is on screen; closing the box is what
  // continues the event.
  CheckRequested = 0;
  TalkText.clear();
  PlayerTalkText.clear();
  SpeakingNpc = 0;
  FacePoint = face;
  FaceNpc = 0;
  if (speaker != nullptr) {
    SpeakingNpc = step.Target;
    const uint8_t idle = speaker->IdlePoseGroup();
    // An NPC turns if the step asks for it and its idle pose group is 0 or already the facing
    // pose. One with another idle pose keeps it and takes no slot.
    FaceNpc = step.Option == 1 && (idle == 0 || idle == kFacePose) ? 1 : 0;
    if (FaceNpc != 0) SlotFacingNpc(step.Target, *speaker);
  }
  // FaceTalkPosition reads FacePoint and SpeakingNpc, so both must be set by now. A player who is
  // gathering automatically is left in peace, and then the NPC does not turn either.
  if (g_Player && g_Player->AutoGather == 0) FaceTalkPosition(FaceNpc != 0);
  if (speaker != nullptr) {
    TalkText = text;
    // The voice is chosen by the NPC's Id, while the step names it by its index on the map.
    ShowTalkLine(*speaker, text, step.TalkId,
                 GetTalkVoiceVariant(FileNumber, static_cast<uint16_t>(speaker->Id), StepState,
                                     step.TalkStep));
  } else if (step.SubKind == kPlayerSpeaks && g_Player) {
    PlayerTalkText = text;
    ShowTalkLine(*g_Player, text, step.TalkId,
                 GetTalkVoiceVariant(FileNumber, kPlayerSpeaker, StepState, step.TalkStep));
  }
}

void TEventManage::RunMove(const TEventStep& step) {
  if (step.SubKind != kNpcSpeaks) return;
  const TRole* role = Role(step.Target);
  if (role == nullptr) Refuse("no role " + std::to_string(step.Target));
  if (step.Value < 1 || step.Value > kMaxNpcParamNodes)
    Refuse("no parameter node " + std::to_string(step.Value));
  // Nodes are counted from 1, and the test above keeps the index in range. A zero in byte 1 marks
  // a node that is not in use.
  const auto& node = role->Nodes[static_cast<size_t>(step.Value)];
  // The arrival point's index lies in the node too: one beyond its ten points never comes.
  if (node[1] == 0 || node[3] > 10)
    Refuse("parameter node not in use " + std::to_string(step.Value));
  TMapNpc& npc = FigureOrRefuse(step.Target);
  const bool walks = step.Option == 1 || step.Option == 3;
  if (!walks && step.Option != 2) return;
  // Tested before the figure is touched, so AddMovingNpc below cannot fail and leave a figure
  // moved but unlisted.
  if (MovingCount >= kMovingNpcs) Refuse("an eleventh moving NPC");
  // Point 1 is the first goal. ScriptedWalk takes the figure on from there when the node has more
  // points.
  const TPoint to = NodePoint(node, 1);
  if (walks) {
    npc.TargetX = to.X;
    npc.TargetY = to.Y;
    TurnTo(npc, to);
    npc.Arrived = 0;
    MovingActive = 1;
    AddMovingNpc(step.Target, role->Speed, step.Option, step.Value);
    // One and a quarter times the default speed for the scripted walk; Tick sets the role's own
    // speed on arrival.
    npc.MoveSpeed = (10.0 / 8) * kDefaultMoveSpeed;
    npc.ResumeWalk();
    npc.UnblockCell();
  } else {
    // The old cell must be freed before the position changes and the new one blocked after it, or
    // the wrong cell would be released. The targets are set to the same point so that the figure
    // counts as standing still.
    npc.UnblockCell();
    npc.PosX = npc.TargetX = to.X;
    npc.PosY = npc.TargetY = to.Y;
    npc.ScreenX = ClampToInt32(int64_t{to.X} - (Map ? Map->ViewX : 0));
    npc.ScreenY = ClampToInt32(int64_t{to.Y} - (Map ? Map->ViewY : 0));
    MovingActive = 1;
    // A jump is listed too, because Tick decides arrival by the node's last point. When byte 3 of
    // the node is 1, the figure is already there and the entry goes at the next check.
    AddMovingNpc(step.Target, role->Speed, step.Option, step.Value);
    npc.BlockCell();
  }
}

void TEventManage::RunFilm(const TEventStep& step) {
  if (IsGameMaster()) return;
  StopCenterEffect();
  UpdateAmbientSounds(-1, -1);
  StopMusic();
  // Options 1 and 3 give movie mode 1, 2 and 4 give mode 4, and any other option gives 0, which
  // leaves MovieMode unchanged.
  const uint8_t mode = step.Option == 1 || step.Option == 3   ? 1
                       : step.Option == 2 || step.Option == 4 ? 4
                                                              : 0;
  const bool played = Ask(EventNeighbours.PlayFilm, false, step.Value);
  // With a mode set, the request is made at once but held by Tick for as long as MovieMode keeps
  // the event waiting. A film that did not play must not hold the event, so it sets the request as
  // well.
  if (mode != 0 || !played) CheckRequested = 1;
  if (played && mode != 0 && FCtrl) FCtrl->MovieMode = mode;
}

void TEventManage::RunQuestion(const TEventStep& step) {
  const TSurface* menu = Surface(step.TalkId);
  if (menu == nullptr) Refuse("no menu " + std::to_string(step.TalkId));
  TMapNpc* npc = nullptr;
  // An NPC's question needs its figure, which is dereferenced further down. A plain menu may do
  // without one, and Target 0 then means none.
  if (step.SubKind == kNpcSpeaks || (menu->MenuKind == 0 && step.Target != 0))
    npc = &FigureOrRefuse(step.Target);

  // QuestionOpen holds Tick back until SendAnswer clears it. With option 0 the request is already
  // pending and goes out after the answer; with option 1 none is pending, so the answer alone does
  // not make Tick ask.
  if (step.Option == 0) {
    CheckRequested = 1;
    QuestionOpen = 1;
  } else if (step.Option == 1) {
    CheckRequested = 0;
    QuestionOpen = 1;
  }
  FaceNpc = 0;
  if (step.SubKind == kNpcSpeaks) {
    const uint8_t idle = npc->IdlePoseGroup();
    // The same rule on idle poses as in RunTalk, but without an option to ask for the turn.
    FaceNpc = idle == 0 || idle == kFacePose ? 1 : 0;
    SpeakingNpc = step.Target;
    FacePoint = {npc->PosX, npc->PosY};
    if (FaceNpc != 0) SlotFacingNpc(step.Target, *npc);
  } else if (step.SubKind == kPlayerSpeaks) {
    // The player faces the NPC that triggered the event. FaceNpc stays 0, so that NPC does not
    // turn in reply.
    if (const TMapNpc* trigger = MapNpc(NpcTrigger.Index)) {
      FacePoint = {trigger->PosX, trigger->PosY};
      SpeakingNpc = NpcTrigger.Index;
    }
  }
  // Facing is left out in a home scene when no NPC is speaking. SpeakingNpc is not cleared in this
  // method, so an earlier step's value counts here.
  if (!(SpeakingNpc == 0 && IsHomeScene(MapPlayer.SceneId()))) FaceTalkPosition(FaceNpc != 0);

  CurrentMenu = step.TalkId;
  // The shop mode is set before the loop below hands items to the shop.
  if (menu->MenuKind == 1) Call(EventNeighbours.SetShopMode, uint8_t{1});
  if (menu->MenuKind == 3) Call(EventNeighbours.SetShopMode, uint8_t{2});
  const bool shop = menu->MenuKind == 1 || menu->MenuKind == 3;
  std::string heading;
  std::string list;
  int choices = 0;
  int lines = 0;
  // Entries count from 1 and may have gaps. Type 1 adds to the heading, 2 counts a choice and 3 is
  // a line of the list or, in a shop menu, an item for sale.
  for (int k = 1; k <= TSurface::kMaxEntries; ++k) {
    const TSurfaceEntry& entry = menu->Entries[static_cast<size_t>(k)];
    if (!entry.Present) continue;
    const auto price =
        Ask(EventNeighbours.ItemPrice, std::pair<int32_t, uint8_t>{0, 0}, entry.Value);
    if (entry.Type == 1) {
      if (entry.Option == 1) heading += TalkTextOf(entry.Value);
      if (entry.Option == 2) heading += ItemName(entry.Value) + " $" + std::to_string(price.first);
    } else if (entry.Type == 2) {
      ++choices;
    } else if (entry.Type == 3) {
      std::string line;
      bool made = false;
      if (entry.Option == 1) {
        line = TalkTextOf(entry.Value);
        made = true;
      } else if (entry.Option == 2 && menu->MenuKind == 0) {
        // Name and " $" are cut to 16 together, then both prices follow: a pair of 120 and 60
        // reads "$120", six spaces, "$60".
        line = std::string(CutBig5(ItemName(entry.Value) + " $", 16)) +
               std::to_string(price.first) + "      $" + std::to_string(price.second);
        made = true;
      } else if (entry.Option == 2 && shop) {
        Call(EventNeighbours.AddShopItem, entry.Value);
      }
      // Items passed to the shop window make no list line, so they must not be counted in `lines`.
      if (made) {
        list += line + "\r";
        ++lines;
      }
    }
  }
  if (shop) {
    Call(EventNeighbours.ShowShopWindow);
    return;
  }
  if (menu->MenuKind != 0) return;
  TSe_TalkMsgFormPlus* box = Se_TalkMsgFormPlus;
  if (box == nullptr) return;
  // Without a figure the player is given as the speaker, with 0 in place of the portrait setting.
  if (npc != nullptr) {
    box->SetSpeaker(npc, kPortrait, kTalkSkin);
  } else {
    box->SetSpeaker(g_Player, 0, kTalkSkin);
  }
  const auto ok = [] {
    if (EventManage) EventManage->AnswerOk();
  };
  const auto cancel = [] {
    if (EventManage) EventManage->AnswerCancel();
  };
  const auto close = [] {
    if (EventManage) EventManage->AnswerClose();
  };
  // No list lines means a plain question: exactly two choices get OK and Cancel, any other number
  // gets a close button as well. With lines, the player picks a row or closes the list.
  if (lines == 0) {
    if (choices == 2) {
      box->ShowQuestion(heading, false, false, ok, cancel);
    } else {
      box->ShowQuestionWithClose(heading, false, false, ok, cancel, close);
    }
  } else {
    if (!list.empty()) list.pop_back();  // the list widget takes lines joined, not ended
    box->ShowSelectList(
        heading, list, false, false,
        [](int row) {
          if (EventManage) EventManage->AnswerChoice(row);
        },
        close);
  }
  // The voice follows entry 1 whatever its type, with variant 0.
  box->PlayTalkVoice(menu->Entries[1].Value, 0);
}

// Poses the player and the pets towards FacePoint and, if asked, the speaking NPC towards the
// player. RunTalk and RunQuestion set FacePoint and SpeakingNpc before they call it.
void TEventManage::FaceTalkPosition(bool faceNpc) {
  if (g_Player) {
    g_Player->SetPose(kFacePose);
    TurnTo(*g_Player, FacePoint);
    Call(EventNeighbours.DoAction, static_cast<THuman&>(*g_Player), kFacePose, uint8_t{255},
         uint8_t{255});
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      TFollowNpc* pet = g_Player->Pet(slot);
      if (pet == nullptr) continue;
      pet->SetPose(kFacePose);
      TurnTo(*pet, FacePoint);
    }
  }
  if (!faceNpc || SpeakingNpc == 0) return;
  TMapNpc* npc = MapNpc(SpeakingNpc);
  // The kind is looked up by the NPC's Id, not by its map index. An NPC of the kind that never
  // turns keeps its pose too.
  if (npc == nullptr || (FNpc && FNpc->GetKind(static_cast<uint16_t>(npc->Id)) == kNoTurnKind))
    return;
  npc->SetPose(kFacePose);
  if (g_Player) TurnTo(*npc, {g_Player->PosX, g_Player->PosY});
}

bool TEventManage::AddMovingNpc(uint16_t npc, uint8_t speed, uint8_t option, int32_t node) {
  if (MovingCount >= kMovingNpcs) return false;
  // The count is raised first, so entries start at 1 and slot 0 stays unused. In the braces the
  // node comes before the option, the reverse of the parameters. The final 1 is the point the
  // figure is now heading for.
  MovingNpcs[++MovingCount] = TMovingNpc{npc, speed, node, option, 1};
  return true;
}

// Leads a listed figure from point to point. True means the event's script has charge of it, even
// if nothing changed in this call; false means it is not listed or its role or node cannot be
// used. With byte 3 of the node at 3, the figure goes to points 1, 2 and 3 and then stands until
// Tick takes it off the list.
bool TEventManage::ScriptedWalk(TMapNpc& npc) {
  if (MovingActive == 0) return false;
  for (int i = 1; i <= MovingCount && i <= kMovingNpcs; ++i) {
    TMovingNpc& entry = MovingNpcs[static_cast<size_t>(i)];
    // The list holds map indices, so each is resolved and compared by address with the figure
    // passed in.
    if (MapNpc(entry.Npc) != &npc) continue;
    const TRole* role = Role(entry.Npc);
    if (role == nullptr || entry.Node < 1 || entry.Node > kMaxNpcParamNodes) return false;
    // Still on the way to the present point, so the next one must wait.
    if (npc.PosX != npc.TargetX || npc.PosY != npc.TargetY) return true;
    const auto& node = role->Nodes[static_cast<size_t>(entry.Node)];
    if (entry.Step >= std::min<int>(node[3], 10)) return true;
    ++entry.Step;
    const TPoint to = NodePoint(node, entry.Step);
    npc.TargetX = to.X;
    npc.TargetY = to.Y;
    TurnTo(npc, to);
    npc.Arrived = 0;
    return true;
  }
  return false;
}

std::optional<TPoint> TEventManage::EventFigurePoint() const {
  const TMapNpc* npc = CurrentEventNpc > 0 ? MapNpc(CurrentEventNpc) : nullptr;
  if (npc == nullptr) return std::nullopt;
  // Half the figure's height above its screen point: a ScreenY of 300 and a height of 80 give 260.
  return TPoint{npc->ScreenX, npc->ScreenY - npc->FigureHeight / 2};
}

// ---------------------------------------------------------------------------------------
// The tick.

void TEventManage::Tick() {
  // A delay of 0 means that none is pending, so clearing it makes the request go out once. This
  // stands before the film test, so a film does not hold back a request already timed.
  if (DelayedRequestMs != 0 && IsMsElapsed(DelayedRequestMs, DelayedRequestStart)) {
    DelayedRequestMs = 0;
    SendRequest(kEventResultsNextStep);
  }
  if (FCtrl && FCtrl->MovieMode != 0 && FCtrl->MovieMode != kHeldMovie) return;
  TimedEventStep();
  if (TimedActive != 0) return;
  if (CheckRequested != 0 && MovingActive != 0) {
    // Closes up the list in place. If the second of three entries has arrived, the third moves to
    // slot 2 and the count becomes 2. `kept` never runs ahead of `i`, so no unread entry is
    // overwritten.
    int kept = 0;
    for (int i = 1; i <= MovingCount; ++i) {
      const TMovingNpc entry = MovingNpcs[static_cast<size_t>(i)];
      TMapNpc* npc = MapNpc(entry.Npc);
      const TRole* role = Role(entry.Npc);
      // A figure that left with its scene never arrives: it does not hold the event.
      bool arrived =
          npc == nullptr || role == nullptr || entry.Node < 1 || entry.Node > kMaxNpcParamNodes;
      if (!arrived) {
        const auto& node = role->Nodes[static_cast<size_t>(entry.Node)];
        // Arrival is judged by the node's last point, not by the point the figure is heading for,
        // so a stop on the way does not count.
        const TPoint at = NodePoint(node, std::min<int>(node[3], 10));
        arrived = npc->PosX == at.X && npc->PosY == at.Y;
        if (arrived) {
          // The role's Speed counts in eighths here: 8 gives the default speed, 4 half of it.
          npc->MoveSpeed = (entry.Speed / 8.0) * kDefaultMoveSpeed;
          if (entry.Option == 3) npc->HideForTime(kForGoodMs);
        }
      }
      if (!arrived) MovingNpcs[static_cast<size_t>(++kept)] = entry;
    }
    MovingCount = static_cast<uint8_t>(kept);
    if (kept == 0) {
      MovingNpcs.fill(TMovingNpc{});
      MovingActive = 0;
    } else {
      // One figure still on its way is enough to hold the next step; CheckRequested stays set and
      // is looked at again in the next tick.
      return;
    }
  }
  // A fight under way or an open question holds the request without dropping it.
  if (CheckRequested == 0 || AwaitingReply != 0 || QuestionOpen != 0) return;
  if (Ask(EventNeighbours.StarMapBusy, false)) return;
  // Cleared before sending, so that a step leads to one request and not to one in every frame.
  CheckRequested = 0;
  // The first request after a fight is put off by two seconds. The mark is cleared at once, and
  // the block at the top of Tick sends the request when the time is up.
  if (g_Player && g_Player->AfterFightDelay != 0) {
    g_Player->AfterFightDelay = 0;
    DelayedRequestMs = kAfterFightMs;
    DelayedRequestStart = platform::GetClock().Now();
  } else {
    SendRequest(kEventResultsNextStep);
  }
}

// ---------------------------------------------------------------------------------------
// Answers.

namespace {

// SedMessage is not given the code, so AnswerCode must hold it during the call and goes back to 0
// afterwards. Clearing QuestionOpen lets Tick send a request that is still pending.
void SendAnswer(TEventManage& manage, uint8_t code) {
  manage.AnswerCode = code;
  if (FConnect) FConnect->SedMessage(kEventResultsMajor, kAnswer, 0);
  manage.QuestionOpen = 0;
  manage.AnswerCode = 0;
}

}  // namespace

void TEventManage::AnswerOk() {
  SendAnswer(*this, 20);
}

void TEventManage::AnswerCancel() {
  SendAnswer(*this, 21);
}

void TEventManage::AnswerClose() {
  SendAnswer(*this, 40);
}

void TEventManage::AnswerChoice(int line) {
  // "3" and the line's number read as a number: a menu holds at most ten list lines.
  if (line < 0 || line > 9) return;
  // The first row sends 30 and the tenth 39, which stays clear of the 40 that AnswerClose sends. A
  // row outside the range sends nothing and leaves the question open.
  SendAnswer(*this, static_cast<uint8_t>(30 + line));
}

// Returns the variant of the row that matches all four values, or 0 when none does. File 12172
// with the player speaking in state 11 at talk step 3 gives 2; the same at talk step 4 gives 0.
uint8_t TEventManage::GetTalkVoiceVariant(uint16_t fileNumber, uint16_t speaker, int32_t state,
                                          uint8_t talkStep) {
  struct TVariant {
    uint16_t File;
    uint16_t Speaker;
    int32_t State;
    uint8_t TalkStep;
    uint8_t Variant;
  };
  static constexpr uint16_t P = kPlayerSpeaker;
  static constexpr TVariant kVariants[] = {
      {12002, 14029, 1, 1, 2},  {12055, 14162, 1, 6, 2},  {12159, 14603, 5, 1, 1},
      {12159, 14603, 18, 1, 2}, {12159, 14603, 20, 1, 2}, {12168, 17367, 8, 4, 2},
      {12172, 14081, 0, 1, 2},  {12172, 14081, 1, 1, 2},  {12172, P, 11, 3, 2},
      {12172, P, 15, 2, 2},     {12212, P, 1, 1, 1},      {12265, 14547, 8, 2, 2},
      {12265, 14548, 0, 3, 2},  {12265, 14548, 0, 4, 1},  {12265, 14548, 13, 3, 1},
      {12265, 14548, 16, 4, 1}, {12273, 14511, 4, 3, 1},  {12284, 14552, 0, 2, 1},
      {12454, 14081, 0, 7, 1},  {12454, 14081, 4, 8, 1},  {12508, P, 0, 9, 1},
      {12508, P, 9, 10, 1},     {60001, 14162, 0, 1, 1},  {60001, 14162, 4, 3, 1},
      {60001, 14162, 10, 1, 1}, {60001, 14162, 23, 1, 2}, {60001, 14162, 24, 1, 2},
  };
  // The first match ends the search, so a new row with the same four keys as an earlier one would
  // have no effect.
  for (const TVariant& v : kVariants) {
    if (v.File == fileNumber && v.Speaker == speaker && v.State == state && v.TalkStep == talkStep)
      return v.Variant;
  }
  return 0;
}
