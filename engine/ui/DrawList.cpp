/*
 * Collects UI triangles in shared vertex and index arrays, with commands that each cover a run of
 * indices using one texture, kind and clip. AddQuad, AddFan and Append all go through CommandFor,
 * which extends the last command or starts one at the current end of the index array, so it has to
 * run before their indices are pushed. Here and CopySince cut out what was added since a mark, and
 * Append replays that span later or in another list.
 */
#include "engine/ui/DrawList.h"

namespace pl {

// Compares with the last command only: merging into an earlier one would draw the new triangles
// out of order. The returned reference is good until the next command is pushed.
static UiDrawCommand& CommandFor(UiDrawList& l, const std::shared_ptr<Texture2D>& tex, bool alpha, Vector4 clip) {
    if (!l.commands.empty()) {
        UiDrawCommand& last = l.commands.back();
        if (last.texture == tex && last.alphaTexture == alpha && last.clip == clip) return last;
    }
    l.commands.push_back({tex, alpha, clip, uint32_t(l.indices.size()), 0});
    return l.commands.back();
}

void UiDrawList::AddQuad(const Vector2 p[4], const Vector2 uv[4], Color c, const std::shared_ptr<Texture2D>& tex,
                         bool alphaTexture, Vector4 clip) {
    UiDrawCommand& cmd = CommandFor(*this, tex, alphaTexture, clip);
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    cmd.indexCount += 6;
}

void UiDrawList::AddFan(const std::vector<Vector2>& p, const std::vector<Vector2>& uv, Color c,
                        const std::shared_ptr<Texture2D>& tex, Vector4 clip) {
    if (p.size() < 3) return;
    UiDrawCommand& cmd = CommandFor(*this, tex, false, clip);
    const uint32_t base = uint32_t(vertices.size());
    for (size_t i = 0; i < p.size(); ++i) vertices.push_back({p[i], i < uv.size() ? uv[i] : Vector2(0), c});
    // N points give N - 2 triangles around the first point: five points make (0,1,2), (0,2,3) and
    // (0,3,4), 9 indices.
    for (uint32_t i = 1; i + 1 < p.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
        cmd.indexCount += 3;
    }
}

UiDrawList::Mark UiDrawList::Here() const {
    return {vertices.size(), indices.size(), commands.size(), commands.empty() ? 0 : commands.back().indexCount};
}

void UiDrawList::CopySince(const Mark& m, UiDrawSpan& out) const {
    // The list must not have been cleared since the mark, or this offset lies past its end.
    out.vertices.assign(vertices.begin() + long(m.vertices), vertices.end());
    out.indices.clear();
    // Rebased to the copied vertices: with 8 vertices at the mark, index 10 becomes 2.
    for (size_t i = m.indices; i < indices.size(); ++i) out.indices.push_back(indices[i] - uint32_t(m.vertices));
    out.parts.clear();
    // Only the last command of the mark can have grown since: the list merges with its last one.
    if (m.commands > 0 && commands[m.commands - 1].indexCount > m.lastIndexCount) {
        const UiDrawCommand& c = commands[m.commands - 1];
        out.parts.push_back({c.texture, c.alphaTexture, c.clip, c.indexCount - m.lastIndexCount});
    }
    for (size_t i = m.commands; i < commands.size(); ++i)
        out.parts.push_back({commands[i].texture, commands[i].alphaTexture, commands[i].clip, commands[i].indexCount});
}

void UiDrawList::Append(const UiDrawSpan& span) {
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), span.vertices.begin(), span.vertices.end());
    size_t at = 0;
    for (const UiDrawSpan::Part& p : span.parts) {
        UiDrawCommand& cmd = CommandFor(*this, p.texture, p.alphaTexture, p.clip);
        // Span indices count from the span's first vertex, so base moves them to where its
        // vertices landed here.
        for (size_t i = at; i < at + p.indexCount; ++i) indices.push_back(base + span.indices[i]);
        at += p.indexCount;
        cmd.indexCount += p.indexCount;
    }
}

UiDrawList& UiDrawList::Frame() {
    static UiDrawList list;
    return list;
}

}  // namespace pl
