/*
 * Connects four incoming messages to the running fight. Each handler gets its fields already
 * decoded and calls the fight field or the fight manager only if that object exists. The two
 * countdown messages also need the player to be fighting or watching, and do nothing otherwise.
 */
#include "fight/FightEndMessages.h"

#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "support/guarded.h"

namespace {

// 5/11: the player's three recent skills.
struct TRecentSkillFields {
  // Read takes the three words in this order, and LoadRecentSkills receives them in the same
  // order.
  uint16_t First = 0;
  uint16_t Second = 0;
  uint16_t Third = 0;
  void Read(TMessageView& m) {
    First = m.ReadWord();
    Second = m.ReadWord();
    Third = m.ReadWord();
  }
};

}  // namespace

void TLevelUpFields::Read(TMessageView& m) {
  const uint8_t count = m.ReadByte();
  // The count is a single byte, so at most 255 slots are reserved; a count of 0 leaves the list
  // empty.
  Slots.reserve(count);
  for (int k = 0; k < count; ++k) Slots.push_back(m.ReadByte());
}

void InstallFightEndMessages(TFConnect& connect) {
  connect.RegisterHandler(81, 3, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            if (g_FightField && IsFightingOrWatching(g_Player))
                              g_FightField->StartEndCountdown();
                          }));
  connect.RegisterHandler(51, 2, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            if (g_FightField && IsFightingOrWatching(g_Player))
                              g_FightField->ResetEndCountdown();
                          }));
  connect.RegisterHandler(
      5, 11, Decoded<TRecentSkillFields>([](const TMessageContext&, const TRecentSkillFields& f) {
        if (g_FightManage) g_FightManage->LoadRecentSkills(f.First, f.Second, f.Third);
      }));
  connect.RegisterHandler(
      50, 5, Decoded<TLevelUpFields>([](const TMessageContext&, const TLevelUpFields& f) {
        if (g_FightManage)
          Guarded("TFightManage.RevLevelUp", [&] { g_FightManage->CheerLevelUps(f.Slots); });
      }));
}
