#pragma once

#include <iterator>
#include <span>

#include "containers/ThrowHelper.h"

namespace Net::Share {

/// Copies the `count` items from `first` on into `array` from `index` on, or raises before it has copied any.
template <class Iterator, class T>
void CopyItems(Iterator first, int count, std::span<T> array, int index) {
  if (index < 0 || index > std::ssize(array)) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
  if (std::ssize(array) - index < count) {
    ThrowHelper::ThrowArgumentException(ExceptionResource::Arg_ArrayPlusOffTooSmall);
  }
  for (T& place : array.subspan(index, count)) {
    place = *first;
    ++first;
  }
}

}  // namespace Net::Share
