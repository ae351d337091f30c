#include "platform/os/SocketError.h"

#include <fmt/core.h>

#include <cerrno>
#include <system_error>

namespace Os {

SocketError::SocketError(std::string_view action, int code)
    : IoError(fmt::format("Cannot {}: {}", action, std::generic_category().message(code))), code_(code) {}

bool SocketError::IsConnectionRefused() const { return code_ == ECONNREFUSED; }
bool SocketError::IsPermissionDenied() const { return code_ == EPERM || code_ == EACCES; }
bool SocketError::IsTimedOut() const { return code_ == ETIMEDOUT; }

}  // namespace Os
