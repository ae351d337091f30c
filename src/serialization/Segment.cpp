#include "serialization/Segment.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "containers/NDebug.h"
#include "platform/base/Errors.h"
#include "serialization/BufferPool.h"
#include "serialization/SegmentStorage.h"

namespace Net::Share {
namespace {

int CheckedLength(ByteView array) {
  if (!std::in_range<int>(array.size())) throw ArgumentOutOfRangeError("buffer");
  return static_cast<int>(array.size());
}

}  // namespace

Segment::Segment(ByteView buffer) : Count(CheckedLength(buffer)), array_(buffer) {}

Segment::Segment(ByteView buffer, int index, int count) : Segment(buffer) { SetWindow(index, count); }

Segment::Segment(Bytes&& buffer) : Segment(std::make_shared<SegmentStorage>(std::move(buffer))) {
  Count = CheckedLength(array_);
}

Segment::Segment(Bytes&& buffer, int index, int count) : Segment(std::move(buffer)) { SetWindow(index, count); }

Segment::Segment(std::shared_ptr<SegmentStorage> storage)
    : array_(storage->bytes), writable_(storage->bytes), storage_(std::move(storage)) {}

Segment& Segment::operator=(Segment&& other) noexcept {
  Segment replaced(std::move(other));
  Swap(replaced);
  replaced.Dispose();
  return *this;
}

Segment::~Segment() {
  if (!IsRecovery()) return;
  if (BufferPool::Log) NDebug::LogError("片段内存泄漏!请检查代码正确Push内存池!");
  Dispose();
}

void Segment::Dispose() { BufferPool::Push(*this); }

void Segment::Close() {
  if (const auto storage = Release()) storage->Free();
}

std::uint8_t Segment::operator[](int offset) const {
  if (static_cast<std::size_t>(offset) >= array_.size()) FailOutOfRange();
  return array_[static_cast<std::size_t>(offset)];
}

void Segment::SetItem(int offset, std::uint8_t value) {
  if (static_cast<std::size_t>(offset) >= writable_.size()) FailOutOfRange();
  writable_[static_cast<std::size_t>(offset)] = value;
}

ByteView Segment::Flush() {
  Count = std::max(Count, Position - Index);
  if (Index < 0 || Count < 0 || Count > Length() - Index) FailOutOfRange();
  return array_.subspan(static_cast<std::size_t>(Index), static_cast<std::size_t>(Count));
}

void Segment::Rewind() {
  EndAtCursor();
  Position = Index;
}

Bytes Segment::ToArray(bool recovery) {
  Bytes bytes = CopyOf(Flush());
  if (recovery) Dispose();
  return bytes;
}

void Segment::SetLength(int length) {
  Count = length;
  Position = std::min(Position, End());
}

void Segment::SetPositionLength(int length) {
  Count = length;
  Position = End();
}

std::string Segment::ToString() const {
  return fmt::format("byte[{}] index:{} count:{} size:{}", Length(), Index, Count, Count - Index);
}

void Segment::Write(ByteView bytes) {
  std::uint8_t* target = Reserve(bytes.size());
  if (!bytes.empty()) std::memmove(target, bytes.data(), bytes.size());
  EndAtCursor();
}

std::shared_ptr<SegmentStorage> Segment::Release() {
  array_ = writable_ = {};
  return std::move(storage_);
}

void Segment::Swap(Segment& other) noexcept {
  std::swap(Index, other.Index);
  std::swap(Count, other.Count);
  std::swap(Position, other.Position);
  std::swap(array_, other.array_);
  std::swap(writable_, other.writable_);
  std::swap(storage_, other.storage_);
}

void Segment::SetWindow(int index, int count) {
  if (index < 0 || index > Length()) throw ArgumentOutOfRangeError("index");
  if (count < 0 || count > Length() - index) throw ArgumentOutOfRangeError("count");
  Index = Position = index;
  Count = count;
}

void Segment::FailOutOfRange() { throw IndexOutOfRangeError(); }

void Segment::FailUnreadableElements() { throw NotSupportedError("错误!"); }

void Segment::FailTooDeep() { throw FormatError(fmt::format("Objects are nested more than {} deep.", kMaxDepth)); }

}  // namespace Net::Share
