#pragma once
// Where the game's log lines go: stderr at the level the command line asks for
// (errors only with --quiet, the authors' debug lines too with --verbose), and
// a rotating townspot.log in the state folder at information level or below.
#include <filesystem>
#include <memory>

#include "platform/core/RotatingFile.h"

namespace app {

struct GameOptions;

class DesktopLog {
 public:
  DesktopLog(const GameOptions& options, const std::filesystem::path& stateDirectory);
  ~DesktopLog();
  DesktopLog(const DesktopLog&) = delete;
  DesktopLog& operator=(const DesktopLog&) = delete;

 private:
  std::unique_ptr<platform::RotatingFile> file_;
};

}  // namespace app
