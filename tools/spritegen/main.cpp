// Generates every UI sprite of the game into assets/Sprite/ plus the manifest of 9-slice
// borders (Sprite/sprites.json). Deterministic: the same build gives the same pixels.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Canvas.h"
#include "Icons.h"

namespace fs = std::filesystem;
using namespace spritegen;

int main(int argc, char** argv) {
  CLI::App cli{"Draws the game's UI sprites"};
  std::string out = "assets/Sprite";
  cli.add_option("--out", out, "Output folder (assets/Sprite)");
  CLI11_PARSE(cli, argc, argv);

  std::vector<SpriteJob> jobs = AllSprites();
  nlohmann::json manifest = nlohmann::json::object();
  int written = 0;
  for (const SpriteJob& j : jobs) {
    fs::path file = fs::path(out) / (j.name + ".png");
    fs::create_directories(file.parent_path());
    Canvas c(j.width, j.height);
    j.draw(c);
    if (!c.SavePng(file.string())) {
      std::cerr << "spritegen: cannot write " << file << "\n";
      return 1;
    }
    if (j.border != glm::vec4(0)) manifest[j.name]["border"] = {j.border.x, j.border.y, j.border.z, j.border.w};
    ++written;
  }
  std::ofstream(fs::path(out) / "sprites.json") << manifest.dump(1) << "\n";
  std::cout << "spritegen: " << written << " sprites in " << out << "\n";
  return 0;
}
