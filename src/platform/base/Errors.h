#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

/// The root of every failure that the system raises itself.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArgumentError : public Error {
 public:
  /// `paramName` is empty when no single parameter is at fault.
  explicit ArgumentError(const std::string& message, std::string_view paramName = {});

  [[nodiscard]] const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string_view paramName);
};

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  explicit ArgumentOutOfRangeError(std::string_view paramName);
  ArgumentOutOfRangeError(std::string_view paramName, const std::string& message);
};

class IndexOutOfRangeError : public Error {
 public:
  IndexOutOfRangeError();
  using Error::Error;
};

class KeyNotFoundError : public Error {
 public:
  KeyNotFoundError();
  using Error::Error;
};

/// Something that had to be there is absent or destroyed.
class NullReferenceError : public Error {
 public:
  NullReferenceError();
  using Error::Error;
};

/// The object's state does not allow the call.
class InvalidOperationError : public Error {
 public:
  using Error::Error;
};

class ObjectDisposedError : public InvalidOperationError {
 public:
  using InvalidOperationError::InvalidOperationError;
};

class InvalidCastError : public Error {
 public:
  using Error::Error;
};

class NotSupportedError : public Error {
 public:
  using Error::Error;
};

/// Text or bytes that do not have the form that they should: malformed, truncated or nested too deeply.
class FormatError : public Error {
 public:
  using Error::Error;
};

/// A value that does not fit where it has to go.
class OverflowError : public Error {
 public:
  using Error::Error;
};

class IoError : public Error {
 public:
  using Error::Error;
};
