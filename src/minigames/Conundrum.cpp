/*
 * Runs the quiz window from server messages. Each incoming message is decoded into one record and
 * handed to HandleMessage, which changes the window's state; Draw then reads that state every
 * frame and also moves the countdown, blinking and result display on, so these stand still while
 * the window isn't drawn. Question texts live in two sets, the current one and the answered one,
 * and drawing falls back to the second when the first is empty. Clicks go out as short requests
 * whose contents the registered builder reads from the window itself.
 */
#include "minigames/Conundrum.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumanLayers.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/AllFormManager.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/LookPreviews.h"
#include "minigames/ArcadeParts.h"
#include "minigames/SportManage.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TConundrumGame* ConundrumGame = nullptr;

namespace {

// The window draws on the display's back surface, over the world already shown there.
TDrawTarget QuizSurface() {
  // Without a surface an empty target is returned, so callers needn't test for one themselves.
  Twb_MemSur* surface = DrawableBackSurface();
  return surface ? TDrawTarget(*surface) : TDrawTarget{};
}

// Clock stamps count in days, so a difference is multiplied by this to get seconds and a step in
// seconds is divided by it.
constexpr double kQuizSecondsPerDay = 86400.0;
constexpr double kQuizAnswerSeconds = 6.0;
constexpr double kQuizResultSeconds = 3.0;
constexpr double kQuizDotSeconds = 0.5;
constexpr double kQuizMarkBlinkSeconds = 0.1;
constexpr uint32_t kQuizLeaveRepeatMs = 1000;
constexpr int32_t kQuizFigureObject = -2;
constexpr uint16_t kQuizYellow = 0xFFE0;
constexpr uint16_t kQuizWhite = 0xFFFF;
constexpr int32_t kQuizNoticeMs = 3000;
constexpr int32_t kQuizLateNoticeMs = 2200;
constexpr uint8_t kQuizPlayerStands = 11;
constexpr uint8_t kQuizPlayerSad = 30;
constexpr uint8_t kQuizPortraitCode = 2;
constexpr uint8_t kQuizPlain = 0, kQuizEyesShut = 1, kQuizGlad = 3, kQuizSad = 4;
constexpr const char* kQuizBackgroundFolder = "Menu\\Skins\\White\\";
constexpr const char* kQuizBackgroundName = "Form_Conundrum_1";

platform::TDateTime QuizNow() {
  return platform::GetClock().Now();
}

double QuizSecondsSince(platform::TDateTime stamp) {
  return (QuizNow() - stamp) * kQuizSecondsPerDay;
}

// Gives -1 when there is no picture cache, the same range of values QuizDrawAt skips.
int QuizPic(std::string_view name) {
  return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
}

void QuizDrawAt(int pic, int32_t x, int32_t y) {
  if (pic >= 0 && CachePicDB) CachePicDB->DrawPicToBuf(pic, x, y, QuizSurface());
}

void QuizSay(const TDrawTarget& target, int32_t x, int32_t y, const std::string& text,
             TTextSize size, uint16_t colour, int wrap, int lineHeight) {
  TTextStyle style;
  style.Size = size;
  style.Foreground = colour;
  style.WrapWidth = wrap;
  style.LineHeight = lineHeight;
  DrawText(target, x, y, text, style);
}

void QuizSystemLine(int32_t speaker, const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, 0, 255);
}

// The small life figures: the look number plus the body kind's thousand.
int32_t QuizLifeSetOf(const THuman& figure) {
  const uint8_t body = figure.BodyType;
  // Zero stands for "no life figure"; QuizDrawLifeFigure draws nothing for it. With body 1 and
  // head look 3 the sum below is 3 + 2000 + 641 = 2644.
  if (body < 1 || body > 4) return 0;
  return figure.HeadLook + (body + 1) * 1000 + 641;
}

