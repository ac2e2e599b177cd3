/*
 * Runs a pair-matching card game paid for with points or tokens. A click on the idle table leads
 * through ChoosePayment and the question windows to Pay, which only sends a request; the replies
 * then drive the play, as RevPlayStart deals the cards and RevFlip brings the face that CardClick
 * asked for and judges each pair. Update advances the deal, the flip and the result timers, and
 * Draw paints from the same state. Buttons, faces and FlipCounter live in PokeForm, the rest in
 * TPoke. Busy, ResultPending and FlipCounter together decide whether a card may be clicked.
 */
#include "minigames/Poke.h"

#include <memory>
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/BagOperations.h"
#include "minigames/GameStartForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"

TPokeForm* PokeForm = nullptr;

namespace {

constexpr int kPokeArchives = 0;
// The notice in ShowBagTooFull spells out this 2 in its text, so the two must change together.
constexpr int kBagCellsNeeded = 2;
// Counted in steps of FrameCounter, not in milliseconds.
constexpr int32_t kDealEvery = 10;
// A missed first pair is over after this time; a matched one only has its cards hidden and waits
// for kResultEndMs.
constexpr double kResultShowMs = 1000;
constexpr double kResultEndMs = 2000;
constexpr int32_t kPrizeNoticeMs = 3500;
constexpr int32_t kHoverLevel = 15;
// The pitches leave a gap of 16 around the 160 by 230 cards. The buttons and the painted cards
// both use them.
constexpr int32_t kCardPitch = 176;
constexpr int32_t kRowPitch = 246;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr const char* kCardSound = "Sound\\wav0154.wav";

// Null without a manager and also when the game found is no TPoke, so callers test the result
// before each use.
TPoke* RunningPoke() {
  return SportManage ? dynamic_cast<TPoke*>(SportManage->Game(kPokeOp)) : nullptr;
}

// A picture by name: the cache, the picture archives, then a loose file in "pic\".
int PokePictureIndex(const std::string& name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index != -1) return index;
  // Neither load hands back an index, so the cache is asked again after each. A final -1 means
  // there is no picture, and the drawing code tests for it.
  CachePicDB->LoadFromMrg(name, kPokeArchives, false, 0);
  index = CachePicDB->GetPicIndex(name);
  if (index != -1) return index;
  CachePicDB->LoadBmpFile("pic\\", name, false, 0);
  return CachePicDB->GetPicIndex(name);
}

// Card i's offsets on the table: cards 1..4 in the upper row, 5..8 in the lower one.
int32_t PokeCardColumn(int card) {
  // Card 4 gives 176 * (4 + 0 - 1) = 528 and card 5 gives 176 * (0 + 1 - 1) = 0: the card / 5 term
  // makes up for the remainder starting again at 0 in the lower row.
  return kCardPitch * (card % 5 + card / 5 - 1);
}
int32_t PokeCardRow(int card) {
  return kRowPitch * (card / 5);
}

bool PokeEventDoubles() {
  return g_Player && g_Player->MallRewardDouble;
}

// Every kind but kPayJoyTokens yields the play token, so callers must not pass the points kind.
uint16_t PokeTokenOf(uint8_t kind) {
  return kind == kPayJoyTokens ? kJoyToken : kPlayToken;
}

double PokeNowMs() {
  return static_cast<double>(platform::GetClock().GetTickCount());
}

}  // namespace

// --- the table window ---

TPokeForm::TPokeForm() {
  Name = "TPokeForm";
  SetVisible(false);
  SetPicture("", 230, 30, 832, 640, false, 0, 0, 0, 0);
  PokePictureIndex("Poke_Exit_Btn");
  ExitButton = MakePictureButton(
      *this, "Poke_Exit_Btn", 696, 597, 93, 49, [this] { ExitClick(); }, "離開"_b5);
  for (int i = 1; i <= kPokeCards; ++i) {
    // Card 1 gives 176 * 1 - 120 = 56, the x where DrawCards paints its back. A change to one
    // needs the same change in the other, or clicks miss the painted cards.
    Cards[i] = MakePictureButton(*this, "PokeCardBack", kCardPitch * (i / 5 + i % 5) - 120,
                                 kRowPitch * (i / 5) + 100, 160, 230, [this, i] { CardClick(i); });
    Cards[i]->Tag = i;
  }
}

