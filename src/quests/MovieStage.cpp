/*
 * Gives the film player its stage (figures, ground, pictures, sound, talk box) out of the game's
 * own objects, and starts, runs and ends films. PlayFilm builds a stage with a TMovie on it, or
 * hands the name to the player already there. The frame step added by SetUpMovie advances and
 * draws the film, and calls FinishMovie once the mode says it is over. FinishMovie gives back
 * windows, map, music and view, then starts the next queued film. FCtrl's MovieMode and Form1's
 * StillFrozen decide what each frame does.
 */
#include "quests/MovieStage.h"

#include <algorithm>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureDataMessages.h"
#include "characters/SceneMessages.h"
#include "graphics/FT_MovieFile.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/AllFormManager.h"
#include "hud/MainScreen.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/CH_MiniMapForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/AccountKinds.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/se_UI.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace {

constexpr int32_t kMovieStagePlayerSpeaker = 65535;
constexpr int32_t kTeamLeader = 99901;
constexpr int32_t kTeamPlaceOne = 99909;
constexpr int32_t kFirstPetPlace = 99905;
constexpr int32_t kCurrentPet = 99913;
constexpr int32_t kWholeFigureSpeaker = 99914;
constexpr int32_t kFigureObject = -2;
constexpr int kMrgBmpKind = 0;
constexpr int kMrgJpgKind = 1;

// The staff's accounts watch no film.
bool StaffAccount() {
  if (!g_Player) return false;
  const uint8_t kind = AccountKindOfId(g_Player->Id);
  return kind >= 105 && kind <= 110;
}

uint16_t PlayerSceneId() {
  return g_Player ? g_Player->SceneId : 0;
}

// The team place 1..4 an id names (0: none): the team casts 99901..99904, the places
// 99909..99912 and the whole-figure speakers 99914..99917.
int TeamPlaceOf(int32_t id) {
  // Each of the three ranges starts at place 1, so 99911 gives 99911 - 99909 + 1 = 3.
  for (const int32_t first : {kTeamLeader, kTeamPlaceOne, kWholeFigureSpeaker})
    if (id >= first && id < first + kMovieMaxTeamPlaces) return static_cast<int>(id - first) + 1;
  return 0;
}

}  // namespace

int32_t TeamPlaceFigureId(int place) {
  if (!g_Player || place < 1 || place > kMovieMaxTeamPlaces) return 0;
  const TPlayer& player = *g_Player;
  // Place 1 is the leader, or the player outside a team; places 2..4 the leader's members.
  if (player.TeamRole == 0) return place == 1 ? player.Id : 0;
  const int32_t leaderId = player.TeamRole == 1 ? player.Id : player.TeamLeaderId;
  if (place == 1) return leaderId;
  // The member list is read from the leader's figure, so while that figure cannot be found, places
  // 2 to 4 are empty although place 1 still has an id.
  const TBasePlayer* leader = FindFigureById(leaderId);
  if (!leader) return 0;
  const int member = place - 1;
  // Place 2 is the leader's member 1. The bound takes the smaller of the reported count and the
  // array's size, so a large count cannot index past the list.
  if (member > std::min<int>(leader->TeamCount, kTeamMembers)) return 0;
  return leader->TeamMembers[static_cast<size_t>(member)].Id;
}

