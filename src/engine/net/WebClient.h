#pragma once
#include "engine/core/System.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebRequest.h"

#include <memory>
#include <string>
#include <thread>

namespace pd {

class Engine;

/// HTTP and HTTPS downloads on a worker thread, one per engine. Requests are made on the frame thread; the
/// worker drives libcurl's multi interface and posts each finished reply back with `Engine::post`, so replies
/// are handed over at the start of a frame and the frame never waits on the network.
///
/// Every transfer is a GET with time-outs for connecting and for the whole transfer, a body cap counted as it
/// arrives, redirects only to http and https and at most `WebLimits::maxRedirects`, TLS peer and host
/// verification on, and no cookies.
class WebClient : public System {
 public:
  explicit WebClient(Engine& engine);
  ~WebClient() override;

  /// The engine's client, added on first use with the time-outs of the settings "net.*".
  static WebClient& of(Engine& engine);

  /// Starts a GET of `url`. Keep the handle to get the reply; dropping it cancels the transfer.
  WebRequestPtr get(const std::string& url, const WebLimits& limits);
  /// The limits of the settings for a reply of at most `maxBytes`.
  static WebLimits limits(std::size_t maxBytes);

 private:
  std::shared_ptr<net::ClientCore> core_;
  std::shared_ptr<struct WebClientInbox> inbox_;
  std::thread worker_;
};

}  // namespace pd
