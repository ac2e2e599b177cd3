/*
 * Joins the home-service windows to the connection. Each builder reads what its window has ready
 * to send and returns false when the window is missing or the value is out of range; each handler
 * decodes the server's fields first and touches a window only when they came whole. The lambdas
 * look up the window pointers when a message passes, so the installing may come before the windows
 * are made.
 */
#include <cstdint>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "services/GasCanForms.h"
#include "services/HomeServices.h"
#include "services/LD_BodyOffForm.h"
#include "services/PianoForm.h"

namespace {

// The marked bag slots of a tank, each 1..50: a slot outside is never sent.
bool BuildStore(const TGasTankForm* form, TMessageWriter& m) {
  // One bad slot refuses the whole text; the good ones are not sent without it.
  if (form == nullptr || form->StoreText.empty()) return false;
  for (const char slot : form->StoreText) {
    const auto value = static_cast<uint8_t>(slot);
    if (value < 1 || value > TRe_ItemGridForm::kCells) return false;
  }
  m.Bytes(form->StoreText);
  return true;
}

}  // namespace

// The length is checked after the read and before the copy, so a short message leaves out as it
// was.
bool DecodePianoHeard(std::string_view rest, TPianoHeard& out) {
  TMessageView m(rest);
  const uint8_t note = m.ReadByte();
  if (m.IsShort()) return false;
  out.Note = note;
  return true;
}

bool DecodeLookChanged(std::string_view rest, TLookChanged& out) {
  TMessageView m(rest);
  // One check after both reads covers them both, so no half-filled change gets out.
  const uint16_t pet = m.ReadWord();
  const uint16_t look = m.ReadWord();
  if (m.IsShort()) return false;
  out.PetId = pet;
  out.LookNpcId = look;
  return true;
}

void InstallHomeServiceMessages(TFConnect& connect) {
  connect.RegisterBuilder(kHomeMajor, kPianoNoteSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (PianoForm == nullptr || PianoForm->Note < 1 || PianoForm->Note > kPianoNotes) return false;
    m.Byte(PianoForm->Note);
    return true;
  });
  connect.RegisterBuilder(kHomeMajor, kGasStoreSub, [](TMessageWriter& m, uint8_t, int32_t) {
    return BuildStore(GasCanForm, m);
  });
  connect.RegisterBuilder(kHomeMajor, kSmallGasStoreSub, [](TMessageWriter& m, uint8_t, int32_t) {
    return BuildStore(SmallGasForm, m);
  });
  connect.RegisterBuilder(kItemMajor, kLookTransferSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TLD_BodyOffForm* form = LD_BodyOffForm;
    // The text goes out only at exactly five bytes, the first of them the bag slot.
    if (form == nullptr || form->TransferText.size() != 5) return false;
    const auto bagSlot = static_cast<uint8_t>(form->TransferText[0]);
    if (bagSlot < 1 || bagSlot > TRe_ItemGridForm::kCells) return false;
    m.Bytes(form->TransferText);
    return true;
  });
  // Rest(2) skips the sub byte, which counts as position 1.
  connect.RegisterHandler(kItemMajor, kPianoHeardSub, [](const TMessageContext&, TMessageView& m) {
    TPianoHeard heard;
    if (!DecodePianoHeard(m.Rest(2), heard)) return;
    if (PianoForm != nullptr) PianoForm->PlayNote(heard.Note);
  });
  connect.RegisterHandler(kLookChangedMajor, kLookChangedSub,
                          [](const TMessageContext&, TMessageView& m) {
                            TLookChanged look;
                            if (!DecodeLookChanged(m.Rest(2), look)) return;
                            if (LD_BodyOffForm != nullptr)
                              LD_BodyOffForm->RevLookChanged(look.PetId, look.LookNpcId);
                          });
}
