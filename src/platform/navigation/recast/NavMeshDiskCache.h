#pragma once
// Built navigation meshes kept on disk between runs, one file per key (a hash of
// the walkable surface and the build settings). A file is used only when its
// header, length and checksum all hold; anything else counts as absent, so a
// damaged or foreign file costs a rebuild, never a broken mesh.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

class NavMeshDiskCache {
 public:
  // `folder` empty: keeps nothing.
  explicit NavMeshDiskCache(std::filesystem::path folder = {});

  // $XDG_CACHE_HOME/townspot, else ~/.cache/townspot; empty when neither is known.
  static std::filesystem::path DefaultFolder();

  bool enabled() const { return !folder_.empty(); }
  // The stored mesh data for `key`, or nothing (logging why when a file was there but unusable).
  std::optional<std::vector<unsigned char>> Load(std::uint64_t key) const;
  // Stores the data for `key`, replacing the file in one step; logs and carries on when it cannot.
  void Store(std::uint64_t key, const unsigned char* data, std::size_t size) const;

  std::filesystem::path FileFor(std::uint64_t key) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace platform
