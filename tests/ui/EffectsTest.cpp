// Screen adaptation by screen shape, the flow light's band, pooled particles and scrolling
// backgrounds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "frame/PoolObject.h"
#include "services/BackGroundManager.h"
#include "services/ParticleManager.h"
#include "services/Utility.h"
#include "ui/AdapterHead.h"
#include "ui/AutoScaler.h"
#include "ui/BestFitBitmapFontText.h"
#include "ui/CutoutMask.h"
#include "ui/ElementAdapt.h"
#include "ui/FlowLight.h"
#include "ui/ScreenAdaptation.h"
#include "ui/ShowFPS.h"
#include "ui/WorldBgScaler.h"
#include "UiFixture.h"
#include "ui/ScreenShape.h"

namespace {

// Checks visual helper components by building small object trees, running them and reading back
// the numbers they produce. Layout tests set the screen size or rectangles and compare the results
// with hand-worked values. The flow light is judged by the vertices in the UI draw list, the
// cutout by which object a raycast hits, and particles by their pool state over time. Components
// are either woken by hand after their fields are set or run through Frames in fixed 1/60 s steps.
// Screen size is global, so the test that changes it sets it back.
class Effects : public UiTest {};

struct Edges {
  float top, bottom;
};
Edges EdgesOf(const engine::RectTransform* rt) {
  float h = rt->size().y;
  return {rt->anchoredPosition.y + (1 - rt->pivot.y) * h, rt->anchoredPosition.y - rt->pivot.y * h};
}

TEST_F(Effects, AdaptationFollowsTheScreenShape) {
  enum Pick { Thin, Middle, Fat };
  struct Case {
    int w, h;
    Pick match, scale;  // ScreenAdaptation (against 1080x1920), AutoScaler
    bool tall;
    float worldScale, worldDis, cameraSize;
  };
  // The world numbers follow from the size: scale is w / 1080, camera size h / 200, and the shift
  // is half the height left over by the scaled 1920 picture, at 100 pixels a unit. For 1080x2400
  // that is (2400 - 1920) / 200 = 2.4; for 1440x1920 the picture is 2560 high, so the shift is
  // -3.2.
  const std::vector<Case> cases = {
      {1080, 1920, Middle, Middle, false, 1, 0, 9.6f},
      {1080, 2400, Thin, Thin, true, 1, 2.4f, 12},
      {1080, 2160, Thin, Middle, false, 1, 1.2f, 10.8f},  // exactly 2 is not tall; r = 0.5 is middle
      {1400, 2000, Fat, Middle, false, 1400 / 1080.0f, (2000 - 1920 * 1400 / 1080.0f) / 200, 10},  // r = 0.7
      {1440, 1920, Fat, Fat, false, 4 / 3.0f, -3.2f, 9.6f},
      {720, 1280, Middle, Middle, false, 2 / 3.0f, 0, 6.4f},
  };
  // Three different values, indexed by Pick, so the number a component ends up with tells which
  // shape it chose.
  const float values[] = {0.1f, 0.5f, 0.9f};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    auto* cg = engine::GameObject::Create("canvas");
    auto* canvasComp = cg->AddComponent<engine::Canvas>();
    auto* sa = cg->AddComponent<ScreenAdaptation>();
    sa->thin = values[Thin], sa->middle = values[Middle], sa->fat = values[Fat];
    // Awake is called after the three values are set, so that the choice is made from them and not
    // from the defaults.
    sa->Awake();
    EXPECT_FLOAT_EQ(canvasComp->matchWidthOrHeight, values[c.match]) << at;

    auto* as = engine::GameObject::Create("auto", cg)->AddComponent<AutoScaler>();
    as->thin = values[Thin], as->middle = values[Middle], as->fat = values[Fat];
    as->Start();
    EXPECT_FLOAT_EQ(as->transform().localScale.x, values[c.scale]) << at;

    auto* bg = engine::GameObject::Create("bg")->AddComponent<WorldBgScaler>();
    bg->isUp = true;
    bg->Start();
    EXPECT_NEAR(bg->transform().localScale.y, c.worldScale, 1e-4) << at;
    EXPECT_NEAR(bg->transform().localPosition.y, c.worldDis, 1e-4) << at;
    EXPECT_NEAR(bg->cameraSize, c.cameraSize, 1e-4) << at;

    // Conversions keep their fractions.
    EXPECT_FLOAT_EQ(ElementAdapt::AdaptByHeight(100), 100.0f / float(c.h) * float(c.w)) << at;
    EXPECT_FLOAT_EQ(ElementAdapt::AdaptByWidth(100), 100.0f / float(c.w) * float(c.h)) << at;
    EXPECT_FLOAT_EQ(ElementAdapt::GetScreenAdapt(100, true), ElementAdapt::AdaptByHeight(100)) << at;
    EXPECT_FLOAT_EQ(ElementAdapt::GetScreenAdapt(100, false), ElementAdapt::AdaptByWidth(100)) << at;

    // Top panels: moved down, or their top edge brought 100 lower with the bottom kept,
    // whatever their pivot.
    EXPECT_EQ(ui::IsBangScreen(), c.tall) << at;
    for (float pivotY : {1.0f, 0.5f, 0.0f}) {
      for (bool move : {false, true}) {
        auto* panel = Box("panel", root, {0, -20}, {1080, 300});
        auto* rt = panel->GetComponent<engine::RectTransform>();
        // Both anchors lie on the parent's top edge, so the height comes from sizeDelta alone and
        // stays 300 on every screen. Horizontally the panel stretches, hence the zero width in
        // sizeDelta.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, pivotY};
        rt->sizeDelta = {0, 300};
        rt->Apply();
        Edges before = EdgesOf(rt);
        panel->SetActive(false);  // it adapts when it wakes
        // isMove has to be set while the panel is still inactive, because the adaptation happens
        // on waking and would otherwise use the default.
        panel->AddComponent<AdapterHead>()->isMove = move;
        panel->SetActive(true);
        Edges after = EdgesOf(rt);
        float shift = c.tall ? 100.0f : 0.0f;
        EXPECT_FLOAT_EQ(after.top, before.top - shift) << at << " pivot " << pivotY << " move " << move;
        // On a tall screen a moved panel keeps its height of 300 and both edges drop by 100. A
        // resized one keeps its bottom edge and shrinks to 200.
        EXPECT_FLOAT_EQ(after.bottom, before.bottom - (move ? shift : 0)) << at << " pivot " << pivotY;
        engine::DestroyImmediate(panel);
      }
    }
    engine::DestroyImmediate(cg);
    engine::DestroyImmediate(bg->gameObject());
  }
  // Restores the size the other tests in this file count on, such as the screen centre at 540, 960
  // in the cutout test.
  engine::Screen::SetSize(1080, 1920);
}

