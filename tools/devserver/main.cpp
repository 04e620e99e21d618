// Development server for the online paths: the 16 table refresh files from a folder, the
// time service "/times.php", the remote ad settings and the game server messages. It listens
// on 127.0.0.1 only. Tokens and the signing key are never printed.
#include <sys/socket.h>

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Config.h"
#include "services/Msg.h"

namespace fs = std::filesystem;

namespace {

// The names the refresh route may serve. A request's file name is compared with them exactly, case
// included, before anything is read, so other files lying in the tables folder answer 404. A new
// refresh table has to be added here as well as put in the folder.
const char* const kTables[] = {"Team.json",          "Players.json",       "StageData.json",
                               "TeamRankTop.json",   "AskLives.json",      "TeamMember.json",
                               "PlayerTop.json",     "TeamRankTopCountry.json", "NotificationData.json",
                               "TeamTournament.json", "PlayerTopCountry.json", "PlayersCountry.json",
                               "RankTeamMember.json", "RankTeam.json",      "TeamRank.json",
                               "GlobalConfigData.json"};

// A signal handler gets no context argument, so it reaches the server on main's stack through this
// pointer. main sets it before it installs the handlers.
httplib::Server* g_server = nullptr;

// stop() makes the blocking listen_after_bind() in main return, so Ctrl+C ends the process through
// main's normal return with code 0.
void OnSignal(int) {
  if (g_server) g_server->stop();
}

// Each digit carries 4 bits, so RandomHex(32) yields 128 bits of output. 16 divides the
// generator's range evenly, so the remainder favours no digit. The generator is seeded once per
// process, and later calls continue its sequence.
std::string RandomHex(int n) {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char* kHex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < n; ++i) s += kHex[rng() % 16];
  return s;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error; for --remote that then fails to parse and is reported as not being
// a JSON object.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Handlers run on several pool threads at once; the lock keeps their lines whole. std::endl
// flushes each line, so a script reading the output through a pipe sees it at once.
void Say(const std::string& line) {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  std::cout << "DEVSERVER: " << line << std::endl;
}

// Body for replies that carry only a code: refusals repeat their HTTP status as text, and "0"
// acknowledges a decoded message that is not a UserData.
std::string Result(const std::string& code) {
  Msg::ResultCode r;
  r.Code = code;
  return Msg::Serialize(r);
}

}  // namespace

