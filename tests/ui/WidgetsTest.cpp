// Layout, labels and pointer events without a window.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "services/Utility.h"
#include "UiFixture.h"

namespace {

class Widgets : public UiTest {};

// The expected scales fit a 1080x1920 reference size: at match 0 the width decides, 1440 / 1080 =
// 1.3333, and at match 1 the height decides, 1920 / 1920 = 1. The 540x960 screen is half the
// reference on both axes, so a match of 0.5 still gives exactly 0.5.
TEST_F(Widgets, CanvasScalerMatchesWidthOrHeight) {
  struct Case { int w, h; float match, scale; };
  for (const Case& c : std::vector<Case>{{1080, 1920, 0, 1}, {1080, 2400, 0, 1}, {1440, 1920, 0, 1.3333f},
                                         {1440, 1920, 1, 1}, {540, 960, 0.5f, 0.5f}}) {
    engine::Screen::SetSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    engine::UpdateUiLayout();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3) << c.w << "x" << c.h;
    auto* rt = root->GetComponent<engine::RectTransform>();
    // The root's size is in canvas units, so multiplying by the scale must give back the screen
    // width. With the rounded 1.3333, 1080 units give 1439.96 instead of 1440, which the tolerance
    // of 0.5 absorbs.
    EXPECT_NEAR(rt->size().x * c.scale, c.w, 0.5);
    EXPECT_NEAR(root->transform().position().x, c.w / 2.0f, 0.01);
  }
}

TEST_F(Widgets, AnchorsPivotsAndOffsetsPlaceRectsOnScreen) {
  auto* topRight = Box("tr", root, {-50, -50}, {100, 100});
  auto* rt = topRight->GetComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 1};
  rt->pivot = {1, 1};
  auto* stretch = Box("s", root, {0, 0}, {0, 0});
  stretch->GetComponent<engine::RectTransform>()->Stretch({20, 30}, {-40, -50});
  engine::UpdateUiLayout();
  // Anchor and pivot both sit at the top right, so the offset of -50 puts the right edge at 1030
  // and the 100 wide box starts at 930 = 1080 - 150. The stretched rect loses its insets from the
  // screen: 20 + 40 = 60 in width and 30 + 50 = 80 in height.
  EXPECT_EQ(rt->ScreenRect(), (engine::Rect{1080 - 150, 1920 - 150, 100, 100}));
  EXPECT_EQ(stretch->GetComponent<engine::RectTransform>()->ScreenRect(), (engine::Rect{20, 30, 1080 - 60, 1920 - 80}));
  // A tween that moves the transform is taken over by the layout.
  topRight->transform().localPosition.x -= 10;
  // The layout has to run again before the move shows up in anchoredPosition, which goes from -50
  // to -60. The rect then spans x 920 to 1020, so its centre is 970 = 1080 - 110.
  engine::UpdateUiLayout();
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, -60);
  EXPECT_EQ(engine::Input::LocateObject(topRight), glm::vec2(1080 - 110, 1920 - 100));
}

TEST_F(Widgets, LabelsWrapAlignAndBestFit) {
  // This is an assertion rather than an expectation because the measurements below mean nothing
  // without a font, so the test stops here.
  ASSERT_TRUE(engine::FontLibrary::Available());
  auto* g = Box("label", root, {0, 0}, {300, 400});
  auto* t = g->AddComponent<engine::Text>();
  t->fontSize = 40;
  t->text = "The quick brown fox jumps over the lazy dog";
  engine::UiMesh mesh;
  // The draw list is rebuilt after each change of text, before the line count or font size is
  // read, so that the values belong to the new text.
  engine::UiRenderer::BuildDrawList(mesh);
  EXPECT_GE(t->lineCount(), 3);
  EXPECT_GT(t->preferredWidth(), 300);
  // Chinese breaks between characters.
  t->text = "在时间耗尽前配对所有物品收集你的星星";
  engine::UiRenderer::BuildDrawList(mesh);
  EXPECT_GE(t->lineCount(), 2);
  // Best fit shrinks a text that does not fit and keeps a short one at the maximum.
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 10;
  t->resizeTextMaxSize = 80;
  // A run of 200 letters without a space offers no word break, so fitting the 300x400 box has to
  // come from the font size, which must still stay at or above the minimum of 10.
  t->text = std::string(200, 'W');
  engine::UiRenderer::BuildDrawList(mesh);
  EXPECT_LT(t->shownFontSize(), 40);
  EXPECT_GE(t->shownFontSize(), 10);
  // fontSize is still 40 here, so reaching 80 shows that best fit is bounded by resizeTextMaxSize
  // and not by fontSize.
  t->text = "Hi";
  engine::UiRenderer::BuildDrawList(mesh);
  EXPECT_EQ(t->shownFontSize(), 80);
  // Every script of the language files has glyphs.
  for (char32_t c : std::u32string(U"Aж中ก")) EXPECT_TRUE(engine::FontLibrary::HasGlyph(c)) << int(c);
}

