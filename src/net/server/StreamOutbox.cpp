#include "net/server/StreamOutbox.h"

#include <utility>

namespace Net::Server {

void StreamOutbox::Append(Packet packet) {
  const std::lock_guard lock(mutex_);
  packets_.push_back(std::move(packet));
}

void StreamOutbox::Flush(Os::Socket& socket, const Sinks& sinks) {
  for (const Packet& lost : WriteOrGiveUp(socket, sinks)) {
    Release(lost.bytes.size());
    sinks.failed(lost);
  }
}

void StreamOutbox::Report(FunctionRef<void(bool)> blocked) {
  const std::lock_guard lock(mutex_);
  blocked(isBlocked_);
}

std::list<StreamOutbox::Packet> StreamOutbox::WriteOrGiveUp(Os::Socket& socket, const Sinks& sinks) {
  const std::lock_guard lock(mutex_);
  try {
    while (!packets_.empty() && WriteFront(socket, sinks)) packets_.pop_front();
    const bool isBlocked = !packets_.empty();
    if (std::exchange(isBlocked_, isBlocked) != isBlocked) sinks.blocked(isBlocked);
    return {};
  } catch (const Error&) {
    writtenBytes_ = 0;
    return std::exchange(packets_, {});
  }
}

bool StreamOutbox::WriteFront(Os::Socket& socket, const Sinks& sinks) {
  const Bytes& bytes = packets_.front().bytes;
  writtenBytes_ += socket.Send(ByteView(bytes).subspan(writtenBytes_));
  if (writtenBytes_ < bytes.size()) return false;
  sinks.sent(bytes.size());
  Release(std::exchange(writtenBytes_, 0));
  return true;
}

}  // namespace Net::Server
