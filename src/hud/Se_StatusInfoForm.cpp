/*
 * Shows the figures of the player or one pet on a page, lets attribute points be spent there, and
 * draws the camp values as a five-cornered shape in a second window. ShowKey chooses the page: it
 * sets Shown to the live figure and copies it into Preview, the figure drawn in the window. On
 * each draw UpdateValues first refills the page's record from Shown, and Texts and Pictures then
 * turn that record into placed strings and images. InstallStatusWindows connects the windows to
 * the equipment, fight and pet code, which reach them only through hooks.
 */
#include "hud/Se_StatusInfoForm.h"

#include <algorithm>
#include <cmath>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/EquipNeighbours.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TSe_StatusInfoForm* Se_StatusInfoForm = nullptr;
TSe_MoralForm* Se_MoralForm = nullptr;
TStatusWindowNeighbours StatusWindowNeighbours;

namespace {

constexpr uint8_t kStatusInfoFormPointsMajor = 8;
constexpr uint8_t kPointsSub = 1;
constexpr uint8_t kPreviewPose = 17;
constexpr TPoint kPreviewPlace = {107, 170};
// The box that counts as a click on the figure, 60 wide and 80 high, with the figure's own point
// at the middle of its bottom edge. Move it together with kPreviewPlace.
constexpr TRect kPreviewArea = {107 - 30, 170 - 80, 107 + 30, 170};
constexpr int32_t kBarLeft = 49;
constexpr int32_t kBarTop = 205;
constexpr int32_t kBarWidth = 80;
// Serves twice: as the number of characters in one piece of the experience text, and as the pixel
// step between the pieces.
constexpr int kPiece = 10;
constexpr int32_t kWhole = TSe_StatusInfoForm::TPlacedPicture::kWhole;

// Where the text rows 2..13 are drawn.
constexpr std::array<TPoint, 14> kRowPlaces = {{{40, 65},
                                                {42, 182},
                                                {135, 200},
                                                {135, 218},
                                                {135, 233},
                                                {133, 262},
                                                {85, 283},
                                                {85, 296},
                                                {85, 309},
                                                {85, 322},
                                                {85, 335},
                                                {85, 348},
                                                {85, 361},
                                                {64, 399}}};

// The bonus of a row: 18 after row 6, 16 after 7, 17 after 8, 19 after 11.
int BonusIndexOfRow(int row) {
  switch (row) {
    case 6:
      return 18;
    case 7:
      return 16;
    case 8:
      return 17;
    case 11:
      return 19;
    default:
      // 0 can stand for "no bonus" because value 0 is the level and never a bonus.
      return 0;
  }
}

uint16_t Rgb565(uint32_t rgb) {
  // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFFFF00 becomes 0xFFE0 and 0xFF0000
  // becomes 0xF800.
  return static_cast<uint16_t>(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 |
                               ((rgb >> 3) & 0x1F));
}

void Plot(const TDrawTarget& target, int32_t x, int32_t y, uint16_t colour) {
  // The bounds are tested for every pixel, so the shape routines may run past the edges.
  if (target.Pixels == nullptr || x < 0 || y < 0 || x >= target.Width || y >= target.Height) return;
  // Pitch counts bytes, not pixels, so the row is found with byte arithmetic before the cast back.
  auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.Pixels) +
                                          static_cast<ptrdiff_t>(y) * target.Pitch);
  row[x] = colour;
}

}  // namespace

