#include "arena/resources/ResourceServer.h"

#include <fmt/core.h>

#include <array>
#include <deque>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/os/SocketError.h"

namespace Arena {
namespace {

using namespace std::chrono_literals;

/// The listener's key; those of connections count up from 1.
constexpr std::uint64_t kListenerKey = 0;

/// The bytes of a file read at a time, as the connection takes them.
constexpr std::size_t kBlockBytes = 64 << 10;

/// How long a connection that has been answered may stay, for the client to close it first. Were the server to close
/// it with something of the client's still unread, the system would reset it and could lose the end of the answer.
constexpr auto kClosingTime = 5s;

/// How often the thread looks for connections that are over time, at the least.
constexpr auto kSweepPeriod = 100ms;

/// An accept that fails for want of descriptors would fail again at once.
constexpr auto kAcceptRetryDelay = 10ms;

struct Reply {
  int status;
  const char* reason;
};

constexpr Reply kOk{200, "OK"};
constexpr Reply kBadRequest{400, "Bad Request"};
constexpr Reply kNotFound{404, "Not Found"};
constexpr Reply kMethodNotAllowed{405, "Method Not Allowed"};
constexpr Reply kTooLarge{431, "Request Header Fields Too Large"};

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

/// The file that a request's target names inside `tree`, or nothing for a target that is malformed or leaves it.
std::optional<std::filesystem::path> FileOf(const std::filesystem::path& tree, std::string_view target) {
  if (!target.starts_with('/')) return std::nullopt;
  target = target.substr(0, target.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      path += target[i];
      continue;
    }
    const auto high = i + 2 < target.size() ? HexDigit(target[i + 1]) : std::nullopt;
    const auto low = high ? HexDigit(target[i + 2]) : std::nullopt;
    if (!low) return std::nullopt;
    path += static_cast<char>(*high * 16 + *low);
    i += 2;
  }
  std::filesystem::path file = tree;
  for (std::size_t begin = 1; begin <= path.size();) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view segment = std::string_view(path).substr(begin, end - begin);
    if (segment == ".." || segment.find('\0') != std::string_view::npos) return std::nullopt;
    if (!segment.empty() && segment != ".") file /= segment;
    begin = end + 1;
  }
  return file;
}

/// `file` with every link resolved, or nothing when it then lies outside `realTree`, which has its links resolved too.
std::optional<std::filesystem::path> RealPathIn(const std::filesystem::path& realTree,
                                                const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(file, error);
  if (error) return std::nullopt;
  const std::filesystem::path relative = real.lexically_relative(realTree);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return real;
}

std::string_view TypeOf(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".json") return "application/json";
  if (extension == ".ini" || extension == ".txt" || extension == ".lua") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

std::string HeadOf(Reply reply, std::uint64_t bodyBytes, std::string_view type) {
  return fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nContent-Type: {}\r\nConnection: close\r\n\r\n",
                     reply.status, reply.reason, bodyBytes, type);
}

}  // namespace

struct ResourceServer::Connection {
  std::uint64_t key;
  std::shared_ptr<Os::Socket> socket;
  Os::IpAddress peer;
  TimePoint deadline;
  std::string request;  // Until its head is whole.
  bool isAnswered = false;
  std::string out;  // The head, then each block of the body.
  std::size_t written = 0;
  std::ifstream file;
  std::uint64_t fileLeft = 0;
  bool isWritten = false;
  bool isHungUp = false;   // The client has ended its side.
  bool isEnded = false;    // Its entry goes at the end of the turn.
  bool isWaiting = false;  // For a place of its address, unwatched and with no deadline.
};

struct ResourceServer::Address {
  int served = 0;
  std::deque<Connection*> waiting;  // Oldest first.
};

