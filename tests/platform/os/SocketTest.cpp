/*
 * Runs the socket layer against the loopback interface, with ports picked by the system so that
 * parallel runs don't collide. Connection supplies a connected TCP pair to the stream and poller
 * tests. Waits that should succeed get a generous 30 seconds, while waits that must be broken off
 * last an hour or have no limit, so a missed close or stop request shows as a hang.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "platform/os/DatagramBatch.h"
#include "platform/os/Hosts.h"
#include "platform/os/IcmpEcho.h"
#include "platform/os/InternetChecksum.h"
#include "platform/os/Poller.h"
#include "platform/os/Socket.h"
#include "platform/os/Thread.h"

namespace Os {
namespace {

using namespace std::chrono_literals;
using testing::Contains;

// Port 0 asks the system for a free port, so the real one has to be read from LocalEndPoint after
// Bind.
constexpr EndPoint kAnyLoopbackPort{IpAddress::Loopback(), 0};

struct Connection {
  Connection() {
    listener.Bind(kAnyLoopbackPort);
    listener.Listen(1);
    // With no client yet, Accept returns null instead of blocking.
    EXPECT_EQ(listener.Accept(), nullptr);
    // Connect can finish before Accept is called, because the system completes the handshake for a
    // listening socket. That lets one thread play both ends.
    near.Connect(listener.LocalEndPoint());
    EXPECT_TRUE(listener.WaitReadable(30s));
    far = listener.Accept();
  }

  Socket listener{SocketKind::Tcp};
  Socket near{SocketKind::Tcp};
  std::shared_ptr<Socket> far;
};

TEST(EndPoint, ParsesPrintsAndResolves) {
  // The first byte of the address is the lowest of the number: 10, 0, 200, 5 are 0A, 00, C8, 05.
  EXPECT_EQ(IpAddress::Parse("10.0.200.5")->ToLittleEndian(), 0x05C8000AU);
  for (const char* bad : {"", "10.0.0", "10.0.0.256", "::1", "localhost"}) EXPECT_FALSE(IpAddress::Parse(bad)) << bad;
  EXPECT_EQ(Resolve("localhost", 6666).ToString(), "127.0.0.1:6666");
  EXPECT_THROW((void)Resolve("::1", 1), SocketError);
  EXPECT_THROW((void)Resolve("127.0.0.1", 65536), ArgumentOutOfRangeError);
}

TEST(InternetChecksum, MatchesTheExampleOfItsStandardHoweverTheBytesAreCut) {
  const Bytes bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
  // The words 0001, F203, F4F5 and F6F7 add up to 2DDF0, which folds to DDF2 and is then
  // complemented. The cut after three bytes splits a word between the two pieces.
  EXPECT_EQ(InternetChecksum({ByteView(bytes).first(3), ByteView(bytes).subspan(3)}), 0xFFFF - 0xDDF2);
}

TEST(Socket, CarriesBatchesOfDatagramsWithTheirSender) {
  Socket sender(SocketKind::Udp), receiver(SocketKind::Udp);
  sender.Bind(kAnyLoopbackPort);
  receiver.Bind(kAnyLoopbackPort);
  const std::vector<Bytes> sent{{1}, {}, Bytes(Socket::kMaxDatagramBytes, 7)};
  std::vector<Datagram> datagrams;
  for (const Bytes& bytes : sent) datagrams.push_back({receiver.LocalEndPoint(), bytes});
  ASSERT_EQ(sender.SendBatch(datagrams), 3U);

  // Room for two, so the three datagrams need more than one call.
  DatagramBatch batch(2);
  std::vector<Bytes> received;
  while (received.size() < sent.size() && receiver.WaitReadable(30s)) {
    for (const Datagram& datagram : receiver.ReceiveBatch(batch)) {
      EXPECT_EQ(datagram.peer, sender.LocalEndPoint());
      received.push_back(CopyOf(datagram.bytes));
    }
  }
  EXPECT_EQ(received, sent);
  EXPECT_TRUE(receiver.ReceiveBatch(batch).empty());
  EXPECT_THROW(sender.SendTo(Bytes(Socket::kMaxDatagramBytes + 1), receiver.LocalEndPoint()), SocketError);
  EXPECT_THROW(Socket(SocketKind::Udp).Bind(receiver.LocalEndPoint()), SocketError);
  EXPECT_THAT(PortsInUse(), Contains(receiver.LocalEndPoint().port));
}

TEST(Socket, AStreamSurvivesPartialWritesAndReportsItsEnd) {
  Connection connection;
  EXPECT_EQ(connection.far->RemoteEndPoint(), connection.near.LocalEndPoint());
  EXPECT_THAT(PortsInUse(), Contains(connection.near.LocalEndPoint().port));
  connection.near.SetSendBufferBytes(65536);
  // 4 MiB is far more than the send buffer holds, so SendAll has to go on after partial writes. It
  // needs its own thread, since it can't finish until the other end reads.
  Bytes sent(4 << 20);
  std::iota(sent.begin(), sent.end(), std::uint8_t{0});
  const Thread writer("Writer", [&] {
    EXPECT_TRUE(connection.near.SendAll(sent));
    connection.near.Close();
  });

  Bytes received, block(65536);
  while (connection.far->Connected() && connection.far->WaitReadable(30s)) {
    received.insert(received.end(), block.data(), block.data() + connection.far->Receive(block).value_or(0));
  }
  // Not EXPECT_EQ, which would try to print the megabytes on failure.
  EXPECT_TRUE(received == sent);
  EXPECT_FALSE(connection.far->Connected());
}

TEST(Socket, ReportsARefusedConnection) {
  Socket silent(SocketKind::Tcp);
  // Bound but not listening, so the port is reserved and yet refuses connections.
  silent.Bind(kAnyLoopbackPort);
  EXPECT_THAT([&] { Socket(SocketKind::Tcp).Connect(silent.LocalEndPoint()); },
              testing::Throws<SocketError>(testing::Property(&SocketError::IsConnectionRefused, true)));
}

TEST(Socket, AWaitEndsOnCloseOrOnAStopRequest) {
  Socket closing(SocketKind::Udp), staying(SocketKind::Udp);
  Thread waiter("Waiter", [&] {
    EXPECT_THROW((void)closing.WaitReadable(1h), ObjectDisposedError);
    // Nothing arrives here, so this wait ends by the stop request made when the Thread is
    // destroyed at the end of the test. The sockets are declared first and so outlive it.
    EXPECT_FALSE(staying.WaitReadable(1h));
  });
  closing.Close();
  EXPECT_THROW(closing.Send({}), ObjectDisposedError);
}

TEST(Poller, ReportsWhatIsReadyUnderItsKey) {
  Connection connection;
  Poller poller;
  poller.Watch(*connection.far, 7);
  // A wake that comes before the wait is kept, so the wait without a limit returns at once.
  poller.Wake();
  EXPECT_TRUE(poller.Wait().empty());

  connection.near.Send(Bytes{1});
  auto ready = poller.Wait(30s);
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_THAT(ready[0], testing::FieldsAre(7, true, false));

  // Watching again replaces both key and interest: the byte sent above is still unread, but only
  // writability is reported.
  poller.Watch(*connection.far, 8, Poller::Interest::Write);
  ready = poller.Wait(30s);
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_THAT(ready[0], testing::FieldsAre(8, false, true));

  poller.Forget(*connection.far);
  const Thread stopped("Stopped", [&] { EXPECT_TRUE(poller.Wait().empty()); });
}

TEST(IcmpEcho, LoopbackAnswers) {
  try {
    // Three bytes, so the checksum has to deal with an odd length.
    EXPECT_TRUE(IcmpEcho(IpAddress::Loopback(), AsBytes("odd"), 30s));
  } catch (const SocketError& error) {
    // Systems may deny ICMP sockets to ordinary processes, so a SocketError skips the test.
    GTEST_SKIP() << error.what();
  }
}

}  // namespace
}  // namespace Os
