#pragma once
// Stand-in for the app's native host layer: calls on the current activity, system toasts,
// links out of the app, the device identifier and ending the process.
#include <string>
#include <vector>

namespace engine {

struct NativeCallResult {
  bool ok = false;
  std::string error;  // why the call failed
};

class NativeHost {
 public:
  // A method on the current activity. Known: "UmengInit" (text argument). The setting
  // "native_fail_methods" (comma-separated names) makes calls fail, for tests.
  static NativeCallResult CallActivity(const std::string& method, const std::string& arg);
  // The system toast; logged as "TOAST: <text>" and kept for tests.
  static void MakeToast(const std::string& text);
  static std::vector<std::string> Toasts();
  static void OpenUrl(const std::string& url);
  static std::vector<std::string> OpenedUrls();
  // The system clipboard, when a window (video) is up; otherwise nothing happens.
  static void SetClipboardText(const std::string& text);
  // A blocking error box over the window, for failures the player must read before quitting.
  static void ShowErrorBox(const std::string& title, const std::string& text);
  // Stable unique identifier of this device (setting "device_unique_id", else the machine id,
  // else one made up once and kept in the storage folder).
  static std::string DeviceUniqueIdentifier();
  static int MyPid();
  // Ends this process through the app loop (settings are saved on the way out).
  static bool KillProcess(int pid);
  static void Reset();  // tests
};

}  // namespace engine
