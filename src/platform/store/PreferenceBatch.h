#pragma once
// Several writes to the preference store that must land together: a store commits
// a batch whole or not at all (PlayerPrefsService::WriteBatch). Writes apply in the
// order they were added, so a later write to the same key wins.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class PreferenceBatch {
 public:
  using Value = std::variant<int, std::string>;
  struct Write {
    std::string key;
    Value value;
  };

  PreferenceBatch& SetInt(std::string_view key, int value) {
    writes_.push_back({std::string(key), Value(value)});
    return *this;
  }
  PreferenceBatch& SetString(std::string_view key, std::string_view value) {
    writes_.push_back({std::string(key), Value(std::string(value))});
    return *this;
  }

  const std::vector<Write>& writes() const { return writes_; }
  bool empty() const { return writes_.empty(); }

 private:
  std::vector<Write> writes_;
};

}  // namespace platform
