#include "containers/ListRuns.h"

#include <algorithm>
#include <cstdint>

#include "containers/ThrowHelper.h"

namespace Net::Share {
namespace {

constexpr int kFirstCapacity = 4;
constexpr std::int64_t kMaxCapacity = 0x7FEFFFFF;

void Require(bool inRange, ExceptionArgument argument) {
  if (!inRange) ThrowHelper::ThrowArgumentOutOfRangeException(argument);
}

void RequireFit(int index, int count, int size) {
  if (std::int64_t{size} - index < count)
    ThrowHelper::ThrowArgumentException(ExceptionResource::Argument_InvalidOffLen);
}

void CheckUpwards(int index, int count, int size, ExceptionArgument indexName) {
  Require(index >= 0 && index <= size, indexName);
  Require(count >= 0 && count <= size - index, ExceptionArgument::count);
}

}  // namespace

int ListRuns::GrownCapacity(int capacity, int min) {
  const auto doubled = static_cast<int>(std::min(std::int64_t{capacity} * 2, kMaxCapacity));
  return std::max(capacity == 0 ? kFirstCapacity : doubled, min);
}

void ListRuns::CheckItem(int index, int size) {
  Require(index < size, ExceptionArgument::index);
  if (index < 0) throw IndexOutOfRangeError();
}

void ListRuns::CheckRun(int index, int count, int size) {
  Require(index >= 0, ExceptionArgument::index);
  Require(count >= 0, ExceptionArgument::count);
  RequireFit(index, count, size);
}

void ListRuns::CheckCopy(int index, int count, int size) {
  RequireFit(index, count, size);
  CheckRun(index, count, size);
}

void ListRuns::CheckIndexOf(int index, int count, int size) {
  CheckUpwards(index, count, size, ExceptionArgument::index);
}

void ListRuns::CheckFindIndex(int startIndex, int count, int size) {
  CheckUpwards(startIndex, count, size, ExceptionArgument::startIndex);
}

void ListRuns::CheckLastIndexOf(int index, int count, int size) {
  Require(index >= 0, ExceptionArgument::index);
  Require(count >= 0, ExceptionArgument::count);
  Require(index < size, ExceptionArgument::index);
  Require(count <= index + 1, ExceptionArgument::count);
}

void ListRuns::CheckFindLastIndex(int startIndex, int count, int size) {
  Require(size == 0 ? startIndex == -1 : startIndex < size, ExceptionArgument::startIndex);
  Require(count >= 0 && count <= startIndex + 1, ExceptionArgument::count);
}

int ListRuns::CutLength(int index, int count, int size) {
  if (index > size) throw OverflowError("The run starts beyond the end of the list.");
  return std::min(count, size - index);
}

}  // namespace Net::Share
