#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>

#include "platform/base/Clock.h"

namespace Bench {

/// Does the work once per turn of `for (auto _ : state)`, and reports a wrong result with `state.SkipWithError`.
using Body = std::function<void(benchmark::State&)>;

/// Prints "NAME ours=… peer=… ratio=…", our wall time per turn divided by the peer's, and returns the exit code for
/// `main`. The two sides run by turns and each is given its best round, since other load only ever adds time.
int Compare(std::string_view name, const Body& ours, const Body& peer);

/// The same against a fixed time, such as the real length of what is simulated.
int Compare(std::string_view name, const Body& ours, Duration peer);

}  // namespace Bench
