/*
 * Runs a throwing battle between two sides of up to kPlaces figures: Press and Release steer the
 * player, while timed random decisions drive the opponents and, in solo play, the companions.
 * SetUp builds the figures and the backdrop and has to come before Step, which does nothing until
 * Started is set. A step then moves the player, tests hits, lets the computer act, flies the
 * shots, sorts the drawing order and looks for the end. These phases share the fighters' State and
 * the ring of shot records with Draw, which frees a shot once its light has run out.
 */
#include "minigames/ThrowGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/EndTransform.h"
#include "characters/FigureDataMessages.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "support/numeric_helpers.h"
#include "ui/Se_HInput.h"
#include "world/AC_SceneData.h"

namespace {

constexpr uint32_t kThrowPauseMs = 50;
constexpr uint32_t kThrowDelayMs = 1000;
constexpr uint32_t kThrowHitRestMs = 1000;
constexpr uint32_t kThrowWindBackMs = 100;
constexpr uint32_t kThrowRepeatMs = 3000;
constexpr uint32_t kPowerStepMs = 60;
constexpr uint32_t kFastPowerStepMs = 30;
constexpr int32_t kFigureObject = -2;
// CurrentFrame accepts a forced frame just up to 3, so 255 lets the animation run freely.
constexpr uint8_t kFreeFrame = 255;
constexpr uint8_t kFullGround = 50;
constexpr uint16_t kBackdropBase = 59000;
constexpr int32_t kBarWidth = 12;
constexpr int32_t kBarHeight = 30;
// The first order index of each kind: own places, opponents, then the records.
constexpr int kOpponentBase = 4;
// Places in the drawing order count from 1: 1 to 4 are own figures, 5 to 8 opponents and 9 to 58
// the shot records.
constexpr int kShotBase = 8;

// Frame codes, own side / opponent side; walking by direction.
constexpr uint8_t kStand[3] = {0, 16, 17};
constexpr uint8_t kWind[3] = {0, 34, 35};
constexpr uint8_t kStruckCode[3] = {0, 30, 31};
constexpr uint8_t kOut[3] = {0, 26, 27};
constexpr uint8_t kWalkLeft = 64;
constexpr uint8_t kWalkRight = 65;

void SetCode(THuman& figure, uint8_t code) {
  figure.Frame = code;
  figure.ActionCode = code;
  figure.ActionRunning = 1;
}

void SetPlace(THuman& figure, int32_t x, int32_t y) {
  figure.ScreenX = figure.PosX = figure.TargetX = x;
  figure.ScreenY = figure.PosY = figure.TargetY = y;
}

uint32_t ThrowNow() {
  return platform::GetClock().GetTickCount();
}

uint32_t ThrowRand(uint32_t range) {
  return platform::GetClock().Random(range);
}

void ThrowPause() {
  platform::GetClock().Sleep(kThrowPauseMs);
}

int32_t PowerStep(uint8_t power) {
  // Throw multiplies the whole power by this step, so the reach jumps at the limits: power 5 adds
  // 75, 6 adds 150, 10 adds 250 and 11 adds 440.
  if (power <= 5) return 15;
  if (power <= 10) return 25;
  return 40;
}

// One step of a straight move towards (tx, ty) with the totals (dx, dy) at `speed` px/ms.
// Answers whether the dominant axis has arrived.
bool ThrowMoveStep(int32_t& x, int32_t& y, int32_t tx, int32_t ty, int32_t dx, int32_t dy,
                   uint32_t& timeX, uint32_t& timeY, double speed) {
  const uint32_t now = ThrowNow();
  const uint32_t elapsedX = now - timeX;
  const uint32_t elapsedY = now - timeY;
  timeX = now;
  timeY = now;
  const auto toward = [](int32_t from, int32_t to, int32_t step) {
    // Clamps at the target so that a long frame can't overshoot it; the sum is done in 64 bits so
    // that it can't overflow.
    if (from < to) return static_cast<int32_t>(std::min<int64_t>(int64_t{from} + step, to));
    return static_cast<int32_t>(std::max<int64_t>(int64_t{from} - step, to));
  };
  // The longer axis moves at full speed and the other in proportion, a tie going to x. With totals
  // of 300 and 150, 50 ms at 0.2 px/ms give 10 pixels in x and 5 in y.
  const bool alongX = dy <= dx;
  if (alongX) {
    const int32_t step = RoundToInt(elapsedX * speed);
    // The small addend keeps the division defined when both totals are 0; such a move counts as
    // arrived at once.
    const int32_t across = RoundToInt(dy / (dx + 0.0001) * RoundToInt(elapsedY * speed));
    x = toward(x, tx, step);
    y = toward(y, ty, across);
    return x == tx;
  }
  const int32_t step = RoundToInt(elapsedY * speed);
  const int32_t across = RoundToInt(dx / (dy + 0.0001) * RoundToInt(elapsedX * speed));
  y = toward(y, ty, step);
  x = toward(x, tx, across);
  return y == ty;
}

}  // namespace

