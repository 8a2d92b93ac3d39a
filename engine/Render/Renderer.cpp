/*
 * Draws textured quads, filled rectangles and triangles through SDL, either on the GPU or into a
 * memory surface that is then copied to the window. On the software path most quads and fills go
 * to _blitter, which holds them back, while other shapes go to SDL's queue. Both end in the same
 * surface, so each side is emptied before the other draws over it: FinishPending() for the
 * blitter, SDL_RenderFlush for SDL when _sdlQueued is set. Textures are uploaded on first use and
 * kept by instance id until ForgetTexture or DropUploads. A frame is clear, draws, then Present();
 * a window must be made before Show(), and SyncWindowSize follows its size.
 */
#include "engine/Render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

// DrawGeometry hands its vertices to SDL with a reinterpret_cast instead of copying them, so size
// and field offsets must agree. A change to either struct has to stop the build here rather than
// draw garbage.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Sizes within this of a whole number count as that number: transformed corners carry
// float rounding, and a 48-pixel quad must not turn into a 47-pixel stretch.
constexpr float kWholePixel = 1.0f / 256.0f;
// A width of 47.998 is within 1/256 of 48 and gives 48, while 47.5 is cut to 47. DrawQuad compares
// the result with the source size to choose between a plain copy and a scaled one.
int WholeSize(float v) {
    float r = std::round(v);
    return std::fabs(v - r) < kWholePixel ? static_cast<int>(r) : static_cast<int>(v);
}
// Edges of drawn rectangles go to the pixel they fall in (shared edges stay shared).
int PixelEdge(float v) {
    // Floor rather than a cast, because a cast rounds towards zero: an edge at -0.3 belongs to
    // pixel -1, and a cast would put it at 0.
    float r = std::round(v);
    return std::fabs(v - r) < kWholePixel ? static_cast<int>(r) : static_cast<int>(std::floor(v));
}

// The renderers of one runtime and its main one. Textures may outlive the runtime (asset
// caches); they then have no renderer left to tell.
struct RendererState {
    static constexpr int RuntimeRank = 500;
    // Not owned. Init() adds a renderer and its destructor takes it out, so ForgetTexture can
    // reach every one that may hold an upload.
    std::vector<Renderer*> Live;
    Renderer* Main = nullptr;
};
RendererState& S() { return Runtime::Current().Get<RendererState>(); }
std::vector<Renderer*>& Live() { return S().Live; }
// Stands in for the live list when the runtime is gone, so a texture that dies late loops over
// nothing.
std::vector<Renderer*> NoRenderers;
std::vector<Renderer*>& LiveIfAny() {
    RendererState* s = Runtime::FindCurrent<RendererState>();
    return s ? s->Live : NoRenderers;
}
// A GPU the display server can hand us: a DRI render node. Without one, OpenGL would run
// on a CPU emulation (llvmpipe or swrast).
bool HasGpu() {
    // The error code keeps the iterator from throwing: a missing or unreadable /dev/dri simply
    // ends the loop and counts as no GPU.
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        // rfind with start 0 can match only at the beginning, so this is a prefix test: renderD128
        // passes, card0 does not.
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}
}  // namespace