namespace {

// A figure for an actor or speaker id: the player, a place of the player's team (the member's
// figure in the scene; one who is not here is not cast), the player's pets (places 1..4 and
// the current pet, by their NPC looks) or an NPC.
bool CastFigure(THuman& figure, int32_t id) {
  // This test must come first: 65535 also lies in the NPC range accepted at the end.
  if (id == kMovieStagePlayerSpeaker) {
    if (!g_Player) return false;
    figure.Assign(*g_Player);
    return true;
  }
  if (const int place = TeamPlaceOf(id); place != 0) {
    const int32_t memberId = TeamPlaceFigureId(place);
    const TBasePlayer* member = memberId != 0 ? FindFigureById(memberId) : nullptr;
    if (!member) return false;
    figure.Assign(*member);
    if (member != g_Player) figure.Kind = kKindPlayer;
    return true;
  }
  if ((id >= kFirstPetPlace && id < kFirstPetPlace + kPetSlots) || id == kCurrentPet) {
    if (!g_Player) return false;
    // 99907 names pet place 99907 - 99905 + 1 = 3, while 99913 takes whichever slot is current.
    // The id is checked against 1..65535 before the casts, which would otherwise cut it down to
    // another NPC's number.
    const TFollowNpc* pet =
        g_Player->Pet(id == kCurrentPet ? g_Player->CurPetSlot : id - kFirstPetPlace + 1);
    // A pet whose NPC the table does not know is not cast.
    if (!pet || pet->Id < 1 || pet->Id > 65535 || !FNpc ||
        FNpc->IndexOfId(static_cast<uint16_t>(pet->Id)) == 0) {
      return false;
    }
    figure.LoadNpcLook(static_cast<uint16_t>(pet->Id));
    figure.Kind = kKindPet;
    return true;
  }
  if (id >= 99901 && id <= 99917) return false;
  if (id < 1 || id > 65535) return false;
  figure.LoadNpcLook(static_cast<uint16_t>(id));
  return true;
}

struct TVoiceRule {
  int32_t Dialogue;
  int32_t Speaker;  // 0: the player as a figure of kind 1
  int32_t Segment;
  uint16_t Scene;
  uint8_t Variant;
};

// The recorded voices of a few dialogue lines.
constexpr TVoiceRule kVoiceRules[] = {
    {30062, 14052, 8, 11015, 1},  {30409, 17363, 1, 12164, 1},  {30454, 14603, 8, 12159, 1},
    {30951, 14081, 7, 11029, 3},  {30951, 14081, 23, 11029, 2}, {30951, 14082, 4, 60001, 1},
    {31382, 14162, 3, 12055, 2},  {32138, 0, 1, 11149, 2},      {55125, 14081, 12, 11149, 1},
    {55125, 14081, 12, 12555, 1},
};

}  // namespace

uint8_t MovieTalkVoice(int32_t dialogue, int32_t speaker, int32_t segment, uint16_t scene,
                       bool speakerIsPlayer) {
  // All four conditions must hold, and the scene is part of the key. Dialogue 30951 with speaker
  // 14081 in scene 11029 gives variant 3 at segment 7 and variant 2 at segment 23; a line without
  // a rule gives 0.
  for (const TVoiceRule& rule : kVoiceRules) {
    const bool speakerFits = rule.Speaker == 0 ? speakerIsPlayer : rule.Speaker == speaker;
    if (rule.Dialogue == dialogue && speakerFits && rule.Segment == segment && rule.Scene == scene)
      return rule.Variant;
  }
  return 0;
}

TProgramMovieStage::TProgramMovieStage() = default;
TProgramMovieStage::~TProgramMovieStage() = default;

std::string TProgramMovieStage::ReadFilm(const std::string& name) {
  std::string bytes;
  const platform::ResolvedPath path = platform::ResolvePath(name);
  if (path.found()) platform::ReadWholeFile(path.path, bytes);
  return bytes;
}

bool TProgramMovieStage::CastActor(int32_t slot, int32_t id) {
  if (slot < 0 || slot > kMovieMaxRoles) return false;
  // A new figure replaces the old one before casting, so nothing of the former actor carries over.
  // When the cast fails, the slot still holds that blank figure and only the return value tells.
  figures_[slot] = std::make_unique<THuman>(kFigureObject);
  // Slot 0 is the player whatever id the film gives.
  const int32_t cast = slot == 0 ? kMovieStagePlayerSpeaker : id;
  const int place = TeamPlaceOf(cast);
  // Set for a team place whose figure id is not the player's own. It is worked out before the cast
  // and so stands even if the member is not in the scene.
  otherPlayer_[static_cast<size_t>(slot)] =
      place != 0 && g_Player && TeamPlaceFigureId(place) != g_Player->Id;
  return CastFigure(*figures_[slot], cast);
}

bool TProgramMovieStage::CastOtherPlayer(int32_t slot) {
  return slot >= 0 && slot <= kMovieMaxRoles && otherPlayer_[static_cast<size_t>(slot)];
}

