/*
 * Throws the containers' errors, with texts looked up by enumerator. The two name tables expand
 * the same macro lists as the enums in the header, so an enumerator's value is the index of its
 * name. Where a resource reaches the error, its name is the whole message.
 */
#include "containers/ThrowHelper.h"

#include <fmt/core.h>

#include <span>
#include <string>

namespace Net::Share {
namespace {

#define VORTELLA_TEXT(name) #name,
constexpr std::string_view kArguments[] = {VORTELLA_EXCEPTION_ARGUMENTS(VORTELLA_TEXT)};
constexpr std::string_view kResources[] = {VORTELLA_EXCEPTION_RESOURCES(VORTELLA_TEXT)};

// A negative number converts to a huge index, so the one comparison covers both ends.
// ExceptionArgument number 3 gives "array"; a number past the last name gives an empty text.
std::string_view NameOf(auto value, std::span<const std::string_view> names) {
  const auto index = static_cast<std::size_t>(value);
  return index < names.size() ? names[index] : "";
}

std::string Message(ExceptionResource resource) { return std::string(ThrowHelper::GetResourceName(resource)); }

}  // namespace

std::string_view ThrowHelper::GetArgumentName(ExceptionArgument argument) { return NameOf(argument, kArguments); }
std::string_view ThrowHelper::GetResourceName(ExceptionResource resource) { return NameOf(resource, kResources); }

void ThrowHelper::ThrowKeyNotFoundException() { throw KeyNotFoundError(); }

// Throws a plain Error, whose text says that the key already exists and that adding it failed.
void ThrowHelper::ThrowDuplicateKeyException(std::string_view keyText) {
  throw Error(fmt::format("已经有{0}键存在!, 添加失败!", keyText));
}

void ThrowHelper::ThrowArgumentNullException(ExceptionArgument argument) {
  throw ArgumentNullError(GetArgumentName(argument));
}

void ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument argument) {
  throw ArgumentOutOfRangeError(GetArgumentName(argument));
}

void ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument argument, ExceptionResource /*resource*/) {
  ThrowArgumentOutOfRangeException(argument);
}

void ThrowHelper::ThrowArgumentException(ExceptionResource resource) { throw ArgumentError(Message(resource)); }

// The text is the same for a wrong key and a wrong value, so it does not tell them apart.
void ThrowHelper::ThrowWrongKeyTypeArgumentException() { throw ArgumentError("Arg_WrongType"); }

void ThrowHelper::ThrowWrongValueTypeArgumentException() { throw ArgumentError("Arg_WrongType"); }

void ThrowHelper::ThrowInvalidOperationException(ExceptionResource resource) {
  throw InvalidOperationError(Message(resource));
}

void ThrowHelper::ThrowSerializationException(ExceptionResource resource) {
  throw SerializationError(Message(resource));
}

void ThrowHelper::ThrowNotSupportedException(ExceptionResource resource) { throw NotSupportedError(Message(resource)); }

}  // namespace Net::Share
