/*
 * Plays the boxing machine: three punches, timed against a swinging strength bar, wear down an
 * endurance score, and the outcome goes to the server for a prize. Pay starts a play, Update
 * swings the bar and takes a punch's strength, and Draw both paints and advances the punch, the
 * score and the final reveal, so those run in frames. Punching, StrengthTaken and Punches carry
 * one punch from the click through both paths. The outcome request is built from the running
 * machine's PayKind and Outcome, and RevPrize stores the answer's text for the reveal. A play can
 * also end early through LeaveClick.
 */
#include "minigames/Boxing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/BagOperations.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"

TBoxingForm* BoxingForm = nullptr;

namespace {

constexpr int32_t kMonsterX = 171;
constexpr int32_t kMonsterFoot = 513;
constexpr int32_t kMonsterFrameHeight = 305;
constexpr int32_t kMonsterHit = 3;
constexpr int32_t kBoxerX = 241;
constexpr int32_t kBoxerY = 312;
constexpr int32_t kGlowLevel = 20;
constexpr int32_t kHitTicks = 7;
constexpr int32_t kRevealStep = 10;
// Screen rows grow downwards, so the low point of the bounce has the larger number.
constexpr int32_t kRevealLow = 370;
constexpr int32_t kRevealHigh = 330;
// RevealTicks 1 to 3 are the phases of the bounce; from this value on it counts draws up to
// kRevealEnd.
constexpr int32_t kRevealShown = 4;
constexpr int32_t kRevealEnd = 50;
constexpr int32_t kResultTop = 30;
constexpr int32_t kBoxingNoticeMs = 3500;
constexpr int32_t kFirstPunchDelay = 60;

TSportBoxing* RunningBoxing() {
  // The cast gives null when no game is running under this op or it is of another type, so callers
  // need just one test.
  return SportManage ? dynamic_cast<TSportBoxing*>(SportManage->Game(kBoxingOp)) : nullptr;
}

// The height is that of the whole strip and the last frame counts from 0: four frames of 305 are
// passed as 305 * 4, 305 and 3.
void MakeStrip(TPic& pic, const char* name, int32_t width, int32_t height, int32_t frameHeight,
               int32_t lastFrame) {
  pic.SetPicture(name);
  pic.SetFrames(width, height, frameHeight, lastFrame);
}

// The sound of a punch by its strength.
const char* PunchSound(int32_t strength) {
  // 100 still gets the first sound, 101 to 299 the second, and 300 the third.
  if (strength <= 100) return "Sound\\SEB0024.wav";
  if (strength < 300) return "Sound\\SEB0026.wav";
  return "Sound\\SEB0052.wav";
}

}  // namespace

// --- the machine window ---

TBoxingForm::TBoxingForm() {
  Name = "TBoxingForm";
  SetVisible(false);
  SetPicture("", 230, 30, 583, 600, true, 0, 0, 223, 223);
  SetBorders(75, 90, 80, 53);
  LeaveButton = MakePictureButton(
      *this, "Hunting_Exit_Btn", 500, 560, 74, 40, [this] { LeaveClick(); }, "離開"_b5);
  BoxerArea = MakePictureButton(*this, "BoxingGameBoxer", 25, 337, 339, 201);
  // The area is kept hidden and serves as the hit area that MouseMove tests for the boxer.
  BoxerArea->SetVisible(false);
}

TBoxingForm::~TBoxingForm() {
  // The global is cleared so that the null tests on BoxingForm keep the machine off a destroyed
  // window.
  if (BoxingForm == this) BoxingForm = nullptr;
}

void TBoxingForm::LeaveClick() {
  if (TSportBoxing* machine = RunningBoxing()) machine->LeaveClick();
}

// --- the score board ---

TBoxingNum::TBoxingNum() {
  for (TPic& cell : Cells) MakeStrip(cell, "BoxingNumber", 21, 31 * 12, 31, kSign);
}

void TBoxingNum::Draw(int32_t x, int32_t y, int32_t value, const TDrawTarget& target) {
  const bool blank = value < 0;
  // 357 gives 3, 5 and 7, and 42 gives 0, 4 and 2 with its leading zero. A value above 999 shows
  // its last three digits; a negative one shows blanks, but the sign frame after them is still
  // drawn.
  const int32_t digits[3] = {blank ? kBlankDigit : value / 100 % 10,
                             blank ? kBlankDigit : value % 100 / 10,
                             blank ? kBlankDigit : value % 10};
  const int32_t offsets[4] = {15, 41, 67, 93};
  for (size_t i = 0; i < 3; ++i) Cells[i].DrawFrame(x + offsets[i], y, digits[i], target);
  Cells[3].DrawFrame(x + offsets[3], y, kSign, target);
}

