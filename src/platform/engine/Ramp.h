#pragma once

#include <algorithm>
#include <vector>

#include "platform/math/Color.h"
#include "platform/reflect/Describe.h"

namespace Host {

/// A value that changes from 0 to 1: straight between its keys, and level beyond them.
template <class Value>
struct Ramp {
  struct Key {
    float at = 0;
    Value value{};
  };

  /// `fallback` when there is no key.
  [[nodiscard]] Value At(float t, const Value& fallback) const {
    if (keys.empty()) return fallback;
    const auto next = std::ranges::find_if(keys, [t](const Key& key) { return key.at > t; });
    if (next == keys.begin()) return next->value;
    const Key& last = *std::prev(next);
    return next == keys.end() ? last.value : Lerp(last.value, next->value, (t - last.at) / (next->at - last.at));
  }

  /// In ascending order.
  std::vector<Key> keys;
};

struct Gradient : Ramp<Color> {
  [[nodiscard]] Color At(float t) const { return Ramp::At(t, kWhite); }
};

struct Curve : Ramp<float> {
  [[nodiscard]] float At(float t) const { return Ramp::At(t, 1); }
};

void Describe(Reflect::TypeBuilder<Gradient::Key>& type);
void Describe(Reflect::TypeBuilder<Gradient>& type);
void Describe(Reflect::TypeBuilder<Curve::Key>& type);
void Describe(Reflect::TypeBuilder<Curve>& type);

}  // namespace Host
