/*
 * Reads and writes 8-bit texture pixels as float colors, and turns a sprite's pixel rectangle into
 * texture coordinates.
 */
#include "engine/core/Texture.h"

#include <algorithm>

namespace pl {

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128.
static uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::shared_ptr<Texture2D> Texture2D::Solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>();
    t->width = w;
    t->height = h;
    t->pixels.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    // One channel holds only coverage, returned as the alpha of white.
    if (channels == 1) return {1, 1, 1, pixels[i] / 255.0f};
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

// Leaves version alone: the caller bumps it once after its writes.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    if (channels == 1) {
        pixels[i] = ToByte(c.a);
        return;
    }
    pixels[i] = ToByte(c.r);
    pixels[i + 1] = ToByte(c.g);
    pixels[i + 2] = ToByte(c.b);
    pixels[i + 3] = ToByte(c.a);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Has to precede the move below, which empties tex.
    if (tex) s->rect = {0, 0, float(tex->width), float(tex->height)};
    s->texture = std::move(tex);
    return s;
}

Vector4 Sprite::uvRect() const {
    // Avoids dividing by a zero size.
    if (!texture || texture->width == 0 || texture->height == 0) return {0, 0, 1, 1};
    const float w = float(texture->width), h = float(texture->height);
    // rect.z and rect.w are sizes: {16, 0, 16, 32} in a 64x64 texture gives {0.25, 0, 0.5, 0.5}.
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace pl
