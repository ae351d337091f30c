/*
 * Builds the list of ten operations that the serialization benchmarks share, and times the
 * generated protobuf classes on it. `GeneratedRoundTrips` converts the list into a message once,
 * before the timed loop, so that only serializing and parsing are measured.
 */
#include "operations/Operations.h"

#include <records.pb.h>

namespace Bench {
namespace {

using Net::Share::Operation;
using Net::Share::OperationList;

OperationList MakeSample() {
  std::vector<Operation> operations(10);
  for (std::uint8_t player = 0; player < operations.size(); ++player) {
    Operation& operation = operations[player];
    operation.PID = player + 1;
    // x is at least 1, so the vector never has length zero when it is normalized.
    operation.MovingDir = Net::Vector2(player + 1, 3.5f - player).normalized();
    // Players 0, 3, 6 and 9 kick, so the last entry, whose `PlayDir` is compared by `RoundTrips`,
    // has one.
    operation.SetIsPlay(player % 3 == 0);
    if (operation.GetIsPlay()) operation.PlayDir = -operation.MovingDir;
  }
  return {1234, std::move(operations)};
}

void Fill(vortella::Vector2& message, const Net::Vector2& vector) {
  message.set_x(vector.x);
  message.set_y(vector.y);
}

vortella::OperationList ToMessage(const OperationList& list) {
  vortella::OperationList message;
  message.set_frame(list.frame);
  for (const Operation& operation : list.Entries()) {
    vortella::Operation& entry = *message.add_operations();
    entry.set_pid(operation.PID);
    entry.set_btnoperates(operation.BtnOperates);
    Fill(*entry.mutable_movingdir(), operation.MovingDir);
    // `mutable_playdir` would mark the field as present even if nothing were set in it, so it is
    // called for kicks alone.
    if (operation.GetIsPlay()) Fill(*entry.mutable_playdir(), operation.PlayDir);
  }
  return message;
}

}  // namespace

const OperationList& SampleFrame() {
  static const OperationList sample = MakeSample();
  return sample;
}

void GeneratedRoundTrips(benchmark::State& state) {
  const vortella::OperationList sample = ToMessage(SampleFrame());
  for (auto _ : state) {
    vortella::OperationList copy;
    if (!copy.ParseFromString(sample.SerializeAsString()) || copy.operations_size() != 10) {
      return state.SkipWithError("the list came back changed");
    }
  }
}

}  // namespace Bench
