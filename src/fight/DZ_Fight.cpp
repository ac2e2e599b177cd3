/*
 * Runs the client's side of a battle, from the records that open it to the fade back to the map.
 * StartFight makes the ground and the field, and PlaceRecord turns each record into a fighter that
 * holds a slot and a cell. While the player's InFight state says he fights or watches,
 * BattleBookkeeping advances the field on its frame step. Leaving clears that state first, then
 * starts a fade, and LeaveFight frees the field as the fade's step. Code here therefore tests both
 * g_FightField and InFight, since the field outlives the state during the fade.
 */
#include "fight/DZ_Fight.h"

#include <algorithm>
#include <optional>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_Light.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_SkillForm.h"
#include "fight/Se_NPCSkillForm.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "shell/FightState.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/Se_SmallMap.h"

TFightNeighbours FightNeighbours;
TFightManage* g_FightManage = nullptr;
std::unique_ptr<TFightField> g_FightField;

namespace {

// In this memory mode a battle leaves the tile map and the world map as they are instead of hiding
// them.
constexpr uint8_t kShortMemoryMode = 2;
constexpr int32_t kBattleScreenWidth = 800;
constexpr int32_t kBattleScreenHeight = 600;
constexpr uint8_t kMotionFalling = 7;
// Set when the player's own start record is placed; BattleModeReady lets messages go again.
constexpr uint8_t kHoldForFightScreen = 2;
constexpr uint8_t kSeaTravelMode = 2;
// Set when the player leaves the fight; LeaveFight lets messages go again once the map is back.
constexpr uint8_t kHoldForMapScreen = 3;
constexpr uint8_t kLeftFightStep = 3;  // the controller's fight step once the player left

// The state icons of the player's side are not carried into or out of a fight.
void ClearOwnSideIcons() {
  if (!g_FightField) return;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    if (TFightHum* fighter = g_FightField->Fighter(slot)) fighter->ClearStateIcons();
  }
}
constexpr uint8_t kFadeOut = 1;
constexpr uint8_t kFadeIn = 2;
// Figures of this form use poses 0 and 1 for the two sides, where others use 16 and 17.
constexpr uint8_t kFourFrameFigure = 12;
constexpr uint8_t kFightLyingGroup = 26;
// Pose group of a fighter placed with 0 HP and no entry action.
constexpr uint8_t kTrainingItemKind = 28;
constexpr int kTrainingItemPlace = 6;

uint32_t FightNow() {
  return platform::GetClock().GetTickCount();
}

void FightSetCursor(int32_t kind) {
  if (MouseInfo) MouseInfo->SetCursorState(kind);
}

// Compares addresses, not ids, so a fighter copied from the player is not taken for the player
// himself.
bool IsLocalPlayer(const THuman& figure) {
  return g_Player && &figure == static_cast<const THuman*>(g_Player);
}

// The figure of the scene with an id: a player of the scene list.
THuman* SceneFigure(int32_t id) {
  if (!g_HumManage || id == 0) return nullptr;
  return SceneHuman(g_HumManage->IndexOfId(id));
}

// The fade back to the map, with the field freed at its end.
void StartLeaveFade() {
  // A second call while the fade to the map runs changes nothing, so callers need not check for
  // one.
  if (!Form1 || Form1->TransitionKind == kFadeIn) return;
  Form1->StartTransition(kFadeIn);
  // Freeing waits for this step because callers such as LeaveField still run inside the field when
  // they ask for the fade.
  Form1->PendingStep = [] {
    if (g_FightManage) g_FightManage->LeaveFight();
  };
}

}  // namespace

void ZeroLastShown() {
  if (!g_FightField) return;
  g_FightField->LastShownHp.fill(0);
  g_FightField->LastShownSp.fill(0);
}

// Takes 31 bytes in message order: 13 up to Column, 12 for HP and SP with their maxima, 6 for the
// rest. State is left to the caller, since a start message has one per record and a support
// message one for all. A field added here changes the divisors 32 and 31 below.
void TFighterRecord::ReadFromKind(TMessageView& message) {
  Kind = message.ReadByte();
  Id = message.ReadLong();
  SceneIndex = message.ReadWord();
  Owner = message.ReadLong();
  Row = message.ReadByte();
  Column = message.ReadByte();
  Stats.MaxHP = message.ReadLong();
  Stats.MaxSP = message.ReadWord();
  Stats.HP = message.ReadLong();
  Stats.SP = message.ReadWord();
  Stats.Level = message.ReadByte();
  Stats.Element = message.ReadByte();
  Stats.Rebirth = message.ReadByte();
  Stats.Class = message.ReadByte();
  Stats.LookNpcId = message.ReadWord();
}

void TFightStartFields::Read(TMessageView& message) {
  Ground = message.ReadByte();
  EventFight = message.ReadByte();
  // Each record is its state byte plus the 31 of ReadFromKind. Size 67 gives (67 - 3) / 32 = 2
  // records; an incomplete last record is dropped, and the size test keeps the unsigned
  // subtraction from wrapping.
  const size_t count = message.size() >= 3 ? (message.size() - 3) / 32 : 0;
  Records.resize(count);
  for (TFighterRecord& record : Records) {
    record.State = message.ReadByte();
    record.ReadFromKind(message);
  }
}

void TSupportFields::Read(TMessageView& message) {
  const uint8_t state = message.ReadByte();
  // The state is read once, ahead of the records, so each takes 31 bytes: size 64 gives (64 - 2) /
  // 31 = 2.
  const size_t count = message.size() >= 2 ? (message.size() - 2) / 31 : 0;
  Records.resize(count);
  for (TFighterRecord& record : Records) {
    record.State = state;
    record.ReadFromKind(message);
  }
}

// ---------------------------------------------------------------------------------------
// Fighters.

