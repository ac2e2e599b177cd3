#pragma once
// Levelling for hire, the leveller's side: up to three hirers' memory cards, one row each
// (the hirer's figure, level, element, class, online state, two caption lines and the
// experience stored against the card's capacity), with a mail icon, a time query and a
// cancel button per row. It also answers the cancel questions of both roles.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/se_UI.h"

class THuman;

inline constexpr int kCardRows = 3;

// One hirer's card as the leveller sees it.
struct TCardRow {
  int32_t HirerId = 0;   // 0: the row is empty
  std::string Name;      // at most 16 bytes
  std::string Caption1;  // at most 14 bytes
  std::string Caption2;  // at most 14 bytes
  uint8_t Level = 0;
  uint8_t Element = 0;
  uint8_t Class = 0;
  uint8_t LookByte = 0;
  uint8_t BodyType = 0;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
  int32_t Exp = 0;
  uint8_t Online = 0;
  uint8_t Expansions = 0;
  int32_t Unit = 0;
  uint8_t Fill = 0;  // clamped to the bar's 108 pixels
};

// Action 13: a whole row.
struct TCardRowData {
  uint8_t Row = 0;
  int32_t Exp = 0;
  uint8_t Online = 0;
  int32_t HirerId = 0;
  uint8_t Level = 0;
  uint8_t Element = 0;
  uint8_t Class = 0;
  uint8_t LookByte = 0;
  uint8_t BodyType = 0;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
  std::string Name;
  std::string Caption1;
  std::string Caption2;
  uint8_t Expansions = 0;
};

// The class and element icons a row shows; none for a value without one.
std::string_view CardClassIcon(uint8_t cls);
std::string_view CardElementIcon(uint8_t element);
// Experience per bar pixel of a card enlarged `expansions` times.
int32_t CardRowUnit(uint8_t expansions);
// The bar's pixels for the experience: 0 without a unit, at most 108.
uint8_t CardRowFill(int32_t exp, int32_t unit);

class TMemCardForm1 : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 371;
  static constexpr int32_t kHeight = 397;

  TMemCardForm1();
  ~TMemCardForm1() override;

  void Reset();
  void Draw() override;
  // Under the mouse: a row's bar shows its hint box ("Exp: stored/capacity") beside the mouse.
  void DrawHint() override;
  // The row whose bar holds the point (window coordinates); 0 for none or an empty row.
  int BarRowAt(int32_t x, int32_t y) const;
  // A double click on a row's figure whispers to its hirer.
  void DblClick() override;
  // The bar's hint of a row: "Exp: stored/capacity".
  std::string RowHint(int row) const;
  // The row whose figure area holds the point; its hirer gets the whisper when online.
  void WhisperRow(int32_t x, int32_t y);

  // Row buttons.
  void AskCancelRow(int row);
  void QueryRowTime(int row);
  // A row's mail icon: the composer addressed to its hirer in the contract mode.
  void MailRow(int row);

  // Server actions.
  void RevCancelAsked(int32_t hirerId);  // 5, at the leveller
  void RevRowExp(int32_t hirerId, int32_t exp, uint8_t row, bool whole, uint8_t expansions,
                 int32_t look1, int32_t look5, const std::string& caption2);  // 8
  void RevRowEmptied(uint8_t row);                                            // 9
  void RevLevellerCancelAsked(int32_t levellerId);                            // 10, at the hirer
  void RevRow(const TCardRowData& data);                                      // 13
  void RevPartnerOffline(int32_t partnerId);                                  // 15
  void RevPartnerOnline(int32_t partnerId, uint8_t level);                    // 16
  void RevRowFromLists(int32_t hirerId, uint8_t row, int32_t exp, uint8_t online,
                       uint8_t expansions);  // 17

  std::array<TCardRow, kCardRows + 1> Rows{};  // 1..3
  int32_t CancelHirerId = 0;
  int32_t CancelTargetId = 0;
  uint8_t CurrentRow = 0;
  std::array<TSe_GrBasic*, kCardRows + 1> RowCancelButtons{};
  std::array<TSe_GrBasic*, kCardRows + 1> RowTimeButtons{};
  std::array<TSe_GrBasic*, kCardRows + 1> RowMailIcons{};
  // The rows' figures as drawn.
  std::array<std::unique_ptr<THuman>, kCardRows + 1> RowLooks;

 private:
  void ShowRowControls(int row, bool shown);
  void RefreshRows();
};

extern TMemCardForm1* MemCardForm;