void FillPolygon(const TDrawTarget& target, const std::vector<TPoint>& points, uint16_t colour) {
  // A scanline fill: for each row the crossings with the edges are collected, sorted and filled in
  // pairs. Where the outline crosses itself, areas covered twice stay empty. Fewer than three
  // points enclose nothing.
  if (points.size() < 3) return;
  int32_t top = points[0].Y;
  int32_t bottom = points[0].Y;
  for (const TPoint& p : points) {
    top = std::min(top, p.Y);
    bottom = std::max(bottom, p.Y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, target.Height - 1);
  std::vector<double> crossings;
  for (int32_t y = top; y <= bottom; ++y) {
    crossings.clear();
    // Rows are sampled at the pixel centre. Corners have whole coordinates, so a scanline never
    // passes through one, and the number of crossings stays even.
    const double scan = y + 0.5;
    for (size_t i = 0; i < points.size(); ++i) {
      const TPoint& a = points[i];
      const TPoint& b = points[(i + 1) % points.size()];
      // An edge is taken only if its ends lie on different sides of the scanline. Level edges drop
      // out here, which keeps the divisor below from being zero.
      if ((a.Y <= scan) == (b.Y <= scan)) continue;
      crossings.push_back(a.X + (scan - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A pixel is filled when its centre lies between the two crossings. From 10.2 to 13.8 the
      // rounding gives 10 to 13, whose centres run from 10.5 to 13.5.
      const auto from = static_cast<int32_t>(std::ceil(crossings[i] - 0.5));
      const auto to = static_cast<int32_t>(std::floor(crossings[i + 1] - 0.5));
      for (int32_t x = std::max(from, 0); x <= std::min(to, target.Width - 1); ++x)
        Plot(target, x, y, colour);
    }
  }
}

void OutlinePolygon(const TDrawTarget& target, const std::vector<TPoint>& points, uint16_t colour,
                    int pen) {
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint a = points[i];
    const TPoint b = points[(i + 1) % points.size()];
    // The longer axis sets the number of steps, so the line has no gaps. From (0,0) to (4,2) that
    // makes 4 steps, with y going 0, 0, 1, 1, 2. Two equal corners give 0 steps and a single dot,
    // and the tests below avoid dividing by that zero.
    const int32_t steps = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    for (int32_t s = 0; s <= steps; ++s) {
      const int32_t x = steps == 0 ? a.X : a.X + (b.X - a.X) * s / steps;
      const int32_t y = steps == 0 ? a.Y : a.Y + (b.Y - a.Y) * s / steps;
      // The pen is a square that grows right and down from the line, so a pen of 2 is not centred
      // on it.
      for (int dx = 0; dx < pen; ++dx)
        for (int dy = 0; dy < pen; ++dy) Plot(target, x + dx, y + dy, colour);
    }
  }
}

TSe_StatusInfoForm::TSe_StatusInfoForm() : Preview(std::make_unique<THuman>(-2)) {
  Name = "TSe_StatusInfoForm";
  SetPicture("form_status", 50, 80, kWidth, kHeight, true, 0, 0, 0, 0);
  Width = kWidth;
  Height = kHeight;
  SetHint("狀態[Ctrl+A]"_b5);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 23, 5, 17, 17, [this] { Hide(); });
  SkillButton = MakePictureButton(*this, "btn_skill", 159, 38, 44, 25, [] {});
  MoralButton = MakePictureButton(*this, "btn_Moral", 159, 64, 44, 25, [] {
    if (Se_MoralForm != nullptr) Se_MoralForm->Toggle();
  });
  JobButton = MakePictureButton(*this, "btn_Job", 159, 90, 44, 25,
                                [] { Call(StatusWindowNeighbours.ToggleDutyWindow); });
  PartnerButton = MakePictureButton(*this, "Btn_partner", 159, 175, 44, 25, [] {
    if (Ask(StatusWindowNeighbours.HasPartner, false))
      Call(StatusWindowNeighbours.TogglePartnerWindow);
  });
  PrevButton = MakePictureButton(*this, "Arrow_L2", 42, 144, 27, 19, [this] { PrevCharacter(); });
  NextButton = MakePictureButton(*this, "Arrow_R2", 155, 144, 27, 19, [this] { NextCharacter(); });
  MakePictureButton(*this, "Btn_Close_1", (kWidth - 70) / 2, kHeight - 44, 70, 25, [this] {
    Hide();
  })->SetHint("[ESC]");
  // Button i belongs to value row i + 5 and sits level with it: button 1 at 284 beside row 6 at
  // 283, button 6 at 349 beside row 11 at 348. The x given here is only a start, since
  // UpdateValues moves the buttons behind their numbers.
  for (int i = 1; i <= kRaiseButtons; ++i) {
    TSe_FixedButton* button = MakePictureButton(*this, "arrow_upBig1", 158, 13 * i + 271, 17, 12,
                                                [this, i] { RaiseAttribute(i); });
    button->Tag = i;
    RaiseButtons[static_cast<size_t>(i)] = button;
  }
}

TSe_StatusInfoForm::~TSe_StatusInfoForm() {
  // The global is cleared only if it still names this window, so freeing an old one cannot detach
  // a newer one. The hooks rely on this null.
  if (Se_StatusInfoForm == this) Se_StatusInfoForm = nullptr;
}

void TSe_StatusInfoForm::Show() {
  TSe_FixedForm::Show();
  if (g_Player != nullptr) {
    const uint8_t state = g_Player->InFight;
    // Outside a fight, and in the state without fight keys, the page follows the character window
    // if that is open and is the player's otherwise. In a fight it follows whoever is acting: that
    // figure's pet slot is translated into the pet's key, and 0, the player, is used when it is no
    // pet. With nobody acting the page stays as it was.
    if (!IsFighting(state) || state == TInFight::kNoFightKeys) {
      const bool pageShown = Se_EquipForm2 != nullptr && Se_EquipForm2->Visible;
      SetShownPet(pageShown ? Se_EquipForm2->Page : 0);
    } else if (const TFightHum* acting =
                   g_FightField ? g_FightField->GetActingFighter() : nullptr) {
      const int slot = g_Player->PetSlotById(acting->Id);
      const TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
      SetShownPet(pet != nullptr ? pet->PetKey : 0);
    }
  }
  Call(StatusWindowNeighbours.ClearAttention);
}

void TSe_StatusInfoForm::Hide() {
  TSe_FixedForm::Hide();
  // The camp and partner windows are opened from buttons of this one, so they close with it.
  if (Se_MoralForm != nullptr) Se_MoralForm->Hide();
  Call(StatusWindowNeighbours.HidePartnerWindow);
}

void TSe_StatusInfoForm::ShowKey(uint8_t key) {
  // Keeps ShownKey and Shown in step: a nonzero key goes with a pet, 0 with the player, and a key
  // that finds no pet falls back to the player. Shown is null only while there is no player.
  // Preview receives a copy, so posing and placing it leaves the live figure alone.
  ShownKey = key;
  TFollowNpc* pet =
      g_Player != nullptr && key != 0 ? g_Player->Pet(g_Player->PetSlotByKey(key)) : nullptr;
  if (pet == nullptr) {
    ShownKey = 0;
    Shown = g_Player;
  } else {
    Shown = pet;
  }
  if (Shown != nullptr) Preview->Assign(*Shown);
}

void TSe_StatusInfoForm::SetShownPet(uint8_t key) {
  ShowKey(key);
  // Set after ShowKey, so that the copy made there cannot replace the pose.
  Preview->Frame = kPreviewPose;
}

void TSe_StatusInfoForm::ForgetPet(uint8_t key) {
  // Keys above the leaving pet's move down by one. With pet 3 shown, losing pet 1 only renumbers
  // the page to 2, and Shown still points at the same pet. Losing pet 3 itself turns to page 2,
  // and losing pet 1 while it is shown turns to the player. A pet with a higher key than the shown
  // one changes nothing.
  if (key == 0 || ShownKey < key) return;
  if (ShownKey == key) {
    ShowKey(static_cast<uint8_t>(key - 1));
  } else {
    --ShownKey;
  }
}

// Steps through the player (0) and keys 1 to PetCount in a ring: with two pets 0, 1, 2, 0.
// PrevCharacter runs the same ring backwards.
void TSe_StatusInfoForm::NextCharacter() {
  const uint8_t count = g_Player != nullptr ? g_Player->PetCount : 0;
  ShowKey(ShownKey >= count ? 0 : static_cast<uint8_t>(ShownKey + 1));
}

void TSe_StatusInfoForm::PrevCharacter() {
  const uint8_t count = g_Player != nullptr ? g_Player->PetCount : 0;
  ShowKey(ShownKey == 0 ? count : static_cast<uint8_t>(ShownKey - 1));
}

void TSe_StatusInfoForm::RaiseAttribute(int tag) {
  // The tag is checked first because it indexes kRaisedAttribute below.
  if (tag < 1 || tag > kRaiseButtons || g_Player == nullptr) return;
  if (g_Player->SceneId == kClosedScene) {
    ShowSystemNotice(notice::kNotHere, notice::kQuickMs);
    return;
  }
  if (Se_EquipForm2 == nullptr || FConnect == nullptr) return;
  // The request goes out through the character window's builder with this one choice as its
  // body; whatever that window was assigning is never sent in its place.
  const uint8_t code = kRaisedAttribute[static_cast<size_t>(tag)];
  // Built from a list of bytes, since the body contains zeros and a text literal would end at the
  // first one. It holds the page's key, a 1, the attribute's code, another 1 and three zeros. It
  // must be in place before SedMessage and is cleared afterwards, so the choice cannot go out with
  // a later request.
  Se_EquipForm2->PointRequest =
      std::string{static_cast<char>(ShownKey), 1, static_cast<char>(code), 1, 0, 0, 0};
  FConnect->SedMessage(kStatusInfoFormPointsMajor, kPointsSub, 0);
  Se_EquipForm2->PointRequest.clear();
}

// The shown figure's own experience: the preview is a copy of its look and level only.
int64_t TSe_StatusInfoForm::Gained() const {
  // Experience is kept as a running total, so the amount TotalExp gives for the current level is
  // taken off. The subtraction is done in 64 bits. Callers make sure Shown is set.
  const THuman& h = *Shown;
  return int64_t{h.Exp} - TCalculator().TotalExp(h.Level, h.Rebirth != 0);
}

int64_t TSe_StatusInfoForm::Needed() const {
  const THuman& h = *Shown;
  // The next level is held at 255 before the cast; 256 would wrap to level 0.
  return TCalculator().ExpForLevel(static_cast<uint8_t>(std::min(h.Level + 1, 255)),
                                   h.Rebirth != 0);
}

int32_t TSe_StatusInfoForm::MaxHp() const {
  const THuman& h = *Shown;
  return TCalculator().MaxHp(h.GetAttr(kAttrTotalLevel), h.Con, h.MaxHpBonus2, h.HpBonus,
                             h.MaxHpBonus);
}

int32_t TSe_StatusInfoForm::MaxSp() const {
  const THuman& h = *Shown;
  return TCalculator().MaxSp(h.GetAttr(kAttrTotalLevel), h.Wis, h.SpBonus,
                             static_cast<int16_t>(h.MaxSpBonus));
}

void TSe_StatusInfoForm::UpdateValues() {
  if (Shown == nullptr || g_Player == nullptr) return;
  // A pet may have left since the last draw. This has to run before the record is chosen, because
  // it changes both ShownKey and Shown.
  if (ShownKey != 0 && g_Player->Pet(g_Player->PetSlotByKey(ShownKey)) == nullptr) ShowKey(0);
  TSe_PlayerData& record = PlayerData[ShownKey];
  auto& v = record.Values;
  const THuman& h = *Shown;
  const auto* pet = dynamic_cast<const TFollowNpc*>(Shown);
  // Taken from the copy, not from Shown: the ShowStatusLevel hook writes a newly reached level
  // into Preview.
  v[0] = Preview->Level;
  // Money, job and partner belong to the player alone, so a pet's page shows 0 and hides both
  // buttons.
  if (pet != nullptr) {
    v[1] = 0;
    JobButton->Visible = false;
    PartnerButton->Visible = false;
  } else {
    v[1] = g_Player->Money;
    JobButton->Visible = true;
    const bool partner = Ask(StatusWindowNeighbours.HasPartner, false);
    PartnerButton->Visible = partner;
    // The partner may be gone while that window is still open, so it is closed from here.
    if (!partner) Call(StatusWindowNeighbours.HidePartnerWindow);
  }
  // Places 5 to 13 are the rows of kRowPlaces and 16 to 19 the bonuses that BonusIndexOfRow points
  // to. Place 14 feeds the row of rank icons and 15 the element icon. Renumbering one means
  // changing those readers too.
  v[2] = h.HP;
  v[3] = h.SP;
  v[4] = h.Exp;
  v[5] = h.GetAttr(kAttrValue38);
  v[6] = h.GetAttr(kAttrInt);
  v[7] = h.GetAttr(kAttrStr);
  v[8] = h.GetAttr(kAttrCon);
  v[9] = h.GetAttr(kAttrCon);
  v[10] = h.GetAttr(kAttrWis);
  v[11] = h.GetAttr(kAttrAgi);
  v[12] = pet != nullptr ? pet->Friendliness : 100;
  v[13] = h.Exp;
  v[14] = h.GetAttr(kAttrValue62);
  v[15] = h.Element;
  v[16] = h.AttackBonus;
  v[17] = h.DefenseBonus;
  v[18] = h.MagicAttackBonus;
  v[19] = h.DexterityBonus;
  record.Name = Preview->Name;
  // Elements 1 to 4 map to icon_01 to icon_04, but 5 uses icon_09. Other values leave the name
  // empty, and Pictures then adds no icon.
  ElementPic = v[15] >= 1 && v[15] <= 4 ? "icon_0" + std::to_string(v[15])
               : v[15] == 5             ? "icon_09"
                                        : "";
  // PointsButtonsHidden remembers the last state, so the buttons are touched only when v[5] passes
  // between zero and above, not on every draw.
  const bool buttonsShown = !PointsButtonsHidden;
  if (v[5] <= 0 && buttonsShown) {
    for (int i = 1; i <= kRaiseButtons; ++i) RaiseButtons[static_cast<size_t>(i)]->Visible = false;
    PointsButtonsHidden = true;
  } else if (v[5] > 0 && !buttonsShown) {
    for (int i = 1; i <= kRaiseButtons; ++i) RaiseButtons[static_cast<size_t>(i)]->Visible = true;
    PointsButtonsHidden = false;
  }
  for (int row = 6; row <= 11; ++row) {
    const int bonus = BonusIndexOfRow(row);
    const std::string text =
        bonus != 0 ? WithBonus(v[static_cast<size_t>(row)], v[static_cast<size_t>(bonus)])
                   : std::to_string(v[static_cast<size_t>(row)]);
    TSe_FixedButton& button = *RaiseButtons[static_cast<size_t>(row - 5)];
    // Puts the button one pixel after the number at 8 pixels a character. In row 6, which starts
    // at 85, the text "120+5" gives 5 * 8 + 85 + 1 = 126. The text has to be formed as in Texts,
    // or button and number would drift apart.
    button.Left =
        static_cast<int32_t>(text.size()) * 8 + kRowPlaces[static_cast<size_t>(row)].X + 1;
  }
}

std::string TSe_StatusInfoForm::WithBonus(int32_t value, int32_t bonus) {
  std::string text = std::to_string(value);
  // A negative bonus brings its own minus, so 50 with -3 reads "50-3"; a bonus of 0 adds nothing.
  if (bonus > 0) text += "+" + std::to_string(bonus);
  if (bonus < 0) text += std::to_string(bonus);
  return text;
}

std::vector<std::string> TSe_StatusInfoForm::ExperiencePieces(int64_t gained, int64_t needed) {
  std::string left = std::to_string(gained);
  const std::string right = "/" + std::to_string(needed);
  // If the whole does not fit into one piece, the gained part is padded to 10 characters so the
  // slash starts the second piece. 12345 of 678900 becomes "12345" with five spaces, then
  // "/678900", while "120/4500" stays in one piece. A gained part of 10 digits or more needs no
  // padding and is simply cut.
  if (left.size() + right.size() > kPiece && left.size() < kPiece)
    left.append(kPiece - left.size(), ' ');
  const std::string text = left + right;
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size(); at += kPiece) pieces.push_back(text.substr(at, kPiece));
  return pieces;
}

