/*
 * Forwards each notice to the entry installed in NoticeNeighbours, clamping the 64-bit duration so
 * that a long one cannot wrap negative.
 */
#include "ui/Notices.h"

#include "support/numeric_helpers.h"
#include "support/seam_calls.h"

TNoticeNeighbours NoticeNeighbours;

void SystemNotice(const std::string& text, int64_t ms) {
  Call(NoticeNeighbours.System, text, ClampToInt32(ms));
}

void MidNotice(const std::string& text, int64_t ms) {
  Call(NoticeNeighbours.Mid, text, ClampToInt32(ms));
}

void HideSystemNotice() {
  Call(NoticeNeighbours.HideSystem);
}
