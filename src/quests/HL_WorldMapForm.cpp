/*
 * Runs three windows that show the world on one picture: a compass with the player's figure on a
 * sailing map, a globe whose places ask the server for a teleport, and a globe whose places carry
 * only hints. Windows are created by the loader makers in InstallWorldMaps, which also set the
 * global pointers that the message handlers and item callbacks test before use. Using a bag item
 * opens the compass or the teleport globe, and both remember the bag slot for as long as they need
 * it. The teleport passes through a click, a question and a confirmation; the 23/89 builder then
 * reads the choice straight from the window's fields. The two globes share their set-up code and
 * differ in their place tables.
 */
#include "quests/HL_WorldMapForm.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "graphics/LoadedPicture.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemMessages.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Loader.h"
#include "shell/MiniGameNeighbours.h"
#include "support/WorldNames.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

THL_WorldMapForm* HL_WorldMapForm = nullptr;
TMagicMap* MagicMap = nullptr;
TGlobaForm* GlobaForm = nullptr;
// Not an owner: it points at the figure held by the compass window, and the loader callbacks set
// and clear it together with HL_WorldMapForm.
THuman* CompassFigure = nullptr;

namespace {

// The row number is the place's identity: it becomes the button's tag, indexes MagicMapTargets and
// is the byte sent in 23/89, so reordering rows would change destinations. Columns follow
// TGlobePlace. In the five Mediterranean rows the button point and the shown coordinates differ,
// for example 900,2235 on the globe against 3057,2573 in the hint.
constexpr std::array<TGlobePlace, 41> kMagicPlaces = {{
    {},
    {"中國漁村"_b5, 6900, 3050, 0, 6900, 3050, 0, 0},
    {"加爾喀達"_b5, 4842, 4000, 0, 4842, 4000, 0, 0},
    {"澳斯利亞"_b5, 6782, 8555, 0, 6782, 8555, 0, 0},
    {"瑪雅叢林"_b5, 11722, 5955, 0, 11722, 5955, 0, 0},
    {"瀚星商港"_b5, 4950, 6650, 0, 4950, 6650, 0, 0},
    {"復活島"_b5, 10662, 9700, 0, 10662, 9700, 0, 0},
    {"夏威夷大島"_b5, 9000, 4000, 0, 9000, 4000, 0, 0},
    {"南極"_b5, 6460, 11195, 0, 6460, 11195, 0, 0},
    {"朝鮮"_b5, 6960, 2255, 0, 6960, 2255, 0, 0},
    {"冰山"_b5, 11482, 10675, 0, 11482, 10675, 0, 0},
    {"關西"_b5, 7692, 2235, 0, 7692, 2235, 0, 0},
    {"台灣"_b5, 7200, 3600, 0, 7200, 3600, 0, 0},
    {"南島"_b5, 7500, 9700, 0, 7500, 9700, 0, 0},
    {"北島"_b5, 7450, 8460, 0, 7450, 8460, 0, 0},
    {"柯岱雲島"_b5, 7100, 10200, 0, 7100, 10200, 0, 0},
    {"埃及"_b5, 1300, 3135, 0, 1300, 3135, 0, 0},
    {"馬達加斯加"_b5, 2002, 6765, 0, 2002, 6765, 0, 0},
    {"婆羅島"_b5, 6012, 5675, 0, 6012, 5675, 0, 0},
    {"雷龍島"_b5, 6682, 6675, 0, 6682, 6675, 0, 0},
    {"雪島"_b5, 2202, 10975, 0, 2202, 10975, 0, 0},
    {"印加"_b5, 11462, 7895, 0, 11462, 7895, 0, 0},
    {"鬼島"_b5, 9162, 1335, 0, 9162, 1335, 0, 0},
    {"蝦夷"_b5, 8422, 1635, 0, 8422, 1635, 0, 0},
    {"崖州"_b5, 6350, 3900, 0, 6350, 3900, 0, 0},
    {"曼谷"_b5, 5882, 4435, 0, 5882, 4435, 0, 0},
    {"獅子島"_b5, 4382, 4875, 0, 4382, 4875, 0, 0},
    {"半獸人島"_b5, 3902, 6215, 0, 3902, 6215, 0, 0},
    {"天空之城"_b5, 4402, 10275, 0, 4402, 10275, 0, 0},
    {"非洲村落"_b5, 1422, 5415, 0, 1422, 5415, 0, 0},
    {"邪馬台"_b5, 7750, 2570, 0, 7750, 2570, 0, 0},
    {"雅典"_b5, 900, 2235, 0, 3057, 2573, 1, 0},
    {"夏威夷小島"_b5, 8800, 3600, 0, 8800, 3600, 0, 0},
    {"練功中央島"_b5, 8530, 7601, 0, 8530, 7601, 0, 0},
    {"羅馬"_b5, 350, 2000, 0, 2635, 2242, 1, 0},
    {"波斯"_b5, 3000, 3050, 0, 3000, 3050, 0, 0},
    {"菲律賓"_b5, 7390, 4375, 0, 7390, 4375, 0, 0},
    {"洛林之森"_b5, -100, 1700, 0, 2207, 1952, 1, 0},
    {"迷霧之森"_b5, -200, 900, 0, 1987, 1219, 1, 0},
    {"長安"_b5, 6175, 2900, 0, 6175, 2900, 0, 0},
    {"凝視之森"_b5, 1300, 2485, 0, 3427, 2717, 1, 0},
}};

constexpr TGlobePlace Fleet(std::string_view name, int32_t x, int32_t y) {
  return {name, x, y, 0, x, y, 0, 0};
}

// Works on a copy, so the teleport table keeps its own name for the place while the globe point
// and hint coordinates stay equal in both.
constexpr TGlobePlace Renamed(std::string_view name, const TGlobePlace& place) {
  TGlobePlace renamed = place;
  renamed.Name = name;
  return renamed;
}

// The home's globe: the teleport places without 32 and 39, three fleets among them, and
// place 37 under another name.
constexpr std::array<TGlobePlace, 42> MakeGlobePlaces() {
  // Rows here don't match the teleport rows once the first fleet is inserted: teleport place 16 is
  // row 17 here, and place 33 comes before 31. A row of this table must therefore not be used to
  // index MagicMapTargets.
  const auto& m = kMagicPlaces;
  return {{
      {},
      m[1],
      m[2],
      m[3],
      m[4],
      m[5],
      m[6],
      m[7],
      m[8],
      m[9],
      m[10],
      m[11],
      m[12],
      m[13],
      m[14],
      m[15],
      Fleet("岑望舒船隊"_b5, 8869, 10580),
      m[16],
      m[17],
      Fleet("梁拓船隊"_b5, 5920, 5000),
      m[18],
      m[19],
      Fleet("嚴霽船隊"_b5, 7802, 10015),
      m[20],
      m[21],
      m[22],
      m[23],
      m[24],
      m[25],
      m[26],
      m[27],
      m[28],
      m[29],
      m[30],
      m[33],
      m[31],
      m[34],
      m[35],
      m[36],
      Renamed("阿維儂森林"_b5, m[37]),
      m[38],
      m[40],
  }};
}

constexpr int32_t kDisplayWidth = 800;  // the game frame's width
constexpr uint16_t kSailingMapB = 58002;
constexpr int kBagSlotCount = 50;
constexpr int32_t kNoticeMs = 2000;
// The globe spans this many units on each axis. SetUpGlobe divides it by 500 picture pixels, which
// gives 24 units per pixel.
constexpr int32_t kGlobeUnits = 12000;
// Pixels from the picture's corner to the point where globe coordinate 0 falls. Negative
// coordinates still land on the picture: -100 / 24 rounds to -4, and -4 + 146 gives 142.
constexpr int32_t kPlaceLeft = 146;
constexpr int32_t kPlaceTop = 17;

bool IsSailingMap(uint16_t scene) {
  return scene == kSailingScene || scene == kSailingMapB;
}

// Scene 0 stands for having no player, so callers can compare scenes without testing g_Player
// themselves.
uint16_t PlayerScene() {
  return g_Player ? g_Player->SceneId : 0;
}

// An empty cell gives item 0, which lets the compass test run on it without a separate null check.
uint16_t BagItem(int slot) {
  const TThing* thing = BagThingAt(slot);
  return thing ? thing->ItemId : 0;
}

// The refusals of the teleport window, each with its notice; the numbers are their places
// in the opening order.
enum class TTeleportCheck : uint8_t {
  kTeam = 1,
  kStall = 4,
  kEvent = 5,
  kMaking = 6,
  kFight = 7,
  kMiniGame = 8,
  kHome = 9,
};

// Shows the notice and returns true when the check forbids teleporting. The comma expressions call
// the notice first and then yield true. Without a player the team, stall and making checks let the
// call pass, so this is not a test that a player exists.
bool Refused(TTeleportCheck check) {
  const TPlayer* p = g_Player;
  switch (check) {
    case TTeleportCheck::kTeam:
      if (p && p->TeamRole != 0) return ShowSystemNotice("組隊中不可使用"_b5, kNoticeMs), true;
      return false;
    case TTeleportCheck::kStall:
      if (p && p->RunsStall()) return ShowSystemNotice("擺攤中不可使用"_b5, kNoticeMs), true;
      return false;
    case TTeleportCheck::kEvent:
      if (EventManage && EventManage->EventBusy != 0) {
        return ShowSystemNotice("事件中不可使用"_b5, kNoticeMs), true;
      }
      return false;
    case TTeleportCheck::kMaking:
      if (p && p->Work.CurrentMaking != 0) {
        return ShowSystemNotice("製作中不可使用"_b5, kNoticeMs), true;
      }
      return false;
    case TTeleportCheck::kFight:
      if (IsFighting(g_Player)) return ShowSystemNotice("戰鬥中不可使用"_b5, kNoticeMs), true;
      return false;
    case TTeleportCheck::kMiniGame:
      if (RunningMiniGame() != 0) {
        return ShowSystemNotice("小遊戲中不可使用"_b5, kNoticeMs), true;
      }
      return false;
    case TTeleportCheck::kHome:
      // The floor is tested as well as the scene: a player whose HomeFloor maps to a non-zero
      // scene id is refused even if the current scene is not itself a home scene.
      if (IsHomeScene(PlayerScene()) || (p && HomeFloorSceneId(p->HomeFloor) != 0)) {
        return ShowSystemNotice("此場景不可使用"_b5, kNoticeMs), true;
      }
      return false;
  }
  return false;
}

bool AnyRefused(std::initializer_list<TTeleportCheck> checks) {
  // Stops at the first refusal, so the player sees one notice even when several conditions hold.
  // The order of the list decides which one.
  for (const TTeleportCheck check : checks) {
    if (Refused(check)) return true;
  }
  return false;
}

// The globe's place buttons: one per row, placed by its globe point, named by its hint.
template <size_t N>
void MakePlaceButtons(TSe_FixedForm& form, const std::array<TGlobePlace, N>& places,
                      std::array<TSe_FixedButton*, N>& buttons, double scaleX, double scaleY) {
  // Entry 0 gets a hidden button so that button index and place number stay equal and no element
  // of the array is null.
  buttons[0] = TSe_GrBasic::Create<TSe_FixedButton>(form);
  buttons[0]->SetVisible(false);
  for (size_t row = 1; row < N; ++row) {
    const TGlobePlace& place = places[row];
    // With 24 units per pixel, the place at 4842,4000 gives 201.75 and 166.67, rounded to 202 and
    // 167, so its button sits at 348,184 within the form.
    TSe_FixedButton* button =
        MakePictureButton(form, "GlobaBtn", RoundHalfUp(place.GlobeX / scaleX) + kPlaceLeft,
                          RoundHalfUp(place.GlobeY / scaleY) + kPlaceTop, 18, 17);
    button->SetHint(GlobePlaceHint(place));
    button->SetVisible(place.Hidden == 0);
    buttons[row] = button;
  }
}

TSe_FixedButton* MakeCloseButton(TSe_FixedForm& form) {
  // The click calls the form's virtual Hide, so closing the teleport globe this way also runs its
  // override and releases the locked bag cell. The lambda holds the form by reference, so the
  // button must not outlive it.
  return MakePictureButton(form, "Btn_Close_s_3", form.Width - 20, 3, 18, 18,
                           [&form] { form.Hide(); });
}

// The mark's screen coordinate of a map position: a far point over a map much smaller than its
// picture scales past the 32-bit range, and is held far off the screen instead of wrapping
// round onto it.
int32_t MarkCoord(int32_t position, double scale, int32_t origin) {
  // The limit of 2^30 keeps the rounded value within 32 bits, and the sum with the origin is then
  // done in 64 bits. The 2 is half of the 4 pixels that UseCompass takes off the picture size. At
  // 24 units per pixel, position 2400 with origin 300 gives 100 + 300 + 2 = 402. Callers must pass
  // a scale above zero.
  constexpr double kFar = double(int64_t{1} << 30);
  const double scaled = std::clamp(position / scale, -kFar, kFar);
  return MapCoord(int64_t{RoundHalfUp(scaled)} + origin + 2);
}

struct TRoleMarkSet {
  const char* Set;
  int32_t Base;
};
// Indexed by body type minus one, so the order is that of bodies 1 to 4. The head look is added to
// Base to get the model number: body 2 with head look 3 gives 3604.
constexpr TRoleMarkSet kRoleMarkSets[] = {
    {"002f", 2601}, {"003f", 3601}, {"004f", 4601}, {"005f", 5601}};

}  // namespace

