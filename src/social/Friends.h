#pragma once
// The friends feature's installation: the loader's makers of the friends window, the block
// list, the blacklist and the charm magnet; the seams the feature fills for the folders below
// it; the add-friend click; the magnet's item window; its entry and reset steps.
void InstallFriends();