namespace {
// The display opened on a helper thread (BeginVideoInit) and what it gave.
struct VideoInit {
    std::thread Thread;
    // Written by the helper thread and read only after the join in FinishVideoInit, which is why
    // it needs no lock.
    int Result = 0;
    // True while XCOMPOSEFILE holds our value, so that FinishVideoInit removes only what was set
    // here and leaves a user's own setting alone.
    bool QuietCompose = false;
};
// Kept by the runtime: a display still opening when it goes is waited for.
struct VideoInitState {
    static constexpr int RuntimeRank = 500;
    VideoInit Video;
    ~VideoInitState() {
        // Destroying a std::thread that is still joinable ends the program, and the thread also
        // writes into Video, so it must finish before the members go.
        if (Video.Thread.joinable()) Video.Thread.join();
    }
};
VideoInit& PendingVideo() { return Runtime::Current().Get<VideoInitState>().Video; }

// The game takes no typed text, but opening X11's input method parses the locale's whole
// compose table (thousands of lines, ~10 ms) unless told of another file: an empty one
// while the display is opened, unless the user named one. Programs started later (the
// link opener) get the environment as it was. Set and restored on the main thread.
bool QuietCompose() {
    if (std::getenv("XCOMPOSEFILE") != nullptr) return false;
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    return true;
}

// Three cases end here: an opening in progress is joined, a display not yet opened is opened on
// the spot, and one already open passes with rc 0. After a failure nothing is joinable and SDL is
// not initialised, so a later call tries again.
bool FinishVideoInit() {
    VideoInit& v = PendingVideo();
    int rc = 0;
    if (v.Thread.joinable()) {
        v.Thread.join();
        rc = v.Result;
    } else if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        v.QuietCompose = QuietCompose();
        rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    // Has to come after the join or the direct call, since SDL reads the variable while it opens
    // the display. It also runs on failure, so the environment is restored either way.
    if (v.QuietCompose) unsetenv("XCOMPOSEFILE");
    v.QuietCompose = false;
    if (rc != 0) {
        Log::Error(std::string("Renderer: no video: ") + SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

// Optional head start: returns at once while the display opens. AttachWindow, FitToDisplay and
// CreateWindowed each call FinishVideoInit before they touch the display, which collects the
// result.
void Renderer::BeginVideoInit() {
    VideoInit& v = PendingVideo();
    // Assigning a new thread over a joinable one would end the program, so a second call while the
    // first is still running does nothing.
    if (v.Thread.joinable() || SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    v.QuietCompose = QuietCompose();
    // The lambda keeps a reference to v, which lives in the runtime's VideoInitState; that state's
    // destructor joins, so the reference outlasts the thread.
    v.Thread = std::thread([&v] { v.Result = SDL_InitSubSystem(SDL_INIT_VIDEO); });
}

// Takes the largest 9:16 size within nine tenths of the usable area. For 1920 x 1080 the height
// allows 1080 * 9 / 10 / 16 = 60 units and the width 192, so 60 wins and the window is 540 x 960.
// The fallback is returned when the display's size is unknown (zero or negative).
Vector2Int Renderer::FitPortraitWindow(int usableWidth, int usableHeight, Vector2Int fallback) {
    if (usableWidth <= 0 || usableHeight <= 0) return fallback;
    // Whole multiples of 9 x 16 keep the aspect exact.
    int unit = std::min(usableHeight * 9 / 10 / 16, usableWidth * 9 / 10 / 9);
    // Never below 90 x 160, even if the display is too small to hold that.
    unit = std::max(unit, 10);
    return {unit * 9, unit * 16};
}

// Needs the video subsystem open. Asks for the display the window is on, or the first one before
// there is a window. When it returns false before the bounds were read, width and height are left
// as the caller set them.
bool Renderer::UsableDisplaySize(int& width, int& height) const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    int display = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
    if (display < 0) display = 0;
    SDL_Rect r{};
    // The usable bounds leave out taskbars and docks; the full bounds are the second choice when
    // the system does not report them.
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return false;
    width = r.w;
    height = r.h;
    return r.w > 0 && r.h > 0;
}

void Renderer::ToggleFullscreen() {
    if (!_window) return;
    // Desktop fullscreen keeps the display's own mode and stretches the window over it. The pixel
    // size changes with it, which SyncWindowSize picks up.
    SDL_SetWindowFullscreen(_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Renderer::IsFullscreen() const {
    // The desktop variant contains the SDL_WINDOW_FULLSCREEN bit, so this one test covers both
    // kinds.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Gives an offscreen software renderer a window, keeping its surface and what is drawn in it.
// Refuses when there is a window already or no surface. The window stays hidden until Show(), and
// if its size differs from the surface's, the surface is replaced only at the next SyncWindowSize.
bool Renderer::AttachWindow(const std::string& title, bool fitToDisplay) {
    if (_window || !_surface) return false;
    if (!FinishVideoInit()) return false;
    int w = _width, h = _height;
    if (int uw = 0, uh = 0; fitToDisplay && UsableDisplaySize(uw, uh)) {
        const Vector2Int fit = FitPortraitWindow(uw, uh, {_width, _height});
        w = fit.x;
        h = fit.y;
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Log::Error(std::string("Renderer: cannot open a window: ") + SDL_GetError());
        return false;
    }
    _presented = true;  // what was drawn so far is the window's first picture
    return true;
}

// Resizes an offscreen surface to what a fitted window would have, before any window exists. True
// means a new surface was made and the old picture is gone, so the caller must draw again; false
// covers both no change and failure. A bound target rules it out, because its texture belongs to
// the renderer that would be destroyed.
bool Renderer::FitToDisplay() {
    if (_window || !_surface || _targetHandle) return false;
    if (!FinishVideoInit()) return false;
    int uw = 0, uh = 0;
    if (!UsableDisplaySize(uw, uh)) return false;
    const Vector2Int fit = FitPortraitWindow(uw, uh, {_width, _height});
    if (fit.x == _width && fit.y == _height) return false;
    return MakeSoftwareTarget(fit.x, fit.y);
}

// A plain pointer, null until SetMain. The destructor clears it when that renderer goes, so it
// does not dangle.
Renderer* Renderer::Main() { return S().Main; }
void Renderer::SetMain(Renderer* renderer) { S().Main = renderer; }

RenderBackend Renderer::ChooseBackend() {
    // The explicit setting wins over everything below. Values other than the two exact words are
    // ignored and the choice goes on as if it were unset.
    if (const char* v = std::getenv("ZEL_RENDERER")) {
        if (std::strcmp(v, "software") == 0) return RenderBackend::Software;
        if (std::strcmp(v, "accelerated") == 0) return RenderBackend::Accelerated;
    }
    // Set to anything but empty or 0, this makes OpenGL draw on the CPU, where drawing in our own
    // surface is the better choice even if a GPU is there.
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::strcmp(v, "0") != 0)
        return RenderBackend::Software;
    return HasGpu() ? RenderBackend::Accelerated : RenderBackend::Software;
}

Renderer::~Renderer() {
    // FindCurrent rather than S(), because the renderer may be destroyed when its runtime no
    // longer has this state.
    if (RendererState* s = Runtime::FindCurrent<RendererState>()) {
        std::erase(s->Live, this);
        if (s->Main == this) s->Main = nullptr;
    }
    // From here on the order follows who depends on whom: textures belong to the renderer, and the
    // renderer draws into the surface or the window.
    DropUploads();
    if (_targetHandle) SDL_DestroyTexture(_targetHandle);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
}

void Renderer::DropUploads() {
    for (auto& [id, t] : _textures) SDL_DestroyTexture(t.Handle);
    _textures.clear();
    // The shortcut to the last entry points into the map just emptied, so it has to be dropped
    // with it.
    _lastId = 0;
    _lastEntry = nullptr;
}

bool Renderer::Init() {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // MakeSoftwareTarget calls this again for each new surface, so the renderer may be listed
    // already; a second entry would outlive nothing but cost a second visit.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
    return true;
}

// Replaces surface and SDL renderer, at first creation and at each change of size. The picture,
// the uploads and the blitter's target all go with the old surface; only the clip is carried over.
// Sizes below 1 become 1.
bool Renderer::MakeSoftwareTarget(int width, int height) {
    // Copies the blitter still holds aim at the surface that is freed below.
    FinishPending();
    DropUploads();  // they belong to the renderer that goes
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_surface) SDL_FreeSurface(_surface);
    _width = std::max(1, width);
    _height = std::max(1, height);
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!_surface) {
        Log::Error(std::string("Renderer: cannot make the drawing surface: ") + SDL_GetError());
        return false;
    }
    SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);  // copied to the window as it is
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Log::Error(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
        return false;
    }
    // The blitter writes through the raw pixel pointer, so it must be told of every new surface.
    _blitter.SetTarget({_surface->pixels, _width, _height, _surface->pitch});
    // The new surface has no picture yet, so Repaint shows nothing until the next Present.
    _presented = false;
    // A fresh SDL renderer starts without a clip; the one the caller set still stands.
    SetClip(_clip);
    return Init();
}

// Needs neither a display nor a window, as all drawing stays in the memory surface. AttachWindow
// can add a window later.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->MakeSoftwareTarget(width, height)) return nullptr;
    return r;
}

// Tries the GPU first when asked for and falls back to software at two points: when an OpenGL
// window cannot be made, and when the window opens but no accelerated renderer does. Null is
// returned only if video, the window or the software surface fails.
std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height,
                                                   RenderBackend backend) {
    if (backend == RenderBackend::Auto) backend = ChooseBackend();
    // Without a GPU the window's pixels are ours: SDL must not back them with a renderer
    // of its own.
    if (backend == RenderBackend::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!FinishVideoInit()) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    // No size given: fit to the display. If its size cannot be read, uw and uh stay 0 and
    // FitPortraitWindow returns its default fallback.
    if (width <= 0 || height <= 0) {
        int uw = 0, uh = 0;
        r->UsableDisplaySize(uw, uh);
        const Vector2Int fit = FitPortraitWindow(uw, uh);
        width = fit.x;
        height = fit.y;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The flags the renderer needs, so SDL does not re-create the window for it.
    if (backend == RenderBackend::Accelerated) flags |= SDL_WINDOW_OPENGL;
    r->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!r->_window && backend == RenderBackend::Accelerated) {
        backend = RenderBackend::Software;
        r->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      flags & ~SDL_WINDOW_OPENGL);
    }
    if (!r->_window) {
        Log::Error(std::string("Renderer: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (backend == RenderBackend::Accelerated) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Some drivers refuse vsync, so a second try goes without it. The flag is then read back
        // from the renderer rather than assumed.
        if (!r->_renderer) r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_ACCELERATED);
        if (r->_renderer) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r->_renderer, &info);
            r->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            // On high-density displays the output has more pixels than the window's size says, so
            // drawing uses the renderer's own numbers.
            SDL_GetRendererOutputSize(r->_renderer, &r->_width, &r->_height);
            r->Init();
            return r;
        }
        Log::Warning(std::string("Renderer: no GPU renderer (") + SDL_GetError() + "); drawing in software");
    }
    int pw = width, ph = height;
    // The surface must match the window in pixels, not in window units, or Repaint could not copy
    // it one to one.
    SDL_GetWindowSizeInPixels(r->_window, &pw, &ph);
    if (!r->MakeSoftwareTarget(pw, ph)) return nullptr;
    return r;
}

