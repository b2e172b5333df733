// CPU-side images. The renderer uploads a texture when its `version` changes; headless runs
// never do, so textures and sprites work the same with or without a GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pl {

struct Texture2D {
    std::string name;
    int width = 0, height = 0;
    int channels = 4;              // 1 (alpha/coverage) or 4 (RGBA), 8 bits each
    std::vector<uint8_t> pixels;   // rows bottom to top
    uint64_t version = 1;          // bump after changing pixels
    bool filterLinear = true;
    uint32_t gpuHandle = 0;        // owned by the renderer

    static std::shared_ptr<Texture2D> Solid(int w, int h, Color c);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
};

// A rectangle of a texture (in pixels) with a pivot, as UI images and sprite renderers use.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Vector4 rect{0, 0, 0, 0};     // x, y, width, height in texture pixels
    Vector2 pivot{0.5f, 0.5f};     // 0..1 inside rect
    float pixelsPerUnit = 100;
    // Nine-slice borders in texture pixels (left, bottom, right, top): a sliced UI image keeps
    // them at their size and stretches only the middle, so one small texture serves any size.
    Vector4 border{0, 0, 0, 0};

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> tex, std::string name = "");
    Vector4 uvRect() const;        // u0, v0, u1, v1
};

}  // namespace pl
