/*
 * Appends lines to a file and tracks its length in size_, so the file system is not asked before
 * each line. When the next line would pass the limit, the stream is closed, RotateIfFull shifts
 * the numbered copies, and the path is opened again.
 */
#include "platform/core/RotatingFile.h"

#include <system_error>

namespace platform {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& path, int number) {
  return path.string() + "." + std::to_string(number);
}

}  // namespace

RotatingFile::RotatingFile(std::filesystem::path path, std::uintmax_t limitBytes, int keptOld)
    : path_(std::move(path)), limit_(limitBytes), kept_(keptOld) {
  RotateIfFull(path_, limit_, kept_);
  std::error_code error;
  const auto size = std::filesystem::file_size(path_, error);
  size_ = error ? 0 : size;
  out_.open(path_, std::ios::app);
}

bool RotatingFile::AppendLine(std::string_view text) {
  // With limit 100 and size 95, a text of 5 makes 101 and rotates, while one of 4 still fits. An
  // empty file takes even an overlong line.
  if (size_ + text.size() + 1 > limit_ && size_ > 0) {
    out_.close();
    RotateIfFull(path_, 0, kept_);
    size_ = 0;
    out_.open(path_, std::ios::app);
  }
  if (!out_) return false;
  out_ << text << '\n';
  out_.flush();
  size_ += text.size() + 1;
  return static_cast<bool>(out_);
}

void RotatingFile::RotateIfFull(const std::filesystem::path& path, std::uintmax_t limitBytes, int keptOld) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size <= limitBytes || keptOld < 1) return;
  std::filesystem::remove(Numbered(path, keptOld), error);
  // Works from the oldest down so that no copy is overwritten: with 3 kept, .2 becomes .3, then .1
  // becomes .2.
  for (int number = keptOld - 1; number >= 1; --number)
    std::filesystem::rename(Numbered(path, number), Numbered(path, number + 1), error);
  std::filesystem::rename(path, Numbered(path, 1), error);
}

}  // namespace platform