// Writes the position into the figure before drawing, so a single figure can be drawn several
// times in a row at different places.
void QuizDrawLifeFigure(THuman& figure, int32_t lifeSet, int32_t x, int32_t y) {
  const uint8_t body = figure.BodyType;
  if (body < 1 || body > 4 || lifeSet == 0) return;
  figure.ScreenX = x;
  figure.ScreenY = y;
  const TDrawTarget target = QuizSurface();
  TRoleShowSink sink(target, TFigureDrawOptions{});
  sink.DrawLayer(BodySet(body, "f"), lifeSet, figure, 0, 0);
}

// The names of a list of ids: the player's own name, a listed world player's, or empty.
std::string QuizNameOfId(int32_t id) {
  // The player is tested first, so the own name is found even without a world list. An empty
  // result means the id is not known here, which DrawNames shows as a participant who has left.
  if (g_Player && id == g_Player->Id) return g_Player->Name;
  if (WHumManage)
    if (const TWorldPlayer* other = WHumManage->FindById(id)) return other->Name;
  return {};
}

// The first byte selects which fields follow. Kinds that carry nothing more, such as 3, 4 and 9,
// fall to the default and leave the rest of the record as constructed.
struct TQuizFields {
  TConundrumGame::TMessage M;
  void Read(TMessageView& m) {
    M.Kind = m.ReadByte();
    switch (M.Kind) {
      case 1:
        M.Number = m.ReadWord();
        M.Text = m.ReadString();
        // Answers are counted from 1 here and throughout the window, which leaves 0 free to mean
        // "none" in Chosen, Hovered and Right.
        for (int i = 1; i <= TConundrumGame::kAnswers; ++i) M.Answers[i] = m.ReadString();
        break;
      case 2: {
        const uint8_t count = m.ReadByte();
        // The count comes from the message, so the loop also stops once the view reports that the
        // data ran short.
        for (int i = 0; i < count && !m.IsShort(); ++i) M.Ids.push_back(m.ReadLong());
        break;
      }
      case 5:
        M.Right = m.ReadByte();
        M.Lives = m.ReadByte();
        M.Result = m.ReadByte();
        break;
      case 7:
        M.Text = m.ReadString();
        break;
      case 8:
        M.Notice = m.ReadByte();
        break;
      case 10: {
        const uint8_t count = m.ReadByte();
        for (int i = 0; i < count && !m.IsShort(); ++i) M.Ranks.emplace_back(m.ReadString());
        break;
      }
      default:
        break;
    }
  }
};

}  // namespace

TConundrumGame::TConundrumGame() {
  Name = "TConundrumGame";
  SetVisible(false);
  Collapsible = false;
  // One row of the button's three-row picture.
  int32_t width = 0, height = 0;
  if (CachePicDB) {
    const int pic = CachePicDB->GetPicIndex("MiniGame_Exit_Btn");
    width = CachePicDB->GetPicWidth(pic);
    height = CachePicDB->GetPicHeight(pic) / 3;
  }
  ExitButton = MakePictureButton(*this, "MiniGame_Exit_Btn", 730, 20, width, height,
                                 [this] { RequestLeave(); });
  PlayerFigure = std::make_unique<THuman>(kQuizFigureObject);
  Portrait = std::make_unique<THuman>(kQuizFigureObject);
  LifeFigure = std::make_unique<THuman>(kQuizFigureObject);
  LoadPictures();
  Reset();
}

TConundrumGame::~TConundrumGame() {
  // Clears the global only if it still points at this window, so destroying another instance
  // doesn't drop the current one.
  if (ConundrumGame == this) ConundrumGame = nullptr;
}

void TConundrumGame::LoadPictures() {
  if (!CachePicDB) return;
  Background = CachePicDB->GetJpgIndex(kQuizBackgroundName);
  // Loads the background only when the cache doesn't hold it yet, then looks it up again for its
  // index. If that fails too, Background stays negative and Draw leaves it out.
  if (Background < 0) {
    CachePicDB->LoadJpg(kQuizBackgroundFolder, kQuizBackgroundName);
    Background = CachePicDB->GetJpgIndex(kQuizBackgroundName);
  }
  SecondPic = QuizPic("Icon_SecondBar_1");
  RightPic = QuizPic("Icon_O_1");
  WrongPic = QuizPic("Icon_X_1");
  MissPic = QuizPic("Icon_Miss");
  CorrectMarkPic = QuizPic("Icon_Currect_1");
  ChoiceMissPic = QuizPic("Icon_Miss_1");
  TimerPic = QuizPic("Icon_TimerBar");
  GotItPic = QuizPic("Icon_GotIt_1");
  LostPic = QuizPic("Icon_Lost_1");
}