int32_t TProgramMovieStage::ActorFrameCount(int32_t slot, int32_t pose, int32_t facing) {
  if (slot < 0 || slot > kMovieMaxRoles || !figures_[slot]) return 0;
  THuman& figure = *figures_[slot];
  // The frame count depends on the figure's current Frame, so asking for it changes the figure.
  // DrawActor sets Frame again before it draws.
  figure.Frame = static_cast<uint8_t>(pose + facing);
  return figure.GetPictureFrameCount();
}

void TProgramMovieStage::DrawActor(int32_t slot, const TMovieActorDraw& draw,
                                   const TDrawTarget& target) {
  if (slot < 0 || slot > kMovieMaxRoles || !figures_[slot]) return;
  THuman& figure = *figures_[slot];
  figure.PosX = draw.WorldX;
  figure.PosY = draw.WorldY;
  figure.ScreenX = draw.ScreenX;
  figure.ScreenY = draw.ScreenY;
  figure.Frame = static_cast<uint8_t>(draw.Pose + draw.Facing);
  // The figure keeps these values in bytes; clamping stops a frame of 256 from wrapping round to
  // 0.
  figure.FrameIndex = static_cast<uint8_t>(std::clamp(draw.Frame, 0, 255));
  figure.FrameCount = static_cast<uint8_t>(std::clamp(draw.FrameCount, 0, 255));
  figure.ScaleX = figure.ScaleY = static_cast<uint8_t>(draw.Scale);
  figure.Shadow = draw.Shadow ? 1 : 0;
  figure.Mirror = draw.Mirrored ? 1 : 0;
  TFigureDrawOptions options;
  // The drawing style is the sprite draw's blit mode: 1 keyed, 2..4 an afterimage's blend.
  options.Second = static_cast<uint8_t>(std::clamp(draw.Style, 1, 4));
  options.Level = static_cast<uint8_t>(std::clamp(draw.Alpha, 0, 255));
  figure.Draw(target, options);
}

TMap* TProgramMovieStage::GroundMap() const {
  // Null means the ground is a picture or has not been loaded, and the map methods below then do
  // nothing. A private map takes precedence over the game's.
  if (!mapGround_) return nullptr;
  return privateMap_ ? privateMap_.get() : Map;
}

TPoint TProgramMovieStage::LoadGround(const TMovieGroundName& name) {
  // The ground before it (a film cut short whose player is kept) gives the game's map back
  // first.
  EndMapGround();
  if (name.Kind == TMovieGroundName::kMap) {
    // The player's own scene lends the game's map; another scene's map is the film's own.
    if (name.MapNumber != PlayerSceneId()) {
      // A map of its own keeps the game's map, with its scene and view, untouched while the film
      // shows another place.
      privateMap_ = std::make_unique<TMap>(ScreenWidth, ScreenHeight);
      privateMap_->LoadViewMap("data\\" + std::to_string(name.MapNumber) + ".map");
    }
    TMap* map = privateMap_ ? privateMap_.get() : Map;
    if (!map) return {800, 600};
    mapGround_ = true;
    // The origin is set to 0, 0 and read back, because the map may settle on other values. What it
    // settles on is the base that SetMapView adds the film's offsets to.
    map->SetViewOrigin(0, 0);
    baseX_ = map->ViewX;
    baseY_ = map->ViewY;
    map->SetViewOrigin(baseX_, baseY_);
    return {map->Width, map->Height};
  }
  if (!CachePicDB) return {800, 600};
  // Three sources are tried in turn: the cache, a file under pic, then the packed archive. Each
  // load is followed by a new lookup, since the index is the only sign that it worked. If all
  // fail, the ground counts as 800 by 600 and DrawGround draws nothing.
  jpg_ = CachePicDB->GetJpgIndex(name.Picture);
  if (jpg_ < 0) {
    CachePicDB->LoadJpg("pic\\", name.Picture);
    jpg_ = CachePicDB->GetJpgIndex(name.Picture);
  }
  if (jpg_ < 0) {
    CachePicDB->LoadFromMrg(name.Picture, kMrgJpgKind, false, 0);
    jpg_ = CachePicDB->GetJpgIndex(name.Picture);
  }
  if (jpg_ < 0) return {800, 600};
  return {CachePicDB->GetJpgWidth(jpg_), CachePicDB->GetJpgHeight(jpg_)};
}