// Both tables are built from constant expressions, so they are ready before any window constructor
// reads them.
const std::array<TGlobePlace, 41> MagicPlaceTable = kMagicPlaces;
const std::array<TGlobePlace, 42> GlobePlaceTable = MakeGlobePlaces();

// Uses the Shown pair, not the globe point that places the button. The row at globe point 350,2000
// therefore reads 2635,2242, after the Mediterranean prefix.
std::string GlobePlaceHint(const TGlobePlace& place) {
  std::string hint(place.Name);
  hint += " (";
  if (place.Mediterranean == 1) hint += "地中海,"_b5;
  hint += std::to_string(place.ShownX) + "," + std::to_string(place.ShownY) + ")";
  return hint;
}

bool DrawPlayerMarkFigure(THuman& figure, int32_t x, int32_t y, bool keptLook) {
  if (!g_Player) return false;
  // Assign has to come first, because it would overwrite the adjustments below. They are made on
  // the spare figure, so the real player keeps the mount, vehicle and transformation.
  figure.Assign(*g_Player);
  // The mark shows the figure on foot in its own look.
  figure.RidingPet = 0;
  figure.RiddenPetSlot = 0;
  figure.VehicleState = 0;
  if (keptLook && g_Player->LookNpcId != 0) {
    figure.BodyType = g_Player->KeptBodyType;
    // Copies only as many bytes as both arrays hold, so a difference in their lengths can't run
    // past either end.
    for (size_t b = 0; b < figure.KeptLookBytes.size() && b < figure.LookBytes.size(); ++b) {
      figure.LookBytes[b] = g_Player->KeptLookBytes[b];
    }
  }
  const uint8_t body = figure.BodyType;
  // The body range is checked before it is used as an index into kRoleMarkSets. A false result
  // leaves the figure already changed, so its contents can't be relied on between calls.
  if (RoleModelNumber(body, figure.HeadLook) == 0 || body < 1 || body > 4) return false;
  figure.ScreenX = x;
  figure.ScreenY = y;
  figure.Frame = 4;
  figure.FrameIndex = 0;
  // Cleared so that a transformed or ghost player is still marked by the human figure.
  figure.TransformNpcId = 0;
  figure.Ghost = 0;
  const TRoleMarkSet& mark = kRoleMarkSets[body - 1];
  Trole_show* set = RoleShow(mark.Set);
  if (!set || !LookDrawer) return false;
  LookDrawer(*set, mark.Base + figure.HeadLook, 4, 0, 0, figure);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The compass window

THL_WorldMapForm::THL_WorldMapForm() {
  Name = "THL_WorldMapForm";
  SetVisible(false);
  MinButton = TSe_GrBasic::Create<TSe_FixedButton>(*this);
  Figure = std::make_unique<THuman>(-1);
}

// Defined here because the header only forward-declares THuman, and deleting the figure through
// unique_ptr needs the complete type.
THL_WorldMapForm::~THL_WorldMapForm() = default;

// Clears the state without touching visibility, so that Draw can use it where calling Hide is not
// allowed. Slot 0 lies outside the bag's 1 to 50, so a reset window fails the check in Draw.
void THL_WorldMapForm::Reset() {
  State = 0;
  Slot = 0;
  ScaleX = ScaleY = 0;
  MapScene = 0;
}

void THL_WorldMapForm::Hide() {
  TSe_Form::Hide();
  Reset();
}

void THL_WorldMapForm::UseCompass(uint8_t slot) {
  // Only the fully open window ignores another use. A minimised one has State 2 and goes on, which
  // is how ToggleMinimize restores it through this same method.
  if (Visible && State == 1) return;
  if (!ThingManage || ThingManage->CheckSlotLocked(slot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(slot)) return ShowSystemNotice(item_rules::kNoticeLocked, 2000);
  if (!TFItem::IsCompassItem(BagItem(slot))) return;
  ScaleX = ScaleY = 0;
  if (!IsSailingMap(PlayerScene())) {
    return ShowSystemNotice("指南針只能在航海大地圖中使用"_b5, 1500);
  }
  MapScene = PlayerScene();
  Slot = slot;
  // The picture is chosen by scene number, so each sailing map needs its own: scene 58002 looks
  // for 58002_Mini_Form. If it isn't loaded, the window closes.
  const std::string name = std::to_string(MapScene) + "_Mini_Form";
  const int picture = LoadedPicIndex(name);
  if (picture == -1) {
    PicIndex = -1;
    MinButton->PicIndex = -1;
    Hide();
    return;
  }
  const int32_t w = CachePicDB->GetPicWidth(picture);
  const int32_t h = CachePicDB->GetPicHeight(picture);
  // The button sits at 10 while minimised, which puts the restored window 10 pixels lower.
  SetPicture(name, kDisplayWidth - w - 11, MinButton->Top + 45, w, h, true, 0, 0, w, h);
  const int32_t mapWidth = Map ? Map->Width : 0;
  const int32_t mapHeight = Map ? Map->Height : 0;
  // Map units per picture pixel, over the picture less a 2-pixel border on each side: a map 12000
  // wide on a picture 204 wide gives 60. A picture of 4 pixels or less gives 0, which
  // DrawPlayerMark takes as no scale. That also avoids a division by zero.
  ScaleX = w > 4 ? double(mapWidth) / double(w - 4) : 0;
  ScaleY = h > 4 ? double(mapHeight) / double(h - 4) : 0;
  // Comes after the window's own SetPicture, which still needs the button's old Top, and whose new
  // Width fixes the button's place at the right edge.
  MinButton->SetPicture("Btn_Minimize_1", Width - 19, 0, 19, 18, false, 0, 0, 0, 0);
  MinButton->OnMouseUp = [this] { ToggleMinimize(); };
  State = 1;
  Show();
}

void THL_WorldMapForm::ToggleMinimize() {
  // Restoring repeats the full use of the compass from the remembered slot, so a locked cell, a
  // missing item or a wrong scene stops it just as on a first use.
  if (State == 2) return UseCompass(static_cast<uint8_t>(Slot));
  if (State != 1) return;
  // The small window is placed so that the button doesn't move under the mouse. For a 200-pixel
  // picture the window is at 589 and the button at 181, so 770 on screen; (39 - 19) / 2 = 10 puts
  // the small window at 760, and its button at offset 10 is again at 770. The position must be
  // read before SetPicture changes it.
  const TPoint origin = GetScreenPos();
  const int32_t left = origin.X + MinButton->Left - (39 - MinButton->Width) / 2;
  const int32_t top = origin.Y + MinButton->Top - (38 - MinButton->Height) / 2;
  SetPicture("Form_HotKey_Mini", left, top, 39, 38, false, 0, 0, 0, 0);
  MinButton->SetPicture("Btn_Window_1", 10, 10, 19, 18, false, 0, 0, 0, 0);
  State = 2;
}

void THL_WorldMapForm::Draw() {
  // Checked at every draw, since the compass can leave its cell or the player can change scene
  // while the window is up. The slot range comes first, so that BagItem is asked only for real
  // cells.
  const bool fits = Slot >= 1 && Slot <= kBagSlotCount &&
                    TFItem::IsCompassItem(BagItem(static_cast<int>(Slot))) &&
                    PlayerScene() == MapScene;
  if (!fits) {
    // Hiding here would reorder the window list while it is drawn: the window only goes out
    // of sight and closes.
    SetVisible(false);
    Reset();
    return;
  }
  if (State != 1 && State != 2) return;
  TSe_Form::Draw();
  DrawPlayerMark();
}

void THL_WorldMapForm::DrawPlayerMark() {
  // A minimised window has no map under it, so the mark is drawn only in State 1.
  if (!Visible || State != 1 || PlayerScene() != MapScene || !g_Player || !CompassFigure) return;
  if (ScaleX <= 0 || ScaleY <= 0) return;
  const TPoint origin = GetScreenPos();
  const int32_t x = MarkCoord(g_Player->PosX, ScaleX, origin.X);
  const int32_t y = MarkCoord(g_Player->PosY, ScaleY, origin.Y);
  DrawPlayerMarkFigure(*CompassFigure, x, y, false);
}

namespace {

// Both globe windows: the picture from the archives, the close button, the map's scale and
// a button on each place of `places`.
template <typename Form, size_t N>
void SetUpGlobe(Form& form, const std::array<TGlobePlace, N>& places) {
  LoadedPicIndex("GlobaMap");  // the globe lies in the picture archives
  form.SetPicture("GlobaMap", 30, 30, 667, 538, false, 0, 0, 0, 0);
  form.CloseButton = MakeCloseButton(form);
  // The margins of 167 and 38 pixels leave 500 pixels each way, so both scales are 24. They must
  // be set before the buttons, which are placed with them.
  form.ScaleX = double(kGlobeUnits) / (667 - 167);
  form.ScaleY = double(kGlobeUnits) / (538 - 38);
  MakePlaceButtons(form, places, form.PlaceButtons, form.ScaleX, form.ScaleY);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The teleport window

TMagicMap::TMagicMap() {
  Name = "TMagicMap";
  SetVisible(false);
  SetUpGlobe(*this, MagicPlaceTable);
  // Starts at 1, so the hidden button 0 gets no handler. The tag carries the place number, and one
  // handler body serves all places.
  for (int32_t row = 1; row < int32_t(PlaceButtons.size()); ++row) {
    PlaceButtons[size_t(row)]->Tag = row;
    PlaceButtons[size_t(row)]->OnMouseUpTag = [this](int32_t tag) { PlaceClick(tag); };
  }
}

void TMagicMap::UseItem(uint8_t slot, uint8_t variant) {
  // The refusals are split around the bag checks, so a team member gets the team notice before the
  // cell is looked at, while the other conditions are reported only for a usable cell.
  if (Refused(TTeleportCheck::kTeam)) return;
  if (!ThingManage || ThingManage->CheckSlotLocked(slot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(slot)) {
    return ShowSystemNotice(item_rules::kNoticeLocked, kNoticeMs);
  }
  if (AnyRefused({TTeleportCheck::kStall, TTeleportCheck::kEvent, TTeleportCheck::kMaking,
                  TTeleportCheck::kFight, TTeleportCheck::kMiniGame, TTeleportCheck::kHome})) {
    return;
  }
  if (IsNoTeleportScene(PlayerScene())) return ShowSystemNotice("此場景不可使用"_b5, kNoticeMs);
  // A second teleport item taking over the open window lets the first one go: its cell would
  // stay locked with nothing left to release it.
  if (ItemSlot != 0 && ItemSlot != slot) ClearBagMark(ItemSlot, kTeleportLock);
  // Slot and variant are kept because the request is built much later, after a place has been
  // chosen and confirmed. The cell stays marked with kTeleportLock in the meantime.
  ItemSlot = slot;
  Variant = variant;
  SetBagMark(slot, kTeleportLock);
  if (Se_EquipForm2) Se_EquipForm2->Hide();
  Show();
}

void TMagicMap::PlaceClick(int32_t row) {
  ChosenPlace = row;
  if (row < 1 || row > 40) return;
  // The conditions are tested again because the globe may have stood open for a while, and a
  // fight, stall or event can have begun since UseItem let it open.
  if (AnyRefused({TTeleportCheck::kTeam, TTeleportCheck::kStall, TTeleportCheck::kEvent,
                  TTeleportCheck::kMaking, TTeleportCheck::kFight, TTeleportCheck::kMiniGame,
                  TTeleportCheck::kHome})) {
    return;
  }
  // Safe to index only after the range check on row above, since the tables have usable entries
  // for 1 to 40.
  if (MagicMapTargets[row].SceneId == PlayerScene()) {
    return ShowSystemNotice("同場景不可使用"_b5, kNoticeMs);
  }
  if (!Se_TalkMsgFormPlus) return;
  const std::string question = "移動至#R#B"_b5 + std::string(MagicPlaceTable[size_t(row)].Name) +
                               "/#R/#B" + "，是否確定?"_b5;
  // The question does not hold the globe: a place clicked while it waits (refused or not)
  // must not become the place its OK sends.
  Se_TalkMsgFormPlus->ShowQuestion(question, false, false,
                                   [row] {
                                     // Goes through the global instead of capturing this, because
                                     // the window may have been destroyed while the question was
                                     // waiting.
                                     if (!MagicMap) return;
                                     MagicMap->ChosenPlace = row;
                                     MagicMap->ConfirmTeleport();
                                   },
                                   {});
}

void TMagicMap::ConfirmTeleport() {
  // The question outlives the window's state: a place taken back or a slot let go since
  // sends nothing.
  if (ChosenPlace < 1 || ChosenPlace > 40 || ItemSlot == 0) return;
  // The send comes before the fields are cleared, because the 23/89 builder takes the place, slot
  // and variant from them and refuses a place of 0.
  if (FConnect) FConnect->SedMessage(23, 89, 0);
  ChosenPlace = 0;
  ClearBagMark(ItemSlot, kTeleportLock);
  ItemSlot = 0;
  Hide();
}

void TMagicMap::Hide() {
  TSe_FixedForm::Hide();
  // Any way of closing releases the lock. Setting ItemSlot to 0 also disarms a question still
  // waiting, since ConfirmTeleport sends nothing without a slot.
  ClearBagMark(ItemSlot, kTeleportLock);
  ItemSlot = 0;
}

void TMagicMap::RevReleaseSlot(uint8_t slot) {
  // The cell number comes from the server's message and not from ItemSlot, which is left unchanged
  // along with the window's visibility.
  ClearBagMark(slot, kTeleportLock);
}

// ---------------------------------------------------------------------------------------------
// The home's globe

TGlobaForm::TGlobaForm() {
  Name = "TGlobaForm";
  SetVisible(false);
  SetUpGlobe(*this, GlobePlaceTable);
}

// ---------------------------------------------------------------------------------------------

namespace {

// 23/168: the condition report of the bag manager (place, slot, value, and the pet of a pet's
// equipment).
struct TConditionFields {
  uint8_t Place = 0;
  uint8_t Slot = 0;
  uint32_t Value = 0;
  uint8_t Pet = 0;
  void Read(TMessageView& m) {
    Place = m.ReadByte();
    Slot = m.ReadByte();
    Value = static_cast<uint32_t>(m.ReadLong());
    // The pet byte is on the wire only for pet equipment. For other places it must not be read,
    // and Pet stays 0.
    if (Place == kPlacePetEquipment) Pet = m.ReadByte();
  }
};

}  // namespace

void InstallWorldMaps() {
  SetLoaderMaker("THL_WorldMapForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                    auto window =
                                                        std::make_unique<THL_WorldMapForm>();
                                                    // The loader receives ownership through the return
                                                    // value and the globals are plain observers. The
                                                    // second callback clears them, so that the null
                                                    // tests elsewhere hold once the window is gone.
                                                    HL_WorldMapForm = window.get();
                                                    CompassFigure = window->Figure.get();
                                                    return window;
                                                  },
                                                  [] {
                                                    HL_WorldMapForm = nullptr;
                                                    CompassFigure = nullptr;
                                                  }});
  SetLoaderMaker("TMagicMap", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                             auto window = std::make_unique<TMagicMap>();
                                             MagicMap = window.get();
                                             return window;
                                           },
                                           [] { MagicMap = nullptr; }});
  SetLoaderMaker("TGlobaForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                              auto window = std::make_unique<TGlobaForm>();
                                              GlobaForm = window.get();
                                              return window;
                                            },
                                            [] { GlobaForm = nullptr; }});
  ItemUseNeighbours.UseMagicMap = [](uint8_t slot, uint8_t variant) {
    if (MagicMap) MagicMap->UseItem(slot, variant);
  };
  // The compass is this window's item.
  RegisterItemWindows(
      TFItem::IsCompassItem,
      [](uint8_t slot, uint16_t) {
        if (HL_WorldMapForm) HL_WorldMapForm->UseCompass(slot);
      },
      "mini-maps");
}

void InstallWorldMapMessages(TFConnect& connect) {
  connect.RegisterBuilder(23, 89, [](TMessageWriter& m, uint8_t, int32_t) {
    // An unusable choice returns false before any byte is written. The range check also means that
    // the cast to a byte can't lose anything. The server expects the order place, slot, variant.
    if (!MagicMap || MagicMap->ChosenPlace < 1 || MagicMap->ChosenPlace > 40) return false;
    m.Byte(static_cast<uint8_t>(MagicMap->ChosenPlace));
    m.Byte(MagicMap->ItemSlot);
    m.Byte(MagicMap->Variant);
    return true;
  });
  connect.RegisterHandler(
      23, 168, Decoded<TConditionFields>([](const TMessageContext&, const TConditionFields& f) {
        ApplyItemCondition(f.Place, f.Slot, f.Pet, f.Value);
      }));
  connect.RegisterHandler(23, 169,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (MagicMap) MagicMap->RevReleaseSlot(f.Value);
                          }));
}
