#pragma once

#include <map>
#include <string>

namespace Arena {

/// A server and its clients must use the same.
enum class Transport { Udp, Tcp, Mixed };

/// By their names on a command line.
inline const std::map<std::string, Transport> kTransports = {
    {"udp", Transport::Udp}, {"tcp", Transport::Tcp}, {"mixed", Transport::Mixed}};

}  // namespace Arena