void TProgramMovieStage::DrawGround(const TMovieGroundName&, int32_t x, int32_t y,
                                    const TDrawTarget& target) {
  if (TMap* map = GroundMap()) {
    map->DrawGroundInMovie(target);
    return;
  }
  if (CachePicDB && jpg_ >= 0) CachePicDB->DrawJpg(jpg_, x, y, 0, true, target);
}

void TProgramMovieStage::SetMapView(int32_t x, int32_t y, int32_t panX, int32_t panY) {
  TMap* map = GroundMap();
  if (!map) return;
  // The sums are made in 64 bits and then clamped, so extreme film offsets cannot overflow.
  map->SetViewOrigin(ClampToInt32(int64_t{baseX_} + x), ClampToInt32(int64_t{baseY_} + y));
  map->MoviePanX = panX;
  map->MoviePanY = panY;
}

std::vector<int32_t> TProgramMovieStage::GroundObjectKeys() {
  std::vector<int32_t> keys;
  TMap* map = GroundMap();
  if (!map) return keys;
  // Ground objects count from 1 but the vector from 0: keys[0] belongs to object 1, the index
  // DrawGroundObject expects. The clamp leaves 1000 free at both ends of the int32 range.
  for (int n = 1; n <= map->GroundObjectCount; ++n)
    keys.push_back(static_cast<int32_t>(
        std::clamp<int64_t>(map->GroundObject(n).Depth(), INT32_MIN + 1000, INT32_MAX - 1000)));
  return keys;
}

void TProgramMovieStage::DrawGroundObject(int32_t index, const TDrawTarget& target) {
  TMap* map = GroundMap();
  if (!map || index < 1 || index > map->GroundObjectCount) return;
  map->GroundObject(index).DrawInMovie(target);
}

void TProgramMovieStage::EndMapGround() {
  // The flag makes a second call harmless, which matters because LoadGround, PlayFilm and
  // FinishMovie all call this.
  if (!mapGround_) return;
  mapGround_ = false;
  if (privateMap_) {
    privateMap_.reset();
    // The film's map may have pushed the game's pieces out of the picture cache.
    if (Map) Map->TakePiecePictures();
    return;
  }
  // The film used the game's own map, so its pan and view origin were moved; the pan goes back to
  // 0 and the view to the player.
  if (Map) {
    Map->MoviePanX = Map->MoviePanY = 0;
    if (g_Player) Map->CenterView(g_Player->PosX, g_Player->PosY);
  }
}

int32_t TProgramMovieStage::LoadPicture(const std::string& name, TPoint& size) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->FindPicIndex(name);
  if (index < 0) {
    CachePicDB->LoadFromMrg(name, kMrgBmpKind, false, 0);
    index = CachePicDB->FindPicIndex(name);
  }
  // Names such as E105 qualify: an E and three digits, the first not 0, so E012 does not. Only
  // these are also looked for in the default skin's folder, after the cache and the archive.
  const bool skinPicture =
      name.size() == 4 && name[0] == 'E' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      name[1] != '0';
  if (index < 0 && skinPicture) {
    CachePicDB->LoadBmpFile("Menu\\Skins\\default\\", name, false, 0);
    index = CachePicDB->FindPicIndex(name);
  }
  if (index < 0) return -1;
  // The size is written only on success; a caller that gets -1 must not rely on it.
  size = {CachePicDB->GetPicWidth(index), CachePicDB->GetPicHeight(index)};
  return index;
}

void TProgramMovieStage::DrawPicture(int32_t index, int32_t x, int32_t y, const TRect& source,
                                     int32_t alpha, const TDrawTarget& target) {
  if (!CachePicDB || index < 0) return;
  // Full alpha takes the plain copy; lower values are blended, with negative ones treated as 0.
  if (alpha >= 255)
    CachePicDB->DrawPicRectToBuf(index, x, y, source, target);
  else
    CachePicDB->DrawPicRectAlpha(index, x, y, source, std::max(alpha, 0), target);
}

void TProgramMovieStage::DrawEffects(uint8_t kind, bool front, const TDrawTarget& target) {
  if (!EffectManage) return;
  if (front)
    EffectManage->DrawEffectsFront(kind, target);
  else
    EffectManage->DrawEffectsBack(kind, target);
}

