/*
 * Reads and writes one registered member through a weak handle to its owner, locked for the length
 * of each access.
 */
#include "net/protocol/VarSync.h"

namespace Net::Share {
namespace {

Boxed Read(const WeakBoxed& target, const Reflect::Member& member) {
  const Boxed owner = target.Lock();
  return owner ? member.Get(owner.Peek()) : Boxed();
}

void Write(const WeakBoxed& target, const Reflect::Member& member, const Boxed& value) {
  if (const Boxed owner = target.Lock()) member.Set(owner.Open(), value);
}

}  // namespace

// `fieldInfo` is dereferenced before the owner is looked up, so it must be set even when the owner
// has gone.
Boxed VarSyncFieldInfo::GetValue() const { return Read(target, *fieldInfo); }
void VarSyncFieldInfo::SetValue(const Boxed& newValue) { Write(target, *fieldInfo, newValue); }

Boxed VarSyncPropertyInfo::GetValue() const { return Read(target, *propertyInfo); }
void VarSyncPropertyInfo::SetValue(const Boxed& newValue) { Write(target, *propertyInfo, newValue); }

}  // namespace Net::Share
