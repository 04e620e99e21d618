// pairfall-audiogen: synthesizes the game's tone clips and its music loop as WAV files.
//   pairfall-audiogen --out assets/Audio
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

using namespace audiogen;
namespace fs = std::filesystem;

namespace {

// Attack, release, decay, glide and vibrato keep the defaults of Note, so callers set them on the
// result before adding it. The release comes on top of the length: a clip must last at least start
// + length + release, or the tail is cut off at the end of the buffer.
Note N(double start, double length, const std::string& pitch, double gain, Wave w = Wave::Sine) {
  Note n;
  n.start = start;
  n.length = length;
  n.freq = NoteFreq(pitch);
  n.gain = gain;
  n.wave = w;
  return n;
}

Buffer UiClick() {  // the soft pop of every button
  Buffer b(0.09);
  Note n = N(0, 0.02, "A5", 0.6);
  // This replaces the 880 Hz of A5, so the pitch name has no effect here. The glide takes 0.02 s
  // and the release 0.05 s, which ends the note at 0.07 s, inside the 0.09 s buffer.
  n.freq = 1400;
  n.freqEnd = 800;
  n.decay = 40;
  n.release = 0.05;
  b.Add(n);
  b.Noise(0, 0.008, 0.25, 0.6, 7);
  b.Normalize(0.7);
  return b;
}

Buffer ButtonClick() {
  Buffer b(0.12);
  Note n = N(0, 0.04, "E5", 0.5, Wave::Bell);
  n.decay = 25;
  n.release = 0.06;
  b.Add(n);
  Note lo = N(0, 0.03, "E4", 0.3);
  lo.decay = 30;
  lo.release = 0.04;
  b.Add(lo);
  b.Normalize(0.7);
  return b;
}

Buffer Win() {  // rising major arpeggio that rings out
  Buffer b(1.3);
  const char* notes[] = {"C5", "E5", "G5", "C6"};
  for (int i = 0; i < 4; ++i) {
    // The last note starts at 0.33 s and would end at 1.33 s, just past the buffer. The dropped
    // 0.03 s are the end of its release, where the ramp is already down to 0.06.
    Note n = N(i * 0.11, i == 3 ? 0.5 : 0.12, notes[i], 0.4, Wave::Bell);
    n.decay = i == 3 ? 2.5 : 6;
    n.release = i == 3 ? 0.5 : 0.15;
    b.Add(n);
  }
  for (const char* p : {"C4", "G4", "E5"}) {
    // The chord enters at 3 * 0.11 = 0.33 s, together with the last arpeggio note. Changing the
    // arpeggio's step means changing this start as well.
    Note pad = N(0.33, 0.5, p, 0.12, Wave::Triangle);
    pad.attack = 0.05;
    pad.release = 0.4;
    b.Add(pad);
  }
  b.Normalize(0.8);
  return b;
}

Buffer Lose() {  // slow falling minor line, gentle
  Buffer b(1.3);
  const char* notes[] = {"G4", "Eb4", "C4"};
  for (int i = 0; i < 3; ++i) {
    // The third note starts at 0.56 s and ends with its release at 1.26 s, which still fits the
    // 1.3 s buffer. It is also the one with vibrato.
    Note n = N(i * 0.28, i == 2 ? 0.45 : 0.24, notes[i], 0.4, Wave::Triangle);
    n.decay = 2;
    n.release = 0.25;
    n.vibrato = i == 2 ? 0.15 : 0;
    b.Add(n);
  }
  b.Normalize(0.75);
  return b;
}

Buffer Error() {  // two low soft buzzes
  Buffer b(0.32);
  for (int i = 0; i < 2; ++i) {
    // The first buzz has faded out at 0.08 + 0.04 = 0.12 s and the second starts at 0.13 s, so a
    // short gap keeps them apart.
    Note n = N(i * 0.13, 0.08, "A3", 0.4, Wave::SoftSquare);
    n.freq = 196;
    n.decay = 8;
    n.release = 0.04;
    b.Add(n);
  }
  b.Normalize(0.45);  // a square wave sounds louder than its peak says
  return b;
}

Buffer WheelDing() {  // a short bright tick of the wheel's pointer
  Buffer b(0.2);
  Note n = N(0, 0.03, "A6", 0.5, Wave::Bell);
  n.decay = 22;
  n.release = 0.15;
  b.Add(n);
  b.Normalize(0.65);
  return b;
}

Buffer FlyCoins() {  // the classic two-note coin sparkle
  Buffer b(0.45);
  Note a = N(0, 0.07, "B5", 0.35, Wave::SoftSquare);
  a.decay = 4;
  a.release = 0.02;
  b.Add(a);
  // The second note starts where the first one's release begins, so the two overlap for 0.02 s and
  // no gap is heard between them.
  Note c = N(0.07, 0.18, "E6", 0.35, Wave::SoftSquare);
  c.decay = 7;
  c.release = 0.15;
  b.Add(c);
  b.Normalize(0.6);
  return b;
}

Buffer Merge() {  // an upward pop with a sparkle on top
  Buffer b(0.35);
  Note pop = N(0, 0.12, "G4", 0.5);
  // The glide replaces the pitch of G4 and more than doubles the frequency in 0.12 s. The sparkle
  // enters halfway, when the pop has reached about 558 Hz.
  pop.freq = 380;
  pop.freqEnd = 820;
  pop.decay = 10;
  pop.release = 0.08;
  b.Add(pop);
  Note sp = N(0.06, 0.05, "G6", 0.2, Wave::Bell);
  sp.decay = 18;
  sp.release = 0.15;
  b.Add(sp);
  b.Noise(0, 0.02, 0.15, 0.4, 11);
  b.Normalize(0.75);
  return b;
}

Buffer Ice() {  // a frosty crack and a shimmering chime cluster
  Buffer b(0.9);
  b.Noise(0, 0.06, 0.35, 0.85, 23);
  const char* notes[] = {"C7", "E7", "G7", "B6"};
  for (int i = 0; i < 4; ++i) {
    // The starts are 35 ms apart while each note lasts 0.65 s with its release, so all four ring
    // together. The last one ends at 0.775 s, within the 0.9 s buffer.
    Note n = N(0.02 + i * 0.035, 0.15, notes[i], 0.22, Wave::Bell);
    n.decay = 5;
    n.release = 0.5;
    n.vibrato = 0.05;
    b.Add(n);
  }
  b.Normalize(0.6);
  return b;
}

Buffer Combo() {  // quick rising triad
  Buffer b(0.5);
  const char* notes[] = {"E5", "G#5", "B5"};
  for (int i = 0; i < 3; ++i) {
    // The steps of 0.07 s are shorter than the notes with their releases, so the triad overlaps;
    // it ends at 0.44 s of 0.5 s.
    Note n = N(i * 0.07, i == 2 ? 0.15 : 0.06, notes[i], 0.4, Wave::Bell);
    n.decay = 8;
    n.release = 0.15;
    b.Add(n);
  }
  b.Normalize(0.7);
  return b;
}

// An eight-bar loop at 100 beats a minute: pad, bass, plucked arpeggio, a light melody and a
// soft beat. Sound past the end wraps to the start, so the loop is seamless.
Buffer Bgm() {
  // A beat is 60 / 100 = 0.6 s and a bar 2.4 s, so the eight bars last 19.2 s. The length must
  // stay a whole number of bars, or the beat would stumble where the loop restarts.
  const double beat = 0.6, bar = 4 * beat;
  const int bars = 8;
  Buffer b(bars * bar, true);
  struct Chord {
    const char* root;
    const char* tones[3];
  };
  const Chord prog[4] = {{"C2", {"C4", "E4", "G4"}},
                         {"A1", {"A3", "C4", "E4"}},
                         {"F2", {"F3", "A3", "C4"}},
                         {"G2", {"G3", "B3", "D4"}}};
  const char* arp[4][4] = {{"C5", "E5", "G5", "E5"},
                           {"A4", "C5", "E5", "C5"},
                           {"F4", "A4", "C5", "A4"},
                           {"G4", "B4", "D5", "B4"}};
  const char* melody[8][4] = {{"E5", "G5", "A5", "G5"}, {"E5", "D5", "C5", "D5"}, {"C5", "D5", "E5", "C5"},
                              {"D5", "B4", "G4", "B4"}, {"G5", "A5", "G5", "E5"}, {"C6", "A5", "G5", "E5"},
                              {"F5", "E5", "D5", "C5"}, {"D5", "E5", "D5", "B4"}};
  for (int m = 0; m < bars; ++m) {
    // The four chords and their arpeggios are played twice, while the melody has a line of its own
    // for each of the eight bars.
    const Chord& c = prog[m % 4];
    const double t0 = m * bar;
    for (const char* p : c.tones) {
      // Length and release make 2.8 s against a bar of 2.4 s, so each chord fades out under the
      // next one. In the last bar that tail lands in the first bar.
      Note pad = N(t0, bar - 0.2, p, 0.05, Wave::Triangle);
      pad.attack = 0.3;
      pad.release = 0.6;
      b.Add(pad);
    }
    for (int k = 0; k < 4; k += 2) {
      // Bass and kick fall on the first and third beat. A bass note lasts 0.9 + 0.2 = 1.1 s and so
      // ends before the next one, 1.2 s later.
      Note bass = N(t0 + k * beat, beat * 1.5, c.root, 0.22);
      bass.decay = 1.5;
      bass.release = 0.2;
      b.Add(bass);
      Note kick = N(t0 + k * beat, 0.08, "C2", 0.25);
      // The drop from 120 to 45 Hz within 0.08 s makes this sine sound like a drum; it replaces
      // the pitch passed above.
      kick.freq = 120;
      kick.freqEnd = 45;
      kick.decay = 20;
      kick.release = 0.05;
      b.Add(kick);
    }
    for (int e = 0; e < 8; ++e) {
      // Eight half-beat steps of 0.3 s fill the bar, so the four-note figure is heard twice in it.
      Note pl = N(t0 + e * beat / 2, 0.1, arp[m % 4][e % 4], 0.05, Wave::Bell);
      pl.decay = 7;
      pl.release = 0.2;
      b.Add(pl);
      // The noise falls on the off-beats. Each hit gets a seed of its own, from 101 to 163, so the
      // hits differ from each other but are the same on each run.
      if (e % 2 == 1) b.Noise(t0 + e * beat / 2, 0.05, 0.03, 0.9, 100 + m * 8 + e);
    }
    for (int q = 0; q < 4; ++q) {
      Note mel = N(t0 + q * beat, beat * 0.8, melody[m][q], 0.09);
      mel.attack = 0.02;
      mel.decay = 1.2;
      mel.release = 0.15;
      mel.vibrato = 0.08;
      b.Add(mel);
    }
  }
  b.Normalize(0.6);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Synthesizes the game's sound clips (WAV) into a folder"};
  std::string out = "assets/Audio";
  app.add_option("--out", out, "output folder")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // The first entry becomes the file name, so changing its spelling changes which file is written.
  // Storing functions instead of buffers means that each clip is synthesized when its turn comes
  // and freed after writing.
  const std::vector<std::pair<const char*, std::function<Buffer()>>> clips = {
      {"ui_button_clidk", UiClick}, {"button_click", ButtonClick}, {"win", Win},
      {"lose", Lose},               {"error", Error},              {"wheel_ding", WheelDing},
      {"FlyCoins", FlyCoins},       {"merge", Merge},              {"ice", Ice},
      {"combo", Combo},             {"bgm", Bgm},
  };
  std::error_code ec;
  // An existing folder is not an error, so the tool can be run again over its own output.
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "audiogen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& [name, make] : clips) {
    fs::path file = fs::path(out) / (std::string(name) + ".wav");
    // The first failure ends the run with exit code 1; clips written before it stay in the folder.
    if (!make().WriteWav(file)) {
      std::fprintf(stderr, "audiogen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("audiogen: %zu clips in %s\n", clips.size(), out.c_str());
  return 0;
}
