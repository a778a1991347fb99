#pragma once
// The local record of SDK calls: one line per call, appended to a text file in
// the data directory, "2025-01-31T08:15:02.250Z social initialise".
// This is the only thing the local SDK replacements do with a call.
#include <string>
#include <string_view>

namespace platform {

class ServiceRecordFile {
 public:
  // A record that has grown past a megabyte is set aside (FILE.1) first.
  explicit ServiceRecordFile(std::string path);

  const std::string& path() const { return path_; }
  // Appends "<UTC time> <event>". False when the file cannot be written; the
  // first such failure writes one warning line naming the file.
  bool Append(std::string_view event);

  // The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string UtcTimestamp();

 private:
  std::string path_;
  bool warned_ = false;
};

}  // namespace platform
