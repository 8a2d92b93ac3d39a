#include "engine/Render/Renderer.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

// a * b / 255, rounded.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
// The same rounding on 16-bit lanes holding products.
// (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t.
inline __m128i Div255(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}
#endif

// Source-over blending of n pixels, the source first multiplied by mod when modulate:
// colour = src * a + dst * (1 - a); alpha = a + dst alpha * (1 - a).
#if defined(__SSE2__)
struct BlendConsts {
    __m128i zero = _mm_setzero_si128();
    __m128i k255 = _mm_set1_epi16(255);
    __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i modv;
    explicit BlendConsts(Color32 mod) : modv(_mm_set_epi16(mod.a, mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r)) {}
};

// Four pixels; dst is only read when some source pixel is neither clear nor (unmodulated) opaque.
inline void Blend4(Color32* d, const Color32* s, bool modulate, const BlendConsts& k) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i alpha = _mm_srli_epi32(src, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, k.zero)) == 0xFFFF) return;
    if (!modulate && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), src);
        return;
    }
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    if (!modulate && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(src, _mm_set1_epi32(static_cast<int>(0xFF000000u))),
                                                       _mm_set1_epi32(-1))) == 0xFFFF) {
        // White pixels (glyphs): src * a is a itself, so every channel is a + dst * (1 - a).
        __m128i a2 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        __m128i lo = _mm_unpacklo_epi32(a2, a2), hi = _mm_unpackhi_epi32(a2, a2);
        __m128i dlo = _mm_unpacklo_epi8(dst, k.zero), dhi = _mm_unpackhi_epi8(dst, k.zero);
        lo = _mm_add_epi16(lo, Div255(_mm_mullo_epi16(dlo, _mm_sub_epi16(k.k255, lo))));
        hi = _mm_add_epi16(hi, Div255(_mm_mullo_epi16(dhi, _mm_sub_epi16(k.k255, hi))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
        return;
    }
    __m128i out[2];
    for (int h = 0; h < 2; ++h) {
        __m128i s16 = h ? _mm_unpackhi_epi8(src, k.zero) : _mm_unpacklo_epi8(src, k.zero);
        __m128i d16 = h ? _mm_unpackhi_epi8(dst, k.zero) : _mm_unpacklo_epi8(dst, k.zero);
        if (modulate) s16 = Div255(_mm_mullo_epi16(s16, k.modv));
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i ia = _mm_sub_epi16(k.k255, a);
        __m128i da = Div255(_mm_mullo_epi16(d16, ia));
        __m128i rgb = _mm_add_epi16(Div255(_mm_mullo_epi16(s16, a)), da);
        out[h] = _mm_or_si128(_mm_andnot_si128(k.alphaLanes, rgb), _mm_and_si128(k.alphaLanes, _mm_add_epi16(a, da)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out[0], out[1]));
}
#endif

void BlendRow(Color32* d, const Color32* s, int n, bool modulate, Color32 mod) {
    int i = 0;
#if defined(__SSE2__)
    const BlendConsts k(mod);
    for (; i + 4 <= n; i += 4) Blend4(d + i, s + i, modulate, k);
#endif
    for (; i < n; ++i) {
        std::uint32_t r = s[i].r, g = s[i].g, b = s[i].b, a = s[i].a;
        if (modulate) {
            r = Mul255(r, mod.r);
            g = Mul255(g, mod.g);
            b = Mul255(b, mod.b);
            a = Mul255(a, mod.a);
        }
        if (a == 0) continue;
        Color32& o = d[i];
        if (a == 255) {
            o = Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255);
            continue;
        }
        std::uint32_t ia = 255 - a;
        o.r = static_cast<std::uint8_t>(Mul255(r, a) + Mul255(o.r, ia));
        o.g = static_cast<std::uint8_t>(Mul255(g, a) + Mul255(o.g, ia));
        o.b = static_cast<std::uint8_t>(Mul255(b, a) + Mul255(o.b, ia));
        o.a = static_cast<std::uint8_t>(a + Mul255(o.a, ia));
    }
}

// Opaque source pixels multiplied by mod, whose alpha is 255: the result is opaque, so
// nothing is read from the destination (the same values BlendRow gives them).
void ModulateRow(Color32* d, const Color32* s, int n, Color32 mod) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i modv = _mm_set_epi16(mod.a, mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r);
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), modv));
        __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), modv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = Color32(static_cast<std::uint8_t>(Mul255(s[i].r, mod.r)), static_cast<std::uint8_t>(Mul255(s[i].g, mod.g)),
                       static_cast<std::uint8_t>(Mul255(s[i].b, mod.b)), 255);
}

