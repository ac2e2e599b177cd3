/*
 * Runs the player's side of a question round in which a wrong answer can cost a life. Decoded
 * server messages reach HandleMessage, which opens or closes the window, puts a question in the
 * shared talk box or shows its result. Draw then works each frame from the state those messages
 * left: the lives, the countdown start and the names. A result relies on the answers of the last
 * question and on the lives held before it, so messages must be handled in the order they arrive.
 */
#include "minigames/WaterMelon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "characters/DZ_HumanLayers.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/AllFormManager.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "minigames/SportManage.h"
#include "net/DZ_Connect.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TWaterMelonGame* WaterMelonGame = nullptr;

namespace {

// The window draws on the display's back surface, over the world already shown there.
TDrawTarget AreaSurface() {
  // With no back surface to draw on, callers get an empty target instead of a null pointer.
  Twb_MemSur* surface = DrawableBackSurface();
  return surface ? TDrawTarget(*surface) : TDrawTarget{};
}

// Clock values count in days, so a difference times 86400 gives seconds.
constexpr double kAreaSecondsPerDay = 86400.0;
constexpr double kAreaCountdownSeconds = 6.0;
constexpr uint32_t kAreaLeaveRepeatMs = 1000;
constexpr int32_t kAreaFigureObject = -2;
constexpr uint16_t kAreaYellow = 0xFFE0;
constexpr uint16_t kAreaWhite = 0xFFFF;
constexpr int32_t kAreaNoticeMs = 3000;
constexpr int32_t kAreaAnswerNoticeMs = 3000;
constexpr uint8_t kAreaLifeCode = 2;
constexpr uint8_t kAreaNumberStyle = 10;
// The player's pose after a result: hurt when a life went, cheering otherwise.
constexpr uint8_t kAreaHurtGroup = 26, kAreaHurtFrame = 27;
constexpr uint8_t kAreaCheerGroup = 54, kAreaCheerFrame = 58;

platform::TDateTime AreaNow() {
  return platform::GetClock().Now();
}

void AreaSystemLine(int32_t speaker, const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, 0, 255);
}

// Looks at the own player first, then at the players known to the world. An id found in neither
// gives an empty name, which DrawNames shows as a participant who has left.
std::string AreaNameOfId(int32_t id) {
  if (g_Player && id == g_Player->Id) return g_Player->Name;
  if (WHumManage)
    if (const TWorldPlayer* other = WHumManage->FindById(id)) return other->Name;
  return {};
}

void AreaSay(int32_t x, int32_t y, const std::string& text, uint16_t colour, int wrap) {
  TTextStyle style;
  style.Foreground = colour;
  style.WrapWidth = wrap;
  DrawText(AreaSurface(), x, y, text, style);
}

// Reads the kind byte, then just the fields that kind carries, in message order; kinds 1, 2 and 6
// have none. The counted lists also stop once the message runs short, so a count larger than the
// data cannot keep the loop going.
struct TAreaFields {
  TWaterMelonGame::TMessage M;
  void Read(TMessageView& m) {
    M.Kind = m.ReadByte();
    switch (M.Kind) {
      case 3:
        M.Question = m.ReadString();
        // Answers fill from index 1, matching the numbers shown to the player and the number a
        // result names.
        for (int i = 1; i <= TWaterMelonGame::kAnswers; ++i) M.Answers[i] = m.ReadString();
        break;
      case 4:
        M.Right = m.ReadByte();
        M.Lives = m.ReadByte();
        break;
      case 5: {
        const uint8_t count = m.ReadByte();
        for (int i = 0; i < count && !m.IsShort(); ++i) M.Ranks.emplace_back(m.ReadString());
        break;
      }
      case 7: {
        const uint8_t count = m.ReadByte();
        for (int i = 0; i < count && !m.IsShort(); ++i) M.Ids.push_back(m.ReadLong());
        break;
      }
      case 8:
        M.Notice = m.ReadByte();
        break;
      default:
        break;
    }
  }
};

}  // namespace

