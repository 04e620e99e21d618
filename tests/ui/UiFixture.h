/*
 * Gives UI tests a ready scene and the means to fill and touch it. The base fixture's SetUp runs
 * first, then the tagged root and its canvas are built, so a derived fixture must call this SetUp
 * before using root. Box adds children to that tree, and TapAt sends scripted input through it.
 */
#pragma once
// A headless engine with a UI root (canvas tagged "UIRoot") at 1080x1920.
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = engine::GameObject::Create("UIRoot");
    root->SetTag("UIRoot");
    canvas = root->AddComponent<engine::Canvas>();
  }
  // A rect child with an image.
  engine::GameObject* Box(const char* name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->Apply();
    g->AddComponent<engine::Image>();
    return g;
  }
  void TapAt(glm::vec2 p) {
    engine::ScriptedInput::Tap(engine::Time::frameCount() + 1, p);
    Frames(3);
  }
  engine::GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
};
