/*
 * Lets the player pick an instance mission template and ask the server to create it. The list is
 * built once from the mission manager and cut into pages; a row selected on the page is checked by
 * the create button, which then opens the message box. The box's OK hands its text back to the
 * list window, which checks the selection again, leaves scene and text in DupMisForm and sends the
 * request. The two windows reach each other through their global pointers, so each use tests for
 * null first.
 */
#include "quests/CreateDupMisForm.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/DupDetailForm.h"
#include "quests/DupMisForm.h"
#include "quests/MZ_DupMis.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"

TCreateDupMisForm* CreateDupMisForm = nullptr;
TEnterDupMsgForm* EnterDupMsgForm = nullptr;

namespace {

// Strips spaces but not tabs. Text of spaces alone gives an empty view; any other result points
// into `text` and must not outlive it.
std::string_view CreateDupMisFormTrimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Index 0 stands for "not found". A true answer also proves that FSceneData is set, which
// CreateClick relies on.
bool InSceneTable(uint16_t sceneId) {
  return sceneId != 0 && FSceneData != nullptr && FSceneData->IndexOfId(sceneId) != 0;
}

// The values follow the field order of TCreateDupRow. All but the first are strings, so a swapped
// pair would still compile and show under the wrong label.
TCreateDupRow MissionRow(uint16_t sceneId) {
  TDupDetail texts;
  FillMissionTexts(sceneId, texts);
  return {sceneId,        texts.Name,    texts.LevelText,  texts.MaxMembersText,
          texts.TimeText, texts.OrgText, texts.Description};
}

bool EntryBoxShown() {
  return EnterDupMsgForm != nullptr && EnterDupMsgForm->Visible;
}

}  // namespace

TCreateDupMisForm::TCreateDupMisForm() {
  Name = "TCreateDupMisForm";
  SetPicture("Form_CreateDupMis", 420, 75, 377, 463, false, 0, 0, 0, 0);
  SetVisible(false);
  const auto button = [this](const char* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                             std::function<void()> click) {
    auto* b = Create<TSe_Button>(*this);
    b->SetPicture(picture, x, y, w, h, false, 0, 0, 0, 0);
    b->OnMouseUp = std::move(click);
  };
  button("Btn_Create", 200, 420, 70, 24, [this] { CreateClick(); });
  button("Btn_Cancel_1", 290, 420, 60, 20, [this] { CancelClick(); });
  button("Btn_Close_s_1", 352, 8, 17, 17, [this] { CancelClick(); });
  button("Btn_ArrowL_5", 40, 390, 17, 17, [this] { PageStep(-1); });
  button("Btn_ArrowR_5", 130, 390, 17, 17, [this] { PageStep(1); });
}

TCreateDupMisForm::~TCreateDupMisForm() {
  // The global is cleared only while it still points here, so destroying one window can't drop the
  // pointer to another.
  if (CreateDupMisForm == this) CreateDupMisForm = nullptr;
}

void TCreateDupMisForm::Show() {
  TSe_Form::Show();
  // Later openings keep the built list, the page and any selection that a plain Hide left behind.
  if (!Built) BuildMissionList();
  if (EnterDupMsgForm) EnterDupMsgForm->Hide();
}

void TCreateDupMisForm::Hide() {
  TSe_Form::Hide();
  if (EnterDupMsgForm) EnterDupMsgForm->Hide();
}

void TCreateDupMisForm::BuildMissionList() {
  if (Built) return;
  FullList.clear();
  PageList.clear();
  if (DupMisManage != nullptr) {
    // The same scene value that FillMissionTexts shows as the level limit, so the list's order
    // agrees with the text the player reads.
    const auto levelOf = [](uint16_t record) -> uint16_t {
      return FSceneData != nullptr ? FSceneData->Record(record).MissionValues[1] : 0;
    };
    for (const int n : DupMisManage->CreatableTemplates(levelOf))
      FullList.push_back(MissionRow(DupMisManage->TemplateScene(n)));
  }
  // Rounds up: 23 rows give (23 + 9) / 10 = 3 pages. An empty list gives 0, raised to 1 so that
  // page 1 exists.
  PageCount = std::max<int>(1, static_cast<int>((FullList.size() + kPageRows - 1) / kPageRows));
  CurrentPage = 1;
  Built = true;
  ShowPage(1);
}

