/*
 * Lets character code run through its usual globals while a test reads what it asked for from
 * plain vectors. The constructor first installs the recording hooks, then loads the tables from
 * bytes built in memory and points FSkill, FNpc, g_Formula and g_Player at members of the test. A
 * test places pets with OwnPet, moves the clock by hand and compares the recorded lists. Since the
 * globals outlive the test, the destructor clears them before the members they point to are gone.
 */
#pragma once
// Figures on a fake clock with small skill, NPC and formula tables, the local player, and the
// neighbours' steps recorded: notices, sounds, voices, window steps and the fighter follow-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/AC_Formula.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/message_box_recorder.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "datwriters/formula_writer.h"
#include "platform/clock.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace testing_support {

// Skills: 10010 "Slash" with key 5, 10011 without a key, 11001..11003 the pets' own skills.
inline constexpr uint16_t kKeyedSkill = 10010;
inline constexpr uint16_t kKeylessSkill = 10011;
inline constexpr uint16_t kPetSkill1 = 11001;
inline constexpr uint16_t kPetSkill2 = 11002;
// NPCs: pets with a voice number (12001: 5), a voice set (12002: byte 201, set 3) and the
// voice group 25 (31030: 7); map NPCs of kind 10 (14001) and 0 (14002).
inline constexpr uint16_t kVoicedPet = 12001;
inline constexpr uint16_t kVoiceSetPet = 12002;
inline constexpr uint16_t kGroupPet = 31030;
inline constexpr uint16_t kKindTenNpc = 14001;
inline constexpr uint16_t kPlainNpc = 14002;

struct TRecordedNotice {
  std::string Text;
  uint32_t Ms = 0;
  bool operator==(const TRecordedNotice&) const = default;
};

struct TRecordedFollow {
  uint8_t PetSlot = 0;
  uint8_t Code = 0;
  int32_t Value = 0;
  bool operator==(const TRecordedFollow&) const = default;
};

inline TSkillRecord SkillRecord(uint16_t id, std::string name, uint16_t key) {
  TSkillRecord skill;
  skill.Id = id;
  skill.Name = std::move(name);
  skill.Type = 1;
  skill.Key = key;
  return skill;
}

inline TNpcRecord NpcRecord(uint16_t id, uint8_t kind, uint8_t voice) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = "N" + std::to_string(id);
  npc.Kind = kind;
  npc.Voice = voice;
  // The skill table loaded by FigureTest has no record for 11003, so the third skill of these NPCs
  // is an id without an entry.
  npc.Skills = {kPetSkill1, kPetSkill2, 11003};
  return npc;
}

// Weights 1, 2, 3, 4 (stat, level, equipment, element) for every derived stat.
inline datwriters::TFormulaCoefficients PlainFormula() {
  datwriters::TFormulaCoefficients c;
  for (auto& stat : c.Stats) stat = {1.0, 2.0, 3.0, 4.0};
  return c;
}

class FigureTest : public ::testing::Test {
 protected:
  // Empties the notice hooks for the length of a test. It stands before the constructor body that
  // fills in System, and it is what takes that hook away again: the destructor resets
  // FigureNeighbours but does not touch NoticeNeighbours.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  FigureTest() : scoped_(clock) {
    FigureNeighbours = DefaultFigureNeighbours();
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back({text, ms});
    };
    FigureNeighbours.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
    FigureNeighbours.PlayVoice = [this](const std::string& name) { voices.push_back(name); };
    // Reads the member at the time of the call, so a test can switch the sound option in the
    // middle.
    FigureNeighbours.SoundOptionOn = [this] { return soundOn; };
    FigureNeighbours.FollowFighter = [this](uint8_t slot, uint8_t code, int32_t value) {
      follows.push_back({slot, code, value});
    };
    // The window steps share one list, so a test can check their order as well as their number.
    FigureNeighbours.ShowSixthButton = [this](uint8_t visible) {
      steps.push_back("sixth " + std::to_string(visible));
    };
    FigureNeighbours.RefreshAttrRegress = [this] { steps.push_back("regress"); };
    FigureNeighbours.MarkLevelUp = [this] { steps.push_back("level mark"); };
    FigureNeighbours.ClearEquipFormBlock = [this] { steps.push_back("equip block"); };
    FigureNeighbours.StartMainButtonNotice = [this] { steps.push_back("button notice"); };
    FigureNeighbours.RefreshSkillWindow = [this] { steps.push_back("skill window"); };

    skills_.Load(datwriters::MakeSkillDat(
        {SkillRecord(kKeyedSkill, "Slash", 5), SkillRecord(kKeylessSkill, "Calm", 0),
         SkillRecord(kPetSkill1, "Bite", 0), SkillRecord(kPetSkill2, "Howl", 0)}));
    FSkill = &skills_;
    npcs_.Load(datwriters::MakeNpcDat({NpcRecord(kVoicedPet, 0, 5), NpcRecord(kVoiceSetPet, 0, 201),
                                       NpcRecord(kGroupPet, 0, 7), NpcRecord(kKindTenNpc, 10, 0),
                                       NpcRecord(kPlainNpc, 0, 0)}));
    FNpc = &npcs_;
    formula_.LoadBytes(datwriters::MakeFormulaDat(PlainFormula()));
    g_Formula = &formula_;
    player_ = std::make_unique<TPlayer>();
    g_Player = player_.get();
  }
  // The hooks hold a pointer to this test and the figure slots are global, so both have to be
  // cleared here or the next test would meet them.
  ~FigureTest() override {
    g_Player = nullptr;
    g_Formula = nullptr;
    FNpc = nullptr;
    FSkill = nullptr;
    for (auto& figure : g_Humans) figure.reset();
    for (auto& npc : g_MapNpcs) npc.reset();
    g_MapNpcs.Count = 0;
    FigureNeighbours = DefaultFigureNeighbours();
  }

  // Puts a pet of NPC `npcId` out in the player's slot with a pet key.
  TFollowNpc& OwnPet(int slot, uint16_t npcId, uint8_t key = 0) {
    // The pet object already exists in the player's slot and stays owned by the player. The slot
    // must be one that Pets has, as the index is not checked.
    TFollowNpc& pet = *player_->Pets[static_cast<size_t>(slot)];
    pet.Id = npcId;
    pet.Present = 1;
    pet.PetKey = key;
    return pet;
  }

  // Declared before scoped_, which is built from it in the constructor's initialiser, so it exists
  // first and is destroyed last.
  platform::FakeClock clock;
  std::vector<TRecordedNotice> notices;
  std::vector<std::string> sounds;
  std::vector<std::string> voices;
  std::vector<TRecordedFollow> follows;
  std::vector<std::string> steps;
  bool soundOn = true;

 private:
  platform::ScopedClock scoped_;
  MessageBoxRecorder boxes_;

 protected:
  TFSkill skills_;
  TFNpc npcs_;
  TFormula formula_;
  std::unique_ptr<TPlayer> player_;
};

}  // namespace testing_support
