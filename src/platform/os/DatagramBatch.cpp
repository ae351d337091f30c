#include "platform/os/DatagramBatch.h"

#include <sys/socket.h>

#include <vector>

#include "platform/os/SocketAddress.h"

namespace Os {
namespace {

// The largest IP packet, and a cache line more so that the slots do not all compete for the same cache sets.
constexpr std::size_t kSlotBytes = 65536 + 64;

}  // namespace

struct DatagramBatch::Slots {
  explicit Slots(std::size_t count)
      : bytes(new std::uint8_t[count * kSlotBytes]), peers(count), parts(count), messages(count), datagrams(count) {}

  std::unique_ptr<std::uint8_t[]> bytes;
  std::vector<SocketAddress> peers;
  std::vector<iovec> parts;
  std::vector<mmsghdr> messages;
  std::vector<Datagram> datagrams;
};

DatagramBatch::DatagramBatch(std::size_t capacity) : slots_(std::make_unique<Slots>(capacity)) {
  for (std::size_t i = 0; i < capacity; ++i) {
    slots_->parts[i] = {&slots_->bytes[i * kSlotBytes], kSlotBytes};
    msghdr& message = slots_->messages[i].msg_hdr;
    message.msg_name = slots_->peers[i].Pointer();
    message.msg_namelen = SocketAddress::kBytes;
    message.msg_iov = &slots_->parts[i];
    message.msg_iovlen = 1;
  }
}

DatagramBatch::~DatagramBatch() = default;

std::size_t DatagramBatch::Capacity() const { return slots_->messages.size(); }

int DatagramBatch::Receive(int descriptor) {
  return recvmmsg(descriptor, slots_->messages.data(), static_cast<unsigned>(Capacity()), 0, nullptr);
}

std::span<const Datagram> DatagramBatch::Received(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    slots_->datagrams[i] = {slots_->peers[i].ToEndPoint(),
                            {&slots_->bytes[i * kSlotBytes], slots_->messages[i].msg_len}};
  }
  return {slots_->datagrams.data(), count};
}

}  // namespace Os
