// The pet career window: the table preview by the current pet's level, the request variants
// by state and their bytes, the career pet's slot, the server's results (the new form with
// its cut-scene and the level-up mark after it, a mismatched result changing nothing), the
// level-up word and the career item's checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "quests/PetCareerForm.h"
#include "shell/DZ_Ctrl.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"

namespace pet_career_form_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Plays the server's side of the pet career exchange and checks the window, the player's pets and
// the bytes sent back. Rev feeds in message 23, whose bodies here start with D3 and a kind, and
// the requests appear in sent starting with 17, which is 23 in hex. Results and previews act on
// the current pet, so a test calls Pet and then Current before feeding them. A bag cell chosen for
// a request stays locked until the window hides or the server releases it.
constexpr uint16_t kBase = 14156;
constexpr uint16_t kReborn = 31027;
constexpr uint16_t kOther = 14001;
constexpr uint16_t kCareerItem = 6100;
constexpr int32_t kPlayerId = 777;

TNpcRecord Npc(uint16_t id, const std::string& name, uint8_t growKey = 0) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = name;
  npc.Kind = 4;
  npc.GrowKey = growKey;
  return npc;
}

class PetCareerFormTest : public testing_support::GameScreenTest {
 protected:
  PetCareerFormTest() {
    npcs.Load(datwriters::MakeNpcDat(
        {Npc(kBase, "Base", 3), Npc(kReborn, "Reborn"), Npc(kOther, "Other")}));
    TItemRecord item;
    item.Id = kCareerItem;
    item.Name = "Career";
    item.Kind = 152;
    item.Owner = kBase;
    item.Level = 50;
    item.Width = item.Height = 1;
    items.Load(datwriters::MakeItemDat({item}));
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    form = &h.AddWindow<TPetCareerForm>();
    PetCareerForm = form;
    player.Id = kPlayerId;
    InstallPetCareerMessages(connect);
    // The hook holds this fixture's address, so it must not outlive the fixture; g10 guards the
    // global for that reason.
    FigureNeighbours.PlaySound = [this](const std::string& file) { sounds.push_back(file); };
  }
  // AddPet has to succeed, so a test that fills the same slot twice empties it with PetLeaves
  // first. The level and name are set after it, on the pet the slot then holds.
  TFollowNpc& Pet(int slot, uint16_t npcId, uint8_t level) {
    auto& holder = player.Pets[static_cast<size_t>(slot)];
    if (!holder) holder = std::make_unique<TFollowNpc>(3500 + slot, 0);
    EXPECT_TRUE(player.AddPet(slot, npcId));
    TFollowNpc& pet = *player.Pet(slot);
    pet.Level = level;
    pet.Name = "P" + std::to_string(slot);
    return pet;
  }
  // Slot and id are kept in step, because results are matched against the current pet's id. The
  // slot must already hold a pet.
  void Current(int slot) {
    player.CurPetSlot = static_cast<uint8_t>(slot);
    player.CurPetId = static_cast<uint16_t>(player.Pet(slot)->Id);
  }
  void Rev(const std::string& hex) { testing_support::DispatchHex(connect, 23, hex); }
  std::string LastNotice() const { return testing_support::LastNotice(notices).Text; }
  // Kind 3 or 9's pet record: Str 11, Con 12, Int 13, Wis 14, Agi 15, level 1, the rest 0.
  static std::string Record() {
    // Words are low byte first, so 0B00 is 11. The 3C near the end is 60, the value the kind 3
    // test expects as Friendliness.
    return "0B00 0C00 0D00 0E00 0F00 01 00000000 " +
           std::string("00 00000000 00 00000000 00 00000000 3C 01 00 00 0000");
  }

  TFNpc npcs;
  TFItem items;
  TPlayerStores stores;
  TFCtrl ctrl;
  TCalculator calculator;
  std::vector<std::string> sounds;
  TPetCareerForm* form = nullptr;
  ScopedGlobal<TFNpc*> g0{FNpc, &npcs};
  ScopedGlobal<TFItem*> g1{FItem, &items};
  ScopedGlobal<TPlayerStores*> g3{PlayerStores, &stores};
  ScopedGlobal<TPetCareerForm*> g7{PetCareerForm};
  ScopedGlobal<TFCtrl*> g8{FCtrl, &ctrl};
  ScopedGlobal<TCalculator*> g9{g_Calculator, &calculator};
  ScopedGlobal<TFigureNeighbours> g10{FigureNeighbours};
};

TEST_F(PetCareerFormTest, TheTablePreviewNeedsLevelOneHundred) {
  struct Case {
    uint8_t level;
    bool shown;
    std::vector<std::string> sent;
  };
  for (const Case& c : {Case{100, true, {"17 7B 01"}}, Case{99, false, {}}}) {
    SCOPED_TRACE(int(c.level));
    sent.clear();
    player.PetLeaves(2);
    Pet(2, kBase, c.level);
    Current(2);
    // Asks for the preview of the current pet. At level 100 the window opens and requests variant
    // 1; at 99 it stays closed and sends nothing.
    Rev("D3 02 01");
    EXPECT_EQ(form->Visible, c.shown);
    EXPECT_EQ(sent, c.sent);
    if (!c.shown) continue;
    EXPECT_EQ(form->AfterFigure->Id, kReborn);
    EXPECT_EQ(form->BeforeFigure->Level, 100);
    EXPECT_EQ(form->BeforeFigure->Level - 99, 1);
    // The answer's five bytes go into PreviewBonus in the order they arrive.
    Rev("D3 01 01 02 03 04 05");
    EXPECT_EQ(form->PreviewBonus, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));
    h.Frame();
    form->Hide();
  }
}

