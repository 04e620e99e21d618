#pragma once
// The engine's log. Every subsystem writes through these; messages that other code or
// tests look for are written verbatim (prefix included) so they can be matched exactly.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace engine::log {

// Console sink at once; file sink once the storage folder is known.
void Init();
void AttachFile(const std::filesystem::path& file);
void Shutdown();

template <class... A>
void Info(spdlog::format_string_t<A...> f, A&&... a) { spdlog::info(f, std::forward<A>(a)...); }
template <class... A>
void Warn(spdlog::format_string_t<A...> f, A&&... a) { spdlog::warn(f, std::forward<A>(a)...); }
template <class... A>
void Error(spdlog::format_string_t<A...> f, A&&... a) { spdlog::error(f, std::forward<A>(a)...); }
template <class... A>
void Debug(spdlog::format_string_t<A...> f, A&&... a) { spdlog::debug(f, std::forward<A>(a)...); }

// Records every message logged while it lives; tests assert on exact texts.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  struct Line {
    spdlog::level::level_enum level;
    std::string text;
  };
  std::vector<Line> Lines() const;
  bool Contains(const std::string& needle) const;  // substring of any line
  int Count(const std::string& needle) const;
  void Clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace engine::log