// The route handlers capture main's locals by reference. That works because main stays blocked in
// listen_after_bind() while requests are served. Exit code 2 means bad settings, 1 a port that
// cannot be bound.
int main(int argc, char** argv) {
  CLI::App cli{"Pairfall development server: table refreshes, time, remote ad settings and game messages on 127.0.0.1"};
  int port = 8765;
  std::string tables;
  std::string remote;
  std::string key;
  long long fixedTime = 0;
  long long timeOffset = 0;
  int delayMs = 0;
  cli.add_option("--port", port, "Port on 127.0.0.1 (default 8765; 0 picks a free one)");
  cli.add_option("--tables", tables, "Folder holding the refresh files (Team.json, ..., GlobalConfigData.json)");
  cli.add_option("--remote", remote, "JSON object of remote ad settings (default: the built-in values)");
  cli.add_option("--key", key, "Shared signing key (default: the server_sign_key setting)");
  cli.add_option("--time", fixedTime, "Answer /times.php with this epoch second (default: the clock)");
  cli.add_option("--time-offset", timeOffset, "Seconds added to the clock for /times.php");
  cli.add_option("--delay-ms", delayMs, "Delay every reply by this many milliseconds (to watch time-outs)");
  CLI11_PARSE(cli, argc, argv);

  // The --key option wins over the setting. The key has to equal the one the client signs with, or
  // every /auth request ends in 403; with no key at all the server refuses to start.
  if (key.empty()) key = engine::Config::GetString("server_sign_key", "");
  if (key.empty()) {
    std::cerr << "devserver: no signing key (set server_sign_key or pass --key)\n";
    return 2;
  }
  // The ordered type keeps this key order in the dumped reply and in the log line.
  nlohmann::ordered_json remoteValues = {{"start", 100},       {"android_middle", 100}, {"end", 100},
                                         {"banner", 0},        {"android_dollar_ui", 0}, {"ios_dollar_ui", 0},
                                         {"ads_count", 60},    {"ads_interval", 60}};
  if (!remote.empty()) {
    // Exceptions are off, so malformed text gives a discarded value. It is not an object either,
    // and one test covers both bad syntax and a wrong top-level type.
    auto j = nlohmann::ordered_json::parse(ReadFile(remote), nullptr, false);
    if (!j.is_object()) {
      std::cerr << "devserver: " << remote << " is not a JSON object\n";
      return 2;
    }
    // The given object replaces the built-in values as a whole. Keys it leaves out are missing
    // from the reply, not filled from the defaults.
    remoteValues = j;
  }
  // Leaving --tables out is allowed: the other routes work and each refresh request answers 404.
  if (!tables.empty() && !fs::is_directory(tables)) {
    std::cerr << "devserver: " << tables << " is not a folder\n";
    return 2;
  }

  // Guards sessions and users, which /auth and /data reach from different pool threads. Both live
  // in memory only, so after a restart clients must authenticate again and stored user data starts
  // afresh.
  std::mutex mu;
  std::set<std::string> sessions;  // issued server tokens
  std::map<std::string, Msg::UserData> users;

  httplib::Server server;
  // A game opens about twenty connections at once (16 refreshes, the time service, remote
  // settings, the server messages) and keeps them alive; with the default pool (one thread per
  // core) the time service's request waited behind idle connections until its time-out.
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  // A pool thread stays with its connection while that is kept alive. Closing after one idle
  // second hands the thread back to waiting connections.
  server.set_keep_alive_timeout(1);
  // The library listens with a backlog of 5: a burst of twenty connects dropped the rest,
  // whose SYN was retried a second later. The socket is kept to listen again with room.
  int listenSocket = -1;
  // Setting a callback replaces the library's own option setup, so the default has to be called
  // here explicitly. The callback runs while the port is being bound, which is why listenSocket is
  // filled in by the time of the second listen() call.
  server.set_socket_options([&listenSocket](socket_t sock) {
    httplib::default_socket_options(sock);
    listenSocket = sock;
  });
  g_server = &server;
  // Sleeps on the thread that serves the request, so every delayed reply occupies one of the 64
  // pool threads meanwhile. Handlers call it before taking the lock, so delays do not queue behind
  // each other.
  auto delay = [delayMs] {
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  };

  server.Get("/times.php", [&](const httplib::Request&, httplib::Response& res) {
    delay();
    // A positive fixed time wins and the offset is then ignored: --time 1700000000 --time-offset
    // 3600 answers 1700000000. Without --time the same offset answers one hour ahead of the clock.
    long long now = fixedTime > 0 ? fixedTime : static_cast<long long>(std::time(nullptr)) + timeOffset;
    res.set_content(std::to_string(now), "text/plain");
    Say("GET /times.php -> " + std::to_string(now));
  });

  server.Get("/remote-settings", [&](const httplib::Request&, httplib::Response& res) {
    delay();
    res.set_content(remoteValues.dump(), "application/json");
    Say("GET /remote-settings -> " + remoteValues.dump());
  });

  // Refresh files under any prefix: ".../Team.json". Only the 16 known names are served.
  server.Get(R"(/(?:[A-Za-z0-9_\-]+/)*([A-Za-z]+\.json))", [&](const httplib::Request& req, httplib::Response& res) {
    delay();
    // The folder groups in the pattern do not capture, so match 1 is the bare file name:
    // "/a/b/Team.json" gives "Team.json". The prefix has no influence on which file is served.
    std::string name = req.matches[1];
    bool known = false;
    for (auto* t : kTables) known = known || name == t;
    fs::path file = fs::path(tables) / name;
    // The test for an empty folder is needed because an empty path joined with the name would look
    // in the working directory.
    if (!known || tables.empty() || !fs::is_regular_file(file)) {
      res.status = 404;
      Say("GET " + req.path + " -> 404");
      return;
    }
    res.set_content(ReadFile(file), "application/json");
    Say("GET " + req.path + " -> 200");
  });

  // The message's form is checked first, then its signature, and only then is its content used.
  // Each success issues a new token; earlier tokens stay valid because sessions are never removed.
  server.Post("/auth", [&](const httplib::Request& req, httplib::Response& res) {
    delay();
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || body.value("name", "") != "AuthRequest") {
      res.status = 400;
      res.set_content(Result("400"), "application/json");
      Say("POST /auth: not an AuthRequest -> 400");
      return;
    }
    // The signature is computed over the raw body, not over the parsed JSON, since writing the
    // JSON out again could change spacing or key order and so the token.
    if (req.get_header_value("Token") != Msg::RequestToken(req.body, key)) {
      res.status = 403;
      res.set_content(Result("403"), "application/json");
      Say("POST /auth: bad signature -> 403");
      return;
    }
    std::string device = body.value("DeviceId", "");
    Msg::UserData u;
    // Derived from the device id alone, so the same device gets the same user on every login, also
    // after a restart. The fixed word "user" takes the place of the signing key here.
    u.UserId = "u" + Msg::RequestToken(device, "user").substr(0, 12);
    u.Version = 1;
    u.UserName = "Player";
    std::string token = RandomHex(32);
    {
      // One lock spans the lookup and the insert, so two first logins of a device cannot both
      // store a new user. A known user's stored data replaces the defaults: after a save raised
      // Version to 2, the next login returns 2, not 1.
      std::lock_guard<std::mutex> lock(mu);
      sessions.insert(token);
      if (auto it = users.find(*u.UserId); it != users.end()) u = it->second;
      else users[*u.UserId] = u;
    }
    res.set_header("Token", token);
    res.set_content(Msg::Serialize(u), "application/json");
    Say("POST /auth AuthRequest -> 200 UserData " + *u.UserId);
  });

  server.Post("/data", [&](const httplib::Request& req, httplib::Response& res) {
    delay();
    {
      // Held only for the token check. Parsing and decoding run unlocked, and the lock is taken
      // again for the write.
      std::lock_guard<std::mutex> lock(mu);
      if (!sessions.count(req.get_header_value("Token"))) {
        res.status = 401;
        res.set_content(Result("401"), "application/json");
        Say("POST /data: no valid server token -> 401");
        return;
      }
    }
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    // A body that is no object, or whose name is missing or not a string, becomes an empty name
    // and goes through the dictionary lookup instead of throwing.
    std::string name = body.is_object() && body.contains("name") && body["name"].is_string() ? body["name"].get<std::string>() : "";
    auto& dict = Msg::msgTypeDictionary();
    auto it = dict.find(name);
    if (it == dict.end()) {
      res.status = 400;
      res.set_content(Result("400"), "application/json");
      Say("POST /data: unknown message -> 400");
      return;
    }
    Msg::Decoded decoded = Msg::Decode(it->second, body);
    if (!decoded) {
      res.status = 400;
      res.set_content(Result("400"), "application/json");
      Say("POST /data " + name + ": " + decoded.error + " -> 400");
      return;
    }
    // UserData is the one message whose content is kept. The reply carries the client's Version
    // plus one: a post with 4 is stored and returned as 5. Without a UserId there is no key to
    // store under, but the raised version is still returned.
    if (auto* u = std::get_if<Msg::UserData>(&decoded.msg)) {
      Msg::UserData stored = *u;
      stored.Version += 1;
      {
        std::lock_guard<std::mutex> lock(mu);
        if (stored.UserId) users[*stored.UserId] = stored;
      }
      res.set_content(Msg::Serialize(stored), "application/json");
    } else {
      res.set_content(Result("0"), "application/json");
    }
    Say("POST /data " + name + " -> 200");
  });

  // Replies a client must survive: watch them with a RequestCode posted to these paths.
  server.Post("/debug/notjson", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>oops</html>", "text/html"); });
  server.Post("/debug/noname", [](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"Code":"0"})", "application/json"); });
  server.Post("/debug/unknown", [](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"name":"Nobody"})", "application/json"); });

  // Binding is separate from serving, so a port chosen by the system is known in time for the
  // "listening" line.
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    std::cerr << "devserver: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Calling listen() again on the bound socket changes its backlog. It has to follow the bind,
  // where the library makes its own listen() call with the small value.
  if (listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
  Say("listening on http://127.0.0.1:" + std::to_string(port) + (tables.empty() ? " (no tables folder)" : " tables " + tables));
  server.listen_after_bind();
  return 0;
}
