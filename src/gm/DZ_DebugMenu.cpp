/*
 * Builds the developer windows out of captioned buttons whose clicks open other windows, change
 * the mouse mode or send requests to the server. In the debug menu a table gives a button its
 * place and feature code, a lookup by caption gives its action, and Guarded joins the two, so
 * rights are asked at the click. A request with a body takes two steps: the handler leaves the
 * body in a field of DZ_DebugMenu and sends the head, then the builder registered at the end reads
 * that field and answers false when it is empty or zero. The field must therefore be filled before
 * Send is called.
 */
#include "gm/DZ_DebugMenu.h"

#include <algorithm>
#include <charconv>

#include "characters/CH_RidePet.h"
#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "gm/CY_FightTestMenus.h"
#include "gm/DZ_TestPanel.h"
#include "hud/AllFormManager.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingMenu.h"
#include "items/Se_EquipForm2.h"
#include "items/jo_MixItem.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/CH_StarSystem.h"
#include "quests/MissionForm.h"
#include "quests/MovieStage.h"
#include "quests/jo_OnLineTip.h"
#include "quests/jo_TaskView.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "sound/JK_sound_vol.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/BK_Menu.h"
#include "trade/MoneyAccount.h"
#include "ui/se_Editor.h"
#include "world/NJ_TrafficData.h"
#include "world/WS_Compute.h"

TDZ_DebugMenu* DZ_DebugMenu = nullptr;
TDZ_TestForm1* DZ_TestForm1 = nullptr;
TWS_TestForm1* WS_TestForm1 = nullptr;
TMZ_TestForm1* MZ_TestForm1 = nullptr;
TRe_MiniGameDebugForm* Re_MiniGameDebugForm = nullptr;