TBoxingGrade::TBoxingGrade() {
  MakeStrip(LeftPic, "left", 88, 30, 30, 0);
  MakeStrip(FirstPic, "1st", 73, 31, 31, 0);
  MakeStrip(SecondPic, "2nd", 73, 31, 31, 0);
  MakeStrip(ThirdPic, "3rd", 73, 31, 31, 0);
}

void TBoxingGrade::Reset() {
  // -1 means not thrown yet and draws blank, which keeps it apart from a real punch of 0.
  First = -1;
  Second = -1;
  Third = -1;
  Left = kEndurance;
}

void TBoxingGrade::Draw(const TDrawTarget& target) {
  FirstPic.DrawFrame(136, 64, 0, target);
  Numbers[0].Draw(209, 64, First, target);
  SecondPic.DrawFrame(136, 105, 0, target);
  Numbers[1].Draw(209, 105, Second, target);
  ThirdPic.DrawFrame(136, 146, 0, target);
  Numbers[2].Draw(209, 146, Third, target);
  LeftPic.DrawFrame(428, 64, 0, target);
  // Left can fall below 0 after the second punch; without the bound the board would show blanks
  // instead of 000.
  Numbers[3].Draw(516, 64, std::max(Left, 0), target);
}

// --- the machine ---

TSportBoxing::TSportBoxing()
    : TPrizeMachine(kBoxingOp,
                    TMachinePrice{kPricePoints, kPriceTokens, std::string("拳擊機"_b5)}) {
  BackgroundPic = MachineJpgIndex("BoxingBackground");
  MakeStrip(BarFrame, "StrengthBarFrame", 575, 65, 65, 0);
  MakeStrip(Bar, "BoxingBar", 284, 19, 19, 0);
  MakeStrip(Monster, "BoxingGameMonst", 417, 305 * 4, kMonsterFrameHeight, 3);
  MakeStrip(Boxer, "BoxingGameBoxer", 339, 201 * 2, 201, 1);
  Boxer.SetDelayCount(kFirstPunchDelay);
  MakeStrip(BoxerGlow, "BoxingGameBoxer", 339, 201 * 2, 201, 1);
  BoxerGlow.SetDelayCount(kFirstPunchDelay);
  BoxerGlow.SetSourceSize(339, 201);
  MakeStrip(LosePic, "BoxerLose", 237, 85, 85, 0);
  MakeStrip(KoPic, "BoxerKo", 157, 108, 108, 0);
  ResetPlay();
  if (CH_GameExplain) {
    CH_GameExplain->GameOp = kBoxingOp;
    CH_GameExplain->LayoutExitButton();
  }
  // The balance, which the reply 35/4 writes into Points.
  if (FConnect) FConnect->SedMessage(34, 1, 0);
}

TSportBoxing::~TSportBoxing() {
  if (CH_GameExplain) CH_GameExplain->Hide();
  if (BoxingForm) BoxingForm->Hide();
}

// Clears the state of one play and leaves Playing and PayKind alone, which Pay sets afterwards.
// Hovering is cleared too, so the mouse must move over the boxer again before a punch is accepted.
void TSportBoxing::ResetPlay() {
  Growing = true;
  BarLength = 0;
  Bar.SetSourceSize(0, 19);
  Level = 0;
  Punches = 0;
  Strength = 0;
  Punching = false;
  StrengthTaken = false;
  Hovering = false;
  ResultPhase = false;
  GaveUp = false;
  Outcome = kLost;
  RequestSent = false;
  HitTicks = 0;
  RevealTicks = 0;
  ResultText.clear();
  ResultY = kResultTop;
  Grade.Reset();
}

void TSportBoxing::Update() {
  const bool startShown = CH_GameStartForm && CH_GameStartForm->Visible;
  // The machine window waits until the start window is gone, and a later update shows it again if
  // it was hidden meanwhile.
  if (!startShown && BoxingForm && !BoxingForm->Visible) BoxingForm->Show();
  if (Playing) BarStep();
}

