#pragma once
// The map views joined to the program: the explored small map's maker and its show or
// reset on arrival in a scene.
void InstallMapViews();