std::vector<TSe_StatusInfoForm::TPlacedText> TSe_StatusInfoForm::Texts() const {
  std::vector<TPlacedText> texts;
  if (Shown == nullptr) return texts;
  const auto& v = Record().Values;
  texts.push_back({20, 40, Record().Name});
  // Rows 2 and 3 pair the current value with a computed maximum and are therefore placed outside
  // the loop. Values 0 and 1 are painted by Draw itself as number images.
  texts.push_back({135, 200, std::to_string(v[2]) + "/" + std::to_string(MaxHp())});
  texts.push_back({135, 218, std::to_string(v[3]) + "/" + std::to_string(MaxSp())});
  const std::vector<std::string> pieces = ExperiencePieces(Gained(), Needed());
  for (size_t k = 0; k < pieces.size(); ++k)
    texts.push_back({135, 233 + kPiece * static_cast<int32_t>(k), pieces[k]});
  for (int row = 5; row <= 13; ++row) {
    const int bonus = BonusIndexOfRow(row);
    const int32_t value = v[static_cast<size_t>(row)];
    const TPoint at = kRowPlaces[static_cast<size_t>(row)];
    texts.push_back(
        {at.X, at.Y,
         bonus != 0 ? WithBonus(value, v[static_cast<size_t>(bonus)]) : std::to_string(value)});
  }
  return texts;
}

