#pragma once
// The map views joined to the program: the makers of the explored small map and the two
// mini-maps, the map's calls to them and the small map's show or reset on arrival.
void InstallMapViews();
