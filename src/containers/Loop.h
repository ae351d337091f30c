#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>

namespace Net::Share {

class Loop {
 public:
  static void For(int count, std::invocable<int> auto action) {
    for (int index = 0; index < count; ++index) action(index);
  }

  /// `action` may append to `items`, and those items are visited too; for that reason it gets a copy.
  template <class Items>
  static void Foreach(const Items& items, auto action) {
    for (std::size_t index = 0; index < std::size(items); ++index) action(std::iter_value_t<Items>(items[index]));
  }
};

}  // namespace Net::Share
