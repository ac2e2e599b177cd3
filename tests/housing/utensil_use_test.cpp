// Using a utensil: a click (seats and their two places, switches, visitors' pieces) and a
// press and release on the same spot (the cases' windows, the fish bowl, the bath, the game
// consoles), with the requests' bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "characters/PoseMessages.h"
#include "characters/UtensilSeats.h"
#include "common/scoped_env.h"
#include "common/web_page_recorder.h"
#include "guild/LD_Top100Form.h"
#include "housing/HomeMaking.h"
#include "housing/HousingInstall.h"
#include "housing/housing_fixture.h"
#include "items/AC_Item.h"
#include "items/VehicleForms.h"
#include "quests/CH_StarSystem.h"
#include "quests/HL_WorldMapForm.h"
#include "quests/WaymarkForm.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_StartupSettings.h"
#include "sound/MusicCenter.h"
#include "support/big5_literal.h"
#include "trade/MoneyAccount.h"

namespace housing_testing {
namespace {

// Plays out the use of furniture in a home and compares the bytes sent, the last notice and the
// windows shown. Place puts a piece in the home under a chosen number and moves the player onto
// it; then either the piece's Click or the fixture's Release, which goes through
// UtensilManage.UseReleased, starts the use. UtensilManage.OwnerId decides whether the player acts
// as owner or visitor. Requests carry the piece's number low byte first, so piece 5 appears as 05
// 00 where it takes two bytes. The cases share one home and one list of sent messages, so a test
// clears what an earlier step left before it compares again.
constexpr uint16_t kTwoSeats = 39338;
constexpr uint16_t kSwitchA = kFirecracker;
constexpr uint16_t kConsole = 39071;
constexpr uint16_t kSecondConsole = 39134;
constexpr uint16_t kFishBowl = 39099;
constexpr uint16_t kCarCase = 39069;
constexpr uint16_t kShowcase = 39001;
constexpr uint16_t kBath = 39320;
constexpr uint16_t kGasTank = 39122;
constexpr uint16_t kSmallGasTank = 39123;
constexpr uint16_t kPiano = 39110;
constexpr uint16_t kMoneyAccount = 39121;
constexpr uint16_t kMusicCentre = 39115;
constexpr uint16_t kSecondMusicCentre = 39550;
constexpr uint16_t kGlobe = 39092;
constexpr uint16_t kStarSky = 39072;
constexpr uint16_t kStarStand = 39055;
constexpr uint16_t kGasStove = 39085;

using testing_support::HexBytes;

// Adds the pieces used here to the item table of HomeTest and installs the pose and seat handling
// on the recorded connection. The player starts as the owner, because OwnerId is set to kOwner;
// tests that need a visitor change it.
class UseTest : public HomeTest {
 protected:
  UseTest() {
    std::vector<TItemRecord> extra;
    // The switch A is the fixture's firecracker.
    for (uint16_t id :
         {kTwoSeats, kConsole, kTelevisionItem, kSecondConsole, kFishBowl, kCarCase, kShowcase})
      extra.push_back(Furniture(id, 1, 1, 1, 0, 9010, 9011));
    for (uint16_t id :
         {kGasTank, kSmallGasTank, kPiano, kMoneyAccount, kMusicCentre, kSecondMusicCentre, kGlobe,
          kStarSky, kStarStand, kGasStove, kSecondTelevisionItem})
      extra.push_back(Furniture(id, 1, 1, 1, 0, 9010, 9011));
    TItemRecord bath = Furniture(kBath, 1, 1, 1, 0, 9010, 9011);
    // Kind and SubIndex must be set before push_back, which stores a copy of the record.
    bath.Kind = 112;
    bath.SubIndex = 1;
    extra.push_back(bath);
    items.Load(FurnitureTable(extra));
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
    InstallPoseMessages(connect);
    InstallUtensilSeats(connect);
  }
  ~UseTest() override {
    // g_Humans outlives the fixture, so figures left there would sit on pieces of the next test.
    // Slots 1 to 3 are emptied, which is the range Stranger may use.
    for (int slot = 1; slot <= 3; ++slot) g_Humans[static_cast<size_t>(slot)].reset();
    humanManage.TopIndex = 0;
  }

