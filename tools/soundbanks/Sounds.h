#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/Bank.h"

namespace Synth {

/// The example's sounds, by the name of their bank.
[[nodiscard]] std::map<std::string, std::vector<Audio::Sound>> ComposeBanks();

}  // namespace Synth
