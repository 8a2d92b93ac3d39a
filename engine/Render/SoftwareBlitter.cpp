/*
 * Draws rectangles of pixels into memory, but only when Finish is called: until then Copy,
 * CopyScaled and Fill clip their rectangle and append it to a queue, and Clear empties that queue
 * and notes a colour. Finish sorts the queue into bands of 64 rows, skips bands whose fingerprint
 * matches the last frame's, and lets DrawBand work out what later opaque copies hide before
 * CopyRows or MultiplyRows writes the rest in queue order. Scaled images and the runs of clear and
 * opaque pixels in a row are cached by texture version. The queue holds pointers to source pixels,
 * so these must stay alive and unchanged until Finish.
 */
#include "engine/Render/SoftwareBlitter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// a * b / 255, rounded.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    // Gives the nearest integer without a division: 200 x 200 is 40000, t is 40128, and (40128 +
    // 156) >> 8 is 157, as 40000 / 255 is 156.86. Multiplying by 255 returns the other factor
    // exactly, which the code below relies on to leave values unchanged.
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
// The same rounding on 16-bit lanes holding products.
// (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t.
inline __m128i Div255(__m128i t) {
    // The largest product, 255 x 255 + 128 = 65153, still fits an unsigned 16-bit lane. The high
    // half must come from the unsigned multiply, since lanes above 32767 would count as negative
    // in the signed one.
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
    // _mm_set_epi16 lists the highest lane first, so these are lanes 3 and 7: the alphas of two
    // pixels widened to 16 bits. modv is laid out the same way, with r in the lowest lane.
    __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i modv;
    explicit BlendConsts(Color32 mod) : modv(_mm_set_epi16(mod.a, mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r)) {}
};

// Four pixels; dst is only read when some source pixel is neither clear nor (unmodulated) opaque.
inline void Blend4(Color32* d, const Color32* s, bool modulate, const BlendConsts& k) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i alpha = _mm_srli_epi32(src, 24);
    // A clear source pixel stays clear under any tint, so four of them leave the destination as it
    // is.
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
        // a2 holds the alpha in both 16-bit halves of a pixel. Unpacking it with itself repeats
        // that pair, so the four lanes of a pixel all hold its alpha.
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
        // Copies lane 3 of each pixel, its alpha, over its four lanes. This comes after the tint,
        // so the tint's alpha counts in the blend too.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i ia = _mm_sub_epi16(k.k255, a);
        __m128i da = Div255(_mm_mullo_epi16(d16, ia));
        __m128i rgb = _mm_add_epi16(Div255(_mm_mullo_epi16(s16, a)), da);
        // The alpha lanes need a + da, while the colour lanes hold src x a + da; the mask picks
        // the right sum for each lane.
        out[h] = _mm_or_si128(_mm_andnot_si128(k.alphaLanes, rgb), _mm_and_si128(k.alphaLanes, _mm_add_epi16(a, da)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out[0], out[1]));
}
#endif

// The same blending one pixel at a time (short runs: the edges of shapes).
inline void BlendPixels(Color32* d, const Color32* s, int n, bool modulate, Color32 mod) {
    for (int i = 0; i < n; ++i) {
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
        // With a = 128, a red of 200 over 100 gives 100 + 50 = 150. The two products are at most a
        // and 255 - a, so their sum never passes 255 and the cast to a byte loses nothing.
        o.r = static_cast<std::uint8_t>(Mul255(r, a) + Mul255(o.r, ia));
        o.g = static_cast<std::uint8_t>(Mul255(g, a) + Mul255(o.g, ia));
        o.b = static_cast<std::uint8_t>(Mul255(b, a) + Mul255(o.b, ia));
        o.a = static_cast<std::uint8_t>(a + Mul255(o.a, ia));
    }
}

void BlendRow(Color32* d, const Color32* s, int n, bool modulate, Color32 mod) {
    int i = 0;
#if defined(__SSE2__)
    // The constants are set up only when at least one group of four exists. The remaining pixels
    // go through BlendPixels, which rounds the same way, so where a row is split does not show in
    // the result.
    if (n >= 4) {
        const BlendConsts k(mod);
        for (; i + 4 <= n; i += 4) Blend4(d + i, s + i, modulate, k);
    }
#endif
    BlendPixels(d + i, s + i, n - i, modulate, mod);
}

// d = s x f, channel by channel (alpha too), as bytes. In place when d is s.
void MulRow(Color32* d, const Color32* s, int n, Color32 f) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i fv = _mm_set_epi16(f.a, f.b, f.g, f.r, f.a, f.b, f.g, f.r);
    // Four pixels are loaded before the same four are stored, which is what lets ScaleRow pass one
    // row as both source and destination.
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), fv));
        __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), fv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = Color32(static_cast<std::uint8_t>(Mul255(s[i].r, f.r)), static_cast<std::uint8_t>(Mul255(s[i].g, f.g)),
                       static_cast<std::uint8_t>(Mul255(s[i].b, f.b)), static_cast<std::uint8_t>(Mul255(s[i].a, f.a)));
}

// Opaque source pixels multiplied by mod, whose alpha is 255: the result is opaque, so
// nothing is read from the destination (the same values BlendRow gives them).
inline void ModulateRow(Color32* d, const Color32* s, int n, Color32 mod) { MulRow(d, s, n, mod); }

// Multiplying: each channel beneath is scaled by 1 - a + a x src (src tinted by mod when
// modulate, a its alpha), as a byte: 255 - a x (255 - src) / 255. The alpha beneath stays.
inline Color32 MultiplyFactors(Color32 s) {
    // Black at alpha 128 gives 255 - 128 = 127, which about halves what lies beneath. White, or an
    // alpha of 0, gives 255 and changes nothing.
    auto f = [a = s.a](std::uint8_t c) { return static_cast<std::uint8_t>(255 - Mul255(a, 255u - c)); };
    return Color32(f(s.r), f(s.g), f(s.b), 255);
}

inline Color32 Tinted(Color32 p, Color32 mod) {
    return Color32(static_cast<std::uint8_t>(Mul255(p.r, mod.r)), static_cast<std::uint8_t>(Mul255(p.g, mod.g)),
                   static_cast<std::uint8_t>(Mul255(p.b, mod.b)), static_cast<std::uint8_t>(Mul255(p.a, mod.a)));
}

// n pixels scaled by one set of factors (a fill's colour, a row of one colour), whose
// alpha is 255: the alpha beneath stays.
inline void ScaleRow(Color32* d, int n, Color32 f) { MulRow(d, d, n, f); }

