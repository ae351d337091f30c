#pragma once

#include <string>
#include <string_view>

#include "platform/base/Errors.h"

namespace Os {

/// A failure of a socket or of name resolution.
class SocketError : public IoError {
 public:
  /// `code` is an errno value, whose text follows `action` in the message.
  SocketError(std::string_view action, int code);
  explicit SocketError(const std::string& message) : IoError(message) {}

  [[nodiscard]] int Code() const { return code_; }

  /// On a datagram socket this only says that an earlier datagram found nobody listening.
  [[nodiscard]] bool IsConnectionRefused() const;
  [[nodiscard]] bool IsPermissionDenied() const;
  [[nodiscard]] bool IsTimedOut() const;

 private:
  int code_ = 0;
};

}  // namespace Os
