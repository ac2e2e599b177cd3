#include "services/ChangeBody.h"

#include <algorithm>

#include "characters/DZ_Human.h"

void TChangeBody::EndTransform(THuman& figure, bool /*send*/) {
  if (figure.TransformNpcId == 0) return;
  figure.BodyType = figure.KeptBodyType;
  figure.BodyLook = figure.KeptBodyLook;
  figure.LookPattern = figure.LookPattern2;
  const size_t kept = std::min(figure.KeptLookBytes.size(), figure.LookBytes.size());
  std::copy_n(figure.KeptLookBytes.begin(), kept, figure.LookBytes.begin());
  figure.TransformNpcId = 0;
  figure.LookNpcId = 0;
}
