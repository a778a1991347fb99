/*
 * Carries out a multi-file replacement in stages that share one list of replacements. Replace only
 * queues; Commit resolves and checks the files, then runs Stage for each, WriteJournal and
 * RenameAll in that order. Discard clears the side files and the journal after success and failure
 * alike. FinishInterrupted works from the journal alone, in a later run, and Create uses the same
 * durable write for a single new file.
 */
#include "app/author/WholeEdit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "app/author/AuthorError.h"

namespace app {
namespace {

// Reads errno, so it must be called before another system call can overwrite it.
std::string SystemError() { return std::strerror(errno); }

// Writes `text` to a new file and flushes it to disk. Returns false with errno set.
bool WriteDurably(const std::filesystem::path& path, const std::string& text, const struct stat& like) {
  // O_EXCL refuses a name that already exists. The file stays private to its owner until fchmod
  // sets the final bits.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t written = 0; ok && written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // An interrupted write is retried from the same place. A short write only advances the count,
    // so the loop goes on with the rest.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  // The owner matters only where we may change it (running as root); the bits always.
  if (ok && ::geteuid() == 0 && (like.st_uid != 0 || like.st_gid != 0)) ok = ::fchown(fd, like.st_uid, like.st_gid) == 0;
  // The mode is set after the owner because changing the owner can clear the set-user-ID and
  // set-group-ID bits. fchmod is not subject to the umask, so the bits come out exactly as given.
  ok = ok && ::fchmod(fd, like.st_mode & 07777) == 0 && ::fsync(fd) == 0;
  // close may change errno, and callers report the reason of the first failure.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  // On failure a partly written file can remain; the callers remove it.
  return ok;
}

// Makes the renames in a folder durable.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Keeps the side file in the same folder, so that rename and link stay within one file system.
// With process id 4321, "main.json" and ".new" give "main.json.new4321".
std::filesystem::path Beside(const std::filesystem::path& file, const std::string& ending) {
  std::filesystem::path path = file;
  path += ending + std::to_string(::getpid());
  return path;
}

mode_t CurrentUmask() {
  // The umask can only be read by setting it, so it is put back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

WholeEdit::WholeEdit(std::filesystem::path journal, RenameStep rename)
    : journal_(std::move(journal)), rename_(rename ? std::move(rename) : RenameStep(::rename)) {}

void WholeEdit::Replace(const std::filesystem::path& file, std::string text) {
  // Queuing one file twice makes Commit fail, since both entries need the same new file name.
  replacements_.push_back({file, {}, {}, std::move(text)});
}

void WholeEdit::Commit() {
  // Every file is looked at before any is written, so a refusal changes nothing.
  for (Replacement& replacement : replacements_) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(replacement.file, error);
    if (error) throw AuthorError(replacement.file.string() + ": cannot be edited: " + error.message());
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      throw AuthorError(replacement.file.string() + ": cannot be edited: not a regular file");
    // Renaming needs write permission on the folder, not on the file, so without this check a
    // read-only file would be replaced.
    if (!(info.st_mode & S_IWUSR))
      throw AuthorError(replacement.file.string() + ": the file is read-only; make it writable (chmod u+w) to edit it");
    replacement.file = real;
    replacement.fresh = Beside(real, ".new");
    replacement.backup = Beside(real, ".old");
  }
  try {
    for (Replacement& replacement : replacements_) Stage(replacement);
    WriteJournal();
  } catch (...) {
    // Some files may not be staged yet; removing a path that does not exist fails without harm.
    Discard();
    throw;
  }
  RenameAll();
}

void WholeEdit::Stage(Replacement& replacement) const {
  struct stat info {};
  if (::stat(replacement.file.c_str(), &info) != 0 || !WriteDurably(replacement.fresh, replacement.text, info))
    throw AuthorError(replacement.file.string() + ": cannot write the new file " + replacement.fresh.string() + ": " +
                      SystemError() + "; no file was changed");
  // A hard link keeps the old contents reachable without copying them, while the file keeps its
  // own name until the rename.
  if (::link(replacement.file.c_str(), replacement.backup.c_str()) != 0)
    throw AuthorError(replacement.file.string() + ": cannot keep the old file as " + replacement.backup.string() + ": " +
                      SystemError() + "; no file was changed");
}

void WholeEdit::WriteJournal() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const Replacement& replacement : replacements_)
    entries.push_back({{"file", replacement.file.string()}, {"new", replacement.fresh.string()},
                       {"old", replacement.backup.string()}});
  // The journal is itself renamed into place, so a later run finds either no journal or a whole
  // one.
  const std::filesystem::path staged = Beside(journal_, ".new");
  struct stat like {};
  // The owner and group stay 0, so WriteDurably does not change the owner even when running as
  // root.
  like.st_mode = 0644;
  if (!WriteDurably(staged, nlohmann::json({{"replace", entries}}).dump(1) + "\n", like) ||
      ::rename(staged.c_str(), journal_.c_str()) != 0) {
    const std::string problem = SystemError();
    std::remove(staged.c_str());
    throw AuthorError(journal_.string() + ": cannot write the edit's journal: " + problem + "; no file was changed");
  }
  // The journal's name must be on disk before the first file is renamed, or a crash could leave a
  // half-done edit with no record.
  SyncFolder(journal_.parent_path());
}

