#pragma once
// Keeps a data folder to one running game: an advisory lock on a lock file in the
// folder, held for the object's lifetime. The system drops it when the process ends,
// however it ends, so a crashed game never leaves the folder locked.
#include <filesystem>
#include <stdexcept>

namespace platform {

class DataFolderLock {
 public:
  // Another process holds the folder's lock.
  class InUse : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Creates the folder when it is missing. Throws InUse when another process holds
  // the lock, std::runtime_error when the lock file cannot be made.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* FileName = "townspot.lock";

 private:
  int descriptor_ = -1;
};

}  // namespace platform