// The figure is made here because Open and DrawLives use it without a null check.
TWaterMelonGame::TWaterMelonGame() {
  Name = "TWaterMelonGame";
  SetVisible(false);
  LifeFigure = std::make_unique<THuman>(kAreaFigureObject);
}

TWaterMelonGame::~TWaterMelonGame() {
  // Clears the global only if it points at this window, so destroying another instance leaves it
  // alone.
  if (WaterMelonGame == this) WaterMelonGame = nullptr;
}

void TWaterMelonGame::Reset() {
  Question.clear();
  for (std::string& a : Answers) a.clear();
  CountdownStart = 0;
  // The countdown value at which the next tick sounds; StepCountdown moves it through 2, 1, 0.
  TickCounter = 2;
  Lives = kFullLives;
  if (HL_TalkMsgFormPlus_2 && HL_TalkMsgFormPlus_2->ChoiceList)
    HL_TalkMsgFormPlus_2->ChoiceList->Clear();
  for (std::string& n : Names) n.clear();
  NameCount = 0;
}

void TWaterMelonGame::Open() {
  if (g_Player) LifeFigure->CopyLookFromPlayer();
  LifeFigure->Frame = kAreaLifeCode;
  LifeFigure->FrameIndex = 0;
  LifeFigure->Present = 1;
  const uint8_t body = LifeFigure->BodyType;
  // The picture set depends on body type and head: body 2 with head 5 gives 5 + 3000 + 641 = 3646.
  // The look must be copied first. A body outside 1..4 gives -1, and DrawLives then leaves the
  // figure out.
  LifePicSet = body >= 1 && body <= 4 ? LifeFigure->HeadLook + (body + 1) * 1000 + 641 : -1;
  Reset();
  Show();
  if (AllFormManager) AllFormManager->HideAllForms();
  if (Se_HotKeyForm) Se_HotKeyForm->Hide();
  if (RE_FuncBtnForm) RE_FuncBtnForm->Hide();
  if (Se_MainStatus) Se_MainStatus->Hide();
  // These two come after the hiding calls, so the input bar and talk window end up visible during
  // the round.
  if (Se_InputBar) Se_InputBar->Show();
  if (TalkMsgForm) TalkMsgForm->Show();
  leaveSent_ = false;
}

void TWaterMelonGame::Close() {
  Reset();
  Hide();
  if (HL_TalkMsgFormPlus_2) HL_TalkMsgFormPlus_2->Hide();
  if (Se_MainStatus) Se_MainStatus->Show();
  if (Se_HotKeyForm) Se_HotKeyForm->Show();
  if (RE_FuncBtnForm) RE_FuncBtnForm->Show();
  leaveSent_ = false;
}

// Draw calls this on every frame spent outside the scene, so repeats are held to one per second.
// The flag lets the first request through whatever the stored tick holds, and Open and Close reset
// it.
void TWaterMelonGame::RequestLeave() {
  const uint32_t now = platform::GetClock().GetTickCount();
  if (leaveSent_ && now - leaveTick_ < kAreaLeaveRepeatMs) return;
  leaveSent_ = true;
  leaveTick_ = now;
  if (FConnect) FConnect->SedMessage(kMiniGameMajor, kAreaAnswerSub, 2);
}

std::string TWaterMelonGame::AnswerRow(const std::string& first, int firstNumber,
                                       const std::string& second) {
  std::string row = "(" + std::to_string(firstNumber) + ") " + first;
  // Pads the first answer so the second starts at a fixed column. A longer first answer is not
  // cut; the second then follows directly after it.
  if (row.size() < kColumnBytes) row.resize(kColumnBytes, ' ');
  return row + "(" + std::to_string(firstNumber + 1) + ") " + second;
}

int32_t TWaterMelonGame::LifeTop() {
  const bool icons =
      TimeEffectStatusForm && TimeEffectStatusForm->Visible && TimeEffectStatusForm->Count > 0;
  return icons ? kRaisedLifeY : kLifeY;
}

