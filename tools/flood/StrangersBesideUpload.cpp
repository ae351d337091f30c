#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/Chunk.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;
using Net::Share::NetCmd;

/// What each stranger's one chunk says that its frame will be.
constexpr std::int32_t kStrangerFrameBytes = 65'024;

/// The player's upload: one record of raw data.
constexpr std::size_t kUploadBytes = 2'000'000;

}  // namespace

void StrangersBesideUpload(const Run& run) {
  const int count = run.options.strangers;
  if (count <= 0) return;
  // The player logs in first: once the strangers fill the line, nobody new would get in.
  Crowd players(run.target.server, run.target.FolderFor("uploader"));
  Peer& uploader = players.Add(Peer::Manners::Polite);
  uploader.LogIn("uploader");
  if (!players.Pump(kLoginPatience, [&] { return uploader.identified; })) throw Error("The uploader was not let in.");

  Stage stage(run.players, run.target);
  Crowd strangers(run.target.server, run.target.FolderFor("strangers"));
  const Bytes chunk = ChunkDatagram(0, 0, kStrangerFrameBytes);
  for (int i = 0; i < count; ++i) strangers.Add(Peer::Manners::Deaf).Send(chunk);
  const auto holds = [](const Peer& peer) { return peer.chunksAcknowledged > 0; };
  strangers.Pump(kAnswerPatience, [&] {
    stage.Tick();
    return std::ranges::all_of(strangers.Peers(), [&](const Peer& peer) { return holds(peer) || peer.turnedAway; });
  });
  const auto held = std::ranges::count_if(strangers.Peers(), holds);

  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = NetCmd::OtherCmd, .payload = Bytes(kUploadBytes)});
  uploader.Upload(body);
  const std::size_t chunks = Net::Wire::ChunkCount(body.size(), kChannel.MTU);
  players.Pump(run.FloodTime(), [&] {
    stage.Tick();
    return std::cmp_equal(uploader.uploadDone, chunks);
  });
  const bool removed = !players.Answers(uploader, kAnswerPatience);
  stage.End("strangers", run.figures);
  run.figures.Add("strangers_holding_a_chunk", fmt::format("{}/{}", held, count));
  run.figures.Add("upload_chunks_acknowledged", fmt::format("{}/{}", uploader.uploadDone, chunks));
  run.figures.Add("upload_player_removed", removed ? "yes" : "no");
  strangers.QuitAll();
  players.QuitAll();
}

}  // namespace Flood
