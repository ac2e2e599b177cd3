#include <cstdint>
#include <optional>
#include <string>

#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "guild/CY_Organ.h"
#include "guild/OrganNeighbours.h"
#include "hud/ChatNeighbours.h"
#include "quests/DupMisForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "social/AC_ICQList.h"
#include "social/AuthorityForms.h"
#include "social/MailForms.h"
#include "social/NoticeBoards.h"
#include "social/OrgPages.h"
#include "social/Se_TeamForm.h"

namespace {

std::optional<TChatContact> OrgContact(int index) {
  if (index == 0 || !CY_OrganManage) return std::nullopt;
  const TOrgMemberRec& r = CY_OrganManage->OrgMemberList[static_cast<size_t>(index)];
  TChatContact c;
  c.Id = r.PlayerId;
  c.Name = r.Name;
  c.State = r.Presence;
  c.BodyType = r.Profile[4];
  c.Look = r.LookByte;
  c.VipLevel = r.LastByte;
  return c;
}

// The friends window's organisation rows, as the organisation manager changes the table.
void FillFriendsWindowOrgSeams() {
  // Every member list lets the organisation mail reader take its old log into the mail box.
  OrganNeighbours.RefreshOrganMail = [] {
    if (OrgMailReader) OrgMailReader->ImportLog();
  };
  OrganNeighbours.WidenFriendsWindow = [] {
    if (FriendsWindow && FriendsWindow->Visible) FriendsWindow->WidenForOrganisation();
  };
  OrganNeighbours.PlainFriendsWindow = [] {
    if (FriendsWindow) FriendsWindow->LeaveOrganisationRows();
  };
  OrganNeighbours.RefreshOrganRows = [] {
    if (FriendsWindow && FriendsWindow->Tab == 1) FriendsWindow->Refresh();
  };
  OrganNeighbours.ToggleOrganRows = [] {
    if (FriendsWindow) FriendsWindow->ToggleOrganRows();
  };
}

void FillOrgPageSeams() {
  ChatNeighbours.OrgMemberById = [](int32_t id) { return OrgContact(FindOrgMemberById(id)); };
  ChatNeighbours.OrgMemberByName = [](const std::string& name) {
    return OrgContact(FindOrgMemberByName(name));
  };
  DupMisNeighbours.ShowOrgPage = [](int32_t left, int32_t top) {
    if (!Se_TeamForm) return;
    Se_TeamForm->SetPosition(left, top);
    Se_TeamForm->ShowOrgPage();
    Se_TeamForm->Show();
  };
  OrganNeighbours.ShowTeamPanelPages = [] {
    if (!Se_TeamForm) return;
    Se_TeamForm->Show();
    Se_TeamForm->ShowOrgPage();
    Se_TeamForm->ShowTeamPage();
    Se_TeamForm->OrgSubPage = 1;
  };
  OrganNeighbours.SetOrgNotice = [](const std::string& text) {
    if (Se_TeamForm) Se_TeamForm->SetOrgNotice(text);
  };
  OrganNeighbours.ResetOrgNoticePaging = [] {
    if (OrgNoticeForm) OrgNoticeForm->ResetPaging();
  };
  // Level and job changes reach the member table; the friends list listens on its own.
  FigureDataNeighbours.PlayerLevelChanged.Add(
      [](int32_t id, int32_t level) { SetOrgMemberLevel(id, static_cast<uint8_t>(level)); },
      "organisation pages");
  FigureMessageNeighbours.CareerChanged.Add(
      [](int32_t id, uint16_t career) { SetOrgMemberJob(id, static_cast<uint8_t>(career)); },
      "organisation pages");
  FillFriendsWindowOrgSeams();
}

}  // namespace

void InstallOrgPages() {
  SetWindowMaker("TSendNoticeForm", SendNoticeForm);
  SetWindowMaker("TReadNoticeForm", ReadNoticeForm);
  SetWindowMaker("TNoticeBoardForm", NoticeBoardForm);
  SetWindowMaker("TOrgNoticeForm", OrgNoticeForm);
  SetWindowMaker("TOrgSendNoticeForm", OrgSendNoticeForm);
  SetWindowMaker("TOrgReadNoticeForm", OrgReadNoticeForm);
  SetWindowMaker("TTH_setauthorityForm", TH_setauthorityForm);
  SetWindowMaker("TTH_MYauthorityForm", TH_MYauthorityForm);
  FillOrgPageSeams();
  // The player's own data at game entry: the member table starts empty, all off-line.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHumanManager, [] { ResetOrgMemberTable(); });
  // Every scene entry starts the organisation's board again at its first page.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    if (OrgNoticeForm) OrgNoticeForm->ResetPaging();
  });
}
