#pragma once
// On a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes the signal and a
// backtrace to a report in the state folder, with file and line where the
// program's debug information and addr2line allow, then lets the crash go on.
// The next start finds the report and says where it is, once.
#include <filesystem>
#include <optional>

namespace platform {

class CrashHandler {
 public:
  // Installs the handlers; reports go to `folder`/crash.txt.
  static void Install(const std::filesystem::path& folder);
  // The report of a crash not yet announced; marks it as announced.
  static std::optional<std::filesystem::path> TakeUnannouncedReport(const std::filesystem::path& folder);
};

}  // namespace platform
