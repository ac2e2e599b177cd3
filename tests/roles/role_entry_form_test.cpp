// The delayed entry after a role's voice, run by the main form's frames.
#include <gtest/gtest.h>

#include <string>

#include "app/MessageFamilies.h"
#include "net/DZ_BasicConnect.h"
#include "roles/RoleScreens.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Transport.h"
#include "shell/form_fixture.h"
#include "ui/se_UI.h"

using testing_support::FormTest;
using testing_support::HexBytes;

namespace {

class RoleEntryFormTest : public FormTest {
 protected:
  RoleEntryFormTest() : FormTest({{"voice/1003_nm03.ogg", "OggS"}}, InstallMessageFamilies) {
    SetUpRoleScreens(form);
    auto window = std::make_unique<TSe_SelectCharacter>();
    Se_SelectCharacter = window.get();
    UIHandler->AddForm(std::move(window));
    SessionOpen = true;
    TMessageWriter entry(std::string("\x01", 1));
    entry.Byte(1).String("hero").Byte(3).Byte(1).Bytes(std::string(24, '\0'));
    entry.Byte(2).Byte(0).Byte(1).Byte(0).Bytes(std::string(22, '\0'));
    list = entry.Take();
    TMessageView view(list);
    view.Seek(2);
    Se_SelectCharacter->RevRoleList(view);
  }
  ~RoleEntryFormTest() override {
    SessionOpen = false;
    Se_SelectCharacter = nullptr;
  }
  bool EntrySent() const {
    const std::string wire = TFCtrl::DecodeStream(socket.wire, FCtrl->CipherKey);
    return wire.find(FrameMessage(HexBytes("3F 02 01"))) != std::string::npos;
  }

  std::string list;
};

TEST_F(RoleEntryFormTest, WithTheVoiceFileTheEntryComes3100MsLaterWhileFramesRun) {
  clock.ScriptRandom({9});  // r = 10: "_nm03"
  Se_SelectCharacter->ButtonClick(1);
  EXPECT_EQ(form.PendingSwitch, 3);
  EXPECT_FALSE(Se_SelectCharacter->Visible);
  const uint32_t start = clock.GetTickCount();
  while (!EntrySent() && clock.GetTickCount() - start < 5000) Frame();
  EXPECT_TRUE(EntrySent());
  const uint32_t waited = clock.GetTickCount() - start;
  EXPECT_GE(waited, TSe_SelectCharacter::kRoleVoiceDelayMs);
  EXPECT_LT(waited, TSe_SelectCharacter::kRoleVoiceDelayMs + 200);
  EXPECT_EQ(form.PendingSwitch, 0);
}

TEST_F(RoleEntryFormTest, WithoutTheVoiceFileTheEntryIsAtOnce) {
  clock.ScriptRandom({10});  // r = 11: "_nm02", which is not there
  Se_SelectCharacter->ButtonClick(1);
  EXPECT_EQ(form.PendingSwitch, 0);
  Frame();
  Frame();
  EXPECT_TRUE(EntrySent());
}

}  // namespace
