/*
 * Draws the enabled mesh renderers through each enabled camera with one shader program, from a
 * render hook registered during static initialisation. Render gathers both lists, readies GL and
 * the target, then for each camera culls by layer and bounds, uploads a mesh when it is first
 * needed, and draws it. GL names live in one Gl struct tied to the current context, and its epoch
 * tells Upload which mesh buffers are stale. Without GL the same loop still runs, for the counts
 * alone. Input gets a locator from here that turns an object into a screen point.
 */
#include "engine/render/Renderer3D.h"
#include "engine/render/GlShader.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/app/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Normals have their own matrix because the model matrix would tilt them under uneven scaling. The
// world position is passed on so that the fragment stage can find the direction to the camera.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  gl_Position = uViewProj * w;
}
)";

// Blinn-Phong with wrapped diffuse and a sky/ground ambient, so shadowed sides stay friendly.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
out vec4 frag;
uniform vec3 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uUp;
uniform vec3 uCamPos;
uniform vec3 uCamFwd;
uniform int uOrtho;
uniform float uRim;
uniform float uSpec;
uniform float uShine;
void main() {
  vec3 n = normalize(vNormal);
  vec3 v = uOrtho == 1 ? -uCamFwd : normalize(uCamPos - vWorld);
  if (dot(n, v) < 0.0) n = -n;
  vec3 L = -uLightDir;
  float ndl = dot(n, L);
  float wrap = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
  vec3 base = pow(uColor, vec3(2.2));
  vec3 amb = pow(mix(uGround, uSky, dot(n, uUp) * 0.5 + 0.5), vec3(2.2));
  vec3 h = normalize(L + v);
  float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uShine) * uSpec : 0.0;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
  vec3 c = base * (amb + uLightColor * wrap) + uLightColor * spec + vec3(rim) * (0.5 + 0.5 * base);
  c = c / (1.0 + c * 0.12);
  frag = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

// The epoch is 0 only before the first context and 1 from then on, so a new mesh, whose glEpoch is
// 0, never looks uploaded. The failed flag stops a broken shader from being compiled and logged
// again each frame.
struct Gl {
  void* context = nullptr;
  uint64_t epoch = 0;
  bool failed = false;
  GLuint program = 0;
  GLint uModel, uViewProj, uNormalMat, uColor, uLightDir, uLightColor, uSky, uGround, uUp, uCamPos, uCamFwd, uOrtho,
      uRim, uSpec, uShine;
  int windowSamples = 0;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int fboW = 0, fboH = 0, fboSamples = 0;
};
Gl& G() {
  static Gl g;
  return g;
}
// Zeroed at the start of each Render and filled as it goes, so it describes the latest run.
RenderStats g_stats;
bool g_enabled = true;

GLuint Compile(GLenum kind, const char* src) { return CompileShader(kind, src, "RENDER"); }

// True when the program is ready in the current context. The work is done once per context; a
// failure holds until the context changes.
bool EnsureGl() {
  Gl& g = G();
  void* ctx = SDL_GL_GetCurrentContext();
  if (!ctx) return false;
  if (ctx != g.context) {
    // A new context: the old names died with the old one.
    uint64_t epoch = g.epoch + 1;
    // The reset puts the program and the offscreen target back to 0, so both are made again. The
    // epoch is carried over and raised, which makes Upload send each mesh again.
    g = Gl{};
    g.context = ctx;
    g.epoch = epoch;
  }
  if (g.failed) return false;
  if (g.program) return true;
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (!vs || !fs) {
    g.failed = true;
    return false;
  }
  g.program = glCreateProgram();
  glAttachShader(g.program, vs);
  glAttachShader(g.program, fs);
  glLinkProgram(g.program);
  // GL keeps an attached shader until its program goes, so the names can be given up here.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log::Error("RENDER: shader program does not link");
    g.failed = true;
    return false;
  }
  auto U = [&](const char* n) { return glGetUniformLocation(g.program, n); };
  g.uModel = U("uModel"), g.uViewProj = U("uViewProj"), g.uNormalMat = U("uNormalMat"), g.uColor = U("uColor");
  g.uLightDir = U("uLightDir"), g.uLightColor = U("uLightColor"), g.uSky = U("uSky"), g.uGround = U("uGround");
  g.uUp = U("uUp"), g.uCamPos = U("uCamPos"), g.uCamFwd = U("uCamFwd"), g.uOrtho = U("uOrtho"), g.uRim = U("uRim");
  g.uSpec = U("uSpec"), g.uShine = U("uShine");
  // GL_SAMPLES answers for the framebuffer that is bound, so the window's must be bound before
  // asking.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLES, &g.windowSamples);
  return true;
}

// Puts a mesh on the GPU once per context; later changes to its positions or indices are not sent.
// There must be a normal for each position. The mesh is const, but its GPU fields are mutable.
void Upload(const Mesh& m) {
  Gl& g = G();
  if (m.vao && m.glEpoch == g.epoch) return;
  std::vector<float> v;
  v.reserve(m.positions.size() * 6);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    v.insert(v.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z});
    v.insert(v.end(), {m.normals[i].x, m.normals[i].y, m.normals[i].z});
  }
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  // The vertex array records the index buffer bound while it is active, so this must come after
  // glBindVertexArray, and the array is released at the end before other code binds buffers.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Each vertex is six floats, 24 bytes, with the normal starting at byte 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  glBindVertexArray(0);
  m.glEpoch = g.epoch;
}