// Puts the round back to its start. A zero QuestionStart means no countdown is running, while a
// zero MarkBlinkBase counts as long ago, so the first frame around a choice appears at once. The
// leave request's state is not touched; Open and Close clear that themselves.
void TConundrumGame::Reset() {
  const platform::TDateTime now = QuizNow();
  QuestionStart = 0;
  ResultStart = 0;
  BlinkWait = 0;
  BlinkBase = now;
  MarkBlinkBase = 0;
  DotsBase = now;
  Dots = 0;
  TickCounter = 2;
  NameCount = 0;
  Lives = kFullLives;
  Out = SoundDue = ShowingResult = RankingPhase = NotInList = ListReceived = LifeGained = 0;
  CanAnswer = 0;
  Chosen = Hovered = Right = 0;
  Result = kNoResult;
  Question.clear();
  AnsweredQuestion.clear();
  for (std::string& a : Answers) a.clear();
  for (std::string& a : AnsweredAnswers) a.clear();
  for (std::string& n : Names) n.clear();
  QuestionNumber = 0;
}

// Empties the current texts while keeping a copy on screen. A second call before a new question
// would move empty strings over the kept ones, which is why HandleMessage tests AnsweredQuestion
// first.
void TConundrumGame::MoveToAnswered() {
  AnsweredQuestion = std::exchange(Question, {});
  for (int i = 1; i <= kAnswers; ++i) AnsweredAnswers[i] = std::exchange(Answers[i], {});
}

void TConundrumGame::FillNames(const std::vector<int32_t>& ids, bool ranking) {
  for (std::string& n : Names) n.clear();
  NotInList = 1;
  NameCount = static_cast<int32_t>(std::min<size_t>(ids.size(), kNames));
  // Goes through all ids, not just the first kNames that get a line, so in the ranking a player
  // listed further down still counts as being in the list.
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string name = QuizNameOfId(ids[i]);
    if (i < kNames) Names[i + 1] = name;
    if (ranking) {
      ListReceived = 1;
      if (g_Player && name == g_Player->Name) NotInList = 0;
    }
  }
}

void TConundrumGame::Open() {
  for (THuman* figure : {PlayerFigure.get(), Portrait.get(), LifeFigure.get()}) {
    if (g_Player) figure->CopyLookFromPlayer();
    figure->Present = 1;
  }
  PlaceArcadeFigure(*PlayerFigure, 678, 420);
  PoseArcadeFigure(*PlayerFigure, kQuizPlayerStands);
  PlaceArcadeFigure(*Portrait, 676, 250);
  PoseArcadeFigure(*Portrait, kQuizPortraitCode);
  Portrait->FrameIndex = kQuizPlain;
  PoseArcadeFigure(*LifeFigure, kQuizPortraitCode);
  LifeFigure->FrameIndex = kQuizPlain;
  // Has to follow the look copy above, since the number is worked out from the figure's body and
  // head.
  LifePicSet = QuizLifeSetOf(*LifeFigure);
  Reset();
  Show();
  if (AllFormManager) AllFormManager->HideAllForms();
  if (Se_HotKeyForm) Se_HotKeyForm->Hide();
  if (RE_MainBtnForm) RE_MainBtnForm->Hide();
  if (RE_FuncBtnForm) RE_FuncBtnForm->Hide();
  // Shown after HideAllForms, so the input bar and the talk window end up visible beside the quiz
  // whatever that call hid.
  if (Se_InputBar) Se_InputBar->Show();
  if (TalkMsgForm) TalkMsgForm->Show();
  Out = 0;
  leaveSent_ = false;
}