// Sizes within this of a whole number count as that number: transformed corners carry
// float rounding, and a 48-pixel quad must not turn into a 47-pixel stretch.
constexpr float kWholePixel = 1.0f / 256.0f;
int WholeSize(float v) {
    float r = std::round(v);
    return std::fabs(v - r) < kWholePixel ? static_cast<int>(r) : static_cast<int>(v);
}

// The renderers of one runtime and its main one. Textures may outlive the runtime (asset
// caches); they then have no renderer left to tell.
struct RendererState {
    static constexpr int RuntimeRank = 500;
    std::vector<Renderer*> Live;
    Renderer* Main = nullptr;
};
RendererState& S() { return Runtime::Current().Get<RendererState>(); }
std::vector<Renderer*>& Live() { return S().Live; }
std::vector<Renderer*> NoRenderers;
std::vector<Renderer*>& LiveIfAny() {
    RendererState* s = Runtime::FindCurrent<RendererState>();
    return s ? s->Live : NoRenderers;
}
}  // namespace

Renderer* Renderer::Main() { return S().Main; }
void Renderer::SetMain(Renderer* renderer) { S().Main = renderer; }

Renderer::~Renderer() {
    if (RendererState* s = Runtime::FindCurrent<RendererState>()) {
        std::erase(s->Live, this);
        if (s->Main == this) s->Main = nullptr;
    }
    for (auto& [id, t] : _textures) SDL_DestroyTexture(t.Handle);
    if (_targetHandle) SDL_DestroyTexture(_targetHandle);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
}