namespace {

constexpr int32_t kButtonWidth = 56;
constexpr int32_t kButtonHeight = 20;
// The first number of a request pair; the sub number given to Send is the second. With sub 1 the
// bag major makes 23/1.
constexpr uint8_t kAttributeMajor = 8;
constexpr uint8_t kDisconnectMajor = 67;
constexpr uint8_t kBagMajor = 23;
constexpr uint8_t kTeamMajor = 13;
constexpr uint8_t kTitleMajor = 10;
// Treasure chests are the NPCs 20000..20999.
constexpr int32_t kChestKind = 20;
constexpr uint8_t kAttrHpFill = 25;
constexpr uint8_t kAttrSpFill = 26;
constexpr uint8_t kAttrExpGain = 36;
constexpr uint8_t kTeamMember = 2;
// A friends list this long takes nobody more.
constexpr int kFriendLimit = 50;
constexpr uint8_t kDeveloperKind = 2;
// Cut-scene modes in which no other may start.
constexpr uint8_t kMovieModes[] = {1, 3, 4};

// The caption is also the key to the action, so its bytes must match a branch in the constructor
// exactly; a caption without a branch gets an action that does nothing. Code is asked as a right
// before the action runs, and -1 skips the question.
const TDebugButton kButtons[] = {
    {"小工具"_b5, 150, 460, 105},
    {"清背包"_b5, 10, 460, 105},
    {"MZ", 80, 430, 51},
    {"關寶箱"_b5, 10, 30, 105},
    {"Mp3", 80, 30, -1},
    {"音量"_b5, 150, 30, -1},
    {"播放"_b5, 10, 60, 105},
    {"得物品"_b5, 80, 60, 70},
    {"加入隊"_b5, 150, 60, 105},
    {"離隊"_b5, 10, 90, 105},
    {"Pk", 80, 90, 105},
    {"標記"_b5, 150, 90, 105},
    {"觀戰"_b5, 10, 120, 105},
    {"參戰"_b5, 80, 120, 105},
    {"增FNpc"_b5, 150, 120, 105},
    {"Pose", 10, 150, 105},
    {"Action", 80, 150, -1},
    {"得技能"_b5, 150, 150, -1},
    {"物品"_b5, 10, 180, 105},
    {"ICQ", 80, 180, -1},
    {"加入友"_b5, 150, 180, 105},
    {"裝備"_b5, 10, 210, 105},
    {"Skin", 80, 210, -1},
    {"戰音"_b5, 150, 210, 105},
    {"強斷線"_b5, 10, 240, 105},
    {"錢莊物"_b5, 80, 240, 105},
    {"錢莊金"_b5, 150, 240, 105},
    {"金錢"_b5, 10, 270, 73},
    {"任務"_b5, 80, 270, 105},
    {"得任務"_b5, 150, 270, 105},
    {"GM", 10, 300, 105},
    {"交易"_b5, 80, 300, 105},
    {"易將"_b5, 150, 300, 105},
    {"合成"_b5, 80, 330, -1},
    {"挖礦"_b5, 10, 330, 105},
    {"刪除"_b5, 150, 330, 105},
    {"加血"_b5, 10, 355, 72},
    {"線上說明"_b5, 80, 355, 105},
    {"使用合約"_b5, 150, 355, 105},
    {"得經驗值"_b5, 150, 380, 71},
    {"星座開"_b5, 150, 400, -1},
    {"登出"_b5, 10, 400, 105},
    {"離開"_b5, 80, 400, 105},
    {"關閉"_b5, 82, 460, -1},
    {"機車"_b5, 150, 430, -1},
    {"飛毯"_b5, 100, 380, -1},
    {"汽車"_b5, 50, 380, -1},
    {"測混p"_b5, 0, 380, -1},
    // Under the leave button, hidden until something shows it.
    {"解散"_b5, 10, 90, 105},
};

// One click in TMZ_TestForm1 sends a separate request for each id here, in this order, so 24 ids
// make 24 messages. TestGrantItems gives other code the same array.
const uint16_t kGrantItems[] = {12506, 14124, 21225, 22224, 23156, 24169, 11120, 14125,
                                21226, 22225, 23157, 24170, 12507, 14126, 21227, 22226,
                                23158, 24171, 10074, 14127, 21228, 22227, 23159, 24172};

// Read anew on each click, so the rights follow whoever is playing then. Without a player the id
// is 0.
int32_t OwnId() {
  return g_Player ? g_Player->Id : 0;
}

// Sends only the head. A body, where there is one, comes from the builder registered for the same
// pair, and without a connection the request is dropped.
void Send(uint8_t major, uint8_t sub) {
  if (FConnect) FConnect->SedMessage(major, sub, 0);
}

// The handlers name the global window pointers instead of capturing them, so a window made after
// the menu is still found. One that is not made yet is null and the click does nothing.
void Toggle(TSe_Form* window) {
  if (!window) return;
  if (window->Visible) {
    window->Hide();
  } else {
    window->Show();
  }
}

// A number of the debug text, or false when it is none.
bool NumberOfText(const std::string& text, int64_t& value) {
  // The number must fill the whole text: "12" and "-5" pass, while "", " 12", "+12" and "12a" do
  // not, nor does a number too large for the type. After "12a" value already holds 12, so callers
  // must look at the result first.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void SetupMouse(uint8_t kind) {
  if (Form1) Form1->SetupMouse(kind);
}

// True for role 2 alone. Players without a team and those with another role pass the checks built
// on this.
bool TeamMember() {
  return g_Player && g_Player->TeamRole == kTeamMember;
}

void Notice(const std::string& text, int32_t ms) {
  ShowSystemNotice(text, ms);
}

// Gives the developer windows one look and leaves them hidden, so making them puts nothing on the
// screen until some handler shows them.
void SetUpDeveloperWindow(TSe_Form& window, const char* name, int32_t left, int32_t top,
                          int32_t width, int32_t height) {
  window.Name = name;
  window.SetPicture("form_module_1", left, top, width, height, true, 0, 0, 218, 218);
  window.SetBorders(75, 90, 53, 80);
  window.SetVisible(false);
}

}  // namespace

std::span<const uint16_t> TestGrantItems() {
  return kGrantItems;
}

// A negative code is tested before the cast, so -1 never turns into feature 255. The action runs
// inside this call, on the click, and not when the button is made.
void TDZ_DebugMenu::Guarded(int16_t code, const std::function<void()>& action) const {
  if (code >= 0 && !AccountKindAllows(OwnId(), static_cast<uint8_t>(code))) return;
  action();
}