CH_TThrowGame::CH_TThrowGame() {
  // SetUp copies the player into this figure without making it, so it has to exist from here on.
  // The other figures are made by MakeFigure.
  Own_[0].Figure = std::make_unique<THuman>(kFigureObject);
  const uint32_t now = ThrowNow();
  for (auto* side : {&Own_, &Opponents_}) {
    for (TFighter& f : *side) {
      f.Lives = kLives;
      f.Delay = kThrowDelayMs;
      f.DecisionTime = now;
    }
  }
  SetUpExitPanel(kThrowGameOp);
  Started = false;
  MusicStarted = false;
  ThrowPause();
  StopMusic();
}

CH_TThrowGame::~CH_TThrowGame() {
  if (CH_GameExplain) CH_GameExplain->Reset();
}

uint8_t CH_TThrowGame::CurrentFrame(const THuman& figure) {
  return figure.ForcedFrame <= 3 ? figure.ForcedFrame : figure.FrameIndex;
}

int32_t CH_TThrowGame::ArcHeight(int32_t remaining, int32_t distance) {
  // The height above the straight path, from how far the shot still has to go. At both ends a is 0
  // and so is the height. Halfway through 400 pixels a is 180 and the height 2 * 83 = 166; with
  // 100 left a is 90 and the height 132. The 0.001 avoids a division by zero when the distance is
  // 0.
  const int32_t a = RoundToInt((0.5 - std::fabs(remaining / (distance + 0.001) - 0.5)) * 360);
  return 2 * RoundToInt(a - double(a) * a * 0.003);
}

void CH_TThrowGame::MakeFigure(TFighter& fighter, int32_t x, int32_t y, uint8_t code) {
  if (!fighter.Figure) fighter.Figure = std::make_unique<THuman>(kFigureObject);
  THuman& figure = *fighter.Figure;
  // The look comes from OpponentNpc, so SetUp stores that number before it makes figures. Own
  // companions get it too, until the look of a team member in the scene replaces it.
  figure.LoadNpcLook(OpponentNpc);
  SetPlace(figure, x, y);
  SetCode(figure, code);
  figure.ForcedFrame = kFreeFrame;
  figure.DrawMode = 1;
}

