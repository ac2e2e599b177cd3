#pragma once
// The cut-scene player: plays one film "sty\<n>.sty" on the game screen, segment after
// segment. In each segment the camera, the actors and the pictures of the segment move to
// the targets of their current step records; once all have arrived and the segment's time
// has passed, its dialogue lines are shown one after another, then the next segment starts
// with its screen effect, shakes and music. The player sits above the figures, the maps,
// the talk box, the talk table and the sounds it plays, and reaches them through its stage.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/FT_MovieFile.h"
#include "graphics/FT_Movie_Object.h"
#include "graphics/draw_target.h"

// The cut-scene modes of the game-flow controller.
enum : uint8_t {
  kMovieNone = 0,
  kMovieEvent = 1,   // an event's film, or one taken from the queue
  kMovieHeld = 2,    // a mode-4 film has ended; its last frame stays until the next scene
  kMovieClient = 3,  // a film the client starts itself
  kMovieStill = 4,   // an event's film that ends on its last frame
};

// What an actor is drawn with this frame.
struct TMovieActorDraw {
  int32_t WorldX = 0;
  int32_t WorldY = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t Pose = 0;
  int32_t Facing = 0;
  int32_t Frame = 0;
  int32_t FrameCount = 0;
  int32_t Alpha = 255;
  int32_t Style = 1;        // 1 the figure itself; 2..4 an afterimage's drawing style
  int32_t Scale = 10;       // tenths
  bool Anchor = false;      // effect code 4
  bool Shadow = true;       // the actor itself, outside a fade
  int32_t LookVariant = 0;  // team casts
  bool Mirrored = false;
};

// Everything of the program the film plays with. The program's own stage talks to the
// figures, the maps, the talk box, the talk table and the sounds; tests give their own.
class TMovieStage {
 public:
  virtual ~TMovieStage() = default;
  // The bytes of a film file; empty when it cannot be read.
  virtual std::string ReadFilm(const std::string& name) = 0;
  // Actors: slot 0 the main actor, 1..20 the file's actors. Casting gives the slot its
  // look by the actor id; false hides the actor (its id becomes 0).
  virtual bool CastActor(int32_t slot, int32_t id) = 0;
  // The slot was cast with another player than the local one (a team place).
  virtual bool CastOtherPlayer(int32_t /*slot*/) { return false; }
  virtual int32_t ActorFrameCount(int32_t slot, int32_t pose, int32_t facing) = 0;
  virtual void DrawActor(int32_t slot, const TMovieActorDraw& draw, const TDrawTarget& target) = 0;
  // Ground: its picture (or map) loaded by name; its size, 800 x 600 when unknown.
  virtual TPoint LoadGround(const TMovieGroundName& name) = 0;
  virtual void DrawGround(const TMovieGroundName& name, int32_t x, int32_t y,
                          const TDrawTarget& target) = 0;
  // A map ground: the view origin set (its base origin plus the camera) and the pan; the
  // depth keys of its ground objects; one of them drawn.
  virtual void SetMapView(int32_t x, int32_t y, int32_t panX, int32_t panY) = 0;
  virtual std::vector<int32_t> GroundObjectKeys() = 0;
  virtual void DrawGroundObject(int32_t index, const TDrawTarget& target) = 0;
  virtual void EndMapGround() = 0;
  virtual int32_t LoadPicture(const std::string& name, TPoint& size) = 0;
  virtual void DrawPicture(int32_t index, int32_t x, int32_t y, const TRect& source, int32_t alpha,
                           const TDrawTarget& target) = 0;
  // The scene effects' back and front passes for a movie effect kind, with the wash colour.
  virtual void DrawEffects(uint8_t kind, bool front, const TDrawTarget& target) = 0;
  // Sounds: numbers name entries of the cut-scene sound table; one outside it plays
  // nothing. A looped sound answers its stream slot.
  virtual int32_t PlaySound(int32_t number, bool looped, int32_t replaceSlot) = 0;
  virtual void StopSound(int32_t slot) = 0;
  // Music: entry `number` of the sound table, or the scene's own music for 0.
  virtual void PlayMusic(int32_t number) = 0;
  // The music playing when the film started, remembered with the music stream's position;
  // and the music after the film.
  virtual std::string RememberMusic() = 0;
  virtual uint32_t MusicPosition() = 0;
  virtual void EndMusic() = 0;
  // Dialogue: false when the speaker is unknown (the line is then done at once).
  virtual bool StartTalk(int32_t speaker, int32_t dialogue, int32_t segment) = 0;
  virtual bool TalkBoxVisible() = 0;
  // The view's shrink steps; the cut-scene mode; films undrawn for the staff's accounts;
  // the short memory mode.
  virtual void ShrinkView() = 0;
  virtual void GrowView() = 0;
  virtual void ShrinkViewAtOnce() = 0;
  virtual uint8_t Mode() = 0;
  virtual void SetMode(uint8_t mode) = 0;
  virtual bool Undrawn() = 0;
  virtual bool ShortMemory() = 0;
};

