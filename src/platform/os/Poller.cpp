#include "platform/os/Poller.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include "platform/os/Thread.h"

namespace Os {
namespace {

constexpr std::uint64_t kWakerKey = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kMaxEvents = 256;

bool Control(const Descriptor& set, int operation, int descriptor, std::uint32_t events, std::uint64_t key) {
  epoll_event event{events, {.u64 = key}};
  return epoll_ctl(set.Number(), operation, descriptor, &event) == 0;
}

std::uint32_t EventsOf(Poller::Interest interest) {
  if (interest == Poller::Interest::ReadWrite) return EPOLLIN | EPOLLOUT;
  return interest == Poller::Interest::Read ? EPOLLIN : EPOLLOUT;
}

int ToMilliseconds(Duration timeout) {
  constexpr std::chrono::milliseconds kLongest(std::numeric_limits<int>::max());
  if (timeout >= kLongest) return -1;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(std::max(timeout, Duration::zero())).count());
}

}  // namespace

Poller::Poller() : set_(epoll_create1(EPOLL_CLOEXEC)), waker_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!set_ || !waker_ || !Control(set_, EPOLL_CTL_ADD, waker_.Number(), EPOLLIN, kWakerKey)) {
    throw SocketError("create a poller", errno);
  }
}

void Poller::Watch(const Socket& socket, std::uint64_t key, Interest interest) {
  const Socket::Use use(socket);
  if (Control(set_, EPOLL_CTL_ADD, use.Descriptor(), EventsOf(interest), key)) return;
  if (errno == EEXIST && Control(set_, EPOLL_CTL_MOD, use.Descriptor(), EventsOf(interest), key)) return;
  throw SocketError("watch a socket", errno);
}

void Poller::Forget(const Socket& socket) {
  try {
    Control(set_, EPOLL_CTL_DEL, Socket::Use(socket).Descriptor(), 0, 0);
  } catch (const ObjectDisposedError&) {
    // It has left the set already.
  }
}

void Poller::Wake() { eventfd_write(waker_.Number(), 1); }

std::span<const Poller::Ready> Poller::Wait(Duration timeout) {
  const std::stop_callback onStop(CurrentStopToken(), [this] { Wake(); });
  std::array<epoll_event, kMaxEvents> events;
  const int count = epoll_wait(set_.Number(), events.data(), kMaxEvents, ToMilliseconds(timeout));
  ready_.clear();
  for (const epoll_event& event : std::span(events).first(static_cast<std::size_t>(std::max(count, 0)))) {
    if (event.data.u64 == kWakerKey) {
      eventfd_t wakeUps = 0;
      eventfd_read(waker_.Number(), &wakeUps);
    } else {
      const bool ended = (event.events & (EPOLLERR | EPOLLHUP)) != 0;
      ready_.push_back(
          {event.data.u64, ended || (event.events & EPOLLIN) != 0, ended || (event.events & EPOLLOUT) != 0});
    }
  }
  return ready_;
}

}  // namespace Os
