#include "datwriters/gec_writer.h"
#include "datwriters/sample_paid_items.h"
#include "samplefolder/sample_folder.h"
#include "uipics/paid_pictures.h"

namespace samplefolder {

// The paid services' pictures under the sample skins, and a gift card cache holding an older
// version of the sample card's list.
bool WritePaidFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::PaidPictures(), error)) return false;
  const datwriters::TGecCard card{datwriters::kSampleGiftCard,
                                  datwriters::kSampleCachedGiftCardVersion,
                                  {{datwriters::kSampleGiftGoods, 1}}};
  return WriteSampleFile(context, "Data/Gec.Dat", datwriters::MakeGecFile({card}), error);
}

}  // namespace samplefolder
