// The piano, the two gas tanks and the pet look transfer: the keys and their notes, the
// marks and the store requests, the gauges, the look checks and the server's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "housing/HomeMaking.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ItemNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/MakeThingNeighbours.h"
#include "items/WindowMarks.h"
#include "services/FNPC_MakeForm.h"
#include "services/GasCanForms.h"
#include "services/HomeServices.h"
#include "services/LD_BodyOffForm.h"
#include "services/PianoForm.h"
#include "services/services_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "trade/CY_TradeMenu.h"
#include "ui/se_ImgListBox.h"
#include "world/AC_Npc.h"

namespace home_services_test {

namespace {

using namespace services_fixture;

// The entries and steps the windows' install fills, put back after each test.
class HomeServicesTest : public ServicesTest {
 private:
  // As base-class members these are constructed before a derived fixture's constructor body calls
  // InstallHomeServices, so the state they put back is the one from before the install.
  ScopedGlobal<TItemUseNeighbours> g0_{ItemUseNeighbours};
  ScopedGlobal<THomeMakingNeighbours> g1_{HomeMakingNeighbours};
  ScopedGlobal<TFlowStepTables> g2_{FlowSteps};
  ScopedGlobal<THomePianoNeighbours> g3_{HomePianoNeighbours};
};

// --- piano ---------------------------------------------------------------------------------

class PianoTest : public HomeServicesTest {
 protected:
  // PianoForm is set before the install, and the seat flag PlayingPiano is raised because without
  // it a click on a key neither sounds nor sends. Tests that need the player away from the seat
  // clear the flag themselves.
  PianoTest() {
    piano = &h.AddWindow<TPianoForm>();
    PianoForm = piano;
    InstallHomeServices();
    player.PlayingPiano = 1;
    piano->Show();
  }
  // A point of the window on the screen.
  TPoint OnPiano(int32_t x, int32_t y) const {
    // Reads the window's position at the time of the call, so the tests can give points relative
    // to the window wherever it stands.
    const TPoint at = piano->GetScreenPos();
    return {at.X + x, at.Y + y};
  }

  TPianoForm* piano = nullptr;