// Closes at once without telling the server. The leave button only sends a request through
// RequestLeave; the window then closes when message kind 4 arrives.
void TConundrumGame::Close() {
  Reset();
  Hide();
  if (Se_HotKeyForm) Se_HotKeyForm->Show();
  if (RE_MainBtnForm) RE_MainBtnForm->Show();
  if (RE_FuncBtnForm) RE_FuncBtnForm->Show();
  if (Se_InputBar) Se_InputBar->Show();
  if (TalkMsgForm) TalkMsgForm->Show();
  leaveSent_ = false;
}

void TConundrumGame::RequestLeave() {
  const uint32_t now = platform::GetClock().GetTickCount();
  // Draw calls this every frame while the player is in another scene, so repeats within a second
  // are dropped. The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to
  // 0x100 it gives 512 ms.
  if (leaveSent_ && now - leaveTick_ < kQuizLeaveRepeatMs) return;
  leaveSent_ = true;
  leaveTick_ = now;
  if (FConnect) FConnect->SedMessage(kMiniGameMajor, kQuizSub, 2);
}

void TConundrumGame::HandleMessage(const TMessage& m) {
  switch (m.Kind) {
    case 1:
      QuestionNumber = m.Number;
      Question = m.Text;
      for (int i = 1; i <= kAnswers; ++i) Answers[i] = m.Answers[i];
      AnsweredQuestion.clear();
      for (std::string& a : AnsweredAnswers) a.clear();
      CanAnswer = 1;
      Result = kNoResult;
      LifeGained = 0;
      Chosen = Right = 0;
      QuestionStart = QuizNow();
      TickCounter = 2;
      // A new question cuts short a result still on display; otherwise StepResult would go on
      // drawing the old icon and face over it.
      ShowingResult = 0;
      ResultStart = 0;
      Portrait->FrameIndex = kQuizPlain;
      break;
    case 2:
      // The same id list serves two purposes: participants before kind 9 has arrived, the
      // ranking's names after it. The meaning therefore depends on the order of the messages.
      FillNames(m.Ids, RankingPhase != 0);
      break;
    case 3:
      Open();
      break;
    case 4:
      Close();
      break;
    case 5: {
      // Only marks the sound as due; DrawQuestion plays it on its next pass and clears the mark,
      // so it is heard once.
      SoundDue = 1;
      ShowingResult = 1;
      ResultStart = QuizNow();
      QuestionStart = 0;
      // A right answer outside 1..4 marks and names nothing.
      Right = m.Right >= 1 && m.Right <= kAnswers ? m.Right : 0;
      // The old count is kept before it is overwritten, because a rise, say from 2 to 3, selects a
      // different sound for a right answer.
      const uint8_t old = Lives;
      Lives = m.Lives;
      Result = m.Result <= kMissed ? m.Result : kNoResult;
      // When the player chose nothing, the texts are still in the current set. Moving them now
      // lets StepResult clear them when the result display ends; after a choice Answer has already
      // done this.
      if (RankingPhase == 0 && AnsweredQuestion.empty()) MoveToAnswered();
      if (Lives > old) LifeGained = 1;
      break;
    }
    case 6:
      QuizSystemLine(0, "您已被淘汰囉，若想要繼續參加，請再次報名！"_b5);
      break;
    case 7:
      Question = m.Text;
      // Restarts the countdown for the replaced text; the answers and the player's choice stay as
      // they are.
      QuestionStart = QuizNow();
      break;
    case 8:
      if (m.Notice == 1)
        SystemNotice("機智問答活動時間為: "_b5 + "\r" + "每天下午2:00至2:30"_b5, kQuizNoticeMs);
      if (m.Notice == 2) SystemNotice("請至分流一進行機智問答活動"_b5, kQuizNoticeMs);
      break;
    case 9:
      // Stays set until Reset, so from here on the waiting line speaks of the ranking and id lists
      // are taken as its result.
      RankingPhase = 1;
      if (AnsweredQuestion.empty()) MoveToAnswered();
      break;
    case 10: {
      for (std::string& n : Names) n.clear();
      const int32_t self = g_Player ? g_Player->Id : 0;
      QuizSystemLine(self, "活動[機智問答]名次排行如下:"_b5);
      for (size_t i = 0; i < m.Ranks.size(); ++i)
        QuizSystemLine(self, "第"_b5 + std::to_string(i + 1) + "名"_b5 + ": " + m.Ranks[i]);
      break;
    }
    case 11:
      Chosen = 0;
      CanAnswer = 1;
      SystemNotice("偵測到逾時答題,請重新選取本題答案"_b5, kQuizLateNoticeMs);
      break;
    default:
      break;
  }
}

