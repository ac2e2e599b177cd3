/*
 * Wires the gambling tables into the program in two steps: one call builds the state objects,
 * points the globals at them and installs the windows, the other registers builders and handlers
 * on the connection. The chess table's messages are wired here, while the other tables bring their
 * own install functions. Chess messages 1 to 3 go through the table object first and then through
 * FollowChessTable, so the windows read the state after the change.
 */
#include <memory>

#include "minigames/BiDaXiao.h"
#include "minigames/Lotto.h"
#include "minigames/ShiBaDou.h"
#include "minigames/TableGames.h"
#include "minigames/TableWindows.h"
#include "minigames/ZMChessTable.h"
#include "minigames/ZMChessWindows.h"
#include "net/DZ_Connect.h"
#include "shell/HandlerNeeds.h"

namespace {

struct TChessSignUpReply {
  uint8_t Code = 0;
  void Read(TMessageView& m) { Code = m.ReadByte(); }
};

// 60/1 (the table's action payload) and 60/2; the handlers of 60/1 to 60/4. The table's
// windows follow the table after each of its messages.
void InstallChessTableMessages(TFConnect& connect) {
  // ActionPayload must be set on the table before the request goes out, since the builder copies
  // it as it stands. Without a table it answers false and writes nothing.
  connect.RegisterBuilder(kChessMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    if (ZMChessTable == nullptr) return false;
    m.Bytes(ZMChessTable->ActionPayload);
    return true;
  });
  connect.RegisterBuilder(kChessMajor, 2, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // The handlers take the part from the sub-code on, whole: a cut case changes nothing.
  auto part = [](TMessageView& message) { return message.Rest(1); };
  connect.RegisterHandler(kChessMajor, 1,
                          [part](const TMessageContext& context, TMessageView& message) {
                            // FollowChessTable stands outside the check, so it runs even when Need
                            // fails and the message is dropped.
                            if (Need(context, ZMChessTable, "chess table"))
                              ZMChessTable->RevOwnMessage(part(message));
                            FollowChessTable();
                          });
  connect.RegisterHandler(kChessMajor, 2,
                          [part](const TMessageContext& context, TMessageView& message) {
                            if (Need(context, ZMChessTable, "chess table"))
                              ZMChessTable->RevSeatMessage(part(message));
                            FollowChessTable();
                          });
  connect.RegisterHandler(kChessMajor, 3,
                          [part](const TMessageContext& context, TMessageView& message) {
                            if (Need(context, ZMChessTable, "chess table"))
                              ZMChessTable->RevDealMessage(part(message));
                            FollowChessTable();
                          });
  connect.RegisterHandler(
      kChessMajor, 4,
      Decoded<TChessSignUpReply>([](const TMessageContext& context, const TChessSignUpReply& r) {
        if (Need(context, ZMChessTable, "chess table")) ZMChessTable->RevSignUpReply(r.Code);
      }));
}

}  // namespace

void InstallTableGames() {
  // The tables' states live for the program, from start-up on.
  static TRE_ZMChessTable chess;
  static TRE_BiDaXiaoGame bigSmall;
  static TMR_LottoGame lotto;
  static TMR_LottoDraw draw;
  static TMR_ShiBaDouGame threeDice;
  // The local statics are built on the first call; a later call sets the globals to the same
  // objects again. The globals come before the window installs, so code that runs there can
  // already reach the states.
  ZMChessTable = &chess;
  BiDaXiaoGame = &bigSmall;
  LottoGame = &lotto;
  LottoDraw = &draw;
  ShiBaDouGame = &threeDice;
  InstallChessTableWindows();
  InstallTableWindows();
}

void InstallTableGameMessages(TFConnect& connect) {
  InstallBigSmallMessages(connect);
  InstallThreeDiceMessages(connect);
  InstallChessTableMessages(connect);
  InstallLottoMessages(connect);
}
