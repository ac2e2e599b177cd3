// Marriage: the requests' bytes, the application notices, the ceremony, divorce, the couple
// card, and the love flower with its message box; cut messages change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "hud/ChatNeighbours.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "mail_fixture.h"
#include "quests/BK_EventManage.h"
#include "social/LoveFlower.h"
#include "social/Marriage.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"

namespace friends_test {
namespace {

using testing_support::ScopedGlobal;

// The slot also travels in the flower's request: the third byte of "17 76 05" is this 5.
constexpr int kFlowerSlot = 5;

// Builds one entry of the item table. EquipSlot stays 0 unless given; only the Hat, item 2001,
// gets slot 1, which is where the couple card is expected to wear it.
TItemRecord Item(uint16_t id, const std::string& name, uint8_t slot = 0) {
  TItemRecord r;
  r.Id = id;
  r.Name = name;
  r.EquipSlot = slot;
  return r;
}

// Sets up a scene with Ann and Bob as figures 1 and 2. Tests feed server messages in as hex
// through Receive, press the windows with the harness mouse, then compare the bytes collected in
// sent with what the windows, the chat and the notices show. Members are destroyed in reverse
// order, so each ScopedGlobal must stay declared below the object whose address it holds;
// otherwise a global would outlive its target during teardown.
class MarriageTest : public MailScene {
 public:
  // Runs after all the members are built, so the globals already point at this scene's windows and
  // tables. The body types are set apart on purpose, Ann 2 and Bob 1, because the notice about a
  // lacking suit picks its item name by them.
  MarriageTest() {
    InstallMarriageMessages(connect);
    items.Load(
        datwriters::MakeItemDat({Item(kGroomSuitItem, "Groom"), Item(kBrideSuitItem, "Bride"),
                                 Item(kLoveFlowerItem, "Flower"), Item(2001, "Hat", 1)}));
    // Records the file name instead of playing it, so a test can tell both that music was asked
    // for and with which path.
    application.PlayMusicFile = [this](const std::string& file) { music.push_back(file); };
    Listed(kAnn, "Ann", 1);
    Listed(kBob, "Bob", 2);
    Figure(1).BodyType = 2;
    Figure(2).BodyType = 1;
    player.BodyType = 1;
  }
  // Writes the field directly: no couple record is received, so the card stays empty and nothing
  // is sent.
  void Married(int32_t spouse = kBob) { player.SpouseId = spouse; }
  // The chat lines added since the call.
  size_t ChatCount() const { return chat.List->Items.size(); }

