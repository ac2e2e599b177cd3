// The replay program's check of the targets' code tables against the families they name
// (see code_table.h).
#pragma once

#include <string>
#include <vector>

// Prints every handler code of a named family that its target's table leaves out, and
// returns whether there was none. `leftOut` holds "<target>:<major>/<sub>" entries taken out
// of the tables before the check, so that a test can show the check failing on a missing code.
bool CheckCodeTables(const std::vector<std::string>& leftOut);
