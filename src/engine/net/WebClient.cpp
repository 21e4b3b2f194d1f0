#include "engine/net/WebClient.h"

#include "engine/core/Engine.h"
#include "engine/net/ClientCore.h"
#include "engine/settings/Settings.h"

#include <unordered_map>

namespace pd {

/// The requests waiting for a reply, by transfer id. Frame thread only: the worker reaches it through posts.
struct WebClientInbox {
  std::unordered_map<uint64_t, std::weak_ptr<WebRequest>> waiting;
};

WebClient::WebClient(Engine& engine) : inbox_(std::make_shared<WebClientInbox>()) {
  std::weak_ptr<WebClientInbox> inbox = inbox_;
  core_ = std::make_shared<net::ClientCore>([&engine, inbox](uint64_t id, WebResponse response) {
    // The engine outlives its systems, so posting from the worker is safe until the client is gone.
    engine.post([inbox, id, response = std::move(response)]() mutable {
      auto box = inbox.lock();
      if (!box) return;
      auto it = box->waiting.find(id);
      if (it == box->waiting.end()) return;
      auto request = it->second.lock();
      box->waiting.erase(it);
      if (request) request->finish(std::move(response));
    });
  });
  worker_ = std::thread([core = core_] { core->run(); });
}

WebClient::~WebClient() {
  core_->stop();
  worker_.join();
}

WebClient& WebClient::of(Engine& engine) {
  if (auto* client = engine.system<WebClient>()) return *client;
  return engine.addSystem(std::make_unique<WebClient>(engine));
}

WebLimits WebClient::limits(std::size_t maxBytes) {
  const Settings& s = Settings::instance();
  WebLimits l;
  l.connectSeconds = s.getFloat("net.connectTimeout", float(l.connectSeconds));
  l.totalSeconds = s.getFloat("net.transferTimeout", float(l.totalSeconds));
  l.maxBytes = maxBytes;
  return l;
}

WebRequestPtr WebClient::get(const std::string& url, const WebLimits& limits) {
  const uint64_t id = core_->enqueue(url, limits);
  auto request = std::make_shared<WebRequest>(url, id, core_);
  auto& waiting = inbox_->waiting;
  // Cancelled requests never get a reply; forget them now and then.
  if (waiting.size() >= 64) std::erase_if(waiting, [](const auto& entry) { return entry.second.expired(); });
  waiting[id] = request;
  return request;
}

}  // namespace pd
