/*
 * Sends each log line to stderr and to a rotating file, with a separate threshold for each. The
 * constructor installs a sink that uses this object's file, and the destructor removes it before
 * that file goes.
 */
#include "app/game/DesktopLog.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "app/game/GameOptions.h"
#include "platform/core/Log.h"
#include "platform/sdk/ServiceRecordFile.h"

namespace app {

DesktopLog::DesktopLog(const GameOptions& options, const std::filesystem::path& stateDirectory) {
  using platform::LogLevel;
  // --quiet wins over --verbose here, but not for the file, which then still keeps Debug lines.
  const LogLevel console = options.quiet ? LogLevel::Error : options.verbose ? LogLevel::Debug : LogLevel::Info;
  const LogLevel kept = options.verbose ? LogLevel::Debug : LogLevel::Info;
  std::error_code error;
  std::filesystem::create_directories(stateDirectory, error);
  file_ = std::make_unique<platform::RotatingFile>(stateDirectory / "townspot.log");
  // The lower threshold must pass the log's own filter: with --quiet that is Info, so the file
  // still gets lines that stderr skips.
  platform::Log::SetMinimumLevel(std::min(console, kept));
  platform::Log::SetSink([this, console, kept](LogLevel level, std::string_view line) {
    if (level >= console)
      std::fprintf(stderr, "[%s] %.*s\n", platform::LogLevelName(level), static_cast<int>(line.size()), line.data());
    if (level >= kept)
      file_->AppendLine(platform::ServiceRecordFile::UtcTimestamp() + " [" + platform::LogLevelName(level) + "] " +
                        std::string(line));
  });
}

DesktopLog::~DesktopLog() {
  platform::Log::SetSink({});
  platform::Log::SetMinimumLevel(platform::LogLevel::Info);
}

}  // namespace app
