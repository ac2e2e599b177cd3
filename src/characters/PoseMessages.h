#pragma once
// The pose and pet messages: the player's pose and its end (requests 32/2, 32/3) and the
// others' poses (32/2); the fighting pet (requests 19/1, 19/4; server 19/1, 19/2, 19/4,
// 19/6, 19/7); the server's walks, places, visibility and actions of the map NPCs (22/2,
// 22/3, 22/5, 22/6, 22/8..22/11); getting off a pet, riding it and getting off it by slot
// (requests 15/5, 15/11, 15/12). The rename request 18/1 is not offered: nothing in the
// client opens its window, and names change through the pet messages of major 15.
#include <cstdint>

class TFConnect;
class TForm1;

// The fighting-pet requests carry the pet the sender chose in their variant: 19/1 its id,
// 19/4 its slot 1..4 (another slot sends nothing).
void InstallPoseMessages(TFConnect& connect);

// What the figures answer of the lower folders' seams: the scene's and the events' actions,
// the world double click and the fighting-pet test.
void InstallPosesAndPets(TForm1& form);
