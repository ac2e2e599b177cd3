/*
 * Builds the developers' test panel, a grid of buttons that change the running game's state
 * directly or send test messages, with colour sliders, a log and a team listing below. Buttons
 * take the next free grid cell as they are added, so the order of the set-up calls decides where
 * they stand. Ordinary requests go through FConnect and its builders, while raw bytes go straight
 * into the transport's queue. A warp passes from the edit boxes into AC_Twinkle, where the builder
 * for major 7 picks it up. ToggleTestPanel makes the panel on the first permitted call and hands
 * it to UIHandler, leaving TabControl2 as a plain pointer to it.
 */
#include "gm/DZ_TestPanel.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureDataMessages.h"
#include "fight/DZ_Fight.h"
#include "gm/GmNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_WareMenu.h"
#include "guild/se_ArmyGroup.h"
#include "hud/AllFormManager.h"
#include "hud/MainScreen.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/RE_MakeThingForm.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/CH_StarSystem.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Transport.h"
#include "support/AccountKinds.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/se_CloudFloat.h"

// Does not own the panel. It is null until the first permitted toggle and again after the panel's
// destruction.
TDZ_TestPanel* TabControl2 = nullptr;
TAC_Twinkle* AC_Twinkle = nullptr;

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

constexpr uint8_t kPanelChatMajor = 2;
constexpr uint8_t kPanelLocalChat = 2;
constexpr uint8_t kPanelKindColour = 255;  // the colour of the line's kind
constexpr uint8_t kPanelTeamMajor = 13;
constexpr uint8_t kPanelWarpMajor = 7;
constexpr int kPanelNaturalScale = 10;
constexpr int32_t kPanelCheckNoticeMs = 1500;
constexpr int32_t kPanelWarpNoticeMs = 2000;
constexpr uint8_t kPanelStarBookPhase = 4;
constexpr uint8_t kPanelShortMemory = 2;

// The whole text as a decimal number of the type; false for anything else.
template <typename T>
bool NumberOf(const std::string& text, T& value) {
  // The limits of the type count too: as uint16_t, "65535" passes while "65536" and "-1" fail. A
  // text such as "12a" fails but may leave 12 in value, so the result decides.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The star book opened or shut from the panel: opened as the book (`asBook`) it takes the
// book's phase, else it forgets the second constellation's collected mark. Either way the
// main screen's bars come back, and the mini-maps where the map has them.
void ToggleStarBook(bool asBook) {
  if (StarSystem) {
    CH_StarSystem& sky = *StarSystem;
    // An open book is shut by either button; asBook matters only when it opens. Shutting also
    // resets the subject and the phase, so the next opening does not start in the old phase.
    if (sky.BookOpen != 0) {
      sky.Subject = 0;
      sky.Phase = 0;
      sky.BookOpen = 0;
    } else {
      sky.BookOpen = 1;
      if (asBook) {
        sky.Phase = kPanelStarBookPhase;
      } else {
        sky.Collected[2] = 0;
      }
    }
  }
  ShowMainUI(1);
  if (TimeEffectStatusForm) TimeEffectStatusForm->Show();
  // The bars are already back at this point; only the mini-maps are held back in this memory mode
  // or while an entry time is set. After that each map form has its own condition and is shown
  // only if it is not visible yet.
  if (Form1 && Form1->MemoryMode == kPanelShortMemory) return;
  if (FCtrl && FCtrl->EnterTime != 0) return;
  if (Map && Map->TileMode == 1 && CH_MiniMapForm && !CH_MiniMapForm->Visible)
    CH_MiniMapForm->Show();
  if (Map && Map->PlayerSceneKind() == 1 && CH_MiniMapForm_World && !CH_MiniMapForm_World->Visible)
    CH_MiniMapForm_World->Show();
}

void ShowRegistered(std::string_view className) {
  if (TSe_GrBasic* window = RegisteredWindow(className)) window->Show();
}

// Anything but 0 counts as on: 3 becomes 0 and then 1, so two flips give back only 0 and 1
// unchanged.
void Flip(uint8_t& flag) {
  flag = flag == 0 ? 1 : 0;
}

// Looked up on each use and not kept, so a click never works with a stale transport. Without the
// main form it is null and Queue drops the message.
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
  // The handlers reach Edit1, Memo1 and TreeView1 through the panel at the click, so these may be
  // made after the buttons. Nothing may call a handler before the constructor is done.
  SetUpButtons();
  SetUpGameButtons();
  SetUpWarp();

  Edit1 = Create<TSe_Editor>(*this);
  Edit1->SetPosition(kButtonsLeft + 5 * 60, kButtonsTop + 9 * 24);
  Edit1->SetSize(50, 16);
  Edit1->InputColor = 0xFFFF;
  Edit1->SetText("12");

  ReChk_Protocol = MakePictureButton(*this, "btn_UnCheck_1", kButtonsLeft + 5 * 60,
                                     kButtonsTop + 8 * 24, 16, 16);
  // Changes only the transport's flag. The box's picture is not touched here; Process sets it from
  // the flag.
  ReChk_Protocol->OnMouseUp = [] {
    if (TTransport* transport = Transport()) transport->CaptureNext = !transport->CaptureNext;
  };

  SetUpSliders();

  Memo1 = Create<TSe_Memo>(*this);
  Memo1->SetBounds(kButtonsLeft, kMemoTop, kWidth - 2 * kButtonsLeft, kHeight - kMemoTop - 10);
  Memo1->SetTextColor(0xFFFF);
  Memo1->ReadOnly = true;
  // The team tree (Panel1) over the log's right half, hidden until "Team" fills it.
  TreeView1 = Create<TSe_Memo>(*this);
  TreeView1->SetBounds(kWidth / 2, kMemoTop, kWidth / 2 - kButtonsLeft, kHeight - kMemoTop - 10);
  TreeView1->SetTextColor(0xFFFF);
  TreeView1->ReadOnly = true;
  TreeView1->SetVisible(false);
}

