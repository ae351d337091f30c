#pragma once

#include <optional>
#include <vector>

#include "serialization/binders/NetConvertFast2.h"

// The binders of the types that `Segment` has forms for, and of `DBNull`, which it refuses to write.
namespace Net::Share {

template <class T>
struct NetConvertFast2::BaseBind final : ISerialize<T> {
  void Write(const T& value, Segment& stream) const override { stream.WriteValue(value); }
  void WriteValue(const Boxed& value, Segment& stream) const override { stream.WriteValue(value); }
  T Read(Segment& stream) const override { return ReadValue(stream).template As<T>(); }
  Boxed ReadValue(Segment& stream) const override { return stream.ReadValue(this->ServedType()); }
};

template <class T>
struct NetConvertFast2::BaseArrayBind final : ISerialize<std::optional<std::vector<T>>> {
  void Write(const std::optional<std::vector<T>>& value, Segment& stream) const override {
    value ? stream.WriteArray(*value) : stream.WriteArray(Boxed());
  }
  void WriteValue(const Boxed& value, Segment& stream) const override { stream.WriteArray(value); }
  std::optional<std::vector<T>> Read(Segment& stream) const override { return stream.ReadArray<T>(); }
};

template <class T>
struct NetConvertFast2::BaseListBind final : ISerialize<List<T>> {
  void Write(const List<T>& value, Segment& stream) const override { stream.WriteList(value); }
  void WriteValue(const Boxed& value, Segment& stream) const override { stream.WriteList(value); }
  List<T> Read(Segment& stream) const override { return stream.ReadList<T>(); }
};

}  // namespace Net::Share
