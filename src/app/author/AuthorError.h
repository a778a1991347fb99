#pragma once
// A problem an author caused (unknown object, missing component, unusable data);
// townspot-author prints its message as one line and exits non-zero.
#include <stdexcept>

namespace app {

class AuthorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
