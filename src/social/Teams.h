#pragma once
// The team feature's installation: the loader's makers of the team manager and its boxes,
// the seams the team fills for the folders below it, the clicks on figures it answers and
// its reset steps.
void InstallTeams();
