#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "containers/ThrowHelper.h"

// The walks of the dictionary and the locked list. Both are small values that fail at their next step once the
// container has changed, and both must not outlive it.

namespace Net::Share {

/// How far a walk has come, and the container's version when it began.
struct WalkPosition {
  std::uint32_t version = 0;
  /// The next slot to look at.
  int index = 0;

  void CheckVersion(std::uint32_t current) const {
    if (version != current) {
      ThrowHelper::ThrowInvalidOperationException(ExceptionResource::InvalidOperation_EnumFailedVersion);
    }
  }
};

/// A cursor has a `position`, a `Version()`, and a `Next()` that gives a pointer to or an optional of the next item.
/// This one keeps a copy of that item, so it stays readable whatever happens to the container.
template <class Cursor, class T>
class Enumerator {
 public:
  explicit Enumerator(Cursor cursor) : cursor_(cursor) {}

  bool MoveNext() {
    const auto item = cursor_.Next();
    positioned_ = static_cast<bool>(item);
    current_ = positioned_ ? T(*item) : T{};
    return positioned_;
  }

  /// The default value before the first step and after the last.
  [[nodiscard]] const T& Current() const { return current_; }

  /// Raises before the first step and after the last.
  [[nodiscard]] const T& Entry() const {
    if (!positioned_) ThrowHelper::ThrowInvalidOperationException(ExceptionResource::InvalidOperation_EnumOpCantHappen);
    return current_;
  }
  [[nodiscard]] const auto& Key() const { return Entry().Key; }
  [[nodiscard]] const auto& Value() const { return Entry().Value; }

  void Reset() {
    cursor_.position.CheckVersion(cursor_.Version());
    cursor_.position.index = 0;
    positioned_ = false;
    current_ = T{};
  }

  void Dispose() {}

 private:
  Cursor cursor_;
  bool positioned_ = false;
  T current_{};
};

/// The same walk for a range-based `for`, handing on whatever the cursor gives.
template <class Cursor>
class CursorIterator {
  using Item = decltype(std::declval<Cursor>().Next());

 public:
  using iterator_category = std::input_iterator_tag;
  using difference_type = std::ptrdiff_t;
  using reference = decltype(*std::declval<const Item&>());
  using value_type = std::remove_cvref_t<reference>;
  using pointer = std::add_pointer_t<reference>;

  /// The end.
  CursorIterator() = default;
  explicit CursorIterator(Cursor cursor) : cursor_(cursor), item_(cursor_.Next()) {}

  reference operator*() const { return *item_; }
  pointer operator->() const { return &*item_; }

  CursorIterator& operator++() {
    item_ = cursor_.Next();
    return *this;
  }
  CursorIterator operator++(int) {
    CursorIterator before = *this;
    ++*this;
    return before;
  }

  bool operator==(const CursorIterator& other) const {
    return item_ && other.item_ ? cursor_.position.index == other.cursor_.position.index : !item_ && !other.item_;
  }

 private:
  Cursor cursor_{};
  Item item_{};
};

}  // namespace Net::Share
