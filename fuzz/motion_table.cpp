// The skill motion table (Data\SkillData.MBTM) from arbitrary bytes, then lookups of every
// id the input names and a walk over each found record's counted lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "fight/CH_MotionSkill.h"
#include "input_log.h"

namespace {

// A counted list has one element more than its count, since entries are numbered from 1: a count
// of 3 needs a size of 4.
template <typename List>
void CheckList(const List& list, int count) {
  if (list.size() != static_cast<size_t>(count) + 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TInputErrorLog inputLog;
  static CH_TMotionSkill table;
  table.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    // An index equal to Count() is allowed, because the last record sits at that number.
    const uint16_t n = table.IndexOfId(id);
    if (n > table.Count()) __builtin_trap();
    const CH_TMotionInfo_RunTime* record = table.Find(id);
    if (!record) continue;
    CheckList(record->Hits, record->HitCount);
    CheckList(record->Steps, record->StepCount);
    CheckList(record->Lights, record->LightCount);
    CheckList(record->SoundCues, record->SoundCueCount);
    CheckList(record->CameraSteps, record->CameraStepCount);
    // LightMark is one longer than Lights: with 3 lights, Lights has 4 elements and LightMark 5.
    if (record->LightMark.size() != record->LightCount + 2u) __builtin_trap();
    // Element 0 is not a light of the record, so the walk starts at 1.
    for (size_t l = 1; l < record->Lights.size(); ++l) {
      CheckList(record->Lights[l].Path, record->Lights[l].PathCount);
      EffectPictureName(record->Lights[l].Picture, record->Lights[l].Facing);
    }
  }
  return 0;
}
