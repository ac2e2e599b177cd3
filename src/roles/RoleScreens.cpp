/*
 * Connects the login's role windows to the rest of the program. InstallRoleScreens gives the
 * resource loader a maker for each window, and each maker keeps a global pointer in step with its
 * window's life. The request sources and visibility checks read those globals at call time, so
 * they work before, during and after a load. SetUpRoleScreens then ties the main form's role entry
 * and its preview figures to the same windows.
 */
#include "roles/RoleScreens.h"

#include <functional>
#include <utility>

#include "characters/DZ_Human.h"
#include "roles/PreviewObjects.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/RoleMessages.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "ui/se_Editor.h"

namespace {

// Keeps a reference to the pointer itself, so only a variable that outlives the loader's makers
// may be passed. The second function nulls it when the window goes.
template <typename T>
TLoaderMaker WindowMaker(T*& global) {
  return TLoaderMaker{[&global](const TLoaderSlot&) -> TSe_Owned<> {
                        auto window = std::make_unique<T>();
                        global = window.get();
                        return window;
                      },
                      [&global] { global = nullptr; }};
}

// The transport asks whether any login window is up; the account window answers beside
// these. The windows are made anew with each load: the transport's lists hear them once.
void JoinTransportHooks(TTransportHooks& hooks) {
  if (!hooks.LoginWindowsVisible.Listens("roles"))
    hooks.LoginWindowsVisible.Add([] { return RoleWindowsVisible(); }, "roles");
  if (!hooks.HideLoginWindows.Listens("roles"))
    hooks.HideLoginWindows.AddFirst([] { HideRoleWindows(); }, "roles");
}

}  // namespace

bool RoleWindowsVisible() {
  return (Se_SelectCharacter && Se_SelectCharacter->Visible) ||
         (Re_CreateCharacter && Re_CreateCharacter->Visible) ||
         (Re_InputPwAndDarkPw && Re_InputPwAndDarkPw->Visible);
}

void HideRoleWindows() {
  if (Re_InputPwAndDarkPw) Re_InputPwAndDarkPw->Hide();
  if (Re_CreateCharacter && Re_CreateCharacter->Visible) Re_CreateCharacter->Hide();
  if (Se_SelectCharacter) Se_SelectCharacter->Hide();
}

void InstallRoleScreens() {
  TLoaderMaker selection = WindowMaker(Se_SelectCharacter);
  // Copied before Make is replaced, so that the wrapper calls the plain maker and not itself.
  auto make = selection.Make;
  // The transport exists by the time the loader makes the windows.
  selection.Make = [make](const TLoaderSlot& slot) {
    if (Form1 && Form1->Transport()) JoinTransportHooks(Form1->Transport()->Hooks);
    return make(slot);
  };
  SetLoaderMaker("TSe_SelectCharacter", selection);
  SetLoaderMaker("TRE_CreateCharacter", WindowMaker(Re_CreateCharacter));
  SetLoaderMaker("TRe_InputPwAndDarkPw", WindowMaker(Re_InputPwAndDarkPw));
  // The sources look the window up on each call; without one they give an empty request, name or
  // password pair.
  RoleRequestSources.CreateRequest = [] {
    return Re_CreateCharacter ? Re_CreateCharacter->Request() : TCreateRoleRequest{};
  };
  RoleRequestSources.TypedName = [] {
    return Re_CreateCharacter ? Re_CreateCharacter->NameEditor()->Text : std::string();
  };
  RoleRequestSources.DeletePasswords = [] {
    return Re_InputPwAndDarkPw ? std::make_pair(Re_InputPwAndDarkPw->Password(),
                                                Re_InputPwAndDarkPw->SecondPassword())
                               : std::pair<std::string, std::string>();
  };
}

void SetUpRoleScreens(TForm1& form) {
  // A role entry delayed by the role's voice comes back to the selection window here.
  form.Hooks.EnterRole = [](int slot) {
    if (Se_SelectCharacter) Se_SelectCharacter->EnterRole(slot);
  };
  form.Loader.PreviewObjects = CreatePreviewObjects;
  form.Loader.FreeRoleShows.Add(TFreeFiguresStep::kPreviewObjects, [] { FreePreviewObjects(); });
}
