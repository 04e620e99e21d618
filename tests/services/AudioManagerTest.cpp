/*
 * Runs an AudioManager on a scene object and checks its tones, music, vibration and stored
 * switches. Tone requests are queued and played together on a frame whose number divides by 6, so
 * the batch tests step to such a frame, make their requests, advance six frames and read
 * PlayedBatches(). Music goes through a separate source that the tests inspect directly. The
 * fixture resets the shared data and haptic counts, because both outlive a single test.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "frame/BootStages.h"
#include "frame/VERodoData.h"
#include "services/AudioManager.h"
#include "support/EngineTest.h"

using namespace engine;
using VERodo::AudioManager;
using VERodo::VibrateLevel;

namespace {

// Order and spelling both count. The first test compares the played list with this one entry by
// entry, and builds each asset path by putting "Audio/" in front of the name. The names must stay
// distinct, since a tone repeated within a batch plays once.
const std::vector<std::string> kToneNames = {"ui_button_clidk", "button_click", "win",   "lose",  "error",
                                             "wheel_ding",      "FlyCoins",     "merge", "ice",   "combo"};

class AudioManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    VERodo::VERodoData::ResetForTests();
    Haptics::ResetCounts();
  }
  void TearDown() override {
    VERodo::VERodoData::ResetForTests();
    EngineTest::TearDown();
  }
  // The tests use the manager straight after this call without running a frame, so AddComponent
  // has to leave it ready. The object is kept in root so that a test can destroy it.
  AudioManager* Make() {
    root = GameObject::Create("VERodoFramework");
    return root->AddComponent<AudioManager>();
  }
  // Runs to the first frame after a batch, so the next requests share one batch.
  void ToBatchStart() {
    // At least one frame always runs, so a call made on frame 12 ends on 18, not on 12. Requests
    // made on frame 18 are then played on frame 24.
    do Frames(1);
    while (Time::frameCount() % 6 != 0);
  }
  // Joins the batches in play order. Batch borders are lost, so tests that care about them read
  // PlayedBatches() itself.
  static std::vector<std::string> AllPlayed(const AudioManager& am) {
    std::vector<std::string> out;
    for (auto& b : am.PlayedBatches()) out.insert(out.end(), b.clips.begin(), b.clips.end());
    return out;
  }
  static AudioManager::ClipList Silent(const std::string& prefix, int n) {
    AudioManager::ClipList l;
    for (int i = 0; i < n; ++i) l.push_back(AudioClip::MakeSilent(prefix + std::to_string(i), 0.1f));
    return l;
  }
  GameObject* root = nullptr;
};

TEST_F(AudioManagerTest, EveryToneOfTheGameAndTheMusicLoopLoadFromTheAsset) {
  log::Capture cap;
  AudioManager* am = Make();
  ToBatchStart();
  // Ten different names stay under the limit of 20 tones per batch, so none is dropped.
  for (auto& n : kToneNames) am->PlayTone(n);
  Frames(6);
  EXPECT_EQ(AllPlayed(*am), kToneNames);
  EXPECT_FALSE(cap.Contains("音效不存在"));
  auto bgm = AudioClip::Load("Audio/bgm");
  ASSERT_NE(bgm, nullptr);
  EXPECT_GT(bgm->length(), 5.0f);
  for (auto& n : kToneNames) {
    auto c = AudioClip::Load("Audio/" + n);
    ASSERT_NE(c, nullptr) << n;
    EXPECT_GT(c->length(), 0.03f) << n;
    EXPECT_LT(c->length(), 2.0f) << n;  // tones are short
  }
}

TEST_F(AudioManagerTest, TenRequestsWithinOneBatchPlayOnce) {
  AudioManager* am = Make();
  ToBatchStart();
  // Starting on frame 18, two requests are made on each of frames 18 to 22. The loop ends on frame
  // 23, one short of the batch, which is why nothing has played yet.
  for (int f = 0; f < 5; ++f) {
    for (int i = 0; i < 2; ++i) am->PlayTone("merge");
    Frames(1);
  }
  EXPECT_TRUE(am->PlayedBatches().empty());
  Frames(1);
  ASSERT_EQ(am->PlayedBatches().size(), 1u);
  EXPECT_EQ(am->PlayedBatches()[0].clips, std::vector<std::string>{"merge"});
  EXPECT_EQ(am->PlayedBatches()[0].frame % 6, 0);
  EXPECT_EQ(am->ToneSource()->OneShotCount(), 1);
  // The flag was cleared: the next batch may play it again.
  am->PlayTone("merge");
  Frames(6);
  EXPECT_EQ(AllPlayed(*am), (std::vector<std::string>{"merge", "merge"}));
}

TEST_F(AudioManagerTest, TheLastPitchOfABatchIsShared) {
  AudioManager* am = Make();
  ToBatchStart();
  am->PlayTone("combo", 1.3f);
  am->PlayTone("win", 1.5f);
  Frames(6);
  ASSERT_EQ(am->PlayedBatches().size(), 1u);
  // Both tones go out through one source, so the 1.5 of the last request replaces the 1.3 asked
  // for by the first.
  EXPECT_FLOAT_EQ(am->PlayedBatches()[0].pitch, 1.5f);
  am->PlayTone("win");
  // No frame has run since the request: the pitch is set on the source at once, and a request
  // without a pitch puts it back to 1.
  EXPECT_FLOAT_EQ(am->ToneSource()->pitch, 1.0f);
}

TEST_F(AudioManagerTest, MissingNamesEmptyNamesAndSoundOffQueueNothing) {
  log::Capture cap;
  AudioManager* am = Make();
  am->PlayTone("nope");
  EXPECT_TRUE(cap.Contains("音效不存在: nope"));
  am->PlayTone("");
  am->SetSoundStatus(false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Settings::GetInt("sound", -1), 0);
  am->PlayTone("merge");
  EXPECT_EQ(am->QueuedToneCount(), 0);
  // Twelve frames cross two batch frames wherever the count started, so ToBatchStart() is not
  // needed here.
  Frames(12);
  EXPECT_TRUE(am->PlayedBatches().empty());
  am->SetSoundStatus(true);
  am->PlayTone("merge");
  EXPECT_EQ(am->QueuedToneCount(), 1);
}

TEST_F(AudioManagerTest, TheTwentyFirstDistinctToneIsDroppedButNotLost) {
  AudioManager* am = Make();
  auto extra = Silent("t", 21);
  am->RefreshSoundCache(&extra, nullptr);
  ToBatchStart();
  // t0 to t19 fill the 20 places of the batch, and t20 is the one left over.
  for (int i = 0; i < 21; ++i) am->PlayTone("t" + std::to_string(i));
  Frames(6);
  ASSERT_EQ(am->PlayedBatches().size(), 1u);
  const auto& played = am->PlayedBatches()[0].clips;
  EXPECT_EQ(played.size(), 20u);
  EXPECT_EQ(std::count(played.begin(), played.end(), "t20"), 0);
  // Dropped, not flagged: a later request still plays it.
  am->PlayTone("t20");
  Frames(6);
  ASSERT_EQ(am->PlayedBatches().size(), 2u);
  EXPECT_EQ(am->PlayedBatches()[1].clips, std::vector<std::string>{"t20"});
}

TEST_F(AudioManagerTest, RefreshSoundCacheDuplicatesAndTheFlagArraySize) {
  log::Capture cap;
  AudioManager* am = Make();
  ToBatchStart();
  am->PlayTone("merge");
  // A refresh drops what was queued (its indices would name other clips) and clears the flags.
  AudioManager::ClipList extra{AudioClip::MakeSilent("merge", 0.2f)};
  AudioManager::ClipList music{AudioClip::MakeSilent("bgm", 3.0f)};
  // Both lists repeat a name the asset already holds, so each must log its own duplicate message.
  am->RefreshSoundCache(&extra, &music);
  EXPECT_EQ(am->QueuedToneCount(), 0);
  EXPECT_TRUE(cap.Contains("重复添加音效文件:merge"));
  EXPECT_TRUE(cap.Contains("重复添加音乐文件:bgm"));
  Frames(6);
  EXPECT_TRUE(am->PlayedBatches().empty());
  am->PlayTone("merge");
  EXPECT_EQ(am->QueuedToneCount(), 1);

  auto many = Silent("m", 1005);  // with the asset's ten: 1015 clips
  am->RefreshSoundCache(&many, nullptr);
  EXPECT_TRUE(cap.Contains("AudioManager: 15 tone clips past the first 1000 are ignored"));
  // The asset's ten clips take indices 0 to 9, so m989 lands on 999, the last one kept, and m990
  // would be 1000.
  am->PlayTone("m989");
  EXPECT_EQ(am->QueuedToneCount(), 1);
  am->PlayTone("m990");
  EXPECT_TRUE(cap.Contains("音效不存在: m990"));
  // Still 1: the unknown name added nothing, and the "merge" queued earlier was dropped by the
  // second refresh.
  EXPECT_EQ(am->QueuedToneCount(), 1);
}

TEST_F(AudioManagerTest, SwitchesAreStoredWithTheirDefaults) {
  // Must be stored before Make(), because the manager takes its switches from the settings when it
  // is created.
  Settings::SetInt("sound", 0);
  AudioManager* am = Make();
  EXPECT_FALSE(am->SoundStatus());
  EXPECT_TRUE(am->MusicStatus());
  EXPECT_TRUE(am->VibrateStatus());
  EXPECT_FALSE(am->LeftHandStatus());
  // Nobody set this key, so reading 1 rather than -1 shows that the manager writes its defaults
  // back.
  EXPECT_EQ(Settings::GetInt("music", -1), 1);
  EXPECT_EQ(Settings::GetInt("vibrate", -1), 1);
  EXPECT_EQ(Settings::GetInt("left_hand_status", -1), 0);
  am->SetLeftHandStatus(true);
  am->SetVibrateStatus(false);
  EXPECT_EQ(Settings::GetInt("left_hand_status", -1), 1);
  EXPECT_EQ(Settings::GetInt("vibrate", -1), 0);
}

TEST_F(AudioManagerTest, VibrationLevelsReachTheHapticsAndOffDoesNothing) {
  AudioManager* am = Make();
  struct Case {
    VibrateLevel level;
    HapticKind kind;
  };
  for (Case c : {Case{VibrateLevel::Light, HapticKind::Selection}, Case{VibrateLevel::Medium, HapticKind::Default},
                 Case{VibrateLevel::Heavy, HapticKind::Vibrate}}) {
    // Cleared for each level, so that a total of 1 proves no other kind fired as well.
    Haptics::ResetCounts();
    am->Vibrate(c.level);
    EXPECT_EQ(Haptics::Count(c.kind), 1) << int(c.level);
    EXPECT_EQ(Haptics::Total(), 1);
  }
  Haptics::ResetCounts();
  am->SetVibrateStatus(false);
  am->Vibrate(VibrateLevel::Heavy);
  EXPECT_EQ(Haptics::Total(), 0);
}

TEST_F(AudioManagerTest, MusicOnAgainReplaysTheLastNameLooping) {
  AudioManager* am = Make();
  AudioSource* music = am->MusicSource();
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  am->PlayMusic("bgm", false);
  ASSERT_NE(music->clip, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(music->loop);
  am->SetMusicStatus(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Settings::GetInt("music", -1), 0);
  am->PlayMusic("nothing_here", true);  // remembered though silent, and no log needed
  am->PlayMusic("bgm", false);
  EXPECT_FALSE(music->isPlaying());
  // The expected name is that of the first request made while music was off, not of the later
  // "bgm".
  EXPECT_EQ(am->LastMusicName(), "nothing_here");
  am->SetMusicStatus(true);
  EXPECT_TRUE(music->isPlaying());
  // The clip was first started with loop false; switching music on starts it looping.
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->clip->name(), "bgm");
}

TEST_F(AudioManagerTest, PauseRestoreAndTheAppPausing) {
  AudioManager* am = Make();
  AudioSource* music = am->MusicSource();
  am->PlayMusic("bgm", true);
  am->PauseMusic();
  EXPECT_FALSE(music->isPlaying());
  am->RestoreMusic();
  EXPECT_TRUE(music->isPlaying());
  App::SetPaused(true);
  EXPECT_FALSE(music->isPlaying());
  App::SetPaused(false);
  EXPECT_TRUE(music->isPlaying());
  am->StopMusic();
  am->RestoreMusic();  // not playing: plays again
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, BeforeTheManagerExistsTonesAndVibrationAreLoggedNoOps) {
  log::Capture cap;
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  AudioManager::TryPlayTone("merge");
  AudioManager::TryVibrate(VibrateLevel::Heavy);
  EXPECT_TRUE(cap.Contains("AudioManager: tone merge requested before AudioManager exists"));
  // The level is logged as a number, and Heavy is 2.
  EXPECT_TRUE(cap.Contains("AudioManager: vibration 2 requested before AudioManager exists"));
  EXPECT_EQ(Haptics::Total(), 0);
  AudioManager* am = Make();
  EXPECT_EQ(AudioManager::Instance(), am);
  AudioManager::TryVibrate(VibrateLevel::Light);
  EXPECT_EQ(Haptics::Count(HapticKind::Selection), 1);
  Destroy(root);
  // The instance is checked only after a frame has run, so Destroy need not take effect at once.
  Frames(1);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, TheBootStageAddsTheManagerAndStartsTheMusicLoop) {
  const BootStages::Stage* stage = nullptr;
  // Held in a local because stage points into it and is used after the loop.
  auto stages = BootStages::Ordered();
  for (auto& s : stages)
    if (s.stage == BootStage::AudioManager) stage = &s;
  ASSERT_NE(stage, nullptr);
  GameObject* fw = GameObject::Create("VERodoFramework");
  stage->action(fw);
  AudioManager* am = fw->GetComponent<AudioManager>();
  ASSERT_NE(am, nullptr);
  EXPECT_EQ(am->CurrentMusicName(), "bgm");
  EXPECT_TRUE(am->MusicSource()->isPlaying());
  EXPECT_TRUE(am->MusicSource()->loop);
}

TEST_F(AudioManagerTest, PitchResamplesTheClip) {
  if (!AudioDevice::Open()) GTEST_SKIP() << "no audio device";
  EXPECT_GE(AudioDevice::Channels(), AudioDevice::kMinChannels);
  auto clip = AudioClip::Load("Audio/win");
  ASSERT_NE(clip, nullptr);
  Mix_Chunk* normal = clip->ChunkFor(1.0f);
  Mix_Chunk* up = clip->ChunkFor(2.0f);
  Mix_Chunk* down = clip->ChunkFor(0.5f);
  ASSERT_NE(up, normal);
  // Double pitch means half the samples: 10000 bytes become about 5000, and at pitch 0.5 about
  // 20000. The tolerance leaves room for rounding to whole samples.
  EXPECT_NEAR(double(up->alen) / normal->alen, 0.5, 0.01);
  EXPECT_NEAR(double(down->alen) / normal->alen, 2.0, 0.01);
  EXPECT_EQ(clip->ChunkFor(2.0f), up);  // cached
}

}  // namespace