// Finds the answer under a point, or 0. Nothing can be hovered once a choice is made or the right
// answer is known. The box is half open: its left and top edges belong to it, its right and bottom
// edges don't.
uint8_t TConundrumGame::HoverTest(int32_t x, int32_t y) {
  Hovered = 0;
  if (Right != 0 || Chosen != 0) return 0;
  for (int i = 1; i <= kAnswers; ++i) {
    const std::string& shown = Answers[i].empty() ? AnsweredAnswers[i] : Answers[i];
    if (shown.empty()) continue;
    if (x >= kAnswerX && x < kAnswerX + kAnswerWidth && y >= AnswerTop(i) &&
        y < AnswerTop(i) + kAnswerHeight) {
      Hovered = static_cast<uint8_t>(i);
      break;
    }
  }
  return Hovered;
}

void TConundrumGame::Answer(int32_t x, int32_t y) {
  if (CanAnswer == 0 || Chosen != 0 || Right != 0) return;
  // Tests the click's own position instead of using Hovered, which holds the mouse position of the
  // last drawn frame.
  const uint8_t i = HoverTest(x, y);
  if (i == 0) return;
  // Must be set before the send: the message builder takes the answer from this field, not from an
  // argument.
  Chosen = i;
  CanAnswer = 0;
  if (FConnect) FConnect->SedMessage(kMiniGameMajor, kQuizSub, 3);
  PlaySoundFile("Sound\\Wav0152.wav");
  if (RankingPhase == 0) MoveToAnswered();
}

void TConundrumGame::DrawTimer() {
  const int32_t left = (QuizSurface().Width - 172) / 2;
  QuizDrawAt(TimerPic, left + 7, 10);
  if (QuestionStart == 0) return;
  // Rounds up, so a started second still counts: 0.3 s after the question n is 6, after 5.2 s it
  // is 1, and at 6 s it is 0 and the bar stops.
  const int32_t n =
      static_cast<int32_t>(std::ceil(kQuizAnswerSeconds - QuizSecondsSince(QuestionStart)));
  if (n <= 0) {
    QuestionStart = 0;
    return;
  }
  // Sounds once per second in the last two seconds, not once per frame. TickCounter starts at 2,
  // so the first tick comes when n reaches 2, about 4 s in; it then drops to 1 and waits for the
  // next second. Once an answer is chosen the ticks stop.
  if (Chosen == 0 && n == TickCounter) {
    PlaySoundFile("sound\\wav0145.wav");
    TickCounter = TickCounter == 0 ? 2 : TickCounter - 1;
  }
  for (int32_t i = 0; i < n; ++i) QuizDrawAt(SecondPic, left + 13 + 16 * i, 29);
}

