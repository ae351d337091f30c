/*
 * Carries out a GET request with libcurl's non-blocking multi interface, a slice per frame. `Get`
 * pumps a `Transfer` until it has ended and returns what `Finish` makes of the outcome. In
 * between, curl hands the body to `OnData`, and `Deliver` cuts it into chunks for the request's
 * handler. An error on that path is recorded in `response_`, which stops the transfer and decides
 * the result.
 */
#include "platform/http/Request.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Waits.h"

namespace Http {
namespace {

constexpr long kMaxRedirects = 8;
constexpr int kNotFound = 404;

/// How long one request may keep a frame busy while data is arriving.
constexpr auto kFrameBudget = std::chrono::milliseconds(2);

class Transfer {
 public:
  explicit Transfer(Request request) : request_(std::move(request)) {
    // A local static is initialized once, so the library is started by the first transfer and not
    // again.
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    Configure();
    curl_multi_add_handle(multi_, easy_);
  }

  ~Transfer() {
    // The easy handle must leave the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
  }

  // curl holds `this` and the address of `errorText_`, so a transfer must stay where it was built.
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// True once the request has ended.
  bool Pump() {
    const TimePoint until = Clock::Steady().Now() + kFrameBudget;
    int running = 0;
    std::int64_t before = 0;
    // Goes on only while bytes keep arriving and the budget lasts. A pass that brings nothing new
    // leaves the rest to the next frame.
    do {
      before = response_.downloadedBytes;
      // Ends the request; if no message was queued, `Finish` reports a connection error.
      if (curl_multi_perform(multi_, &running) != CURLM_OK) return true;
    } while (running > 0 && response_.downloadedBytes > before && Clock::Steady().Now() < until);
    return running == 0;
  }

  Response Finish() {
    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(multi_, &queued);
    const CURLcode code = message != nullptr ? message->data.result : CURLE_FAILED_INIT;
    // An unreadable file has no HTTP status of its own, so it is given one.
    response_.status = code == CURLE_FILE_COULDNT_READ_FILE ? kNotFound : Status();
    // A handler's error was recorded during delivery. It is returned before curl's own code, which
    // would only say that writing failed.
    if (!response_.Succeeded()) return response_;
    if (code != CURLE_OK) {
      const bool answered = code == CURLE_HTTP_RETURNED_ERROR || code == CURLE_FILE_COULDNT_READ_FILE;
      Fail(answered ? Response::Result::ProtocolError : Response::Result::ConnectionError,
           errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code));
    } else if (response_.status >= 300) {
      Fail(Response::Result::ProtocolError, "The redirect leads nowhere.");
    } else {
      CallHandler([&] { request_.handler->CompleteContent(); });
    }
    return response_;
  }

 private:
  void Configure() {
    curl_easy_setopt(easy_, CURLOPT_URL, request_.address.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Makes an error status end the transfer, so that the handler is not fed the body of an error
    // page.
    curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // curl takes 0 as no limit, so negative times are raised to it.
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT, std::max(0L, static_cast<long>(request_.timeout.count())));
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request_.stallLimit.count()));
    // Together with the next option: less than one byte per second for this long ends the
    // transfer.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request_.stallLimit.count()));
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
  }

  static std::size_t OnData(char* data, std::size_t /*one*/, std::size_t count, void* transfer) {
    auto& self = *static_cast<Transfer*>(transfer);
    self.CallHandler([&] { self.Deliver(AsBytes({data, count})); });
    // Any result other than `count` makes curl abort the transfer.
    return self.response_.Succeeded() ? count : 0;
  }

  void Deliver(ByteView data) {
    DownloadHandler& handler = *request_.handler;
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Nothing taken yet means that this is the first chunk; curl gives -1 for an unknown length.
    if (response_.downloadedBytes == 0 && length >= 0)
      handler.ReceiveContentLengthHeader(static_cast<std::uint64_t>(length));
    while (!data.empty()) {
      // With a buffer of 10000, 16384 bytes are delivered as 10000 and 6384. The lower bound of 1
      // keeps the loop moving when the buffer size is 0.
      const ByteView chunk = data.first(std::clamp<std::size_t>(handler.BufferBytes(), 1, data.size()));
      // Caught by `CallHandler`, which turns it into a `HandlerError`. Refused bytes are not
      // counted.
      if (!handler.ReceiveData(chunk)) throw IoError("The download handler refused the data.");
      response_.downloadedBytes += static_cast<std::int64_t>(chunk.size());
      data = data.subspan(chunk.size());
    }
  }

  /// No error may unwind through the library.
  void CallHandler(FunctionRef<void()> call) {
    try {
      call();
    } catch (...) {
      Fail(Response::Result::HandlerError, Host::Log::TextOf(std::current_exception()));
    }
  }

  void Fail(Response::Result result, std::string error) {
    response_.result = result;
    response_.error = std::move(error);
  }

  [[nodiscard]] int Status() const {
    // curl writes a `long` through this pointer, so an `int` would not do.
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
  }

  Request request_;
  Response response_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  char errorText_[CURL_ERROR_SIZE] = {};
};

bool IsPlainInPath(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("/-._~").find(c) != std::string_view::npos;
}

}  // namespace

Host::Task<Response> Get(Request request) {
  // Lives in the coroutine's frame, so its address holds while the coroutine is suspended.
  Transfer transfer(std::move(request));
  do {
    // Waiting comes before the first pump, so no transfer work is done in the frame that starts
    // it.
    co_await Host::NextFrame();
  } while (!transfer.Pump());
  co_return transfer.Finish();
}

std::string FileAddress(const std::filesystem::path& path) {
  return "file://" + EscapePath(std::filesystem::absolute(path).string());
}

std::string EscapePath(std::string_view path) {
  std::string escaped;
  for (const char c : path) {
    // The cast keeps bytes from 0x80 up from being formatted as negative numbers; "é" gives
    // "%C3%A9".
    escaped += IsPlainInPath(c) ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
  }
  return escaped;
}

}  // namespace Http
