// What a fight brought: the report of experience, levels and friendliness shown when the
// field goes, and the voices of the winners and of fighters that rose a level.
#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "fight/DZ_Command.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_Skill.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/GameFunctions.h"

namespace {

constexpr int32_t kReportMs = 6000;
constexpr int kPetPlaces = 4;

void AddLine(std::string& text, const std::string& line) {
  // A carriage return goes between lines but not before the first, so a text that is still empty
  // means there is nothing to report.
  if (!text.empty()) text += '\r';
  text += line;
}

// "<name> 得到經驗值:<gain>" or "<name> 損失經驗值 <loss>"; the change in 64 bits.
std::string ExpLine(const std::string& name, int64_t change) {
  if (change > 0) return name + std::string(" 得到經驗值:"_b5) + std::to_string(change);
  return name + std::string(" 損失經驗值 "_b5) + std::to_string(-change);
}

std::string LevelLine(const std::string& name, int32_t level) {
  return name + std::string(" 等級升到第"_b5) + std::to_string(level) + std::string("級"_b5);
}

// Without a calculator each level is 0, so no rise is ever found.
int32_t LevelOf(int32_t exp, uint8_t rebirth) {
  return g_Calculator ? g_Calculator->LevelFromExp(exp, rebirth != 0, 1) : 0;
}

// A cheer of a fighter: the name without its ".ogg" when a voice pack holds it.
void PlayCheer(const TFightHum& fighter, const char* suffix) {
  const std::string name = CryName(fighter, suffix, true);
  if (!name.empty() && VoicePackHolds(name)) PlayCommandSound(name + ".ogg");
}

bool HasVoice(const TFightHum& f) {
  if (f.Kind == kKindPlayer || f.Kind == kKindOtherPlayer) return true;
  const auto npc = static_cast<uint16_t>(f.Id);
  return NpcVoiceNumber(npc) != 0 || NpcVoiceSet(npc) != 0;
}

}  // namespace

// Must run before the fight changes anything, because FightReport only compares against these
// values. Index 0 is the player and 1 to 4 are the pets; -1 marks a place that had no pet.
void TFightManage::SnapshotBeforeFight() {
  ExpBefore.fill(0);
  PetFriendBefore.fill(0);
  if (!g_Player) return;
  ExpBefore[0] = g_Player->Exp;
  for (int i = 1; i <= kPetPlaces; ++i) {
    const TFollowNpc* pet = g_Player->Pet(i);
    const auto k = static_cast<size_t>(i);
    if (!pet || pet->Id <= 0) {
      ExpBefore[k] = -1;
      PetFriendBefore[k] = -1;
    } else {
      ExpBefore[k] = pet->Exp;
      PetFriendBefore[k] = pet->Friendliness;
    }
  }
}

std::string TFightManage::FightReport() {
  if (!g_Player) return {};
  TPlayer& player = *g_Player;
  TAutoPlayState& auto_ = player.AutoPlay;
  std::string text;
  bool levelSound = false;
  if (player.Exp != ExpBefore[0]) {
    // Widening one side before the subtraction keeps the difference of two 32-bit values from
    // overflowing.
    const int64_t change = int64_t{player.Exp} - ExpBefore[0];
    AddLine(text, ExpLine(player.Name, change));
    if (change < 0 && auto_.On != 0 && auto_.Switch(5)) ++auto_.CounterA;
  }
  const int32_t level = LevelOf(player.Exp, player.Rebirth);
  // Both levels are worked out from experience with the present rebirth, not taken from the stored
  // Level. Only a rise is reported and stored; after a loss Level is left as it was.
  if (level > LevelOf(ExpBefore[0], player.Rebirth)) {
    AddLine(text, LevelLine(player.Name, level));
    player.Level = static_cast<uint8_t>(level);
    player.ShowRisingWord("LevelUP", 0);
    levelSound = true;
  }
  for (int i = 1; i <= kPetPlaces; ++i) {
    const auto k = static_cast<size_t>(i);
    TFollowNpc* pet = player.Pet(i);
    // A place that was empty at the snapshot is skipped, or a new pet's whole experience would be
    // reported as a gain.
    if (!pet || pet->Id <= 0 || ExpBefore[k] == -1) continue;
    if (pet->Exp != ExpBefore[k])
      AddLine(text, ExpLine(pet->Name, int64_t{pet->Exp} - ExpBefore[k]));
    if (pet->Friendliness < PetFriendBefore[k]) {
      AddLine(text, pet->Name + std::string(" 友好度 下降 "_b5) +
                        std::to_string(PetFriendBefore[k] - pet->Friendliness));
      if (auto_.On != 0 && auto_.Switch(6)) ++auto_.CounterB;
    }
    const int32_t petLevel = LevelOf(pet->Exp, pet->Rebirth);
    if (petLevel > LevelOf(ExpBefore[k], pet->Rebirth)) {
      AddLine(text, LevelLine(pet->Name, petLevel));
      pet->Level = static_cast<uint8_t>(petLevel);
      pet->ShowRisingWord("LevelUp", 0);
    }
  }
  // Played at most once, and only for the player's own rise; a pet's rise adds its line and rising
  // word without setting levelSound.
  if (levelSound) PlayCommandSound("sound\\wav0153.wav");
  if (!text.empty()) SystemNotice(text, kReportMs);
  return text;
}

// Picks one living winner with a voice at random, so the cheer may come from another fighter. It
// is heard only if the own player is among those winners and is not just watching.
void TFightManage::PlayVictoryVoice(uint8_t winningSide) {
  if (!g_FightField || !g_Player) return;
  std::vector<const TFightHum*> candidates;
  bool ownAmong = false;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = g_FightField->Fighter(slot);
    if (!f || f->Present == 0 || f->Side != winningSide || f->HP <= 0 || !HasVoice(*f)) continue;
    candidates.push_back(f);
    if (f->Kind == kKindPlayer && f->Id == g_Player->Id) ownAmong = true;
  }
  if (candidates.empty()) return;
  platform::Clock& clock = platform::GetClock();
  const TFightHum& chosen = *candidates[clock.Random(static_cast<uint32_t>(candidates.size()))];
  const uint32_t r = clock.Random(100) + 1;
  // Of the rolls 1 to 100, 10 give "_bta3", 20 give "_bta2", 30 give "_bta1", and the remaining 40
  // stay silent.
  const char* suffix = r <= 10 ? "_bta3" : r <= 30 ? "_bta2" : r <= 60 ? "_bta1" : nullptr;
  if (!suffix || !ownAmong || IsWatching(g_Player)) return;
  PlayCheer(chosen, suffix);
}

void TFightManage::CheerLevelUps(const std::vector<uint8_t>& slots) {
  if (!g_FightField) return;
  platform::Clock& clock = platform::GetClock();
  for (const uint8_t slot : slots) {
    // A slot outside the grid's sixteen names no fighter.
    if (slot < 1 || slot > kFightSlots) continue;
    const TFightHum* f = g_FightField->Fighter(slot);
    if (!f) continue;
    // The level sound plays for each fighter found, even if no cry follows. The roll then gives
    // "_bt93" up to 20, "_bt92" up to 50 and "_bt91" above that.
    PlayCommandSound("Sound\\WAV0153.wav");
    const uint32_t r = clock.Random(100) + 1;
    PlayCheer(*f, r <= 20 ? "_bt93" : r <= 50 ? "_bt92" : "_bt91");
  }
}
