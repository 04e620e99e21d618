// SDL2, SDL2_mixer and libcurl are opened on first use instead of at process start.
// Between them they pull in about ninety shared libraries (X11, Wayland, PulseAudio, the
// music codecs, Kerberos, LDAP, ...), and mapping those cost a headless start more CPU than
// everything else it does. The executables are not linked against the three libraries; the
// functions the engine calls are defined here and forward to the real ones, looked up once.
// A few calls that only ask about state answer without loading anything.
#include <SDL.h>
#include <SDL_mixer.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/core/LazyLibraries.h"

namespace engine {
namespace {

struct Library {
  const char* file;
  void* handle = nullptr;
  std::once_flag once;
};

Library g_sdl{"libSDL2-2.0.so.0"};
Library g_mixer{"libSDL2_mixer-2.0.so.0"};
Library g_curl{"libcurl.so.4"};

// A missing library is an installation fault (scripts/setup installs all three): say which.
[[noreturn]] void Fatal(const char* what, const char* name, const char* why) {
  std::fprintf(stderr, "Pairfall: cannot load %s %s: %s\n(run scripts/setup to install it)\n", what, name,
               why ? why : "unknown error");
  std::exit(1);
}

void* Open(Library& lib) {
  std::call_once(lib.once, [&] {
    lib.handle = dlopen(lib.file, RTLD_NOW | RTLD_GLOBAL);
    if (!lib.handle) Fatal("library", lib.file, dlerror());
  });
  return lib.handle;
}

void* Symbol(Library& lib, const char* name) {
  void* f = dlsym(Open(lib), name);
  if (!f) Fatal("function", name, dlerror());
  return f;
}

bool IsOpen(Library& lib) { return lib.handle != nullptr; }

}  // namespace

bool LazyLibraries::SdlLoaded() { return IsOpen(g_sdl); }
bool LazyLibraries::CurlLoaded() { return IsOpen(g_curl); }

}  // namespace engine

using engine::g_curl;
using engine::g_mixer;
using engine::g_sdl;

