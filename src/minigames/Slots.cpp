/*
 * Carries a slot play from the press of the button to the announced prize and ties the machines to
 * the server's messages. Play settles the payment and goes on to StartPlay, which resets the reels
 * and sends the request; the reels stand still until RevResult has checked and stored the reply.
 * After that Draw moves the play along: AnimateReels steps and stops the reels by clock stamps and
 * calls Announce, and DrawBanner follows the same Spinning flag. AnimateReels and Leave share
 * Announced and ResultPending, so whichever comes first tells the prize.
 */
#include "minigames/Slots.h"

#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/LoadedPicture.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"

namespace {

constexpr uint32_t kReelPauseMs = 50;
constexpr int32_t kReelNoticeMs = 1000;
constexpr int32_t kReelSymbolWidth = 127;
constexpr int32_t kReelSymbolHeight = 122;
constexpr int32_t kReelHighlightWidth = 202;
constexpr int32_t kReelHighlightHeight = 40;
constexpr uint32_t kReelBannerMsPerPixel = 10;
constexpr uint8_t kReelLucky7Free = 7;
constexpr TPoint kReelPos[kReels] = {{129, 410}, {306, 410}, {485, 410}};
constexpr TPoint kReelBannerAt{235, 43};
constexpr const char* kReelMusic = "Sound\\BGM0019.wav";
constexpr const char* kReelResultSound = "sound\\wav9916.wav";
constexpr const char* kReelSpinSound = "sound\\wav9915.wav";

bool ReelLucky7On() {
  return g_Player && g_Player->Lucky7Active;
}

void ReelSetExitButton(bool shown) {
  if (CH_GameExplain && CH_GameExplain->ExitButton) CH_GameExplain->ExitButton->SetVisible(shown);
}

// This also finds the second and third machines, which derive from TSlotmachGame, so code meant
// for one op must compare MachineOp as well.
TSlotmachGame* ReelRunningSlot() {
  return dynamic_cast<TSlotmachGame*>(RunningEggMachine());
}

TNotifyEvent ReelConfirm() {
  return [] {
    if (TrunEggForm) TrunEggForm->ConfirmPlay();
  };
}

TNotifyEvent ReelCancel() {
  return [] {
    if (TrunEggForm) TrunEggForm->CancelPlay();
  };
}

uint32_t ReelNow() {
  return platform::GetClock().GetTickCount();
}

}  // namespace

TSlotmachGame::TSlotmachGame() : TSlotmachGame(kSlotOp) {}

TSlotmachGame::TSlotmachGame(uint8_t op) : TEggMachine(op) {
  // Every stamp is the counter itself, compared through IsTickElapsed, which counts across
  // the counter's wrap: a stamp cut to a smaller range would lie ahead of the counter once
  // it passed that range, and the reels would wait for ever.
  LastStep = ReelNow();
  SpinStart = LastStep;
  BackgroundPic = MachineJpgIndex("SlotmachBG");
  LoadedPicIndex("SlotmachBtnBG");
  RingPic = LoadedPicIndex("SlotmachRing");
  HighlightPic = LoadedPicIndex("SlotmachItemT");
  if (CachePicDB) {
    if (CachePicDB->GetPicIndex("SlotmachText") == -1)
      CachePicDB->LoadBmpFile("pic\\", "SlotmachText", false, 0);
    BannerPic = CachePicDB->GetPicIndex("SlotmachText");
  }
  platform::GetClock().Sleep(kReelPauseMs);
  TakeMachineWindow();
}

TSlotmachGame::~TSlotmachGame() = default;

void TSlotmachGame::Draw() {
  // Music starts once, on the first draw while the machine is shown; CloseMachine clears MusicOn,
  // so it can start afresh the next time.
  if (Shown && !MusicOn) {
    PlayMusic(kReelMusic, false);
    MusicOn = true;
  }
  const TDrawTarget target = FrameTarget();
  if (CachePicDB && BackgroundPic != -1)
    CachePicDB->DrawJpg(BackgroundPic, 70, 25, 0, true, target);
  const TPrizeTable table = PrizeTableOf(MachineOp());
  for (int i = 1; i <= kMachinePrizes; ++i) {
    // The :: is needed because the member PrizeItem hides the free function. A place without a
    // prize yields id 0 and no icon, and the range test below keeps the 16-bit cast from turning,
    // say, 65537 into item 1.
    const int32_t id = ::PrizeItem(table, i).value_or(0);
    const bool known = FItem && id > 0 && id <= UINT16_MAX;
    const int icon = known ? FItem->GetIconIndex(static_cast<uint16_t>(id)) : -1;
    const TPoint at = SlotPrizePos(i);
    if (CachePicDB && icon != -1) CachePicDB->DrawPicToBuf(icon, at.X, at.Y, target);
  }
  for (int r = 0; r < kReels; ++r) {
    // Symbols count from 1 and lie one above the other in the ring picture: symbol 5 is cut from 4
    // * 122 = 488 pixels down.
    const int32_t symbol = ReelPos[static_cast<size_t>(r)];
    if (CachePicDB && RingPic != -1)
      CachePicDB->DrawPicRectToBuf(
          RingPic, kReelPos[r].X, kReelPos[r].Y,
          Bounds(0, (symbol - 1) * kReelSymbolHeight, kReelSymbolWidth, kReelSymbolHeight), target);
  }
  // AnimateReels comes after the plain reels because it paints the turning ones over them, and
  // before the banner because it may clear Spinning, which brings the banner back to rest in the
  // same frame.
  AnimateReels();
  DrawBanner();
}

