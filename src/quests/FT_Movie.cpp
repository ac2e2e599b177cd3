/*
 * Plays a film as a state machine: PlayMovie loads the file into the ground, actor, picture, talk
 * and effect objects, and each StepMovie call moves the current segment on. A fade holds up
 * everything else, a running talk line holds up movement, and a segment gives way to the next
 * through Advance once its movers, its time and its lines are finished. DrawMovie reads the
 * positions, shake offsets and fade level left by the last step and sorts what it draws by depth.
 * Actors, pictures, talk lines and order entries are counted from 1. LoadMovie must run before
 * StartMovie, which depends on the ground kind and LastSegment.
 */
#include "quests/FT_Movie.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "graphics/kx_draw.h"
#include "platform/clock.h"
#include "support/numeric_helpers.h"

std::unique_ptr<TMovie> Movie;
// PlayMovie appends here while a film plays. EndFilm and CutShort do not take the next name, so
// their caller has to start it.
std::deque<std::string> MovieQueue;

namespace {

constexpr int32_t kHalfWidth = 400;
constexpr int32_t kHalfHeight = 300;

// The shake offsets of kinds 1 and 2 by phase 0..6.
constexpr std::array<TPoint, 7> kShakeEveryFrame = {
    {{5, -5}, {-5, 5}, {5, 2}, {-5, -5}, {0, 0}, {5, 5}, {0, -2}}};
constexpr std::array<TPoint, 7> kShakeQuickening = {
    {{2, -2}, {-2, 2}, {3, 0}, {-2, -2}, {0, 0}, {5, 5}, {0, 0}}};

// The cast id of team place 1; places 2..4 follow it.
constexpr int32_t kTeamPlaceCast = 99909;

bool IsTeamPlace(int32_t id) {
  return id >= kMovieTeamPlaceFirst && id <= kMovieTeamPlaceLast;
}

// The sounds of the steps go to the stage; the loops still playing are kept, so that a film
// cut short can stop them.
class StageSounds final : public TMovieSoundCalls {
 public:
  StageSounds(TMovieStage& stage, std::vector<int32_t>& openLoops)
      : stage_(stage), openLoops_(openLoops) {}
  int32_t Play(int32_t number, bool looped, int32_t replaceSlot) override {
    const int32_t slot = stage_.PlaySound(number, looped, replaceSlot);
    if (looped) {
      // The replaced slot is forgotten before the new one is added, so a loop that gets the same
      // slot again is listed once. Slots 0 and 1 are not kept as loops, and EndFilm skips them
      // too.
      Forget(replaceSlot);
      if (slot != 0 && slot != 1) openLoops_.push_back(slot);
    }
    return slot;
  }
  void Stop(int32_t slot) override {
    stage_.StopSound(slot);
    Forget(slot);
  }

 private:
  void Forget(int32_t slot) { std::erase(openLoops_, slot); }

  TMovieStage& stage_;
  std::vector<int32_t>& openLoops_;
};

// Blocks the caller for the whole time, so neither steps nor drawing go on in that thread
// meanwhile.
void Wait(uint32_t ms) {
  platform::GetClock().Sleep(ms);
}

}  // namespace

TMovie::TMovie(TMovieStage& stage) : stage_(stage) {
  MainActor.Id = 65535;
}

void TMovie::PlayMovie(const std::string& name) {
  if (Playing) {
    MovieQueue.push_back(name);
    return;
  }
  // Playing is set only after the load. From then on a further PlayMovie call queues its film
  // instead of overwriting the loaded one.
  LoadMovie(stage_.ReadFilm(name));
  Playing = true;
  StartMovie();
  TalkRunning = Fading = ShakeA = ShakeB = false;
  RememberedMusicPosition = stage_.MusicPosition();
  Wait(50);
  // An empty answer matters later: EndFilm then leaves the music alone instead of calling
  // EndMusic.
  RememberedMusic = stage_.RememberMusic();
}

