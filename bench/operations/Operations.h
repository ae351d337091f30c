#pragma once

#include "harness/Compare.h"
#include "net/protocol/Operation.h"

namespace Bench {

/// One frame of a match of ten: everybody moves, and every third player kicks.
[[nodiscard]] const Net::Share::OperationList& SampleFrame();

/// Times `roundTrip`, which encodes a list into new bytes and decodes those into a new list.
[[nodiscard]] Body RoundTrips(auto roundTrip) {
  return [roundTrip](benchmark::State& state) {
    const Net::Share::OperationList& sample = SampleFrame();
    for (auto _ : state) {
      const Net::Share::OperationList copy = roundTrip(sample);
      if (copy.Entries().size() != 10 || !copy.Entries()[9].PlayDir.Equals(sample.Entries()[9].PlayDir)) {
        return state.SkipWithError("the list came back changed");
      }
    }
  };
}

/// The same work by libprotobuf's generated code, from a message that is already filled.
void GeneratedRoundTrips(benchmark::State& state);

}  // namespace Bench
