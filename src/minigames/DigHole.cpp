/*
 * Runs the paid poking game from the mouse press to the prize notice. A press with no paid round
 * brings up a question box whose yes sets Playing; a later press on a closed hole stores the pick
 * and sends a request, and the reply comes back through the handlers installed at the end into
 * RevOpen or RevRefused. Update then moves the reveal or the board's slide on by one step a call,
 * and Draw paints from the offset, flags and Rise those steps left. Window and game are separate
 * objects that find each other through DigHoleForm and SportManage, and either may be absent.
 */
#include "minigames/DigHole.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"

TDigHoleForm* DigHoleForm = nullptr;

namespace {

constexpr int kDigArchives = 0;
constexpr int32_t kDigPrizeNoticeMs = 1500;
constexpr int32_t kFingerHalf = 83;
constexpr int32_t kFingerWidth = 64;
// Up to kRiseFast the rise grows by 5 a step with nothing drawn; from there it grows by 2 with the
// icon in view, and the reveal ends once it is past kRiseEnd.
constexpr uint8_t kRiseFast = 29;
constexpr uint8_t kRiseEnd = 89;

// Null when there is no manager, no game under this op, or a game of another type, so callers test
// the result on each use instead of keeping the pointer.
TDigHole* RunningDigHole() {
  return SportManage ? dynamic_cast<TDigHole*>(SportManage->Game(kDigHoleOp)) : nullptr;
}

// Looks in the cache first, then loads from the archive, then from the loose file under pic,
// asking for the index again after each load. The result can still be -1, which Draw tests before
// using a picture.
int DigPictureIndex(const std::string& name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index != -1) return index;
  CachePicDB->LoadFromMrg(name, kDigArchives, false, 0);
  index = CachePicDB->GetPicIndex(name);
  if (index != -1) return index;
  CachePicDB->LoadBmpFile("pic\\", name, false, 0);
  return CachePicDB->GetPicIndex(name);
}

void ShowDigBagFull() {
  ShowSystemNotice("物品欄已滿\r請先清出空間以獲得獎品"_b5, kMachineNoticeMs);
}

}  // namespace

// --- the window ---

TDigHoleForm::TDigHoleForm() {
  Name = "TDigHoleForm";
  SetVisible(false);
  SetPicture("", 230, 30, 583, 600, false, 0, 0, 0, 0);
  ExitButton = MakePictureButton(
      *this, "Hunting_Exit_Btn", 500, 560, 74, 40, [this] { ExitClick(); }, "離開"_b5);
  NewBoardButton =
      MakePictureButton(*this, "icon_dig_1", -112, 575, 123, 33, [this] { NewBoardClick(); });
}

TDigHoleForm::~TDigHoleForm() {
  // The global is cleared only if it still points here, so destroying an older window cannot drop
  // a newer one.
  if (DigHoleForm == this) DigHoleForm = nullptr;
}

void TDigHoleForm::Show() {
  TSe_Form::Show();
  PlayMusic(kMachinePlayMusic, false);
}

void TDigHoleForm::ExitClick() {
  if (TDigHole* game = RunningDigHole()) game->ExitClick();
}

void TDigHoleForm::NewBoardClick() {
  if (TDigHole* game = RunningDigHole()) game->NewBoardClick();
}

// --- the game ---

TDigHole::TDigHole()
    : TPrizeMachine(kDigHoleOp, TMachinePrice{kPricePoints, 0, std::string("戳戳樂"_b5)}) {
  BackgroundJpg = MachineJpgIndex("DigHole");
  HolePic = DigPictureIndex("DigHole_Hole");
  FingerPic = DigPictureIndex("DigHole_Finger");
  NewBoardPic = DigPictureIndex("icon_dig_1");
  // The balance, which the reply 35/4 writes into Points.
  if (FConnect) FConnect->SedMessage(34, 1, 0);
}

TDigHole::~TDigHole() {
  if (DigHoleForm) DigHoleForm->Hide();
  // MouseMove may have left the finger cursor on; without this it would outlast the game.
  if (MouseInfo) MouseInfo->SetCursorState(0);
}

bool TDigHole::StartShown() {
  return CH_GameStartForm && CH_GameStartForm->Visible;
}

bool TDigHole::BoxShown() {
  return GameTalkMsgForm && GameTalkMsgForm->Visible;
}

int TDigHole::OpenCells() const {
  // Counts cells equal to 1, while CellOpen accepts any non-zero value. The two agree because the
  // board is only ever given 0 and 1.
  return static_cast<int>(std::count(Board.begin(), Board.end(), uint8_t{1}));
}

