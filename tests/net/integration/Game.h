#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <list>

#include "net/client/ClientBase.h"
#include "net/protocol/NetCmd.h"
#include "net/server/RawPlayer.h"
#include "net/server/ServerBase.h"
#include "support/Journal.h"
#include "support/ServerSandbox.h"
#include "support/WaitUntil.h"

/// A small game with both of its ends, to be played over every transport.
namespace Game {

using namespace Net;
using Share::NetCmd;
using Testing::WaitUntil;

inline constexpr std::uint16_t kAddMask = 300;
inline constexpr std::uint16_t kNoteMask = 301;

struct Hero : Server::RawPlayer {
  static void Describe(Reflect::TypeBuilder<Hero>& type);
  void Train(int levels) { level += levels; }

  std::atomic<int> level = 1;
  Guarded<std::string> motto;
};

using Room = Server::NetScene<Hero>;
using AnyServer = Server::ServerBase<Hero, Room>;

/// The server's remote calls.
struct Service {
  static void Describe(Reflect::TypeBuilder<Service>& type);
  void Add(Hero& caller, int a, int b) { server.SendRT(caller, "Sum", a + b); }
  void Say(Hero& caller, const std::string& text) { server.SendRT(caller, kNoteMask, text + "!"); }

  AnyServer& server;
};

/// A client, with what it has been told. Without a main-thread context it is ticked by its own thread.
struct Guest {
  static void Describe(Reflect::TypeBuilder<Guest>& type);
  void Sum(int sum) { heard.Note(std::to_string(sum)); }
  void Note(const std::string& text) { heard.Note(text); }

  [[nodiscard]] bool Connect(std::uint16_t port);

  /// Waits for the identity.
  [[nodiscard]] bool LogIn(const std::string& name);

  /// A call and its answer.
  [[nodiscard]] bool IsServed();

  Testing::Journal heard;
  std::atomic<int> level = 1;
  Guarded<std::string> motto;
  std::unique_ptr<Client::ClientBase> client;
};

struct Pairing {
  const char* name;
  std::unique_ptr<AnyServer> (*makeServer)();
  std::unique_ptr<Client::ClientBase> (*makeClient)();
  bool isStream = false;
  std::size_t headBytes = 6;
  bool isRaw = false;

  friend void PrintTo(const Pairing& pairing, std::ostream* out) { *out << pairing.name; }
};

/// The first is plain UDP. Every server admits only the call "Login" with a name and the secret "sesame".
[[nodiscard]] const std::vector<Pairing>& Pairings();
[[nodiscard]] std::vector<Pairing> PairingsWhere(const std::function<bool(const Pairing&)>& holds);

/// A running server and its guests. It fails a test that leaves a thread, a descriptor or a spill file behind.
class Table : public testing::Test, public Testing::ServerSandbox {
 protected:
  void Open(const Pairing& pairing);
  void TearDown() override;

  /// Another server of the same kind, not yet started.
  AnyServer& AddServer();
  Guest& AddGuest();
  Guest& Join(const std::string& name);

  AnyServer* server = nullptr;

 private:
  const Pairing* pairing_ = nullptr;
  int threadsBefore_ = 0;
  int descriptorsBefore_ = 0;
  std::list<Service> services_;
  std::list<std::unique_ptr<AnyServer>> servers_;
  std::list<Guest> guests_;
};

class EveryPairing : public Table, public testing::WithParamInterface<Pairing> {
 protected:
  void SetUp() override { Open(GetParam()); }
};

}  // namespace Game
