#pragma once
// The world's entries of the main form's creation table: the NPC table (entry 4), the skill
// table (7) and the scene table (9), each made and loaded from its data file.
void InstallWorldTables();
