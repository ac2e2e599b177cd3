#pragma once
// What the prize machines share: the ways to pay and the token items, the payment questions
// with their refusals, the prize tables and texts, and the reply channel (major 71) whose
// sub-code is the machine's op. The server alone deducts and chooses the prize; the client
// checks the balance and the bag only to refuse early.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "minigames/SportManage.h"

class TFConnect;
class TMessageView;
struct TDrawTarget;

inline constexpr uint8_t kPrizeMajor = 71;
inline constexpr uint16_t kPlayToken = 34007;
inline constexpr uint16_t kJoyToken = 34008;
// The music of a paid play and the chime at a play's end.
inline constexpr const char* kMachinePlayMusic = "sound\\BGM0019.wav";
inline constexpr const char* kMachineEndSound = "sound\\wav0152.wav";

enum : uint8_t {
  kPayNone = 0,
  kPayPoints = 1,
  kPayPlayTokens = 2,
  kPayJoyTokens = 3,
};

// The six prize tables, in the order they lie one after the other.
enum class TPrizeTable : uint8_t { Capsule1, Capsule2, Spinner2, Slot3, Spinner1, Spinner3 };
// The item of a table's entry 0..10; nothing for any other index.
std::optional<int32_t> PrizeItem(TPrizeTable table, int index);
// The item table's name of a prize; an id the table does not know names record 0.
std::string PrizeItemName(int32_t itemId);

// The price of a play and the machine's name in the questions.
struct TMachinePrice {
  int32_t Points = 0;
  int32_t Tokens = 0;
  std::string Name;
};

// A machine that takes payment: the balance and the play's state, the questions and the
// replies. Each machine adds its play.
class TPrizeMachine : public TBaseSport {
 public:
  TPrizeMachine(uint8_t op, TMachinePrice price);

  // The question of how to pay, when the play button is pressed with nothing paid.
  void ChoosePayment();
  // A line of the choice list was taken (0 points, 1 play tokens, 2 joy tokens).
  void PaymentChosen(int index);
  // The balance, the bag and the event's bag rule checked: a paid play starts.
  virtual void Pay(uint8_t kind);
  // After a play: at once while the price stands confirmed, else the question.
  virtual void AskPlayAgain();
  // The play-again question alone, by the pay kind; OK pays.
  void AskPlayAgainQuestion();
  // The closing every machine shares: a short pause, the music stopped, the leave reported
  // (57/1 with 0) and the start window hidden; the machine hides its own window after it.
  void CloseSteps();
  // Reply kinds 1 and 2: 2 is the server's refusal, which stops the play.
  void RevPayResult(uint8_t kind);
  // A prize: the text shown when the play's animation has ended.
  void RevPrize(int32_t itemId, uint8_t count, bool hit);

  uint8_t MachineOp() const { return op_; }
  const TMachinePrice& Price() const { return price_; }
  // A number that tells this object from any later one at the same place.
  uint64_t Serial() const { return serial_; }
  // The running machine of `op` while it is the object with `serial`, else null: what an
  // answer given later reaches.
  static TPrizeMachine* Find(uint8_t op, uint64_t serial);

  std::string ResultText;
  bool RequestSent = false;
  bool Playing = false;
  uint8_t PayKind = kPayNone;
  int32_t Points = -1;

 protected:
  // The price against the balance (points) or the chosen token's count, with the short
  // notice; then the double-reward event's rule of two free cells, with the bag notice.
  bool CoversPrice(uint8_t kind) const;
  static bool EventBagRuleHolds();
  static bool BagHasFreeCell();
  static void ShowBagFull();
  // Whether the points line of the choice list applies the double-reward event's bag rule
  // before the price is asked (the rule runs again when the play is paid).
  virtual bool ChecksEventRuleBeforePointsPrice() const { return false; }
  // The points price asked on the question box; OK pays with points.
  void AskPointsPrice();
  // Runs `step` on this machine later, when an answer comes, if it is still the running one.
  std::function<void()> Later(std::function<void(TPrizeMachine&)> step);

 private:
  std::string PointsQuestion() const;
  std::string TokensQuestion(uint16_t token) const;

  uint8_t op_;
  TMachinePrice price_;
  uint64_t serial_;
};

// The machines' random numbers (the clock's), a JPEG picture by name (the cache, else the
// JPEG archives; -1 when it is nowhere), and a count in decimal.
uint32_t MachineRandom(uint32_t range);
// The whole target black: the machines that fill the screen start their frame with it.
void FillMachineBlack(const TDrawTarget& target);
int MachineJpgIndex(const char* name);
std::string CountText(int64_t n);

// The texts and boxes of the flow (its system notices go through ShowSystemNotice).
void ShowMachineMidNotice(const std::string& text, int32_t ms);  // the mid-screen box
inline constexpr int32_t kMachineNoticeMs = 1300;

// What a machine does with the replies of its op, by kind (1..5); an empty entry ignores it.
// The handler runs only while the machine's object exists.
struct TMachineReplies {
  std::function<void(TBaseSport& machine, TMessageView& message, uint8_t kind)> Kinds[6];
};
// Registers 71/`op`: the reply is dropped while the op's object is missing, then goes by
// kind.
void InstallMachineReplies(TFConnect& connect, uint8_t op, TMachineReplies replies);
// The shared reply layouts: the pay result (the kind alone) and the prize (item id and
// count after the kind). Each calls `apply` only when the message holds its fields.
void DecodePayResult(TMessageView& message, uint8_t kind,
                     const std::function<void(uint8_t kind)>& apply);
void DecodePrize(TMessageView& message,
                 const std::function<void(int32_t itemId, uint8_t count)>& apply);
