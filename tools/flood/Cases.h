#pragma once

#include "flood/Stage.h"

namespace Flood {

struct Options {
  std::uint16_t port = 0;
  std::uint16_t streamPort = 0;
  int serverProcess = 0;
  int streamServerProcess = 0;
  std::string spillFolder;
  std::string streamSpillFolder;
  std::string scratchFolder;
  int quietSeconds = 5;
  int floodSeconds = 10;
  int chunksPerSecond = 3'000;
  int loginsPerSecond = 20;
  int streamPeers = 1;
  int callsPerSecond = 20;
  int burstCalls = 2'000;
  int oneChunkPeers = 2;
  int strangers = 1'000;
  int relayers = 20;
  int silentSeconds = 25;
  int lineSockets = 1'000;
  int bombsPerSecond = 30;
  int guessedAckSeconds = 30;
  int heldLogins = 400;
  int heldSeconds = 60;
  int liesPerSecond = 20;
  std::vector<int> shareLogins = {200, 400};
  bool streamUploads = true;
  int streamShareLogins = 100;
};

/// How long a case waits for the server to let its peers in, and for the answer to one question.
inline constexpr auto kLoginPatience = std::chrono::seconds(10);
inline constexpr auto kAnswerPatience = std::chrono::seconds(5);

/// What every case is given.
struct Run {
  const Options& options;
  const Target& target;
  Players& players;
  Figures& figures;

  [[nodiscard]] Duration FloodTime() const { return std::chrono::seconds(options.floodSeconds); }
};

/// First quiet, then while peers that never log in send costly logins and an endless reliable frame, and a stream
/// server gets half-sent packets and echoes that nobody reads.
void QuietThenFlood(const Run& run);

/// Two logged-in players send the costly call, at a steady rate and then as a burst.
void LoggedInFlood(const Run& run);

/// Two peers that never log in each send one datagram of reliable frames of one chunk each.
void OneChunkFrames(const Run& run);

/// Strangers that each hold the start of a large frame, beside a player that uploads.
void StrangersBesideUpload(const Run& run);

/// Two players send datagrams that unpack to a thousand times what they weigh.
void Bombs(const Run& run);

/// Two players send bodies whose trailers say that they unpack to nothing.
void Lies(const Run& run);

/// Many players each send the largest plain record of zeros, gzipped, as often as the rate of its allowance.
void DatagramShare(const Run& run);

/// On the stream server: a player's pings after its own uploads of text, and two players' pings while many logins
/// upload bodies that unpack to 16 MiB at the same moment.
void StreamUnpacking(const Run& run);

/// Players that relay to themselves and never acknowledge.
void RelaysToSelf(const Run& run);

/// What the server sends to an address that never acknowledges, against what it sent.
void SilentAddress(const Run& run);

/// What the server sends to a login that never acknowledges but for the one acknowledgement that anyone can guess.
void GuessedAck(const Run& run);

/// Many sockets of one address that wait without logging in.
void OneAddressLine(const Run& run);

/// Logins that never acknowledge, kept alive, seated in rooms that play: what the server holds for them.
void HeldLists(const Run& run);

}  // namespace Flood
