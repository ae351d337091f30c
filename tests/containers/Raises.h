#pragma once

#include <gmock/gmock.h>

#include <string>

#include "platform/base/Errors.h"

/// Matches a callable that raises `E` with exactly that message.
template <class E>
auto Raises(const std::string& message) {
  return testing::ThrowsMessage<E>(testing::StrEq(message));
}

/// Matches a callable that raises `E` for that parameter.
template <class E = ArgumentOutOfRangeError>
auto RaisesFor(const std::string& paramName) {
  return testing::Throws<E>(testing::Property(&ArgumentError::ParamName, paramName));
}
