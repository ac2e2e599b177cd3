#pragma once
// The transformation items: the client checks whether one may be used here and now, asks
// before a running transformation is restarted, lets the player ask for the time left from
// the status icon (and end or take up again the transformation there), and shows the
// server's results (23/207). The end of a figure's transformation is EndTransform
// (characters).
#include <cstdint>
#include <string>

class TFConnect;

class TChangeBody {
 public:
  // The place rules of both uses, in order: the first that holds shows its notice and
  // answers true. `fromItem` picks the text of the utensil rule.
  static bool PlaceRefuses(bool fromItem);
  // A transformation item of a bag slot (use kind 66): 23/114/1, after a question while a
  // transformation is running.
  static void UseItem(uint8_t slot);
  // The status icon's click: 23/114/2.
  static void AskRemainingTime();
  // 23/207: kind 1 a result, kind 2 the minutes left, kind 3 a refusal.
  static void RevResult(uint8_t result);
  static void RevRemainingTime(uint16_t minutes);
  static void RevRefusal(uint8_t refusal);
  // The question's text for `minutes` left in transformation state `state`.
  static std::string RemainingTimeText(uint16_t minutes, uint8_t state);
};

// The status icon's entries and the bag's use entry.
void InstallChangeBody();
// 23/114 variants 1..4 and 23/207.
void InstallChangeBodyMessages(TFConnect& connect);
