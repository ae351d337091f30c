// Encodes and decodes a list of 10 operations as protobuf from its description, against libprotobuf's generated code.

#include "operations/Operations.h"
#include "platform/codec/Protobuf.h"

int main() {
  using Net::Share::OperationList;
  const auto ours = [](const OperationList& list) {
    return Codec::Protobuf::Decode<OperationList>(Codec::Protobuf::Encode(list));
  };
  return Bench::Compare("oplist", Bench::RoundTrips(ours), Bench::GeneratedRoundTrips);
}
