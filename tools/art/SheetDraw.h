#pragma once
// Drawing on contact sheets: copying and blending pictures, checkerboards, filled
// boxes, area-averaged downscales and text labels (SDL2_ttf). Sheets are for people to
// look at; nothing the game loads is drawn with these.
#include <SDL_ttf.h>

#include <string>

#include "ArtSources.h"

namespace Tools::Art {

// A blank sheet of one colour.
Image BlankImage(int width, int height, Rgba fill);
// Blends one pixel over the sheet (outside the sheet nothing happens).
void Blend(Image& dst, int dx, int dy, Rgba c);
// Blends the w x h region of src at (sx, sy) onto dst at (dx, dy).
void DrawImage(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy);
// The whole picture onto dst at (dx, dy).
inline void DrawImage(Image& dst, const Image& src, int dx, int dy) { DrawImage(dst, src, 0, 0, src.Width, src.Height, dx, dy); }
// A checkerboard (16 px squares) behind transparent sprites.
void Checker(Image& dst, int x0, int y0, int w, int h);
// A filled box blended over the sheet.
void FillBox(Image& dst, int x0, int y0, int w, int h, Rgba c);
// Area-averaged downscale of a region into a w x h picture.
Image Downscale(const Image& src, int sx, int sy, int sw, int sh, int w, int h);
// The text in the palette's dark at (x, y), cut at maxWidth pixels; nothing without a font.
void Label(Image& dst, TTF_Font* font, const std::string& text, int x, int y, int maxWidth);

}  // namespace Tools::Art