TPokeForm::~TPokeForm() {
  // Tested so that destroying an old window does not clear the pointer to a newer one.
  if (PokeForm == this) PokeForm = nullptr;
}

void TPokeForm::CardClick(int card) {
  if (TPoke* poke = RunningPoke()) poke->CardClick(card);
}

void TPokeForm::ExitClick() {
  if (TPoke* poke = RunningPoke()) poke->ExitClick();
}

// A hidden button is what marks a card as turned: DrawCards paints a face only where the button is
// not visible. Hiding them all therefore uncovers every face held in Faces.
void TPokeForm::HideCards() {
  for (int i = 1; i <= kPokeCards; ++i) Cards[i]->SetVisible(false);
}

void TPokeForm::ShowCards() {
  for (int i = 1; i <= kPokeCards; ++i) Cards[i]->SetVisible(true);
}

// 0 means no face known; DrawCards paints only 1 to kPokeFaces.
void TPokeForm::ClearFaces() {
  Faces.fill(0);
}

// --- the game ---

TPoke::TPoke()
    : TPrizeMachine(kPokeOp, TMachinePrice{kPricePoints, kPriceTokens, std::string("翻翻樂"_b5)}) {
  if (PokeForm) PokeForm->HideCards();
  BackPic = PokePictureIndex("PokeCardBack");
  BackgroundJpg = MachineJpgIndex("PokeGameBG");
  for (int face = 1; face <= kPokeFaces; ++face)
    FacePics[face] = PokePictureIndex("PokeCard_" + std::to_string(face));
  MatchPic = PokePictureIndex("Icon_Currect_1");
  MissPic = PokePictureIndex("Icon_Miss_1");
  StartTextPic = PokePictureIndex("Poke_Text_Tc");
  DealtCards = kPokeCards;
  // The balance, which the reply 35/4 writes into Points.
  if (FConnect) FConnect->SedMessage(34, 1, 0);
}

TPoke::~TPoke() {
  if (PokeForm) PokeForm->Hide();
}

// Leaves PayKind, Clicked and ResultTime alone. RevPlayStart calls this after the payment, and
// ExitClick still needs PayKind for its wording, while Draw needs the other two to place the start
// text.
void TPoke::Reset() {
  DealtCards = kPokeCards;
  FrameCounter = 0;
  Playing = false;
  Busy = false;
  if (PokeForm) {
    PokeForm->ClearFaces();
    PokeForm->FlipCounter = 0;
  }
  // Must end at 0: DrawCards then paints an empty table and DealStep counts up from here.
  DealtCards = 0;
}

bool TPoke::BagTestPasses() {
  return CountFreeBagSlots() >= kBagCellsNeeded;
}

void TPoke::ShowBagTooFull() {
  ShowSystemNotice("物品欄空間不足\r請先清出2格空間以獲得獎品"_b5, kMachineNoticeMs);
}

void TPoke::MouseDown(uint8_t button, uint8_t, int32_t, int32_t) {
  const bool startShown = CH_GameStartForm && CH_GameStartForm->Visible;
  if (startShown || Playing || Dealing || button != kMouseLeft) return;
  // Takes the start text out of the middle of the screen for good; Draw later shows it in the
  // lower left corner between plays.
  Clicked = true;
  ChoosePayment();
}