void CH_TThrowGame::SetUp(uint16_t gameNumber, uint8_t gameMode, uint8_t throwGround) {
  OpponentNpc = gameNumber;
  GameMode = gameMode;
  ThrowGround = throwGround;
  if (!g_Player) {
    // Nothing to play with: lost at once, and again every 3 seconds once started.
    Result = 0;
    OverTime = ThrowNow();
    Finish(0);
    return;
  }
  OwnId = g_Player->Id;
  // The team in its list order, the player first; solo play without one.
  std::vector<int32_t> members;
  if (g_Player->TeamRole != 0) {
    // Leaves out zero ids and repeats, so player and leader appear once even if the list names
    // them again: player 7, leader 3 and a list of 3, 7, 9 give 7, 3, 9.
    const auto add = [&members](int32_t id) {
      if (id != 0 && std::find(members.begin(), members.end(), id) == members.end())
        members.push_back(id);
    };
    add(g_Player->Id);
    add(g_Player->TeamLeaderId);
    const int listed = std::min<int>(g_Player->TeamCount, kTeamMembers);
    for (int k = 1; k <= listed; ++k) add(g_Player->TeamMembers[static_cast<size_t>(k)].Id);
  }
  const bool team = members.size() > 1;
  // A list of one is solo play: kPlaces figures a side, the companions run by the computer. A real
  // team sets the size of both sides, at most kPlaces, and its other members get no decisions from
  // StepComputer.
  TeamCount = team ? static_cast<uint8_t>(std::min<size_t>(members.size(), kPlaces)) : kPlaces;
  CompanionsActive = !team;
  OwnIndex = 1;
  for (int j = 1; j <= TeamCount; ++j) {
    TFighter& f = Own(j);
    const int32_t x = 600 + 25 * (j - 1);
    const int32_t y = 450 + 25 * (j - 1);
    if (j == 1) {
      THuman& figure = *f.Figure;
      figure.Assign(*g_Player);
      EndTransform(figure, false);
      SetPlace(figure, x, y);
      SetCode(figure, kStand[kOwnSide]);
      figure.ForcedFrame = kFreeFrame;
      figure.DrawMode = ThrowGround == kFullGround ? 2 : 1;
      continue;
    }
    MakeFigure(f, x, y, kStand[kOwnSide]);
    if (!team) continue;
    // A member present in the scene lends the figure its look; an absent one keeps the NPC's.
    if (const TBasePlayer* member = FindFigureById(members[static_cast<size_t>(j - 1)])) {
      f.Figure->Assign(*member);
      SetPlace(*f.Figure, x, y);
      SetCode(*f.Figure, kStand[kOwnSide]);
      f.Figure->ForcedFrame = kFreeFrame;
      f.Figure->DrawMode = 1;
    }
  }
  for (int i = 1; i <= TeamCount; ++i)
    MakeFigure(Opponent(i), 200 - 25 * (i - 1), 450 + 25 * (i - 1), kStand[kOpponentSide]);

  // The backdrop: the scene record of ground g is the one of id g + 59000.
  const uint16_t backdrop = static_cast<uint16_t>(throwGround + kBackdropBase);
  if (FSceneData && FSceneData->IndexOfId(backdrop) != 0) {
    const TSceneRecord& record = FSceneData->RecordOfId(backdrop);
    LayerPic1 = ArcadePicture(std::to_string(record.BattleLayers[0]));
    LayerPic2 = ArcadePicture(std::to_string(record.BattleLayers[1]));
    LayerJpg3 = ArcadeJpg(std::to_string(record.BattleLayers[2]));
    LayerOffset1 = static_cast<int16_t>(record.FightGroundValue);
    LayerOffset2 = static_cast<int16_t>(record.MiniGameValue);
  }
  HeartPic = ArcadePicture("Icon_Heart");
  ShotPic = ArcadePicture("Icon_Element_3_1");
  ArcadePicture("S10203");
  ArcadePicture("S10004");
  BarPic = ArcadePicture("Str_Bar");
  Running = 1;
  // Step does nothing until Started is set, so a Draw before that needs the order filled here.
  SortDepth();
}

void CH_TThrowGame::Finish(uint8_t result) {
  ThrowPause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(result);
  HideExitPanel();
}

void CH_TThrowGame::Leave() {
  // Left during the battle means lost, and the battle stops here so that its own end cannot
  // report another result; once decided, the result stands.
  if (Running == 1) {
    Running = 0;
    Result = 0;
  }
  OverTime = ThrowNow();
  Finish(Result);
}

int32_t CH_TThrowGame::SpriteHeight(THuman& figure) {
  return figure.GetPictureHeight();
}

void CH_TThrowGame::Press(uint8_t button, uint8_t, int32_t x, int32_t y) {
  TFighter& me = Player();
  if (!me.Figure || me.State != kIdle || button != kMouseLeft) return;
  const THuman& figure = *me.Figure;
  const int32_t height = SpriteHeight(*me.Figure);
  // A press on the figure's body starts the charge: with ScreenX 600, ScreenY 450 and a height of
  // 100 that means x 580 to 620 and y 380 to 450. A press elsewhere inside PlayerArea asks for a
  // walk instead.
  if (std::abs(x - figure.ScreenX) <= 20 && figure.ScreenY - height + 30 <= y &&
      y <= figure.ScreenY) {
    me.State = kCharging;
    Power = 0;
    PowerTime = ThrowNow();
  } else if (PlayerArea.Holds(x, y)) {
    me.State = kMoving;
  } else {
    me.State = kIdle;
  }
  Held = true;
  Released = false;
  PressX = x;
  PressY = y;
}

