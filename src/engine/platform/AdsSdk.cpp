/*
 * Simulates an ad SDK inside the engine's frame loop, with one process-wide state behind the
 * static calls. Load and show calls change a unit's state and queue events; a pump run before each
 * frame's update answers loads, runs the countdown of the full-screen ad, closes it and then hands
 * due events to the listeners. A render hook draws the layer or the banner from the same state.
 * The first call that needs the hooks installs them and reads the settings. A key must be set
 * before initialization, and loads and banners need initialization to have finished.
 */
#include "engine/platform/AdsSdk.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/FrameHooks.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// A unit goes from Idle to Loading on a load, then to Ready on a fill or back to Idle on a
// failure. Showing a Ready unit returns it to Idle.
enum class UnitState { Idle, Loading, Ready };

struct Unit {
  AdFormat format = AdFormat::Interstitial;
  UnitState state = UnitState::Idle;
  double answerAt = 0;   // real time at which a running load answers
  int startFrame = 0;    // frame in which the load began
  int failuresLeft = 0;  // scripted failures still to come
  // Set when the unit's first accepted load copies the scripted failure count, so later loads use
  // up that count instead of starting it again.
  bool failuresArmed = false;
  AdsSdk::UnitStats stats;
};

struct Banner {
  bool created = false;
  bool showing = false;
  BannerPosition pos = BannerPosition::BottomCenter;
};

struct Queued {
  int deliverFrame;
  AdEvent ev;
};

struct Scripted {
  int fillRate = 100;
  double latency = 0.5;
  int loadFailures = 0;
  bool displayFail = false;
  double videoSeconds = 15;
  double interstitialSeconds = 5;
  bool autoClose = true;
};

struct State {
  bool hooked = false;
  bool keySet = false;
  bool initialized = false;
  bool initRequested = false;
  std::string key;  // never logged
  bool consent = false, ageRestricted = false, doNotSell = false;
  std::map<std::string, Unit> units;
  std::map<std::string, Banner> banners;
  std::vector<std::pair<int, AdsSdk::Listener>> listeners;
  int nextListener = 1;
  std::vector<Queued> queue;
  std::mt19937 rng{1};
  Scripted script;
  // The full-screen layer.
  AdsSdk::Showing showing;
  // The end is in real time, because game time stands still during the ad. The full length is kept
  // for the progress bar.
  double showEnd = 0, showLength = 0;
  bool rewardGranted = false;
  // What the game had set before the ad, put back when it closes.
  float savedTimeScale = 1;
  bool savedTouchBlocked = false;
  bool inPump = false;
};

// Lives for the whole process: services that static destructors tear down still remove their
// listeners from it.
State& S() {
  static State* s = new State;
  return *s;
}

// Takes the leading number of the setting, so "2.5s" gives 2.5. Text with no number, infinities
// and NaN give the default, which keeps them out of the timers.
double ConfigDouble(const char* key, double def) {
  std::string v = Config::GetString(key, "");
  if (v.empty()) return def;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (end == v.c_str() || !std::isfinite(d)) return def;
  return d;
}

// Runs at the first hook and on Reset, so a setting changed in between has no effect until Reset.
void ReadScript() {
  Scripted& s = S().script;
  s.fillRate = std::clamp(Config::GetInt("ads_fill_rate", 100), 0, 100);
  s.latency = std::max(0.0, ConfigDouble("ads_load_latency", 0.5));
  s.loadFailures = std::max(0, Config::GetInt("ads_load_failures", 0));
  s.displayFail = Config::GetInt("ads_display_fail", 0) == 1;
  s.videoSeconds = std::max(0.0, ConfigDouble("ads_video_seconds", 15));
  s.interstitialSeconds = std::max(0.0, ConfigDouble("ads_interstitial_seconds", 5));
  // The default is off only while the app runs with a window. With a value set, only 1 turns it
  // on.
  s.autoClose = Config::GetInt("ads_auto_close", App::IsRunning() && !App::IsHeadless() ? 0 : 1) == 1;
  S().rng.seed(static_cast<unsigned>(Config::GetInt("ads_seed", 1)));
}

// In frame 10 a call from the game is stamped 11 and waits for the next pump, while a result the
// pump finds is stamped 10 and goes out in that same pump.
void Enqueue(AdEvent ev) {
  // Calls from the game answer on the next frame; results found by the pump go out now.
  int frame = Time::frameCount() + (S().inPump ? 0 : 1);
  S().queue.push_back({frame, std::move(ev)});
}

