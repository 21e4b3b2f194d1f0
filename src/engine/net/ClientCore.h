#pragma once
#include "engine/net/WebLimits.h"
#include "engine/net/WebResponse.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pd::net {

/// The half of the web client shared between the frame thread and the worker: the queues of new and
/// cancelled transfers and the curl multi handle that the worker waits on. Frame-side handles hold it
/// weakly, so a request outliving its client cancels nothing and crashes nothing.
class ClientCore {
 public:
  /// Where finished replies go: called on the worker thread, it must only hand them to the frame thread.
  using Deliver = std::function<void(uint64_t id, WebResponse response)>;

  explicit ClientCore(Deliver deliver);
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

  Deliver deliver_;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::mutex mutex_;
  std::vector<Pending> queued_;
  std::vector<uint64_t> cancelled_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> nextId_{1};
};

}  // namespace pd::net
