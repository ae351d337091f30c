#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <type_traits>

#include "containers/CopyItems.h"
#include "containers/Enumerator.h"

namespace Net::Share {

enum class DictionaryPart { Pairs, Keys, Values };

/// Walks the live slots in ascending order. `Dictionary` may be constant.
template <class Dictionary, DictionaryPart kPart>
struct DictionaryCursor {
  Dictionary* dictionary = nullptr;
  WalkPosition position;

  [[nodiscard]] static DictionaryCursor Start(Dictionary& dictionary) { return {&dictionary, {dictionary.version_}}; }
  [[nodiscard]] std::uint32_t Version() const { return dictionary->version_; }

  auto* Next() {
    auto* const pair = NextPair();
    if constexpr (kPart == DictionaryPart::Keys) {
      return pair != nullptr ? &pair->Key : nullptr;
    } else if constexpr (kPart == DictionaryPart::Values) {
      return pair != nullptr ? &pair->Value : nullptr;
    } else {
      return pair;
    }
  }

 private:
  auto* NextPair() {
    position.CheckVersion(Version());
    auto& entries = dictionary->entries_;
    while (position.index < std::ssize(entries) && !entries[position.index].pair) ++position.index;
    return position.index < std::ssize(entries) ? &*entries[position.index++].pair : nullptr;
  }
};

/// The keys or the values of a dictionary, which it must not outlive. It shows every change at once, and refuses to add
/// or remove.
template <class Dictionary, DictionaryPart kPart, class T>
class DictionaryView {
  using Cursor = DictionaryCursor<Dictionary, kPart>;

 public:
  using Enumerator = Share::Enumerator<Cursor, T>;
  using value_type = T;

  explicit DictionaryView(Dictionary& dictionary) : dictionary_(&dictionary) {}

  [[nodiscard]] int Count() const { return dictionary_->Count(); }

  [[nodiscard]] bool Contains(const T& item) const {
    if constexpr (kPart == DictionaryPart::Keys) {
      return dictionary_->ContainsKey(item);
    } else {
      return dictionary_->ContainsValue(item);
    }
  }

  void CopyTo(std::span<T> array, int index) const { CopyItems(begin(), Count(), array, index); }

  [[nodiscard]] Enumerator GetEnumerator() const { return Enumerator(Cursor::Start(*dictionary_)); }
  [[nodiscard]] CursorIterator<Cursor> begin() const { return CursorIterator(Cursor::Start(*dictionary_)); }
  [[nodiscard]] CursorIterator<Cursor> end() const { return {}; }

  [[noreturn]] void Add(const T& /*item*/) const { Refuse(); }
  [[noreturn]] void Remove(const T& /*item*/) const { Refuse(); }
  [[noreturn]] void Clear() const { Refuse(); }

  [[nodiscard]] bool IsReadOnly() const { return true; }
  [[nodiscard]] bool IsSynchronized() const { return false; }
  [[nodiscard]] std::recursive_mutex& SyncRoot() const { return dictionary_->SyncRoot(); }

  /// Views of the same dictionary are the same view.
  bool operator==(const DictionaryView&) const = default;

 private:
  [[noreturn]] static void Refuse() {
    ThrowHelper::ThrowNotSupportedException(kPart == DictionaryPart::Keys
                                                ? ExceptionResource::NotSupported_KeyCollectionSet
                                                : ExceptionResource::NotSupported_ValueCollectionSet);
  }

  Dictionary* dictionary_;
};

}  // namespace Net::Share
