// The pet slots of a player: joining, leaving, the current pet, riding, capture warnings and
// a pet's own skills.
#include <memory>
#include <string>
#include <vector>

#include "characters/pose_fixture.h"
#include "support/big5_literal.h"

namespace pets_test {

namespace {

using testing_support::kGroupPet;
using testing_support::kPetSkill1;
using testing_support::kPetSkill2;
using testing_support::kRidePet;
using testing_support::kUncatchable;
using testing_support::kVoicedPet;
using testing_support::kVoiceSetPet;
using testing_support::PoseActionTest;
using testing_support::TRecordedNotice;

// Replaced callbacks record view and menu refreshes in calls and speaker lines in speaker, in the
// order they come, so a test can check both that something was shown and how often.
class PetsTest : public PoseActionTest {
 protected:
  PetsTest() {
    PetNeighbours.RefreshPetViews = [this] { calls.push_back("views"); };
    PetNeighbours.RefreshPetMenu = [this] { calls.push_back("menu"); };
    PetNeighbours.ShowSpeakerLine = [this](const std::string& text) { speaker.push_back(text); };
    // Position and target start equal, so the player stands still at (300, 400).
    player_->PosX = player_->TargetX = 300;
    player_->PosY = player_->TargetY = 400;
    // Trail point k is (300 + 10k, 400 + k), so all points differ and X alone tells which one a
    // pet was put on: 310 means point 1, 320 means point 2.
    for (int k = 0; k < kTrailPoints; ++k)
      player_->Trail[static_cast<size_t>(k)] = TPoint{300 + 10 * k, 400 + k};
  }
  // The keys of slots 1..4 (0 for a slot without a pet).
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* pet = player_->Pet(slot);
      // Present decides, not the pointer: an empty slot still holds a pet object, as the leaving
      // test shows by reading one.
      keys.push_back(pet->Present != 0 ? pet->PetKey : 0);
    }
    return keys;
  }

  std::vector<std::string> calls;
  std::vector<std::string> speaker;
};

