#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/Bytes.h"
#include "platform/base/Clock.h"
#include "platform/os/EndPoint.h"
#include "platform/os/SocketError.h"

namespace Os {

class DatagramBatch;

enum class SocketKind {
  Udp,
  Tcp,
  /// Receives every UDP packet of the host with its IP and UDP headers. Needs the CAP_NET_RAW privilege.
  RawUdp,
  /// ICMP echo, in the form that needs no privilege where the system allows it.
  Icmp,
  RawIcmp,
};

struct Datagram {
  EndPoint peer;
  ByteView bytes;
};

/// An IPv4 socket that any number of threads may use and close at once. Only `Connect`, `SendAll` and the waits block,
/// and they end when the socket is closed or the thread is asked to stop. Failures throw `SocketError`; any use after
/// `Close` throws `ObjectDisposedError`.
class Socket {
 public:
  static constexpr std::size_t kMaxDatagramBytes = 65507;

  explicit Socket(SocketKind kind);
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  [[nodiscard]] SocketKind Kind() const { return kind_; }
  [[nodiscard]] EndPoint LocalEndPoint() const;

  /// The peer that was connected to or accepted; it is remembered after the connection has ended.
  [[nodiscard]] std::optional<EndPoint> RemoteEndPoint() const;

  /// True from `Connect` or `Accept` until `Disconnect`, `Close`, or the end or failure of a stream.
  [[nodiscard]] bool Connected() const { return connected_; }
  [[nodiscard]] bool IsClosed() const;

  void SetNoDelay(bool on);
  void SetBroadcast(bool on);
  void SetDontFragment(bool on);

  /// For a raw socket: what is sent begins with its own IP header.
  void SetHeaderIncluded(bool on);

  /// For a raw UDP socket: the system drops every packet but an unfragmented IPv4 one without options to `port`, and
  /// what is waiting already.
  void KeepOnlyUdpTo(std::uint16_t port);

  /// Both ask for kernel buffers of this size; the system may grant less.
  void SetReceiveBufferBytes(int bytes);
  void SetSendBufferBytes(int bytes);

  /// Port 0 takes a free one.
  void Bind(const EndPoint& local);
  void Listen(int backlog);

  /// Null when no connection is waiting.
  [[nodiscard]] std::shared_ptr<Socket> Accept();

  /// On a datagram socket this only fixes the peer.
  void Connect(const EndPoint& remote, Duration timeout = std::chrono::seconds(20));

  /// Ends the connection and keeps the socket.
  void Disconnect();

  /// Wakes whoever waits on the socket. What a stream has already accepted is still delivered.
  void Close();

  /// True as soon as the next receive (or send) has something to report, an error or the stream's end included.
  [[nodiscard]] bool WaitReadable(Duration timeout) const;
  [[nodiscard]] bool WaitWritable(Duration timeout) const;

  /// Empty when nothing is waiting. On a stream, 0 is its end.
  [[nodiscard]] std::optional<std::size_t> Receive(std::span<std::uint8_t> buffer);

  /// Empty when nothing is waiting; the result views `buffer`.
  [[nodiscard]] std::optional<Datagram> ReceiveFrom(std::span<std::uint8_t> buffer);

  /// Takes as many waiting datagrams as `batch` holds, in one system call. They are valid until the batch's next use.
  [[nodiscard]] std::span<const Datagram> ReceiveBatch(DatagramBatch& batch);

  /// Both return how many bytes the system took: 0 when its buffer is full.
  std::size_t Send(ByteView bytes);
  std::size_t SendTo(ByteView bytes, const EndPoint& remote);

  /// Waits for room until everything is sent. False when the thread was asked to stop, or when the peer has taken
  /// nothing for `stallLimit`; a stream may then have been left in the middle of `bytes`.
  bool SendAll(ByteView bytes, Duration stallLimit = std::chrono::seconds(20));

  /// Sends from the front of `datagrams` in one system call, and returns how many went: 0 when the buffer is full.
  /// An error is always the first datagram's.
  std::size_t SendBatch(std::span<const Datagram> datagrams);

 private:
  friend class Poller;

  /// Keeps the descriptor open during a system call, so that its number cannot be reused under it.
  class Use {
   public:
    explicit Use(const Socket& socket);
    ~Use() { socket_.Release(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    [[nodiscard]] int Descriptor() const { return socket_.descriptor_; }

   private:
    const Socket& socket_;
  };

  Socket(int descriptor, const EndPoint& remote);

  void Release() const;
  void SetOption(int level, int name, int value);
  void SetBufferBytes(int privilegedName, int name, int bytes);
  void MarkConnected(const EndPoint& remote);
  void FinishConnecting(const EndPoint& remote, Duration timeout);
  [[nodiscard]] bool WaitFor(short events, Duration timeout) const;
  [[nodiscard]] std::optional<std::size_t> Outcome(std::ptrdiff_t result, std::string_view action);

  const SocketKind kind_;
  const int descriptor_;
  mutable std::atomic<std::uint32_t> users_ = 1;  // Calls in progress, and one more until `Close`.
  std::atomic<bool> closed_ = false;
  std::atomic<bool> connected_ = false;
  std::atomic<std::uint64_t> remote_ = 0;
};

}  // namespace Os