TFightMotionSet::TFightMotionSet(uint8_t slot) {
  Motion.OwnerSlot = slot;
  for (CH_TLight& light : Lights) light.OwnerSlot = slot;
}

TFightHum::TFightHum(int slot)
    : THuman(slot), MotionA(static_cast<uint8_t>(slot)), MotionB(static_cast<uint8_t>(slot)) {
  Slot = static_cast<uint8_t>(slot);
  FightSlot = static_cast<uint8_t>(slot);
  FrameIndex = static_cast<uint8_t>(platform::GetClock().Random(3));
  Rest[0] = Rest[1] = TRest{PoseGroupCode, Speed, Pose, FightMotion};
}

// Rows 1 and 2 stand on the left of the screen and form side 2, rows 3 and 4 on the right form
// side 1. Any other row gives 0, no side.
uint8_t TFightHum::SideOfRow(int row) {
  if (row == 1 || row == 2) return 2;
  if (row == 3 || row == 4) return 1;
  return 0;
}

// Fills a slot's fighter from a figure and the record's numbers. The state is a reference because
// it can be changed here, and PlacePlayerRecord then copies the changed value to the player.
// Without an entry action the fighter must already look as it will stand, which is why 0 HP
// changes its pose at the end.
void TFightHum::SetupFighter(const THuman& source, int row, int column, int32_t owner,
                             bool withEntry, const TFighterStats& stats, uint8_t& state) {
  if (IsLocalPlayer(source)) {
    Call(FightNeighbours.HideSideForms);
    HideSystemNotice();
  }
  // Comes before the place, pose and stats below, so that the fight's own values stand over
  // whatever the figure brought along.
  Assign(source);
  NpcIndex = source.NpcIndex;
  NpcKind = source.NpcKind;
  // A fighter who joins a running round waits. The notice goes to the player's own kind only, not
  // to the others who join.
  if (state == TInFight::kJoinedRunning) {
    Waiting = 1;
    if (source.Kind == kKindPlayer) SystemNotice("請等待回合開始"_b5, int32_t{2000});
  }
  // Must follow the waiting test: a kJoinedNoWait record ends with the same state as
  // kJoinedRunning but with Waiting untouched. Turned round, it would wait as well.
  if (state == TInFight::kJoinedNoWait) state = FightStateByte(TInFight::kJoinedRunning);
  if (Se_EquipForm2) Se_EquipForm2->RefreshPreview();
  PoseGroupCode = 16;
  Row = static_cast<uint8_t>(row);
  Col = static_cast<uint8_t>(column);
  Side = SideOfRow(row);
  const bool fourFrames = source.FigureForm == kFourFrameFigure;
  if (Side == 1) {
    Pose = fourFrames ? 0 : 16;
    if (fourFrames) Animated = 0;
  } else {
    Pose = fourFrames ? 1 : 17;
  }
  Present = 1;
  // The cell has to be entered before its coordinates are used. Screen position, position and
  // target all get the same point, so the fighter has no way left to walk.
  if (g_FightField) {
    g_FightField->PutInCell(*this, row, column);
    if (const TFightField::TCell* cell = g_FightField->Cell(row, column)) {
      ScreenX = PosX = TargetX = cell->X;
      ScreenY = PosY = TargetY = cell->Y;
    }
  }
  OwnerId = owner;
  MaxHP = stats.MaxHP;
  MaxSP = stats.MaxSP;
  HP = stats.HP;
  SP = stats.SP;
  Level = stats.Level;
  Element = stats.Element;
  Rebirth = stats.Rebirth;
  Class = stats.Class;
  LookNpcId = stats.LookNpcId;
  CommandReady = 1;
  // Taken again now that the side's pose is known, and before the 0 HP pose is set, so a fighter
  // placed at 0 HP still has its side's pose as rest pose.
  Rest[0] = Rest[1] = TRest{PoseGroupCode, Speed, Pose, FightMotion};
  VipLevel = source.VipLevel;
  EquipLightLevel = source.EquipLightLevel;
  if (!withEntry && HP == 0) Pose = 26;
}

// ---------------------------------------------------------------------------------------
// The field.

std::string BattleMusicName(uint8_t eventMusic, uint16_t scene) {
  // An event's music number 1 to 3 decides whatever the scene is. With any other number the scene
  // decides: 0 in the arena gives BGM0003, 0 elsewhere BGM0014.
  if (eventMusic == 1) return "Sound\\BGM0014.wav";
  if (eventMusic == 2 || eventMusic == 3) return "Sound\\BGM0003.wav";
  return scene == kArenaScene ? "Sound\\BGM0003.wav" : "Sound\\BGM0014.wav";
}

// Tells how far a frame falls short of a height of 106, or 166 when byteB is 1, doubled when byteA
// is 1. With byteA 1, byteB 0 and a height of 80, 106 - 80 = 26 gives 52. Taller frames, unknown
// heights and bytes above 1 give 0.
int32_t NameHeightOffset(uint8_t byteA, uint8_t byteB, int32_t frameHeight) {
  if (frameHeight <= 0 || byteA > 1 || byteB > 1) return 0;
  const int32_t top = byteB == 0 ? 106 : 166;
  const int32_t value = frameHeight >= top ? 0 : top - frameHeight;
  return byteA == 1 ? 2 * value : value;
}

// Five ids take their look from another NPC, the rest from themselves. PlaceMonster loads the look
// by the result but still searches the owner's pets by the id it was given.
uint16_t MapFightNpcId(uint16_t npcId) {
  switch (npcId) {
    case 37006:
      return 21001;
    case 37010:
      return 37008;
    case 37011:
      return 37009;
    case 37012:
      return 37013;
    case 37014:
      return 37015;
    default:
      return npcId;
  }
}

