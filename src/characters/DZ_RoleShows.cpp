/*
 * Builds the table of set names and first picture ids, makes one Trole_show per row, and answers
 * lookups by name or by picture id. CreateRoleShows fills a catalogue off to the side, LinkGroups
 * ties its sets together with raw pointers, and only then does it become the shared Catalogue that
 * NumberRoleShows and the lookups read. Until that moment the lookups find nothing. Sets, groups
 * and the name cache all belong to the catalogue, so FreeRoleShows ends the life of every pointer
 * and span handed out from it.
 */
#include "characters/DZ_RoleShows.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

#include "characters/DZ_RoleShow.h"

namespace {

struct TNumbered {
  std::string_view Suffix;
  int32_t Offset;  // added to body number x 1000; 0 none
};

// The body sets' suffixes in creation order with their first picture ids.
constexpr TNumbered kBodySuffixes[] = {
    {"", 0},        {"h", 100},      {"c", 200},      {"c_1", 233},   {"c_01", 236},
    {"c_b01", 242}, {"c_c01", 245},  {"c1", 900},     {"e", 300},     {"e1", 800},
    {"e2", 10300},  {"e1_c01", 889}, {"e_1", 332},    {"e_a01", 347}, {"e_b01", 356},
    {"e_c01", 360}, {"s", 400},      {"s_b01", 437},  {"s_c01", 442}, {"a", 500},
    {"a_c01", 535}, {"w", 0},        {"w1", 700},     {"w2", 10000},  {"w_01", 73},
    {"w_a01", 76},  {"w1_b01", 701}, {"w1_c01", 712}, {"f", 601},     {"f_01", 0},
};
// "f_01" differs by body; "004" alone of the bodies has a first id.
constexpr int32_t kPortraitOffsets[] = {622, 623, 624, 628};

// A set whose first picture id is written out whole, because it follows no body x 1000 rule. Here
// too 0 means that the set continues no other.
struct TFixedSet {
  std::string_view Name;
  int32_t FirstPictureId;
};
constexpr TFixedSet kGroup001[] = {{"001", 0},        {"001_1", 1247},   {"001_01", 1351},
                                   {"001_a01", 1486}, {"001_b01", 1593}, {"001_C01", 1704},
                                   {"001_C02", 1761}, {"001_C03", 1861}, {"001w", 0}};
constexpr TFixedSet kLaterGroups[] = {
    {"006", 6000},     {"006_a01", 6027}, {"006_c01", 6028}, {"007", 0},       {"007_1", 7154},
    {"007_b01", 7258}, {"007_c01", 7287}, {"008", 0},        {"008_1", 8094},  {"008_01", 8104},
    {"008_a01", 8108}, {"008_b01", 8112}, {"008_c01", 8115}, {"009", 0},       {"009_1", 0},
    {"009_01", 9016},  {"009_a01", 9018}, {"009_b01", 9053}, {"009_c01", 9056}};

// Sets whose name ends so hand their first id back from that content level on.
constexpr std::pair<std::string_view, uint8_t> kLevelEndings[] = {
    {"_1", 1}, {"_01", 2}, {"_a01", 3}, {"_b01", 4}};

constexpr int kSetsPerStep = 4;

struct TCatalogueEntry {
  std::string Name;
  int32_t FirstPictureId = 0;
};

// Built on the first call and never changed afterwards, so views into the names stay good for the
// rest of the run. The row order is the creation order, and NumberRoleShows pairs rows with sets
// by position: 9 + 4 x 30 + 19 = 148 rows.
const std::vector<TCatalogueEntry>& Entries() {
  static const std::vector<TCatalogueEntry> entries = [] {
    std::vector<TCatalogueEntry> list;
    for (const TFixedSet& set : kGroup001)
      list.push_back({std::string(set.Name), set.FirstPictureId});
    for (int body = 2; body <= 5; ++body) {
      const std::string number = "00" + std::to_string(body);
      for (const TNumbered& suffix : kBodySuffixes) {
        int32_t offset = suffix.Offset;
        // This must come before the sum: the table's 0 for "f_01" would otherwise leave it without
        // a first id. Body 5 takes 628 and gets 5628.
        if (suffix.Suffix == "f_01") offset = kPortraitOffsets[body - 2];
        // Body 3 with "e2" gives 3000 + 10300 = 13300. An offset of 0 must stay 0 and not become
        // 3000, since a first id above 0 makes FindRoleShowPart treat the set as a continuation.
        int32_t first = offset > 0 ? body * 1000 + offset : 0;
        if (suffix.Suffix.empty() && body == 4) first = 4000;
        list.push_back({number + std::string(suffix.Suffix), first});
      }
    }
    for (const TFixedSet& set : kLaterGroups)
      list.push_back({std::string(set.Name), set.FirstPictureId});
    return list;
  }();
  return entries;
}

// A set found by name lately.
struct TNameHit {
  bool Filled = false;
  uint8_t Size = 0;
  std::array<char, 15> Name{};
  Trole_show* Set = nullptr;
};

// The sets are held by pointer so that their addresses survive the vector's growth; the map and
// the groups keep plain pointers to them.
struct TCatalogue {
  std::vector<std::unique_ptr<Trole_show>> Sets;
  // The keys are views and hold no text themselves, so the text behind a set's Name() must stay in
  // place as long as the map is used.
  std::unordered_map<std::string_view, Trole_show*> ByName;
  std::vector<TRoleShowPartGroup> PartGroups;
  std::vector<std::vector<Trole_show*>> PointGroups;
  std::array<std::vector<Trole_show*>, 2> LookGroups;  // body kind bytes 3 and 4
  // The sets found by name lately, by a short hash of the name: every layer of every figure
  // names its set, and a frame names the same few dozen sets over and over.
  std::array<TNameHit, 64> NameHits;
};

std::unique_ptr<TCatalogue> Catalogue;

// Keeps the top 6 bits of the 32-bit product, which gives a slot from 0 to 63. Names that share a
// slot simply replace each other.
size_t NameHitSlot(std::string_view name) {
  uint32_t hash = static_cast<uint32_t>(name.size());
  for (const char c : name) hash = hash * 31 + static_cast<uint8_t>(c);
  return (hash * 0x9E3779B1u) >> 26;
}

// Looks up prefix + suffix and keeps the order of the suffixes, which matters: the first set found
// becomes the base part or the group's first. A name that is not in the catalogue is left out
// without notice.
std::vector<Trole_show*> SetsNamed(const TCatalogue& catalogue, const std::string& prefix,
                                   std::initializer_list<std::string_view> suffixes) {
  std::vector<Trole_show*> sets;
  for (const std::string_view suffix : suffixes) {
    const auto found = catalogue.ByName.find(prefix + std::string(suffix));
    if (found != catalogue.ByName.end()) sets.push_back(found->second);
  }
  return sets;
}

// Works out the Late flags from the names and keeps them index for index with the parts. Names
// must have at least three characters, the number that is cut off: "002w_01" leaves "w_01" and is
// late, "002w1_b01" leaves "w1_b01" and is not.
void AddPartGroup(TCatalogue& catalogue, TRoleShowPartGroup::Kind kind,
                  std::vector<Trole_show*> parts) {
  std::vector<uint8_t> late;
  for (const Trole_show* part : parts) {
    const std::string_view suffix = std::string_view(part->Name()).substr(3);
    late.push_back(
        kind == TRoleShowPartGroup::kRidingOutfit && (suffix == "w_01" || suffix == "w_a01") ? 1
                                                                                             : 0);
  }
  catalogue.PartGroups.push_back({kind, std::move(parts), std::move(late)});
}

void AddPointGroup(TCatalogue& catalogue, std::vector<Trole_show*> sets) {
  catalogue.PointGroups.push_back(std::move(sets));
}

// The groups the sets are searched, pointed and drawn in.
void LinkGroups(TCatalogue& catalogue) {
  using K = TRoleShowPartGroup;
  catalogue.PartGroups.reserve(32);
  catalogue.PointGroups.reserve(8);
  for (int body = 2; body <= 5; ++body) {
    const std::string n = "00" + std::to_string(body);
    AddPartGroup(catalogue, K::kPlain, SetsNamed(catalogue, n, {"a", "a_c01"}));
    AddPartGroup(catalogue, K::kPlain,
                 SetsNamed(catalogue, n, {"c", "c_1", "c_01", "c_b01", "c_c01", "c1"}));
    AddPartGroup(
        catalogue, K::kPlain,
        SetsNamed(catalogue, n, {"e", "e_1", "e_a01", "e_b01", "e_c01", "e1", "e1_c01", "e2"}));
    AddPartGroup(catalogue, K::kPlain, SetsNamed(catalogue, n, {"s", "s_b01", "s_c01"}));
    AddPartGroup(catalogue, K::kRidingOutfit,
                 SetsNamed(catalogue, n, {"w", "w1", "w_01", "w_a01", "w1_b01", "w1_c01", "w2"}));
    AddPointGroup(catalogue,
                  SetsNamed(catalogue, n, {"", "h", "c", "e", "s", "w", "w1", "w2", "a"}));
  }
  AddPartGroup(
      catalogue, K::kPlain,
      SetsNamed(catalogue, "001", {"", "_1", "_01", "_a01", "_b01", "_C01", "_C02", "_C03"}));
  AddPartGroup(catalogue, K::kAlone, SetsNamed(catalogue, "001", {"w"}));
  AddPartGroup(catalogue, K::kPlain,
               SetsNamed(catalogue, "008", {"", "_1", "_01", "_a01", "_b01", "_c01"}));
  AddPartGroup(catalogue, K::kPlain, SetsNamed(catalogue, "007", {"", "_1", "_b01", "_c01"}));
  AddPartGroup(catalogue, K::kPlain, SetsNamed(catalogue, "006", {"", "_a01", "_c01"}));
  AddPointGroup(catalogue, SetsNamed(catalogue, "001", {"", "w"}));
  // The prefix is only "00" here, so the suffix carries the last digit: "4w" finds "004w". Index 0
  // serves body kind 3 and index 1 body kind 4.
  catalogue.LookGroups[0] = SetsNamed(catalogue, "00", {"1", "1w", "4w", "4w1"});
  catalogue.LookGroups[1] = SetsNamed(catalogue, "00", {"1", "1w", "5w", "5w1"});

  // The sets receive the address of a group inside the vector, so this runs after the last group
  // is added. Adding one later could move the vector's contents and leave the sets pointing at
  // freed memory.
  for (const TRoleShowPartGroup& group : catalogue.PartGroups) {
    for (Trole_show* set : group.Parts) set->PartGroup = &group;
  }
  for (const std::vector<Trole_show*>& group : catalogue.PointGroups) {
    for (Trole_show* set : group) {
      set->PointGroup = group;
      set->GroupFirst = group.front();
    }
  }
}

}  // namespace