void TCreateDupMisForm::RebuildMissionList() {
  if (Built) {
    // Built has to drop first, because BuildMissionList returns at once while it is set. The
    // selection goes too, since its row may hold another template afterwards.
    Built = false;
    Selected = -1;
    CurrentPage = 0;
    PageCount = 0;
    FullList.clear();
    PageList.clear();
  }
  BuildMissionList();
}

void TCreateDupMisForm::ShowPage(int page) {
  Selected = -1;
  PageList.clear();
  // Pages count from 1: page 2 starts at index 10 of FullList. A page past the end stays empty.
  const size_t first = page <= 0 ? 0 : static_cast<size_t>(page - 1) * kPageRows;
  for (size_t i = first; i < FullList.size() && PageList.size() < kPageRows; ++i) {
    if (!InSceneTable(FullList[i].SceneId)) continue;
    PageList.push_back(MissionRow(FullList[i].SceneId));
  }
}

void TCreateDupMisForm::PageStep(int step) {
  // Turning a page clears Selected, which SendCreate needs when the box is confirmed, so paging is
  // held while the box is up.
  if (EntryBoxShown()) return;
  if (step > 0 && PageCount >= CurrentPage + 1) ShowPage(++CurrentPage);
  if (step < 0 && CurrentPage - 1 > 0) ShowPage(--CurrentPage);
}

void TCreateDupMisForm::RowSelected(int index) {
  // An index outside the page keeps the earlier selection. The open box also blocks a change, so
  // its text goes with the mission it was opened for.
  if (EntryBoxShown() || index < 0 || static_cast<size_t>(index) >= PageList.size()) return;
  Selected = index;
}

void TCreateDupMisForm::CreateClick() {
  if (Selected < 0 || static_cast<size_t>(Selected) >= PageList.size()) {
    ShowSystemNotice("沒有選擇要創造的副本"_b5, 1500);
    return;
  }
  if (PlayerDupState() != 0) {
    ShowSystemNotice("請先離開已加入的副本"_b5, 1500);
    return;
  }
  const uint16_t scene = PageList[static_cast<size_t>(Selected)].SceneId;
  if (!InSceneTable(scene)) return;
  const bool noOrganisation = g_Player == nullptr || g_Player->OrgName.empty();
  // A MissionByte of 1 asks for an organisation; a missing player counts as having none.
  // FSceneData needs no null test here, as InSceneTable has just passed.
  if (FSceneData->RecordOfId(scene).MissionByte == 1 && noOrganisation) {
    ShowSystemNotice("限組織創造"_b5, 1000);
    return;
  }
  if (EnterDupMsgForm == nullptr) return;
  // Placed relative to this window, so the box follows it wherever it stands.
  EnterDupMsgForm->SetPosition(Left + 60, Top + 285);
  EnterDupMsgForm->Show();
}

void TCreateDupMisForm::CancelClick() {
  ClearSelection();
  Hide();
}

void TCreateDupMisForm::SendCreate(const std::string& text) {
  // The box closes before the checks. After a refusal the list window, the selection and the typed
  // text remain, so the create button can open the box again with the text still in it.
  if (EnterDupMsgForm) EnterDupMsgForm->Hide();
  if (Selected < 0 || static_cast<size_t>(Selected) >= PageList.size()) {
    ShowSystemNotice("沒有選擇要創造的副本"_b5, 1500);
    return;
  }
  if (PlayerDupState() != 0) {
    ShowSystemNotice("請先離開已加入的副本"_b5, 1500);
    return;
  }
  const std::string_view message = CreateDupMisFormTrimmed(text);
  // The limit counts bytes after trimming: 14 double-byte Big5 characters make 28 and pass, one
  // more byte is refused.
  if (message.size() > kMaxMessageBytes) {
    ShowSystemNotice("輸入的訊息過長"_b5, 1500);
    return;
  }
  // An empty message is allowed and skips the word filter.
  if (!message.empty() && !TFCtrl::CheckFilterWords(message)) {
    ShowSystemNotice("輸入的字元中含有不合法的字元"_b5, 1000);
    return;
  }
  // Stored before the send, because the call below passes neither the scene nor the text.
  if (DupMisForm != nullptr) {
    DupMisForm->CreateScene = PageList[static_cast<size_t>(Selected)].SceneId;
    DupMisForm->CreateText = std::string(message);
  }
  if (FConnect) FConnect->SedMessage(kMissionMajor, 3, 0);
  // Must come after the copy into CreateText: OkClick passes this very string by reference and
  // `message` is a view into it.
  if (EnterDupMsgForm) EnterDupMsgForm->Text.clear();
  Hide();
}