  // The officiant is not in this scene's NPC table: his look warns of missing data packs when
  // the window first shows, once per program, so a test would see it only when run first.
  ScopedGlobal<uint8_t> packWarning{player.PackWarningShown, 1};
  TSe_TalkMsgFormPlus& spare = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_TalkMsgFormPlus& ask = h.AddWindow<TSe_TalkMsgFormPlus>();
  TMarryApplication& application = h.AddWindow<TMarryApplication>();
  TMarrySubForm& sub = h.AddWindow<TMarrySubForm>();
  TMarryDivorce& divorce = h.AddWindow<TMarryDivorce>();
  TMarryCard& card = h.AddWindow<TMarryCard>();
  TLoveFlowerForm& flower = h.AddWindow<TLoveFlowerForm>();
  TEnterMsgForm& enter = h.AddWindow<TEnterMsgForm>();
  TFItem items;
  TPlayerStores stores;
  TEventManage events;
  std::vector<std::string> music;
  // From here on the globals lead to this scene's objects, since the message handlers find their
  // windows and stores through them and not through the fixture.
  ScopedGlobal<TSe_TalkMsgFormPlus*> w1{SpareTalkMsgForm, &spare};
  ScopedGlobal<TSe_TalkMsgFormPlus*> w2{AskTalkMsgForm, &ask};
  ScopedGlobal<TMarryApplication*> w3{MarryApplication, &application};
  ScopedGlobal<TMarrySubForm*> w4{MarrySubForm, &sub};
  ScopedGlobal<TMarryDivorce*> w5{MarryDivorce, &divorce};
  ScopedGlobal<TMarryCard*> w6{MarryCard, &card};
  ScopedGlobal<TLoveFlowerForm*> w7{LoveFlowerForm, &flower};
  ScopedGlobal<TEnterMsgForm*> w8{EnterMsgForm, &enter};
  ScopedGlobal<TFItem*> w9{FItem, &items};
  ScopedGlobal<TPlayerStores*> w10{PlayerStores, &stores};
  ScopedGlobal<TEventManage*> w11{EventManage, &events};
};

// --- The requests ---------------------------------------------------------------------

TEST_F(MarriageTest, TheApplicationAnswersOnceAndTheCloseLetsTheEventGoOn) {
  // The id follows low byte first: C2 27 09 00 is 0x000927C2, 600002, which is kBob. The window
  // takes the partner's name from his figure in the scene, as the message holds no name.
  ASSERT_EQ(Receive("2D 01 C2 27 09 00"), TDispatch::kHandled);
  ASSERT_TRUE(application.Visible);
  EXPECT_EQ(application.PartnerFigure.Name, "Bob");
  EXPECT_EQ(application.PlayerFigure.Id, kPlayerId);
  application.PixelHit = false;  // no skin here: the window is hit by its rectangle
  const TPoint marry = PointIn(application, 73 + 10, 214 + 5);
  h.ClickAt(marry);
  h.ClickAt(marry);  // a second press before the answer sends nothing
  // After 2D 0B come the player's own id (21 A1 07 00 is 500001), the partner's id and the answer:
  // 01 for marry, 00 for closing. Comparing the whole list also proves that the second press added
  // nothing.
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 0B 21 A1 07 00 C2 27 09 00 01"}));
  EXPECT_FALSE(application.MarryShown());
  EXPECT_TRUE(application.WaitingShown());
  // Stands in for an event script halted until the window is answered. Closing has to clear this
  // flag and request a check, or the event would stay halted.
  events.AwaitingReply = 1;
  h.ClickAt(PointIn(application, 155 + 10, 214 + 5));
  EXPECT_EQ(sent.back(), "2D 0B 21 A1 07 00 C2 27 09 00 00");
  EXPECT_EQ(events.CheckRequested, 1);
  EXPECT_EQ(events.AwaitingReply, 0);
  EXPECT_FALSE(application.Visible);
}

// Unlike its neighbours this test leaves PixelHit on, so the click must be accepted through the
// button's own picture.
TEST_F(MarriageTest, TheMarryButtonBelowTheSkinTakesAClick) {
  // The button stands at y 214 of a 209-pixel skin: it is drawn and hit below the skin.
  h.AddSolidPicture("btn_Marry_1", 61, 60, 0x808080);
  ASSERT_EQ(Receive("2D 01 C2 27 09 00"), TDispatch::kHandled);
  ASSERT_TRUE(application.MarryShown());
  // The point lies 30 and 10 pixels inside the 61 by 60 picture, which puts it 224 pixels below
  // the window's top and so past the skin's last row.
  h.ClickAt(PointIn(application, 73 + 30, 214 + 10));
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 0B 21 A1 07 00 C2 27 09 00 01"}));
}

// The windows' own buttons, pressed with the mouse: the application's marry button and the
// divorce window's divorce button, each answering once.
TEST_F(MarriageTest, TheMarryAndDivorceButtonsAnswerWithTheMouse) {
  ASSERT_EQ(Receive("2D 01 C2 27 09 00"), TDispatch::kHandled);
  ASSERT_TRUE(application.Visible);
  application.PixelHit = false;  // no skin here: the window is hit by its rectangle
  h.ClickAt(application.Left + 73 + 10, application.Top + 214 + 5);
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 0B 21 A1 07 00 C2 27 09 00 01"}));
  EXPECT_TRUE(application.WaitingShown());
  // The divorce button stands at the same offset, 73 and 214, so the application is hidden first.
  // Clearing sent lets the next comparison hold the divorce answer alone.
  application.Hide();
  sent.clear();
  Receive("2D 17 C2 27 09 00 00");
  ASSERT_TRUE(divorce.Visible);
  divorce.PixelHit = false;
  h.ClickAt(divorce.Left + 73 + 10, divorce.Top + 214 + 5);
  // The divorce answer has the layout of the marriage answer, with 0C in place of 0B.
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 0C 21 A1 07 00 C2 27 09 00 01"}));
}

// C9 27 09 00 is 600009, an id the fixture lists nowhere. Without a figure there is no partner to
// show, so the window must stay shut.
TEST_F(MarriageTest, AnApplicationForSomeoneOutsideTheSceneShowsNothing) {
  Receive("2D 01 C9 27 09 00");
  EXPECT_FALSE(application.Visible);
}

TEST_F(MarriageTest, TheDivorceAnswerAndTheQuestionsBytes) {
  Receive("2D 17 C2 27 09 00 00");
  divorce.PixelHit = false;
  const TPoint press = PointIn(divorce, 73 + 10, 214 + 5);
  h.ClickAt(press);
  h.ClickAt(press);
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 0C 21 A1 07 00 C2 27 09 00 01"}));
  EXPECT_TRUE(divorce.WaitingShown());
  sent.clear();
  // The call is made twice, before and after the marriage is set, so the single request in the
  // list can only come from the second one.
  sub.DivorceYes();  // not married: dropped
  Married();
  sub.DivorceYes();
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 09 01"}));
}

// One list gathers the requests of three separate actions, so their order matters as well as their
// bytes.
TEST_F(MarriageTest, TheWaitEndedByAWalkAndTheRefreshAndTheSpouseMail) {
  player.CoupleState = 1;
  player.EndWaiting();
  EXPECT_TRUE(sent.empty());  // not married
  EXPECT_EQ(player.CoupleState, 0);
  Married();
  // CoupleState is already 0 at this second call, yet the request goes out: sending depends on
  // having a spouse, not on the state being cleared.
  player.EndWaiting();
  card.PixelHit = false;  // no skin here: the windows are hit by their rectangles
  composer.PixelHit = false;
  card.ShowAsPage();
  h.ClickAt(PointIn(card, 217 + 5, 43 + 5));  // refresh
  // Five bytes in Big5, two for each character and one for the digit. They are the 05 that
  // precedes B8 F4 A4 48 32 in the mail request; the text after the name has no count and runs to
  // the end.
  card.Spouse.Name = "路人2"_b5;
  h.ClickAt(PointIn(card, 295 + 5, 80 + 5));  // the mail icon
  composer.SetText("你好"_b5);
  h.ClickAt(PointIn(composer, 167 + 10, 282 + 15));  // send
  EXPECT_EQ(sent, (std::vector<std::string>{"2D 08 21 A1 07 00", "2D 04",
                                            "2D 06 21 A1 07 00 05 B8 F4 A4 48 32 A7 41 A6 6E"}));
  ASSERT_EQ(box.SentCount(), 1);
  // The sent mail is also kept in the mail box, marked as one to the spouse.
  EXPECT_EQ(box.Sent.At(1)->Kind, kMailSpouse);
}

// --- The application notices ------------------------------------------------------------

struct TNoticeCase {
  const char* hex;
  std::string notice;
};

// The prefix depends on the ids after the code. No id, or the player's own alone, gives the plain
// text; one other id puts 對方 in front; two ids put the first one's name there. An id outside the
// scene leaves the prefix out. For code 1B, body type 2 of a named figure gives the Groom suit and
// 1 the Bride suit, while the player, with body type 1 and no id sent, gets the Groom suit.
TEST_F(MarriageTest, TheApplicationNoticesAndTheirPrefixes) {
  const std::vector<TNoticeCase> cases = {
      {"2D 14 01", "結婚申請等級必須30級以上"_b5},
      {"2D 14 01 21 A1 07 00", "結婚申請等級必須30級以上"_b5},
      {"2D 14 01 C2 27 09 00", "對方結婚申請等級必須30級以上"_b5},
      {"2D 14 05 C1 27 09 00 C2 27 09 00", "Ann取消結婚申請"_b5},
      {"2D 14 06 21 A1 07 00 C2 27 09 00", "Me身上金額不足"_b5},
      {"2D 14 1B C1 27 09 00", "對方身上無"_b5 + "#RGroom/#R"},  // body type 2
      {"2D 14 1B C2 27 09 00", "對方身上無"_b5 + "#RBride/#R"},  // body type 1
      {"2D 14 1B", "身上無"_b5 + "#RGroom/#R"},
      {"2D 14 1B C1 27 09 00 C2 27 09 00", "Ann身上無"_b5 + "#RGroom/#R"},
      {"2D 14 20 C9 27 09 00 C2 27 09 00", "變身狀態不可申請"_b5},  // not in the scene
  };
  for (const TNoticeCase& c : cases) {
    SCOPED_TRACE(c.hex);
    notices.ClearLines();
    // The window is opened anew for every case, so finding it hidden afterwards shows that this
    // very message closed it.
    application.ShowApplication();
    ASSERT_EQ(Receive(c.hex), TDispatch::kHandled);
    EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{c.notice, 2000}));
    EXPECT_FALSE(application.Visible);
  }
}

