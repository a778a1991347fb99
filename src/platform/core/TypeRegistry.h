#pragma once
// The registry of described kinds: every component, record and data asset that
// content files can name, with its authored fields. Reading and writing the
// fields needs platform/content; the registry itself needs only their signatures.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/CloneMap.h"

namespace platform {

class Object;
class ReadContext;
class WriteContext;

using Json = nlohmann::ordered_json;

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& value, ReadContext& context)> read;
  std::function<Json(const void* self, WriteContext& context)> write;
  std::function<void(const void* from, void* to, const CloneMap& map)> copy;
};

template <class Self>
class FieldList;
// How one kind of authored value is read, written and copied (platform/content/FieldCodec.h).
template <class T>
struct Codec;

// A kind of thing with described fields: a component, a record or a data asset.
struct TypeInfo {
  std::string fullName;  // namespace-qualified, as written in C++: "Generic::ShowWaypointPositions"
  std::string name;      // without the namespace; the name used in content files
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Object>()> create;  // components and data assets
  // The described object inside an Object of this kind (the pointer the fields use).
  std::function<void*(Object*)> selfOf;
  // A component kind that overrides Update (itself or through a base): false
  // lets the frame skip its components. Decided from the C++ type at registration.
  bool hasOwnUpdate = false;

  const FieldInfo* FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
      if (field.name == fieldName) return &field;
    return nullptr;
  }
};

// The values of an authored enumeration, with the names files may use for them.
struct EnumInfo {
  std::vector<std::pair<std::string, std::int64_t>> values;

  const std::string* NameOf(std::int64_t value) const {
    for (const auto& [name, number] : values)
      if (number == value) return &name;
    return nullptr;
  }
  const std::int64_t* ValueOf(std::string_view name) const {
    for (const auto& [known, number] : values)
      if (known == name) return &number;
    return nullptr;
  }
};

class TypeRegistry {
 public:
  // Registering the values of an enumeration again does nothing.
  static void RegisterEnum(std::type_index type, EnumInfo info);
  static const EnumInfo* FindEnum(std::type_index type);
  // A type registered before is left as it is; a second type under a taken name
  // is a programming error and aborts.
  static void Register(TypeInfo info);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Of() {
    return Find(std::type_index(typeid(T)));
  }
  static const TypeInfo* OfObject(const Object& object);
};

std::string SimpleTypeName(std::string_view fullName);

}  // namespace platform
