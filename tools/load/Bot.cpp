#include "load/Bot.h"

#include "net/protocol/NetCmd.h"
#include "net/wire/ChannelSettings.h"
#include "net/wire/Fields.h"
#include "net/wire/Packet.h"
#include "net/wire/Payloads.h"
#include "platform/codec/Protobuf.h"
#include "serialization/converters/NetConvert.h"

namespace Load {
namespace {

using namespace Net::Share;
using namespace Net::Wire;
using Net::Component::Command;

constexpr double kRtoMs = 100;

/// An answer later than this is taken for a stray.
constexpr auto kPingLimit = std::chrono::seconds(30);

const ChannelSettings kChannel;

Bytes Head() {
  Bytes head;
  AppendHead(head, kChannel.CRCCode);
  return head;
}

Bytes Seal(Bytes packet) { return SealPacket(std::move(packet), kHeadBytes, /*compress=*/false); }

/// Both sticks are held, which makes it as long as an input gets.
Operation Input() {
  Operation input;
  input.MovingDir = {0.6f, 0.8f};
  input.PlayDir = {-0.8f, 0.6f};
  return input;
}

}  // namespace

Bot::Bot(const Os::EndPoint& server, const std::filesystem::path& spillFile, Tally& tally) : tally_(tally) {
  socket_.Connect(server);
  receiver_.Spill().SetPath(spillFile);
}

void Bot::LogIn(const std::string& name) {
  const Bytes call = NetConvert::Serialize(RPCModel(NetCmd::CallRpc, "Login", BoxAll(name, "any secret")));
  AppendRecord(reliableRecords_, {.kernel = true, .cmd = NetCmd::CallRpc, .payload = call});
}

void Bot::Receive(std::span<std::uint8_t> buffer, TimePoint now) {
  const auto isPair = [](int index, std::uint8_t code) { return IsCheckPair(kChannel.CRCCode, index, code); };
  const ByteView datagram = buffer.first(socket_.Receive(buffer).value_or(0));
  if (!datagram.empty()) sender_.NoteHeard(now);
  if (const auto body = OpenDatagram(datagram, kHeadBytes, isPair)) ReadBody(*body, now);
}

void Bot::ReadBody(ByteView body, TimePoint now) {
  Net::Wire::ReadBody(body, End::Client, [&](const Record& record) {
    Handle(record, now);
    return true;
  });
}

void Bot::Handle(const Record& record, TimePoint now) {
  const auto reply = [&](std::uint8_t cmd, ByteView payload) {
    AppendRecord(plainRecords_, {.cmd = cmd, .payload = payload});
  };
  switch (record.cmd) {
    case NetCmd::ReliableTransport:
      return receiver_.Receive(record.payload, now, {.mtu = kChannel.MTU, .rtoMs = kRtoMs},
                               {reply, [](int, int) {}, [&](ByteView body) { ReadBody(body, now); }});
    case NetCmd::ReliableCallback:
    case NetCmd::TakeFrame:
    case NetCmd::TakeFrameList:
      return sender_.TakeFeedback(record.cmd, record.payload);
    case NetCmd::Ping:
      return reply(NetCmd::PingCallback, record.payload);
    case NetCmd::PingCallback:
      if (const auto ms = RoundTripMs(record.payload, now, kPingLimit)) {
        roundTrips.push_back(
            {now - std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(*ms)), *ms});
      }
      return;
    case NetCmd::SendHeartbeat:
      return reply(NetCmd::RevdHeartbeat, {});
    case NetCmd::OperationSync:
      return Answer(Codec::Protobuf::Decode<OperationList>(record.payload));
    case NetCmd::CallRpc:
      return TakeCall(NetConvert::Deserialize(record.payload));
    default:
      return;
  }
}

void Bot::Answer(const OperationList& list) {
  if (hasSettled_) return;  // The lists go on until the whole room has.
  if (nextList_ == 0) ++tally_.playing;
  if (list.frame == nextList_) ++tally_.listsInOrder;
  nextList_ = std::max(nextList_, list.frame + 1);

  const std::uint8_t command = list.Entries().empty() ? 0 : list.Entries().front().Cmd;
  Operation answer = Input();
  if (command == Command::StartInit) answer = Operation(Command::InitComplete);
  if (command == Command::Settlement) {
    answer = Operation(Command::Settlement, Bytes{0});
    hasSettled_ = true;
    ++tally_.settled;
  }
  if (command == 0) tally_.inputsRelayed += std::ssize(list.Entries());
  const Bytes payload = Codec::Protobuf::Encode(OperationList(list.frame, {answer}));
  AppendRecord(reliableRecords_, {.cmd = NetCmd::OperationSync, .payload = payload});
}

void Bot::TakeCall(const FuncData& call) {
  if (call.error || call.name != "MatchOver" || call.pars.size() != 1) return;
  ++tally_.toldTheEnd;
  if (const bool* agreed = call.pars[0].TryGet<bool>(); agreed && *agreed) ++tally_.toldTheyAgree;
}

void Bot::Send(TimePoint now) {
  if (!plainRecords_.empty()) {
    Bytes packet = Head();
    AppendBytes(packet, plainRecords_);
    socket_.Send(Seal(std::move(packet)));
    plainRecords_.clear();
  }
  if (!reliableRecords_.empty() && sender_.MayAddFrame(/*oneAtATime=*/false)) {
    sender_.AddFrame(reliableRecords_, kChannel.MTU, Head());
    reliableRecords_.clear();
  }
  sender_.ApplyFeedback([](int, int) {});
  sender_.SendDue(
      now, kRtoMs, SendBudget::OfClient(kChannel.MTPS), [](Bytes packet) { return Seal(std::move(packet)); },
      [&](ByteView packet) { socket_.Send(packet); });
}

void Bot::Ping(TimePoint now) { AppendRecord(plainRecords_, {.cmd = NetCmd::Ping, .payload = PackPing(now)}); }

void Bot::Quit() { socket_.Send(FixedFrame(NetCmd::QuitGame, kChannel.CRCCode)); }

}  // namespace Load