void TDigHole::AskPay() {
  if (!BagHasFreeCell()) {
    ShowDigBagFull();
    return;
  }
  if (!GameTalkMsgForm) return;
  const std::string text = "剩餘點數:"_b5 + CountText(Points) + "\r" + "戳戳樂1次需要點數"_b5 +
                           CountText(kPricePoints) + "點！\r請問是否繼續？"_b5;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion(text, false, false,
                                Later([](TPrizeMachine& m) { m.Pay(kPayPoints); }),
                                Later([](TPrizeMachine& m) {
                                  // Pay is virtual and runs through the base reference, but
                                  // CancelPay belongs to this class, so the cast is needed.
                                  if (auto* dig = dynamic_cast<TDigHole*>(&m)) dig->CancelPay();
                                }));
}

// Opens a round locally and sends nothing: the request goes out with the poke in MouseDown, and
// Points is not reduced here. With a price of 3, a balance of 2 is turned away and 3 passes.
void TDigHole::Pay(uint8_t) {
  if (Points < kPricePoints) {
    ShowSystemNotice("點數不足，請補充！"_b5, kMachineNoticeMs);
    return;
  }
  // AskPay has already tested the bag, but AskPlayAgain has not, and the bag may have filled while
  // the question stood open.
  if (!BagHasFreeCell()) {
    ShowDigBagFull();
    return;
  }
  PayKind = kPayPoints;
  Playing = true;
}

// Also the "no" of the leave question. If a round is already paid the finger comes back; otherwise
// there is nothing to resume.
void TDigHole::CancelPay() {
  if (!StartShown() && Playing) Pointing = true;
}

void TDigHole::AskPlayAgain() {
  if (!GameTalkMsgForm) return;
  const std::string text = "剩餘點數:"_b5 + CountText(Points) + "\r" + "要再玩一次嗎？"_b5 +
                           "需要點數"_b5 + CountText(kPricePoints) + "點"_b5;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion(text, false, false,
                                Later([](TPrizeMachine& m) { m.Pay(kPayPoints); }),
                                Later([](TPrizeMachine& m) {
                                  if (auto* dig = dynamic_cast<TDigHole*>(&m)) dig->CancelPay();
                                }));
}

void TDigHole::MouseDown(uint8_t button, uint8_t, int32_t x, int32_t y) {
  if (Sliding) return;
  if (!StartShown() && !Revealing && button == kMouseLeft) {
    if (!Playing) {
      AskPay();
    } else if (!BoxShown()) {
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          const int32_t left = kBoardLeft + kCellPitch * (column - 1) + SlideOffset;
          const int32_t top = kBoardTop + kCellPitch * (row - 1);
          // The 76-pixel holes lie at a pitch of 83 and the edges are excluded. Column 1 starts at
          // 115 and takes x 116 to 190, column 2 starts at 198 and takes 199 to 273; a press in
          // the gap between picks nothing.
          if (x <= left || x >= left + 76 || y <= top || y >= top + 76) continue;
          if (CellOpen(row, column)) continue;
          Pointing = false;
          Poking = true;
          PickedColumn = static_cast<uint8_t>(column);
          PickedRow = static_cast<uint8_t>(row);
        }
      }
    }
  }
  // Rows count from 1, so PickedRow 0 means no hole is picked. The message body is written by the
  // builder in InstallDigHoleMessages, which reads Playing, so Playing must still be set here.
  if (Playing && !Revealing && PickedRow != 0 && FConnect)
    FConnect->SedMessage(kPrizeMajor, kDigHoleOp, 0);
}

void TDigHole::MouseUp(uint8_t button, uint8_t, int32_t, int32_t) {
  if (button != kMouseLeft) return;
  if (!StartShown() && !Revealing && Playing && !BoxShown()) {
    Pointing = true;
    Poking = false;
  }
}

void TDigHole::MouseMove(uint8_t, int32_t x, int32_t y) {
  MouseX = x;
  MouseY = y;
  // The right and bottom limits are the far edges of the last hole: 115 + 6 * 83 + 76 = 689 and 26
  // + 5 * 83 + 76 = 517. A change of pitch, origin or board size has to be carried into both
  // numbers.
  const bool overBoard =
      x > SlideOffset + kBoardLeft && x < SlideOffset + 689 && y > kBoardTop && y < 517;
  if (!StartShown() && Playing && overBoard && !BoxShown()) {
    if (MouseInfo) MouseInfo->SetCursorState(kFingerCursor);
    Pointing = true;
    Poking = false;
  } else {
    if (MouseInfo) MouseInfo->SetCursorState(0);
    Pointing = false;
  }
}

