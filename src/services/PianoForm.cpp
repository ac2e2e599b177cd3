/*
 * Turns mouse presses and letter keys into piano notes. Both paths find a note from 1 to 7, store
 * it in `Note`, play its sound and send a message to the server, while `Playing` marks a held
 * press for `Draw` and blocks key repeats. Hiding the window goes through `CloseForm`, which
 * brings the scene music back first.
 */
#include "services/PianoForm.h"

#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Loader.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TPianoForm* PianoForm = nullptr;

namespace {

// The size the window keeps when its picture cannot be found: the keys' whole reach.
constexpr int32_t kFallbackWidth = 317;
constexpr int32_t kFallbackHeight = 200;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int kFirstNoteSound = 9903;

// The white keys' bands, left to right, and where their pressed pictures go.
constexpr int32_t kWhiteTop = 4;
constexpr int32_t kWhiteBottom = 193;
constexpr int32_t kWhiteLeft = 8;
constexpr int32_t kWhiteWidth = 43;
constexpr int32_t kBlackBottom = 118;
struct TSpan {
  int32_t From;
  int32_t To;
};
// Both ends belong to the key. The wide gap after the second span is where mi and fa meet without
// a black key.
constexpr TSpan kBlackKeys[] = {{36, 64}, {77, 105}, {165, 193}, {206, 234}, {247, 277}};
// Indexed by note, so entry 0 is a filler here and in the picture names below.
constexpr std::array<int32_t, kPianoNotes + 1> kPressedX = {0, 9, 52, 95, 137, 180, 223, 266};
constexpr const char* kKeyPictureNames[] = {"",         "Piano_do",  "Piano_re", "Piano_mi",
                                            "Piano_fa", "Piano_sol", "Piano_la", "Piano_ci"};
// The position gives the note: A is 1 and J is 7.
constexpr char kNoteKeys[] = "ASDFGHJ";

// A negative index means the picture is not cached; it is then loaded and looked up once more. The
// result can still be negative, and the constructor has fallback sizes for that.
int32_t PictureOrLoad(const char* name) {
  int32_t index = CachePicIndex(name);
  if (index < 0 && CachePicDB != nullptr) {
    CachePicDB->LoadBmpFile("default\\", name, true, 0);
    index = CachePicIndex(name);
  }
  return index;
}

}  // namespace

// Note 1 gives "sound\WAV9904.wav" and note 7 ends in 9910.
std::string PianoNoteSound(int note) {
  if (note < 1 || note > kPianoNotes) return {};
  return "sound\\WAV" + std::to_string(kFirstNoteSound + note) + ".wav";
}

uint8_t PianoNoteAt(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return 0;
  // Black keys lie over the upper part of the white ones, so they are tested first: x 100 is
  // silent at y 100 but plays at y 150.
  if (y <= kBlackBottom) {
    for (const TSpan& key : kBlackKeys)
      if (x >= key.From && x <= key.To) return 0;
  }
  if (y < kWhiteTop || y > kWhiteBottom || x < kWhiteLeft) return 0;
  // For x 100 this is 92 / 43 + 1 = 3, mi. From x 309 on it gives 8 or more, which the next line
  // turns into 0.
  const int32_t note = (x - kWhiteLeft) / kWhiteWidth + 1;
  return note <= kPianoNotes ? static_cast<uint8_t>(note) : uint8_t{0};
}

uint8_t PianoNoteOfKey(uint16_t key) {
  for (int i = 0; i < kPianoNotes; ++i)
    if (key == static_cast<uint8_t>(kNoteKeys[i])) return static_cast<uint8_t>(i + 1);
  return 0;
}

// The picture's size is needed first, since it decides the centred position; `Width` must be set
// before the close button, which is placed from the right edge.
TPianoForm::TPianoForm() {
  Name = "TPianoForm";
  SetVisible(false);
  const int32_t picture = PictureOrLoad("Piano");
  PianoWidth = static_cast<uint16_t>(CachePictureWidth(picture, kFallbackWidth));
  PianoHeight = static_cast<uint16_t>(CachePictureHeight(picture, kFallbackHeight));
  SetPicture("Piano", (kScreenWidth - PianoWidth) / 2, (kScreenHeight - PianoHeight) / 2,
             PianoWidth, PianoHeight, true, 0, 0, PianoWidth, PianoHeight);
  Width = PianoWidth;
  Height = PianoHeight;
  for (int note = 1; note <= kPianoNotes; ++note)
    KeyPictures[static_cast<size_t>(note)] = PictureOrLoad(kKeyPictureNames[note]);
  CloseSmallButton =
      MakePictureButton(*this, "Btn_Close_S_1", Width - 8, 5, 18, 18, [this] { CloseForm(); });
}

void TPianoForm::Sound(uint8_t note) {
  const std::string file = PianoNoteSound(note);
  if (!file.empty()) Call(FigureNeighbours.PlaySound, file);
}

void TPianoForm::PlayNote(uint8_t note) {
  Sound(note);
}

void TPianoForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseDown(Shift, X, Y);
  if (g_Player == nullptr || g_Player->PlayingPiano == 0) return;
  // Set even when the press misses the white keys, so letter keys stay mute until the button is
  // released; `Draw` then shows nothing because `Note` is 0.
  Playing = true;
  const TPoint at = GetScreenPos();
  Note = PianoNoteAt(X - at.X, Y - at.Y);
  if (Note == 0) return;
  Sound(Note);
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, kPianoNoteSub, 0);
}

void TPianoForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  Playing = false;
}

// A held key may arrive repeatedly; `Playing` lets the first through and stays set until
// `KeyReleased` or `MouseUp` clears it.
void TPianoForm::KeyPress(uint16_t key) {
  if (Playing) return;
  const uint8_t note = PianoNoteOfKey(key);
  if (note == 0) return;
  Playing = true;
  Note = note;
  Sound(Note);
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, kPianoNoteSub, 0);
}

void TPianoForm::CloseForm() {
  // A window that is not up has no seat to leave: the scene music plays on untouched.
  if (closing_) return;
  Playing = false;
  if (!Visible) return;
  // `Hide` leads back to this method, so the flag stops a nested call from starting the music
  // again. The base class's `Hide` is named explicitly below for the same reason: the virtual one
  // would return here.
  closing_ = true;
  PlaySceneMusic();
  Playing = false;
  TSe_FixedForm::Hide();
  closing_ = false;
}

void TPianoForm::Hide() {
  CloseForm();
}

void TPianoForm::Draw() {
  TSe_FixedForm::Draw();
  // The range test also protects both array lookups below, which are indexed by `Note`.
  if (!Playing || Note < 1 || Note > kPianoNotes) return;
  const TPoint at = GetScreenPos();
  DrawCachePicture(KeyPictures[Note], at.X + kPressedX[Note], at.Y);
}
