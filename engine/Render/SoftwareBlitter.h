#pragma once
// Our own drawing of textured rectangles into a 32-bit RGBA pixel buffer (the offscreen
// surface, or the back buffer of a window without a GPU), faster than the general
// triangle path for what most frames are made of: sprites, images and glyphs.
//
// Copies wait and are drawn band by band of target rows, so each band stays in cache
// while every copy touching it is blended into it, in the order drawn; a clear that comes
// first fills each band just before. Pixels that a later opaque copy covers are neither
// cleared nor drawn (stacked panels, a full-screen background over the clear). Rows of a source are split into runs of clear,
// opaque and partly covered pixels, so clear pixels are skipped and opaque ones copied
// without blending.
//
// A frame that starts with a clear leaves a fingerprint of each band (what was drawn into
// it, from which pixels, where and how tinted); when the next such frame draws a band
// exactly as the last one did and nothing else wrote the target meanwhile, the band's
// pixels are still right and it is skipped. Screens where little moves cost little.
//
// A stretch of a source whose rows (or columns) are each of one colour, as the middles and
// edges of nine-sliced panels and gradients are, is resampled along the other axis only
// and its rows filled (or its one row repeated): no picture of the drawn size is kept.
//
// A stretched copy is resampled once into a picture of the size it is drawn at (kept in
// a small cache while it is drawn), which is then copied like an unscaled one: sprites
// drawn at any scale cost about what their pixels cost. Bilinear sources are filtered by
// area (each target pixel averages the source it covers, premultiplied so clear pixels do
// not darken edges), point sources take the nearest pixel.
//
// A copy may multiply instead of laying itself over: it darkens what lies beneath by its
// (tinted) colour weighted by its alpha and leaves the alpha beneath as it is. Such copies
// wait in the same bands, in the order drawn, so a frame with them still leaves bands
// that did not change as they were; they hide nothing.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"

namespace Engine {

// How what is drawn meets what lies beneath: Alpha lays it over by its alpha; Multiply
// darkens what is there by its colour (dst x mix(1, src, alpha)): white changes
// nothing, a tint shows as a glaze that lets patterns beneath show through.
enum class BlendMode : std::uint8_t { Alpha, Multiply };

struct BlitTarget {
    void* Pixels = nullptr;  // RGBA bytes (SDL_PIXELFORMAT_ABGR8888)
    int Width = 0, Height = 0;
    int Pitch = 0;  // bytes a row
};

struct BlitCacheStats {
    int Entries = 0;
    std::size_t Bytes = 0;
    int Resamples = 0;  // pictures resampled since the blitter was made
};

struct BlitFrameStats {
    int Bands = 0;         // bands of the last frame drawn
    int BandsSkipped = 0;  // of them, those left as the frame before drew them
};

class SoftwareBlitter {
public:
    SoftwareBlitter() = default;
    SoftwareBlitter(const SoftwareBlitter&) = delete;
    SoftwareBlitter& operator=(const SoftwareBlitter&) = delete;

    // Draws what waits into the old target first. What the target held is forgotten.
    void SetTarget(BlitTarget target);
    // Something else drew into the target (or may have): the next frame draws every band.
    void Invalidate() { _bandHash.clear(); }
    const BlitTarget& Target() const { return _target; }

    // A clear of the whole target that covers everything waiting.
    void Clear(Color32 color);
    // The pixels (sx, sy, w, h) of the texture (rows from the top) at (dx, dy), multiplied
    // by mod, clipped to the target and to clip. False (nothing kept) when the source
    // rectangle does not lie inside the texture.
    bool Copy(const Texture& texture, RectInt source, int dx, int dy, Color32 mod, std::optional<RectInt> clip,
              BlendMode blend = BlendMode::Alpha);
    // The source pixels stretched over dst (whole target pixels).
    bool CopyScaled(const Texture& texture, RectInt source, RectInt dst, Color32 mod, std::optional<RectInt> clip,
                    BlendMode blend = BlendMode::Alpha);
    // A rectangle of one colour blended over (or multiplied into) what is there.
    void Fill(RectInt dst, Color32 color, std::optional<RectInt> clip, BlendMode blend = BlendMode::Alpha);

    bool HasPending() const { return !_pending.empty() || _pendingClear.has_value(); }
    // Draws everything that waits.
    void Finish();
    // A texture going away: copies of it still waiting are drawn, what was kept of it dropped.
    void Forget(std::uint64_t textureId);