TEST_F(Effects, FlowLightSweepsABandOverItsImage) {
  auto* g = Box("button", root, {0, 0}, {400, 150});
  auto* image = g->GetComponent<engine::Image>();
  image->sprite = "Sprite/button_green";
  image->type = engine::ImageType::Sliced;
  auto* fl = g->AddComponent<FlowLight>();
  fl->startDelay = 0.2f;
  fl->duration = 1.0f;
  fl->interval = 0.5f;
  fl->lightColor = {1, 1, 0.8f, 1};
  Frames(1);
  EXPECT_EQ(fl->shader, "Custom/UI/FlowLight");
  EXPECT_FLOAT_EQ(fl->Param("_Power"), 0.35f);
  EXPECT_FLOAT_EQ(fl->Param("_WidthRate"), 8);
  EXPECT_FLOAT_EQ(fl->Param("_SkewRadio"), 0.5f);
  engine::Rect screen = g->GetComponent<engine::RectTransform>()->ScreenRect();

  // The band: the last batch, drawn through the sprite's alpha in the light's colour, every
  // vertex inside the image.
  auto band = [&]() -> std::vector<glm::vec2> {
    engine::UiMesh mesh;
    engine::UiRenderer::BuildDrawList(mesh);
    std::vector<glm::vec2> pts;
    // A single batch is the image alone, which means that no band was drawn in this frame.
    if (mesh.batches().size() < 2) return pts;
    const engine::UiBatch& b = mesh.batches().back();
    EXPECT_TRUE(b.texture && b.texture->alphaOnly);
    // Goes through the index buffer, so that just the vertices this batch draws are checked and
    // not those of the image before it.
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
      const engine::UiVertex& v = mesh.vertices()[mesh.indices()[i]];
      // The top byte holds the alpha. It is masked off here and packed as 0 on the other side, so
      // the comparison covers the colour and leaves the strength of the light open.
      EXPECT_EQ(v.color & 0xffffffu, engine::PackColor({1, 1, 0.8f, 0}));
      pts.push_back(v.pos);
    }
    return pts;
  };
  EXPECT_TRUE(band().empty());  // waiting for its delay: just left of the image
  float lastX = -1e9f;
  int seen = 0;
  for (int i = 0; i < 50; ++i) {  // 0.2 s .. 1.0 s
    Frames(1);
    auto pts = band();
    if (pts.empty()) continue;
    ++seen;
    for (glm::vec2 p : pts) {
      EXPECT_GE(p.x, screen.x - 0.01f);
      EXPECT_LE(p.x, screen.x + screen.width + 0.01f);
      EXPECT_GE(p.y, screen.y - 0.01f);
      EXPECT_LE(p.y, screen.y + screen.height + 0.01f);
    }
    glm::vec2 c[4];
    fl->BandCorners(c);
    // With the first frame the loop ends after 51 frames, about 0.85 s. The sweep runs from 0.2 s
    // to 1.2 s, so it cannot restart in here and the corner never jumps back.
    EXPECT_GE(c[0].x, lastX);  // moves left to right
    lastX = c[0].x;
  }
  // Frames without a band are skipped above, so without this count the loop could pass with
  // nothing checked.
  EXPECT_GT(seen, 20);
  // The band leans (skew): its top is right of its bottom.
  glm::vec2 corners[4];
  fl->BandCorners(corners);
  EXPECT_GT(corners[1].x, corners[0].x);
  // In the interval it is past the right edge; then it comes round again.
  RunUntil([&] { return fl->Param("_XOffset") >= 0.999f; }, 120);
  // The pause lasts 0.5 s, or 30 frames, so five frames later the band is still away.
  Frames(5);
  EXPECT_TRUE(band().empty());
  EXPECT_TRUE(RunUntil([&] { return !band().empty(); }, 120));
  // A small offset shows that this is the start of a new sweep and not the tail of the old one.
  EXPECT_LT(fl->Param("_XOffset"), 0.5f);
}

