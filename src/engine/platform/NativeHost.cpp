/*
 * Answers the game's requests to the host system, doing some for real through SDL and the process
 * id and recording others. Toasts, opened links and accepted activity calls are kept in memory
 * lists until Reset. Failures of activity calls come back as a result with an error text, not as
 * exceptions.
 */
#include "engine/platform/NativeHost.h"

#include <SDL.h>
#include <unistd.h>

#include <random>
#include <sstream>

#include "engine/app/App.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
std::vector<std::string> g_toasts;
std::vector<std::string> g_urls;
std::vector<std::string> g_calls;

// Names must match exactly, including case and any spaces beside the commas.
bool Scripted(const std::string& method) {
  std::stringstream ss(Config::GetString("native_fail_methods", ""));
  std::string item;
  while (std::getline(ss, item, ','))
    if (item == method) return true;
  return false;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}
}  // namespace

NativeCallResult NativeHost::CallActivity(const std::string& method, const std::string& arg) {
  // Tested first, so a listed method fails whether it is known or not, and a failed call isn't
  // recorded.
  if (Scripted(method)) return {false, "java.lang.RuntimeException: " + method + " failed"};
  if (method == "UmengInit") {
    g_calls.push_back(method + "(" + arg + ")");
    log::Info("NATIVE: UmengInit channel {}", arg);
    return {true, ""};
  }
  return {false, "java.lang.NoSuchMethodError: no method " + method};
}

void NativeHost::MakeToast(const std::string& text) {
  g_toasts.push_back(text);
  log::Info("TOAST: {}", text);
}

std::vector<std::string> NativeHost::Toasts() { return g_toasts; }

void NativeHost::OpenUrl(const std::string& url) {
  g_urls.push_back(url);
  log::Info("NATIVE: open {}", url);
  // The link is recorded and logged in any case, but a browser is asked for only when the app runs
  // with a window.
  if (App::IsRunning() && !App::IsHeadless()) SDL_OpenURL(url.c_str());
}

std::vector<std::string> NativeHost::OpenedUrls() { return g_urls; }

void NativeHost::SetClipboardText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

void NativeHost::ShowErrorBox(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

std::string NativeHost::DeviceUniqueIdentifier() {
  std::string id = Config::GetString("device_unique_id", "");
  if (!id.empty()) return id;
  // A file that is missing or blank falls through to the next source. Trimming drops the trailing
  // newline, so it doesn't become part of the identifier.
  if (auto m = Storage::Read("/etc/machine-id"); m && !Trim(*m).empty()) return Trim(*m);
  auto file = Storage::Path("device_id");
  if (auto s = Storage::Read(file); s && !Trim(*s).empty()) return Trim(*s);
  std::random_device rd;
  std::string made;
  static const char* kHex = "0123456789abcdef";
  // Makes 32 hex digits and stores them, so later calls read the same identifier back from the
  // file.
  for (int i = 0; i < 32; ++i) made += kHex[rd() % 16];
  Storage::WriteAtomic(file, made);
  return made;
}

int NativeHost::MyPid() { return static_cast<int>(::getpid()); }

bool NativeHost::KillProcess(int pid) {
  // Only this process's own id is accepted; for another id nothing happens and the result is
  // false.
  if (pid != MyPid()) return false;
  log::Info("NATIVE: process ends");
  App::Quit(0);
  return true;
}

void NativeHost::Reset() {
  g_toasts.clear();
  g_urls.clear();
  g_calls.clear();
}

}  // namespace engine
