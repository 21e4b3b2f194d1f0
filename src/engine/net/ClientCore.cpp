#include "engine/net/ClientCore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pd::net {

namespace {
constexpr int kPollMillis = 500;        // the worker wakes at least this often to notice a stop
constexpr long kMaxConnections = 8;     // transfers running at once; the rest wait in curl's queue

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long millis(double seconds) { return std::isfinite(seconds) && seconds > 0 ? long(std::ceil(seconds * 1000.0)) : 1; }
}  // namespace

struct ClientCore::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool overSize = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Counts bytes as they arrive and stops the transfer at the first one over the limit.
  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t.maxBytes - t.body.size()) {
      t.overSize = true;
      return 0;
    }
    t.body.append(data, n);
    return n;
  }
};

ClientCore::ClientCore(Deliver deliver) : deliver_(std::move(deliver)) {
  globalInit();
  CURLM* multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
  multi_ = multi;
}

ClientCore::~ClientCore() { curl_multi_cleanup(static_cast<CURLM*>(multi_)); }

uint64_t ClientCore::enqueue(std::string url, const WebLimits& limits) {
  const uint64_t id = nextId_++;
  {
    std::lock_guard lock(mutex_);
    queued_.push_back({id, std::move(url), limits});
  }
  wake();
  return id;
}

void ClientCore::cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queued_.begin(), queued_.end(), [id](const Pending& p) { return p.id == id; });
    if (it != queued_.end()) {
      queued_.erase(it);
      return;
    }
    cancelled_.push_back(id);
  }
  wake();
}

void ClientCore::stop() {
  stop_ = true;
  wake();
}

void ClientCore::wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

void ClientCore::start(const Pending& p, std::vector<std::unique_ptr<Transfer>>& live) {
  auto t = std::make_unique<Transfer>();
  t->id = p.id;
  t->maxBytes = p.limits.maxBytes;
  CURL* e = curl_easy_init();
  if (!e) {
    deliver_(p.id, WebResponse{false, 0, {}, "the download could not be set up"});
    return;
  }
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, p.url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, p.limits.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, p.limits.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(p.limits.connectSeconds));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(p.limits.totalSeconds));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Paradrop");
  // A reply announcing more than the limit is refused before its body; the write callback catches the rest.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(p.limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  // No cookie engine is switched on: nothing is stored or sent between requests.
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  live.push_back(std::move(t));
}

void ClientCore::takeQueued(std::vector<std::unique_ptr<Transfer>>& live) {
  std::vector<Pending> queued;
  std::vector<uint64_t> cancelled;
  {
    std::lock_guard lock(mutex_);
    queued.swap(queued_);
    cancelled.swap(cancelled_);
  }
  for (uint64_t id : cancelled) {
    auto it = std::find_if(live.begin(), live.end(), [id](auto& t) { return t->id == id; });
    if (it == live.end()) continue;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
    live.erase(it);
  }
  for (const Pending& p : queued) start(p, live);
}

void ClientCore::finish(Transfer& t, int curlResult) {
  WebResponse r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  const auto code = CURLcode(curlResult);
  if (t.overSize || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the reply is larger than " + std::to_string(t.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
    r.body = std::move(t.body);
  }
  deliver_(t.id, std::move(r));
}

void ClientCore::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Transfer>> live;
  while (!stop_) {
    takeQueued(live);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      const int result = msg->data.result;
      curl_multi_remove_handle(multi, msg->easy_handle);
      if (!t) continue;
      finish(*t, result);
      live.erase(std::find_if(live.begin(), live.end(), [t](auto& p) { return p.get() == t; }));
    }
    if (stop_) break;
    curl_multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
  }
  for (auto& t : live) curl_multi_remove_handle(multi, t->easy);
  live.clear();
}

}  // namespace pd::net