void TWaterMelonGame::ShowQuestion() {
  THL_TalkMsgFormPlus_2* box = HL_TalkMsgFormPlus_2;
  if (!box || !box->ChoiceList) {
    // Without a box the countdown still starts, so its ticks are heard.
    CountdownStart = AreaNow();
    return;
  }
  const std::string rows =
      AnswerRow(Answers[1], 1, Answers[2]) + "\r\n" + AnswerRow(Answers[3], 3, Answers[4]);
  std::string line = Question;
  if (line.size() < kQuestionBytes) line.resize(kQuestionBytes, ' ');
  box->ChoiceList->HoverHighlight = false;
  box->ChoiceList->ShowSelection = false;
  box->SetModal(false);
  box->LineWidth = kPromptWrapCells;
  // Both callbacks are empty: picking a row sends nothing to the server.
  box->ShowSelectList(
      line, rows, false, false, [](int32_t) {}, [] {});
  // Set again after the call, so both stay off whatever opening the list does to them.
  box->ChoiceList->HoverHighlight = false;
  box->ChoiceList->ShowSelection = false;
  CountdownStart = AreaNow();
}

void TWaterMelonGame::ShowResult(uint8_t right, uint8_t lives) {
  const char* sound = "Sound\\Wav0150.wav";
  uint8_t group = kAreaCheerGroup, frame = kAreaCheerFrame;
  // Compares with the lives held so far, so it must run before Lives is overwritten. Holding 3, a
  // message with 2 plays the hurt pose and its sound; 3 or more cheers, with a separate sound for
  // an unchanged count.
  if (lives < Lives) {
    sound = "Sound\\Wav1609.wav";
    group = kAreaHurtGroup;
    frame = kAreaHurtFrame;
  } else if (lives == Lives) {
    sound = "Sound\\Wav1610.wav";
  }
  PlaySoundFile(sound);
  if (g_Player) {
    g_Player->ActionCode = group;
    g_Player->Frame = frame;
    g_Player->ActionRunning = 1;
    // It stops where it stands.
    g_Player->TargetX = g_Player->PosX;
    g_Player->TargetY = g_Player->PosY;
    g_Player->Arrived = 1;
  }
  // Stored before the box check, so DrawLives shows the new count even when there is no box.
  Lives = lives;
  THL_TalkMsgFormPlus_2* box = HL_TalkMsgFormPlus_2;
  if (!box) return;
  if (box->ChoiceList) box->ChoiceList->Clear();
  box->ChoiceListShown = false;
  // A right answer outside 1..4 names no answer.
  const std::string answer = right >= 1 && right <= kAnswers ? Answers[right] : std::string();
  box->ShowMessage("正確答案為...("_b5 + std::to_string(right) + ")" + answer, kAreaAnswerNoticeMs,
                   false, false);
}

void TWaterMelonGame::HandleMessage(const TMessage& m) {
  switch (m.Kind) {
    case 1:
      AreaSystemLine(0, "可按滑鼠右鍵點選移動目標, 避免因人群遮蔽造成無法移動"_b5);
      Open();
      break;
    case 2:
      Close();
      break;
    case 3:
      if (HL_TalkMsgFormPlus_2 && HL_TalkMsgFormPlus_2->ChoiceList)
        HL_TalkMsgFormPlus_2->ChoiceList->Clear();
      Question = m.Question;
      Answers = m.Answers;
      ShowQuestion();
      break;
    case 4:
      ShowResult(m.Right, m.Lives);
      break;
    case 5: {
      const int32_t self = g_Player ? g_Player->Id : 0;
      AreaSystemLine(self, "活動[全民大風吹]名次排行如下:"_b5);
      for (size_t i = 0; i < m.Ranks.size(); ++i)
        AreaSystemLine(self, "第"_b5 + std::to_string(i + 1) + "名"_b5 + ": " + m.Ranks[i]);
      break;
    }
    case 6:
      AreaSystemLine(0, "您已被淘汰囉，若想要繼續參加，請再次報名！"_b5);
      break;
    case 7:
      for (std::string& n : Names) n.clear();
      // Takes at most kNames ids and shifts them by one, so the first id lands in Names[1]. Names
      // are looked up once, when the message arrives, not on each frame.
      NameCount = static_cast<int32_t>(std::min<size_t>(m.Ids.size(), kNames));
      for (int32_t i = 0; i < NameCount; ++i) Names[i + 1] = AreaNameOfId(m.Ids[i]);
      break;
    case 8:
      if (m.Notice == 1)
        SystemNotice("全民大風吹活動時間為:"_b5 + "\r" + "每週二晚間7:00至7:30"_b5, kAreaNoticeMs);
      if (m.Notice == 2) SystemNotice("請至分流一進行大風吹活動"_b5, kAreaNoticeMs);
      break;
    default:
      break;
  }
}

