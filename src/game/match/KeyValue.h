/*
 * Pairs a key with a value; neither can be left out.
 */
#pragma once

#include <utility>

template <class K, class V>
struct KeyValue {
  KeyValue(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}

  K Key;
  V Value;
};