void Renderer::Show() {
    if (!_window) return;
    SDL_ShowWindow(_window);
    // A software window needs its picture copied in once visible. On the GPU path there is no
    // surface and Repaint returns without doing anything.
    Repaint();
}

// True means the size changed and the frame should be drawn again: the software path has just
// replaced its surface with an empty one, the GPU path only takes over the new numbers.
bool Renderer::SyncWindowSize() {
    if (!_window) return false;
    int w = 0, h = 0;
    if (_surface) {
        SDL_GetWindowSizeInPixels(_window, &w, &h);
        if (w == _width && h == _height) return false;
        MakeSoftwareTarget(w, h);
        return true;
    }
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (w == _width && h == _height) return false;
    _width = w;
    _height = h;
    return true;
}

// Copies the last presented picture to the window without drawing it again. False when there is no
// window, no surface or nothing presented yet, which is also the answer on the GPU path.
bool Renderer::Repaint() {
    if (!_window || !_surface || !_presented) return false;
    // Asked for on each call, since SDL discards the window's surface when the window is resized.
    SDL_Surface* screen = SDL_GetWindowSurface(_window);
    if (!screen) return false;
    const Uint32 f = screen->format->format;
    // The loop below indexes both surfaces with one width and height and touches the pixels
    // directly, so it needs equal sizes and a surface that takes no locking.
    if ((f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) && screen->w == _width && screen->h == _height &&
        !SDL_MUSTLOCK(screen)) {
        // The usual X11 visual: the same pixels with red and blue swapped, done here rather
        // than by SDL's general converter (a few times faster).
        for (int y = 0; y < _height; ++y) {
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch);
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < _width; ++x) {
                const Uint32 p = src[x];
                // Alpha and green stay in place while the lowest and third bytes trade: 0xFF112233
                // (blue 11, green 22, red 33) becomes 0xFF332211.
                dst[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
    } else {
        // Handles other pixel formats, and a window whose size the surface has not followed yet;
        // the copy is not scaled.
        SDL_BlitSurface(_surface, nullptr, screen, nullptr);
    }
    SDL_UpdateWindowSurface(_window);
    return true;
}

void Renderer::ForgetTexture(std::uint64_t instanceId) {
    for (Renderer* r : LiveIfAny()) {
        // The blitter keeps its own record by instance id, so it is told even when SDL holds no
        // upload of this texture.
        r->_blitter.Forget(instanceId);
        auto it = r->_textures.find(instanceId);
        if (it == r->_textures.end()) continue;
        SDL_DestroyTexture(it->second.Handle);
        r->_textures.erase(it);
        // Without this the next UploadEntry for the same id would take the shortcut to an erased
        // entry.
        if (r->_lastId == instanceId) {
            r->_lastId = 0;
            r->_lastEntry = nullptr;
        }
    }
}

// Returns the texture's SDL copy with size, pixels and filter up to date, making it when needed.
// Null for an empty texture or when SDL cannot make one; callers then draw nothing.
Renderer::Uploaded* Renderer::UploadEntry(const Texture& texture) {
    if (texture.width() == 0 || texture.height() == 0) return nullptr;
    // Runs of draws from one texture, such as an atlas, skip the map lookup.
    Uploaded* e = texture.InstanceId() == _lastId ? _lastEntry : nullptr;
    if (!e) {
        e = &_textures[texture.InstanceId()];
        _lastId = texture.InstanceId();
        _lastEntry = e;
    }
    // An SDL texture cannot change size, so a resized one is thrown away and made anew below.
    if (e->Handle && (e->Width != texture.width() || e->Height != texture.height())) {
        SDL_DestroyTexture(e->Handle);
        e->Handle = nullptr;
    }
    if (!e->Handle) {
        e->Handle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                      texture.height());
        if (!e->Handle) {
            Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
            // Takes out the entry that has no handle, so the map holds only textures that can be
            // destroyed, and the shortcut that points at it goes too.
            _textures.erase(texture.InstanceId());
            _lastId = 0;
            _lastEntry = nullptr;
            return nullptr;
        }
        SDL_SetTextureBlendMode(e->Handle, SDL_BLENDMODE_BLEND);
        e->Width = texture.width();
        e->Height = texture.height();
        e->Version = 0;
        e->Mod = Color32(255, 255, 255, 255);
        // Recorded as the opposite on purpose: the comparison below then differs and sets the
        // scale mode once on the new handle. A Point texture is noted as Bilinear and so gets
        // nearest.
        e->Filter = texture.filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;
    }
    if (e->Version != texture.Version()) UploadPixels(texture, *e);
    if (e->Filter != texture.filterMode) {
        SDL_SetTextureScaleMode(e->Handle, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                    : SDL_ScaleModeLinear);
        e->Filter = texture.filterMode;
    }
    return e;
}

