/*
 * Turns widgets into screen-space quads and fans in a UiDrawList. Graphic::Draw calls the
 * subclass's Populate once, or twice when an enabled Shadow is attached; DrawColor and DrawMatrix
 * read the shadow state Draw has set, so the same Populate serves both passes. GatherDrawInputs
 * records the values a draw depends on, and each subclass adds its own through AppendDrawInputs.
 * Image builds plain, sliced or partly filled shapes in 0..1 coordinates, while Text keeps a
 * cached layout that measuring, drawing and change tracking share.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace pl {

namespace {
// Drops z and w without a perspective divide, so it suits affine matrices only.
Vector2 ToScreen(const Matrix4& m, Vector2 p) {
    const Vector4 w = m * Vector4(p.x, p.y, 0, 1);
    return {w.x, w.y};
}

Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Graphic

void Graphic::Awake() { RectTransform::Of(gameObject()); }

// Climbs to the root without stopping at the first hit, so the outermost enabled canvas wins; null
// if there is none.
Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) found = c;
    return found;
}

// A new fade starts from the current tint, even halfway through another, so the colour doesn't
// jump.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    if (duration <= 0) {
        tint_ = fadeTo_ = target;
        fading_ = false;
        return;
    }
    // Repeating a call with the same target must not reset the clock, or a caller doing so every
    // frame would never see the fade end.
    if (fading_ && fadeTo_ == target) return;
    if (!fading_ && tint_ == target) return;
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeScaled_ = !ignoreTimeScale;
    fading_ = true;
}

// fadeDuration_ is above zero whenever fading_ is set, because CrossFadeColor handles other
// durations at once. With a duration of 0.2 and 0.05 elapsed, t is 0.25.
void Graphic::UpdateFade() {
    if (!fading_) return;
    fadeElapsed_ += fadeScaled_ ? Time::deltaTime() : Time::unscaledDeltaTime();
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    tint_ = Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) fading_ = false;
}

Color Graphic::DrawColor(float alpha) const {
    // Draw has already worked the alphas into shadowColor_ where wanted; multiplying here would
    // count them twice.
    if (shadowPass_) return shadowColor_;
    Color c = color * tint_;
    c.a *= alpha;
    return c;
}

Matrix4 Graphic::DrawMatrix() const {
    Matrix4 m = transform()->localToWorldMatrix();
    // Column 3 holds the translation, so the offset is added after rotation and scale; Draw has
    // already put it in that space.
    if (shadowPass_) {
        m[3].x += shadowOffset_.x;
        m[3].y += shadowOffset_.y;
    }
    return m;
}

// The shadow goes into the list ahead of the graphic itself. shadowPass_ has to be cleared before
// the second Populate, or that one would take the shadow's colour and offset too.
void Graphic::Draw(UiDrawList& list, float alpha) {
    const Shadow* s = gameObject()->GetComponent<Shadow>();
    if (s && s->enabled()) {
        const Matrix4 m = transform()->localToWorldMatrix();
        // With w = 0 the translation is left out but rotation and scale count: under a scale of 2,
        // a distance of (1, -1) becomes (2, -2).
        const Vector4 d = m * Vector4(s->effectDistance, 0, 0);
        shadowOffset_ = {d.x, d.y};
        shadowColor_ = s->effectColor;
        if (s->useGraphicAlpha) shadowColor_.a *= color.a * tint_.a * alpha;
        shadowPass_ = true;
        Populate(list, alpha);
        shadowPass_ = false;
    }
    Populate(list, alpha);
}

// False means the record can't stand for the drawing: the subclass declined or the inputs
// overflowed. Any new value that affects drawing has to be added here or in AppendDrawInputs.
bool Graphic::GatherDrawInputs(float alpha, DrawInputs& in) {
    in.Clear();
    in.Add(alpha);
    in.Add(color);
    in.Add(tint_);
    in.Add(transform()->localToWorldMatrix());
    in.Add(rectTransform()->rect());
    const Shadow* s = gameObject()->GetComponent<Shadow>();
    const bool shadow = s && s->enabled();
    in.Add(shadow);
    if (shadow) {
        in.Add(s->effectColor);
        in.Add(s->effectDistance);
        in.Add(s->useGraphicAlpha);
    }
    // AppendDrawInputs must run before the overflow test, since its own additions may be the ones
    // that don't fit.
    return AppendDrawInputs(in) && !in.overflowed;
}

// Only the rectangle counts: transparent pixels, the fill amount and the space left by
// preserveAspect are hit as well.
bool Graphic::Raycast(Vector2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

// ---------------------------------------------------------------------------------------------
// Image

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

bool Image::AppendDrawInputs(DrawInputs& in) {
    in.Add(sprite.get());
    // The sprite's fields go in beside its pointer, so a sprite edited in place also changes the
    // record.
    if (sprite) {
        in.Add(sprite->texture.get());
        in.Add(sprite->uvRect());
        in.Add(sprite->rect);
        in.Add(sprite->border);
        in.Add(sprite->pixelsPerUnit);
    }
    in.Add(type);
    in.Add(fillMethod);
    in.Add(fillOrigin);
    in.Add(fillClockwise);
    in.Add(preserveAspect);
    in.Add(fillAmount_);
    return true;
}

void Image::Populate(UiDrawList& list, float alpha) {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect r = rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const std::shared_ptr<Texture2D> tex = sprite ? sprite->texture : nullptr;
    const Vector4 uvr = sprite ? sprite->uvRect() : Vector4(0, 0, 1, 1);
    // Shrinks the rectangle to the sprite's proportions and centres it. A 200x100 sprite in a
    // 100x100 rectangle has aspect 2, so h is 50 and y moves up by 25.
    if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0) {
        const float aspect = sprite->rect.z / sprite->rect.w;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    const Matrix4 m = DrawMatrix();
    // Normalised (0..1 across the rectangle) to screen and to UV.
    auto pos = [&](Vector2 n) { return ToScreen(m, {r.x + n.x * r.width, r.y + n.y * r.height}); };
    auto uv = [&](Vector2 n) { return Vector2(uvr.x + n.x * (uvr.z - uvr.x), uvr.y + n.y * (uvr.w - uvr.y)); };
    auto quad = [&](Vector2 n0, Vector2 n1) {
        // Corners run lower left, lower right, upper right, upper left; positions and UVs share
        // the order.
        const Vector2 ns[4] = {{n0.x, n0.y}, {n1.x, n0.y}, {n1.x, n1.y}, {n0.x, n1.y}};
        Vector2 p[4], u[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = pos(ns[i]);
            u[i] = uv(ns[i]);
        }
        list.AddQuad(p, u, c, tex);
    };

    // Without a usable sprite a sliced image falls through to the single full quad below.
    if (type == Type::Sliced && sprite && sprite->rect.z > 0 && sprite->rect.w > 0) {
        // Borders in rectangle units, shrunk alike where two of them would overlap.
        const float unit = 100.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f);
        const Vector4 b = sprite->border;
        // Border order is left, bottom, right, top. At 200 pixels per unit, unit is 0.5 and a
        // 20-pixel border takes 10 units.
        float l = b.x * unit, bo = b.y * unit, rr = b.z * unit, t = b.w * unit;
        // Borders of 30 and 10 in a width of 20 give k = 0.5, hence 15 and 5, leaving no middle
        // column.
        if (l + rr > r.width) {
            const float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (bo + t > r.height) {
            const float k = r.height / (bo + t);
            bo *= k;
            t *= k;
        }
        const float xs[4] = {0, l / r.width, 1 - rr / r.width, 1};
        const float ys[4] = {0, bo / r.height, 1 - t / r.height, 1};
        // UV cuts use the unshrunk border over the sprite's size, while xs and ys use the scaled
        // one; that is what lets the corners keep their size as the middle stretches.
        const float us[4] = {0, b.x / sprite->rect.z, 1 - b.z / sprite->rect.z, 1};
        const float vs[4] = {0, b.y / sprite->rect.w, 1 - b.w / sprite->rect.w, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // A missing border or a squeezed-out middle gives an empty cell, which gets no
                // quad.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                const Vector2 ns[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
                const Vector2 ts[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
                Vector2 p[4], u[4];
                for (int k = 0; k < 4; ++k) {
                    p[k] = pos(ns[k]);
                    u[k] = uv(ts[k]);
                }
                list.AddQuad(p, u, c, tex);
            }
        return;
    }
    const float f = type == Type::Filled ? fillAmount_ : 1.0f;
    if (f <= 0) return;
    if (type == Type::Simple || f >= 1) {
        quad({0, 0}, {1, 1});
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // The UVs are cut along with the positions, so the fill uncovers the sprite instead of
            // squashing it. At f = 0.3 from the right, x runs from 0.7 to 1; any other origin
            // fills from the left.
            if (fillOrigin == Right)
                quad({1 - f, 0}, {1, 1});
            else
                quad({0, 0}, {f, 1});
            return;
        case FillMethod::Vertical:
            if (fillOrigin == Top)
                quad({0, 1 - f}, {1, 1});
            else
                quad({0, 0}, {1, f});
            return;
        case FillMethod::Radial360: {
            // A fan about the centre in the unit square's own angles, so a quarter fill always
            // reaches a corner whatever the rectangle's aspect.
            static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            const float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
            const float sweep = f * 360.0f;
            const float dir = fillClockwise ? -1.0f : 1.0f;
            // Pushes a direction out to the unit square's edge by dividing by its larger
            // component: 0 degrees gives (1, 0.5), 45 gives (1, 1). That component is never below
            // about 0.7, so k stays finite.
            auto border = [](float deg) {
                const float a = glm::radians(deg);
                const Vector2 d(std::cos(a), std::sin(a));
                const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
                return Vector2(0.5f) + d * k * 0.5f;
            };
            // The buffers keep their storage between calls on a thread, so they must be emptied
            // before each fan.
            thread_local std::vector<Vector2> ps, us;
            ps.clear();
            us.clear();
            auto add = [&](Vector2 n) {
                ps.push_back(pos(n));
                us.push_back(uv(n));
            };
            add({0.5f, 0.5f});
            add(border(a0));
            // Corners the sweep passes, in sweep order.
            float deltas[4];
            int count = 0;
            for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
                // Angle from the start to the corner along the sweep; adding 720 keeps fmod's
                // argument positive. From the top (90) clockwise, the corner at 45 gives 45 and
                // the one at 135 gives 315, so a quarter fill passes only the first.
                float d = std::fmod((corner - a0) * dir + 720.0f, 360.0f);
                // A corner right at the sweep's end, as at f = 0.125, is left out because the end
                // point is added separately.
                if (d > 1e-4f && d < sweep - 1e-4f) deltas[count++] = d;
            }
            // The corners are listed by absolute angle, which needn't match the sweep order;
            // unsorted, the fan's outline would cross itself.
            for (int i = 1; i < count; ++i)  // at most four: insertion sort
                for (int j = i; j > 0 && deltas[j - 1] > deltas[j]; --j) std::swap(deltas[j - 1], deltas[j]);
            for (int i = 0; i < count; ++i) add(border(a0 + dir * deltas[i]));
            add(border(a0 + dir * sweep));
            list.AddFan(ps, us, c, tex);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Text

const std::shared_ptr<Font>& Text::usedFont() const { return font ? font : Font::Default(); }

TextSettings Text::SettingsFor(int size, const Rect& r) const {
    TextSettings s;
    s.pixelSize = float(size);
    s.alignment = alignment;
    // A width of 0 would switch wrapping off, so an empty box wraps at a tiny width instead.
    s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(r.width, 1e-3f) : 0;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    return s;
}

// The 0.01 slack keeps rounding from rejecting text that exactly fills the box.
bool Text::Fits(int size, const Rect& r) const {
    const Vector2 m = usedFont()->Measure(text, SettingsFor(size, r));
    return m.y <= r.height + 0.01f && m.x <= r.width + 0.01f;
}

// Holds what the layout depends on apart from the text, which layout() compares through keyText_.
// Colour is absent because it is applied when drawing.
Text::Key Text::MakeKey() const {
    Key k;
    k.font = usedFont().get();
    k.fontSize = fontSize;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.alignment = alignment;
    k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    k.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    k.richText = richText;
    k.bestFit = resizeTextForBestFit;
    k.lineSpacing = lineSpacing;
    k.rect = rectTransform()->rect();
    return k;
}

// Measures at fontSize with wrapping off, so neither the box nor best fit affects the result.
float Text::preferredWidth() const {
    TextSettings s = SettingsFor(fontSize, {});
    s.wrapWidth = 0;
    return usedFont()->Measure(text, s).x;
}

float Text::preferredHeight() const {
    return usedFont()->Measure(text, SettingsFor(fontSize, rectTransform()->rect())).y;
}

// The best-fit size is settled inside layout(), which therefore has to run first.
int Text::fontSizeUsed() {
    layout();
    return usedSize_;
}

// Lays out again only when the key or the text has changed. The returned reference is to a member
// that the next such change overwrites; its positions are in the rectangle's own space.
const TextLayout& Text::layout() {
    const Key k = MakeKey();
    if (laidOut_ && k == key_ && keyText_ == text) return layout_;
    key_ = k;
    keyText_ = text;
    laidOut_ = true;
    ++layoutVersion_;

    const Rect r = k.rect;
    const Font& f = *usedFont();
    int size = fontSize;
    if (resizeTextForBestFit) {
        int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = std::max(resizeTextMinSize, resizeTextMaxSize);
        // Binary search for the largest size that fits, relying on larger sizes never fitting
        // better; if none fits, the smallest stays.
        size = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Fits(mid, r)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    usedSize_ = size;
    const TextSettings s = SettingsFor(size, r);
    f.Layout(text, s, layout_);
    if (k.truncate && layout_.lineHeight > 0 && layout_.size.y > r.height + 0.01f) {
        // Whole lines that fit: a height of 50 with 20-pixel lines keeps 2.
        const size_t keep = size_t(std::max(0.0f, std::floor((r.height + 0.01f) / layout_.lineHeight)));
        if (keep < layout_.lines.size()) {
            size_t cut = 0;
            if (keep > 0) {
                // Cutting at shownEnd drops the line break too, which would otherwise add an empty
                // line. byteIndex is needed because tags and multi-byte characters make character
                // and byte positions differ.
                const int shownEnd = layout_.lines[keep - 1].shownEnd;
                cut = shownEnd < int(layout_.chars.size()) ? size_t(layout_.chars[size_t(shownEnd)].byteIndex)
                                                           : text.size();
            }
            // Laid out afresh rather than trimmed, so that middle and lower alignment place only
            // the kept lines.
            f.Layout(std::string_view(text).substr(0, cut), s, layout_);
        }
    }
    // Shifts the block from its anchor into the rectangle. This must happen once, after the last
    // Layout call, and covers every position but not the size.
    const Vector2 a = AnchorPoint(r, alignment);
    for (GlyphQuad& q : layout_.quads) {
        q.min += a;
        q.max += a;
    }
    for (LaidOutChar& c : layout_.chars) c.x += a.x;
    for (TextLine& L : layout_.lines) {
        L.x += a.x;
        L.baseline += a.y;
    }
    layout_.endCaret += a;
    return layout_;
}

bool Text::AppendDrawInputs(DrawInputs& in) {
    // Brings layoutVersion_ up to date before it is recorded; the number then stands for the whole
    // layout.
    layout();
    in.Add(layoutVersion_);
    in.Add(usedFont()->atlas().get());
    in.Add(scrollX);
    return true;
}

void Text::Populate(UiDrawList& list, float alpha) {
    const Color c = DrawColor(alpha);
    const TextLayout& L = layout();
    if (c.a <= 0 || L.quads.empty()) return;
    const Matrix4 m = DrawMatrix();
    const std::shared_ptr<Texture2D>& atlas = usedFont()->atlas();
    // A scrolled text is cut at its box (an axis-aligned box on screen; a turned one is not cut).
    Vector4 clip{0, 0, 0, 0};
    if (scrollX != 0) {
        const Rect r = rectTransform()->rect();
        // Two opposite corners describe the box only while it is unrotated, which the next test
        // checks; min and abs there cope with a negative scale flipping it.
        const Vector2 a = ToScreen(m, r.min()), b = ToScreen(m, r.max());
        if (std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f)
            clip = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(std::abs(b.x - a.x), 1e-3f),
                    std::max(std::abs(b.y - a.y), 1e-3f)};
    }
    // Scrolling moves the quads only at draw time, so it never forces a new layout.
    const Vector2 shift(-scrollX, 0);
    for (const GlyphQuad& q : L.quads) {
        const Vector2 lo = q.min + shift, hi = q.max + shift;
        const Vector2 p[4] = {ToScreen(m, lo), ToScreen(m, {hi.x, lo.y}), ToScreen(m, hi), ToScreen(m, {lo.x, hi.y})};
        const Vector2 u[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        // Rich-text colours tint the text, not its shadow.
        list.AddQuad(p, u, drawingShadow() ? Color(c.r, c.g, c.b, c.a * q.color.a) : c * q.color, atlas, true,
                     clip);
    }
}

}  // namespace pl
