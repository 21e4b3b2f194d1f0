#pragma once
#include "engine/core/Result.h"
#include "engine/net/WebLimits.h"
#include "engine/net/WebResponse.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pd::net {

struct CurlLibrary;

/// The half of the web client shared between the frame thread and the worker: the queues of new and
/// cancelled transfers and the curl multi handle that the worker waits on. Frame-side handles hold it
/// weakly, so a request outliving its client cancels nothing and crashes nothing. libcurl is opened by the
/// worker when it starts; without it every request is answered with a failure that says why.
class ClientCore {
 public:
  /// Where finished replies go: called on the worker thread, it must only hand them to the frame thread.
  using Deliver = std::function<void(uint64_t id, WebResponse response)>;

  /// Where libcurl comes from: `CurlLibrary::shared` in the game, a stand-in in tests.
  using OpenLibrary = const Result<CurlLibrary>& (*)();

  explicit ClientCore(Deliver deliver, OpenLibrary openLibrary = nullptr);
  ~ClientCore();
  ClientCore(const ClientCore&) = delete;
  ClientCore& operator=(const ClientCore&) = delete;

  /// Queues a GET; safe from any thread.
  uint64_t enqueue(std::string url, const WebLimits& limits);
  /// Drops a transfer; no reply will be delivered for it. Safe from any thread.
  void cancel(uint64_t id);
  /// Runs transfers until `stop` is called; the worker thread's body.
  void run();
  /// Makes `run` return soon; safe from any thread.
  void stop();

 private:
  struct Pending {
    uint64_t id;
    std::string url;
    WebLimits limits;
  };
  struct Transfer;
  void takeQueued(std::vector<std::unique_ptr<Transfer>>& live);
  void start(const Pending& p, std::vector<std::unique_ptr<Transfer>>& live);
  void finish(Transfer& t, int curlResult);
  void wake();
  /// The worker's body when downloads cannot run: fails each request as it comes, until stopped.
  void refuseAll(const std::string& reason);

  Deliver deliver_;
  OpenLibrary openLibrary_;
  std::mutex mutex_;
  const CurlLibrary* curl_ = nullptr;  // set by the worker once the library is open; guarded by mutex_
  void* multi_ = nullptr;              // CURLM*, kept out of the header; guarded by mutex_
  std::condition_variable idle_;       // wakes the worker while it has no transfer queue to wait on
  std::vector<Pending> queued_;
  std::vector<uint64_t> cancelled_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> nextId_{1};
};

}  // namespace pd::net
