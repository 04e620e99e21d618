// The syllable name generator. Duplicates in the lists are weights; the draw order is fixed so
// that a seeded generator gives the same names on every run.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "services/Utility.h"

namespace {

// Empty parts are kept: "a,,b" gives three items, and an empty input gives one empty item, so the
// result has at least one.
std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    out.emplace_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

const std::vector<std::string>& Vowels() {
  static const auto v = Split("a,a,a,a,a,e,e,e,e,e,e,e,e,e,e,e,i,i,i,o,o,o,u,y,ee,ee,ea,ea,ey,eau,eigh,oa,oo,ou,ough,ay");
  return v;
}
const std::vector<std::string>& FirstConsonants() {
  static const auto v = Split("s,s,s,s,t,t,t,t,t,n,n,r,l,d,sm,sl,sh,sh,th,th,th");
  return v;
}
const std::vector<std::string>& SecondConsonants() {
  static const auto v = Split("sh,sh,st,st,b,c,f,g,h,k,l,m,p,p,ph,wh");
  return v;
}
const std::vector<std::string>& MiddleClusters() {
  static const auto v = Split("x,ss,ss,ch,ch,ck,ck,dd,kn,rt,gh,mm,nd,nd,nn,pp,ps,tt,ff,rr,rk,mp,ll");
  return v;
}
const std::vector<std::string>& RareConsonants() {
  // Split once on first use and kept, so the references that Pick returns stay valid. The repeats
  // set the odds: j fills 3 of the 11 places, z one.
  static const auto v = Split("j,j,j,v,v,w,w,w,z,qu,qu");
  return v;
}

// The upper bound of Range is exclusive. The list must not be empty, since no index would be
// valid.
const std::string& Pick(const std::vector<std::string>& list) {
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
int Draw1000() { return engine::Random::Range(0, 1000); }

// "(.+)(ay|e|ee|ea|oo)$": one of the endings with at least one letter before it.
bool EndsSoft(const std::string& w) {
  for (std::string_view end : {"ay", "e", "ee", "ea", "oo"})
    if (w.size() > end.size() && std::string_view(w).substr(w.size() - end.size()) == end) return true;
  return false;
}

std::string Capitalised(std::string w) {
  if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

}  // namespace

namespace Utility {

std::string GenerateSurname() {
  // An upper limit on syllables, as the loop can stop sooner. Six of the 13 places hold 2, so
  // nearly half the names have at most two.
  static constexpr std::array<int, 13> kSyllables{2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 5, 6, 7};
  int n = kSyllables[static_cast<size_t>(engine::Random::Range(0, 13))];
  std::string word;
  for (int i = 0; i < n; ++i) {
    // Below 775 picks a first consonant and from 985 a rare one. Between them, 775 to 874 gives a
    // middle cluster except in the first syllable, which takes a second consonant there, as 875 to
    // 984 does in any syllable.
    int b = Draw1000();
    const std::vector<std::string>* consonants = &SecondConsonants();
    if (b < 775) consonants = &FirstConsonants();
    else if (i > 0 && b < 875) consonants = &MiddleClusters();
    else if (b >= 985) consonants = &RareConsonants();
    word += Pick(*consonants);
    word += Pick(Vowels());
    int L = static_cast<int>(word.size());
    // Words under 5 letters go on while syllables remain. From 5 letters, 80% stop here; of the
    // rest, words of 7 or more face a second 95% stop, and those over 7 end in any case.
    if (L < 5) continue;
    if (Draw1000() < 800) break;
    if (L < 7) continue;
    if (Draw1000() < 950) break;
    if (L > 7) break;
  }
  int L = static_cast<int>(word.size());
  int e = Draw1000();
  // Length shifts the odds of an ending. Four letters add 40; seven subtract 175, so a draw of 500
  // becomes 325 and adds nothing. With seven or more letters e is at most 824, which rules out
  // "ski", "son", "Mc" and "ez".
  e += L < 7 ? L * 10 : -L * 25;
  if (e < 400) {
  } else if (e < 775) {
    word += Pick(FirstConsonants());
  } else if (e < 825) {
    word += Pick(SecondConsonants());
  } else if (e < 840) {
    word += "ski";
  } else if (e < 860) {
    word += "son";
  } else {
    // The word gets its own capital before the prefix, so "tea" becomes "McTea".
    if (EndsSoft(word) || word.size() <= 4) return "Mc" + Capitalised(word);
    word += "ez";
  }
  return Capitalised(word);
}

}  // namespace Utility