// Joining fills the slots in order and returns the slot taken, so the four ids give 1 to 4. With
// the team full, FreePetSlot and PetJoins both answer 0, and the refused pet must not raise the
// count.
TEST_F(PetsTest, AFifthPetIsRefusedAndTheCountStaysFour) {
  const std::vector<int32_t> ids = {kVoicedPet, kVoiceSetPet, kGroupPet, kRidePet};
  for (size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(player_->PetJoins(ids[k]), int(k + 1));
  EXPECT_EQ(player_->PetCount, 4);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(player_->FreePetSlot(), 0);
  EXPECT_EQ(player_->PetJoins(kUncatchable), 0);
  EXPECT_EQ(player_->PetCount, 4);
}

TEST_F(PetsTest, AJoiningPetTakesItsLookOnItsOwnersTrailUnshown) {
  player_->MoveSpeed = 0.3;
  ASSERT_EQ(player_->PetJoins(kVoicedPet), 1);
  // Slot 1 takes trail point 1, (310, 401). The owner stands at X 300, to the left of that, which
  // gives frame 2. The speed is the owner's 0.3.
  const TFollowNpc& pet = *player_->Pet(1);
  EXPECT_EQ(pet.Name, "N12001");
  EXPECT_EQ(pet.OwnerId, player_->Id);
  EXPECT_EQ(pet.PosX, 310);
  EXPECT_EQ(pet.PosY, 401);
  EXPECT_EQ(pet.TargetX, 310);
  EXPECT_EQ(pet.MoveSpeed, 0.3);
  EXPECT_EQ(pet.Frame, 2);  // facing its owner on the left
  EXPECT_EQ(pet.Shown, 0);
  EXPECT_EQ(pet.HP, pet.MaxHP);
  EXPECT_EQ(calls, std::vector<std::string>{"views"});
  EXPECT_EQ(notices,
            (std::vector<TRecordedNotice>{{"N12001" + std::string("加入你的隊伍"_b5), 1500}}));
  EXPECT_EQ(sounds, std::vector<std::string>{"sound\\wav0152.wav"});
  // The same pet again is refused.
  EXPECT_EQ(player_->PetJoins(kVoicedPet), 0);
  // In the light state the light shows instead of the notice.
  PetNeighbours.JoinLightState = [] { return true; };
  std::vector<TPoint> lights;
  // The light replaces the text for the second pet: one light is recorded, while notices stays at
  // the single entry of the first join.
  PetNeighbours.StartJoinLight = [&](int32_t x, int32_t y) { lights.push_back({x, y}); };
  ASSERT_EQ(player_->PetJoins(kGroupPet), 2);
  EXPECT_EQ(lights.size(), 1u);
  EXPECT_EQ(notices.size(), 1u);
}

// For a figure that is not the player, a second pet finds no slot: PetJoins answers 0 and AddPet
// refuses slot 2. Leaving slot 2 must not lower the count either, since no pet stands there.
TEST_F(PetsTest, AnotherPlayersPetsUseSlotOneOnly) {
  TPlayers& figure = SceneFigure(3, 77);
  EXPECT_EQ(figure.PetJoins(kVoicedPet), 1);
  EXPECT_EQ(figure.PetJoins(kGroupPet), 0);
  EXPECT_FALSE(figure.AddPet(2, kGroupPet));
  figure.PetLeaves(2);
  EXPECT_EQ(figure.PetCount, 1);
  figure.PetLeaves(1);
  EXPECT_EQ(figure.PetCount, 0);
  // Nothing of the other player's pets shows on the player's screen.
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(PetsTest, WhenKeyTwoLeavesKeyThreeBecomesTwo) {
  for (int32_t id : {kVoicedPet, kVoiceSetPet, kGroupPet}) player_->PetJoins(id);
  const int32_t objectNo = player_->Pet(2)->ObjectNo;
  // PetLeaves puts a new object into the slot, so this pointer may be compared as an address
  // afterwards but not read. The object number is saved beforehand because the new object has to
  // carry it on.
  const TFollowNpc* leaving = player_->Pet(2);
  player_->PetLeaves(2);
  // Pets stay in their slots and the keys close up: slot 3 keeps its pet, whose key drops from 3
  // to 2, and slot 2 reads 0.
  EXPECT_EQ(Keys(), (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(player_->PetCount, 2);
  const TFollowNpc* fresh = player_->Pet(2);
  EXPECT_NE(fresh, leaving);
  EXPECT_EQ(fresh->ObjectNo, objectNo);
  EXPECT_EQ(fresh->OwnerNo, 0);
  EXPECT_EQ(fresh->Present, 0);
  EXPECT_EQ(notices.back(), (TRecordedNotice{"N12002" + std::string("離開你的隊伍"_b5), 1500}));
  // A slot without a pet or outside 1..4 changes nothing.
  for (int slot : {2, 0, 5, -1}) player_->PetLeaves(slot);
  EXPECT_EQ(player_->PetCount, 2);
}

TEST_F(PetsTest, TheServersListFillsSlotsAndHidesPetsInATeam) {
  // The list names the slot itself, so slot 3 may be filled while 1 and 2 are empty. The key
  // follows the number of pets, not the slot: this first pet gets key 1. A pet already held is
  // refused, as are slots 0 and 5.
  EXPECT_TRUE(player_->AddPet(3, kVoicedPet));
  EXPECT_FALSE(player_->AddPet(2, kVoicedPet));
  EXPECT_FALSE(player_->AddPet(0, kGroupPet));
  EXPECT_FALSE(player_->AddPet(5, kGroupPet));
  EXPECT_EQ(player_->PetCount, 1);
  EXPECT_EQ(player_->Pet(3)->PetKey, 1);
  // A slot given again keeps its key and the count.
  EXPECT_TRUE(player_->AddPet(3, kGroupPet));
  EXPECT_EQ(player_->PetCount, 1);
  player_->TeamRole = 2;
  // Shown is set by hand so that the 0 expected below must come from AddPet hiding the pet in a
  // team, not from the starting value.
  player_->Pet(1)->Shown = 1;
  EXPECT_TRUE(player_->AddPet(1, kVoiceSetPet));
  EXPECT_EQ(player_->Pet(1)->Shown, 0);
}

TEST_F(PetsTest, APetShowsOnlyOnceItIsCurrentAndNeverInATeam) {
  player_->PetJoins(kVoicedPet);
  player_->PetJoins(kGroupPet);
  EXPECT_EQ(player_->Pet(1)->Shown, 0);
  calls.clear();
  player_->SetCurrentPet(kGroupPet);
  EXPECT_EQ(player_->CurPetId, kGroupPet);
  EXPECT_EQ(player_->CurPetSlot, 2);
  // One choice of a pet renews the menu twice and the views not at all; the earlier calls were
  // cleared so that the joins don't count.
  EXPECT_EQ(calls, (std::vector<std::string>{"menu", "menu"}));
  const TFollowNpc& pet = *player_->Pet(2);
  EXPECT_EQ(pet.Shown, 1);
  // The pet appears on its owner at X 300 and then heads for the trail point of its slot, here
  // point 2 at X 320.
  EXPECT_EQ(pet.PosX, 300);
  EXPECT_EQ(pet.TargetX, player_->Trail[2].X);
  // Choosing another sends the former one home to its owner.
  player_->SetCurrentPet(kVoicedPet);
  EXPECT_EQ(pet.HomeStop, 1);
  // The way home is a path of two points whose last one is the owner's place, X 300.
  EXPECT_EQ(pet.PathCount, 2);
  EXPECT_EQ(pet.PathPoints[2].X, 300);
  EXPECT_EQ(player_->CurPetSlot, 1);
  // In a team no pet is shown.
  player_->TeamRole = 1;
  player_->UpdateFollowFlags();
  EXPECT_EQ(player_->Pet(1)->Shown, 0);
  // Being in a team does not stop the choice itself: the current slot moves on to 2, and just the
  // showing is held back.
  player_->SetCurrentPet(kGroupPet);
  EXPECT_EQ(player_->CurPetSlot, 2);
  EXPECT_EQ(player_->Pet(2)->Shown, 0);
  // No current pet: none of the four shows.
  player_->TeamRole = 0;
  player_->SetCurrentPet(0);
  player_->UpdateFollowFlags();
  EXPECT_EQ(player_->Pet(1)->Shown + player_->Pet(2)->Shown, 0);
}

TEST_F(PetsTest, InAFightOnlyTheFollowFlagsAreRenewed) {
  player_->PetJoins(kVoicedPet);
  player_->SetCurrentPet(kVoicedPet);
  player_->InFight = 1;
  // During the fight the choice of no pet leaves CurPetSlot at 1, yet the pet is hidden because
  // the follow flags are still worked out again.
  player_->SetCurrentPet(0);
  EXPECT_EQ(player_->CurPetSlot, 1);
  EXPECT_EQ(player_->Pet(1)->Shown, 0);
  player_->ShowPetAtOwner(kVoicedPet);
  EXPECT_EQ(player_->Pet(1)->Shown, 0);
  // InFight is not a plain yes or no here: with 1 ShowPetAtOwner leaves the pet hidden, with 4 it
  // shows the pet and sends it to trail point 1.
  player_->InFight = 4;
  player_->ShowPetAtOwner(kVoicedPet);
  EXPECT_EQ(player_->Pet(1)->Shown, 1);
  EXPECT_EQ(player_->Pet(1)->TargetX, player_->Trail[1].X);
}

TEST_F(PetsTest, RidingAndGettingOffSetTheirPoses) {
  player_->PetJoins(kVoicedPet);
  player_->PetJoins(kRidePet);
  player_->Frame = 12;
  player_->ActionCode = 8;
  // The player has no such pet, so the call must leave him on foot.
  player_->RidePet(kUncatchable);
  EXPECT_EQ(player_->OnMount, 0);
  player_->RidePet(kRidePet);
  EXPECT_EQ(player_->ActionCode, 18);
  EXPECT_EQ(player_->Frame, 22);
  EXPECT_EQ(player_->OnMount, 1);
  // This reference holds while the pet keeps slot 2. PetLeaves at the end replaces the slot's
  // object, so pet must not be read after that call.
  const TFollowNpc& pet = *player_->Pet(2);
  EXPECT_EQ(pet.Ridden, 1);
  EXPECT_EQ(pet.RiderId, player_->Id);
  EXPECT_EQ(PoseGroup(pet.Frame), 8);
  // Mounting creates the horse object, and the assertion stops the test before a null pointer is
  // read. Getting off takes the object away again and sets the action to 0, not back to the 8 from
  // before the ride.
  ASSERT_NE(player_->Horse, nullptr);
  EXPECT_EQ(player_->Horse->PetSlot, 2);
  EXPECT_EQ(player_->FindRiddenPet(), 2);
  player_->Dismount();
  EXPECT_EQ(player_->OnMount, 0);
  EXPECT_EQ(pet.Ridden, 0);
  EXPECT_EQ(player_->Horse, nullptr);
  EXPECT_EQ(player_->ActionCode, 0);
  // A ridden pet that leaves is got off first.
  player_->RidePet(kRidePet);
  player_->PetLeaves(2);
  EXPECT_EQ(player_->OnMount, 0);
  EXPECT_EQ(player_->Horse, nullptr);
}

// A Big5 character takes two bytes, and the limit of 16 must not split one. After 15 letters just
// one byte is left, so the character is dropped and 15 bytes stay; after 14 letters the first
// character fits exactly and the second goes.
TEST_F(PetsTest, ARenamedPetKeepsSixteenBytesCutOnACharacter) {
  player_->PetJoins(kVoicedPet);
  const std::string big5 = "寵物"_b5;
  struct Row {
    std::string given, kept;
  };
  for (const Row& row :
       std::vector<Row>{{"Short", "Short"},
                        {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOP"},
                        {"ABCDEFGHIJKLMNO" + big5, "ABCDEFGHIJKLMNO"},
                        {"ABCDEFGHIJKLMN" + big5, "ABCDEFGHIJKLMN" + big5.substr(0, 2)}}) {
    player_->SetPetName(1, row.given);
    EXPECT_EQ(player_->Pet(1)->Name, row.kept) << row.given;
  }
  // Slot 7 does not exist; the call just has to return without touching any pet's memory.
  player_->SetPetName(7, "X");
}

TEST_F(PetsTest, CaptureWarnings) {
  bool capture = true;
  PetNeighbours.CaptureItemChosen = [&] { return capture; };
  // Fighter 1 cannot be captured, fighter 2 is the same pet the player already has, and fighter 3
  // is a pet he lacks, so the third warning call stays silent.
  PetNeighbours.FighterNpc = [](int32_t fighter) -> uint16_t {
    return fighter == 1 ? kUncatchable : fighter == 2 ? kVoicedPet : kGroupPet;
  };
  player_->PetJoins(kVoicedPet);
  player_->WarnCapture(1, 1);
  player_->WarnCapture(1, 2);
  player_->WarnCapture(1, 3);
  // The call with 2 warns of a full team. With one pet it says nothing; after three more have
  // joined, the same call speaks, which makes the third line.
  player_->WarnCapture(2, 0);
  for (int32_t id : {kVoiceSetPet, kGroupPet, kRidePet}) player_->PetJoins(id);
  player_->WarnCapture(2, 0);
  EXPECT_EQ(speaker,
            (std::vector<std::string>{"該角色不可捕捉"_b5, "身上有相同寵物，將導致補捉失敗喔"_b5,
                                      "隊伍已滿，將導致補捉失敗喔"_b5}));
  // Without a capture item nothing is said.
  capture = false;
  player_->WarnCapture(1, 1);
  player_->WarnCapture(2, 0);
  EXPECT_EQ(speaker.size(), 3u);
}

// The result is the place of the skill among the three, counted from 1, and 0 means not innate. An
// id without a matching record, here 999, also gives 0 for a skill found before.
TEST_F(PetsTest, InnateSkillsAreTheNpcRecordsThreeSkills) {
  TFollowNpc& pet = OwnPet(1, kVoicedPet);
  EXPECT_EQ(pet.InnateSkillIndex(kPetSkill1), 1);
  EXPECT_EQ(pet.InnateSkillIndex(kPetSkill2), 2);
  EXPECT_EQ(pet.InnateSkillIndex(11003), 3);
  EXPECT_EQ(pet.InnateSkillIndex(10010), 0);
  pet.Id = 999;
  EXPECT_EQ(pet.InnateSkillIndex(kPetSkill1), 0);
}

TEST_F(PetsTest, ARemovedSkillLeavesTheWindowAndTheHotKeys) {
  TFollowNpc& pet = OwnPet(1, kVoicedPet);
  pet.EquipSkills[2] = static_cast<uint16_t>(kPetSkill2);
  std::vector<int32_t> cleared;
  PetNeighbours.RefreshSkillWindow = [this] { calls.push_back("skills"); };
  // The callback gets the id of the skill, not its slot, so RemoveSkill has to read the slot
  // before it empties it.
  PetNeighbours.ClearSkillHotKeys = [&](int32_t skill) { cleared.push_back(skill); };
  pet.RemoveSkill(2);
  EXPECT_EQ(pet.EquipSkills[2], 0);
  EXPECT_EQ(calls, std::vector<std::string>{"skills"});
  EXPECT_EQ(cleared, std::vector<int32_t>{kPetSkill2});
  pet.RemoveSkill(2);  // nothing left in the slot: no hot key to clear
  pet.RemoveSkill(-1);
  pet.RemoveSkill(kEquipSlots);
  EXPECT_EQ(cleared.size(), 1u);
  // SetMark keeps the value and raises a separate flag; ClearMark has to reset both, which the sum
  // of 0 checks in one go.
  pet.SetMark(9);
  EXPECT_EQ(pet.Marked, 1);
  EXPECT_EQ(pet.MarkValue, 9);
  pet.ClearMark();
  EXPECT_EQ(pet.Marked + pet.MarkValue, 0);
}

TEST_F(PetsTest, APetOfAnOwnerOutsideTheSceneStandsOnThePkListsEntry) {
  THuman listed(-2);
  listed.Trail[1] = TPoint{50, 60};
  listed.PosX = 50;
  listed.PosY = 100;
  listed.SeatKind = 2;
  PetNeighbours.PkListOwner = [&](int32_t index) { return index == 9 ? &listed : nullptr; };
  // No scene figure owns this pet, so its owner comes from the list under index 9. Trail point 1
  // is (50, 60) and the owner stands at (50, 100), same X and larger Y, which gives frame 4.
  TFollowNpc pet(-1, 9);
  pet.PlaceAtOwnerTrail(1);
  EXPECT_EQ(pet.PosX, 50);
  EXPECT_EQ(pet.PosY, 60);
  EXPECT_EQ(pet.Frame, 4);
  EXPECT_EQ(pet.Shown, 0);  // its owner rides in a team vehicle
  // Index 10 yields no owner. PlaceAtOwnerTrail then has to leave the position alone, so X stays
  // 7.
  TFollowNpc lost(-1, 10);
  lost.PosX = 7;
  lost.PlaceAtOwnerTrail(1);
  EXPECT_EQ(lost.PosX, 7);
}

}  // namespace

}  // namespace pets_test
