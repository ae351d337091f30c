#include <fmt/core.h>

#include <algorithm>

#include "flood/Cases.h"
#include "flood/Packets.h"
#include "flood/StreamPlayer.h"
#include "flood/TextLike.h"
#include "platform/codec/Gzip.h"

namespace Flood {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kUploadCmd = 40;

/// How long the pings after one upload are watched.
constexpr auto kAfterUpload = 5s;

/// The steady upload: calls of this many bytes, so many a second.
constexpr std::size_t kCallBytes = 60'000;
constexpr int kCallsPerSecond = 100;

/// The shared flood: each login sends a body that unpacks to 16 MiB of zeros at the same moment, so often.
constexpr std::size_t kShareBodyBytes = std::size_t{16} << 20;
constexpr auto kSharePeriod = 4s;
constexpr int kPingers = 2;

/// A stream packet of one raw record of `payload`, gzipped whole as a stream client gzips a pass's reliable records.
Bytes UploadOf(Bytes payload) {
  Bytes body;
  Net::Wire::AppendRecord(body, {.cmd = kUploadCmd, .payload = std::move(payload)});
  return PacketOf(Codec::Gzip(body), /*compress=*/false);
}

/// Median, p90 and max of the pings, each one unanswered counted as the longest, and how many were answered.
void AddPings(Figures& figures, const std::string& name, std::vector<double> trips, int sent) {
  const auto at = [&](std::size_t rank) {
    return rank < trips.size() ? fmt::format("{:.1f}", trips[rank]) : std::string("none");
  };
  std::ranges::sort(trips);
  const auto count = static_cast<std::size_t>(sent);
  figures.Add(name + "_ping_median_ms", at(count / 2));
  figures.Add(name + "_ping_p90_ms", at(count * 9 / 10));
  figures.Add(name + "_ping_max_ms", trips.size() == count && !trips.empty() ? at(count - 1) : "none");
  figures.Add(name + "_pings_answered", fmt::format("{}/{}", trips.size(), sent));
}

bool AwaitLogins(std::span<const std::unique_ptr<StreamPlayer>> players) {
  const TimePoint deadline = Clock::Steady().Now() + kLoginPatience;
  const auto allIn = [&] { return std::ranges::all_of(players, [](const auto& p) { return p->IsIdentified(); }); };
  while (!allIn() && Clock::Steady().Now() < deadline) Os::Sleep(10ms);
  return allIn();
}

/// The pings of `players` sent in [from, to), once those sent before `to` have had `patience` to be answered.
void AddPingsBetween(Figures& figures, const std::string& name, std::span<const std::unique_ptr<StreamPlayer>> players,
                     TimePoint from, TimePoint to, Duration patience = kAnswerPatience) {
  const TimePoint deadline = Clock::Steady().Now() + patience;
  std::vector<double> trips;
  int sent = 0;
  while (true) {
    trips.clear();
    sent = 0;
    for (const auto& player : players) {
      auto [some, count] = player->Between(from, to);
      trips.insert(trips.end(), some.begin(), some.end());
      sent += count;
    }
    if (std::ssize(trips) == sent || Clock::Steady().Now() >= deadline) break;
    Os::Sleep(10ms);
  }
  AddPings(figures, name, std::move(trips), sent);
}

void OwnUploads(const Run& run, const Os::EndPoint& server) {
  std::vector<std::unique_ptr<StreamPlayer>> uploader;
  uploader.push_back(std::make_unique<StreamPlayer>(server, "uploader", /*pings=*/true));
  if (!AwaitLogins(uploader)) throw Error("The uploader was not let in.");
  Os::Sleep(1s);
  for (const std::size_t mib : {12, 4}) {
    const Bytes upload = UploadOf(TextLike(mib << 20));
    const TimePoint start = Clock::Steady().Now();
    uploader[0]->Send(upload, /*pingAfter=*/true);
    Os::Sleep(kAfterUpload);
    AddPingsBetween(run.figures, fmt::format("stream_upload_{}mib", mib), uploader, start, Clock::Steady().Now());
  }
  const Bytes call = UploadOf(TextLike(kCallBytes));
  const TimePoint start = Clock::Steady().Now();
  const auto interval = std::chrono::nanoseconds(1s) / kCallsPerSecond;
  for (TimePoint due = start; due < start + run.FloodTime() && Os::SleepUntil(due); due += interval) {
    uploader[0]->Send(call);
  }
  AddPingsBetween(run.figures, "stream_calls", uploader, start, Clock::Steady().Now());
  run.figures.Add("stream_call_bytes", std::to_string(call.size()));
}

void SharedUploads(const Run& run, const Os::EndPoint& server, int logins) {
  std::vector<std::unique_ptr<StreamPlayer>> pingers;
  for (int i = 0; i < kPingers; ++i) {
    pingers.push_back(std::make_unique<StreamPlayer>(server, fmt::format("pinger-{}", i), /*pings=*/true));
  }
  std::vector<std::unique_ptr<StreamPlayer>> uploaders;
  for (int i = 0; i < logins; ++i) {
    uploaders.push_back(std::make_unique<StreamPlayer>(server, fmt::format("sharer-{}", i), /*pings=*/false));
  }
  if (!AwaitLogins(pingers) || !AwaitLogins(uploaders)) throw Error("The stream logins were not let in.");
  const Bytes body = UploadOf(Bytes(kShareBodyBytes - Net::Wire::kRecordHeadBytes));
  Os::Sleep(1s);
  const TimePoint start = Clock::Steady().Now();
  for (TimePoint due = start; due < start + run.FloodTime() && Os::SleepUntil(due); due += kSharePeriod) {
    for (const auto& uploader : uploaders) uploader->Send(body);
  }
  const std::string name = fmt::format("stream_share{}", logins);
  AddPingsBetween(run.figures, name, pingers, start, Clock::Steady().Now(), 30s);
  run.figures.Add(name + "_body_bytes", std::to_string(body.size()));
  const auto connected = std::ranges::count_if(uploaders, [](const auto& p) { return p->IsConnected(); });
  run.figures.Add(name + "_uploaders_connected", fmt::format("{}/{}", connected, logins));
}

}  // namespace

void StreamUnpacking(const Run& run) {
  const Options& options = run.options;
  if (options.streamPort == 0) return;
  const Os::EndPoint server{Os::IpAddress::Loopback(), options.streamPort};
  if (options.streamUploads) OwnUploads(run, server);
  if (options.streamShareLogins > 0) SharedUploads(run, server, options.streamShareLogins);
}

}  // namespace Flood
