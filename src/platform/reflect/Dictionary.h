#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"

/// A map that is walked in insertion order, so that it reaches the wire, and drives a match, alike on every machine.
/// Adding or removing an entry moves the others.
template <class Key, class Value>
class Dictionary {
 public:
  using Entry = std::pair<Key, Value>;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
  }

  /// Raises `ArgumentError` when the key is there already.
  Value& Add(const Key& key, Value value) {
    if (!positions_.try_emplace(key, entries_.size()).second) throw ArgumentError("The key is there already.", "key");
    return entries_.emplace_back(key, std::move(value)).second;
  }

  /// Takes time in proportion to the number of entries.
  bool Remove(const Key& key) {
    const auto removed = positions_.extract(key);
    if (!removed) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed.mapped()));
    for (auto& [other, position] : positions_) position -= position > removed.mapped() ? 1 : 0;
    return true;
  }

  void Clear() {
    entries_.clear();
    positions_.clear();
  }

  [[nodiscard]] const Value* Find(const Key& key) const {
    const auto found = positions_.find(key);
    return found == positions_.end() ? nullptr : &entries_[found->second].second;
  }
  [[nodiscard]] Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

  /// Raises `KeyNotFoundError` when the key is absent.
  [[nodiscard]] const Value& At(const Key& key) const {
    const Value* value = Find(key);
    if (value == nullptr) throw KeyNotFoundError();
    return *value;
  }
  [[nodiscard]] Value& At(const Key& key) { return const_cast<Value&>(std::as_const(*this).At(key)); }

  /// Adds a default value when the key is absent.
  Value& operator[](const Key& key) {
    Value* value = Find(key);
    return value != nullptr ? *value : Add(key, Value());
  }

  [[nodiscard]] bool ContainsKey(const Key& key) const { return positions_.contains(key); }
  [[nodiscard]] std::size_t Count() const { return entries_.size(); }

  /// Values may be changed on the way, keys may not.
  [[nodiscard]] auto begin() { return entries_.begin(); }
  [[nodiscard]] auto end() { return entries_.end(); }
  [[nodiscard]] auto begin() const { return entries_.begin(); }
  [[nodiscard]] auto end() const { return entries_.end(); }

  bool operator==(const Dictionary& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
  std::map<Key, std::size_t> positions_;  // A tree, because a peer may choose the keys.
};
