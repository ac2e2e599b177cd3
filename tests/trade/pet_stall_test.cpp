// The pet stall: the seller's cages, his checks and requests, the sale report, and the buyer's
// window with its selection and purchase.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "characters/FigureMessageNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "items/EquipNeighbours.h"
#include "stall_seams.h"
#include "support/big5_literal.h"
#include "trade/PetUtensilStalls.h"
#include "trade/TH_PetStallForm.h"
#include "trade_fixture.h"

namespace trade_testing {
namespace {

class PetStallTest : public TradeTest {
 public:
  PetStallTest() { InstallPetUtensilStalls(); }
  ~PetStallTest() override { ForgetStallSeams(); }

  // The player's pets, in their order; each one friendly enough to be sold.
  TFollowNpc& AddPet(uint16_t npcId) {
    const int slot = player.PetJoins(npcId);
    TFollowNpc* pet = player.Pet(slot);
    pet->Present = 1;
    pet->PetFlag = 1;
    pet->Friendliness = 5;
    return *pet;
  }
  void RemovePets() {
    for (int slot = 1; slot <= kPetSlots; ++slot)
      if (player.Pet(slot) != nullptr && player.Pet(slot)->Present != 0) player.PetLeaves(slot);
  }

  TTH_PetStallForm& seller = h.AddWindow<TTH_PetStallForm>();
  TTH_BuyPetSallForm& buyer = h.AddWindow<TTH_BuyPetSallForm>();
  ScopedGlobal<TTH_PetStallForm*> w8{TH_PetStallForm, &seller};
  ScopedGlobal<TTH_BuyPetSallForm*> w9{TH_BuyPetSallForm, &buyer};
};

// The name of the last pet stall is the player's: a new player (a return to the login keeps
// the window) starts from the window's own name.
TEST_F(PetStallTest, TheLastStallNameIsKeptOnThePlayer) {
  AddPet(kFox);
  seller.Show();
  seller.NameBox->SetText("Pets");
  seller.PutInCage();
  seller.CagePrices[1]->SetText("100");
  seller.OpenStall();
  ASSERT_TRUE(seller.StallSent);
  Receive("17 6E 04 50 65 74 73 01 01 64 00 00 00");
  seller.CloseStall();
  ASSERT_FALSE(seller.StallSent);
  seller.Show();
  EXPECT_EQ(seller.NameBox->Text, "Pets");
  seller.Hide();
  TPlayer next;
  next.PetJoins(kFox);
  next.Pet(1)->Present = 1;
  ScopedGlobal<TPlayer*> nextPlayer{g_Player, &next};
  seller.Show();
  EXPECT_EQ(seller.NameBox->Text, "個人商店"_b5);
}

TEST_F(PetStallTest, APlayerWithoutPetsCannotKeepTheWindowOpen) {
  seller.Show();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"你沒有寵物，無法擺攤！"_b5, 2000}));
  EXPECT_FALSE(seller.Visible);
}

TEST_F(PetStallTest, TheOpeningRequestCarriesNameCountAndCagedPets) {
  AddPet(kFox);
  AddPet(kLook);
  seller.Show();
  ASSERT_TRUE(seller.Visible);
  EXPECT_EQ(seller.NameBox->Text, "個人商店"_b5);
  EXPECT_EQ(seller.Browsed.Slot, 1);
  seller.NextPet();
  EXPECT_EQ(seller.Browsed.Slot, 2);
  EXPECT_EQ(seller.BrowsedName->Text, "Look");
  seller.PutInCage();
  ASSERT_EQ(seller.Cages[1].Slot, 2);
  EXPECT_EQ(seller.CageNames[1]->Text, "Look");
  EXPECT_EQ(seller.CagePrices[1]->Text, "0");
  // The same pet goes into a cage once.
  seller.PutInCage();
  EXPECT_EQ(seller.Offered(), 1);
  EXPECT_TRUE(PetMessageNeighbours.PetInStall(2));
  EXPECT_TRUE(EquipNeighbours.PetOnSale(kLook));
  EXPECT_FALSE(EquipNeighbours.PetOnSale(kFox));
  seller.CagePrices[1]->SetText("100");
  sent.clear();
  seller.OpenStall();
  EXPECT_EQ(sent, std::vector<std::string>{"17 3C 08 AD D3 A4 48 B0 D3 A9 B1 01 02 64 00 00 00"});
  EXPECT_TRUE(seller.StallSent);
  EXPECT_FALSE(seller.Visible);
  EXPECT_EQ(player.LastPetStallName, "個人商店"_b5);
  // Sent, the cages stay as they are.
  seller.Show();
  seller.TakeOutOfCage();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"請先停止擺攤方可移動寵物"_b5, 2000}));
  // The server's 23/110 opens the stall: the sign's picture and the fixed prices.
  Receive("17 6E 04 53 68 6F 70 01 02 64 00 00 00");
  EXPECT_EQ(player.PetStall, 1);
  EXPECT_EQ(player.Pet(2)->StallPrice, 100);
  EXPECT_TRUE(seller.CagePrices[1]->ReadOnly);
  sent.clear();
  seller.CloseStall();
  EXPECT_EQ(sent, std::vector<std::string>{"17 3D"});
  EXPECT_FALSE(seller.StallSent);
  EXPECT_EQ(seller.Offered(), 0);
}

