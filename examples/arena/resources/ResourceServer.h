#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/os/EndPoint.h"
#include "platform/os/Poller.h"
#include "platform/os/Thread.h"

namespace Arena {

/// Serves a resource tree over HTTP for as long as it lives. To each "GlobalData.ini" it adds where the game server is:
/// at the address by which the client reached this server, and at `gamePort`.
///
/// One thread serves every connection and never waits for a client, so that slow or idle ones keep nobody else from
/// fetching. It answers GET and HEAD, one request a connection, and is enough to try the game with: a real deployment
/// serves its resources from its own web server.
class ResourceServer {
 public:
  /// A request has this long to arrive whole, and an answer may stand still this long before its connection ends.
  static constexpr auto kRequestTime = std::chrono::seconds(10);
  static constexpr auto kStallTime = std::chrono::seconds(30);

  /// Bytes of a request line and its headers.
  static constexpr std::size_t kMaxRequestBytes = 8192;

  /// One address may be a room of players behind one router, each of which fetches as many files at a time as its
  /// device has cores. An address is served on this many connections at once, and its further ones wait for a place of
  /// its own, oldest first, with their requests unread.
  static constexpr int kMaxConnectionsPerAddress = 256;
  /// Connections of all addresses, those that wait included. A newcomer beyond them takes the place of the newest
  /// connection that waits, of the address that has the most waiting; when none waits, it is closed as it comes.
  static constexpr std::size_t kMaxConnections = 1024;

  /// Port 0 takes a free one. Raises `IoError` when the tree is not there or the port cannot be bound.
  ResourceServer(std::filesystem::path tree, Os::EndPoint local, std::uint16_t gamePort);
  ~ResourceServer();
  ResourceServer(const ResourceServer&) = delete;
  ResourceServer& operator=(const ResourceServer&) = delete;

  /// What a client takes as its `ResourceServerBaseUrl`.
  [[nodiscard]] std::string Url() const { return "http://" + local_.ToString() + "/"; }

 private:
  struct Connection;
  struct Address;

  void Serve();
  void Accept();
  void Start(Connection& connection, Address& address);
  /// Brings the connections back to their bound after `newcomer`.
  void GiveUpAPlace(Connection& newcomer);
  void Handle(Connection& connection, const Os::Poller::Ready& ready);
  void Read(Connection& connection);
  void Answer(Connection& connection);
  void Write(Connection& connection);
  /// Also lets go of the connections that have ended.
  void EndOverdue();
  static void End(Connection& connection);

  const std::filesystem::path tree_;
  std::filesystem::path realTree_;  // With every link resolved.
  const std::uint16_t gamePort_;
  Os::EndPoint local_;
  std::shared_ptr<Os::Socket> listener_;
  Os::Poller poller_;
  // For the serving thread alone.
  std::map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  std::map<Os::IpAddress, Address> addresses_;
  std::uint64_t lastKey_ = 0;
  std::unique_ptr<Os::Thread> thread_;
};

}  // namespace Arena
