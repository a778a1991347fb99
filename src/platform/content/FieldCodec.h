/*
 * Turns a member pointer into type-erased functions that read, write and copy that member. A
 * type's DescribeFields fills a FieldList; each entry forwards to Codec<F>, which picks its branch
 * at compile time and calls itself again for list elements, optional values and nested records.
 * RegisterType stores the finished list in the TypeRegistry for lookup by type, while nested
 * records get theirs from CachedFieldsOf. Bad values leave through ReadContext::Fail, which
 * throws, so the code after a check can take the value as good.
 */
#pragma once
// How each kind of authored value is read from a file, written back and copied
// into a clone. Supported: bool, integers (range-checked against their type),
// enumerations (by name or number; written by name),
// floats, text, vectors, rotations (Euler degrees in files), colours, lists,
// references (Ref<T>), optional values (null when absent) and records that
// describe their own fields.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"
#include "platform/content/Reflection.h"

namespace platform {

template <class Self>
class FieldList;

// The call is tried with FieldList<T> itself, so a class that merely inherits a DescribeFields
// taking its base's list does not count as describing its fields.
template <class T>
concept DescribesFields = requires(FieldList<T>& list) { T::DescribeFields(list); };

template <class T>
std::vector<FieldInfo> DescribedFieldsOf() {
  FieldList<T> list;
  T::DescribeFields(list);
  return list.Take();
}

// The list is built on the first call and shared afterwards, so reading a long list of records
// does not rebuild the functions for each element.
template <class T>
const std::vector<FieldInfo>& CachedFieldsOf() {
  static const std::vector<FieldInfo> fields = DescribedFieldsOf<T>();
  return fields;
}

// Collects fields in the order they are described. Codec reads a nested record in this order,
// whatever the order of the keys in the file.
template <class Self>
class FieldList {
 public:
  // Owner is deduced apart from Self because a pointer to an inherited member has the base class
  // in its type: &Derived::x is an F Base::* when Base declares x.
  template <class F, class Owner>
    requires std::is_base_of_v<Owner, Self>
  FieldList& Field(const char* name, F Owner::*member) {
    FieldInfo info;
    info.name = name;
    // Casting back from void* is only valid if the pointer was a Self* when it became void*.
    // TypeInfo::selfOf provides such a pointer for registered objects, and Codec passes the
    // address of the record itself.
    info.read = [member](void* self, const Json& value, ReadContext& context) {
      Codec<F>::Read(static_cast<Self*>(self)->*member, value, context);
    };
    info.write = [member](const void* self, WriteContext& context) {
      return Codec<F>::Write(static_cast<const Self*>(self)->*member, context);
    };
    info.copy = [member](const void* from, void* to, const CloneMap& map) {
      Codec<F>::Copy(static_cast<const Self*>(from)->*member, static_cast<Self*>(to)->*member, map);
    };
    fields_.push_back(std::move(info));
    return *this;
  }
  // A number that sizes an allocation or a loop: a value outside [lowest, highest]
  // is a content error, so a typing slip cannot ask for gigabytes.
  template <class F, class Owner>
    requires std::is_base_of_v<Owner, Self> && std::is_arithmetic_v<F>
  FieldList& Field(const char* name, F Owner::*member, std::type_identity_t<F> lowest,
                   std::type_identity_t<F> highest) {
    Field(name, member);
    // Wraps the reader that the plain overload has just appended, so the type's own checks run
    // before the bounds are compared. With bounds 1 and 64, a written 100 is first stored in the
    // member and then refused with "must be from 1 to 64, found 100"; the member is not put back.
    auto read = std::move(fields_.back().read);
    fields_.back().read = [read, member, lowest, highest](void* self, const Json& value, ReadContext& context) {
      read(self, value, context);
      const F got = static_cast<Self*>(self)->*member;
      if (got < lowest || got > highest)
        context.Fail("must be from " + std::to_string(lowest) + " to " + std::to_string(highest) + ", found " +
                     std::to_string(got));
    };
    return *this;
  }
  // Empties the list, so call it once, after the last Field.
  std::vector<FieldInfo> Take() { return std::move(fields_); }

