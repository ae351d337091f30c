#include "net/client/StreamClient.h"

#include <fmt/core.h>

namespace Net::Client {

using namespace std::chrono_literals;

ClientBase::Task StreamClient::ConnectResult(const std::string& host, int port, int localPort, ConnectCallback result) {
  const auto handshake = [=, this](Attempt attempt) {
    try {
      OpenAfresh(host, port, localPort);
      return IfCurrent(attempt, [this] { Connected = true; }) && AwaitIdentity(attempt);
    } catch (const Error& error) {
      if (IsCurrent(attempt)) LogConnectFailure(std::string("连接错误:") + error.what());
      return false;
    }
  };
  return RunHandshake(handshake, std::move(result));
}

void StreamClient::OpenAfresh(const std::string& host, int port, int localPort) {
  CloseSockets();
  ResetChannel();
  UID = 0;
  OpenSocket(host, port, localPort);
}

// The workers start only afterwards, so that a failure leaves none behind.
bool StreamClient::AwaitIdentity(Attempt attempt) {
  const auto stream = Present(SocketFor(0, /*reliable=*/true));
  const TimePoint deadline = Time().Now() + kHandshakeTimeout;
  Bytes buffer(Wire::kMaxDatagramBytes);
  while (UID == 0 && IsCurrent(attempt) && !Os::StopRequested()) {
    if (Time().Now() >= deadline) throw IoError("uid赋值失败!");
    try {
      if (stream->WaitReadable(10ms)) ReceiveUpdate(*stream, buffer);
    } catch (const Os::SocketError&) {
      // It took the connection and ended it: there is a server, and it will not have this client now.
      ReportTurnedAway(attempt, Share::NetworkState::ConnectLost);
      throw;
    } catch (const std::exception& error) {
      NetworkException(error);
    }
    Share::NetworkState reason = networkState;
    if (reason == Share::NetworkState::ExceededNumber || reason == Share::NetworkState::BlockConnection) {
      // Raised now, before the failure takes its place; unless a tick has raised it already.
      if (networkState.compare_exchange_strong(reason, Share::NetworkState::None)) ReportTurnedAway(attempt, reason);
      return false;
    }
  }
  return UID != 0;
}

void StreamClient::StartupThread() { StartWorkers("SendDataHandle"); }

void StreamClient::ResetChannel() {
  ClientBase::ResetChannel();
  const std::lock_guard lock(splitterMutex_);
  splitter_.Reset();
  splitter_.Spill().SetPath(chosenSpill_.value_or(SpillPathIn(persistentDataPath)));
}

void StreamClient::SendRTDataHandle() { SendDataHandle(rtRPCModels, /*reliable=*/true); }

void StreamClient::WriteDataBody(Bytes& stream, Wire::ModelQueue& models, int count, bool reliable) {
  if (!reliable) return ClientBase::WriteDataBody(stream, models, count, reliable);
  WritePackets(stream, models, count, reliable, Wire::PacketLimits::Stream(frame));
}

void StreamClient::SendByteData(ByteView buffer, bool reliable) {
  try {
    // Half a packet would put the server out of step, so a stall ends the connection.
    if (!Present(SocketFor(buffer.size(), reliable))->SendAll(buffer)) EndStream("The server takes no data.");
  } catch (const Os::SocketError&) {
    OnSendErrorHandle(buffer, reliable);
    throw;
  }
  traffic.CountSent(buffer.size());
}

void StreamClient::ResolveBuffer(ByteView buffer, bool isTcp) {
  if (!isTcp) return ClientBase::ResolveBuffer(buffer, isTcp);
  std::vector<Action> handlers;
  std::unique_lock lock(splitterMutex_);
  Wire::FirstFailure failure;
  failure.Run([&] { Split(buffer, handlers); });
  const bool broken = splitter_.IsBroken();
  const bool awaitsMore = splitter_.PendingReads() > 0 && buffer.size() < Wire::kStreamReadBytes;
  lock.unlock();
  failure.Run([&] { RunInOrder(handlers); });
  lock.lock();
  if (splitter_.PendingBytes() == 0) NameSpillFile();
  lock.unlock();
  if (broken) EndStream("The stream cannot be read any further.");
  failure.Rethrow();
  if (awaitsMore) Os::Sleep(1ms);  // Lets more arrive, since a packet may take only so many reads.
}

void StreamClient::EndStream(const std::string& reason) {
  Present(SocketFor(0, /*reliable=*/true))->Disconnect();
  throw Os::SocketError(reason);
}

void StreamClient::Split(ByteView read, std::vector<Action>& handlers) {
  const auto deliver = [&](ByteView body) {
    handlers.emplace_back([this, body = CopyOf(body)] { DataHandle(body); });
    NameSpillFile();
  };
  const auto progress = [&](int done, int total) {
    handlers.emplace_back([=, this] { InvokeRevdRTProgress(done, total); });
  };
  splitter_.Feed(read, {frame, StackBufferSize, StackNumberMax, badHeadText_},
                 {.check = [this](int index, std::uint8_t code) { return OnCRC(index, code); },
                  .deliver = deliver,
                  .progress = progress,
                  .skipped = [] {}});
}

// Only between packets, when the file holds nothing: after each packet, and after the handlers of a read, one of which
// may have taken the identity. Until there is one, the file keeps the random name that the connect gave it.
void StreamClient::NameSpillFile() {
  if (!chosenSpill_ && UID == 0) return;
  auto wanted = chosenSpill_.value_or(persistentDataPath.Get() / fmt::format("c{}.stream", UID.load()));
  if (splitter_.Spill().Path() != wanted) splitter_.Spill().SetPath(std::move(wanted));
}

std::optional<std::filesystem::path> StreamClient::StackStream() const {
  const std::lock_guard lock(splitterMutex_);
  return splitter_.Spill().IsOpen() ? std::optional(splitter_.Spill().Path()) : std::nullopt;
}

void StreamClient::SetStackStream(std::filesystem::path path) {
  const std::lock_guard lock(splitterMutex_);
  chosenSpill_ = std::move(path);
  if (splitter_.PendingBytes() == 0) NameSpillFile();
}

}  // namespace Net::Client
