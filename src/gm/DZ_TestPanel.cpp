#include "gm/DZ_TestPanel.h"

#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Transport.h"
#include "support/AccountKinds.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"

TDZ_TestPanel* TabControl2 = nullptr;

namespace {

constexpr uint8_t kTestPanelFeature = 50;
constexpr int32_t kWidth = 380;
constexpr int32_t kHeight = 420;
constexpr int32_t kTestPanelButtonWidth = 56;
constexpr int32_t kTestPanelButtonHeight = 20;
constexpr int32_t kColumns = 6;
constexpr int32_t kButtonsLeft = 10;
constexpr int32_t kButtonsTop = 30;
constexpr uint16_t kCaptionColour = 2113;
constexpr int32_t kSlidersTop = 250;
constexpr int32_t kMemoTop = 330;

void Flip(uint8_t& flag) {
  flag = flag == 0 ? 1 : 0;
}

TTransport* Transport() {
  return Form1 ? Form1->Transport() : nullptr;
}

void Queue(std::string_view message) {
  if (TTransport* transport = Transport()) transport->CY_AddSedQueue(message);
}

}  // namespace

TDZ_TestPanel::TDZ_TestPanel() {
  Name = "TabControl2";
  SetPicture("form_module_1", kLeft, kTop, kWidth, kHeight, true, 0, 0, 218, 218);
  SetBorders(30, 30, 30, 30);
  SetVisible(false);
  SetUpButtons();

  Edit1 = Create<TSe_Editor>(*this);
  Edit1->SetPosition(kButtonsLeft + 5 * 60, kButtonsTop + 9 * 24);
  Edit1->SetSize(50, 16);
  Edit1->InputColor = 0xFFFF;
  Edit1->SetText("12");

  ReChk_Protocol = Create<TSe_FixedButton>(*this);
  ReChk_Protocol->SetPicture("btn_UnCheck_1", kButtonsLeft + 5 * 60, kButtonsTop + 8 * 24, 16, 16,
                             false, 0, 0, 0, 0);
  ReChk_Protocol->OnMouseUp = [] {
    if (TTransport* transport = Transport()) transport->CaptureNext = !transport->CaptureNext;
  };

  for (size_t i = 0; i < ScrollBars.size(); ++i) {
    auto* bar = Create<TSe_ProcessBar>(*this);
    // The gauge pictures: a track of 104 x 12, a bar of 100 x 8 (one state version).
    bar->SetPicture("Panel34_1", kButtonsLeft, kSlidersTop + 18 * static_cast<int32_t>(i), 255, 12,
                    true, 0, 0, 104, 12);
    bar->SetBarPicture("Panel31_1", 0, 0, 100, 8);
    bar->SetVertical(false);
    bar->SetEdgeSizes(2, 2);
    bar->Draggable = true;
    bar->SetMax(kSliderMax);
    bar->SetPosition(i == 3 ? 10 : 0);
    ScrollBars[i] = bar;
  }

  Memo1 = Create<TSe_Memo>(*this);
  Memo1->SetBounds(kButtonsLeft, kMemoTop, kWidth - 2 * kButtonsLeft, kHeight - kMemoTop - 10);
  Memo1->SetTextColor(0xFFFF);
  Memo1->ReadOnly = true;
}

TDZ_TestPanel::~TDZ_TestPanel() {
  if (TabControl2 == this) TabControl2 = nullptr;
}

void TDZ_TestPanel::AddButton(const std::string& Name, const std::string& Caption,
                              TNotifyEvent Click) {
  auto* button = Create<TSe_Button>(*this);
  const int32_t column = nextButton_ % kColumns, row = nextButton_ / kColumns;
  ++nextButton_;
  button->SetPicture("btn_module_1", kButtonsLeft + 60 * column, kButtonsTop + 24 * row,
                     kTestPanelButtonWidth, kTestPanelButtonHeight, true, 0, 0, 30, 30);
  button->SetBorders(6, 6, 6, 6);
  button->Name = Name;
  button->SetTextColor(kCaptionColour);
  button->SetCaption(Caption);
  button->OnMouseUp = std::move(Click);
  buttons_.push_back(button);
}