  // The piece placed as number `number`, the player beside it, the seat table following.
  // Requests without the figure's own pose messages.
  std::vector<std::string> Requests() const {
    // A message whose first byte is 32 is a pose message and is left out. The check for an empty
    // message comes first, so m[0] is read only when there is a byte.
    std::vector<std::string> out;
    for (const std::string& m : sent)
      if (!m.empty() && m[0] != 32) out.push_back(m);
    return out;
  }
  // Returns the piece held by UtensilManage, found by the slot AddUtensil gives back, which need
  // not equal the number. The seats are synced after the piece is added. The player is moved onto
  // the piece, so placing a second one takes the player away from the first, and a test that goes
  // back to the first may have to restore the position.
  TGdUtensil& Place(uint16_t number, const FurnitureRecord& r) {
    const uint16_t slot = UtensilManage.AddUtensil(r, number, 0);
    SyncUtensilSeats();
    TGdUtensil& s = UtensilManage.Utensils[slot];
    player.PosX = s.WorldX;
    player.PosY = s.WorldY;
    return s;
  }
  // A stranger of the scene using utensil `number` at `place`.
  void Stranger(int slot, uint16_t number, uint8_t place) {
    // The figure is handed over to g_Humans, replacing one already in that slot. TopIndex is only
    // ever raised here, so a lower slot added later does not drop a higher one from the range.
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = 900000 + slot;
    figure->UseUtensil = number;
    figure->UtensilSeat = place;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    humanManage.TopIndex = std::max(humanManage.TopIndex, slot);
  }
  // Selects by SlotIndex, not by Number, and then runs the release step directly, with no mouse
  // events.
  void Release(TGdUtensil& s) {
    UtensilManage.SelectedSlot = static_cast<uint16_t>(s.SlotIndex);
    UtensilManage.UseReleased();
  }

  // Declared before g0, so g0 is destroyed first and the global stops pointing here while the
  // object still exists.
  THumManage humanManage;
  ScopedGlobal<THumManage*> g0{g_HumManage, &humanManage};
};

// The request is 23, 71, then the number as two bytes and the place as one: 17 47 05 00 01 asks
// for place 1 of piece 5.
TEST_F(UseTest, AClickOnASeatTakesAFreePlace) {
  TGdUtensil& sofa = Place(5, Piece(kTwoSeats, 36, 36));
  sofa.Click();
  EXPECT_EQ(Requests(), (std::vector<std::string>{HexBytes("17 47 05 00 01")}))
      << "place 1 is free";

  sent.clear();
  // The first click's seat is taken back, so that the choice of place 2 comes from the stranger
  // alone.
  player.UseUtensil = 0;
  player.UtensilSeat = 0;
  Stranger(1, 5, 1);
  sofa.Click();
  EXPECT_EQ(Requests(), (std::vector<std::string>{HexBytes("17 47 05 00 02")}))
      << "a stranger in place 1: place 2";
  sent.clear();
  sofa.Click();
  EXPECT_EQ(Requests(), (std::vector<std::string>{HexBytes("17 47 05 00 02")}))
      << "clicked again: place 1 is still taken";

  sent.clear();
  player.UseUtensil = 0;
  // Strangers now hold places 1 and 2, so there is no place left to ask for.
  Stranger(2, 5, 2);
  sofa.Click();
  EXPECT_TRUE(Requests().empty()) << "both places taken";
}

TEST_F(UseTest, ClicksOnSwitchesAndVisitorsClicks) {
  TGdUtensil& sw = Place(7, Piece(kSwitchA, 36, 36));
  struct Row {
    const char* what;
    uint8_t state;
    int32_t owner;
    uint8_t teamRole;
    std::vector<std::string> sent;
    uint8_t stateAfter;
    std::string notice;
  };
  // Playing the switch sends 62, 64 and the number 7, and moves the state from 3 to 4 at once,
  // without waiting for an answer. The team member gets a notice, while the visitor's click is
  // dropped silently.
  const std::vector<Row> rows = {
      {"switch A in state 3 plays", 3, kOwner, 0, {HexBytes("3E 40 07 00")}, 4, ""},
      {"switch A in state 4 does nothing", 4, kOwner, 0, {}, 4, ""},
      {"a team member", 3, kOwner, 2, {}, 3, "隊員無法使用"_b5},
      {"a visitor: a switch serves no visitor", 3, kOwner + 1, 0, {}, 3, ""},
  };
  for (const Row& r : rows) {
    sent.clear();
    // Notices are cleared per row, because an old line would otherwise be read as the result of a
    // row that says nothing.
    notices.ClearLines();
    h.sounds.clear();
    sw.AnimState = r.state;
    UtensilManage.OwnerId = r.owner;
    player.TeamRole = r.teamRole;
    sw.Click();
    EXPECT_EQ(sent, r.sent) << r.what;
    EXPECT_EQ(sw.AnimState, r.stateAfter) << r.what;
    EXPECT_EQ(LastNotice().Text, r.notice) << r.what;
  }
  // Role and owner go back to the values that let the switch play, so the distance is the one
  // thing that can stop the next click.
  player.TeamRole = 0;
  UtensilManage.OwnerId = kOwner;

  // Out of reach a click does nothing and says nothing.
  sent.clear();
  sw.AnimState = 3;
  // Place left the player on the piece itself; this moves him 171 along X, with Y unchanged.
  player.PosX = sw.WorldX + 171;
  sw.Click();
  EXPECT_TRUE(sent.empty());
}

TEST_F(UseTest, APressAndReleaseOpensTheCasesAsksTheBathAndStartsTheConsoles) {
  TUseCarCaseForm& carCase = h.AddWindow<TUseCarCaseForm>();
  TUseApronForm& apron = h.AddWindow<TUseApronForm>();
  ScopedGlobal<TUseCarCaseForm*> c0{UseCarCaseForm, &carCase};
  ScopedGlobal<TUseApronForm*> c1{UseApronForm, &apron};
  TGdUtensil& console = Place(5, Piece(kConsole, 36, 36));
  ASSERT_EQ(console.Number, 5);
  // No television has been placed yet, so the console sends nothing and gives a notice instead.
  Release(console);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "附近沒有電視機"_b5);
  // Two cells from the console. Its number 9 becomes the last byte of the request, after the
  // console's own 5; both take one byte here.
  Place(9, Piece(kTelevisionItem, 38, 36));
  Release(console);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 50 01 05 09")})) << "the television 9";

