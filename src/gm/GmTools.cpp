#include "gm/GmTools.h"

#include <memory>

#include "characters/DZ_Human.h"
#include "characters/FigureNeighbours.h"
#include "gm/AC_Question.h"
#include "gm/CY_FightTestMenus.h"
#include "gm/DZ_DebugMenu.h"
#include "gm/GmForm.h"
#include "gm/GmManage.h"
#include "hud/ChatNeighbours.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"

namespace {

// The objects made with the main form. The forms' registry is made before them, so that it
// outlives them at the program's end.
struct TGmObjects {
  TGmObjects() { (void)platform::ModelessForms(); }
  std::unique_ptr<TGmManage> Manage;
  std::unique_ptr<TGmForm> Form;
  std::unique_ptr<TForm5> Monitor;
  std::unique_ptr<TAC_GMForm> Commands;
};

TGmObjects& Objects() {
  static TGmObjects objects;
  return objects;
}

}  // namespace

void InstallGmTools() {
  TGmObjects& objects = Objects();
  objects.Manage = std::make_unique<TGmManage>();
  objects.Form = std::make_unique<TGmForm>();
  objects.Monitor = std::make_unique<TForm5>();
  GmManage = objects.Manage.get();
  GmForm = objects.Form.get();
  // The form shows the manager's lists; the listener reads the form's global, so a form freed
  // before the manager leaves nothing behind.
  GmManage->Changed.Add(
      [](TGmPart part) {
        if (GmForm) GmForm->FollowManage(part);
      },
      "GmForm");
  Form5 = objects.Monitor.get();

  InstallDebugWindows();
  InstallFightTestMenus();
  SetWindowMaker("TAC_Question", AC_Question);
  SetLoaderMaker("TAC_GMForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                              Objects().Commands = std::make_unique<TAC_GMForm>();
                                              AC_GMForm = Objects().Commands.get();
                                              return nullptr;
                                            },
                                            [] {
                                              AC_GMForm = nullptr;
                                              Objects().Commands.reset();
                                            }});

  // A question up when the connection goes is dropped with it.
  ResetSteps.Add(TResetStep::kWindowResets, [] {
    if (!AC_Question) return;
    AC_Question->Pending = 0;
    AC_Question->Choices.clear();
    AC_Question->MemoLines.clear();
    AC_Question->Hide();
  });
  ChatNeighbours.GmEarphone = [] {
    const platform::FormControl* box = GmForm ? GmForm->Form.Find("戴耳機"_b5) : nullptr;
    return box != nullptr && box->checked;
  };
  // The GM tools of a figure click: the clicked figure becomes the tool's target.
  RegisterClickTool(
      TClickTool::kGmTool1,
      [](THuman& figure) {
        if (AC_GMForm) AC_GMForm->PickQuestionTarget(figure.Id);
      },
      "gm");
  RegisterClickTool(
      TClickTool::kGmTool2,
      [](THuman& figure) {
        if (AC_GMForm) AC_GMForm->PickMuteTarget(figure.Id);
      },
      "gm");
  RegisterClickTool(
      TClickTool::kGmTool3,
      [](THuman& figure) {
        if (AC_GMForm) AC_GMForm->PickReleaseTarget(figure.Id);
      },
      "gm");
}

void SetUpGmTools(TForm1& form) {
  SetUpDebugKeys(form);
  form.InputHooks.QuitQuestionShown = [] {
    return AC_Question != nullptr && AC_Question->Visible && QuitTalkMsgForm != nullptr &&
           QuitTalkMsgForm->Visible;
  };
}
