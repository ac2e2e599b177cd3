#pragma once
// The rename window: the server opens it after a rename item's use; the player types the new
// name, confirms the question, and 10/4 asks for it. The new name itself arrives with the
// player's data.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;

inline constexpr size_t kRenameMaxBytes = 10;

class TChangeRoleName : public TSe_FixedForm {
 public:
  TChangeRoleName();
  ~TChangeRoleName() override;

  // OK: the name checks, then the question; its yes runs SendRename.
  void ConfirmClick();
  // The checks again (the text may have changed under the question), then 10/4.
  void SendRename();
  // Cancel and close: invisible, the typed text kept.
  void CloseClick();
  void ShowRenamed();
  // 10/4 from the server.
  void RevRenameResult(uint8_t result);

  void Show() override;
  void Hide() override;
  void Draw() override;

  // The name checks; the refusal's text, empty when the name passes.
  static std::string NameRefusal(const std::string& name);

  TSe_Editor* NameEditor = nullptr;
  TSe_Memo* CurrentName = nullptr;
  int32_t RenameSlot = 0;
  // The player standing (A, its look taken at each opening) and as a portrait (B, a copy of
  // A each frame).
  std::unique_ptr<THuman> StandingFigure;
  std::unique_ptr<THuman> PortraitFigure;
};

extern TChangeRoleName* ChangeRoleName;

void InstallRenameForm();
// 23/179 and 10/4 both ways.
void InstallRenameMessages(TFConnect& connect);
