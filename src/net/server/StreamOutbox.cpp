/*
 * Each packet's bytes are counted by Expect, queued by Append and taken off the count when Flush
 * has sent the last of them. A failed send hands the whole queue back as lost, and Close empties
 * it for good. The same changes go to held_ when one is set, so both counts move together.
 */
#include "net/server/StreamOutbox.h"

#include <utility>

namespace Net::Server {

void StreamOutbox::Expect(std::size_t bytes) {
  if (isClosed_) return;
  unsentBytes_ += bytes;
  if (held_ != nullptr) held_->Add(static_cast<std::int64_t>(bytes));
  // A close meanwhile may have missed these bytes, and nobody else would take them off.
  if (isClosed_) ReleaseAll();
}

void StreamOutbox::Withdraw(std::size_t bytes) {
  // After Close the count is already drained, and subtracting again would wrap the unsigned total.
  const std::lock_guard lock(mutex_);
  if (!isClosed_) Release(bytes);
}

void StreamOutbox::Append(Packet packet) {
  const std::lock_guard lock(mutex_);
  if (!isClosed_) packets_.push_back(std::move(packet));
}

void StreamOutbox::Close() {
  const std::lock_guard lock(mutex_);
  // Set before the count is drained, so an Expect that adds its bytes later sees the flag and
  // drains them itself.
  if (isClosed_.exchange(true)) return;
  packets_.clear();
  writtenBytes_ = 0;
  ReleaseAll();
}

void StreamOutbox::Flush(Os::Socket& socket, const Sinks& sinks) {
  // The list comes back after the lock is released, so a failed sink may call into this outbox.
  for (const Packet& lost : WriteOrGiveUp(socket, sinks)) sinks.failed(lost);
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
    std::list<Packet> lost = std::exchange(packets_, {});
    // Even a partly written front packet still counts in full.
    for (const Packet& packet : lost) Release(packet.bytes.size());
    return lost;
  }
}

bool StreamOutbox::WriteFront(Os::Socket& socket, const Sinks& sinks) {
  const Bytes& bytes = packets_.front().bytes;
  // If Send takes 600 of 1000 bytes, this returns false and the next Flush resumes at 600; only at
  // 1000 are all 1000 released.
  writtenBytes_ += socket.Send(ByteView(bytes).subspan(writtenBytes_));
  if (writtenBytes_ < bytes.size()) return false;
  sinks.sent(bytes.size());
  Release(std::exchange(writtenBytes_, 0));
  return true;
}

void StreamOutbox::Release(std::size_t bytes) {
  unsentBytes_ -= bytes;
  if (held_ != nullptr) held_->Add(-static_cast<std::int64_t>(bytes));
}

void StreamOutbox::ReleaseAll() {
  const std::size_t bytes = unsentBytes_.exchange(0);
  if (held_ != nullptr) held_->Add(-static_cast<std::int64_t>(bytes));
}

}  // namespace Net::Server
