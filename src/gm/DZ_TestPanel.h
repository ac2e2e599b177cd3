#pragma once
// The main form's developer test panel `TabControl2`, for developer accounts: a test log,
// switches of the developer views, screen transitions and zoom steps, raw messages for the
// server, the protocol capture and four sliders. It lies over the game's frame where the
// main form keeps it (10, 50), drawn by the game's own toolkit. Its controls that poke at
// parts not built yet (chat, teams, the battle field, castles, homes, items, mail, the star
// book, the event test switch) are not on it yet.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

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

  TSe_Memo* Memo1 = nullptr;
  TSe_Editor* Edit1 = nullptr;
  TSe_FixedButton* ReChk_Protocol = nullptr;
  // ScrollBar1 .. ScrollBar4, their positions shown by Label5 .. Label8.
  std::array<TSe_ProcessBar*, 4> ScrollBars{};
  int32_t TestCounter = 0;

 private:
  void AddButton(const std::string& Name, const std::string& Caption, TNotifyEvent Click);
  void SetUpButtons();

  std::vector<TSe_Button*> buttons_;
  int32_t nextButton_ = 0;
};

// The panel, once made (the first toggle makes and registers it).
extern TDZ_TestPanel* TabControl2;

// What the developer test window's test button does, for an account allowed staff feature
// 50: shows or hides the panel and flips the controller's event-area and debug switches.
void ToggleTestPanel(int32_t characterId);