TEST_F(Widgets, TextIsCentredInItsRect) {
  auto* g = Box("label", root, {0, 0}, {600, 200});
  auto* t = g->AddComponent<engine::Text>();
  t->text = "OK";
  engine::UiMesh mesh;
  engine::UiRenderer::BuildDrawList(mesh);
  ASSERT_FALSE(mesh.vertices().empty());
  // The bounds start inverted, so the first vertex replaces both corners whatever its position.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (auto& v : mesh.vertices()) {
    lo = glm::min(lo, v.pos);
    hi = glm::max(hi, v.pos);
  }
  glm::vec2 mid = (lo + hi) * 0.5f;
  EXPECT_NEAR(mid.x, 540, 4);
  EXPECT_NEAR(mid.y, 960, 12);
}

TEST_F(Widgets, ButtonsClickOnceAndListenersCanAllBeRemoved) {
  auto* g = Box("btn", root, {0, 0}, {300, 120});
  auto* b = g->AddComponent<engine::Button>();
  int clicks = 0;
  // Two listeners on one button make a single tap count twice. The total then has to stay at 2
  // through the remaining steps, each of which blocks the click in a different way.
  b->onClick.AddListener([&] { ++clicks; });
  b->onClick.AddListener([&] { ++clicks; });
  TapAt({540, 960});
  EXPECT_EQ(clicks, 2);
  b->onClick.RemoveAllListeners();
  TapAt({540, 960});
  EXPECT_EQ(clicks, 2);
  // A listener is attached again here; without it the taps below would leave the counter at 2 even
  // if the button did react.
  b->onClick.AddListener([&] { ++clicks; });
  TapAt({10, 10});  // outside
  EXPECT_EQ(clicks, 2);
  b->interactable = false;
  TapAt({540, 960});
  EXPECT_EQ(clicks, 2);
  // The button's own flag is restored first, so that the canvas group alone is what stops the last
  // tap.
  b->interactable = true;
  g->AddComponent<engine::CanvasGroup>()->interactable = false;
  TapAt({540, 960});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(g->transform().localScale, glm::vec3(1));  // press feedback undone
}

// Both boxes cover the same area, so the later sibling is hit first. Switching off its group's
// raycasts lets the ray through to the one below, and clearing that image's raycastTarget leaves
// nothing to hit.
TEST_F(Widgets, RaycastsRespectOrderGroupsMasksAndTheOverUiTest) {
  auto* below = Box("below", root, {0, 0}, {400, 400});
  auto* above = Box("above", root, {0, 0}, {400, 400});
  EXPECT_EQ(engine::EventSystem::Raycast({540, 960}), above);
  above->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(engine::EventSystem::Raycast({540, 960}), below);
  below->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(engine::EventSystem::Raycast({540, 960}), nullptr);
  // A child outside its mask cannot be hit.
  auto* clip = Box("clip", root, {0, 0}, {100, 100});
  clip->AddComponent<engine::Mask>();
  // The mask spans x 490 to 590 and this child 690 to 790. The point at 740 is therefore inside
  // the child's rect but outside the mask, and the two large boxes no longer take raycasts.
  Box("inside", clip, {200, 0}, {100, 100});
  EXPECT_EQ(engine::EventSystem::Raycast({540 + 200, 960}), nullptr);
  // The press is queued for the next frame, so one frame has to run before the pointer state is
  // asked for. It lands on the mask's own box at the screen centre; pointer 3 was never pressed
  // and must report nothing.
  engine::ScriptedInput::Down(engine::Time::frameCount() + 1, {540, 960});
  Frames(1);
  EXPECT_TRUE(Utility::IsPointerOverUIObject(0));
  EXPECT_FALSE(Utility::IsPointerOverUIObject(3));
}