std::vector<TSe_StatusInfoForm::TPlacedPicture> TSe_StatusInfoForm::Pictures() const {
  std::vector<TPlacedPicture> pictures;
  if (Shown == nullptr) return pictures;
  const auto& v = Record().Values;
  const int32_t maxHp = MaxHp();
  const int32_t maxSp = MaxSp();
  const int64_t needed = Needed();
  // All three maxima serve as divisors, so a single zero among them leaves out all the gauges
  // together.
  if (maxHp != 0 && maxSp != 0 && needed != 0) {
    // Server values can be any 32-bit number: the products are taken wide and kept small.
    const auto part = [](int32_t value, int32_t max) {
      // 250 of 400 gives 250 * 80 / 400 = 50 pixels. A value above its maximum fills the bar and a
      // negative one empties it.
      return static_cast<int32_t>(
          std::clamp<int64_t>(int64_t{value} * kBarWidth / max, 0, kBarWidth));
    };
    pictures.push_back({"icon_HP1", kBarLeft, kBarTop, part(v[2], maxHp)});
    pictures.push_back({"icon_SP1", kBarLeft, kBarTop + 16, part(v[3], maxSp)});
    // The experience bar is computed in floating point and rounded to the nearest pixel, then held
    // within the bar; a negative gain gives an empty one.
    const auto exp = static_cast<int32_t>(std::clamp(
        std::nearbyint(double(Gained()) / double(needed) * kBarWidth), 0.0, double{kBarWidth}));
    pictures.push_back({"icon_exp1", kBarLeft, kBarTop + 32, exp});
  }
  const int32_t rank = std::max(v[14], 0);
  int32_t j = 0;
  // A full icon stands for 7 points, and the rest picks one more: 1 or 2 give icon_HOR1, 3 to 5
  // icon_HOR2, 6 again icon_HOR3. For 17 there are two full icons at 64 and 78, and the rest of 3
  // puts icon_HOR2 at 92. The counter lives outside the loop because the last icon needs the next
  // free place.
  for (; j < rank / 7; ++j) pictures.push_back({"icon_HOR3", 64 + 14 * j, 413, kWhole});
  const int32_t rest = rank % 7;
  if (rest != 0) {
    pictures.push_back({rest <= 2   ? "icon_HOR1"
                        : rest <= 5 ? "icon_HOR2"
                                    : "icon_HOR3",
                        64 + 14 * j, 413, kWhole});
  }
  if (!ElementPic.empty()) pictures.push_back({ElementPic, 120, 64, kWhole});
  return pictures;
}

