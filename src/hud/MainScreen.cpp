#include "hud/MainScreen.h"

#include "characters/DZ_Player.h"
#include "hud/HudNeighbours.h"
#include "hud/MainProcedures.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "support/seam_calls.h"

namespace {

constexpr uint8_t kMapNpcMajor = 22;
constexpr uint8_t kEntrySignCode = 12;

struct TEntrySignFields {
  TEntrySign Sign;
  void Read(TMessageView& m) {
    Sign.Kind = m.ReadByte();
    Sign.Index = m.ReadWord();
    Sign.Sign = m.ReadByte();
  }
};

}  // namespace

void SetEntrySign(const TEntrySign& sign) {
  switch (sign.Kind) {
    case 1:
      if (TMapNpc* npc = MapNpc(sign.Index)) npc->SignNumber = sign.Sign;
      break;
    case 2:
    case 3:
      Call(HudNeighbours.SetObjectSign, sign.Kind, sign.Index, sign.Sign);
      break;
    default:
      break;
  }
}

void InstallMainScreenMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kMapNpcMajor, kEntrySignCode,
      Decoded<TEntrySignFields>(
          [](const TMessageContext&, const TEntrySignFields& f) { SetEntrySign(f.Sign); }));
}

void SetUpMainScreen(TForm1& form) {
  form.Frame.Add(TFramePhase::kTrimPictureCache, [] { TrimPicCacheStep(); });
}
