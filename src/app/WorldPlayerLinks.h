#pragma once
// Fills the world list's seams that the chat, the scene music, the item table and the item
// store answer.
void InstallWorldPlayerLinks();