void TDZ_TestPanel::SetUpSliders() {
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
    // Set before the OnChange handlers are attached, so the starting values 0 and 10 do not reach
    // the ground colour or the clouds. Only a later change does.
    bar->SetPosition(i == 3 ? 10 : 0);
    ScrollBars[i] = bar;
  }
  // The first three are the ground test colour's red, green and blue; the fourth the clouds'
  // light-alpha level.
  const auto level = [](int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
  ScrollBars[0]->OnChange = [level](int32_t v) { MapNeighbours.TestRed = level(v); };
  ScrollBars[1]->OnChange = [level](int32_t v) { MapNeighbours.TestGreen = level(v); };
  ScrollBars[2]->OnChange = [level](int32_t v) { MapNeighbours.TestBlue = level(v); };
  ScrollBars[3]->OnChange = [level](int32_t v) {
    if (CloudManage) CloudManage->SetAlphaLevel(level(v));
  };
}

TSe_Editor* TDZ_TestPanel::AddEditor(int32_t left, int32_t top, const std::string& text) {
  auto* editor = Create<TSe_Editor>(*this);
  editor->SetPosition(left, top);
  editor->SetSize(50, 16);
  editor->InputColor = 0xFFFF;
  editor->SetText(text);
  return editor;
}

// The pokes at the running game: a chat line through the server, the slot-0 fighter's
// drawing scale, the picture cache's name index, the star book, the bag cells' marks and
// the making list.
void TDZ_TestPanel::SetUpGameButtons() {
  AddButton("Button1", "SendToSer", [] {
    if (!Se_InputBar) return;
    // The text is put in the input bar before the message is sent, and the same text then goes to
    // the local talk window under the player's own id. It is cleared last, so the test line does
    // not stay behind as pending input.
    Se_InputBar->PendingText = "12345\r(宇宙)小天使說: 54321"_b5;
    if (FConnect) FConnect->SedMessage(kPanelChatMajor, kPanelLocalChat, 0);
    if (TalkMsgForm && g_Player) {
      TalkMsgForm->AddTalkMsg(g_Player->Id, Se_InputBar->PendingText, kPanelLocalChat,
                              kPanelKindColour);
    }
    Se_InputBar->PendingText.clear();
  });
  const auto scaleFighter = [](int step) {
    // Slot 0 is the spare fighter, outside the slots Fighter() answers for.
    TFightHum* fighter = g_FightField ? g_FightField->Fighters[0].get() : nullptr;
    if (fighter == nullptr) return;
    // The sum is made as an int and limited to 0..10 before the cast. At 10 another step up stays
    // at 10, and at 0 a step down stays at 0 instead of becoming 255.
    fighter->ScaleX =
        static_cast<uint8_t>(std::clamp(fighter->ScaleX + step, 0, kPanelNaturalScale));
  };
  AddButton("Button31", "Scale+", [scaleFighter] { scaleFighter(1); });
  AddButton("Button32", "Scale-", [scaleFighter] { scaleFighter(-1); });
  AddButton("Button45", "Pics", [] {
    // A missing picture cache is reported like a failed check, with the error notice.
    const bool sound = CachePicDB != nullptr && CachePicDB->CheckNames();
    ShowSystemNotice(sound ? "無錯誤"_b5 : "有錯誤"_b5, kPanelCheckNoticeMs);
  });
  AddButton("Button46", "Book", [] { ToggleStarBook(false); });
  AddButton("Button47", "Book 4", [] { ToggleStarBook(true); });
  AddButton("Button52", "Unmark", [] {
    if (!Se_EquipForm2) return;
    // Bag slots count from 1. Only the Busy marks of the cells are cleared and nothing is sent, so
    // the server's view of the bag does not change.
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      if (TCY_EquipImage* cell = Se_EquipForm2->Cells[static_cast<size_t>(slot)])
        cell->Marks().Busy.fill(0);
    }
  });
  edMakeThing = AddEditor(kButtonsLeft + 4 * 60, kButtonsTop + 8 * 24, "38034");
  AddButton("btnMakeThing", "Make", [this] {
    // A field that is not a number ends the click.
    uint16_t product = 0;
    // The product must fit 16 bits: "38034" passes and "70000" ends the click. Since the text is
    // tested first, a bad number does not open the form.
    if (!NumberOf(edMakeThing->Text, product) || !RE_MakeThingForm) return;
    RE_MakeThingForm->Show();
    RE_MakeThingForm->ShowRecipeList({0, product});  // the list counts from 1
  });
  // No player control opens the organisation main window yet: the panel does.
  AddButton("btnArmy", "Army", [] { ShowArmyForm(); });
}