void TPoke::AskPoints() {
  if (!GameTalkMsgForm) return;
  const std::string text = "剩餘點數:"_b5 + CountText(Points) + "\r" + "翻翻樂1次需要點數"_b5 +
                           CountText(kPricePoints) + "點！\r請問是否繼續？"_b5;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion(text, false, false,
                                Later([](TPrizeMachine& m) { m.Pay(kPayPoints); }), {});
}

void TPoke::ChoosePayment() {
  if (!GameTalkMsgForm) return;
  // Holding a token of either kind brings up the list, whose bag test is made in PaymentChosen.
  // Without tokens the list is skipped, so the test has to be made here.
  if (CountItem(kPlayToken) + CountItem(kJoyToken) > 0) {
    const std::string text =
        PokeEventDoubles()
            ? std::string(
                  "活動期間使用#R歡樂代幣、遊樂代幣/#R進行遊戲所獲得的數量，不會加倍喔。請選擇消費方式？"_b5)
            : std::string("請選擇消費方式？"_b5);
    GameTalkMsgForm->SetModal(false);
    GameTalkMsgForm->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 0);
    GameTalkMsgForm->ShowSelectList(text, "點數\r遊樂代幣\r歡樂代幣"_b5, false, false,
                                    [op = MachineOp(), serial = Serial()](int32_t row) {
                                      if (auto* poke = dynamic_cast<TPoke*>(Find(op, serial)))
                                        poke->PaymentChosen(row);
                                    },
                                    {});
    return;
  }
  if (!BagTestPasses()) {
    ShowBagTooFull();
    return;
  }
  AskPoints();
}

void TPoke::PaymentChosen(int index) {
  if (!BagTestPasses()) {
    ShowBagTooFull();
    return;
  }
  if (index == 0) {
    AskPoints();
    return;
  }
  if (!GameTalkMsgForm || index < 0 || index > 2) return;
  // Rows follow the order of the list text, one below the payment kinds: row 1, the play tokens,
  // becomes kind 2 and row 2, the joy tokens, kind 3. Row 0 has already gone to AskPoints.
  const uint8_t kind = static_cast<uint8_t>(index + 1);
  const std::string text = "剩餘代幣數:"_b5 + CountText(CountItem(PokeTokenOf(kind))) + "個"_b5 +
                           "\r" + "翻翻樂1次需要代幣"_b5 + CountText(kPriceTokens) +
                           "個\r請問是否繼續？"_b5;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion(text, false, false,
                                Later([kind](TPrizeMachine& m) { m.Pay(kind); }), {});
}

void TPoke::Pay(uint8_t kind) {
  // A question answered after a play began pays nothing more.
  if (Playing || Dealing) return;
  // Tokens, points and bag cells may have changed while the question stood open, so price and
  // space are tested again right before sending.
  if (!CoversPrice(kind)) return;
  if (kind == kPayPoints && !EventBagRuleHolds()) return;
  if (!BagTestPasses()) {
    ShowBagTooFull();
    return;
  }
  // Set before sending, because the message builder reads PayKind from the running game. The play
  // itself begins only with RevPlayStart.
  PayKind = kind;
  if (FConnect) FConnect->SedMessage(kPrizeMajor, kPokeOp, 0);
}

void TPoke::RevPlayStart() {
  // Has to come first, since it clears the Playing and Busy flags set below. Busy then keeps
  // clicks off until DealStep has laid out the last card.
  Reset();
  Playing = true;
  Dealing = true;
  Busy = true;
  PlayMusic(kMachinePlayMusic, false);
}

// Expects card, face and flip within range: the message handler checks them, and here they index
// the arrays directly.
void TPoke::RevFlip(uint8_t card, uint8_t face, uint8_t flip) {
  if (!PokeForm) return;
  PokeForm->Faces[card] = face;
  PokeForm->FlipCounter = flip;
  FlipFaces[flip] = face;
  if (flip == 2) JudgePair(1, 2);
  if (flip == 4) {
    JudgePair(3, 4);
    PokeForm->HideCards();
  }
  // Flip 2 leaves Busy set. Update clears it after a miss, and after a match DealStep does so at
  // the end of the new deal. After flip 4, ResultPending and the count itself hold off clicks.
  if (flip != 2) Busy = false;
}

