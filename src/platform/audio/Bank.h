#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Bytes.h"

namespace Audio {

/// What an event plays: one channel of 16-bit samples.
struct Sound {
  std::string eventPath;
  bool loops = false;
  std::uint32_t samplesPerSecond = 22050;

  /// Played at a place, the sound is at full volume up to this distance and half as loud at twice that.
  std::uint16_t fullVolumeDistance = 20;

  std::vector<std::int16_t> samples;

  [[nodiscard]] double Seconds() const { return static_cast<double>(samples.size()) / samplesPerSecond; }
  bool operator==(const Sound&) const = default;
};

/// The format is in docs/resources.md. Raises `FormatError` for a damaged bank.
[[nodiscard]] std::vector<Sound> ReadBank(ByteView image);
[[nodiscard]] Bytes WriteBank(const std::vector<Sound>& sounds);

}  // namespace Audio
