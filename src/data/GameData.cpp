/*
 * Loads the game's tables from one encrypted bundle and keeps them up to date. Init deciphers the
 * text, ParseBundle splits and checks it as a whole, and only then are the lists and dictionaries
 * built. StartRefreshes next asks the server for newer tables, whose bodies go through
 * TableRefreshQueue and come back as changes to the same lists. The storage export and import
 * handle five of the tables as one JSON array. Every way in follows one rule: parse and check
 * first, touch the live rows afterwards.
 */
#include "data/GameData.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "data/RecordIO.h"
#include "data/TableRefreshQueue.h"
#include "engine/app/NetworkWait.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/net/Crypto.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "frame/GameHooks.h"

namespace {
constexpr const char* kDefaultDataKey = "Kp7rWq2mZx9LbT4nHs6vYc3dFg8jRt5e";

// A refresh body through the queue: the worker reads it into typed values (no table touched);
// the frame thread lays them over the rows, checks the table's rules and saves it as a batch.
template <class R, RecordList<R> GameData::*List>
void QueueRefresh(std::string body, std::shared_ptr<void> hold) {
  // The row count is taken before the hand-over, because the job itself must not read the tables.
  size_t rows = (GameData::Instance().*List).size();
  TableRefreshQueue::Submit(
      [body = std::move(body), rows]() -> TableRefreshQueue::Apply {
        // Shared, because the parsed rows must outlive the job and travel with the function it
        // returns, which runs later.
        auto parsed = std::make_shared<data::ParsedUpdate<R>>();
        std::string why;
        bool ok = data::ParseUpdate<R>(body, rows, *parsed, why);
        return [ok, parsed, why]() {
          auto& list = GameData::Instance().*List;
          data::UpdatePlan<R> plan;
          // The captured text is const inside this lambda, so PlanUpdate gets a copy it can write
          // to. After a failed parse the copy still holds the parser's reason.
          std::string planWhy = why;
          if (!ok || !data::PlanUpdate(list, std::move(*parsed), plan, planWhy)) {
            engine::log::Warn("TABLE: {} update rejected ({}); nothing applied", R::kRecordName, planWhy);
            return;
          }
          data::ApplyUpdate(list, plan);
        };
      },
      std::move(hold));
}
}  // namespace

GameData& GameData::Instance() {
  static GameData instance;
  return instance;
}

// A data_key in the configuration replaces the built-in one, and the bundle must have been
// encrypted with whichever is in force.
std::string GameData::DataKey() { return engine::Config::GetString("data_key", kDefaultDataKey); }

// Undoes the two layers from the outside in, Base64 and then AES-256 in ECB mode. On failure it
// returns nothing and why names the layer that failed.
std::optional<std::string> GameData::DecryptBundle(std::string_view text, std::string& why) {
  auto bytes = engine::crypto::Base64Decode(text);
  if (!bytes) {
    why = "the bundle is not valid Base64";
    return std::nullopt;
  }
  auto plain = engine::crypto::Aes256EcbDecrypt(*bytes, DataKey());
  if (!plain) {
    why = "the bundle does not decipher with the data key";
    return std::nullopt;
  }
  return plain;
}

// The pieces are views into plain, so the caller must keep that text alive while using them. There
// is one more piece than there are separators: two separators give three, and a text ending in one
// gives an empty last piece.
std::vector<std::string_view> GameData::SplitSections(std::string_view plain) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t at = plain.find(kSectionSeparator, start);
    if (at == std::string_view::npos) {
      out.push_back(plain.substr(start));
      break;
    }
    out.push_back(plain.substr(start, at - start));
    start = at + kSectionSeparator.size();
  }
  return out;
}