void TSlotmachGame::AnimateReels() {
  const TDrawTarget target = FrameTarget();
  if (Spinning) {
    if (SpinSoundDue) {
      PlaySoundFile(kReelSpinSound);
      SpinSoundDue = false;
    }
    // One pace, that of the first reel, serves all three. A late draw makes a single step and
    // restarts the wait, so missed steps are not made up.
    if (IsTickElapsed(ReelStepMs[0], LastStep)) {
      LastStep = ReelNow();
      for (int r = 0; r < kReels; ++r) {
        if (ReelStopped[static_cast<size_t>(r)]) continue;
        int32_t& pos = ReelPos[static_cast<size_t>(r)];
        pos = pos >= kReelSymbols ? 1 : pos + 1;
      }
    }
    for (int r = 0; r < kReels; ++r) {
      const auto i = static_cast<size_t>(r);
      if (ReelStopped[i]) continue;
      if (CachePicDB && RingPic != -1)
        CachePicDB->DrawPicRectToBuf(
            RingPic, kReelPos[r].X, kReelPos[r].Y,
            Bounds(0, (ReelPos[i] - 1) * kReelSymbolHeight, kReelSymbolWidth, kReelSymbolHeight),
            target);
      // A reel stops once its delay is over and its symbol comes round, so it does not jump. If
      // the first reel shows 9 after 1800 ms and must stop on 5, it runs 12 more steps, through 16
      // and back to 1, about 600 ms. A lap takes 800 ms, less than the 1200 ms between two delays,
      // which keeps the stops in order as long as the draws keep pace.
      if (IsTickElapsed(kStopDelays[i], SpinStart) && ReelPos[i] == ReelStop[i]) {
        ReelStopped[i] = true;
        if (r == kReels - 1) StopSoundEffect(0);
      }
    }
  }
  // ReelStopped stays true until the next StartPlay, so this block is entered again on the draws
  // after a play; Announced and ResultPending keep the prize from being told twice.
  if (ReelStopped[0] && ReelStopped[1] && ReelStopped[2]) {
    if (!Announced && ResultPending) {
      Announce(true);
      if (ListedPrizeDue) {
        ListedPrizeDue = false;
        HighlightOn = true;
        HighlightStart = ReelNow();
        HighlightFrameTime = HighlightStart;
      }
    }
    Spinning = false;
  }
  if (HighlightOn) {
    if (IsTickElapsed(kHighlightMs, HighlightStart)) {
      HighlightOn = false;
    } else {
      if (IsTickElapsed(kHighlightFrameMs, HighlightFrameTime)) {
        HighlightFrameTime = ReelNow();
        HighlightFrame = HighlightFrame == 1 ? 2 : 1;
      }
      const TPoint at = SlotPrizePos(PrizeIndex);
      if (CachePicDB && HighlightPic != -1 && PrizeIndex >= 1)
        CachePicDB->DrawPicRectToBuf(HighlightPic, at.X - 165, at.Y - 3,
                                     Bounds(0, (HighlightFrame - 1) * kReelHighlightHeight,
                                            kReelHighlightWidth, kReelHighlightHeight),
                                     target);
    }
  }
  // A lucky star whose slot no longer holds it is switched off.
  if (TrunEggForm && TrunEggForm->LuckyStarOn &&
      !TTrunEggForm::SlotHoldsLuckyStar(TrunEggForm->LuckyStarSlot))
    TrunEggForm->ToggleLuckyStar(0);
}