// The body is the target, the number of pairs, then a code byte and a long for each pair. Filling
// a player with 500 HP and 200 SP gives 0, 2, 25, 500, 26, 200. The text has to be stored before
// Send, because the 8/2 builder takes it from AttributeText; the next call replaces it.
void TDZ_DebugMenu::SendAttributes(uint8_t target,
                                   std::initializer_list<std::pair<uint8_t, int32_t>> values) {
  TMessageWriter text;
  text.Byte(target).Byte(static_cast<uint8_t>(values.size()));
  for (const auto& [code, value] : values) text.Byte(code).Long(value);
  AttributeText = text.Take();
  Send(kAttributeMajor, 2);
}

TDZ_DebugMenu::TDZ_DebugMenu() {
  const int32_t height = 510;
  const int32_t displayHeight = 600;
  // The top comes to 600 - 570 = 30, so with a height of 510 the window ends at 540.
  SetUpDeveloperWindow(*this, "DZ_DebugMenu", 0, displayHeight - 570, 220, height);
  DebugText = Create<TSe_Editor>(*this);
  DebugText->SetPicture("editorBG", 10, 430, 84, 25, false, 0, 0, 0, 0);
  DebugText->SetText("001");
  // Enter does not pass through Guarded; PlayCutScene asks for right 105 itself, the same one the
  // play button carries in the table.
  DebugText->OnEnter = [this](uint16_t&, TShiftState) { PlayCutScene(); };

  // Runs once for each table row while the menu is built and returns the handler to keep. The
  // comparisons are on Big5 bytes, so they cost nothing at the click.
  const auto action = [this](std::string_view caption) -> TNotifyEvent {
    const std::string c(caption);
    if (c == "小工具"_b5)
      return [] {
        if (WS_TestForm1) WS_TestForm1->Show();
      };
    if (c == "清背包"_b5) return [] { Send(kBagMajor, 1); };
    if (c == "MZ") return [] { Toggle(MZ_TestForm1); };
    if (c == "Mp3") return [] { Toggle(Se_Mp3PlayerForm); };
    if (c == "音量"_b5) {
      return [] {
        PlaySoundFile("sound\\wav0151.wav");
        Toggle(JK_sound_vol_Form);
      };
    }
    if (c == "播放"_b5) return [this] { PlayCutScene(); };
    if (c == "得物品"_b5)
      return [] {
        if (CY_DebugGetItem) CY_DebugGetItem->Show();
      };
    if (c == "加入隊"_b5) {
      return [] {
        if (TeamMember()) return Notice("請先離隊,才能加入其他人的隊伍"_b5, 1000);
        SetupMouse(TForm1::kJoinTeamMouseMode);
        PlaySoundFile("sound\\wav0151.wav");
      };
    }
    if (c == "離隊"_b5)
      return [] {
        // Sends 13/4 only for role 2. The disband button sends the same pair without asking the
        // role.
        if (TeamMember()) Send(kTeamMajor, 4);
      };
    if (c == "Pk") {
      return [] {
        if (TeamMember()) return Notice("隊員不可以pk,只有隊長才可以PK"_b5, 2000);
        SetupMouse(1);
      };
    }
    if (c == "觀戰"_b5) {
      return [] {
        if (TeamMember()) return Notice("隊員不可以觀戰"_b5, 1000);
        SetupMouse(3);
      };
    }
    if (c == "參戰"_b5) {
      return [] {
        if (TeamMember()) return Notice("隊員不可以參戰"_b5, 1000);
        SetupMouse(4);
      };
    }
    if (c == "Pose") return [] { Toggle(CY_PoseListMenu); };
    if (c == "Action") return [] { Toggle(CY_ActionListMenu); };
    if (c == "物品"_b5) return [] { Toggle(CY_ThingMenu); };
    if (c == "戰音"_b5) return [] { Toggle(CY_SoundListMenu); };
    if (c == "強斷線"_b5) {
      return [this] {
        int64_t n = 0;
        // The body is a single byte, so only 1 to 255 may pass. "300" is refused here; without the
        // test the cast would send it as 44.
        if (!NumberOfText(DebugText->Text, n) || n < 1 || n > 255) return;
        OneByteText.assign(1, static_cast<char>(n));
        Send(kDisconnectMajor, 1);
      };
    }
    if (c == "任務"_b5) return [] { Toggle(jo_TaskView); };
    if (c == "得任務"_b5) return [] { Toggle(jo_GetTask); };
    if (c == "關寶箱"_b5) return [this] { CloseChests(); };
    if (c == "標記"_b5) return [] { Toggle(MissionForm); };
    if (c == "金錢"_b5) return [] { Toggle(GoldForm); };
    if (c == "錢莊金"_b5)
      return [] {
        if (MoneyAccountForm) MoneyAccountForm->ToggleVisible();
      };
    if (c == "裝備"_b5)
      return [] {
        if (Se_EquipForm2) Se_EquipForm2->Show();
      };
    if (c == "挖礦"_b5)
      return [] {
        // Turns over all eight bits: 0 becomes 255 and 255 becomes 0, and a value of 3 becomes
        // 252. A second click restores the old value if nothing changed it in between.
        if (g_Player)
          g_Player->AutoFightCharges = static_cast<uint8_t>(~g_Player->AutoFightCharges);
      };
    if (c == "刪除"_b5) return [] { Send(kTitleMajor, 1); };
    if (c == "線上說明"_b5)
      return [] {
        if (jo_OnLineTip) jo_OnLineTip->ToggleVisible();
      };
    if (c == "登出"_b5) return [] { ResetSession(); };
    if (c == "交易"_b5) return [] { SetupMouse(9); };
    if (c == "易將"_b5) return [] { SetupMouse(10); };
    if (c == "合成"_b5) return [] { Toggle(jo_MixItem); };
    if (c == "加血"_b5) {
      return [this] {
        if (!g_Player) return;
        // Target 0 is the player and targets from 1 are the pet slots. Each pet gets its own 8/2
        // with its own maxima; empty slots and pets with id 0 are passed over.
        SendAttributes(0, {{kAttrHpFill, g_Player->MaxHP}, {kAttrSpFill, g_Player->MaxSP}});
        for (int slot = 1; slot <= kPetSlots; ++slot) {
          const TFollowNpc* pet = g_Player->Pet(slot);
          if (!pet || pet->Id == 0) continue;
          SendAttributes(static_cast<uint8_t>(slot),
                         {{kAttrHpFill, pet->MaxHP}, {kAttrSpFill, pet->MaxSP}});
        }
      };
    }
    if (c == "使用合約"_b5) return [] { ToggleAgreeWindow(OwnId()); };
    if (c == "得經驗值"_b5) {
      return [this] {
        if (!g_Player || !g_Calculator) return;
        // Asks for just the experience missing up to the next level's total. If that total is 1000
        // and the player has 940, the message carries 60. The rebirth flag goes into the
        // calculation of the total.
        const int64_t total = g_Calculator->TotalExp(static_cast<uint8_t>(g_Player->Level + 1),
                                                     g_Player->Rebirth != 0);
        SendAttributes(0, {{kAttrExpGain, static_cast<int32_t>(total - g_Player->Exp)}});
      };
    }
    if (c == "離開"_b5) {
      return [this] {
        Hide();
        if (Form1) Form1->Close();
      };
    }
    if (c == "關閉"_b5) return [this] { Hide(); };
    if (c == "測混p"_b5) return [] { Send(24, 4); };
    if (c == "星座開"_b5) {
      return [] {
        if (StarSystem) StarSystem->AllStarsShown = !StarSystem->AllStarsShown;
      };
    }
    if (c == "加入友"_b5) {
      return [] {
        if (Ask(HudNeighbours.FriendCount, 0) < kFriendLimit)
          SetupMouse(TForm1::kAddFriendMouseMode);
      };
    }
    if (c == "解散"_b5) {
      return [this] {
        // After the request the team is cleared locally through the hook, and the leave button
        // takes back the place it shares with this one at 10, 90.
        Send(kTeamMajor, 4);
        Call(CommandMenuNeighbours.ClearTeam);
        if (TSe_Button* leave = Button("離隊"_b5)) leave->Show();
        if (TSe_Button* disband = Button("解散"_b5)) disband->Hide();
      };
    }
    // "ICQ", "Skin", "錢莊物", "GM" and the three vehicle buttons do nothing.
    return [] {};
  };
  for (const TDebugButton& b : kButtons) {
    const int16_t code = b.Code;
    const TNotifyEvent act = action(b.Caption);
    // The closure holds copies of the code and the action, because act ends with this pass of the
    // loop.
    AddButton(std::string(b.Caption), b.X, b.Y, kButtonWidth, kButtonHeight,
              [this, code, act] { Guarded(code, act); });
  }
  // The disband button lies under the leave button and waits hidden.
  if (TSe_Button* disband = Button("解散"_b5)) disband->SetVisible(false);
  AddCloseButton(25, 5);
}

