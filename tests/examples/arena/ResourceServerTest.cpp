// The example's web server, in the example's server process.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <list>
#include <thread>

#include "arena/resources/ResourceServer.h"
#include "examples/arena/ProgramsFixture.h"
#include "platform/os/Socket.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace Arena {
namespace {

using namespace std::chrono_literals;

class ArenaResources : public ProgramsFixture {
 protected:
  ArenaResources() { StartServer({}); }

  /// Where the configuration is, on the server.
  [[nodiscard]] std::string ConfigurationPath() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree_)) {
      if (entry.path().filename() == "GlobalData.ini") return "/" + entry.path().lexically_relative(tree_).string();
    }
    throw std::runtime_error("The tree has no configuration.");
  }

  [[nodiscard]] std::uint16_t ResourcePort() const {
    return static_cast<std::uint16_t>(std::stoi(resources_.substr(resources_.rfind(':') + 1)));
  }

  /// Gives up after `patience`, for a connection and for each read.
  [[nodiscard]] httplib::Result Fetch(const std::string& path, std::chrono::seconds patience = 10s) const {
    httplib::Client client("127.0.0.1", ResourcePort());
    client.set_connection_timeout(patience);
    client.set_read_timeout(patience);
    return client.Get(path);
  }
};

TEST_F(ArenaResources, ServesTheTreeAndTellsWhereTheGameServerIs) {
  const httplib::Result configuration = Fetch(ConfigurationPath());
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->status, 200);
  EXPECT_THAT(configuration->body, testing::EndsWith(fmt::format("\n[Network]\nIp=127.0.0.1\nPort={}\n", port_)));

  const std::string folder = ConfigurationPath().substr(0, ConfigurationPath().rfind('/'));
  for (const std::string& path : {folder + "/missing", folder + "/../../../../../etc/passwd", folder + "%2F..%2F..",
                                  folder, std::string("/%zz")}) {
    const httplib::Result result = Fetch(path);
    ASSERT_TRUE(result) << path;
    EXPECT_THAT(result->status, testing::AnyOf(400, 404)) << path;
  }
}

