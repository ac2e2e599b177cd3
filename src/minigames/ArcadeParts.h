#pragma once
// What the arcade games (the throw, hit-mouse, pumpkin and lucky catch games) share: their
// pictures found in the cache or the archives, their one-shot lights, and the exit panel
// they show while they are played.
#include <cstdint>
#include <string_view>

class TLight;

// The cached picture `name`, loaded from the picture archives when missing; -1 when nowhere.
int ArcadePicture(std::string_view name);
// The same, then the loose picture "pic\<name>.bmp" of the program folder.
int ArcadePictureOrFile(std::string_view name);
// The tiled JPEG picture `name`, loaded from the archives when missing; -1 when nowhere.
int ArcadeJpg(std::string_view name);
// Plays the strip `name` once at (x, y) (the bottom centre of its frame). The strip's frames
// are square, so a strip of h x w holds h / w of them (one at the least); a missing strip
// still runs one frame's time and finishes.
void StartArcadeLight(TLight& light, std::string_view name, int32_t x, int32_t y);
// The exit panel laid out for `op`, hidden until the game's first step.
void SetUpExitPanel(uint8_t op);
// Shows the exit panel when it is hidden.
void ShowExitPanel();
// Hides the exit panel.
void HideExitPanel();

class THuman;
struct TDrawTarget;

// A figure the arcade games pose themselves: the frame code shown as it stands (the pose
// group plus the direction), and its place on the screen.
void PoseArcadeFigure(THuman& figure, uint8_t code);
void PlaceArcadeFigure(THuman& figure, int32_t x, int32_t y);
// The pumpkin and lucky catch's status row: one heart per life (up to three, each reduced
// into its 30 x 25 cell from (90, 10)), the life, score and time labels and their numbers.
void DrawArcadeStatus(const TDrawTarget& target, int heartPic, int lifePic, int scorePic,
                      int timePic, int32_t lives, int32_t score, int32_t timeLeft);
// The countdown's number 1..3, or "Go" at 0, in the middle of the screen.
void DrawArcadeCountdown(const TDrawTarget& target, int32_t countdown);
// A word of the letter strips centred in the middle of the screen.
void DrawArcadeWord(const TDrawTarget& target, const char* word);
// The cached picture `name`, else the loose picture "pic\<name>.bmp" (no archive holds it).
int ArcadePictureFile(std::string_view name);
// A straight line on the display's back surface with a square pen `width` pixels wide in
// the colour 0x00BBGGRR; nothing without a surface that can draw.
void DrawArcadeLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t colour);
