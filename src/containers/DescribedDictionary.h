#pragma once

#include <span>

#include "containers/MyDictionary.h"
#include "platform/reflect/Boxed.h"

// `MyDictionary` for code that learns its key and value types at run time.

template <Reflect::Boxable Key, Reflect::Boxable Value>
struct Reflect::Family<Net::Share::MyDictionary<Key, Value>> {
  static const Type& Define() {
    return MapFamily<Net::Share::MyDictionary<Key, Value>, Key, Value>::Define("Net.Share.MyDictionary`2[");
  }
};

namespace Net::Share {

/// A dictionary, which it must not outlive, reached through boxes. Nothing is converted: a key of another type is
/// never found, and storing a key or value of another type raises. A null key always raises.
template <Reflect::Boxable TKey, Reflect::Boxable TValue>
class UntypedDictionary {
 public:
  using Entry = KeyValuePair<Boxed, Boxed>;

  explicit UntypedDictionary(MyDictionary<TKey, TValue>& dictionary) : dictionary_(dictionary) {}

  [[nodiscard]] static bool IsCompatibleKey(const Boxed& key) {
    if (!key) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::key);
    return Holds<TKey>(key);
  }

  [[nodiscard]] bool Contains(const Boxed& key) const {
    return IsCompatibleKey(key) && dictionary_.ContainsKey(key.As<TKey>());
  }

  /// Null for an absent key.
  [[nodiscard]] Boxed Item(const Boxed& key) const {
    return Contains(key) ? Boxed(dictionary_.Item(key.As<TKey>())) : Boxed();
  }

  void SetItem(const Boxed& key, const Boxed& value) const {
    CheckPair(key, value);
    dictionary_.SetItem(key.As<TKey>(), value.As<TValue>());
  }

  void Add(const Boxed& key, const Boxed& value) const {
    CheckPair(key, value);
    dictionary_.Add(key.As<TKey>(), value.As<TValue>());
  }

  void Remove(const Boxed& key) const {
    if (IsCompatibleKey(key)) dictionary_.Remove(key.As<TKey>());
  }

  void CopyTo(std::span<Entry> array, int index) const {
    std::vector<Entry> entries;
    for (const auto& [key, value] : dictionary_) entries.push_back({Boxed(key), Boxed(value)});
    CopyItems(entries.begin(), dictionary_.Count(), array, index);
  }

  void CopyKeysTo(std::span<Boxed> array, int index) const {
    CopyItems(dictionary_.Keys().begin(), dictionary_.Count(), array, index);
  }

  void CopyValuesTo(std::span<Boxed> array, int index) const {
    CopyItems(dictionary_.Values().begin(), dictionary_.Count(), array, index);
  }

 private:
  template <class Storage>
  static bool Holds(const Boxed& box) {
    return box.Is<typename Reflect::Holding<Storage>::Value>();
  }

  static void CheckPair(const Boxed& key, const Boxed& value) {
    const bool keyFits = IsCompatibleKey(key);
    ThrowHelper::IfNullAndNullsAreIllegalThenThrow<TValue>(value, ExceptionArgument::value);
    if (!keyFits) ThrowHelper::ThrowWrongKeyTypeArgumentException();
    if (value && !Holds<TValue>(value)) ThrowHelper::ThrowWrongValueTypeArgumentException();
  }

  MyDictionary<TKey, TValue>& dictionary_;
};

}  // namespace Net::Share