TEST_F(Effects, CutoutPassesTouchesOnlyThroughItsHole) {
  auto* button = Box("button", root, {200, 300}, {200, 100});
  auto* overlay = Box("overlay", root, {0, 0}, {0, 0});
  overlay->GetComponent<engine::RectTransform>()->Stretch();
  auto* hole = engine::GameObject::Create("cutout", overlay);
  hole->AddComponent<engine::RectTransform>();
  auto* mask = overlay->AddComponent<CutoutMask>();
  mask->Awake();  // finds the hole now that it exists
  // The root's origin is the screen centre, 540, 960, which puts the button's centre at 740, 1260.
  // The button reaches 100 to each side, so a point 150 to the right lies 50 outside it.
  glm::vec2 onButton{540 + 200, 960 + 300}, beside{540 + 200 + 150, 960 + 300};
  EXPECT_EQ(engine::EventSystem::Raycast(onButton), overlay);  // zero-sized hole: blocked
  mask->SetTarget(button->GetComponent<engine::RectTransform>());
  // The hole has taken over the button's rectangle, but screen rectangles and raycasts need the
  // layout brought up to date first.
  engine::UpdateUiLayout();
  EXPECT_EQ(hole->GetComponent<engine::RectTransform>()->ScreenRect(),
            button->GetComponent<engine::RectTransform>()->ScreenRect());
  EXPECT_EQ(engine::EventSystem::Raycast(onButton), button);
  EXPECT_EQ(engine::EventSystem::Raycast(beside), overlay);
  // Switching the mask off closes the hole: the overlay stays and blocks the button again, rather
  // than letting all touches through.
  mask->SetActive(false);
  EXPECT_EQ(engine::EventSystem::Raycast(onButton), overlay);
}

