/*
 * Connects the login windows to the network, the resource loader and the frame loop by registering
 * callbacks. Requests are built by the window that holds the typed text; answers go to a window,
 * to the transport's closing prompt, to a LoginNeighbours entry or to a notice. The callbacks look
 * the windows up through their global pointers when they run, and test them, because a window may
 * be absent or made anew since the registration. The wait that an answer ends here is the one
 * CheckLoginTimeout watches from the login-screen phase.
 */
#include "shell/LoginMessages.h"

#include <algorithm>

#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_AccountForms.h"
#include "shell/Se_IDPassored.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kAccountMajor = 63;
constexpr uint8_t kServiceMajor = 35;
constexpr uint8_t kServerTransferMajor = 56;
constexpr int32_t kSecondsPerDay = 86400;
constexpr uint32_t kPasswordNoticeMs = 2000;
// What the player's password copy becomes after a change.

void Refusal(std::string_view text) {
  // The wait ends even when the player is in game, where the text itself is dropped; otherwise the
  // time-out could still fire after the server has answered.
  ClearLoginWait();
  if (FCtrl && FCtrl->InGame == 1) return;
  if (Se_IDPassored) Se_IDPassored->ShowRefusal(std::string(text));
}

void LockNotice(const TMessageContext& context, bool account, int32_t seconds) {
  ClearLoginWait();
  const TTransportHooks& hooks = context.Transport().Hooks;
  using B = TButtonShow;
  if (hooks.SetClosingButtons) hooks.SetClosingButtons({B::kShow, B::kHide, B::kShow, B::kKeep});
  if (hooks.ShowClosingPrompt) hooks.ShowClosingPrompt(LockNoticeText(account, seconds), false);
}

// A count read from a long: none below 0, never past the bytes left.
size_t HeldLength(int32_t length, const TMessageView& m) {
  // The cursor counts from 1: in a 10-byte message cursor 1 leaves 10 bytes, cursor 10 leaves one
  // and cursor 11 none. Without the test a cursor of 12 would give -1, which as a size_t is a huge
  // length.
  const size_t left = m.cursor() <= m.size() ? m.size() - m.cursor() + 1 : 0;
  return std::min(static_cast<size_t>(std::max(length, 0)), left);
}

// The maker publishes the new window in its global and hands the ownership to the loader; the
// second callback nulls the global again. The global is captured by reference, so it has to
// outlive the maker, as a namespace-scope pointer does.
template <typename Window>
TLoaderMaker WindowMaker(Window*& global) {
  return TLoaderMaker{[&global](const TLoaderSlot&) -> TSe_Owned<> {
                        auto window = std::make_unique<Window>();
                        global = window.get();
                        return window;
                      },
                      [&global] { global = nullptr; }};
}

// What the transport asks of the login windows when the connection breaks. The windows are
// made anew with each load: the transport's lists hear the account window once.
void WireTransportHooks(TTransport& transport) {
  TTransportHooks& hooks = transport.Hooks;
  hooks.ServerSelectionVisible = [] { return Se_SelectServer && Se_SelectServer->Visible; };
  // Being listed under this tag means an earlier load added both entries. They read the globals
  // when called, so they serve the newly made windows as well.
  if (hooks.LoginWindowsVisible.Listens("shell")) return;
  hooks.LoginWindowsVisible.Add(
      [] {
        return (Se_IDPassored && Se_IDPassored->Visible) ||
               (LoginNeighbours.SelectionWindowsVisible &&
                LoginNeighbours.SelectionWindowsVisible());
      },
      "shell");
  hooks.HideLoginWindows.Add(
      [] {
        if (Se_IDPassored) Se_IDPassored->Hide();
        if (LoginNeighbours.HideSelectionWindows) LoginNeighbours.HideSelectionWindows();
      },
      "shell");
}

}  // namespace

std::string LockNoticeText(bool account, int32_t seconds) {
  // Whole days plus one, so the count does not fall to 0 while time is left: 3600 seconds give 1
  // day, 86400 give 2 and 200000 give 3.
  const int64_t days = int64_t{seconds} / kSecondsPerDay + 1;
  return std::string(account ? "此帳號被鎖，尚有"_b5 : "此角色被鎖，尚有"_b5) +
         std::to_string(days) + std::string("天"_b5);
}

