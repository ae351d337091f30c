#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "containers/BucketTable.h"
#include "containers/DefaultComparer.h"
#include "containers/DictionaryView.h"
#include "containers/HashHelpers.h"
#include "containers/KeyValuePair.h"
#include "containers/Nullable.h"
#include "platform/base/ToText.h"

namespace Net::Share {

/// How a key is passed to a lookup: as the comparer's `KeyView` if it has one.
template <class TKey, class TComparer>
struct KeyParameter {
  using Type = const TKey&;
};

template <class TKey, class TComparer>
  requires requires { typename TComparer::KeyView; }
struct KeyParameter<TKey, TComparer> {
  using Type = typename TComparer::KeyView;
};

/// A hash map whose order never depends on a hash: entries take slots in the order of insertion, a freed slot is the
/// next to be taken, and walks go by slot. It takes no lock. Adding an entry may move the values.
template <class TKey, class TValue, class TComparer = DefaultComparer<TKey>>
class MyDictionary {
  using KeyArg = typename KeyParameter<TKey, TComparer>::Type;
  using Cursor = DictionaryCursor<MyDictionary, DictionaryPart::Pairs>;
  using ConstCursor = DictionaryCursor<const MyDictionary, DictionaryPart::Pairs>;

 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using Pair = KeyValuePair<TKey, TValue>;
  using Enumerator = Share::Enumerator<ConstCursor, Pair>;
  using KeyCollection = DictionaryView<const MyDictionary, DictionaryPart::Keys, TKey>;
  using ValueCollection = DictionaryView<const MyDictionary, DictionaryPart::Values, TValue>;

  /// Everything that is needed to rebuild a dictionary.
  struct SerializedForm {
    std::int32_t Version = 0;
    TComparer Comparer{};
    std::int32_t HashSize = 0;
    std::optional<std::vector<Pair>> KeyValuePairs;
  };

  MyDictionary() : MyDictionary(1) {}
  explicit MyDictionary(TComparer comparer) : MyDictionary(0, std::move(comparer)) {}

  /// With capacity 0 nothing is allocated until the first entry comes.
  explicit MyDictionary(int capacity, TComparer comparer = {}) : comparer_(std::move(comparer)) {
    if (capacity < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::capacity);
    if (capacity > 0) Resize(HashHelpers::GetPrime(capacity));
  }

  MyDictionary(std::initializer_list<Pair> pairs) : MyDictionary(static_cast<int>(pairs.size())) {
    for (const Pair& pair : pairs) Add(pair);
  }

  MyDictionary(const MyDictionary& source) : MyDictionary(source, source.comparer_) {}
  MyDictionary(const MyDictionary& source, TComparer comparer) : MyDictionary(source.Count(), std::move(comparer)) {
    for (const auto& [key, value] : source) Add(key, value);
  }

  MyDictionary(MyDictionary&& other) noexcept : comparer_(other.comparer_) { Swap(other); }
  MyDictionary& operator=(MyDictionary other) noexcept {
    Swap(other);
    return *this;
  }

  [[nodiscard]] const TComparer& Comparer() const { return comparer_; }
  [[nodiscard]] int Count() const { return static_cast<int>(entries_.size()) - freeCount_; }
  [[nodiscard]] int Capacity() const { return buckets_.Size(); }

  /// The key's slot, or −1.
  [[nodiscard]] int FindEntry(KeyArg key) const { return FindEntry(key, Hash(key)); }
  [[nodiscard]] bool ContainsKey(KeyArg key) const { return FindEntry(key) >= 0; }

  /// The key's value where it lies, or null.
  [[nodiscard]] const TValue* Find(KeyArg key) const { return ValueAt(FindEntry(key)); }
  [[nodiscard]] TValue* Find(KeyArg key) { return const_cast<TValue*>(std::as_const(*this).Find(key)); }

  /// Raises `KeyNotFoundError`; `SetItem` is what adds a key.
  [[nodiscard]] const TValue& Item(KeyArg key) const {
    const TValue* const value = Find(key);
    if (value == nullptr) ThrowHelper::ThrowKeyNotFoundException();
    return *value;
  }
  [[nodiscard]] TValue& Item(KeyArg key) { return const_cast<TValue&>(std::as_const(*this).Item(key)); }
  [[nodiscard]] const TValue& operator[](KeyArg key) const { return Item(key); }