int32_t TProgramMovieStage::PlaySound(int32_t number, bool looped, int32_t replaceSlot) {
  // A number the sound table does not name plays nothing.
  const std::string name = FCtrl ? FCtrl->CutSceneSounds.Entry(number) : std::string();
  if (name.empty()) return 0;
  const std::string file = "sound\\" + name;
  // Only a looped sound returns a slot to stop later. A sound played once returns 0, which
  // StopSound ignores.
  if (!looped) {
    PlaySoundFile(file);
    return 0;
  }
  return ReplaceSoundEffect(file, static_cast<uint8_t>(std::clamp(replaceSlot, 0, 255)));
}

void TProgramMovieStage::StopSound(int32_t slot) {
  // Slots 0 and 1 are left alone, and the upper bound keeps the cast to a byte from hitting
  // another slot.
  if (slot > 1 && slot < 256) StopSoundEffect(static_cast<uint8_t>(slot));
}

void TProgramMovieStage::PlayMusic(int32_t number) {
  // Number 0 goes back to the scene's own music. The :: is needed here because the method hides
  // the global function of the same name.
  if (number == 0) {
    if (const auto choice = ChooseSceneMusic()) ::PlayMusic(choice->File, false);
    return;
  }
  const std::string name = FCtrl ? FCtrl->CutSceneSounds.Entry(number) : std::string();
  if (!name.empty()) ::PlayMusic("sound\\" + name, false);
}

std::string TProgramMovieStage::RememberMusic() {
  return SoundReady ? CurrentMusic : std::string();
}

uint32_t TProgramMovieStage::MusicPosition() {
  if (!SoundReady || !Sound || !Sound->Streams[0]) return 0;
  return static_cast<uint32_t>(Sound->Streams[0]->Position());
}

void TProgramMovieStage::EndMusic() {
  if (const auto choice = ChooseSceneMusic()) ::PlayMusic(choice->File, false);
}

bool TProgramMovieStage::StartTalk(int32_t speaker, int32_t dialogue, int32_t segment) {
  TSe_TalkMsgFormPlus* box = Se_TalkMsgFormPlus;
  if (!box) return false;
  // The box is given a bare pointer, so the stage itself keeps the speaker's figure alive while
  // the talk is on.
  speaker_ = std::make_unique<THuman>(kFigureObject);
  if (!CastFigure(*speaker_, speaker) || speaker_->Id <= 0) return false;
  box->SetSpeaker(speaker_.get(), 0, 0);
  const std::string text = FTalk && dialogue >= 0 && dialogue <= 65535
                               ? FTalk->TextOfId(static_cast<uint16_t>(dialogue))
                               : std::string();
  box->ShowMessage(text, 0, false, true);
  // The team leader's id counts as the player when a voice rule asks for the player.
  const bool player = speaker == kMovieStagePlayerSpeaker || speaker == kTeamLeader;
  box->PlayTalkVoice(dialogue, MovieTalkVoice(dialogue, speaker, segment, PlayerSceneId(), player));
  return true;
}

bool TProgramMovieStage::TalkBoxVisible() {
  return Se_TalkMsgFormPlus && Se_TalkMsgFormPlus->Visible;
}

void TProgramMovieStage::ShrinkView() {
  if (Form1) Form1->ShrinkView();
}

void TProgramMovieStage::GrowView() {
  if (Form1) Form1->GrowView();
}

void TProgramMovieStage::ShrinkViewAtOnce() {
  // Nine steps mean the view is already at this size, 440 by 330 in the middle of 800 by 600.
  // Setting ZoomSteps along with the rectangle is what lets the GrowView loops bring the whole
  // view back.
  if (!Form1 || Form1->ZoomSteps == 9) return;
  Form1->ZoomSteps = 9;
  Form1->ViewRect = {180, 135, 800 - 180, 600 - 135};
}

uint8_t TProgramMovieStage::Mode() {
  return FCtrl ? FCtrl->MovieMode : uint8_t{0};
}

void TProgramMovieStage::SetMode(uint8_t mode) {
  if (FCtrl) FCtrl->MovieMode = mode;
}

bool TProgramMovieStage::Undrawn() {
  return StaffAccount();
}

bool TProgramMovieStage::ShortMemory() {
  return Form1 && Form1->MemoryMode == 2;
}