void CH_TThrowGame::Release(uint8_t button, uint8_t, int32_t x, int32_t y) {
  TFighter& me = Player();
  if (me.State != kIdle) {
    Held = false;
    Released = true;
  } else if (button == kMouseLeft) {
    PressX = x;
    PressY = y;
  }
}

void CH_TThrowGame::StepPlayer(uint32_t now) {
  TFighter& me = Player();
  if (!me.Figure) return;
  THuman& figure = *me.Figure;
  if (me.Lives > 0 && me.State == kCharging && Held) {
    SetCode(figure, kWind[kOwnSide]);
    figure.ForcedFrame = 0;
    // Power rises by one per 60 ms up to 9 and per 30 ms above that, at most one a call, so
    // reaching 9 takes at least 540 ms.
    const uint32_t step = Power > 8 ? kFastPowerStepMs : kPowerStepMs;
    if (now - PowerTime >= step) {
      Power = static_cast<uint8_t>(std::min<int>(Power + 1, kMaxPower));
      PowerTime = now;
    }
  }
  if (me.Lives > 0) {
    if (Released && me.State == kCharging) {
      SetCode(figure, kWind[kOwnSide]);
      // Freeing the frame lets the wind-up play. Later steps enter this branch again until frame 3
      // is reached, and there the shot is thrown.
      figure.ForcedFrame = kFreeFrame;
      if (figure.FrameIndex == 3) {
        Throw(OwnIndex, kOwnSide, Power);
        figure.ForcedFrame = 3;
        Recovering = true;
        me.Timer = now;
        Power = 0;
        me.State = kIdle;
      }
    } else if (Held && me.State == kMoving) {
      me.MoveX = PressX;
      me.MoveY = PressY;
      me.MoveDX = std::abs(PressX - figure.ScreenX);
      me.MoveDY = std::abs(PressY - figure.ScreenY);
      me.MoveDistance =
          RoundToInt(std::sqrt(double(me.MoveDX) * me.MoveDX + double(me.MoveDY) * me.MoveDY));
      me.State = kWalking;
      me.MoveTimeX = me.MoveTimeY = now;
    }
  }
  if (me.State == kMoving || me.State == kWalking) {
    Recovering = false;
  } else if (Recovering) {
    SetCode(figure, kWind[kOwnSide]);
    if (now - me.Timer >= kThrowWindBackMs) {
      me.Timer = now;
      // Counts the frames down by one per 100 ms: 3, 2, 1, 0 and then the stand, about 400 ms
      // after the throw.
      const uint8_t f = CurrentFrame(figure);
      if (f == 0) {
        SetCode(figure, kStand[kOwnSide]);
        figure.ForcedFrame = kFreeFrame;
        me.State = kIdle;
        Recovering = false;
      } else if (f <= 3) {
        figure.ForcedFrame = static_cast<uint8_t>(f - 1);
      }
    }
  }
  if (me.State == kWalking) {
    int32_t x = figure.ScreenX;
    int32_t y = figure.ScreenY;
    const bool arrived = ThrowMoveStep(x, y, me.MoveX, me.MoveY, me.MoveDX, me.MoveDY, me.MoveTimeX,
                                       me.MoveTimeY, kWalkSpeed);
    SetCode(figure, me.MoveX < figure.ScreenX ? kWalkLeft : kWalkRight);
    figure.ForcedFrame = kFreeFrame;
    SetPlace(figure, x, y);
    if (arrived) {
      me.State = kIdle;
      SetCode(figure, kStand[kOwnSide]);
      // Still holding the button where the walk ends: charging starts at once.
      if (Held && !Released) {
        me.State = kCharging;
        Power = 0;
        PowerTime = now;
      }
    }
  }
}