class TMovie {
 public:
  // The drawing-order list: (kind, index), kind 1 the main actor, 2 an actor, 3 a picture,
  // 4 a ground object of a map ground.
  struct TOrderEntry {
    uint8_t Kind = 0;
    int32_t Index = 0;
  };
  static constexpr int kMaxOrder = 401;

  explicit TMovie(TMovieStage& stage);

  // Queues the film while one plays; otherwise loads, starts and plays it.
  void PlayMovie(const std::string& name);
  void LoadMovie(std::string_view bytes);
  void StartMovie();
  void StepMovie();
  void FadeStep();
  void ShakeStepA();
  void ShakeStepB();
  void DrawMovie(const TDrawTarget& target);
  void UpdateMovie();
  void BuildDrawOrder();
  void SortDrawOrder();
  void SwapObjects(int32_t i, int32_t j);
  int32_t DepthOf(const TOrderEntry& entry) const;
  // Ends the film before its end (the server's end order, a reset): the looped sounds it
  // started and did not stop stop with it. Nothing when it has already ended.
  void CutShort();

  bool Playing = false;
  uint8_t FirstByte = 0;
  bool MainPresent = false;
  int32_t RoleCount = 0, PictureCount = 0, TalkCount = 0;
  bool GroundPresent = false;
  Tft_Ground Ground;
  Tft_Role MainActor;
  std::array<Tft_Role, kMovieMaxRoles + 1> Roles;
  std::array<Tft_Picture, kMovieMaxPictures + 1> Pictures;
  std::array<Tft_Talk, kMovieMaxTalks + 1> Talks;
  Tft_Crunode Segments;
  Tft_Efficacy Effects;
  std::array<TOrderEntry, kMaxOrder + 1> Order{};
  int32_t OrderCount = 0;
  int32_t CurrentSegment = 0, LastSegment = 0;
  bool TalkRunning = false, GroundDrawn = true, Fading = false, ShakeA = false, ShakeB = false;
  uint8_t EffectKind = 0;
  int32_t ShakeX = 0, ShakeY = 0, ShakePhase = 0, ShakeInterval = 0;
  int32_t FadeLevel = 255;
  TMovieGroundName GroundName;
  bool RolePlayGround = false, MapGround = false, TeamCast = false;
  std::vector<int32_t> GroundObjectKeys;
  std::string RememberedMusic;
  uint32_t RememberedMusicPosition = 0;

 private:
  void ApplyScreenKind(uint8_t kind, bool startFade);
  void ApplyShake(uint8_t kind, bool& channel);
  void Shake(uint8_t kind, int timer);
  void Advance();
  void EndFilm();
  void DrawRole(Tft_Role& role, int32_t slot, const TDrawTarget& target);
  void DrawPicture(Tft_Picture& picture, const TDrawTarget& target);

  TMovieStage& stage_;
  // The stream slots of the looped sounds the film started and has not stopped.
  std::vector<int32_t> openLoops_;
};

// The one running player and the films waiting for it.
extern std::unique_ptr<TMovie> Movie;
extern std::deque<std::string> MovieQueue;
