#pragma once

#include <atomic>
#include <filesystem>
#include <vector>

#include "net/protocol/Operation.h"
#include "net/protocol/RPCModel.h"
#include "net/wire/ReliableReceiver.h"
#include "net/wire/ReliableSender.h"
#include "platform/os/Socket.h"

namespace Load {

/// What all the bots together have seen. For any thread.
struct Tally {
  std::atomic<int> playing = 0;  ///< Bots that have had their first list.
  std::atomic<int> settled = 0;
  std::atomic<int> toldTheEnd = 0;     ///< Bots told that their room has ended.
  std::atomic<int> toldTheyAgree = 0;  ///< Of those, the ones whose settlements agree.
  std::atomic<std::int64_t> listsInOrder = 0;
  std::atomic<std::int64_t> inputsRelayed = 0;
};

/// A player of the example's server that sends what a real client sends, and answers every list with an input, but has
/// no threads and computes no match. For one thread.
class Bot {
 public:
  Bot(const Os::EndPoint& server, const std::filesystem::path& spillFile, Tally& tally);

  [[nodiscard]] const Os::Socket& GetSocket() const { return socket_; }

  void LogIn(const std::string& name);

  /// Handles the datagram that is waiting, if there is one.
  void Receive(std::span<std::uint8_t> buffer, TimePoint now);

  /// Sends what is new, and what has gone unacknowledged for too long.
  void Send(TimePoint now);

  void Quit();

  struct RoundTrip {
    TimePoint sent;
    double ms;
  };

  /// Asks the server to echo the time; each answer adds to `roundTrips`.
  void Ping(TimePoint now);
  std::vector<RoundTrip> roundTrips;

 private:
  void Handle(const Net::Wire::Record& record, TimePoint now);
  void ReadBody(ByteView body, TimePoint now);
  void Answer(const Net::Share::OperationList& list);
  void TakeCall(const Net::Share::FuncData& call);

  Tally& tally_;
  Os::Socket socket_{Os::SocketKind::Udp};
  Net::Wire::ReliableSender sender_;
  Net::Wire::ReliableReceiver receiver_;
  Bytes plainRecords_;
  Bytes reliableRecords_;
  int nextList_ = 0;
  bool hasSettled_ = false;
};

}  // namespace Load