ResourceServer::ResourceServer(std::filesystem::path tree, Os::EndPoint local, std::uint16_t gamePort)
    : tree_(std::move(tree)), gamePort_(gamePort), local_(local) {
  if (!std::filesystem::is_directory(tree_)) throw IoError("There is no resource tree at " + tree_.string());
  realTree_ = std::filesystem::canonical(tree_);
  listener_ = std::make_shared<Os::Socket>(Os::SocketKind::Tcp);
  try {
    listener_->Bind(local_);
    listener_->Listen(128);
  } catch (const Os::SocketError&) {
    throw IoError("Cannot serve the resources at " + local_.ToString() +
                  ": the port is taken or the address is foreign.");
  }
  local_.port = listener_->LocalEndPoint().port;
  poller_.Watch(*listener_, kListenerKey);
  thread_ = std::make_unique<Os::Thread>("ResourceServer", [this] { Serve(); });
}

ResourceServer::~ResourceServer() {
  thread_.reset();
  listener_->Close();
}

void ResourceServer::Serve() {
  while (!Os::StopRequested()) {
    for (const Os::Poller::Ready& ready : poller_.Wait(kSweepPeriod)) {
      if (ready.key == kListenerKey) {
        Accept();
      } else if (const auto connection = connections_.find(ready.key); connection != connections_.end()) {
        Handle(*connection->second, ready);
      }
    }
    EndOverdue();
  }
  for (const auto& [key, connection] : connections_) End(*connection);
}

void ResourceServer::Accept() {
  while (true) {
    std::shared_ptr<Os::Socket> socket;
    try {
      socket = listener_->Accept();
    } catch (const Os::SocketError&) {
      Os::Sleep(kAcceptRetryDelay);
      return;
    }
    if (!socket) return;
    auto connection = std::make_unique<Connection>();
    connection->key = ++lastKey_;
    connection->peer = socket->RemoteEndPoint().value().address;
    connection->socket = std::move(socket);
    Connection& admitted = *connections_.emplace(connection->key, std::move(connection)).first->second;
    Address& address = addresses_[admitted.peer];
    if (address.served < kMaxConnectionsPerAddress) {
      Start(admitted, address);
    } else {
      admitted.isWaiting = true;
      admitted.deadline = TimePoint::max();
      address.waiting.push_back(&admitted);
    }
    if (connections_.size() > kMaxConnections) GiveUpAPlace(admitted);
  }
}

void ResourceServer::Start(Connection& connection, Address& address) {
  ++address.served;
  connection.isWaiting = false;
  connection.deadline = Clock::Steady().Now() + kRequestTime;
  poller_.Watch(*connection.socket, connection.key);
}

void ResourceServer::GiveUpAPlace(Connection& newcomer) {
  // Of the address that has the most waiting, and of the newcomer's before any other with as many.
  Address* crowded = &addresses_.at(newcomer.peer);
  for (auto& [peer, address] : addresses_) {
    if (address.waiting.size() > crowded->waiting.size()) crowded = &address;
  }
  Connection* given = &newcomer;
  if (!crowded->waiting.empty()) {
    given = crowded->waiting.back();
    crowded->waiting.pop_back();
  } else {
    --crowded->served;
  }
  const Os::IpAddress peer = given->peer;
  End(*given);
  connections_.erase(given->key);
  if (const Address& left = addresses_.at(peer); left.served == 0 && left.waiting.empty()) addresses_.erase(peer);
}

void ResourceServer::Handle(Connection& connection, const Os::Poller::Ready& ready) {
  try {
    if (ready.readable && !connection.isEnded) Read(connection);
    if (ready.writable && connection.isAnswered && !connection.isEnded) Write(connection);
  } catch (const Error&) {
    // The client has gone, or the file could not be read on: either way the connection is over.
    End(connection);
  }
}

void ResourceServer::Read(Connection& connection) {
  std::array<std::uint8_t, 4096> buffer{};
  const auto count = connection.socket->Receive(buffer);
  if (!count) return;
  if (*count == 0) {
    // A client may end its side of the stream once it has asked, and still wait for the answer.
    if (!connection.isAnswered || connection.isWritten) return End(connection);
    connection.isHungUp = true;
    return poller_.Watch(*connection.socket, connection.key, Os::Poller::Interest::Write);
  }
  // Once answered, what the client still sends is of no use.
  if (connection.isAnswered) return;
  connection.request.append(AsText(ByteView(buffer).first(*count)));
  if (connection.request.find("\r\n\r\n") != std::string::npos || connection.request.size() > kMaxRequestBytes) {
    Answer(connection);
  }
}

