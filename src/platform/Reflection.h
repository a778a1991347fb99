#pragma once
// Authored fields: every component, record and data asset describes its authored
// fields once, in a static DescribeFields(FieldList<Self>&). One generic loader
// reads them from content files, the authoring tool writes them back, and
// Instantiate copies them into clones.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class Object;
class GameObject;
class Component;

using Json = nlohmann::ordered_json;

// A content file that cannot be used. The message names the file, the object and
// the field, as precisely as they are known.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves the reference texts of a file while it is read:
//   "#id"  an object of the same file (or of the same template)
//   "@id"  an asset: a template, a data asset, a sprite or a sound clip
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual GameObject* FindObject(std::string_view id) = 0;
  virtual Object* LoadAsset(std::string_view id, std::type_index kind) = 0;
  // "file: object 'name' (#id): field 'f'" for the value being read.
  virtual std::string Where() const = 0;
  [[noreturn]] void Fail(const std::string& problem) const { throw ContentError(Where() + ": " + problem); }
};

// Produces reference texts while objects are written back to a file.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // "#id" for an object of the file being written, "@id" for an asset; null when neither.
  virtual Json ReferenceTo(const Object* object) = 0;
};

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

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& value, ReadContext& context)> read;
  std::function<Json(const void* self, WriteContext& context)> write;
  std::function<void(const void* from, void* to, const CloneMap& map)> copy;
};

template <class Self>
class FieldList;

// A kind of thing with described fields: a component, a record or a data asset.
struct TypeInfo {
  std::string fullName;  // namespace-qualified, as written in C++: "Generic::ShowWaypointPositions"
  std::string name;      // without the namespace; the name used in content files
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Object>()> create;  // components and data assets
  // The described object inside an Object of this kind (the pointer the fields use).
  std::function<void*(Object*)> selfOf;

  const FieldInfo* FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
      if (field.name == fieldName) return &field;
    return nullptr;
  }
};

class TypeRegistry {
 public:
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
