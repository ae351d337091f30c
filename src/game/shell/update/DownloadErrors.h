/*
 * Lets a handler of an `IoError` tell a missing file from another failed download, and read the
 * details without parsing the message.
 */
#pragma once

#include <string>

#include "platform/base/Errors.h"

class FileNotFoundError : public IoError {
 public:
  FileNotFoundError(const std::string& message, std::string missing) : IoError(message), path(std::move(missing)) {}

  /// A file's path, or a web address.
  std::string path;
};

class DownloadError : public IoError {
 public:
  // A status of 500 begins the message with "[500]Failed".
  DownloadError(int responseStatus, const std::string& from, const std::string& reason)
      : IoError("[" + std::to_string(responseStatus) + "]Failed to download file from web: " + from + " --> " + reason),
        address(from),
        errorText(reason),
        status(responseStatus) {}

  std::string address;
  std::string errorText;
  int status;
};
