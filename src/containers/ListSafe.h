#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "containers/CopyItems.h"
#include "containers/DefaultComparer.h"
#include "containers/Enumerator.h"
#include "containers/ListRuns.h"

namespace Net::Share {

/// A growable list whose every member runs under the list's own re-entrant lock, callbacks included, and hands out
/// copies. One thread may append while another takes runs out with `GetRemoveRange`. A walk fails when the list changes
/// under it: where other threads write, walk `ToArray()` or hold `SyncRoot()`.
template <class T>
class ListSafe {
  struct Cursor;

 public:
  using value_type = T;
  using Enumerator = Share::Enumerator<Cursor, T>;
  using Predicate = std::function<bool(const T&)>;
  /// Negative, zero or positive as the first item comes before, with or after the second.
  using Comparison = std::function<int(const T&, const T&)>;

  ListSafe() = default;
  explicit ListSafe(int capacity) {
    if (capacity < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::capacity);
    items_.reserve(capacity);
  }
  explicit ListSafe(std::vector<T> collection) : items_(std::move(collection)) { items_.shrink_to_fit(); }
  ListSafe(const ListSafe& other) : items_(other.ToArray()) {}
  ListSafe& operator=(const ListSafe&) = delete;

  [[nodiscard]] int Count() const {
    const Lock lock(mutex_);
    return Size();
  }

  [[nodiscard]] int Capacity() const {
    const Lock lock(mutex_);
    return static_cast<int>(items_.capacity());
  }

  void SetCapacity(int value) {
    const Lock lock(mutex_);
    if (value < Size()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::value);
    if (value == Capacity()) return;
    std::vector<T> moved;
    moved.reserve(value);
    std::move(items_.begin(), items_.end(), std::back_inserter(moved));
    items_.swap(moved);
  }

  /// Gives back the spare room, if that is more than a tenth.
  void TrimExcess() {
    const Lock lock(mutex_);
    if (Size() < std::int64_t{Capacity()} * 9 / 10) SetCapacity(Size());
  }

  [[nodiscard]] T Item(int index) const {
    const Lock lock(mutex_);
    ListRuns::CheckItem(index, Size());
    return items_[index];
  }
  /// Constant, so that assigning to the copy does not compile.
  [[nodiscard]] std::conditional_t<std::is_class_v<T>, const T, T> operator[](int index) const { return Item(index); }

  void SetItem(int index, T item) {
    const Lock lock(mutex_);
    ListRuns::CheckItem(index, Size());
    items_[index] = std::move(item);
    ++version_;
  }

  // Adding. A position beyond the end is ignored; a negative one raises.

  void Add(T item) {
    const Lock lock(mutex_);
    EnsureCapacity(Size() + 1);
    items_.push_back(std::move(item));
    ++version_;
  }

  void Insert(int index, T item) { InsertAll(index, {&item, 1}); }

  template <class Range>
  void InsertRange(int index, const Range& collection) {
    std::vector<T> items = Collect(collection);
    InsertAll(index, items);
  }

  template <class Range>
  void AddRange(const Range& collection) {
    std::vector<T> items = Collect(collection);
    const Lock lock(mutex_);
    InsertAll(Size(), items);
  }

  // Removing. A position or a run that is not wholly in the list is ignored.

  bool Remove(const T& item) {
    const Lock lock(mutex_);
    const int index = IndexOf(item);
    RemoveAt(index);
    return index >= 0;
  }

  void RemoveAt(int index) { RemoveRange(index, 1); }

  void RemoveRange(int index, int count) {
    const Lock lock(mutex_);
    if (index >= 0 && count > 0 && Size() - index >= count) Erase(index, count);
  }

  /// Returns how many were removed.
  int RemoveAll(const Predicate& match) {
    const Lock lock(mutex_);
    const std::vector<T> kept = FindAll(match ? std::not_fn(std::cref(match)) : Predicate());
    const int removed = Size() - static_cast<int>(kept.size());
    if (removed == 0) return 0;
    items_.assign(kept.begin(), kept.end());
    ++version_;
    return removed;
  }

  void Clear() {
    const Lock lock(mutex_);
    Erase(0, Size());
  }

  /// A copy of the run, cut at the end of the list. Nothing for a negative argument; raises for an `index` beyond the
  /// end.
  [[nodiscard]] std::optional<std::vector<T>> GetRange(int index, int count) const {
    if (index < 0 || count < 0) return std::nullopt;
    const Lock lock(mutex_);
    const int length = ListRuns::CutLength(index, count, Size());
    return std::vector<T>(At(index), At(index + length));
  }

  /// The same, taking the run out in the same step.
  std::optional<std::vector<T>> GetRemoveRange(int index, int count) {
    if (index < 0 || count < 0) return std::nullopt;
    const Lock lock(mutex_);
    const int length = ListRuns::CutLength(index, count, Size());
    std::vector<T> run(std::make_move_iterator(At(index)), std::make_move_iterator(At(index + length)));
    Erase(index, length);
    return run;
  }

