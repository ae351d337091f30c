#include <fmt/core.h>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/Peer.h"
#include "net/wire/Chunk.h"
#include "net/wire/Packet.h"

namespace Flood {
namespace {

using namespace Net::Wire;

/// Bytes of the datagram that each peer sends.
constexpr std::size_t kDatagramBytes = 65'465;

/// The body of each frame gzips a "Login" call of this many empty parameters: a few dozen bytes, which decode to nearly
/// as many items as a frame of a peer that has not logged in may have (1,024 by default). The example refuses it.
constexpr int kFrameParameters = 750;

/// A datagram of reliable frames of one chunk each, numbered from `firstFrame`, and how many it holds.
std::pair<Bytes, int> OneChunkFrames(std::uint32_t firstFrame) {
  const Bytes packet = EmptyParametersCall(kFrameParameters);
  const ByteView gzipped = ByteView(packet).subspan(kHeadBytes);
  const std::size_t recordBytes = kRecordHeadBytes + kChunkHeadBytes + gzipped.size();
  Bytes body;
  int frames = 0;
  for (std::uint32_t frame = firstFrame; kHeadBytes + body.size() + recordBytes <= kDatagramBytes; ++frame, ++frames) {
    AppendChunkRecord(body, {.frame = frame,
                             .index = 0,
                             .count = 1,
                             .frameBytes = static_cast<std::int32_t>(gzipped.size()),
                             .bytes = gzipped});
  }
  return {PacketOf(body, /*compress=*/false), frames};
}

}  // namespace

void OneChunkFrames(const Run& run) {
  if (run.options.oneChunkPeers <= 0) return;
  const auto [datagram, frames] = OneChunkFrames(0);
  Stage stage(run.players, run.target);
  Crowd crowd(run.target.server, run.target.FolderFor("one-chunk"));
  for (int i = 0; i < run.options.oneChunkPeers; ++i) crowd.Add(Peer::Manners::Deaf).Send(datagram);
  crowd.Pump(run.FloodTime(), [&] {
    stage.Tick();
    return false;
  });
  stage.End("one_chunk", run.figures);
  run.figures.Add("one_chunk_datagram_bytes", std::to_string(datagram.size()));
  run.figures.Add("one_chunk_frames_per_datagram", std::to_string(frames));
  int acknowledged = 0;
  for (const Peer& peer : crowd.Peers()) acknowledged += peer.chunksAcknowledged;
  run.figures.Add("one_chunk_frames_acknowledged",
                  fmt::format("{}/{}", acknowledged, frames * std::ssize(crowd.Peers())));
  crowd.QuitAll();
}

}  // namespace Flood
