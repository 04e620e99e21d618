/*
 * Turns the active UI object trees into one vertex and index list and draws it with OpenGL. A
 * render hook registered during static initialisation starts each pass: layout is updated, Visit
 * walks each root canvas depth first so that Graphic components append to the mesh, then Draw
 * uploads the mesh and issues one call per non-empty batch. GL objects are made on first draw and
 * remade when the current context changes. Each texture carries the generation it was created in,
 * which tells whether its id still belongs to that context.
 */
#include "engine/ui/UiRenderer.h"
#include "engine/render/GlShader.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/app/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// These ids mean something only in the context stored beside them. EnsureGl numbers generations
// from 1, so 0 stands for no context set up yet.
struct Gl {
  void* context = nullptr;
  uint64_t generation = 0;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
  GLint uScreen = -1, uTex = -1;
};
Gl& G() {
  static Gl g;
  return g;
}
// The mesh lives across frames and LastFrame hands out a reference to it, so its contents change
// at the next pass.
UiMesh& Frame() {
  static UiMesh m;
  return m;
}
// Gates RenderPass only: BuildDrawList still works when called directly, and while this is off
// LastFrame keeps the previous list.
bool g_enabled = true;

// Appends g, then its children in index order. World matrix and alpha accumulate on the way down:
// a group of 0.5 inside another of 0.5 gives 0.25. An inactive or dying object drops its whole
// subtree.
void Visit(GameObject* g, const glm::mat4& parentWorld, float alpha, const Rect* clip, UiMesh& mesh) {
  if (!g->activeSelf() || g->IsDestroyPending()) return;
  glm::mat4 world = parentWorld * g->transform().LocalMatrix();
  Rect maskRect;
  // A mask narrows the clip for the children only; the object's own graphics still get the
  // inherited clip.
  const Rect* childClip = clip;
  bool drawOwn = true;
  // Runs to the end before anything is drawn, so a group or mask affects the object's graphics
  // even when its component comes after them.
  for (auto& c : g->Components()) {
    if (!c->enabled()) continue;
    if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) alpha *= cg->alpha;
    else if (auto* m = dynamic_cast<Mask*>(c.get())) {
      if (auto* rt = g->GetComponent<RectTransform>()) {
        Rect r = rt->ScreenRect();
        // Nested masks intersect. A parent clip from x 0 to 100 and a mask at x 80 with width 50
        // leave x 80, width 20. A mask starting at 120 would give -20, which the max turns into an
        // empty clip.
        if (clip) {
          float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
          float x1 = std::min(r.x + r.width, clip->x + clip->width), y1 = std::min(r.y + r.height, clip->y + clip->height);
          r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        maskRect = r;
        // Points into this call's stack frame, which is valid because the recursion into the
        // children ends before the frame does.
        childClip = &maskRect;
        drawOwn = m->showMaskGraphic;
      }
    }
  }
  if (alpha <= 0.001f) return;
  if (drawOwn) {
    // The last value is the length of the world x axis, that is the accumulated x scale without
    // rotation: 2 on the parent and 1.5 here give 3.
    UiDrawContext ctx{&mesh, world, alpha, clip, glm::length(glm::vec3(world[0]))};
    for (auto& c : g->Components())
      if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled()) gr->Populate(ctx);
  }
  for (int i = 0; i < g->ChildCount(); ++i) Visit(g->GetChild(i), world, alpha, childClip, mesh);
}

// Leaves out the root's own transform because Visit multiplies that in itself; including it here
// would apply it twice.
glm::mat4 ParentWorld(GameObject* root) {
  GameObject* p = root->GetParent();
  return p ? p->transform().LocalToWorldMatrix() : glm::mat4(1.0f);
}

// Maps pixels to clip space: at a width of 1280, x 0 becomes -1, 640 becomes 0 and 1280 becomes 1.
// Y is not flipped, so y 0 is the bottom edge of the viewport. The attribute locations must match
// those set in EnsureGl.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; })";

GLuint Compile(GLenum kind, const char* src) { return CompileShader(kind, src, "UI"); }

