#pragma once
// What the scene messages and the world list take from the event manager and the item
// table: the arrival's hold, destination, scene entry and scene flags, and the worn items'
// slots, icons and looks.
void InstallSceneLinks();