 private:
  ScopedGlobal<TPianoForm*> g0_{PianoForm};
};

TEST_F(PianoTest, KeysOfTheWindowSoundTheirNotes) {
  struct Case {
    int32_t x, y;
    std::vector<std::string> sounds;
    std::vector<std::string> sent;
  };
  // A note n from 1 to 7 plays the sound numbered 9903 + n and sends n as the last byte: x 40 is
  // note 1, giving 9904 and 01, and x 300 is note 7, giving 9910 and 07. The points at 300 and 309
  // lie on either side of the last white key's right edge.
  const Case cases[] = {
      {40, 50, {}, {}},  // the first black key
      {40, 150, {"sound\\WAV9904.wav"}, {"3E 39 01"}},
      {300, 150, {"sound\\WAV9910.wav"}, {"3E 39 07"}},
      {309, 150, {}, {}},  // right of the last white key
      {100, 195, {}, {}},  // below the white keys
  };
  for (const Case& c : cases) {
    sounds.clear();
    sent.clear();
    h.ClickAt(OnPiano(c.x, c.y));
    EXPECT_EQ(sounds, c.sounds) << c.x << "," << c.y;
    EXPECT_EQ(sent, c.sent) << c.x << "," << c.y;
    // A finished click leaves Playing false, so the next case is not swallowed as if a key were
    // still held.
    EXPECT_FALSE(piano->Playing);
  }
}

TEST_F(PianoTest, AwayFromTheSeatTheKeysAreSilent) {
  // Only the seat flag changes. The window stays open and the point is the one that sounds note 1
  // in the test above, so the silence comes from the flag.
  player.PlayingPiano = 0;
  h.ClickAt(OnPiano(40, 150));
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(sent.empty());
}

TEST_F(PianoTest, AHeldLetterSoundsOnceUntilItsRelease) {
  // No release comes between the two presses, so D is ignored while S is held and only note 2 is
  // heard and sent.
  piano->KeyPress('S');
  piano->KeyPress('D');
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\WAV9905.wav"}));
  EXPECT_EQ(sent, (std::vector<std::string>{"3E 39 02"}));
  piano->KeyReleased();
  // Q is no note key and must leave Playing false. If it set the flag, the J after it would be
  // ignored as a second key during a held one.
  piano->KeyPress('Q');
  EXPECT_FALSE(piano->Playing);
  piano->KeyPress('J');
  EXPECT_EQ(sent.back(), "3E 39 07");
}

TEST_F(PianoTest, ClosingClearsThePlayingAndHides) {
  // The letter is never released here, so Hide itself has to clear Playing. Otherwise the piano
  // would open again with its keys still blocked.
  piano->KeyPress('A');
  piano->Hide();
  EXPECT_FALSE(piano->Visible);
  EXPECT_FALSE(piano->Playing);
}

// The seat's ways in and out: taking it shows the window, another utensil closes it.
TEST_F(PianoTest, TheSeatShowsAndAnotherUtensilHides) {
  piano->Hide();
  ASSERT_FALSE(piano->Visible);
  HomePianoNeighbours.ShowPiano();
  EXPECT_TRUE(piano->Visible);
  // Set by hand so that the check below shows HidePiano clearing the flag as well as hiding the
  // window.
  piano->Playing = true;
  HomePianoNeighbours.HidePiano();
  EXPECT_FALSE(piano->Visible);
  EXPECT_FALSE(piano->Playing);
}

TEST_F(PianoTest, OthersNotesSoundOnlyForTheSevenKeys) {
  // Note 3 gives 9903 + 3 = 9906. The values 8 and 0 lie just outside 1 to 7 on either side, and
  // the last message has no note byte at all, so just one sound is expected from the four.
  Rev(23, "A1 03");
  Rev(23, "A1 08");
  Rev(23, "A1 00");
  Rev(23, "A1");  // cut
  EXPECT_EQ(sounds, (std::vector<std::string>{"sound\\WAV9906.wav"}));
}

// --- gas tanks -----------------------------------------------------------------------------

constexpr uint16_t kPlainItem = 6401;

// Both tank windows work on the same bag. The lock code on a slot tells which of them holds it, 19
// for the large tank and 20 for the small one, while each window's Marked array records its own
// choice. The two records have to be set and cleared together.
class GasTankTest : public HomeServicesTest {
 protected:
  GasTankTest() {
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kGasItem, "Gas"));
    items.Load(datwriters::MakeItemDat(records));
    large = &h.AddWindow<TGasCanForm>();
    GasCanForm = large;
    small = &h.AddWindow<TSmallGasForm>();
    SmallGasForm = small;
    InstallHomeServices();
    // Slots 3, 8 and 9 hold gas that can be marked, and slot 4 holds an item the tank refuses.
    for (int slot : {3, 8, 9}) PutInBag(slot, kGasItem, 5);
    PutInBag(4, kPlainItem);
  }
  uint8_t Lock(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }

  TGasCanForm* large = nullptr;
  TSmallGasForm* small = nullptr;

 private:
  ScopedGlobal<TGasCanForm*> g0_{GasCanForm};
  ScopedGlobal<TSmallGasForm*> g1_{SmallGasForm};
};

TEST_F(GasTankTest, MarkedSlotsAreStoredAscending) {
  large->Show();
  // One below the 6000 at which the tank counts as full, so storing is still allowed. Slot 8 is
  // marked before slot 3, which shows that the request lists slots by number and not in the order
  // they were marked.
  player.GasAmount = 5999;
  large->MarkSlot(8);
  large->MarkSlot(3);
  EXPECT_EQ(Lock(3), 19);
  large->StoreClick();
  EXPECT_EQ(sent, (std::vector<std::string>{"3E 3E 03 08"}));
  // The marks stay until the server's answer.
  EXPECT_EQ(Lock(8), 19);
  // Answer 0D releases the large tank's marks and 0F the small tank's. The small window can take
  // slots 3 and 8 below only because this answer has freed them.
  Rev(64, "0D");
  EXPECT_EQ(Lock(8), 0);
  EXPECT_EQ(large->Marked[8], 0);

  small->Show();
  small->MarkSlot(3);
  small->MarkSlot(8);
  EXPECT_EQ(Lock(3), 20);
  small->StoreClick();
  EXPECT_EQ(sent.back(), "3E 3F 03 08");
  Rev(64, "0F");
  EXPECT_EQ(Lock(3), 0);
}

