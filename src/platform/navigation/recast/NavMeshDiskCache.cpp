/*
 * Keeps built mesh bytes on disk as a 40-byte header followed by the data, one file per key.
 * Writing fills a partial file and renames it into place; reading checks the header, the exact
 * length and the checksum in turn and gives up at the first mismatch. With an empty folder neither
 * direction touches the disk.
 */
#include "platform/navigation/recast/NavMeshDiskCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'T', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
constexpr std::uint64_t kLargestMesh = 256ull << 20;  // a length beyond this is damage, not a town

// Written and read as raw bytes in the machine's own byte order. The reserved field brings the
// 64-bit fields to offset 16, which leaves no padding: 8 + 4 + 4 + 3 * 8 = 40 bytes.
struct Header {
  char magic[8];
  std::uint32_t format;
  std::uint32_t reserved;
  std::uint64_t key;
  std::uint64_t size;
  std::uint64_t checksum;
};

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

NavMeshDiskCache::NavMeshDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path NavMeshDiskCache::DefaultFolder() {
  // An empty variable counts as unset, since joining it would give a folder relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "townspot";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "townspot";
  return {};
}

std::filesystem::path NavMeshDiskCache::FileFor(std::uint64_t key) const {
  char name[40];
  // Sixteen zero-padded hex digits: key 255 gives navmesh-00000000000000ff.bin, 28 characters,
  // which fit the buffer with the terminator.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return folder_ / name;
}

std::optional<std::vector<unsigned char>> NavMeshDiskCache::Load(std::uint64_t key) const {
  if (!enabled()) return std::nullopt;
  const std::filesystem::path path = FileFor(key);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  auto unusable = [&](const char* why) {
    Log::Warning("navigation: ignoring the cached mesh " + path.string() + " (" + why + "); building it anew");
    return std::nullopt;
  };
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return unusable("too short");
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFormat) return unusable("not ours");
  // The size is bounded before it is used to allocate, so a damaged length cannot ask for a huge
  // buffer.
  if (header.key != key || header.size == 0 || header.size > kLargestMesh) return unusable("wrong header");
  std::vector<unsigned char> data(static_cast<std::size_t>(header.size));
  // peek must hit the end of the file: surplus bytes after the data are as wrong as missing ones.
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())) ||
      in.peek() != std::ifstream::traits_type::eof())
    return unusable("wrong length");
  if (Checksum(data.data(), data.size()) != header.checksum) return unusable("checksum mismatch");
  return data;
}

void NavMeshDiskCache::Store(std::uint64_t key, const unsigned char* data, std::size_t size) const {
  if (!enabled()) return;
  std::error_code error;
  // A failure here is not looked at: the stream below then fails to write and reports it.
  std::filesystem::create_directories(folder_, error);
  const std::filesystem::path path = FileFor(key);
  const std::filesystem::path partial = path.string() + ".partial";
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.format = kFormat;
  header.key = key;
  header.size = size;
  header.checksum = Checksum(data, size);
  {
    // The inner scope closes the file before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) {
      Log::Warning("navigation: cannot keep the built mesh in " + folder_.string() + "; it is built again next start");
      std::filesystem::remove(partial, error);
      return;
    }
  }
  // A reader sees the old file or the whole new one, never half of it.
  std::filesystem::rename(partial, path, error);
  if (error) {
    Log::Warning("navigation: cannot keep the built mesh in " + folder_.string() + ": " + error.message());
    std::filesystem::remove(partial, error);
  }
}

}  // namespace platform
