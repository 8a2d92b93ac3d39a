#pragma once
// The drawing backend: an SDL2 renderer that draws into a window or into an offscreen
// surface (software rendering, no display needed). Coordinates here are device pixels
// with the origin at the top-left and y down; cameras and canvases convert to them.
//
// Textures are uploaded on first use and again whenever their version changes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

// Layout-compatible with SDL_Vertex: position in device pixels, colour, texture coordinate.
struct RenderVertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

struct RenderStats {
    int DrawCalls = 0;
    int Triangles = 0;
    int Uploads = 0;
};

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A renderer that draws into a surface of width x height; nothing is shown.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    // A window of width x height with its renderer. Null (error logged) when no display.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height);

    // The renderer the frame loop's Render phase draws with (may be null: nothing drawn).
    static Renderer* Main();
    static void SetMain(Renderer* renderer);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsWindowed() const { return _window != nullptr; }
    SDL_Window* Window() const { return _window; }

    void Clear(Color color);
    // Limits drawing to a rectangle of device pixels; nullopt draws everywhere.
    void SetClip(std::optional<RectInt> clip);
    std::optional<RectInt> Clip() const { return _clip; }

    // Triangles with an optional texture (null: vertex colours only). Indices may be empty
    // (every three vertices make a triangle).
    void DrawGeometry(const Texture* texture, std::span<const RenderVertex> vertices,
                      std::span<const int> indices = {});
    // An axis-aligned textured rectangle; uv in [0,1] with v down.
    void DrawQuad(const Texture* texture, Rect dst, Rect uv, Color32 color);
    void FillRect(Rect dst, Color32 color);

    // Finishes everything drawn so far into the window's or the offscreen surface's pixels
    // (drawing may wait to be done in larger steps).
    void Flush();
    // Shows the frame in the window (nothing offscreen).
    void Present();
    // The current frame's pixels.
    std::shared_ptr<Texture> ReadPixels() const;
    bool SavePng(const std::string& path) const;

    // Draws into a texture until EndTarget, which copies the drawn pixels into it.
    void BeginTarget(const std::shared_ptr<Texture>& target);
    void EndTarget();

    const RenderStats& Stats() const { return _stats; }
    void ResetStats() { _stats = {}; }

    // Drops the uploaded copies of a texture that is going away (every live renderer).
    static void ForgetTexture(std::uint64_t instanceId);

private:
    Renderer() = default;
    SDL_Texture* Upload(const Texture& texture);
    bool Init();

    struct Uploaded {
        SDL_Texture* Handle = nullptr;
        std::uint64_t Version = 0;
        int Width = 0, Height = 0;
        FilterMode Filter = FilterMode::Bilinear;
        Color32 Mod{255, 255, 255, 255};  // colour and alpha modulation last set
    };
    Uploaded* UploadEntry(const Texture& texture);
    // Offscreen, unscaled copies are blended into the surface by our own code, after what
    // SDL has queued and in bands (see PendingCopy); false when the copy needs SDL's scaling.
    bool CopyDirect(const Texture& texture, int sx, int sy, int w, int h, int dx, int dy, Color32 mod);
    void Queued() { _sdlQueued = true; }
    // Rows of a texture split into runs of clear, opaque and partly covered pixels, so
    // direct copies skip clear pixels and copy opaque ones without blending. Rows are
    // scanned when first drawn after the texture changes.
    struct AlphaRuns {
        int Width = 0, Height = 0;
        std::vector<std::uint64_t> RowVersion;         // texture version each row was scanned at
        std::vector<std::vector<std::uint32_t>> Rows;  // per run: exclusive end x << 2 | kind
    };
    AlphaRuns& RunsOf(const Texture& texture);
    static void ScanRow(const Color32* row, int width, std::vector<std::uint32_t>& runs);
    // Direct copies wait here and are drawn band by band of surface rows, so each band stays
    // in cache while every copy touching it is blended into it, in the order drawn. A clear
    // that comes first fills each band just before.
    struct PendingCopy {
        const Texture* Source = nullptr;
        AlphaRuns* Runs = nullptr;
        int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // destination pixels, clipped
        int OffsetU = 0, OffsetV = 0;        // source column and row of destination (0, 0)
        Color32 Mod;
    };
    void DrawPending() const;
    // Called before anything SDL draws or reads: what waits here comes first.
    void FinishPending() const {
        if (!_pending.empty() || _pendingClear) DrawPending();
    }
    void CopyRows(const PendingCopy& copy, int y0, int y1) const;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _width = 0, _height = 0;
    std::optional<RectInt> _clip;
    std::unordered_map<std::uint64_t, Uploaded> _textures;
    std::unordered_map<std::uint64_t, AlphaRuns> _runs;
    std::uint64_t _lastRunsId = 0;
    AlphaRuns* _lastRuns = nullptr;
    RenderStats _stats;
    std::shared_ptr<Texture> _target;
    // The last texture looked up (most draws repeat it).
    bool _sdlQueued = false;
    std::uint64_t _lastId = 0;
    Uploaded* _lastEntry = nullptr;
    SDL_Texture* _targetHandle = nullptr;
    mutable std::vector<PendingCopy> _pending;
    mutable std::optional<Color32> _pendingClear;
    mutable std::vector<std::uint32_t> _bandStart, _bandFill, _bandItems;
};

}  // namespace Engine