bool GameData::ParseBundle(std::string_view plain, ParsedBundle& out, std::string& why) {
  auto sections = SplitSections(plain);
  // Extra sections are accepted and ignored; too few are refused here, so the indexing below stays
  // in range.
  if (sections.size() < kSectionCount) {
    why = "the bundle has " + std::to_string(sections.size()) + " sections, needs " + std::to_string(kSectionCount);
    return false;
  }
// Expanded once for each table in PAIRFALL_TABLES, with i choosing the section. The first bad one
// ends the parse, and its number is put before the reason, as in "section 3: ...".
#define PAIRFALL_PARSE(i, R, f, file)                                  \
  if (!data::ParseTable(sections[i], out.f, why)) {                    \
    why = "section " #i ": " + why;                                    \
    return false;                                                      \
  }
  PAIRFALL_TABLES(PAIRFALL_PARSE)
#undef PAIRFALL_PARSE
  return CheckBundle(out, why);
}

// Returns false so that callers can record, log and leave in one statement.
bool GameData::Fail(const std::string& why) {
  lastError_ = why;
  engine::log::Error("BUNDLE: {}: {}", kBundlePath, why);
  return false;
}

bool GameData::InitFromPlainText(std::string_view plain, bool startRefreshes) {
  lastError_.clear();
  std::error_code ec;
  auto dir = engine::Storage::Root() / "json";
  std::filesystem::create_directories(dir, ec);
  // A folder that cannot be created is logged but does not stop the load, as the tables can still
  // be built in memory.
  if (ec) engine::log::Error("BUNDLE: cannot create {}: {}", dir.string(), ec.message());
  ParsedBundle parsed;
  std::string why;
  if (!ParseBundle(plain, parsed, why)) return Fail(why);
  // Only a bundle that parsed as a whole may touch the player's record files.
  engine::Storage::Batch batch;  // a first start writes every record file
// The parsed rows are moved out, so parsed must not be read after this.
#define PAIRFALL_BUILD(i, R, f, file) data::BuildTable(std::move(parsed.f), f##List, f##Dictionary, true);
  PAIRFALL_TABLES(PAIRFALL_BUILD)
#undef PAIRFALL_BUILD
  if (startRefreshes) StartRefreshes();
  return true;
}

bool GameData::Init() {
  auto text = engine::Resources::LoadText(kBundlePath);
  if (!text) return Fail("the bundle resource is missing");
  std::string why;
  auto plain = DecryptBundle(*text, why);
  // Frees the encoded text before parsing, so that it is not held in memory beside the plain text
  // and the tables.
  text.reset();
  if (!plain) return Fail(why);
  return InitFromPlainText(*plain, true);
}

void GameData::Clear() {
  // Dropped first, so that a refresh still waiting cannot be applied to tables that have just been
  // emptied.
  TableRefreshQueue::DropPending();
#define PAIRFALL_CLEAR(i, R, f, file) \
  f##List.clear();                    \
  f##Dictionary.clear();
  PAIRFALL_TABLES(PAIRFALL_CLEAR)
#undef PAIRFALL_CLEAR
  lastError_.clear();
}

// Each entry ties a server file to the code for its table: Team gives "Team.json", its manager's
// deserialiser and a QueueRefresh made for its list. The list is built on first use and then
// shared.
const std::vector<GameData::TableRefresh>& GameData::Refreshes() {
  // The request order of the design (not the section order).
  static const std::vector<TableRefresh> list = {
#define PAIRFALL_REFRESH(R, f) {#R ".json", &R##Manager::DeserializeObject, &QueueRefresh<R, &GameData::f##List>}
      PAIRFALL_REFRESH(Team, team),
      PAIRFALL_REFRESH(Players, players),
      PAIRFALL_REFRESH(StageData, stageData),
      PAIRFALL_REFRESH(TeamRankTop, teamRankTop),
      PAIRFALL_REFRESH(AskLives, askLives),
      PAIRFALL_REFRESH(TeamMember, teamMember),
      PAIRFALL_REFRESH(PlayerTop, playerTop),
      PAIRFALL_REFRESH(TeamRankTopCountry, teamRankTopCountry),
      PAIRFALL_REFRESH(NotificationData, notificationData),
      PAIRFALL_REFRESH(TeamTournament, teamTournament),
      PAIRFALL_REFRESH(PlayerTopCountry, playerTopCountry),
      PAIRFALL_REFRESH(PlayersCountry, playersCountry),
      PAIRFALL_REFRESH(RankTeamMember, rankTeamMember),
      PAIRFALL_REFRESH(RankTeam, rankTeam),
      PAIRFALL_REFRESH(TeamRank, teamRank),
      PAIRFALL_REFRESH(GlobalConfigData, globalConfigData),
#undef PAIRFALL_REFRESH
  };
  return list;
}

