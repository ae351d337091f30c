#pragma once

#include <utility>
#include <vector>

/// A `std::vector` that peers know as a list. A plain `std::vector` travels as an array, under another name and id.
template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  List() = default;
  explicit List(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};