void TSe_StatusInfoForm::Draw() {
  TSe_FixedForm::Draw();
  // Refreshes the record before Texts and Pictures read it. It may also switch the page, so Shown
  // is examined only afterwards.
  UpdateValues();
  if (Shown == nullptr) return;
  const TPoint at = GetScreenPos();
  Twb_MemSur* surface = DrawableBackSurface();
  const bool player = dynamic_cast<const TFollowNpc*>(Shown) == nullptr;
  if (player && CachePicDB != nullptr) {
    // The skin's own rail piece fills the places beside the job and partner buttons.
    const int32_t skin = CachePicIndex("form_status");
    CachePicDB->DrawPicRect(skin, at.X + 205, at.Y + 96, Bounds(205, 44, 8, 13), true);
    if (PartnerButton->Visible)
      CachePicDB->DrawPicRect(skin, at.X + 205, at.Y + 182, Bounds(205, 44, 8, 13), true);
  }
  if (surface != nullptr) {
    const TDrawTarget target = *surface;
    const auto& v = Record().Values;
    DrawNumber(target, at.X + 40, at.Y + 65, v[0], 6, 9, false, false);
    DrawNumber(target, at.X + 42, at.Y + 182, v[1], 6, 9, false, false);
    for (const TPlacedText& text : Texts()) {
      TTextStyle style;
      style.Foreground = TextColor;
      style.LineHeight = 20;
      // The name is recognised by its row, Y 40, and gets the wider wrap. Moving the name in Texts
      // means changing this test as well.
      style.WrapWidth = text.Y == 40 ? 138 : 100;
      DrawText(*surface, at.X + text.X, at.Y + text.Y, text.Text, style);
    }
  }
  if (CachePicDB != nullptr) {
    for (const TPlacedPicture& p : Pictures()) {
      const int32_t pic = CachePicIndex(p.Name);
      if (pic < 0) continue;
      // An empty gauge has width 0 and draws nothing. This needs kWhole to be neither 0 nor
      // positive, or empty gauges would appear full or whole icons would be cropped.
      if (p.Width > 0) {
        CachePicDB->DrawPicRect(pic, at.X + p.X, at.Y + p.Y, Bounds(0, 0, p.Width, 8), true);
      } else if (p.Width == kWhole) {
        CachePicDB->DrawPic(pic, at.X + p.X, at.Y + p.Y, true);
      }
    }
  }
  if (Preview->Id != 0) {
    Preview->ObjectNo = -2;
    // Set on every draw, so the figure follows the window when it is moved.
    Preview->PosX = Preview->ScreenX = at.X + kPreviewPlace.X;
    Preview->PosY = Preview->ScreenY = at.Y + kPreviewPlace.Y;
    DrawHumanLook(*Preview);
  }
}