void TMovie::LoadMovie(std::string_view bytes) {
  TeamCast = RolePlayGround = MapGround = false;
  const TMovieRead read = ReadMovieFile(bytes);
  const TMovieFile& film = read.Film;
  FirstByte = film.FirstByte;
  MainPresent = film.MainActor.has_value();
  RoleCount = static_cast<int32_t>(film.Roles.size());
  PictureCount = static_cast<int32_t>(film.Pictures.size());
  // Entry 0 of the talks is loaded but not counted, as the loops over lines start at 1. A file
  // with three entries gives 2, and one with none gives 0 rather than -1.
  TalkCount = std::max(static_cast<int32_t>(film.Talks.size()) - 1, 0);
  GroundPresent = film.Ground.has_value();
  if (film.Ground) {
    Ground.SetUp(*film.Ground);
    GroundName = ParseMovieGroundName(film.Ground->Name);
    MapGround = GroundName.Kind == TMovieGroundName::kMap;
    RolePlayGround = GroundName.Kind == TMovieGroundName::kRolePlayPicture;
    // A name that would reach outside the picture folders loads nothing.
    if (MapGround || IsSafeMovieAssetName(GroundName.Picture)) {
      const TPoint size = stage_.LoadGround(GroundName);
      Ground.GroundWidth = size.X;
      Ground.GroundHeight = size.Y;
    }
  }
  if (film.MainActor) {
    MainActor.SetUp(*film.MainActor);
    // An id of 0 hides the actor, because DrawRole skips ids below 1.
    if (MainActor.Id > 0 && !stage_.CastActor(0, MainActor.Id)) MainActor.Id = 0;
  }
  int32_t minX = 0, maxX = 0;
  bool anyTeam = false;
  // Each team actor takes a different place of the team, drawn at random; it is cast as that
  // place (99909..99912) and keeps its own id, which the talk boxes read.
  std::vector<int32_t> freePlaces = {1, 2, 3, 4};
  for (int32_t i = 1; i <= RoleCount; ++i) {
    Tft_Role& role = Roles[i];
    role.SetUp(film.Roles[i - 1]);
    int32_t cast = role.Id;
    if (IsTeamPlace(role.Id)) {
      role.LookVariant = static_cast<int32_t>(platform::GetClock().Random(3));
      role.Side = static_cast<int32_t>(platform::GetClock().Random(2));
      // The first team actor sets both bounds, so the starting zeros do not widen the line. Actors
      // at X 300 and 500 give 300 and 500, and a middle of 400.
      minX = anyTeam ? std::min(minX, role.X) : role.X;
      maxX = anyTeam ? std::max(maxX, role.X) : role.X;
      anyTeam = true;
      // With four places, a fifth team actor finds the list empty, keeps cast 0 and is hidden
      // below.
      cast = 0;
      if (!freePlaces.empty()) {
        const auto at = freePlaces.begin() +
                        static_cast<std::ptrdiff_t>(
                            platform::GetClock().Random(static_cast<uint32_t>(freePlaces.size())));
        // Place 3 gives 99909 + 3 - 1 = 99911. Erasing it afterwards keeps two actors from getting
        // the same place.
        cast = kTeamPlaceCast + *at - 1;
        freePlaces.erase(at);
      }
    }
    if (role.Id > 0 && (cast == 0 || !stage_.CastActor(i, cast))) role.Id = 0;
    // One team place filled by another player is enough to set this for the whole film; without it
    // DrawRole mirrors nobody.
    if (role.Id > 0 && IsTeamPlace(role.Id) && stage_.CastOtherPlayer(i)) TeamCast = true;
  }
  // A team cast faces the middle of its line: those right of it turn to the left.
  const int64_t middle = (int64_t{minX} + maxX) / 2;
  // The ids are read from the file data because a failed cast has already set the role's own id to
  // 0. With a middle of 400, a first step at X 500 gives side 0, and one at 300 or exactly 400
  // gives side 1.
  for (int32_t i = 1; i <= RoleCount; ++i)
    if (IsTeamPlace(film.Roles[i - 1].Id)) Roles[i].Side = Roles[i].Steps[0].X > middle ? 0 : 1;
  for (int32_t i = 1; i <= PictureCount; ++i) {
    Tft_Picture& picture = Pictures[i];
    picture.SetUp(film.Pictures[i - 1]);
    // A picture that cannot be loaded, or whose name would reach outside the picture
    // folders, is not drawn.
    picture.PicIndex = -1;
    if (IsSafeMovieAssetName(picture.Name)) {
      // The size goes in as the file states it and is read back after the call, so the stage can
      // replace it with the size of the loaded picture.
      TPoint size{picture.Width, picture.Height};
      picture.PicIndex = stage_.LoadPicture(picture.Name, size);
      picture.Width = size.X;
      picture.Height = size.Y;
    }
  }
  for (size_t i = 0; i < film.Talks.size(); ++i) Talks[i].SetUp(film.Talks[i]);
  LastSegment = film.LastSegment;
  Segments.SetUp(film.Durations);
  Effects.SetUp(film.Effects);
  // Segment 0 gets its screen kind without a fade. FadeLevel may become 0 here, but DrawMovie
  // darkens the ground only while Fading is set, so the film opens undimmed.
  ApplyScreenKind(Effects.Of(0).ScreenKind, false);
}

