#pragma once

#include <functional>

namespace Net::Share {

/// Takes the counts of the past second: a "number" is packets or records, a "count" is bytes.
using NetworkDataTraffic = std::function<void(int sendNumber, int sendCount, int receiveNumber, int receiveCount,
                                              int resolveNumber, int sendLoopNum, int revdLoopNum)>;

}  // namespace Net::Share