void TSe_StatusInfoForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  // Click receives no coordinates, so the place of the press is kept for it, in screen
  // coordinates.
  PressedAt = {X, Y};
  TSe_FixedForm::MouseDown(Shift, X, Y);
}

void TSe_StatusInfoForm::Click() {
  TSe_FixedForm::Click();
  if (Form1 == nullptr || Form1->MouseMode != TForm1::kHoldingMouseMode) return;
  const TPoint at = GetScreenPos();
  // Brought into window coordinates to compare with kPreviewArea, which covers x 77 to 136 and y
  // 90 to 169.
  const TPoint inWindow = {PressedAt.X - at.X, PressedAt.Y - at.Y};
  if (inWindow.X < kPreviewArea.Left || inWindow.X >= kPreviewArea.Right ||
      inWindow.Y < kPreviewArea.Top || inWindow.Y >= kPreviewArea.Bottom)
    return;
  const auto* pet = dynamic_cast<const TFollowNpc*>(Shown);
  if (pet == nullptr) {
    Call(StatusWindowNeighbours.UseHeldOnSelf);
    return;
  }
  // The selection goes by pet slot, not key, and must be set before the call that uses the held
  // item on the pet.
  if (g_HumManage != nullptr && g_Player != nullptr)
    g_HumManage->Selected.Index = g_Player->PetSlotByKey(ShownKey);
  Call(StatusWindowNeighbours.UseHeldOnPet);
}

