#pragma once

#include <exception>

#include "containers/NDebug.h"

namespace Net::Client {

/// Runs one step of a loop that has to go on, and logs the error that ends it.
template <class Step>
void LoggingErrors(const Step& step) {
  try {
    step();
  } catch (const std::exception& error) {
    NDebug::LogError(error);
  }
}

}  // namespace Net::Client
