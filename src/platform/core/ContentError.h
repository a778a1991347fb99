#pragma once
#include <stdexcept>

namespace platform {

// A content file that cannot be used. The message names the file, the object and
// the field, as precisely as they are known.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