AdEvent Ev(AdEventType t, AdFormat f, const std::string& unit, int code = 0, std::string msg = {}) {
  AdEvent e;
  e.type = t;
  e.format = f;
  e.adUnitId = unit;
  e.errorCode = code;
  e.errorMessage = std::move(msg);
  return e;
}

// Each call is counted, even one that is refused or ignored. Only an idle, named unit on an
// initialized SDK starts a load; its answer comes from Pump.
void Load(const std::string& unit, AdFormat format) {
  State& s = S();
  Unit& u = s.units[unit];
  u.format = format;
  u.stats.loadCalls++;
  if (unit.empty()) {
    Enqueue(Ev(AdEventType::LoadFailed, format, unit, -5001, "empty ad unit id"));
    return;
  }
  if (!s.initialized) {
    Enqueue(Ev(AdEventType::LoadFailed, format, unit, -5002, "SDK not initialized"));
    return;
  }
  if (u.state != UnitState::Idle) return;  // a real SDK ignores a load already running or filled
  // With ads_load_failures at 2, this unit's first two started loads fail and the third is decided
  // by the fill rate.
  if (!u.failuresArmed) {
    u.failuresArmed = true;
    u.failuresLeft = s.script.loadFailures;
  }
  u.state = UnitState::Loading;
  u.stats.loadsStarted++;
  u.startFrame = Time::frameCount();
  u.answerAt = Time::realtimeSinceStartup() + s.script.latency;
}

bool Ready(const std::string& unit) {
  auto it = S().units.find(unit);
  return it != S().units.end() && it->second.state == UnitState::Ready;
}

// Calls must come in pairs, on then off. A second "on" would save the paused values over the
// game's own, which is why Show refuses to start while an ad is active.
void PauseGame(bool on) {
  State& s = S();
  if (on) {
    s.savedTimeScale = Time::timeScale();
    s.savedTouchBlocked = Input::TouchBlocked();
    Time::SetTimeScale(0);
    Input::SetTouchBlocked(true);
    App::SetPaused(true);
  } else {
    Time::SetTimeScale(s.savedTimeScale);
    Input::SetTouchBlocked(s.savedTouchBlocked);
    App::SetPaused(false);
  }
}

void Show(const std::string& unit, AdFormat format) {
  State& s = S();
  Unit& u = s.units[unit];
  u.format = format;
  // Checked before the unit's state is touched, so a filled unit refused here stays Ready for a
  // later show.
  if (s.showing.active) {
    Enqueue(Ev(AdEventType::DisplayFailed, format, unit, -23, "another ad is showing"));
    return;
  }
  if (u.state != UnitState::Ready) {
    Enqueue(Ev(AdEventType::DisplayFailed, format, unit, -24, "ad not ready"));
    return;
  }
  u.state = UnitState::Idle;  // a filled ad is shown once
  // The fill is already used up here, so after a scripted display failure the unit must be loaded
  // again.
  if (s.script.displayFail) {
    Enqueue(Ev(AdEventType::DisplayFailed, format, unit, -23, "scripted display failure"));
    return;
  }
  u.stats.shows++;
  s.showing = {};
  s.showing.active = true;
  s.showing.format = format;
  s.showing.unit = unit;
  s.showLength = format == AdFormat::Rewarded ? s.script.videoSeconds : s.script.interstitialSeconds;
  s.showEnd = Time::realtimeSinceStartup() + s.showLength;
  s.showing.secondsLeft = s.showLength;
  s.rewardGranted = false;
  // The pause starts inside the call, while the Displayed event follows on the next frame.
  PauseGame(true);
  Enqueue(Ev(AdEventType::Displayed, format, unit));
}

struct CloseRect {
  int x, y, size;  // pixels, bottom-left origin
};
// The close button sits in the top-right corner, as the layer draws it.
CloseRect CloseButton(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  int size = std::max(24, std::min(w, h) / 10);
  return {w - size - size / 3, h - size - size / 3, size};
}