void TDigHole::RevOpen(uint8_t kind, int32_t itemId, uint8_t count) {
  // An answer with no hole picked has no cell to open.
  if (PickedRow == 0 || PickedColumn == 0) return;
  Revealing = true;
  // One payment covers one poke, so the round ends as soon as the hole opens.
  Playing = false;
  // Rows and columns start at 1 and the array at 0: row 2, column 3 gives 1 * 7 + 3 - 1 = 9, the
  // same index CellOpen reads.
  Board[static_cast<size_t>((PickedRow - 1) * kColumns + PickedColumn - 1)] = 1;
  // Kind 1 is passed in with zeros for item and count, so it must not write the prize fields.
  if (kind == 3 || kind == 4) {
    PrizeId = itemId;
    PrizeName = PrizeItemName(itemId);
    PrizeCount = CountText(count);
  }
}

void TDigHole::RevRefused() {
  Playing = false;
  Pointing = false;
  Poking = false;
  ShowSystemNotice("點數不足，請補充！"_b5, kMachineNoticeMs);
}

// One step for each Update. Rise goes 0, 5 and so on to 30 in six calls, then 32, 34 and so on to
// 90 in thirty more, and the next call finishes the reveal.
void TDigHole::RevealStep() {
  if (Rise <= kRiseFast) {
    Rise = static_cast<uint8_t>(Rise + 5);
    return;
  }
  if (Rise > kRiseEnd) {
    // Rise, phase and pick all return to zero here, which the next reveal needs in order to start
    // from the beginning.
    Rise = 0;
    Revealing = false;
    RevealPhase = 0;
    PickedColumn = 0;
    PickedRow = 0;
    ShowSystemNotice("得到 "_b5 + PrizeCount + " 個 "_b5 + PrizeName, kDigPrizeNoticeMs);
    PlaySoundFile(kMachineEndSound);
    AskPlayAgain();
    return;
  }
  // Phase 0 lasts until the first slow step, so the sound plays once and Draw begins to show the
  // icon at Rise 32.
  if (RevealPhase == 0) PlaySoundFile("sound\\Wav1611.wav");
  Poking = false;
  RevealPhase = 1;
  Rise = static_cast<uint8_t>(Rise + 2);
}

// A full change takes 81 calls: 40 steps from 0 to 800, one jump to -800, and 40 steps back to 0.
// kSlideOut must stay a multiple of kSlideStep, or the equality tests on 800 and 0 would be
// missed.
void TDigHole::Slide() {
  // The lower bound is -19 so that -20, the last step of the way in, falls to the branch below and
  // is seen arriving at 0.
  if (SlideOffset >= -19 && SlideOffset <= 799) {
    if (DigHoleForm) DigHoleForm->NewBoardButton->SetVisible(false);
    SlideOffset = static_cast<int16_t>(SlideOffset + kSlideStep);
    return;
  }
  if (SlideOffset == kSlideOut) {
    // From the jump until the board lands, Sliding makes MouseDown ignore presses and Draw leave
    // out the holes. The incoming board therefore looks fresh although Board is cleared only on
    // landing.
    Sliding = true;
    SlideOffset = -kSlideOut;
    return;
  }
  if (SlideOffset >= -819 && SlideOffset <= -1) {
    SlideOffset = static_cast<int16_t>(SlideOffset + kSlideStep);
    if (SlideOffset == 0) {
      Board.fill(0);
      Sliding = false;
      NewBoard = false;
      if (DigHoleForm) DigHoleForm->NewBoardButton->SetVisible(true);
    }
  }
}

void TDigHole::Update() {
  // The Visible test matters because Show also starts the music, which would otherwise be started
  // on every call.
  if (!StartShown() && DigHoleForm && !DigHoleForm->Visible) DigHoleForm->Show();
  if (Revealing) RevealStep();
  if (DigHoleForm) {
    if (Pointing || Poking || NewBoard) {
      DigHoleForm->NewBoardButton->SetVisible(false);
    } else if (SlideOffset == 0) {
      // Away from offset 0 the button stays as Slide left it, hidden while the board moves.
      DigHoleForm->NewBoardButton->SetVisible(true);
    }
  }
  // A board with all 42 holes open stays in place until the next payment, since the last poke
  // cleared Playing. Playing remains set through the slide, so the paid poke is then made on the
  // fresh board.
  if (NewBoard || (OpenCells() == kCells && Playing)) Slide();
}

void TDigHole::NewBoardClick() {
  // The flag keeps Update calling Slide until the board lands, where Slide clears it. Playing is
  // untouched, so a paid round survives the change.
  NewBoard = true;
  if (DigHoleForm) DigHoleForm->NewBoardButton->SetVisible(false);
  PlaySoundFile("Sound\\wav0154.wav");
}

