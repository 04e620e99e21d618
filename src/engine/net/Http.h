#pragma once
// HTTP client on libcurl's multi interface. Send() only queues; the frame hook polls the
// transfers once per frame on the main thread (never blocking) and calls each callback there.
// TLS peer and host checks stay on. URLs, headers and bodies are never logged; a failure logs
// the scheme, host and path only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;             // POST only
  double timeoutSeconds = 30;   // whole transfer
};

struct HttpResponse {
  bool ok = false;          // transfer finished and status < 400
  bool networkError = false;  // no HTTP status at all (refused, DNS, time-out, offline)
  long status = 0;
  std::string body;
  std::string error;        // short reason when !ok
  std::map<std::string, std::string> headers;  // names in lower case
  std::string Header(const std::string& name) const;
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  // Returns a request id (never 0). The callback runs in a later frame's poll.
  static uint64_t Send(HttpRequest request, Callback callback);
  static void Cancel(uint64_t id);  // the callback will not run
  static void CancelAll();
  static int InFlight();
  static void Poll();  // the frame hook; tests may call it too
  static constexpr size_t kMaxBody = 16u << 20;
};

// For routines, after Start(): auto wait = engine::Until([c] { return c->done; }); co_await wait;
struct HttpCall {
  bool done = false;
  HttpResponse response;
  uint64_t id = 0;
  static std::shared_ptr<HttpCall> Start(HttpRequest request);
  // Cancels the transfer if the routine holding the guard ends before it completes.
  class Guard {
   public:
    explicit Guard(std::shared_ptr<HttpCall> c) : call(std::move(c)) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard();
    std::shared_ptr<HttpCall> call;
  };
};

// "https://host/path" of a URL, without query or credentials, for log lines.
std::string LoggableUrl(const std::string& url);

}  // namespace engine::net