// Feeds the sub codes of 2D 14 that change the player or the chat one after another, on the same
// player.
TEST_F(MarriageTest, MoneyMusicEffectAndTheWeddingSuit) {
  player.Money = 100000;
  // The message carries the new balance, not the fee: A0 9C 00 00 is 0x9CA0, 40096. The difference
  // from 100000 is 59904, so the 60000 in the chat line is not worked out from the two balances.
  Receive("2D 14 07 A0 9C 00 00");
  EXPECT_EQ(player.Money, 40096);
  EXPECT_EQ(LastChat(), "扣除結婚申請費用60000"_b5);
  // A count byte of 3 and then "ABC". The counted text goes into the chat line only; the notice
  // stays the same without it.
  Receive("2D 14 08 03 41 42 43");
  EXPECT_EQ(LastNotice().Text, "申請成功"_b5);
  EXPECT_EQ(LastChat(), "申請成功ABC之前未完成結婚則取消申請"_b5);
  Receive("2D 14 15 01");  // the file is missing: the music stays
  EXPECT_TRUE(music.empty());
  Receive("2D 14 16 01");
  EXPECT_EQ(player.WeddingOn, 1);
  Receive("2D 14 16 00");
  EXPECT_EQ(player.WeddingOn, 0);
  // 68 hex digits make 34 zero bytes, enough for the message to be read as an item record and not
  // refused as cut.
  const std::string record(68, '0');
  Receive("2D 14 17 00 00 00 00 " + record);  // item 0: slot 6 stays
  EXPECT_EQ(player.Equip[6].ItemId, 0);
}

TEST_F(MarriageTest, TheWeddingMusicPlaysWhenItsFileIsThere) {
  folder.Write("Sound/BGM0041.wav", "RIFF");
  Receive("2D 14 15 01");
  // The file is written as Sound/BGM0041.wav but asked for as sound\BGM0041.wav, so the existence
  // check has to treat both spellings as the same file.
  EXPECT_EQ(music, (std::vector<std::string>{"sound\\BGM0041.wav"}));
}