void TDZ_TestPanel::SetUpWarp() {
  AddButton("Panel4", "Warp", [this] { ShowWarpPanel(!WarpPanelShown()); });
  // The row under the buttons' grid, above the sliders.
  constexpr int32_t top = kButtonsTop + 7 * 24;
  SceneNumEditor = AddEditor(kButtonsLeft, top, "");
  MapXEditor = AddEditor(kButtonsLeft + 60, top, "");
  MapYEditor = AddEditor(kButtonsLeft + 120, top, "");
  // Moves a button out of the grid cell it was given. AddButton has still counted it, so buttons
  // added later keep the cell numbers that follow.
  auto place = [](TSe_Button* button, int32_t left) {
    button->SetPosition(left, top);
    return button;
  };
  // These five are shown and hidden together by ShowWarpPanel. The "Warp" button is left out of
  // the list, because it has to stay visible to open the row again.
  warpControls_ = {SceneNumEditor, MapXEditor, MapYEditor,
                   place(AddButton("btTwinkle", "Go", [this] { Twinkle(); }), kButtonsLeft + 180),
                   place(AddButton("btnTwinkleCancel", "Cancle", [this] { ShowWarpPanel(false); }),
                         kButtonsLeft + 240)};
  ShowWarpPanel(false);
}

void TDZ_TestPanel::ShowWarpPanel(bool shown) {
  for (TSe_GrBasic* control : warpControls_) control->SetVisible(shown);
}

void TDZ_TestPanel::Twinkle() {
  // Any team role, leader or member, sends 13/4 ahead of the warp request.
  if (g_Player && g_Player->TeamRole != 0 && FConnect) FConnect->SedMessage(kPanelTeamMajor, 4, 0);
  // Pairs each box with its notice and the AC_Twinkle field it fills, so one loop handles the
  // three. They are read in the order scene, X, Y, and the first empty box shows its notice and
  // ends the click.
  const struct {
    TSe_Editor* field;
    std::string_view missing;
    int32_t TAC_Twinkle::*target;
  } fields[] = {{SceneNumEditor, "請輸入場景編號"_b5, &TAC_Twinkle::SceneId},
                {MapXEditor, "請輸入X座標"_b5, &TAC_Twinkle::X},
                {MapYEditor, "請輸入Y座標"_b5, &TAC_Twinkle::Y}};
  for (const auto& f : fields) {
    if (f.field->Text.empty()) return ShowSystemNotice(std::string(f.missing), kPanelWarpNoticeMs);
    // A field that is not a number ends the click.
    int32_t value = 0;
    if (!NumberOf(f.field->Text, value)) return;
    if (AC_Twinkle) AC_Twinkle->*f.target = value;
  }
  // The request itself carries no numbers; the builder for major 7 takes them from AC_Twinkle,
  // which is why the loop must be finished first. Out of the game nothing is sent, but the row is
  // hidden all the same.
  if (FCtrl && FCtrl->InGame == 1 && FConnect) FConnect->SedMessage(kPanelWarpMajor, 0, 0);
  ShowWarpPanel(false);
}

