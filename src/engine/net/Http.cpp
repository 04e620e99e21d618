/*
 * Runs HTTP requests as Transfer records held in one shared State, with libcurl's multi handle
 * doing the network work. Send stores a Transfer and returns its id; the pre-update hook then
 * drives Poll, which advances the transfers, fills in status and error, frees the curl handles and
 * passes the response to the callback. With no network the request skips libcurl and fails at the
 * next poll, so callers get their answer the same way. HttpCall wraps this for routines that wait
 * on a flag. Nothing here locks, so calls belong on the thread that polls.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/app/FrameHooks.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"

namespace engine::net {

namespace {

// Held by unique_ptr so its address stays put while the vector grows: libcurl keeps raw pointers
// to it, to the request body and to the header list until Release.
struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpResponse response;
  Http::Callback callback;
  // Set by OnBody so that Poll can name the real reason; libcurl itself would report a plain write
  // error.
  bool tooLarge = false;
  bool failFast = false;  // offline: completes at the next poll without a transfer
};

struct State {
  CURLM* multi = nullptr;
  int hook = 0;
  uint64_t nextId = 1;
  std::vector<std::unique_ptr<Transfer>> transfers;
};

State& S() {
  static State s;
  return s;
}

// libcurl takes a return value other than the offered length as an error. The limit is checked
// before appending, so the stored body stays within kMaxBody, 16 << 20 = 16,777,216 bytes.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  if (t->response.body.size() + len > Http::kMaxBody) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, len);
  return len;
}

// "Content-Type: text/html" is stored as "content-type" with the value "text/html"; a repeated
// name keeps its last value. A line such as "HTTP/1.1 200 OK" has no colon and falls to the second
// branch. The full length must be returned even for ignored lines, or libcurl aborts.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  std::string line(data, len);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    auto b = value.find_first_not_of(" \t");
    auto e = value.find_last_not_of(" \t\r\n");
    value = b == std::string::npos ? "" : value.substr(b, e - b + 1);
    t->response.headers[name] = value;
  } else if (line.rfind("HTTP/", 0) == 0) {
    t->response.headers.clear();  // a new response (after a redirect or 100-continue)
  }
  return len;
}

// A non-zero hook id means Poll is registered already, so later sends do not add it twice.
void EnsureHook() {
  State& s = S();
  if (s.hook) return;
  s.hook = FrameHooks::AddPreUpdate([] { Http::Poll(); });
}

// libcurl is loaded on its first call: an offline run never needs it.
void EnsureCurl() {
  State& s = S();
  if (s.multi) return;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  s.multi = curl_multi_init();
}

// Detaches the easy handle from the multi handle before freeing it, and frees the header list last
// because the easy handle points at it until then. Both pointers are cleared, so a second call
// does nothing.
void Release(Transfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(S().multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.headers) {
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }
}

// Takes the callback and response out and frees the Transfer before calling back, so the callback
// is free to send or cancel requests.
void Finish(std::unique_ptr<Transfer> t) {
  if (!t->response.ok)
    log::Warn("HTTP: {} {} failed: {}", t->request.method, LoggableUrl(t->request.url), t->response.error);
  Http::Callback cb = std::move(t->callback);
  HttpResponse resp = std::move(t->response);
  t.reset();
  if (cb) cb(resp);
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = headers.find(key);
  return it == headers.end() ? std::string() : it->second;
}

// With "u:p@host/a?x=1" the query goes first, then everything up to the '@', leaving "host/a". An
// '@' after the first slash belongs to the path and stays.
std::string LoggableUrl(const std::string& url) {
  std::string u = url.substr(0, url.find_first_of("?#"));
  auto scheme = u.find("://");
  size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  auto at = u.find('@', hostStart);
  auto slash = u.find('/', hostStart);
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) u.erase(hostStart, at + 1 - hostStart);
  return u;
}

uint64_t Http::Send(HttpRequest request, Callback callback) {
  EnsureHook();
  State& s = S();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->request = std::move(request);
  t->callback = std::move(callback);
  uint64_t id = t->id;
  if (!Device::InternetReachable()) {
    t->failFast = true;
    t->response.networkError = true;
    t->response.error = "offline";
    s.transfers.push_back(std::move(t));
    return id;
  }
  EnsureCurl();
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects may lead to https alone, so a request cannot be passed on to plain http.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->request.timeoutSeconds * 1000.0));
  // Connecting gets at most 15 s of the whole limit: a 30 s request allows 15000 ms, a 5 s one
  // 5000 ms.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(t->request.timeoutSeconds, 15.0) * 1000.0));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Lets Poll get from a finished easy handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  for (auto& [k, v] : t->request.headers) t->headers = curl_slist_append(t->headers, (k + ": " + v).c_str());
  if (t->request.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl does not copy this buffer, so the body must stay unchanged in the Transfer. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
    // No "Expect: 100-continue" round trip.
    t->headers = curl_slist_append(t->headers, "Expect:");
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(s.multi, e);
  s.transfers.push_back(std::move(t));
  return id;
}

void Http::Cancel(uint64_t id) {
  State& s = S();
  auto it = std::find_if(s.transfers.begin(), s.transfers.end(), [id](auto& t) { return t->id == id; });
  if (it == s.transfers.end()) return;
  Release(**it);
  s.transfers.erase(it);
}

void Http::CancelAll() {
  State& s = S();
  for (auto& t : s.transfers) Release(*t);
  s.transfers.clear();
}

int Http::InFlight() { return static_cast<int>(S().transfers.size()); }

void Http::Poll() {
  State& s = S();
  if (s.transfers.empty()) return;
  // Offline requests fail at the first poll after they were sent.
  std::vector<std::unique_ptr<Transfer>> done;
  for (auto it = s.transfers.begin(); it != s.transfers.end();) {
    if ((*it)->failFast) {
      done.push_back(std::move(*it));
      it = s.transfers.erase(it);
    } else {
      ++it;
    }
  }
  int running = 0;
  // The multi handle is still null if no online request has been sent yet.
  if (s.multi) curl_multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* m = s.multi ? curl_multi_info_read(s.multi, &left) : nullptr) {
    if (m->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
    // Copied now, because the message is no longer valid once Release removes the handle from the
    // multi handle.
    CURLcode code = m->data.result;
    auto it = std::find_if(s.transfers.begin(), s.transfers.end(), [raw](auto& t) { return t.get() == raw; });
    if (it == s.transfers.end()) continue;
    Transfer& t = **it;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = status;
    if (code != CURLE_OK) {
      t.response.networkError = true;
      t.response.error = t.tooLarge ? "response too large" : curl_easy_strerror(code);
    } else if (status >= 400) {
      t.response.error = "HTTP status " + std::to_string(status);
    } else {
      t.response.ok = true;
    }
    Release(t);
    done.push_back(std::move(*it));
    s.transfers.erase(it);
  }
  // Callbacks run after both loops, since a Send or Cancel inside one changes s.transfers and
  // would break the iterators.
  for (auto& t : done) Finish(std::move(t));
}

std::shared_ptr<HttpCall> HttpCall::Start(HttpRequest request) {
  auto call = std::make_shared<HttpCall>();
  std::weak_ptr<HttpCall> weak = call;
  // The weak pointer keeps a pending request from holding the call alive; if the caller has
  // dropped it, the result is discarded.
  call->id = Http::Send(std::move(request), [weak](const HttpResponse& r) {
    if (auto c = weak.lock()) {
      c->response = r;
      c->done = true;
    }
  });
  return call;
}

HttpCall::Guard::~Guard() {
  if (call && !call->done) Http::Cancel(call->id);
}

}  // namespace engine::net