void TDigHole::ExitClick() {
  // Leaving is refused during a reveal, so the prize notice and the next question still come.
  if (Revealing || !GameTalkMsgForm) return;
  Pointing = false;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5, false, false,
                                Later([](TPrizeMachine& m) {
                                  if (auto* dig = dynamic_cast<TDigHole*>(&m)) dig->Leave();
                                }),
                                Later([](TPrizeMachine& m) {
                                  if (auto* dig = dynamic_cast<TDigHole*>(&m)) dig->CancelPay();
                                }));
}

void TDigHole::Leave() {
  CloseSteps();
  if (DigHoleForm) DigHoleForm->Hide();
}

void TDigHole::Draw() {
  const TDrawTarget target = FrameTarget();
  if (!CachePicDB) return;
  if (BackgroundJpg != -1)
    CachePicDB->DrawJpg(BackgroundJpg, SlideOffset + 25, -3, 0, true, target);
  if (NewBoardPic != -1)
    CachePicDB->DrawPicRectToBuf(NewBoardPic, SlideOffset + 105, 550, TRect{0, 0, 123, 33}, target);
  // While the start window is up, just the background and the button picture are drawn.
  if (StartShown()) return;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!CellOpen(row, column) || Sliding || HolePic == -1) continue;
      CachePicDB->DrawPicToBuf(HolePic, kBoardLeft + kCellPitch * (column - 1) + SlideOffset,
                               kBoardTop + kCellPitch * (row - 1), target);
    }
  }
  // The icon lookup takes 16 bits; without the range test an id of 65537 would be cast to 1 and
  // show another item.
  if (RevealPhase == 1 && PickedRow != 0 && FItem && PrizeId > 0 && PrizeId <= UINT16_MAX) {
    const int icon = FItem->GetIconIndex(static_cast<uint16_t>(PrizeId));
    // The icon starts 60 pixels below the hole's top and climbs by Rise: in row 1 it is first
    // drawn at 86 - 32 = 54.
    if (icon != -1)
      CachePicDB->DrawPicToBuf(icon, 135 + kCellPitch * (PickedColumn - 1),
                               86 + kCellPitch * (PickedRow - 1) - Rise, target);
  }
  if (FingerPic == -1) return;
  if (Pointing)
    CachePicDB->DrawPicRectToBuf(FingerPic, MouseX - 20, MouseY - 10,
                                 TRect{0, 0, kFingerWidth, kFingerHalf}, target);
  // Both fingers share one picture, the pointing one above row 83 and the poking one below it.
  if (Poking)
    CachePicDB->DrawPicRectToBuf(FingerPic, MouseX - 20, MouseY - 10,
                                 TRect{0, kFingerHalf, kFingerWidth, 167}, target);
}

void InstallDigHole(TSportManage& manage) {
  TSportOp& row = manage.Row(kDigHoleOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TDigHole>();
  };
  row.StartAction = [](TBaseSport&) {
    if (DigHoleForm) DigHoleForm->Show();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* dig = dynamic_cast<TDigHole*>(&game)) dig->Leave();
  };
  row.HideWindows = [] {
    if (DigHoleForm) DigHoleForm->Hide();
  };
  // Points arrives from outside through this callback; Pay and both question texts read the value
  // stored here.
  row.TakePoints = [](TBaseSport& game, int32_t points) {
    if (auto* dig = dynamic_cast<TDigHole*>(&game)) dig->Points = points;
  };
}

void InstallDigHoleWindow() {
  SetWindowMaker("TDigHoleForm", DigHoleForm);
}

void InstallDigHoleMessages(TFConnect& connect) {
  connect.RegisterBuilder(kPrizeMajor, kDigHoleOp, [](TMessageWriter& m, uint8_t, int32_t) {
    TDigHole* game = RunningDigHole();
    // With no game running, nothing is written and false is returned.
    if (!game) return false;
    m.Byte(game->Playing ? 1 : 0).Byte(0);
    return true;
  });
  TMachineReplies replies;
  replies.Kinds[1] = [](TBaseSport& game, TMessageView&, uint8_t) {
    if (auto* dig = dynamic_cast<TDigHole*>(&game)) dig->RevOpen(1, 0, 0);
  };
  replies.Kinds[2] = [](TBaseSport& game, TMessageView&, uint8_t) {
    if (auto* dig = dynamic_cast<TDigHole*>(&game)) dig->RevRefused();
  };
  const auto prize = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
    // The game is captured by reference, so this callback must not be kept beyond the handler's
    // call.
    DecodePrize(message, [&game, kind](int32_t itemId, uint8_t count) {
      if (auto* dig = dynamic_cast<TDigHole*>(&game)) dig->RevOpen(kind, itemId, count);
    });
  };
  replies.Kinds[3] = prize;
  replies.Kinds[4] = prize;
  InstallMachineReplies(connect, kDigHoleOp, std::move(replies));
}
