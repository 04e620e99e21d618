// Level simulator: the autoplay bot plays stage rows in child processes of build/pairfall,
// one process and one storage folder per run, and this tool gathers their figures into
// playtest.csv, playtest.json and a self-contained playtest.html (the margin curve as SVG).
//
//   --limits fresh     every row with a new profile at that level (what --play-level sees)
//   --limits campaign  the rows in order in one folder per seed, the profile carried on
//
// Exit status: 0 all well; 1 a row unwinnable at the required skill, or a run stuck, escaped,
// died or hung; 2 bad arguments or no game to run.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Rows and seeds become a queue of child processes. pump starts them up to the job limit, reaps
// them and passes each to finish, which turns the report lines into Run records in done. Summarize
// folds those records per row for one skill, and the summaries feed the page, the JSON and the
// exit status. The lambdas in main share queue, running and done without locks, because the tool
// has one thread and the parallel work happens in the children. In fresh mode a second pass at the
// required skill may follow, and the output files are written after both.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

// A margin, as a fraction of the limit: with a limit of 100 s, a median use above 85 s makes a row
// tight. The chart draws its dashed line at this value, but the "15%" in the page's labels is
// plain text and must be changed along with it.
constexpr double kTight = 0.15;
// A fresh run gets this much; pump allows a campaign leg four times as much, 3600 s, because one
// leg plays many levels.
constexpr double kWallLimit = 900;  // s of real time for one child before it counts as hung

// A higher rank is a stronger bot. Any string but casual and good ranks as expert, so this relies
// on the option checks in main having let nothing else through.
int SkillRank(const std::string& s) { return s == "casual" ? 0 : s == "good" ? 1 : 2; }

struct Run {
  int row = 0;
  int seed = 1;
  std::string skill;
  std::string outcome;  // won, time-up, stuck, escaped, hung, died
  // Must stay a JSON object: value() with a default throws on any other type, and the readers
  // below call it without checking. ReadLines keeps this true by passing on objects alone.
  json line = json::object();  // the child's figures (empty when it wrote none)
  // CPU time measured by the kernel for a fresh run. A campaign process plays many levels, so
  // there it is the cpuMs the child reported for that level.
  double processCpuMs = 0;
  double wallMs = 0;
  int exitCode = 0;
  std::string folder;
  // A win gives the unused share of the limit: 90 s used of 120 gives 0.25. Any other result with
  // pairs gives minus the share left unmerged: 30 merges of 40 pairs gives -0.25. With no pairs
  // reported it is -1, the worst value. One scale for both lets Summarize sort wins and losses
  // together.
  double Margin() const {
    int limit = line.value("limit", 0);
    if (outcome == "won" && limit > 0) return 1.0 - line.value("used", 0.0) / limit;
    int pairs = line.value("pairs", 0);
    if (pairs > 0) return -double(pairs - line.value("merges", 0)) / pairs;  // how far short
    return -1;
  }
};

// One child process: a fresh run, or one leg of a campaign.
struct Child {
  pid_t pid = -1;
  Clock::time_point start;
  fs::path folder;
  fs::path report;
  std::vector<Run> pending;  // fresh: the one run; campaign: filled from the report
  // Stays -1 for a fresh run and is 1 or more for a campaign. The sign is what tells the two kinds
  // apart in start, finish and pump, so 0 must not be used.
  int chain = -1;            // campaign seed index
  // The row this process begins at. For a resumed campaign leg it is the row to go on from, not
  // the first row asked for.
  int firstRow = 0;
};

// The defaults here apply when an option is not given. last is set from the stage table in main
// before --levels is read, and a jobs value of 0 is replaced by the number of cores.
struct Options {
  std::string levels;
  int first = 0, last = -1;  // rows
  int seeds = 3;
  int jobs = 0;
  std::string limits = "fresh";
  std::string skill = "expert";
  std::string require = "expert";
  std::string out;
  std::string game;
  bool keep = false;
  bool quiet = false;
};

// Follows Linux's link to the running executable, so the game and the output folder are found
// beside the tool wherever it is called from. If the link can't be read, the current directory is
// used.
fs::path SelfDir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : p.parent_path();
}

// The pair count of each stage row, from the design data the bundle is built from.
std::vector<int> StagePairs() {
  // PAIRFALL_SOURCE_DIR is fixed at build time, so the table is read from the source tree. If it
  // can't be opened the result is empty, and main then has no row count to check --levels against.
  std::ifstream in(fs::path(PAIRFALL_SOURCE_DIR) / "data/tables/05_StageData.tsv");
  std::vector<int> pairs;
  for (std::string l; std::getline(in, l);) {
    // The index in the result is the stage row, so a blank line must not take up an entry.
    if (l.empty()) continue;
    std::istringstream cells(l);
    std::string id, count;
    std::getline(cells, id, '\t');
    std::getline(cells, count, '\t');
    // atoi gives 0 for a cell that is not a number; the entry is still added, which keeps the
    // later rows at their right index.
    pairs.push_back(std::atoi(count.c_str()));
  }
  return pairs;
}

