#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include "containers/NDebug.h"
#include "flood/Cases.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;

void RunAll(const Options& options) {
  const Target target{.server = {Os::IpAddress::Loopback(), options.port},
                      .process = options.serverProcess,
                      .spillFolder = options.spillFolder,
                      .scratchFolder = options.scratchFolder};
  Players players(target.server, target.scratchFolder);
  const TimePoint loginDeadline = Clock::Steady().Now() + 60s;
  while (players.tally.playing < 2 && Clock::Steady().Now() < loginDeadline) Os::Sleep(10ms);
  if (players.tally.playing < 2) throw Error("The two players did not get their first list.");
  Figures figures;
  const Run run{options, target, players, figures};
  // Those that stall the match come first, while it is sure to be on. The many logins of the fair share come after
  // the others, whose figures of the server's memory they would lift.
  try {
    for (const auto stage :
         {QuietThenFlood, LoggedInFlood, Bombs, OneChunkFrames, StrangersBesideUpload, RelaysToSelf, SilentAddress,
          GuessedAck, OneAddressLine, HeldLists, Lies, DatagramShare, StreamUnpacking}) {
      stage(run);
    }
  } catch (...) {
    fmt::print("{}\n", figures.Line());  // What the cases before have found still counts.
    throw;
  }
  figures.Add("players_logged_in_again", std::to_string(players.loggedInAgain.load()));
  fmt::print("{}\n", figures.Line());
}

}  // namespace
}  // namespace Flood

int main(int argc, char** argv) try {
  Flood::Options options;
  CLI::App app(
      "Measures the round trip of two players of a vortella-server on this machine, first quiet and then through one "
      "flood after another, for scripts/flood. Prints the figures on one line. A count or rate of 0 leaves its flood "
      "out.");
  app.add_option("--port", options.port, "The datagram server's port")->required();
  app.add_option("--pid", options.serverProcess, "Its process")->required();
  app.add_option("--data", options.spillFolder, "Its data folder")->required();
  app.add_option("--stream-port", options.streamPort, "A stream server's port, for the stream peers");
  app.add_option("--stream-pid", options.streamServerProcess, "Its process");
  app.add_option("--stream-data", options.streamSpillFolder, "Its data folder");
  app.add_option("--scratch", options.scratchFolder, "A folder for the peers' own files")->required();
  app.add_option("--quiet-seconds", options.quietSeconds)->check(CLI::PositiveNumber);
  app.add_option("--flood-seconds", options.floodSeconds, "How long each flood lasts")->check(CLI::PositiveNumber);
  app.add_option("--logins-per-second", options.loginsPerSecond,
                 "Costly logins from each of two peers that never log in");
  app.add_option("--chunks-per-second", options.chunksPerSecond, "Of the endless frame of a peer that never logs in");
  app.add_option("--stream-peers", options.streamPeers, "0 leaves the stream server alone");
  app.add_option("--calls-per-second", options.callsPerSecond,
                 "The costly call from each of two players, after the first flood");
  app.add_option("--burst-calls", options.burstCalls, "The same call from each of the two players at once, after that");
  app.add_option("--one-chunk-peers", options.oneChunkPeers,
                 "Peers that never log in and send one datagram of frames of one chunk each");
  app.add_option("--strangers", options.strangers,
                 "Peers that never log in and each hold the start of a frame, while a player uploads");
  app.add_option("--relayers", options.relayers, "Players that relay to themselves and never acknowledge");
  app.add_option("--silent-seconds", options.silentSeconds,
                 "How long each wave of the address that never acknowledges is watched");
  app.add_option("--line-sockets", options.lineSockets, "Sockets of one address that wait without logging in");
  app.add_option("--bombs-per-second", options.bombsPerSecond,
                 "Datagrams from each of two players that unpack to 16 MiB each");
  app.add_option("--guessed-ack-seconds", options.guessedAckSeconds,
                 "How long each of the three logins that guess an acknowledgement is watched");
  app.add_option("--held-logins", options.heldLogins,
                 "Logins that never acknowledge, seated in rooms that play, while they are kept alive");
  app.add_option("--held-seconds", options.heldSeconds, "How long they are kept alive")->check(CLI::PositiveNumber);
  app.add_option("--lies-per-second", options.liesPerSecond,
                 "Datagrams from each of two players whose trailers say that they unpack to nothing");
  app.add_option("--share-logins", options.shareLogins,
                 "Players that each send gzipped records of zeros at the allowance's rate, one wave for each number");
  app.add_option("--stream-uploads", options.streamUploads,
                 "Whether a stream player uploads compressible bodies and measures its own pings");
  app.add_option("--stream-share-logins", options.streamShareLogins,
                 "Stream logins that each upload a compressible 16 MiB body at the same moment every 4 s");
  CLI11_PARSE(app, argc, argv);
  Net::NDebug::BindLogAll([](const std::string& line) { fmt::print(stderr, "{}\n", line); });
  Flood::RunAll(options);
} catch (const std::exception& error) {
  fmt::print(stderr, "vortella-flood: {}\n", error.what());
  return EXIT_FAILURE;
}
