#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/Errors.h"

namespace Net::Server {

/// A table of shared objects that any thread may read and change. It is walked through the snapshot `Values`.
template <class Key, class Value>
class SharedMap {
 public:
  using Pointer = std::shared_ptr<Value>;

  [[nodiscard]] int Count() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(entries_.size());
  }

  /// Null when the key is absent.
  [[nodiscard]] Pointer Find(const Key& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    return found != entries_.end() ? found->second : nullptr;
  }

  [[nodiscard]] std::vector<Pointer> Values() const {
    std::vector<Pointer> values;
    const std::lock_guard lock(mutex_);
    values.reserve(entries_.size());
    for (const auto& [key, value] : entries_) values.push_back(value);
    return values;
  }

  /// False when the key is taken or `value` is null.
  bool TryAdd(const Key& key, const Pointer& value) {
    const std::lock_guard lock(mutex_);
    return value && entries_.try_emplace(key, value).second;
  }

  /// Adds or replaces an entry, and returns what it held before.
  Pointer Exchange(const Key& key, Pointer value) {
    const std::lock_guard lock(mutex_);
    entries_[key].swap(value);
    return value;
  }

  /// Returns what was removed, or null. With `only`, an entry that holds another object stays.
  Pointer TryRemove(const Key& key, const Value* only = nullptr) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end() || (only != nullptr && found->second.get() != only)) return nullptr;
    return std::move(entries_.extract(found).mapped());
  }

  void Clear() {
    std::unordered_map<Key, Pointer> old;  // Destroyed outside the lock.
    const std::lock_guard lock(mutex_);
    entries_.swap(old);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<Key, Pointer> entries_;
};

/// The same objects under the class that all of them are known to have.
template <class Derived, class Base>
[[nodiscard]] std::vector<std::shared_ptr<Derived>> Downcast(std::vector<std::shared_ptr<Base>> objects) {
  std::vector<std::shared_ptr<Derived>> typed;
  typed.reserve(objects.size());
  for (auto& object : objects) typed.push_back(std::static_pointer_cast<Derived>(std::move(object)));
  return typed;
}

/// A view of a `SharedMap` in which every object is a `Value`.
template <class Key, class Value, class Stored>
class TypedMap {
 public:
  using Pointer = std::shared_ptr<Value>;

  explicit TypedMap(SharedMap<Key, Stored>& map) : map_(map) {}

  [[nodiscard]] int Count() const { return map_.Count(); }
  [[nodiscard]] bool ContainsKey(const Key& key) const { return map_.Find(key) != nullptr; }
  [[nodiscard]] Pointer Find(const Key& key) const { return std::static_pointer_cast<Value>(map_.Find(key)); }
  [[nodiscard]] std::vector<Pointer> Values() const { return Downcast<Value>(map_.Values()); }

  /// Throws `KeyNotFoundError`.
  [[nodiscard]] Pointer operator[](const Key& key) const {
    if (Pointer value = Find(key)) return value;
    throw KeyNotFoundError();
  }

  bool TryAdd(const Key& key, const Pointer& value) { return map_.TryAdd(key, value); }
  Pointer TryRemove(const Key& key) { return std::static_pointer_cast<Value>(map_.TryRemove(key)); }

 private:
  SharedMap<Key, Stored>& map_;
};

}  // namespace Net::Server
