#pragma once
// The program's stage for the cut-scene player: its actors are figures made for the film,
// its grounds JPEG pictures or maps, its lines go to the talk box from the talk table and
// its sounds to the sound manager. Also the one end-of-film routine that the frame and the
// server's end order share, and the install of the player's frame step and seams.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quests/FT_Movie.h"

class THuman;
class TMap;
class TForm1;

// The player id of the player's team place 1..4: the leader (the player outside a team),
// then the leader's members; 0 for a place nobody holds.
int32_t TeamPlaceFigureId(int place);

class TProgramMovieStage final : public TMovieStage {
 public:
  TProgramMovieStage();
  ~TProgramMovieStage() override;

  std::string ReadFilm(const std::string& name) override;
  bool CastActor(int32_t slot, int32_t id) override;
  bool CastOtherPlayer(int32_t slot) override;
  int32_t ActorFrameCount(int32_t slot, int32_t pose, int32_t facing) override;
  void DrawActor(int32_t slot, const TMovieActorDraw& draw, const TDrawTarget& target) override;
  TPoint LoadGround(const TMovieGroundName& name) override;
  void DrawGround(const TMovieGroundName& name, int32_t x, int32_t y,
                  const TDrawTarget& target) override;
  void SetMapView(int32_t x, int32_t y, int32_t panX, int32_t panY) override;
  std::vector<int32_t> GroundObjectKeys() override;
  void DrawGroundObject(int32_t index, const TDrawTarget& target) override;
  void EndMapGround() override;
  int32_t LoadPicture(const std::string& name, TPoint& size) override;
  void DrawPicture(int32_t index, int32_t x, int32_t y, const TRect& source, int32_t alpha,
                   const TDrawTarget& target) override;
  void DrawEffects(uint8_t kind, bool front, const TDrawTarget& target) override;
  int32_t PlaySound(int32_t number, bool looped, int32_t replaceSlot) override;
  void StopSound(int32_t slot) override;
  void PlayMusic(int32_t number) override;
  std::string RememberMusic() override;
  uint32_t MusicPosition() override;
  void EndMusic() override;
  bool StartTalk(int32_t speaker, int32_t dialogue, int32_t segment) override;
  bool TalkBoxVisible() override;
  void ShrinkView() override;
  void GrowView() override;
  void ShrinkViewAtOnce() override;
  uint8_t Mode() override;
  void SetMode(uint8_t mode) override;
  bool Undrawn() override;
  bool ShortMemory() override;

 private:
  TMap* GroundMap() const;

  std::array<std::unique_ptr<THuman>, kMovieMaxRoles + 1> figures_;
  std::array<bool, kMovieMaxRoles + 1> otherPlayer_{};
  std::unique_ptr<THuman> speaker_;
  // A map ground of another scene than the player's: a map of the film's own.
  std::unique_ptr<TMap> privateMap_;
  bool mapGround_ = false;
  int32_t jpg_ = -1;
  int32_t baseX_ = 0, baseY_ = 0;
};

// The voice variant of a dialogue line (0 none), by its dialogue id, speaker, segment and
// the player's scene.
uint8_t MovieTalkVoice(int32_t dialogue, int32_t speaker, int32_t segment, uint16_t scene,
                       bool speakerIsPlayer);

// Starts the film "sty\<number>.sty" in a new player unless one runs (then it queues);
// false when nothing could start it.
bool PlayFilmNumber(int32_t number);
// The same for "sty\<stem>.sty"; false for a stem that is not a plain file name.
bool PlayFilmNamed(std::string_view stem);
// The end of a film: the bars back, the map ground given back, the music the film took
// over restored where it stood, the player freed, the view grown back, and the next queued
// film started in mode 1. The frame calls it when the film has ended; the server's end
// order too.
void FinishMovie();
// Gives the main form the frame's cut-scene step (a held still ends the frame; a playing
// film steps, draws and flips, and ends the frame) and the toolkit the film's role-play
// ground flag.
void SetUpMovie(TForm1& form);
// Fills the seams the cut-scene player owns.
void InstallMovie();