void TDZ_DebugMenu::CloseChests() {
  // Map NPCs count from 1, and the smaller of the two limits keeps the index within the table even
  // if Count is larger.
  const int count = std::min<int>(g_MapNpcs.Count, kMapNpcs);
  for (int index = 1; index <= count; ++index) {
    const TMapNpc* npc = MapNpc(index);
    // Whole division picks the chests: 20057 / 1000 is 20, while 21000 / 1000 is 21 and is passed
    // over. Only those marked open get a request.
    if (npc == nullptr || npc->Id / 1000 != kChestKind || npc->ChestOpen != 1) continue;
    // The builder reads ChestIndex, so it is set before each Send. The loop relies on the message
    // being built within that call, since the next chest overwrites the index.
    ChestIndex = static_cast<uint16_t>(index);
    Send(kMapNpcMajor, 1);
  }
  // With 0 here the builder answers false to any 22/1 asked for outside this loop.
  ChestIndex = 0;
}

// Reached from the play button, the edit box's Enter and the developer key. A running film is
// tested first, then the right, then the file; the mode becomes 3 and the menu hides only after
// the film was accepted, so a refused name leaves both as they were.
void TDZ_DebugMenu::PlayCutScene() {
  const uint8_t mode = FCtrl ? FCtrl->MovieMode : 0;
  for (uint8_t busy : kMovieModes) {
    if (mode == busy) return;
  }
  if (!AccountKindAllows(OwnId(), 105)) return;
  // The text names a file in the cut-scene folder and nothing else.
  if (!PlayFilmNamed(DebugText->Text)) return;
  if (FCtrl) FCtrl->MovieMode = 3;
  Hide();
}