  struct Row {
    const char* what;
    uint16_t item;
    std::vector<std::string> sent;
    std::string notice;
  };
  // The bath's request holds a four-byte value, 21 A1 07 00, which is 500001 read low byte first,
  // and then the number 5 as two bytes. The second console sends its number without a
  // television's.
  const std::vector<Row> rows = {
      {"the second console", kSecondConsole, {HexBytes("17 50 02 05")}, ""},
      {"the fish bowl", kFishBowl, {HexBytes("3E 38")}, ""},
      {"the vehicle case", kCarCase, {HexBytes("3E 33 05 00")}, ""},
      {"the display case", kShowcase, {HexBytes("3E 37 05 00")}, ""},
      {"the bath", kBath, {HexBytes("17 37 21 A1 07 00 05 00")}, ""},
  };
  // Number 5 is freed so that the rows can reuse it; console is not touched after this.
  UtensilManage.RemoveUtensil(5);
  for (const Row& r : rows) {
    sent.clear();
    notices.ClearLines();
    TGdUtensil& s = Place(5, Piece(r.item, 40, 40));
    Release(s);
    EXPECT_EQ(sent, r.sent) << r.what;
    EXPECT_EQ(LastNotice().Text, r.notice) << r.what;
    UtensilManage.RemoveUtensil(5);
  }
  // Read after the pieces are gone: the windows keep the number they were opened with.
  EXPECT_EQ(carCase.UtensilNumber, 5);
  EXPECT_TRUE(carCase.Visible);
  EXPECT_EQ(apron.UtensilNumber, 5);

  // The bath refuses a player running a stall.
  sent.clear();
  TGdUtensil& bath = Place(5, Piece(kBath, 40, 40));
  // The owner, place and piece are those of the row that sent the request, so the stall alone
  // causes the refusal.
  player.ItemStall = 1;
  Release(bath);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "擺攤中，無法洗澡"_b5);
  player.ItemStall = 0;
}

TEST_F(UseTest, TheGasTanksOpenTheirWindows) {
  // The neighbours start empty for this test and the former ones return at its end, so the lambda
  // that refers to the local list does not outlive it.
  ScopedGlobal<THomeMakingNeighbours> seams{HomeMakingNeighbours, {}};
  std::vector<int> shown;
  HomeMakingNeighbours.ShowGasWindow = [&](uint8_t tank) { shown.push_back(tank); };
  for (uint16_t tank : {kGasTank, kSmallGasTank}) {
    Release(Place(5, Piece(tank, 40, 40)));
    UtensilManage.RemoveUtensil(5);
  }
  // The larger tank asks for window 1 and the smaller for window 2, with no request to the server.
  EXPECT_EQ(shown, (std::vector<int>{1, 2}));
  EXPECT_TRUE(sent.empty());
}

