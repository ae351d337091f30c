// Looks up each of 100,000 random keys, in another order than they were added in, against std::unordered_map.

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "containers/MyDictionary.h"
#include "harness/Compare.h"

namespace {

constexpr int kKeys = 100'000;

// `keys` is held by reference and must outlive the run, while `valueOf` is copied together with
// the references it captures.
Bench::Body LookUpAll(const std::vector<std::int32_t>& keys, auto valueOf) {
  return [&keys, valueOf](benchmark::State& state) {
    for (auto _ : state) {
      std::int64_t sum = 0;
      for (const std::int32_t key : keys) sum += valueOf(key);
      // The values are 0 to kKeys - 1, whichever keys they belong to, so the sum is 100,000 *
      // 99,999 / 2 = 4,999,950,000. That does not fit 32 bits, hence the 64-bit product.
      if (sum != std::int64_t{kKeys} * (kKeys - 1) / 2) return state.SkipWithError("a lookup found a wrong value");
    }
  };
}

}  // namespace

int main() {
  std::mt19937 random(1);
  std::vector<std::int32_t> keys;
  Net::Share::MyDictionary<std::int32_t, int> ours;
  std::unordered_map<std::int32_t, int> peer;
  while (ours.Count() < kKeys) {
    const auto key = static_cast<std::int32_t>(random());
    // The generator may repeat a key. Such a key is skipped before it reaches `ours` or `keys`, so
    // all three hold the same distinct keys.
    if (!peer.emplace(key, ours.Count()).second) continue;
    ours.Add(key, ours.Count());
    keys.push_back(key);
  }
  std::shuffle(keys.begin(), keys.end(), random);

  return Bench::Compare("dictionary", LookUpAll(keys, [&](std::int32_t key) { return ours.Item(key); }),
                        LookUpAll(keys, [&](std::int32_t key) { return peer.at(key); }));
}
