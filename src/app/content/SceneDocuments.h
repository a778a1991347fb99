#pragma once
// Parsed scene files kept between loads. Each level reload rebuilds the same
// file, and reading and parsing it (a megabyte of JSON) is most of a reload's
// work. A file whose size or modification time changed since it was read is
// read again, so a scene edited while the game runs still shows on the next load.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>

#include "platform/content/Reflection.h"

namespace app {

class SceneDocuments {
 public:
  SceneDocuments();
  ~SceneDocuments();

  // The scene document of `path`; throws platform::ContentError for a file that
  // cannot be read, is not JSON or is not a scene file.
  const platform::Json& Read(const std::filesystem::path& path);
  // Starts reading `path` on a second thread, for a Read soon after: the first
  // scene's file is parsed while the window opens. Its errors come from that Read.
  void Prefetch(const std::filesystem::path& path);

 private:
  struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    std::unique_ptr<platform::Json> document;
  };
  // Reads the file with the size and time it had just before.
  static Entry ReadEntry(const std::filesystem::path& path);

  std::map<std::filesystem::path, Entry> entries_;
  std::map<std::filesystem::path, std::future<Entry>> prefetched_;
};

}  // namespace app