void TMovie::StartMovie() {
  CurrentSegment = 0;
  // The segment is put past the last one, so the first StepMovie goes straight to EndFilm and the
  // film still ends in the usual way.
  if (RolePlayGround && stage_.ShortMemory()) {
    RolePlayGround = false;
    CurrentSegment = LastSegment + 1;
  }
}

void TMovie::ApplyScreenKind(uint8_t kind, bool startFade) {
  // Kinds 1 and 2 set the level a fade starts from, 0 or 255, and leave EffectKind alone. Kinds 3
  // to 5 become effects 1 to 3, and 7 to 10 keep their number. Any other kind except 0 changes
  // nothing, so an effect lasts over segments until it is replaced or kind 0 clears it.
  switch (kind) {
    case 0:
      EffectKind = 0;
      FadeLevel = 255;
      break;
    case 1:
      FadeLevel = 0;
      Fading = startFade;
      break;
    case 2:
      FadeLevel = 255;
      Fading = startFade;
      break;
    case 3:
    case 4:
    case 5:
      EffectKind = kind - 2;
      break;
    case 7:
    case 8:
    case 9:
    case 10:
      EffectKind = kind;
      break;
    default:
      break;
  }
}

void TMovie::ApplyShake(uint8_t kind, bool& channel) {
  // Both channels share one pair of offsets, which kinds 0 to 2 put back to zero. Kinds 3 to 6
  // switch the channel on and keep the offsets, and a higher kind leaves the channel as the
  // segment before had it.
  if (kind <= 2) {
    ShakeX = ShakeY = 0;
    channel = kind != 0;
    // The interval drops by 8 at each jolt, 180, 172, 164 and so on, and reaches 0 after 23 of
    // them.
    if (kind == 2) ShakeInterval = 180;
  } else if (kind <= 6) {
    channel = true;
  }
}