namespace {

// The stage of the running player; it outlives the player it serves.
std::unique_ptr<TProgramMovieStage> MovieStage;

// Needs Movie to be empty: the TMovie holds on to the stage it is given, and replacing the stage
// first would leave an old player with a destroyed one.
void StartFilm(const std::string& name) {
  MovieStage = std::make_unique<TProgramMovieStage>();
  Movie = std::make_unique<TMovie>(*MovieStage);
  Movie->PlayMovie(name);
}

std::string FilmName(int32_t number) {
  return "sty\\\\" + std::to_string(number) + ".sty";
}

}  // namespace

namespace {

bool PlayFilm(const std::string& name) {
  // A player left over while no film mode is set (a client reset in the middle of a film)
  // would only queue every later film: it goes first.
  if (Movie && FCtrl && FCtrl->MovieMode == kMovieNone) {
    // The order matters: the player is cut short and the ground given back while the stage still
    // exists, then the player goes before the stage it uses. The queue is emptied too, so films
    // waiting from before the reset do not start.
    Movie->CutShort();
    // Its ground goes as a film's end gives it back: the game's map unpanned, its pieces
    // taken back from a map of the film's own.
    if (MovieStage) MovieStage->EndMapGround();
    Movie.reset();
    MovieStage.reset();
    MovieQueue.clear();
  }
  if (Movie) {
    Movie->PlayMovie(name);
    return true;
  }
  StartFilm(name);
  return true;
}

}  // namespace

bool PlayFilmNumber(int32_t number) {
  return PlayFilm(FilmName(number));
}

bool PlayFilmNamed(std::string_view stem) {
  // The stem becomes part of a path, so an empty one or one that the name check refuses starts
  // nothing.
  if (stem.empty() || !IsSafeMovieAssetName(stem)) return false;
  return PlayFilm("sty\\\\" + std::string(stem) + ".sty");
}

void FinishMovie() {
  if (!Movie) return;
  // Both values are copied because they belong to the player, which is destroyed before the
  // function ends.
  const std::string music = Movie->RememberedMusic;
  const uint32_t position = Movie->RememberedMusicPosition;
  // True when the film is ended from outside, before its own end. A still film then goes to held,
  // so its last picture can stay, and any other mode goes to none.
  if (Movie->Playing) {
    Movie->CutShort();
    if (FCtrl) FCtrl->MovieMode = FCtrl->MovieMode == kMovieStill ? kMovieHeld : kMovieNone;
  }
  ShowMainUI(1);
  if (MovieStage) MovieStage->EndMapGround();
  if (!music.empty() && SoundReady) {
    // The position can be set only after PlayMusic has opened the stream again, so the track goes
    // on where the film interrupted it.
    platform::GetClock().Sleep(100);
    ::PlayMusic(music, false);
    if (Sound && Sound->Streams[0]) Sound->Streams[0]->SetPosition(position);
  }
  Movie.reset();
  MovieStage.reset();
  if (Form1)
    while (Form1->ZoomSteps > 0) Form1->GrowView();
  if (!MovieQueue.empty()) {
    if (FCtrl) FCtrl->MovieMode = kMovieEvent;
    // The name is copied out because pop_front destroys the element. The mode is set first so that
    // the frame step takes up the new film.
    const std::string next = MovieQueue.front();
    MovieQueue.pop_front();
    StartFilm(next);
  }
}