// mkdtemp replaces the six X characters in place and creates the folder, so it needs a writable,
// null-ended buffer rather than the string itself. The result is an empty string when no folder
// could be made.
std::string Tmp(const std::string& tag) {
  std::string t = (fs::temp_directory_path() / ("pairfall-playtest-" + tag + "-XXXXXX")).string();
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

// A campaign's legs append to one log; a fresh run has its own.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log, bool append) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child reads end of file from standard input instead of sharing the terminal with the tool.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
  // Has to come after the open of descriptor 1: the actions run in the order they were added, and
  // this one sends standard error to the log that 1 now points at.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must stay unchanged until posix_spawn
  // returns. The const_cast is there because the call takes char* entries.
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number and does not search PATH, so argv[0] has to be a path to
  // the game. Any failure is turned into -1, which start takes as the sign to try again.
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

std::vector<json> ReadLines(const fs::path& p) {
  std::vector<json> out;
  std::ifstream in(p);
  for (std::string l; std::getline(in, l);) {
    // Parsing with exceptions off gives a discarded value for bad text. A last line cut short by a
    // killed child therefore fails the is_object test and is dropped, while the whole lines before
    // it are kept.
    json j = json::parse(l, nullptr, false);
    if (j.is_object()) out.push_back(std::move(j));
  }
  return out;
}

// The stored stageCount of a campaign folder (0 when there is none yet).
int StoredStageCount(const fs::path& folder) {
  // A missing or unreadable profile parses to a discarded value, so the result is -1. finish
  // treats a negative result as no stored position and falls back on the row the leg started at.
  std::ifstream in(folder / "json/Profile_0");
  json j = json::parse(in, nullptr, false);
  if (!j.is_object()) return -1;
  // Either spelling of the key is accepted, the capitalised one first; a value that is not an
  // integer is passed over.
  for (const char* k : {"StageCount", "stageCount"})
    if (j.contains(k) && j[k].is_number_integer()) return j[k].get<int>();
  return -1;
}

// Turns a wait status into an outcome word. The order of the tests matters: a child that pump
// killed for running too long also ended by a signal, so timedOut has to be looked at first or it
// would count as died.
std::string Outcome(int status, bool timedOut, bool hasLine, const std::string& lineOutcome) {
  if (timedOut) return "hung";
  if (WIFSIGNALED(status)) return "died";
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 4 || code == 7) return "hung";
  if (code == 5) return "stuck";
  if (code == 6) return "escaped";
  // With exit code 0 or 1 the child's own report decides between results such as won and time-up.
  // The same codes without a report line fall through to died, since there are no figures to
  // trust.
  if ((code == 0 || code == 1) && hasLine) return lineOutcome;
  return "died";
}

struct RowSummary {
  int row = 0;
  int pairs = 0;
  int limit = 0;
  // These count runs, not rows. bad gathers escaped, died and hung; stuck is kept apart because it
  // has its own figure in the summary.
  int runs = 0, wins = 0, stuck = 0, bad = 0;
  // Margins over the row's seeds: the middle, the lowest and the highest.
  double median = 0, lo = 0, hi = 0;
  bool tight = false, unwinnable = false;
  int revives = 0;
  double cpuMs = 0;
};

// Only runs at the given skill are taken, since done can hold runs at two skills after the second
// pass. The map yields rows in ascending order, which the polygon and the axis range in Html
// depend on. Its pointers lead into runs, so that vector must not change while this works.
std::vector<RowSummary> Summarize(const std::vector<Run>& runs, const std::string& skill) {
  std::map<int, std::vector<const Run*>> byRow;
  for (auto& r : runs)
    if (r.skill == skill) byRow[r.row].push_back(&r);
  std::vector<RowSummary> out;
  for (auto& [row, rs] : byRow) {
    RowSummary s;
    s.row = row;
    std::vector<double> m;
    for (const Run* r : rs) {
      ++s.runs;
      if (r->line.is_object()) {
        // The old value is the default, so a run that reported nothing does not wipe out the
        // figures another seed gave.
        s.pairs = r->line.value("pairs", s.pairs);
        s.limit = r->line.value("limit", s.limit);
        s.revives += r->line.value("revives", 0);
        s.cpuMs += r->line.value("cpuMs", 0.0);
      }
      if (r->outcome == "won") ++s.wins;
      if (r->outcome == "stuck") ++s.stuck;
      if (r->outcome == "escaped" || r->outcome == "died" || r->outcome == "hung") ++s.bad;
      m.push_back(r->Margin());
    }
    std::sort(m.begin(), m.end());
    // Safe to read without a check: a row is in the map only because at least one run was added to
    // it, so m is not empty.
    s.lo = m.front();
    s.hi = m.back();
    // With an even count the median is the mean of the two middle values: margins 0.1 and 0.3 give
    // 0.2.
    s.median = m.size() % 2 ? m[m.size() / 2] : (m[m.size() / 2 - 1] + m[m.size() / 2]) / 2;
    // A row with a stuck or bad run is not called unwinnable, because that run did not show
    // whether the level can be won.
    s.unwinnable = s.wins == 0 && s.bad == 0 && s.stuck == 0;
    // The median covers lost seeds too: margins of 0.3, -0.1 and -0.2 have one win and a median of
    // -0.1, so the row is tight.
    s.tight = s.wins > 0 && s.median < kTight;
    out.push_back(s);
  }
  return out;
}

