#include "platform/sdk/ServiceRecordFile.h"

#include "platform/core/RotatingFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/core/Log.h"

namespace platform {

std::string ServiceRecordFile::UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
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
  std::ofstream file(path_, std::ios::app);
  if (file) file << UtcTimestamp() << ' ' << event << '\n' << std::flush;
  if (file) return true;
  if (!warned_) Log::Warning("cannot write the services record " + path_);
  warned_ = true;
  return false;
}

}  // namespace platform
