/*
 * Drains a model queue into packet bytes through one shared loop, `TakeRecords`, which serializes
 * the calls that still need it and passes each record to a writer. The first `WriteBody` only
 * appends, while the second also cuts packets at the limits. What is left in `packet` at the end
 * is not flushed, so the caller has to send it.
 */
#include "net/wire/BodyWriter.h"

#include "containers/NDebug.h"
#include "net/wire/Record.h"

namespace Net::Wire {
namespace {

Bytes SerializeOrNothing(const Share::RPCModel& model, CallSerializer serialize) {
  try {
    return serialize(model);
  } catch (const std::exception& error) {
    NDebug::LogError(error.what());
    return {};
  }
}

void TakeRecords(ModelQueue& queue, int count, CallSerializer serialize, FunctionRef<void(const Record&)> write) {
  Share::RPCModel model;
  // Calls that are left out use up `count` too.
  for (; count > 0 && queue.TryDequeue(model); --count) {
    if (!model.kernel || !model.serialize) {
      write({model.kernel, model.cmd, model.Payload()});
    } else if (const Bytes call = SerializeOrNothing(model, serialize); !call.empty()) {
      write({model.kernel, model.cmd, call});
    }
    if (model.bigData) return;
  }
}

}  // namespace

void WriteBody(Bytes& body, ModelQueue& queue, int count, CallSerializer serialize) {
  TakeRecords(queue, count, serialize, [&](const Record& record) { AppendRecord(body, record); });
}

void WriteBody(Bytes& packet, ModelQueue& queue, int count, CallSerializer serialize, const PacketLimits& limits,
               FunctionRef<void(Bytes)> flush) {
  int records = 0;
  TakeRecords(queue, count, serialize, [&](const Record& record) {
    ++records;
    // With `packetBytes` 1300, 900 bytes so far, a head of 10 and a payload of 390, the sum is
    // 1300 and the packet is flushed first.
    if (packet.size() + limits.headBytes + record.payload.size() >= limits.packetBytes || records >= limits.records) {
      flush(std::exchange(packet, CopyOf(ByteView(packet).first(limits.headOffset + limits.headBytes))));
      records = 0;
    }
    AppendRecord(packet, record);
  });
}

}  // namespace Net::Wire