void TPoke::RevTable(const std::array<uint8_t, kPokeCards>& faces) {
  if (!PokeForm) return;
  // After the last flip the whole table is laid open: with the buttons hidden, the faces stored
  // below get painted.
  if (PokeForm->FlipCounter == 4) PokeForm->HideCards();
  for (int i = 1; i <= kPokeCards; ++i) {
    const uint8_t face = faces[static_cast<size_t>(i - 1)];
    // A face the table has no picture for shows none.
    PokeForm->Faces[i] = face >= 1 && face <= kPokeFaces ? face : 0;
  }
}

void TPoke::JudgePair(uint8_t first, uint8_t second) {
  ResultPending = true;
  ResultTime = PokeNowMs();
  const uint8_t a = FlipFaces[first];
  const uint8_t b = FlipFaces[second];
  // Faces 3 and 3 set Match, 3 and 5 clear it. A first face of 0 fits neither branch and leaves
  // Match as it was.
  if (a == b && a != 0) {
    Match = true;
  } else if (a != b && a != 0) {
    Match = false;
  }
  // Emptied so that no later pair is judged with these faces.
  FlipFaces[first] = 0;
  FlipFaces[second] = 0;
  ResultSoundPending = true;
}

void TPoke::RevDrawPrize(int32_t itemId, uint8_t kind) {
  // Consolation is set only when the player confirms leaving after at least two flips; a prize
  // reply of another kind, or one without that flag, is ignored here.
  if (kind != 4 || !Consolation) return;
  ShowMachineMidNotice("遊戲判定結果後：\r得安慰獎：[ "_b5 + PrizeItemName(itemId) + " ]",
                       kPrizeNoticeMs);
  PlaySoundFile(kMachineEndSound);
  Leave();
}

void TPoke::DealStep() {
  if (!PokeForm) return;
  // Repeated on each frame of the deal, so that no card takes a click or shows a face from the
  // round before.
  PokeForm->HideCards();
  PokeForm->ClearFaces();
  // One card goes out at each multiple of 10 in FrameCounter. The multiple after the last card
  // brings the buttons back and ends the deal, so that card also gets its full interval.
  if (FrameCounter % kDealEvery != 0) return;
  if (DealtCards < kPokeCards) {
    ++DealtCards;
    PlaySoundFile(kCardSound);
    return;
  }
  PokeForm->ShowCards();
  Dealing = false;
  Busy = false;
}

void TPoke::FlipStep() {
  if (!PokeForm) return;
  // A flip has two halves: Squeeze grows to kMaxSqueeze, where Flipped is set and the sound plays,
  // then shrinks to 0. The sum is cut to a byte before the comparison, so kMaxSqueeze plus one
  // step must stay within 255.
  if (!PokeForm->Flipped) {
    Squeeze = static_cast<uint8_t>(Squeeze + kSqueezeStep);
    if (Squeeze >= kMaxSqueeze) {
      Squeeze = kMaxSqueeze;
      PokeForm->Flipped = true;
      PlaySoundFile(kCardSound);
    }
    return;
  }
  // Tested before subtracting, as an unsigned byte would wrap round below 0 and the flip would not
  // end.
  Squeeze = Squeeze > kSqueezeStep ? static_cast<uint8_t>(Squeeze - kSqueezeStep) : 0;
  if (Squeeze == 0) {
    PokeForm->Flipping = false;
    PokeForm->Flipped = false;
  }
}