std::string Fmt(double v, int prec = 1) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", prec, v);
  return b;
}

// The margin curve: per row the seeds' band and their median, pairs on a second axis, tight
// rows and unwinnable rows marked. Plain SVG, no scripts, no outside files.
std::string Html(const std::vector<RowSummary>& rows, const json& meta) {
  const double W = 1200, H = 560, L = 70, R = 70, T = 60, B = 70;
  double pw = W - L - R, ph = H - T - B;
  int r0 = rows.empty() ? 0 : rows.front().row, r1 = rows.empty() ? 1 : rows.back().row;
  // One row alone would make the span zero and X would divide by it.
  if (r1 == r0) r1 = r0 + 1;
  int maxPairs = 1;
  for (auto& r : rows) maxPairs = std::max(maxPairs, r.pairs);
  // Rounds up to a full ten, so 37 becomes 40. maxPairs starts at 1, so the result is at least 10
  // and YP can divide by it even with no rows.
  maxPairs = (maxPairs + 9) / 10 * 10;
  const double mLo = -0.5, mHi = 1.0;
  auto X = [&](double row) { return L + (row - r0) / double(r1 - r0) * pw; };
  // Higher margins lie further up, while SVG's y grows downwards. With T 60 and ph 430, a margin
  // of 1 is at y 60, 0.25 at 275 and -0.5 at 490. The clamp keeps anything lower, such as the -1
  // of a run without figures, on the bottom edge; the table still shows the real number.
  auto Y = [&](double m) { return T + (mHi - std::clamp(m, mLo, mHi)) / (mHi - mLo) * ph; };
  auto YP = [&](double p) { return T + (1.0 - p / maxPairs) * ph; };
  std::ostringstream s;
  s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Pairfall playtest</title>\n"
    << "<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse;font-size:12px}"
    << "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}th{background:#eee}"
    << ".tight{background:#fff1d6}.unw{background:#fdd}</style></head><body>\n";
  s << "<h1>Pairfall playtest</h1>\n<p>" << meta.value("summary", std::string()) << "<br>skill "
    << meta.value("skill", std::string()) << ", limits " << meta.value("limits", std::string()) << ", seeds "
    << meta.value("seeds", 0) << ", rows " << r0 << "–" << r1 << "</p>\n";
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W
    << " " << H << "\" font-size=\"12\">\n<rect x=\"0\" y=\"0\" width=\"" << W << "\" height=\"" << H
    << "\" fill=\"#fff\"/>\n";
  // Grid and axes.
  for (double m = mLo; m <= mHi + 1e-9; m += 0.25) {
    s << "<line x1=\"" << L << "\" x2=\"" << L + pw << "\" y1=\"" << Y(m) << "\" y2=\"" << Y(m)
      << "\" stroke=\"" << (std::abs(m) < 1e-9 ? "#888" : "#e4e4e4") << "\"/>\n";
    s << "<text x=\"" << L - 8 << "\" y=\"" << Y(m) + 4 << "\" text-anchor=\"end\">" << int(std::lround(m * 100))
      << "%</text>\n";
  }
  // Six labels when maxPairs divides by five: for 40 the step is 8, giving 0, 8 and so on up to
  // 40.
  for (int p = 0; p <= maxPairs; p += std::max(1, maxPairs / 5))
    s << "<text x=\"" << L + pw + 8 << "\" y=\"" << YP(p) + 4 << "\" fill=\"#777\">" << p << "</text>\n";
  int step = (r1 - r0) > 50 ? 20 : (r1 - r0) > 20 ? 5 : 1;
  // The division rounds up to the first multiple of step that is not below r0: from row 3 with
  // step 5 the labels start at 5.
  for (int r = (r0 + step - 1) / step * step; r <= r1; r += step)
    s << "<text x=\"" << X(r) << "\" y=\"" << T + ph + 18 << "\" text-anchor=\"middle\">" << r << "</text>\n";
  s << "<text x=\"" << L + pw / 2 << "\" y=\"" << H - 20 << "\" text-anchor=\"middle\">stage row</text>\n";
  s << "<text x=\"18\" y=\"" << T + ph / 2 << "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " << T + ph / 2
    << ")\">margin 1 − used / limit</text>\n";
  s << "<text x=\"" << W - 14 << "\" y=\"" << T + ph / 2 << "\" text-anchor=\"middle\" fill=\"#777\" transform=\"rotate(90 "
    << W - 14 << " " << T + ph / 2 << ")\">pairs</text>\n";
  // The 15% line.
  s << "<line x1=\"" << L << "\" x2=\"" << L + pw << "\" y1=\"" << Y(kTight) << "\" y2=\"" << Y(kTight)
    << "\" stroke=\"#e08a00\" stroke-dasharray=\"6 4\"/>\n<text x=\"" << L + 6 << "\" y=\"" << Y(kTight) + 15
    << "\" fill=\"#e08a00\">tight below 15%</text>\n";
  // Pairs, dots on the second axis (rows alternate in length, a line would only zigzag).
  for (auto& r : rows)
    s << "<circle cx=\"" << X(r.row) << "\" cy=\"" << YP(r.pairs) << "\" r=\"1.8\" fill=\"#aaa\"/>\n";
  // The seeds' band, then the median.
  if (!rows.empty()) {
    s << "<polygon fill=\"#4a90d9\" fill-opacity=\"0.22\" stroke=\"none\" points=\"";
    // The band is one closed shape: the highest margins from left to right, then the lowest ones
    // from right to left. Walking both in the same direction would make the outline cross itself.
    for (auto& r : rows) s << X(r.row) << "," << Y(r.hi) << " ";
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) s << X(it->row) << "," << Y(it->lo) << " ";
    s << "\"/>\n<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" points=\"";
    for (auto& r : rows) s << X(r.row) << "," << Y(r.median) << " ";
    s << "\"/>\n";
  }
  for (auto& r : rows) {
    // Failure comes before tight, since a row can be both, for example when one seed won narrowly
    // and another got stuck. The row classes in the table below follow the same order.
    if (r.unwinnable || r.bad || r.stuck) {
      double x = X(r.row), y = Y(r.median);
      s << "<path d=\"M" << x - 5 << "," << y - 5 << " L" << x + 5 << "," << y + 5 << " M" << x - 5 << "," << y + 5
        << " L" << x + 5 << "," << y - 5 << "\" stroke=\"#d00\" stroke-width=\"2.5\"><title>row " << r.row
        << (r.unwinnable ? ": unwinnable" : ": stuck, escaped, died or hung") << "</title></path>\n";
    } else if (r.tight) {
      s << "<circle cx=\"" << X(r.row) << "\" cy=\"" << Y(r.median) << "\" r=\"4\" fill=\"#e08a00\"><title>row "
        << r.row << ": tight, " << Fmt(r.median * 100) << "%</title></circle>\n";
    }
  }
  // Legend.
  double lx = L + 10, ly = 22;
  s << "<rect x=\"" << lx << "\" y=\"" << ly - 9 << "\" width=\"18\" height=\"10\" fill=\"#4a90d9\" fill-opacity=\"0.22\"/>"
    << "<line x1=\"" << lx << "\" x2=\"" << lx + 18 << "\" y1=\"" << ly - 4 << "\" y2=\"" << ly - 4
    << "\" stroke=\"#1f5fa8\" stroke-width=\"2\"/><text x=\"" << lx + 24 << "\" y=\"" << ly
    << "\">margin: median and the seeds' band</text>\n";
  lx += 270;
  s << "<circle cx=\"" << lx + 9 << "\" cy=\"" << ly - 4 << "\" r=\"2.5\" fill=\"#aaa\"/><text x=\"" << lx + 24
    << "\" y=\"" << ly << "\">pairs (right axis)</text>\n";
  lx += 140;
  s << "<circle cx=\"" << lx + 5 << "\" cy=\"" << ly - 4 << "\" r=\"4\" fill=\"#e08a00\"/><text x=\"" << lx + 14
    << "\" y=\"" << ly << "\">tight (&lt; 15%)</text>\n";
  lx += 110;
  s << "<path d=\"M" << lx << "," << ly - 9 << " L" << lx + 10 << "," << ly + 1 << " M" << lx << "," << ly + 1 << " L"
    << lx + 10 << "," << ly - 9 << "\" stroke=\"#d00\" stroke-width=\"2.5\"/><text x=\"" << lx + 16 << "\" y=\""
    << ly << "\">unwinnable, stuck or failed run</text>\n";
  s << "</svg>\n";
  // The rows as a table under the chart.
  s << "<h2>Rows</h2>\n<table><tr><th>row</th><th>pairs</th><th>limit s</th><th>won</th><th>margin</th>"
    << "<th>band</th><th>s a pair</th><th>revives</th></tr>\n";
  for (auto& r : rows) {
    const char* cls = r.unwinnable || r.bad || r.stuck ? " class=\"unw\"" : r.tight ? " class=\"tight\"" : "";
    // Undoes the margin formula to get the median seconds used: a limit of 120 and a margin of
    // 0.25 give 90 s, and with 30 pairs the column shows 3.00.
    double used = r.limit * (1 - r.median);
    s << "<tr" << cls << "><td>" << r.row << "</td><td>" << r.pairs << "</td><td>" << r.limit << "</td><td>" << r.wins
      << "/" << r.runs << "</td><td>" << Fmt(r.median * 100) << "%</td><td>" << Fmt(r.lo * 100) << " … "
      << Fmt(r.hi * 100) << "%</td><td>" << (r.pairs ? Fmt(used / r.pairs, 2) : "") << "</td><td>" << r.revives
      << "</td></tr>\n";
  }
  s << "</table>\n</body></html>\n";
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Plays stage rows with the autoplay bot in child processes and charts the time margin."};
  Options o;
  cli.add_option("--levels", o.levels, "Levels A-B (level N plays stage row N - 1, as --play-level N); default every row");
  cli.add_option("--seeds", o.seeds, "Seeds 1..K per row (default 3)")->check(CLI::Range(1, 1000));
  cli.add_option("--jobs", o.jobs, "Child processes at once (default: the cores)")->check(CLI::Range(1, 256));
  cli.add_option("--limits", o.limits, "fresh: a new profile per run; campaign: rows in order, profile carried")
      ->check(CLI::IsMember({"fresh", "campaign"}));
  cli.add_option("--skill", o.skill, "The bot's skill")->check(CLI::IsMember({"casual", "good", "expert"}));
  cli.add_option("--require", o.require, "Exit 1 when a row is unwinnable at this skill (default expert)")
      ->check(CLI::IsMember({"casual", "good", "expert"}));
  cli.add_option("--out", o.out, "Folder of playtest.csv/.json/.html (default: beside this tool)");
  cli.add_option("--game", o.game, "The game to run (default: pairfall beside this tool)");
  cli.add_flag("--keep", o.keep, "Keep every run's folder (those of failed runs are always kept)");
  cli.add_flag("--quiet", o.quiet, "Print only the summary");
  CLI11_PARSE(cli, argc, argv);
  // Line buffering makes progress show up run by run even when the output goes to a pipe or a
  // file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  fs::path game = o.game.empty() ? SelfDir() / "pairfall" : fs::path(o.game);
  if (!fs::exists(game)) {
    std::fprintf(stderr, "pairfall-playtest: no game at %s (build it first, or give --game)\n", game.c_str());
    return 2;
  }
  std::vector<int> stagePairs = StagePairs();
  int rowsInTable = static_cast<int>(stagePairs.size());
  o.last = rowsInTable - 1;
  // "3-7" gives a 3 and b 7, thus rows 2 to 6. "5" leaves b equal to a, because no character
  // follows for dash. "5-" and "5x" are refused: once something follows the number it has to be a
  // dash and another number.
  if (!o.levels.empty()) {
    int a = 0, b = 0;
    char dash = 0;
    std::istringstream in(o.levels);
    if (!(in >> a)) {
      std::fprintf(stderr, "--levels must be A-B or A\n");
      return 2;
    }
    b = a;
    if (in >> dash && !(dash == '-' && in >> b)) {
      std::fprintf(stderr, "--levels must be A-B or A\n");
      return 2;
    }
    o.first = a - 1;  // level numbers count from 1, rows from 0
    o.last = b - 1;
  }
  // With an empty table last is -1, so a call without --levels stops here. When --levels is given
  // and the table is empty, the upper bound is not checked.
  if (o.first < 0 || o.last < o.first || (rowsInTable > 0 && o.last >= rowsInTable)) {
    std::fprintf(stderr, "--levels %s: the table has levels 1-%d\n", o.levels.c_str(), rowsInTable);
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown; without the max no child would be
  // started and pump would wait forever.
  if (o.jobs <= 0) o.jobs = std::max(1u, std::thread::hardware_concurrency());
  fs::path outDir = o.out.empty() ? SelfDir() : fs::path(o.out);
  fs::create_directories(outDir);
  bool campaign = o.limits == "campaign";

  std::vector<Run> done;
  std::deque<Child> queue;  // not started yet
  std::vector<Child> running;
  int fails = 0;
  // The folder is left empty here and made in start, so temporary folders appear as runs begin and
  // not for the whole queue at once.
  auto freshChild = [&](int row, int seed, const std::string& skill) {
    Child c;
    Run r;
    r.row = row;
    r.seed = seed;
    r.skill = skill;
    c.pending.push_back(r);
    c.firstRow = row;
    return c;
  };
  if (campaign) {
    for (int s = 1; s <= o.seeds; ++s) {
      Child c;
      c.chain = s;
      c.firstRow = o.first;
      // A campaign's folder is made up front because later legs must find the same storage in it;
      // start leaves a folder that is already set alone.
      c.folder = Tmp("campaign" + std::to_string(s));
      queue.push_back(c);
    }
  } else {
    for (int row = o.first; row <= o.last; ++row)
      for (int s = 1; s <= o.seeds; ++s) queue.push_back(freshChild(row, s, o.skill));
    // The longest runs first (more pairs, more play), so the last job to finish is a short one.
    auto pairsOf = [&](const Child& c) {
      return c.firstRow < static_cast<int>(stagePairs.size()) ? stagePairs[static_cast<size_t>(c.firstRow)] : 0;
    };
    // The stable sort keeps row and seed order among rows with equal pair counts.
    std::stable_sort(queue.begin(), queue.end(), [&](const Child& a, const Child& b) { return pairsOf(a) > pairsOf(b); });
  }

  auto wallStart = Clock::now();
  double cpuSum = 0;
  // The key joins row and seed as row * 1000 + seed, so row 7 of seed 3 is 7003. Seeds run from 1
  // to 1000, which keeps the keys distinct.
  std::map<int, int> campaignRetries;  // row -> abnormal ends
  std::set<std::string> keptFolders;    // a campaign that went wrong once keeps its folder
  auto start = [&](Child& c) {
    int seed = c.chain > 0 ? c.chain : c.pending[0].seed;
    const std::string& skill = c.pending.empty() ? o.skill : c.pending[0].skill;
    if (c.folder.empty()) c.folder = Tmp("row" + std::to_string(c.firstRow) + "-seed" + std::to_string(seed));
    c.report = c.folder / "report.jsonl";
    std::error_code ec;
    // A resumed campaign leg reuses its folder. If the earlier leg's report stayed, finish would
    // read its levels again and count them twice.
    fs::remove(c.report, ec);
    std::vector<std::string> args = {game.string(), "--headless", "--offline", "--autoplay", "--play-level",
                                     std::to_string(c.firstRow + 1), "--seed", std::to_string(seed), "--skill", skill,
                                     "--storage", (c.folder / "storage").string(), "--report", c.report.string()};
    // A backstop only (the child ends a level at three times its limit): 10 min of game a level.
    int levels = c.chain > 0 ? o.last - c.firstRow + 1 : 1;
    args.push_back("--frames");
    args.push_back(std::to_string(36000LL * levels));
    if (c.chain > 0) {
      // For the game this option is a number of levels to play on from --play-level, unlike this
      // tool's own --levels, which is a range.
      args.push_back("--levels");
      args.push_back(std::to_string(o.last - c.firstRow + 1));
    }
    // The clock for the time limit starts here, so pump measures from the launch and not from when
    // the child was queued.
    c.start = Clock::now();
    c.pid = Spawn(args, c.folder / "log.txt", c.chain > 0);
    for (int tries = 0; c.pid < 0 && tries < 5; ++tries) {
      // The game may be being relinked: wait a moment rather than lose the whole run.
      std::this_thread::sleep_for(std::chrono::seconds(2));
      c.pid = Spawn(args, c.folder / "log.txt", c.chain > 0);
    }
    if (c.pid < 0) std::fprintf(stderr, "pairfall-playtest: cannot start %s\n", game.c_str());
  };
  // Takes a child that has already been reaped, records its runs, may queue a further campaign leg
  // and decides what becomes of the folder. pump must have taken the child out of running first.
  auto finish = [&](Child& c, int status, const rusage& ru, bool timedOut) {
    // User plus system time, from seconds and microseconds to milliseconds: 1 s and 500000 µs make
    // 1500 ms.
    double cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
    cpuSum += cpuMs / 1000.0;
    double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - c.start).count();
    std::vector<json> lines = ReadLines(c.report);
    bool failed = false;
    if (c.chain < 0) {
      Run r = c.pending[0];
      if (!lines.empty()) r.line = lines.back();
      r.outcome = Outcome(status, timedOut, !lines.empty(), r.line.value("outcome", std::string()));
      r.processCpuMs = cpuMs;
      r.wallMs = wallMs;
      // A child ended by a signal gets 128 plus the signal number, as shells report it: SIGKILL,
      // 9, gives 137.
      r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      r.folder = c.folder.string();
      // Running out of time is a valid result of a hard level, so it does not count as a failed
      // run and its folder is not kept for it.
      failed = r.outcome != "won" && r.outcome != "time-up";
      if (!o.quiet)
        std::printf("row %3d seed %d %-6s %-8s limit %3d used %6.1f pairs %2d cpu %5.0f ms\n", r.row, r.seed,
                    r.skill.c_str(), r.outcome.c_str(), r.line.value("limit", 0), r.line.value("used", 0.0),
                    r.line.value("pairs", 0), cpuMs);
      done.push_back(r);
    } else {
      // A campaign leg: a line per level played; the last may be the level that ended it.
      std::string endOutcome = Outcome(status, timedOut, true, "won");
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      bool normal = !timedOut && code == 0;
      for (size_t i = 0; i < lines.size(); ++i) {
        Run r;
        r.line = lines[i];
        r.row = r.line.value("row", 0);
        r.seed = c.chain;
        r.skill = o.skill;
        r.outcome = r.line.value("outcome", std::string("died"));
        r.exitCode = code;
        r.folder = c.folder.string();
        r.processCpuMs = r.line.value("cpuMs", 0.0);
        if (!o.quiet)
          std::printf("campaign %d row %3d %-8s limit %3d used %6.1f pairs %2d revives %d correctTime %d\n", c.chain,
                      r.row, r.outcome.c_str(), r.line.value("limit", 0), r.line.value("used", 0.0),
                      r.line.value("pairs", 0), r.line.value("revives", 0), r.line.value("correctTime", 0));
        done.push_back(r);
      }
      int next = StoredStageCount(c.folder / "storage");
      if (!normal) {
        failed = true;
        // The leg ended early: a level without a line of its own died with the process.
        int row = next >= 0 ? next : c.firstRow;
        // If the last line already names another outcome, it is the record of the level that ended
        // the leg, and a second Run would count the same trouble twice.
        if (lines.empty() || lines.back().value("outcome", std::string()) == "won" ||
            lines.back().value("outcome", std::string()) == "time-up") {
          Run r;
          r.row = row;
          r.seed = c.chain;
          r.skill = o.skill;
          r.outcome = endOutcome == "won" || endOutcome == "time-up" ? "died" : endOutcome;
          r.exitCode = code;
          r.folder = c.folder.string();
          done.push_back(r);
        }
        // Go on from the next level; a row that ends a leg twice is passed over.
        if (++campaignRetries[row * 1000 + c.chain] >= 2) ++row;
        if (row <= o.last) {
          Child again;
          again.chain = c.chain;
          again.folder = c.folder;
          again.firstRow = row;
          // Put at the front so that this campaign goes on before those that have not started. It
          // carries the same folder, and with it the saved profile.
          queue.push_front(again);
        }
      }
    }
    if (failed) {
      ++fails;
      // Remembered by name because a later leg in this folder may end well, and its finish would
      // otherwise delete the evidence.
      keptFolders.insert(c.folder.string());
      std::fprintf(stderr, "pairfall-playtest: kept %s (see log.txt)\n", c.folder.c_str());
    } else if (!o.keep && !keptFolders.count(c.folder.string()) &&
               !(c.chain > 0 && !queue.empty() && queue.front().folder == c.folder)) {
      std::error_code ec;
      fs::remove_all(c.folder, ec);
    }
  };

  // Runs until both queue and running are empty, which includes legs that finish adds on the way,
  // so it can be called again with new work. It returns false when a child can't be started, and
  // main then ends with status 2 before writing files.
  auto pump = [&] {
    while (!queue.empty() || !running.empty()) {
      while (!queue.empty() && static_cast<int>(running.size()) < o.jobs) {
        Child c = queue.front();
        queue.pop_front();
        start(c);
        if (c.pid < 0) return false;
        running.push_back(c);
      }
      int status = 0;
      rusage ru{};
      // wait4 rather than waitpid, because it also gives the resource use of this one child.
      // WNOHANG makes it return at once when none has ended, so the time limits below get checked.
      pid_t pid = wait4(-1, &status, WNOHANG, &ru);
      if (pid > 0) {
        auto it = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == pid; });
        if (it != running.end()) {
          // Copied before the erase, which would invalidate the iterator. finish then works on its
          // own Child while the lists change.
          Child c = *it;
          running.erase(it);
          finish(c, status, ru, false);
        }
        // Goes straight back to fill the free slot and reap any other finished child; the sleep is
        // reached only when none was waiting.
        continue;
      }
      for (auto it = running.begin(); it != running.end(); ++it) {
        double wall = std::chrono::duration<double>(Clock::now() - it->start).count();
        double cap = it->chain > 0 ? kWallLimit * 4 : kWallLimit;
        if (wall > cap) {
          kill(it->pid, SIGKILL);
          // Blocks until the killed child is reaped, which fills in status and ru for finish and
          // leaves no zombie behind.
          wait4(it->pid, &status, 0, &ru);
          Child c = *it;
          running.erase(it);
          finish(c, status, ru, true);
          // The erase has invalidated the iterator, so the loop must stop. Another overdue child
          // is found on the next pass, some 5 ms later.
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  };
  if (!pump()) return 2;

  // A row the run's skill could not win is tried at a stronger required skill; a weaker
  // required skill plays every row itself.
  std::vector<RowSummary> rows = Summarize(done, o.skill);
  std::string requireNote;
  int unwinnableRequired = 0;
  if (!campaign) {
    if (o.require == o.skill) {
      for (auto& r : rows) unwinnableRequired += r.unwinnable;
    } else {
      for (auto& r : rows)
        if (SkillRank(o.require) < SkillRank(o.skill) || r.unwinnable)
          for (int s = 1; s <= o.seeds; ++s) queue.push_back(freshChild(r.row, s, o.require));
      if (!pump()) return 2;
      for (auto& r : Summarize(done, o.require)) unwinnableRequired += r.unwinnable;
      requireNote = "unwinnable at " + o.require + ": " + std::to_string(unwinnableRequired);
    }
  }
  double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();

  int won = 0, tight = 0, unwinnable = 0, stuck = 0, bad = 0, revives = 0;
  for (auto& r : rows) {
    // A row counts as won when at least one seed won it.
    won += r.wins > 0;
    tight += r.tight;
    unwinnable += r.unwinnable;
    revives += r.revives;
  }
  double gameSeconds = 0;
  std::optional<Run> largest;
  // Unlike the row counts above, these cover the runs of both passes, so a stuck run at the
  // required skill also affects the exit status.
  for (auto& r : done) {
    stuck += r.outcome == "stuck";
    bad += r.outcome == "escaped" || r.outcome == "died" || r.outcome == "hung";
    gameSeconds += r.line.value("play", 0.0);
    // Holds a copy, not a pointer, because done is sorted below and its elements move.
    if (!largest || r.processCpuMs > largest->processCpuMs) largest = r;
  }
  std::string summary = "levels: " + std::to_string(rows.size()) + " won: " + std::to_string(won) +
                        " tight: " + std::to_string(tight) + " unwinnable: " + std::to_string(unwinnable) +
                        " stuck: " + std::to_string(stuck);

  // Files, in row order (runs finish in any order).
  std::stable_sort(done.begin(), done.end(), [](const Run& a, const Run& b) {
    // The stronger skill comes first, then row, then seed. The CSV and the JSON runs both follow
    // this order.
    if (a.skill != b.skill) return SkillRank(a.skill) > SkillRank(b.skill);
    return a.row != b.row ? a.row < b.row : a.seed < b.seed;
  });
  {
    std::ofstream csv(outDir / "playtest.csv");
    csv << "row,level,seed,skill,limits,outcome,limit,used,margin,pairs,merges,mismatches,max_combo,stars,boosters,"
           "revives,correct_time,play_s,cpu_ms,process_cpu_ms,wall_ms,exit\n";
    for (auto& r : done) {
      const json& l = r.line;
      // The child's own level number is preferred; a run without a report gets row + 1, by the
      // rule that levels count from 1.
      csv << r.row << "," << l.value("level", r.row + 1) << "," << r.seed << "," << r.skill << "," << o.limits << ","
          << r.outcome << "," << l.value("limit", 0) << "," << l.value("used", 0.0) << "," << Fmt(r.Margin(), 4) << ","
          << l.value("pairs", 0) << "," << l.value("merges", 0) << "," << l.value("mismatches", 0) << ","
          << l.value("maxCombo", 0) << "," << l.value("stars", 0) << "," << l.value("boosters", 0) << ","
          << l.value("revives", 0) << "," << l.value("correctTime", 0) << "," << l.value("play", 0.0) << ","
          << l.value("cpuMs", 0) << "," << Fmt(r.processCpuMs, 0) << "," << Fmt(r.wallMs, 0) << "," << r.exitCode
          << "\n";
    }
  }
  // The json list syntax makes an object of pairs that start with a string; the two plain numbers
  // under rows become an array of first and last.
  json meta = {{"summary", summary}, {"skill", o.skill}, {"require", o.require}, {"limits", o.limits},
               {"seeds", o.seeds}, {"rows", {o.first, o.last}}, {"jobs", o.jobs}};
  json j;
  j["config"] = meta;
  j["runs"] = json::array();
  for (auto& r : done) {
    // Starts from the child's own figures and then overwrites the keys this tool decides, so an
    // outcome such as hung replaces whatever the report said.
    json x = r.line.is_object() ? r.line : json::object();
    x["row"] = r.row;
    x["seed"] = r.seed;
    x["skill"] = r.skill;
    x["outcome"] = r.outcome;
    // Rounds to four decimals: 0.123456 becomes 0.1235.
    x["margin"] = std::round(r.Margin() * 10000) / 10000;
    x["processCpuMs"] = std::lround(r.processCpuMs);
    x["wallMs"] = std::lround(r.wallMs);
    x["exit"] = r.exitCode;
    j["runs"].push_back(x);
  }
  j["rows"] = json::array();
  for (auto& r : rows)
    j["rows"].push_back({{"row", r.row}, {"pairs", r.pairs}, {"limit", r.limit}, {"runs", r.runs}, {"wins", r.wins},
                         {"margin", std::round(r.median * 10000) / 10000},
                         {"band", {std::round(r.lo * 10000) / 10000, std::round(r.hi * 10000) / 10000}},
                         {"tight", r.tight}, {"unwinnable", r.unwinnable}, {"revives", r.revives}});
  j["summary"] = {{"levels", rows.size()}, {"won", won}, {"tight", tight}, {"unwinnable", unwinnable},
                  {"stuck", stuck}, {"failed", bad}, {"revives", revives},
                  {"revivesPer10", rows.empty() ? 0.0 : std::round(revives * 100.0 / rows.size()) / 10}};
  // wallS spans both passes, and cpuS sums the CPU time of the reaped children without this tool's
  // own. gamePerCpuS tells how many seconds of play one CPU second buys.
  j["benchmark"] = {{"wallS", std::round(wall * 100) / 100}, {"cpuS", std::round(cpuSum * 100) / 100},
                    {"gameS", std::round(gameSeconds)},
                    {"gamePerCpuS", cpuSum > 0 ? std::round(gameSeconds / cpuSum * 10) / 10 : 0.0},
                    {"largestRow", largest ? largest->row : -1},
                    {"largestCpuMs", largest ? std::lround(largest->processCpuMs) : 0}};
  std::ofstream(outDir / "playtest.json") << j.dump(1) << "\n";
  std::ofstream(outDir / "playtest.html") << Html(rows, meta);

  std::printf("%s\n", summary.c_str());
  if (bad) std::printf("escaped, died or hung: %d\n", bad);
  if (campaign)
    std::printf("revives: %d (%.1f per 10 levels)\n", revives, rows.empty() ? 0.0 : revives * 10.0 / rows.size());
  if (!requireNote.empty()) std::printf("%s\n", requireNote.c_str());
  std::printf("wall %.1f s, CPU %.1f s, game %.0f s (%.1f game s per CPU s), largest row %d (%.0f ms CPU)\n", wall,
              cpuSum, gameSeconds, cpuSum > 0 ? gameSeconds / cpuSum : 0.0, largest ? largest->row : -1,
              largest ? largest->processCpuMs : 0.0);
  std::printf("files: %s/playtest.{csv,json,html}\n", outDir.c_str());
  // A campaign makes no second pass and leaves unwinnableRequired at 0, so there a lost row alone
  // does not fail the tool; stuck or bad runs still do.
  bool unwinnableFail = campaign ? false : unwinnableRequired > 0;
  return unwinnableFail || stuck > 0 || bad > 0 ? 1 : 0;
}
