// What a canvas draws and the pointer can hit: Graphic, and its kinds Image and Text.
//
// A graphic draws into its RectTransform's rectangle (added on first use if the object has
// none). The drawn colour is `color` × the tint a Selectable cross-fades to × the alpha of the
// CanvasGroups above. A graphic with raycastTarget set is something the pointer can hit; the
// top-most one under the pointer takes it (see EventSystem.h). A Shadow on the same object
// draws the graphic once more underneath, moved and in its own colour.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace pl {

class Canvas;

// The bytes of the values a graphic's drawing reads (see Graphic::GatherDrawInputs), in room
// of their own: more than it holds marks them as overflowed, which tells nothing.
struct DrawInputs {
    static constexpr size_t kRoom = 384;
    unsigned char bytes[kRoom];
    size_t size = 0;
    bool overflowed = false;

    void Clear() {
        size = 0;
        overflowed = false;
    }
    template <class T> void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (size + sizeof v > kRoom) {
            overflowed = true;
            return;
        }
        std::memcpy(bytes + size, &v, sizeof v);
        size += sizeof v;
    }
    // Both told something and told the same.
    bool SameAs(const DrawInputs& o) const {
        return !overflowed && !o.overflowed && size == o.size && std::memcmp(bytes, o.bytes, size) == 0;
    }
};

class Graphic : public Behaviour {
public:
    Graphic() { JoinFamily(ComponentFamily::Graphic); }
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
    // The canvas this graphic is drawn by (the root canvas above it), or nullptr.
    Canvas* canvas() const;

    // Fades the tint multiplier to `target` over `duration` seconds (real time unless
    // ignoreTimeScale is false); 0 switches at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    Color tint() const { return tint_; }

    // True when the screen point lies inside the rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Appends this graphic's geometry, in screen pixels, with `alpha` from the groups above.
    virtual void Populate(UiDrawList& list, float alpha) = 0;
    // Populate, preceded by the shadow when the object has an enabled Shadow.
    void Draw(UiDrawList& list, float alpha);

    void Awake() override;

    // Advances a running cross-fade (the UI pass calls it each frame).
    void UpdateFade();

protected:
    // What Populate uses: the colour to draw with and the local-to-screen matrix (both changed
    // while the shadow is drawn).
    Color DrawColor(float alpha) const;
    Matrix4 DrawMatrix() const;
    bool drawingShadow() const { return shadowPass_; }
    // Appends the values Populate reads besides those every graphic's drawing reads (its colour,
    // tint, matrix, rectangle and shadow). False: this kind cannot tell, and is drawn afresh.
    virtual bool AppendDrawInputs(DrawInputs&) { return false; }

private:
    friend class Ui;
    // Everything Draw(list, alpha) reads but the list, as bytes into `in` (cleared first): with
    // the same bytes and the same list before it, Draw appends what it appended last time.
    // False when the graphic's kind cannot tell.
    bool GatherDrawInputs(float alpha, DrawInputs& in);
    // What the UI pass kept of the last Draw: its inputs and what it appended.
    DrawInputs drawnInputs_;
    UiDrawSpan drawn_;
    bool drawnKept_ = false;

    bool shadowPass_ = false;
    Color shadowColor_{0, 0, 0, 0};
    Vector2 shadowOffset_{0, 0};  // screen pixels

    Color tint_{1, 1, 1, 1};
    Color fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fadeScaled_ = false;
    bool fading_ = false;
};

// A copy of the object's graphic drawn under it, `effectDistance` away (in the graphic's
// local units, y up) in `effectColor`; with useGraphicAlpha the copy's alpha follows the
// graphic's.
class Shadow : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

// ---------------------------------------------------------------------------------------------
class Image : public Graphic {
public:
    // Sliced: the sprite's borders keep their size (a sprite's pixelsPerUnit of 100 is one
    // canvas unit a texture pixel), the middle row and column stretch.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);  // clamped to 0..1

    void Populate(UiDrawList& list, float alpha) override;

protected:
    bool AppendDrawInputs(DrawInputs& in) override;

private:
    float fillAmount_ = 1;
};

// ---------------------------------------------------------------------------------------------
class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 14;           // in the canvas's reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate drops the lines that don't fit the rectangle's height.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool richText = true;
    // A single-line field's view of a text longer than its box: the text is drawn this many
    // pixels to the left and, while the value is not 0, clipped to the rectangle.
    float scrollX = 0;
    // Best fit: the largest size in [min, max] at which the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::shared_ptr<Font>& usedFont() const;
    // Width of the text on one line per "\n", and the height when wrapped to the rectangle.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size drawn (fontSize, or the best-fit size).
    int fontSizeUsed();
    // The layout as drawn, in the rectangle's frame (relative to the pivot, y up).
    const TextLayout& layout();

    void Populate(UiDrawList& list, float alpha) override;

protected:
    bool AppendDrawInputs(DrawInputs& in) override;

private:
    // What the cached layout was made from; the text is kept apart and compared in place, so a
    // steady frame copies no string.
    struct Key {
        const Font* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        bool wrap = false, truncate = false, richText = false, bestFit = false;
        float lineSpacing = 0;
        Rect rect;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey() const;
    TextSettings SettingsFor(int size, const Rect& r) const;
    bool Fits(int size, const Rect& r) const;

    Key key_;
    std::string keyText_;
    bool laidOut_ = false;
    uint64_t layoutVersion_ = 0;  // moves on each time the layout is made afresh
    int usedSize_ = 0;
    TextLayout layout_;
};

}  // namespace pl