TSe_MoralForm::TSe_MoralForm() {
  Name = "TSe_MoralForm";
  SetPicture("form_Moral", 573, 0, kWidth, kHeight, true, 0, 0, 0, 0);
  Width = kWidth;
  Height = kHeight;
  SetHint("陣營"_b5);
  SetTextColor(0xFFFF);
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 22, 5, 17, 17, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", (kWidth - 70) / 2, kHeight - 44, 70, 25, [this] {
    Hide();
  })->SetHint("[ESC]");
}

TSe_MoralForm::~TSe_MoralForm() {
  if (Se_MoralForm == this) Se_MoralForm = nullptr;
}

void TSe_MoralForm::Toggle() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

std::array<TPoint, 5> TSe_MoralForm::Corners() const {
  const TPoint at = GetScreenPos();
  std::array<TPoint, 5> corners{};
  // The camp offsets are measured from the point (109, 145) of the window, so the shape moves with
  // it.
  for (size_t i = 0; i < corners.size(); ++i)
    corners[i] = {at.X + 109 + CampPoints[i].X, at.Y + 145 + CampPoints[i].Y};
  return corners;
}

void TSe_MoralForm::Draw() {
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface != nullptr) {
    const std::array<TPoint, 5> corners = Corners();
    const std::vector<TPoint> points(corners.begin(), corners.end());
    // The fill comes first so that the two-pixel outline stays visible on top of it, and the icon
    // is drawn over both.
    FillPolygon(*surface, points, Rgb565(0xFFFF00));
    OutlinePolygon(*surface, points, Rgb565(0xFF0000), 2);
  }
  if (CachePicDB != nullptr) {
    const int32_t icon = CachePicIndex("icon_08");
    if (icon >= 0) CachePicDB->DrawPic(icon, at.X + (kWidth - 151) / 2 - 5, at.Y + 65, true);
  }
  if (surface == nullptr) return;
  for (size_t i = 0; i < CampValues.size(); ++i) {
    TTextStyle style;
    style.Foreground = TextColor;
    // Rows are 13 pixels apart: the first value stands at 238, the third at 264.
    DrawText(*surface, at.X + 88, at.Y + 238 + 13 * static_cast<int32_t>(i),
             std::to_string(CampValues[i]), style);
  }
}