// Offscreen multisampled target when the window has no samples of its own.
bool BindTarget(int w, int h) {
  Gl& g = G();
  // False means drawing goes straight to the framebuffer already bound; true means Render must
  // copy the offscreen one to the window at the end.
  if (g.windowSamples >= 2) {
    g_stats.samples = g.windowSamples;
    return false;
  }
  // A multisampled copy needs equal source and destination sizes, so a resized window gets a new
  // target.
  if (!g.fbo || g.fboW != w || g.fboH != h) {
    if (g.fbo) {
      glDeleteFramebuffers(1, &g.fbo);
      glDeleteRenderbuffers(1, &g.colorRb);
      glDeleteRenderbuffers(1, &g.depthRb);
      // Zeroed because the function may return just below without making a new one, and the next
      // call must not delete the old names again.
      g.fbo = 0;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    g.fboSamples = std::min(4, int(maxSamples));
    if (g.fboSamples < 2) return false;
    glGenFramebuffers(1, &g.fbo);
    glGenRenderbuffers(1, &g.colorRb);
    glGenRenderbuffers(1, &g.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, g.colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.fboSamples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.fboSamples, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::Warn("RENDER: no multisampled target; drawing without multisampling");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      g.fboSamples = 0;
      g.windowSamples = 1;  // don't try again
      return false;
    }
    g.fboW = w, g.fboH = h;
  }
  GLfloat clear[4];
  // The final copy covers the whole window, so the background has to come from this buffer; it
  // takes the clear colour already set in GL.
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  g_stats.samples = g.fboSamples;
  return true;
}

// Tests the mesh's bounding sphere against the camera's view volume. It leans towards keeping: an
// object just outside may pass and be clipped by GL.
bool Visible(const Camera& cam, const glm::mat4& view, const glm::mat4& model, const Mesh& m) {
  glm::vec3 c = (m.boundsMin + m.boundsMax) * 0.5f;
  glm::vec3 sx(model[0]), sy(model[1]), sz(model[2]);
  // The largest axis scale is used so that the sphere still encloses an unevenly scaled mesh. A
  // unit cube at scale 2 gets a radius of about 1.73.
  float scale = std::max({glm::length(sx), glm::length(sy), glm::length(sz)});
  float r = glm::length(m.boundsMax - m.boundsMin) * 0.5f * scale + 1e-4f;
  glm::vec3 v = glm::vec3(view * model * glm::vec4(c, 1.0f));
  // View space looks down -z, so the distance in front is the negated z.
  float d = -v.z;
  if (d + r < cam.nearClipPlane || d - r > cam.farClipPlane) return false;
  // A centre behind the camera gets zero visible size, leaving the slack alone to decide for large
  // objects that reach into view.
  float hh = cam.orthographic ? cam.orthographicSize : std::tan(glm::radians(cam.fieldOfView) * 0.5f) * std::max(d, 0.0f);
  float hw = hh * cam.aspect();
  // Perspective sides slant, so a sphere touching one has its centre r / cos(half angle) beyond it
  // when measured sideways: 1.15 r at 30 degrees. A factor of 1.5 covers half angles up to about
  // 48 degrees.
  float slack = cam.orthographic ? r : r * 1.5f;
  return std::abs(v.x) <= hw + slack && std::abs(v.y) <= hh + slack;
}

void SetLight(const Camera& cam) {
  Gl& g = G();
  // dir is the way the light travels; the shader negates it to point towards the light.
  glm::vec3 dir, col(1.0f), sky(0.55f, 0.58f, 0.66f), ground(0.30f, 0.27f, 0.26f);
  if (Light* l = Light::Current()) {
    dir = l->transform().forward();
    // The shader raises object and ambient colours to the power 2.2 but uses the light colour as
    // it comes, so an intensity of 2 doubles the light.
    col = glm::vec3(l->color) * l->intensity;
    sky = glm::vec3(l->ambientSky);
    ground = glm::vec3(l->ambientGround);
  } else {
    dir = glm::normalize(cam.forward() + cam.right() * 0.5f - cam.up() * 0.6f);
    col = glm::vec3(1.0f, 0.97f, 0.92f);
  }
  glUniform3fv(g.uLightDir, 1, glm::value_ptr(dir));
  glUniform3fv(g.uLightColor, 1, glm::value_ptr(col));
  glUniform3fv(g.uSky, 1, glm::value_ptr(sky));
  glUniform3fv(g.uGround, 1, glm::value_ptr(ground));
  // The sky side of the ambient faces the camera, whichever way the world's up points. A surface
  // turned to the viewer gets the full sky colour, one seen edge-on an even mix with the ground
  // colour.
  glm::vec3 up = -cam.forward();
  glUniform3fv(g.uUp, 1, glm::value_ptr(up));
}

// While drawing is switched off Render does not run, and LastFrame keeps its old numbers.
void RenderPass(const RenderTarget& t) {
  if (g_enabled) Renderer3D::Render(t);
}

[[maybe_unused]] const int kPass = FrameHooks::AddRender(Renderer3D::kRenderOrder, RenderPass);

// Lets Input turn an object into a screen position without knowing about cameras or meshes.
[[maybe_unused]] const bool kLocator = [] {
  Input::AddObjectLocator([](GameObject* go) { return Renderer3D::LocateObject(go); });
  return true;
}();

}  // namespace

