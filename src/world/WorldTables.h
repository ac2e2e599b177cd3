#pragma once
// The world's entries of the main form's creation table.
class TForm1;
class TFrameLoop;
struct TTestDrawingHooks;

// The NPC table (entry 4), the skill table (7) and the scene table (9), each made and loaded
// from its data file; the scene record's music-resume byte for the sound manager.
void InstallWorldTables();
// The door lights (entry 13), the directories of the map pack (23) and of the ground-object
// pack (25), and the map (34), which puts its drawing into the frame of the main form and
// its developer views into the form's test step; the sound manager's map inputs.
void InstallMap();
// The form's test step reads the map's test-view flag and draws its developer views on the
// back surface.
void JoinMapTestViews(TTestDrawingHooks& test);
// What the main form asks of the map: its view position, which places the click marker, and
// the kind of the player's scene, which keyboard walking reads.
void SetUpMap(TForm1& form);
// The map's calls of the game frame: the ground and its depth-sorted objects with the world,
// the door lights over the figures, and the scene effects in front of them.
void AddMapFramePhases(TFrameLoop& frame);