// Readies an empty field: music, fade, cells, and a fighter and an action player for each slot.
// Fighters exist from the start with Present at 0, so placing one later means filling a slot;
// StartFight places its records after this returns.
TFightField::TFightField(uint8_t eventFightNumber) {
  ZeroLastShown();
  CommandTick = FightNow();
  RoundTick = FightNow();
  if (g_FightManage) g_FightManage->Spectating = 0;
  FightSetCursor(6);
  EndAmbientLoops();
  if (SoundReady != 0) {
    uint8_t eventMusic = 0;
    if (eventFightNumber != 0) {
      // Slot 0 means the event is not known. The music number then stays 0 and the scene picks the
      // music.
      const int slot = Ask(FightNeighbours.EventFightSlot, 0, eventFightNumber);
      if (slot > 0) eventMusic = Ask(FightNeighbours.EventFightMusic, uint8_t{0}, slot);
    }
    Music = BattleMusicName(eventMusic, g_Player ? g_Player->SceneId : 0);
    PlayMusic(Music, false);
  }
  if (Form1) {
    Form1->StartTransition(kFadeOut);
    Form1->PendingStep = [] {
      if (g_FightManage) g_FightManage->BattleModeReady();
    };
  }
  LayoutCells();
  // Slot 0 has a fighter and an action player but stays out of FighterList and of the slot
  // searches, which begin at 1. StartSlotAttack is what plays its action.
  Fighters[0] = std::make_unique<TFightHum>(0);
  for (int slot = 0; slot <= kFightSlots; ++slot) {
    Attacks[static_cast<size_t>(slot)] = std::make_unique<TAttack>(slot);
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    Fighters[static_cast<size_t>(slot)] = std::make_unique<TFightHum>(slot);
    FighterList.push_back(Fighters[static_cast<size_t>(slot)].get());
  }
  if (CachePicDB) {
    WaitMarkPic = CachePicDB->GetPicIndex("E119");
    WaitMarkHeight = CachePicDB->GetPicHeight(WaitMarkPic) / 4;
    ColonPic = CachePicDB->GetPicIndex("SC_F_1");
    // A negative index means the cache does not list the picture yet, so it is loaded and its
    // index asked for again.
    if (ColonPic < 0) {
      CachePicDB->LoadFromMrg("SC_F_1", 0, false, 0);
      ColonPic = CachePicDB->GetPicIndex("SC_F_1");
    }
  }
  AttackTickTime = FightNow();
  InitEndCountdown();
  if (g_FightManage) g_FightManage->SnapshotBeforeFight();
  if (MapFrame && MapFrame->Visible) MapFrame->Hide();
  // Only turns the automatic fight on; the charge is used up when the field is freed.
  if (g_Player && g_Player->AutoFightCharges >= 1) AutoFight = 1;
  if (g_FightManage) {
    g_FightManage->SetTarget(0);
    g_FightManage->SetLastTarget(0);
  }
}

TFightField::~TFightField() {
  if (g_FightManage) Guarded("TFightManage.FightReport", [] { g_FightManage->FightReport(); });
  ZeroLastShown();
  if (RE_BattleMainForm) RE_BattleMainForm->Reset();
  // A fight ending during command input leaves no pet skill list over the map.
  if (Se_NPCSkillForm && Se_NPCSkillForm->Visible) Se_NPCSkillForm->Hide();
  Call(FightNeighbours.HideDeveloperPanels);
  if (Form1) {
    Form1->StillShown = 0;
    Form1->ReleaseStillBuffer();
  }
  // FighterList holds plain pointers to fighters owned by Fighters, so it is emptied before they
  // are freed.
  FighterList.clear();
  for (auto& player : Attacks) player.reset();
  for (auto& fighter : Fighters) fighter.reset();
  // A spectator's state is already 0 when his watch ends: the manager still knows it.
  const bool watched = IsWatching(g_Player) || (g_FightManage && g_FightManage->Spectating != 0);
  // StartFight does not slide the bar in for a spectator, so there is nothing to slide back for
  // him.
  if (!watched) SlideCommandBar(0);
  FightSetCursor(0);
  // One charge pays for one whole fight, and a fight that was only watched costs none.
  if (!watched && AutoFight != 0 && g_Player) g_Player->UseAutoFightCharge();
  // The small map comes back only where the player's map-frame setting shows it (at sea).
  if (MapFrame && g_Player && g_Player->TransportMode == kSeaTravelMode) MapFrame->Show();
  if (FCtrl) FCtrl->BattleScreen = 0;
}

// Each column lies 63 lower than the one before and 25 further out from the middle. Row 1, column
// 1 is at 210 - 25 = 185, 266 + 63 = 329; row 4, column 4 is at 610 + 100 = 710, 266 + 252 = 518.
// Rows count from 1, so the first entry of kRowX is not used.
void TFightField::LayoutCells() {
  static constexpr std::array<int32_t, 5> kRowX = {0, 210, 280, 540, 610};
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 4; ++column) {
      TCell& cell = Cells[static_cast<size_t>(CellIndex(row, column))];
      const int32_t step = 25 * column;
      cell.X = row <= 2 ? kRowX[static_cast<size_t>(row)] - step
                        : kRowX[static_cast<size_t>(row)] + step;
      cell.Y = 266 + 63 * column;
    }
  }
}

TFightField::TCell* TFightField::Cell(int row, int column) {
  if (!IsFightPlace(row) || !IsFightPlace(column)) return nullptr;
  return &Cells[static_cast<size_t>(CellIndex(row, column))];
}

// OccupantId, not Slot, decides whether a cell is taken. A place off the grid and an empty cell
// both give 0.
int TFightField::SlotAt(int row, int column) const {
  if (!IsFightPlace(row) || !IsFightPlace(column)) return 0;
  const TCell& cell = Cells[static_cast<size_t>(CellIndex(row, column))];
  return cell.OccupantId != 0 ? cell.Slot : 0;
}

TFightHum* TFightField::FighterAt(int row, int column) const {
  return Fighter(SlotAt(row, column));
}

