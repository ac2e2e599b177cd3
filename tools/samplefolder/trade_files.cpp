#include "samplefolder/sample_folder.h"
#include "uipics/npc_shop_pictures.h"
#include "uipics/trade_pictures.h"

namespace samplefolder {

// The player trade windows' and the NPC shops' pictures under the three sample skins, as the
// boxes' are.
bool WriteTradeFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::TradePictures(), error) &&
         WriteSkinnedPictures(context, uipics::NpcShopPictures(), error);
}

}  // namespace samplefolder
