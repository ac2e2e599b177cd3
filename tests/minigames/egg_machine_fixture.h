#pragma once
// The machine window's play screen: the mini-game fixture with the capsule and slot machines'
// rows, the machine window, and an item table with prizes of the tables and the lucky star.
#include <cstdio>
#include <string>
#include <vector>

#include "minigames/Capsule.h"
#include "minigames/Slots.h"
#include "minigames_fixture.h"

namespace minigames_test {

inline constexpr uint16_t kCapsulePrize2 = 46004;   // entry 2 of the first capsule table
inline constexpr uint16_t kCapsule2Prize2 = 51142;  // entry 2 of the second
inline constexpr uint16_t kSlotPrize0 = 30063;      // entry 0 of the first slot table
inline constexpr uint16_t kSlotPrize1 = 61044;      // entry 1

class EggMachineFixture : public MiniGameFixture {
 protected:
  EggMachineFixture() {
    TItemRecord bear = ItemOf(kCapsulePrize2, "bear");
    bear.Description = "a bear";
    TItemRecord star = ItemOf(kLuckyStar, "star");
    items.Load(datwriters::MakeItemDat({ItemOf(1, "nothing"), ItemOf(kPlayToken, "play token"),
                                        ItemOf(kJoyToken, "joy token"), ItemOf(kFiller, "stone"),
                                        bear, ItemOf(kCapsule2Prize2, "doll"), star,
                                        ItemOf(kSlotPrize0, "gem"), ItemOf(kSlotPrize1, "ruby")}));
    InstallCapsuleMachines(manage);
    InstallSlots(manage);
  }
  void StartMachine(uint8_t op, int32_t points) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "39 01 %02X 0000 00", op);
    Dispatch(hex);
    Balance(points);
    start.ButtonClick(1);
    Sent();
  }
  void Frame() {
    h.clock.Advance(30);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // Pays with points: the question's OK, then the press that plays.
  void PayAndPress() {
    eggForm.MachineButtonClick();
    game.OkClick();
    eggForm.MachineButtonClick();
  }
  std::vector<std::string> NoticesSince(size_t from) const {
    return std::vector<std::string>(shown.begin() + static_cast<long>(from), shown.end());
  }

  TTrunEggForm& eggForm = h.AddWindow<TTrunEggForm>();
  ScopedGlobal<TTrunEggForm*> eggGlobal{TrunEggForm, &eggForm};
};

}  // namespace minigames_test
