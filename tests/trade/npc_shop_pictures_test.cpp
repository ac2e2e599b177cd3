// The item store and the leave-word board as the player sees them, against committed golden
// frames over the sample folder's labelled placeholder skins and figure sets: the store's rows
// with their icons, names, stat lines and prices, two chosen cells, the total and the money;
// the board's rows with their writers' figures, dates and names, and its page numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_RoleShows.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "support/big5_literal.h"
#include "trade/BK_Menu.h"
#include "trade/HL_Shop.h"

namespace npc_shop_pictures_test {

namespace {

using testing_support::ScopedGlobal;

constexpr uint16_t kSword = 20001;
constexpr uint16_t kHerb = 30001;
constexpr uint16_t kPotion = 30002;

TItemRecord Goods(uint16_t id, const std::string& name, uint32_t price, uint16_t icon) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.Value114 = price;
  r.Width = r.Height = 1;
  r.Icon = icon;
  r.Effect1Value = r.Effect2Value = 100;
  return r;
}

class NpcShopPictures : public testing_support::GameScreenTest {
 protected:
  NpcShopPictures() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteTradeFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteLoginFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteMallFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    EXPECT_TRUE(spritewriters::WriteSampleSets(folder.path()));
    CreateHumManage();
    CreateRoleShows(0, 0);
    h.UseRenderedFont();
    h.AddSolidPicture("901", 32, 32, 0xC04040);
    h.AddSolidPicture("902", 32, 32, 0x40A040);
    h.AddSolidPicture("903", 32, 32, 0x4060C0);
    TItemRecord sword = Goods(kSword, "鐵劍"_b5, 1200, 901);
    sword.EquipSlot = 3;
    sword.Level = 20;
    sword.Effect1 = 210;
    sword.Effect1Value = 130;
    TItemRecord potion = Goods(kPotion, "紅藥水"_b5, 30, 903);
    potion.Effect1 = 25;
    potion.Effect1Value = 150;
    TItemRecord herb = Goods(kHerb, "藥草"_b5, 10, 902);
    herb.Description = "治療小傷"_b5;
    items.Load(datwriters::MakeItemDat({sword, herb, potion}));
    player.Id = 1000;
    player.Name = "Me";
    player.Money = 12345;
  }
  ~NpcShopPictures() override {
    FreeRoleShows();
    FreeHumManage();
  }
  std::vector<uint16_t> Shot() const { return {h.back.Pixels, h.back.Pixels + 800 * 600}; }

  TFItem items;
  TPlayerStores stores;
  TForm1 form{nullptr};

 private:
  ScopedGlobal<TFItem*> g1_{FItem, &items};
  ScopedGlobal<TPlayerStores*> g2_{PlayerStores, &stores};
  ScopedGlobal<TForm1*> g3_{Form1, &form};
  // The figures are culled against the screen's size.
  ScopedGlobal<uint16_t> g4_{ScreenWidth, 800};
  ScopedGlobal<uint16_t> g5_{ScreenHeight, 600};
};

// The item store with three rows (a stat line, a description, an equipment's level entry in
// the equipment store only), two herbs merged into one cell and a potion in the next: the
// total 50 over the money 12,345. Then the board with six notes (the player's among them),
// scrolled to its last five: each row's writer figure, text, date and name, and the page
// numbers 2 / 2. One test for both: writing the folder's figure sets is its slow part.
TEST_F(NpcShopPictures, TheStoresAndTheBoardsRows) {
  TRe_NpcStoreForm& store = h.AddWindow<TRe_NpcStoreForm>();
  ScopedGlobal<TRe_NpcStoreForm*> storeGlobal{Re_NpcStoreForm, &store};
  store.SetMode(TRe_NpcStoreForm::kItemStore);
  for (uint16_t id : {kHerb, kPotion, kSword}) store.AddGoods(id);
  store.Show();
  for (int32_t row : {0, 0, 1}) {
    store.Pressed = true;
    store.RowClick(row, ssLeft);
  }
  ASSERT_EQ(store.Filled, 2);
  ASSERT_EQ(store.Total, 50);
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "item_store_rows", 0x3dbf0895f70fb858);
  store.SetVisible(false);

  TBK_LeaveWordForm& board = h.AddWindow<TBK_LeaveWordForm>();
  ScopedGlobal<TBK_LeaveWordForm*> boardGlobal{BK_LeaveWordForm, &board};
  // 2026-01-01 09:30 and 15:05.
  const double morning = 46023.395833333333;
  const double afternoon = 46023.628472222222;
  std::vector<TBoardNote> notes;
  const char* const writers[] = {"Ann", "Bo", "Me", "Cy", "Dee", "Me"};
  for (int n = 0; n < 6; ++n) {
    TBoardNote note;
    note.Writer = writers[n];
    note.Look = TLookRecord{static_cast<uint8_t>(1 + n % 4), 0, 111111111 * (1 + n % 4),
                            111111111 * (1 + n % 3)};
    note.Date = n % 2 == 0 ? morning : afternoon;
    note.Text = n == 5 ? "到此一遊"_b5 : "收購藥草"_b5;
    notes.push_back(note);
  }
  board.RevAllLeaveWord(notes);
  board.Show();
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "board_rows", 0x721037e54958792c);
}

}  // namespace

}  // namespace npc_shop_pictures_test