void TWaterMelonGame::DrawLives() {
  const int32_t y0 = LifeTop();
  const uint8_t body = LifeFigure->BodyType;
  // Only the figure depends on a usable picture set; the "x" and the number are drawn either way.
  if (body >= 1 && body <= 4 && LifePicSet >= 0) {
    LifeFigure->ScreenX = 730;
    LifeFigure->ScreenY = y0;
    const TDrawTarget target = AreaSurface();
    TRoleShowSink sink(target, TFigureDrawOptions{});
    sink.DrawLayer(BodySet(body, "f"), LifePicSet, *LifeFigure, 0, 0);
  }
  AreaSay(747, y0 + 16, "x", kAreaWhite, INT32_MAX);
  DrawNumberByName(AreaSurface(), 773, y0 + 12, Lives, "Num_White5_1", kAreaNumberStyle, true,
                   false);
}

void TWaterMelonGame::StepCountdown() {
  if (CountdownStart == 0) return;
  // Rounds up, so a started second counts as whole: 3.2 seconds in, 2.8 remain and n is 3. It
  // reaches 2 after four seconds and 0 after six.
  const int32_t n = static_cast<int32_t>(
      std::ceil(kAreaCountdownSeconds - (AreaNow() - CountdownStart) * kAreaSecondsPerDay));
  // Stops later frames, but this one carries on, so the last tick sounds and the box receives the
  // final value.
  if (n < 1) CountdownStart = 0;
  // Many frames share the same n; moving the counter on after the sound makes each value tick
  // once. After 0 it returns to 2, ready for the next question.
  if (n == TickCounter) {
    PlaySoundFile("sound\\wav0145.wav");
    TickCounter = TickCounter == 0 ? 2 : TickCounter - 1;
  }
  if (HL_TalkMsgFormPlus_2) HL_TalkMsgFormPlus_2->Countdown = n;
}

void TWaterMelonGame::DrawNames() {
  for (int32_t i = 1; i <= NameCount && i <= kNames; ++i) {
    const std::string& name = Names[i];
    // The empty check keeps a departed participant's row from matching a player whose own name is
    // empty.
    const bool own = g_Player && !name.empty() && name == g_Player->Name;
    // Rows are 18 pixels apart from 80 down, so the third name is at 116.
    AreaSay(16, 80 + 18 * (i - 1), name.empty() ? std::string("(參與者已離開)"_b5) : name,
            own ? kAreaYellow : kAreaWhite, 144);
  }
}

void TWaterMelonGame::Draw() {
  if (!Visible) return;
  // Outside the answer scene nothing is drawn and the countdown does not advance. The request does
  // not close the window; that happens when message kind 2 arrives.
  if (g_Player && g_Player->SceneId != kAreaAnswerScene) {
    RequestLeave();
    return;
  }
  TSe_FixedForm::Draw();
  DrawLives();
  StepCountdown();
  DrawNames();
}

void InstallWaterMelonWindow() {
  SetWindowMaker("TWaterMelonGame", WaterMelonGame);
}

void InstallWaterMelonMessages(TFConnect& connect) {
  connect.RegisterBuilder(kMiniGameMajor, kAreaAnswerSub,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            // Variant 2, the leave request sent by RequestLeave, is the only one
                            // built; others are refused.
                            if (variant != 2) return false;
                            m.Byte(2);
                            return true;
                          });
  connect.RegisterHandler(
      kMiniGameMajor, kAreaAnswerSub,
      Decoded<TAreaFields>([](const TMessageContext& context, const TAreaFields& f) {
        if (Need(context, WaterMelonGame, "watermelon game")) WaterMelonGame->HandleMessage(f.M);
      }));
}
