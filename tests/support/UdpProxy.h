/*
 * Relays loopback datagrams on one background thread that waits for traffic, drains the sockets,
 * gives what it read a time to leave, and sends what is due. Clients talk to one front socket, and
 * each client port gets a back socket, by which answers find their way home. The test's thread
 * changes the link and the filter under a mutex and reads atomic counters, while sockets and queue
 * belong to the proxy's thread once it runs.
 */
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "support/Links.h"

namespace Testing {

/// Stands between UDP clients and a server on 127.0.0.1, and treats both directions as a link would. The server sees
/// each client at a port of its own.
class UdpProxy {
 public:
  UdpProxy(std::uint16_t serverPort, const Link& link, std::uint32_t seed)
      : serverPort_(serverPort), link_(link), dice_(seed), thread_([this](std::stop_token stop) { Run(stop); }) {}

  /// Where clients connect to.
  [[nodiscard]] std::uint16_t Port() const { return front_.port; }

  /// For the datagrams that arrive from now on. A link with 100 % loss is a pulled cable.
  void SetLink(const Link& link) {
    const std::lock_guard lock(mutex_);
    link_ = link;
  }

  /// From now on, a datagram on its way to a client is dropped when `drops` holds for it, given the client's port. On
  /// the proxy's thread.
  void SetFilter(std::function<bool(std::uint16_t clientPort, std::span<const std::uint8_t> datagram)> drops) {
    // `drops_` later runs with this mutex held, so a filter that calls SetLink or SetFilter would
    // deadlock.
    const std::lock_guard lock(mutex_);
    drops_ = std::move(drops);
  }

  [[nodiscard]] int Forwarded() const { return forwarded_; }
  [[nodiscard]] int Dropped() const { return dropped_; }

 private:
  using Steady = std::chrono::steady_clock;

  static sockaddr_in Loopback(std::uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  }

  struct Socket {
    Socket() {
      sockaddr_in address = Loopback(0);
      socklen_t size = sizeof address;
      auto* generic = reinterpret_cast<sockaddr*>(&address);
      const int bufferBytes = 4 << 20;
      setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
      // Binding to port 0 lets the kernel choose, and getsockname then writes the choice into
      // `address`.
      if (bind(descriptor, generic, size) != 0 || getsockname(descriptor, generic, &size) != 0) {
        throw std::system_error(errno, std::generic_category(), "proxy socket");
      }
      port = ntohs(address.sin_port);
    }
    ~Socket() { close(descriptor); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    std::uint16_t port = 0;
  };

  struct Datagram {
    const Socket* from;
    std::uint16_t toPort;
    std::vector<std::uint8_t> bytes;
  };

  void Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      WaitForTraffic();
      // A client at port 50000 is relayed from `backs_[50000]`, which its first datagram creates;
      // the answer arrives there and leaves through `front_` to 50000.
      Drain(front_, [&](std::uint16_t clientPort) { return Datagram{&backs_[clientPort], serverPort_}; });
      for (const auto& back : backs_) Drain(back.second, [&](std::uint16_t) { return Datagram{&front_, back.first}; });
      SendDue();
    }
  }

  void WaitForTraffic() const {
    std::vector<pollfd> watched = {{front_.descriptor, POLLIN}};
    for (const auto& [clientPort, back] : backs_) watched.push_back({back.descriptor, POLLIN});
    // The 1 ms limit lets delayed datagrams leave, and a stop request be seen, when nothing
    // arrives.
    poll(watched.data(), watched.size(), /*timeout=*/1);
  }

  template <class Route>
  void Drain(const Socket& socket, Route route) {
    // Bounded, so that one busy socket cannot keep the others and SendDue waiting.
    for (int turn = 0; turn < 1000; ++turn) {
      sockaddr_in sender{};
      socklen_t size = sizeof sender;
      const auto count =
          recvfrom(socket.descriptor, buffer_.data(), buffer_.size(), 0, reinterpret_cast<sockaddr*>(&sender), &size);
      // The sockets do not block, so an empty one ends the loop here; a count of 0 is an empty
      // datagram and is relayed.
      if (count < 0) return;
      Datagram datagram = route(ntohs(sender.sin_port));
      datagram.bytes.assign(buffer_.begin(), buffer_.begin() + count);
      Schedule(datagram);
    }
  }

  void Schedule(const Datagram& datagram) {
    const std::lock_guard lock(mutex_);
    if (datagram.from == &front_ && drops_ && drops_(datagram.toPort, datagram.bytes)) {
      ++dropped_;
      return;
    }
    // One entry per copy: none means lost, and two send the datagram twice and add 2 to
    // `forwarded_`.
    const auto delays = dice_.Roll(link_);
    if (delays.empty()) ++dropped_;
    for (const auto delay : delays) inFlight_.emplace(Steady::now() + delay, datagram);
  }

  void SendDue() {
    while (!inFlight_.empty() && inFlight_.begin()->first <= Steady::now()) {
      const Datagram datagram = std::move(inFlight_.extract(inFlight_.begin()).mapped());
      const sockaddr_in to = Loopback(datagram.toPort);
      sendto(datagram.from->descriptor, datagram.bytes.data(), datagram.bytes.size(), 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to);
      ++forwarded_;
    }
  }

  const std::uint16_t serverPort_;
  std::mutex mutex_;
  Link link_;
  std::function<bool(std::uint16_t, std::span<const std::uint8_t>)> drops_;
  LinkDice dice_;
  Socket front_;
  // Entries are never erased and map nodes do not move, so `Datagram::from` stays valid while
  // queued.
  std::map<std::uint16_t, Socket> backs_;  // By the client's port.
  // Ordered by the time to leave; equal times keep their order of insertion.
  std::multimap<Steady::time_point, Datagram> inFlight_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(65536);
  std::atomic<int> forwarded_ = 0;
  std::atomic<int> dropped_ = 0;
  // Declared last: it starts when the other members exist, and is stopped and joined before they
  // are destroyed.
  std::jthread thread_;
};

}  // namespace Testing
