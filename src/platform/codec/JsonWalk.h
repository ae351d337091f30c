#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/codec/Json.h"

namespace Codec::Json {

/// What the writer and the reader share: which members count, and where in the value they are, for errors.
class Walk {
 protected:
  explicit Walk(const Options& options) : options_(options) {}

  [[nodiscard]] bool Takes(const Reflect::Member& member) const;

  /// Each runs `step` one level further down.
  void InMember(const Reflect::Member& member, FunctionRef<void()> step);
  void InItem(std::string_view key, FunctionRef<void()> step);

  [[noreturn]] void Fail(std::string_view reason) const;

  /// As `Fail`, and names the innermost member as the culprit.
  [[noreturn]] void Blame(std::string_view reason) const;

  const Options& options_;

 private:
  struct Step {
    std::string_view name;
    bool isMember;
  };

  [[nodiscard]] std::string Locate(std::string_view reason) const;

  std::vector<Step> path_;
};

}  // namespace Codec::Json