TEST_F(GasTankTest, AFullTankUnmarksEverything) {
  large->Show();
  // Exactly full. Nothing is sent, so no server answer will come to release the marks, and the
  // window has to take them off itself or slot 3 would stay locked.
  player.GasAmount = 6000;
  large->MarkSlot(3);
  large->StoreClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Lock(3), 0);
  EXPECT_EQ(stateNotices.back(), "瓦斯儲存槽已滿,無法再存入 2000"_b5);
}

TEST_F(GasTankTest, RefusedMarksAndAnEmptyStore) {
  large->Show();
  large->StoreClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(stateNotices.back(), "請在左側選擇想要儲存的物品 2000"_b5);
  large->MarkSlot(4);
  EXPECT_EQ(stateNotices.back(), "此物品不得存放 2000"_b5);
  EXPECT_EQ(Lock(4), 0);
  // A slot another window holds keeps that window's mark.
  SetBagMark(9, 7);
  large->MarkSlot(9);
  EXPECT_EQ(Lock(9), 7);
  EXPECT_EQ(large->Marked[9], 0);
  // Unmarking must check that the lock is the window's own. Clearing slot 9 blindly would free an
  // item that the window with code 7 still holds.
  large->UnmarkSlot(9);
  EXPECT_EQ(Lock(9), 7);
  large->MarkSlot(12);  // empty
  large->MarkSlot(51);  // outside the bag
  // Neither slot 12 nor slot 51 may have been recorded. A mark on either would make this click
  // send a request.
  large->StoreClick();
  EXPECT_TRUE(sent.empty());
}

TEST_F(GasTankTest, ShowingAndHidingTakeTheMarksOff) {
  HomeMakingNeighbours.ShowGasWindow(1);
  ASSERT_TRUE(large->Visible);
  EXPECT_FALSE(small->Visible);
  // Hiding has to undo the mark in both places, the bag's lock and the window's own Marked entry.
  // A lock left behind would keep the item from other windows.
  large->MarkSlot(3);
  large->Hide();
  EXPECT_EQ(Lock(3), 0);
  EXPECT_EQ(large->Marked[3], 0);
}

TEST(GasGaugeTest, TheFilledPartGrowsUpwardsAndStaysInThePicture) {
  // The result is the top edge of the filled part, counted down from the top of the picture, so 0
  // is full and the picture's height is empty. For the large tank 3000 of 6000 fills 50 of 100
  // pixels and leaves the top at 50, while 59 fills less than one whole pixel and still reads as
  // empty. Amounts above the capacity stop at 0 instead of going negative.
  EXPECT_EQ(GasGaugeTop(kLargeGasTank, 3000), 50);
  EXPECT_EQ(GasGaugeTop(kLargeGasTank, 59), 100);
  EXPECT_EQ(GasGaugeTop(kLargeGasTank, 6000), 0);
  EXPECT_EQ(GasGaugeTop(kLargeGasTank, 65535), 0);
  // The small picture is 75 pixels high, so an amount of 100 fills 31 of them and puts the top at
  // 44.
  EXPECT_EQ(GasGaugeTop(kSmallGasTank, 100), 44);
  EXPECT_EQ(GasGaugeTop(kSmallGasTank, 0), 75);
  EXPECT_EQ(GasGaugeTop(kSmallGasTank, 1000), 0);
}

// --- look transfer -------------------------------------------------------------------------

