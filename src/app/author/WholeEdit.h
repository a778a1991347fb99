#pragma once
// Replaces one or more files with new texts so that the edit happens whole or not
// at all. Every new text is first written beside its file and flushed to disk;
// then a journal naming the replacements is put in place, the new files are
// renamed over the old ones, and the journal goes. A run killed among the renames
// leaves the journal behind, and FinishInterrupted completes the edit; a rename
// that fails puts back the files already replaced.
//
// A symlinked file keeps its link: the link's target is replaced. A file keeps its
// permission bits and owner. A file without its owner's write bit is refused.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

class WholeEdit {
 public:
  // The step that moves a new file into place; tests stand in for it to fail or stop there.
  using RenameStep = std::function<int(const char* from, const char* to)>;

  explicit WholeEdit(std::filesystem::path journal, RenameStep rename = {});

  void Replace(const std::filesystem::path& file, std::string text);
  // Throws AuthorError naming the file and the problem; then every file is as it was.
  void Commit();

  // Writes a new file that must not exist yet, flushed to disk before it appears under its name.
  static void Create(const std::filesystem::path& file, const std::string& text);

  // Completes an edit that a killed run left half done. Returns whether there was one.
  static bool FinishInterrupted(const std::filesystem::path& journal);

 private:
  struct Replacement {
    std::filesystem::path file;    // the real file (a symlink's target)
    std::filesystem::path fresh;   // the new text, beside it
    std::filesystem::path backup;  // a second link to the old text, until the edit is done
    std::string text;
  };

  void Stage(Replacement& replacement) const;
  void WriteJournal() const;
  void RenameAll();
  void Discard() const;

  std::filesystem::path journal_;
  RenameStep rename_;
  std::vector<Replacement> replacements_;
};

}  // namespace app
