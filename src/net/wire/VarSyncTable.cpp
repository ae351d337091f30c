/*
 * Finds changed members by comparing each with the value last recorded for it, and writes them as
 * pairs of id and value, which `Apply` reads back. The list of entries is never edited in place:
 * `Insert` and `Remove` copy it under `changeMutex_` and `Publish` swaps the pointer, so a reader
 * goes on with the snapshot it took. `accessMutex_` is held while `TakeChanges` and `Apply` touch
 * the members.
 */
#include "net/wire/VarSyncTable.h"

#include <fmt/core.h>

#include <algorithm>

#include "containers/NDebug.h"
#include "net/wire/Fields.h"
#include "serialization/BufferPool.h"

namespace Net::Wire {
namespace {

using Share::VarSyncInfo;

/// An id and any value but the characters of a text.
constexpr std::size_t kChangeBytes = 32;

bool CanSynchronise(const Reflect::Type& owner, const Reflect::Member& member) {
  if (!member.CanRead() || !member.CanWrite()) {
    NDebug::LogError(fmt::format("错误! {}类的{}属性不能完全读写!", owner.Name(), member.Name()));
    return false;
  }
  if (member.ValueType().Code() == Reflect::TypeCode::Object) {
    NDebug::LogError(fmt::format("错误! 尚未支持同步字段,属性的{0}类型! 错误定义:{1}类的{2}{3}",
                                 member.ValueType().FullName(), owner.Name(), member.Name(),
                                 member.IsField() ? "字段" : "属性字段"));
    return false;
  }
  return true;
}

template <class Info>
std::shared_ptr<VarSyncInfo> MakeInfo(const Boxed& target, const Reflect::Member* Info::*handle,
                                      const Reflect::Member& member, const Share::VarSync& mark) {
  auto info = std::make_shared<Info>();
  info->target = target;
  (*info).*handle = &member;
  info->id = mark.id;
  info->passive = mark.passive;
  info->type = &member.ValueType();
  // The value at registration is the starting point, so only a later change is sent.
  info->value = info->GetValue();
  return info;
}

void AppendChange(Bytes& payload, VarSyncInfo& info) {
  Boxed current = info.GetValue();
  // A null value is not sent, and the recorded one stays. After 5 was recorded, a null followed by
  // 5 sends nothing, while a 6 is sent.
  if (!current || current == info.value) return;
  const auto* text = current.TryGet<std::string>();
  // A text that is not well formed grows, to three bytes for one at worst.
  const std::size_t room = kChangeBytes + (text != nullptr ? 3 * text->size() : 0);
  // A text of 10 bytes asks for 32 + 3 * 10 = 62 bytes.
  Share::Segment change = Share::BufferPool::Take(static_cast<int>(room));
  change.WriteValue(info.id);
  change.WriteValue(current);
  AppendBytes(payload, change.Flush());
  change.Dispose();
  // Recorded last, so that a value whose writing throws still counts as changed at the next call.
  info.value = std::move(current);
}

Boxed ReadValue(Share::Segment& segment, const Reflect::Type& type) {
  Boxed value = segment.ReadValue(type);
  return type.IsEnum() ? type.FromInteger(value.Peek().ToInteger()) : value;
}

}  // namespace

void VarSyncTable::Add(const Boxed& target) {
  if (!target) throw ArgumentNullError("target");
  for (const Reflect::Member* member : target.GetType()->Members()) {
    const auto* mark = member->GetMarks().Find<Share::VarSync>();
    // `CanSynchronise` comes last because it logs: unmarked and static members are passed over
    // silently.
    if (mark == nullptr || member->IsStatic() || !CanSynchronise(*target.GetType(), *member)) continue;
    auto info = member->IsField() ? MakeInfo(target, &Share::VarSyncFieldInfo::fieldInfo, *member, *mark)
                                  : MakeInfo(target, &Share::VarSyncPropertyInfo::propertyInfo, *member, *mark);
    Insert({std::move(info), target, member}, target);
  }
}

// The lock spans copy, edit and publication; without it two threads could start from the same list
// and one would lose the other's entry. A free id is appended, and an id whose owner is gone has
// its entry replaced. Adding the same member of the same object again keeps the old entry without
// a log, and any other clash is logged.
void VarSyncTable::Insert(Entry entry, const Boxed& target) {
  const std::lock_guard change(changeMutex_);
  Entries entries = *Snapshot();
  const auto taken = std::ranges::find(entries, entry.info->id, [](const Entry& one) { return one.info->id; });
  if (taken == entries.end()) {
    entries.push_back(std::move(entry));
  } else if (const Boxed owner = taken->target.Lock(); !owner) {
    *taken = std::move(entry);
  } else if (taken->member != entry.member || !taken->target.Refers(target)) {
    NDebug::LogError(fmt::format("错误! 变量同步唯一id冲突, {}类的{}字段和{}类的{}字段id冲突!", owner.GetType()->Name(),
                                 taken->member->Name(), target.GetType()->Name(), entry.member->Name()));
  }
  Publish(std::move(entries));
}

void VarSyncTable::Remove(const Boxed& target) {
  // `accessMutex_` makes this wait for a `TakeChanges` or `Apply` on another thread, which may
  // still be using an older snapshot that holds the target. `scoped_lock` takes both mutexes
  // without risk of deadlock between them.
  const std::scoped_lock lock(accessMutex_, changeMutex_);
  Entries entries = *Snapshot();
  std::erase_if(entries, [&](const Entry& entry) { return entry.target.Refers(target); });
  Publish(std::move(entries));
}

void VarSyncTable::Publish(Entries entries) {
  const std::lock_guard lock(mutex_);
  entries_ = std::make_shared<const Entries>(std::move(entries));
}

Bytes VarSyncTable::TakeChanges() {
  Bytes payload;
  const std::lock_guard access(accessMutex_);
  const auto entries = Snapshot();
  for (const Entry& entry : *entries) {
    // The guard is inside the loop, so a member that throws does not end the pass.
    try {
      if (!entry.info->passive) AppendChange(payload, *entry.info);
    } catch (const std::exception& error) {
      NDebug::LogError(error);
    }
  }
  return payload;
}

std::optional<std::uint16_t> VarSyncTable::Apply(ByteView payload) {
  const std::lock_guard access(accessMutex_);
  const auto entries = Snapshot();
  for (Share::Segment segment(payload); segment.Remaining() > 0;) {
    const auto id = segment.ReadValue<std::uint16_t>();
    const auto entry = std::ranges::find(*entries, id, [](const Entry& one) { return one.info->id; });
    // The type that tells how to read a value comes from its entry, so nothing after an unknown id
    // can be read. Values before it have already been written.
    if (entry == entries->end()) return id;
    entry->info->SetValue(ReadValue(segment, *entry->info->type));
  }
  return std::nullopt;
}

std::shared_ptr<const VarSyncTable::Entries> VarSyncTable::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return entries_;
}

}  // namespace Net::Wire
