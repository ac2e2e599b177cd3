#pragma once
// The developer windows: the test panel's launcher `TDZ_TestForm1`, the debug menu with its
// shortcuts into the rest of the client, the gadget launcher, the item-grant test form and
// the mini-game test box. Every guarded command asks the account-kind rights with the local
// player's id first; a refusal does nothing and shows nothing.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "gm/GmToolWindow.h"
#include "ui/se_Editor.h"

class TFConnect;
class TForm1;

struct TDebugButton {
  std::string_view Caption;  // Big5
  int32_t X, Y;
  int16_t Code;  // the staff feature asked first; -1 none
};

class TDZ_DebugMenu : public TGmToolWindow {
 public:
  TDZ_DebugMenu();
  // Plays "sty\<debug text>.sty" as a cut-scene, refused while one runs.
  void PlayCutScene();
  // Asks the server to close every open treasure chest of the scene, one 22/1 each.
  void CloseChests();
  TSe_Editor* DebugText = nullptr;
  // The texts the builder sends after the heads of 8/2 and 67/1.
  std::string AttributeText;
  std::string OneByteText;
  // The map NPC index 22/1 carries while CloseChests asks for one chest; 0 otherwise.
  uint16_t ChestIndex = 0;
  uint8_t SkillElement = 0;
  // The fighter slot the pose and action panels act on.
  int32_t ControlledFighter = 0;

 private:
  void Guarded(int16_t code, const std::function<void()>& action) const;
  void SendAttributes(uint8_t target, std::initializer_list<std::pair<uint8_t, int32_t>> values);
};

class TDZ_TestForm1 : public TGmToolWindow {
 public:
  TDZ_TestForm1();
};

class TWS_TestForm1 : public TGmToolWindow {
 public:
  TWS_TestForm1();
};

class TMZ_TestForm1 : public TGmToolWindow {
 public:
  TMZ_TestForm1();
};

class TRe_MiniGameDebugForm : public TGmToolWindow {
 public:
  TRe_MiniGameDebugForm();
};

extern TDZ_DebugMenu* DZ_DebugMenu;
extern TDZ_TestForm1* DZ_TestForm1;
extern TWS_TestForm1* WS_TestForm1;
extern TMZ_TestForm1* MZ_TestForm1;
extern TRe_MiniGameDebugForm* Re_MiniGameDebugForm;

// The item ids the item-grant test form asks for, in order.
std::span<const uint16_t> TestGrantItems();

void InstallDebugWindows();
// The debug requests 8/2, 67/1, 23/1 and 22/1, and the test panel's warp 7.
void InstallDebugMessages(TFConnect& connect);
// Ctrl+F8 in the game plays the debug menu's cut-scene; a developer account entering the
// game gets the test panel's launcher.
void SetUpDebugKeys(TForm1& form);