void Renderer::UploadPixels(const Texture& texture, Uploaded& e) {
    // Only the part changed since the last upload (glyph atlases grow a glyph at a time).
    RectInt r = texture.ChangedSince(e.Version).value_or(RectInt{0, 0, texture.width(), texture.height()});
    // Noted before the early return, so an empty change is not looked up again on the next draw.
    e.Version = texture.Version();
    if (r.width <= 0 || r.height <= 0) return;
    SDL_Rect rect{r.x, r.y, r.width, r.height};
    if (texture.format() == TextureFormat::Alpha8) {
        // SDL has no coverage-only format: white pixels of that alpha.
        _uploadScratch.resize(static_cast<size_t>(r.width) * r.height * 4);
        auto* out = reinterpret_cast<Color32*>(_uploadScratch.data());
        const std::uint8_t* a = texture.AlphaPixels().data();
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                out[static_cast<size_t>(y) * r.width + x] =
                    Color32(255, 255, 255, a[static_cast<size_t>(r.y + y) * texture.width() + r.x + x]);
        // The scratch rows are packed, so the pitch is the changed part's width. The other branch
        // reads in place and steps by the full texture width.
        SDL_UpdateTexture(e.Handle, &rect, out, r.width * 4);
    } else {
        // Start of the changed part within the whole image: at x 10, y 2 in a texture 256 wide
        // this is pixel 2 * 256 + 10 = 522.
        const Color32* p = texture.Pixels().data() + static_cast<size_t>(r.y) * texture.width() + r.x;
        SDL_UpdateTexture(e.Handle, &rect, p, texture.width() * 4);
    }
    ++_stats.Uploads;
    _stats.UploadedBytes += static_cast<size_t>(r.width) * r.height * 4;
}

