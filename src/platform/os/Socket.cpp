#include "platform/os/Socket.h"

#include <fmt/core.h>
#include <linux/filter.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/os/DatagramBatch.h"
#include "platform/os/SocketAddress.h"
#include "platform/os/Thread.h"

namespace Os {
namespace {

constexpr int kDescriptorFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;
constexpr std::size_t kMaxSendBatch = 64;
constexpr std::uint64_t kHasRemote = std::uint64_t{1} << 48;

/// How long a wait can go without looking at its thread's stop request.
constexpr Duration kStopCheckPeriod = std::chrono::milliseconds(20);

int Open(int type, int protocol) {
  const int descriptor = socket(AF_INET, type | kDescriptorFlags, protocol);
  if (descriptor >= 0) return descriptor;
  throw SocketError(type == SOCK_RAW ? "open a raw socket, which needs the CAP_NET_RAW privilege" : "open a socket",
                    errno);
}

int Open(SocketKind kind) {
  switch (kind) {
    case SocketKind::Udp:
      return Open(SOCK_DGRAM, IPPROTO_UDP);
    case SocketKind::Tcp:
      return Open(SOCK_STREAM, IPPROTO_TCP);
    case SocketKind::RawUdp:
      return Open(SOCK_RAW, IPPROTO_UDP);
    case SocketKind::Icmp:
      return Open(SOCK_DGRAM, IPPROTO_ICMP);
    case SocketKind::RawIcmp:
      return Open(SOCK_RAW, IPPROTO_ICMP);
  }
  throw ArgumentOutOfRangeError("kind");
}

[[noreturn]] void FailClosed() { throw ObjectDisposedError("The socket is closed."); }

[[noreturn]] void FailAt(std::string_view action, const EndPoint& point, int code) {
  throw SocketError(fmt::format("{} {}", action, point.ToString()), code);
}

timespec ToTimespec(Duration duration) {
  const auto nanoseconds = std::chrono::nanoseconds(duration).count();
  timespec time{};
  time.tv_sec = static_cast<decltype(time.tv_sec)>(nanoseconds / 1'000'000'000);
  time.tv_nsec = static_cast<decltype(time.tv_nsec)>(nanoseconds % 1'000'000'000);
  return time;
}

/// Closing a stream with unread bytes resets it, and the peer may then lose what was last sent to it. The reads are
/// counted, since the peer may go on sending.
void DiscardUnread(int descriptor) {
  constexpr int kMaxReads = 512;
  char unread[16384];
  for (int reads = 0; reads < kMaxReads; ++reads) {
    if (recv(descriptor, unread, sizeof unread, MSG_DONTWAIT) <= 0) return;
  }
}

/// A program for the system's socket filter: of what a raw UDP socket receives, which begins with its IP header, it
/// keeps the whole of an IPv4 packet without options and unfragmented whose UDP destination is `port`, and nothing
/// else.
std::array<sock_filter, 10> UdpPortProgram(std::uint16_t port) {
  constexpr std::uint32_t kKeepAll = 0xFFFFFFFF;
  constexpr std::uint32_t kVersion4WithoutOptions = 0x45;
  constexpr std::uint32_t kFragmentBits = 0x3FFF;
  // Jumps count the instructions that they pass over; the last one drops the packet.
  return {{
      BPF_STMT(BPF_LD | BPF_B | BPF_ABS, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kVersion4WithoutOptions, 0, 7),
      BPF_STMT(BPF_LD | BPF_B | BPF_ABS, 9),  // The protocol.
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, IPPROTO_UDP, 0, 5),
      BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 6),  // More fragments, and the offset.
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kFragmentBits, 3, 0),
      BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 22),  // The destination port, after a header of 20 bytes.
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, port, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, kKeepAll),
      BPF_STMT(BPF_RET | BPF_K, 0),
  }};
}

}  // namespace

Socket::Use::Use(const Socket& socket) : socket_(socket) {
  std::uint32_t users = socket.users_;
  do {
    if (users == 0 || socket.closed_) FailClosed();
  } while (!socket.users_.compare_exchange_weak(users, users + 1));
}

Socket::Socket(SocketKind kind) : kind_(kind), descriptor_(Open(kind)) {}

Socket::Socket(int descriptor, const EndPoint& remote) : kind_(SocketKind::Tcp), descriptor_(descriptor) {
  MarkConnected(remote);
}

Socket::~Socket() { Close(); }

void Socket::Close() {
  if (closed_.exchange(true)) return;
  connected_ = false;
  if (kind_ == SocketKind::Tcp) DiscardUnread(descriptor_);
  shutdown(descriptor_, SHUT_RDWR);
  Release();
}