// n source pixels multiplied into what lies beneath.
void MultiplyRow(Color32* d, const Color32* s, int n, bool modulate, Color32 mod) {
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k255 = _mm_set1_epi16(255);
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        const __m128i modv = _mm_set_epi16(mod.a, mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r);
        for (; i + 4 <= n; i += 4) {
            __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // Clear pixels would give factors of 255, so a group of four is passed over without
            // reading the destination.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), zero)) == 0xFFFF) continue;
            __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            __m128i out[2];
            for (int h = 0; h < 2; ++h) {
                __m128i s16 = h ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
                __m128i d16 = h ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
                if (modulate) s16 = Div255(_mm_mullo_epi16(s16, modv));
                __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                __m128i f = _mm_sub_epi16(k255, Div255(_mm_mullo_epi16(a, _mm_sub_epi16(k255, s16))));
                // The alpha lanes get a factor of 255, so the destination's alpha comes through
                // the multiplication unchanged.
                f = _mm_or_si128(_mm_andnot_si128(alphaLanes, f), _mm_and_si128(alphaLanes, k255));
                out[h] = Div255(_mm_mullo_epi16(d16, f));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(out[0], out[1]));
        }
    }
#endif
    // One pixel at a time, the factors found again only when the texel changes.
    Color32 last(0, 0, 0, 0), f(255, 255, 255, 255);
    for (; i < n; ++i) {
        const Color32 p = s[i];
        if (p.a == 0) continue;
        // The starting value of last is a clear pixel. Clear pixels were skipped above, so the
        // first pixel to get here finds its own factors.
        if (p != last) {
            last = p;
            f = MultiplyFactors(modulate ? Tinted(p, mod) : p);
        }
        d[i].r = static_cast<std::uint8_t>(Mul255(d[i].r, f.r));
        d[i].g = static_cast<std::uint8_t>(Mul255(d[i].g, f.g));
        d[i].b = static_cast<std::uint8_t>(Mul255(d[i].b, f.b));
    }
}

// Splits a row into runs of clear (0), opaque (1) and partly covered (2) pixels.
template <class AlphaAt>
void ScanRow(int width, AlphaAt alphaAt, std::vector<std::uint32_t>& runs) {
    // A run is stored as its end (exclusive) times 4 plus its kind; it starts where the one before
    // ended. A row of 10 clear, 20 opaque and 2 partly covered pixels becomes 40, 121 and 130.
    // With more than width / 16 + 2 runs the list is emptied, and callers must read an empty list
    // as a row to be blended whole, not as a clear one.
    runs.clear();
    auto kindOf = [](std::uint8_t a) -> std::uint32_t { return a == 0 ? 0 : a == 255 ? 1 : 2; };
    for (int x = 0; x < width;) {
        const std::uint32_t kind = kindOf(alphaAt(x));
        int e = x + 1;
        while (e < width && kindOf(alphaAt(e)) == kind) ++e;
        runs.push_back(static_cast<std::uint32_t>(e) << 2 | kind);
        x = e;
    }
    // Many short runs (antialiased edges, a row through a glyph atlas): blending the
    // whole stretch is cheaper than walking them.
    if (runs.size() > static_cast<size_t>(width / 16 + 2)) runs.clear();
}

// The taps of one axis of a resampling: for each target pixel the first source pixel
// and the weights of it and those after it (summing to 1).
struct Taps {
    // The weights of target pixel i start at Weights[Offset[i]] and belong to the Count[i] source
    // pixels from First[i] on.
    std::vector<int> First, Count;
    std::vector<float> Weights;  // Count[i] a target pixel, in order
    std::vector<int> Offset;
};

// Going from 4 pixels to 2, step is 2 and target pixel 0 covers source 0 to 2: two taps of 0.5.
// Going from 2 to 3, step is 0.667: target pixel 0 lies within source 0 and takes it alone, while
// pixel 1 covers 0.667 to 1.333 and mixes both halves equally. Both sizes must be above 0, which
// CopyScaled checks.
Taps AxisTaps(int src, int dst, bool point) {
    Taps t;
    t.First.resize(static_cast<size_t>(dst));
    t.Count.resize(static_cast<size_t>(dst));
    t.Offset.resize(static_cast<size_t>(dst));
    const double step = static_cast<double>(src) / dst;
    // Area sampling: a target pixel covers `step` source pixels (less than one when
    // magnifying: edges stay sharp, one pixel of antialiasing wide).
    const double half = step / 2;
    std::vector<double> w;
    for (int i = 0; i < dst; ++i) {
        const double c = (i + 0.5) * step;  // the target pixel's centre in source pixels
        t.Offset[static_cast<size_t>(i)] = static_cast<int>(t.Weights.size());
        if (point) {
            // Point filtering takes the one source pixel under the centre: from 4 to 2 the centres
            // are 1 and 3, so pixels 1 and 3 are kept.
            t.First[static_cast<size_t>(i)] = std::clamp(static_cast<int>(std::floor(c)), 0, src - 1);
            t.Count[static_cast<size_t>(i)] = 1;
            t.Weights.push_back(1);
            continue;
        }
        // Each source pixel weighs what it covers of the target pixel's footprint.
        const double f0 = c - half, f1 = c + half;
        // A footprint that ends exactly on a pixel border does not reach the next pixel: f1 = 2
        // gives j1 = 1.
        const int j0 = static_cast<int>(std::floor(f0)), j1 = static_cast<int>(std::ceil(f1)) - 1;
        // Taps past the rectangle's edge fall on the edge pixel (clamped indices only grow).
        const int lo = std::clamp(j0, 0, src - 1);
        w.assign(static_cast<size_t>(std::clamp(j1, 0, src - 1) - lo + 1), 0.0);
        double sum = 0;
        for (int j = j0; j <= j1; ++j) {
            double k = std::min<double>(f1, j + 1) - std::max<double>(f0, j);
            // Slivers that come from rounding in f0 and f1 would add taps with next to no weight.
            if (k <= 1e-9) continue;
            w[static_cast<size_t>(std::clamp(j, 0, src - 1) - lo)] += k;
            sum += k;
        }
        // If no overlap was left, the pixel at lo takes the full weight, so the division below
        // never has a zero divisor.
        if (sum <= 0) {
            w.assign(1, 1.0);
            sum = 1;
        }
        // Zero weights at either end are cut off so that Resample does not read pixels that add
        // nothing. At least one tap always stays.
        int first = 0, last = static_cast<int>(w.size()) - 1;
        while (first < last && w[static_cast<size_t>(first)] == 0) ++first;
        while (last > first && w[static_cast<size_t>(last)] == 0) --last;
        t.First[static_cast<size_t>(i)] = lo + first;
        t.Count[static_cast<size_t>(i)] = last - first + 1;
        for (int j = first; j <= last; ++j) t.Weights.push_back(static_cast<float>(w[static_cast<size_t>(j)] / sum));
    }
    return t;
}

// A strong 64-bit mix (splitmix64's finaliser): fingerprints of what a band was drawn from.
std::uint64_t Mix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// n pixels of one colour, stored as whole words (a fill of Color32 goes a byte at a time).
inline void FillPixels(Color32* d, int n, Color32 c) {
    std::uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    std::fill_n(reinterpret_cast<std::uint32_t*>(d), n, v);
}