TEST_F(MarriageTest, AnnouncementsAreShownOnceAndEndOnce) {
  // Two ids, then two names with a count byte each (03 "Ann", 03 "Bob"), then the place "Pl",
  // which has no count and takes the rest.
  const std::string announce = "2D 14 1D C1 27 09 00 C2 27 09 00 03 41 6E 6E 03 42 6F 62 50 6C";
  // ChatCount gives the size of the whole list, so a test keeps an earlier value and compares
  // against it.
  const size_t before = ChatCount();
  Receive(announce);
  EXPECT_EQ(LastChat(), "Ann與Bob在Pl的結婚典禮開始囉，請朋友們前去祝賀"_b5);
  Receive(announce);
  EXPECT_EQ(ChatCount(), before + 1);
  Receive("2D 14 0B");
  EXPECT_EQ(LastChat(), "婚禮已經結束了"_b5);
  notices.ClearLines();
  Receive("2D 14 0B");
  // The two lines over the start are one announcement and one ending; the repeats of both added
  // none. The notices were cleared just before, so the repeated ending is shown to raise no notice
  // either.
  EXPECT_EQ(ChatCount(), before + 2);
  EXPECT_TRUE(Notices().empty());
}

// 0x63 is code 99. A code without a text must still close the application, as the listed ones do.
TEST_F(MarriageTest, AnUnlistedCodeOnlyClosesTheWindow) {
  application.ShowApplication();
  Receive("2D 14 63");
  EXPECT_FALSE(application.Visible);
  EXPECT_TRUE(Notices().empty());
}

// --- The ceremony -------------------------------------------------------------------------

TEST_F(MarriageTest, TheCeremonySpeaksItsStepsAndTurnsTheCouple) {
  application.Officiant.Name = "Priest";
  // Only step 1 carries ids, the groom's first and the bride's second. The later messages name
  // just the step, so the pair has to be remembered from here.
  Receive("2D 15 01 C1 27 09 00 C2 27 09 00");
  EXPECT_EQ(application.Groom.Name, "Ann");
  EXPECT_EQ(application.Bride.Name, "Bob");
  EXPECT_EQ(application.Groom.Kind, 2);
  EXPECT_TRUE(spare.Visible);
  EXPECT_EQ(Figure(1).Frame, 15);
  EXPECT_EQ(Figure(2).Frame, 15);
  // 0E is step 14. The couple shared frame 15 until now; here each of them gets a frame of their
  // own.
  Receive("2D 15 0E");
  EXPECT_EQ(Figure(1).Frame, 9);
  EXPECT_EQ(Figure(2).Frame, 13);
  struct TStep {
    uint8_t step;
    std::string text;
    int32_t ms;
  };
  // The groom's and bride's names are put into the texts by CeremonyText, which works from the
  // pair set by step 1. Steps 22 and 26 have no words.
  for (const TStep& s : std::vector<TStep>{
           {1, "Ann、Bob今天你們到神聖的教堂裏來，在親友以及全體來賓面前，將結為夫妻。"_b5, 3500},
           {7, "Bob小姐，妳是自願來此結婚的嗎？"_b5, 2000},
           {15,
            "我兩互相扶持，從今天開始，無論是好，是壞，是富，是貧，疾病中或健康時，都相愛相依。"_b5,
            3000},
           {21, "婚禮完成了!我現在正式宣佈，Ann與Bob結為夫妻！"_b5, 2000},
           {22, "", 2000},
           {26, "", 2000}}) {
    SCOPED_TRACE(s.step);
    EXPECT_EQ(application.CeremonyText(s.step), s.text);
    // The time is checked for spoken steps only; the 2000 beside an empty text is not compared.
    if (!s.text.empty()) {
      EXPECT_EQ(TMarryApplication::CeremonyMs(s.step), s.ms);
    }
  }
  // Frame 0 serves as a marker: 16 and 1A are the silent steps 22 and 26, and neither may turn the
  // groom.
  Figure(1).Frame = 0;
  Receive("2D 15 16");
  Receive("2D 15 1A");
  EXPECT_EQ(Figure(1).Frame, 0);
  // 17 is step 23, which adds the congratulation to the chat.
  Receive("2D 15 17");
  EXPECT_EQ(LastChat(), "恭喜Ann與Bob結為夫妻！"_b5);
}

// --- Divorce ----------------------------------------------------------------------------

TEST_F(MarriageTest, TheDivorceWindowAndItsNotices) {
  // The byte after the id tells how the window came about: 00 opens it silently, 01 opens it and
  // also gives the notice that the partner asks for a divorce.
  Receive("2D 17 C2 27 09 00 00");
  EXPECT_TRUE(divorce.Visible);
  EXPECT_TRUE(Notices().empty());
  divorce.Hide();
  Receive("2D 17 C2 27 09 00 01");
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"對方提出離婚申請"_b5, 3000}));
  EXPECT_TRUE(divorce.DivorceShown());
  struct TCase {
    const char* hex;
    std::string notice;
    bool chat;
  };
  // The marriage is set once, before the loop, and the closing check expects the messages to have
  // ended it.
  Married();
  for (const TCase& c : std::vector<TCase>{{"2D 18 02", "離婚成功"_b5, true},
                                           {"2D 18 08", "配偶已經強制離婚"_b5, true},
                                           {"2D 18 00", "", false},
                                           {"2D 18 0A", "", false},
                                           {"2D 18 09", "", false}}) {
    SCOPED_TRACE(c.hex);
    notices.ClearLines();
    const size_t lines = ChatCount();
    divorce.ShowDivorce();
    Receive(c.hex);
    EXPECT_FALSE(divorce.Visible);
    // An empty string stands for no notice at all, so LastNotice is asked only when there is one.
    EXPECT_EQ(Notices().empty() ? std::string() : LastNotice().Text, c.notice);
    EXPECT_EQ(ChatCount(), lines + (c.chat ? 1 : 0));
  }
  EXPECT_EQ(player.SpouseId, 0);
}