// Stays hidden and is given no picture or buttons here. It serves as the holder of SceneId, X and
// Y between the click and the building of the message.
TAC_Twinkle::TAC_Twinkle() {
  Name = "AC_Twinkle";
  SetVisible(false);
}

void InstallDeveloperWarpMessages(TFConnect& connect) {
  // Registered for the whole major, so the sub number makes no difference. The body is three
  // 16-bit words in the order scene, X, Y; of a larger number only the low 16 bits go out.
  connect.RegisterMajorBuilder(kPanelWarpMajor, [](TMessageWriter& message, uint8_t, int32_t) {
    if (!AC_Twinkle) return false;
    message.Word(static_cast<uint16_t>(AC_Twinkle->SceneId))
        .Word(static_cast<uint16_t>(AC_Twinkle->X))
        .Word(static_cast<uint16_t>(AC_Twinkle->Y));
    return true;
  });
}

TDZ_TestPanel::~TDZ_TestPanel() {
  // Clears the pointer only if it still means this panel. ToggleTestPanel then makes a new one
  // instead of using a destroyed one.
  if (TabControl2 == this) TabControl2 = nullptr;
}

TSe_Button* TDZ_TestPanel::AddButton(const std::string& Name, const std::string& Caption,
                                     TNotifyEvent Click) {
  auto* button = Create<TSe_Button>(*this);
  // Fills rows of six from the left. With nextButton_ at 7 the column is 1 and the row 1, which
  // puts the button at 10 + 60 = 70 and 30 + 24 = 54. Putting a new call between others moves
  // every grid button after it.
  const int32_t column = nextButton_ % kColumns, row = nextButton_ / kColumns;
  ++nextButton_;
  button->SetPicture("btn_module_1", kButtonsLeft + 60 * column, kButtonsTop + 24 * row,
                     kTestPanelButtonWidth, kTestPanelButtonHeight, true, 0, 0, 30, 30);
  button->SetBorders(6, 6, 6, 6);
  button->Name = Name;
  button->SetTextColor(kCaptionColour);
  button->SetCaption(Caption);
  button->OnMouseUp = std::move(Click);
  // Kept for the lookup by name in Button; the list does not own the buttons.
  buttons_.push_back(button);
  return button;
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
    uint16_t look = 0;
    // Starts with "12" in the box, and the number is written straight into the local player. No
    // message is sent with it.
    if (!NumberOf(Edit1->Text, look) || !g_Player) return;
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
    // The number is copied into the handler, because the table is local to this function and gone
    // when the click comes.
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
    // Runs round 0 to 4: after 3 comes 4, then 0 again. The new value is what the log shows.
    TestCounter = TestCounter >= 4 ? 0 : TestCounter + 1;
    AppendLog(std::to_string(TestCounter));
  });
  AddButton("Button33", "Raw 50", [] {
    // Made from a list of characters, since the third byte is zero and a plain literal would end
    // there.
    std::string message = {'\x32', '\x01', '\x00', '\x02', '\x03', '\x02'};
    // 10000 goes low byte first, as 0x10 and then 0x27. With the two random bytes the message is
    // ten bytes long.
    message += static_cast<char>(10000 & 0xFF);
    message += static_cast<char>(10000 >> 8);
    platform::Clock& clock = platform::GetClock();
    message += static_cast<char>(clock.Random(256));
    message += static_cast<char>(clock.Random(256));
    Queue(message);
  });
  AddButton("Button53", "Raw 80", [] {
    // Queues six messages of two bytes: 80/3 three times, then 80/2 three times. They skip the
    // builders registered with FConnect.
    for (const char sub : {'\x03', '\x03', '\x03', '\x02', '\x02', '\x02'}) {
      Queue(std::string{'\x50', sub});
    }
  });
  AddButton("Button35", "11/250", [] {
    if (FConnect) FConnect->SedMessage(11, 250, 0);
  });
  AddButton("ReBtn_Protocol", "Again", [] {
    TTransport* transport = Transport();
    // Queues the captured bytes unchanged; with nothing captured the click does nothing.
    if (transport && !transport->ProtocolCapture.empty()) Queue(transport->ProtocolCapture);
  });
  AddButton("Button44", "X", [this] { Hide(); });
  AddButton("Button38", "Ware", [] {
    if (CY_WareMenu) CY_WareMenu->Toggle();
  });
  // The home's tools belong to a feature above the developer tools: found by their class.
  AddButton("Button43", "FurAdj", [] { ShowRegistered("TRE_FurAdjust"); });
  AddButton("Re_LightTest", "Retain", [] { ShowRegistered("TRe_RetainFurForm"); });
  AddButton("Button3", "Team", [this] {
    // Shows the listing and fills it; "Tree" only fills it again and leaves its visibility alone.
    TreeView1->Show();
    FillTeamTree();
  });
  AddButton("Button5", "Tree", [this] { FillTeamTree(); });
  AddButton("Button49", "Mail", [] {
    if (!GmNeighbours.AddTestMail) return;
    platform::Clock& clock = platform::GetClock();
    const auto kind = static_cast<uint8_t>(clock.Random(5));
    const int32_t sender = clock.Random(2) == 0 ? 11 : 12;
    // The mail's time lies a random whole number of days back. The added 0.001 of a day is about
    // 86 seconds, so with 0 days it falls slightly after the present moment.
    const double days = static_cast<double>(clock.Random(1000));
    GmNeighbours.AddTestMail(kind, sender, "這只是單純的測試信件之"_b5 + "10000",
                             clock.Now() - days + 0.001);
  });
}