int TFightField::FindFreeSlot() const {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* fighter = Fighter(slot);
    if (fighter && fighter->Present == 0) return slot;
  }
  return 0;
}

// Picks a slot and counts it as taken, though the fighter is not Present until SetupFighter runs,
// so a caller that gets a slot must fill it. The player gets slot 1 if it is still free; everyone
// else takes the lowest free slot, which can be slot 1 too. 0 means no room.
int TFightField::FindSlotForNewFighter(int32_t id, uint8_t kind) {
  if (PlacedCount > 15) {
    // Fighters that are falling leave at once; a fled fighter's leave is already complete
    // while the action players are not there.
    bool freed = false;
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      const TFightHum* fighter = Fighter(slot);
      if (fighter && fighter->Present != 0 && fighter->FightMotion == kMotionFalling) {
        // For the player's own fighter LeaveField starts the fade and keeps the slot. If no other
        // fighter was falling, FindFreeSlot below can still find nothing and the new fighter is
        // turned away.
        LeaveField(slot);
        freed = true;
      }
    }
    if (!freed) return 0;
  }
  const int slot = (g_Player && id == g_Player->Id && (kind == 1 || kind == 2) && Fighter(1) &&
                    Fighter(1)->Present == 0)
                       ? 1
                       : FindFreeSlot();
  if (slot != 0) ++PlacedCount;
  return slot;
}

// Kind is compared as well as id, because players and NPCs are numbered separately and can share a
// number. Several monsters with one id give the lowest slot. Once the player neither fights nor
// watches, nobody is found.
int TFightField::FindFighter(int32_t id, uint8_t kind) const {
  if (!IsFightingOrWatching(g_Player)) return 0;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* fighter = Fighter(slot);
    if (fighter && fighter->Present != 0 && fighter->Id == id && fighter->Kind == kind) return slot;
  }
  return 0;
}

void TFightField::PutInCell(TFightHum& fighter, int row, int column) {
  TCell* cell = Cell(row, column);
  if (!cell) return;
  // The newcomer takes the cell over from whoever is recorded there. The mark then stops
  // ReplaceFighter from emptying the cell when a fighter of the same cell goes.
  if (cell->OccupantId != 0) cell->Shared = 1;
  cell->OccupantId = fighter.Id;
  cell->Slot = fighter.Slot;
}

int TFightField::PlaceHuman(const THuman& source, int row, int column, int32_t owner,
                            bool withEntry, const TFighterStats& stats, uint8_t& state) {
  // Id 0 is refused because a cell whose OccupantId is 0 counts as empty: the fighter would stand
  // there and SlotAt would not find it.
  if (!IsFightPlace(row) || !IsFightPlace(column) || source.Id == 0) return 0;
  const int slot = FindSlotForNewFighter(source.Id, source.Kind);
  TFightHum* fighter = Fighter(slot);
  if (!fighter) return 0;
  fighter->SetupFighter(source, row, column, owner, withEntry, stats, state);
  if (withEntry) {
    StartAction(slot, kEntryAction);
  } else if (fighter->HP == 0) {
    // Set after SetupFighter, which puts every fighter in pose group 16.
    fighter->PoseGroupCode = kFightLyingGroup;
  }
  return slot;
}

// Builds a passing figure from the NPC's look, gives a pet its owner's changes to it, and has
// SetupFighter copy the result into a slot. Returns 0 without taking a slot when the place is off
// the grid or the NPC is not in the table.
int TFightField::PlaceMonster(uint16_t npcId, int row, int column, uint8_t kind, int32_t owner,
                              bool withEntry, const TFighterStats& stats, uint8_t& state) {
  if (!IsFightPlace(row) || !IsFightPlace(column)) return 0;
  const uint16_t drawn = MapFightNpcId(npcId);
  if (!FNpc || FNpc->IndexOfId(drawn) == 0) return 0;
  THuman figure(-2);
  figure.LoadNpcLook(drawn);
  figure.Kind = kind;
  int32_t nameOffset = 0;
  if (kind == kKindPet) {
    // The owner is the player himself or a player of the scene. When neither is found, or he has
    // no such pet, the figure keeps the plain NPC look and name.
    const TBasePlayer* ownerFigure = nullptr;
    if (g_Player && owner == g_Player->Id) {
      ownerFigure = g_Player;
    } else if (g_HumManage && owner != 0) {
      ownerFigure = SceneHuman(g_HumManage->IndexOfId(owner));
    }
    const TFollowNpc* pet =
        ownerFigure ? ownerFigure->Pet(ownerFigure->PetSlotById(npcId)) : nullptr;
    if (pet) {
      figure.Name = pet->Name.substr(0, 16);
      for (int place = 1; place < kEquipSlots; ++place)
        figure.Equip[static_cast<size_t>(place)] = pet->Equip[static_cast<size_t>(place)];
      figure.LookPattern = pet->LookPattern;
      figure.Shadow = pet->Ridden != 0 ? 0 : 1;
      figure.VipLevel = pet->VipLevel;
      figure.EquipLightLevel = pet->EquipLightLevel;
      // Worked out for the player's own pets in another NPC's look. A frame that cannot be
      // selected leaves the height at 0, and bytes past the record's end read as 0, so the offset
      // falls back to 0 rather than failing.
      if (ownerFigure == g_Player && pet->LookNpcId != 0) {
        const TNpcRecord& look = FNpc->Record(FNpc->IndexOfId(pet->LookNpcId));
        const std::string_view bytes = FNpc->RecordBytes(FNpc->IndexOfId(pet->LookNpcId));
        int32_t height = 0;
        if (Trole_show* set = FindRoleShowPart(look.PictureNumber, RoleShow("001"))) {
          if (set->SelectFrame(look.PictureNumber, 0, 0)) height = set->FrameHeight;
        }
        const auto byteAt = [&](size_t at) {
          return at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : uint8_t{0};
        };
        nameOffset = NameHeightOffset(byteAt(56), byteAt(87), height);
      }
    }
  }
  const int slot = FindSlotForNewFighter(figure.Id, kind);
  TFightHum* fighter = Fighter(slot);
  if (!fighter) return 0;
  fighter->SetupFighter(figure, row, column, owner, withEntry, stats, state);
  fighter->NameOffset = nameOffset;
  if (withEntry) {
    StartAction(slot, kEntryAction);
  } else if (fighter->HP == 0) {
    fighter->PoseGroupCode = kFightLyingGroup;
  }
  return slot;
}