TEST_F(PetCareerFormTest, VariantsByStateAndTheCareerPet) {
  Pet(3, kBase, 100);
  Current(3);
  EXPECT_EQ(form->GetCareerPet(), 3) << "the current pet's slot";
  EXPECT_EQ(form->CareerPet, 3);
  // Pet slots run from 1 to 4, so 0 and 5 are refused and the stored 3 stays.
  form->SetCareerPet(0);
  form->SetCareerPet(5);
  EXPECT_EQ(form->CareerPet, 3);

  form->ItemMode = 1;
  form->PetItemMode = 0;
  form->SetCareerPet(2);
  // Choosing the item also marks its bag cell as locked, which the check on BagLocks below reads.
  form->SetItemSlot(7);
  form->UseValueA = 1;
  form->UseValueB = 0;
  EXPECT_EQ(stores.BagLocks[7].LockCode, TPetCareerForm::kItemMark);
  form->OkClick();
  // After 17 7B come the variant 04, pet slot 2, bag cell 7, then the two use values 1 and 0.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 7B 04 02 07 01 00"}));
  EXPECT_EQ(stores.BagLocks[7].LockCode, 0) << "hiding releases the item's cell";
  struct Case {
    uint8_t itemMode, petItemMode, show, ok;
  };
  // Without ItemMode the pair is 1 and 2 whatever PetItemMode says. With it, PetItemMode picks 3
  // and 4 or 5 and 6. The OK variant is the show variant plus one.
  for (const Case& c : {Case{0, 0, 1, 2}, Case{0, 1, 1, 2}, Case{1, 0, 3, 4}, Case{1, 1, 5, 6}}) {
    form->ItemMode = c.itemMode;
    form->PetItemMode = c.petItemMode;
    EXPECT_EQ(form->ShowVariant(), c.show);
    EXPECT_EQ(form->OkVariant(), c.ok);
  }
}

TEST_F(PetCareerFormTest, ResultsChangeTheCurrentPetOnlyWhenTheIdsMatch) {
  Pet(1, kBase, 100);
  Current(1);
  // Kind 9 whose old id is not the current pet's: nothing.
  Rev("D3 09 00000000 0140 3379 00 " + Record());
  // The old id 0140 reads as 16385, while the current pet is 14156, so the valid new id 3379,
  // which is 31027, is not applied.
  EXPECT_EQ(player.Pet(1)->Id, kBase);
  // Kind 3: the new form, the cut-scene mode and the mark pending.
  Rev("D3 03 00000000 33790000 00 " + Record());
  EXPECT_EQ(player.Pet(1)->Id, kReborn);
  EXPECT_EQ(player.Pet(1)->Str, 11);
  EXPECT_EQ(player.Pet(1)->Agi, 15);
  EXPECT_EQ(player.Pet(1)->Friendliness, 60);
  // The current id must follow the pet to its new form, or later results would be compared with
  // the old one.
  EXPECT_EQ(player.CurPetId, kReborn);
  EXPECT_EQ(ctrl.MovieMode, 3);
  EXPECT_EQ(player.PetLevelUpPending, 1);
  // A cut record changes nothing.
  Pet(2, kBase, 100);
  Current(2);
  // The record stops after its first word. The pet keeps its id, so the new form must not be set
  // before the whole record has been read.
  Rev("D3 03 00000000 33790000 00 0B00");
  EXPECT_EQ(player.Pet(2)->Id, kBase);
}

TEST_F(PetCareerFormTest, TheLevelUpWordAndTheCareerItemChecks) {
  Pet(1, kOther, 60);
  Pet(2, kBase, 60);
  Current(1);
  Rev("D3 04 09030000");  // 777: the player
  EXPECT_EQ(sounds, std::vector<std::string>{"Sound\\Wav0153.wav"});
  Rev("D3 04 01000000");
  EXPECT_EQ(sounds.size(), 1u) << "an unknown id";

  stores.Bag[7].ItemId = kCareerItem;
  stores.Bag[7].Count = 1;
  const int keyOfTwo = player.Pet(2)->PetKey;
  // The key belongs to the pet in slot 2 while slot 1 is current, so the use is refused with a
  // notice and no request goes out.
  EXPECT_FALSE(form->UseCareerItem(7, 1, static_cast<uint8_t>(keyOfTwo), 0));
  EXPECT_EQ(LastNotice(), "需設為出戰"_b5);
  EXPECT_TRUE(sent.empty());
  Current(2);
  EXPECT_TRUE(form->UseCareerItem(7, 1, static_cast<uint8_t>(keyOfTwo), 9));
  // The bytes after 87 follow the arguments: bag cell 7, then 1, 02 for the pet and the last value
  // 9.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 87 07 01 02 09"}));
  EXPECT_EQ(stores.BagLocks[7].LockCode, TPetCareerForm::kItemMark);
  // The accepted use left cell 7 locked, and this message from the server frees it without the
  // window being hidden.
  Rev("D3 0A");
  EXPECT_EQ(stores.BagLocks[7].LockCode, 0);
}

}  // namespace

}  // namespace pet_career_form_test