// As a client does that ends its side of the stream once it has asked.
TEST_F(ArenaResources, AnswersAClientThatHasHungUpItsSide) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const timeval patience{.tv_sec = 10, .tv_usec = 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(ResourcePort());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Far more than the system takes at once.
  std::string body(8 << 20, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
  Os::ReplaceFile(tree_ / "large.bytes", AsBytes(body));
  const std::string request = "GET /large.bytes HTTP/1.0\r\n\r\n";
  ASSERT_EQ(send(socket, request.data(), request.size(), MSG_NOSIGNAL), std::ssize(request));
  shutdown(socket, SHUT_WR);
  std::string answer;
  std::array<char, 4096> buffer{};
  for (ssize_t count = 0; (count = recv(socket, buffer.data(), buffer.size(), 0)) > 0;)
    answer.append(buffer.data(), count);
  close(socket);
  EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(answer.ends_with("\r\n\r\n" + body)) << answer.size() << " bytes of an answer";
}

TEST_F(ArenaResources, SlowConnectionsKeepNoPlayerFromFetching) {
  const std::string request = "GET " + ConfigurationPath() + " HTTP/1.1\r\nHost: x\r\n";
  std::list<Os::Socket> slow;
  for (int count = 0; count < 20; ++count) {
    slow.emplace_back(Os::SocketKind::Tcp).Connect({Os::IpAddress::Loopback(), ResourcePort()});
  }
  // Each sends the next byte of a request that never ends, every two seconds, until the fetch is over.
  std::mutex mutex;
  std::condition_variable_any over;
  std::jthread dribbler([&](std::stop_token stop) {
    for (std::size_t next = 0; !stop.stop_requested(); ++next) {
      for (Os::Socket& socket : slow) {
        try {
          socket.Send(AsBytes(request).subspan(next % request.size(), 1));
        } catch (const Os::SocketError&) {
          // Closed by the server, which may give up on it.
        }
      }
      std::unique_lock lock(mutex);
      over.wait_for(lock, stop, 2s, [] { return false; });
    }
  });

  const httplib::Result configuration = Fetch(ConfigurationPath());
  dribbler.request_stop();
  ASSERT_TRUE(configuration) << "no answer within 10 s";
  EXPECT_EQ(configuration->status, 200);
}

/// The answer on `socket`, up to the end of its body or of the stream; empty when the server closes it unanswered.
std::string AnswerOn(Os::Socket& socket) {
  std::string answer;
  std::array<std::uint8_t, 4096> buffer{};
  const auto isWhole = [&] {
    const std::size_t headEnd = answer.find("\r\n\r\n");
    const std::size_t length = answer.find("Content-Length: ");
    return headEnd != std::string::npos && length < headEnd &&
           answer.size() >= headEnd + 4 + std::stoul(answer.substr(length + 16));
  };
  while (!isWhole() && socket.WaitReadable(30s)) {
    const auto count = socket.Receive(buffer);
    if (count == 0U) break;
    if (count) answer.append(AsText(ByteView(buffer).first(*count)));
  }
  return answer;
}

// A room of players behind one router that start at once: what is over the address's share waits for a place, and
// every one gets its file.
TEST_F(ArenaResources, EveryConnectionOfACrowdOfOneAddressIsAnswered) {
  const std::string body(3000, 'x');
  Os::ReplaceFile(tree_ / "asset.bytes", AsBytes(body));
  const std::string request = "GET /asset.bytes HTTP/1.1\r\nHost: x\r\n\r\n";
  std::list<Os::Socket> crowd;
  for (int count = 0; count < 400; ++count) {
    Os::Socket& socket = crowd.emplace_back(Os::SocketKind::Tcp);
    socket.Connect({Os::IpAddress::Loopback(), ResourcePort()});
    ASSERT_EQ(socket.Send(AsBytes(request)), request.size());
  }
  int answered = 0;
  for (Os::Socket& socket : crowd) {
    const std::string answer = AnswerOn(socket);
    socket.Close();
    if (answer.starts_with("HTTP/1.1 200 OK\r\n") && answer.ends_with("\r\n\r\n" + body)) ++answered;
  }
  EXPECT_EQ(answered, 400);
}

// The bound that keeps connections from taking every descriptor: what it turns away it closes at once.
TEST_F(ArenaResources, AllAddressesHoldAtMostTheirShareOfConnections) {
  std::list<Os::Socket> idle;
  const auto connect = [&]() -> Os::Socket& {
    Os::Socket& socket = idle.emplace_back(Os::SocketKind::Tcp);
    socket.Connect({Os::IpAddress::Loopback(), ResourcePort()});
    return socket;
  };
  for (std::size_t count = 0; count < ResourceServer::kMaxConnections; ++count) connect();
  Os::Socket& turnedAway = connect();
  std::array<std::uint8_t, 16> buffer{};
  ASSERT_TRUE(turnedAway.WaitReadable(10s));
  EXPECT_EQ(turnedAway.Receive(buffer), 0U);
  EXPECT_FALSE(idle.front().WaitReadable(0s)) << "those before it stay";
  EXPECT_FALSE(std::prev(idle.end(), 2)->WaitReadable(0s)) << "those before it stay";

  idle.clear();
  const auto isServed = [&] {
    const httplib::Result configuration = Fetch(ConfigurationPath());
    return configuration && configuration->status == 200;
  };
  EXPECT_TRUE(Testing::WaitUntil(isServed));
}

TEST_F(ArenaResources, ServesOnlyFilesWhoseRealPathIsInTheTree) {
  const Testing::TempFolder outside;
  Os::ReplaceFile(outside / "secret.txt", AsBytes(std::string("not for the players")));
  Os::ReplaceFile(tree_ / "inside.txt", AsBytes(std::string("for the players")));
  std::filesystem::create_symlink(outside / "secret.txt", tree_ / "out-link");
  std::filesystem::create_directory_symlink(outside.Path(), tree_ / "out-folder");
  std::filesystem::create_symlink("../tree/inside.txt", tree_ / "in-link");
  std::filesystem::create_directory_symlink(".", tree_ / "in-folder");

  for (const std::string path : {"/out-link", "/out-folder/secret.txt"}) {
    const httplib::Result result = Fetch(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 400) << path;
    EXPECT_THAT(result->body, testing::Not(testing::HasSubstr("not for the players"))) << path;
  }
  for (const std::string path : {"/in-link", "/in-folder/inside.txt"}) {
    const httplib::Result result = Fetch(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 200) << path;
    EXPECT_EQ(result->body, "for the players") << path;
  }
}

}  // namespace
}  // namespace Arena
