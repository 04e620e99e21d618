#pragma once
// Headless engine for a test: fixed 1/60 s step, seeded random generator, a fresh temporary
// storage folder and the source tree's assets. Each test starts from an empty world.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/Log.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs n frames of the full loop.
  void Frames(int n);
  // Runs frames until pred holds or the limit passes; returns whether it held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600);
  std::filesystem::path storage;
  engine::AppOptions options;  // adjust in a derived SetUp before calling EngineTest::SetUp
};

std::filesystem::path SourceDir();
std::filesystem::path MakeTempDir(const std::string& tag);