// Frees a slot by putting a new, empty fighter in it, so pointers to the old one are dead
// afterwards. Call it for a placed fighter: PlacedCount goes down without a look at Present.
void TFightField::ReplaceFighter(int slot) {
  TFightHum* fighter = Fighter(slot);
  if (!fighter) return;
  // The slot's action goes with its fighter: the one placed next starts idle.
  if (TAttack* player = ActionPlayer(slot)) player->Drop();
  // The cell keeps a later fighter that was put on it.
  if (TCell* cell = Cell(fighter->Row, fighter->Col);
      cell && cell->Slot == slot && cell->Shared == 0) {
    cell->OccupantId = 0;
    cell->Slot = 0;
  }
  // The pointer leaves the list before the next assignment frees its fighter. The new one goes to
  // the end, so the list's order is not the slots' order.
  std::erase(FighterList, fighter);
  auto& place = Fighters[static_cast<size_t>(slot)];
  place = std::make_unique<TFightHum>(slot);
  FighterList.push_back(place.get());
  ReplacedSlot = static_cast<uint8_t>(slot);
  if (PlacedCount > 0) --PlacedCount;
}

// The player and the others leave differently. Another fighter's slot is emptied at once; the
// player's own fighter stays until LeaveFight frees the whole field, and only his state and the
// fade change here.
void TFightField::LeaveField(int slot) {
  TFightHum* fighter = Fighter(slot);
  if (!fighter) return;
  if (g_Player && fighter->Kind == kKindPlayer && fighter->Id == g_Player->Id) {
    // Already on the way out: the fade runs.
    if (!IsFightingOrWatching(g_Player)) return;
    if (FCtrl) FCtrl->FightStep = kLeftFightStep;
    // Asked before the next line clears InFight, which is what tells an event fight from the
    // others.
    if (g_Player->InFight == TInFight::kEventFight) Call(FightNeighbours.DropEventFight);
    g_Player->InFight = FightStateByte(TInFight::kNone);
    if (g_FightManage) g_FightManage->LeaveFlag = 1;
    // The fade first: it ends a fade into the fight, whose step would let messages go.
    StartLeaveFade();
    if (FCtrl) FCtrl->HoldDispatch = kHoldForMapScreen;
    return;
  }
  ReplaceFighter(slot);
}

// Starts at slot 1, so the spare slot 0 cannot be started from here; StartSlotAttack goes through
// ActionPlayer instead, which accepts 0.
void TFightField::StartAction(int slot, int action, int target) {
  if (slot < 1 || slot > kFightSlots) return;
  if (TAttack* player = Attacks[static_cast<size_t>(slot)].get()) player->Start(action, target);
}

void TFightManage::StartSlotAttack() {
  if (!g_FightField) return;
  const TFightHum* spare = g_FightField->Fighters[0].get();
  if (!spare || spare->Present == 0) return;
  // Kind 1: the fighter's chosen action, with no target slot.
  if (TAttack* player = g_FightField->ActionPlayer(0)) player->Start(1, 0);
}

void TFightField::StopAction(int slot) {
  if (slot < 1 || slot > kFightSlots) return;
  if (TAttack* player = Attacks[static_cast<size_t>(slot)].get()) player->Stop();
}

// True from the start of the escape skill until its cast is finished; a slot with no cast is not
// leaving.
bool TFightField::IsLeaving(int slot) const {
  if (slot < 1 || slot > kFightSlots) return false;
  const TAttack* player = Attacks[static_cast<size_t>(slot)].get();
  return player && player->Cast && player->Cast->SkillId == kEscapeSkill &&
         player->Cast->Finished == 0;
}

TAttack* TFightField::ActionPlayer(int slot) const {
  if (slot < 0 || slot > kFightSlots) return nullptr;
  return Attacks[static_cast<size_t>(slot)].get();
}

// Puts the four look numbers of another NPC into the fighter's pattern, one per group; groups
// count from 1 and LookNumbers from 0. Nothing changes when LookNpcId is 0 or not in the table. It
// needs a filled slot, so PlaceRecord calls it after placing.
void TFightField::ApplyLook(int slot) {
  TFightHum* fighter = Fighter(slot);
  if (!fighter || fighter->LookNpcId == 0 || !FNpc) return;
  const uint16_t record = FNpc->IndexOfId(fighter->LookNpcId);
  if (record == 0) return;
  const TNpcRecord& look = FNpc->Record(record);
  for (int group = 1; group <= 4; ++group) {
    THumManage::SeparatePatt(fighter->LookPattern,
                             static_cast<int32_t>(look.LookNumbers[static_cast<size_t>(group - 1)]),
                             255, group);
  }
}

// ---------------------------------------------------------------------------------------
// The controller.

TFightManage::~TFightManage() {
  // The fight's ground goes with the manager, or a manager freed mid-fight would leave its
  // pictures to the next one.
  g_BattleGround.reset();
  g_FightField.reset();
}

