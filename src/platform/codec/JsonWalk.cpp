#include "platform/codec/JsonWalk.h"

#include <fmt/core.h>

#include <algorithm>

namespace Codec::Json {

bool Walk::Takes(const Reflect::Member& member) const {
  if (member.IsStatic() || !member.IsPublic() || member.GetMarks().Has<Reflect::NonSerialized>()) return false;
  return !options_.takes || options_.takes(member);
}

void Walk::InMember(const Reflect::Member& member, FunctionRef<void()> step) {
  path_.push_back({member.Name(), /*isMember=*/true});
  try {
    step();
  } catch (const MappingError&) {
    throw;
  } catch (const std::exception& error) {
    // Faults of the text are mapping errors by now, so this one comes from the member's own code or type.
    Blame(error.what());
  }
  path_.pop_back();
}

void Walk::InItem(std::string_view key, FunctionRef<void()> step) {
  path_.push_back({key, /*isMember=*/false});
  try {
    step();
  } catch (...) {
    path_.pop_back();  // `key` does not outlive the call.
    throw;
  }
  path_.pop_back();
}

void Walk::Fail(std::string_view reason) const { throw MappingError(Locate(reason), {}); }

void Walk::Blame(std::string_view reason) const {
  const auto member = std::find_if(path_.rbegin(), path_.rend(), [](const Step& step) { return step.isMember; });
  throw MappingError(Locate(reason), std::string(member != path_.rend() ? member->name : ""));
}

std::string Walk::Locate(std::string_view reason) const {
  std::string path = "$";
  for (const Step& step : path_) path += step.isMember ? fmt::format(".{}", step.name) : fmt::format("[{}]", step.name);
  return fmt::format("JSON at {}: {}", path, reason);
}

}  // namespace Codec::Json
