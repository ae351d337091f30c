/*
 * Sets up a server for tests whose periodic work stands still until a test asks for it. Stepped
 * turns off the scene loop and offers Tick and HeartPass, and two function members let a test
 * replace admission and white list. ServerTest owns the server and its peers. The first Join
 * starts the server, so settings needed from the start belong before it.
 */
#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "net/protocol/NetCmd.h"
#include "net/server/ServerBase.h"
#include "support/Journal.h"
#include "support/ServerSandbox.h"
#include "support/WaitUntil.h"
#include "support/WirePeer.h"

namespace Net::Server {

using Share::NetCmd;
using Share::RPCModel;
using Testing::Journal;
using Testing::Pack;
using Testing::RecordOf;
using Testing::WaitUntil;
using Testing::WirePeer;

using PlainScene = NetScene<NetPlayer>;
using PlainServer = ServerBase<NetPlayer, PlainScene>;

/// A server whose heartbeat passes and scene ticks are the test's to make, and whose traffic counters keep counting
/// unless somebody listens to them.
template <class Base = PlainServer>
class Stepped : public Base {
 public:
  Stepped() {
    this->MaxThread = 2;
    this->HeartInterval = 3'600'000;
  }
  // Closes while this object's overrides still exist, since running server threads may call them.
  ~Stepped() override { this->Close(); }

  void HeartPass() { this->HeartHandle(); }
  void Tick() { this->UpdateScenes(); }

  std::function<bool(NetPlayer&, const RPCModel&)> admits = [](NetPlayer&, const RPCModel&) { return true; };
  std::function<bool(const Os::EndPoint&)> whiteList = [](const Os::EndPoint&) { return false; };

 private:
  using Player = typename Base::PlayerList::value_type::element_type;

  void SceneUpdateHandle() override {}
  void DataTrafficThread() override {
    if (this->OnNetworkDataTraffic) Base::DataTrafficThread();
  }
  bool OnUnClientRequest(Player& client, const RPCModel& model) override { return admits(client, model); }
  bool IsWhiteList(const Os::EndPoint& point) override { return whiteList(point); }
  void InitServer(Player& client) override { client.IsServer = true; }
};

template <class Server = Stepped<>>
class ServerTest : public testing::Test, public Testing::ServerSandbox {
 protected:
  std::uint16_t Start() { return StartOnLoopback(server); }

  /// A datagram peer that has logged in.
  WirePeer& Join() {
    if (!server.IsRunServer) Start();
    WirePeer& peer = peers.emplace_back(server.Port);
    peer.LogIn();
    return peer;
  }

  auto PlayerOf(const WirePeer& peer) { return server[peer.socket.LocalEndPoint()]; }

  ManualClock clock;
  Journal journal;
  // A deque, because Join hands out references that must survive later additions at the end.
  std::deque<WirePeer> peers;
  // Declared last to be destroyed first, while the clock and journal it may use still live.
  Server server;
};

}  // namespace Net::Server