void TSlotmachGame::DrawBanner() {
  const TDrawTarget target = FrameTarget();
  const int32_t height = CachePicDB && BannerPic != -1 ? CachePicDB->GetPicHeight(BannerPic) : 0;
  const int32_t width = CachePicDB && BannerPic != -1 ? CachePicDB->GetPicWidth(BannerPic) : 0;
  if (!Spinning) {
    BannerSliding = false;
    BannerStart = 0;
    if (height > 0) CachePicDB->DrawPicToBuf(BannerPic, kReelBannerAt.X, kReelBannerAt.Y, target);
    return;
  }
  if (!BannerSliding) {
    BannerSliding = true;
    BannerStart = ReelNow();
  }
  // The banner sinks behind a fixed lower edge: it is drawn d pixels lower and loses d rows at the
  // bottom. With a height of 200, after 500 ms d is 50, and the top 150 rows are drawn from y 93
  // to 243. Once d reaches the height nothing is drawn until the spin ends.
  const int64_t d = platform::TickElapsed(ReelNow(), BannerStart) / kReelBannerMsPerPixel;
  if (d < height)
    CachePicDB->DrawPicRectToBuf(BannerPic, kReelBannerAt.X,
                                 kReelBannerAt.Y + static_cast<int32_t>(d),
                                 Bounds(0, 0, width, height - static_cast<int32_t>(d)), target);
}

void TSlotmachGame::Play() {
  if (!BagRuleHolds()) return;
  if (ReelLucky7On() && g_Player->Lucky7Count >= kReelLucky7Free && !PlayConfirmed) {
    ReelSetExitButton(false);
    if (GameTalkMsgForm)
      GameTalkMsgForm->ShowQuestion("恭喜可獲得免費拉霸祝您中大獎"_b5, true, false, ReelConfirm(),
                                    ReelCancel());
    return;
  }
  if (CH_GameStartForm && CH_GameStartForm->PriceConfirmed) {
    if (TrunEggForm) TrunEggForm->ConfirmPlay();
    if (!CH_GameStartForm->PriceConfirmed) return;
  }
  const bool confirmed = CH_GameStartForm && CH_GameStartForm->PriceConfirmed;
  if (!PlayConfirmed && !confirmed) {
    ChoosePayment();
    return;
  }
  StartPlay();
}

void TSlotmachGame::StartPlay() {
  Announced = false;
  if (Spinning) return;
  // The player's consent serves one play: unless the start form still holds a confirmed price, the
  // next press has to ask again.
  PlayConfirmed = false;
  AskPayKind = false;
  SpinSoundDue = false;
  // The stop delays run from the request, not from the reply. When the reply takes 500 ms, the
  // first reel turns for at least 1300 ms, not 1800. Spinning is left to RevResult, so a refused
  // play does not move the reels.
  SpinStart = ReelNow();
  LastStep = SpinStart;
  HighlightFrame = 1;
  ReelStepMs.fill(50);
  ReelStopped.fill(false);
  if (FConnect) FConnect->SedMessage(kPrizeMajor, MachineOp(), 0);
}

void TSlotmachGame::RevResult(uint8_t kind, uint8_t index, const std::array<uint8_t, kReels>& stops,
                              uint8_t count) {
  if (kind == 2) {
    SystemNotice("點數不足，請補充！"_b5, kReelNoticeMs);
    Announced = true;
    return;
  }
  if (kind != 1) return;
  // A prize past the table, or a stop no symbol carries (that reel would turn for ever and
  // the machine never play again), is not played.
  const auto item = ::PrizeItem(PrizeTableOf(MachineOp()), index);
  if (!item) return;
  for (const uint8_t stop : stops)
    if (stop < 1 || stop > kReelSymbols) return;
  // Nothing is stored before all checks are passed, so a rejected result leaves the state of the
  // play as it was.
  PrizeIndex = index;
  PrizeItem = *item;
  ListedPrizeDue = index != 0;
  HighlightOn = false;
  for (size_t r = 0; r < kReels; ++r) ReelStop[r] = stops[r];
  PrizeCount = count;
  ResultPending = true;
  Spinning = true;
  if (FConnect) FConnect->SedMessage(34, 1, 0);
  PlaySoundFile(kReelResultSound);
  SpinSoundDue = true;
}

void TSlotmachGame::Announce(bool withCount) {
  const std::string name = MachineItemName(PrizeItem);
  const std::string counted = withCount ? CountText(PrizeCount) + " 個 "_b5 : std::string();
  SystemNotice("得到 "_b5 + counted + " [" + name + "]！"_b5, kReelNoticeMs);
  PlaySoundFile(kMachineEndSound);
  Announced = true;
  ResultPending = false;
}

