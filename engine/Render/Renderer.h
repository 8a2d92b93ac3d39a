#pragma once
// The drawing backend: an SDL2 renderer that draws into a window or into an offscreen
// surface (software rendering, no display needed). Coordinates here are device pixels
// with the origin at the top-left and y down; cameras and canvases convert to them.
//
// A window is drawn by the GPU when the machine has one (a DRI render node), otherwise in
// software into a back buffer that is copied to the window: a CPU emulation of a GPU costs
// more memory, threads and time than drawing the pixels ourselves. The window is made
// once, with the flags its renderer needs.
//
// Offscreen and in software, textured rectangles (sprites, images, glyphs, at any scale)
// are drawn by our own SoftwareBlitter, multiplied ones too (BlendMode is declared with
// it); the rest (meshes, rotated quads) by SDL.
// Textures are uploaded to SDL on first use and again, only the part that changed,
// whenever their version changes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/SoftwareBlitter.h"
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
    std::size_t UploadedBytes = 0;
};

// How a window is drawn: Auto picks Accelerated when the machine has a GPU (or the
// ZEL_RENDERER environment variable says "software" or "accelerated").
enum class RenderBackend { Auto, Software, Accelerated };

class Renderer;

// Draws with a blend mode until the scope ends, then restores the one before.
class [[nodiscard]] BlendScope {
public:
    BlendScope(Renderer* renderer, BlendMode mode);
    ~BlendScope();
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;

private:
    Renderer* _renderer;
    BlendMode _previous;
};

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A renderer that draws into a surface of width x height; nothing is shown.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    // A window of width x height with its renderer, hidden until Show (so its first frame
    // can be drawn before it appears). Null (error logged) when there is no display. A
    // width or height of 0 takes FitPortraitWindow's size for the first display.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                    RenderBackend backend = RenderBackend::Auto);
    // The backend Auto stands for on this machine.
    static RenderBackend ChooseBackend();
    // Opening the display takes a while: this starts it on a helper thread (for the
    // software backend), so the first frame can be drawn offscreen meanwhile; AttachWindow
    // (or CreateWindowed) waits for it. Nothing else may use SDL's video until then.
    static void BeginVideoInit();
    // Gives a renderer made by CreateOffscreen a window of its size, hidden until Show,
    // drawn in software with what the surface holds. False (error logged) without a display.
    // With fitToDisplay the window takes FitPortraitWindow's size for the display instead
    // (SyncWindowSize then gives the drawing surface that size: draw again before Show).
    bool AttachWindow(const std::string& title, bool fitToDisplay = false);
    // Before the first frame of a renderer made by CreateOffscreen that gets its window
    // later: waits for the display (BeginVideoInit) and gives the drawing surface the size
    // AttachWindow(title, true) will give the window, so that frame is not drawn twice.
    // True when the size changed; false (size kept) without a display.
    bool FitToDisplay();

    // The window size for a portrait game of aspect 9:16 on a display whose usable area
    // (without panels and docks) is usableWidth x usableHeight: at most 90% of the usable
    // height and never wider than 90% of the usable width, keeping the aspect; at least
    // 90 x 160. A display of unknown size (0) gives the fallback size.
    static Vector2Int FitPortraitWindow(int usableWidth, int usableHeight, Vector2Int fallback = {540, 960});
    // The usable area of the window's display (of the first display before a window
    // exists); false without a display.
    bool UsableDisplaySize(int& width, int& height) const;
    // Switches the window between full screen (the desktop's size) and a window; the new
    // size arrives as a window size change (SyncWindowSize).
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // The renderer the frame loop's Render phase draws with (may be null: nothing drawn).
    static Renderer* Main();
    static void SetMain(Renderer* renderer);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsWindowed() const { return _window != nullptr; }
    // Drawn by our own code into memory (offscreen, or a window without a GPU).
    bool IsSoftware() const { return _surface != nullptr; }
    // Present waits for the display's refresh.
    bool HasVsync() const { return _vsync; }
    SDL_Window* Window() const { return _window; }

    // Shows the window and puts the last presented frame in it.
    void Show();
    // Follows the window's size in pixels after it changed; true when the size is new
    // (what was drawn is gone: draw a frame).
    bool SyncWindowSize();
    // Puts the last presented frame in the window again (after it was uncovered); false
    // when a new frame must be drawn instead.
    bool Repaint();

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
    // The blending of what is drawn from now on (Alpha after Clear and between frames
    // is the caller's to restore; BlendScope does it).
    void SetBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode blendMode() const { return _blend; }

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
    BlitCacheStats ScaledCacheStats() const { return _blitter.CacheStats(); }
    // Forgets what the surface holds: the next software frame draws every band anew
    // (benchmarks of whole frames).
    void ForgetDrawnFrame() { _blitter.Invalidate(); }
    // Bands of rows the last software frame drew, and those it left as they were.
    BlitFrameStats BandStats() const { return _blitter.FrameStats(); }

    // Drops the uploaded copies of a texture that is going away (every live renderer).
    static void ForgetTexture(std::uint64_t instanceId);

