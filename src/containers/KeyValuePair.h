#pragma once

namespace Net::Share {

template <class TKey, class TValue>
struct KeyValuePair {
  TKey Key{};
  TValue Value{};

  bool operator==(const KeyValuePair&) const = default;
};

}  // namespace Net::Share