// For geometry, where the tint DrawQuad may have left on the shared SDL texture would multiply
// into the vertex colours. Mod remembers what SDL was last told, so the reset is made only when
// needed.
SDL_Texture* Renderer::Upload(const Texture& texture) {
    Uploaded* e = UploadEntry(texture);
    if (!e) return nullptr;
    // Geometry takes its colours from the vertices.
    if (e->Mod != Color32(255, 255, 255, 255)) {
        SDL_SetTextureColorMod(e->Handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(e->Handle, 255);
        e->Mod = Color32(255, 255, 255, 255);
    }
    return e->Handle;
}

void Renderer::Clear(Color color) {
    Color32 c = Color32::FromColor(color);
    if (Blits()) {
        // Covers everything drawn so far; the surface is filled band by band with the copies
        // that follow.
        if (_sdlQueued) {
            // SDL commands still waiting would otherwise run later and draw over the cleared
            // surface.
            SDL_RenderFlush(_renderer);
            _sdlQueued = false;
        }
        _blitter.Clear(c);
        return;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    Queued();
    // The clip was lifted so that the clear reaches the whole target; the caller's clip goes back
    // on.
    SetClip(_clip);
}

void Renderer::SetClip(std::optional<RectInt> clip) {
    // Stored before the renderer check: the blitter gets _clip passed with each copy, and
    // MakeSoftwareTarget applies it to the next SDL renderer.
    _clip = clip;
    if (!_renderer) return;
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as none; clip to one pixel outside the target instead.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(_renderer, &r);
}

// Draws triangles from indices, or takes the vertices in threes when there are none. A rectangle
// with a vertical gradient goes to the blitter on the software path; everything else is drawn by
// SDL.
void Renderer::DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                            std::span<const int> indices) {
    if (vertices.empty()) return;
    {
        // Nothing to draw when every vertex lies beyond one edge of the target or the clip.
        float x0 = 0, y0 = 0;
        // A bound target has its own size, which may differ from the screen's.
        float x1 = static_cast<float>(_targetHandle && _target ? _target->width() : _width);
        float y1 = static_cast<float>(_targetHandle && _target ? _target->height() : _height);
        if (_clip) {
            x0 = std::max(x0, static_cast<float>(_clip->x));
            y0 = std::max(y0, static_cast<float>(_clip->y));
            x1 = std::min(x1, static_cast<float>(_clip->x + _clip->width));
            y1 = std::min(y1, static_cast<float>(_clip->y + _clip->height));
        }
        bool left = true, right = true, above = true, below = true;
        // All vertices must lie beyond the same edge. A large triangle with corners past different
        // edges can still cross the middle, so it is drawn.
        for (const RenderVertex& v : vertices) {
            left = left && v.position.x <= x0;
            right = right && v.position.x >= x1;
            above = above && v.position.y <= y0;
            below = below && v.position.y >= y1;
        }
        if (left || right || above || below) return;
    }
    const bool multiply = _blend == BlendMode::Multiply;
    if (!texture && Blits() && FillVerticalGradient(vertices, indices)) return;
    SDL_Texture* t = texture ? Upload(*texture) : nullptr;
    if (texture && !t) return;
    // The blitter's waiting copies come before this shape and must be in the surface when SDL
    // draws over them.
    FinishPending();
    if (multiply) SetSdlBlend(t, true);
    SDL_RenderGeometry(_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    // Multiply is switched on for one draw and off again, so the other draw methods can count on
    // normal blending being set.
    if (multiply) SetSdlBlend(t, false);
    Queued();
    ++_stats.DrawCalls;
    _stats.Triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

// Draws only a plain axis-aligned rectangle of four vertices and two triangles whose top and
// bottom edges each have one colour. Returns false before anything is drawn or flushed if a check
// fails, and DrawGeometry then goes on with SDL.
bool Renderer::FillVerticalGradient(std::span<const RenderVertex> vertices, std::span<const int> indices) {
    // SDL's software triangles interpolate every pixel's colour (a screen-sized sky costs
    // ~20 ms); a gradient that changes only down the rectangle is a fill per run of rows.
    if (vertices.size() != 4 || indices.size() != 6) return false;
    const float left = std::min({vertices[0].position.x, vertices[1].position.x, vertices[2].position.x, vertices[3].position.x});
    const float right = std::max({vertices[0].position.x, vertices[1].position.x, vertices[2].position.x, vertices[3].position.x});
    const float top = std::min({vertices[0].position.y, vertices[1].position.y, vertices[2].position.y, vertices[3].position.y});
    const float bottom = std::max({vertices[0].position.y, vertices[1].position.y, vertices[2].position.y, vertices[3].position.y});
    // Written as negated comparisons so that a NaN edge is turned away along with an empty
    // rectangle.
    if (!(right > left) || !(bottom > top)) return false;
    // Each corner once, and rows of one colour: the top pair alike, the bottom pair alike.
    int corners = 0;
    const RenderVertex* topV = nullptr;
    const RenderVertex* bottomV = nullptr;
    auto same = [](Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (const RenderVertex& v : vertices) {
        const bool l = v.position.x == left, r = v.position.x == right, t = v.position.y == top, b = v.position.y == bottom;
        if (!(l || r) || !(t || b)) return false;
        // One bit per corner: top left 1, top right 2, bottom left 4, bottom right 8. Only 15
        // means all four are present, so two vertices on one corner fail the test below.
        corners |= 1 << ((r ? 1 : 0) + (b ? 2 : 0));
        // A reference to the row's pointer: the first vertex of a row sets it, the second is
        // compared with it.
        const RenderVertex*& row = t ? topV : bottomV;
        if (row && !same(row->color, v.color)) return false;
        row = &v;
    }
    if (corners != 0xF || !topV || !bottomV) return false;
    // Two triangles of three different corners that share a diagonal cover the rectangle once.
    for (int i : indices)
        if (i < 0 || i > 3) return false;
    auto distinct = [&](int o) { return indices[o] != indices[o + 1] && indices[o + 1] != indices[o + 2] && indices[o] != indices[o + 2]; };
    if (!distinct(0) || !distinct(3)) return false;
    int shared = 0, missingA = 0, missingB = 0;
    for (int c = 0; c < 4; ++c) {
        const bool a = indices[0] == c || indices[1] == c || indices[2] == c;
        const bool b = indices[3] == c || indices[4] == c || indices[5] == c;
        if (a && b) shared |= 1 << c;
        if (!a) missingA = c;
        if (!b) missingB = c;
    }
    // For indices 0 1 2, 0 2 3 the triangles share corners 0 and 2 (bits 1 and 4, two set) and
    // leave out 3 and 1. Two shared corners and different missing ones mean the triangles are not
    // the same one twice.
    if (std::popcount(static_cast<unsigned>(shared)) != 2 || missingA == missingB) return false;
    const Vector2 pa = vertices[static_cast<size_t>(missingA)].position, pb = vertices[static_cast<size_t>(missingB)].position;
    if (pa.x == pb.x || pa.y == pb.y) return false;  // the corners left out are opposite ones

    // What SDL drew earlier lies beneath this gradient and has to reach the surface first.
    if (_sdlQueued) {
        SDL_RenderFlush(_renderer);
        _sdlQueued = false;
    }
    const int x0 = PixelEdge(left), x1 = PixelEdge(right);
    // Rows outside the surface are cut off here, which saves working out their colours.
    const int y0 = std::max(PixelEdge(top), 0), y1 = std::min(PixelEdge(bottom), _height);
    const Color32 c0 = topV->color, c1 = bottomV->color;
    // Going from 0 to 200 over four rows, row 0 has its centre at 0.5 / 4 = 0.125 and gets 25, row
    // 1 gets 75.
    auto at = [&](int y) {
        // The colour at the row's centre, as the triangles would give it there.
        const float t = std::clamp((static_cast<float>(y) + 0.5f - top) / (bottom - top), 0.0f, 1.0f);
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
        };
        return Color32(mix(c0.r, c1.r), mix(c0.g, c1.g), mix(c0.b, c1.b), mix(c0.a, c1.a));
    };
    // Neighbouring rows that round to the same colour become one fill: a channel going from 0 to
    // 10 over 800 rows takes 11 fills instead of 800.
    for (int y = y0; y < y1;) {
        const Color32 c = at(y);
        int end = y + 1;
        while (end < y1 && same(at(end), c)) ++end;
        if (c.a != 0) _blitter.Fill(RectInt{x0, y, x1 - x0, end - y}, c, _clip, _blend);
        y = end;
    }
    ++_stats.DrawCalls;
    _stats.Triangles += 2;
    return true;
}

// Draws part of a texture, given by uv in 0 to 1, into dst with a tint. Without a texture it is a
// plain fill. The software path tries the blitter first, then MultiplyQuad for multiplied quads or
// SDL for the rest.
void Renderer::DrawQuad(const Texture* texture, Rect dst, Rect uv, Color32 color) {
    if (dst.width <= 0 || dst.height <= 0 || color.a == 0) return;
    if (!texture) {
        FillRect(dst, color);
        return;
    }
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Rounded to whole texels, since uv is usually a pixel position divided by the texture's size
    // and comes back slightly off.
    RectInt src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
    const bool multiply = _blend == BlendMode::Multiply;
    if (Blits()) {
        // Multiplied copies wait in the blitter's bands like the others, so unchanged bands
        // of a frame are still left as they were.
        const int x0 = PixelEdge(dst.x), y0 = PixelEdge(dst.y);
        // False when the blitter does not take the copy. Nothing has been counted or flushed by
        // then, so the paths below start afresh.
        bool kept;
        // Equal sizes are copied texel for pixel. The size is compared by WholeSize, not by the
        // two edges, so a sprite at a fractional position is not stretched by a pixel.
        if (WholeSize(dst.width) == src.width && WholeSize(dst.height) == src.height) {
            kept = _blitter.Copy(*texture, src, x0, y0, color, _clip, _blend);
        } else {
            const int x1 = PixelEdge(dst.x + dst.width), y1 = PixelEdge(dst.y + dst.height);
            kept = _blitter.CopyScaled(*texture, src, RectInt{x0, y0, x1 - x0, y1 - y0}, color, _clip, _blend);
        }
        if (kept) {
            if (_sdlQueued) {
                // What SDL drew so far goes into the surface before the blitter's copies.
                SDL_RenderFlush(_renderer);
                _sdlQueued = false;
            }
            ++_stats.DrawCalls;
            _stats.Triangles += 2;
            return;
        }
        if (multiply) {
            // A source rectangle outside the texture (uv beyond its edges): sampled clamped.
            MultiplyQuad(texture, dst, uv, color);
            return;
        }
    }
    Uploaded* e = UploadEntry(*texture);
    if (!e) return;
    SDL_Texture* t = e->Handle;
    // The tint stays on the SDL texture between draws, so only the parts that differ from the last
    // one are sent.
    if (e->Mod != color) {
        if (e->Mod.r != color.r || e->Mod.g != color.g || e->Mod.b != color.b)
            SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        if (e->Mod.a != color.a) SDL_SetTextureAlphaMod(t, color.a);
        e->Mod = color;
    }
    SDL_Rect s{src.x, src.y, src.width, src.height};
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    FinishPending();
    if (multiply) SetSdlBlend(t, true);
    SDL_RenderCopyF(_renderer, t, &s, &d);
    if (multiply) SetSdlBlend(t, false);
    Queued();
    ++_stats.DrawCalls;
    _stats.Triangles += 2;
}

void Renderer::FillRect(Rect dst, Color32 color) {
    if (dst.width <= 0 || dst.height <= 0 || color.a == 0) return;
    const bool multiply = _blend == BlendMode::Multiply;
    if (Blits()) {
        if (_sdlQueued) {
            SDL_RenderFlush(_renderer);
            _sdlQueued = false;
        }
        // Both edges are snapped and the width is their difference. A rectangle from 10.4 to 15.7
        // covers pixels 10 to 14, and a neighbour that begins at 15.7 starts at 15, so there is
        // neither a gap nor an overlap.
        const int x0 = PixelEdge(dst.x), y0 = PixelEdge(dst.y);
        _blitter.Fill(RectInt{x0, y0, PixelEdge(dst.x + dst.width) - x0, PixelEdge(dst.y + dst.height) - y0}, color, _clip,
                      _blend);
        ++_stats.DrawCalls;
        _stats.Triangles += 2;
        return;
    }
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    FinishPending();
    if (multiply) SetSdlBlend(nullptr, true);
    SDL_RenderFillRectF(_renderer, &d);
    if (multiply) SetSdlBlend(nullptr, false);
    Queued();
    ++_stats.DrawCalls;
    _stats.Triangles += 2;
}

// Without a texture it changes the renderer's draw mode, which fills and untextured geometry use;
// a textured draw takes the mode of its texture.
void Renderer::SetSdlBlend(SDL_Texture* texture, bool multiply) {
    const SDL_BlendMode mode = multiply ? SDL_BLENDMODE_MUL : SDL_BLENDMODE_BLEND;
    if (texture) SDL_SetTextureBlendMode(texture, mode);
    else SDL_SetRenderDrawBlendMode(_renderer, mode);
}

// Multiplies the quad straight into the surface's pixels, so it works only on the software path.
// Texels are picked by nearest centre and clamped at the texture's edge. A null texture counts as
// white, leaving only the tint.
void Renderer::MultiplyQuad(const Texture* texture, Rect dst, Rect uv, Color32 color) {
    // Everything drawn before lies beneath: the blitter's waiting copies and SDL's queue
    // go into the surface first; afterwards the blitter cannot tell what the surface holds.
    FinishPending();
    if (_sdlQueued) {
        SDL_RenderFlush(_renderer);
        _sdlQueued = false;
    }
    _blitter.Invalidate();
    int x0 = PixelEdge(dst.x), y0 = PixelEdge(dst.y);
    int x1 = PixelEdge(dst.x + dst.width), y1 = PixelEdge(dst.y + dst.height);
    // The corner and size before clipping are kept for sampling; measuring from the clipped edge
    // would shift the image as the clip moves.
    const int left = x0, top = y0, w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    if (_clip) {
        x0 = std::max(x0, _clip->x);
        y0 = std::max(y0, _clip->y);
        x1 = std::min(x1, _clip->x + _clip->width);
        y1 = std::min(y1, _clip->y + _clip->height);
    }
    if (x0 >= x1 || y0 >= y1) return;
    const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    if (texture && (tw == 0 || th == 0)) return;
    const bool alphaOnly = texture && texture->format() == TextureFormat::Alpha8;
    auto* base = static_cast<std::uint8_t*>(_surface->pixels);
    // The source column at each target column's centre, found once for every row.
    std::vector<int> columns;
    if (texture) {
        columns.resize(static_cast<std::size_t>(x1 - x0));
        for (int x = x0; x < x1; ++x) {
            // Four target columns over an eight-texel row with uv 0 to 1: column 0 has its centre
            // at 0.5 / 4 = 0.125 and reads texel 1.
            const float u = uv.x + uv.width * ((static_cast<float>(x - left) + 0.5f) / static_cast<float>(w));
            columns[static_cast<std::size_t>(x - x0)] = std::clamp(static_cast<int>(u * static_cast<float>(tw)), 0, tw - 1);
        }
    }
    // Each channel's factor (1 - a + a x src) in 65536ths, found again only when the
    // texel changes (stretched panels repeat one texel over long runs).
    Color32 last(0, 0, 0, 0);
    bool haveLast = false;
    std::uint32_t fr = 65536, fg = 65536, fb = 65536;
    bool clear = true;
    auto factors = [&](Color32 s) {
        // Texture and tint alpha combined. At 0 the factors change nothing, and clear lets the
        // loop skip the pixel.
        const int a = s.a * color.a / 255;
        clear = a == 0;
        // With a 128 and a source channel of 0 the factor is 32639, just under half, and a target
        // value of 200 becomes 100. With a 0 or a source channel of 255 it is exactly 65536, which
        // leaves the target as it was.
        auto f = [a](int sc) {
            // dst x (1 - a + a x src), out of 255 x 255, as 65536ths.
            return static_cast<std::uint32_t>((static_cast<std::uint64_t>(255 * 255 - a * (255 - sc)) * 65536 + 65025 / 2) / 65025);
        };
        fr = f(s.r * color.r / 255);
        fg = f(s.g * color.g / 255);
        fb = f(s.b * color.b / 255);
    };
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Color32*>(base + static_cast<std::size_t>(y) * _surface->pitch);
        // The source texel at each target pixel's centre.
        const float v = uv.y + uv.height * ((static_cast<float>(y - top) + 0.5f) / static_cast<float>(h));
        // The inner max matters without a texture: th is 0 then, and std::clamp needs an upper
        // bound that is not below the lower one.
        const int sy = std::clamp(static_cast<int>(v * static_cast<float>(th)), 0, std::max(th - 1, 0));
        const std::size_t rowStart = static_cast<std::size_t>(sy) * static_cast<std::size_t>(tw);
        for (int x = x0; x < x1; ++x) {
            Color32 s(255, 255, 255, 255);
            if (texture) {
                const std::size_t i = rowStart + static_cast<std::size_t>(columns[static_cast<std::size_t>(x - x0)]);
                // Coverage-only textures keep s white, so their shape comes from the alpha and
                // their colour from the tint.
                if (alphaOnly) s.a = texture->AlphaPixels()[i];
                else s = texture->Pixels()[i];
            }
            if (!haveLast || s.r != last.r || s.g != last.g || s.b != last.b || s.a != last.a) {
                factors(s);
                last = s;
                haveLast = true;
            }
            if (clear) continue;
            Color32& d = row[x];
            // Adding half of 65536 before the shift rounds to nearest. The surface's alpha is left
            // alone.
            d.r = static_cast<std::uint8_t>((d.r * fr + 32768) >> 16);
            d.g = static_cast<std::uint8_t>((d.g * fg + 32768) >> 16);
            d.b = static_cast<std::uint8_t>((d.b * fb + 32768) >> 16);
        }
    }
    ++_stats.DrawCalls;
    _stats.Triangles += 2;
}

// Sets a blend mode for as long as the scope lives and puts back the one found, so scopes can be
// nested. A null renderer is allowed and makes it do nothing.
BlendScope::BlendScope(Renderer* renderer, BlendMode mode)
    : _renderer(renderer), _previous(renderer ? renderer->blendMode() : BlendMode::Alpha) {
    if (_renderer) _renderer->SetBlendMode(mode);
}

BlendScope::~BlendScope() {
    if (_renderer) _renderer->SetBlendMode(_previous);
}

void Renderer::Flush() {
    FinishPending();
    if (_sdlQueued) {
        SDL_RenderFlush(_renderer);
        _sdlQueued = false;
    }
}

// Ends the frame. A software window gets the surface copied in, a GPU window swaps its buffers,
// and an offscreen renderer only has its waiting draws carried out.
void Renderer::Present() {
    Flush();
    if (!_window) return;
    if (_surface) {
        // Lets Repaint show this picture again later, for instance when the window is uncovered.
        _presented = true;
        Repaint();
        return;
    }
    SDL_RenderPresent(_renderer);
}

// Reads the bound target if there is one, else the whole screen, into a new texture. Only the
// blitter needs finishing first, as SDL carries out its own queue before reading.
std::shared_ptr<Texture> Renderer::ReadPixels() const {
    int w = _width, h = _height;
    if (_targetHandle && _target) {
        w = _target->width();
        h = _target->height();
    }
    auto tex = std::make_shared<Texture>(w, h);
    FinishPending();
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, tex->MutablePixels().data(), w * 4);
    tex->Apply();
    return tex;
}

bool Renderer::SavePng(const std::string& path) const { return ReadPixels()->SavePng(path); }

// Sends drawing into a texture until EndTarget. An empty target is ignored and drawing goes on
// where it was. Targets do not nest: a second call ends the first, and EndTarget goes back to the
// screen.
void Renderer::BeginTarget(const std::shared_ptr<Texture>& target) {
    if (!target || target->width() == 0 || target->height() == 0) return;
    if (_targetHandle) EndTarget();
    // Copies still waiting were meant for the screen's surface, so they are placed before SDL's
    // target changes.
    FinishPending();
    _targetHandle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, target->width(),
                                      target->height());
    // _target is not set on this path, so drawing stays on the screen and a later EndTarget
    // returns at once.
    if (!_targetHandle) {
        Log::Error(std::string("Renderer: cannot make a render target: ") + SDL_GetError());
        return;
    }
    // Shares ownership, so the texture is still there when EndTarget writes the pixels into it.
    _target = target;
    SDL_SetRenderTarget(_renderer, _targetHandle);
}

void Renderer::EndTarget() {
    if (!_targetHandle) return;
    // The picture exists only in the SDL texture until now, so it is read back while that is still
    // bound, before the switch and the destroy below.
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, _target->MutablePixels().data(),
                         _target->width() * 4);
    _target->Apply();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_DestroyTexture(_targetHandle);
    _targetHandle = nullptr;
    _target.reset();
    // The clip may have been changed while the target was bound, so the current one is set again
    // for the screen.
    SetClip(_clip);
}

}  // namespace Engine
