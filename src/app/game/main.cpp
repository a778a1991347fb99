// townspot: the game.
#include <cstdio>
#include <exception>
#include <string>

#include "GameTypes.h"
#include "app/game/DesktopLog.h"
#include "app/game/GameOptions.h"
#include "app/game/GameSession.h"
#include "app/game/StateDirectory.h"
#include "platform/content/Reflection.h"
#include "platform/core/CrashHandler.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlMessageBox.h"

namespace {

// Printed always; shown in a box too when nobody would read stderr.
int Fatal(const app::GameOptions& options, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  // A headless run gets no box, whatever started it.
  if (!options.headless && platform::SdlMessageBox::StartedFromDesktop())
    platform::SdlMessageBox::ShowError("townspot", line);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterGameTypes();
  app::GameOptions options;
  // A value from the parser ends the run here with that exit code, before the crash handler and
  // the log are set up.
  if (auto exitCode = app::ParseGameOptions(argc, argv, options)) return *exitCode;
  const auto stateDirectory = app::ResolveStateDirectory();
  platform::CrashHandler::Install(stateDirectory);
  app::DesktopLog log(options, stateDirectory);
  // Asked once the log object exists, and before the session starts.
  if (const auto report = platform::CrashHandler::TakeUnannouncedReport(stateDirectory))
    platform::Log::Warning("the last run crashed; its backtrace is in " + report->string());
  try {
    // Built inside the try block, so a throw from the constructor is reported just like one from
    // Run.
    app::GameSession session(options);
    return session.Run();
  } catch (const platform::ContentError& error) {
    // Handlers are tried in order, so this one stands first to give content errors their own
    // prefix.
    return Fatal(options, std::string("townspot: bad content: ") + error.what());
  } catch (const std::exception& error) {
    return Fatal(options, std::string("townspot: ") + error.what());
  }
}
