/*
 * Translates SDL events into calls on a FormInput, with Windows key codes, display coordinates and
 * Big5 bytes. HandleEvent is the way in: it brings the kept modifiers, buttons and mouse position
 * up to date before it calls the form, so Shift() already describes the new state. The modifiers
 * are read from key events and reused by the mouse events that follow. A key press also settles
 * whether the text event after it counts as typing. Losing the focus clears all that is held, but
 * keeps the mouse position.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "support/utf8_bridge.h"

namespace platform {
namespace {

// The area a left release must fall in to count as a click.
constexpr int32_t kDisplayWidth = 800;
constexpr int32_t kDisplayHeight = 600;

// These are the Windows names and values. windows.h defines the same names as macros, so including
// it here would break these lines.
constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
                   VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B,
                   VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
                   VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
                   VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_DECIMAL = 0x6E;

// Keys whose code does not depend on the keyboard layout, by scan code.
constexpr std::array<std::pair<SDL_Scancode, uint16_t>, 48> kFixedKeys{{
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
}};

// The keypad's keys 1..9 and 0 with num lock off.
constexpr std::array<uint16_t, 10> kKeypadNavigation{
    VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR, VK_INSERT};

// Every number but 0 and 1 counts as the middle button, so callers must first drop the -1 that
// SdlButtonIndex gives.
TShiftState ButtonBit(int button) {
  switch (button) {
    case 0:
      return ssLeft;
    case 1:
      return ssRight;
    default:
      return ssMiddle;
  }
}

// SDL's mask can also hold side buttons; they are left out here, just as their presses are.
TShiftState ButtonsOfState(uint32_t state) {
  TShiftState s = 0;
  if (state & SDL_BUTTON_LMASK) s |= ssLeft;
  if (state & SDL_BUTTON_RMASK) s |= ssRight;
  if (state & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

}  // namespace

int SdlButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The order of the tests matters: the layout's letter or digit wins, then the key's place, then
// the keypad by num lock, and the table comes last.
uint16_t VirtualKeyOf(const SDL_Keysym& Key) {
  // Letters and digits follow the layout, as on the original platform.
  if (Key.sym >= SDLK_a && Key.sym <= SDLK_z)
    return static_cast<uint16_t>('A' + (Key.sym - SDLK_a));
  if (Key.sym >= SDLK_0 && Key.sym <= SDLK_9)
    return static_cast<uint16_t>('0' + (Key.sym - SDLK_0));
  const SDL_Scancode sc = Key.scancode;
  // Reached when the layout gives neither a Latin letter nor a digit, as a Cyrillic one does; the
  // key then counts by its place on a US keyboard.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<uint16_t>('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<uint16_t>('1' + (sc - SDL_SCANCODE_1));
  // SDL's scan codes put 0 after 9, so the range above cannot cover it.
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<uint16_t>(0x70 + (sc - SDL_SCANCODE_F1));
  const bool numLock = (Key.mod & KMOD_NUM) != 0;
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    // Keypad 5 has n = 4: with num lock on it gives 0x60 + 1 + 4 = 0x65, with num lock off
    // VK_CLEAR.
    const int n = sc - SDL_SCANCODE_KP_1;
    return numLock ? static_cast<uint16_t>(VK_NUMPAD0 + 1 + n) : kKeypadNavigation[n];
  }
  // These two tests must stay ahead of the table, which holds the same keys with their num lock
  // codes.
  if (!numLock && sc == SDL_SCANCODE_KP_0) return VK_INSERT;
  if (!numLock && sc == SDL_SCANCODE_KP_PERIOD) return VK_DELETE;
  for (const auto& [code, vk] : kFixedKeys) {
    if (code == sc) return vk;
  }
  return 0;
}

TPoint SdlInputAdapter::Map(int32_t X, int32_t Y) const {
  // Without a mapper, window coordinates are taken as display coordinates.
  return mapper_ ? mapper_(X, Y) : TPoint{X, Y};
}

void SdlInputAdapter::SetModifiers(uint16_t SdlMod) {
  modifiers_ = 0;
  if (SdlMod & KMOD_SHIFT) modifiers_ |= ssShift;
  if (SdlMod & KMOD_ALT) modifiers_ |= ssAlt;
  if (SdlMod & KMOD_CTRL) modifiers_ |= ssCtrl;
  // Left Alt together with Ctrl does not set this, so text typed with both still gets through.
  systemKeys_ = (SdlMod & KMOD_LALT) != 0 && (SdlMod & KMOD_CTRL) == 0;
}

bool SdlInputAdapter::HandleEvent(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_MOUSEMOTION: {
      mouse_ = Map(Event.motion.x, Event.motion.y);
      // Taken whole from SDL, so the next move corrects a button whose press or release was
      // missed.
      buttons_ = ButtonsOfState(Event.motion.state);
      form_.MouseMove(Shift(), mouse_.X, mouse_.Y);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const int button = SdlButtonIndex(Event.button.button);
      // A side button is still an input event, so it is reported as handled though the form hears
      // nothing.
      if (button < 0) return true;
      mouse_ = Map(Event.button.x, Event.button.y);
      buttons_ |= ButtonBit(button);
      // SDL keeps counting quick presses: 2 and 4 are double clicks, 1 and 3 are single presses
      // that can make a click again.
      const bool doubleClick =
          button == 0 && Event.button.clicks >= 2 && Event.button.clicks % 2 == 0;
      if (button == 0) clickPending_ = !doubleClick;
      if (doubleClick) form_.DblClick();
      form_.MouseDown(button, Shift(), mouse_.X, mouse_.Y);
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      const int button = SdlButtonIndex(Event.button.button);
      if (button < 0) return true;
      mouse_ = Map(Event.button.x, Event.button.y);
      // Cleared before the form is called, so the release no longer carries its own button.
      buttons_ &= static_cast<TShiftState>(~ButtonBit(button));
      if (button == 0) {
        const bool inside =
            mouse_.X >= 0 && mouse_.Y >= 0 && mouse_.X < kDisplayWidth && mouse_.Y < kDisplayHeight;
        if (clickPending_ && inside) form_.Click();
        // Cleared even when the release fell outside, so one press can make no more than one
        // click.
        clickPending_ = false;
      }
      form_.MouseUp(button, Shift(), mouse_.X, mouse_.Y);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // A turn with y = -3 gives three calls with Up false; a purely sideways turn has y = 0 and
      // gives none.
      int32_t notches = Event.wheel.y;
      if (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      for (int32_t i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        form_.MouseWheel(notches > 0, Shift(), mouse_);
      }
      return true;
    }
    case SDL_KEYDOWN:
      KeyPress(Event.key);
      return true;
    case SDL_KEYUP: {
      SetModifiers(Event.key.keysym.mod);
      // A local variable, because KeyUp takes the key by reference and may change it.
      uint16_t key = VirtualKeyOf(Event.key.keysym);
      if (key != 0) form_.KeyUp(key, modifiers_);
      return true;
    }
    case SDL_TEXTINPUT: {
      if (systemKeys_) return true;
      // SDL ends the text with a zero byte; an event made elsewhere may fill all of it.
      const char* text = Event.text.text;
      TextInput({text, std::find(text, text + sizeof(Event.text.text), '\0')});
      return true;
    }
    case SDL_WINDOWEVENT:
      // Keys and buttons released while another window had the focus never reach us.
      if (Event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      // The pending click goes as well, so a release after the focus returns makes no click from
      // an old press.
      modifiers_ = 0;
      systemKeys_ = false;
      buttons_ = 0;
      clickPending_ = false;
      return true;
    default:
      return false;
  }
}

void SdlInputAdapter::KeyPress(const SDL_KeyboardEvent& Event) {
  SetModifiers(Event.keysym.mod);
  uint16_t key = VirtualKeyOf(Event.keysym);
  // The modifiers are already updated at this point, even for a key without a code.
  if (key == 0) return;
  // KeyDown may change `key` through its reference; the character made below follows the key that
  // was pressed.
  const uint16_t pressed = key;
  form_.KeyDown(key, modifiers_);
  // With Alt held the original platform gives system characters, which the game ignores.
  if (modifiers_ & ssAlt) return;
  // Ctrl takes away the characters of backspace, tab and enter, leaves escape as it is, and is
  // what makes V give 22.
  const bool ctrl = (modifiers_ & ssCtrl) != 0;
  uint8_t ch = 0;
  switch (pressed) {
    case VK_BACK:
      ch = ctrl ? 0 : 8;
      break;
    case VK_TAB:
      ch = ctrl ? 0 : 9;
      break;
    case VK_RETURN:
      ch = ctrl ? 0 : 13;
      break;
    case VK_ESCAPE:
      ch = 27;
      break;
    // Without Ctrl the letter arrives as text input, so a character made here as well would type
    // it twice.
    case 'V':
      ch = ctrl ? 22 : 0;
      break;
    default:
      break;
  }
  if (ch != 0) form_.CharInput(ch);
}

void SdlInputAdapter::TextInput(std::string_view Utf8) {
  // Control characters never come from typed text; only the key presses above make them.
  std::string printable;
  // Testing single bytes is enough, since every byte of a multi-byte UTF-8 character is 0x80 or
  // above. The unsigned cast matters: where char is signed those bytes would be negative and be
  // dropped.
  for (char c : Utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) printable.push_back(c);
  }
  // The text is converted as a whole and then handed on byte by byte, so one typed character can
  // take two CharInput calls.
  for (char c : codepage::TypedTextToBig5(printable)) form_.CharInput(static_cast<uint8_t>(c));
}

}  // namespace platform
