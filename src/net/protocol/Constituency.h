#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// One game server that players can be sent to, as the area gateway knows it.
struct Constituency {
  std::optional<std::string> name;
  std::int32_t online = 0;
  std::optional<std::string> status;
  std::optional<std::string> ip;
  std::uint16_t port = 0;

  Constituency() = default;
  Constituency(std::string name, std::int32_t online, std::string status)
      : name(std::move(name)), online(online), status(std::move(status)) {}
  Constituency(std::string name, std::string ip, std::uint16_t port)
      : name(std::move(name)), ip(std::move(ip)), port(port) {}

  /// The load text that clients show for so many players.
  [[nodiscard]] static constexpr const char* StatusOf(std::int32_t online) {
    return online <= 500 ? "顺畅" : online <= 1000 ? "拥挤" : "爆满";
  }
};

void Describe(Reflect::TypeBuilder<Constituency>& type);

}  // namespace Net::Share