TEST_F(Effects, BestFitLabelAndFrameRateReadout) {
  auto* g = Box("label", root, {0, 0}, {300, 200});
  // Kept inactive until the sizes are set, so that the label wakes with its final limits.
  g->SetActive(false);
  auto* t = g->AddComponent<BestFitBitmapFontText>();
  t->fontSize = 40;
  t->resizeTextMinSize = 12;
  t->resizeTextMaxSize = 60;
  g->SetActive(true);
  t->SetText("Hi");
  EXPECT_EQ(t->fontSize, 60);  // grows to the maximum
  EXPECT_EQ(t->horizontalOverflow, engine::HorizontalWrapMode::Overflow);
  t->SetText("A long line that cannot fit at forty");
  EXPECT_LT(t->fontSize, 40);
  EXPECT_GE(t->fontSize, 12);
  EXPECT_LE(t->preferredWidth(), 300 * 1.03f);  // glyphs snap to whole pixels
  t->SetText(std::string(400, 'W'));
  EXPECT_EQ(t->fontSize, 12);  // never below the minimum
  // The line before left the size at 12. Setting 40 by hand makes a refit visible, since any
  // fitted result would replace it.
  t->fontSize = 40;
  t->SetText("");  // no preferred size: the font stays
  EXPECT_EQ(t->fontSize, 40);

  auto* fps = engine::GameObject::Create("fps", root)->AddComponent<ShowFPS>();
  // Two frames more than a second, so that the first measuring period has surely closed and the
  // readout has been written.
  Frames(62);  // a second of the fixed 1/60 s step, wall clock included
  EXPECT_NEAR(ShowFPS::mLastFps, 60, 1);
  auto* label = fps->gameObject()->FindChild("fps")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "fps: 60");
}

TEST_F(Effects, ParticlesPlayFromThePoolAndGoBack) {
  for (const char* path : {"Prefab/Effects/boom", "Prefab/Effects/pickItem"}) {
    engine::GameObject* go = VERodo::ParticleManager::PlayParticle(path, {300, 400, 0}, root);
    ASSERT_NE(go, nullptr) << path;
    auto* ps = go->GetComponentInChildren<VERodo::ParticleSystem>(true);
    ASSERT_NE(ps, nullptr);
    auto* ppo = go->GetComponent<VERodo::ParticlePoolObject>();
    EXPECT_EQ(go->GetParent(), root);
    EXPECT_EQ(go->transform().position(), glm::vec3(300, 400, 0));
    EXPECT_EQ(go->transform().localScale, glm::vec3(1));
    EXPECT_TRUE(ps->isPlaying());
    // The whole burst is out as soon as the effect is played, before a frame has run.
    EXPECT_EQ(int(ps->Particles().size()), ps->burstCount) << path;
    // Stops two frames short of the pool object's duration: the effect must still be out here,
    // with part of its particles dead, and go back within the next 30 frames.
    Frames(int(ppo->duration * 60) - 2);
    EXPECT_LT(int(ps->Particles().size()), ps->burstCount) << path;  // some have died
    EXPECT_FALSE(ppo->isPooled);
    EXPECT_TRUE(RunUntil([&] { return ppo->isPooled; }, 30)) << path;
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(go->activeSelf());
  }
  // One that is kept playing stays out of the pool.
  auto* templ = engine::GameObject::Create("glow");
  templ->AddComponent<engine::RectTransform>();
  templ->AddComponent<VERodo::ParticleSystem>()->duration = 0.3f;
  templ->AddComponent<VERodo::ParticlePoolObject>()->notDestroy = true;
  // The template itself stays inactive. PlayParticle must show a separate copy, which is why kept
  // is compared with templ below.
  templ->SetActive(false);
  engine::GameObject* kept = VERodo::ParticleManager::PlayParticle(templ, {10, 10, 0}, root);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept, templ);
  // One second is more than three times the 0.3 s duration, so without notDestroy the object would
  // have been pooled by now.
  Frames(60);
  EXPECT_FALSE(kept->GetComponent<VERodo::ParticlePoolObject>()->isPooled);
  EXPECT_TRUE(kept->activeSelf());

  engine::log::Capture log;
  EXPECT_EQ(VERodo::ParticleManager::PlayParticle("Prefab/Effects/nope", {0, 0, 0}, root), nullptr);
  EXPECT_TRUE(log.Contains("Prefab/Effects/nope"));
  // The cast selects the overload that takes an object instead of a path.
  EXPECT_EQ(VERodo::ParticleManager::PlayParticle(static_cast<engine::GameObject*>(nullptr), {0, 0, 0}, root), nullptr);
}

