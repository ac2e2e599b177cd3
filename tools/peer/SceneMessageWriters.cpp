/*
 * Lays out four kinds of server message that place players in scenes. Each function appends its
 * fields to a fresh TMessageWriter and returns the bytes with the major first, so the functions
 * share no state and can be called in any order. The order and width of the fields are the
 * message's layout: one field dropped or widened shifts all that follow it.
 */
#include "peer/SceneMessageWriters.h"

#include "net/DZ_BasicConnect.h"

namespace peer {

std::string OwnPlayerMessage(const TPlayerSpec& p) {
  TMessageWriter m;
  m.Byte(3).Long(p.Id).Byte(p.BodyType).Word(p.Scene).Word(p.X).Word(p.Y);
  m.Byte(p.Look1).Byte(p.Look2).Byte(p.FigurePic).Long(p.BodyLookNo).Long(p.SecondLookNo);
  m.Byte(static_cast<uint8_t>(p.Items.size()));
  for (uint16_t item : p.Items) m.Word(item);
  m.Word(0).Byte(0).Byte(0);  // wins, rank, arena wins
  m.String(p.Name).String(p.Nickname);
  m.Byte(1).Byte(2).Byte(3).Byte(4);  // emotions
  m.Byte(0).Word(0).Word(0).Byte(0).Byte(0).Byte(0);
  return m.Take();
}

// Unlike the own player's message, this one carries element and level ahead of the scene and ends
// with the display byte.
std::string JoinMessage(uint8_t major, const TPlayerSpec& p) {
  TMessageWriter m;
  m.Byte(major).Long(p.Id).Byte(p.BodyType).Byte(p.Element).Byte(p.Level);
  m.Word(p.Scene).Word(p.X).Word(p.Y);
  m.Byte(p.Look1).Byte(p.Look2).Byte(p.FigurePic).Long(p.BodyLookNo).Long(p.SecondLookNo);
  m.Byte(static_cast<uint8_t>(p.Items.size()));
  for (uint16_t item : p.Items) m.Word(item);
  m.Word(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);  // arena, rank, status, wins, rebirth, class
  m.String(p.Name).String(p.Nickname);
  m.Byte(0).Byte(0).Word(0).Byte(0).Byte(0);  // unread, mark, world word, byte, flag
  m.Byte(p.DisplayByte);
  return m.Take();
}

// The flag pairs run to the end of the message without a count: {1, 2} and {1, 3} add the four
// bytes 1 2 1 3, value before index.
std::string SceneChangeMessage(int32_t id, uint16_t scene, uint16_t x, uint16_t y, uint16_t event,
                               uint8_t floor,
                               const std::vector<std::pair<uint8_t, uint8_t>>& flags) {
  TMessageWriter m;
  m.Byte(12).Long(id).Word(scene).Word(x).Word(y).Word(event).Byte(floor);
  for (const auto& [value, index] : flags) m.Byte(value).Byte(index);
  return m.Take();
}

std::string WarpMessage(int32_t id, uint16_t scene, uint16_t x, uint16_t y, uint8_t floor) {
  TMessageWriter m;
  m.Byte(7).Long(id).Word(scene).Word(x).Word(y).Byte(floor);
  return m.Take();
}

}  // namespace peer