void CH_TThrowGame::StepHits() {
  for (TShot& shot : Shots) {
    if (shot.State != kFlying) continue;
    const uint8_t other = shot.Side == kOwnSide ? kOpponentSide : kOwnSide;
    for (int place = 1; place <= TeamCount; ++place) {
      TFighter& f = Side(other, place);
      // Passing over figures without lives keeps the decrement below from wrapping, and a figure
      // still in kHit can't lose another life.
      if (!f.Figure || f.State == kHit || f.Lives == 0) continue;
      const int32_t fx = f.Figure->ScreenX;
      const int32_t fy = f.Figure->ScreenY;
      // The landing point must lie near the figure too, with more room on the side the shot comes
      // from: an own shot aimed at x 200 can strike figures from 180 to 270, an opponent's shot
      // aimed at 600 those from 530 to 620.
      const bool reach = shot.Side == kOwnSide ? shot.TargetX - 20 <= fx && fx <= shot.TargetX + 70
                                               : shot.TargetX - 70 <= fx && fx <= shot.TargetX + 20;
      if (!(shot.TargetY - 15 <= fy && fy <= shot.TargetY + 15) || !reach) continue;
      // Uses X and Y on the straight path. The arc's Height is for drawing and plays no part, so a
      // change to ArcHeight doesn't alter the hits.
      if (!(fx - 20 <= shot.X && shot.X <= fx + 20 && fy - 70 <= shot.Y && shot.Y <= fy + 15))
        continue;
      SetCode(*f.Figure, kStruckCode[other]);
      f.State = kHit;
      f.HitTime = ThrowNow();
      --f.Lives;
      if (f.Lives == 0) {
        SetCode(*f.Figure, kOut[other]);
        f.Figure->ForcedFrame = kFreeFrame;
      }
      // One projectile may still reach the next figures in this same step.
      if (shot.State == kFlying) DropInFlight();
      // Set after the count is lowered, so a shot that strikes two figures in one step leaves the
      // flight once.
      shot.State = kStruck;
      StartArcadeLight(shot.Light, "S10203", shot.X, shot.Y - shot.Height);
      PlaySoundFile("Sound\\SEB0036.Wav");
    }
  }
}

void CH_TThrowGame::StepComputer(uint8_t side, int place, uint32_t now) {
  TFighter& f = Side(side, place);
  if (!f.Figure || f.Lives == 0) return;
  THuman& figure = *f.Figure;
  if (f.State == kHit) {
    if (now - f.HitTime >= kThrowHitRestMs) {
      f.State = kIdle;
      f.Delay = 500 + ThrowRand(500);
      f.DecisionTime = now;
      SetCode(figure, kStand[side]);
      figure.ForcedFrame = kFreeFrame;
    }
    return;
  }
  uint8_t action = f.Action;
  if (f.State == kIdle) {
    // Until the delay is over the action is 5, which does nothing. Of the draws, 1 and 6 throw and
    // 2 and 3 walk; the others leave the figure idle with its delay still over, so it draws again
    // at the next step. A busy figure keeps its action until it is idle again.
    action = now - f.DecisionTime >= f.Delay ? static_cast<uint8_t>(ThrowRand(7)) : 5;
    f.Action = action;
  }
  if (action == 1 || action == 6) {
    if (f.State == kIdle) {
      // A throw has three stages: the wind-up held at frame 0 for kThrowDelayMs, the animation set
      // free, and the shot at frame 3. A delay of 1000 ms plus a random part then comes before the
      // next decision.
      SetCode(figure, kWind[side]);
      figure.ForcedFrame = 0;
      f.State = kCharging;
      f.Timer = now;
    } else if (f.State == kCharging) {
      if (now - f.Timer >= kThrowDelayMs) {
        f.State = kThrowing;
        SetCode(figure, kWind[side]);
        figure.ForcedFrame = kFreeFrame;
      }
    } else if (f.State == kThrowing && CurrentFrame(figure) == 3) {
      Throw(place, side, static_cast<uint8_t>(ThrowRand(16)));
      SetCode(figure, kStand[side]);
      figure.ForcedFrame = kFreeFrame;
      f.State = kIdle;
      f.Delay = 1000 + ThrowRand(1000);
      f.DecisionTime = now;
    }
  } else if (action == 2 || action == 3) {
    if (f.State == kIdle) {
      if (side == kOwnSide) {
        f.MoveX = 500 + static_cast<int32_t>(ThrowRand(300));
      } else {
        f.MoveX = static_cast<int32_t>(ThrowRand(300));
      }
      f.MoveY = 430 + static_cast<int32_t>(ThrowRand(120));
      f.MoveDX = std::abs(f.MoveX - figure.ScreenX);
      f.MoveDY = std::abs(f.MoveY - figure.ScreenY);
      f.MoveDistance =
          RoundToInt(std::sqrt(double(f.MoveDX) * f.MoveDX + double(f.MoveDY) * f.MoveDY));
      f.State = kMoving;
      f.MoveTimeX = f.MoveTimeY = now;
    } else if (f.State == kMoving) {
      int32_t x = figure.ScreenX;
      int32_t y = figure.ScreenY;
      const bool arrived = ThrowMoveStep(x, y, f.MoveX, f.MoveY, f.MoveDX, f.MoveDY, f.MoveTimeX,
                                         f.MoveTimeY, kWalkSpeed);
      SetCode(figure, f.MoveX < figure.ScreenX ? kWalkLeft : kWalkRight);
      figure.ForcedFrame = kFreeFrame;
      SetPlace(figure, x, y);
      if (arrived) {
        f.State = kIdle;
        SetCode(figure, kStand[side]);
        f.Delay = 1000 + ThrowRand(1000);
        f.DecisionTime = now;
      }
    }
  }
}