void TPoke::Update() {
  FrameCounter = FrameCounter >= kFrameWrap ? 0 : FrameCounter + 1;
  if (Dealing) DealStep();
  if (PokeForm && PokeForm->Flipping) FlipStep();
  if (!PokeForm) return;
  // ResultTime is 0 until a first pair is judged, which makes elapsed very large; the tests below
  // rely on ResultPending as well.
  const double elapsed = PokeNowMs() - ResultTime;
  if (elapsed > kResultShowMs && PokeForm->FlipCounter == 2 && ResultPending) {
    if (Match) {
      PokeForm->HideCards();
    } else {
      PokeForm->ShowCards();
      // Clearing this ends a miss after one second, so the two-second step below does not run for
      // it. FlipCounter stays at 2, which CardClick takes as the sign to clear the old faces.
      ResultPending = false;
      Busy = false;
    }
  }
  if (elapsed > kResultEndMs && ResultPending) {
    if (PokeForm->FlipCounter == 2) {
      if (Match) {
        // A matched first pair earns a fresh deal: the count restarts at 0 and Busy stays set
        // until DealStep is done.
        DealtCards = 0;
        Dealing = true;
        Busy = true;
      } else {
        PokeForm->ShowCards();
      }
      ResultPending = false;
    } else if (PokeForm->FlipCounter == 4) {
      ResultPending = false;
      // The fourth flip ends the play whether or not the pair matched. With Playing false,
      // MouseDown offers a payment again.
      Playing = false;
      PokeForm->FlipCounter = 0;
      if (FConnect) FConnect->SedMessage(kMiniGameMajor, 9, kAskGoOn);
    }
  }
}

void TPoke::CardClick(int card) {
  if (!PokeForm || card < 1 || card > kPokeCards) return;
  if (Busy || PokeForm->Flipping) return;
  // The faces of a missed pair are still stored, merely covered by their buttons. Without this,
  // clicking one of those cards again would show its old face before the reply arrives.
  if (PokeForm->FlipCounter == 2) PokeForm->ClearFaces();
  if (ResultPending || PokeForm->FlipCounter > 3) return;
  PokeForm->Flipping = true;
  SelectedCard = static_cast<uint8_t>(card);
  // The hidden button lets DrawCards paint the face once RevFlip has stored it.
  PokeForm->Cards[card]->SetVisible(false);
  // Blocks further clicks until the reply; RevFlip clears it, except on flip 2.
  Busy = true;
  if (FConnect) FConnect->SedMessage(kMiniGameMajor, 9, kAskFlip);
}

void TPoke::ExitClick() {
  if (!Playing) {
    Leave();
    return;
  }
  const uint8_t flips = PokeForm ? PokeForm->FlipCounter : 0;
  // After the fourth flip the click is ignored while the result is showing; Update then ends the
  // play and leaving needs no question.
  if (flips >= 4 || !GameTalkMsgForm) return;
  const std::string text =
      PayKind == kPayPoints
          ? std::string("還有翻牌機會哦！\r確定要離開遊戲嗎？\r《已扣儲值點數》"_b5)
          : std::string("還有翻牌機會哦！\r確定要離開遊戲嗎？\r《已扣代幣》"_b5);
  // Fixed when the question opens: two or three flips count for the consolation prize, none or one
  // do not.
  const bool consolation = flips >= 2;
  GameTalkMsgForm->SetModal(false);
  GameTalkMsgForm->ShowQuestion(text, false, false, Later([consolation](TPrizeMachine& m) {
                                  auto* poke = dynamic_cast<TPoke*>(&m);
                                  if (!poke) return;
                                  if (consolation) poke->Consolation = true;
                                  poke->Leave();
                                }),
                                {});
}

void TPoke::Leave() {
  // Ends the play on this side before the leave message goes out. Its builder needs no running
  // game, so it can be built even if CloseSteps has ended this one.
  Reset();
  CloseSteps();
  if (PokeForm) PokeForm->Hide();
  if (FConnect) FConnect->SedMessage(kMiniGameMajor, 9, kAskLeave);
}

