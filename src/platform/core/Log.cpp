/*
 * Keeps the sink, the minimum level and the on/off switch in function-local statics that Log's
 * static methods read and change. Write filters a line by switch and level, then hands it to the
 * sink. LogCapture builds on this: it installs a recording sink and lowers the level, and its
 * destructor puts both back.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

void WriteToStderr(LogLevel level, std::string_view line) {
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = WriteToStderr;
  return sink;
}

LogLevel& CurrentMinimum() {
  static LogLevel level = LogLevel::Info;
  return level;
}

bool& CurrentlyEnabled() {
  static bool enabled = true;
  return enabled;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
  if (!CurrentlyEnabled() || level < CurrentMinimum()) return;
  CurrentSink()(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = CurrentSink();
  CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) { CurrentMinimum() = level; }
LogLevel Log::MinimumLevel() { return CurrentMinimum(); }
void Log::SetEnabled(bool enabled) { CurrentlyEnabled() = enabled; }
bool Log::Enabled() { return CurrentlyEnabled(); }

LogCapture::LogCapture() : previousLevel_(Log::MinimumLevel()) {
  // The sink holds this object's address, so overlapping captures must end in reverse order;
  // otherwise the survivor puts back a sink whose capture is gone.
  previousSink_ = Log::SetSink([this](LogLevel level, std::string_view line) {
    lines_.push_back({level, std::string(line)});
  });
  Log::SetMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
  Log::SetSink(previousSink_);
  Log::SetMinimumLevel(previousLevel_);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> texts;
  for (const Line& line : lines_)
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
    return line.level == level && line.text == text;
  }));
}

}  // namespace platform
