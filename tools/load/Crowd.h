#pragma once

#include <deque>

#include "load/Bot.h"
#include "platform/os/Poller.h"
#include "platform/os/Thread.h"

namespace Load {

/// Bots that one thread pumps, from construction to destruction. They log in a few at a time, and quit together.
class Crowd {
 public:
  Crowd(std::string name, int size, const Os::EndPoint& server, const std::filesystem::path& spillFolder, Tally& tally);

 private:
  void Pump();

  /// Lets some more bots log in, and all of them send again what was lost.
  void Sweep(TimePoint now);

  const std::string name_;
  Os::Poller poller_;
  std::deque<Bot> bots_;
  std::size_t loggedIn_ = 0;
  std::optional<Os::Thread> thread_;
};

}  // namespace Load
