/*
 * Tests the gateway that sends clients on to area servers, once over loopback with two areas and a
 * player, and otherwise by handing calls straight to `OnRpcExecute`. What areas report comes out
 * of `OnAreaUpdate` as a short text in a journal, while an order to a caller is read from that
 * caller's own reliable queue. Areas are kept in the order in which they first reported, and the
 * expected choices rest on that.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "net/client/UdpClient.h"
#include "net/server/DCSHelper.h"
#include "net/server/GatewayServer.h"
#include "support/Journal.h"
#include "support/ServerSandbox.h"

namespace Net::Server {
namespace {

using Share::Constituency;
using Share::NetCmd;
using Share::RPCModel;
using testing::ElementsAre;
using Testing::WaitUntil;

using Area = DCSHelper<Client::UdpClient, NetPlayer, NetScene<NetPlayer>>;

// Closes before the derived part is gone, and opens `OnRpcExecute` to the fixture, which calls it
// without a network.
struct OpenGateway : GatewayServer<NetPlayer> {
  ~OpenGateway() override { Close(); }
  using GatewayServer::OnRpcExecute;
};

std::string Summary(const Constituency& area) {
  return fmt::format("{} {} {}", area.name.value(), area.online, area.status.value());
}

class Gateway : public testing::Test, public Testing::ServerSandbox {
 protected:
  Gateway() {
    gateway.MaxThread = 2;
    gateway.OnAreaUpdate.Add([this](const Constituency& area) { reports.Note(Summary(area)); });
  }

  /// Makes a call as a new connection from `address` would, and returns what it is sent reliably.
  template <class... Pars>
  RPCModel CallFrom(const char* address, const char* name, Pars... pars) {
    // The player is made by hand and has no connection behind it, so its address can be anything
    // the test wants to try.
    const auto caller = std::make_shared<NetPlayer>(Os::EndPoint{Os::IpAddress::Parse(address).value(), 1});
    caller->UserID = ++lastUid_;
    gateway.OnRpcExecute(*caller, RPCModel(NetCmd::CallRpc, name, BoxAll(pars...)));
    // Stays empty if nothing was queued; the "UpdateArea" calls below do not look at it.
    RPCModel answer;
    (void)caller->tcpRPCModels.TryDequeue(answer);
    return answer;
  }

  Testing::Journal reports;
  OpenGateway gateway;

 private:
  int lastUid_ = 0;
};

TEST_F(Gateway, AClientListsTheAreasIsSentToOneAndArrives) {
  StartOnLoopback(gateway);
  Area east, west;
  east.Name = "east";
  west.Name = "west";
  for (Area* area : {&east, &west}) {
    area->MaxThread = 1;
    area->GatewayPort = gateway.Port;
    StartOnLoopback(*area);
    // Waiting for the report before the next area starts puts east at index 0 and west at index 1.
    ASSERT_THAT(reports.Take(1), ElementsAre(area->Name + " 0 顺畅"));
  }

  Client::UdpClient player;
  player.Connect("127.0.0.1", gateway.Port).wait();
  const RPCModel answer = player.Call("GetArea", "SetArea", BoxAll()).get();
  const auto areas = answer.pars.at(0).As<List<std::shared_ptr<Constituency>>>();
  ASSERT_EQ(areas.size(), 2U);
  EXPECT_THAT(*areas[1], testing::FieldsAre("west", 0, "顺畅", "127.0.0.1", west.Port.load()));

  player.SendRT("AutoSelectArea");
  // Both areas are empty, so the first one is chosen. The player has arrived there but not logged
  // in, and the gateway counts it already.
  ASSERT_TRUE(WaitUntil([&] { return east.UnClientNumber() == 1 && player.Connected; }));
  EXPECT_EQ(gateway.serverArea().at(0).online, 1);
  player.SendRT("Login");
  ASSERT_TRUE(WaitUntil([&] { return east.OnlinePlayers() == 1; }));

  east.RemoveClient(*east.Clients().at(0));
  EXPECT_THAT(reports.Take(1), ElementsAre("east 0 顺畅"));
  // The new report replaced east's entry instead of adding a third.
  EXPECT_EQ(gateway.serverArea().size(), 2U);
  player.Close(/*await=*/false, 0);
}

TEST_F(Gateway, AnAreaDoesNotStartWithoutIt) {
  // With no room for anyone, the gateway turns away the area's own connection too, and starting
  // the area fails.
  gateway.OnlineLimit = 0;
  Area area;
  area.GatewayPort = StartOnLoopback(gateway);
  EXPECT_THAT([&] { StartOnLoopback(area); },
              testing::ThrowsMessage<Error>(testing::StrEq("网关服务器尚未开启，连接失败!")));
  EXPECT_FALSE(area.IsRunServer);
}

TEST_F(Gateway, PicksTheFirstAreaBelowTheLimitUntilNoneIs) {
  for (const auto& [port, online] : {std::pair<std::uint16_t, int>{1, 1001}, {2, 799}, {3, 1000}, {4, 799}}) {
    CallFrom("127.0.0.1", "UpdateArea", port, "host", port, online);
  }
  EXPECT_THAT(reports.Take(), ElementsAre("1 1001 爆满", "2 799 拥挤", "3 1000 拥挤", "4 799 拥挤"));
  // Area 1 is over the limit and area 3 too. Area 2 goes from 799 to 800 with the first order and
  // drops out, so the second goes to area 4. Then the counts are 1001, 800, 1000 and 800, and the
  // third caller is blocked.
  for (const std::uint16_t port : {2, 4}) {
    const RPCModel order = CallFrom("10.0.0.9", "AutoSelectArea");
    EXPECT_EQ(order.cmd, NetCmd::SwitchPort);
    EXPECT_EQ(order.pars, BoxAll("host", port));
  }
  const RPCModel refusal = CallFrom("10.0.0.9", "AutoSelectArea");
  EXPECT_EQ(refusal.cmd, NetCmd::BlockConnection);
  EXPECT_EQ(refusal.Buffer(), Bytes{0});
}

TEST_F(Gateway, TakesOnlyValidReportsFromTrustedAddresses) {
  constexpr std::uint16_t kPort = 7000;
  gateway.AllowedAreaAddresses = {Os::IpAddress::Parse("10.0.0.2").value()};
  CallFrom("10.0.0.3", "UpdateArea", "stranger", "host", kPort, 0);
  CallFrom("127.0.0.1", "UpdateArea", "too few", "host", kPort);
  // The plain 7000 is boxed as an `int` and `kPort` as a 16-bit number: the value is the same, but
  // the type is refused.
  CallFrom("127.0.0.1", "UpdateArea", "wide port", "host", 7000, 0);
  CallFrom("127.0.0.1", "UpdateArea", "no address", nullptr, kPort, 0);
  CallFrom("127.0.0.1", "UpdateArea", "count as text", "host", kPort, "0");
  CallFrom("127.0.0.1", "UpdateArea", "negative count", "host", kPort, -1);
  CallFrom("10.0.0.2", "UpdateArea", "listed", "host", kPort, 500);
  EXPECT_THAT(reports.Take(), ElementsAre("listed 500 顺畅"));
  EXPECT_EQ(gateway.serverArea().size(), 1U);
  // Seven calls, of which one is taken. The refused ones fail by address, missing count, port
  // type, null host, count type and negative count.
  EXPECT_EQ(log.Count("Refused \"UpdateArea\""), 6);
}

}  // namespace
}  // namespace Net::Server
