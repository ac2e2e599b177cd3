// What stands over a player's head: the team banner and the leader's flag, the head title,
// the VIP number, the organisation emblem, and the local player's countdowns and pet
// level-up mark.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerAttachments.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/MiniGameNeighbours.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

namespace {

constexpr uint8_t kBannerFrames = 6;
constexpr uint32_t kBannerStepMs = 200;
constexpr uint8_t kBannerCell = 2;  // a team member on such a cell shows no banner
constexpr int32_t kTitlePictureBelow = 16;
constexpr int32_t kTitleTextAbove = 40;
constexpr int32_t kSecondNameLine = 20;
constexpr int32_t kVipDigitWidth = 8;
constexpr int32_t kVipDigitHeight = 11;
constexpr int32_t kEmblemHeight = 106;
constexpr int32_t kCountdownLast = 9;
// The countdowns stand in the middle of the screen in the largest centred digits.
constexpr int kCountdownStyle = 6;
// The second countdown: the middle of the screen, or aside at the top right while the
// player's mark is shown there.
constexpr int kCountdown2Style = 8;
constexpr const char* kCountdown2Strip = "Num_YellowRed10_3";
constexpr int32_t kCountdown2Right = 65;
constexpr int32_t kCountdown2Top = 8;
constexpr int32_t kPlayerHeadMarksSecondMs = 1000;

int32_t PlayerHeadMarksPicIndex(const std::string& name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

}  // namespace

std::string VipGradePicture(uint8_t grade) {
  switch (grade) {
    case 1:
      return "Num_Vip_role";
    case 2:
      return "Num_SVip_role";
    case 3:
      return "Num_VVip_role";
    default:
      return {};
  }
}

void TBasePlayer::DrawBanner(const TDrawTarget& target) {
  // The cell hides the banner for TeamRole 2 only; a figure with role 1 keeps it there.
  if (BannerShown == 0 || (TeamRole == 2 && CellAttr == kBannerCell)) return;
  if (!g_HumManage || !CachePicDB || g_HumManage->FanPic < 0) return;
  CachePicDB->DrawPicToBuf(g_HumManage->FanPic, ScreenX - 10, BannerY(), target);
}

void TBasePlayer::DrawLeaderFlag(const TDrawTarget& target) {
  if (TeamRole != 1 || !g_HumManage || !CachePicDB || g_HumManage->BannerPic < 0) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  // A frame of 6 or more would cut its rectangle below the last frame of the strip, so it starts
  // again at 0.
  if (BannerFrame >= kBannerFrames) BannerFrame = 0;
  // Moves by one frame at most per draw: after a gap of 1000 ms the flag still goes one frame on,
  // because the tick is set to now.
  if (now - BannerTick >= kBannerStepMs) {
    BannerFrame = static_cast<uint8_t>((BannerFrame + 1) % kBannerFrames);
    BannerTick = now;
  }
  const int32_t height = g_HumManage->BannerFrameHeight;
  // The shift follows the local player's BannerHigh, not this figure's, so it applies to the flags
  // over other figures too.
  const bool high = g_Player && g_Player->BannerHigh != 0;
  // The frames lie one below the other: with a height of 30, frame 2 is the band from 60 to 90.
  const int32_t top = BannerFrame * height;
  CachePicDB->DrawPicRectToBuf(g_HumManage->BannerPic, ScreenX - (high ? 10 : 7), BannerY(),
                               {0, top, g_HumManage->BannerWidth, top + height}, target);
}

void TBasePlayer::DrawTitle(const TDrawTarget& target) {
  if (OnScreen == 0 || Ask(FigureNeighbours.HumInfoShown, false)) return;
  // A title picture wins over a title text and stands below NameY; the text, drawn only without a
  // picture, stands above it.
  if (TitlePic >= 0 && CachePicDB) {
    const int32_t width = CachePicDB->GetPicWidth(TitlePic);
    CachePicDB->DrawPicToBuf(TitlePic, ScreenX - width / 2, NameY + kTitlePictureBelow, target);
    return;
  }
  if (TitleText.empty()) return;
  TTextStyle style;
  // With HasOrgan set the text moves up by one more line, to NameY - 60 instead of NameY - 40.
  const int32_t y = NameY - kTitleTextAbove - (HasOrgan != 0 ? kSecondNameLine : 0);
  DrawText(target, ScreenX - TextWidth(TitleText, style) / 2, y, TitleText, style);
}

void TBasePlayer::DrawVipNumber(const TDrawTarget& target) {
  if (VipNumber <= 0 || OnScreen == 0 || !CachePicDB) return;
  if (this == g_Player && !Ask(FigureNeighbours.ShowsFigureInfo, true, TFigureInfo::kOwnVip))
    return;
  const int32_t grade = PlayerHeadMarksPicIndex(VipGradePicture(VipGrade));
  const std::string digits = std::to_string(VipNumber);
  const int32_t gradeW = grade >= 0 ? CachePicDB->GetPicWidth(grade) : 0;
  const int32_t gradeH = grade >= 0 ? CachePicDB->GetPicHeight(grade) : kVipDigitHeight;
  const auto digitsW = static_cast<int32_t>(digits.size()) * kVipDigitWidth;
  // The grade picture and the digits are centred as one block: a picture 30 wide and three digits
  // make 54, so drawing starts 27 left of ScreenX.
  int32_t x = ScreenX - (gradeW + digitsW) / 2;
  const int32_t top = NameY - gradeH;
  if (grade >= 0) CachePicDB->DrawPicToBuf(grade, x, top, target);
  x += gradeW;
  const int32_t strip = PlayerHeadMarksPicIndex("Num_Vip");
  // The grade picture is already drawn here, so it still shows when the digit strip can't be
  // found.
  if (strip < 0) return;
  // Centres the digits on the height of the grade picture; without a picture gradeH is 11 and the
  // shift is 0.
  const int32_t digitTop = top + (gradeH - kVipDigitHeight) / 2;
  for (const char digit : digits) {
    // The strip holds the digits from 0 downwards, 11 pixels each, so a 3 is cut from row 33.
    const int32_t cell = (digit - '0') * kVipDigitHeight;
    CachePicDB->DrawPicRectToBuf(strip, x, digitTop,
                                 {0, cell, kVipDigitWidth, cell + kVipDigitHeight}, target);
    x += kVipDigitWidth;
  }
}

bool NamesHidden() {
  return FCtrl && FCtrl->HideNames != 0;
}

void TBasePlayer::DrawEmblem(const TDrawTarget& target) {
  if (OrganIndex < 0 || Shown == 0 || NamesHidden()) return;
  if (this != g_Player) {
    // Mode 4 keeps the emblems of figures with the player's TeamLeaderId, mode 5 those of figures
    // that are their own leader. An id of 0 must be ruled out first, or two figures without a
    // leader would match in mode 4.
    switch (Ask(FigureNeighbours.PlayerNameMode, uint8_t{1})) {
      case 4:
        if (!g_Player || TeamLeaderId == 0 || TeamLeaderId != g_Player->TeamLeaderId) return;
        break;
      case 5:
        if (TeamLeaderId == 0 || TeamLeaderId != Id) return;
        break;
      default:
        break;
    }
  }
  int32_t y = ScreenY - kEmblemHeight;
  // Both raises add up, so the emblem stays above a figure that is lifted by a pet or a vehicle.
  if (RidingPet == 1) y -= RideRaise;
  if (VehicleState == 2)
    y -= GetTrafficAdjust(Ask(FigureNeighbours.VehicleKind, uint8_t{0}, *this));
  Call(FigureNeighbours.DrawOrganEmblem, OrganIndex, ScreenX, y, target);
}

void TBasePlayer::DrawCastleCountdown(const TDrawTarget& target) {
  if (CastleCounting == 0) return;
  // Outside a siege scene CastleCounting stays set, so the number shows again on return while the
  // counter is above 0. This method only reads the counter and does not lower it.
  if (!IsSiegeScene(MapPlayer.SceneId())) return;
  if (CastleCounter <= 0) {
    CastleCounting = 0;
    return;
  }
  DrawNumberByName(target, 400, 50, CastleCounter, "Num_White5_1", kCountdownStyle, true, false);
}

void TPlayer::DrawCountdown(const TDrawTarget& target) {
  if (CountdownRunning == 0 || IsFighting(InFight) || RunningMiniGame() != 0) return;
  // A value outside 1 to 9 is just not drawn; CountdownRunning stays as it is.
  if (CountdownValue < 1 || CountdownValue > kCountdownLast) return;
  DrawNumberByName(target, 400, 250, CountdownValue, "Num_YellowRed10_3", kCountdownStyle, true,
                   false);
}

void TPlayer::DrawCountdown2(const TDrawTarget& target) {
  if (Countdown2Start == 0) return;
  // A start stamp ahead of the counter drops nothing yet; a long pause drops every whole
  // second that passed at once.
  const auto elapsed = static_cast<int32_t>(platform::GetClock().GetTickCount() - Countdown2Start);
  if (elapsed >= kPlayerHeadMarksSecondMs) {
    const int32_t seconds = elapsed / kPlayerHeadMarksSecondMs;
    // The difference is taken in 64 bits, since near INT32_MIN a 32-bit subtraction would
    // overflow.
    Countdown2Seconds = static_cast<int32_t>(
        std::max<int64_t>(int64_t{Countdown2Seconds} - seconds, int64_t{INT32_MIN}));
    // Moves the stamp by whole seconds only, so the rest counts towards the next one: after 2500
    // ms two seconds go and 500 ms remain.
    Countdown2Start += static_cast<uint32_t>(seconds) * kPlayerHeadMarksSecondMs;
    if (Countdown2Start == 0) Countdown2Start = 1;  // 0 would read as stopped
  }
  // Stops below 0 and not at 0, so the 0 stays on the screen for its own second.
  if (Countdown2Seconds < 0) {
    Countdown2Start = 0;
    return;
  }
  if (MarkFlag != 0) {
    DrawNumberByName(target, ScreenWidth - kCountdown2Right, kCountdown2Top, Countdown2Seconds,
                     kCountdown2Strip, kCountdown2Style, false, false);
  } else {
    DrawNumberByName(target, HalfScreenWidth, HalfScreenHeight, Countdown2Seconds, kCountdown2Strip,
                     kCountdown2Style, true, false);
  }
}

void TPlayer::ShowPetLevelUp() {
  // The mark waits for a running cut-scene to end.
  if (PetLevelUpPending == 0 || (FCtrl && FCtrl->MovieMode != 0)) return;
  // Cleared before anything plays, so one pending mark sounds once. With no pet in the slot the
  // sound still plays, but no word rises.
  PetLevelUpPending = 0;
  Call(FigureNeighbours.PlaySound, std::string("Sound\\Wav0153.wav"));
  if (TFollowNpc* pet = Pet(CurPetSlot)) pet->ShowRisingWord("LevelUP", 0);
}
