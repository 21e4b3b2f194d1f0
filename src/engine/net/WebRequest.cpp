/*
 * Cancels a transfer when its handle is destroyed before a reply was stored, provided the client
 * core still exists by then.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/ClientCore.h"

namespace pd {

WebRequest::WebRequest(std::string url, uint64_t id, std::weak_ptr<net::ClientCore> core)
    : url_(std::move(url)), id_(id), core_(std::move(core)) {}

WebRequest::~WebRequest() {
  if (done_) return;
  if (auto core = core_.lock()) core->cancel(id_);
}

void WebRequest::finish(WebResponse response) {
  response_ = std::move(response);
  done_ = true;
}

}  // namespace pd