// Riding into the bath: the pet status window sends the ridden pet to rest (the team
// panel's row of its key), and the bath is asked for all the same.
TEST_F(UseTest, TheBathSendsTheRiddenPetToRestFirst) {
  CH_PetStatusForm status;
  CH_PetStatus = &status;
  std::vector<std::pair<uint8_t, uint8_t>> assigned;
  // A copy of the whole set of callbacks, put back below because the lambdas refer to the local
  // list assigned.
  const auto kept = PetMessageNeighbours;
  PetMessageNeighbours.TeamPanelExists = [] { return true; };
  PetMessageNeighbours.TrainingAtHome = [] { return false; };
  PetMessageNeighbours.AssignTeamPetState = [&](uint8_t row, uint8_t state) {
    assigned.emplace_back(row, state);
  };
  player.Pets[2] = std::make_unique<TFollowNpc>(-1, 0);
  TFollowNpc& pet = *player.Pets[2];
  pet.Present = 1;
  pet.Ridden = 1;
  // The key 3 differs from the index 2 in Pets, so the row 3 expected below shows that the key is
  // used.
  pet.PetKey = 3;
  player.RidingPet = 1;
  TGdUtensil& bath = Place(5, Piece(kBath, 40, 40));
  Release(bath);
  EXPECT_EQ(assigned, (std::vector<std::pair<uint8_t, uint8_t>>{{3, 0}})) << "row 3 rests";
  EXPECT_EQ(Requests(), (std::vector<std::string>{HexBytes("17 37 21 A1 07 00 05 00")}));
  PetMessageNeighbours = kept;
  player.RidingPet = 0;
  player.Pets[2].reset();
  // status is a local object, so the global pointer must be cleared before it goes out of scope.
  CH_PetStatus = nullptr;
}

// The piano's seat: the owner's press and release or a visitor's click sits down (the flag,
// the window, 23/99); a figure on it, a ride, a team or a blocked side keep the player off.
TEST_F(UseTest, ThePianosSeat) {
  ScopedGlobal<THomePianoNeighbours> seams{HomePianoNeighbours, {}};
  std::vector<std::string> calls;
  HomePianoNeighbours.ShowPiano = [&] { calls.push_back("show"); };
  HomePianoNeighbours.HidePiano = [&] { calls.push_back("hide"); };
  TGdUtensil& piano = Place(5, Piece(kPiano, 40, 40));
  // Brings the player back to standing, with no ride and no team. It leaves the owner, the
  // strangers and the player's position alone; the tests set those themselves.
  const auto reset = [&] {
    sent.clear();
    calls.clear();
    notices.ClearLines();
    player.PlayingPiano = 0;
    player.UseUtensil = 0;
    player.UtensilSeat = 0;
    player.RidingPet = 0;
    player.TeamRole = 0;
  };
  struct Row {
    const char* what;
    bool visitor;
    uint8_t riding;
    uint8_t team;
    bool stranger;
    bool seated;
    std::string notice;
  };
  // The reasons for refusal differ in what they say: a visitor on a ride gets a notice, but the
  // owner on a ride gets none. A visitor in a team is refused without a notice too.
  const std::vector<Row> rows = {
      {"the owner's press and release", false, 0, 0, false, true, ""},
      {"the owner on a ride", false, 1, 0, false, false, ""},
      {"the owner in a team", false, 0, 1, false, false, ""},
      {"a figure on it", false, 0, 0, true, false, ""},
      {"a visitor's click", true, 0, 0, false, true, ""},
      {"a visitor on a ride", true, 1, 0, false, false, "騎乘寵物不能使用鋼琴"_b5},
      {"a visitor in a team tries the rules below", true, 0, 2, false, false, ""},
  };
  for (const Row& r : rows) {
    reset();
    UtensilManage.OwnerId = r.visitor ? kOwner + 1 : kOwner;
    player.RidingPet = r.riding;
    player.TeamRole = r.team;
    if (r.stranger) Stranger(1, 5, 1);
    // A visitor reaches the piano by a click and the owner by a press and release, so each row
    // takes the way that belongs to its player.
    if (r.visitor) {
      piano.Click();
    } else {
      Release(piano);
    }
    EXPECT_EQ(player.PlayingPiano, r.seated ? 1 : 0) << r.what;
    EXPECT_EQ(calls, r.seated ? std::vector<std::string>{"show"} : std::vector<std::string>{})
        << r.what;
    const std::vector<std::string> piano99 =
        r.seated ? std::vector<std::string>{HexBytes("17 63 05 00")} : std::vector<std::string>{};
    std::vector<std::string> requests = Requests();
    // Sitting down may also send the seat request 23/71, seen in the sofa test; it is removed so
    // that 23/99 can be compared alone.
    std::erase_if(requests, [](const std::string& m) { return m.starts_with("\x17\x47"); });
    EXPECT_EQ(requests, piano99) << r.what;
    EXPECT_EQ(LastNotice().Text, r.notice) << r.what;
    // The stranger leaves before the next row, which would otherwise find the piano taken.
    g_Humans[1].reset();
  }
  UtensilManage.OwnerId = kOwner;

  // Seated: a click on the piano shows the window again, a click on another piece leaves it.
  reset();
  // Sets up a seated player by hand, without the requests and calls that sitting down would add.
  player.PlayingPiano = 1;
  player.UseUtensil = 5;
  UtensilManage.OwnerId = kOwner + 1;
  piano.Click();
  EXPECT_EQ(calls, std::vector<std::string>{"show"});
  UtensilManage.OwnerId = kOwner;
  TGdUtensil& sw = Place(7, Piece(kSwitchA, 44, 44));
  // In state 4 the switch itself does nothing, so the hidden window comes from leaving the piano.
  sw.AnimState = 4;
  calls.clear();
  sw.Click();
  EXPECT_EQ(calls, std::vector<std::string>{"hide"});
  EXPECT_EQ(player.PlayingPiano, 0);

  // A piece on the piano's west side leaves no room to sit.
  reset();
  Place(8, Piece(kTwoSeats, 39, 40));
  // Placing the sofa moved the player onto it; he is put back at the piano, so the notice is about
  // room and not about reach.
  player.PosX = piano.WorldX;
  player.PosY = piano.WorldY;
  Release(piano);
  EXPECT_EQ(LastNotice().Text, "沒有足夠座位空間"_b5);
  EXPECT_EQ(player.PlayingPiano, 0);
  EXPECT_TRUE(calls.empty());
}

