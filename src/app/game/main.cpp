// townspot: the game.
#include <cstdio>
#include <exception>

#include "GameTypes.h"
#include "app/game/GameOptions.h"
#include "app/game/GameSession.h"
#include "platform/content/Reflection.h"

int main(int argc, char** argv) {
  RegisterGameTypes();
  app::GameOptions options;
  if (auto exitCode = app::ParseGameOptions(argc, argv, options)) return *exitCode;
  try {
    app::GameSession session(options);
    return session.Run();
  } catch (const platform::ContentError& error) {
    std::fprintf(stderr, "townspot: bad content: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "townspot: %s\n", error.what());
  }
  return 1;
}