std::span<const std::string_view> RoleShowNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const TCatalogueEntry& entry : Entries()) list.push_back(entry.Name);
    return list;
  }();
  return names;
}

// The old catalogue goes first, so during the steps RoleShow returns null and NpcLookGroup is
// empty. Numbering comes last because it works on the shared Catalogue, not on the local one.
void CreateRoleShows(uint8_t memoryMode, uint8_t contentLevel, const std::function<void()>& step) {
  FreeRoleShows();
  auto catalogue = std::make_unique<TCatalogue>();
  int made = 0;
  for (const std::string_view name : RoleShowNames()) {
    catalogue->Sets.push_back(std::make_unique<Trole_show>(name, memoryMode));
    catalogue->ByName.emplace(catalogue->Sets.back()->Name(), catalogue->Sets.back().get());
    // With 148 sets this calls step 37 times; the call after the loop is the 38th.
    if (++made % kSetsPerStep == 0 && step) step();
  }
  if (step) step();
  LinkGroups(*catalogue);
  Catalogue = std::move(catalogue);
  NumberRoleShows(contentLevel);
}

// Can be called again at any time, also for a lower level, because each first id is restored from
// the table before the endings are tested. At level 2, "002c_1" and "002c_01" drop to 0 while
// "002c_b01" keeps 2242.
void NumberRoleShows(uint8_t contentLevel) {
  if (!Catalogue) return;
  const std::vector<TCatalogueEntry>& entries = Entries();
  for (size_t i = 0; i < entries.size() && i < Catalogue->Sets.size(); ++i) {
    Trole_show& set = *Catalogue->Sets[i];
    set.FirstPictureId = entries[i].FirstPictureId;
    const std::string& name = entries[i].Name;
    for (const auto& [ending, level] : kLevelEndings) {
      if (contentLevel >= level && name.size() >= ending.size() &&
          name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
        set.FirstPictureId = 0;
      }
    }
  }
}