TDZ_TestForm1::TDZ_TestForm1() {
  Name = "DZ_TestForm1";
  SetPicture("", 730, 10, 60, 150, false, 0, 0, 0, 0);
  SetVisible(false);
  // ToggleTestPanel asks for the same feature 50 again, because it can be called from elsewhere
  // too.
  AddButton("測試"_b5, 0, 0, kButtonWidth, kButtonHeight, [] {
    if (AccountKindAllows(OwnId(), 50)) ToggleTestPanel(OwnId());
  });
  AddButton("除錯"_b5, 0, 40, kButtonWidth, kButtonHeight, [] {
    if (AccountKindAllows(OwnId(), 51)) Toggle(DZ_DebugMenu);
  });
  AddButton("看圖"_b5, 0, 80, kButtonWidth, kButtonHeight, [] {
    if (CY_SkillListMenu) CY_SkillListMenu->FireSkill(0);
  });
  // Reads the traffic settings and the ride pet data from their files again while the client runs.
  AddButton("重讀交"_b5, 0, 120, kButtonWidth, kButtonHeight, [] {
    LoadTrafficSetting();
    if (g_RidePet) g_RidePet->LoadFromFile();
  });
}

TWS_TestForm1::TWS_TestForm1() {
  SetUpDeveloperWindow(*this, "WS_TestForm1", 230, 30, 220, 220);
  const auto allowed = [] { return AccountKindAllows(OwnId(), 51); };
  AddButton("計算機"_b5, 20, 40, kButtonWidth, kButtonHeight, [allowed] {
    if (allowed() && WS_Compute) WS_Compute->Show();
  });
  // The gadget windows belong to features above the developer tools: found by their class.
  const auto shows = [allowed](std::string_view className) {
    return [allowed, className] {
      if (!allowed()) return;
      if (TSe_GrBasic* window = RegisteredWindow(className)) window->Show();
    };
  };
  AddButton("傳送器"_b5, 85, 40, kButtonWidth, kButtonHeight, shows("TWS_TransmiForm"));
  AddButton("FNpcMK", 20, 80, kButtonWidth, kButtonHeight, shows("TFNPC_MakeForm"));
  AddButton("GPS", 20, 120, kButtonWidth, kButtonHeight, shows("TGPSForm"));
  AddButton("地球儀"_b5, 85, 80, kButtonWidth, kButtonHeight, shows("TGlobaForm"));
  AddButton("拉吧2"_b5, 85, 120, kButtonWidth, kButtonHeight, [] { Send(57, 6); });
  AddButton("封包"_b5, 85, 160, kButtonWidth, kButtonHeight, [] {});
  AddCloseButton(50, 25);
}