bool EnsureGl() {
  Gl& g = G();
  void* ctx = SDL_GL_GetCurrentContext();
  if (!ctx) return false;
  if (ctx == g.context && g.program) return true;
  // A new context (the app was restarted): every old id is meaningless.
  g = Gl{};
  // Kept outside Gl so that the reset above does not restart the count and make old textures look
  // current.
  static uint64_t generations = 0;
  g.context = ctx;
  g.generation = ++generations;
  g.program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, kVs), fs = Compile(GL_FRAGMENT_SHADER, kFs);
  glAttachShader(g.program, vs);
  glAttachShader(g.program, fs);
  glLinkProgram(g.program);
  // Attached shaders are only marked for deletion and go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  g.uScreen = glGetUniformLocation(g.program, "uScreen");
  g.uTex = glGetUniformLocation(g.program, "uTex");
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // The index buffer binding is part of the vertex array's state, so it has to be made while the
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, pos));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
  glBindVertexArray(0);
  uint32_t white = 0xffffffffu;
  glGenTextures(1, &g.white);
  glBindTexture(GL_TEXTURE_2D, g.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

GLuint TextureId(UiTexture* t) {
  Gl& g = G();
  if (!t) return g.white;
  // The old id belongs to another context, so it is forgotten, not deleted, and the pixels are
  // marked for a new upload.
  if (t->glGeneration != g.generation) {
    t->glId = 0;
    t->dirty = true;
  }
  if (t->pixels.empty() || t->width <= 0) return g.white;
  if (!t->glId) {
    glGenTextures(1, &t->glId);
    t->glGeneration = g.generation;
    glBindTexture(GL_TEXTURE_2D, t->glId);
    // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (t->alphaOnly) {
      // Coverage is stored in red and read back as white with that alpha: a texel of 128 samples
      // as about (1, 1, 1, 0.5), which the vertex colour then tints.
      GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    }
  }
  glBindTexture(GL_TEXTURE_2D, t->glId);
  if (t->dirty) {
    // Rows are tightly packed. With the default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->alphaOnly)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width, t->height, 0, GL_RED, GL_UNSIGNED_BYTE, t->pixels.data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
    t->dirty = false;
  }
  return t->glId;
}

void Draw(const UiMesh& mesh, const RenderTarget& target) {
  if (mesh.indices().empty() || !EnsureGl()) return;
  Gl& g = G();
  // Sprites load their pixels on first draw.
  for (const UiBatch& b : mesh.batches())
    if (b.texture && b.texture->pixels.empty() && !b.texture->sourcePath.empty())
      if (Sprite* sp = SpriteCache::Get(b.texture->sourcePath)) SpriteCache::LoadPixels(*sp);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where the colour factor would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, target.width, target.height);
  glUseProgram(g.program);
  glUniform2f(g.uScreen, float(target.width), float(target.height));
  glUniform1i(g.uTex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(UiVertex)), mesh.vertices().data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)), mesh.indices().data(),
               GL_STREAM_DRAW);
  for (const UiBatch& b : mesh.batches()) {
    if (!b.indexCount) continue;
    glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
    // The offset is in bytes, 4 per index: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, (void*)(uintptr_t(b.firstIndex) * 4));
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

void RenderPass(const RenderTarget& target) {
  if (!g_enabled) return;
  UiMesh& mesh = Frame();
  UiRenderer::BuildDrawList(mesh);
  if (target.hasGL) Draw(mesh, target);
}

// Exists for its initialiser, which registers the pass before main; the value itself is not read.
[[maybe_unused]] const int kPass = FrameHooks::AddRender(UiRenderer::kRenderOrder, RenderPass);

}  // namespace

void UiRenderer::BuildDrawList(UiMesh& mesh) {
  mesh.Clear();
  // Must come before the walk, which reads the rectangles that layout produces.
  UpdateUiLayout();
  for (Canvas* c : Canvas::RootCanvases()) Visit(c->gameObject(), ParentWorld(c->gameObject()), 1.0f, nullptr, mesh);
}

// Runs no layout, so the caller gets the rectangles as they stand.
void UiRenderer::BuildDrawList(GameObject* root, UiMesh& mesh) {
  mesh.Clear();
  Visit(root, ParentWorld(root), 1.0f, nullptr, mesh);
}

const UiMesh& UiRenderer::LastFrame() { return Frame(); }
void UiRenderer::SetEnabled(bool on) { g_enabled = on; }

}  // namespace engine
