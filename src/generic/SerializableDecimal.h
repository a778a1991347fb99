#pragma once
// A Decimal that survives serialization: the serializer stores it as its text
// form in `data` ({"data":"12.50"}), which keeps every digit and the scale.
// Reading never fails on bad text: empty, missing or unparsable text gives 0.
#include <string>

#include "generic/Decimal.h"
#include "platform/core/TypeRegistry.h"

class SerializableDecimal {
 public:
  Generic::Decimal value;

  // Run by the serializer just before it writes the record: data := text of value.
  void OnBeforeSerialize();
  // Run by the serializer just after it has read the record: value := parsed data, or 0.
  void OnAfterDeserialize();

  static void DescribeFields(platform::FieldList<SerializableDecimal>& fields);

 private:
  friend struct platform::Codec<SerializableDecimal>;
  std::string data;
};

// The serializer's form of the record, with the two callbacks around the stored
// text (defined beside the generic folder's field lists).
template <>
struct platform::Codec<SerializableDecimal> {
  static void Read(SerializableDecimal& out, const Json& value, ReadContext& context);
  static Json Write(const SerializableDecimal& in, WriteContext& context);
  static void Copy(const SerializableDecimal& from, SerializableDecimal& to, const CloneMap& map);
};