TEST_F(PetStallTest, TheCagesRefuseInTheirOrder) {
  TFollowNpc& fox = AddPet(kFox);
  const struct {
    const char* name;
    std::function<void(PetStallTest&, TFollowNpc&)> set;
    TNoticeSeen notice;
  } cases[] = {
      {"not for sale before the cage",
       [](PetStallTest&, TFollowNpc& p) {
         p.NoTrade = 1;
         p.CageState = 1;
       },
       {"這寵物不能販售"_b5, 1200}},
      {"out of its cage before unfriendly",
       [](PetStallTest&, TFollowNpc& p) {
         p.CageState = 1;
         p.Friendliness = 0;
       },
       {"需放進寵物籠才能交易"_b5, 2000}},
      {"unfriendly",
       [](PetStallTest&, TFollowNpc& p) { p.Friendliness = 0; },
       {"寵物友好度0無法販售"_b5, 2000}},
      {"ridden",
       [](PetStallTest&, TFollowNpc& p) { p.Ridden = 1; },
       {"騎乘中的寵物不能販售"_b5, 2000}},
      {"fighting",
       [](PetStallTest& t, TFollowNpc&) { t.player.FightPetSlot = 1; },
       {"出戰中的寵物不能販售"_b5, 2000}},
      {"the stall sent",
       [](PetStallTest& t, TFollowNpc&) { t.seller.StallSent = true; },
       {"請先停止擺攤方可移動寵物"_b5, 2000}},
      {"a worn piece that stays",
       [](PetStallTest&, TFollowNpc& p) { p.Equip[3].ItemId = kBound; },
       {"裝備欄中[ Bound ]為不可轉讓的物品, 無法交易"_b5, 2000}},
      {"a worn piece with a look",
       [](PetStallTest&, TFollowNpc& p) {
         p.Equip[3].ItemId = kSword;
         p.Equip[3].LookItemId = kHerb;
       },
       {"裝備欄中[ Sword ]為不可轉讓的物品, 無法交易"_b5, 2000}},
      {"a worn piece with a crystal",
       [](PetStallTest&, TFollowNpc& p) {
         p.Equip[3].ItemId = kSword;
         p.Equip[3].Attr7 = kCrystal;
       },
       {"裝備欄中[ Sword ]為不可轉讓的物品, 無法交易"_b5, 2000}},
      {"caged", [](PetStallTest&, TFollowNpc&) {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    seller.StallSent = false;
    seller.Cancel();
    fox.NoTrade = fox.CageState = fox.Ridden = 0;
    fox.Friendliness = 5;
    fox.Equip[3] = TEquip(3);
    player.FightPetSlot = 0;
    seller.Show();
    c.set(*this, fox);
    ClearNotices();
    seller.PutInCage();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(seller.Offered(), c.notice.Text.empty() ? 1 : 0);
  }
}

TEST_F(PetStallTest, NoPetBrowsedAndAFourthPet) {
  for (const uint16_t id : {kFox, kLook, uint16_t{13003}, uint16_t{13004}}) AddPet(id);
  seller.Show();
  for (int n = 1; n <= 3; ++n) {
    seller.PutInCage();
    seller.NextPet();
  }
  EXPECT_EQ(seller.Offered(), 3);
  ClearNotices();
  seller.PutInCage();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"你沒有足夠的空間可以販售了！"_b5, 2000}));
  // Paging wraps: past the fourth pet comes the first.
  seller.NextPet();
  EXPECT_EQ(seller.BrowsedKey, 1);
  seller.PrevPet();
  EXPECT_EQ(seller.BrowsedKey, 4);
  // Selected cages come out again.
  h.ClickAt(seller.Left + 39 + 182 * 2 + 5, seller.Top + 70);
  EXPECT_EQ(seller.Cages[2].Selected, 1);
  seller.TakeOutOfCage();
  EXPECT_EQ(seller.Offered(), 2);
  EXPECT_FALSE(seller.Cages[2].Holds());
  // With no pet left to browse the window asks for one.
  RemovePets();
  seller.NextPet();
  ClearNotices();
  seller.PutInCage();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"請先選擇欲販售之寵物"_b5, 2000}));
}

