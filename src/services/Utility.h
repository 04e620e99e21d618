#pragma once
// The game's utility functions: number, time and rank formats, random strings and shuffles,
// links out of the app, the share text, toasts, the tall-screen test, greying out controls,
// child lookups and the UI mask. The table-bundle cipher and digests (UtilityCrypto.h) and
// the analytics events (UtilityAnalytics.h) are declared in the same namespace.
#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#if __has_include("services/UtilityCrypto.h")
#include "services/UtilityCrypto.h"
#endif
#if __has_include("services/UtilityAnalytics.h")
#include "services/UtilityAnalytics.h"
#endif

namespace engine {
class RectTransform;
}

namespace VERodo {
enum class Side { Null = 0, Top = 1, Bottom = 2, Right = 3, Left = 4, TopRight = 5, TopLeft = 6, BottomRight = 7, BottomLeft = 8 };
}  // namespace VERodo

namespace Utility {

// Multiplier for the colour of disabled controls.
inline const glm::vec4 DarkColor{0.4f, 0.4f, 0.4f, 1.0f};

// Formats.
std::string FormatMoneyString(long long num, int maxLength, bool withDecimal);
std::string getEnRankString(int rank);
std::string GetFormatTime(int seconds);
std::string GetFormatTimeWithoutHour(int seconds);
std::string SecondsToTime(int duration);
// Local date of a Unix time stamp in a .NET-style pattern ("yyyy-MM-dd HH:mm:ss").
std::string GetRealTime(long long timeStamp, const std::string& format);
// "a.b.c" -> a * 10000 + b * 100 + c; anything else logs a line and gives 0.
int VersionNameToVersionCode(const std::string& versionName);
bool IsInteger(const std::string& value);
std::pair<int, int> SideOffset(VERodo::Side s);

// Randomness (the engine's generator).
std::string GetRnd(int length, bool useNum, bool useLow, bool useUpp, bool useSpe, const std::string& custom);
template <class T>
void ShuffleList(std::vector<T>& list) {
  for (int n = int(list.size()); n >= 1; --n) std::swap(list[size_t(n - 1)], list[size_t(engine::Random::Range(0, n))]);
}

// One capitalised made-up word from weighted syllables: every generated person and team name.
std::string GenerateSurname();

// Links and sharing. Links open through the platform's URL opener, never a shell.
std::string StorePageUrl();
void RateUs();
std::string MyEscapeURL(const std::string& text);
std::string EmailUrl();
void SendEmail();
void FollowUs();
void PrivacyPolicy();
void TermOfUse();
std::string ShareText(const std::string& invitationCode);
// Puts the invitation text on the clipboard (the platform's share sheet is not available).
void Share(const std::string& invitationCode);

// The in-game toast (also kept by the native host's record for tests).
void MakeToast(const std::string& msg);

// Screen (whether it has a notch: ui::IsBangScreen).
bool IsPointerOverUIObject(int fingerId);
// The main camera (engine::Camera::main()) as the world sees it.
struct CameraView {
  glm::vec3 position{0.0f};
  float orthographicSize = 5.0f;
  float aspect = 9.0f / 16.0f;
};
std::optional<CameraView> MainCamera();
void SetMainCameraOrthographicSize(float size);
float GetScreenWidthInWorld();
glm::vec2 GetScreenWidthLimit();  // (left, right) world x of the screen edges
bool RectTransformContainPoint(engine::RectTransform* rect, glm::vec2 screenPoint);

// Scene tree.
void SetUIEnable(engine::GameObject* root, bool enable);
void SetLayerId(engine::GameObject* root, int layer);
engine::GameObject* FindChildByName(engine::GameObject* root, const std::string& name);
engine::GameObject* FindChild(engine::GameObject* root, const std::string& name);
template <class T>
T* FindChild(engine::GameObject* root, const std::string& name) {
  engine::GameObject* g = FindChild(root, name);
  if (!g) return nullptr;
  T* t = g->GetComponent<T>();
  if (!t) engine::log::Error("Can not GetComponent {0} GameObject is {1} ", typeid(T).name(), name);
  return t;
}
template <class T>
T* FindOrAddComp(engine::GameObject* go) {
  if (!go) return nullptr;
  if (T* t = go->GetComponent<T>()) return t;
  return go->AddComponent<T>();
}
engine::GameObject* CreateUIMask(float r, float g, float b, float a, engine::GameObject* parent);
engine::GameObject* CreateLockLoading(engine::GameObject* parent, float r, float g, float b, float a);
template <class T>
bool IsDestroyed(const engine::Handle<T>& h) {
  return !h.Id().IsNull() && !h.IsAlive();
}

}  // namespace Utility
