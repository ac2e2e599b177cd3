/*
 * Looks up and edits records of the member table that CY_OrganManage owns, and holds no data of
 * its own. The finders walk the records from 1 and return 0 for no match, while the setters use a
 * scan that starts at record 0 and write to the first match. An unknown id or an absent manager
 * leaves the table untouched. Level and job changes also need a server flag other than 0.
 */
#include "social/OrgPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "guild/CY_Organ.h"
#include "net/DZ_BasicConnect.h"
#include "shell/DZ_Ctrl.h"

namespace {

constexpr size_t kOrgStateRecordBytes = 5;

TOrgMemberRec* FirstOrgMemberWithId(int32_t id) {
  if (!CY_OrganManage) return nullptr;
  for (TOrgMemberRec& r : CY_OrganManage->OrgMemberList)
    if (r.PlayerId == id) return &r;
  return nullptr;
}

bool OrgServerAnswers() {
  return FCtrl && FCtrl->ServerFlag != 0;
}

}  // namespace

int OrgMemberRecords() {
  return CY_OrganManage ? std::clamp(CY_OrganManage->OrgMemberCount, 0, kOrgMemberEntries) : 0;
}

int FindOrgMemberById(int32_t id) {
  if (!CY_OrganManage || id == 0) return 0;
  const TCY_OrganManage& o = *CY_OrganManage;
  for (int k = 1; k <= kOrgMemberEntries; ++k)
    if (o.OrgMemberList[static_cast<size_t>(k)].PlayerId == id) return k;
  return 0;
}

int FindOrgMemberByName(const std::string& name) {
  if (!CY_OrganManage || name.empty()) return 0;
  const TCY_OrganManage& o = *CY_OrganManage;
  for (int k = 1; k <= kOrgMemberEntries; ++k)
    if (o.OrgMemberList[static_cast<size_t>(k)].Name == name) return k;
  return 0;
}

void SetOrgMemberState(int32_t id, uint8_t state) {
  if (TOrgMemberRec* r = FirstOrgMemberWithId(id)) r->Presence = state;
}

void RevOrgMemberStates(std::string_view records) {
  if (!CY_OrganManage) return;
  // The bound leaves out a cut-off tail: 12 bytes give records at 0 and 5, and the last 2 bytes
  // are ignored.
  for (size_t at = 0; at + kOrgStateRecordBytes <= records.size(); at += kOrgStateRecordBytes) {
    const int32_t id = TBasicConnect::BinToLong(records.substr(at, 4));
    // Id 0 marks an empty slot of the table, never a member.
    if (id == 0) continue;
    SetOrgMemberState(id, static_cast<uint8_t>(records[at + 4]));
  }
}

void SetOrgMemberLevel(int32_t id, uint8_t level) {
  if (!OrgServerAnswers() || id == 0) return;
  if (TOrgMemberRec* r = FirstOrgMemberWithId(id)) r->Profile[0] = level;
}

void SetOrgMemberJob(int32_t id, uint8_t job) {
  if (!OrgServerAnswers() || id == 0) return;
  if (TOrgMemberRec* r = FirstOrgMemberWithId(id)) r->Profile[1] = job;
}

void ResetOrgMemberTable() {
  if (!CY_OrganManage) return;
  for (TOrgMemberRec& r : CY_OrganManage->OrgMemberList) {
    r = TOrgMemberRec{};
    // Set after the record is replaced, since the fresh record would overwrite it.
    r.Presence = kOrgOffline;
  }
}
