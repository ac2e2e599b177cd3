#pragma once
// The business menu: the player's entry to trading with another player, to the own stalls and
// to the box that throws money on the ground. Each button runs its fixed list of refusals
// first; the first that fails names itself and nothing else happens.
#include <array>
#include <cstdint>
#include <optional>

#include "trade/CY_Trade.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

// The three kinds of stall the menu opens.
enum class TStallKind : uint8_t { kItems, kPets, kUtensils };

class TCY_MoneyMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 260;
  static constexpr int32_t kHeight = 217;
  // Outside edition 1 the menu is shorter and its close button sits higher.
  static constexpr int32_t kShortHeight = 189;
  static constexpr int32_t kTop = 180;

  TCY_MoneyMenu();
  ~TCY_MoneyMenu() override;

  void Draw() override;
  // Ctrl+G and the function bar's business button.
  void ToggleShow();

  void ThrowMoneyClick();
  // A trade button: the trade-target cursor of the kind, then the next click on a player.
  void TradeClick(TTradeKind kind);
  void StallClick(TStallKind kind);

  TSe_FixedButton* ThrowButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallCloseButton = nullptr;
  // The stall buttons in the order of `TStallKind`.
  std::array<TSe_FixedButton*, 3> StallButtons{};
  TSe_FixedButton& StallButton(TStallKind kind) const {
    return *StallButtons[static_cast<size_t>(kind)];
  }

 private:
  // The rules the three trade buttons share; true when one refused.
  bool TradeRefused() const;
  bool StallRefused(TStallKind kind) const;
  // The utensil stall window with the first utensil of the bag selected.
  void ShowUtensilStall();
};

// The box that throws an amount of money on the ground (23/16). The mini-games' stake boxes
// are made from it.
class TCY_ThrowMoenyMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 209;
  static constexpr int32_t kHeight = 87;
  static constexpr int32_t kLeft = 540;
  static constexpr int32_t kTop = 1;
  // Less than this is not thrown.
  static constexpr int32_t kLeast = 10;

  TCY_ThrowMoenyMenu();
  ~TCY_ThrowMoenyMenu() override;

  // Stays hidden while the trade safety lock covers dropping; else shows with "10".
  void Show() override;
  void ToggleShow();
  // Virtual: the mini-games' stake boxes bind the same buttons to their own steps.
  virtual void Ok();
  // "Arrow_L3" raises the amount by one, "Arrow_R3" lowers it while it is above 10.
  virtual void Raise();
  virtual void Lower();
  // The amount typed: the editor's integer, 0 for an empty box.
  int32_t Amount() const;

  TSe_Editor* AmountBox = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
};

extern TCY_MoneyMenu* CY_MoneyMenu;
extern TCY_ThrowMoenyMenu* CY_ThrowMoenyMenu;

// 23/59: a purchase from a stall refused (codes 1 and 2); none for any other code.
std::optional<TTradeNotice> StallNotice(uint8_t code);

class TFConnect;
// Request 23/16 (the amount of the throw-money box) and the stall notices 23/59 and 23/139.
void InstallBusinessMessages(TFConnect& connect);
