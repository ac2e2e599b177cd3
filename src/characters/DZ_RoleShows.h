#pragma once
// The main form's catalogue of role sprite sets: 148 sets made once by the resource loader,
// numbered (many continue another set's picture ids; the installed content level hands
// some of them back to their own rows) and freed when the form goes. Every set is reached
// by its name. FindRoleShowPart answers, for a picture id and any part of a set that is
// split over several objects, which part holds the picture.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

class Trole_show;

inline constexpr int kRoleShowCount = 148;

// The set names in creation order.
std::span<const std::string_view> RoleShowNames();

// Makes every set (files under the program folder's jma\, cache slots by the memory mode)
// and numbers them for the content level; `step` runs between groups of a few sets (38
// times in all), so that the loading screen keeps moving. Sets already made are freed first.
void CreateRoleShows(uint8_t memoryMode, uint8_t contentLevel,
                     const std::function<void()>& step = {});
// Gives every set its first picture id, then clears those the content level (0..5, the
// main form's expansion level) hands back.
void NumberRoleShows(uint8_t contentLevel);
void FreeRoleShows();

// The set of a name; null when there is none (before the creation, or an unknown name).
Trole_show* RoleShow(std::string_view name);

// The parts of a split set in the order they are tested, and how the w groups shift.
struct TRoleShowPartGroup {
  enum Kind : uint8_t { kPlain, kRidingOutfit, kAlone };
  Kind Shift = kPlain;
  std::vector<Trole_show*> Parts;  // the first is the base part
  // Per part: a riding outfit's "_01" and "_a01" parts count from one picture later.
  std::vector<uint8_t> Late;
};

// The part of anyPart's group that holds pictureId: the base part, replaced by every later
// part whose first picture id is above 0 and not above the picture id. Null for a picture
// id below 1, or a set of no group. `frameShift`, when given, is set to 0, or to -1 for a
// riding outfit's base pictures: the caller adds it to the picture id it draws.
Trole_show* FindRoleShowPart(int32_t pictureId, const Trole_show* anyPart,
                             int32_t* frameShift = nullptr);

// The NPC-look sets pointed together for an NPC of body kind byte 3 or 4; empty otherwise.
std::span<Trole_show* const> NpcLookGroup(uint8_t bodyKind);
