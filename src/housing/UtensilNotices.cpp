/*
 * Registers three handlers for major 23 on the connection. Decoded fills a field struct through
 * its Read and passes it to the handler. Two handlers show a notice for two seconds; the third
 * copies its values into UtensilManage, where they stay whether or not the apron window exists.
 */
#include "housing/UtensilNotices.h"

#include <cstdint>
#include <string>

#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/VehicleForms.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "support/big5_literal.h"

namespace {

constexpr uint8_t kUtensilNoticeMajor = 23;
constexpr uint8_t kNoEggSub = 71;
constexpr uint8_t kNoRoomSub = 120;
constexpr uint8_t kApronSub = 144;
constexpr int32_t kUtensilNoticeMs = 2000;

struct TNoRoomFields {
  uint8_t Kind = 0;
  // Read for either kind, but shown only when Kind is 1.
  uint8_t Cells = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Cells = m.ReadByte();
  }
};

struct TApronFields {
  int32_t Value = 0;
  uint8_t Byte = 0;
  uint16_t Word = 0;
  // The reads follow the message layout, long, byte, word; swapping two of them would shift the
  // values after them.
  void Read(TMessageView& m) {
    Value = m.ReadLong();
    Byte = m.ReadByte();
    Word = m.ReadWord();
  }
};

}  // namespace

void InstallUtensilNoticeMessages(TFConnect& connect) {
  connect.RegisterHandler(kUtensilNoticeMajor, kNoEggSub,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            ShowSystemNotice("轉蛋機沒蛋可以轉了"_b5, kUtensilNoticeMs);
                          }));
  // The bag short of cells (their number told), or the furniture pick-up area full; another
  // kind says nothing.
  connect.RegisterHandler(
      kUtensilNoticeMajor, kNoRoomSub,
      Decoded<TNoRoomFields>([](const TMessageContext&, const TNoRoomFields& f) {
        if (f.Kind == 1) {
          // to_string takes the byte as an integer, so 3 cells gives the digit "3" and not the
          // character with code 3.
          ShowSystemNotice("身上物品欄不足"_b5 + std::to_string(f.Cells) + "格"_b5,
                           kUtensilNoticeMs);
        } else if (f.Kind == 2) {
          ShowSystemNotice("傢俱提領區空間不足,無法使用"_b5, kUtensilNoticeMs);
        }
      }));
  connect.RegisterHandler(kUtensilNoticeMajor, kApronSub,
                          Decoded<TApronFields>([](const TMessageContext&, const TApronFields& f) {
                            UtensilManage.ApronValue = f.Value;
                            UtensilManage.ApronByte = f.Byte;
                            UtensilManage.ApronWord = f.Word;
                            // The window may not exist yet, and of the three values it takes just
                            // the first.
                            if (UseApronForm) UseApronForm->ApronValue = f.Value;
                          }));
}