// A configured address comes before the one in the first row of the global config table. An empty
// result means no refreshes at all.
std::string GameData::RefreshBaseUrl() const {
  std::string over = engine::Config::GetString("server_table_url", "");
  if (!over.empty()) return over;
  return globalConfigDataList.empty() ? std::string() : globalConfigDataList[0]->serverTableUrl;
}

void GameData::StartRefreshes() {
  std::string base = RefreshBaseUrl();
  if (base.empty()) return;
  const auto& fetch = VERodo::Hooks().fetchTable;
  if (!fetch) {
    engine::log::Warn("BUNDLE: no server client to refresh the tables with");
    return;
  }
  for (const auto& r : Refreshes()) {
    auto queue = r.queue;
    // Held from the request until the table is applied: a headless run's --frames wait for it.
    auto hold = std::make_shared<engine::NetworkWait>();
    // The file name is joined on directly, so the base must already end in its separator. A
    // missing or blank body is ignored and the table keeps its rows; the hold is then released
    // along with the callback.
    fetch(base + r.file, [queue, hold](std::optional<std::string> body) {
      if (body && !data::Trim(*body).empty()) queue(std::move(*body), hold);
    });
  }
}

// Each of the five parts is JSON text written as a string, so the result is an array of strings
// that needs a second parse. WriteStorageJson relies on this same order.
std::string GameData::ReadStorageJson() {
  std::string out = "[";
  const std::string parts[] = {ProfileManager::SerializeObject(), StarTournamentManager::SerializeObject(),
                               ClaimTimerDataManager::SerializeObject(), ItemTypeManager::SerializeObject(),
                               DaojuDataManager::SerializeObject()};
  for (size_t i = 0; i < 5; ++i) {
    if (i) out.push_back(',');
    JsonUtil::WriteString(out, parts[i]);
  }
  out.push_back(']');
  return out;
}

bool GameData::WriteStorageJson(std::string_view json) {
  // With exceptions switched off, bad input comes back as a discarded value that the next line can
  // test.
  auto j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array() || j.size() != 5) {
    engine::log::Warn("TABLE: storage import is not an array of five texts; nothing applied");
    return false;
  }
  for (auto& e : j)
    if (!e.is_string()) {
      engine::log::Warn("TABLE: storage import is not an array of five texts; nothing applied");
      return false;
    }
  // All five plans are prepared before any is applied, so a fault in the last text leaves the
  // first four tables unchanged too.
  data::UpdatePlan<Profile> p0;
  data::UpdatePlan<StarTournament> p1;
  data::UpdatePlan<ClaimTimerData> p2;
  data::UpdatePlan<ItemType> p3;
  data::UpdatePlan<DaojuData> p4;
  std::string why;
  // Gives references into j without copying; the loop above has made sure that each element is a
  // string.
  auto s = [&](int i) { return j[static_cast<size_t>(i)].get_ref<const std::string&>(); };
  // Stops at the first text that is refused, so why describes that one.
  bool ok = data::PrepareUpdate(profileList, s(0), p0, why) && data::PrepareUpdate(starTournamentList, s(1), p1, why) &&
            data::PrepareUpdate(claimTimerDataList, s(2), p2, why) && data::PrepareUpdate(itemTypeList, s(3), p3, why) &&
            data::PrepareUpdate(daojuDataList, s(4), p4, why);
  if (!ok) {
    engine::log::Warn("TABLE: storage import rejected ({}); nothing applied", why);
    return false;
  }
  return data::ApplyUpdate(profileList, p0) && data::ApplyUpdate(starTournamentList, p1) &&
         data::ApplyUpdate(claimTimerDataList, p2) && data::ApplyUpdate(itemTypeList, p3) &&
         data::ApplyUpdate(daojuDataList, p4);
}