void TPasswordChangeAnswer::Read(TMessageView& m) {
  Result = m.ReadByte();
  if (Result == 9) {
    // Both lengths precede both texts, so they are read first. The second is held to what the
    // first text leaves: with 10 bytes remaining and lengths of 8 and 5, Text gets 8 bytes and
    // Address 2.
    const int32_t textLength = m.ReadLong();
    const int32_t addressLength = m.ReadLong();
    Text = m.ReadBytes(HeldLength(textLength, m));
    Address = m.ReadBytes(HeldLength(addressLength, m));
  } else if (Result == 10) {
    const int32_t addressLength = m.ReadLong();
    Address = m.ReadBytes(HeldLength(addressLength, m));
  }
}

// Results 9 and 10 go to the web page entries and return before the text table is asked. For the
// others an empty text means the result is unknown, and nothing is shown.
void RevPasswordChange(const TPasswordChangeAnswer& answer) {
  if (answer.Result == 9) {
    if (!answer.Text.empty() && !answer.Address.empty() && LoginNeighbours.OpenUrlWithText) {
      LoginNeighbours.OpenUrlWithText(answer.Text, answer.Address);
    }
    return;
  }
  if (answer.Result == 10) {
    if (!answer.Address.empty() && LoginNeighbours.OpenUrl) LoginNeighbours.OpenUrl(answer.Address);
    return;
  }
  const std::string text = PasswordChangeText(answer.Result);
  if (text.empty()) return;
  // Result 1 is the successful change: the kept password is out of date from here on, so it is
  // replaced by the filler.
  if (answer.Result == 1) ResetLoginPassword();
  SystemNotice(text, kPasswordNoticeMs);
}

// A builder answers false when its window does not exist, since the request's fields live in that
// window.
void InstallLoginMessages(TFConnect& connect) {
  connect.RegisterBuilder(kAccountMajor, 4, [](TMessageWriter& m, uint8_t, int32_t) {
    return Se_IDPassored && Se_IDPassored->BuildLoginRequest(m);
  });
  connect.RegisterBuilder(kAccountMajor, 5, [](TMessageWriter& m, uint8_t, int32_t) {
    return SetAccountForm && SetAccountForm->BuildRequest(m);
  });
  connect.RegisterBuilder(kServiceMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    return Se_ChangePassWordForm && Se_ChangePassWordForm->BuildRequest(m);
  });
  const struct {
    uint8_t Sub;
    std::string_view Text;
  } refusals[] = {{5, "無法連線中繼伺服器,請稍後再試"_b5},
                  {6, "帳號密碼不對"_b5},
                  {7, "目的伺服器尚未連線,請稍後再試"_b5}};
  for (const auto& refusal : refusals) {
    // The view is captured by value because the refusals array is gone when an answer arrives; the
    // characters it points to belong to string literals and stay.
    const std::string_view text = refusal.Text;
    connect.RegisterHandler(
        kLoginMajor, refusal.Sub,
        Decoded<TNoFields>([text](const TMessageContext&, const TNoFields&) { Refusal(text); }));
  }
  for (const auto& lockNotice : {std::pair<uint8_t, bool>{8, false}, {10, true}}) {
    // A named copy: not every compiler lets a lambda capture a structured binding.
    const bool account = lockNotice.second;
    connect.RegisterHandler(
        kLoginMajor, lockNotice.first,
        Decoded<TLongField>([account](const TMessageContext& context, const TLongField& lock) {
          LockNotice(context, account, lock.Value);
        }));
  }
  // The message is handed on undecoded, as the character selection reads it itself. The re-login
  // step comes after RevRoleList because it enters a slot that the list has filled. The account is
  // remembered here, after the server's role list, and not when the request is sent.
  connect.RegisterHandler(kAccountMajor, 1, [](const TMessageContext&, TMessageView& message) {
    ClearLoginWait();
    if (LoginNeighbours.RevRoleList) LoginNeighbours.RevRoleList(message);
    if (LoginNeighbours.ReloginAfterRoleList) LoginNeighbours.ReloginAfterRoleList();
    if (Se_IDPassored) Se_IDPassored->RememberAccount();
  });
  connect.RegisterHandler(kAccountMajor, 2,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (SetAccountForm) SetAccountForm->RevSetAccount(f.Value);
                          }));
  // The server-transfer messages carry nothing this client acts on: each is read and let go,
  // and being expected it leaves no "ignored" line in the memo.
  connect.RegisterMajorHandler(kServerTransferMajor, [](const TMessageContext&, TMessageView&) {});
  connect.RegisterHandler(kServiceMajor, 1,
                          Decoded<TPasswordChangeAnswer>(
                              [](const TMessageContext&, const TPasswordChangeAnswer& answer) {
                                RevPasswordChange(answer);
                              }));
}