 private:
  std::vector<FieldInfo> fields_;
};

namespace codec_detail {
// These traits let Codec recognise lists, optional values and references by their template,
// whatever type they hold.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// The start of a value's text, for messages: a bad value may be megabytes long.
std::string Excerpt(const Json& value);
std::string EnumChoices(const EnumInfo& info);

// A number that fits T; a float must also be finite (1e300 is no position).
template <class T>
T ReadArithmetic(const Json& value, ReadContext& context) {
  // The JSON library keeps a parsed non-negative integer as unsigned and a negative one as signed,
  // so each form gets its own range test. For an 8-bit unsigned field, 300 fails against 255 in
  // the unsigned test and -1 fails in the signed one. A number written as 5.0 is a float to the
  // library and is refused.
  if constexpr (std::is_integral_v<T>) {
    if (!value.is_number_integer()) context.Fail("expected a whole number, found " + Excerpt(value));
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : std::in_range<T>(value.get<std::int64_t>());
    if (!fits)
      context.Fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::lowest()) + " to " +
                   std::to_string(std::numeric_limits<T>::max()) + ", found " + Excerpt(value));
    return value.get<T>();
  } else {
    if (!value.is_number()) context.Fail("expected a number, found " + Excerpt(value));
    const double number = value.get<double>();
    // The size is compared as a double, before the cast, because converting a double outside the
    // range of T is undefined. For a float, 1e39 is refused here.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
      context.Fail("expected a finite number, found " + Excerpt(value));
    return static_cast<T>(number);
  }
}

inline float ReadNumber(const Json& value, ReadContext& context) { return ReadArithmetic<float>(value, context); }

// An enumeration from its name or its number; either must be one of its values.
template <class E>
E ReadEnum(const Json& value, ReadContext& context) {
  // The enumeration must have gone through RegisterEnum before a file that uses it is read, even
  // if the file gives numbers.
  const EnumInfo* info = TypeRegistry::FindEnum(typeid(E));
  if (!info) context.Fail("this enumeration has no registered values");
  std::int64_t number = 0;
  if (value.is_string()) {
    const std::int64_t* found = info->ValueOf(value.get_ref<const std::string&>());
    if (!found) context.Fail("expected one of " + EnumChoices(*info) + ", found " + Excerpt(value));
    number = *found;
  } else if (value.is_number_integer() &&
             (!value.is_number_unsigned() || std::in_range<std::int64_t>(value.get<std::uint64_t>()))) {
    // Only numbers that fit a signed 64-bit integer get here; a larger unsigned one would wrap to
    // a negative value, so it falls to the last branch. NameOf then serves as the membership test.
    number = value.get<std::int64_t>();
    if (!info->NameOf(number)) context.Fail("expected one of " + EnumChoices(*info) + ", found " + Excerpt(value));
  } else {
    context.Fail("expected one of " + EnumChoices(*info) + ", found " + Excerpt(value));
  }
  return static_cast<E>(number);
}

template <int N>
std::array<float, N> ReadFloats(const Json& value, ReadContext& context) {
  if (!value.is_array() || value.size() != N)
    context.Fail("expected a list of " + std::to_string(N) + " numbers, found " + codec_detail::Excerpt(value));
  std::array<float, N> out{};
  for (int i = 0; i < N; ++i) out[i] = ReadNumber(value[i], context);
  return out;
}

Color ReadColor(const Json& value, ReadContext& context);
// "Box, Cylinder, ..." (shortened for long lists), for messages.
std::string EnumChoices(const EnumInfo& info);
// Fails on a key of `value` that names none of `fields`.
void RefuseUnknownKeys(const Json& value, const std::vector<FieldInfo>& fields, ReadContext& context);
Json WriteColor(const Color& color);
Object* ResolveReference(const Json& value, ReadContext& context, std::type_index kind, bool wantsComponent);
}  // namespace codec_detail