void CH_TThrowGame::Throw(int place, uint8_t side, uint8_t power) {
  // A record still in flight is never taken over: with all 50 flying the throw is dropped.
  if (Running != 1 || ShotsInFlight >= kShots) return;
  // Searches from NextShot for a record not in flight. One whose light is still playing may be
  // taken, which cuts that light short.
  int ring = NextShot;
  for (int tried = 0; tried < kShots && Shots[static_cast<size_t>(ring)].State == kFlying; ++tried)
    ring = (ring + 1) % kShots;
  TShot& shot = Shots[static_cast<size_t>(ring)];
  if (shot.State == kFlying) return;
  TFighter& thrower = Side(side, place);
  if (!thrower.Figure) return;
  const int32_t x = thrower.Figure->ScreenX;
  const int32_t y = thrower.Figure->ScreenY;
  shot.X = side == kOwnSide ? x - 30 : x + 30;
  shot.Y = y - 50;
  shot.Side = side;
  shot.Thrower = static_cast<uint8_t>(place);
  // Power 10 reaches 10 * 25 + 230 = 480: an own throw from x 600 starts at 570 and heads for 90.
  // Power 0 still reaches 230.
  const int32_t reach = power * PowerStep(power) + 230;
  shot.TargetX = side == kOwnSide ? shot.X - reach : shot.X + reach;
  shot.TargetY = shot.Y + 50;
  const auto aimAt = [&shot](const TFighter& target) {
    if (!target.Figure) return;
    shot.TargetX = target.Figure->ScreenX;
    shot.TargetY = target.Figure->ScreenY;
  };
  // The player's throws land where the power sends them. Computer companions aim at a random
  // opponent on one draw of three, opponents at a random own figure on two of three.
  if (side == kOwnSide && place != OwnIndex) {
    if (ThrowRand(3) == 1) aimAt(Opponent(1 + static_cast<int>(ThrowRand(TeamCount))));
  } else if (side == kOpponentSide) {
    if (ThrowRand(3) <= 1) aimAt(Own(1 + static_cast<int>(ThrowRand(TeamCount))));
  }
  // These totals stay fixed for the flight: ThrowMoveStep takes the slope from them, and ArcHeight
  // needs the full distance.
  shot.DX = std::abs(shot.TargetX - shot.X);
  shot.DY = std::abs(shot.TargetY - shot.Y);
  shot.Distance = RoundToInt(std::sqrt(double(shot.DX) * shot.DX + double(shot.DY) * shot.DY));
  shot.Height = 0;
  shot.State = kFlying;
  shot.TimeX = shot.TimeY = ThrowNow();
  NextShot = static_cast<uint8_t>((ring + 1) % kShots);
  // Paired with DropInFlight, which a strike or a landing calls. A missed pair would let the count
  // climb to kShots, where new throws are dropped.
  ++ShotsInFlight;
  PlaySoundFile("Sound\\Wav1608.Wav");
}

void CH_TThrowGame::StepFlight(uint32_t) {
  for (TShot& shot : Shots) {
    if (shot.State != kFlying) continue;
    ThrowMoveStep(shot.X, shot.Y, shot.TargetX, shot.TargetY, shot.DX, shot.DY, shot.TimeX,
                  shot.TimeY, kShotSpeed);
    const double dx = double(shot.TargetX) - shot.X;
    const double dy = double(shot.TargetY) - shot.Y;
    shot.Height = ArcHeight(RoundToInt(std::sqrt(dx * dx + dy * dy)), shot.Distance);
    // Tested on x alone, by the direction of flight: own shots go left, the opponents' go right.
    const bool landed = shot.Side == kOwnSide ? shot.TargetX >= shot.X : shot.X >= shot.TargetX;
    if (!landed) continue;
    PlaySoundFile("Sound\\SEB0051.Wav");
    // The light starts before the coordinates are cleared, as it needs them. The TargetY of 0 then
    // sorts the record towards the back of the drawing order.
    StartArcadeLight(shot.Light, "S10004", shot.TargetX, shot.TargetY);
    shot.X = shot.Y = shot.TargetX = shot.TargetY = 0;
    shot.State = kLanded;
    DropInFlight();
  }
}