// Coverage rows of a band: one bit a pixel, set where a later opaque pixel hides it.
// The first index in [from, to) whose bit is `set`, or `to`.
int FindBit(const std::uint64_t* row, int from, int to, bool set) {
    // Bits below from are masked off in the first word, then whole words are stepped over. The hit
    // may lie past to, hence the final min. With bits 4 to 7 set, a search for a clear bit in [4,
    // 20) gives 8.
    if (from >= to) return to;
    int w = from >> 6;
    std::uint64_t word = (set ? row[w] : ~row[w]) & (~0ull << (from & 63));
    const int last = (to - 1) >> 6;
    while (!word) {
        if (++w > last) return to;
        word = set ? row[w] : ~row[w];
    }
    return std::min(to, (w << 6) + __builtin_ctzll(word));
}

// The last index in [from, to) whose bit is clear, or from - 1.
int LastClear(const std::uint64_t* row, int from, int to) {
    if (from >= to) return from - 1;
    int w = (to - 1) >> 6;
    // The mask drops the bits from to upwards. When to is a multiple of 64 the whole word counts,
    // and that case is split off because a shift by 64 is undefined.
    const int rest = to & 63;
    std::uint64_t word = ~row[w] & (rest ? (~0ull >> (64 - rest)) : ~0ull);
    const int first = from >> 6;
    while (!word) {
        if (--w < first) return from - 1;
        word = ~row[w];
    }
    // Clear bits below from may share the first word, so the result is held at from - 1, which
    // means none. With bits 4 to 7 set, [0, 8) gives 3 and [4, 8) gives 3 as well.
    return std::max(from - 1, (w << 6) + 63 - __builtin_clzll(word));
}

void SetBits(std::uint64_t* row, int from, int to) {
    if (from >= to) return;
    const int w0 = from >> 6, w1 = (to - 1) >> 6;
    // head keeps the bits from `from` upwards and tail those below `to`. For [4, 8) their overlap
    // is bits 4 to 7; over several words head goes to the first, tail to the last, and those
    // between are filled.
    const std::uint64_t head = ~0ull << (from & 63), tail = ~0ull >> (63 - ((to - 1) & 63));
    if (w0 == w1) {
        row[w0] |= head & tail;
        return;
    }
    row[w0] |= head;
    for (int w = w0 + 1; w < w1; ++w) row[w] = ~0ull;
    row[w1] |= tail;
}

// Rounded to the nearest byte (v is never negative here).
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::min(255.0f, v + 0.5f)); }

}  // namespace

std::uint64_t SoftwareBlitter::ScaledKeyHash::Full(const ScaledKey& k) {
    // The added constant keeps the two mixes from cancelling to 0 when the texture's id and
    // version are the same number. The sizes are then chained one after another, so swapping two
    // of them changes the hash.
    std::uint64_t h = Mix64(k.Texture) ^ Mix64(k.Version + 0x51ED27u);
    for (int v : {k.Sx, k.Sy, k.Sw, k.Sh, k.W, k.H}) h = Mix64(h ^ static_cast<std::uint32_t>(v));
    return h;
}

std::size_t SoftwareBlitter::ScaledKeyHash::operator()(const ScaledKey& k) const {
    return static_cast<std::size_t>(Full(k));
}

std::uint64_t SoftwareBlitter::Fingerprint(const PendingCopy& c) {
    // What the pixels come from: a fill needs no more than a marker, as its colour is in Mod; a
    // texture is told by id and version, so an upload of new pixels changes it; a scaled copy
    // brings the hash of its cache key.
    std::uint64_t ident;
    if (c.Src.Solid) ident = 0x5011D;
    else if (c.Src.Tex) ident = Mix64(c.Src.Tex->InstanceId()) ^ Mix64(c.Src.Tex->Version() * 0x9E3779B97F4A7C15ull + 1);
    else ident = c.Src.Ident;
    // The clipped corners share one 64-bit word, 16 bits each. They lie within the target, so they
    // stay distinct as long as the target is at most 65535 pixels wide and high.
    auto u16 = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    std::uint32_t mod;
    std::memcpy(&mod, &c.Mod, sizeof mod);
    std::uint64_t h = Mix64(ident ^ (u16(c.X0) | u16(c.Y0) << 16 | u16(c.X1) << 32 | u16(c.Y1) << 48));
    h = Mix64(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.OffsetU)) << 32 |
                   static_cast<std::uint32_t>(c.OffsetV)));
    // The multiply marker reaches above bit 31, where the tint has no bits, so the same copy drawn
    // plain and drawn multiplied differ here whatever the tint.
    return Mix64(h ^ mod ^ (c.Multiply ? 0x3C0000000ull : 0));
}

void SoftwareBlitter::SetTarget(BlitTarget target) {
    // What waits was clipped to the old target's size, so it must be drawn there before the
    // switch. The band fingerprints describe the old memory and go as well.
    if (HasPending()) Finish();
    _target = target;
    _bandHash.clear();
}

void SoftwareBlitter::Clear(Color32 color) {
    // A clear covers whatever was queued before it, so those copies need not be drawn. Raising the
    // generation marks a new frame for the cache: Trim spares scaled images used since this point.
    _pending.clear();
    _pendingClear = color;
    ++_generation;
}

bool SoftwareBlitter::Copy(const Texture& tex, RectInt s, int dx, int dy, Color32 mod, std::optional<RectInt> clip,
                           BlendMode blend) {
    if (s.width <= 0 || s.height <= 0) return false;
    // False tells the caller that nothing was queued and the rectangle must be drawn another way.
    // True also covers a copy that is clipped away entirely.
    if (s.x < 0 || s.y < 0 || s.x + s.width > tex.width() || s.y + s.height > tex.height()) return false;
    Source src;
    src.Tex = &tex;
    // Only the pointer is kept. Exactly one of Alpha and Rgba is set, and the drawing code tells
    // the two formats apart by which one is null.
    if (tex.format() == TextureFormat::Alpha8) src.Alpha = tex.AlphaPixels().data();
    else src.Rgba = tex.Pixels().data();
    src.Width = tex.width();
    src.Runs = nullptr;  // looked up only when something is drawn
    return Queue(src, tex.width(), tex.height(), s.x, s.y, s.width, s.height, dx, dy, mod, clip, blend);
}