// The pieces that open a window of their own: a press and release shows it (the site
// television opens the official site in the browser), in the owner's home.
TEST_F(UseTest, APressAndReleaseOpensThePiecesOwnWindows) {
  InstallTop100Messages(connect);
  TMoneyAccountForm& account = h.AddWindow<TMoneyAccountForm>();
  TLD_Top100Form& ranking = h.AddWindow<TLD_Top100Form>();
  TMusicCenter& music = h.AddWindow<TMusicCenter>();
  TGlobaForm& globe = h.AddWindow<TGlobaForm>();
  ScopedGlobal<TMoneyAccountForm*> w0{MoneyAccountForm, &account};
  ScopedGlobal<TLD_Top100Form*> w1{LD_Top100Form, &ranking};
  ScopedGlobal<TMusicCenter*> w2{MusicCenter, &music};
  ScopedGlobal<TGlobaForm*> w3{GlobaForm, &globe};
  struct Row {
    uint16_t item;
    TSe_GrBasic* window;
  };
  // Both music centres open the same window, and the second television opens the ranking.
  const std::vector<Row> rows = {{kMoneyAccount, &account},
                                 {kSecondTelevisionItem, &ranking},
                                 {kMusicCentre, &music},
                                 {kSecondMusicCentre, &music},
                                 {kGlobe, &globe}};
  for (const Row& r : rows) {
    // Hidden before each row: the music window opened by one row would otherwise let the next row
    // pass without opening anything.
    r.window->Hide();
    Release(Place(5, Piece(r.item, 40, 40)));
    EXPECT_TRUE(r.window->Visible) << r.item;
    UtensilManage.RemoveUtensil(5);
  }

  testing_support::ScopedEnv official{"CLIENT_OFFICIAL_HOST", "www.example.com"};
  testing_support::WebPageRecorder browser;
  Release(Place(5, Piece(kTelevisionItem, 40, 40)));
  EXPECT_EQ(browser.urls, std::vector<std::string>{"http://www.example.com/"});

  // A visitor's press reaches none of them.
  UtensilManage.RemoveUtensil(5);
  UtensilManage.OwnerId = kOwner + 1;
  music.Hide();
  Release(Place(5, Piece(kMusicCentre, 40, 40)));
  EXPECT_FALSE(music.Visible);
}