bool Renderer::Init() {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Live().push_back(this);
    return true;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->_width = std::max(1, width);
    r->_height = std::max(1, height);
    r->_surface = SDL_CreateRGBSurfaceWithFormat(0, r->_width, r->_height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!r->_surface) {
        Log::Error(std::string("Renderer: cannot make the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
    if (!r->_renderer) {
        Log::Error(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->Init();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Renderer: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN);
    if (!r->_window) {
        Log::Error(std::string("Renderer: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_ACCELERATED);
    if (!r->_renderer) r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->_renderer) {
        Log::Error(std::string("Renderer: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GetRendererOutputSize(r->_renderer, &r->_width, &r->_height);
    r->Init();
    return r;
}

void Renderer::ForgetTexture(std::uint64_t instanceId) {
    for (Renderer* r : LiveIfAny()) {
        auto it = r->_textures.find(instanceId);
        if (it == r->_textures.end()) continue;
        SDL_DestroyTexture(it->second.Handle);
        r->_textures.erase(it);
        if (r->_lastId == instanceId) {
            r->_lastId = 0;
            r->_lastEntry = nullptr;
        }
    }
    for (Renderer* r : LiveIfAny()) {
        // Copies still waiting may read the texture's pixels.
        for (const PendingCopy& c : r->_pending)
            if (c.Source->InstanceId() == instanceId) {
                r->DrawPending();
                break;
            }
        r->_runs.erase(instanceId);
        if (r->_lastRunsId == instanceId) {
            r->_lastRunsId = 0;
            r->_lastRuns = nullptr;
        }
    }
}

Renderer::Uploaded* Renderer::UploadEntry(const Texture& texture) {
    if (texture.width() == 0 || texture.height() == 0) return nullptr;
    Uploaded* e = texture.InstanceId() == _lastId ? _lastEntry : nullptr;
    if (!e) {
        e = &_textures[texture.InstanceId()];
        _lastId = texture.InstanceId();
        _lastEntry = e;
    }
    if (e->Handle && (e->Width != texture.width() || e->Height != texture.height())) {
        SDL_DestroyTexture(e->Handle);
        e->Handle = nullptr;
    }
    if (!e->Handle) {
        e->Handle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                      texture.height());
        if (!e->Handle) {
            Log::Error(std::string("Renderer: cannot make a texture: ") + SDL_GetError());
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
        e->Filter = texture.filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;
    }
    if (e->Version != texture.Version()) {
        SDL_UpdateTexture(e->Handle, nullptr, texture.Pixels().data(), texture.width() * 4);
        e->Version = texture.Version();
        ++_stats.Uploads;
    }
    if (e->Filter != texture.filterMode) {
        SDL_SetTextureScaleMode(e->Handle, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                    : SDL_ScaleModeLinear);
        e->Filter = texture.filterMode;
    }
    return e;
}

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
    if (_surface && !_targetHandle) {
        // Covers everything drawn so far; the surface is filled band by band with the copies
        // that follow.
        if (_sdlQueued) {
            SDL_RenderFlush(_renderer);
            _sdlQueued = false;
        }
        _pending.clear();
        _pendingClear = c;
        return;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    Queued();
    SetClip(_clip);
}

void Renderer::SetClip(std::optional<RectInt> clip) {
    _clip = clip;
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

void Renderer::DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                            std::span<const int> indices) {
    if (vertices.empty()) return;
    {
        // Nothing to draw when every vertex lies beyond one edge of the target or the clip.
        float x0 = 0, y0 = 0;
        float x1 = static_cast<float>(_targetHandle && _target ? _target->width() : _width);
        float y1 = static_cast<float>(_targetHandle && _target ? _target->height() : _height);
        if (_clip) {
            x0 = std::max(x0, static_cast<float>(_clip->x));
            y0 = std::max(y0, static_cast<float>(_clip->y));
            x1 = std::min(x1, static_cast<float>(_clip->x + _clip->width));
            y1 = std::min(y1, static_cast<float>(_clip->y + _clip->height));
        }
        bool left = true, right = true, above = true, below = true;
        for (const RenderVertex& v : vertices) {
            left = left && v.position.x <= x0;
            right = right && v.position.x >= x1;
            above = above && v.position.y <= y0;
            below = below && v.position.y >= y1;
        }
        if (left || right || above || below) return;
    }
    SDL_Texture* t = texture ? Upload(*texture) : nullptr;
    if (texture && !t) return;
    FinishPending();
    SDL_RenderGeometry(_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    Queued();
    ++_stats.DrawCalls;
    _stats.Triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

void Renderer::DrawQuad(const Texture* texture, Rect dst, Rect uv, Color32 color) {
    if (dst.width <= 0 || dst.height <= 0 || color.a == 0) return;
    if (!texture) {
        FillRect(dst, color);
        return;
    }
    {
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        int sx = static_cast<int>(std::lround(uv.x * tw)), sy = static_cast<int>(std::lround(uv.y * th));
        int sw = static_cast<int>(std::lround(uv.width * tw)), sh = static_cast<int>(std::lround(uv.height * th));
        // Same pixel placement as SDL's software renderer: positions truncate.
        int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
        if (WholeSize(dst.width) == sw && WholeSize(dst.height) == sh &&
            CopyDirect(*texture, sx, sy, sw, sh, dx, dy, color)) {
            ++_stats.DrawCalls;
            _stats.Triangles += 2;
            return;
        }
    }
    Uploaded* e = UploadEntry(*texture);
    if (!e) return;
    SDL_Texture* t = e->Handle;
    if (e->Mod != color) {
        if (e->Mod.r != color.r || e->Mod.g != color.g || e->Mod.b != color.b)
            SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        if (e->Mod.a != color.a) SDL_SetTextureAlphaMod(t, color.a);
        e->Mod = color;
    }
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    FinishPending();
    SDL_RenderCopyF(_renderer, t, &src, &d);
    Queued();
    ++_stats.DrawCalls;
    _stats.Triangles += 2;
}

bool Renderer::CopyDirect(const Texture& tex, int sx, int sy, int w, int h, int dx, int dy, Color32 mod) {
    if (!_surface || _targetHandle || w <= 0 || h <= 0) return false;
    if (sx < 0 || sy < 0 || sx + w > tex.width() || sy + h > tex.height()) return false;
    // Clip to the surface and the clip rectangle.
    int x0 = dx, y0 = dy, x1 = dx + w, y1 = dy + h;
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
    if (x0 >= x1 || y0 >= y1) return true;
    if (_sdlQueued) {
        SDL_RenderFlush(_renderer);
        _sdlQueued = false;
    }
    _pending.push_back({&tex, &RunsOf(tex), x0, y0, x1, y1, sx - dx, sy - dy, mod});
    return true;
}

void Renderer::DrawPending() const {
    constexpr int kBand = 64;  // rows: 64 x 1080 pixels fit a core's cache with the sources
    const int bands = (_height + kBand - 1) / kBand;
    _bandStart.assign(static_cast<size_t>(bands) + 1, 0);
    for (const PendingCopy& c : _pending)
        for (int b = c.Y0 / kBand; b <= (c.Y1 - 1) / kBand; ++b) ++_bandStart[static_cast<size_t>(b) + 1];
    for (int b = 0; b < bands; ++b) _bandStart[static_cast<size_t>(b) + 1] += _bandStart[static_cast<size_t>(b)];
    _bandItems.resize(_bandStart.back());
    _bandFill.assign(_bandStart.begin(), _bandStart.end() - 1);
    for (std::uint32_t i = 0; i < _pending.size(); ++i) {
        const PendingCopy& c = _pending[i];
        for (int b = c.Y0 / kBand; b <= (c.Y1 - 1) / kBand; ++b) _bandItems[_bandFill[static_cast<size_t>(b)]++] = i;
    }
    auto* base = static_cast<std::uint8_t*>(_surface->pixels);
    for (int b = 0; b < bands; ++b) {
        const int y0 = b * kBand, y1 = std::min(_height, y0 + kBand);
        if (_pendingClear) {
            std::uint32_t fill;
            std::memcpy(&fill, &*_pendingClear, sizeof fill);
            for (int y = y0; y < y1; ++y)
                std::fill_n(reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * _surface->pitch), _width, fill);
        }
        for (std::uint32_t k = _bandStart[static_cast<size_t>(b)]; k < _bandStart[static_cast<size_t>(b) + 1]; ++k) {
            const PendingCopy& c = _pending[_bandItems[k]];
            CopyRows(c, std::max(c.Y0, y0), std::min(c.Y1, y1));
        }
    }
    _pending.clear();
    _pendingClear.reset();
}

void Renderer::CopyRows(const PendingCopy& c, int y0, int y1) const {
    const Texture& tex = *c.Source;
    const Color32 mod = c.Mod;
    const bool modulate = mod != Color32(255, 255, 255, 255);
    AlphaRuns& runs = *c.Runs;
    const Color32* srcPixels = tex.Pixels().data();
    auto* base = static_cast<std::uint8_t*>(_surface->pixels);
    const int x0 = c.X0, x1 = c.X1;
    const int u0 = x0 + c.OffsetU, u1 = x1 + c.OffsetU;  // source columns drawn
    for (int y = y0; y < y1; ++y) {
        const int v = y + c.OffsetV;
        const Color32* srow = srcPixels + static_cast<size_t>(v) * tex.width();
        if (runs.RowVersion[v] != tex.Version()) {
            ScanRow(srow, tex.width(), runs.Rows[v]);
            runs.RowVersion[v] = tex.Version();
        }
        const std::vector<std::uint32_t>& row = runs.Rows[v];
        // Destination pixel of source column u: drow + (u - u0).
        auto* drow = reinterpret_cast<Color32*>(base + static_cast<size_t>(y) * _surface->pitch) + x0;
        if (row.empty()) {  // no long runs: blend it all
            BlendRow(drow, srow + u0, u1 - u0, modulate, mod);
            continue;
        }
        // The run holding u0.
        auto k = std::upper_bound(row.begin(), row.end(), static_cast<std::uint32_t>(u0),
                                  [](std::uint32_t x, std::uint32_t run) { return x < (run >> 2); });
        for (int u = u0; u < u1 && k != row.end(); ++k) {
            const int e = std::min(static_cast<int>(*k >> 2), u1);
            const int n = e - u;
            switch (*k & 3) {
            case 0:
                break;
            case 1:
                if (!modulate) std::memcpy(drow + (u - u0), srow + u, static_cast<size_t>(n) * sizeof(Color32));
                else if (mod.a == 255) ModulateRow(drow + (u - u0), srow + u, n, mod);
                else BlendRow(drow + (u - u0), srow + u, n, true, mod);
                break;
            default:
                BlendRow(drow + (u - u0), srow + u, n, modulate, mod);
                break;
            }
            u = e;
        }
    }
}

Renderer::AlphaRuns& Renderer::RunsOf(const Texture& tex) {
    AlphaRuns* r = tex.InstanceId() == _lastRunsId ? _lastRuns : nullptr;
    if (!r) {
        r = &_runs[tex.InstanceId()];
        _lastRunsId = tex.InstanceId();
        _lastRuns = r;
    }
    if (r->Width != tex.width() || r->Height != tex.height() || r->Rows.size() != static_cast<size_t>(tex.height())) {
        r->Width = tex.width();
        r->Height = tex.height();
        r->Rows.assign(static_cast<size_t>(tex.height()), {});
        r->RowVersion.assign(static_cast<size_t>(tex.height()), 0);  // texture versions start at 1
    }
    return *r;
}

void Renderer::ScanRow(const Color32* row, int width, std::vector<std::uint32_t>& runs) {
    runs.clear();
    auto kindOf = [](std::uint8_t a) -> std::uint32_t { return a == 0 ? 0 : a == 255 ? 1 : 2; };
    for (int x = 0; x < width;) {
        const std::uint32_t kind = kindOf(row[x].a);
        int e = x + 1;
        while (e < width && kindOf(row[e].a) == kind) ++e;
        runs.push_back(static_cast<std::uint32_t>(e) << 2 | kind);
        x = e;
    }
    // Many short runs (antialiased edges, a row through a glyph atlas): blending the
    // whole stretch is cheaper than walking them.
    if (runs.size() > static_cast<size_t>(width / 16 + 2)) runs.clear();
}

void Renderer::FillRect(Rect dst, Color32 color) {
    if (dst.width <= 0 || dst.height <= 0 || color.a == 0) return;
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    FinishPending();
    SDL_RenderFillRectF(_renderer, &d);
    Queued();
    ++_stats.DrawCalls;
    _stats.Triangles += 2;
}

void Renderer::Flush() {
    FinishPending();
    if (_sdlQueued) {
        SDL_RenderFlush(_renderer);
        _sdlQueued = false;
    }
}

void Renderer::Present() {
    FinishPending();
    if (_window) SDL_RenderPresent(_renderer);
}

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

void Renderer::BeginTarget(const std::shared_ptr<Texture>& target) {
    if (!target || target->width() == 0 || target->height() == 0) return;
    if (_targetHandle) EndTarget();
    FinishPending();
    _targetHandle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, target->width(),
                                      target->height());
    if (!_targetHandle) {
        Log::Error(std::string("Renderer: cannot make a render target: ") + SDL_GetError());
        return;
    }
    _target = target;
    SDL_SetRenderTarget(_renderer, _targetHandle);
}

void Renderer::EndTarget() {
    if (!_targetHandle) return;
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, _target->MutablePixels().data(),
                         _target->width() * 4);
    _target->Apply();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_DestroyTexture(_targetHandle);
    _targetHandle = nullptr;
    _target.reset();
    SetClip(_clip);
}

}  // namespace Engine