TEST_F(MarriageTest, TheDivorceQuestionForSomeoneUnknown) {
  Receive("2D 10 C9 27 09 00");
  EXPECT_TRUE(ask.Visible);
  ASSERT_FALSE(ask.Lines.empty());
  // The name between 跟 and 離婚 is left empty when the id is not known; the question is still asked.
  EXPECT_EQ(ask.Lines.front(), "請問願意跟離婚嗎"_b5);
}

// --- The couple card ----------------------------------------------------------------------

std::string CoupleRecordHex(uint8_t sub) {
  // Sub code 3 is written as 03 and any other as 19, which is 25 in hex. The rest of the record is
  // the same for both.
  std::string hex = "2D " + std::string(sub == 3 ? "03" : "19");
  hex += " C2 27 09 00 02 01 02 03 04";                 // id, body, looks, element
  // D1 07 is 0x07D1, 2001. Twelve bytes make six slots of two bytes each, and the other five are
  // empty.
  hex += " D1 07 00 00 00 00 00 00 00 00 00 00";        // slot 1 item 2001
  hex += " 01 00 00 00 02 00 00 00 32 00 00 00 14 00";  // looks, HP, SP
  // The first ten bytes are five two-byte numbers, 1 to 5, which the card keeps as its stats.
  hex += " 01 00 02 00 03 00 04 00 05 00 1E 00 00 00 00 01 02 00 00";
  hex += " 03 00 00 00 42 6F 62";  // name
  // The organisation's name "Or" and the nickname "Ni" have counts of four bytes, while the last
  // text "Xy" has a count of one.
  hex += " 02 00 00 00 4F 72 02 00 00 00 4E 69 02 58 79";
  return hex;
}

