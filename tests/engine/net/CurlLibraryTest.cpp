/*
 * Tests loading libcurl at run time and the request worker that depends on it. CurlLibrary::open()
 * goes through a list of names and reports what was missing, while shared() keeps a single result.
 * The last test gives ClientCore a function that returns a failed library, so each request has to
 * come back as an error through the reply callback and the worker must still stop.
 */
#include "engine/net/ClientCore.h"
#include "engine/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pd::test {
namespace {

using net::ClientCore;
using net::CurlLibrary;

TEST(CurlLibraryTest, TheSystemLibraryOpensWithEveryFunction) {
  const Result<CurlLibrary>& lib = CurlLibrary::shared();
  ASSERT_TRUE(lib) << lib.error();
  EXPECT_NE(lib->multi_wakeup, nullptr);
  EXPECT_EQ(&lib, &CurlLibrary::shared());  // opened once
}

TEST(CurlLibraryTest, AMissingLibraryOrFunctionIsAFailureThatSaysWhich) {
  const Result<CurlLibrary> none = CurlLibrary::open({"libparadrop-no-such-curl.so"});
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().find("libparadrop-no-such-curl.so"), std::string::npos) << none.error();
  // A library that loads but is not libcurl: the first function it lacks is named.
  const Result<CurlLibrary> wrong = CurlLibrary::open({"libm.so.6"});
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().find("curl_global_init"), std::string::npos) << wrong.error();
  // The first name that works is taken.
  EXPECT_TRUE(CurlLibrary::open({"libparadrop-no-such-curl.so", "libcurl.so.4"}));
}

// The static keeps the failure alive for as long as anyone uses the returned reference.
const Result<CurlLibrary>& missingLibrary() {
  static const Result<CurlLibrary> lib = Error{"libcurl could not be loaded: test"};
  return lib;
}

TEST(CurlLibraryTest, WithoutTheLibraryEveryRequestFailsAndTheWorkerStillStops) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::pair<uint64_t, WebResponse>> replies;
  auto core = std::make_shared<ClientCore>(
      [&](uint64_t id, WebResponse r) {
        // A reply can come from the worker while the test thread waits, so both sides take the
        // mutex.
        std::lock_guard lock(mutex);
        replies.emplace_back(id, std::move(r));
        arrived.notify_one();
      },
      &missingLibrary);
  const uint64_t early = core->enqueue("http://127.0.0.1:9/a", WebLimits{});  // before the worker runs
  std::thread worker([core] { core->run(); });
  const uint64_t late = core->enqueue("http://127.0.0.1:9/b", WebLimits{});
  {
    std::unique_lock lock(mutex);
    // The predicate is tested before sleeping, so replies that came in earlier are not missed.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(10), [&] { return replies.size() == 2; }));
  }
  core->stop();
  worker.join();
  // The worker has been joined, so replies can be read without the mutex from here on.
  EXPECT_EQ(replies[0].first, early);
  EXPECT_EQ(replies[1].first, late);
  for (auto& [id, r] : replies) {
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("downloads are not available"), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace pd::test
