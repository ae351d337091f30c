#pragma once

#include <string>
#include <vector>

#include "net/protocol/NetCmd.h"
#include "platform/base/Bytes.h"
#include "platform/reflect/Boxed.h"

namespace Net::Client {

/// Something that a host keeps to send later: a remote call, or raw bytes.
struct SendBuffer {
  std::uint8_t cmd = 0;
  std::string func;
  std::vector<Boxed> pars;
  Bytes buffer;
  bool kernel = false;

  SendBuffer(std::uint8_t cmd, std::string fun, std::vector<Boxed> pars)
      : cmd(cmd), func(std::move(fun)), pars(std::move(pars)), kernel(true) {}

  /// A command below 5 would be taken for a remote call's, and becomes `OtherCmd`.
  SendBuffer(std::uint8_t cmd, Bytes buffer)
      : cmd(cmd < Share::NetCmd::SceneRT ? Share::NetCmd::OtherCmd : cmd), buffer(std::move(buffer)) {}
};

}  // namespace Net::Client