private:
    Renderer() = default;
    SDL_Texture* Upload(const Texture& texture);
    bool Init();
    bool MakeSoftwareTarget(int width, int height);
    void DropUploads();

    struct Uploaded {
        SDL_Texture* Handle = nullptr;
        std::uint64_t Version = 0;
        int Width = 0, Height = 0;
        FilterMode Filter = FilterMode::Bilinear;
        Color32 Mod{255, 255, 255, 255};  // colour and alpha modulation last set
    };
    Uploaded* UploadEntry(const Texture& texture);
    void UploadPixels(const Texture& texture, Uploaded& entry);
    // Our own copies apply while drawing into the surface (not into a target texture).
    bool Blits() const { return _surface && !_targetHandle; }
    // An untextured axis-aligned rectangle of two triangles whose colour changes only
    // from top to bottom, filled a run of equal rows at a time; false when it is not one.
    bool FillVerticalGradient(std::span<const RenderVertex> vertices, std::span<const int> indices);
    // SDL drew (into the surface or a target): the blitter can no longer tell what the
    // surface holds, so its next frame draws everything.
    void Queued() {
        _sdlQueued = true;
        _blitter.Invalidate();
    }
    // Called before anything SDL draws or reads: what the blitter keeps waiting comes first.
    void FinishPending() const {
        if (_blitter.HasPending()) _blitter.Finish();
    }
    // Multiplies an axis-aligned textured rectangle straight into the software surface
    // (what waits is drawn first), for a source rectangle the blitter does not take (uv
    // beyond the texture's edges); SDL's own multiply lightens partly clear pixels.
    void MultiplyQuad(const Texture* texture, Rect dst, Rect uv, Color32 color);
    // Sets SDL's multiply on a texture (or the draw colour when null) for one SDL draw.
    void SetSdlBlend(SDL_Texture* texture, bool multiply);
    BlendMode _blend = BlendMode::Alpha;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // offscreen, or the back buffer of a software window
    SDL_Renderer* _renderer = nullptr;
    int _width = 0, _height = 0;
    bool _vsync = false;
    bool _presented = false;  // the back buffer holds a whole frame
    std::optional<RectInt> _clip;
    std::unordered_map<std::uint64_t, Uploaded> _textures;
    RenderStats _stats;
    std::shared_ptr<Texture> _target;
    bool _sdlQueued = false;
    // The last texture looked up (most draws repeat it).
    std::uint64_t _lastId = 0;
    Uploaded* _lastEntry = nullptr;
    SDL_Texture* _targetHandle = nullptr;
    mutable SoftwareBlitter _blitter;
    std::vector<std::uint8_t> _uploadScratch;
};

}  // namespace Engine