  // Copying out.

  [[nodiscard]] std::vector<T> ToArray() const { return *GetRange(0, INT_MAX); }

  void CopyTo(std::span<T> array, int arrayIndex = 0) const {
    const Lock lock(mutex_);
    CopyTo(0, array, arrayIndex, Size());
  }

  void CopyTo(int index, std::span<T> array, int arrayIndex, int count) const {
    const Lock lock(mutex_);
    ListRuns::CheckCopy(index, count, Size());
    CopyItems(At(index), count, array, arrayIndex);
  }

  template <class TOutput>
  [[nodiscard]] ListSafe<TOutput> ConvertAll(const std::function<TOutput(const T&)>& converter) const {
    if (!converter) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::converter);
    const Lock lock(mutex_);
    std::vector<TOutput> converted;
    for (int index = 0; index < Size(); ++index) converted.push_back(converter(Item(index)));
    return ListSafe<TOutput>(std::move(converted));
  }

  [[nodiscard]] const ListSafe& AsReadOnly() const { return *this; }

  // Searching. A position is −1 when nothing is found. Without a count a search runs to the end of the list, or for
  // the "last" forms down to its start.

  [[nodiscard]] bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  [[nodiscard]] int IndexOf(const T& item, int index = 0, std::optional<int> count = {}) const {
    const Lock lock(mutex_);
    const int length = count.value_or(Size() - std::max(index, 0));
    ListRuns::CheckIndexOf(index, length, Size());
    return Search(index, length, +1, EqualTo(item));
  }

  [[nodiscard]] int LastIndexOf(const T& item) const { return FindLastIndex(EqualTo(item)); }

  [[nodiscard]] int LastIndexOf(const T& item, int index) const {
    const Lock lock(mutex_);
    if (index >= Size()) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    return LastIndexOf(item, index, index + 1);
  }

  [[nodiscard]] int LastIndexOf(const T& item, int index, int count) const {
    const Lock lock(mutex_);
    if (items_.empty()) return -1;
    ListRuns::CheckLastIndexOf(index, count, Size());
    return Search(index, count, -1, EqualTo(item));
  }

  [[nodiscard]] int FindIndex(const Predicate& match) const { return FindIndex(0, match); }
  [[nodiscard]] int FindIndex(int startIndex, const Predicate& match) const {
    const Lock lock(mutex_);
    return FindIndex(startIndex, Size() - std::max(startIndex, 0), match);
  }
  [[nodiscard]] int FindIndex(int startIndex, int count, const Predicate& match) const {
    const Lock lock(mutex_);
    ListRuns::CheckFindIndex(startIndex, count, Size());
    RequireCallback(match);
    return Search(startIndex, count, +1, match);
  }

  [[nodiscard]] int FindLastIndex(const Predicate& match) const {
    const Lock lock(mutex_);
    return FindLastIndex(Size() - 1, match);
  }
  [[nodiscard]] int FindLastIndex(int startIndex, const Predicate& match) const {
    return FindLastIndex(startIndex, std::min(startIndex, INT_MAX - 1) + 1, match);
  }
  [[nodiscard]] int FindLastIndex(int startIndex, int count, const Predicate& match) const {
    RequireCallback(match);
    const Lock lock(mutex_);
    ListRuns::CheckFindLastIndex(startIndex, count, Size());
    return Search(startIndex, count, -1, match);
  }

  // These two give the default value when nothing matches.
  [[nodiscard]] T Find(const Predicate& match) const {
    const Lock lock(mutex_);
    return ItemOrDefault(FindIndex(match));
  }
  [[nodiscard]] T FindLast(const Predicate& match) const {
    const Lock lock(mutex_);
    return ItemOrDefault(FindLastIndex(match));
  }

  [[nodiscard]] std::vector<T> FindAll(const Predicate& match) const {
    RequireCallback(match);
    const Lock lock(mutex_);
    std::vector<T> found;
    for (int index = 0; index < Size(); ++index) {
      if (T item = Item(index); match(item)) found.push_back(std::move(item));
    }
    return found;
  }

  [[nodiscard]] bool Exists(const Predicate& match) const { return FindIndex(match) >= 0; }

  [[nodiscard]] bool TrueForAll(const Predicate& match) const {
    RequireCallback(match);
    return !Exists(std::not_fn(std::cref(match)));
  }

  /// In a sorted run: the item's position, or else the complement (`~`) of the position where it belongs.
  [[nodiscard]] int BinarySearch(int index, int count, const T& item, const Comparison& comparer = Ascending) const {
    const Lock lock(mutex_);
    ListRuns::CheckRun(index, count, Size());
    const auto found = std::lower_bound(At(index), At(index + count), item, Before(comparer));
    const auto position = static_cast<int>(found - At(0));
    return position < index + count && comparer(*found, item) == 0 ? position : ~position;
  }
  [[nodiscard]] int BinarySearch(const T& item, const Comparison& comparer = Ascending) const {
    const Lock lock(mutex_);
    return BinarySearch(0, Size(), item, comparer);
  }