TEST_F(PetStallTest, TheOpeningChecksInTheirOrder) {
  AddPet(kFox);
  const struct {
    const char* name;
    std::function<void(PetStallTest&)> set;
    TNoticeSeen notice;
  } cases[] = {
      {"team fight scene before PK",
       [](PetStallTest& t) { t.player.SceneId = 11073; },
       {"團P場，不可擺攤"_b5, 2000}},
      {"PK field",
       [](PetStallTest& t) { t.player.SceneId = 10097; },
       {"本場景無法使用此功能"_b5, 2000}},
      {"bathing before a team",
       [](PetStallTest& t) {
         t.player.Bathing = 1;
         t.player.TeamRole = 1;
       },
       {"洗澡中，無法擺攤"_b5, 2000}},
      {"a team before riding",
       [](PetStallTest& t) {
         t.player.TeamRole = 1;
         t.player.RidingPet = 1;
       },
       {"組隊中不能擺攤"_b5, 2000}},
      {"another stall",
       [](PetStallTest& t) { t.player.UtensilStall = 1; },
       {"你無法一次擺兩種以上的攤位"_b5, 2000}},
      {"no name", [](PetStallTest& t) { t.seller.NameBox->SetText(""); }, {"請輸入店名"_b5, 1200}},
      {"no pet before fishing",
       [](PetStallTest& t) {
         t.seller.EmptyCages();
         t.player.Fishing = 1;
       },
       {"攤攤請至少販賣一隻寵物"_b5, 2000}},
      {"fishing", [](PetStallTest& t) { t.player.Fishing = 1; }, {"釣魚中，無法擺攤"_b5, 2000}},
      {"gathering",
       [](PetStallTest& t) { t.player.AutoGather = 1; },
       {"自動採集中，無法擺攤"_b5, 2000}},
      {"priced 0",
       [](PetStallTest& t) { t.seller.CagePrices[1]->SetText("0"); },
       {"金額不得為0"_b5, 2000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player.SceneId = 10501;
    player.Bathing = player.TeamRole = player.RidingPet = player.UtensilStall = 0;
    player.Fishing = player.AutoGather = 0;
    seller.StallSent = false;
    seller.Cancel();
    seller.Show();
    seller.PutInCage();
    seller.CagePrices[1]->SetText("300");
    c.set(*this);
    ClearNotices();
    sent.clear();
    seller.OpenStall();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(PetStallTest, AnEmptyCageWithAPriceStopsTheOpeningSilently) {
  AddPet(kFox);
  seller.Show();
  seller.PutInCage();
  seller.CagePrices[1]->SetText("300");
  seller.CagePrices[2]->SetText("5");
  ClearNotices();
  sent.clear();
  seller.OpenStall();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), TNoticeSeen{});
  EXPECT_EQ(seller.CagePrices[2]->Text, "0");
  seller.OpenStall();
  EXPECT_EQ(sent, std::vector<std::string>{"17 3C 08 AD D3 A4 48 B0 D3 A9 B1 01 01 2C 01 00 00"});
}

TEST_F(PetStallTest, ASaleEmptiesTheSoldPetsCage) {
  AddPet(kFox);
  AddPet(kLook);
  seller.Show();
  seller.PutInCage();
  seller.NextPet();
  seller.PutInCage();
  player.PetStall = 1;
  Receive("17 72 01 C9 32 00 2C 01 00 00");
  EXPECT_FALSE(seller.Cages[1].Holds());
  EXPECT_TRUE(seller.Cages[2].Holds());
  EXPECT_EQ(seller.Earned, 300);
  EXPECT_NE(LastChat().find("賣出 Fox"_b5), std::string::npos) << LastChat();
  // The card, an unknown kind and a cut report.
  Receive("17 72 02 00 00 00 0A 00 00 00");
  EXPECT_NE(LastChat().find("賣出 星砂儲值卡"_b5), std::string::npos) << LastChat();
  Receive("17 72 07 CA 32 00 0A 00 00 00");
  Receive("17 72 01 CA 32");
  EXPECT_TRUE(seller.Cages[2].Holds());
  EXPECT_EQ(seller.Earned, 310);
  // The server ends the stall: the prices and cages go.
  player.Pet(2)->StallPrice = 50;
  Receive("17 70 C1 27 09 00");
  EXPECT_EQ(player.PetStall, 0);
  EXPECT_EQ(player.Pet(2)->StallPrice, 0);
  EXPECT_EQ(seller.Offered(), 0);
}

TEST_F(PetStallTest, LongTextsAreCutWhereACharacterStarts) {
  TNpcRecord longName;
  longName.Id = 13003;
  longName.Name = "長長長長長長長長"_b5;
  TItemRecord longItem = Item(30007, "很長很長很長很長很長很長很長很長很長很長"_b5, 0, 1, 1);
  longItem.Flags = 0x02;
  TFNpc npcTable;
  npcTable.Load(datwriters::MakeNpcDat({longName}));
  TFItem itemTable;
  itemTable.Load(datwriters::MakeItemDat({longItem}));
  ScopedGlobal<TFNpc*> npcsHere{FNpc, &npcTable};
  ScopedGlobal<TFItem*> itemsHere{FItem, &itemTable};
  TFollowNpc& pet = AddPet(13003);
  pet.Equip[2].ItemId = 30007;
  seller.Show();
  ClearNotices();
  seller.PutInCage();
  const std::string notice = LastNotice().Text;
  EXPECT_LE(notice.size(), 52u);
  EXPECT_EQ(notice.rfind("裝備欄中[ 很長"_b5, 0), 0u) << notice;
  EXPECT_EQ(notice.size() % 2, 0u);  // no half character at the end
  pet.Equip[2] = TEquip(2);
  seller.PutInCage();
  Receive("17 72 01 CB 32 00 01 00 00 00");
  const std::string line = std::string("賣出 "_b5) + "長長長長長"_b5;
  EXPECT_NE(LastChat().find(line), std::string::npos) << LastChat();
  EXPECT_EQ(LastChat().find(line + std::string("長"_b5)), std::string::npos) << LastChat();
}

// ---- the buyer ----

// One pet of 23/113: slot, NPC id, price, level, HP, maximum HP and SP, six empty pieces and
// the pet record with its friendliness.
std::string PetHex(uint8_t slot, uint16_t npcId, int32_t price, uint8_t level, uint8_t friendly) {
  std::string bytes;
  bytes += static_cast<char>(slot);
  bytes += static_cast<char>(npcId & 0xFF);
  bytes += static_cast<char>(npcId >> 8);
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>((price >> (8 * k)) & 0xFF);
  bytes += static_cast<char>(level);
  bytes += std::string("\x64\0\0\0\x64\0\0\0\x0A\0", 10);
  bytes += std::string(6 * 21, '\0');
  std::string record(79, '\0');
  record[0] = static_cast<char>(npcId & 0xFF);
  record[1] = static_cast<char>(npcId >> 8);
  record[29] = static_cast<char>(level);
  record[37] = static_cast<char>(friendly);
  record[76] = 2;
  bytes += record;
  return ToHex(bytes);
}

TEST_F(PetStallTest, TheBuyerWindowFitsTheNumberOfPets) {
  const struct {
    int pets;
    std::string skin;
    int32_t width;
    std::array<int32_t, 3> x;
  } cases[] = {
      {1, "Form_BuyPet1Stall_1", 243, {54, 129, 193}},
      {2, "Form_BuyPet2Stall_1", 442, {154, 229, 392}},
      {3, "Form_BuyPet3Stall_1", 644, {255, 330, 594}},
      {4, "Form_BuyPet3Stall_1", 644, {255, 330, 594}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pets);
    std::string hex = "17 71 E8 03 00 00";
    for (int p = 1; p <= c.pets; ++p)
      hex += " " + PetHex(static_cast<uint8_t>(p), kFox, 300, 30, 5);
    // A cut pet after the whole ones is no pet.
    hex += " 01 C9";
    EXPECT_EQ(Receive(hex), TDispatch::kHandled);
    EXPECT_TRUE(buyer.Visible);
    EXPECT_EQ(buyer.Count, std::min(c.pets, 3));
    EXPECT_EQ(buyer.Skin, c.skin);
    EXPECT_EQ(buyer.Width, c.width);
    EXPECT_EQ(buyer.BuyButton->Left, c.x[0]);
    EXPECT_EQ(buyer.CloseButton->Left, c.x[1]);
    EXPECT_EQ(buyer.SmallCloseButton->Left, c.x[2]);
    EXPECT_EQ(buyer.OwnerId, 1000);
    EXPECT_EQ(buyer.Names[1]->Text, "Fox");
    EXPECT_EQ(buyer.Pets[1].CageState, 2);
  }
}

// The buyer's window drawn for one, two and three pets (and for one again): its skin as wide
// as the pets it shows, its three buttons where they are clicked, and in each pet's box the
// shadow, the cage mark of a caged pet and the friendliness picture, the price in the colour
// of its number of digits.
TEST_F(PetStallTest, TheBuyerWindowsLayoutsForOneTwoAndThreePets) {
  using testing_support::Painting;
  constexpr uint32_t kSkin = 0x304050, kBuy = 0xC04040, kClose = 0x40A040, kSmall = 0x4040C0;
  constexpr uint32_t kCage = 0xE0E020, kShadow = 0x605030, kFriend = 0xE040E0;
  for (int n = 1; n <= 3; ++n)
    h.AddSolidPicture(TTH_BuyPetSallForm::SkinName(n), TTH_BuyPetSallForm::SkinWidth(n), 441,
                      kSkin);
  h.AddSolidPicture("Btn_Buy_1", 56, 60, kBuy);
  h.AddSolidPicture("Btn_CLose_1", 56, 60, kClose);
  h.AddSolidPicture("btn_close_s_1", 17, 51, kSmall);
  h.AddSolidPicture("Icon_PetInCage", 30, 30, kCage);
  h.AddSolidPicture("PetShadow", 60, 20, kShadow);
  h.AddSolidPicture("Bmp_Friend_1", 16, 16, kFriend);
  // The buttons take their pictures when they are made: a window made after the pictures.
  TTH_BuyPetSallForm& laid = h.AddWindow<TTH_BuyPetSallForm>();
  ScopedGlobal<TTH_BuyPetSallForm*> laidGlobal{TH_BuyPetSallForm, &laid};
  const std::array<int32_t, 4> prices{0, 300, 12345, 1234567};
  const struct {
    int pets;
    int32_t width;
    std::array<int32_t, 3> x;  // buy, close, small close
  } cases[] = {
      {1, 243, {54, 129, 193}},
      {2, 442, {154, 229, 392}},
      {3, 644, {255, 330, 594}},
      {1, 243, {54, 129, 193}},
  };
  const auto solid = [this](const TRect& rect, uint32_t rgb) {
    Painting expected(rect, 0);
    expected.Fill(rect, UIHarness::PixelOf(rgb));
    return h.Differences(expected);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pets);
    std::string hex = "17 71 E8 03 00 00";
    for (int p = 1; p <= c.pets; ++p)
      hex += " " + PetHex(static_cast<uint8_t>(p), kFox, prices[static_cast<size_t>(p)], 30, 5);
    Receive(hex);
    h.ClearScreen(0);
    h.Frame();
    const TPoint at = laid.GetScreenPos();
    Painting edge(Bounds(at.X + c.width - 4, at.Y + 300, 8, 2), 0);
    edge.Fill(Bounds(at.X + c.width - 4, at.Y + 300, 4, 2), UIHarness::PixelOf(kSkin));
    EXPECT_EQ(h.Differences(edge), "");
    EXPECT_EQ(solid(Bounds(at.X + c.x[0], at.Y + 410, 56, 20), kBuy), "");
    EXPECT_EQ(solid(Bounds(at.X + c.x[1], at.Y + 410, 56, 20), kClose), "");
    EXPECT_EQ(solid(Bounds(at.X + c.x[2], at.Y + 8, 17, 17), kSmall), "");
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE(p);
      const int32_t x = at.X + 203 * p - 182;
      const int32_t y = at.Y + 64;
      const bool shown = p <= c.pets;
      EXPECT_EQ(h.CountPixels(Bounds(x + 130, y + 10, 30, 30), UIHarness::PixelOf(kCage)),
                shown ? 900 : 0);
      EXPECT_EQ(h.CountPixels(Bounds(x + 55, y + 150, 60, 20), UIHarness::PixelOf(kShadow)),
                shown ? 1200 : 0);
      EXPECT_EQ(h.CountPixels(Bounds(x + 10, y + 230, 16, 16), UIHarness::PixelOf(kFriend)),
                shown ? 256 : 0);
      if (!shown) continue;
      const uint16_t digits = MoneyDigitsColor(int64_t{prices[static_cast<size_t>(p)]});
      EXPECT_GT(h.CountPixels(Bounds(at.X + 203 * p - 182 + 60, at.Y + 350, 100, 14), digits), 0);
    }
  }
}