constexpr uint16_t kLookItemSlot = 14;
constexpr int32_t kPetA = 3101;     // eligible, small
constexpr int32_t kPetB = 3102;     // eligible, small
constexpr int32_t kPetBig = 3103;   // eligible, large
constexpr int32_t kPartner = 3104;  // byte 83 is 0
constexpr int32_t kLookNpc = 3105;  // a large look

class LookTransferTest : public HomeServicesTest {
 protected:
  LookTransferTest() {
    auto npc = [](int32_t id, uint8_t eligible, uint8_t size) {
      TNpcRecord r;
      r.Id = static_cast<uint16_t>(id);
      r.Name = "N" + std::to_string(id);
      // A value of 1 makes a pet eligible for the look transfer. The partner fixture further down
      // fills the same field from its beast flag, where 1 keeps a pet out of the makers' list.
      r.DirectionScheme = eligible;
      r.TallFlag = size;
      r.LookNumbers = {111, 222, 333, 444};
      // Gives each NPC its own picture number from the last two digits of its id: 3101 gets 1001
      // and 3105 gets 1005.
      r.PictureNumber = static_cast<uint16_t>(1000 + id % 100);
      return r;
    };
    npcs.Load(datwriters::MakeNpcDat({npc(kPetA, 1, 0), npc(kPetB, 1, 0), npc(kPetBig, 1, 1),
                                      npc(kPartner, 0, 0), npc(kLookNpc, 1, 1)}));
    std::vector<TItemRecord> records = Records();
    records.push_back(Record(kLookItemA, "Look"));
    items.Load(datwriters::MakeItemDat(records));
    PutInBag(kLookItemSlot, kLookItemA);
    form = &h.AddWindow<TLD_BodyOffForm>();
    LD_BodyOffForm = form;
    InstallHomeServices();
  }
  TFollowNpc& AddPet(int slot, int32_t npc) {
    // A failed ASSERT returns from a function without a value, so a helper that returns a
    // reference can only use EXPECT. The next line therefore relies on the slot being valid and
    // the NPC being in the loaded table.
    EXPECT_TRUE(player.AddPet(slot, npc));
    TFollowNpc& pet = *player.Pet(slot);
    pet.Name = "P" + std::to_string(npc);
    return pet;
  }
  void Open() { ItemUseNeighbours.UseBodyOff(kLookItemSlot); }
  void AnswerOk() {
    ASSERT_TRUE(game->Visible);
    // Runs frames until the question's text is fully shown before clicking OK. The limit of 50
    // keeps a box that never finishes from hanging the test. The ASSERT above ends only this
    // helper, not the test that called it.
    for (int i = 0; i < 50 && !game->TextShown; ++i) h.Frame();
    h.ClickOn(*game->OkButton);
  }

  TFNpc npcs;
  TLD_BodyOffForm* form = nullptr;

 private:
  // The table is declared before this member, so it is destroyed after it, and the global no
  // longer points at the table when the table goes away.
  ScopedGlobal<TFNpc*> g0_{FNpc, &npcs};
  ScopedGlobal<TLD_BodyOffForm*> g1_{LD_BodyOffForm};
};

TEST_F(LookTransferTest, OneEligiblePetLeavesTheOtherSideEmpty) {
  AddPet(1, kPetA);
  AddPet(2, kPartner);
  Open();
  ASSERT_TRUE(form->Visible);
  // The pet in slot 2 is not eligible, so slot 1 is the only choice. Once it is the target it
  // cannot also be the source, and 0 stands for no pet on that side.
  form->NextTarget();
  EXPECT_EQ(form->TargetPetSlot, 1);
  EXPECT_TRUE(form->TargetConfirm->Visible);
  form->NextSource();
  EXPECT_EQ(form->SourcePetSlot, 0);
  EXPECT_FALSE(form->SourceConfirm->Visible);
}

