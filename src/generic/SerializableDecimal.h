#pragma once
// A Decimal that survives serialization: the serializer stores it as its text
// form in `data` ({"data":"12.50"}), which keeps every digit and the scale.
// Reading never fails on bad text: empty, missing or unparsable text gives 0.
#include <string>

#include "generic/Decimal.h"
#include "platform/content/FieldCodec.h"

class SerializableDecimal {
 public:
  Generic::Decimal value;

  // Run by the serializer just before it writes the record: data := text of value.
  void OnBeforeSerialize();
  // Run by the serializer just after it has read the record: value := parsed data, or 0.
  void OnAfterDeserialize();

  static void DescribeFields(platform::FieldList<SerializableDecimal>& fields) {
    fields.Field("data", &SerializableDecimal::data);
  }

 private:
  friend struct platform::Codec<SerializableDecimal>;
  std::string data;
};

// The serializer's form of the record, with the two callbacks around the stored text.
template <>
struct platform::Codec<SerializableDecimal> {
  static void Read(SerializableDecimal& out, const Json& value, ReadContext& context) {
    if (!value.is_object()) context.Fail("expected an object, found " + value.dump());
    auto it = value.find("data");
    out.data = it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
    out.OnAfterDeserialize();
  }
  static Json Write(const SerializableDecimal& in, WriteContext&) {
    SerializableDecimal copy = in;
    copy.OnBeforeSerialize();
    return Json{{"data", copy.data}};
  }
  static void Copy(const SerializableDecimal& from, SerializableDecimal& to, const CloneMap&) { to = from; }
};
