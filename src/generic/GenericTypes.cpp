/*
 * Ties the generic value types to the platform's serializer and type registry: the field lists
 * name what is stored, the codec reads, writes and copies a SerializableDecimal, and
 * RegisterGenericTypes enters three types by name.
 */
#include "generic/GenericTypes.h"

#include "generic/IdleCurrency.h"
#include "generic/NewBehaviourScript.h"
#include "generic/SerializableDecimal.h"
#include "generic/YourScriptableObject.h"
#include "platform/content/FieldCodec.h"

void IdleCurrency::DescribeFields(platform::FieldList<IdleCurrency>& fields) {
  fields.Field("Value", &IdleCurrency::Value).Field("Exp", &IdleCurrency::Exp);
}

void SerializableDecimal::DescribeFields(platform::FieldList<SerializableDecimal>& fields) {
  fields.Field("data", &SerializableDecimal::data);
}

void platform::Codec<SerializableDecimal>::Read(SerializableDecimal& out, const Json& value, ReadContext& context) {
  if (!value.is_object()) context.Fail("expected an object, found " + value.dump());
  auto it = value.find("data");
  // A missing or non-string "data" becomes an empty string, and OnAfterDeserialize still runs on
  // it.
  out.data = it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
  out.OnAfterDeserialize();
}

platform::Json platform::Codec<SerializableDecimal>::Write(const SerializableDecimal& in, WriteContext&) {
  // OnBeforeSerialize runs on a copy because the source is const and must stay as it was.
  SerializableDecimal copy = in;
  copy.OnBeforeSerialize();
  return Json{{"data", copy.data}};
}

void platform::Codec<SerializableDecimal>::Copy(const SerializableDecimal& from, SerializableDecimal& to,
                                                const CloneMap&) {
  to = from;
}

void RegisterGenericTypes() {
  platform::RegisterType<NewBehaviourScript>("NewBehaviourScript");
  platform::RegisterType<SerializableDecimal>("SerializableDecimal");
  platform::RegisterType<YourScriptableObject>("YourScriptableObject");
}
