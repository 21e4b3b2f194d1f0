/*
 * Runs the web client against local servers and checks what a caller sees for each kind of reply.
 * A request from client.get() is completed only when engine frames run, so the tests drive frames
 * through finished() before they read the response. The fixture's routes supply a small body,
 * errors, redirects and bodies far beyond the cap. Other tests use a server that never answers and
 * an HTTPS server with a self-signed certificate.
 */
#include "engine/net/WebClient.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

class WebClientTest : public ::testing::Test {
 protected:
  WebClientTest() : client(WebClient::of(engine)) {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[1,2,3]", "application/json");
    });
    server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("oops", "text/plain");
    });
    server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // Each hop redirects to the next lower number: /hop/3 takes three redirects, to 2, 1 and 0,
    // before the body arrives, and /hop/4 takes four.
    server.server().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0) res.set_content("arrived", "text/plain");
      else res.set_redirect("/hop/" + std::to_string(n - 1));
    });
    // 100 MB, either announced up front or streamed in chunks without a length.
    server.server().Get("/huge-announced", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100u << 20, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
        // Hands over at most 64 KB per call, however much is asked for; the server calls again
        // until the announced length is reached.
        std::string block(std::min<size_t>(length, 64u << 10), 'x');
        (void)offset;
        return sink.write(block.data(), block.size());
      });
    });
    server.server().Get("/huge-streamed", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
        // With no length announced, the provider has to end the body itself by calling done() once
        // 100 << 20 bytes have gone out.
        if (offset >= (100u << 20)) {
          sink.done();
          return true;
        }
        std::string block(64u << 10, 'x');
        // Counted on the server's side before the write, so it measures what was offered, not what
        // the client kept. It is atomic because the server runs handlers on its own threads.
        streamedBytes += block.size();
        return sink.write(block.data(), block.size());
      });
    });
    server.start();
  }

  WebLimits quick(size_t maxBytes = WebLimits::kJsonBytes) {
    WebLimits l;
    l.connectSeconds = 2;
    l.totalSeconds = 5;
    l.maxBytes = maxBytes;
    return l;
  }

  // The constructor gets client from engine, so engine has to be declared, and therefore built,
  // first.
  Engine engine;
  WebClient& client;
  TestHttpServer server;
  std::atomic<size_t> streamedBytes{0};
};

TEST_F(WebClientTest, ReplyReachesTheFrameThreadAtTheStartOfAFrame) {
  auto request = client.get(server.url("/hello"), quick());
  // Gives a local reply ample time to come in without running a frame, so that a request still not
  // done shows the hand-over waiting for the frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(request->done()) << "nothing is handed over between frames";
  ASSERT_TRUE(finished(engine, request));
  EXPECT_TRUE(request->response().ok) << request->response().error;
  EXPECT_EQ(request->response().status, 200);
  EXPECT_EQ(request->response().body, "[1,2,3]");
}

TEST_F(WebClientTest, HostileRepliesFailWithAReasonAndNoBody) {
  struct Case {
    const char* path;
    const char* reason;
  };
  // The reason is a fragment the error must contain, so a case cannot pass by failing for some
  // other cause. /hop/4 is one redirect more than the longest chain that is followed.
  for (const Case& c : {Case{"/broken", "HTTP status 500"}, Case{"/to-file", "file"}, Case{"/hop/4", "redirect"},
                        Case{"/huge-announced", "larger than"}, Case{"/huge-streamed", "larger than"},
                        Case{"/nothing-here", "HTTP status 404"}}) {
    auto request = client.get(server.url(c.path), quick());
    ASSERT_TRUE(finished(engine, request)) << c.path;
    const WebResponse& r = request->response();
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_TRUE(r.body.empty()) << c.path;
    EXPECT_FALSE(r.error.empty()) << c.path;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.path << ": " << r.error;
  }
  // Uncut, the stream would reach 100 MB. The bound is looser than the cap because the server can
  // push blocks into socket buffers before it notices that the client has gone.
  EXPECT_LT(streamedBytes.load(), size_t(8u << 20)) << "the stream is cut off soon after the cap";
}

TEST_F(WebClientTest, ThreeRedirectsAreFollowed) {
  auto three = client.get(server.url("/hop/3"), quick());
  ASSERT_TRUE(finished(engine, three));
  EXPECT_TRUE(three->response().ok) << three->response().error;
  EXPECT_EQ(three->response().body, "arrived");
}

TEST_F(WebClientTest, ABodyExactlyAtTheCapIsTaken) {
  // The body [1,2,3] is 7 bytes long, so a cap of 7 just holds it and a cap of 6 is one byte
  // short.
  auto request = client.get(server.url("/hello"), quick(7));
  ASSERT_TRUE(finished(engine, request));
  EXPECT_TRUE(request->response().ok);
  auto over = client.get(server.url("/hello"), quick(6));
  ASSERT_TRUE(finished(engine, over));
  EXPECT_FALSE(over->response().ok);
}

TEST_F(WebClientTest, AServerThatNeverAnswersTimesOutWhileFramesRun) {
  SilentServer silent;
  WebLimits l = quick();
  // Replaces the five seconds of quick(), so that the total time limit ends the request early.
  l.totalSeconds = 0.5;
  auto request = client.get(silent.url("/inapp/x"), l);
  const uint64_t before = engine.clocks().frame;
  ASSERT_TRUE(finished(engine, request, 10));
  EXPECT_FALSE(request->response().ok);
  EXPECT_GT(engine.clocks().frame, before + 20) << "frames kept running while the server said nothing";
}

TEST_F(WebClientTest, ARequestDroppedWhileWaitingIsReleasedWithoutAReply) {
  SilentServer silent;
  // Watches the request without keeping it alive. After the block below the test holds no
  // reference, so if the pointer has not expired by the end, something else is still holding the
  // request.
  std::weak_ptr<WebRequest> watch;
  {
    auto request = client.get(silent.url("/slow"), quick());
    watch = request;
    engine.frame();
  }
  // The worker forgets the transfer; later frames have nothing to hand over and nothing to crash on.
  for (int i = 0; i < 10; ++i) engine.frame();
  EXPECT_TRUE(watch.expired());
}

TEST_F(WebClientTest, AServerWhoseCertificateNobodyVouchesForIsRefused) {
  // A self-signed certificate for 127.0.0.1: the transfer must fail, since peers are verified.
  const auto dir = std::filesystem::temp_directory_path() / ("paradrop-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  // The system picks a free port. Binding before the thread starts means the number is already
  // known here.
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto request = client.get("https://127.0.0.1:" + std::to_string(port) + "/hello", quick());
  // Kept in a variable and asserted only after the server has stopped and its thread is joined: a
  // failed ASSERT returns at once, and destroying a thread that is still joinable ends the
  // process.
  const bool done = finished(engine, request);
  tls.stop();
  serving.join();
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(done);
  EXPECT_FALSE(request->response().ok);
  EXPECT_TRUE(request->response().body.empty());
  EXPECT_NE(request->response().error.find("certificate"), std::string::npos) << request->response().error;
}

}  // namespace
}  // namespace pd::test