bool SoftwareBlitter::CopyScaled(const Texture& tex, RectInt s, RectInt d, Color32 mod, std::optional<RectInt> clip,
                                 BlendMode blend) {
    if (s.width <= 0 || s.height <= 0) return false;
    if (s.x < 0 || s.y < 0 || s.x + s.width > tex.width() || s.y + s.height > tex.height()) return false;
    // An empty target rectangle counts as drawn, unlike a bad source rectangle, which is refused.
    if (d.width <= 0 || d.height <= 0) return true;
    if (d.width == s.width && d.height == s.height) return Copy(tex, s, d.x, d.y, mod, clip, blend);
    // Nothing is resampled for a copy that lands outside.
    int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
    int x1 = std::min(d.x + d.width, _target.Width), y1 = std::min(d.y + d.height, _target.Height);
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->width);
        y1 = std::min(y1, clip->y + clip->height);
    }
    if (x0 >= x1 || y0 >= y1) return true;
    const Uniform u = UniformOf(tex, s);
    if (u.Rows && u.Cols) {
        // One colour: a fill of it, tinted.
        const Color32 p = tex.PixelFromTop(s.x, s.y);
        // The tint is worked into the colour here because a fill has no separate one. If the
        // result is clear, Fill drops it.
        const Color32 q(static_cast<std::uint8_t>(Mul255(p.r, mod.r)), static_cast<std::uint8_t>(Mul255(p.g, mod.g)),
                        static_cast<std::uint8_t>(Mul255(p.b, mod.b)), static_cast<std::uint8_t>(Mul255(p.a, mod.a)));
        Fill(d, q, clip, blend);
        return true;
    }
    // Uniform rows: resampled down one column; uniform columns: along one row.
    const RectInt piece = u.Rows ? RectInt{s.x, s.y, 1, s.height} : u.Cols ? RectInt{s.x, s.y, s.width, 1} : s;
    // An image of 100 x 50 whose rows are each one colour, drawn at 300 x 200, is resampled from a
    // piece of 1 x 50 to 1 x 200. The cache then holds 200 pixels instead of 60000, and the copy
    // repeats them across.
    const int pw = u.Rows ? 1 : d.width, ph = u.Cols ? 1 : d.height;
    Scaled& e = ScaledOf(tex, piece, pw, ph);
    e.LastUsed = _generation;
    Source src;
    src.RepeatX = u.Rows;
    src.RepeatY = u.Cols;
    // A scaled source has no texture pointer for Fingerprint to look at, so its key is hashed
    // instead. The repeat directions are mixed in because they change how the same stored pixels
    // cover the target.
    src.Ident = Mix64(ScaledKeyHash::Full(ScaledKey{tex.InstanceId(), tex.Version(), piece.x, piece.y, piece.width,
                                                    piece.height, pw, ph}) ^ (u.Rows ? 1u : 0u) ^ (u.Cols ? 2u : 0u));
    src.Rgba = e.Rgba.empty() ? nullptr : e.Rgba.data();
    src.Alpha = e.Alpha.empty() ? nullptr : e.Alpha.data();
    src.Width = pw;
    src.Runs = &e.Runs;
    return Queue(src, d.width, d.height, 0, 0, d.width, d.height, d.x, d.y, mod, clip, blend);
}

SoftwareBlitter::Uniform SoftwareBlitter::UniformOf(const Texture& tex, RectInt s) {
    // The size of -1 x -1 stands for no target size, since the answer depends on the source
    // rectangle alone. The version is in the key, so changed pixels are looked at afresh.
    const ScaledKey key{tex.InstanceId(), tex.Version(), s.x, s.y, s.width, s.height, -1, -1};
    auto it = _uniform.find(key);
    if (it != _uniform.end()) return it->second;
    // Emptying the map costs no more than scanning the rectangles again when they are next drawn.
    if (_uniform.size() > 8192) _uniform.clear();  // old versions and rectangles pile up otherwise
    // Both start as true and are disproved: Rows by a pixel that differs from the first of its
    // row, Cols by one that differs from the top of its column. The scan stops once both have
    // failed, so a varied image is usually settled after a few pixels, while a uniform one is read
    // in full.
    Uniform u{true, true};
    for (int y = s.y; y < s.y + s.height && (u.Rows || u.Cols); ++y)
        for (int x = s.x; x < s.x + s.width; ++x) {
            const Color32 p = tex.PixelFromTop(x, y);
            if (u.Rows && p != tex.PixelFromTop(s.x, y)) u.Rows = false;
            if (u.Cols && p != tex.PixelFromTop(x, s.y)) u.Cols = false;
            if (!u.Rows && !u.Cols) break;
        }
    _uniform.emplace(key, u);
    return u;
}

void SoftwareBlitter::Fill(RectInt d, Color32 color, std::optional<RectInt> clip, BlendMode blend) {
    // A colour with an alpha of 0 changes nothing in either blend mode, so it never enters the
    // queue.
    if (d.width <= 0 || d.height <= 0 || color.a == 0) return;
    Source src;
    src.Solid = true;
    // The colour travels in Mod and the offsets stay 0, as there are no source pixels to find.
    // Clipping is done here because fills do not pass through Queue.
    PendingCopy c{src, std::max(d.x, 0), std::max(d.y, 0), std::min(d.x + d.width, _target.Width),
                  std::min(d.y + d.height, _target.Height), 0, 0, color, blend == BlendMode::Multiply};
    if (clip) {
        c.X0 = std::max(c.X0, clip->x);
        c.Y0 = std::max(c.Y0, clip->y);
        c.X1 = std::min(c.X1, clip->x + clip->width);
        c.Y1 = std::min(c.Y1, clip->y + clip->height);
    }
    if (c.X0 >= c.X1 || c.Y0 >= c.Y1) return;
    _pending.push_back(c);
}

bool SoftwareBlitter::Queue(const Source& src, int srcW, int srcH, int sx, int sy, int w, int h, int dx, int dy,
                            Color32 mod, std::optional<RectInt> clip, BlendMode blend) {
    (void)srcW;
    (void)srcH;
    int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    int x1 = std::min(dx + w, _target.Width), y1 = std::min(dy + h, _target.Height);
    if (clip) {
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->width);
        y1 = std::min(y1, clip->y + clip->height);
    }
    if (x0 >= x1 || y0 >= y1) return true;
    // The offsets turn a target pixel into a source pixel by addition. Copying from column 10 to x
    // = 100 gives OffsetU = -90, so x = 105 reads column 15. Clipping moves X0 but not the offset:
    // with sx = 0 and dx = -5, x = 0 reads column 5.
    PendingCopy c{src, x0, y0, x1, y1, sx - dx, sy - dy, mod, blend == BlendMode::Multiply};
    // Scaled sources arrive with the runs of their cache entry; a plain texture's runs are found
    // only now that something will be drawn.
    if (!c.Src.Runs) c.Src.Runs = &RunsOf(*src.Tex);
    _pending.push_back(c);
    return true;
}

SoftwareBlitter::AlphaRuns& SoftwareBlitter::RunsOf(const Texture& tex) {
    // The last texture's entry is kept at hand to save a lookup. Forget must reset it when that
    // texture goes.
    AlphaRuns* r = tex.InstanceId() == _lastRunsId ? _lastRuns : nullptr;
    if (!r) {
        r = &_runs[tex.InstanceId()];
        _lastRunsId = tex.InstanceId();
        _lastRuns = r;
    }
    // A new texture, or one whose size changed, starts with empty rows at version 0, which never
    // matches, so RowRuns scans a row when it is first needed.
    if (r->Width != tex.width() || r->Height != tex.height() || r->Rows.size() != static_cast<size_t>(tex.height())) {
        r->Width = tex.width();
        r->Height = tex.height();
        r->Rows.assign(static_cast<size_t>(tex.height()), {});
        r->RowVersion.assign(static_cast<size_t>(tex.height()), 0);  // texture versions start at 1
    }
    return *r;
}

