// What the UI and the GUI pass ask the renderer to draw, in screen pixels (origin bottom
// left), back to front. Filled each frame by engine/ui; drawn by engine/render after the 3D
// scene; ignored by headless runs. Plain data: no GL here.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace pl {

struct UiVertex {
    Vector2 pos;   // screen pixels
    Vector2 uv;
    Color color;
};

struct UiDrawCommand {
    std::shared_ptr<Texture2D> texture;  // null: plain colour
    bool alphaTexture = false;           // texture holds coverage only (font atlas)
    Vector4 clip{0, 0, 0, 0};            // x, y, w, h scissor in pixels; zero size: none
    uint32_t firstIndex = 0, indexCount = 0;
};

struct UiDrawList;

// A stretch of a list copied out, to be appended again as it was: its vertices, its indices
// (from the stretch's first vertex) and, per command it added to, the command's texture and
// clip with the number of indices it got. Appended to any list, it makes what drawing the
// stretch again there would make: each part merges with the list's last command where the
// stretch's first quad would, and the parts after it differ from the part before them.
struct UiDrawSpan {
    struct Part {
        std::shared_ptr<Texture2D> texture;
        bool alphaTexture = false;
        Vector4 clip{0, 0, 0, 0};
        uint32_t indexCount = 0;
    };
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Part> parts;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Appends a quad (corners counter-clockwise from bottom left), merging with the last
    // command when texture and clip match.
    void AddQuad(const Vector2 p[4], const Vector2 uv[4], Color c, const std::shared_ptr<Texture2D>& tex,
                 bool alphaTexture = false, Vector4 clip = {0, 0, 0, 0});
    // Appends a convex polygon fan (radial fills).
    void AddFan(const std::vector<Vector2>& p, const std::vector<Vector2>& uv, Color c,
                const std::shared_ptr<Texture2D>& tex, Vector4 clip = {0, 0, 0, 0});

    // Where the list stands, and everything appended since then, copied into `out`.
    struct Mark {
        size_t vertices = 0, indices = 0, commands = 0;
        uint32_t lastIndexCount = 0;  // of the last command then
    };
    Mark Here() const;
    void CopySince(const Mark& m, UiDrawSpan& out) const;
    void Append(const UiDrawSpan& span);

    static UiDrawList& Frame();  // the list of the current frame
};

}  // namespace pl