void TSportBoxing::BarStep() {
  if (ResultPhase) return;
  if (Punching) {
    // The strength is taken once per punch, from the level at which the click stopped the bar; the
    // flag stays set until DrawFighters has counted the punch.
    if (!StrengthTaken) {
      StrengthTaken = true;
      Strength = static_cast<int32_t>(MachineRandom(10)) + Level * kBarStep;
    }
    return;
  }
  if (Growing) {
    ++Level;
    // The bar is cut off at each end before it turns. With a step of 10 and a top of 25, for
    // instance, the length would run 10, 20, 25, 15, 5, 0 and Level 1, 2, 3, 2, 1, 0. Setting
    // Level to 0 at the bottom keeps it from drifting against the length.
    if (BarLength + kBarStep > kBarTop) {
      BarLength = kBarTop;
      Growing = false;
    } else {
      BarLength += kBarStep;
    }
  } else {
    --Level;
    if (BarLength - kBarStep < 0) {
      BarLength = 0;
      Level = 0;
      Growing = true;
    } else {
      BarLength -= kBarStep;
    }
  }
  Bar.SetSourceSize(BarLength, 19);
}

void TSportBoxing::Draw() {
  const TDrawTarget target = FrameTarget();
  if (CachePicDB && BackgroundPic != -1)
    CachePicDB->DrawJpg(BackgroundPic, 106, 30, 0, true, target);
  BarFrame.DrawFrame(107, 511, 0, target);
  Bar.Draw(256, 525, target);
  DrawFighters(target);
  Grade.Draw(target);
  // The reveal comes last, so its word lies over the fighters and the score.
  if (ResultPhase) RevealStep(target);
}

void TSportBoxing::DrawMonsterPose(int32_t top, const TDrawTarget& target) {
  const int32_t frame = Punches == 0 ? 0 : Punches == 1 ? 1 : 2;
  Monster.DrawFrame(kMonsterX, top, frame, target);
}

void TSportBoxing::DrawGlow(const TDrawTarget& target) {
  if (Hovering) BoxerGlow.DrawFrameAlpha(kBoxerX, kBoxerY, 0, kGlowLevel, target);
}

void TSportBoxing::DrawFighters(const TDrawTarget& target) {
  const int32_t top = kMonsterFoot - kMonsterFrameHeight;
  // A punch passes through three stages over many draws: the wind-up on frame 0, the hit on the
  // last frame, and the count on the first draw after Punching is cleared.
  if (Punching && Boxer.Frame == 0) {
    DrawMonsterPose(top, target);
    Boxer.DrawAnimated(kBoxerX, kBoxerY, target);
    DrawGlow(target);
    return;
  }
  if (Punching && Boxer.IsLastFrame()) {
    const int32_t shake = static_cast<int32_t>(MachineRandom(2)) == 0
                              ? static_cast<int32_t>(MachineRandom(3))
                              : -static_cast<int32_t>(MachineRandom(3));
    Monster.DrawFrame(kMonsterX + shake, top, kMonsterHit, target);
    Boxer.DrawFrame(kBoxerX, kBoxerY, 1, target);
    // HitTicks runs from 0 to 8, so the hit pose stands for eight draws and the ninth ends it with
    // the sound.
    if (HitTicks <= kHitTicks) {
      ++HitTicks;
      return;
    }
    PlaySoundFile(PunchSound(Strength));
    Boxer.Frame = 0;
    Punching = false;
    // Punches doesn't include the current punch yet, so a value of 2 here means the third has just
    // landed.
    if (Punches > 1) ResultPhase = true;
    return;
  }
  if (Punching) return;
  // StrengthTaken still set with Punching cleared marks a finished punch not yet counted. It is
  // cleared below, so later idle draws don't count it again.
  if (StrengthTaken) ++Punches;
  DrawMonsterPose(top, target);
  Boxer.DrawFrame(kBoxerX, kBoxerY, 0, target);
  DrawGlow(target);
  // This runs on each idle draw and writes the same values again, because Strength changes only
  // during a punch, when the code above has already returned.
  if (Punches == 1) {
    Grade.First = Strength;
    Grade.Left = TBoxingGrade::kEndurance - Strength;
  } else if (Punches == 2) {
    Grade.Second = Strength;
    Grade.Left = TBoxingGrade::kEndurance - Grade.First - Grade.Second;
  } else if (Punches == 3) {
    Grade.Third = Strength;
    // The bound at 0 matters to RevealStep, which takes exactly 0 as a knock-out; punches adding
    // up to more than the endurance must count as one too.
    Grade.Left = std::max(TBoxingGrade::kEndurance - Grade.First - Grade.Second - Grade.Third, 0);
  }
  StrengthTaken = false;
  HitTicks = 0;
}

void TSportBoxing::SendOutcome() {
  // The request's content is read from this machine by the builder in InstallBoxingMessages, so
  // Outcome must be set before this call.
  if (FConnect) FConnect->SedMessage(kPrizeMajor, kBoxingOp, 0);
  RequestSent = true;
}