SoftwareBlitter::Scaled& SoftwareBlitter::ScaledOf(const Texture& tex, RectInt s, int w, int h) {
    // With the version in the key, a changed texture misses and is resampled. The entry of its old
    // version stays until Trim or Forget removes it.
    ScaledKey key{tex.InstanceId(), tex.Version(), s.x, s.y, s.width, s.height, w, h};
    auto it = _scaled.find(key);
    if (it != _scaled.end()) return it->second;
    Scaled& e = _scaled[key];
    Resample(tex, s, w, h, e);
    e.Runs.Width = w;
    e.Runs.Height = h;
    e.Runs.Rows.resize(static_cast<size_t>(h));
    // Version 1 is what RowRuns expects of a source without a texture, so these rows, scanned
    // right here, are not scanned again.
    e.Runs.RowVersion.assign(static_cast<size_t>(h), 1);
    for (int y = 0; y < h; ++y) {
        if (!e.Alpha.empty()) {
            const std::uint8_t* row = e.Alpha.data() + static_cast<size_t>(y) * w;
            ScanRow(w, [row](int x) { return row[x]; }, e.Runs.Rows[static_cast<size_t>(y)]);
        } else {
            const Color32* row = e.Rgba.data() + static_cast<size_t>(y) * w;
            ScanRow(w, [row](int x) { return row[x].a; }, e.Runs.Rows[static_cast<size_t>(y)]);
        }
    }
    // Trim and Forget subtract Bytes() when they erase an entry, so an entry must keep its size
    // after this point or the total drifts.
    _scaledBytes += e.Bytes();
    ++_resamples;
    return e;
}

// The two axes are resampled one after the other: first each source row to W columns, then those
// rows to H. This needs far fewer products than weighing a whole block of source pixels for each
// target pixel.
void SoftwareBlitter::Resample(const Texture& tex, RectInt s, int W, int H, Scaled& out) {
    const bool point = tex.filterMode == FilterMode::Point;
    const bool alpha8 = tex.format() == TextureFormat::Alpha8;
    const Taps tx = AxisTaps(s.width, W, point), ty = AxisTaps(s.height, H, point);
    const int channels = alpha8 ? 1 : 4;
    // Horizontal pass over the source rows, premultiplied.
    std::vector<float> rows(static_cast<size_t>(s.height) * W * channels);
    for (int y = 0; y < s.height; ++y) {
        float* o = rows.data() + static_cast<size_t>(y) * W * channels;
        if (alpha8) {
            const std::uint8_t* src = tex.AlphaPixels().data() + static_cast<size_t>(s.y + y) * tex.width() + s.x;
            for (int i = 0; i < W; ++i) {
                float a = 0;
                const float* wt = &tx.Weights[static_cast<size_t>(tx.Offset[static_cast<size_t>(i)])];
                for (int k = 0; k < tx.Count[static_cast<size_t>(i)]; ++k) a += wt[k] * src[tx.First[static_cast<size_t>(i)] + k];
                o[i] = a;
            }
        } else {
            const Color32* src = tex.Pixels().data() + static_cast<size_t>(s.y + y) * tex.width() + s.x;
            for (int i = 0; i < W; ++i) {
                float r = 0, g = 0, b = 0, a = 0;
                const float* wt = &tx.Weights[static_cast<size_t>(tx.Offset[static_cast<size_t>(i)])];
                for (int k = 0; k < tx.Count[static_cast<size_t>(i)]; ++k) {
                    const Color32 p = src[tx.First[static_cast<size_t>(i)] + k];
                    // Colours are weighted by their alpha so that clear pixels add no colour.
                    // Opaque red averaged with clear black gives r = 32512.5 and a = 127.5;
                    // dividing at the end yields red 255 at alpha 128 instead of a darkened red.
                    const float pa = wt[k] * p.a;
                    r += pa * p.r;
                    g += pa * p.g;
                    b += pa * p.b;
                    a += pa;
                }
                o[4 * i] = r;
                o[4 * i + 1] = g;
                o[4 * i + 2] = b;
                o[4 * i + 3] = a;
            }
        }
    }
    // Vertical pass, then back from premultiplied.
    if (alpha8) out.Alpha.resize(static_cast<size_t>(W) * H);
    else out.Rgba.resize(static_cast<size_t>(W) * H);
    std::vector<float> acc(static_cast<size_t>(W) * channels);
    for (int j = 0; j < H; ++j) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const float* wt = &ty.Weights[static_cast<size_t>(ty.Offset[static_cast<size_t>(j)])];
        for (int k = 0; k < ty.Count[static_cast<size_t>(j)]; ++k) {
            // First and Count index the rows of the horizontal pass, which begin at the
            // rectangle's top, not at the texture's.
            const float* r = rows.data() + static_cast<size_t>(ty.First[static_cast<size_t>(j)] + k) * W * channels;
            for (size_t q = 0; q < acc.size(); ++q) acc[q] += wt[k] * r[q];
        }
        if (alpha8) {
            for (int i = 0; i < W; ++i) out.Alpha[static_cast<size_t>(j) * W + i] = ToByte(acc[static_cast<size_t>(i)]);
            continue;
        }
        for (int i = 0; i < W; ++i) {
            const float* p = &acc[static_cast<size_t>(4 * i)];
            Color32& o = out.Rgba[static_cast<size_t>(j) * W + i];
            const std::uint8_t a = ToByte(p[3]);
            // An alpha under 0.5 rounds to 0. Storing plain clear there also keeps the division
            // below from meeting a zero.
            if (a == 0) {
                o = Color32(0, 0, 0, 0);
                continue;
            }
            // The unrounded alpha is the divisor; the rounded one would shift the colours of faint
            // pixels.
            const float k = 1.0f / p[3];
            o = Color32(ToByte(p[0] * k), ToByte(p[1] * k), ToByte(p[2] * k), a);
        }
    }
}

