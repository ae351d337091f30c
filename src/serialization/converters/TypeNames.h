#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/reflect/Type.h"

namespace Net::Share {

/// Finds the types that a peer may name: registered plain data and collections of it, by their exact names. Any thread
/// may call it.
class TypeNames {
 public:
  /// The one of the process. It knows the protocol's own types from the start.
  [[nodiscard]] static TypeNames& Shared();

  void Add(const Reflect::Type& type);

  /// Both log an error and give null when there is none.
  [[nodiscard]] const Reflect::Type* Find(std::string_view fullName);
  [[nodiscard]] const Reflect::Type* Find(std::int32_t hashCode);

  /// Null when there is none, without a log: for a reader that logs once for all the names of a message.
  [[nodiscard]] const Reflect::Type* Search(std::string_view fullName);

 private:
  TypeNames();

  std::mutex mutex_;
  /// No larger than the registry, which is bounded.
  std::map<std::string, const Reflect::Type*, std::less<>> found_;
  /// A peer chooses these, so only a limited number of short ones is kept.
  std::set<std::string, std::less<>> missing_;
  std::map<std::int32_t, const Reflect::Type*> byHash_;
};

void LogUnknownName(std::string_view fullName);
void LogUnknownHash(std::int32_t hashCode);

}  // namespace Net::Share
