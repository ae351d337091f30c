#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Task.h"
#include "platform/http/DownloadHandler.h"

namespace Http {

struct Request {
  /// "http", "https" or "file". Redirects are followed, but never to a file; certificates are verified.
  std::string address;

  std::shared_ptr<DownloadHandler> handler;

  /// For the whole request; no limit when it is not positive.
  std::chrono::seconds timeout{0};

  /// A request fails when it has received nothing for this long.
  std::chrono::seconds stallLimit{20};
};

struct Response {
  enum class Result {
    Success,
    ConnectionError,  ///< No answer, or one that broke off.
    ProtocolError,    ///< The status is not one of success. A file that cannot be opened has the status 404.
    HandlerError,
  };

  Result result = Result::Success;
  int status = 0;  ///< 0 when there was no answer.
  std::string error;
  std::int64_t downloadedBytes = 0;  ///< What the handler has taken.

  [[nodiscard]] bool Succeeded() const { return result == Result::Success; }
};

/// A GET request, carried on by the main loop. It does not block a frame, and its task never fails.
[[nodiscard]] Host::Task<Response> Get(Request request);

[[nodiscard]] std::string FileAddress(const std::filesystem::path& path);

/// `path` with every byte that may not stand in the path of an address, other than "/", written as "%XX".
[[nodiscard]] std::string EscapePath(std::string_view path);

}  // namespace Http