void Renderer3D::Render(const RenderTarget& target) {
  g_stats = {};
  std::vector<Camera*> cams = Camera::allCameras();
  std::vector<MeshRenderer*> rs = MeshRenderer::All();
  g_stats.cameras = int(cams.size());
  g_stats.renderers = int(rs.size());
  // With nothing to draw, GL is not touched and the window stays as it was; the two counts above
  // are already recorded.
  if (cams.empty() || rs.empty()) return;
  // When this is false the loop below still culls and counts, so the statistics work without a GL
  // context.
  bool gl = target.hasGL && EnsureGl();
  g_stats.gl = gl;
  bool offscreen = false;
  Gl& g = G();
  if (gl) {
    offscreen = BindTarget(target.width, target.height);
    glViewport(0, 0, target.width, target.height);
    // GL state is shared with other passes, so the settings this one relies on are made here each
    // time and not assumed.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // the shader lights whichever side faces the viewer
    glEnable(GL_MULTISAMPLE);
    glUseProgram(g.program);
  }
  bool firstCam = true;
  for (Camera* cam : cams) {
    glm::mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), vp = proj * view;
    if (gl) {
      // Clearing only the depth lets a later camera draw over the earlier picture while keeping
      // its colours. The first camera takes the depth buffer as it finds it.
      if (!firstCam) glClear(GL_DEPTH_BUFFER_BIT);
      glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
      glm::vec3 p = cam->position(), f = cam->forward();
      glUniform3fv(g.uCamPos, 1, glm::value_ptr(p));
      glUniform3fv(g.uCamFwd, 1, glm::value_ptr(f));
      glUniform1i(g.uOrtho, cam->orthographic ? 1 : 0);
      SetLight(*cam);
    }
    firstCam = false;
    for (MeshRenderer* r : rs) {
      GameObject* go = r->gameObject();
      // Layer 3 tests the bit of value 8, and a mask of -1 has all bits set. The clamp keeps the
      // shift within 32 bits, beyond which its result is undefined.
      if (!(uint32_t(cam->cullingMask) & (1u << std::clamp(go->layer(), 0, 31)))) continue;
      const Mesh& m = r->mesh();
      glm::mat4 model = go->transform().LocalToWorldMatrix();
      // Culling comes before Upload, so a mesh that never comes into view takes no GPU memory.
      if (!Visible(*cam, view, model, m)) continue;
      ++g_stats.drawn;
      g_stats.triangles += long(m.TriangleCount());
      if (!gl) continue;
      Upload(m);
      // Worked out once per object here instead of for each vertex in the shader.
      glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(g.uModel, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(g.uNormalMat, 1, GL_FALSE, glm::value_ptr(nm));
      // Alpha is not passed on: the shader writes 1 and blending is off, so these objects are
      // opaque.
      glUniform3f(g.uColor, r->color.r, r->color.g, r->color.b);
      glUniform1f(g.uRim, r->rim);
      glUniform1f(g.uSpec, r->specular);
      // GLSL leaves pow(0, y) undefined for y of 0 or less, so the exponent is held at 1 or more.
      glUniform1f(g.uShine, std::max(r->shininess, 1.0f));
      glBindVertexArray(m.vao);
      // The null pointer is an offset into the index buffer recorded in the vertex array.
      glDrawElements(GL_TRIANGLES, GLsizei(m.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
  }
  if (gl) {
    glBindVertexArray(0);
    glUseProgram(0);
    if (offscreen) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // This copy also blends the samples of each pixel into one. The window's framebuffer is
      // bound again afterwards, so later passes draw on top of the result.
      glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Switched off again so that flat drawing after this pass is not hidden behind the 3D depths.
    glDisable(GL_DEPTH_TEST);
  }
}

const RenderStats& Renderer3D::LastFrame() { return g_stats; }
void Renderer3D::SetEnabled(bool on) { g_enabled = on; }

std::optional<glm::vec2> Renderer3D::LocateObject(GameObject* go) {
  // Only objects with a mesh or a collider are answered for; the rest, and null, give no position.
  if (!go || (!go->GetComponent<MeshRenderer>() && !go->GetComponent<Collider>())) return std::nullopt;
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  glm::vec3 s = cam->WorldToScreenPoint(go->transform().position());
  // Behind the camera the projected x and y are mirrored and would name a wrong pixel. A point off
  // to the side is still returned, with coordinates outside the window.
  if (s.z < 0) return std::nullopt;
  return glm::vec2(s.x, s.y);
}

}  // namespace engine