void TConundrumGame::DrawQuestion() {
  const TDrawTarget target = QuizSurface();
  const std::string& shown = Question.empty() ? AnsweredQuestion : Question;
  if (shown.empty()) {
    while (QuizSecondsSince(DotsBase) >= kQuizDotSeconds) {
      // Moves the base by whole half seconds instead of setting it to now, which keeps the rhythm
      // even. After a gap of 1.2 s the loop takes two steps and carries 0.2 s over.
      DotsBase += kQuizDotSeconds / kQuizSecondsPerDay;
      Dots = static_cast<uint8_t>((Dots + 1) % 3);
    }
    const std::string line =
        (RankingPhase ? std::string("活動排名計算中"_b5) : std::string("等待出題中"_b5)) +
        std::string(Dots + 1u, '.');
    QuizSay(target, 300, 86, line, TTextSize::Large, kQuizYellow, RankingPhase ? 384 : 432, 24);
    // Before the ranking list has arrived only the waiting line is shown; afterwards the picture
    // tells whether the player is in it, and no answers are drawn.
    if (RankingPhase && ListReceived) {
      QuizDrawAt(NotInList ? LostPic : GotItPic, 290, 200);
      return;
    }
  } else {
    QuizSay(target, 250, 60, "請問: "_b5, TTextSize::Large, kQuizYellow, 144, 24);
    QuizSay(target, 334, 60, shown, TTextSize::Large, kQuizYellow, 408, 24);
  }
  if (Out) {
    QuizDrawAt(LostPic, 290, 200);
    return;
  }
  for (int i = 1; i <= kAnswers; ++i) {
    const std::string& answer = Answers[i].empty() ? AnsweredAnswers[i] : Answers[i];
    if (answer.empty()) continue;
    bool framed = false;
    if (Chosen == i && Right == 0) {
      // The chosen answer's frame flickers: drawn on one frame each tenth of a second.
      if (QuizSecondsSince(MarkBlinkBase) > kQuizMarkBlinkSeconds) {
        framed = true;
        MarkBlinkBase = QuizNow();
      }
    } else if (Chosen == 0 && Hovered == i) {
      framed = true;
    }
    if (framed) {
      // Rows are 68 pixels apart: the frame for answer 1 starts at 174, for answer 2 at 242. The
      // four bars below are each 3 pixels thick.
      const int32_t top = 68 * i + 106;
      SolidFillRect(target, TRect{240, top, 548, top + 3}, kQuizWhite);
      SolidFillRect(target, TRect{240, top + 41, 548, top + 44}, kQuizWhite);
      SolidFillRect(target, TRect{240, top, 243, top + 44}, kQuizWhite);
      SolidFillRect(target, TRect{545, top, 548, top + 44}, kQuizWhite);
    }
    QuizSay(target, kAnswerX, AnswerTop(i), "(" + std::to_string(i) + ") " + answer,
            TTextSize::Normal, kQuizWhite, kAnswerWidth, 16);
  }
  if (Right != 0) {
    QuizDrawAt(CorrectMarkPic, 245, 68 * Right + 103);
    // Only a wrong choice gets this mark. A missed question has no chosen row to put it on.
    if (Result == kWrong && Chosen != 0) QuizDrawAt(ChoiceMissPic, 245, 68 * Chosen + 106);
  }
  if (SoundDue && Result != kNoResult) {
    SoundDue = 0;
    if (Result == kRight)
      PlaySoundFile(LifeGained ? "Sound\\Wav0150.wav" : "Sound\\Wav1610.wav");
    else
      PlaySoundFile("Sound\\Wav1609.wav");
  }
}

void TConundrumGame::DrawPortraitAndLives() {
  Portrait->ScreenX = 676;
  Portrait->ScreenY = 250;
  DrawHumanLook(*Portrait);
  // Blinks only while the face is plain (0) or has its eyes shut (1), so the glad (3) and sad (4)
  // faces set by StepResult aren't overwritten. The eyes stay shut for 0.1 s and open for at least
  // 7 s.
  if (Portrait->FrameIndex <= kQuizEyesShut && QuizSecondsSince(BlinkBase) >= BlinkWait) {
    if (Portrait->FrameIndex == kQuizPlain) {
      Portrait->FrameIndex = kQuizEyesShut;
      BlinkWait = 0.1;
    } else {
      Portrait->FrameIndex = kQuizPlain;
      BlinkWait = 7 + platform::GetClock().Random(5);
    }
    BlinkBase = QuizNow();
  }
  // One figure is drawn once per life, 30 pixels further right each time: three lives stand at
  // 607, 637 and 667.
  for (int i = 0; i < Lives; ++i) QuizDrawLifeFigure(*LifeFigure, LifePicSet, 607 + 30 * i, 535);
}