void TPoke::DrawCards(const TDrawTarget& target) {
  if (!CachePicDB || !PokeForm) return;
  const bool allOut = !Dealing && DealtCards >= kPokeCards;
  for (int i = 1; i <= DealtCards && i <= kPokeCards; ++i) {
    const int32_t cx = PokeCardColumn(i);
    const int32_t ry = PokeCardRow(i);
    // Only the selected card is squeezed. The back spans 160 pixels from cx + 56, so a squeeze of
    // 40 leaves 80 and one of 80 leaves nothing; the narrower face is already gone at 73.
    const int32_t s = i == SelectedCard ? Squeeze : 0;
    // At the widest squeezes the card stands edge-on: its rectangle turns inside out and
    // nothing is drawn.
    if (BackPic != -1) {
      if (s == 0) {
        CachePicDB->DrawPicToBuf(BackPic, cx + 56, ry + 35, target);
      } else if (cx + 56 + s < cx + 216 - s) {
        CachePicDB->DrawPicReduced(BackPic, TRect{cx + 56 + s, ry + 35, cx + 216 - s, ry + 265},
                                   target);
      }
    }
    TSe_FixedButton* button = PokeForm->Cards[i];
    const uint8_t face = PokeForm->Faces[i];
    // A face needs a finished deal, a hidden button, a valid number and a loaded picture;
    // otherwise just the back is seen.
    if (allOut && !button->Visible && face >= 1 && face <= kPokeFaces && FacePics[face] != -1) {
      if (s == 0) {
        CachePicDB->DrawPicToBuf(FacePics[face], cx + 63, ry + 42, target);
      } else if (cx + 63 + s < cx + 208 - s) {
        CachePicDB->DrawPicReduced(FacePics[face],
                                   TRect{cx + 63 + s, ry + 42, cx + 208 - s, ry + 257}, target);
      }
    }
    if (button->Visible && button->ButtonState == 1 && BackPic != -1)
      CachePicDB->DrawPicAlpha(BackPic, cx + 56, ry + 35, kHoverLevel, target);
  }
}

void TPoke::Draw() {
  const TDrawTarget target = FrameTarget();
  if (!CachePicDB) return;
  if (BackgroundJpg != -1) CachePicDB->DrawJpg(BackgroundJpg, 0, 0, 0, true, target);
  const bool startShown = CH_GameStartForm && CH_GameStartForm->Visible;
  const uint8_t flips = PokeForm ? PokeForm->FlipCounter : 0;
  if (StartTextPic != -1 && !Playing && !startShown) {
    // Until the first click the text stands in the middle: a picture 400 wide starts at (800 -
    // 400) / 2 = 200. After that it waits for a result more than two seconds old with no flips
    // counted, so it stays away during the first payment.
    if (!Clicked) {
      const int32_t w = CachePicDB->GetPicWidth(StartTextPic);
      const int32_t h = CachePicDB->GetPicHeight(StartTextPic);
      CachePicDB->DrawPicToBuf(StartTextPic, (kScreenWidth - w) / 2, (kScreenHeight - h) / 2,
                               target);
    } else if (ResultTime != 0 && PokeNowMs() - ResultTime > kResultEndMs && flips == 0 &&
               !ResultPending) {
      CachePicDB->DrawPicToBuf(StartTextPic, 70, 520, target);
    }
  }
  if (!startShown) DrawCards(target);
  if (ResultPending) {
    const int pic = Match ? MatchPic : MissPic;
    if (pic != -1) CachePicDB->DrawPicToBuf(pic, 308, 250, target);
    if (ResultSoundPending) {
      // Cleared on the first frame that paints the mark, so the sound starts with the mark and
      // plays once per pair.
      ResultSoundPending = false;
      PlaySoundFile(Match ? "Sound\\Wav1610.wav" : "Sound\\Wav1609.wav");
    }
  }
}