TEST_F(Effects, BackgroundTilesWrapAtTheEdgeTheyMoveTowards) {
  using VERodo::Direction;
  struct Case {
    Direction dir;
    glm::vec3 from, to;
  };
  // View 10 x 20 world units, boundExtra 5: x wraps at +-10, y at +-15; one unit a second.
  const std::vector<Case> cases = {
      {Direction::Up, {2, 14.5f, 3}, {2, -15, 0}},    {Direction::Down, {2, -14.5f, 3}, {2, 15, 0}},
      {Direction::Left, {-9.5f, 4, 3}, {10, 4, 0}},   {Direction::Right, {9.5f, 4, 3}, {-10, 4, 0}},
      {Direction::Up, {2, -14.5f, 3}, {2, -13.5f, 3}}, {Direction::Down, {2, 14.5f, 3}, {2, 13.5f, 3}},
      {Direction::None, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    auto* tile = engine::GameObject::Create("tile");
    tile->transform().localPosition = c.from;
    VERodo::MovingObject m;
    m.moveDirection = c.dir;
    m.transformList.emplace_back();
    m.transformList.back().Bind(tile);
    // The view size is what the wrap limits are worked out from, so Init has to come before
    // Update.
    m.Init({10, 20});
    m.Update(1.0f);
    EXPECT_EQ(tile->transform().localPosition, c.to) << int(c.dir) << " from y " << c.from.y;
    engine::DestroyImmediate(tile);
  }
  // The component reads its groups from its fields and moves them every frame.
  auto* bg = engine::GameObject::Create("bg");
  auto* tile = engine::GameObject::Create("Tile1", bg);
  auto* mgr = bg->AddComponent<VERodo::BackGroundManager>();
  mgr->movingObjects = nlohmann::json::parse(R"([{"tiles": ["Tile1"], "moveDirection": 2, "moveVelocityFractor": 60}])");
  // Awake is run after the JSON is assigned, because that is when the groups are read and the tile
  // name is looked up.
  mgr->Awake();
  EXPECT_EQ(VERodo::BackGroundManager::Instance(), mgr);
  Frames(2);
  float y = tile->transform().localPosition.y;
  EXPECT_LT(y, 0);
  // The tile sinks from frame to frame, so the first frame in which y rises is the wrap. The limit
  // of 60 frames ends the loop if that never happens, and the check below then fails.
  for (int i = 0; i < 60 && tile->transform().localPosition.y <= y; ++i) {
    y = tile->transform().localPosition.y;
    Frames(1);
  }
  EXPECT_GT(tile->transform().localPosition.y, 0);  // went out at the bottom, came back at the top
}

}  // namespace
