/*
 * Builds the messages of the error types. The argument errors all pass through the `ArgumentError`
 * constructor, which adds the parameter's name to the text and also keeps it apart for
 * `ParamName`.
 */
#include "platform/base/Errors.h"

#include <fmt/core.h>

// For the parameter "scale", `ArgumentOutOfRangeError` thus reads "The value is out of range.
// (parameter 'scale')".
ArgumentError::ArgumentError(const std::string& message, std::string_view paramName)
    : Error(paramName.empty() ? message : fmt::format("{} (parameter '{}')", message, paramName)),
      paramName_(paramName) {}

ArgumentNullError::ArgumentNullError(std::string_view paramName) : ArgumentError("A value is required.", paramName) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string_view paramName)
    : ArgumentError("The value is out of range.", paramName) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string_view paramName, const std::string& message)
    : ArgumentError(message, paramName) {}

IndexOutOfRangeError::IndexOutOfRangeError() : Error("The index is out of range.") {}

KeyNotFoundError::KeyNotFoundError() : Error("The key is not in the dictionary.") {}

NullReferenceError::NullReferenceError() : Error("The object is absent or destroyed.") {}