TEST_F(LookTransferTest, BothSidesConfirmedSendTheTransfer) {
  AddPet(2, kPetA);
  AddPet(3, kPetB);
  Open();
  form->NextTarget();
  form->NextSource();
  ASSERT_EQ(form->TargetPetSlot, 2);
  ASSERT_EQ(form->SourcePetSlot, 3);
  // Confirming the target takes effect at once, while confirming the source first asks in the game
  // box, which is why only ConfirmSource is followed by AnswerOk. OK appears when both sides are
  // confirmed.
  form->ConfirmTarget();
  EXPECT_FALSE(form->OkButton->Visible);
  form->ConfirmSource();
  AnswerOk();
  EXPECT_TRUE(form->OkButton->Visible);
  // Stepping a confirmed side hides OK until that side is confirmed again.
  form->PrevSource();
  EXPECT_FALSE(form->OkButton->Visible);
  // Comes back round to slot 3, the only pet this side can offer while slot 2 is the target. It
  // then has to be confirmed anew.
  form->PrevSource();
  ASSERT_EQ(form->SourcePetSlot, 3);
  form->ConfirmSource();
  AnswerOk();
  ASSERT_TRUE(form->OkButton->Visible);
  form->OkClick();
  AnswerOk();
  // After the item's slot, 0E for 14, come the target's pet slot and the source's, each in two
  // bytes with the low byte first.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 B3 0E 02 00 03 00"}));
}

