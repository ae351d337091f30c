#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "load/Bot.h"
#include "platform/os/Poller.h"
#include "platform/os/Thread.h"

namespace Flood {

/// A server's figures, from its process and its data folder.
struct Footprint {
  double rssMib = 0;
  double spillMib = 0;

  static Footprint Of(int process, const std::string& spillFolder);
  void KeepLarger(const Footprint& other);
};

/// The datagram server under the flood.
struct Target {
  Os::EndPoint server;
  int process = 0;
  std::string spillFolder;
  std::filesystem::path scratchFolder;

  [[nodiscard]] Footprint Measure() const { return Footprint::Of(process, spillFolder); }
  /// A fresh folder of `scratchFolder` for one case's files.
  [[nodiscard]] std::filesystem::path FolderFor(const std::string& name) const;
};

/// Two logged-in players that play their match and each ask for the time every 100 ms. A player whose pings have gone
/// unanswered for `kLossTime` takes itself for removed, and logs in again from a new socket, as a client does after a
/// loss.
class Players {
 public:
  static constexpr auto kPingPeriod = std::chrono::milliseconds(100);
  static constexpr auto kLossTime = std::chrono::seconds(20);

  Players(const Os::EndPoint& server, const std::filesystem::path& spillFolder);

  /// The round trips of the pings sent in [from, to), whenever they were answered.
  std::vector<double> Between(TimePoint from, TimePoint to);

  Load::Tally tally;
  std::atomic<int> loggedInAgain = 0;

 private:
  struct Player {
    std::unique_ptr<Load::Bot> bot;
    std::size_t answered = 0;
    TimePoint lastAnswer;
  };

  void Pump();
  void LogIn(std::size_t index, TimePoint now);

  const Os::EndPoint server_;
  const std::filesystem::path spillFolder_;
  std::mutex mutex_;
  Os::Poller poller_;
  std::vector<Player> players_;
  std::vector<Load::Bot::RoundTrip> formerTrips_;  // Of the sockets given up.
  int sockets_ = 0;
  std::optional<Os::Thread> thread_;
};

/// Of the pings of one stretch of time: a ping that is never answered counts as taking the longest.
struct Summary {
  std::string medianMs = "none";
  std::string p90Ms = "none";
  std::string maxMs = "none";
  std::string answered;
  /// From the end until a ping sent after it was answered.
  std::string recoveryMs = "none";

  static Summary Of(std::vector<double> roundTrips, Duration length);
};

/// The one line that a run prints, of `name=value` figures in the order in which they were added.
class Figures {
 public:
  void Add(std::string_view name, std::string_view value);
  [[nodiscard]] const std::string& Line() const { return line_; }

 private:
  std::string line_;
};

/// One case of the flood, measured on its own: the round trips of the players' pings sent while it lasts, and the
/// largest footprint of the server.
class Stage {
 public:
  Stage(Players& players, const Target& target);

  /// Sleeps for `duration`, noting the server's footprint. False when the thread was asked to stop.
  bool Watch(Duration duration);
  void Sample() { footprint.KeepLarger(target_.Measure()); }
  /// Samples at most once a tenth of a second, for a loop that cannot sleep.
  void Tick();

  /// The stage is over: waits a while for the server to answer a ping sent after it, and sums its pings up.
  Summary End();
  /// As `End`, and adds `{name}_ping_median_ms`, `{name}_ping_p90_ms`, `{name}_ping_max_ms`, `{name}_pings_answered`,
  /// `{name}_recovery_ms` and `{name}_server_mib`.
  void End(std::string_view name, Figures& figures);

  Footprint footprint;

 private:
  Players& players_;
  const Target& target_;
  TimePoint start_;
  TimePoint nextSample_{};
};

}  // namespace Flood
