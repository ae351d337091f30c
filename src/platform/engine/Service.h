#pragma once

#include "platform/base/Errors.h"

namespace Host {

/// A part of the running engine, reached from anywhere on the main thread through `Current`. Its state ends with its
/// engine, so engines can live one after another in a process.
template <class Self>
class Service {
 public:
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  [[nodiscard]] static bool Exists() { return current_ != nullptr; }

  [[nodiscard]] static Self& Current() {
    if (!Exists()) throw InvalidOperationError("No engine is running.");
    return static_cast<Self&>(*current_);
  }

 protected:
  Service() {
    if (Exists()) throw InvalidOperationError("An engine is running already.");
    current_ = this;
  }
  ~Service() { current_ = nullptr; }

 private:
  static inline Service* current_ = nullptr;
};

}  // namespace Host
