#pragma once
// The map views joined to the program: the makers of the explored small map, the two
// mini-maps and the way mark, the map's and the event manager's calls to them and the small
// map's show or reset on arrival.
void InstallMapViews();