void TSportBoxing::RevealStep(const TDrawTarget& target) {
  if (RevealTicks == 0) {
    // The third punch counts on the draw after its hit display.
    if (Punches < 3) return;
    Outcome = Grade.Left == 0 ? kKnockedOut : kLost;
    SendOutcome();
    RevealTicks = 1;
  }
  if (RevealTicks == 1) {
    // The word falls from 30 to 370 in 34 draws of 10, and the next draw only changes the phase.
    // It then rises to 330 and settles at 360, since 360 + 20 would pass 370.
    if (ResultY + kRevealStep > kRevealLow) {
      RevealTicks = 2;
    } else {
      ResultY += kRevealStep;
    }
  } else if (RevealTicks == 2) {
    if (ResultY - kRevealStep < kRevealHigh) {
      RevealTicks = 3;
    } else {
      ResultY -= kRevealStep;
    }
  } else if (RevealTicks == 3) {
    if (ResultY + 2 * kRevealStep > kRevealLow) {
      RevealTicks = kRevealShown;
    } else {
      ResultY += kRevealStep;
    }
  }
  if (Outcome == kKnockedOut) {
    KoPic.DrawFrame(316, ResultY, 0, target);
  } else {
    LosePic.DrawFrame(281, ResultY, 0, target);
  }
  if (RevealTicks < kRevealShown) return;
  // The count leaves this value on the same draw, so the notice and its sound come once.
  if (RevealTicks == kRevealShown) {
    ShowMachineMidNotice(ResultText, kBoxingNoticeMs);
    PlaySoundFile(kMachineEndSound);
  }
  if (RevealTicks >= kRevealEnd) {
    ResultText.clear();
    ResultPhase = false;
    // With Playing off, the bar stops and the next click leads to the payment choice instead of a
    // punch.
    Playing = false;
    AskPlayAgain();
    return;
  }
  ++RevealTicks;
}

void TSportBoxing::MouseMove(uint8_t, int32_t x, int32_t y) {
  // Hovering is frozen during a punch and the result, so the glow keeps its state through the
  // wind-up even if the mouse leaves the boxer.
  if (Punching || ResultPhase) return;
  Hovering = BoxingForm && BoxingForm->BoxerArea && BoxingForm->BoxerArea->HitTest(x, y);
}

void TSportBoxing::MouseDown(uint8_t, uint8_t, int32_t, int32_t) {
  if (CH_GameStartForm && CH_GameStartForm->Visible) return;
  if (!Playing) {
    ChoosePayment();
    return;
  }
  // A play given up has reported its outcome: no further punch counts.
  if (GaveUp) return;
  // StrengthTaken is tested as well because a punch that has landed may still await its count. A
  // click in that gap would start a punch that takes no strength of its own.
  if (Hovering && !StrengthTaken && !Punching && !ResultPhase) Punching = true;
}

void TSportBoxing::ChoosePayment() {
  const bool holdsTokens = CountItem(kPlayToken) > 0 || CountItem(kJoyToken) > 0;
  // A player with tokens reaches the choice even with a full bag; Pay tests for a free cell again
  // whatever the kind.
  if (!holdsTokens && !BagHasFreeCell()) {
    ShowBagFull();
    return;
  }
  TPrizeMachine::ChoosePayment();
}

void TSportBoxing::Pay(uint8_t kind) {
  if (!CoversPrice(kind) || !EventBagRuleHolds()) return;
  if (!BagHasFreeCell()) {
    ShowBagFull();
    return;
  }
  // The reset comes before Playing is set, so the first bar step starts from an empty bar. Nothing
  // is sent here: the kind is kept in PayKind and goes out with the outcome.
  ResetPlay();
  PayKind = kind;
  Playing = true;
  PlayMusic(kMachinePlayMusic, false);
}

void TSportBoxing::AskPlayAgain() {
  AskPlayAgainQuestion();
}

void TSportBoxing::RevPrize(int32_t itemId, uint8_t count, uint8_t kind) {
  const std::string name = PrizeItemName(itemId);
  // The heading goes by the score kept here, not by the reply's kind: endurance left over means
  // the consolation prize.
  const std::string head =
      Grade.Left != 0 ? std::string("得安慰獎："_b5) : std::string("得到兌換獎品："_b5);
  ResultText = head + CountText(count) + " 個 "_b5 + name;
  // The answer to a play given up is shown at once and closes the machine, without waiting for
  // RevealStep to show ResultText.
  if (kind == 4 && GaveUp) {
    ShowMachineMidNotice(
        "遊戲判定結果後：\r得安慰獎："_b5 + CountText(count) + " 個 "_b5 + "[ " + name + " ]",
        kBoxingNoticeMs);
    PlaySoundFile(kMachineEndSound);
    CloseMachine();
  }
}