void TSlotmachGame::Leave(uint8_t result) {
  // Only a result that has come and is not announced yet is announced here: the prize of an
  // earlier, announced play is not told again.
  if (!Announced && ResultPending && (ListedPrizeDue || !MachineItemName(PrizeItem).empty()))
    Announce(false);
  ListedPrizeDue = false;
  // With Lucky7 on, leaving waits for the answer to a question. If the player stays, the reels may
  // still come to rest, but a prize told above is neither told again nor blinked on the board.
  if (ReelLucky7On()) {
    if (!Se_TalkMsgFormPlus) return;
    Se_TalkMsgFormPlus->SetModal(false);
    Se_TalkMsgFormPlus->ShowQuestion(
        "離開後Lucky7拉霸試手氣累績次數歸0，請問確定離開嗎?"_b5, false, false,
        [] {
          if (TSlotmachGame* slot = ReelRunningSlot()) slot->CloseMachine(0);
        },
        [] {
          if (TSlotmachGame* slot = ReelRunningSlot()) slot->StayOpen();
        });
    return;
  }
  CloseMachine(result);
}

void TSlotmachGame::CloseMachine(uint8_t result) {
  MusicOn = false;
  platform::GetClock().Sleep(kReelPauseMs);
  StopSoundEffect(0);
  StopMusic();
  if (SportManage) SportManage->LeaveGame(result);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  if (TrunEggForm) TrunEggForm->Hide();
  if (CH_GameExplain) CH_GameExplain->Hide();
}

TSlotmach2Game::TSlotmach2Game() : TSlotmachGame(kSlot2Op) {}

// The steps are those of the base Play, except that an unpaid press sets PayKind to points and
// asks a yes or no instead of calling ChoosePayment.
void TSlotmach2Game::Play() {
  if (!BagRuleHolds()) return;
  if (ReelLucky7On() && g_Player->Lucky7Count >= kReelLucky7Free && !PlayConfirmed) {
    ReelSetExitButton(false);
    if (GameTalkMsgForm)
      GameTalkMsgForm->ShowQuestion("恭喜可獲得免費拉霸祝您中大獎"_b5, true, false, ReelConfirm(),
                                    ReelCancel());
    return;
  }
  if (CH_GameStartForm && CH_GameStartForm->PriceConfirmed) {
    if (TrunEggForm) TrunEggForm->ConfirmPlay();
    if (!CH_GameStartForm->PriceConfirmed) return;
  }
  const bool confirmed = CH_GameStartForm && CH_GameStartForm->PriceConfirmed;
  if (!PlayConfirmed && !confirmed) {
    PayKind = kPayPoints;
    if (!GameTalkMsgForm) return;
    GameTalkMsgForm->SetModal(false);
    GameTalkMsgForm->ShowQuestion(PointsQuestion(), false, false, ReelConfirm(), ReelCancel());
    return;
  }
  StartPlay();
}

TSlotmach3Game::TSlotmach3Game() : TSlotmachGame(kSlot3Op) {}

void InstallSlots(TSportManage& manage) {
  for (const uint8_t op : {kSlotOp, kSlot2Op, kSlot3Op}) {
    TSportOp& row = manage.Row(op);
    row.Make = [op](const TSportStart&) -> std::unique_ptr<TBaseSport> {
      if (op == kSlot2Op) return std::make_unique<TSlotmach2Game>();
      if (op == kSlot3Op) return std::make_unique<TSlotmach3Game>();
      return std::make_unique<TSlotmachGame>();
    };
    SetUpPrizeMachineRow(row);
  }
}

void InstallSlotMessages(TFConnect& connect) {
  for (const uint8_t op : {kSlotOp, kSlot2Op, kSlot3Op}) {
    connect.RegisterBuilder(kPrizeMajor, op, [op](TMessageWriter& m, uint8_t, int32_t) {
      TSlotmachGame* slot = ReelRunningSlot();
      if (!slot || slot->MachineOp() != op) return false;
      // The second machine sends no pay kind, having just one, so its request is a single byte,
      // the lucky star's slot; the others send two.
      if (op != kSlot2Op) m.Byte(slot->PayKind);
      m.Byte(TrunEggForm ? TrunEggForm->LuckyStarRequestSlot() : 0);
      return true;
    });
    connect.RegisterHandler(kPrizeMajor, op, [op](const TMessageContext&, TMessageView& message) {
      auto* slot = SportManage ? dynamic_cast<TSlotmachGame*>(SportManage->Game(op)) : nullptr;
      if (!slot || slot->MachineOp() != op) return;
      const uint8_t kind = message.ReadByte();
      if (message.IsShort()) return;
      if (kind == 2) {
        slot->RevResult(kind, 0, {}, 0);
        return;
      }
      if (kind != 1) return;
      // After kind 1 come the index, three stops and the count, so the bytes 1 3 5 9 16 2 mean
      // prize 3, stops 5, 9 and 16, and two pieces. A message cut short is dropped before
      // RevResult sees it.
      const uint8_t index = message.ReadByte();
      std::array<uint8_t, kReels> stops{};
      for (uint8_t& stop : stops) stop = message.ReadByte();
      const uint8_t count = message.ReadByte();
      if (message.IsShort()) return;
      slot->RevResult(kind, index, stops, count);
    });
  }
}
