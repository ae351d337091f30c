#pragma once

#include <atomic>

#include "fuzz/support/Forms.h"
#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Guarded.h"

/// What a hostile peer sends to either end of a connection. Each piece of an input begins with a byte that says in
/// which layers of the protocol the rest is wrapped, so that mutation reaches the inner ones without having to keep the
/// lengths of the outer ones true. With no wrapping, the bytes arrive as they are.
namespace Fuzz {

/// So small that short inputs make frames of several chunks.
inline constexpr int kMtu = 24;

enum class Transport { Udp, Tcp, Mixed };

/// What an input's first byte stands for.
struct Connection {
  explicit Connection(std::uint8_t choice);

  Transport transport;
  Form form;
  bool loggedIn;
};

/// Hands `receive` each datagram or stream read, and goes on when that raises an `Error`.
void SendTraffic(const Connection& connection, ByteView input, FunctionRef<void(ByteView, bool isStream)> receive);

/// Every command, over every transport and in every form.
[[nodiscard]] std::vector<Bytes> TrafficSeeds();

/// The remote calls and the synchronised variables that the seeds address.
struct Callee {
  static void Describe(Reflect::TypeBuilder<Callee>& type);

  void Add(int a, std::uint16_t b) { level = a ^ b; }
  void Say(const std::string& text) { motto = text; }

  std::atomic<int> level = 0;
  Guarded<std::string> motto;
  Guarded<DateTime> seen;
  Guarded<Decimal> price;
};

}  // namespace Fuzz