void TMovie::StepMovie() {
  if (!Playing) return;
  // Set afresh in each step, because shake kind 3 clears it again later in the same step. Once
  // that shake stops, the ground comes back by itself.
  GroundDrawn = true;
  if (CurrentSegment > LastSegment) {
    EndFilm();
    return;
  }
  if (Fading) {
    FadeStep();
    // FadeStep may have just ended the fade; the step then carries on with movement instead of
    // losing a frame.
    if (Fading) return;
  }
  if (ShakeA) ShakeStepA();
  if (ShakeB) ShakeStepB();
  if (TalkRunning) {
    Tft_Talk* line = nullptr;
    for (int32_t i = 1; i <= TalkCount && !line; ++i)
      if (Talks[i].Segment == CurrentSegment && !Talks[i].Done) line = &Talks[i];
    if (line) {
      // While the line's time runs the pictures keep animating, but nothing moves. After that the
      // film also waits for the talk box to close.
      if (!line->TimeUp()) {
        for (int32_t i = 1; i <= PictureCount; ++i) Pictures[i].Animate();
        return;
      }
      if (stage_.TalkBoxVisible()) return;
      line->Done = true;
    }
    TalkRunning = false;
  }
  // The 1 stands for the segment's own time, and each thing in its window adds one more. With the
  // camera, the main actor and two pictures in the window, needed is 5, and the film goes on only
  // in a step where all four are on target and the time is up. Arrivals are counted afresh in
  // every step.
  int32_t needed = 1;
  int32_t done = 0;
  if (Ground.FirstSegment == CurrentSegment) {
    // The record names the point to be centred and the camera holds the top left corner, so X 1000
    // gives a target of 600. The 64-bit subtraction keeps extreme file values from overflowing
    // before the clamp.
    Ground.TargetX = ClampToInt32(int64_t{Ground.Records[1].X} - kHalfWidth);
    Ground.TargetY = ClampToInt32(int64_t{Ground.Records[1].Y} - kHalfHeight);
  }
  if (Ground.InWindow(CurrentSegment)) {
    ++needed;
    Ground.MoveCamera();
    if (MapGround) stage_.SetMapView(Ground.X, Ground.Y, ShakeX, ShakeY);
    if (Ground.OnTarget() && Ground.StepIndex <= Ground.LastStep) {
      Ground.Records[Ground.StepIndex].Reached = 1;
      ++done;
    }
  }
  const auto moveRole = [&](Tft_Role& role) {
    if (!role.InWindow(CurrentSegment)) return;
    ++needed;
    role.MoveStep();
    if (role.OnTarget() && role.StepIndex <= role.LastStep) {
      role.Arrive();
      ++done;
    }
  };
  moveRole(MainActor);
  for (int32_t i = 1; i <= RoleCount; ++i) moveRole(Roles[i]);
  for (int32_t i = 1; i <= PictureCount; ++i) {
    Tft_Picture& picture = Pictures[i];
    if (!picture.InWindow(CurrentSegment)) continue;
    ++needed;
    picture.MoveStep();
    if (picture.OnTarget() && picture.StepIndex <= picture.LastStep) {
      picture.Steps[picture.StepIndex & 0xFF].Reached = 1;
      ++done;
    }
  }
  if (Segments.SegmentTimeUp(CurrentSegment)) ++done;
  if (done != needed) return;
  // One pass opens at most one line and returns. Advance is reached only when no line of this
  // segment is left undone.
  for (int32_t i = 1; i <= TalkCount; ++i) {
    Tft_Talk& line = Talks[i];
    if (line.Segment != CurrentSegment || line.Done) continue;
    if (!stage_.StartTalk(line.Speaker, line.Dialogue, line.Segment)) line.Done = true;
    line.Clock.Restart();
    TalkRunning = true;
    return;
  }
  Advance();
}

void TMovie::Advance() {
  StageSounds sounds(stage_, openLoops_);
  // The old number is kept because the windows must be tested against the segment that has just
  // finished.
  const int32_t segment = CurrentSegment;
  if (Ground.InWindow(segment)) Ground.Advance();
  if (MainActor.InWindow(segment)) {
    MainActor.Advance(sounds);
    Wait(50);
  }
  for (int32_t i = 1; i <= RoleCount; ++i)
    if (Roles[i].InWindow(segment)) Roles[i].Advance(sounds);
  for (int32_t i = 1; i <= PictureCount; ++i)
    if (Pictures[i].InWindow(segment)) Pictures[i].Advance(sounds);
  ++CurrentSegment;
  // Past the last segment no effect is looked up; the next StepMovie sees the number and ends the
  // film.
  if (CurrentSegment <= LastSegment) {
    const TMovieSegmentEffect& effect = Effects.Of(CurrentSegment);
    ApplyScreenKind(effect.ScreenKind, true);
    ApplyShake(effect.ShakeA, ShakeA);
    ApplyShake(effect.ShakeB, ShakeB);
    // If neither segment 0 nor segment 1 names any music, the scene's own music, entry 0, is
    // started once here.
    if (CurrentSegment == 1 && Effects.Of(0).Music == 0 && effect.Music == 0) {
      Wait(50);
      stage_.PlayMusic(0);
    }
    if (effect.Music > 0) {
      Wait(100);
      stage_.PlayMusic(effect.Music);
    }
  }
  // Restarted last, so the pauses made above do not count towards the time of the new segment.
  Segments.Clock.Restart();
  Effects.RestartTimers();
}