TMZ_TestForm1::TMZ_TestForm1() {
  SetUpDeveloperWindow(*this, "MZ_TestForm1", 230, 30, 350, 220);
  AddButton("計算機"_b5, 20, 40, kButtonWidth, kButtonHeight, [] {
    if (!FConnect) return;
    // Each message is written whole, head included, and sent as it is, so 23/4 needs no builder
    // here. The loop does not wait for an answer between items.
    for (uint16_t item : kGrantItems) {
      TMessageWriter message;
      message.Byte(kBagMajor).Byte(4).Word(item).Word(1).Byte(1);
      FConnect->SedWholeMessage(message.bytes());
    }
  });
  AddCloseButton(50, 25);
}

TRe_MiniGameDebugForm::TRe_MiniGameDebugForm() {
  SetUpDeveloperWindow(*this, "Re_MiniGameDebugForm", 800 - 223, 100, 223, 150);
  // 223 / 2 - 28 is 83, which centres the 56 wide button in the box. Its click does nothing.
  AddButton("確定"_b5, 223 / 2 - 28, 150 - 40, kButtonWidth, kButtonHeight, [] {});
}

void InstallDebugWindows() {
  SetWindowMaker("TWS_TestForm1", WS_TestForm1);
  SetWindowMaker("TMZ_TestForm1", MZ_TestForm1);
  SetWindowMaker("TDZ_TestForm1", DZ_TestForm1);
  SetWindowMaker("TDZ_DebugMenu", DZ_DebugMenu);
  SetWindowMaker("TRe_MiniGameDebugForm", Re_MiniGameDebugForm);
  // Not a window to look at: it carries the warp's scene and coordinates, and without it the
  // builder for major 7 answers false.
  SetWindowMaker("TAC_Twinkle", AC_Twinkle);
  // Nothing else opens the developer test window: a developer's role gets it on entering.
  FlowSteps.EnterGame.Add(TEnterGameStep::kFlags, [] {
    if (DZ_TestForm1 && AccountKindOfId(OwnId()) == kDeveloperKind) DZ_TestForm1->Show();
  });
}

void InstallDebugMessages(TFConnect& connect) {
  // The builders look at DZ_DebugMenu when a message is built, so they may be registered before
  // the menu exists. False means that nothing is waiting to be sent.
  connect.RegisterBuilder(kAttributeMajor, 2, [](TMessageWriter& message, uint8_t, int32_t) {
    if (!DZ_DebugMenu || DZ_DebugMenu->AttributeText.empty()) return false;
    message.Bytes(DZ_DebugMenu->AttributeText);
    return true;
  });
  connect.RegisterBuilder(kDisconnectMajor, 1, [](TMessageWriter& message, uint8_t, int32_t) {
    if (!DZ_DebugMenu || DZ_DebugMenu->OneByteText.empty()) return false;
    message.Bytes(DZ_DebugMenu->OneByteText);
    return true;
  });
  // 23/1 has no body; the builder adds nothing and answers true.
  connect.RegisterBuilder(kBagMajor, 1, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  InstallDeveloperWarpMessages(connect);
  connect.RegisterBuilder(kMapNpcMajor, 1, [](TMessageWriter& message, uint8_t, int32_t) {
    if (!DZ_DebugMenu || DZ_DebugMenu->ChestIndex == 0) return false;
    message.Word(DZ_DebugMenu->ChestIndex).Byte(0);
    return true;
  });
}

void SetUpDebugKeys(TForm1& form) {
  form.InputHooks.DeveloperCutScene = [] {
    // The menu must have been made but need not be visible. PlayCutScene does the remaining
    // checks.
    if (DZ_DebugMenu && FCtrl && FCtrl->InGame != 0) DZ_DebugMenu->PlayCutScene();
  };
}