TEST_F(PetStallTest, TheBuyerSelectsWithinHisLevelAndFriendlyPets) {
  Receive("17 71 E8 03 00 00 " + PetHex(1, kFox, 300, 90, 5) + " " + PetHex(2, kLook, 300, 85, 5) +
          " " + PetHex(3, kFox, 300, 10, 0));
  ASSERT_EQ(buyer.Count, 3);
  ClearNotices();
  h.ClickAt(buyer.Left + 203 * 1 - 182 + 5, buyer.Top + 70);
  EXPECT_EQ(buyer.Pets[1].Selected, 0);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"你的等級不足"_b5, 2000}));
  h.ClickAt(buyer.Left + 203 * 2 - 182 + 5, buyer.Top + 70);
  EXPECT_EQ(buyer.Pets[2].Selected, 1);
  ClearNotices();
  h.ClickAt(buyer.Left + 203 * 3 - 182 + 5, buyer.Top + 70);
  EXPECT_EQ(buyer.Pets[3].Selected, 0);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"友好度為0不能購買"_b5, 2000}));
  // A second click takes the selection back.
  h.ClickAt(buyer.Left + 203 * 2 - 182 + 5, buyer.Top + 70);
  EXPECT_EQ(buyer.Pets[2].Selected, 0);
  EXPECT_EQ(buyer.PetAt(5, 70), 0);
  EXPECT_EQ(buyer.PetAt(203 - 182, 64), 1);
}

