#pragma once

#include <exception>

namespace Net::Wire {

/// Holds a handler's exception back until the work in hand is done. What has been acknowledged or read from a stream
/// will not be sent again, so one failing handler must not cost the messages behind it.
class FirstFailure {
 public:
  template <class Step>
  void Run(Step step) {
    try {
      step();
    } catch (...) {
      if (!failure_) failure_ = std::current_exception();
    }
  }

  void Rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::exception_ptr failure_;
};

}  // namespace Net::Wire