void InstallLoginWindows() {
  SetLoaderMaker("TSe_SelectServer", WindowMaker(Se_SelectServer));
  TLoaderMaker account = WindowMaker(Se_IDPassored);
  // The original maker is moved into the wrapper before account.Make is overwritten. Form1 and its
  // transport are looked up at each load, so they need not exist when the makers are installed,
  // and the hooks are in place before the account window is built.
  account.Make = [make = std::move(account.Make)](const TLoaderSlot& slot) {
    if (Form1 && Form1->Transport()) WireTransportHooks(*Form1->Transport());
    return make(slot);
  };
  SetLoaderMaker("TSe_IDPassored", std::move(account));
  SetLoaderMaker("TSetAccountForm", WindowMaker(SetAccountForm));
  SetLoaderMaker("TSe_ChangePassWordForm", WindowMaker(Se_ChangePassWordForm));
  ServerListHooks.ShownGroup = [] { return Se_SelectServer ? Se_SelectServer->ShownGroup : 0; };
  // Groups count from 1, so group 2 reads Groups[1]. Group 0, a number past the list and a missing
  // window all answer 0 rows.
  ServerListHooks.GroupRowCount = [](int group) {
    if (!Se_SelectServer || group < 1) return 0;
    const auto& groups = Se_SelectServer->List().Groups;
    return static_cast<size_t>(group) <= groups.size()
               ? static_cast<int>(groups[static_cast<size_t>(group) - 1].Names.size())
               : 0;
  };
  ServerListHooks.SetRowStatus = [](int row, uint8_t status) {
    if (Se_SelectServer) Se_SelectServer->SetRowStatus(row, status);
  };
  ServerListHooks.HideServerSelection = [] {
    if (Se_SelectServer) Se_SelectServer->Hide();
  };
  ServerListHooks.ShowAccountWindow = [] {
    if (Se_IDPassored) Se_IDPassored->Show();
  };
}

void InstallLoginFrames(TForm1& form) {
  form.Loader.ShowServerSelection = [] {
    if (Se_SelectServer) Se_SelectServer->Show();
  };
  // State 0 lets the frame go on; in any other state the loading picture is drawn and the frame
  // ends here. The connection is started in the frame where the pending switch is due, and
  // SwitchStarted is told directly afterwards so that the following frames do not start it again.
  form.Frame.Add(TFramePhase::kServerSwitchWait, [&form] {
    const uint8_t state = LoginNeighbours.SwitchState ? LoginNeighbours.SwitchState() : 0;
    if (state == 0) return TFrameFlow::kGoOn;
    const bool toGroup95 = Ask(LoginNeighbours.SwitchedToGroup95, false);
    if (LoginNeighbours.IsPendingDue && LoginNeighbours.IsPendingDue()) {
      if (Se_SelectServer) {
        if (toGroup95) {
          Se_SelectServer->ConnectServer(
              LoginNeighbours.SwitchAddress ? LoginNeighbours.SwitchAddress() : std::string());
        } else {
          Se_SelectServer->Reconnect();
        }
      }
      if (LoginNeighbours.SwitchStarted) LoginNeighbours.SwitchStarted();
    }
    form.DrawLoadingAnim(toGroup95 ? 1 : 0);
    if (FCtrl && FCtrl->InGame == 0 && FCtrl->EnterTime == 0) {
      form.SetSystemVolume(1);
      if (form.Hooks.CheckStartMusic) form.Hooks.CheckStartMusic();
    }
    return TFrameFlow::kEndFrame;
  });
  form.Frame.Add(TFramePhase::kLoginScreen, [&form] {
    CheckLoginTimeout();
    if (form.Transport()) form.Transport()->CheckServerAnswer();
  });
}