void TDZ_TestPanel::FillTeamTree() {
  // Cleared before the player is tested, so without a player the listing is empty and not out of
  // date.
  TreeView1->Clear(false);
  if (!g_Player) return;
  const TPlayer& p = *g_Player;
  // A follower NPC: its name and whether it is out with its owner.
  const auto pets = [this](const TBasePlayer& owner, const std::string& indent) {
    // Empty slots and pets with id 0 are left out. A pet that is present gives its name and "-T",
    // any other its name and "-F".
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* pet = owner.Pet(slot);
      if (pet == nullptr || pet->Id == 0) continue;
      TreeView1->AddLine(indent + pet->Name + "-" + (pet->Present == 1 ? "T" : "F"));
    }
  };
  TreeView1->AddLine(std::to_string(p.Id));
  TreeView1->AddLine("  TeamStatus: " + std::to_string(p.TeamRole));
  TreeView1->AddLine("  LeaderID: " + std::to_string(p.TeamLeaderId));
  TreeView1->AddLine("  PartnerNum: " + std::to_string(p.TeamCount));
  // Members count from 1, and the limit keeps a larger TeamCount from reading past the array.
  for (int k = 1; k <= std::min<int>(p.TeamCount, kTeamMembers); ++k) {
    const TTeamMember& member = p.TeamMembers[static_cast<size_t>(k)];
    TreeView1->AddLine("  " + std::to_string(member.Id) + "-" + std::to_string(member.Index));
    // A member whose figure cannot be found keeps the id line but gets no pet lines.
    if (const TBasePlayer* figure = FindFigureById(member.Id)) pets(*figure, "    ");
  }
  int own = 0;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = p.Pet(slot);
    // Uses the same test as the pet lines, so the count agrees with the number of lines written
    // below it.
    if (pet != nullptr && pet->Id != 0) ++own;
  }
  TreeView1->AddLine("  NpcCount: " + std::to_string(own));
  pets(p, "    ");
}

// Searches by the internal name, such as "Button44", and not by the caption. The first match wins,
// and an unknown name gives null, which callers must test.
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
  // The picture is taken from the transport's flag on every pass. It therefore stays right when
  // the flag changes without a click on the box, and shows unticked without a transport.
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
    // The bar's place is relative to the panel, so the screen origin is added. With the bar at 10
    // and 255 wide, the number begins 10 + 255 + 8 = 273 right of the panel's edge.
    DrawText(*back, origin.X + bar.Left + bar.Width + 8, origin.Y + bar.Top,
             std::to_string(bar.Value), TTextStyle{});
  }
}

void ToggleTestPanel(int32_t characterId) {
  // Tested before anything is made: a refused account gets no panel, and without UIHandler there
  // would be nobody to own it.
  if (!AccountKindAllows(characterId, kTestPanelFeature) || !UIHandler) return;
  if (TabControl2 == nullptr) {
    auto panel = std::make_unique<TDZ_TestPanel>();
    // The plain pointer must be taken before the move, which leaves panel empty.
    TabControl2 = panel.get();
    UIHandler->AddForm(std::move(panel));
  }
  // The constructor leaves a new panel hidden, so the first toggle shows it.
  TabControl2->ToggleVisible();
  if (FCtrl) {
    // Both flags turn over with each permitted call. They are not set from the panel's visibility,
    // so hiding it with its "X" button leaves them as they are.
    Flip(FCtrl->HideEventAreas);
    Flip(FCtrl->DebugSwitch);
  }
}