// A slot outside the range clears the target but leaves the old number in TargetSlot, so HasTarget
// must be read first. A slot in range is accepted even without a fighter, with kind 0.
void TFightManage::SetTarget(int slot) {
  const TFightHum* fighter = g_FightField ? g_FightField->Fighter(slot) : nullptr;
  if (slot >= 1 && slot <= kFightSlots) {
    HasTarget = 1;
    TargetSlot = slot;
    TargetKind = fighter ? fighter->Kind : 0;
  } else {
    HasTarget = 0;
    TargetKind = 0;
  }
}

// Follows the same rules as SetTarget on its own fields, so clearing the target each frame leaves
// the last target alone.
void TFightManage::SetLastTarget(int slot) {
  const TFightHum* fighter = g_FightField ? g_FightField->Fighter(slot) : nullptr;
  if (slot >= 1 && slot <= kFightSlots) {
    HasLastTarget = 1;
    LastTargetSlot = slot;
    LastTargetKind = fighter ? fighter->Kind : 0;
  } else {
    HasLastTarget = 0;
    LastTargetKind = 0;
  }
}

int TFightManage::EventFightSlot(uint8_t number) const {
  return Ask(FightNeighbours.EventFightSlot, 0, number);
}

// Needs the field and the player, which both callers of PlaceRecord check. A record without a
// place puts no fighter down but still sets InFight, which is how a spectator gets his state.
void TFightManage::PlacePlayerRecord(TFighterRecord& record, bool support) {
  TFightField& field = *g_FightField;
  const bool placed = record.Row != kUnplaced && record.Column != kUnplaced;
  // Kind 9 adds a fighter with the player's figure under another owner, and returns before his own
  // InFight, screen and message hold are touched.
  if (record.Kind == 9) {
    if (placed)
      field.PlaceHuman(*g_Player, record.Row, record.Column, record.Owner, true, record.Stats,
                       record.State);
    return;
  }
  if (placed) {
    g_Player->SiegeRounds = 0;
    if (FCtrl) FCtrl->BattleScreen = 1;
    // The first round and the skill rotation are set up only if a slot was found.
    if (field.PlaceHuman(*g_Player, record.Row, record.Column, 0, true, record.Stats,
                         record.State) != 0) {
      field.FirstRound = 1;
      g_Player->AutoPlay.RotationIndex.fill(0);
    }
  }
  // Read after placing, because SetupFighter may have turned kJoinedNoWait into kJoinedRunning.
  g_Player->InFight = record.State;
  if (IsWatching(record.State)) {
    Spectating = 1;
    FightSetCursor(3);
  }
  // A support record finds the fight screen up already: holding would never end.
  if (!support && FCtrl) FCtrl->HoldDispatch = kHoldForFightScreen;
}

// Chooses where a fighter's figure comes from by the record's kind; unknown kinds are passed over.
// The support flag doubles as the entry flag: fighters of the start message simply stand there,
// later ones play their entry. The player himself and kinds 4 and 14 play it in both cases.
void TFightManage::PlaceRecord(TFighterRecord& record, bool support) {
  TFightField& field = *g_FightField;
  const bool own = g_Player && record.Id == g_Player->Id;
  switch (record.Kind) {
    case 2:
    case 9: {
      if (own) {
        PlacePlayerRecord(record, support);
        return;
      }
      const int32_t owner = record.Kind == 9 ? record.Owner : 0;
      // The scene is asked first, then the world's player list. A kind 2 player found in neither
      // is still added by the third way, while kind 9 is dropped.
      if (const THuman* figure = SceneFigure(record.Id)) {
        field.PlaceHuman(*figure, record.Row, record.Column, owner, support, record.Stats,
                         record.State);
      } else if (WHumManage && WHumManage->FindById(record.Id)) {
        field.AddSupportFromWorld(record, record.Row, record.State, record.Stats, support, owner,
                                  record.Column);
      } else if (record.Kind == 2) {
        field.AddSupportFromPkWorld(record, record.Row, record.State, record.Stats, support, owner,
                                    record.Column);
      }
      return;
    }
    case 3:
      // These are found by their index in the map, not by the record's Id.
      if (const TMapNpc* npc = MapNpc(record.SceneIndex))
        field.PlaceHuman(*npc, record.Row, record.Column, 0, support, record.Stats, record.State);
      return;
    case 4:
    case 14: {
      const int slot =
          field.PlaceMonster(static_cast<uint16_t>(record.Id), record.Row, record.Column,
                             record.Kind, record.Owner, true, record.Stats, record.State);
      if (slot != 0) field.ApplyLook(slot);
      return;
    }
    case 6:
    case 7:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
      field.PlaceMonster(static_cast<uint16_t>(record.Id), record.Row, record.Column, record.Kind,
                         record.Owner, support, record.Stats, record.State);
      return;
    default:
      return;
  }
}

// Takes its own copy of the records because placing can change their State. The field must exist
// before the first record is placed, and the ground before its picture is loaded.
void TFightManage::StartFight(uint8_t ground, uint8_t eventFight,
                              std::vector<TFighterRecord> records) {
  if (g_FightField) {
    LeaveFight();
    // Drops the old fade's step, which would call LeaveFight and free the field made below. It has
    // to happen before the new field sets its own step.
    if (Form1) Form1->PendingStep = nullptr;
  }
  Call(FightNeighbours.CloseStarSky);
  Call(FightNeighbours.EndMiniGame);
  if (!g_BattleGround)
    g_BattleGround = std::make_unique<CH_TBattleGround>(kBattleScreenWidth, kBattleScreenHeight);
  if (!g_FightField) g_FightField = std::make_unique<TFightField>(eventFight);
  g_BattleGround->Load(ground);
  // Stops at 65535 instead of wrapping to 0.
  if (g_Player && g_Player->MapFightCount < UINT16_MAX) ++g_Player->MapFightCount;
  if (Re_SkillForm) Re_SkillForm->CancelSkillTarget();
  g_FightField->FirstRound = 0;
  for (TFighterRecord& record : records) {
    if (g_Player && g_FightField) PlaceRecord(record, false);
    if (record.Kind == 2 && g_Player && g_FightField) AddTeammate(*g_FightField, record.Id);
  }
  ClearOwnSideIcons();
  // A spectator has no command bar. He may have no placed fighter either, so the battle screen is
  // switched on here and not left to PlacePlayerRecord.
  if (IsWatching(g_Player)) {
    if (FCtrl) FCtrl->BattleScreen = 1;
  } else {
    SlideCommandBar(1);
  }
}

