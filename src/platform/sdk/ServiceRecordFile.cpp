/*
 * Appends timestamped lines to a text file, opening and closing it for each event so that no
 * descriptor is held between calls. Rotation is considered once, at construction, and not again
 * while appending.
 */
#include "platform/sdk/ServiceRecordFile.h"

#include "platform/core/RotatingFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/core/Log.h"

namespace platform {

std::string ServiceRecordFile::UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps the part below a second: 1738311302250 ms gives 250.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];  // room for any int the fields could hold
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

ServiceRecordFile::ServiceRecordFile(std::string path) : path_(std::move(path)) {
  if (!path_.empty()) RotatingFile::RotateIfFull(path_);
}

bool ServiceRecordFile::Append(std::string_view event) {
  // O_NOFOLLOW: a symlink planted at the record's place must not redirect the write.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  struct stat status {};
  // Checked on the open descriptor, so it is the very file written to. O_NONBLOCK keeps the open
  // itself from waiting on a FIFO.
  bool written = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (written) {
    const std::string line = UtcTimestamp() + ' ' + std::string(event) + '\n';
    // One write with O_APPEND puts the whole line at the end; a partial write counts as failure.
    written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  }
  if (fd >= 0) ::close(fd);
  if (written) return true;
  // An empty path gets here too, because open fails on it.
  if (!warned_) Log::Warning("cannot write the services record " + path_);
  warned_ = true;
  return false;
}

}  // namespace platform