// The one place that decides how a type is authored. A new kind of value needs a branch in Read
// and Write, and one in Copy too if plain assignment is not enough, as with anything that may hold
// a reference.
template <class T>
struct Codec {
  static void Read(T& out, const Json& value, ReadContext& context) {
    // bool also counts as an integral type, so it has to be matched before the integers. It takes
    // 0 and 1 besides true and false, and refuses 2.
    if constexpr (std::is_same_v<T, bool>) {
      if (value.is_boolean()) out = value.get<bool>();
      else if (value.is_number_integer() && (value == 0 || value == 1)) out = value.get<int>() == 1;
      else context.Fail("expected true or false, found " + codec_detail::Excerpt(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      if constexpr (std::is_enum_v<T>) out = codec_detail::ReadEnum<T>(value, context);
      else out = codec_detail::ReadArithmetic<T>(value, context);
    } else if constexpr (std::is_floating_point_v<T>) {
      out = codec_detail::ReadArithmetic<T>(value, context);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!value.is_string()) context.Fail("expected a text, found " + codec_detail::Excerpt(value));
      out = value.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
      auto f = codec_detail::ReadFloats<2>(value, context);
      out = Vector2(f[0], f[1]);
    } else if constexpr (std::is_same_v<T, Vector3>) {
      auto f = codec_detail::ReadFloats<3>(value, context);
      out = Vector3(f[0], f[1], f[2]);
    } else if constexpr (std::is_same_v<T, Vector4>) {
      auto f = codec_detail::ReadFloats<4>(value, context);
      out = Vector4(f[0], f[1], f[2], f[3]);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      auto f = codec_detail::ReadFloats<3>(value, context);
      out = EulerDegrees(Vector3(f[0], f[1], f[2]));
    } else if constexpr (std::is_same_v<T, Color>) {
      out = codec_detail::ReadColor(value, context);
    } else if constexpr (codec_detail::IsVector<T>::value) {
      if (!value.is_array()) context.Fail("expected a list, found " + codec_detail::Excerpt(value));
      // Clearing first makes each element start from its default. Without it, records already in
      // the list would keep old values for the keys the file leaves out.
      out.clear();
      out.resize(value.size());
      for (std::size_t i = 0; i < value.size(); ++i) Codec<typename T::value_type>::Read(out[i], value[i], context);
    } else if constexpr (codec_detail::IsOptional<T>::value) {
      if (value.is_null()) {
        out.reset();
      } else {
        // A value already present is read over rather than replaced, so a record inside it keeps
        // the fields that the file does not name.
        if (!out) out.emplace();
        Codec<typename T::value_type>::Read(*out, value, context);
      }
    } else if constexpr (codec_detail::IsRef<T>::value) {
      using Target = std::remove_pointer_t<decltype(std::declval<T>().get())>;
      constexpr bool wantsComponent = std::is_base_of_v<Component, Target>;
      // A file can only name the object, never one of its components, so the component is looked
      // up by type below. The static_cast there relies on ResolveReference asking for a GameObject
      // whenever wantsComponent is set.
      Object* object = codec_detail::ResolveReference(value, context, typeid(Target), wantsComponent);
      if (!object) {
        out = nullptr;
      } else if constexpr (wantsComponent) {
        auto* component = static_cast<GameObject*>(object)->GetComponent<Target>();
        // Reading the value as text is fine here: a non-null object only ever comes from a text
        // value.
        if (!component) context.Fail("object " + value.get<std::string>() + " has no " + TypeNameOf<Target>());
        out = component;
      } else {
        auto* typed = dynamic_cast<Target*>(object);
        if (!typed) context.Fail(value.get<std::string>() + " is not a " + TypeNameOf<Target>());
        out = typed;
      }
    } else if constexpr (DescribesFields<T>) {
      if (!value.is_object()) context.Fail("expected an object, found " + codec_detail::Excerpt(value));
      codec_detail::RefuseUnknownKeys(value, CachedFieldsOf<T>(), context);
      // A key missing from the file leaves its member as it was, which is how defaults set in code
      // survive. Given {"speed": 3}, only speed is assigned.
      for (const FieldInfo& field : CachedFieldsOf<T>()) {
        auto it = value.find(field.name);
        if (it != value.end()) field.read(&out, *it, context);
      }
    } else {
      // The condition depends on T, so it fails only when Codec is used with a type that no branch
      // above handles, and not whenever this header is included.
      static_assert(sizeof(T) == 0, "this field type cannot be authored");
    }
  }

  static Json Write(const T& in, WriteContext& context) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return Json(in);
    } else if constexpr (std::is_enum_v<T>) {
      const auto number = static_cast<std::int64_t>(in);
      // Without a registered name for the value, or when the context wants numbers, the number is
      // written instead.
      const EnumInfo* info = context.WritesEnumNames() ? TypeRegistry::FindEnum(typeid(T)) : nullptr;
      const std::string* name = info ? info->NameOf(number) : nullptr;
      return name ? Json(*name) : Json(number);
    } else if constexpr (std::is_same_v<T, Vector2>) {
      return Json::array({in.x, in.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
      return Json::array({in.x, in.y, in.z});
    } else if constexpr (std::is_same_v<T, Vector4>) {
      return Json::array({in.x, in.y, in.z, in.w});
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      Vector3 e = ToEulerDegrees(in);
      return Json::array({e.x, e.y, e.z});
    } else if constexpr (std::is_same_v<T, Color>) {
      return codec_detail::WriteColor(in);
    } else if constexpr (codec_detail::IsVector<T>::value) {
      Json list = Json::array();
      for (const auto& element : in) list.push_back(Codec<typename T::value_type>::Write(element, context));
      return list;
    } else if constexpr (codec_detail::IsOptional<T>::value) {
      // Null marks the absent value, and Read turns it back into an empty optional.
      return in ? Codec<typename T::value_type>::Write(*in, context) : Json(nullptr);
    } else if constexpr (codec_detail::IsRef<T>::value) {
      return context.ReferenceTo(in.get());
    } else if constexpr (DescribesFields<T>) {
      Json object = Json::object();
      // Every described field is written, including those that still hold their default.
      for (const FieldInfo& field : CachedFieldsOf<T>()) object[field.name] = field.write(&in, context);
      return object;
    }
  }

  // Walks lists, optional values and records down to the references inside them, because a plain
  // assignment would leave a clone's references pointing at the objects of the source.
  static void Copy(const T& from, T& to, const CloneMap& map) {
    if constexpr (codec_detail::IsVector<T>::value) {
      to.clear();
      to.resize(from.size());
      for (std::size_t i = 0; i < from.size(); ++i) Codec<typename T::value_type>::Copy(from[i], to[i], map);
    } else if constexpr (codec_detail::IsOptional<T>::value) {
      if (!from) {
        to.reset();
      } else {
        to.emplace();
        Codec<typename T::value_type>::Copy(*from, *to, map);
      }
    } else if constexpr (codec_detail::IsRef<T>::value) {
      using Target = std::remove_pointer_t<decltype(std::declval<T>().get())>;
      // The cast is unchecked, so the map has to give back an object of the same type as the one
      // it was handed.
      to = static_cast<Target*>(map.Map(from.get()));
    } else if constexpr (DescribesFields<T>) {
      // The assignment carries over members that DescribeFields does not mention. The loop then
      // copies the described ones again, so that references among them go through the map.
      to = from;
      for (const FieldInfo& field : CachedFieldsOf<T>()) field.copy(&from, &to, map);
    } else {
      to = from;
    }
  }

 private:
  template <class U>
  static std::string TypeNameOf() {
    const TypeInfo* info = TypeRegistry::Of<U>();
    return info ? info->name : std::string("value of the expected kind");
  }
};

// Registers the values of an authored enumeration with the names files may use.
template <class E>
  requires std::is_enum_v<E>
void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
  // The order given here is the order in which EnumChoices lists the names in messages.
  EnumInfo info;
  for (const auto& [name, value] : values) info.values.emplace_back(name, static_cast<std::int64_t>(value));
  TypeRegistry::RegisterEnum(typeid(E), std::move(info));
}

// Registers T under its C++ name ("platform::Camera"; files use the part after
// the namespace). Registering a type again does nothing, so every list of types
// may be called more than once.
template <class T>
void RegisterType(const char* fullName) {
  if (TypeRegistry::Of<T>()) return;
  TypeInfo info;
  info.fullName = fullName;
  info.name = SimpleTypeName(fullName);
  info.type = typeid(T);
  if constexpr (DescribesFields<T>) info.fields = DescribedFieldsOf<T>();
  // A member pointer's type names the class that declares the function. If neither T nor a class
  // between it and Component declares Update, &T::Update is still a void (Component::*)() and the
  // flag stays false.
  if constexpr (std::is_base_of_v<Component, T>)
    info.hasOwnUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  // An abstract type, or one without a default constructor, is registered without `create`, and
  // SceneFile refuses to build it as a component.
  if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<Object>(new T()); };
    // The cast to T* has to come before the one to void*: with several base classes the Object
    // part may lie at another address than the T that the field functions expect.
    info.selfOf = [](Object* object) -> void* { return static_cast<void*>(dynamic_cast<T*>(object)); };
  }
  TypeRegistry::Register(std::move(info));
}

}  // namespace platform