    // Resampled pictures are kept within this many bytes (those drawn in the frame stay).
    void SetCacheBudget(std::size_t bytes) { _cacheBudget = bytes; }
    BlitCacheStats CacheStats() const;
    BlitFrameStats FrameStats() const { return _frameStats; }

private:
    struct AlphaRuns {
        int Width = 0, Height = 0;
        std::vector<std::uint64_t> RowVersion;         // source version each row was scanned at
        std::vector<std::vector<std::uint32_t>> Rows;  // per run: exclusive end x << 2 | kind
    };
    // A source: a texture (its rows scanned lazily) or a resampled picture (scanned once).
    struct Source {
        const Texture* Tex = nullptr;
        const Color32* Rgba = nullptr;
        const std::uint8_t* Alpha = nullptr;
        int Width = 0;  // pixels a row
        AlphaRuns* Runs = nullptr;
        bool Solid = false;  // a fill of the copy's colour (no pixels)
        // A picture one pixel wide whose pixel each row repeats across (RepeatX), or one
        // row that every row repeats (RepeatY): stretches of sources uniform that way.
        bool RepeatX = false, RepeatY = false;
        std::uint64_t Ident = 0;  // resampled pictures: names the picture (key and version)
    };
    struct PendingCopy {
        Source Src;
        int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // target pixels, clipped
        int OffsetU = 0, OffsetV = 0;        // source column and row of target (0, 0)
        Color32 Mod;
        bool Multiply = false;
        // Drawn as the only pixels there (alpha blended, untinted in alpha): hides what lies beneath.
        bool Hides() const { return Mod.a == 255 && !Multiply; }
    };
    struct ScaledKey {
        std::uint64_t Texture = 0, Version = 0;
        int Sx = 0, Sy = 0, Sw = 0, Sh = 0, W = 0, H = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        static std::uint64_t Full(const ScaledKey& k);
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        std::vector<Color32> Rgba;
        std::vector<std::uint8_t> Alpha;
        AlphaRuns Runs;
        std::uint64_t LastUsed = 0;
        std::size_t Bytes() const { return Rgba.size() * 4 + Alpha.size() + Runs.Rows.size() * 32; }
    };

    struct Uniform {
        bool Rows = false, Cols = false;  // every row one colour; every column one colour
    };
    Uniform UniformOf(const Texture& texture, RectInt source);
    static int SourceRow(const PendingCopy& c, int y) { return c.Src.RepeatY ? 0 : y + c.OffsetV; }
    bool Queue(const Source& src, int srcW, int srcH, int sx, int sy, int w, int h, int dx, int dy, Color32 mod,
               std::optional<RectInt> clip, BlendMode blend);
    AlphaRuns& RunsOf(const Texture& texture);
    Scaled& ScaledOf(const Texture& texture, RectInt source, int w, int h);
    static void Resample(const Texture& texture, RectInt source, int w, int h, Scaled& out);
    void Trim();
    void DrawBand(int band, int y0, int y1);
    // spans: for each row, the first and (<< 16) past-the-last target column drawn (null: all).
    void CopyRows(const PendingCopy& copy, int y0, int y1, const std::uint32_t* spans);
    void MultiplyRows(const PendingCopy& copy, int y0, int y1, const std::uint32_t* spans);
    // The target columns [x0, x1) of row y a copy draws, within its span when there is one;
    // false when it draws none.
    static bool RowSpan(const PendingCopy& c, const std::uint32_t* spans, int y, int y0, int& x0, int& x1);
    // The run of a source row holding column u (runs are ends << 2 | kind, by end).
    static std::vector<std::uint32_t>::const_iterator RunAt(const std::vector<std::uint32_t>& row, int u);
    // n coverage values as white pixels of that alpha; n pixels of one colour.
    const Color32* ExpandCoverage(const std::uint8_t* a, int n);
    const Color32* RowOf(Color32 colour, int n);
    // The runs of source row v, scanned again when the source changed.
    const std::vector<std::uint32_t>& RowRuns(const PendingCopy& copy, int v);
    // Sets the cover bits of target row y where the copy's pixels are opaque.
    void MarkOpaque(const PendingCopy& copy, int y, std::uint64_t* cover);
    static std::uint64_t Fingerprint(const PendingCopy& copy);

    BlitTarget _target;
    std::unordered_map<std::uint64_t, AlphaRuns> _runs;
    std::uint64_t _lastRunsId = 0;
    AlphaRuns* _lastRuns = nullptr;
    std::vector<PendingCopy> _pending;
    std::optional<Color32> _pendingClear;
    std::vector<std::uint32_t> _bandStart, _bandFill, _bandItems;
    std::vector<std::uint64_t> _cover;  // a band's rows, one bit a pixel: hidden by a later copy
    std::vector<std::uint32_t> _spans, _spanAt;
    std::vector<Color32> _expand;  // an Alpha8 row as white pixels, or a row of a fill's colour
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> _scaled;
    std::size_t _scaledBytes = 0;
    std::unordered_map<ScaledKey, Uniform, ScaledKeyHash> _uniform;  // by texture, version and source
    std::size_t _cacheBudget = 24u << 20;
    std::vector<std::uint64_t> _bandHash;  // fingerprints of the last frame's bands (empty: none)
    std::vector<std::uint64_t> _newHash;
    BlitFrameStats _frameStats;
    std::uint64_t _generation = 1;  // one more after each Finish
    int _resamples = 0;
};

}  // namespace Engine
