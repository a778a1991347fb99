/*
 * Checks a written path twice, first as plain text and then as it stands on disk with links
 * followed, and returns the textual form only when both lie under the root. IsWithin compares part
 * by part, so /data/content2 does not count as inside /data/content.
 */
#include "platform/content/ContentPath.h"

#include <string>

#include "platform/core/ContentError.h"

namespace platform {
namespace {

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto part = path.begin();
  for (const auto& rootPart : root) {
    if (rootPart.empty()) continue;  // a trailing separator
    if (part == path.end() || *part != rootPart) return false;
    ++part;
  }
  return true;
}

}  // namespace

std::filesystem::path ContentPath::Resolve(const std::filesystem::path& root, const std::filesystem::path& folder,
                                           std::string_view written) {
  const auto refuse = [&]() -> std::filesystem::path {
    throw ContentError("'" + std::string(written.substr(0, 120)) + "' is not a path inside the content folder");
  };
  // A backslash separates folders on Windows but is an ordinary character elsewhere; refusing it
  // keeps one text from meaning two paths.
  if (written.empty() || written.find('\\') != std::string_view::npos || written.find('\0') != std::string_view::npos)
    return refuse();
  const std::filesystem::path relative(written);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return refuse();
  const std::filesystem::path base = std::filesystem::absolute(root).lexically_normal();
  std::filesystem::path lexical = (std::filesystem::absolute(folder) / relative).lexically_normal();
  if (!lexical.has_filename()) lexical = lexical.parent_path();  // "a/." names the folder a
  if (!IsWithin(lexical, base) || lexical == base) return refuse();
  std::error_code error;
  const auto realRoot = std::filesystem::weakly_canonical(base, error);
  if (error) return refuse();
  // weakly_canonical follows the part that exists and keeps the rest as written, so a path to a
  // missing file still resolves here.
  const auto real = std::filesystem::weakly_canonical(lexical, error);
  if (error || !IsWithin(real, realRoot)) return refuse();
  return lexical;
}

void ContentPath::RefuseSpecialFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A missing path returns quietly, as does one whose status cannot be read; whoever opens the
  // file has to report it.
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return;
  const char* what = std::filesystem::is_directory(status) ? "a folder" : "not a regular file (a FIFO or a device?)";
  throw ContentError(path.string() + ": " + what + ", not a content file");
}

}  // namespace platform
