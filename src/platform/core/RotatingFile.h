#pragma once
// A text file that only grows so far: once it passes its limit it becomes
// FILE.1 (the older FILE.1 becomes FILE.2, and so on) and a new FILE begins.
// A long-played game keeps its last few megabytes of log, never the whole of it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform {

class RotatingFile {
 public:
  static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;
  static constexpr int kDefaultKept = 3;

  RotatingFile(std::filesystem::path path, std::uintmax_t limitBytes = kDefaultLimit, int keptOld = kDefaultKept);

  // Appends the text and a newline, rotating first when the file is full.
  // False when the file cannot be written.
  bool AppendLine(std::string_view text);
  const std::filesystem::path& path() const { return path_; }

  // Renames FILE to FILE.1 and shifts the older copies when FILE has passed
  // `limitBytes`; for files that others append to.
  static void RotateIfFull(const std::filesystem::path& path, std::uintmax_t limitBytes = kDefaultLimit,
                           int keptOld = kDefaultKept);

 private:
  std::filesystem::path path_;
  std::uintmax_t limit_;
  int kept_;
  std::ofstream out_;
  std::uintmax_t size_ = 0;
};

}  // namespace platform
