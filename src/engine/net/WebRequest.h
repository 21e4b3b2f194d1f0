#pragma once
#include "engine/core/Routine.h"
#include "engine/net/WebResponse.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pd {

namespace net {
class ClientCore;
}

/// One download as the frame thread sees it. The worker thread never touches it: the finished reply is
/// posted to the frame thread and handed over at the start of a frame. Dropping the last handle cancels a
/// transfer still running, so a component that is gone by then is never called and its request is released.
class WebRequest {
 public:
  WebRequest(std::string url, uint64_t id, std::weak_ptr<net::ClientCore> core);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  /// True once the reply (or the failure) has arrived on the frame thread.
  bool done() const { return done_; }
  /// The reply; meaningful once done.
  const WebResponse& response() const { return response_; }
  /// Hands over the body, leaving the request's copy empty.
  std::string takeBody() { return std::move(response_.body); }

  /// Called on the frame thread by the client when the transfer ends.
  void finish(WebResponse response);

 private:
  std::string url_;
  uint64_t id_;
  std::weak_ptr<net::ClientCore> core_;
  WebResponse response_;
  bool done_ = false;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

/// A routine step that waits, frame by frame, until `request` has finished. The frame itself never waits.
/// (The condition is built here, outside the coroutine: GCC 12 destroys the captures of a lambda written
/// inside a `co_await` expression twice.)
inline WaitUntil waitFor(WebRequestPtr request) {
  return until([request = std::move(request)] { return !request || request->done(); });
}
/// The same for a request held by someone else: the wait also ends when its last owner drops it.
inline WaitUntil waitFor(std::weak_ptr<WebRequest> request) {
  return until([request = std::move(request)] {
    auto r = request.lock();
    return !r || r->done();
  });
}

}  // namespace pd