TEST_F(LookTransferTest, EquipmentAndBodySizeRefusals) {
  AddPet(1, kPetA);
  TFollowNpc& big = AddPet(2, kPetBig);
  Open();
  form->NextTarget();
  form->NextSource();
  ASSERT_EQ(form->TargetPetSlot, 1);
  ASSERT_EQ(form->SourcePetSlot, 2);
  // One worn item is enough for a refusal, and it comes before the question, so the game box must
  // stay closed.
  big.Equip[3].ItemId = kPlainItem;
  form->ConfirmSource();
  EXPECT_EQ(stateNotices.back(), "請先卸下獸寵身上全部的裝備 2000"_b5);
  EXPECT_FALSE(game->Visible);
  big.Equip[3].ItemId = 0;
  // Called directly, without the confirmations, to reach the size check: the target is small and
  // the source is large.
  form->SendLookTransfer();
  EXPECT_EQ(stateNotices.back(), "體型不合不可使用造型功能 2000"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(LookTransferTest, AGivingPetIsMeasuredByItsBorrowedLook) {
  AddPet(1, kPetBig);
  TFollowNpc& giver = AddPet(2, kPetA);
  // The giver's own body is small and would not fit the large target, but the look it wears is
  // large, and that is the one compared. The window's slots are filled by hand because it is never
  // opened here.
  giver.LookNpcId = kLookNpc;
  form->LookItemSlot = kLookItemSlot;
  form->TargetPetSlot = 1;
  form->SourcePetSlot = 2;
  form->SendLookTransfer();
  EXPECT_EQ(sent, (std::vector<std::string>{"17 B3 0E 01 00 02 00"}));
}

TEST_F(LookTransferTest, TheBattlePetIsRefused) {
  AddPet(1, kPetA);
  player.CurPetSlot = 1;
  Open();
  form->NextTarget();
  // The battle pet can still be stepped to. The refusal comes only on confirming, and the confirm
  // button stays so that the player can choose again.
  form->ConfirmTarget();
  EXPECT_EQ(stateNotices.back(), "跟隨狀態下不可使用本功能 2000"_b5);
  EXPECT_TRUE(form->TargetConfirm->Visible);
}

// A pet offered in the open pet trade window is refused in its turn, after the battle pet and
// before the stall.
TEST_F(LookTransferTest, APetInTheTradeWindowIsRefused) {
  AddPet(1, kPetA);
  AddPet(2, kPetB);
  TCY_TradeFNpcMenu& trade = h.AddWindow<TCY_TradeFNpcMenu>();
  ScopedGlobal<TCY_TradeFNpcMenu*> g{CY_TradeFNpcMenu, &trade};
  TTradeFNpcManage petTrade;
  ScopedGlobal<TTradeFNpcManage*> m{TradeFNpcManage, &petTrade};
  // The trade's answer, as its install gives it.
  ScopedGlobal<TItemNeighbours> seams{ItemNeighbours};
  ItemNeighbours.PetInTrade = [](int32_t petId) { return PetInTrade(petId); };
  trade.Show();
  // Offers the pet of slot 1, the same one the window is about to pick as its target.
  petTrade.OwnPetSlot = 1;
  Open();
  form->NextTarget();
  ASSERT_EQ(form->TargetPetSlot, 1);
  form->ConfirmTarget();
  ASSERT_FALSE(stateNotices.empty());
  EXPECT_EQ(stateNotices.back(), "交易狀態下不可使用本功能 2000"_b5);
  EXPECT_TRUE(form->TargetConfirm->Visible);
  // Once the trade window is gone the same pet passes.
  trade.Hide();
  // The test does not touch OwnPetSlot again. Hiding the trade window is all it takes for the pet
  // to pass.
  form->ConfirmTarget();
  EXPECT_FALSE(form->TargetConfirm->Visible);
}

TEST_F(LookTransferTest, TheNewLookReachesOnlyThePlayersPet) {
  TFollowNpc& pet = AddPet(1, kPetA);
  Open();
  // Both ids are sent low byte first, the pet's and then the look's: D2 04 is 1234, which no pet
  // has, and 21 0C is 3105, kLookNpc. The cut message names the real pet, 1D 0C for 3101, but
  // lacks the look, so it must change nothing and leave the window open.
  Rev(107, "01 D2 04 21 0C");  // an id the player has no pet of
  Rev(107, "01 1D 0C");        // cut
  EXPECT_TRUE(form->Visible);
  EXPECT_EQ(pet.LookNpcId, 0);
  Rev(107, "01 1D 0C 21 0C");
  EXPECT_EQ(pet.LookNpcId, kLookNpc);
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(stateNotices.back(), "P3101造形成功 2000"_b5);
}

// A pet stands as its own look number past the thousand; a borrowed look as its NPC's picture
// number; a borrowed look the NPC table does not know as nothing, and the drawer is not asked.
TEST_F(LookTransferTest, ThePetsPictureComesFromItsLook) {
  TFollowNpc& pet = AddPet(1, kPetA);
  ASSERT_EQ(pet.BodyLook, 1);
  // Look 0 means nothing is borrowed, so the picture is 1000 plus the pet's BodyLook of 1. Look
  // 3105 takes picture number 1005 from the table, and 4444 is not in the table and gives 0.
  const struct {
    uint16_t look;
    int32_t picture;
  } cases[] = {{0, 1001}, {kLookNpc, 1005}, {4444, 0}};
  for (const auto& c : cases) {
    pet.LookNpcId = c.look;
    EXPECT_EQ(LookWindowPetPicture(pet), c.picture) << c.look;
  }
  int asked = 0;
  // The recorder answers true, so the false expected from DrawPetSetLook can come only from its
  // own check of picture 0.
  ScopedGlobal<TLookDrawer> recorder{
      LookDrawer, [&asked](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman&) {
        ++asked;
        return true;
      }};
  THuman figure(-2);
  EXPECT_FALSE(DrawPetSetLook(figure, 0));
  EXPECT_EQ(asked, 0);
}

// --- partner crafting ----------------------------------------------------------------------

constexpr int32_t kPartnerA = 3201;
constexpr int32_t kPartnerB = 3202;
constexpr int32_t kBeast = 3203;
constexpr int32_t kMercenary = 3204;

// Row 0 of the makers' list is the player and the partners follow from row 1, so a row number is
// not a pet slot. MakerSlots and MakerPetIds lead from a row back to its pet.
class PartnerMakingTest : public HomeServicesTest {
 protected:
  PartnerMakingTest() {
    auto npc = [](int32_t id, uint8_t beast, uint16_t mercenary) {
      TNpcRecord r;
      r.Id = static_cast<uint16_t>(id);
      r.Name = "N" + std::to_string(id);
      r.DirectionScheme = beast;
      r.Mercenary = mercenary;
      return r;
    };
    npcs.Load(datwriters::MakeNpcDat(
        {npc(kPartnerA, 0, 0), npc(kPartnerB, 0, 0), npc(kBeast, 1, 0), npc(kMercenary, 0, 1)}));
    form = &h.AddWindow<TFNPC_MakeForm>();
    FNPC_MakeForm = form;
    InstallHomeServices();
  }
  // A pet out in `slot` with the pet key `key`.
  TFollowNpc& AddPet(int slot, int32_t npc, uint8_t key) {
    EXPECT_TRUE(player.AddPet(slot, npc));
    TFollowNpc& pet = *player.Pet(slot);
    // The key is a value of its own, separate from the slot, though the tests here give both the
    // same number.
    pet.PetKey = key;
    pet.Present = 1;
    return pet;
  }

  TFNpc npcs;
  TFNPC_MakeForm* form = nullptr;

 private:
  ScopedGlobal<TFNpc*> g0_{FNpc, &npcs};
  ScopedGlobal<TFNPC_MakeForm*> g1_{FNPC_MakeForm};
  ScopedGlobal<TMakeThingNeighbours> g2_{MakeThingNeighbours};
};

TEST_F(PartnerMakingTest, RowsAfterAGapKeepTheirPartners) {
  AddPet(1, kPartnerA, 1);
  AddPet(2, kBeast, 2);
  AddPet(4, kPartnerB, 4);  // no pet of key 3
  MakeThingNeighbours.ShowPartnerMaking();
  ASSERT_TRUE(form->Visible);
  // The player and two partners make three rows, as the beast is left out. Row 2 therefore belongs
  // to slot 4, and using the row as a slot would reach the beast in slot 2.
  ASSERT_EQ(form->RowCount, 3);
  EXPECT_EQ(form->MakerPetIds[1], kPartnerA);
  EXPECT_EQ(form->MakerSlots[2], 4);
  EXPECT_EQ(form->MakerPetIds[2], kPartnerB);
  // The partners' panels show their pet slots; the rest stay hidden.
  EXPECT_TRUE(form->Panels[1]->Visible);
  EXPECT_EQ(form->Panels[1]->Index, 1);
  EXPECT_TRUE(form->Panels[2]->Visible);
  EXPECT_EQ(form->Panels[2]->Index, 4);
  EXPECT_FALSE(form->Panels[3]->Visible);
  EXPECT_FALSE(form->Panels[4]->Visible);
  // Filled again without the second partner, its panel hides.
  player.PetLeaves(4);
  // Refilling has to hide the panels past the last row too, or the departed partner would stay on
  // show.
  form->FillMakers();
  EXPECT_EQ(form->RowCount, 2);
  EXPECT_FALSE(form->Panels[2]->Visible);
}

TEST_F(PartnerMakingTest, WithoutPartnersThePlayerMakesAtOnce) {
  AddPet(1, kBeast, 1);
  HomeMakingNeighbours.ShowPartnerCrafting();
  EXPECT_FALSE(form->Visible);
  // The single row is the player, so there is nothing to choose and the window does not open.
  EXPECT_EQ(form->RowCount, 1);
}

TEST_F(PartnerMakingTest, BusyPartnersAreRefused) {
  AddPet(1, kPartnerA, 1);
  TFollowNpc& ridden = AddPet(2, kPartnerB, 2);
  AddPet(3, kMercenary, 3);
  player.CurPetSlot = 1;
  ridden.Ridden = 1;
  form->Show();
  // The mercenary is listed like the partners and is turned away only when chosen, unlike a beast,
  // which gets no row.
  ASSERT_EQ(form->RowCount, 4);
  player.QueueState = 1;
  form->ChooseMaker(1);
  EXPECT_EQ(stateNotices.back(), "寵物出戰中！ 2000"_b5);
  form->ChooseMaker(2);
  EXPECT_EQ(stateNotices.back(), "寵物騎乘中！ 2000"_b5);
  form->ChooseMaker(3);
  EXPECT_EQ(stateNotices.back(), "傭兵無法進行製作 2000"_b5);
  EXPECT_TRUE(form->Visible);
  // A refusal must leave the waiting state at 1 and the window open, so that another maker can
  // still be chosen.
  EXPECT_EQ(player.QueueState, 1);
  EXPECT_TRUE(sent.empty());
}

TEST_F(PartnerMakingTest, TheWaitingComputerTakesTheMaker) {
  AddPet(1, kPartnerA, 1);
  player.QueueState = 1;
  form->Show();
  form->ChooseMaker(1);
  EXPECT_TRUE(sent.empty());
  // Closing the window while the state is 1 sets it to 0, as the next test shows. A choice has to
  // end at 2 even though it closes the window as well.
  EXPECT_EQ(player.QueueState, 2);
  EXPECT_FALSE(form->Visible);
}

TEST_F(PartnerMakingTest, ClosingWhileTheComputerWaitsEndsTheWait) {
  AddPet(1, kPartnerA, 1);
  player.QueueState = 1;
  form->Show();
  form->Hide();
  EXPECT_EQ(player.QueueState, 0);
}

TEST_F(PartnerMakingTest, APartnerLeftSinceTheListIsNoMaker) {
  AddPet(1, kPartnerA, 1);
  form->Show();
  // The list is not filled again after the pet leaves, so row 1 still names it. ChooseMaker has to
  // look the pet up afresh, and finding none it leaves the state and the window as they were.
  player.PetLeaves(1);
  player.QueueState = 1;
  form->ChooseMaker(1);
  EXPECT_EQ(player.QueueState, 1);
  EXPECT_TRUE(form->Visible);
}

TEST_F(PartnerMakingTest, ATransformedPlayersPortraitShowsHisOwnBody) {
  THuman portrait(-1);
  // First the plain case: a player who is not transformed keeps the body type that Assign copied.
  player.TransformNpcId = 0;
  portrait.Assign(player);
  TakeOwnBody(portrait, player);
  EXPECT_EQ(portrait.BodyType, player.BodyType);
  player.TransformNpcId = kPartnerA;
  player.KeptBodyType = 3;
  // The two patterns are filled with different digits, so the checks below can tell which one each
  // position was taken from.
  player.LookPattern.fill(1);
  player.LookPattern2.fill(7);
  portrait.Assign(player);
  TakeOwnBody(portrait, player);
  EXPECT_EQ(portrait.TransformNpcId, 0);
  EXPECT_EQ(portrait.BodyType, 3);
  // Digits 3..8 are his own; the rest stay as copied.
  EXPECT_EQ(portrait.LookPattern[1], 1);
  // Digits 3 to 8 counted from one are indexes 2 to 7. The neighbours at 1 and 8 are checked
  // separately to pin down both ends of the range.
  for (size_t d = 2; d < 8; ++d) EXPECT_EQ(portrait.LookPattern[d], 7) << d;
  EXPECT_EQ(portrait.LookPattern[8], 1);
}

TEST_F(LookTransferTest, EachSideShowsItsPetsElement) {
  TFollowNpc& pet = AddPet(1, kPetA);
  pet.Element = 3;
  Open();
  form->NextTarget();
  form->Draw();
  EXPECT_TRUE(form->TargetElement->Visible);
  EXPECT_EQ(form->TargetElement->Hint, "火"_b5);
  EXPECT_FALSE(form->SourceElement->Visible);
  // The pet gone, the side and its panel empty on the next frames.
  player.PetLeaves(1);
  form->Draw();
  // Two draws are allowed before the check, since the side and its element panel need not empty
  // within the same frame.
  form->Draw();
  EXPECT_FALSE(form->TargetElement->Visible);
}

}  // namespace

}  // namespace home_services_test
