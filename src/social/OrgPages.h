#pragma once
// The team panel's reading and keeping of the organisation's member table: finding members by
// id and name, their on-line states (39/61), their levels and jobs, and the table's reset at
// game entry. The table itself is the organisation manager's (`OrgMemberList`).
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint8_t kOrgMemberStatesSub = 61;
inline constexpr uint8_t kOrgOffline = 3;

// The records in use, 1..OrgMemberCount: a count past the table reads as 100.
int OrgMemberRecords();
// The record number 1..100 of the member with that id (name); 0 when none or for id 0 (an
// empty name).
int FindOrgMemberById(int32_t id);
int FindOrgMemberByName(const std::string& name);
// The first record 0..100 with that id takes the state.
void SetOrgMemberState(int32_t id, uint8_t state);
// 39/61 after the sub-code: five-byte records (id, state) to the end; a message shorter than
// one record changes nothing.
void RevOrgMemberStates(std::string_view records);
// Level and job changes of players reach the table while the server answers.
void SetOrgMemberLevel(int32_t id, uint8_t level);
void SetOrgMemberJob(int32_t id, uint8_t job);
// All 101 records zeroed, every state off-line; the member count is left as it is.
void ResetOrgMemberTable();