void TMovie::EndFilm() {
  Playing = false;
  // Mode 4 turns into the held mode, which keeps the last frame; every other mode goes back to
  // none.
  stage_.SetMode(stage_.Mode() == kMovieStill ? kMovieHeld : kMovieNone);
  if (!RememberedMusic.empty()) {
    Wait(100);
    stage_.EndMusic();
  }
  // Looped sounds still playing on the last records stop with the film.
  const auto stopLast = [&](const auto& steps, int32_t lastStep) {
    // The clamp keeps a LastStep from the file inside the step array.
    const int32_t slot = steps[std::clamp(lastStep, 0, kMovieStepSlots - 1)].SoundSlot;
    if (slot != 0 && slot != 1) stage_.StopSound(slot);
  };
  if (MainPresent) stopLast(MainActor.Steps, MainActor.LastStep);
  for (int32_t i = 1; i <= RoleCount; ++i) stopLast(Roles[i].Steps, Roles[i].LastStep);
  for (int32_t i = 1; i <= PictureCount; ++i) stopLast(Pictures[i].Steps, Pictures[i].LastStep);
}

void TMovie::CutShort() {
  if (!Playing) return;
  Playing = false;
  std::vector<int32_t> loops;
  // The swap empties the member before the slots are stopped, so a later film starts with no old
  // loops listed. The cut-scene mode and the music are left as they are, unlike in EndFilm.
  loops.swap(openLoops_);
  for (const int32_t slot : loops) stage_.StopSound(slot);
}

void TMovie::FadeStep() {
  const uint8_t kind = Effects.Of(CurrentSegment).ScreenKind;
  if (kind == 1) {
    // The level is tested before it is changed: from 0 it takes 51 calls to reach 255, and the
    // 52nd ends the fade. Kind 2 runs the same way down to 0.
    if (FadeLevel >= 255) Fading = false;
    FadeLevel = std::min(FadeLevel + 5, 255);
  } else if (kind == 2) {
    if (FadeLevel <= 0) Fading = false;
    FadeLevel = std::max(FadeLevel - 5, 0);
  } else {
    Fading = false;
  }
  // Nothing moves during a fade, and nothing jumps after it.
  Segments.Clock.Restart();
  Ground.MoveClock.Restart();
  MainActor.MoveClock.Restart();
  for (Tft_Picture& picture : Pictures) picture.MoveClock.Restart();
  for (Tft_Role& role : Roles) role.MoveClock.Restart();
}

void TMovie::Shake(uint8_t kind, int timer) {
  switch (kind) {
    case 0:
      ShakeX = ShakeY = 0;
      break;
    case 1:
      ShakeX = kShakeEveryFrame[ShakePhase].X;
      ShakeY = kShakeEveryFrame[ShakePhase].Y;
      ShakePhase = (ShakePhase + 1) % 7;
      break;
    case 2:
      // Between jolts the last offset stays in force, so the view rests displaced until the timer
      // is due.
      if (Effects.TimerDue(2, ShakeInterval)) {
        ShakeInterval = std::max(ShakeInterval - 8, 0);
        ShakeX = kShakeQuickening[ShakePhase].X;
        ShakeY = kShakeQuickening[ShakePhase].Y;
        ShakePhase = (ShakePhase + 1) % 7;
      }
      break;
    case 3:
      GroundDrawn = false;
      break;
    case 4:
      // Uses the channel's own timer, 2 for A and 3 for B, so that one channel's shrinking or
      // growing does not use up the other's ticks.
      if (Effects.TimerDue(timer, 30)) stage_.ShrinkView();
      break;
    case 5:
      if (Effects.TimerDue(timer, 30)) stage_.GrowView();
      break;
    case 6:
      stage_.ShrinkViewAtOnce();
      break;
    default:
      break;
  }
}

void TMovie::ShakeStepA() {
  Shake(Effects.Of(CurrentSegment).ShakeA, 2);
}

