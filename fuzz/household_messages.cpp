// The household windows' server messages as the program installs them: the blackboard's
// major 72, the portrait's 62/62, the fish bowl's 23/160 and the furniture mailbox's 14/16,
// over the own home with a portrait frame, the board, the bowl and its fish window, the
// mailbox windows and the mail box made.
// Input: repeated [selector][length][bytes]: the selector picks the message and the bytes are
// its fields after the sub-code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "housing/BlackBoardForm.h"
#include "housing/FishBoxForms.h"
#include "housing/FurMailBox.h"
#include "housing/Household.h"
#include "housing/PortraitForm.h"
#include "housing/UtensilManage.h"
#include "social/MailBox.h"

namespace {

constexpr TFuzzCode kCodes[] = {{72, 1}, {72, 2}, {72, 9}, {62, 62}, {23, 160}, {14, 16}};
const TCodeTableClaim kClaim(__FILE__, kCodes, {FUZZ_FAMILY(InstallHouseholdMessages)});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  SessionOpen = true;
  TPlayer player;
  player.Id = 500001;
  player.SceneId = 63501;
  g_Player = &player;
  UtensilManage.ResetForScene();
  UtensilManage.OwnerId = player.Id;
  UtensilManage.Utensils[1].Number = 5;
  UtensilManage.Utensils[1].ItemId = TPortraitForm::kFirstFrameItem;
  TH_BlackBoardForm board;
  TPortraitForm portrait;
  TFishBoxForm bowl;
  TFishBuyForm buy;
  TMailSaveBoxForm box;
  TFurMailBoxForm writer;
  TReadFurMailBoxForm reader;
  MailBox = &box;
  FurMailBoxForm = &writer;
  ReadFurMailBoxForm = &reader;
  H_BlackBoardForm = &board;
  PortraitForm = &portrait;
  FishBoxForm = &bowl;
  FishBuyForm = &buy;
  portrait.UtensilNumber = 5;

  ForEachSelectedRecord(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&](uint8_t selector, std::string_view bytes) {
        const TFuzzCode code = kCodes[selector % std::size(kCodes)];
        rig.connect.RevMessage(code.major,
                               std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
        for (const TBoardSlot& s : board.Slots)
          if (s.Author.size() > 14 || s.Text.size() > 20) __builtin_trap();
        if (bowl.FishManage->Kinds.size() > 7) __builtin_trap();
        if (portrait.Frame > 4) __builtin_trap();
        // The world keeps running on whatever the messages left.
        bowl.StepWorld();
        if (box.LastIndex() > TMailSaveBoxForm::kKeep) __builtin_trap();
        for (int p = 1; p <= box.LastIndex(); ++p) {
          const TMailRecord* r = box.Received.At(p);
          if (!r || r->Text.size() > kMailTextBytes || r->Name.size() > kMailNameBytes)
            __builtin_trap();
        }
        if (writer.LetterText().size() > 2 * kMailTextBytes) __builtin_trap();
      });

  H_BlackBoardForm = nullptr;
  PortraitForm = nullptr;
  FishBoxForm = nullptr;
  FishBuyForm = nullptr;
  MailBox = nullptr;
  FurMailBoxForm = nullptr;
  ReadFurMailBoxForm = nullptr;
  UtensilManage.ResetForScene();
  g_Player = nullptr;
  FConnect = nullptr;
  SessionOpen = false;
  return 0;
}
