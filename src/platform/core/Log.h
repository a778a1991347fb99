#pragma once
// The platform log: single lines at debug, information, warning or error level.
// Lines go to one sink at a time; tests swap it with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // Replaces the sink and returns the previous one. An empty sink restores the
  // default, which prints information and above to stderr.
  static Sink SetSink(Sink sink);
  // Lines below this level are dropped before they reach the sink.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Switches the whole log on or off (on at start); while off every line is dropped.
  static void SetEnabled(bool enabled);
  static bool Enabled();
};

// Records every line written while it lives (all levels), then restores the previous sink.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level, std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previousSink_;
  LogLevel previousLevel_;
};

}  // namespace platform