  /// For an absent key: false, the default value and slot −1.
  bool TryGetValue(KeyArg key, TValue& value, int& index) const {
    index = FindEntry(key);
    value = index >= 0 ? *ValueAt(index) : TValue{};
    return index >= 0;
  }
  bool TryGetValue(KeyArg key, TValue& value) const {
    int index = 0;
    return TryGetValue(key, value, index);
  }

  [[nodiscard]] TValue GetValueOrDefault(KeyArg key) const {
    const TValue* const value = Find(key);
    return value != nullptr ? *value : TValue{};
  }

  [[nodiscard]] bool ContainsValue(const TValue& value) const {
    return std::any_of(begin(), end(), [&](const auto& pair) { return SameValue(pair.Value, value); });
  }

  [[nodiscard]] bool Contains(const Pair& pair) const {
    const TValue* const value = Find(pair.Key);
    return value != nullptr && SameValue(*value, pair.Value);
  }

  /// Raises when the key is present. Returns the value where it lies.
  TValue& Add(TKey key, TValue value) { return Insert(std::move(key), std::move(value), /*add=*/true); }
  TValue& Add(Pair pair) { return Add(std::move(pair.Key), std::move(pair.Value)); }
  /// Adds, or overwrites in the same slot.
  TValue& SetItem(TKey key, TValue value) { return Insert(std::move(key), std::move(value), /*add=*/false); }

  bool Remove(KeyArg key) {
    if (IsNull(key)) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::key);
    const int slot = FindEntry(key);
    if (slot >= 0) Free(slot);
    return slot >= 0;
  }

  /// Only when the value is equal too.
  template <std::same_as<Pair> TPair>
  bool Remove(const TPair& pair) {
    return Contains(pair) && Remove(pair.Key);
  }

  /// Keeps the capacity.
  void Clear() {
    if (entries_.empty()) return;
    buckets_.Clear();
    entries_.clear();
    freeList_ = kNone;
    freeCount_ = 0;
    ++version_;
  }

  [[nodiscard]] KeyCollection Keys() const { return KeyCollection(*this); }
  [[nodiscard]] ValueCollection Values() const { return ValueCollection(*this); }
  [[nodiscard]] Enumerator GetEnumerator() const { return Enumerator(ConstCursor::Start(*this)); }

  // The pairs where they lie. Changing a value through them does not count as a change of the dictionary.
  [[nodiscard]] auto begin() { return CursorIterator(Cursor::Start(*this)); }
  [[nodiscard]] auto end() { return CursorIterator<Cursor>(); }
  [[nodiscard]] auto begin() const { return CursorIterator(ConstCursor::Start(*this)); }
  [[nodiscard]] auto end() const { return CursorIterator<ConstCursor>(); }

  void CopyTo(std::span<Pair> array, int index) const { CopyItems(begin(), Count(), array, index); }

  [[nodiscard]] SerializedForm GetObjectData() const {
    return {static_cast<std::int32_t>(version_), comparer_, Capacity(), std::vector<Pair>(begin(), end())};
  }

  /// Replaces the content. A failure leaves the pairs before the one at fault.
  void OnDeserialization(const SerializedForm& form) {
    *this = MyDictionary(form.HashSize, form.Comparer);
    if (form.HashSize != 0) {
      if (!form.KeyValuePairs) ThrowHelper::ThrowSerializationException(ExceptionResource::Serialization_MissingKeys);
      for (const Pair& pair : *form.KeyValuePairs) {
        if (IsNull(pair.Key)) ThrowHelper::ThrowSerializationException(ExceptionResource::Serialization_NullKey);
        Add(pair);
      }
    }
    version_ = static_cast<std::uint32_t>(form.Version);
  }

  /// For owners that share the dictionary between threads; nothing here locks it.
  [[nodiscard]] std::recursive_mutex& SyncRoot() const { return syncRoot_; }
  [[nodiscard]] bool IsSynchronized() const { return false; }
  [[nodiscard]] bool IsReadOnly() const { return false; }
  [[nodiscard]] bool IsFixedSize() const { return false; }

 private:
  template <class, DictionaryPart>
  friend struct DictionaryCursor;

