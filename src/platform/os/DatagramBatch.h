#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/os/Socket.h"

namespace Os {

/// Room for the datagrams of one `Socket::ReceiveBatch`. Only the pages that datagrams reach are ever touched.
class DatagramBatch {
 public:
  explicit DatagramBatch(std::size_t capacity = 64);
  ~DatagramBatch();

  [[nodiscard]] std::size_t Capacity() const;

 private:
  friend class Socket;

  /// Returns what the system call did.
  int Receive(int descriptor);
  std::span<const Datagram> Received(std::size_t count);

  struct Slots;
  std::unique_ptr<Slots> slots_;
};

}  // namespace Os