void Close() {
  State& s = S();
  // A second close does nothing, so one ad gives one Hidden event and the game's saved values are
  // restored once.
  if (!s.showing.active) return;
  // Copied because the event needs the format and unit after the layer is cleared. Clearing comes
  // first, so a listener told of Hidden can already show another ad.
  AdsSdk::Showing was = s.showing;
  s.showing = {};
  PauseGame(false);
  Enqueue(Ev(AdEventType::Hidden, was.format, was.unit));
}

// Runs once per frame in a fixed order: initialization, loads, the full-screen ad, then delivery.
// Listeners are called only at the end, so they can't change the units while the loop walks them.
void Pump() {
  State& s = S();
  s.inPump = true;
  const double now = Time::realtimeSinceStartup();
  const int frame = Time::frameCount();

  if (s.initRequested && !s.initialized) {
    s.initialized = true;
    Enqueue(Ev(AdEventType::SdkInitialized, AdFormat::Banner, ""));
  }

  for (auto& [id, u] : s.units) {
    // The frame check holds back a load with zero latency until the frame after it began. The
    // small tolerance absorbs rounding in the time sum.
    if (u.state != UnitState::Loading || u.startFrame >= frame || now + 1e-9 < u.answerAt) continue;
    bool fill;
    if (u.failuresLeft > 0) {
      --u.failuresLeft;
      fill = false;
    } else {
      // The draw is 0 to 99, so a rate of 30 fills on 0 to 29, 100 fills on every draw and 0 on
      // none. Scripted failures take no draw, so they don't shift the random sequence.
      fill = static_cast<int>(s.rng() % 100) < s.script.fillRate;
    }
    if (fill) {
      u.state = UnitState::Ready;
      Enqueue(Ev(AdEventType::Loaded, u.format, id));
    } else {
      u.state = UnitState::Idle;
      Enqueue(Ev(AdEventType::LoadFailed, u.format, id, 204, "no fill"));
    }
  }

  if (s.showing.active) {
    s.showing.secondsLeft = std::max(0.0, s.showEnd - now);
    if (s.showing.secondsLeft <= 1e-9) {
      // The countdown stays at 0 each frame until the ad is closed, so the flag keeps the reward
      // to one. It is queued before any close below, so RewardGranted reaches listeners ahead of
      // Hidden.
      if (s.showing.format == AdFormat::Rewarded && !s.rewardGranted) {
        s.rewardGranted = true;
        Enqueue(Ev(AdEventType::RewardGranted, AdFormat::Rewarded, s.showing.unit));
      }
      s.showing.closeable = true;
    }
    // A press on the close button, through the engine's input like any widget: the player's
    // mouse or finger, scripted touches and bots alike (the game under the layer sees none).
    if (s.showing.closeable) {
      CloseRect r = CloseButton(Screen::width(), Screen::height());
      // Show blocks touches for the game, so the presses are read from the blocked list.
      for (const Touch& t : Input::blockedTouches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (t.position.x >= r.x && t.position.x <= r.x + r.size && t.position.y >= r.y && t.position.y <= r.y + r.size) {
          Close();
          break;
        }
      }
    }
    // Active is tested again because the press above may already have closed the ad.
    if (s.showing.active && s.showing.closeable && s.script.autoClose) Close();
  }

  // Deliver what is due, to a copy of the listener list.
  std::vector<AdEvent> due;
  auto& q = s.queue;
  for (auto it = q.begin(); it != q.end();) {
    if (it->deliverFrame <= frame) {
      due.push_back(std::move(it->ev));
      it = q.erase(it);
    } else {
      ++it;
    }
  }
  // Cleared before the listeners run, so what they ask for is answered on the next frame and not
  // in this delivery.
  s.inPump = false;
  for (auto& ev : due) {
    // The copy is made anew for each event. A listener removed during one event may still get that
    // event, but not the next.
    auto listeners = s.listeners;
    for (auto& [id, l] : listeners)
      if (l) l(ev);
  }
}