void TConundrumGame::DrawNames() {
  const TDrawTarget target = QuizSurface();
  for (int32_t i = 1; i <= NameCount && i <= kNames; ++i) {
    const std::string& name = Names[i];
    // Players are matched by name, as the ids aren't kept; the test for an empty name keeps the
    // line for a departed participant from being taken as the own one.
    const bool own = g_Player && !name.empty() && name == g_Player->Name;
    QuizSay(target, 50, 80 + 18 * (i - 1), name.empty() ? std::string("(參與者已離開)"_b5) : name,
            TTextSize::Normal, own ? kQuizYellow : kQuizWhite, 144, 16);
  }
}

// Shows the outcome for three seconds, then returns the window to waiting. Draw calls it last, so
// DrawQuestion has seen Result and played its sound before it is cleared here, and the icon lies
// on top.
void TConundrumGame::StepResult() {
  if (!ShowingResult) return;
  Portrait->FrameIndex = Result == kRight ? kQuizGlad : kQuizSad;
  if (Result == kRight) QuizDrawAt(RightPic, 615, 185);
  if (Result == kMissed) QuizDrawAt(MissPic, 608, 164);
  if (Result == kWrong) QuizDrawAt(WrongPic, 629, 199);
  if (QuizSecondsSince(ResultStart) < kQuizResultSeconds) return;
  ShowingResult = 0;
  Result = kNoResult;
  Portrait->FrameIndex = kQuizPlain;
  // With the kept texts gone, DrawQuestion goes back to the waiting line unless a current question
  // is set.
  AnsweredQuestion.clear();
  for (std::string& a : AnsweredAnswers) a.clear();
  BlinkWait = 7 + platform::GetClock().Random(5);
  BlinkBase = QuizNow();
  MarkBlinkBase = 0;
  // Set only after the result display, so a player who lost the last life still sees the right
  // answer before the lost picture replaces the answers.
  if (Lives == 0) Out = 1;
}

void TConundrumGame::Draw() {
  if (!Visible) return;
  if (g_Player && g_Player->SceneId != kQuizScene) RequestLeave();
  // A fight closes the window at once, without waiting for the server's reply to a leave request.
  if (g_Player && IsFighting(g_Player->InFight)) {
    Close();
    return;
  }
  // Done before DrawQuestion, so the hover frame follows the mouse position of this same frame.
  if (MouseInfo) HoverTest(MouseInfo->MouseX, MouseInfo->MouseY);
  if (Background >= 0 && CachePicDB) CachePicDB->DrawJpg(Background, 0, 0, 0, true, QuizSurface());
  TSe_Form::Draw();
  DrawTimer();
  PoseArcadeFigure(*PlayerFigure,
                   Result == kWrong || Result == kMissed ? kQuizPlayerSad : kQuizPlayerStands);
  if (PlayerFigure->BodyType != 0) PlayerFigure->Draw(QuizSurface());
  DrawQuestion();
  DrawPortraitAndLives();
  DrawNames();
  StepResult();
}

void InstallConundrumWindow() {
  SetWindowMaker("TConundrumGame", ConundrumGame);
}

void InstallConundrumMessages(TFConnect& connect) {
  connect.RegisterBuilder(
      kMiniGameMajor, kQuizSub, [](TMessageWriter& m, uint8_t, int32_t variant) {
        // Leaving needs no data from the window, so this variant can be built even when there is
        // none.
        if (variant == 2) {
          m.Byte(2);
          return true;
        }
        // An answer carries the choice and the question's number, both read from the window.
        // Without a window the builder returns false, as it does for an unknown variant.
        if (variant == 3 && ConundrumGame) {
          m.Byte(3).Byte(ConundrumGame->Chosen).Word(ConundrumGame->QuestionNumber);
          return true;
        }
        return false;
      });
  connect.RegisterHandler(
      kMiniGameMajor, kQuizSub,
      Decoded<TQuizFields>([](const TMessageContext& context, const TQuizFields& f) {
        if (Need(context, ConundrumGame, "riddle game")) ConundrumGame->HandleMessage(f.M);
      }));
}
