#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "platform/base/FunctionRef.h"
#include "platform/engine/Task.h"

namespace App {

/// Named steps that a request passes in order, to which an application can add its own.
template <class Request>
class Pipeline {
 public:
  struct Step {
    std::string name;

    /// False ends the request's way.
    std::function<Host::Task<bool>(Request&)> run;
  };
  using StepPointer = std::shared_ptr<const Step>;

  void Append(StepPointer step) { steps_.push_back(std::move(step)); }

  /// A place in the pipeline, during a walk.
  class Cursor {
   public:
    [[nodiscard]] const Step& Current() const { return **at_; }
    /// Null after the last step.
    [[nodiscard]] const Step* Next() const { return next_ == steps_.end() ? nullptr : next_->get(); }

    /// The walk does not visit what it inserts.
    void InsertAfter(StepPointer step) { steps_.insert(next_, std::move(step)); }

   private:
    friend class Pipeline;
    using Iterator = typename std::list<StepPointer>::iterator;

    Cursor(std::list<StepPointer>& steps, Iterator at) : steps_(steps), at_(at), next_(std::next(at)) {}

    std::list<StepPointer>& steps_;
    Iterator at_;
    Iterator next_;
  };

  /// Until `visit` answers false.
  void Walk(FunctionRef<bool(Cursor&)> visit) {
    for (auto at = steps_.begin(); at != steps_.end();) {
      Cursor cursor(steps_, at);
      if (!visit(cursor)) return;
      at = cursor.next_;
    }
  }

  /// Through the steps as they are now. True when the request passed them all.
  [[nodiscard]] Host::Task<bool> Run(std::shared_ptr<Request> request) const {
    return Pass(steps_, std::move(request));
  }

 private:
  static Host::Task<bool> Pass(std::list<StepPointer> steps, std::shared_ptr<Request> request) {
    for (const StepPointer& step : steps) {
      if (!co_await step->run(*request)) co_return false;
    }
    co_return true;
  }

  std::list<StepPointer> steps_;
};

}  // namespace App
