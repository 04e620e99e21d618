// The plain build's stand-in for libFuzzer: runs the target once on every file of the folders
// (or files) named on the command line, so CTest replays each corpus under the sanitizers of
// that build. A crash fails the test; a file taking over kSlowSeconds (a hang, with room for a
// sanitizer build on a busy machine; libFuzzer itself stops at 1 s) fails it too.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

constexpr double kSlowSeconds = 10.0;

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (auto& e : fs::recursive_directory_iterator(argv[i], ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.push_back(argv[i]);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "fuzz: no corpus files given\n");
    return 2;
  }
  int slow = 0;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s > kSlowSeconds) {
      std::fprintf(stderr, "fuzz: %s took %.2f s (limit %.0f s)\n", f.string().c_str(), s, kSlowSeconds);
      ++slow;
    }
  }
  std::printf("fuzz: %zu inputs, %d slow\n", files.size(), slow);
  return slow ? 1 : 0;
}