void FreeRoleShows() {
  Catalogue.reset();
}

// Tries the cache slot first and falls back to the map, storing the answer either way. The cache
// needs no clearing, since the names do not change once the catalogue is shared and the cache is
// freed along with it.
Trole_show* RoleShow(std::string_view name) {
  if (!Catalogue) return nullptr;
  // A name over 15 bytes would not fit the slot's array, so it skips the cache; slot 0 is then
  // only a placeholder for the reference and is neither read nor written.
  const bool kept = name.size() <= std::tuple_size_v<decltype(TNameHit::Name)>;
  TNameHit& hit = Catalogue->NameHits[kept ? NameHitSlot(name) : 0];
  if (kept && hit.Filled && hit.Size == name.size() &&
      std::equal(name.begin(), name.end(), hit.Name.begin())) {
    return hit.Set;
  }
  const auto found = Catalogue->ByName.find(name);
  Trole_show* set = found != Catalogue->ByName.end() ? found->second : nullptr;
  if (kept) {
    hit.Filled = true;
    hit.Size = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), hit.Name.begin());
    hit.Set = set;
  }
  return set;
}

// The span looks into the catalogue and must not be kept across CreateRoleShows or FreeRoleShows.
std::span<Trole_show* const> NpcLookGroup(uint8_t bodyKind) {
  if (!Catalogue || (bodyKind != 3 && bodyKind != 4)) return {};
  return Catalogue->LookGroups[bodyKind - 3];
}