TEST_F(Widgets, ScrollViewDragsWithElasticEdgesAndTakesTheDragFromButtons) {
  auto* view = Box("view", root, {0, 0}, {600, 800});
  view->AddComponent<engine::Mask>();
  auto* content = Box("content", view, {0, 0}, {600, 2400});
  auto* crt = content->GetComponent<engine::RectTransform>();
  // With anchor and pivot at the top centre, an anchored y of 0 aligns the content's top with the
  // view's top, which is normalized position 1. A growing y scrolls towards the bottom.
  crt->anchorMin = crt->anchorMax = {0.5f, 1};
  crt->pivot = {0.5f, 1};
  crt->anchoredPosition = {0, 0};
  auto* sr = view->AddComponent<engine::ScrollRect>();
  sr->content.Set(crt);
  sr->horizontal = false;
  auto* btn = Box("row", content, {0, -100}, {500, 150})->AddComponent<engine::Button>();
  btn->gameObject()->GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 1};
  btn->gameObject()->GetComponent<engine::RectTransform>()->anchorMax = {0.5f, 1};
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  engine::UpdateUiLayout();
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-3);
  glm::vec2 rowCentre = btn->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect().center();
  // The drag starts on the row's button, so both the button and the scroll view could claim it.
  // The zero click count shows that the scroll view took it over.
  engine::ScriptedInput::Drag(engine::Time::frameCount() + 1, rowCentre, rowCentre + glm::vec2(0, 400), 10);
  Frames(14);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(crt->anchoredPosition.y, 300);
  Frames(120);  // inertia settles
  // Content of 2400 in a view of 800 leaves 1600 to scroll, so a value under 0.9 means the content
  // has come to rest more than 160 from the top.
  EXPECT_LT(sr->verticalNormalizedPosition(), 0.9f);
  // Dragged past the bottom edge it springs back.
  sr->SetVerticalNormalizedPosition(0);
  float bottom = crt->anchoredPosition.y;
  glm::vec2 c = view->GetComponent<engine::RectTransform>()->ScreenRect().center();
  // The content already stands at its lower limit, so the whole 600 goes into the overshoot. The
  // 12 frames sample it while it is still stretched, and 180 more give it time to return to within
  // 1 unit of the limit.
  engine::ScriptedInput::Drag(engine::Time::frameCount() + 1, c, c + glm::vec2(0, 600), 10);
  Frames(12);
  EXPECT_GT(crt->anchoredPosition.y, bottom + 50);
  EXPECT_LT(crt->anchoredPosition.y, bottom + 600);  // rubber band: less than the finger
  Frames(180);
  EXPECT_NEAR(crt->anchoredPosition.y, bottom, 1.0);
}

TEST_F(Widgets, TextInputTypesDeletesAndEnds) {
  auto* g = Box("input", root, {0, 0}, {600, 120});
  auto* label = Box("text", g, {0, 0}, {600, 120})->AddComponent<engine::Text>();
  label->raycastTarget = false;
  auto* hint = Box("hint", g, {0, 0}, {600, 120})->AddComponent<engine::Text>();
  hint->raycastTarget = false;
  auto* f = g->AddComponent<engine::InputField>();
  f->textComponent.Set(label);
  f->placeholder.Set(hint);
  f->characterLimit = 5;
  std::string ended;
  f->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  Frames(1);
  EXPECT_TRUE(hint->gameObject()->activeSelf());
  TapAt({540, 960});
  EXPECT_TRUE(f->isFocused());
  // The limit counts characters and not bytes: the control character is dropped, four letters and
  // one Chinese character fill the limit of 5, and the rest is cut off. In UTF-8 that result is 7
  // bytes long.
  engine::ScriptedInput::Text(engine::Time::frameCount() + 1, "Nick\x01名字long");
  Frames(2);
  EXPECT_EQ(f->text, "Nick名");
  // Backspace must remove the whole three-byte character, since dropping a single byte would leave
  // invalid UTF-8 behind.
  engine::Input::FeedKey(engine::Key::Backspace);
  Frames(1);
  EXPECT_EQ(f->text, "Nick");
  // Return ends the edit, which drops the focus and passes the final text to onEndEdit; the label
  // keeps showing it.
  engine::Input::FeedKey(engine::Key::Return);
  Frames(1);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, "Nick");
  EXPECT_EQ(label->text, "Nick");
}

TEST_F(Widgets, FilledAndSlicedImagesBuildTheirQuads) {
  auto* g = Box("bar", root, {0, 0}, {400, 40});
  auto* img = g->GetComponent<engine::Image>();
  img->type = engine::ImageType::Filled;
  img->fillAmount = 0.25f;
  engine::UiMesh mesh;
  engine::UiRenderer::BuildDrawList(mesh);
  ASSERT_EQ(mesh.QuadCount(), 1);
  // Vertices 0 and 2 are opposite corners of the quad, so their x distance is the filled width:
  // 400 * 0.25 = 100.
  float w = mesh.vertices()[2].pos.x - mesh.vertices()[0].pos.x;
  EXPECT_NEAR(w, 100, 0.01);
  img->fillAmount = 0;
  // The same mesh is passed to each build, so a count of 0 also shows that the quad of the
  // previous build is not kept.
  engine::UiRenderer::BuildDrawList(mesh);
  EXPECT_EQ(mesh.QuadCount(), 0);
  img->fillMethod = engine::FillMethod::Radial360;
  img->fillAmount = 0.3f;
  engine::UiRenderer::BuildDrawList(mesh);
  EXPECT_GT(mesh.indices().size(), 0u);
  img->type = engine::ImageType::Sliced;
  img->sprite = "Sprite/panel";
  g->GetComponent<engine::RectTransform>()->SetSizeDelta({400, 200});
  engine::UiRenderer::BuildDrawList(mesh);
  // A sliced image is cut into a grid of three columns by three rows, hence nine quads.
  EXPECT_EQ(mesh.QuadCount(), 9);
}

}  // namespace