// One forwarding definition: the real function is looked up on the first call.
#define PAIRFALL_FORWARD(lib, ret, name, params, args)                                   \
  extern "C" ret name params {                                                         \
    static const auto real = reinterpret_cast<ret(*) params>(engine::Symbol(lib, #name)); \
    return real args;                                                                  \
  }

// SDL2
PAIRFALL_FORWARD(g_sdl, SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, Uint32 f),
                 (t, x, y, w, h, f))
PAIRFALL_FORWARD(g_sdl, void, SDL_DestroyWindow, (SDL_Window * w), (w))
PAIRFALL_FORWARD(g_sdl, void, SDL_FreeWAV, (Uint8 * b), (b))
PAIRFALL_FORWARD(g_sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * w), (w))
PAIRFALL_FORWARD(g_sdl, void, SDL_GL_DeleteContext, (SDL_GLContext c), (c))
PAIRFALL_FORWARD(g_sdl, void, SDL_GL_GetDrawableSize, (SDL_Window * win, int* w, int* h), (win, w, h))
PAIRFALL_FORWARD(g_sdl, int, SDL_GL_SetAttribute, (SDL_GLattr a, int v), (a, v))
PAIRFALL_FORWARD(g_sdl, int, SDL_GL_SetSwapInterval, (int i), (i))
PAIRFALL_FORWARD(g_sdl, void, SDL_GL_SwapWindow, (SDL_Window * w), (w))
PAIRFALL_FORWARD(g_sdl, const char*, SDL_GetCurrentAudioDriver, (void), ())
PAIRFALL_FORWARD(g_sdl, Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
PAIRFALL_FORWARD(g_sdl, int, SDL_InitSubSystem, (Uint32 f), (f))
PAIRFALL_FORWARD(g_sdl, SDL_AudioSpec*, SDL_LoadWAV_RW,
                 (SDL_RWops * src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len),
                 (src, freesrc, spec, buf, len))
PAIRFALL_FORWARD(g_sdl, int, SDL_OpenURL, (const char* u), (u))
PAIRFALL_FORWARD(g_sdl, int, SDL_PollEvent, (SDL_Event * e), (e))
PAIRFALL_FORWARD(g_sdl, void, SDL_QuitSubSystem, (Uint32 f), (f))
PAIRFALL_FORWARD(g_sdl, SDL_RWops*, SDL_RWFromFile, (const char* f, const char* m), (f, m))
PAIRFALL_FORWARD(g_sdl, int, SDL_SetClipboardText, (const char* t), (t))
PAIRFALL_FORWARD(g_sdl, SDL_bool, SDL_SetHint, (const char* n, const char* v), (n, v))
PAIRFALL_FORWARD(g_sdl, int, SDL_ShowSimpleMessageBox, (Uint32 f, const char* t, const char* m, SDL_Window* w),
                 (f, t, m, w))
PAIRFALL_FORWARD(g_sdl, void, SDL_StartTextInput, (void), ())
PAIRFALL_FORWARD(g_sdl, void*, SDL_malloc, (size_t n), (n))
PAIRFALL_FORWARD(g_sdl, void, SDL_free, (void* p), (p))
PAIRFALL_FORWARD(g_sdl, int, SDL_setenv, (const char* n, const char* v, int o), (n, v, o))

// Questions about state: with the library not loaded nothing is set up yet.
extern "C" Uint32 SDL_WasInit(Uint32 flags) {
  if (!engine::IsOpen(g_sdl)) return 0;
  static const auto real = reinterpret_cast<Uint32 (*)(Uint32)>(engine::Symbol(g_sdl, "SDL_WasInit"));
  return real(flags);
}
extern "C" const char* SDL_GetError(void) {
  if (!engine::IsOpen(g_sdl)) return "";
  static const auto real = reinterpret_cast<const char* (*)(void)>(engine::Symbol(g_sdl, "SDL_GetError"));
  return real();
}
extern "C" SDL_GLContext SDL_GL_GetCurrentContext(void) {
  if (!engine::IsOpen(g_sdl)) return nullptr;
  static const auto real = reinterpret_cast<SDL_GLContext (*)(void)>(engine::Symbol(g_sdl, "SDL_GL_GetCurrentContext"));
  return real();
}

// SDL2_mixer (it loads SDL2 itself, as its own dependency)
PAIRFALL_FORWARD(g_mixer, int, Mix_AllocateChannels, (int n), (n))
PAIRFALL_FORWARD(g_mixer, void, Mix_CloseAudio, (void), ())
PAIRFALL_FORWARD(g_mixer, void, Mix_FreeChunk, (Mix_Chunk * c), (c))
PAIRFALL_FORWARD(g_mixer, Mix_Chunk*, Mix_GetChunk, (int ch), (ch))
PAIRFALL_FORWARD(g_mixer, int, Mix_HaltChannel, (int ch), (ch))
PAIRFALL_FORWARD(g_mixer, Mix_Chunk*, Mix_LoadWAV, (const char* f), (f))
PAIRFALL_FORWARD(g_mixer, int, Mix_OpenAudio, (int f, Uint16 fmt, int ch, int size), (f, fmt, ch, size))
PAIRFALL_FORWARD(g_mixer, void, Mix_Pause, (int ch), (ch))
PAIRFALL_FORWARD(g_mixer, int, Mix_PlayChannel, (int ch, Mix_Chunk* c, int loops), (ch, c, loops))
PAIRFALL_FORWARD(g_mixer, int, Mix_Playing, (int ch), (ch))
PAIRFALL_FORWARD(g_mixer, int, Mix_QuerySpec, (int* f, Uint16* fmt, int* ch), (f, fmt, ch))
PAIRFALL_FORWARD(g_mixer, void, Mix_Resume, (int ch), (ch))
PAIRFALL_FORWARD(g_mixer, int, Mix_Volume, (int ch, int v), (ch, v))

// libcurl
PAIRFALL_FORWARD(g_curl, void, curl_easy_cleanup, (CURL * c), (c))
PAIRFALL_FORWARD(g_curl, CURL*, curl_easy_init, (void), ())
PAIRFALL_FORWARD(g_curl, const char*, curl_easy_strerror, (CURLcode c), (c))
PAIRFALL_FORWARD(g_curl, CURLcode, curl_global_init, (long f), (f))
PAIRFALL_FORWARD(g_curl, CURLMcode, curl_multi_add_handle, (CURLM * m, CURL* c), (m, c))
PAIRFALL_FORWARD(g_curl, CURLMsg*, curl_multi_info_read, (CURLM * m, int* n), (m, n))
PAIRFALL_FORWARD(g_curl, CURLM*, curl_multi_init, (void), ())
PAIRFALL_FORWARD(g_curl, CURLMcode, curl_multi_perform, (CURLM * m, int* n), (m, n))
PAIRFALL_FORWARD(g_curl, CURLMcode, curl_multi_remove_handle, (CURLM * m, CURL* c), (m, c))
PAIRFALL_FORWARD(g_curl, curl_slist*, curl_slist_append, (curl_slist * l, const char* d), (l, d))
PAIRFALL_FORWARD(g_curl, void, curl_slist_free_all, (curl_slist * l), (l))

// The two variadic calls take one value after the option. Every kind the engine passes (long,
// curl_off_t, pointers, function pointers) travels in one integer register on this ABI, so the
// value is forwarded as a 64-bit integer.
extern "C" CURLcode(curl_easy_setopt)(CURL* c, CURLoption o, ...) {
  static const auto real = reinterpret_cast<CURLcode (*)(CURL*, CURLoption, ...)>(engine::Symbol(g_curl, "curl_easy_setopt"));
  va_list ap;
  va_start(ap, o);
  unsigned long long v = va_arg(ap, unsigned long long);
  va_end(ap);
  return real(c, o, v);
}
extern "C" CURLcode(curl_easy_getinfo)(CURL* c, CURLINFO i, ...) {
  static const auto real = reinterpret_cast<CURLcode (*)(CURL*, CURLINFO, ...)>(engine::Symbol(g_curl, "curl_easy_getinfo"));
  va_list ap;
  va_start(ap, i);
  void* p = va_arg(ap, void*);
  va_end(ap);
  return real(c, i, p);
}
