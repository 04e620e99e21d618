/*
 * Collects stateless helpers for formatting numbers and times, parsing version names and opening
 * outside links. The formatting functions depend on their arguments alone, except GetRealTime,
 * which also uses the device's UTC offset. The link functions build an address from configuration
 * and pass it through Open, which checks the scheme before the platform sees it. Sharing goes
 * through the clipboard helper at the end, which also remembers the last copied text.
 */
#include "services/Utility.h"

#include <spdlog/fmt/fmt.h>

#include <cctype>
#include <regex>

#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/input/Input.h"
#include "engine/platform/NativeHost.h"
#include "engine/settings/Settings.h"
#include "frame/VERodoData.h"
#include "services/Extensions.h"
#include "ui/RandomString.h"

namespace Utility {

// maxLength counts digits, without sign, commas or suffix. 1234567 with maxLength 4 is 3 digits
// over, so 3 are cut and the result is "1,234.5K" with decimals; with maxLength 3 it is 4 over, 6
// are cut and the result is "1.2M". Digits are cut off, not rounded.
std::string FormatMoneyString(long long num, int maxLength, bool withDecimal) {
  bool negative = num < 0;
  // Adding 1 before negating keeps the smallest long long from overflowing; the unsigned 1 added
  // afterwards restores the magnitude.
  std::string s = std::to_string(negative ? -(num + 1) + 1ull : static_cast<unsigned long long>(num));
  int L = int(s.size());
  int over = L - maxLength;
  int cut = 0;
  const char* suffix = "";
  if (over > 0) {
    static const char* kSuffix[] = {"K", "M", "B", "T", "Q", "S"};
    int band = (over - 1) / 3;  // 1..3 -> 0, 4..6 -> 1, ...
    // Beyond the last suffix nothing is cut and the number is printed in full.
    if (band < 6) {
      cut = 3 * (band + 1);
      suffix = kSuffix[band];
    }
  }
  std::string dec;
  if (cut > 0 && cut < L) {
    dec = std::string(".") + s[size_t(L - cut)];
    s = s.substr(0, size_t(L - cut));
  } else if (cut >= L) {
    // Happens with a very small maxLength: 5 with maxLength 0 asks for 3 digits to be cut from 1,
    // so the number is printed whole.
    cut = 0;
    suffix = "";
  }
  // Thousands separators.
  std::string grouped;
  for (int i = 0; i < int(s.size()); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of three.
    if (i > 0 && (int(s.size()) - i) % 3 == 0) grouped += ',';
    grouped += s[size_t(i)];
  }
  std::string out = (negative ? "-" : "") + grouped;
  if (withDecimal && !dec.empty() && dec != ".0") out += dec;
  return out + suffix;
}

std::string getEnRankString(int rank) {
  // The last two digits are checked before the last one because 11, 12 and 13 take "th": 111 gives
  // "111th" but 21 gives "21st". The absolute value keeps the remainders positive for negative
  // ranks.
  int last2 = std::abs(rank) % 100;
  const char* suf = "th";
  if (last2 == 11 || last2 == 12 || last2 == 13) suf = "th";
  else if (std::abs(rank) % 10 == 1) suf = "st";
  else if (std::abs(rank) % 10 == 2) suf = "nd";
  else if (std::abs(rank) % 10 == 3) suf = "rd";
  return std::to_string(rank) + suf;
}

namespace {
std::string Two(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
}  // namespace

// Hours are not wrapped at a day: 90000 seconds give "25:00:00".
std::string GetFormatTime(int seconds) {
  // Countdowns past their end show zero rather than "0-1".
  if (seconds < 0) seconds = 0;
  return Two(seconds / 3600) + ":" + Two(seconds % 3600 / 60) + ":" + Two(seconds % 60);
}

std::string GetFormatTimeWithoutHour(int seconds) {
  if (seconds < 0) seconds = 0;
  // Whole hours are dropped: 3725 seconds give "02:05".
  return Two(seconds % 3600 / 60) + ":" + Two(seconds % 60);
}

std::string SecondsToTime(int duration) {
  if (duration < 0) duration = 0;
  // Hours wrap at 24, unlike in GetFormatTime: 90000 seconds give "01:00:00".
  int h = duration / 3600 % 24, m = duration / 60 % 60, s = duration % 60;
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

// Reads the format as runs of the same letter, where the run's length sets the minimum width: "M"
// gives 3 for March and "MM" gives 03. Characters without a meaning are copied as they are.
std::string GetRealTime(long long timeStamp, const std::string& format) {
  long long local = timeStamp + engine::Device::UtcOffsetSeconds();
  time_t t = static_cast<time_t>(local);
  std::tm tm{};
  // The offset is already added, so the UTC conversion yields local clock fields.
  gmtime_r(&t, &tm);
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    size_t n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    auto num = [&](int v, size_t width) {
      std::string s = std::to_string(v);
      while (s.size() < width) s = "0" + s;
      return s;
    };
    switch (c) {
      // Three or more letters give the full year, fewer give its last two digits.
      case 'y': out += n >= 3 ? num(tm.tm_year + 1900, n) : num((tm.tm_year + 1900) % 100, n); break;
      case 'M': out += num(tm.tm_mon + 1, n); break;
      case 'd': out += num(tm.tm_mday, n); break;
      case 'H': out += num(tm.tm_hour, n); break;
      // On the 12-hour clock both midnight and noon read 12.
      case 'h': out += num(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, n); break;
      case 'm': out += num(tm.tm_min, n); break;
      case 's': out += num(tm.tm_sec, n); break;
      case 't': out += tm.tm_hour < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM"); break;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

// "1.2.3" gives 10203. The limit of four digits per part keeps the conversions and the sum within
// int; a name of another form is logged and gives 0.
int VersionNameToVersionCode(const std::string& versionName) {
  static const std::regex re("^([0-9]{1,4})\\.([0-9]{1,4})\\.([0-9]{1,4})$");
  std::smatch m;
  if (!std::regex_match(versionName, m, re)) {
    engine::log::Error("UTILITY: version name \"{}\" is not of the form a.b.c", versionName);
    return 0;
  }
  return std::stoi(m[1]) * 10000 + std::stoi(m[2]) * 100 + std::stoi(m[3]);
}

bool IsInteger(const std::string& value) {
  // Accepts digits only, with at least one that is not zero: "12" and "007" match, while "0", "-5"
  // and empty text do not.
  static const std::regex re("^[0-9]*[1-9][0-9]*$");
  return std::regex_match(value, re);
}

std::pair<int, int> SideOffset(VERodo::Side s) {
  using VERodo::Side;
  switch (s) {
    case Side::Top: return {0, 1};
    case Side::Bottom: return {0, -1};
    case Side::Right: return {1, 0};
    case Side::Left: return {-1, 0};
    case Side::TopRight: return {1, 1};
    case Side::TopLeft: return {-1, 1};
    case Side::BottomRight: return {1, -1};
    case Side::BottomLeft: return {-1, -1};
    default: return {0, 0};
  }
}

std::string GetRnd(int length, bool useNum, bool useLow, bool useUpp, bool useSpe, const std::string& custom) {
  return RandomString(length, useNum, useLow, useUpp, useSpe, custom);
}

namespace {
std::string PackageId() { return engine::Config::GetString("app_package_id", "com.pairfall.game"); }
std::string ProductName() { return engine::Config::GetString("app_product_name", "Pairfall"); }
// Dereferences the instance unchecked, so VERodoData has to exist before the mail and page
// functions are called.
const PluginManagerConfig& Plugins() { return VERodo::VERodoData::Instance()->pluginManagerConfig; }
// Only web and mail links leave the app.
void Open(const std::string& url) {
  // Searching backwards from position 0 matches only at the very start, so a scheme further inside
  // the text does not count. An empty address is refused too.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("mailto:", 0) != 0) {
    engine::log::Error("UTILITY: refusing to open \"{}\" (not a web or mail link)", url);
    return;
  }
  engine::NativeHost::OpenUrl(url);
}
}  // namespace

std::string StorePageUrl() {
  return engine::Config::GetString("store_page_url", "https://play.google.com/store/apps/details") + "?id=" +
         MyEscapeURL(PackageId());
}

// The key is the one RateManager reads again on each check, so a visit to the store page from
// elsewhere also ends the prompts.
void RateUs() {
  Open(StorePageUrl());
  engine::Settings::SetInt("allow_rate", 0);  // the rating prompt is not offered again
}

// Works byte by byte: a space becomes %20, a colon %3A, and a character of several UTF-8 bytes
// gives one escape per byte.
std::string MyEscapeURL(const std::string& text) {
  std::string out;
  // The unsigned type matters: a negative char would be undefined for std::isalnum and would not
  // format as two hexadecimal digits.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
    else out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string EmailUrl() {
  return "mailto:" + Plugins().developerEmail + "?subject=" + MyEscapeURL("To:" + ProductName()) +
         "&body=" + MyEscapeURL("To the developer team!");
}
void SendEmail() {
  if (Plugins().developerEmail.empty()) {
    engine::log::Error("UTILITY: no developer e-mail configured");
    return;
  }
  Open(EmailUrl());
}
void FollowUs() { Open(Plugins().facebookMainPage); }
void PrivacyPolicy() { Open(Plugins().policyAddress); }
void TermOfUse() { Open(Plugins().termAddress); }

std::string ShareText(const std::string& code) {
  return "Come and play this game that can make money in your spare time! Invitation code:  " + code +
         "   LINK:" + StorePageUrl();
}
// Sharing only puts the text on the clipboard; pasting it somewhere is left to the player.
void Share(const std::string& code) { ClipboardExtension::CopyToClipboard(ShareText(code)); }

}  // namespace Utility

namespace ClipboardExtension {
namespace {
// The last text this helper copied. It does not follow later clipboard changes made elsewhere.
std::string g_last;
}
void CopyToClipboard(const std::string& text) {
  g_last = text;
  engine::NativeHost::SetClipboardText(text);
}
std::string LastCopied() { return g_last; }
}  // namespace ClipboardExtension