void TCreateDupMisForm::Draw() {
  TSe_Form::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0x0841;
  style.WrapWidth = 176;
  style.LineHeight = 18;
  for (size_t i = 0; i < PageList.size(); ++i)
    DrawText(*UIDisplay.BackSurface, at.X + 19, at.Y + 94 + 29 * static_cast<int32_t>(i),
             PageList[i].Name, style);
  if (Selected < 0 || static_cast<size_t>(Selected) >= PageList.size()) return;
  const TCreateDupRow& r = PageList[static_cast<size_t>(Selected)];
  // Centres the name around x 255, counting 8 pixels a byte: a 10-byte name starts 8 * 5 = 40
  // pixels further left.
  DrawText(*UIDisplay.BackSurface, at.X + 255 - 8 * static_cast<int32_t>(r.Name.size() / 2),
           at.Y + 70, r.Name, style);
  DrawText(*UIDisplay.BackSurface, at.X + 255, at.Y + 95, r.MaxMembersText, style);
  DrawText(*UIDisplay.BackSurface, at.X + 255, at.Y + 118, r.LevelText, style);
  DrawText(*UIDisplay.BackSurface, at.X + 255, at.Y + 141, r.OrgText, style);
  DrawText(*UIDisplay.BackSurface, at.X + 255, at.Y + 164, r.TimeText, style);
  DrawText(*UIDisplay.BackSurface, at.X + 174, at.Y + 210, r.Description, style);
}

TEnterDupMsgForm::TEnterDupMsgForm() {
  Name = "TEnterDupMsgForm";
  SetPicture("Form_DupEnterMsg", 0, 0, 262, 224, false, 0, 0, 0, 0);
  SetVisible(false);
  auto* ok = Create<TSe_Button>(*this);
  ok->SetPicture("Btn_OK_1", 60, 180, 60, 20, false, 0, 0, 0, 0);
  ok->OnMouseUp = [this] { OkClick(); };
  auto* cancel = Create<TSe_Button>(*this);
  cancel->SetPicture("Btn_Cancel_1", 140, 180, 60, 20, false, 0, 0, 0, 0);
  cancel->OnMouseUp = [this] { CancelClick(); };
}

TEnterDupMsgForm::~TEnterDupMsgForm() {
  if (EnterDupMsgForm == this) EnterDupMsgForm = nullptr;
}

void TEnterDupMsgForm::Show() {
  TSe_Form::Show();
}

void TEnterDupMsgForm::OkClick() {
  // SendCreate already hides the box; the Hide below serves the case where the list window is
  // gone.
  if (CreateDupMisForm) CreateDupMisForm->SendCreate(Text);
  Hide();
}

void TEnterDupMsgForm::CancelClick() {
  Hide();
  // Cancelling discards the typed text, while a refusal in SendCreate keeps it.
  Text.clear();
}

void InstallCreateDupMisForm() {
  SetWindowMaker("TCreateDupMisForm", CreateDupMisForm);
  SetWindowMaker("TEnterDupMsgForm", EnterDupMsgForm);
  // Entering a scene drops the selection but leaves the built list. The pointer is read when the
  // step runs, so the window need not exist at installation.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    if (CreateDupMisForm) CreateDupMisForm->ClearSelection();
  });
}
