/*
 * Lists the argument and resource names once, as macros that take another macro, and builds the
 * two enums from them. A caller picks an enumerator, and ThrowHelper turns it into a name and
 * throws. The list macros stay defined after this header because ThrowHelper.cpp expands them
 * again into its name tables.
 */
#pragma once

#include <string_view>

#include "containers/Nullable.h"
#include "platform/base/Errors.h"

// Each name is both an enumerator and its own text.
// clang-format off
#define VORTELLA_EXCEPTION_ARGUMENTS(X) \
  X(obj) X(dictionary) X(dictionaryCreationThreshold) X(array) X(info) X(key) X(collection) X(list) X(match) \
  X(converter) X(queue) X(stack) X(capacity) X(index) X(startIndex) X(value) X(count) X(arrayIndex) X(name) X(mode) \
  X(item) X(options) X(view) X(sourceBytesToCopy)

// The order here sets the enumerator values. A name added in the middle shifts the later ones, but
// the enum and the text table shift together.
#define VORTELLA_EXCEPTION_RESOURCES(X) \
  X(Argument_ImplementIComparable) X(Argument_InvalidType) X(Argument_InvalidArgumentForComparison) \
  X(Argument_InvalidRegistryKeyPermissionCheck) X(ArgumentOutOfRange_NeedNonNegNum) X(Arg_ArrayPlusOffTooSmall) \
  X(Arg_NonZeroLowerBound) X(Arg_RankMultiDimNotSupported) X(Arg_RegKeyDelHive) X(Arg_RegKeyStrLenBug) \
  X(Arg_RegSetStrArrNull) X(Arg_RegSetMismatchedKind) X(Arg_RegSubKeyAbsent) X(Arg_RegSubKeyValueAbsent) \
  X(Argument_AddingDuplicate) X(Serialization_InvalidOnDeser) X(Serialization_MissingKeys) X(Serialization_NullKey) \
  X(Argument_InvalidArrayType) X(NotSupported_KeyCollectionSet) X(NotSupported_ValueCollectionSet) \
  X(ArgumentOutOfRange_SmallCapacity) X(ArgumentOutOfRange_Index) X(Argument_InvalidOffLen) X(Argument_ItemNotExist) \
  X(ArgumentOutOfRange_Count) X(ArgumentOutOfRange_InvalidThreshold) X(ArgumentOutOfRange_ListInsert) \
  X(NotSupported_ReadOnlyCollection) X(InvalidOperation_CannotRemoveFromStackOrQueue) X(InvalidOperation_EmptyQueue) \
  X(InvalidOperation_EnumOpCantHappen) X(InvalidOperation_EnumFailedVersion) X(InvalidOperation_EmptyStack) \
  X(ArgumentOutOfRange_BiggerThanCollection) X(InvalidOperation_EnumNotStarted) X(InvalidOperation_EnumEnded) \
  X(NotSupported_SortedListNestedWrite) X(InvalidOperation_NoValue) X(InvalidOperation_RegRemoveSubKey) \
  X(Security_RegistryPermission) X(UnauthorizedAccess_RegistryNoWrite) X(ObjectDisposed_RegKeyClosed) \
  X(NotSupported_InComparableType) X(Argument_InvalidRegistryOptionsCheck) X(Argument_InvalidRegistryViewCheck)
// clang-format on

namespace Net::Share {

// The trailing comma separates the entries; after the last one an enum allows it.
#define VORTELLA_ENUMERATOR(name) name,
// Values count up from 0, so obj is 0 and array is 3. Being scoped keeps names such as index,
// count and list out of the namespace.
enum class ExceptionArgument { VORTELLA_EXCEPTION_ARGUMENTS(VORTELLA_ENUMERATOR) };
enum class ExceptionResource { VORTELLA_EXCEPTION_RESOURCES(VORTELLA_ENUMERATOR) };
#undef VORTELLA_ENUMERATOR

/// A stored form of a container that cannot be rebuilt.
class SerializationError : public Error {
 public:
  using Error::Error;
};

/// Raises the containers' errors out of line, which keeps their templates small.
class ThrowHelper {
 public:
  // Both are empty for a number that is no enumerator.
  [[nodiscard]] static std::string_view GetArgumentName(ExceptionArgument argument);
  // The result views a string literal, so it stays valid for the whole run.
  [[nodiscard]] static std::string_view GetResourceName(ExceptionResource resource);

  [[noreturn]] static void ThrowKeyNotFoundException();
  // The caller turns its key into text, which goes into the message.
  [[noreturn]] static void ThrowDuplicateKeyException(std::string_view keyText);
  [[noreturn]] static void ThrowArgumentNullException(ExceptionArgument argument);
  // Without an argument the error names index.
  [[noreturn]] static void ThrowArgumentOutOfRangeException(ExceptionArgument argument = ExceptionArgument::index);
  /// The error names the argument only.
  [[noreturn]] static void ThrowArgumentOutOfRangeException(ExceptionArgument argument, ExceptionResource resource);
  // The message is the resource's name, and no argument is named.
  [[noreturn]] static void ThrowArgumentException(ExceptionResource resource);
  [[noreturn]] static void ThrowWrongKeyTypeArgumentException();
  [[noreturn]] static void ThrowWrongValueTypeArgumentException();
  [[noreturn]] static void ThrowInvalidOperationException(ExceptionResource resource);
  [[noreturn]] static void ThrowSerializationException(ExceptionResource resource);
  [[noreturn]] static void ThrowNotSupportedException(ExceptionResource resource);

  /// `value` is anything that tests false when it is null.
  template <class T>
  static void IfNullAndNullsAreIllegalThenThrow(const auto& value, ExceptionArgument argument) {
    // Nothing happens when T may be null or when value tests true; a null value for a T that
    // cannot be null throws. The test is a plain if, so value must support the ! operator even
    // where T is nullable.
    if (!Nullable<T> && !value) ThrowArgumentNullException(argument);
  }
};

}  // namespace Net::Share
