#pragma once
// The key-value settings store (ints, floats, strings), one JSON file in the storage folder.
// A change is queued for the storage writer at the end of the frame (on disk within the
// writer's delay) and written before exit.
#include <filesystem>
#include <string>

namespace engine {

class Settings {
 public:
  // Reads the file; a damaged one is logged with its path, kept as a numbered ".bad" copy and
  // replaced by defaults. One that cannot be read (or copied) is logged and left as it is: the
  // run plays on with defaults in memory and Save writes nothing. Without Open the store lives
  // in memory only (tests that need no file).
  static void Open(const std::filesystem::path& file);
  static void Close();  // saves if dirty, forgets the file

  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Every key and value as one JSON text, keys in order (the replay's state hash reads it).
  static std::string Text();
  static bool Save();          // queues the file if anything changed; false when it is left alone
  static bool IsDirty();
  static const std::filesystem::path& FilePath();
};

}  // namespace engine
