#pragma once

#include <map>
#include <optional>
#include <shared_mutex>
#include <string>

#include "net/protocol/RPCModel.h"

namespace Net::Wire {

/// The 16-bit aliases of remote-call names. The first name to claim a mask keeps it for good. For any thread.
class RpcMasks {
 public:
  /// Mask 0 binds nothing. A mask that another name has is logged as an error.
  void Bind(std::uint16_t mask, const std::string& name);
  [[nodiscard]] std::optional<std::string> Find(std::uint16_t mask) const;

  /// The name that a call is meant for; empty when it travels under a mask that is not bound.
  [[nodiscard]] std::optional<std::string> NameOf(const Share::RPCModel& call) const;

  /// As `NameOf`, with "[mask:7]" standing for the unbound mask 7.
  [[nodiscard]] std::string NameOrMask(const Share::RPCModel& call) const;

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::uint16_t, std::string> names_;
};

}  // namespace Net::Wire
