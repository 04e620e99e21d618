/*
 * Stores the latest fatal message and, when headless, asks the app to quit with status 3.
 */
#include "frame/StartupError.h"

#include "engine/app/App.h"

namespace {
std::string g_fatal;
}

void ReportFatalStartupError(const std::string& what) {
  g_fatal = what;
  if (engine::App::IsHeadless()) engine::App::Quit(3);
}

const std::string& FatalStartupError() { return g_fatal; }
