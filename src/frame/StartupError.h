#pragma once
// A failure that must end a headless run with a non-zero status (e.g. a damaged bundle). The
// boot stages report it; the game's entry reads it back for its exit status.
#include <string>

void ReportFatalStartupError(const std::string& what);
// The last failure reported, empty when none.
const std::string& FatalStartupError();
