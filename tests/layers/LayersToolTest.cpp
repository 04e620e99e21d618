// tools/layers on small source trees: each kind of include against the layer order fails with
// its file:line, the allow-list excuses exactly what it names, and a stale or incomplete entry
// fails the check.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
};

ToolRun Layers(const std::string& tree, const std::string& allow) {
  const std::string fixtures = (SourceDir() / "tests/layers/fixtures").string();
  std::string cmd = std::string("'") + PAIRFALL_LAYERS_TOOL + "' '" + fixtures + "/" + tree + "' --layers '" +
                    PAIRFALL_LAYER_ORDER + "'";
  if (!allow.empty()) cmd += " --allow '" + fixtures + "/allow/" + allow + "'";
  cmd += " 2>&1";
  ToolRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace

TEST(LayersTool, EachKindOfIncludeAgainstTheOrder) {
  struct Case {
    const char* tree;
    const char* allow;
    int status;
    std::vector<const char*> said;     // lines the tool must print
    std::vector<const char*> notSaid;  // and must not
  };
  const std::vector<Case> cases = {
      {"clean", "", 0, {"every include goes down the layers"}, {"upward", "SDL header"}},
      {"upward",
       "",
       1,
       {"src/match/Item.cpp:3: upward include: match must not include hud (hud/GameWindow.h)",
        "src/frame/Boot.cpp:3: upward include: frame must not include app (app/GameEntry.h)",
        "src/home/state/Global.cpp:2: upward include: home/state must not include home (home/HomeView.h)",
        "src/data/Rows.h:2: upward include: data must not include social (social/Team.h)",
        "src/ui/Clip.cpp:2: SDL header outside src/engine (SDL.h)",
        "src/services/Sound.cpp:2: SDL header outside src/engine (SDL2/SDL_mixer.h)",
        "layers: 6 include(s) against the layer order"},
       {"Fine.cpp"}},
      {"stray", "", 1, {"src/widgets/Knob.h:1: is in no layer"}, {}},
      // Every finding named in the list: the tree passes, each excuse printed with its issue.
      {"upward", "all.txt", 0, {"src/match/Item.cpp:3: allowed until Fixture issue 1", "(6 allowed)"}, {"upward include"}},
      {"clean", "stale.txt", 1, {"stale.txt:2: stale entry (src/match/Item.cpp no longer includes hud/GameWindow.h)"}, {}},
      {"upward", "malformed.txt", 1, {"malformed.txt:1: an entry is", "src/match/Item.cpp:3: upward include"}, {}},
  };
  for (const Case& c : cases) {
    ToolRun r = Layers(c.tree, c.allow);
    SCOPED_TRACE(std::string(c.tree) + " with " + (*c.allow ? c.allow : "no allow-list") + ":\n" + r.out);
    EXPECT_EQ(r.status, c.status);
    for (const char* s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s;
    for (const char* s : c.notSaid) EXPECT_EQ(r.out.find(s), std::string::npos) << s;
  }
}