void SetUpMovie(TForm1& form) {
  form.ToolkitNeighbours().ClearRoleplayGround = [] {
    if (Movie) Movie->RolePlayGround = false;
  };
  form.Frame.Add(TFramePhase::kCutScene, [] {
    const uint8_t mode = FCtrl ? FCtrl->MovieMode : 0;
    const bool playing = mode == kMovieEvent || mode == kMovieClient || mode == kMovieStill;
    // A held picture counts only while StillFrozen is 1. Once ClearCutSceneRequest sets that to 0,
    // the step lets the normal frame go on although the mode is still held.
    const bool held = mode == kMovieHeld && Form1 && Form1->StillFrozen == 1;
    if (!playing && !held) return TFrameFlow::kGoOn;
    // The frozen picture is not drawn again; ending the frame here keeps the later phases from
    // painting over it.
    if (Form1 && Form1->StillFrozen == 1) return TFrameFlow::kEndFrame;
    if (!Movie) {
      // A mode set without a film (a client's own film that could not start): the windows
      // stay alive over the last picture until something sets the mode back.
      if (UIHandler) {
        UIHandler->ProcessAll();
        UIHandler->DrawAll();
      }
      if (Form1) Form1->FlipDisplay();
      return TFrameFlow::kEndFrame;
    }
    const TDrawTarget target = FrameTarget();
    if (UIHandler) UIHandler->ProcessAll();
    Movie->StepMovie();
    Movie->DrawMovie(target);
    if (UIHandler) UIHandler->ProcessAll();
    // The mode is read after the step, since StepMovie may have ended the film; this one reading
    // decides both the still copy and the call of FinishMovie below.
    const uint8_t after = FCtrl ? FCtrl->MovieMode : 0;
    if (Form1) {
      if (after == kMovieHeld) {
        // The copy is taken before the windows are drawn, so they are not part of the still
        // picture. Setting StillFrozen makes the next frame stop at the check above.
        Form1->CopyBufToStillBuf();
        Form1->StillFrozen = 1;
      }
      Form1->DrawReducedView(Form1->ViewRect);
    }
    if (Movie) Movie->UpdateMovie();
    if (UIHandler) UIHandler->DrawAll();
    HideMainScreenBars();
    CloseServiceWindows();
    if (Form1 && Form1->MemoryMode != 2) {
      if (CH_MiniMapForm) CH_MiniMapForm->Hide();
      if (CH_MiniMapForm_World) CH_MiniMapForm_World->Hide();
    }
    if (Form1) Form1->FlipDisplay();
    // Comes after the flip, so the film's last frame is shown before its player, stage and ground
    // are taken down.
    if (after == kMovieNone || after == kMovieHeld) FinishMovie();
    return TFrameFlow::kEndFrame;
  });
}

void InstallMovie() {
  // A reset ends the running film where it stands: its looped sounds stop with the other
  // sounds and a view it shrank comes back whole; the player itself goes when the next film
  // comes.
  ResetSteps.Add(TResetStep::kStopSound, [] {
    // CutShort leaves the Movie object in place, which is the leftover player that PlayFilm clears
    // away.
    if (Movie) Movie->CutShort();
    if (Form1)
      while (Form1->ZoomSteps > 0) Form1->GrowView();
  });
  EventNeighbours.PlayFilm = [](int32_t number) {
    if (StaffAccount()) return false;
    return PlayFilmNumber(number);
  };
  EventNeighbours.EndFilm = [] { FinishMovie(); };
  // StillFrozen doubles as the scene code's request flag: it is set when a film ends held, and
  // clearing it releases the frozen frame.
  SceneNeighbours.CutSceneRequested = [] { return Form1 && Form1->StillFrozen != 0; };
  SceneNeighbours.ClearCutSceneRequest = [] {
    if (Form1) Form1->StillFrozen = 0;
  };
  TalkBoxNeighbours.RoleplayGround = [] { return Movie && Movie->RolePlayGround; };
  TalkBoxNeighbours.CutSceneActors = [] {
    std::vector<int32_t> ids;
    if (!Movie) return ids;
    // Roles count from 1 here; slot 0, the player, is not reported.
    for (int32_t i = 1; i <= Movie->RoleCount; ++i) ids.push_back(Movie->Roles[i].Id);
    return ids;
  };
  MapNeighbours.FilmCamera = []() -> std::optional<TPoint> {
    if (!Movie || !Movie->Playing) return std::nullopt;
    // The shake is added to the ground's position, so whatever follows the camera shakes along
    // with the film. Without a playing film the map gets no value.
    return TPoint{ClampToInt32(int64_t{Movie->Ground.X} + Movie->ShakeX),
                  ClampToInt32(int64_t{Movie->Ground.Y} + Movie->ShakeY)};
  };
  MapNeighbours.FilmWash = []() -> std::optional<TFilmWash> {
    if (!Movie || !Movie->Playing) return std::nullopt;
    const TMovieSegmentEffect& effect = Movie->Effects.Of(Movie->CurrentSegment);
    return TFilmWash{Movie->CurrentSegment, Movie->LastSegment, effect.WashAlpha,
                     effect.WashRed,        effect.WashGreen,   effect.WashBlue};
  };
}