  // Ordering. Sorts are stable, so that every machine gets the same order.

  void Reverse() {
    const Lock lock(mutex_);
    Reverse(0, Size());
  }
  void Reverse(int index, int count) {
    const Lock lock(mutex_);
    ListRuns::CheckRun(index, count, Size());
    std::reverse(At(index), At(index + count));
    ++version_;
  }

  void Sort() {
    const Lock lock(mutex_);
    Sort(0, Size());
  }
  void Sort(int index, int count, const Comparison& comparer = Ascending) {
    const Lock lock(mutex_);
    SortRun(index, count, comparer);
    ++version_;
  }
  /// The one change that a walk under way does not notice.
  void Sort(const Comparison& comparison) {
    const Lock lock(mutex_);
    SortRun(0, Size(), comparison);
  }

  // Walking.

  void ForEach(const std::function<void(const T&)>& action) const {
    RequireCallback(action);
    const Lock lock(mutex_);
    for (const T& item : *this) action(item);
  }

  [[nodiscard]] Enumerator GetEnumerator() const { return Enumerator(Start()); }
  [[nodiscard]] CursorIterator<Cursor> begin() const { return CursorIterator(Start()); }
  [[nodiscard]] CursorIterator<Cursor> end() const { return {}; }

  /// The list's lock: hold it to make several calls one step.
  [[nodiscard]] std::recursive_mutex& SyncRoot() const { return mutex_; }
  /// Every member locks already, so the list is its own synchronised form.
  [[nodiscard]] static ListSafe& Synchronized(ListSafe& list) { return list; }
  [[nodiscard]] bool IsSynchronized() const { return false; }
  [[nodiscard]] bool IsReadOnly() const { return false; }
  [[nodiscard]] bool IsFixedSize() const { return false; }

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;

  struct Cursor {
    const ListSafe* list = nullptr;
    WalkPosition position;

    [[nodiscard]] std::uint32_t Version() const { return list->Start().position.version; }

    std::optional<T> Next() {
      const Lock lock(list->mutex_);
      position.CheckVersion(list->version_);
      if (position.index >= list->Size()) return std::nullopt;
      return list->items_[position.index++];
    }
  };

  static void RequireCallback(const auto& callback) {
    if (!callback) ThrowHelper::ThrowArgumentNullException(ExceptionArgument::match);
  }

  static int Ascending(const T& a, const T& b) { return (b < a) - (a < b); }
  static auto Before(const Comparison& comparer) {
    return [&comparer](const T& a, const T& b) { return comparer(a, b) < 0; };
  }
  static Predicate EqualTo(const T& item) {
    return [&item](const T& other) { return DefaultComparer<T>().Equals(other, item); };
  }

  // A source is read before the lock is taken, so that two lists can be added to each other without a deadlock.
  static std::vector<T> Collect(const ListSafe& list) { return list.ToArray(); }
  static std::vector<T> Collect(const auto& collection) {
    std::vector<T> items;
    for (const auto& item : collection) items.push_back(item);
    return items;
  }

  [[nodiscard]] Cursor Start() const {
    const Lock lock(mutex_);
    return {this, {version_}};
  }

  void InsertAll(int index, std::span<T> items) {
    const Lock lock(mutex_);
    if (index > Size()) return;
    if (!items.empty()) {
      if (index < 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
      EnsureCapacity(Size() + static_cast<int>(items.size()));
      items_.insert(At(index), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    ++version_;
  }

  // The rest need the lock held.

  [[nodiscard]] int Size() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] auto At(int index) { return items_.begin() + index; }
  [[nodiscard]] auto At(int index) const { return items_.begin() + index; }
  [[nodiscard]] T ItemOrDefault(int index) const { return index >= 0 ? Item(index) : T{}; }

  void EnsureCapacity(int min) {
    const auto capacity = static_cast<int>(items_.capacity());
    if (capacity < min) items_.reserve(ListRuns::GrownCapacity(capacity, min));
  }

  void Erase(int index, int count) {
    items_.erase(At(index), At(index + count));
    ++version_;
  }

  /// `match` gets a checked copy, since it may change the list.
  [[nodiscard]] int Search(int index, int count, int step, const Predicate& match) const {
    for (; count > 0; --count, index += step) {
      if (match(Item(index))) return index;
    }
    return -1;
  }

  /// Sorts a copy, so that a comparison that fails loses no item.
  void SortRun(int index, int count, const Comparison& comparer) {
    ListRuns::CheckRun(index, count, Size());
    RequireCallback(comparer);
    std::vector<T> run(At(index), At(index + count));
    std::stable_sort(run.begin(), run.end(), Before(comparer));
    ListRuns::CheckRun(index, count, Size());
    std::move(run.begin(), run.end(), At(index));
  }

  mutable std::recursive_mutex mutex_;
  std::vector<T> items_;
  std::uint32_t version_ = 0;
};

}  // namespace Net::Share