void InstallPoke(TSportManage& manage) {
  TSportOp& row = manage.Row(kPokeOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    auto poke = std::make_unique<TPoke>();
    // The constructor leaves DealtCards at kPokeCards; this brings it to 0, so the table opens
    // without cards.
    poke->Reset();
    return poke;
  };
  row.StartAction = [](TBaseSport&) {
    if (PokeForm) PokeForm->Show();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* poke = dynamic_cast<TPoke*>(&game)) poke->Leave();
  };
  row.HideWindows = [] {
    if (PokeForm) PokeForm->Hide();
  };
  row.TakePoints = [](TBaseSport& game, int32_t points) {
    if (auto* poke = dynamic_cast<TPoke*>(&game)) poke->Points = points;
  };
}

void InstallPokeWindow() {
  SetWindowMaker("TPokeForm", PokeForm);
}

void InstallPokeMessages(TFConnect& connect) {
  connect.RegisterBuilder(kPrizeMajor, kPokeOp, [](TMessageWriter& m, uint8_t, int32_t) {
    TPoke* poke = RunningPoke();
    if (!poke) return false;
    m.Byte(poke->PayKind);
    return true;
  });
  connect.RegisterBuilder(kMiniGameMajor, 9, [](TMessageWriter& m, uint8_t, int32_t variant) {
    switch (variant) {
      // These two carry just their own number and need no running game, unlike the flip, which
      // also sends the selected card.
      case TPoke::kAskLeave:
      case TPoke::kAskGoOn:
        m.Byte(static_cast<uint8_t>(variant));
        return true;
      case TPoke::kAskFlip: {
        TPoke* poke = RunningPoke();
        if (!poke) return false;
        m.Byte(TPoke::kAskFlip).Byte(poke->SelectedCard);
        return true;
      }
      default:
        return false;
    }
  });
  connect.RegisterHandler(kMiniGameMajor, 9, [](const TMessageContext&, TMessageView& message) {
    TPoke* poke = RunningPoke();
    if (!poke) return;
    const uint8_t kind = message.ReadByte();
    // Each read is followed by a length test before its values are used, so a message cut short
    // changes nothing.
    if (message.IsShort()) return;
    if (kind == 3) {
      const uint8_t card = message.ReadByte();
      const uint8_t face = message.ReadByte();
      const uint8_t flip = message.ReadByte();
      if (message.IsShort()) return;
      // A card, face or flip outside the table's own would write past it: dropped whole.
      if (card < 1 || card > kPokeCards || face < 1 || face > kPokeFaces || flip < 1 || flip > 4)
        return;
      poke->RevFlip(card, face, flip);
    } else if (kind == 4) {
      std::array<uint8_t, kPokeCards> faces{};
      // All the faces are read before the test, so a short table is dropped whole instead of
      // replacing part of Faces.
      for (uint8_t& face : faces) face = message.ReadByte();
      if (message.IsShort()) return;
      poke->RevTable(faces);
    } else if (kind == 6) {
      poke->RevPlayStart();
    }
  });
  TMachineReplies replies;
  const auto payResult = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
    DecodePayResult(message, kind, [&game](uint8_t k) {
      if (auto* poke = dynamic_cast<TPoke*>(&game)) poke->RevPayResult(k);
    });
  };
  const auto prize = [](TBaseSport& game, TMessageView& message, uint8_t kind) {
    const int32_t itemId = message.ReadLong();
    if (message.IsShort()) return;
    if (auto* poke = dynamic_cast<TPoke*>(&game)) poke->RevDrawPrize(itemId, kind);
  };
  replies.Kinds[1] = payResult;
  replies.Kinds[2] = payResult;
  // Both prize kinds share one decoder; RevDrawPrize then acts on kind 4 alone.
  replies.Kinds[3] = prize;
  replies.Kinds[4] = prize;
  InstallMachineReplies(connect, kPokeOp, std::move(replies));
}
