#pragma once

#include <cstddef>
#include <utility>

#include "platform/base/Errors.h"

/// While it lives, the decoders that run on this thread may make only so many objects, texts and entries between them.
/// A length alone does not bound their memory: an item may take one bit to send and a hundred bytes to hold.
class ItemLimit {
 public:
  explicit ItemLimit(std::size_t items) : left_(items), outer_(std::exchange(current_, this)) {}
  ~ItemLimit() { current_ = outer_; }
  ItemLimit(const ItemLimit&) = delete;
  ItemLimit& operator=(const ItemLimit&) = delete;

  /// What the decoders may still make.
  [[nodiscard]] std::size_t Left() const { return left_; }
  /// Whether a decoder asked for more than was left.
  [[nodiscard]] bool IsExceeded() const { return isExceeded_; }

  /// A decoder calls this before it makes them. Raises `OverflowError` beyond the limit, if there is one.
  static void Count(std::size_t items) {
    if (current_ == nullptr) return;
    if (items > current_->left_) {
      current_->isExceeded_ = true;
      throw OverflowError("The message holds too many items.");
    }
    current_->left_ -= items;
  }

 private:
  static inline thread_local ItemLimit* current_ = nullptr;

  std::size_t left_;
  bool isExceeded_ = false;
  ItemLimit* outer_;
};
