/*
 * Decodes the server's arena values and home server numbers and stores them on the player, world
 * list entries and scene figures. The arena handlers share SetArenaValue, handing it one setter
 * for a THuman field and one for the differently named TWorldPlayer field, and it picks the
 * targets by id. The home server handler picks them by the message's mode byte instead. The global
 * managers may be null, so the lookups test them first.
 */
#include "characters/WorldListMessages.h"

#include <functional>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"

namespace {

constexpr uint8_t kServerMajor = 87;

// 37/1: id (2), score (word at 6).
struct TArenaScore {
  int32_t Id = 0;
  uint16_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadWord();
  }
};

// 37/2 and 37/6: id (2), a byte (6).
struct TArenaByte {
  int32_t Id = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    Value = m.ReadByte();
  }
};

// 87/3: mode (2); mode 1 the own number (word at 3); mode 2 an id (3) and its number (7).
struct THomeServer {
  uint8_t Mode = 0;
  int32_t Id = 0;
  uint16_t Number = 0;
  void Read(TMessageView& m) {
    Mode = m.ReadByte();
    // The id is present in mode 2 alone; reading it in another mode would take the number from the
    // wrong bytes.
    if (Mode == 2) Id = m.ReadLong();
    Number = m.ReadWord();
  }
};

THuman* WorldListMessagesSceneFigure(int32_t id) {
  // Goes from id to scene index to figure; without a figure manager the answer is null, which the
  // callers test.
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

// The player's own copy, else the entry's and the scene figure's (each when there).
void SetArenaValue(int32_t id, const std::function<void(THuman&)>& onFigure,
                   const std::function<void(TWorldPlayer&)>& onEntry) {
  // For the player's own id the function ends here, so a world list entry of that id keeps its old
  // value.
  if (g_Player && g_Player->Id == id) {
    onFigure(*g_Player);
    return;
  }
  // The two lookups are independent: an id may have an entry but no figure in the scene, or the
  // reverse.
  if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr) onEntry(*entry);
  if (THuman* figure = WorldListMessagesSceneFigure(id)) onFigure(*figure);
}

}  // namespace

void InstallWorldListMessages(TFConnect& connect) {
  connect.RegisterHandler(kArenaMajor, 1,
                          Decoded<TArenaScore>([](const TMessageContext&, const TArenaScore& f) {
                            SetArenaValue(
                                f.Id, [&f](THuman& figure) { figure.TeamScore = f.Value; },
                                [&f](TWorldPlayer& entry) { entry.PkValue = f.Value; });
                          }));
  connect.RegisterHandler(kArenaMajor, 2,
                          Decoded<TArenaByte>([](const TMessageContext&, const TArenaByte& f) {
                            SetArenaValue(
                                f.Id, [&f](THuman& figure) { figure.TeamRank = f.Value; },
                                [&f](TWorldPlayer& entry) { entry.PkRank = f.Value; });
                          }));
  connect.RegisterHandler(kArenaMajor, 4, [](const TMessageContext&, TMessageView&) {});
  connect.RegisterHandler(kArenaMajor, 6,
                          Decoded<TArenaByte>([](const TMessageContext&, const TArenaByte& f) {
                            SetArenaValue(
                                f.Id, [&f](THuman& figure) { figure.DuelWins = f.Value; },
                                [&f](TWorldPlayer& entry) { entry.PkWins = f.Value; });
                          }));
  connect.RegisterHandler(
      kServerMajor, 3, Decoded<THomeServer>([](const TMessageContext&, const THomeServer& f) {
        // A mode other than 1 or 2 passes both branches and changes nothing.
        if (f.Mode == 1) {
          if (g_Player) g_Player->ServerNo = f.Number;
        } else if (f.Mode == 2) {
          if (TWorldPlayer* entry = WHumManage ? WHumManage->FindById(f.Id) : nullptr)
            entry->ServerNo = f.Number;
          if (THuman* figure = WorldListMessagesSceneFigure(f.Id)) figure->ServerNo = f.Number;
        }
      }));
}
