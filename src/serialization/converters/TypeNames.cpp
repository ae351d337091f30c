/*
 * Finds types by full name or by hash, through one shared instance. The registry resolves a name
 * and the outcome is kept, hits in found_ and misses in missing_; hashes are looked up in byHash_,
 * which is filled from the registered modules. One mutex guards all three, and errors are logged
 * after it is released.
 */
#include "serialization/converters/TypeNames.h"

#include <fmt/core.h>

#include "containers/NDebug.h"
#include "net/protocol/ProtocolTypes.h"
#include "platform/base/Utf.h"
#include "platform/reflect/Registry.h"

namespace Net::Share {
namespace {

using Reflect::Type;

// Bounds the store of misses: 1024 names of at most 256 bytes make 256 KiB of text.
constexpr std::size_t kMaxMissingNames = 1024;
constexpr std::size_t kMaxKeptNameBytes = 256;
constexpr std::string_view kAdvice =
    "类型太复杂时需要使用 NetConvertOld.AddSerializeType(type) 添加类型后再进行系列化!";

/// The sum of the bytes of the name in UTF-16.
std::int32_t NameHash(const Type& type) {
  std::int32_t sum = 0;
  // "Ab" gives 65 + 98 = 163, and so does "bA": the order of the letters does not count, so two
  // names can easily clash.
  for (const char16_t unit : ToUtf16(type.FullName())) sum += (unit & 0xFF) + (unit >> 8);
  return sum;
}

/// Where two types have one hash, the first to be registered keeps it.
void IndexByHash(std::map<std::int32_t, const Type*>& byHash) {
  for (const Reflect::Module& module : Reflect::Modules()) {
    for (const Type* type : module.types) {
      const bool isDeclared = type->ItemType() == nullptr && type->IsPublic() && !type->IsAbstract();
      if (isDeclared && type->IsSerializable()) byHash.try_emplace(NameHash(*type), type);
    }
  }
}

}  // namespace

TypeNames::TypeNames() { RegisterProtocolTypes(); }

TypeNames& TypeNames::Shared() {
  // Never destroyed, since threads may outlive the statics.
  static auto& names = *new TypeNames;
  return names;
}

void TypeNames::Add(const Type& type) {
  if (!type.IsSerializable()) throw ArgumentError(fmt::format("{} is not plain data.", type.FullName()), "type");
  // Through the registry its arrays and lists are found too.
  if (Reflect::FindType(type.FullName()) == nullptr) Reflect::Register("Application", std::array{&type});
  const std::lock_guard lock(mutex_);
  // Only the address is kept, so the type must live as long as this table, which is never
  // destroyed.
  found_.try_emplace(type.FullName(), &type);
  // A name that missed before may resolve now, be it this type or a collection of it.
  missing_.clear();
}

const Type* TypeNames::Find(std::string_view fullName) {
  const Type* type = Search(fullName);
  if (type == nullptr) LogUnknownName(fullName);
  return type;
}

const Type* TypeNames::Search(std::string_view fullName) {
  const std::lock_guard lock(mutex_);
  if (const auto found = found_.find(fullName); found != found_.end()) return found->second;
  if (missing_.contains(fullName)) return nullptr;
  const Type* type = Reflect::ResolveType(fullName);
  if (type != nullptr && type->IsSerializable()) return found_[type->FullName()] = type;
  // A name that is not kept still gives null; it is only resolved afresh each time.
  if (missing_.size() < kMaxMissingNames && fullName.size() <= kMaxKeptNameBytes) missing_.emplace(fullName);
  return nullptr;
}

const Type* TypeNames::Find(std::int32_t hashCode) {
  {
    const std::lock_guard lock(mutex_);
    // Indexing again on a miss picks up modules registered since the last time; entries already
    // there stay as they are.
    if (!byHash_.contains(hashCode)) IndexByHash(byHash_);
    if (const auto found = byHash_.find(hashCode); found != byHash_.end()) return found->second;
  }
  LogUnknownHash(hashCode);
  return nullptr;
}

void LogUnknownName(std::string_view fullName) {
  NDebug::LogError(fmt::format("找不到类型:{}, {}", fullName, kAdvice));
}

void LogUnknownHash(std::int32_t hashCode) {
  NDebug::LogError(fmt::format("找不到哈希代码类型:{}, {}", hashCode, kAdvice));
}

}  // namespace Net::Share