void ResourceServer::Answer(Connection& connection) {
  connection.isAnswered = true;
  connection.deadline = Clock::Steady().Now() + kStallTime;
  const auto reply = [&](Reply error) { connection.out = HeadOf(error, 0, "text/plain"); };

  const std::string_view request = connection.request;
  const std::string_view line = request.substr(0, request.find("\r\n"));
  const std::size_t methodEnd = line.find(' ');
  const std::size_t targetEnd = line.find(' ', methodEnd + 1);
  const std::string_view method = line.substr(0, methodEnd);
  const bool isHead = method == "HEAD";
  std::optional<std::filesystem::path> file;
  std::optional<std::filesystem::path> real;
  if (request.size() > kMaxRequestBytes && request.find("\r\n\r\n") == std::string_view::npos) {
    reply(kTooLarge);
  } else if (targetEnd == std::string_view::npos || !line.substr(targetEnd + 1).starts_with("HTTP/1.")) {
    reply(kBadRequest);
  } else if (method != "GET" && !isHead) {
    reply(kMethodNotAllowed);
  } else if (file = FileOf(tree_, line.substr(methodEnd + 1, targetEnd - methodEnd - 1)); !file) {
    reply(kBadRequest);
  } else if (std::error_code error; !std::filesystem::is_regular_file(*file, error)) {
    reply(kNotFound);
  } else if (real = RealPathIn(realTree_, *file); !real) {
    reply(kBadRequest);
  } else if (file->filename() == "GlobalData.ini") {
    std::ifstream stream(*real, std::ios::binary);
    std::string body(std::istreambuf_iterator<char>(stream), {});
    body +=
        fmt::format("\n[Network]\nIp={}\nPort={}\n", connection.socket->LocalEndPoint().address.ToString(), gamePort_);
    connection.out = HeadOf(kOk, body.size(), TypeOf(*file)) + (isHead ? "" : body);
  } else {
    connection.file.open(*real, std::ios::binary);
    const std::uint64_t bytes = std::filesystem::file_size(*real);
    connection.out = HeadOf(connection.file ? kOk : kNotFound, connection.file ? bytes : 0, TypeOf(*file));
    if (connection.file && !isHead) connection.fileLeft = bytes;
  }
  poller_.Watch(*connection.socket, connection.key, Os::Poller::Interest::ReadWrite);
  Write(connection);
}

void ResourceServer::Write(Connection& connection) {
  while (!connection.isWritten) {
    if (connection.written == connection.out.size()) {
      connection.written = 0;
      connection.out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(connection.fileLeft, kBlockBytes)));
      if (connection.out.empty()) {
        connection.isWritten = true;
        connection.file.close();
        if (connection.isHungUp) return End(connection);
        connection.deadline = Clock::Steady().Now() + kClosingTime;
        return poller_.Watch(*connection.socket, connection.key, Os::Poller::Interest::Read);
      }
      if (!connection.file.read(connection.out.data(), static_cast<std::streamsize>(connection.out.size()))) {
        throw IoError("A resource file ended early.");
      }
      connection.fileLeft -= connection.out.size();
    }
    const std::size_t sent = connection.socket->Send(AsBytes(connection.out).subspan(connection.written));
    if (sent == 0) return;
    connection.written += sent;
    connection.deadline = Clock::Steady().Now() + kStallTime;
  }
}

void ResourceServer::EndOverdue() {
  const TimePoint now = Clock::Steady().Now();
  std::erase_if(connections_, [&](const auto& entry) {
    Connection& connection = *entry.second;
    if (now >= connection.deadline) End(connection);
    if (!connection.isEnded) return false;
    Address& address = addresses_.at(connection.peer);
    if (connection.isWaiting) {
      std::erase(address.waiting, &connection);
    } else if (--address.served; !address.waiting.empty()) {
      Start(*address.waiting.front(), address);
      address.waiting.pop_front();
    }
    if (address.served == 0 && address.waiting.empty()) addresses_.erase(connection.peer);
    return true;
  });
}

void ResourceServer::End(Connection& connection) {
  connection.isEnded = true;
  connection.socket->Close();
}

}  // namespace Arena
