/*
 * Takes an exclusive flock on a file inside the folder and holds it through an open descriptor, so
 * the constructor either ends owning the lock or throws.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string lockFile = (folder / FileName).string();
  // Close-on-exec keeps a program started by the game from inheriting the descriptor, which would
  // hold the lock after the game has gone.
  descriptor_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    throw std::runtime_error("cannot lock the data folder " + folder.string() + ": it is not writable");
  if (descriptor_ < 0)
    throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " + std::strerror(errno));
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;
  const int reason = errno;
  // A throwing constructor never reaches the destructor, so the descriptor is closed here; errno
  // was saved first because close may change it.
  close(descriptor_);
  descriptor_ = -1;
  if (reason == EWOULDBLOCK)
    throw InUse("another townspot is already playing on the data folder " + folder.string() +
                "; close it first, or give this one its own --data-dir");
  throw std::runtime_error("cannot lock the data folder " + folder.string() + ": " + std::strerror(reason));
}

DataFolderLock::~DataFolderLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace platform
