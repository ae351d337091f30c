#pragma once

#include <cstdint>

namespace Net::Share {

/// Whether the retransmission time-out follows the measured round trip or is the setting `RTO`.
enum class RTOMode : std::int32_t { Variable, Fixed };

}  // namespace Net::Share