  static constexpr int kNone = BucketTable::kNone;

  struct StoredPair {
    StoredPair(TKey&& key, TValue&& value) : Key(std::move(key)), Value(std::move(value)) {}
    StoredPair(StoredPair&&) = default;  // NOLINT(performance-noexcept-move-constructor): it copies the key.
    operator Pair() const { return {Key, Value}; }

    const TKey Key;
    TValue Value;
  };

  struct Entry {
    std::int32_t hashCode = 0;
    /// The next slot of the bucket's chain, or of the free list.
    int next = kNone;
    /// Empty in a freed slot.
    std::optional<StoredPair> pair;
  };

  static bool SameValue(const TValue& a, const TValue& b) { return DefaultComparer<TValue>().Equals(a, b); }

  [[nodiscard]] std::int32_t Hash(KeyArg key) const {
    if (IsNull(key)) throw NullReferenceError();
    return comparer_.GetHashCode(key) & 0x7FFFFFFF;
  }

  [[nodiscard]] int FindEntry(KeyArg key, std::int32_t hashCode) const {
    int slot = Capacity() > 0 ? buckets_.Head(hashCode) : kNone;
    for (; slot != kNone; slot = entries_[slot].next) {
      const Entry& entry = entries_[slot];
      if (entry.hashCode == hashCode && comparer_.Equals(entry.pair->Key, key)) break;
    }
    return slot;
  }

  [[nodiscard]] const TValue* ValueAt(int slot) const { return slot >= 0 ? &entries_[slot].pair->Value : nullptr; }

  TValue& Insert(TKey&& key, TValue&& value, bool add) {
    const std::int32_t hashCode = Hash(key);
    int slot = FindEntry(key, hashCode);
    if (slot >= 0) {
      if (add) ThrowHelper::ThrowDuplicateKeyException(ToText(key));
      entries_[slot].pair->Value = std::move(value);
    } else {
      slot = TakeSlot();
      entries_[slot].pair.emplace(std::move(key), std::move(value));
      Link(slot, hashCode);
    }
    ++version_;
    return entries_[slot].pair->Value;
  }

  int TakeSlot() {
    if (freeCount_ > 0) {
      --freeCount_;
      return std::exchange(freeList_, entries_[freeList_].next);
    }
    if (Count() == Capacity()) Resize(HashHelpers::ExpandPrime(Count()));
    entries_.emplace_back();
    return Count() - 1;
  }

  void Link(int slot, std::int32_t hashCode) {
    entries_[slot].hashCode = hashCode;
    entries_[slot].next = std::exchange(buckets_.Head(hashCode), slot);
  }

  void Free(int slot) {
    Entry& entry = entries_[slot];
    int* link = &buckets_.Head(entry.hashCode);
    while (*link != slot) link = &entries_[*link].next;
    *link = std::exchange(entry.next, std::exchange(freeList_, slot));
    ++freeCount_;
    ++version_;
    // The value dies last, since it may use this dictionary as it does.
    [[maybe_unused]] const TValue removed = std::move(entry.pair->Value);
    entry.pair.reset();
  }

  /// Only while no slot is free. Every entry keeps its slot and its hash code.
  void Resize(int capacity) {
    BucketTable buckets(capacity);
    std::vector<Entry> entries;
    entries.reserve(capacity);
    for (Entry& entry : entries_) entries.push_back(std::move(entry));
    buckets_ = std::move(buckets);
    entries_ = std::move(entries);
    for (int slot = 0; slot < Count(); ++slot) Link(slot, entries_[slot].hashCode);
  }

  void Swap(MyDictionary& other) noexcept {
    std::swap(buckets_, other.buckets_);
    std::swap(entries_, other.entries_);
    std::swap(freeList_, other.freeList_);
    std::swap(freeCount_, other.freeCount_);
    std::swap(comparer_, other.comparer_);
    ++version_;
    ++other.version_;
  }

  BucketTable buckets_;
  /// Every slot used so far.
  std::vector<Entry> entries_;
  int freeList_ = kNone;
  int freeCount_ = 0;
  std::uint32_t version_ = 0;
  [[no_unique_address]] TComparer comparer_;
  mutable std::recursive_mutex syncRoot_;
};

}  // namespace Net::Share