TEST_F(MarriageTest, TheCoupleRecordFillsTheCardAsBothSubCodes) {
  for (const uint8_t sub : {uint8_t{3}, uint8_t{25}}) {
    SCOPED_TRACE(sub);
    // The card and the spouse are emptied before each pass, so the second sub code cannot succeed
    // on what the first one left behind.
    card.Reset();
    player.SpouseId = 0;
    ASSERT_EQ(Receive(CoupleRecordHex(sub)), TDispatch::kHandled);
    EXPECT_EQ(player.SpouseId, kBob);
    EXPECT_EQ(card.Spouse.Name, "Bob");
    EXPECT_EQ(card.Spouse.OrgName, "Or");
    EXPECT_EQ(card.Nickname, "Ni");
    EXPECT_EQ(card.Stats, (std::array<uint16_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(card.Spouse.Equip[1].ItemId, 2001);
    EXPECT_EQ(card.Spouse.Kind, 2);
    EXPECT_EQ(card.Portrait.Name, "Bob");
  }
}

TEST_F(MarriageTest, TheCardShowsTheSpousesElementAndItsPageButtonsOpenThePages) {
  ASSERT_EQ(Receive(CoupleRecordHex(3)), TDispatch::kHandled);
  card.PixelHit = false;  // no skin here: the window is hit by its rectangle
  card.ShowAsPage();
  h.Frame();
  EXPECT_EQ(card.ElementHint(), std::string("風"_b5)) << "element 4";
  h.ClickAt(PointIn(card, 85 + 10, 43 + 5));
  EXPECT_FALSE(card.Visible);
  EXPECT_TRUE(emotion.Visible);
  EXPECT_EQ(emotion.Page, TSe_EmotiomForm::kEmotionPage);
  // Each page button leaves the card, so it has to be opened again before the next one can be
  // pressed.
  emotion.ShowCoupleCard();
  h.ClickAt(PointIn(card, 151 + 10, 43 + 5));
  EXPECT_EQ(emotion.Page, TSe_EmotiomForm::kSetupPage);
  emotion.ShowCoupleCard();
  h.ClickAt(PointIn(card, 20 + 10, 43 + 5));
  EXPECT_EQ(emotion.Page, TSe_EmotiomForm::kFriendPage);
}

// The card's level digits (the white strip, one 6 x 8 cell per digit, each next digit one
// pixel over the last) at (160, 110) and the career's small icon at (140, 110); no icon for a
// career outside 1..6.
TEST_F(MarriageTest, TheCardDrawsTheSpousesLevelDigitsAndCareerIcon) {
  // Ten cells of 48 pixels, one below the other. The cell of digit n gets the colour 0x10 * (n +
  // 1), so 0 is 0x10 and 9 is 0xA0, and the colour found on the screen tells which digit was
  // drawn.
  std::vector<uint32_t> strip(6 * 80);
  for (size_t i = 0; i < strip.size(); ++i) strip[i] = static_cast<uint32_t>(0x10 * (i / 48 + 1));
  h.AddPicture("Num_White3_1", 6, 80, strip);
  constexpr uint32_t kKnight = 0xE00000, kProphet = 0x00E000;
  h.AddPicture("Icon_Knight", 16, 16, std::vector<uint32_t>(16 * 16, kKnight));
  h.AddPicture("Icon_Prophet", 16, 16, std::vector<uint32_t>(16 * 16, kProphet));
  ASSERT_EQ(Receive(CoupleRecordHex(3)), TDispatch::kHandled);
  card.ShowAsPage();
  struct Case {
    int32_t level;
    uint8_t career;
    std::vector<uint32_t> digits;  // the cell colour of each digit, left to right
    uint32_t icon;                 // 0: no icon
  };
  // Level 37 takes the cells of 3 and 7, thus 0x40 and 0x80. Career 0 is the case without an icon.
  const Case cases[] = {
      {37, 3, {0x40, 0x80}, kKnight},
      {5, 6, {0x60}, kProphet},
      {120, 0, {0x20, 0x30, 0x10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    card.Spouse.Level = c.level;
    card.Spouse.Career = c.career;
    // Without this the digits and the icon of the case before could still be counted.
    h.ClearScreen();
    h.Frame();
    const TPoint at = card.GetScreenPos();
    for (size_t d = 0; d < c.digits.size(); ++d) {
      // A cell is 6 wide but the step is 5, so neighbours share a column. Only x + 1 to x + 4 are
      // counted, which belong to one digit alone: 4 columns of 8 rows.
      const int32_t x = at.X + 160 + 5 * static_cast<int32_t>(d);
      EXPECT_EQ(
          h.CountPixels({x + 1, at.Y + 110, x + 5, at.Y + 118}, UIHarness::PixelOf(c.digits[d])),
          4 * 8)
          << "digit " << d;
    }
    const TRect icon{at.X + 140, at.Y + 110, at.X + 156, at.Y + 126};
    // Both colours are counted in each case, so a wrong icon fails as well as a lacking one; with
    // icon 0 both counts must be 0.
    for (const uint32_t colour : {kKnight, kProphet}) {
      EXPECT_EQ(h.CountPixels(icon, UIHarness::PixelOf(colour)), colour == c.icon ? 16 * 16 : 0);
    }
  }
}

TEST_F(MarriageTest, TheCardsSmallMessages) {
  Receive(CoupleRecordHex(3));
  // A count of 0 is a full message, not a cut one: it empties the organisation's name.
  Receive("2D 07 00");
  EXPECT_EQ(card.Spouse.OrgName, "");
  // As a received message 2D 04 changes one piece of equipment: a first byte of 1 takes item 2001
  // off and 0 puts it on. The client's own 2D 04, without a body, asks for a refresh.
  Receive("2D 04 01 00 00 00 00 D1 07");
  EXPECT_EQ(card.Spouse.Equip[1].ItemId, 0);
  Receive("2D 04 00 00 00 00 00 D1 07");
  EXPECT_EQ(card.Spouse.Equip[1].ItemId, 2001);
  Receive("2D 06 07");
  EXPECT_EQ(card.Status, 7);
  EXPECT_EQ(card.StatusPicture, "icon_offline_1");
  Receive("2D 06 01");
  EXPECT_EQ(card.StatusPicture, "Icon_Busy_1");
}

TEST_F(MarriageTest, ASpouseIdOfNoneSendsTheCardBackToTheFriendPage) {
  Receive(CoupleRecordHex(3));
  emotion.Show();
  emotion.ShowCoupleCard();
  EXPECT_TRUE(card.Visible);
  // The card takes the place of the emotion window, so one hides as the other shows.
  EXPECT_FALSE(emotion.Visible);
  EXPECT_EQ(sent.back(), "2D 04");
  // An id of 0 means no spouse. A card left open would show someone the player is no longer tied
  // to.
  Receive("2D 09 00 00 00 00");
  h.Frame();
  EXPECT_FALSE(card.Visible);
  EXPECT_EQ(emotion.Page, TSe_EmotiomForm::kFriendPage);
}

TEST_F(MarriageTest, TheWhisperReachesThirtyPixelsExclusive) {
  Receive(CoupleRecordHex(3));
  card.DblClickAt(TMarryCard::kPortraitX + 30, TMarryCard::kPortraitY);
  EXPECT_EQ(bar.WhisperTarget, 0);
  card.DblClickAt(TMarryCard::kPortraitX + 29, TMarryCard::kPortraitY);
  EXPECT_EQ(bar.WhisperTarget, kBob);
}

TEST_F(MarriageTest, CutMessagesChangeNothing) {
  Married();
  card.Spouse.Name = "Old";
  // Each message ends inside a field or claims more than it holds: 05 41 promises five bytes and
  // has one. The counts FF FF FF 7F and 00 00 00 80 are the largest and the smallest signed
  // values, which would break a length check done by plain addition or without regard to the sign.
  for (const char* hex : {"2D 01 C2 27", "2D 09 00 00", "2D 14 08 05 41", "2D 14 1D C1 27 09 00",
                          "2D 07 05 41", "2D 0A 00 00 00 00 FF FF FF 7F 41",
                          "2D 0A 00 00 00 00 00 00 00 80 41", "2D 18", "2D 17 C2 27 09 00"}) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(Receive(hex), TDispatch::kShort);
  }
  EXPECT_FALSE(application.Visible);
  EXPECT_FALSE(divorce.Visible);
  EXPECT_EQ(player.SpouseId, kBob);
  EXPECT_TRUE(Notices().empty());
  const std::string shortRecord = CoupleRecordHex(3);
  // Dropping three characters removes the blank and the last byte, so "Xy" is one byte short. The
  // name stands earlier and is whole, but no field may be taken over before the entire record has
  // been read.
  EXPECT_EQ(Receive(shortRecord.substr(0, shortRecord.size() - 3)), TDispatch::kShort);
  EXPECT_EQ(card.Spouse.Name, "Old");
}

// --- The love flower ----------------------------------------------------------------------

class FlowerTest : public MarriageTest {
 public:
  // Adds the flower to the bag; the marriage fixture's constructor has already run, so the stores
  // global is in place.
  FlowerTest() {
    stores.Bag[kFlowerSlot].ItemId = kLoveFlowerItem;
    stores.Bag[kFlowerSlot].Count = 1;
  }
  // A cell in use by the flower windows holds kFlowerCellLock; 0 means it has been let go.
  uint8_t Lock(int slot) const { return stores.BagLocks[static_cast<size_t>(slot)].LockCode; }
};

// Three members must not add a name: the first is already among the friends as F1, the second is
// the player, the third has id 0.
TEST_F(FlowerTest, TheNameListFromFriendsAndMembers) {
  Friends(2);
  organ.OrgMemberCount = 3;
  organ.OrgMemberList[1].PlayerId = 700001;
  organ.OrgMemberList[1].Name = "F1";
  organ.OrgMemberList[2].PlayerId = kPlayerId;
  organ.OrgMemberList[2].Name = "Me";
  organ.OrgMemberList[3].PlayerId = 0;
  organ.OrgMemberList[3].Name = "Gone";
  flower.PixelHit = false;  // no skin here: the window is hit by its rectangle
  flower.UseItem(kFlowerSlot);
  EXPECT_EQ(flower.Names, (std::vector<std::string>{"F1", "F2"}));
  // The friends' and the members' check boxes, both cleared.
  h.ClickAt(PointIn(flower, 20 + 5, 89 + 5));
  // Friends and members each fill their own share of the list, so with both boxes cleared nothing
  // is left.
  h.ClickAt(PointIn(flower, 76 + 5, 89 + 5));
  EXPECT_TRUE(flower.Names.empty());
}

TEST_F(FlowerTest, TheTwelfthNameIsReachedByTheScrollBarAndPickedWithTheMouse) {
  Friends(12);
  // F12 must be known as on line, or picking the name would be refused as in the test after this
  // one.
  Listed(700012, "F12");
  flower.UseItem(kFlowerSlot);
  h.Frame();
  ASSERT_NE(flower.ScrollBar, nullptr);
  EXPECT_EQ(flower.ScrollBar->Total, 12);
  // The down arrow moves the list a line a click, never past its last page.
  for (int k = 0; k < 5; ++k) h.ClickOn(*flower.LineDownButton);
  // Nine of the twelve names fit, so the last page starts at 12 - 9 = 3 and the fourth and fifth
  // click change nothing.
  EXPECT_EQ(flower.TopRow, 3);
  // The list's ninth shown line (rows 26 pixels apart from 118) is the twelfth name.
  h.ClickAt(flower.Left + 22 + 10, flower.Top + 118 + 26 * 8 + 5);
  // With TopRow 3 the ninth line shows index 3 + 8 = 11, counted from 0.
  EXPECT_EQ(flower.NameEdit->Text, "F12");
  h.ClickOn(*flower.LineUpButton);
  EXPECT_EQ(flower.TopRow, 2);
}

TEST_F(FlowerTest, PickingAndTheOkChecks) {
  Friends(1);
  flower.UseItem(kFlowerSlot);
  EXPECT_EQ(Lock(kFlowerSlot), kFlowerCellLock);
  flower.PixelHit = false;                       // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(flower, 22 + 10, 118 + 5));  // the first row: F1 is not on line
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"該玩家目前不在線上"_b5, 1500}));
  // A refused pick must not leave the name in the edit line, where the use button would take it.
  EXPECT_EQ(flower.NameEdit->Text, "");
  const TPoint use = PointIn(flower, 68 + 10, 366 + 5);
  flower.NameEdit->SetText("Me");
  h.ClickAt(use);
  EXPECT_EQ(LastNotice().Text, "不可對自己使用"_b5);
  flower.NameEdit->SetText("Bob");
  h.ClickAt(use);
  EXPECT_EQ(flower.TargetId, kBob);
  EXPECT_FALSE(flower.Visible);
  EXPECT_TRUE(enter.Visible);
  // The lock is handed over with the target: the flower window hides, but the cell stays locked
  // while the message is being written.
  EXPECT_EQ(Lock(kFlowerSlot), kFlowerCellLock);
}

