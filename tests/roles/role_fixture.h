#pragma once
// The character screens on the headless toolkit: the selection, the creation and the
// password window registered and in their globals, a connection whose requests are kept,
// the controller, a small item table, and the notices the screens show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/RoleMessages.h"
#include "roles/RoleScreens.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/PlayerLogin.h"
#include "ui/Notices.h"
#include "ui/se_Editor.h"

namespace testing_support {

// Items of the fixture: id, equipment slot byte, kind, look numbers for body 2, picture
// number for body 2.
struct RoleItem {
  uint16_t Id;
  uint8_t Slot;
  uint8_t Kind;
  uint32_t Look;
  uint16_t Picture;
};

inline std::vector<RoleItem> RoleItems() {
  return {
      {22003, 1, 0, 111222333, 3233}, {21002, 2, 0, 444555666, 3010},
      {24002, 5, 0, 777888999, 3020}, {10003, 3, 0, 123123123, 3000},
      {30001, 9, 0, 999999999, 3030},
  };
}

// The three windows registered on a harness and in their globals, with the program's
// sources of their requests; everything they set is undone with them.
struct RoleWindows {
  explicit RoleWindows(UIHarness& harness) : ui(harness) {
    InstallRoleScreens();
    selection = &ui.AddWindow<TSe_SelectCharacter>();
    Se_SelectCharacter = selection;
    creation = &ui.AddWindow<TRE_CreateCharacter>();
    Re_CreateCharacter = creation;
    passwords = &ui.AddWindow<TRe_InputPwAndDarkPw>();
    Re_InputPwAndDarkPw = passwords;
  }
  ~RoleWindows() {
    ui.ui.FreeAll();
    Se_SelectCharacter = nullptr;
    Re_CreateCharacter = nullptr;
    Re_InputPwAndDarkPw = nullptr;
    ClearLoaderMakers();
    RoleRequestSources = TRoleRequestSources{};
    RoleNeighbours = TRoleNeighbours{};
    PlayerLogin() = TPlayerLogin{};
  }
  RoleWindows(const RoleWindows&) = delete;
  RoleWindows& operator=(const RoleWindows&) = delete;

  UIHarness& ui;
  TSe_SelectCharacter* selection = nullptr;
  TRE_CreateCharacter* creation = nullptr;
  TRe_InputPwAndDarkPw* passwords = nullptr;
};

class RoleTest : public ::testing::Test {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  static constexpr uint32_t kEmptyColour = 0xFF0000;

  RoleTest() {
    std::vector<TItemRecord> records;
    for (const RoleItem& item : RoleItems()) {
      TItemRecord r;
      r.Id = item.Id;
      r.Name = "item";
      r.EquipSlot = item.Slot;
      r.Kind = item.Kind;
      for (auto& groups : r.Looks) groups.fill(item.Look);
      r.FigureWords.fill(item.Picture);
      records.push_back(r);
    }
    items.Load(datwriters::MakeItemDat(records));
    FItem = &items;
    FConnect = &connect;
    FCtrl = &ctrl;
    SessionOpen = true;
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    connect.SetContext(TMessageContext().SetCtrl(&ctrl));
    InstallRoleMessages(connect);
    ui.AddSolidPicture("Icon_Empty", 20, 10, kEmptyColour);
    windows.emplace(ui);
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back(text + " " + std::to_string(ms));
    };
    selection = windows->selection;
    creation = windows->creation;
    passwords = windows->passwords;
  }
  ~RoleTest() override {
    windows.reset();
    FItem = nullptr;
    FConnect = nullptr;
    FCtrl = nullptr;
    SessionOpen = false;
  }

  // A server message: the major, then the rest from the sub-code on.
  TDispatch Receive(const std::string& hex) {
    const std::string bytes = HexBytes(hex);
    return connect.RevMessage(static_cast<uint8_t>(bytes[0]), std::string_view(bytes).substr(1));
  }

  TempFolder folder{true};
  UIHarness ui;
  TFItem items;
  TFCtrl ctrl;
  TFConnect connect;
  std::vector<std::string> sent;
  std::vector<std::string> notices;
  std::optional<RoleWindows> windows;
  TSe_SelectCharacter* selection = nullptr;
  TRE_CreateCharacter* creation = nullptr;
  TRe_InputPwAndDarkPw* passwords = nullptr;
};

}  // namespace testing_support
