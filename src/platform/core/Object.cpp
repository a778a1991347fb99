#include "platform/core/Object.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& table = Table();
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  table.slots[index].object = this;
  handle_ = Handle{index, table.slots[index].generation};
  ++table.live;
}

Object::~Object() {
  ObjectTable& table = Table();
  Slot& slot = table.slots[handle_.index];
  slot.object = nullptr;
  ++slot.generation;
  table.freeSlots.push_back(handle_.index);
  --table.live;
}

Object* Object::Resolve(Handle handle) {
  if (handle.index == 0) return nullptr;
  ObjectTable& table = Table();
  if (handle.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace platform