TEST_F(FlowerTest, TheMessageIsSentOnceAndItsAnswerReleasesTheCell) {
  flower.PixelHit = false;  // no skin here: the window is hit by its rectangle
  flower.UseItem(kFlowerSlot);
  flower.NameEdit->SetText("Bob");
  h.ClickAt(PointIn(flower, 68 + 10, 366 + 5));  // "使用"
  enter.SetText("你好 "_b5);
  enter.Send();
  enter.Send();  // pending: nothing
  // The bag slot and the target's id come first. The text keeps its trailing blank (20) and gets a
  // line end (0D 0A) added.
  EXPECT_EQ(sent, (std::vector<std::string>{"17 76 05 C2 27 09 00 04 A7 41 A6 6E 20 0D 0A"}));
  EXPECT_EQ(player.FlowerPending, 1);
  // Sending does not free the cell; only the server's answer does, as otherwise the flower could
  // be moved while the request is still open.
  EXPECT_EQ(Lock(kFlowerSlot), kFlowerCellLock);
  // Sub code 01 answers the sender: the giver's id, the receiver's id, then the text up to the
  // end.
  Receive("17 D1 01 21 A1 07 00 C2 27 09 00 41");
  EXPECT_EQ(player.FlowerPending, 0);
  EXPECT_EQ(Lock(kFlowerSlot), 0);
  EXPECT_EQ(LastChat(), "(愛情花束):Me對Bob說A"_b5);
}

