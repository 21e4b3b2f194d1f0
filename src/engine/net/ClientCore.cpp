/*
 * Downloads over HTTP with libcurl on the one thread that calls run. enqueue, cancel and stop
 * leave their request in shared state and wake that thread; queued_, cancelled_ and multi_ are
 * guarded by mutex_. The loop in run takes the requests, drives the transfers and passes each
 * finished one to deliver_, which is therefore called on the worker. If the library or its
 * transfer queue can't be set up, the loop in refuseAll answers every request it takes with the
 * reason.
 */
#include "engine/net/ClientCore.h"

#include "engine/net/CurlLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pd::net {

namespace {
constexpr int kPollMillis = 500;        // the worker wakes at least this often to notice a stop
constexpr long kMaxConnections = 8;     // transfers running at once; the rest wait in curl's queue

// Rounds up and gives at least 1, because curl reads a timeout of 0 as its default or as no limit.
// So 0.0004 s becomes 1 ms.
long millis(double seconds) { return std::isfinite(seconds) && seconds > 0 ? long(std::ceil(seconds * 1000.0)) : 1; }
}  // namespace

// One running download, owned by the worker. It must stay at one address while curl holds it,
// since curl keeps pointers to it and to errorText. It must also be removed from the multi handle
// before it is destroyed.
struct ClientCore::Transfer {
  const CurlLibrary* curl = nullptr;
  uint64_t id = 0;
  CURL* easy = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool overSize = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl->easy_cleanup(easy);
  }

  // Counts bytes as they arrive and stops the transfer at the first one over the limit.
  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never exceeds maxBytes, so the subtraction can't wrap. With a limit of 100 and 90
    // bytes held, 10 more are taken and 11 are refused. Returning 0 makes curl fail the transfer,
    // and overSize tells finish the real cause.
    if (n > t.maxBytes - t.body.size()) {
      t.overSize = true;
      return 0;
    }
    t.body.append(data, n);
    return n;
  }
};

ClientCore::ClientCore(Deliver deliver, OpenLibrary openLibrary)
    : deliver_(std::move(deliver)), openLibrary_(openLibrary ? openLibrary : &CurlLibrary::shared) {}

ClientCore::~ClientCore() = default;

uint64_t ClientCore::enqueue(std::string url, const WebLimits& limits) {
  const uint64_t id = nextId_++;
  {
    std::lock_guard lock(mutex_);
    queued_.push_back({id, std::move(url), limits});
  }
  wake();
  return id;
}

// A request still queued is simply erased. Otherwise the worker has taken it, and the id is left
// for takeQueued, which ignores it if the transfer has already ended. A cancelled request that is
// found gets no response.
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

void ClientCore::wake() {
  // Holding the lock keeps run from clearing and destroying the multi handle during the call.
  // Before that handle exists the worker can be waiting on idle_ in refuseAll.
  std::lock_guard lock(mutex_);
  if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
  else idle_.notify_one();
}

void ClientCore::start(const Pending& p, std::vector<std::unique_ptr<Transfer>>& live) {
  auto t = std::make_unique<Transfer>();
  t->curl = curl_;
  t->id = p.id;
  t->maxBytes = p.limits.maxBytes;
  CURL* e = curl_->easy_init();
  if (!e) {
    deliver_(p.id, WebResponse{false, 0, {}, "the download could not be set up"});
    return;
  }
  t->easy = e;
  // The option call is variadic and converts nothing, so numbers must be passed as exactly long or
  // curl_off_t.
  const auto set = curl_->easy_setopt;
  set(e, CURLOPT_URL, p.url.c_str());
  set(e, CURLOPT_HTTPGET, 1L);
  set(e, CURLOPT_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_FOLLOWLOCATION, p.limits.maxRedirects > 0 ? 1L : 0L);
  set(e, CURLOPT_MAXREDIRS, std::max(0L, p.limits.maxRedirects));
  set(e, CURLOPT_CONNECTTIMEOUT_MS, millis(p.limits.connectSeconds));
  set(e, CURLOPT_TIMEOUT_MS, millis(p.limits.totalSeconds));
  set(e, CURLOPT_SSL_VERIFYPEER, 1L);
  set(e, CURLOPT_SSL_VERIFYHOST, 2L);
  set(e, CURLOPT_NOSIGNAL, 1L);
  set(e, CURLOPT_USERAGENT, "Paradrop");
  // A reply announcing more than the limit is refused before its body; the write callback catches the rest.
  set(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(p.limits.maxBytes));
  set(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
  set(e, CURLOPT_WRITEDATA, t.get());
  set(e, CURLOPT_ERRORBUFFER, t->errorText);
  set(e, CURLOPT_PRIVATE, t.get());
  // No cookie engine is switched on: nothing is stored or sent between requests.
  curl_->multi_add_handle(static_cast<CURLM*>(multi_), e);
  live.push_back(std::move(t));
}

// Both lists are swapped out under one short lock, so curl and deliver_ run without it.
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
    curl_->multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
    live.erase(it);
  }
  for (const Pending& p : queued) start(p, live);
}

// Size is judged first, because curl reports the write callback's refusal as a mere write error.
// The status is filled in for failures too, but the body is handed over only for 200 to 299.
void ClientCore::finish(Transfer& t, int curlResult) {
  WebResponse r;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  const auto code = CURLcode(curlResult);
  if (t.overSize || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the reply is larger than " + std::to_string(t.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = t.errorText[0] ? t.errorText : curl_->easy_strerror(code);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
    r.body = std::move(t.body);
  }
  deliver_(t.id, std::move(r));
}

void ClientCore::refuseAll(const std::string& reason) {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    idle_.wait(lock, [this] { return stop_ || !queued_.empty(); });
    std::vector<Pending> queued;
    queued.swap(queued_);
    cancelled_.clear();
    // Unlocked while delivering, so that deliver_ may call enqueue or cancel without a deadlock.
    lock.unlock();
    for (const Pending& p : queued) deliver_(p.id, WebResponse{false, 0, {}, reason});
    lock.lock();
  }
}

void ClientCore::run() {
  // The library is opened here, on the worker, when the first download is asked for: no frame waits on it.
  const Result<CurlLibrary>& library = openLibrary_();
  if (!library) return refuseAll("downloads are not available: " + library.error());
  CURLM* multi = library->multi_init();
  if (!multi) return refuseAll("downloads are not available: the transfer queue could not be set up");
  library->multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
  {
    // From here on wake reaches the worker through curl. Requests queued earlier are picked up by
    // the first takeQueued.
    std::lock_guard lock(mutex_);
    curl_ = &*library;
    multi_ = multi;
  }
  std::vector<std::unique_ptr<Transfer>> live;
  while (!stop_) {
    takeQueued(live);
    int running = 0;
    curl_->multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_->multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      // Read before the handle is removed, as removal invalidates the message.
      const int result = msg->data.result;
      curl_->multi_remove_handle(multi, msg->easy_handle);
      if (!t) continue;
      finish(*t, result);
      live.erase(std::find_if(live.begin(), live.end(), [t](auto& p) { return p.get() == t; }));
    }
    if (stop_) break;
    // Sleeps until there is network activity, a wakeup or the timeout.
    curl_->multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
  }
  // Transfers still running at a stop are dropped without a response. Each is detached before its
  // easy handle is freed, and multi_ is cleared under the lock before the multi handle goes.
  for (auto& t : live) curl_->multi_remove_handle(multi, t->easy);
  live.clear();
  {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  curl_->multi_cleanup(multi);
}

}  // namespace pd::net