void TFightManage::SupportRoleInfo(std::vector<TFighterRecord> records, TDebugMemo& memo) {
  // Support without a fight is logged and dropped; it does not open a field.
  if (!g_FightField) {
    memo.Add("Error: FightManage.SupportRoleInfo");
    return;
  }
  for (TFighterRecord& record : records) {
    if (g_Player && g_FightField) PlaceRecord(record, true);
  }
}

// Handles the end of the fight for one player, and acts only on value 0. For the player himself a
// spectator leaves here, while a fighter keeps his InFight, which LeaveField clears later. For
// anyone else the state is cleared on the map and the fighter plays its leave action.
void TFightManage::EndFightCleanup(int32_t id, uint16_t value) {
  if (value != 0 || !g_Player) return;
  if (id == g_Player->Id) {
    Call(FightNeighbours.ExpBoxAutoOff);
    if (!IsFightingOrWatching(g_Player)) return;
    Call(FightNeighbours.SetFightButtons, uint8_t{0});
    if (IsWatching(g_Player)) {
      g_Player->InFight = FightStateByte(TInFight::kNone);
      StartLeaveFade();
      if (FCtrl) FCtrl->HoldDispatch = kHoldForMapScreen;
    }
    Call(FightNeighbours.HideDeveloperPanels);
    // Only marks the form to be reopened; LeaveFight shows it once the field is gone.
    if (g_Player->InFight == TInFight::kArena1 || g_Player->InFight == TInFight::kArena2)
      Call(FightNeighbours.SetReopenPkForm, true);
    if (Map) Map->CenterView(g_Player->PosX, g_Player->PosY);
    return;
  }
  const bool inScene = SceneFigure(id) != nullptr;
  if (THuman* figure = SceneFigure(id)) figure->InFight = FightStateByte(TInFight::kNone);
  // A player out of the scene can still be fighting, so one known to the world list goes on to the
  // search of the field.
  if (!inScene && !(WHumManage && WHumManage->FindById(id))) return;
  if (g_FightField && IsFighting(g_Player)) {
    const int slot = g_FightField->FindFighter(id, kKindOtherPlayer);
    if (slot != 0) g_FightField->StartAction(slot, kLeaveAction);
    if (slot != 0 && RE_BattleMainForm) RE_BattleMainForm->RemoveMember(static_cast<uint8_t>(slot));
  }
}

// The end of a fight by every way but a reset: the fade's step, a new fight over an old one, or no
// form to fade with. It also works without a field, and then does not restart the music.
void TFightManage::LeaveFight() {
  if (Form1) {
    Form1->ViewRect = TRect{0, 0, 800, 600};
    Form1->ZoomSteps = 0;
  }
  // The scene's music comes back with the map; a client reset, which stopped every sound,
  // frees the field without it.
  const bool hadField = g_FightField != nullptr;
  ClearOwnSideIcons();
  g_BattleGround.reset();
  g_FightField.reset();
  if (hadField) Call(FlowNeighbours.RestartSceneMusic);
  // Cleared after the field is freed, because the field's destructor reads it to tell a spectator
  // from a fighter.
  Spectating = 0;
  if (Ask(FightNeighbours.ReopenPkForm, false)) {
    // Cleared before the form is shown, so the request counts for one fight.
    Call(FightNeighbours.SetReopenPkForm, false);
    Call(FightNeighbours.ShowPkForm);
  }
  LeaveFlag = 0;
  if (FCtrl) FCtrl->HoldDispatch = 0;
  if (!g_Player) return;
  g_Player->Joining = 0;
  const uint16_t worn = g_Player->Equip[kTrainingItemPlace].ItemId;
  TFollowNpc* pet = g_Player->Pet(g_Player->CurPetSlot);
  // A pet down to 1 HP or less is taken back after a fight when the item worn at place 6 is of
  // kind 28: its mark goes and 19/2 is sent. The kind is asked only for an item the table knows.
  if (worn != 0 && FItem && FItem->IndexOfId(worn) != 0 &&
      FItem->GetKind(worn) == kTrainingItemKind && pet && pet->HP <= 1) {
    pet->Marked = 0;
    if (FConnect) FConnect->SedMessage(19, 2, 0);
  }
  // The pictures go after the ground and the field that draw with them.
  ReleaseEffectPictures();
  ReleaseBattlePictures();
  if (g_Player->HP <= 1)
    Call(FightNeighbours.AddTalkMsg, "按下Alt+1可以逐漸回復HP及SP"_b5, uint8_t{0});
}

// Runs as the step of the fade into the fight and ends the hold that PlacePlayerRecord put on
// messages.
void TFightManage::BattleModeReady() {
  if (FCtrl) FCtrl->HoldDispatch = 0;
  if (IsWatching(g_Player)) {
    Call(FightNeighbours.SetFightButtons, uint8_t{1});
  } else {
    SlideCommandBar(1);
  }
}

