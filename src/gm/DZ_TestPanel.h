#pragma once
// The main form's developer test panel `TabControl2`, for developer accounts: a test log,
// switches of the developer views, screen transitions and zoom steps, raw messages for the
// server, the protocol capture, the chat and battle pokes, the star book, the making list,
// the developer warp and four sliders (the ground test colour, the clouds' alpha). It lies
// over the game's frame where the main form keeps it (10, 50), drawn by the game's own
// toolkit. Its controls that poke at parts not built yet (teams, castles, homes, mail, the
// figures' drawing test switches, the event test switch) are not on it yet.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

class TFConnect;

class TDZ_TestPanel : public TSe_Form {
 public:
  static constexpr int32_t kLeft = 10;
  static constexpr int32_t kTop = 50;
  static constexpr int32_t kSliderMax = 255;

  TDZ_TestPanel();
  ~TDZ_TestPanel() override;

  void Draw() override;
  // The check box follows the capture each frame: the capture unticks it.
  void Process() override;

  // A button of the panel by its control name; null for a name it does not have.
  TSe_Button* Button(const std::string& Name) const;
  // A line at the end of the test log.
  void AppendLog(const std::string& Line);

  // The making list's product id, "38034" at start.
  TSe_Editor* edMakeThing = nullptr;
  // The developer warp's fields and buttons (Panel4), hidden until the panel's warp button
  // shows them.
  TSe_Editor* SceneNumEditor = nullptr;
  TSe_Editor* MapXEditor = nullptr;
  TSe_Editor* MapYEditor = nullptr;
  // Shows or hides the warp's fields and buttons together.
  void ShowWarpPanel(bool shown);
  bool WarpPanelShown() const { return SceneNumEditor->Visible; }
  // "Go": leaves a team first, then stores the three fields in the warp holder (an empty
  // one is named and ends the step there) and, in the game, sends the warp request.
  void Twinkle();

  TSe_Memo* Memo1 = nullptr;
  // The player's team state: the player, its team status, leader and members with their
  // follower NPCs, and its own follower NPCs (a line each, indented by level).
  TSe_Memo* TreeView1 = nullptr;
  void FillTeamTree();
  TSe_Editor* Edit1 = nullptr;
  TSe_FixedButton* ReChk_Protocol = nullptr;
  // ScrollBar1 .. ScrollBar4, their positions shown by Label5 .. Label8.
  std::array<TSe_ProcessBar*, 4> ScrollBars{};
  int32_t TestCounter = 0;

 private:
  TSe_Button* AddButton(const std::string& Name, const std::string& Caption, TNotifyEvent Click);
  void SetUpButtons();
  void SetUpGameButtons();
  void SetUpSliders();
  void SetUpWarp();
  TSe_Editor* AddEditor(int32_t left, int32_t top, const std::string& text);

  std::vector<TSe_Button*> buttons_;
  std::vector<TSe_GrBasic*> warpControls_;
  int32_t nextButton_ = 0;
};

// The panel, once made (the first toggle makes and registers it).
extern TDZ_TestPanel* TabControl2;

// The developer warp's target, which the panel's "Go" stores and the warp request (7) reads:
// a window the loader makes and nothing shows.
class TAC_Twinkle : public TSe_Form {
 public:
  TAC_Twinkle();
  int32_t X = 0;
  int32_t Y = 0;
  int32_t SceneId = 0;
};
extern TAC_Twinkle* AC_Twinkle;

// The warp request 7 (no sub-code): word scene id, word x, word y of the warp holder.
void InstallDeveloperWarpMessages(TFConnect& connect);

// What the developer test window's test button does, for an account allowed staff feature
// 50: shows or hides the panel and flips the controller's event-area and debug switches.
void ToggleTestPanel(int32_t characterId);