void TDZ_TestPanel::SetUpButtons() {
  AddButton("Button4", "Clear", [this] { Memo1->Clear(false); });
  AddButton("Button17", "Update", [] {
    // Updating is not this client's: the updater is not started, the client closes.
    WriteErrorLog("TabControl2: Update.EXE is not started here; the client closes");
    if (Form1) Form1->Close();
  });
  AddButton("Button11", "Map", [] {
    if (Map) Flip(Map->TestView);
  });
  AddButton("Button14", "Paths", [] {
    if (FCtrl) Flip(FCtrl->HidePaths);
  });
  AddButton("Button40", "Areas", [] {
    if (FCtrl) Flip(FCtrl->HideEventAreas);
  });
  AddButton("Button6", "Body", [this] {
    // A field that is not a number ends the click.
    const std::string& text = Edit1->Text;
    uint16_t look = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), look);
    if (error != std::errc() || end != text.data() + text.size() || !g_Player) return;
    g_Player->BodyLook = look;
  });
  // The transitions by their numbers; 1 and 2 end a held picture instead while one shows.
  AddButton("Button10", "1", [] {
    if (!Form1) return;
    if (Form1->StillShown == 1) {
      Form1->StillShown = 0;
      Form1->ReleaseStillBuffer();
    } else {
      Form1->StartTransition(1);
    }
  });
  AddButton("Button18", "2", [] {
    if (!Form1) return;
    if (Form1->StillShown == 1) {
      Form1->StillShown = 0;
    } else {
      Form1->StartTransition(2);
    }
  });
  const std::pair<const char*, uint8_t> transitions[] = {
      {"Button15", 3},  {"Button19", 4},  {"Button8", 5},   {"Button16", 6},
      {"Button20", 7},  {"Button21", 8},  {"Button22", 9},  {"Button23", 10},
      {"Button24", 11}, {"Button25", 12}, {"Button26", 13}, {"Button27", 14}};
  for (const auto& [name, kind] : transitions) {
    AddButton(name, std::to_string(kind), [kind = kind] {
      if (Form1) Form1->StartTransition(kind);
    });
  }
  AddButton("Button41", "Zoom+", [] {
    if (Form1) Form1->ShrinkView();
  });
  AddButton("Button42", "Zoom-", [] {
    if (Form1) Form1->GrowView();
  });
  AddButton("Button28", "Count", [this] {
    TestCounter = TestCounter >= 4 ? 0 : TestCounter + 1;
    AppendLog(std::to_string(TestCounter));
  });
  AddButton("Button33", "Raw 50", [] {
    std::string message = {'\x32', '\x01', '\x00', '\x02', '\x03', '\x02'};
    message += static_cast<char>(10000 & 0xFF);
    message += static_cast<char>(10000 >> 8);
    platform::Clock& clock = platform::GetClock();
    message += static_cast<char>(clock.Random(256));
    message += static_cast<char>(clock.Random(256));
    Queue(message);
  });
  AddButton("Button53", "Raw 80", [] {
    for (const char sub : {'\x03', '\x03', '\x03', '\x02', '\x02', '\x02'}) {
      Queue(std::string{'\x50', sub});
    }
  });
  AddButton("Button35", "11/250", [] {
    if (FConnect) FConnect->SedMessage(11, 250, 0);
  });
  AddButton("ReBtn_Protocol", "Again", [] {
    TTransport* transport = Transport();
    if (transport && !transport->ProtocolCapture.empty()) Queue(transport->ProtocolCapture);
  });
  AddButton("Button44", "X", [this] { Hide(); });
}

TSe_Button* TDZ_TestPanel::Button(const std::string& ButtonName) const {
  for (TSe_Button* button : buttons_) {
    if (button->Name == ButtonName) return button;
  }
  return nullptr;
}

void TDZ_TestPanel::AppendLog(const std::string& Line) {
  Memo1->AddLine(Line);
}

void TDZ_TestPanel::Process() {
  TSe_Form::Process();
  const TTransport* transport = Transport();
  const bool ticked = transport != nullptr && transport->CaptureNext;
  ReChk_Protocol->PicIndex = CachePicIndex(ticked ? "btn_Check_1" : "btn_UnCheck_1");
}

void TDZ_TestPanel::Draw() {
  TSe_Form::Draw();
  // Label5 .. Label8: the sliders' positions, right of them.
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint origin = GetScreenPos();
  for (size_t i = 0; i < ScrollBars.size(); ++i) {
    const TSe_ProcessBar& bar = *ScrollBars[i];
    DrawText(*back, origin.X + bar.Left + bar.Width + 8, origin.Y + bar.Top,
             std::to_string(bar.Value), TTextStyle{});
  }
}

void ToggleTestPanel(int32_t characterId) {
  if (!AccountKindAllows(characterId, kTestPanelFeature) || !UIHandler) return;
  if (TabControl2 == nullptr) {
    auto panel = std::make_unique<TDZ_TestPanel>();
    TabControl2 = panel.get();
    UIHandler->AddForm(std::move(panel));
  }
  TabControl2->ToggleVisible();
  if (FCtrl) {
    Flip(FCtrl->HideEventAreas);
    Flip(FCtrl->DebugSwitch);
  }
}
