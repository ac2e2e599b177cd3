/*
 * Puts a figure's kept look back over the transformed one and then clears the kept copy; the
 * zeroed TransformNpcId makes a second call do nothing.
 */
#include "characters/EndTransform.h"

#include <algorithm>

#include "characters/DZ_Human.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"

namespace {
constexpr uint8_t kDefaultPatternDigit = 4;
}  // namespace

void EndTransform(THuman& figure, bool send) {
  if (figure.TransformNpcId == 0) return;
  if (send && FConnect != nullptr)
    FConnect->SedMessage(kItemMajor, kTransformRequest, kTransformEnd);
  figure.BodyType = figure.KeptBodyType;
  figure.BodyLook = figure.KeptBodyLook;
  figure.LookPattern = figure.LookPattern2;
  const size_t kept = std::min(figure.KeptLookBytes.size(), figure.LookBytes.size());
  std::copy_n(figure.KeptLookBytes.begin(), kept, figure.LookBytes.begin());
  figure.TransformNpcId = 0;
  figure.LookNpcId = 0;
  // LookPattern2 held the kept pattern, so it may be reset only after the copy above.
  figure.LookPattern2.fill(kDefaultPatternDigit);
  figure.KeptBodyType = 0;
  figure.KeptBodyLook = 0;
  figure.KeptLookBytes.fill(0);
}