void InstallStatusWindows() {
  SetWindowMaker("TSe_StatusInfoForm", Se_StatusInfoForm);
  SetWindowMaker("TSe_MoralForm", Se_MoralForm);
  // The hooks read the global when they are called, not when they are installed, so they do
  // nothing while no window exists.
  const auto showPet = [](uint8_t key) {
    if (Se_StatusInfoForm != nullptr) Se_StatusInfoForm->SetShownPet(key);
  };
  EquipNeighbours.SetShownPet = showPet;
  // Command input names the acting pet by its slot; the window counts pets by their keys.
  FightCommandNeighbours.ShowStatusPet = [showPet](uint8_t slot) {
    const TFollowNpc* pet = g_Player != nullptr && slot != 0 ? g_Player->Pet(slot) : nullptr;
    showPet(pet != nullptr ? pet->PetKey : 0);
  };
  FightCommandNeighbours.HideStatusWindow = [] {
    // Tested for visibility first, because Hide also closes the camp and partner windows, which
    // may be open on their own.
    if (Se_StatusInfoForm != nullptr && Se_StatusInfoForm->Visible) Se_StatusInfoForm->Hide();
  };
  // A change of the player's own look (a transform or its end) shows at once on the player's
  // page, and the level the status record makes of the experience is the page's.
  FigureDataNeighbours.OwnLookChanged = [] {
    // Setting page 0 again copies the changed look into Preview. A pet's page is left alone.
    if (Se_StatusInfoForm != nullptr && Se_StatusInfoForm->ShownKey == 0)
      Se_StatusInfoForm->SetShownPet(0);
  };
  FigureMessageNeighbours.ShowStatusLevel = [](int32_t level) {
    TSe_StatusInfoForm* form = Se_StatusInfoForm;
    // Clamped before the cast to a byte, so 256 becomes 255 and not 0. Only the copy is changed;
    // UpdateValues picks the level up from there at the next draw.
    if (form != nullptr && form->ShownKey == 0 && form->Preview)
      form->Preview->Level = static_cast<uint8_t>(std::clamp(level, 0, 255));
  };
  // The leaving pet still holds its key; the later pets' keys step back after this.
  PetNeighbours.ForgetPetInWindows = [](uint8_t slot) {
    const TFollowNpc* pet = g_Player != nullptr ? g_Player->Pet(slot) : nullptr;
    if (pet == nullptr || pet->PetKey == 0) return;
    // Both windows count by the same keys, so both must be told while the old numbering still
    // holds.
    if (Se_StatusInfoForm != nullptr) Se_StatusInfoForm->ForgetPet(pet->PetKey);
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->ForgetPet(pet->PetKey);
  };
}
