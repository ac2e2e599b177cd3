#pragma once
// The manager that closes whole groups of game windows when they must not stay open: the
// player's fighter enters a fight, a mini-game or a start window takes the screen, the map
// changes or furniture is arranged, or the mall has to go. The question box of the server's
// question during a fight is only made invisible, so its question stays pending, and is
// shown again once the moment has passed. Windows not built yet are skipped.
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

class TAllFormManager {
 public:
  // Element 1: the manager made the question box invisible; element 2 is not read.
  std::array<bool, 3> HiddenFlags{};
  bool QuestionBoxHidden() const { return HiddenFlags[1]; }

  void HideQuestionBox();
  // The question box shown again while its question is pending, whoever hid it.
  void RestoreTalkPanel();
  // When the player's own fighter joins a fight.
  void HideSideForms();
  // When a mini-game, the quiz or a game-start window takes the screen.
  void HideAllForms();
  // On a map change and while furniture is arranged; the question box stays.
  void HideHouseForms();
  // For the options window, event NPCs and zones, and the note-book.
  void HideMallForms();
};

// Registered windows are found by the class the loader made them as (a window made
// elsewhere, by its name): each group below names its windows, and a window that is not built
// yet is simply not found.
//
// The registered window of that class, or none.
class TSe_GrBasic;
TSe_GrBasic* RegisteredWindow(std::string_view className);

// The shown windows of these classes hidden through their own Hide.
void HideShownWindows(std::span<const std::string_view> classes);
void HideShownWindows(std::initializer_list<std::string_view> classes);
// Whether a window of these classes is shown.
bool AnyWindowShown(std::initializer_list<std::string_view> classes);

// On scene arrival: the interaction, army recruitment, money account, warehouse, item sale,
// inn question and inn keeper windows, each hidden when shown.
void HideSceneWindows();
// For the full-screen picture viewer: the chat input bar, both button bars, the status bar,
// the hot-key bar and the chat window made invisible.
void HideMainScreenBars();
// A window that keeps a click on an event NPC from starting its event is shown, or the star
// map is busy.
bool ClickEventNpcBlocked();
// Fills the seams the window groups own.
void InstallWindowGroups();

// Made by the main form's set-up, for the whole run.
extern TAllFormManager* AllFormManager;