void TSportBoxing::LeaveClick() {
  if (!Playing) {
    CloseMachine();
    return;
  }
  // The outcome given up is reported; the server's answer closes the machine, and a second
  // leave closes it at once instead of reporting again.
  if (GaveUp) {
    CloseMachine();
    return;
  }
  // Once the third punch is thrown the play runs to its result.
  if (ResultPhase || Punches + (Punching ? 1 : 0) >= 3) return;
  if (!GameTalkMsgForm) return;
  const bool tokens = PayKind == kPayPlayTokens || PayKind == kPayJoyTokens;
  GameTalkMsgForm->SetModal(false);
  // Before the first punch is counted, a confirmed leave closes the machine without reporting an
  // outcome; after that it goes through GiveUp, which reports one.
  if (Punches == 0) {
    const std::string text = tokens ? std::string("確定要離開遊戲嗎？\r《現在離開不扣代幣》"_b5)
                                    : std::string("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5);
    // The callback captures nothing and works on the machine it is handed, so it holds no pointer
    // of its own to this one.
    GameTalkMsgForm->ShowQuestion(text, false, false, Later([](TPrizeMachine& m) {
                                    if (auto* boxing = dynamic_cast<TSportBoxing*>(&m))
                                      boxing->CloseMachine();
                                  }),
                                  {});
    return;
  }
  const std::string text =
      tokens ? std::string("將依目前狀態判定結果\r確定要離開遊戲嗎？\r《會扣代幣》"_b5)
             : std::string("將依目前狀態判定結果\r確定要離開遊戲嗎？\r《會扣儲值點數》"_b5);
  GameTalkMsgForm->ShowQuestion(text, false, false, Later([](TPrizeMachine& m) {
                                  if (auto* boxing = dynamic_cast<TSportBoxing*>(&m))
                                    boxing->GiveUp();
                                }),
                                {});
}

void TSportBoxing::GiveUp() {
  if (GaveUp) return;
  // Outcome is set before SendOutcome because the request reads it, and the GaveUp test above
  // keeps a second confirmation from reporting twice.
  Outcome = kGaveUp;
  GaveUp = true;
  SendOutcome();
}

void TSportBoxing::CloseMachine() {
  CloseSteps();
  if (BoxingForm) BoxingForm->Hide();
}

void InstallBoxing(TSportManage& manage) {
  TSportOp& row = manage.Row(kBoxingOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TSportBoxing>();
  };
  row.StartAction = [](TBaseSport&) {
    if (BoxingForm) BoxingForm->Show();
  };
  // This way out closes the machine directly and doesn't go through the questions of LeaveClick.
  row.Leave = [](TBaseSport& game) {
    if (auto* machine = dynamic_cast<TSportBoxing*>(&game)) machine->CloseMachine();
  };
  row.HideWindows = [] {
    if (BoxingForm) BoxingForm->Hide();
  };
  row.TakePoints = [](TBaseSport& game, int32_t points) {
    // The balance asked for in the constructor arrives here; a game of another type is left
    // untouched.
    if (auto* machine = dynamic_cast<TSportBoxing*>(&game)) machine->Points = points;
  };
}

void InstallBoxingWindow() {
  SetWindowMaker("TBoxingForm", BoxingForm);
}

void InstallBoxingMessages(TFConnect& connect) {
  connect.RegisterBuilder(kPrizeMajor, kBoxingOp, [](TMessageWriter& m, uint8_t, int32_t) {
    TSportBoxing* machine = RunningBoxing();
    // Without a running machine there is no kind or outcome to write, so the builder returns false
    // with the message still empty.
    if (!machine) return false;
    m.Byte(machine->PayKind).Byte(machine->Outcome);
    return true;
  });
  TMachineReplies replies;
  const auto payResult = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
    DecodePayResult(message, kind, [&game](uint8_t k) {
      if (auto* machine = dynamic_cast<TSportBoxing*>(&game)) machine->RevPayResult(k);
    });
  };
  const auto prize = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
    DecodePrize(message, [&game, kind](int32_t itemId, uint8_t count) {
      if (auto* machine = dynamic_cast<TSportBoxing*>(&game))
        machine->RevPrize(itemId, count, kind);
    });
  };
  // Kinds 1 and 2 share the pay decoder and 3 and 4 the prize decoder. The kind is passed along
  // because RevPrize treats 4 differently after a play was given up.
  replies.Kinds[1] = payResult;
  replies.Kinds[2] = payResult;
  replies.Kinds[3] = prize;
  replies.Kinds[4] = prize;
  InstallMachineReplies(connect, kBoxingOp, std::move(replies));
}
