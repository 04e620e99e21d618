#pragma once
// The record pattern. Every table of the bundle has a record class (one object per row) and a
// manager (builds and refreshes the whole table). A record declares its columns once, as a
// column list macro:
//   #define ASKLIVES_COLUMNS(FIXED, STORED) STORED(std::string, playerName, PlayerName)
//   class AskLives { PAIRFALL_RECORD(AskLives, int, ASKLIVES_COLUMNS) };
// and everything else (row parsing, the record file, Read, the refresh keys, the export) is
// written once, in RecordIO.h, over that list.
//
// Rules of the data layer:
// - Fixed columns are public fields that come from the bundle on every start and are never
//   written to a record file nor changed by a refresh.
// - Stored columns are private fields with a getter `Name()` and a saving setter `SetName(v)`.
//   While autoSave is true (always, in the game) a setter queues the row's record file
//   "<storage>/json/<Record>_<id>" for the storage writer and returns: the frame only
//   serialises the row. The writer puts it on disk within its delay (engine/storage/Storage.h),
//   always through a temporary, a sync and a rename, also inside a Storage::Batch (which only
//   groups the files into one burst). A setter returns false only for a file left alone.
// - Read() parses the whole file first; any bad column makes the file unreadable as a whole.
//   A key missing from the file keeps the bundle value. Reading never saves. Reads see queued
//   bytes.
// - At the table build a damaged file (or one of 50 MB or more) is kept as a numbered ".bad"
//   copy and replaced by the bundle row. A file that cannot be read at all, or whose copy
//   cannot be kept, is never written over: that row plays on with its bundle values in memory.
// - A refresh or import body is checked as a whole (types, ranges, the table's own rules)
//   before anything is applied; a body that fails changes nothing.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace data {

enum class ColumnKind { Fixed, Stored };

struct Column {
  const char* field;     // camelCase: the record file key
  const char* property;  // PascalCase: the refresh, import and export key
  ColumnKind kind;
};

}  // namespace data

template <class R>
using RecordList = std::vector<std::shared_ptr<R>>;
template <class R>
using RecordDictionary = std::unordered_map<typename R::Key, std::shared_ptr<R>>;

#define PAIRFALL_REC_FIELD_FIXED(T, f, P) \
 public:                                  \
  T f{};
#define PAIRFALL_REC_FIELD_STORED(T, f, P)       \
 private:                                        \
  T f{};                                         \
                                                 \
 public:                                         \
  const T& P() const { return f; }               \
  bool Set##P(T value) {                         \
    f = std::move(value);                        \
    return autoSave ? Save() : true;             \
  }
#define PAIRFALL_REC_VISIT_FIXED(T, f, P) v(::data::Column{#f, #P, ::data::ColumnKind::Fixed}, r.f);
#define PAIRFALL_REC_VISIT_STORED(T, f, P) v(::data::Column{#f, #P, ::data::ColumnKind::Stored}, r.f);
#define PAIRFALL_REC_COUNT_STORED(T, f, P) +1
#define PAIRFALL_REC_COUNT_FIXED(T, f, P) +0

// Inside the record class. Declares id, the columns, Save/Read and the column visitor.
#define PAIRFALL_RECORD(Name, KeyType, COLUMNS)                                                 \
 public:                                                                                        \
  using Key = KeyType;                                                                          \
  static constexpr const char* kRecordName = #Name;                                             \
  static inline bool autoSave = true;                                                           \
  static constexpr int kStoredColumns = 0 COLUMNS(PAIRFALL_REC_COUNT_FIXED, PAIRFALL_REC_COUNT_STORED); \
  Key id{};                                                                                     \
  COLUMNS(PAIRFALL_REC_FIELD_FIXED, PAIRFALL_REC_FIELD_STORED)                                  \
 public:                                                                                        \
  Name() = default;                                                                             \
  /* Parses the row; with stored columns, reads the record file or writes the first one. */     \
  explicit Name(std::string_view rowText);                                                      \
  /* Queues the record file (replacing it). False when the file is left alone this run. */                \
  bool Save();                                                                                  \
  /* Reads the record file into the stored columns. False (nothing changed) when it is */       \
  /* missing or unreadable; why says what failed. */                                            \
  bool Read(std::string* why = nullptr);                                                        \
  const std::string& JsonFilePath() const { return jsonFilePath; }                              \
  void SetJsonFilePath(std::string p) { jsonFilePath = std::move(p); }                          \
  template <class R, class V>                                                                   \
  static void VisitColumns(R& r, V&& v) {                                                       \
    COLUMNS(PAIRFALL_REC_VISIT_FIXED, PAIRFALL_REC_VISIT_STORED)                                \
  }                                                                                             \
                                                                                                \
 private:                                                                                       \
  std::string jsonFilePath;                                                                     \
                                                                                                \
 public:

// The manager of a record with stored columns: GenerateData, SerializeObject, DeserializeObject.
#define PAIRFALL_RECORD_MANAGER(Name)                                                           \
  class Name##Manager {                                                                         \
   public:                                                                                      \
    /* Builds the table from its section text; reads or writes the record files. */             \
    static bool GenerateData(std::string_view text, RecordList<Name>& list, RecordDictionary<Name>& dict, \
                             std::string* error = nullptr);                                     \
    /* JSON array of all rows, keys = property names of the stored columns. */                  \
    static std::string SerializeObject();                                                       \
    /* Applies a refresh or import text to the rows of GameData; false if nothing applied. */   \
    static bool DeserializeObject(std::string_view json);                                       \
  };

// The manager of a record without stored columns: GenerateData only.
#define PAIRFALL_RECORD_MANAGER_FIXED(Name)                                                     \
  class Name##Manager {                                                                         \
   public:                                                                                      \
    static bool GenerateData(std::string_view text, RecordList<Name>& list, RecordDictionary<Name>& dict, \
                             std::string* error = nullptr);                                     \
  };
