#pragma once

#include <concepts>
#include <iterator>
#include <vector>

#include "containers/ListRuns.h"
#include "containers/RandomHelper.h"
#include "platform/base/Errors.h"
#include "platform/codec/Protobuf.h"

namespace Net::Share {

/// Helpers on arrays and sets. An error from an action ends the loop and reaches the caller.
class ArrayExtend {
 public:
  template <class Set>
  [[nodiscard]] static std::vector<typename Set::value_type> ToArray(const Set& set) {
    return {set.begin(), set.end()};
  }

  /// Calls `action` with each item, or with each index and item when it takes both.
  template <class Items, class Action>
  static void For(Items&& items, Action action) {
    [[maybe_unused]] int index = 0;
    for (auto&& item : items) {
      if constexpr (std::invocable<Action&, int, decltype(item)>) {
        action(index++, item);
      } else {
        action(item);
      }
    }
  }

  /// Has a name of its own because an action on an index could not be told from one on an item that is a number.
  static void ForIndex(const auto& array, std::invocable<int> auto action) {
    for (int index = 0; index < std::ssize(array); ++index) action(index);
  }

  static void For(auto&& array, int index, auto action) {
    For(array, index, static_cast<int>(std::size(array)), action);
  }

  /// `count` is where to stop, not how many. Raises on reaching an index outside the array.
  static void For(auto&& array, int index, int count, auto action) {
    for (; index < count; ++index) action(At(array, index));
  }

  /// Raises for an empty array.
  [[nodiscard]] static auto Random(const auto& array) {
    return At(array, RandomHelper::Range(0, static_cast<int>(std::size(array))));
  }

  /// The protobuf record in the `count` bytes from `index`, with the decoder's errors.
  template <Reflect::Known T>
  [[nodiscard]] static T Deserialize(ByteView bytes, int index, int count) {
    ListRuns::CheckRun(index, count, static_cast<int>(bytes.size()));
    return Codec::Protobuf::Decode<T>(bytes.subspan(index, count));
  }

 private:
  static decltype(auto) At(auto& array, int index) {
    if (index < 0 || index >= std::ssize(array)) throw IndexOutOfRangeError();
    return array[index];
  }
};

}  // namespace Net::Share
