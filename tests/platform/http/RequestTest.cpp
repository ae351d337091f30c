/*
 * Sends requests to a small web server inside the test and checks the result, status and body that
 * reach the caller. The fixture starts the server with a handler that chooses its answer by path.
 * Getting a page steps the engine until the request is done, while the server answers
 * independently of those steps.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/http/Request.h"
#include "support/TestEngine.h"
#include "support/WebServer.h"

namespace {

using Result = Http::Response::Result;

class FullDisk final : public Http::DownloadHandler {
  // Stands for a handler that cannot store what it is given.
  bool ReceiveData(ByteView) override { throw IoError("No space left."); }
};

class HttpGet : public testing::Test {
 protected:
  // Frees a handler still waiting in the silent page. This must happen before the members go, or
  // the server's end could wait for it.
  ~HttpGet() override { finished_ = true; }

  Http::Response Get(const std::string& path, std::shared_ptr<Http::DownloadHandler> handler) {
    const auto task =
        Http::Get({.address = server_.BaseAddress() + path, .handler = std::move(handler), .stallLimit = stallLimit_});
    EXPECT_TRUE(host_.StepUntil([&] { return task.IsDone(); }));
    return task.Result();
  }

  void Serve(const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/page") return response.set_content("body", "text/plain");
    if (request.path == "/moved") return response.set_redirect("/page");
    if (request.path == "/to-file") return response.set_redirect(Http::FileAddress(__FILE__));
    // Holds the answer back until the fixture ends, so the client has to give up first.
    if (request.path == "/silent") (void)Testing::WaitUntil([&] { return finished_.load(); });
    response.status = 404;
    response.set_content("not here", "text/plain");
  }

  std::chrono::seconds stallLimit_{20};
  std::atomic<bool> finished_ = false;
  Testing::TestEngine host_;
  // Declared last and so destroyed first: its handler uses the members above.
  Testing::WebServer server_{[this](const auto& request, auto& response) { Serve(request, response); }};
};

TEST_F(HttpGet, HandsOverOnlyTheBodyOfASuccess) {
  const struct {
    const char* path;
    Result result;
    int status;
    // The missing page does send a text, but a failure's body must not reach the handler. A
    // redirect to a local file is not followed, so its status stays 302.
    std::string_view body;
  } cases[] = {{"page", Result::Success, 200, "body"},
               {"moved", Result::Success, 200, "body"},
               {"missing", Result::ProtocolError, 404, ""},
               {"to-file", Result::ConnectionError, 302, ""}};
  for (const auto& [path, result, status, body] : cases) {
    SCOPED_TRACE(path);
    const auto handler = std::make_shared<Http::BufferHandler>();
    const Http::Response response = Get(path, handler);
    EXPECT_EQ(response.result, result) << response.error;
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(AsText(handler->body), body);
  }
}

TEST_F(HttpGet, AHandlersErrorFailsTheRequest) {
  const Http::Response response = Get("page", std::make_shared<FullDisk>());
  EXPECT_EQ(response.result, Result::HandlerError);
  // The handler's own message is passed on unchanged.
  EXPECT_EQ(response.error, "No space left.");
}

TEST_F(HttpGet, AStalledRequestEnds) {
  // Set before the request, which copies the limit when it is made; the usual 20 seconds would
  // only slow the test.
  stallLimit_ = std::chrono::seconds(1);
  EXPECT_EQ(Get("silent", std::make_shared<Http::BufferHandler>()).result, Result::ConnectionError);
}

}  // namespace
