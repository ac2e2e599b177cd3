#pragma once
// The manager that closes whole groups of game windows when they must not stay open: the
// player's fighter enters a fight, a mini-game or a start window takes the screen, the map
// changes or furniture is arranged, or the mall has to go. The question box of the server's
// question during a fight is only made invisible, so its question stays pending, and is
// shown again once the moment has passed. Windows not built yet are skipped.
#include <array>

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

// Made by the main form's set-up, for the whole run.
extern TAllFormManager* AllFormManager;
