#pragma once
// The one gate between a path written in content and the file system: every
// reader resolves content paths here, so no file can name something outside the
// content folder, whether by "..", by an absolute path or through a symlink.
#include <filesystem>
#include <string_view>

namespace platform {

class ContentPath {
 public:
  // `written` taken relative to `folder` (a folder inside `root`, or `root` itself).
  // Throws ContentError ("... is not a path inside the content folder") for an
  // empty or absolute path, a backslash, or one that leaves `root` lexically or
  // once its symlinks are followed.
  static std::filesystem::path Resolve(const std::filesystem::path& root, const std::filesystem::path& folder,
                                       std::string_view written);
  // Throws ContentError naming `path` when it exists and is not a regular file:
  // reading a FIFO or a device would never end.
  static void RefuseSpecialFile(const std::filesystem::path& path);
};

}  // namespace platform