TEST_F(PetStallTest, TheBuyerChecksInTheirOrderAndBuys) {
  Receive("17 71 E8 03 00 00 " + PetHex(1, kFox, 99999999, 10, 5) + " " +
          PetHex(2, kLook, 99999999, 10, 5));
  const struct {
    const char* name;
    std::function<void(PetStallTest&)> set;
    TNoticeSeen notice;
  } cases[] = {
      {"level 24", [](PetStallTest& t) { t.player.Level = 24; }, {"玩家等級未滿25級！"_b5, 2000}},
      {"two eight-digit prices",
       [](PetStallTest& t) {
         t.player.Money = 99999999;
         t.buyer.Pets[2].Selected = 1;
       },
       {"你的金錢不足"_b5, 2000}},
      {"the same NPC",
       [](PetStallTest& t) { t.AddPet(kFox); },
       {"你的寵物重覆，不得購買！"_b5, 2000}},
      {"three pets, two chosen",
       [](PetStallTest& t) {
         t.buyer.Pets[2].Selected = 1;
         for (const uint16_t id : {13003, 13004, 13005}) t.AddPet(id);
       },
       {"你沒足夠空間可收入寵物"_b5, 2000}},
      {"none chosen",
       [](PetStallTest& t) { t.buyer.Pets[1].Selected = 0; },
       {"請先選擇要購買的寵物"_b5, 2000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player.Level = 40;
    player.Money = 200000000;
    RemovePets();
    buyer.Pets[1].Selected = 1;
    buyer.Pets[2].Selected = 0;
    c.set(*this);
    ClearNotices();
    sent.clear();
    buyer.Buy();
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_TRUE(sent.empty());
  }
  player.Money = 100000000;
  RemovePets();
  buyer.Pets[1].Selected = 1;
  buyer.Pets[2].Selected = 0;
  sent.clear();
  buyer.Buy();
  EXPECT_EQ(sent, std::vector<std::string>{"17 3F E8 03 00 00 01"});
  EXPECT_FALSE(buyer.Visible);
}

TEST_F(PetStallTest, TheOwnersClosingEndsTheBuyerWindow) {
  Trader().PetStall = 1;
  Receive("17 71 E8 03 00 00 " + PetHex(1, kFox, 300, 10, 5));
  ASSERT_TRUE(buyer.Visible);
  Receive("17 70 E8 03 00 00");
  EXPECT_FALSE(buyer.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"對方已經收攤"_b5, 2000}));
}

}  // namespace
}  // namespace trade_testing
