#pragma once
// The piano window: seven white keys (do .. ci) and five silent black keys. A click on a white
// key or one of the letters A S D F G H J plays the note at once and tells the server (62/57),
// which plays it for the others in the home (23/161). Taking a seat at the piano is the
// utensil's business: it sets the player's `PlayingPiano` and shows this window.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

inline constexpr uint8_t kPianoNoteSub = 57;    // major 62
inline constexpr uint8_t kPianoHeardSub = 161;  // major 23
inline constexpr int kPianoNotes = 7;

// The sound of note 1 (do) .. 7 (ci); empty for any other note.
std::string PianoNoteSound(int note);
// The note of a point relative to the window's corner: 1..7 on a white key, 0 on a black key
// or outside the keys.
uint8_t PianoNoteAt(int32_t x, int32_t y);
// The note of a key code: A S D F G H J (upper case) give 1..7, others 0.
uint8_t PianoNoteOfKey(uint16_t key);

class TPianoForm : public TSe_FixedForm {
 public:
  TPianoForm();

  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void Draw() override;
  // Closing is `CloseForm`, so whatever hides the window leaves the seat's music right.
  void Hide() override;

  // A letter key while the window is up: sounds once per held key.
  void KeyPress(uint16_t key);
  // The key is released.
  void KeyReleased() { Playing = false; }
  // The scene music again, `Playing` off, the window hidden.
  void CloseForm();
  // Plays note 1..7; other notes nothing.
  void PlayNote(uint8_t note);

  TSe_FixedButton* CloseSmallButton = nullptr;
  uint16_t PianoWidth = 0;
  uint16_t PianoHeight = 0;
  uint8_t Note = 0;
  std::array<int32_t, kPianoNotes + 1> KeyPictures{};
  bool Playing = false;

 private:
  void Sound(uint8_t note);
  bool closing_ = false;
};

extern TPianoForm* PianoForm;
