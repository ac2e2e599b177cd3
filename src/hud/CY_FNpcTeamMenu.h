#pragma once
// The follower-pet team menu `TCY_FNpcTeamMenu`: the small question whether an NPC that an
// event offers may join the player's followers. It also keeps `AskedIndex`, the index of the
// figure a team action was started for, which the team manager reads and writes.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"
#include "ui/se_UI.h"

class TSe_Editor;

struct TFNpcTeamMenuNeighbours {
  // The cooperative-battle manager's answer whether the player is free of a battle sign-up,
  // showing its own notice when he is not (default: free).
  TSeam<bool(bool showMessages)> CheckNotSignedUp;
};
extern TFNpcTeamMenuNeighbours FNpcTeamMenuNeighbours;

class TCY_FNpcTeamMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 180;
  static constexpr int32_t kHeight = 110;
  // The question's parts: the opening and the name together, then the whole.
  static constexpr size_t kHeadLimit = 23;
  static constexpr size_t kQuestionLimit = 28;
  static constexpr int kMaxPets = 4;

  TCY_FNpcTeamMenu();
  ~TCY_FNpcTeamMenu() override;

  // Asks about the map NPC `index` by its name and opens the menu.
  void Offer(int32_t index, const std::string& npcName);
  // The question as the editor shows it, cut on character boundaries.
  static std::string QuestionFor(const std::string& npcName);

  void JoinClick();
  void NoClick();
  // However the menu goes (its buttons, Esc, a group of windows put away), the map takes
  // clicks again.
  void Hide() override;

  TSe_Button* JoinButton = nullptr;
  TSe_Button* NoButton = nullptr;
  TSe_Editor* QuestionEditor = nullptr;
  int32_t AskedIndex = 0;
  uint8_t MenuOpen = 0;  // while 1 the map takes no clicks
};

extern TCY_FNpcTeamMenu* CY_FNpcTeamMenu;

// The event step that offers the selected map NPC as a follower: only while the player has
// fewer than four pets and none of them is that NPC.
void OfferNpcPartner();

// The loader's maker of the menu.
void InstallFNpcTeamMenu();
