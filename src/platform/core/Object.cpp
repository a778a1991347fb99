/*
 * Gives each Object a table slot on construction and takes it back on destruction, reusing the
 * most recently freed slot first. The table publishes its slot vector through Object::slots_,
 * which the inline Resolve reads.
 */
#include "platform/core/Object.h"

#include <vector>

namespace platform {

struct ObjectTable {
  std::vector<Object::Slot> slots{Object::Slot{}};  // slot 0 stays empty: the null handle
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  ObjectTable() { Object::slots_ = &slots; }
  ~ObjectTable() { Object::slots_ = nullptr; }
};

namespace {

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
  // An object with handle {5, 1} leaves slot 5 at generation 2, so the next object there gets {5,
  // 2} and the old handle resolves to nullptr.
  ++slot.generation;
  table.freeSlots.push_back(handle_.index);
  --table.live;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace platform