void Socket::Release() const {
  if (--users_ == 0) close(descriptor_);
}

bool Socket::IsClosed() const { return closed_; }

EndPoint Socket::LocalEndPoint() const {
  SocketAddress local;
  socklen_t size = SocketAddress::kBytes;
  if (getsockname(Use(*this).Descriptor(), local.Pointer(), &size) != 0) throw SocketError("name a socket", errno);
  return local.ToEndPoint();
}

std::optional<EndPoint> Socket::RemoteEndPoint() const {
  const std::uint64_t packed = remote_;
  if ((packed & kHasRemote) == 0) return std::nullopt;
  return EndPoint{{static_cast<std::uint32_t>(packed >> 16)}, static_cast<std::uint16_t>(packed)};
}

void Socket::MarkConnected(const EndPoint& remote) {
  remote_ = kHasRemote | std::uint64_t{remote.address.value} << 16 | remote.port;
  connected_ = true;
  if (closed_) connected_ = false;
}

void Socket::SetOption(int level, int name, int value) {
  const Use use(*this);
  if (setsockopt(use.Descriptor(), level, name, &value, sizeof value) != 0) {
    throw SocketError("set a socket option", errno);
  }
}

void Socket::SetBufferBytes(int privilegedName, int name, int bytes) {
  // The privileged option is not held to the system's limit.
  if (setsockopt(Use(*this).Descriptor(), SOL_SOCKET, privilegedName, &bytes, sizeof bytes) != 0) {
    SetOption(SOL_SOCKET, name, bytes);
  }
}

void Socket::SetNoDelay(bool on) { SetOption(IPPROTO_TCP, TCP_NODELAY, on); }
void Socket::SetBroadcast(bool on) { SetOption(SOL_SOCKET, SO_BROADCAST, on); }
void Socket::SetDontFragment(bool on) {
  SetOption(IPPROTO_IP, IP_MTU_DISCOVER, on ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT);
}
void Socket::SetHeaderIncluded(bool on) { SetOption(IPPROTO_IP, IP_HDRINCL, on); }
void Socket::KeepOnlyUdpTo(std::uint16_t port) {
  std::array<sock_filter, 10> program = UdpPortProgram(port);
  const sock_fprog filter{.len = program.size(), .filter = program.data()};
  const Use use(*this);
  if (setsockopt(use.Descriptor(), SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) != 0) {
    throw SocketError("attach a socket filter", errno);
  }
  // What came before the filter; a datagram is dropped whole by a read into a smaller buffer.
  std::uint8_t first = 0;
  while (recv(use.Descriptor(), &first, sizeof first, MSG_DONTWAIT) >= 0) {
  }
}

void Socket::SetReceiveBufferBytes(int bytes) { SetBufferBytes(SO_RCVBUFFORCE, SO_RCVBUF, bytes); }
void Socket::SetSendBufferBytes(int bytes) { SetBufferBytes(SO_SNDBUFFORCE, SO_SNDBUF, bytes); }

void Socket::Bind(const EndPoint& local) {
  // Without this, connections that linger after a close keep a restarted server from its port for a minute.
  if (kind_ == SocketKind::Tcp) SetOption(SOL_SOCKET, SO_REUSEADDR, 1);
  const Use use(*this);
  if (bind(use.Descriptor(), SocketAddress(local).Pointer(), SocketAddress::kBytes) != 0) {
    FailAt("bind to", local, errno);
  }
}

void Socket::Listen(int backlog) {
  const Use use(*this);
  if (listen(use.Descriptor(), backlog) != 0) throw SocketError("listen", errno);
}

std::shared_ptr<Socket> Socket::Accept() {
  const Use use(*this);
  SocketAddress remote;
  socklen_t size = SocketAddress::kBytes;
  const int accepted = accept4(use.Descriptor(), remote.Pointer(), &size, kDescriptorFlags);
  if (accepted < 0 && errno == ECONNABORTED) return nullptr;
  if (!Outcome(accepted, "accept a connection")) return nullptr;
  return std::shared_ptr<Socket>(new Socket(accepted, remote.ToEndPoint()));
}

void Socket::Connect(const EndPoint& remote, Duration timeout) {
  const Use use(*this);
  if (connect(use.Descriptor(), SocketAddress(remote).Pointer(), SocketAddress::kBytes) != 0) {
    if (errno != EINPROGRESS) FailAt("connect to", remote, errno);
    FinishConnecting(remote, timeout);
  }
  MarkConnected(remote);
}