void TMovie::ShakeStepB() {
  Shake(Effects.Of(CurrentSegment).ShakeB, 3);
}

void TMovie::DrawMovie(const TDrawTarget& target) {
  if (stage_.Undrawn()) return;
  SortDrawOrder();
  // The shake is added to the camera, so ground, actors and pictures all move by the same amount.
  const int32_t ox = ClampToInt32(int64_t{Ground.X} + ShakeX);
  const int32_t oy = ClampToInt32(int64_t{Ground.Y} + ShakeY);
  if (GroundDrawn && GroundPresent) {
    if (MapGround || IsSafeMovieAssetName(GroundName.Picture))
      stage_.DrawGround(GroundName, ClampToInt32(-int64_t{ox}), ClampToInt32(-int64_t{oy}), target);
    // The black fill goes over the ground before the actors and pictures, which therefore are not
    // darkened by it. A FadeLevel of 55 gives an alpha of 200.
    if (Fading)
      kx_Clipper_Alpha_Fill(target, {0, 0, target.Width, target.Height},
                            kx_ARGB(255 - FadeLevel, 0, 0, 0));
  }
  if (EffectKind > 0) stage_.DrawEffects(EffectKind, false, target);
  for (int32_t i = 1; i <= OrderCount; ++i) {
    const TOrderEntry& entry = Order[i];
    if (entry.Kind == 1) DrawRole(MainActor, 0, target);
    if (entry.Kind == 2) DrawRole(Roles[entry.Index], entry.Index, target);
    if (entry.Kind == 3 && Pictures[entry.Index].DrawnIn(CurrentSegment))
      DrawPicture(Pictures[entry.Index], target);
    if (entry.Kind == 4) stage_.DrawGroundObject(entry.Index, target);
  }
  if (EffectKind > 0) stage_.DrawEffects(EffectKind, true, target);
}

void TMovie::DrawRole(Tft_Role& role, int32_t slot, const TDrawTarget& target) {
  if (!role.DrawnIn(CurrentSegment) || role.Id < 1) return;
  const TMovieRoleStep& step = role.Current();
  TMovieActorDraw draw;
  draw.Pose = role.Pose;
  draw.Facing = role.FacingFor();
  // The count depends on pose and facing, so both must be set first, and NextFrame needs the count
  // in turn.
  draw.FrameCount = stage_.ActorFrameCount(slot, draw.Pose, draw.Facing);
  draw.Frame = role.NextFrame(draw.FrameCount);
  draw.Anchor = step.Effect == 4;
  // In tenths: effect 5 draws at one and a half times the size, effect 6 at half.
  draw.Scale = step.Effect == 5 ? 15 : step.Effect == 6 ? 5 : 10;
  draw.LookVariant = role.LookVariant;
  draw.Mirrored = TeamCast && role.Side == 1;
  const int64_t ox = int64_t{Ground.X} + ShakeX;
  const int64_t oy = int64_t{Ground.Y} + ShakeY;
  if (step.Effect >= 1 && step.Effect <= 3) {
    // The trail's copies first, the oldest and faintest at the back.
    for (int32_t t = 5; t >= 1; --t) {
      const TPoint at = role.Trail[t];
      // A zero in either coordinate marks a trail place as empty.
      if (at.X == 0 || at.Y == 0) continue;
      TMovieActorDraw copy = draw;
      copy.WorldX = at.X;
      copy.WorldY = at.Y;
      copy.ScreenX = ClampToInt32(at.X - ox);
      copy.ScreenY = ClampToInt32(at.Y - oy);
      copy.Alpha = MovieAfterimageAlpha(t);
      // Effects 1 to 3 become drawing styles 2 to 4, as style 1 is the figure itself.
      copy.Style = step.Effect + 1;
      copy.Scale = 10;
      copy.Anchor = false;
      copy.Shadow = false;
      stage_.DrawActor(slot, copy, target);
    }
  }
  draw.WorldX = role.X;
  draw.WorldY = role.Y;
  draw.ScreenX = ClampToInt32(role.X - ox);
  draw.ScreenY = ClampToInt32(role.Y - oy);
  draw.Shadow = !Fading;
  stage_.DrawActor(slot, draw, target);
}

