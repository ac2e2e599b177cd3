// Every fuzz target runs in a program folder of its own, so that what a reader writes there
// (the error log above all) neither lands beside the binaries nor meets another run's files.
#pragma once

// Makes the process's scratch program folder once (in the temporary folder, removed when the
// program ends) and makes it the program folder.
void UseScratchProgramFolder();
