#pragma once
#include <map>

namespace platform {

class Object;

// Maps objects of an original to their counterparts in its clone; objects outside
// the original map to themselves, so references out of the clone stay as they were.
class CloneMap {
 public:
  void Add(const Object* original, Object* clone) { map_[original] = clone; }
  Object* Map(Object* object) const {
    auto it = map_.find(object);
    return it == map_.end() ? object : it->second;
  }

 private:
  std::map<const Object*, Object*> map_;
};

}  // namespace platform