void WholeEdit::RenameAll() {
  for (std::size_t i = 0; i < replacements_.size(); ++i) {
    const Replacement& replacement = replacements_[i];
    if (rename_(replacement.fresh.c_str(), replacement.file.c_str()) == 0) continue;
    const std::string problem = SystemError();
    // If the third file fails, i is 2 and files 0 and 1 get their backups renamed over them. This
    // calls the system rename directly, not the replaceable step.
    for (std::size_t done = 0; done < i; ++done)
      ::rename(replacements_[done].backup.c_str(), replacements_[done].file.c_str());
    Discard();
    throw AuthorError(replacement.file.string() + ": cannot replace the file: " + problem +
                      (i == 0 ? "; no file was changed" : "; the files already replaced were put back"));
  }
  // The renames are made durable before Discard removes the journal that could repeat them.
  for (const Replacement& replacement : replacements_) SyncFolder(replacement.file.parent_path());
  Discard();
}

void WholeEdit::Discard() const {
  for (const Replacement& replacement : replacements_) {
    std::remove(replacement.fresh.c_str());
    std::remove(replacement.backup.c_str());
  }
  // The journal goes after the side files it names.
  std::remove(journal_.c_str());
  SyncFolder(journal_.parent_path());
}

void WholeEdit::Create(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  // The error is not checked here: without the folder, the write below fails and reports the
  // reason.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path fresh = Beside(file, ".new");
  struct stat like {};
  // WriteDurably sets the bits past the umask, so the umask is applied here: 0666 with umask 022
  // gives 0644.
  like.st_mode = 0666 & ~CurrentUmask();
  // link() does not replace an existing file, so a file made meanwhile is kept.
  const bool written = WriteDurably(fresh, text, like) && ::link(fresh.c_str(), file.c_str()) == 0;
  // Taken before remove, which can change errno.
  const std::string problem = SystemError();
  std::remove(fresh.c_str());
  if (!written) throw AuthorError(file.string() + ": cannot write the file: " + problem);
  SyncFolder(file.parent_path());
}

bool WholeEdit::FinishInterrupted(const std::filesystem::path& journal) {
  std::ifstream in(journal);
  if (!in) return false;
  nlohmann::json entries;
  try {
    // A journal without "replace" throws as well, and is reported like one that does not parse.
    entries = nlohmann::json::parse(in).at("replace");
  } catch (const nlohmann::json::exception&) {
    throw AuthorError(journal.string() + ": an interrupted edit left a journal that cannot be read; remove it by hand");
  }
  // The journal is written only once every new file is on disk, so the edit can always go forward.
  for (const auto& entry : entries) {
    const std::string fresh = entry.value("new", ""), file = entry.value("file", ""), old = entry.value("old", "");
    // A missing new file means its rename was already done. If a run was killed after the first of
    // three renames, entry 0 is skipped and the other two are renamed.
    if (!fresh.empty() && std::filesystem::exists(fresh) && ::rename(fresh.c_str(), file.c_str()) != 0)
      throw AuthorError(file + ": cannot finish the interrupted edit: " + SystemError());
    if (!old.empty()) std::remove(old.c_str());
    SyncFolder(std::filesystem::path(file).parent_path());
  }
  // Removed last, so a run killed in this loop can be completed by calling this again.
  std::remove(journal.c_str());
  SyncFolder(journal.parent_path());
  return true;
}

}  // namespace app
