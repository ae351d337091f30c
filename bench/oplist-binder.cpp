// Encodes and decodes a list of 10 operations through its binders, as a client does, against libprotobuf's generated
// code.

#include "operations/Operations.h"
#include "serialization/adapters/SerializeAdapters.h"

int main() {
  Net::Adapter::SerializeAdapter3 adapter;
  const auto ours = [&](const Net::Share::OperationList& list) {
    return adapter.OnDeserializeOpt(adapter.OnSerializeOpt(list));
  };
  return Bench::Compare("oplist-binder", Bench::RoundTrips(ours), Bench::GeneratedRoundTrips);
}
