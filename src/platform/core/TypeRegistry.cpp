/*
 * Keeps one process-wide table of described types and enumerations. Register appends a type to a
 * vector and files its index under both its short name and its C++ type, so either Find reaches
 * the same entry. Lookups give nullptr for whatever has not been registered yet.
 */
#include "platform/core/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/Object.h"


namespace platform {
namespace {

struct Registry {
  std::vector<TypeInfo> types;  // stable indices; looked up by name and by C++ type
  // The maps hold indices because push_back may move the entries; for the same reason, a pointer
  // from Find holds only until the next new type is registered.
  std::unordered_map<std::string, std::size_t> byName;
  std::unordered_map<std::type_index, std::size_t> byType;
  std::unordered_map<std::type_index, EnumInfo> enums;
};

// Built on the first call, so registration works even during static initialization.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void TypeRegistry::Register(TypeInfo info) {
  Registry& registry = TheRegistry();
  // Tested before the name, as a repeat of the same type would otherwise look like a name clash
  // and abort.
  if (registry.byType.count(info.type)) return;  // the lists of types may run more than once
  if (registry.byName.count(info.name)) {
    std::fprintf(stderr, "fatal: %s takes the name of a type registered before\n", info.fullName.c_str());
    std::abort();
  }
  for (const FieldInfo& field : info.fields) {
    if (field.name == "type" || field.name == "enabled") {  // these keys belong to the component entry
      std::fprintf(stderr, "fatal: %s describes a field named '%s', a reserved key\n", info.fullName.c_str(),
                   field.name.c_str());
      std::abort();
    }
  }
  // The size before push_back is the index the new entry will get.
  registry.byName[info.name] = registry.types.size();
  registry.byType[info.type] = registry.types.size();
  registry.types.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& registry = TheRegistry();
  auto it = registry.byName.find(std::string(name));
  return it == registry.byName.end() ? nullptr : &registry.types[it->second];
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  Registry& registry = TheRegistry();
  auto it = registry.byType.find(type);
  return it == registry.byType.end() ? nullptr : &registry.types[it->second];
}

void TypeRegistry::RegisterEnum(std::type_index type, EnumInfo info) {
  TheRegistry().enums.emplace(type, std::move(info));
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
  Registry& registry = TheRegistry();
  auto it = registry.enums.find(type);
  return it == registry.enums.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::OfObject(const Object& object) { return Find(std::type_index(typeid(object))); }

std::string SimpleTypeName(std::string_view fullName) {
  // Cuts after the last "::", so "a::b::C" gives "C".
  auto colon = fullName.rfind("::");
  return std::string(colon == std::string_view::npos ? fullName : fullName.substr(colon + 2));
}

}  // namespace platform