void SoftwareBlitter::Trim() {
    if (_scaledBytes <= _cacheBudget) return;
    // Going down to half the budget leaves room, so the next few new images do not set off another
    // pass. Entries used since the last Clear are kept even if the cache then stays over its
    // budget. The rest go in the map's order, not the oldest first.
    for (auto it = _scaled.begin(); it != _scaled.end() && _scaledBytes > _cacheBudget / 2;) {
        if (it->second.LastUsed < _generation) {
            _scaledBytes -= it->second.Bytes();
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

BlitCacheStats SoftwareBlitter::CacheStats() const {
    return {static_cast<int>(_scaled.size()), _scaledBytes, _resamples};
}

void SoftwareBlitter::Forget(std::uint64_t id) {
    if (HasPending()) Finish();  // waiting copies may read the texture's pixels
    _runs.erase(id);
    // The shortcut would point to the erased entry and hand it out if the same id were looked up
    // again.
    if (_lastRunsId == id) {
        _lastRunsId = 0;
        _lastRuns = nullptr;
    }
    std::erase_if(_uniform, [id](const auto& kv) { return kv.first.Texture == id; });
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (it->first.Texture == id) {
            _scaledBytes -= it->second.Bytes();
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void SoftwareBlitter::Finish() {
    if (!HasPending()) return;
    // Without pixels to draw into, the queue is dropped, or it would wait on and be drawn into a
    // later target.
    if (!_target.Pixels) {
        _pending.clear();
        _pendingClear.reset();
        return;
    }
    constexpr int kBand = 64;  // rows: 64 x 1080 pixels fit a core's cache with the sources
    const int height = _target.Height;
    // Rounded up, so the last band may be shorter: a height of 1000 gives 16 bands, the last with
    // rows 960 to 999.
    const int bands = (height + kBand - 1) / kBand;
    // A counting sort of the copies by band. Counts are gathered one place ahead, so the running
    // sum turns them into each band's start. A copy of rows 60 to 129 is entered in bands 0, 1 and
    // 2.
    _bandStart.assign(static_cast<size_t>(bands) + 1, 0);
    for (const PendingCopy& c : _pending)
        for (int b = c.Y0 / kBand; b <= (c.Y1 - 1) / kBand; ++b) ++_bandStart[static_cast<size_t>(b) + 1];
    for (int b = 0; b < bands; ++b) _bandStart[static_cast<size_t>(b) + 1] += _bandStart[static_cast<size_t>(b)];
    _bandItems.resize(_bandStart.back());
    // These are the write positions, starting at each band's start. Going through the queue from
    // front to back keeps its order within a band, which blending depends on.
    _bandFill.assign(_bandStart.begin(), _bandStart.end() - 1);
    for (std::uint32_t i = 0; i < _pending.size(); ++i) {
        const PendingCopy& c = _pending[i];
        for (int b = c.Y0 / kBand; b <= (c.Y1 - 1) / kBand; ++b) _bandItems[_bandFill[static_cast<size_t>(b)]++] = i;
    }
    // A frame from a clear: each band's pixels follow from its copies alone, so a band
    // drawn from the same copies as the last frame's still holds the right pixels.
    const bool fromClear = _pendingClear.has_value();
    // There is nothing to compare with after SetTarget or after a frame drawn without a clear,
    // since both empty _bandHash; then all bands are drawn.
    const bool compare = fromClear && _bandHash.size() == static_cast<size_t>(bands);
    _frameStats = {bands, 0};
    if (fromClear) {
        std::uint32_t clear;
        std::memcpy(&clear, &*_pendingClear, sizeof clear);
        // The clear colour seeds the hash, so a new background redraws every band, even one
        // without copies.
        _newHash.assign(static_cast<size_t>(bands), Mix64(clear ^ 0xC1EA2000000000ull));
        for (int b = 0; b < bands; ++b) {
            std::uint64_t& h = _newHash[static_cast<size_t>(b)];
            // Each step mixes the hash so far with the next copy, so the same copies in another
            // order give another result. The whole copy is hashed, not just its part in this band:
            // moving a tall image redraws all the bands it touches.
            for (std::uint32_t k = _bandStart[static_cast<size_t>(b)]; k < _bandStart[static_cast<size_t>(b) + 1]; ++k)
                h = Mix64(h + Fingerprint(_pending[_bandItems[k]]));
        }
    }
    for (int b = 0; b < bands; ++b) {
        const int y0 = b * kBand, y1 = std::min(height, y0 + kBand);
        if (compare && _newHash[static_cast<size_t>(b)] == _bandHash[static_cast<size_t>(b)]) {
            ++_frameStats.BandsSkipped;
            continue;
        }
        DrawBand(b, y0, y1);
    }
    if (fromClear) _bandHash.swap(_newHash);
    else _bandHash.clear();  // drawn over what was there: the fingerprints no longer tell
    _pending.clear();
    _pendingClear.reset();
    // This must follow the emptying of the queue: waiting copies point into the cached images that
    // Trim may erase.
    Trim();
}

const std::vector<std::uint32_t>& SoftwareBlitter::RowRuns(const PendingCopy& c, int v) {
    const Source& src = c.Src;
    AlphaRuns& runs = *src.Runs;
    const std::uint64_t version = src.Tex ? src.Tex->Version() : 1;
    // The whole source row is scanned, not just the columns of this copy, so the result serves any
    // rectangle of the texture until its version changes.
    if (runs.RowVersion[static_cast<size_t>(v)] != version) {
        if (src.Rgba) {
            const Color32* srow = src.Rgba + static_cast<size_t>(v) * src.Width;
            ScanRow(src.Width, [srow](int x) { return srow[x].a; }, runs.Rows[static_cast<size_t>(v)]);
        } else {
            const std::uint8_t* arow = src.Alpha + static_cast<size_t>(v) * src.Width;
            ScanRow(src.Width, [arow](int x) { return arow[x]; }, runs.Rows[static_cast<size_t>(v)]);
        }
        runs.RowVersion[static_cast<size_t>(v)] = version;
    }
    return runs.Rows[static_cast<size_t>(v)];
}

void SoftwareBlitter::MarkOpaque(const PendingCopy& c, int y, std::uint64_t* cover) {
    // DrawBand calls this only for copies that pass Hides(), so a fill here covers its full width.
    if (c.Src.Solid) {
        SetBits(cover, c.X0, c.X1);
        return;
    }
    if (c.Src.RepeatX) {
        // A source that repeats across is one pixel wide, so the row number is also the index of
        // its pixel.
        const int v = y + c.OffsetV;
        if ((c.Src.Rgba ? c.Src.Rgba[v].a : c.Src.Alpha[v]) == 255) SetBits(cover, c.X0, c.X1);
        return;
    }
    const int u0 = c.X0 + c.OffsetU, u1 = c.X1 + c.OffsetU;
    const std::vector<std::uint32_t>& row = RowRuns(c, SourceRow(c, y));
    if (row.empty()) return;  // many short runs: nothing worth telling
    auto k = RunAt(row, u0);
    // A run stores only its end, so the run holding u0 starts at the end of the one before. With
    // runs ending at 10 (clear) and 30 (opaque) and columns 5 to 20 copied to x = 100, OffsetU is
    // -95 and the bits set are 105 to 114.
    int start = k == row.begin() ? 0 : static_cast<int>(*(k - 1) >> 2);
    for (; k != row.end() && start < u1; ++k) {
        const int end = static_cast<int>(*k >> 2);
        if ((*k & 3) == 1) SetBits(cover, std::max(start, u0) - c.OffsetU, std::min(end, u1) - c.OffsetU);
        start = end;
    }
}

void SoftwareBlitter::DrawBand(int b, int y0, int y1) {
    auto* base = static_cast<std::uint8_t*>(_target.Pixels);
    const int width = _target.Width;
    const std::uint32_t first = _bandStart[static_cast<size_t>(b)], end = _bandStart[static_cast<size_t>(b) + 1];
    std::uint32_t fill = 0;
    if (_pendingClear) std::memcpy(&fill, &*_pendingClear, sizeof fill);
    // Opaque copies (drawn untinted in alpha, not multiplied) hide what lies under them:
    // found back to front, what they hide is neither cleared nor drawn. Bands without any
    // draw as they are.
    bool hides = false;
    // One hiding copy is enough to make the coverage pass worthwhile; the search stops at the
    // first.
    for (std::uint32_t k = first; k < end && !hides; ++k) hides = _pending[_bandItems[k]].Hides();
    if (!hides) {
        if (_pendingClear)
            for (int y = y0; y < y1; ++y)
                std::fill_n(reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * _target.Pitch), width, fill);
        for (std::uint32_t k = first; k < end; ++k) {
            const PendingCopy& c = _pending[_bandItems[k]];
            // Null spans make RowSpan return the copy's full width.
            CopyRows(c, std::max(c.Y0, y0), std::min(c.Y1, y1), nullptr);
        }
        return;
    }
    const int words = (width + 63) / 64;
    _cover.assign(static_cast<size_t>(y1 - y0) * words, 0);
    _spanAt.resize(end - first);
    std::uint32_t total = 0;
    for (std::uint32_t k = first; k < end; ++k) {
        const PendingCopy& c = _pending[_bandItems[k]];
        // The spans of the copies lie one after another in a single array, one entry for each row
        // a copy has in this band. _spanAt tells where a copy's entries begin.
        _spanAt[k - first] = total;
        total += static_cast<std::uint32_t>(std::min(c.Y1, y1) - std::max(c.Y0, y0));
    }
    _spans.resize(total);
    // Back to front: each copy's row is drawn from its first to its last pixel not hidden
    // by a later copy (what lies between and is hidden is drawn over again anyway).
    for (std::uint32_t k = end; k-- > first;) {
        const PendingCopy& c = _pending[_bandItems[k]];
        const int ys = std::max(c.Y0, y0), ye = std::min(c.Y1, y1);
        std::uint32_t* spans = &_spans[_spanAt[k - first]];
        for (int y = ys; y < ye; ++y) {
            std::uint64_t* cover = &_cover[static_cast<size_t>(y - y0) * words];
            const int a = FindBit(cover, c.X0, c.X1, false);
            if (a >= c.X1) {
                // The value 0 reads as a span from 0 to 0, which RowSpan reports as empty.
                spans[y - ys] = 0;
                continue;
            }
            const int z = LastClear(cover, a, c.X1);
            // The first pixel goes into the low 16 bits and the end into the high 16, so the
            // target must be no wider than 65535. As pixel a itself is not hidden, z is at least a
            // and the span is never empty here.
            spans[y - ys] = static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(z + 1) << 16;
            // The copy's own pixels are marked only after its span is found, or it would hide
            // itself. From here on they hide the copies that come before it in the queue.
            if (c.Hides()) MarkOpaque(c, y, cover);
        }
    }
    // By now the coverage of the whole band is known, so the clear colour goes only where no
    // opaque pixel will land.
    if (_pendingClear) {
        for (int y = y0; y < y1; ++y) {
            const std::uint64_t* cover = &_cover[static_cast<size_t>(y - y0) * words];
            auto* drow = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * _target.Pitch);
            for (int x = FindBit(cover, 0, width, false); x < width;) {
                const int e = FindBit(cover, x, width, true);
                std::fill_n(drow + x, e - x, fill);
                x = FindBit(cover, e, width, false);
            }
        }
    }
    // The drawing itself runs front to back through the queue, because blended and multiplied
    // copies need what lies beneath them to be finished.
    for (std::uint32_t k = first; k < end; ++k) {
        const PendingCopy& c = _pending[_bandItems[k]];
        CopyRows(c, std::max(c.Y0, y0), std::min(c.Y1, y1), &_spans[_spanAt[k - first]]);
    }
}

bool SoftwareBlitter::RowSpan(const PendingCopy& c, const std::uint32_t* spans, int y, int y0, int& x0, int& x1) {
    x0 = c.X0;
    x1 = c.X1;
    if (spans) {
        // The spans start at the copy's first row in the band, so y0 must be the same row DrawBand
        // counted them from.
        x0 = std::max(x0, static_cast<int>(spans[y - y0] & 0xFFFF));
        x1 = std::min(x1, static_cast<int>(spans[y - y0] >> 16));
    }
    return x0 < x1;
}

std::vector<std::uint32_t>::const_iterator SoftwareBlitter::RunAt(const std::vector<std::uint32_t>& row, int u) {
    // Finds the first run that ends after u, relying on ends that grow along the row. With ends at
    // 10, 30 and 32, u = 10 finds the run ending at 30, as ends are exclusive.
    return std::upper_bound(row.begin(), row.end(), static_cast<std::uint32_t>(u),
                            [](std::uint32_t x, std::uint32_t run) { return x < (run >> 2); });
}

const Color32* SoftwareBlitter::ExpandCoverage(const std::uint8_t* a, int n) {
    // The buffer is shared with RowOf and only grows. The returned row is good until the next call
    // of either.
    if (_expand.size() < static_cast<size_t>(n)) _expand.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) _expand[static_cast<size_t>(i)] = Color32(255, 255, 255, a[i]);
    return _expand.data();
}

const Color32* SoftwareBlitter::RowOf(Color32 colour, int n) {
    if (_expand.size() < static_cast<size_t>(n)) _expand.resize(static_cast<size_t>(n));
    std::fill_n(_expand.begin(), n, colour);
    return _expand.data();
}

void SoftwareBlitter::CopyRows(const PendingCopy& c, int y0, int y1, const std::uint32_t* spans) {
    if (c.Multiply) {
        MultiplyRows(c, y0, y1, spans);
        return;
    }
    const Source& src = c.Src;
    if (src.Solid) {
        // Source-over of one colour: opaque fills, otherwise the colour's row blended.
        auto* base = static_cast<std::uint8_t*>(_target.Pixels);
        // The row is filled once at the copy's full width, and nothing in the loop touches the
        // shared buffer, so each row can blend as much of it as its span needs.
        const Color32* colour = c.Mod.a < 255 ? RowOf(c.Mod, c.X1 - c.X0) : nullptr;
        for (int y = y0; y < y1; ++y) {
            int sx0, sx1;
            if (!RowSpan(c, spans, y, y0, sx0, sx1)) continue;
            auto* drow = reinterpret_cast<Color32*>(base + static_cast<size_t>(y) * _target.Pitch) + sx0;
            if (c.Mod.a == 255) FillPixels(drow, sx1 - sx0, c.Mod);
            else BlendRow(drow, colour, sx1 - sx0, false, c.Mod);
        }
        return;
    }
    const Color32 mod = c.Mod;
    const bool modulate = mod != Color32(255, 255, 255, 255);
    auto* base = static_cast<std::uint8_t*>(_target.Pixels);
#if defined(__SSE2__)
    const BlendConsts consts(mod);
#endif
    // Coverage rows are drawn as white pixels of that alpha.
    const Color32 solid = modulate ? Color32(mod.r, mod.g, mod.b, 255) : Color32(255, 255, 255, 255);
    for (int y = y0; y < y1; ++y) {
        // The pixels of this row drawn: all of the copy's, or those not hidden later.
        int x0, x1;
        if (!RowSpan(c, spans, y, y0, x0, x1)) continue;
        auto* drow = reinterpret_cast<Color32*>(base + static_cast<size_t>(y) * _target.Pitch) + x0;
        if (src.RepeatX) {
            // The row's one colour, tinted, filled or blended over the row.
            const int v = y + c.OffsetV;
            const Color32 p = src.Rgba ? src.Rgba[v] : Color32(255, 255, 255, src.Alpha[v]);
            const Color32 q = modulate ? Tinted(p, mod) : p;
            const int n = x1 - x0;
            if (q.a == 0) continue;
            // The tint is already in q, so BlendRow is told not to modulate.
            if (q.a == 255) FillPixels(drow, n, q);
            else BlendRow(drow, RowOf(q, n), n, false, q);
            continue;
        }
        const int u0 = x0 + c.OffsetU, u1 = x1 + c.OffsetU;  // source columns drawn
        const int v = SourceRow(c, y);
        const Color32* srow = src.Rgba ? src.Rgba + static_cast<size_t>(v) * src.Width : nullptr;
        const std::uint8_t* arow = src.Alpha ? src.Alpha + static_cast<size_t>(v) * src.Width : nullptr;
        const std::vector<std::uint32_t>& row = RowRuns(c, v);
        // Target pixel of source column u: drow + (u - u0).
        if (row.empty()) {  // no long runs: blend it all
            // An empty list of runs means a busy row, so its clear pixels are left for the
            // blending to sort out.
            BlendRow(drow, srow ? srow + u0 : ExpandCoverage(arow + u0, u1 - u0), u1 - u0, modulate, mod);
            continue;
        }
        auto k = RunAt(row, u0);
        for (int u = u0; u < u1 && k != row.end(); ++k) {
            // The last run may go on past the drawn columns, so it is cut at u1.
            const int e = std::min(static_cast<int>(*k >> 2), u1);
            const int n = e - u;
            switch (*k & 3) {
            case 0:
                break;
            case 1:
                if (!srow) {
                    // A fully covered pixel is white, so under an opaque tint it is just the
                    // tint's colour. A partly clear tint has to be blended with what lies beneath.
                    if (mod.a == 255) FillPixels(drow + (u - u0), n, solid);
                    else BlendRow(drow + (u - u0), ExpandCoverage(arow + u, n), n, true, mod);
                } else if (!modulate) {
                    std::memcpy(drow + (u - u0), srow + u, static_cast<size_t>(n) * sizeof(Color32));
                } else if (mod.a == 255) {
                    ModulateRow(drow + (u - u0), srow + u, n, mod);
                } else {
                    BlendRow(drow + (u - u0), srow + u, n, true, mod);
                }
                break;
            default:
                if (srow && n < 4) {
#if defined(__SSE2__)
                    // A short edge run is blended four pixels at a time when the pixels
                    // after it are clear or overwritten anyway (blending leaves clear ones
                    // as they are and gives opaque ones their own colour, so the next run
                    // drawing them again changes nothing).
                    auto next = k + 1;
                    // The four pixels must end within the next run and within u1, or the blend
                    // would write past what this row may draw. For an edge of 2 pixels at u = 10
                    // and an opaque run ending at 40, pixels 12 and 13 are drawn early and then
                    // again.
                    if (next != row.end() && u + 4 <= std::min(static_cast<int>(*next >> 2), u1) &&
                        ((*next & 3) == 0 || ((*next & 3) == 1 && mod.a == 255))) {
                        Blend4(drow + (u - u0), srow + u, modulate, consts);
                        // Moves on by the edge run only, so the next run still starts at its own
                        // first pixel.
                        u = e;
                        break;
                    }
#endif
                    BlendPixels(drow + (u - u0), srow + u, n, modulate, mod);
                } else {
                    BlendRow(drow + (u - u0), srow ? srow + u : ExpandCoverage(arow + u, n), n, modulate, mod);
                }
                break;
            }
            u = e;
        }
    }
}

void SoftwareBlitter::MultiplyRows(const PendingCopy& c, int y0, int y1, const std::uint32_t* spans) {
    const Source& src = c.Src;
    const Color32 mod = c.Mod;
    const bool modulate = mod != Color32(255, 255, 255, 255);
    auto* base = static_cast<std::uint8_t*>(_target.Pixels);
    // A fill multiplies every pixel by the same factors.
    const Color32 solid = src.Solid ? MultiplyFactors(mod) : Color32(255, 255, 255, 255);
    // White, or a colour with an alpha of 0, has factors of 255 in every channel, so the fill
    // would change nothing.
    if (src.Solid && solid == Color32(255, 255, 255, 255)) return;
    for (int y = y0; y < y1; ++y) {
        int x0, x1;
        if (!RowSpan(c, spans, y, y0, x0, x1)) continue;
        auto* drow = reinterpret_cast<Color32*>(base + static_cast<size_t>(y) * _target.Pitch) + x0;
        if (src.Solid) {
            ScaleRow(drow, x1 - x0, solid);
            continue;
        }
        if (src.RepeatX) {
            const int v = y + c.OffsetV;
            const Color32 p = src.Rgba ? src.Rgba[v] : Color32(255, 255, 255, src.Alpha[v]);
            const Color32 q = modulate ? Tinted(p, mod) : p;
            // The source is one colour across, so its factors are found once for the whole row.
            if (q.a != 0) ScaleRow(drow, x1 - x0, MultiplyFactors(q));
            continue;
        }
        const int u0 = x0 + c.OffsetU, u1 = x1 + c.OffsetU;
        const int v = SourceRow(c, y);
        const Color32* srow = src.Rgba ? src.Rgba + static_cast<size_t>(v) * src.Width : nullptr;
        const std::uint8_t* arow = src.Alpha ? src.Alpha + static_cast<size_t>(v) * src.Width : nullptr;
        const std::vector<std::uint32_t>& row = RowRuns(c, v);
        if (row.empty()) {
            // MultiplyRow passes over clear pixels by itself, so a row without usable runs can be
            // handed to it whole.
            MultiplyRow(drow, srow ? srow + u0 : ExpandCoverage(arow + u0, u1 - u0), u1 - u0, modulate, mod);
            continue;
        }
        // Clear runs are skipped; the others multiplied (opaque or not, the same sum).
        auto k = RunAt(row, u0);
        for (int u = u0; u < u1 && k != row.end(); ++k) {
            const int e = std::min(static_cast<int>(*k >> 2), u1);
            const int n = e - u;
            if ((*k & 3) != 0) MultiplyRow(drow + (u - u0), srow ? srow + u : ExpandCoverage(arow + u, n), n, modulate, mod);
            u = e;
        }
    }
}

}  // namespace Engine
