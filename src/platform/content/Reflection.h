#pragma once
// Authored fields: every component, record and data asset describes its authored
// fields once, in a static DescribeFields(FieldList<Self>&) that its header only
// declares; the definition sits in its folder's <Folder>Types.cpp, beside the
// registration, so that JSON and the field codecs stay out of headers. One generic loader
// reads them from content files, the authoring tool writes them back, and
// Instantiate copies them into clones.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/ContentError.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Object;
class GameObject;
class Component;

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
  // Content files name enumeration values so that a person can read them; stored
  // records keep their numbers, which older readers expect.
  virtual bool WritesEnumNames() const { return true; }
};

}  // namespace platform