TEST_F(FlowerTest, TheUseAndSendButtonsWithTheMouse) {
  flower.UseItem(kFlowerSlot);
  flower.PixelHit = false;  // no skin here: the windows are hit by their rectangles
  enter.PixelHit = false;
  flower.NameEdit->SetText("Bob");
  h.ClickAt(flower.Left + 68 + 10, flower.Top + 366 + 5);  // "使用"
  ASSERT_TRUE(enter.Visible);
  enter.SetText("你好 "_b5);
  h.ClickAt(enter.Left + 60 + 10, enter.Top + 130 + 5);  // OK
  EXPECT_EQ(sent, (std::vector<std::string>{"17 76 05 C2 27 09 00 04 A7 41 A6 6E 20 0D 0A"}));
}

// Sub code 02 reports a flower to the scene. A figure that receives it lights up without a chat
// line; the line is added only when the receiver is the player.
TEST_F(FlowerTest, TheArrivalLightsTheReceiverOnly) {
  Receive("17 D1 02 C1 27 09 00 C9 27 09 00 41");  // outside the scene
  EXPECT_FALSE(Figure(2).TenSecondLight);
  const size_t lines = ChatCount();
  Receive("17 D1 02 C1 27 09 00 C2 27 09 00 41");
  EXPECT_TRUE(Figure(2).TenSecondLight);
  EXPECT_EQ(ChatCount(), lines);
  Receive("17 D1 02 C1 27 09 00 21 A1 07 00 41");
  EXPECT_TRUE(player.TenSecondLight);
  EXPECT_EQ(ChatCount(), lines + 1);
}

// The same slot is used again after each way out, which also shows that a released cell can be
// locked anew.
TEST_F(FlowerTest, EveryWayOutReleasesTheCell) {
  flower.PixelHit = false;  // no skin here: the window is hit by its rectangle
  flower.UseItem(kFlowerSlot);
  h.ClickAt(PointIn(flower, 113 + 10, 366 + 5));
  EXPECT_EQ(Lock(kFlowerSlot), 0);
  flower.UseItem(kFlowerSlot);
  flower.NameEdit->SetText("Bob");
  h.ClickAt(PointIn(flower, 68 + 10, 366 + 5));  // "使用"
  enter.Cancel();
  EXPECT_EQ(Lock(kFlowerSlot), 0);
  flower.UseItem(kFlowerSlot);
  flower.NameEdit->SetText("Bob");
  h.ClickAt(PointIn(flower, 68 + 10, 366 + 5));  // "使用"
  EXPECT_TRUE(enter.Visible);
  EXPECT_TRUE(enter.CloseByEsc());
  EXPECT_FALSE(enter.Visible);
  EXPECT_EQ(Lock(kFlowerSlot), 0);
  flower.UseItem(kFlowerSlot);
  EXPECT_TRUE(flower.CloseByEsc());
  EXPECT_EQ(Lock(kFlowerSlot), 0);
  // A second flower lets the first one's cell go.
  stores.Bag[kFlowerSlot + 1].ItemId = kLoveFlowerItem;
  flower.UseItem(kFlowerSlot);
  flower.Hide();
  flower.UseItem(kFlowerSlot + 1);
  EXPECT_EQ(Lock(kFlowerSlot), 0);
  EXPECT_EQ(Lock(kFlowerSlot + 1), kFlowerCellLock);
  // Sub code 00 is a refusal with its reason, here 03. It has to free the cell too, since no other
  // answer will follow.
  Receive("17 D1 00 03");
  EXPECT_EQ(LastNotice().Text, "對方不在線上"_b5);
  EXPECT_EQ(Lock(kFlowerSlot + 1), 0);
}

}  // namespace
}  // namespace friends_test
