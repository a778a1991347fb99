#include "platform/core/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {
namespace {

// Everything the handler needs is made before a crash: inside a signal handler
// only plain system calls are safe.
std::string reportPath;
std::string announcedPath;
std::string executable;
std::uintptr_t executableBase = 0;
constexpr int kMostFrames = 64;
constexpr std::array kSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

int FindExecutableBase(dl_phdr_info* info, std::size_t, void*) {
  // The first object listed is the program itself.
  executableBase = info->dlpi_addr;
  return 1;
}

void Write(int fd, const char* text) {
  if (write(fd, text, std::strlen(text)) < 0) return;
}

// Hexadecimal without the C library's formatting (not safe in a handler).
void FormatHex(std::uintptr_t value, char* out) {
  char digits[2 * sizeof value + 1];
  int count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value & 0xf];
    value >>= 4;
  } while (value != 0);
  *out++ = '0';
  *out++ = 'x';
  while (count > 0) *out++ = digits[--count];
  *out = '\0';
}

// Resolves the frames to function, file and line with addr2line, if installed.
void WriteSourceLines(int fd, void* const* frames, int count) {
  static char addresses[kMostFrames][2 * sizeof(std::uintptr_t) + 3];
  const char* argv[kMostFrames + 6] = {"addr2line", "-C", "-f", "-p", "-e", executable.c_str()};
  int argc = 6;
  for (int i = 0; i < count; ++i) {
    // Return addresses point past the call; one byte back names the calling line.
    FormatHex(reinterpret_cast<std::uintptr_t>(frames[i]) - executableBase - 1, addresses[i]);
    argv[argc++] = addresses[i];
  }
  argv[argc] = nullptr;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fd, STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    execvp("addr2line", const_cast<char* const*>(argv));
    _exit(127);
  }
  if (child > 0) waitpid(child, nullptr, 0);
}

void OnCrash(int signalNumber) {
  const int fd = open(reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    Write(fd, "townspot crashed: ");
    const char* name = sigdescr_np(signalNumber);  // a fixed string, unlike strsignal
    Write(fd, name ? name : "a signal");
    Write(fd, "\n\nbacktrace:\n");
    void* frames[kMostFrames];
    const int count = backtrace(frames, kMostFrames);
    backtrace_symbols_fd(frames, count, fd);
    Write(fd, "\nsource lines:\n");
    WriteSourceLines(fd, frames, count);
    close(fd);
    unlink(announcedPath.c_str());
  }
  Write(STDERR_FILENO, "townspot crashed; the backtrace is in ");
  Write(STDERR_FILENO, reportPath.c_str());
  Write(STDERR_FILENO, "\n");
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void CrashHandler::Install(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  reportPath = (folder / "crash.txt").string();
  announcedPath = (folder / "crash.txt.announced").string();
  executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  dl_iterate_phdr(FindExecutableBase, nullptr);
  void* warmUp[1];
  backtrace(warmUp, 1);  // loads the unwinder now, not inside the handler
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signalNumber : kSignals) sigaction(signalNumber, &action, nullptr);
}

std::optional<std::filesystem::path> CrashHandler::TakeUnannouncedReport(const std::filesystem::path& folder) {
  const std::filesystem::path report = folder / "crash.txt";
  const std::filesystem::path announced = folder / "crash.txt.announced";
  std::error_code error;
  if (!std::filesystem::exists(report, error) || std::filesystem::exists(announced, error)) return std::nullopt;
  const int fd = open(announced.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) close(fd);
  return report;
}

}  // namespace platform