// In the group of "002e", picture 2350 passes 2332 and 2347 but not 2356, so "002e_a01" holds it.
// From content level 3 on those two first ids are 0 and the same picture falls back to the base
// "002e".
Trole_show* FindRoleShowPart(int32_t pictureId, const Trole_show* anyPart, int32_t* frameShift) {
  int32_t unused = 0;
  int32_t& shift = frameShift ? *frameShift : unused;
  // Set before the early returns, so the caller reads 0 even when no part is found.
  shift = 0;
  if (pictureId < 1 || !anyPart || !anyPart->PartGroup) return nullptr;
  const TRoleShowPartGroup& group = *anyPart->PartGroup;
  if (group.Parts.empty()) return nullptr;
  Trole_show* result = group.Parts.front();
  if (group.Shift == TRoleShowPartGroup::kAlone) {
    shift = -1;
    return result;
  }
  const bool ridingOutfit = group.Shift == TRoleShowPartGroup::kRidingOutfit;
  if (ridingOutfit) shift = -1;
  for (size_t i = 1; i < group.Parts.size(); ++i) {
    Trole_show* part = group.Parts[i];
    const bool late = group.Late[i] != 0;
    // A late part starts one picture after its first id: "002w_01" with 2073 takes over from
    // picture 2074, and 2073 itself stays with the base part.
    const int64_t compared = late ? int64_t{pictureId} - 1 : pictureId;
    if (part->FirstPictureId > 0 && part->FirstPictureId <= compared) {
      result = part;
      // A late part leaves the shift as it stands, so picture 2074 in "002w_01" is still drawn
      // with -1.
      if (ridingOutfit && !late) shift = 0;
    }
  }
  return result;
}