// Solid rectangles through scissored clears: no shader needed for the stand-in's layers.
void Rect(int x, int y, int w, int h, float r, float g, float b) {
  // An empty or negative size is skipped, as OpenGL rejects a negative scissor size.
  if (w <= 0 || h <= 0) return;
  glScissor(x, y, w, h);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The digit is size wide and twice as high. Bits 0 to 6 of the mask switch segments a to g in the
// order listed below.
void Digit(int d, int x, int y, int size) {
  // Seven segments: a top, b top-right, c bottom-right, d bottom, e bottom-left, f top-left, g middle.
  static const unsigned char kSeg[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  int t = std::max(2, size / 6), w = size, h = size * 2;
  unsigned m = kSeg[d % 10];
  if (m & 0x01) Rect(x, y + h - t, w, t, 1, 1, 1);
  if (m & 0x02) Rect(x + w - t, y + h / 2, t, h / 2, 1, 1, 1);
  if (m & 0x04) Rect(x + w - t, y, t, h / 2, 1, 1, 1);
  if (m & 0x08) Rect(x, y, w, t, 1, 1, 1);
  if (m & 0x10) Rect(x, y, t, h / 2, 1, 1, 1);
  if (m & 0x20) Rect(x, y + h / 2, t, h / 2, 1, 1, 1);
  if (m & 0x40) Rect(x, y + h / 2 - t / 2, w, t, 1, 1, 1);
}

void Render(const RenderTarget& t) {
  State& s = S();
  if (!t.hasGL) return;
  bool banner = false;
  for (auto& [id, b] : s.banners) banner = banner || (b.created && b.showing);
  if (!banner && !s.showing.active) return;
  GLfloat clear[4];
  // Rect changes the clear colour, so the current one is saved here and put back at the end for
  // whoever clears next.
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glEnable(GL_SCISSOR_TEST);
  int w = t.width, h = t.height;
  if (s.showing.active) {
    Rect(0, 0, w, h, 0.05f, 0.05f, 0.08f);
    Rect(w / 8, h / 4, w * 3 / 4, h / 2, s.showing.format == AdFormat::Rewarded ? 0.15f : 0.35f, 0.25f, 0.55f);
    // The bar grows as time runs out: with 6 of 15 seconds left it covers 0.6 of the width. A zero
    // length counts as finished, which avoids a division by zero.
    double frac = s.showLength > 0 ? 1.0 - s.showing.secondsLeft / s.showLength : 1.0;
    Rect(0, 0, static_cast<int>(w * std::clamp(frac, 0.0, 1.0)), std::max(4, h / 120), 1, 0.8f, 0.2f);
    CloseRect cr = CloseButton(w, h);
    int size = cr.size, x0 = cr.x, y0 = cr.y;
    if (s.showing.closeable) {
      Rect(x0, y0, size, size, 0.85f, 0.85f, 0.85f);
      int th = std::max(2, size / 8);
      for (int i = 0; i < size - th; i += th) {  // the cross of the close button
        Rect(x0 + i, y0 + i, th, th, 0.1f, 0.1f, 0.1f);
        Rect(x0 + size - th - i, y0 + i, th, th, 0.1f, 0.1f, 0.1f);
      }
    } else {
      // Rounded up, so 4.2 seconds left shows 5, and 0 isn't shown while time remains.
      int secs = static_cast<int>(std::ceil(s.showing.secondsLeft));
      int dsize = size / 2;
      if (secs >= 10) {
        Digit(secs / 10 % 10, x0 - dsize / 2, y0, dsize);
        Digit(secs % 10, x0 + dsize * 3 / 4, y0, dsize);
      } else {
        Digit(secs, x0 + dsize / 2, y0, dsize);
      }
    }
  } else if (banner) {
    int bh = AdsSdk::BannerHeightFor(h);  // as BottomBannerHeight tells the UI
    Rect(0, 0, w, bh, 0.92f, 0.92f, 0.92f);
    Rect(w / 2 - bh, bh / 4, bh * 2, bh / 2, 0.2f, 0.45f, 0.85f);
  }
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

void Hook() {
  State& s = S();
  // The hooks must be added once; a second Pump would run everything twice per frame.
  if (s.hooked) return;
  s.hooked = true;
  ReadScript();
  FrameHooks::AddPreUpdate(Pump);
  FrameHooks::AddRender(1000, Render);  // above the UI: the ad covers everything
}

}  // namespace

void AdsSdk::SetSdkKey(const std::string& key) {
  Hook();
  S().key = key;
  S().keySet = !key.empty();
}

void AdsSdk::InitializeSdk() {
  Hook();
  // Without a key no request is recorded, so no SdkInitialized event follows.
  if (!S().keySet) {
    log::Error("ADS: no SDK key set; the SDK stays uninitialised");
    return;
  }
  S().initRequested = true;  // answers on the next frame
}

bool AdsSdk::IsInitialized() { return S().initialized; }
void AdsSdk::SetHasUserConsent(bool v) { S().consent = v; }
void AdsSdk::SetIsAgeRestrictedUser(bool v) { S().ageRestricted = v; }
void AdsSdk::SetDoNotSell(bool v) { S().doNotSell = v; }

int AdsSdk::AddListener(Listener l) {
  Hook();
  int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(l));
  return id;
}

void AdsSdk::RemoveListener(int id) {
  auto& v = S().listeners;
  v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void AdsSdk::CreateBanner(const std::string& unit, BannerPosition pos) {
  Hook();
  // Ignored until initialization has been answered. A new banner starts hidden; creating it again
  // changes its position and leaves its visibility alone.
  if (!S().initialized || unit.empty()) return;
  Banner& b = S().banners[unit];
  b.created = true;
  b.pos = pos;
}

void AdsSdk::SetBannerBackgroundColor(const std::string&, float, float, float, float) {}

void AdsSdk::ShowBanner(const std::string& unit) {
  auto it = S().banners.find(unit);
  if (it != S().banners.end() && it->second.created) it->second.showing = true;
}

void AdsSdk::HideBanner(const std::string& unit) {
  auto it = S().banners.find(unit);
  if (it != S().banners.end()) it->second.showing = false;
}

// A screen 1920 high gives 120; one 400 high would give 25 and gets the minimum of 32.
int AdsSdk::BannerHeightFor(int screenHeight) { return std::max(32, screenHeight / 16); }

int AdsSdk::BottomBannerHeight() {
  for (auto& [id, b] : S().banners)
    if (b.created && b.showing && b.pos == BannerPosition::BottomCenter) return BannerHeightFor(Screen::height());
  return 0;
}

bool AdsSdk::IsBannerShowing(const std::string& unit) {
  auto it = S().banners.find(unit);
  return it != S().banners.end() && it->second.created && it->second.showing;
}

void AdsSdk::LoadInterstitial(const std::string& unit) {
  Hook();
  Load(unit, AdFormat::Interstitial);
}
bool AdsSdk::IsInterstitialReady(const std::string& unit) { return Ready(unit); }
void AdsSdk::ShowInterstitial(const std::string& unit) {
  Hook();
  Show(unit, AdFormat::Interstitial);
}
void AdsSdk::LoadRewardedAd(const std::string& unit) {
  Hook();
  Load(unit, AdFormat::Rewarded);
}
bool AdsSdk::IsRewardedAdReady(const std::string& unit) { return Ready(unit); }
void AdsSdk::ShowRewardedAd(const std::string& unit) {
  Hook();
  Show(unit, AdFormat::Rewarded);
}

AdsSdk::Showing AdsSdk::CurrentAd() { return S().showing; }
bool AdsSdk::IsFullScreenAdShowing() { return S().showing.active; }

glm::ivec4 AdsSdk::CloseButtonRect() {
  CloseRect r = CloseButton(Screen::width(), Screen::height());
  return {r.x, r.y, r.size, r.size};
}

bool AdsSdk::PressClose() {
  // Refused with false when no ad is up or its countdown still runs. After a true result from game
  // code, Hidden arrives on the next frame.
  if (!S().showing.active || !S().showing.closeable) return false;
  Close();
  return true;
}

AdsSdk::UnitStats AdsSdk::Stats(const std::string& unit) {
  // Looked up with find, so asking about an unknown unit gives zeros and adds no entry.
  auto it = S().units.find(unit);
  return it == S().units.end() ? UnitStats{} : it->second.stats;
}

bool AdsSdk::IsLoading(const std::string& unit) {
  auto it = S().units.find(unit);
  return it != S().units.end() && it->second.state == UnitState::Loading;
}

void AdsSdk::Reset() {
  State& s = S();
  // Must come before the state is replaced, because the saved time scale and touch block live in
  // it. No Hidden event is sent.
  if (s.showing.active) PauseGame(false);
  bool hooked = s.hooked;
  s = State();
  // The frame hooks stay installed, so the flag must survive or the next call would add them
  // again. The key and initialization are lost and must be set up anew.
  s.hooked = hooked;
  ReadScript();
}

}  // namespace engine