// Runs once a frame and follows InFight. While the player fights or watches it advances the
// actions, then the field. A field left over after his state was cleared is brought to its end
// here, even if whoever cleared the state started no fade.
void TFightManage::BattleBookkeeping() {
  if (FCtrl && FCtrl->BattleScreen != 0 && Form1 && Form1->StillShown != 0) FCtrl->BattleScreen = 0;
  if (g_FightField && IsFightingOrWatching(g_Player)) {
    g_FightField->AttackTick();
    g_FightField->Update(FrameTarget());
    return;
  }
  if (!g_FightField || !g_Player || IsFightingOrWatching(g_Player)) return;
  // The fade's own step will call LeaveFight, so the hold on messages and the battle screen stay
  // as they are until then.
  if (Form1 && Form1->TransitionKind == kFadeIn) return;
  LeaveFlag = 0;
  if (FCtrl) {
    FCtrl->HoldDispatch = 0;
    FCtrl->BattleScreen = 0;
  }
  if (Form1) {
    StartLeaveFade();
  } else {
    // With no form there is no fade to carry the step, so the field is freed at once.
    LeaveFight();
  }
}

// Ends a fight at once, with no fade and no return of the scene's music. It leaves the manager
// ready for the next fight, and is harmless when none runs.
void TFightManage::Reset() {
  g_BattleGround.reset();
  g_FightField.reset();
  // The fade back to the map that releases the fight's pictures does not come after a reset;
  // left listed, the next fight's ground would drop its names with the pictures still held.
  ReleaseEffectPictures();
  ReleaseBattlePictures();
  // The field's end brings the small map back at sea; a reset leaves no window over the
  // server list.
  if (MapFrame) MapFrame->Hide();
  LeaveFlag = 0;
  Spectating = 0;
  SetTarget(0);
  SetLastTarget(0);
  if (FCtrl) {
    FCtrl->HoldDispatch = 0;
    FCtrl->BattleScreen = 0;
  }
}

void InstallFight() {
  InstallMotionSkill();
  RegisterCreationInstance<TFightManage>(15, "g_FightManage", g_FightManage);
  InstallFightReset();
  InstallFightFigureLinks();
  InstallFightItemLinks();
  InstallFightLights();
}

void InstallFightLights() {
  // Lights on the field shake with it.
  LightHooks.FightFieldOrigin = []() -> std::optional<TPoint> {
    // No field means no origin at all, which is not the same as a field at rest with a shake of 0,
    // 0.
    if (!g_FightField) return std::nullopt;
    return TPoint(g_FightField->ShakeX, g_FightField->ShakeY);
  };
}

void InstallFightFigureLinks() {
  // A figure pointed at while the player fights becomes the command target.
  FigureNeighbours.InBattle = [] { return g_FightField != nullptr && IsFighting(g_Player); };
  // The object number is used as a slot, so a number outside the slots clears the target.
  FigureNeighbours.SetFightTarget = [](int32_t objectNo) {
    if (g_FightManage) g_FightManage->SetTarget(objectNo);
  };
  // Emotions of players who fight show over their fighters.
  FigureNeighbours.FighterEmotion = [](int32_t id, uint8_t number) {
    if (g_FightField) g_FightField->ShowEmotionOf2(id, number);
  };
  // Another player double-clicked is challenged.
  FigureNeighbours.DoubleClickPlayer = [](THuman& figure) {
    if (g_FightManage) g_FightManage->ChallengeByDoubleClick(figure);
  };
  // The scene's music position is kept while a battle's music replaces it.
  SoundNeighbours.BattleBackdrop = [] { return g_BattleGround != nullptr; };
}

void InstallFightReset() {
  // The recent skills and last command kinds last across fights until log-out.
  ResetSteps.Add(TResetStep::kWindows, [] {
    if (g_FightManage) g_FightManage->ClearRecentSkills();
  });
  ResetSteps.Add(TResetStep::kBattle, [] {
    if (g_FightManage) {
      g_FightManage->Reset();
    } else {
      // Without a manager there is no Reset to free the field, so it is freed directly.
      g_FightField.reset();
    }
  });
}

// Hooks the fight into the main form's frame. Several handlers keep a reference to the form, so it
// must outlive its frame's handlers.
void SetUpFightFrames(TForm1& form) {
  // What is under the mouse is decided again as the frame draws: in a fight the command
  // target, elsewhere the scene's pointed object.
  form.Frame.AddFirst(TFramePhase::kWorldUpdate, [] {
    // Clearing comes first in the phase; a figure under the mouse sets the target again through
    // SetFightTarget. With no figure there the frame has no target.
    if (IsFightingOrWatching(g_Player)) {
      if (g_FightManage) g_FightManage->SetTarget(0);
    } else if (g_HumManage) {
      g_HumManage->SetPointedObject(-1);
    }
  });
  // A battle stands in for the still picture, unless a transition runs.
  form.Frame.AddFirst(TFramePhase::kStillPicture, [&form] {
    // During a transition the phase goes on, so the still picture is drawn and not the battle.
    if (!g_FightField || form.TransitionKind != 0) return TFrameFlow::kGoOn;
    if (form.MemoryMode != kShortMemoryMode) {
      Call(MapNeighbours.HideTileMap);
      Call(MapNeighbours.HideWorldMap);
    }
    // The ground lays the fade on as it draws.
    if (g_BattleGround) {
      g_BattleGround->Draw(FrameTarget(), g_FightField->FadeColour());
    } else {
      // Without a ground nothing else would lay the fade on, so the field draws it.
      g_FightField->DrawFade(FrameTarget());
    }
    return TFrameFlow::kEndPhase;
  });
  form.Frame.Add(TFramePhase::kBattleBookkeeping, [] {
    if (g_FightManage) g_FightManage->BattleBookkeeping();
  });
  form.Frame.Add(TFramePhase::kOverlays, [&form] {
    // The state is tested as well as the field, so fighters are no longer drawn once the player
    // has left, though the field lives on until the fade ends.
    if (!g_FightField || !IsFightingOrWatching(g_Player)) return;
    Twb_MemSur* back = DrawableBackSurface();
    if (!back) return;
    g_FightField->Draw(*back, form.MemoryMode);
    if (g_FightManage) g_FightManage->DrawTargetInfoOfTarget(*back);
  });
}