void Socket::FinishConnecting(const EndPoint& remote, Duration timeout) {
  if (!WaitWritable(timeout)) FailAt("connect to", remote, StopRequested() ? ECANCELED : ETIMEDOUT);
  int code = 0;
  socklen_t size = sizeof code;
  if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &code, &size) != 0) code = errno;
  if (code != 0) FailAt("connect to", remote, code);
}

void Socket::Disconnect() {
  const Use use(*this);
  connected_ = false;
  if (kind_ == SocketKind::Tcp) {
    shutdown(use.Descriptor(), SHUT_RDWR);
  } else {
    sockaddr nobody{};
    nobody.sa_family = AF_UNSPEC;
    if (connect(use.Descriptor(), &nobody, sizeof nobody) != 0) throw SocketError("disconnect", errno);
  }
}

bool Socket::WaitReadable(Duration timeout) const { return WaitFor(POLLIN, timeout); }
bool Socket::WaitWritable(Duration timeout) const { return WaitFor(POLLOUT, timeout); }

bool Socket::WaitFor(short events, Duration timeout) const {
  const Use use(*this);
  pollfd entry{use.Descriptor(), events, 0};
  const TimePoint start = std::chrono::steady_clock::now();
  for (Duration left = std::max(timeout, Duration::zero());;) {
    const timespec slice = ToTimespec(std::min(left, kStopCheckPeriod));
    const int ready = ppoll(&entry, 1, &slice, nullptr);
    if (closed_) FailClosed();
    if (ready > 0) return true;
    left = timeout - (std::chrono::steady_clock::now() - start);
    if (left <= Duration::zero() || StopRequested()) return false;
  }
}

std::optional<std::size_t> Socket::Outcome(std::ptrdiff_t result, std::string_view action) {
  const int code = errno;
  if (result > 0) return static_cast<std::size_t>(result);
  if (closed_) FailClosed();
  if (result == 0) return 0;
  if (code == EAGAIN || code == EINTR) return std::nullopt;
  if (kind_ == SocketKind::Tcp) connected_ = false;
  throw SocketError(action, code);
}

std::optional<std::size_t> Socket::Receive(std::span<std::uint8_t> buffer) {
  const Use use(*this);
  const auto count = Outcome(recv(use.Descriptor(), buffer.data(), buffer.size(), 0), "receive");
  if (count == 0U && kind_ == SocketKind::Tcp && !buffer.empty()) connected_ = false;
  return count;
}

std::optional<Datagram> Socket::ReceiveFrom(std::span<std::uint8_t> buffer) {
  const Use use(*this);
  SocketAddress peer;
  socklen_t size = SocketAddress::kBytes;
  const auto count =
      Outcome(recvfrom(use.Descriptor(), buffer.data(), buffer.size(), 0, peer.Pointer(), &size), "receive");
  if (!count) return std::nullopt;
  return Datagram{peer.ToEndPoint(), buffer.first(*count)};
}

std::span<const Datagram> Socket::ReceiveBatch(DatagramBatch& batch) {
  const Use use(*this);
  return batch.Received(Outcome(batch.Receive(use.Descriptor()), "receive").value_or(0));
}

std::size_t Socket::Send(ByteView bytes) {
  const Use use(*this);
  return Outcome(send(use.Descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL), "send").value_or(0);
}

std::size_t Socket::SendTo(ByteView bytes, const EndPoint& remote) {
  const Datagram datagram{remote, bytes};
  return SendBatch({&datagram, 1}) * bytes.size();
}

bool Socket::SendAll(ByteView bytes, Duration stallLimit) {
  while (true) {
    bytes = bytes.subspan(Send(bytes));
    if (bytes.empty()) return true;
    if (!WaitWritable(stallLimit)) return false;
  }
}

std::size_t Socket::SendBatch(std::span<const Datagram> datagrams) {
  const std::size_t count = std::min(datagrams.size(), kMaxSendBatch);
  std::array<SocketAddress, kMaxSendBatch> peers;
  std::array<iovec, kMaxSendBatch> parts;
  std::array<mmsghdr, kMaxSendBatch> messages;
  for (std::size_t i = 0; i < count; ++i) {
    peers[i] = SocketAddress(datagrams[i].peer);
    parts[i] = {const_cast<std::uint8_t*>(datagrams[i].bytes.data()), datagrams[i].bytes.size()};
    messages[i] = {{peers[i].Pointer(), SocketAddress::kBytes, &parts[i], 1}};
  }
  const Use use(*this);
  return Outcome(sendmmsg(use.Descriptor(), messages.data(), static_cast<unsigned>(count), MSG_NOSIGNAL), "send")
      .value_or(0);
}

}  // namespace Os