void TMovie::DrawPicture(Tft_Picture& picture, const TDrawTarget& target) {
  const int32_t frame = picture.FrameToDraw();
  // Pictures disappear as soon as the film stops playing. DrawRole has no such test, so actors can
  // still be drawn on a held last frame.
  if (frame == 0 || !Playing || picture.PicIndex < 0) return;
  const TRect source = picture.SourceRect(frame);
  if (source.Right <= source.Left || source.Bottom <= source.Top) return;
  const int32_t frameWidth = source.Right - source.Left;
  const int32_t frameHeight = source.Bottom - source.Top;
  // The position is the middle of the frame's lower edge. A 100 x 80 frame at (500, 400) with the
  // camera at (100, 50) and no shake is drawn at left 350, top 270.
  const int32_t left = ClampToInt32(int64_t{picture.X} - frameWidth / 2 - Ground.X - ShakeX);
  const int32_t top = ClampToInt32(int64_t{picture.Y} - frameHeight - Ground.Y - ShakeY);
  const int32_t alpha = Fading ? std::min(picture.Alpha, 254) : picture.Alpha;
  stage_.DrawPicture(picture.PicIndex, left, top, source, alpha, target);
}

void TMovie::UpdateMovie() {
  if (stage_.Undrawn()) return;
  SortDrawOrder();
}

void TMovie::BuildDrawOrder() {
  OrderCount = 0;
  const auto add = [&](uint8_t kind, int32_t index) {
    // Entries past kMaxOrder are dropped without notice. Ground objects are added last, so they
    // are the first to go.
    if (OrderCount < kMaxOrder) Order[++OrderCount] = {kind, index};
  };
  if (MainPresent) add(1, 0);
  for (int32_t i = 1; i <= RoleCount; ++i) add(2, i);
  for (int32_t i = 1; i <= PictureCount; ++i) add(3, i);
  // Cleared even when no map ground is drawn, so that no keys of an earlier frame remain.
  GroundObjectKeys.clear();
  if (GroundDrawn && MapGround) {
    GroundObjectKeys = stage_.GroundObjectKeys();
    for (size_t i = 0; i < GroundObjectKeys.size(); ++i) add(4, static_cast<int32_t>(i) + 1);
  }
}

int32_t TMovie::DepthOf(const TOrderEntry& entry) const {
  switch (entry.Kind) {
    case 1:
      return MainActor.Y;
    case 2:
      return ClampToInt32(int64_t{Roles[entry.Index].Y} + Roles[entry.Index].DepthOffset);
    case 3:
      return ClampToInt32(int64_t{Pictures[entry.Index].Y} + Pictures[entry.Index].DepthOffset);
    case 4:
      // Entry indexes start at 1 and the keys at 0. The keys must come from the same
      // BuildDrawOrder run as the entry.
      return GroundObjectKeys[static_cast<size_t>(entry.Index) - 1];
    default:
      return 0;
  }
}

void TMovie::SortDrawOrder() {
  BuildDrawOrder();
  // The exchange sort of the list, with each entry's key worked out once; the keys travel
  // with their entries, so the order (ties included) is that of comparing keys afresh.
  std::array<int32_t, kMaxOrder + 1> keys;
  for (int32_t i = 1; i <= OrderCount; ++i) keys[i] = DepthOf(Order[i]);
  // Smaller keys come first and so are drawn further back. The sort is not stable: with keys A 30,
  // B 30, C 10, C changes places with A and the result is C, B, A. A stable sort would change
  // which of two equal figures is in front.
  for (int32_t i = 1; i < OrderCount; ++i)
    for (int32_t j = i + 1; j <= OrderCount; ++j)
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        SwapObjects(i, j);
      }
}

void TMovie::SwapObjects(int32_t i, int32_t j) {
  // Exchanges the entries only; a caller that holds keys beside the list must exchange those too,
  // as SortDrawOrder does.
  std::swap(Order[i], Order[j]);
}
