/*
 * Builds one logger over a distributing sink that passes messages on to the console, attached
 * files and live captures. The logger holds that same sink, so outputs can come and go without
 * rebuilding it. Attaching a file or capture first runs Init if needed.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine::log {

namespace {
std::shared_ptr<spdlog::sinks::dist_sink_mt> g_dist;

std::shared_ptr<spdlog::sinks::dist_sink_mt> Dist() {
  if (!g_dist) Init();
  return g_dist;
}
}  // namespace

void Init() {
  // A repeated call keeps the existing sinks attached.
  if (g_dist) return;
  g_dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // The console shows info and up (PAIRFALL_LOG_LEVEL changes it); the file and test
  // captures see everything.
  console->set_level(spdlog::level::info);
  // spdlog maps an unrecognised level name to "off", which silences the console.
  if (const char* lvl = std::getenv("PAIRFALL_LOG_LEVEL")) console->set_level(spdlog::level::from_str(lvl));
  g_dist->add_sink(console);
  auto logger = std::make_shared<spdlog::logger>("pairfall", g_dist);
  // Reaches only sinks attached so far, so a file added later keeps its own dated pattern.
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  // This level is checked before the sinks' own, so debug must pass here to reach files and
  // captures.
  logger->set_level(spdlog::level::debug);
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

void AttachFile(const std::filesystem::path& file) {
  try {
    std::filesystem::create_directories(file.parent_path());
    // False means append: earlier runs' lines stay in the file.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    Dist()->add_sink(sink);
  } catch (const std::exception& e) {
    spdlog::warn("LOG: cannot open log file {}: {}", file.string(), e.what());
  }
}

void Shutdown() { spdlog::default_logger()->flush(); }

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<Line> lines;
  // The base class calls this with its mutex held, so it must not lock again; Snapshot and Reset
  // are called directly and lock themselves. The payload is only a view, hence the copy.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
  }
  void flush_() override {}
  std::vector<Line> Snapshot() {
    std::lock_guard lock(mutex_);
    return lines;
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    lines.clear();
  }
};

Capture::Capture() : sink_(std::make_shared<Sink>()) { Dist()->add_sink(sink_); }
Capture::~Capture() { Dist()->remove_sink(sink_); }

std::vector<Capture::Line> Capture::Lines() const {
  return sink_->Snapshot();
}
bool Capture::Contains(const std::string& needle) const { return Count(needle) > 0; }
// Counts matching lines, not occurrences: a line holding the needle twice adds one.
int Capture::Count(const std::string& needle) const {
  auto lines = Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const Line& l) { return l.text.find(needle) != std::string::npos; }));
}
void Capture::Clear() { sink_->Reset(); }

}  // namespace engine::log