// The star sky opens the note book's star page only standing on one of its stands, and not in
// the short memory mode.
TEST_F(UseTest, TheStarSkyShowsItsStarsFromItsStand) {
  CH_StarSystem sky;
  CH_NoteBook& book = h.AddWindow<CH_NoteBook>();
  ScopedGlobal<CH_StarSystem*> g0{StarSystem, &sky};
  ScopedGlobal<CH_NoteBook*> g1{NoteBook, &book};
  // The display factory returns null, as this test needs the form just for its MemoryMode.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  ScopedGlobal<TForm1*> g2{Form1, &form};
  TGdUtensil& alone = Place(5, Piece(kStarSky, 40, 40, 3));
  Release(alone);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle) << "no stand beside it";
  UtensilManage.RemoveUtensil(5);

  Place(6, Piece(kStarStand, 40, 40));
  // The sky lies one cell from the stand at (40, 40). Being placed last, it also has the player on
  // it.
  TGdUtensil& onStand = Place(5, Piece(kStarSky, 40, 41, 3));
  form.MemoryMode = kShortMemory;
  Release(onStand);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kIdle);
  EXPECT_EQ(LastNotice().Text, "掛機模式下，無法顯示"_b5);
  // The same piece and place as in the refused try, so the memory mode alone makes the difference.
  form.MemoryMode = kFullMemory;
  Release(onStand);
  EXPECT_EQ(sky.Phase, CH_StarSystem::kBook);
  EXPECT_EQ(sky.BookOpen, 1);
}

// The gas stove finds the tanks within three cells by a press and release and as the home is
// entered, so the making reads their gas without a piece being moved.
TEST_F(UseTest, TheGasStoveLinksItsTanks) {
  Place(7, Piece(kGasTank, 42, 40));
  // Four cells from the stove at (40, 40), against two for the large tank, so link B stays 0.
  Place(8, Piece(kSmallGasTank, 40, 44));
  TGdUtensil& stove = Place(5, Piece(kGasStove, 40, 40));
  Release(stove);
  EXPECT_EQ(UtensilManage.CompositeLinkA, 7);
  EXPECT_EQ(UtensilManage.CompositeLinkB, 0) << "the small tank stands four cells away";

  // Feeds in the home's list as a server message, with the tanks before the stove. The small tank
  // now stands at (40, 42), two cells away, so both links can be made.
  const auto enter = [this](int32_t owner) {
    Dispatch(Sub(4, Long(owner) + Entry(7, Piece(kGasTank, 42, 40)) +
                        Entry(8, Piece(kSmallGasTank, 40, 42)) +
                        Entry(5, Piece(kGasStove, 40, 40))));
  };
  enter(kOwner);
  EXPECT_EQ(UtensilManage.CompositeLinkA, 7);
  EXPECT_EQ(UtensilManage.CompositeLinkB, 8);
  // The links 7 and 8 from the previous entry must be cleared, not merely left unset.
  enter(kOwner + 1);
  EXPECT_EQ(UtensilManage.CompositeLinkA, 0) << "another player's stove is no player's to use";
  EXPECT_EQ(UtensilManage.CompositeLinkB, 0);
}

// On the way out through the way mark, a click on a piece does nothing.
TEST_F(UseTest, AClickWaitsWhileTheWayMarkTakesThePlayerOut) {
  TWaymarkForm& mark = h.AddWindow<TWaymarkForm>();
  ScopedGlobal<TWaymarkForm*> g0{WaymarkForm, &mark};
  TGdUtensil& sofa = Place(5, Piece(kTwoSeats, 36, 36));
  // The seat is free and the player is beside it, so the flag alone holds the click back; the same
  // click works once it is 0.
  mark.Exiting = 1;
  sofa.Click();
  EXPECT_TRUE(Requests().empty());
  mark.Exiting = 0;
  sofa.Click();
  EXPECT_EQ(Requests(), (std::vector<std::string>{HexBytes("17 47 05 00 01")}));
}

TEST_F(UseTest, ThePianosRequestCarriesItsNumber) {
  // Sent straight through the connection: 23 and 99 are 17 and 63 in hex, followed by the number
  // as two bytes.
  connect.SedMessage(23, 99, 5);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("17 63 05 00")}));
}

}  // namespace
}  // namespace housing_testing
