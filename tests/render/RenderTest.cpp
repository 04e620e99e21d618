/*
 * Checks the camera's coordinate maths, the counters of the render pass and the item models, first
 * without a window and at the end through real OpenGL. The projection tests send points from
 * screen to world and back, so each direction is checked against the other as well as against
 * values worked out by hand. The headless tests build objects, run a frame where needed and read
 * the statistics it leaves behind. The model tests walk the item catalogue and compare it with the
 * meshes, hulls and templates made from it. The window test doesn't use the fixture, so it starts
 * and shuts down the application itself.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ItemModels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Models.h"
#include "engine/render/Renderer3D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RenderTest : public EngineTest {
 protected:
  // Pitched 90 degrees, the camera looks down from y = 20, so screen depth d lands on world height
  // 20 - d. The x and z offsets are neither zero nor equal, which lets the tests notice a dropped
  // translation or swapped axes.
  Camera* TopCamera(bool ortho) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().localPosition = {0.5f, 20, -2};
    go->transform().SetLocalEulerAngles({90, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->orthographicSize = 3.9f;
    return cam;
  }
};

TEST_F(RenderTest, OrthographicScreenWorldRoundTrips) {
  Camera* cam = TopCamera(true);
  const float w = float(Screen::width()), h = float(Screen::height());
  // Looking straight down: screen right is +x, screen up is +z.
  EXPECT_NEAR(glm::distance(cam->forward(), glm::vec3(0, -1, 0)), 0, 1e-5f);
  // The third screen component is the distance along the view: depth 20 from height 20 gives y =
  // 0, right under the camera.
  glm::vec3 centre = cam->ScreenToWorldPoint({w / 2, h / 2, 20});
  EXPECT_NEAR(glm::distance(centre, glm::vec3(0.5f, 0, -2)), 0, 1e-4f);
  // orthographicSize is half the visible height, so the top edge lies 3.9 above the centre in z
  // and the right edge 3.9 * w / h beside it in x. Depth 18 leaves y = 20 - 18 = 2.
  glm::vec3 topRight = cam->ScreenToWorldPoint({w, h, 18});
  EXPECT_NEAR(topRight.x, 0.5f + 3.9f * w / h, 1e-4f);
  EXPECT_NEAR(topRight.z, -2 + 3.9f, 1e-4f);
  EXPECT_NEAR(topRight.y, 2, 1e-4f);
  // The last point lies outside the screen on purpose: the conversion has to extrapolate and must
  // not clamp to the edges.
  const glm::vec3 screens[] = {{0, 0, 1}, {w, h, 5}, {123.5f, 987.25f, 2}, {w / 3, h * 0.8f, 30}, {-40, h + 10, 0.5f}};
  for (const glm::vec3& s : screens) {
    glm::vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
    EXPECT_NEAR(back.z, s.z, 1e-3f);
  }
  // The opposite order, starting from world points above and below y = 0; y = 3 has depth 17 and y
  // = -1 has depth 21.
  const glm::vec3 worlds[] = {{0, 0, 0}, {-1.7f, 3, 2.5f}, {2, -1, -5}};
  for (const glm::vec3& p : worlds)
    EXPECT_LT(glm::distance(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p), 1e-4f);
  // The ray through a point runs along the view from the near plane.
  Ray r = cam->ScreenPointToRay({0, 0});
  EXPECT_NEAR(glm::distance(r.direction, cam->forward()), 0, 1e-5f);
  // Orthographic rays are parallel, so it is the origin that moves with the pixel. Pixel (0, 0) is
  // the lower left corner, hence the minus sign in x below.
  EXPECT_NEAR(r.origin.y, 20 - cam->nearClipPlane, 1e-4f);
  EXPECT_NEAR(r.origin.x, 0.5f - 3.9f * w / h, 1e-4f);
}

TEST_F(RenderTest, PerspectiveRoundTripAndRayPassThroughThePoint) {
  Camera* cam = TopCamera(false);
  const float w = float(Screen::width()), h = float(Screen::height());
  for (glm::vec3 s : {glm::vec3(10, 20, 3), glm::vec3(w / 2, h / 2, 10), glm::vec3(w * 0.9f, h * 0.1f, 40)}) {
    glm::vec3 world = cam->ScreenToWorldPoint(s);
    glm::vec3 back = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, s.x, 0.05f);
    EXPECT_NEAR(back.y, s.y, 0.05f);
    EXPECT_NEAR(back.z, s.z, 1e-3f);
    Ray r = cam->ScreenPointToRay({s.x, s.y});
    // The direction is measured from the ray's own origin, so the check holds wherever along the
    // line the ray starts. A dot product above 0.99999 allows about a quarter of a degree.
    glm::vec3 toWorld = glm::normalize(world - r.origin);
    EXPECT_GT(glm::dot(toWorld, r.direction), 0.99999f);
  }
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedOne) {
  // The untagged camera is created first and serves as main while it is alone. The tagged one then
  // takes over, and loses the role again when its object goes inactive; a disabled component
  // doesn't count either, which leaves null.
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
  Camera* tagged = TopCamera(true);
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
  other->GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, HeadlessPassCullsAndCountsAndLocatesObjects) {
  Camera* cam = TopCamera(true);
  auto add = [](const char* name, glm::vec3 p) {
    GameObject* go = GameObject::Create(name);
    go->transform().localPosition = p;
    go->AddComponent<MeshRenderer>()->SetModel("heart_0");
    return go;
  };
  // The view is centred on x = 0.5, z = -2 and reaches 3.9 up and down, so z = 0 and z = -4 are
  // inside. x = 30 is far past the side, and y = 40 is above a camera at y = 20 that looks down.
  GameObject* seen = add("Seen", {1, 0, 0});
  add("AlsoSeen", {-1, 0, -4});
  add("OffScreen", {30, 0, 0});
  add("BehindCamera", {0, 40, 0});
  Frames(1);
  const RenderStats& st = Renderer3D::LastFrame();
  EXPECT_EQ(st.cameras, 1);
  // All four renderers are counted before culling; only the two in view count as drawn.
  EXPECT_EQ(st.renderers, 4);
  EXPECT_EQ(st.drawn, 2);
  EXPECT_FALSE(st.gl);
  // Scripted taps on a 3D object land on its screen centre.
  auto at = Input::LocateObject(seen);
  ASSERT_TRUE(at.has_value());
  glm::vec3 s = cam->WorldToScreenPoint({1, 0, 0});
  EXPECT_NEAR(at->x, s.x, 1e-3f);
  EXPECT_NEAR(at->y, s.y, 1e-3f);
  EXPECT_FALSE(Input::LocateObject(GameObject::Create("Empty")).has_value());
}

TEST_F(RenderTest, UnknownModelIsLoggedAndDrawnAsABox) {
  log::Capture cap;
  GameObject* go = GameObject::Create("Odd");
  auto* r = go->AddComponent<MeshRenderer>();
  // The message must come from SetModel itself, since no frame runs in this test. Comparing
  // addresses below proves that the fallback is the shared cube mesh and not a copy.
  r->SetModel("teapot_9");
  EXPECT_TRUE(cap.Contains("RENDER: Odd: unknown model \"teapot_9\"; drawn as a box"));
  EXPECT_EQ(&r->mesh(), Models::Get("cube").get());
}

// Shape signature that ignores colour: if two models share it, they look alike.
std::string Signature(const Mesh& m) {
  // Extents are rounded to two decimals and the mean squared distance from the origin to three, so
  // models that differ by less than that count as the same shape.
  glm::vec3 e = m.boundsMax - m.boundsMin;
  double spread = 0;
  for (auto& p : m.positions) spread += glm::dot(p, p);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%zu/%.2f,%.2f,%.2f/%.3f", m.TriangleCount(), e.x, e.y, e.z,
                spread / double(m.positions.size()));
  return buf;
}

TEST_F(RenderTest, EveryItemTypeHasItsOwnShapeAndAWorkingTemplate) {
  const auto& cat = ItemModels::Catalog();
  // This has to stop the test: the lookups near the end index the catalogue directly, up to entry
  // 95.
  ASSERT_GE(cat.size(), 96u);
  std::set<std::string> shapes, names;
  // The capture stays open through the loops and the instantiation below, so the two log checks at
  // the end cover all of it.
  log::Capture cap;
  for (const ItemModelInfo& m : cat) {
    SCOPED_TRACE(m.model);
    ASSERT_TRUE(Models::Exists(m.model));
    const Mesh& mesh = *Models::Get(m.model);
    glm::vec3 e = mesh.boundsMax - mesh.boundsMin;
    EXPECT_NEAR(std::max({e.x, e.y, e.z}), 1.0f, 0.02f) << "fits the unit cube";
    EXPECT_GT(std::min({e.x, e.y, e.z}), 0.12f) << "no paper-thin item";
    // insert reports false in second when an earlier model already left the same signature.
    EXPECT_TRUE(shapes.insert(Signature(mesh)).second) << "shape shared with another type";
    names.insert(m.model);
    // Four points are the fewest that can enclose a volume; the upper bound keeps hulls small.
    auto hull = Models::HullPoints(m.model);
    ASSERT_TRUE(hull && hull->size() >= 4);
    EXPECT_LE(hull->size(), 400u);

    std::string path = "Prefab/Items/Item" + std::to_string(m.id);
    auto tpl = Resources::LoadTemplate(path);
    ASSERT_TRUE(tpl) << path;
    // Points into the template's JSON and so is valid only while tpl lives. It stays null when no
    // component has the type Item, and the assertion stops before it is used.
    const nlohmann::json* item = nullptr;
    for (auto& c : (*tpl)["components"])
      if (c["type"] == "Item") item = &c;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((*item)["id"], m.id);
    EXPECT_EQ((*item)["index"], m.id);
    EXPECT_EQ((*item)["itemState"], 0);
  }
  EXPECT_EQ(names.size(), cat.size());
  // Each family shows its four variants in four different colours.
  for (size_t i = 0; i < cat.size(); i += 4) {
    // Relies on the catalogue listing the four variants of a family next to each other: entries 0
    // to 3 form the first group, 4 to 7 the second.
    std::set<std::vector<float>> colours;
    for (size_t k = i; k < i + 4; ++k) colours.insert({cat[k].color.r, cat[k].color.g, cat[k].color.b});
    EXPECT_EQ(colours.size(), 4u) << cat[i].family;
  }
  // Built items carry the model, a fitted collider and the Item layer.
  for (int id : {0, 1, 12, 37, 95}) {
    GameObject* go = Resources::Instantiate("Prefab/Items/Item" + std::to_string(id));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->layer(), Layers::NameToLayer("Item"));
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->model, cat[size_t(id)].model);
    auto* col = go->GetComponent<Collider>();
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->shape, cat[size_t(id)].collider);
    // A collider name other than "box" must not end up as a box, which would hide a name that
    // wasn't recognised.
    EXPECT_TRUE(col->shape == "box" || col->ResolvedShape() != ColliderShape::Box);
  }
  EXPECT_FALSE(cap.Contains("unknown model"));
  EXPECT_FALSE(cap.Contains("unknown collider"));
}

// Real OpenGL through the window backend (run under xvfb-run); skipped without a display.
TEST(RenderWindowTest, LitItemIsDrawnInTheMiddleOfTheScreenshot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  auto dir = MakeTempDir("render");
  AppOptions o;
  o.headless = false;
  o.fixedDt = 1.0 / 60.0;
  o.storage = dir;
  o.assets = SourceDir() / "assets";
  o.width = 200;
  o.height = 300;
  o.frames = 2;
  o.screenshot = dir / "shot.png";
  ASSERT_TRUE(App::Init(o));
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform().localPosition = {0, 10, 0};
  camGo->transform().SetLocalEulerAngles({90, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  // Half height 1.5 shows 3 units over 300 pixels, so one unit is 100 pixels and the 200 pixel
  // width covers 2 units.
  cam->orthographicSize = 1.5f;
  GameObject* ball = GameObject::Create("Ball");
  auto* r = ball->AddComponent<MeshRenderer>();
  r->SetModel("sphere_0");
  r->color = {0.9f, 0.2f, 0.2f, 1};
  App::Run();
  EXPECT_TRUE(Renderer3D::LastFrame().gl);
  EXPECT_EQ(Renderer3D::LastFrame().drawn, 1);
  App::Shutdown();
  int w = 0, h = 0, n = 0;
  // The last argument forces three channels whatever the file holds, and the lambda below depends
  // on that when it steps by 3 bytes per pixel.
  unsigned char* px = stbi_load((dir / "shot.png").c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  auto at = [&](int x, int y) { return glm::ivec3(px[(y * w + x) * 3], px[(y * w + x) * 3 + 1], px[(y * w + x) * 3 + 2]); };
  glm::ivec3 mid = at(w / 2, h / 2), corner = at(2, 2);
  EXPECT_GT(mid.r, 120);
  // The ratio tells a red surface from a bright grey or white one, which the brightness check
  // alone would accept.
  EXPECT_GT(mid.r, mid.g * 2) << "the red ball covers the centre";
  EXPECT_LT(corner.r, 100) << "the background stays clear";
  // Lit: the side facing the light is brighter than the far side.
  glm::ivec3 left = at(w / 2 - 25, h / 2 - 25), right = at(w / 2 + 25, h / 2 + 25);
  EXPECT_NE(left.r, right.r);
  stbi_image_free(px);
  std::filesystem::remove_all(dir);
}

}  // namespace