void CH_TThrowGame::SortDepth() {
  // At most 8 figures and 50 shot records, 58 in all. Shots sort by TargetY, the ground they head
  // for, so their height in the air doesn't change their depth. A larger y comes later and is
  // drawn in front.
  std::array<int32_t, 58> keys{};
  OrderCount_ = 0;
  for (int i = 0; i < kShotBase; ++i) {
    const TFighter& f = i < kOpponentBase ? Own_[static_cast<size_t>(i)]
                                          : Opponents_[static_cast<size_t>(i - kOpponentBase)];
    if (!f.Figure) continue;
    keys[static_cast<size_t>(OrderCount_)] = f.Figure->ScreenY;
    Order_[static_cast<size_t>(OrderCount_++)] = static_cast<uint8_t>(i + 1);
  }
  for (int n = 0; n < kShots; ++n) {
    keys[static_cast<size_t>(OrderCount_)] = Shots[static_cast<size_t>(n)].TargetY;
    Order_[static_cast<size_t>(OrderCount_++)] = static_cast<uint8_t>(kShotBase + n + 1);
  }
  // The exchange sort: every later key below the one at a position is swapped into it.
  for (int i = 0; i + 1 < OrderCount_; ++i) {
    for (int j = i + 1; j < OrderCount_; ++j) {
      if (keys[static_cast<size_t>(j)] < keys[static_cast<size_t>(i)]) {
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        std::swap(Order_[static_cast<size_t>(i)], Order_[static_cast<size_t>(j)]);
      }
    }
  }
}

void CH_TThrowGame::StepEnd(uint32_t now) {
  if (Running == 1) {
    // The player's loss is looked at first, so it stands even when the last opponent falls in the
    // same step. The companions' lives don't count.
    if (Player().Lives == 0) {
      Result = 0;
      OverTime = now;
      Running = 0;
      return;
    }
    bool allOut = true;
    for (int i = 1; i <= TeamCount; ++i)
      if (Opponent(i).Figure && Opponent(i).Lives > 0) allOut = false;
    if (allOut) {
      Result = 1;
      OverTime = now;
      Running = 0;
    }
    return;
  }
  // An end found by the step is first reported three seconds later, then again at that interval
  // for as long as the game is stepped.
  if (now - OverTime >= kThrowRepeatMs) {
    Finish(Result);
    OverTime = ThrowNow();
  }
}

void CH_TThrowGame::Step() {
  if (!Started) return;
  if (!MusicStarted) {
    ThrowPause();
    PlayMusic("Sound\\BGM0018.wav", false);
    MusicStarted = true;
  }
  ShowExitPanel();
  const uint32_t now = ThrowNow();
  StepPlayer(now);
  StepHits();
  for (int i = 1; i <= TeamCount; ++i) StepComputer(kOpponentSide, i, now);
  if (CompanionsActive)
    for (int j = 1; j <= TeamCount; ++j)
      if (j != OwnIndex) StepComputer(kOwnSide, j, now);
  for (int j = 1; j <= TeamCount; ++j) {
    TFighter& f = Own(j);
    // Wakes the player and, in a team, the other own figures, which have no decision step to do
    // it.
    if (!f.Figure || f.State != kHit || now - f.HitTime < kThrowHitRestMs) continue;
    if (j != OwnIndex && CompanionsActive) continue;  // their decision step wakes them
    f.State = kIdle;
    SetCode(*f.Figure, kStand[kOwnSide]);
    f.Figure->ForcedFrame = kFreeFrame;
  }
  StepFlight(now);
  SortDepth();
  StepEnd(now);
}

