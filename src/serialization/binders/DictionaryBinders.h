#pragma once

#include "platform/base/ItemLimit.h"
#include "platform/reflect/Dictionary.h"
#include "serialization/binders/Binder.h"

namespace Net::Binding {

/// The count, then each key and its value, in the forms of `Segment`. A key that comes twice fails the read.
template <class Key, class Value>
class DictionaryBinder : public Binder<Dictionary<Key, Value>> {
 public:
  void Write(const Dictionary<Key, Value>& value, Share::Segment& stream) const final {
    stream.WriteValue(static_cast<std::int32_t>(value.Count()));
    for (const auto& [key, item] : value) {
      stream.WriteValue(key);
      if constexpr (Share::BaseValue<Value>) {
        stream.WriteValue(item);
      } else {
        stream.WriteList(item);
      }
    }
  }

  Dictionary<Key, Value> Read(Share::Segment& stream) const final {
    Dictionary<Key, Value> value;
    for (int count = stream.ReadCount(); count > 0; --count) {
      ItemLimit::Count(1);
      const Key key = stream.ReadValue<Key>();
      if constexpr (Share::BaseValue<Value>) {
        value.Add(key, stream.ReadValue<Value>());
      } else {
        value.Add(key, stream.ReadList<typename Value::value_type>());
      }
    }
    return value;
  }

 protected:
  ~DictionaryBinder() = default;
};

}  // namespace Net::Binding

// The generator writes no dictionary binders; it refers to them by names like these.
namespace Binding {

struct Dictionary_Int32_Boolean__Bind final : Net::Binding::DictionaryBinder<std::int32_t, bool> {};
struct Dictionary_String_List1__Bind final : Net::Binding::DictionaryBinder<std::string, List<std::int32_t>> {};

}  // namespace Binding
