#pragma once
// The editor commands of townspot-author, run on the content files.
#include <filesystem>
#include <string>

namespace app {

class AuthorTool {
 public:
  explicit AuthorTool(std::filesystem::path contentFolder) : folder_(std::move(contentFolder)) {}

  // Loads every scene and every asset file of the folder; prints one line per
  // problem. Returns the number of problems.
  int Check() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace app