void CH_TThrowGame::DrawFigure(int index) {
  const bool own = index <= kOpponentBase;
  const uint8_t side = own ? kOwnSide : kOpponentSide;
  TFighter& f = own ? Own(index) : Opponent(index - kOpponentBase);
  if (!f.Figure) return;
  THuman& figure = *f.Figure;
  if (f.Lives == 0) {
    // Set again at each draw, since the wake loop in Step doesn't look at Lives and may have put
    // the stand code back. Once frame 1 is reached it is held as the final pose.
    SetCode(figure, kOut[side]);
    if (CurrentFrame(figure) == 1) figure.ForcedFrame = 1;
  }
  const TDrawTarget target = FrameTarget();
  figure.Draw(target);
  if (HeartPic == -1 || !CachePicDB) return;
  for (int life = 0; life < std::min<int>(f.Lives, kLives); ++life)
    CachePicDB->DrawPicToBuf(HeartPic, figure.ScreenX - 15 + 15 * life, figure.ScreenY - 90,
                             target);
}

void CH_TThrowGame::DrawShot(TShot& shot) {
  const TDrawTarget target = FrameTarget();
  if (shot.State == kFlying) {
    if (ShotPic != -1 && CachePicDB)
      CachePicDB->DrawPicToBuf(ShotPic, shot.X, shot.Y - shot.Height, target);
  } else if (shot.State == kStruck || shot.State == kLanded) {
    shot.Light.UpdateLight();
    if (shot.Light.DrawLight(target, true) == 0) shot.State = kFree;
  }
}

void CH_TThrowGame::DrawPowerBar() {
  TFighter& me = Player();
  if (!me.Figure || me.State != kCharging || BarPic == -1 || !CachePicDB) return;
  const TDrawTarget target = FrameTarget();
  const int32_t x = me.Figure->ScreenX;
  const int32_t y = me.Figure->ScreenY;
  // Power 5 fills 10 pixels: rows 20 to 30 of the picture's right half, drawn from y - 30 to y -
  // 20, so the fill grows upwards from the bar's bottom. Power 15 fills the whole height of 30.
  // The left half is drawn over it afterwards.
  const int32_t fill = 2 * Power;
  CachePicDB->DrawPicRectToBuf(BarPic, x + 20, y - fill - 20,
                               TRect{kBarWidth / 2, kBarHeight - fill, kBarWidth, kBarHeight},
                               target);
  CachePicDB->DrawPicRectToBuf(BarPic, x + 20, y - 50, TRect{0, 0, kBarWidth / 2, kBarHeight},
                               target);
}

void CH_TThrowGame::Draw() {
  if (!CachePicDB) return;
  const TDrawTarget target = FrameTarget();
  if (LayerJpg3 != -1) CachePicDB->DrawJpg(LayerJpg3, -432, -232, 0, true, target);
  const std::pair<int, int16_t> layers[] = {{LayerPic2, LayerOffset2}, {LayerPic1, LayerOffset1}};
  for (const auto& [pic, offset] : layers) {
    if (pic == -1) continue;
    // The view is the 800-pixel slice from x 432 on, moved up by 232, which matches the -432 and
    // -232 of the picture behind. LayerPic2 is drawn first and so lies behind LayerPic1.
    CachePicDB->DrawPicRectToBuf(pic, 0, offset - 232,
                                 TRect{432, 0, 1232, CachePicDB->GetPicHeight(pic)}, target);
  }
  for (int n = 0; n < OrderCount_; ++n) {
    const int index = Order_[static_cast<size_t>(n)];
    if (index <= kShotBase) {
      DrawFigure(index);
    } else {
      DrawShot(Shots[static_cast<size_t>(index - kShotBase - 1)]);
    }
  }
  DrawPowerBar();
}

void InstallThrowGame(TSportManage& manage) {
  TSportOp& row = manage.Row(kThrowGameOp);
  row.Make = [](const TSportStart& start) -> std::unique_ptr<TBaseSport> {
    auto game = std::make_unique<CH_TThrowGame>();
    // SetUp runs at creation, so the battle can be drawn before StartAction sets Started and lets
    // it step.
    game->SetUp(start.GameNumber, start.GameMode, start.ThrowGround);
    return game;
  };
  row.StartAction = [](TBaseSport& game) {
    if (auto* thrower = dynamic_cast<CH_TThrowGame*>(&game)) thrower->Started = true;
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* thrower = dynamic_cast<CH_TThrowGame*>(&game)) thrower->Leave();
  };
}
