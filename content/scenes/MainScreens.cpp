// The screens of "Main". Everything is laid out in the canvas's 1080 × 1920 reference pixels
// (half that on the 540 × 960 window), portrait, with text no smaller than 34 reference pixels
// so it still reads at half size.
//
// Canvas children, back to front: the HUD (the tutorial hand is its last child, so it shows
// only in play and above the HUD's widgets), the start menu, the pause panel, the result
// panels. The canvas controller's first frame shows the menu over the HUD (see MainScene.cpp).
//
// [SECTION] look        colours and the shapes drawn into textures (rounded boxes, the hand)
// [SECTION] elements    boxes, labels, buttons, the name field
// [SECTION] HUD         level bar, moves, coins, pause button, hand, hint anchor
// [SECTION] panels      menu, pause, results (the level, the stars and the moves)
// [SECTION] world       the coin and hint labels, which are text meshes held on HUD points
#include "content/scenes/MainScreens.h"
#include "content/Animators.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Scripts/Main/Enum/UIButtonType.h"
#include "Scripts/UI/CanvasController.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/HintButton.h"
#include "Scripts/UI/KeyboardShortcuts.h"
#include "Scripts/UI/LevelBar.h"
#include "Scripts/UI/ResultPanels.h"
#include "Scripts/UI/ScreenLabel.h"
#include "Scripts/UI/StarRating.h"
#include "Scripts/UI/TutorialHandController.h"
#include "Scripts/UI/UIButton.h"
#include "content/scenes/DevUi.h"
#include "content/scenes/MenuOptions.h"
#include "engine/core/Texture.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace pl::content {

namespace {

using devui::Element;
using devui::Stretched;

// ---------------------------------------------------------------------------------------------
// [SECTION] look

constexpr Color kInk{0.12f, 0.15f, 0.24f, 1};
constexpr Color kCard{0.13f, 0.16f, 0.27f, 0.96f};
constexpr Color kDim{0.04f, 0.06f, 0.12f, 0.6f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kChip{1, 1, 1, 0.93f};
constexpr Color kMuted{0.72f, 0.76f, 0.86f, 1};
constexpr Color kGreen{0.2f, 0.72f, 0.37f, 1};
constexpr Color kOrange{1.0f, 0.58f, 0.16f, 1};
constexpr Color kRed{0.95f, 0.36f, 0.3f, 1};
constexpr Color kGold{1.0f, 0.77f, 0.1f, 1};
constexpr Color kGoldLight{1.0f, 0.88f, 0.38f, 1};
constexpr Color kStageNone{0.84f, 0.87f, 0.93f, 1};
constexpr Color kStageSelected{1.0f, 0.77f, 0.1f, 1};
constexpr Color kStageDone{0.2f, 0.72f, 0.37f, 1};

// Textures are drawn at half the reference size: the window's own scale, sharp there and
// smooth when scaled up.
constexpr float kTexScale = 0.5f;

// A white box with round corners, antialiased, as a nine-slice sprite (draw it sliced): the
// corners and one straight texel row and column between them, so every box with the same corner
// shares one small texture. The texels are those of the whole box drawn at kTexScale: the
// straight edges are the same all along, and the border takes one straight texel beyond the
// corner so filtering at the seams reads what it read in the whole picture.
std::shared_ptr<Sprite> Rounded(Vector2 size, float radius) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Sprite>> cache;
    const int w = std::max(2, int(std::lround(size.x * kTexScale)));
    const int h = std::max(2, int(std::lround(size.y * kTexScale)));
    const float r = std::min({radius * kTexScale, w * 0.5f, h * 0.5f});
    // Per axis: the border and the texture's extent; an axis too short to slice keeps its size.
    const int c = int(std::ceil(r)) + 1;
    const int tw = 2 * c + 1 < w ? 2 * c + 1 : w;
    const int th = 2 * c + 1 < h ? 2 * c + 1 : h;
    const auto key = std::make_tuple(tw, th, int(std::lround(r * 4)));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto tex = Texture2D::Solid(tw, th, Color(1, 1, 1, 0));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // Distance outside the rounded box, in pixels (negative inside).
            const float px = std::abs(x + 0.5f - tw * 0.5f) - (tw * 0.5f - r);
            const float py = std::abs(y + 0.5f - th * 0.5f) - (th * 0.5f - r);
            const float out = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - r;
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(0.5f - out, 0.0f, 1.0f)));
        }
    tex->version++;
    auto sprite = Sprite::Create(tex, "Rounded");
    sprite->pixelsPerUnit = 100 * kTexScale;
    const float bx = tw < w ? float(c) : 0, by = th < h ? float(c) : 0;
    sprite->border = {bx, by, bx, by};
    cache[key] = sprite;
    return sprite;
}

// Signed distance to a capsule from a to b of radius r.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A pointing hand, index finger up, white with a dark outline; the fingertip is at kTip.
constexpr Vector2 kHandTex{128, 160};
constexpr Vector2 kTip{0.34f, 0.97f};  // fingertip as a fraction of the picture

std::shared_ptr<Sprite> HandSprite() {
    static std::shared_ptr<Sprite> sprite;
    if (sprite) return sprite;
    const int w = int(kHandTex.x), h = int(kHandTex.y);
    auto tex = Texture2D::Solid(w, h, Color(1, 1, 1, 0));
    auto shape = [](Vector2 p) {
        // Units: the picture's pixels, y up.
        float d = Capsule(p, {43, 92}, {43, 142}, 13);                                    // index finger
        d = std::min(d, Capsule(p, {68, 84}, {68, 96}, 12));                              // folded fingers
        d = std::min(d, Capsule(p, {90, 80}, {90, 90}, 11.5f));
        d = std::min(d, Capsule(p, {108, 74}, {108, 82}, 10.5f));
        d = std::min(d, Capsule(p, {26, 66}, {12, 92}, 11));                              // thumb
        const Vector2 q = glm::abs(p - Vector2(70, 52)) - Vector2(42, 34);                // palm
        const float palm = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - 16;
        return std::min(d, palm);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = shape({x + 0.5f, y + 0.5f});
            const float fill = std::clamp(0.5f - (d + 4), 0.0f, 1.0f);   // inside the outline
            const float all = std::clamp(0.5f - d, 0.0f, 1.0f);         // outline included
            const Color c = kInk * (1 - fill) + Color(1, 1, 1, 1) * fill;
            tex->SetPixel(x, y, Color(c.r, c.g, c.b, all));
        }
    tex->version++;
    sprite = Sprite::Create(tex, "Hand");
    return sprite;
}

// A five-pointed star, white, antialiased, point up.
std::shared_ptr<Sprite> StarSprite() {
    static std::shared_ptr<Sprite> sprite;
    if (sprite) return sprite;
    constexpr int kSize = 96;
    auto tex = Texture2D::Solid(kSize, kSize, Color(1, 1, 1, 0));
    // The star's outline: ten points, alternately on the outer and the inner circle.
    std::vector<Vector2> pts;
    const float outer = kSize * 0.48f, inner = outer * 0.45f;
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5707963f + float(i) * 3.14159265f / 5;
        const float r = i % 2 ? inner : outer;
        pts.push_back(Vector2(kSize * 0.5f, kSize * 0.52f) + r * Vector2(std::cos(a), std::sin(a)));
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vector2 p(x + 0.5f, y + 0.5f);
            float d = 1e9f;
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vector2 a = pts[i], b = pts[j];
                d = std::min(d, Capsule(p, a, b, 0));
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(0.5f + (in ? d : -d), 0.0f, 1.0f)));
        }
    tex->version++;
    sprite = Sprite::Create(tex, "Star");
    return sprite;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] elements

// One element of a screen, as a row of its table: what it is, where it hangs and how it looks.
// A table's rows are built in order, each under an earlier row of the same table (or the
// table's root), so the objects and their components are made in the order the rows list them.
enum class Kind : uint8_t {
    Box,        // an empty element anchored and pivoted at `anchor`, `pos` from it
    Stretched,  // an empty element covering its parent
    Cover,      // covering its parent, a plain `color` layer that takes the pointer
    Shape,      // a box of rounded corners (`radius`) in `color`
    Label,      // a text in `ink`, wrapped to the box, with a drop shadow if `shadow`
    Button,     // a rounded button in `color` with a caption in `ink`
};

struct Node {
    Kind kind;
    int8_t parent;  // the row it hangs under, or -1: the table's root
    const char* name;
    Vector2 anchor{0.5f, 0.5f}, pos{0, 0}, size{0, 0};
    Color color = kWhite;
    float radius = 0;
    const char* text = "";
    int fontSize = 0;
    Color ink = kWhite;
    TextAnchor align = TextAnchor::MiddleCenter;
    bool shadow = false;
    bool repivot = false;  // then pivoted at `pivot` and placed `at` from the anchor
    Vector2 pivot{0.5f, 0.5f}, at{0, 0};
    const char* format = nullptr;  // a label: shown through a FormatTxt of this format
    int8_t bind = -1;              // a button: the UIButtonType it is bound to
};

FormatTxt* Format(Text* t, const std::string& format) {
    auto* f = t->gameObject()->AddComponent<FormatTxt>();
    f->txt = t;
    f->format = format;
    return f;
}

Text* AddText(SceneObject* o, const Node& n, Color color) {
    auto* t = o->AddComponent<Text>();
    t->text = n.text;
    t->fontSize = n.fontSize;
    t->color = color;
    t->alignment = n.align;
    t->raycastTarget = false;
    return t;
}

void AddShadow(SceneObject* o, Color color, Vector2 distance) {
    auto* s = o->AddComponent<Shadow>();
    s->effectColor = color;
    s->effectDistance = distance;
}

Image* AddRounded(SceneObject* o, Vector2 size, float radius, Color color) {
    auto* img = o->AddComponent<Image>();
    img->sprite = Rounded(size, radius);
    img->type = Image::Type::Sliced;
    img->color = color;
    return img;
}

SceneObject* Make(const Node& n, Transform* parent) {
    SceneObject* o = n.kind == Kind::Stretched || n.kind == Kind::Cover ? Stretched(n.name, parent)
                                                                         : Element(n.name, parent, {n.anchor, n.pos, n.size});
    if (n.repivot) {
        RectTransform::Of(o)->SetPivot(n.pivot);
        RectTransform::Of(o)->SetAnchoredPosition(n.at);
    }
    switch (n.kind) {
        case Kind::Box:
        case Kind::Stretched: break;
        case Kind::Cover: o->AddComponent<Image>()->color = n.color; break;
        case Kind::Shape: AddRounded(o, n.size, n.radius, n.color)->raycastTarget = false; break;
        case Kind::Label: {
            Text* t = AddText(o, n, n.ink);
            t->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
            t->verticalOverflow = Text::VerticalWrapMode::Overflow;
            if (n.shadow) AddShadow(o, Color(0, 0, 0, 0.35f), {3, -4});
            if (n.format) Format(t, n.format);
            break;
        }
        case Kind::Button: {
            AddRounded(o, n.size, n.size.y * 0.3f, n.color);
            SceneObject* text = Stretched("Text", o->transform());
            AddText(text, n, n.ink);
            AddShadow(text, Color(0, 0, 0, 0.25f), {0, -3});
            Button* b = o->AddComponent<Button>();
            if (n.bind >= 0) UIButton::Bind(b, UIButtonType(n.bind));
            break;
        }
    }
    return o;
}

// A table's objects by row, built a run of rows at a time.
struct Rows {
    const Node* rows;
    Transform* root;
    std::vector<SceneObject*> made;

    template <size_t N>
    Rows(const Node (&table)[N], Transform* root_) : rows(table), root(root_), made(N) {}

    // Builds rows first to last - 1 and returns the last one's object.
    SceneObject* Build(int first, int last) {
        for (int i = first; i < last; ++i)
            made[size_t(i)] = Make(rows[i], rows[i].parent < 0 ? root : made[size_t(rows[i].parent)]->transform());
        return made[size_t(last - 1)];
    }
    SceneObject* operator[](int i) const { return made[size_t(i)]; }
    Transform* tf(int i) const { return made[size_t(i)]->transform(); }
    template <class T>
    T* Get(int i) const {
        return made[size_t(i)]->GetComponent<T>();
    }
};

constexpr int8_t Bound(UIButtonType t) { return int8_t(t); }

// The player's name: the object the canvas controller looks up by the name "PlayerName".
InputField* NameField(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    SceneObject* o = Element("PlayerName", parent, {anchor, pos, size});
    AddRounded(o, size, 30, kWhite);
    auto inner = [&](const char* n, const char* text, Color c) {
        SceneObject* t = Stretched(n, o->transform());
        RectTransform::Of(t)->SetOffsetMin({36, 0});
        RectTransform::Of(t)->SetOffsetMax({-36, 0});
        Text* txt = AddText(t, {.kind = Kind::Label, .parent = -1, .name = n, .text = text, .fontSize = int(size.y * 0.45f)}, c);
        txt->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        return txt;
    };
    Text* text = inner("Text", "", kInk);
    Text* placeholder = inner("Placeholder", "Your name", Color(0.55f, 0.58f, 0.66f, 1));
    auto* f = o->AddComponent<InputField>();
    f->textComponent = text;
    f->placeholder = placeholder;
    f->characterLimit = 16;
    f->caretColor = kInk;
    f->caretWidth = 4;
    return f;
}

// A full-screen panel: a dim layer that takes the pointer (row 0), with a card in the middle
// (row 1); the panel's own rows follow.
constexpr Node PanelRoot(const char* name) { return {.kind = Kind::Cover, .parent = -1, .name = name, .color = kDim}; }
constexpr Node PanelCard(Vector2 size, float y) {
    return {.kind = Kind::Shape, .parent = 0, .name = "Card", .pos = {0, y}, .size = size, .color = kCard, .radius = 56};
}
// A row of the panel's card.
constexpr Node OnCard(Kind kind, const char* name, Vector2 anchor, Vector2 pos, Vector2 size, const char* text,
                      int fontSize, Color ink, Color color = kWhite) {
    return {.kind = kind, .parent = 1, .name = name, .anchor = anchor, .pos = pos, .size = size, .color = color,
            .text = text, .fontSize = fontSize, .ink = ink};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] HUD

constexpr float kMarkerBig = 112;
constexpr float kMarkerSmall = 46;

// A level-bar marker: a disc whose colour follows its state, with an optional number.
Template MarkerTemplate(const char* name, float diameter, bool withNumber) {
    return Template{name, [=] {
                        SceneObject* o = SceneObject::Create(name);
                        RectTransform* rt = RectTransform::Of(o);
                        rt->SetSizeDelta({diameter, diameter});
                        Image* img = AddRounded(o, {diameter, diameter}, diameter * 0.5f, kStageNone);
                        img->raycastTarget = false;
                        AddAnimator(o, "Stage");
                        auto* stage = o->AddComponent<Stage>();
                        stage->img = img;
                        stage->stateCols = {kStageNone, kStageSelected, kStageDone};
                        if (withNumber) {
                            // Inside the disc: a long number takes a smaller size.
                            const int size = int(diameter * 0.46f);
                            Text* t = Make({.kind = Kind::Label, .parent = -1, .name = "Level",
                                            .size = {diameter * 0.8f, diameter * 0.6f}, .fontSize = size, .ink = kInk},
                                           o->transform())
                                          ->GetComponent<Text>();
                            t->resizeTextForBestFit = true;
                            t->resizeTextMinSize = 16;
                            t->resizeTextMaxSize = size;
                            t->verticalOverflow = Text::VerticalWrapMode::Truncate;
                            stage->levelTxt = t;
                        }
                        return o;
                    }};
}

struct HudPoints {
    Transform* coinLabel;  // where the coin total is written
    Transform* hint;       // where the tutorial hint is written
};

// Back to front; the hand is last, so it draws over the HUD's widgets.
enum HudRow : int8_t {
    kHud, kLevelBar, kTrack, kMoveCounter, kCaption, kMoves, kPause, kBar1, kBar2, kHint, kHintPrice, kCoin, kFace,
    kCoinLabel, kHintPoint, kHand, kPicture,
};
constexpr Node kHudRows[] = {
    {.kind = Kind::Stretched, .parent = -1, .name = "Hud"},
    // Level bar: the current level, the stage, the next level. Pivoted in its middle: the
    // markers stand on the bar's pivot.
    {.kind = Kind::Box, .parent = kHud, .name = "LevelBar", .anchor = {0.5f, 1}, .size = {560, kMarkerBig},
     .repivot = true, .at = {0, -60 - kMarkerBig * 0.5f}},
    // The line the markers sit on.
    {.kind = Kind::Shape, .parent = kLevelBar, .name = "Track", .size = {300, 12}, .color = Color(1, 1, 1, 0.85f), .radius = 6},
    // Moves left: a card whose animator punches on every spent move.
    {.kind = Kind::Shape, .parent = kHud, .name = "MoveCounter", .anchor = {0.5f, 1}, .pos = {0, -220}, .size = {300, 170},
     .color = kChip, .radius = 44},
    {.kind = Kind::Label, .parent = kMoveCounter, .name = "Caption", .anchor = {0.5f, 1}, .pos = {0, -12}, .size = {300, 50},
     .text = "MOVES", .fontSize = 36, .ink = Color(0.45f, 0.5f, 0.62f, 1)},
    {.kind = Kind::Label, .parent = kMoveCounter, .name = "Moves", .anchor = {0.5f, 0}, .pos = {0, 14}, .size = {300, 110},
     .text = "0", .fontSize = 92, .ink = kInk},
    // Pause, top left; its picture is two bars.
    {.kind = Kind::Button, .parent = kHud, .name = "PauseButton", .anchor = {0, 1}, .pos = {44, -60}, .size = {128, 128},
     .color = kChip, .fontSize = 40},
    {.kind = Kind::Shape, .parent = kPause, .name = "Bar", .pos = {-17, 0}, .size = {20, 58}, .color = kInk, .radius = 8},
    {.kind = Kind::Shape, .parent = kPause, .name = "Bar", .pos = {17, 0}, .size = {20, 58}, .color = kInk, .radius = 8},
    // Hint, under the pause button: the price of the next hint below it.
    {.kind = Kind::Button, .parent = kHud, .name = "HintButton", .anchor = {0, 1}, .pos = {44, -210}, .size = {128, 128},
     .color = kChip, .text = "?", .fontSize = 84, .ink = kInk},
    {.kind = Kind::Label, .parent = kHud, .name = "HintPrice", .anchor = {0, 1}, .pos = {18, -346}, .size = {180, 48},
     .text = "FREE", .fontSize = 34, .shadow = true},
    // Coins, top right: the coin is the point earned coins fly to; the total is written left
    // of it. Both pivots sit where they point: the coin's centre, the total's right end.
    {.kind = Kind::Shape, .parent = kHud, .name = "Coin", .anchor = {1, 1}, .size = {84, 84}, .color = kGold, .radius = 42,
     .repivot = true, .at = {-94, -126}},
    {.kind = Kind::Shape, .parent = kCoin, .name = "Face", .size = {56, 56}, .color = kGoldLight, .radius = 28},
    {.kind = Kind::Box, .parent = kHud, .name = "CoinLabel", .anchor = {1, 1}, .size = {10, 10}, .repivot = true,
     .pivot = {1, 0.5f}, .at = {-152, -126}},
    // Between the moves card and the lot, clear of the queue below the board.
    {.kind = Kind::Box, .parent = kHud, .name = "HintPoint", .anchor = {0.5f, 1}, .pos = {0, -470}, .size = {10, 10}},
    // The pointing hand. The object is a point (the fingertip); the picture hangs below it.
    {.kind = Kind::Box, .parent = kHud, .name = "HandImage"},
    {.kind = Kind::Box, .parent = kHand, .name = "Picture", .size = kHandTex * 1.25f, .repivot = true, .pivot = kTip},
};

HudPoints BuildHud(CanvasController& cc, Transform* canvas) {
    Rows r(kHudRows, canvas);
    auto* bar = r.Build(kHud, kLevelBar + 1)->AddComponent<LevelBar>();
    cc.hud = r[kHud];
    bar->isStage = true;
    bar->stgLvlPf = MarkerTemplate("LevelMarker", kMarkerBig, true);
    bar->stgPf = MarkerTemplate("StageMarker", kMarkerSmall, false);
    bar->spc = 80;
    bar->dSpc = 150;
    r.Build(kTrack, kTrack + 1);
    cc.hudLevelBar = bar;
    r[kLevelBar]->AddComponent<LevelProgress>();  // the dot follows the cars parked

    // Real time: a punch under the pause dim still settles back to the card's own size.
    AddAnimator(r.Build(kMoveCounter, kMoveCounter + 1), "MoveCounter")->unscaledTime = true;
    cc.turnTxt = r.Build(kCaption, kMoves + 1)->GetComponent<Text>();
    r.Build(kPause, kBar2 + 1);
    UIButton::Bind(r.Get<Button>(kPause), UIButtonType::Pause);

    Button* hintButton = r.Build(kHint, kHint + 1)->GetComponent<Button>();
    auto* hinter = r[kHint]->AddComponent<HintButton>();
    hinter->button = hintButton;
    hinter->priceTxt = r.Build(kHintPrice, kHintPrice + 1)->GetComponent<Text>();
    hintButton->onClick.AddListener([hinter] { hinter->Click(); });

    r.Build(kCoin, kHintPoint + 1);
    cc.coinParent = r[kCoin];

    SceneObject* hand = r.Build(kHand, kHand + 1);
    auto* anim = AddAnimator(hand, "TutorialHand");
    anim->SetBool("isClick", true);  // taps until the tutorial moves it on
    hand->AddComponent<TutorialHandController>();
    SceneObject* pic = r.Build(kPicture, kPicture + 1);
    auto* img = pic->AddComponent<Image>();
    img->sprite = HandSprite();
    img->raycastTarget = false;  // taps go to the board under it
    pic->AddComponent<HandBlink>()->scaleSpeed = 0.5f;
    cc.handImageGo = hand;
    cc.handImage = img;
    return {r.tf(kCoinLabel), r.tf(kHintPoint)};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] panels

struct Built {
    SceneObject* panel;
    Button* main;  // what Enter presses
};

enum MenuRow : int8_t { kMenu, kBanner, kTitle, kTagline, kMenuCard, kNameCaption, kPlay };
constexpr Node kMenuRows[] = {
    {.kind = Kind::Cover, .parent = -1, .name = "Menu", .color = Color(kDim.r, kDim.g, kDim.b, 0.55f)},
    // Over the dimmed lot, clear of the HUD's labels above it, on a banner of its own.
    {.kind = Kind::Shape, .parent = kMenu, .name = "Banner", .anchor = {0.5f, 1}, .pos = {0, -530}, .size = {940, 350},
     .color = Color(kCard.r, kCard.g, kCard.b, 0.8f), .radius = 56},
    {.kind = Kind::Label, .parent = kMenu, .name = "Title", .anchor = {0.5f, 1}, .pos = {0, -560}, .size = {960, 200},
     .text = "PARKLINE", .fontSize = 150, .shadow = true},
    {.kind = Kind::Label, .parent = kMenu, .name = "Tagline", .anchor = {0.5f, 1}, .pos = {0, -740}, .size = {900, 120},
     .text = "Tap a car, then tap where it should go.\nPark every car in its own space.", .fontSize = 44, .shadow = true},
    {.kind = Kind::Shape, .parent = kMenu, .name = "Card", .anchor = {0.5f, 0}, .pos = {0, 110}, .size = {920, 640},
     .color = kCard, .radius = 56},
    {.kind = Kind::Label, .parent = kMenuCard, .name = "NameCaption", .anchor = {0.5f, 1}, .pos = {0, -40}, .size = {760, 60},
     .text = "YOUR NAME", .fontSize = 38, .ink = kMuted},
    {.kind = Kind::Button, .parent = kMenuCard, .name = "Play", .anchor = {0.5f, 0}, .pos = {0, 60}, .size = {640, 170},
     .color = kGreen, .text = "PLAY", .fontSize = 80, .bind = Bound(UIButtonType::Play)},
};

Built BuildMenu(CanvasController& cc, Transform* canvas) {
    Rows r(kMenuRows, canvas);
    r.Build(kMenu, kNameCaption + 1);
    Transform* c = r.tf(kMenuCard);
    NameField(c, {0.5f, 1}, {0, -110}, {760, 124});
    // The players' options side by side, the pair centred on the card (the labels are left-aligned).
    for (auto [option, x] : {std::pair{BuildVibrationToggle(c), -170.0f}, std::pair{BuildSoundToggle(c), 270.0f}}) {
        RectTransform::Of(option)->SetAnchors({0.5f, 1}, {0.5f, 1});
        RectTransform::Of(option)->SetAnchoredPosition({x, -330});
    }
    cc.menu = r[kMenu];
    return {r[kMenu], r.Build(kPlay, kPlay + 1)->GetComponent<Button>()};
}

constexpr Node kPauseRows[] = {
    PanelRoot("Pause"),
    PanelCard({860, 720}, 0),
    OnCard(Kind::Label, "Title", {0.5f, 1}, {0, -70}, {760, 140}, "PAUSED", 104, kWhite),
    {.kind = Kind::Button, .parent = 1, .name = "Resume", .anchor = {0.5f, 0}, .pos = {0, 270}, .size = {620, 170},
     .color = kGreen, .text = "RESUME", .fontSize = 72, .bind = Bound(UIButtonType::Resume)},
    {.kind = Kind::Button, .parent = 1, .name = "Replay", .anchor = {0.5f, 0}, .pos = {0, 70}, .size = {620, 150},
     .color = kOrange, .text = "RESTART LEVEL", .fontSize = 56, .bind = Bound(UIButtonType::Replay)},
};

Built BuildPause(CanvasController& cc, Transform* canvas) {
    Rows r(kPauseRows, canvas);
    r.Build(0, 5);
    cc.pause = r[0];
    return {r[0], r.Get<Button>(3)};
}

// The main button of a result panel: it plays the level again (or the next one).
constexpr Node Again(const char* name, const char* caption, Color color) {
    return {.kind = Kind::Button, .parent = 1, .name = name, .anchor = {0.5f, 0}, .pos = {0, 70}, .size = {640, 170},
            .color = color, .text = caption, .fontSize = 72, .bind = Bound(UIButtonType::Replay)};
}

// A lost level: title, hint, the level, Try again. The parking game keeps no score and has no
// characters to rank, so the panel has no score, best or leaderboard. The name, title and hint
// are the panel's own.
constexpr Node kGameOverRows[] = {
    PanelRoot(nullptr),
    PanelCard({920, 760}, 200),
    OnCard(Kind::Label, "Title", {0.5f, 1}, {0, -60}, {860, 150}, nullptr, 96, kRed),
    {.kind = Kind::Label, .parent = 1, .name = "Level", .anchor = {0.5f, 1}, .pos = {0, -200}, .size = {860, 100},
     .fontSize = 64, .format = "LEVEL (data)"},
    OnCard(Kind::Label, "Hint", {0.5f, 1}, {0, -310}, {800, 110}, nullptr, 42, kMuted),
    Again("TryAgain", "TRY AGAIN", kOrange),
};

// A result panel: its rows up to the shown value's label, the panel's behaviour on its root,
// that label (its FormatTxt becomes the behaviour's `shown`), then the rest; the last row is
// the main button.
template <class Panel, size_t N>
Built ResultPanel(const Node (&rows)[N], Transform* canvas, Ref<FormatTxt> Panel::*shown, int shownRow) {
    Rows r(rows, canvas);
    r.Build(0, shownRow);
    auto* panel = r[0]->AddComponent<Panel>();
    panel->*shown = r.Build(shownRow, shownRow + 1)->GetComponent<FormatTxt>();
    r.Build(shownRow + 1, int(N));
    return {r[0], r.Get<Button>(int(N) - 1)};
}

Built BuildGameOver(const char* name, Transform* canvas, const char* title, const char* hint) {
    Node rows[std::size(kGameOverRows)];
    std::copy(std::begin(kGameOverRows), std::end(kGameOverRows), rows);
    rows[0].name = name;
    rows[2].text = title;
    rows[4].text = hint;
    return ResultPanel(rows, canvas, &GameOver::level, 3);
}

constexpr Node kNewBestRows[] = {
    PanelRoot("NewBest"),
    PanelCard({900, 760}, 200),
    OnCard(Kind::Label, "Title", {0.5f, 1}, {0, -60}, {820, 150}, "NEW BEST!", 104, kGold),
    {.kind = Kind::Label, .parent = 1, .name = "Score", .anchor = {0.5f, 1}, .pos = {0, -250}, .size = {820, 160},
     .fontSize = 130, .format = "(data)"},
    Again("PlayAgain", "PLAY AGAIN", kGreen),
};

Built BuildNewBest(Transform* canvas) { return ResultPanel(kNewBestRows, canvas, &NewBest::score, 3); }

// Three stars over the won level's title, the middle one larger and higher; unlit until the
// rating lights the ones won.
std::vector<Ref<Image>> StarRow(Transform* card, float y, float small, float big, float gap, float lift, float shift) {
    std::vector<Ref<Image>> row;
    for (int i = -1; i <= 1; ++i) {
        const float d = i == 0 ? big : small;
        SceneObject* o = Make({.kind = Kind::Box, .parent = -1, .name = "Star", .anchor = {0.5f, 1}, .size = {d, d},
                               .repivot = true, .at = {float(i) * gap, y + (i == 0 ? lift : 0)}},
                              card);
        if (shift != 0) RectTransform::Of(o)->SetAnchoredPosition(RectTransform::Of(o)->anchoredPosition() + Vector2(shift, 0));
        auto* img = o->AddComponent<Image>();
        img->sprite = StarSprite();
        img->raycastTarget = false;
        row.push_back(img);
    }
    return row;
}

enum WonRow : int8_t { kWon, kWonCard, kConfetti, kWonLevel, kCompleted, kWonMoves, kBest, kNext };
constexpr Node kWonRows[] = {
    PanelRoot("LevelCompleted"),
    PanelCard({920, 880}, 180),
    {.kind = Kind::Stretched, .parent = kWon, .name = "Confetti"},
    {.kind = Kind::Label, .parent = kWonCard, .name = "Level", .anchor = {0.5f, 1}, .pos = {0, -270}, .size = {860, 120},
     .fontSize = 88, .format = "LEVEL (data)"},
    OnCard(Kind::Label, "Completed", {0.5f, 1}, {0, -375}, {860, 100}, "COMPLETED!", 72, kGold),
    OnCard(Kind::Label, "Moves", {0.5f, 1}, {0, -480}, {860, 70}, "", 46, kWhite),
    {.kind = Kind::Label, .parent = kWonCard, .name = "Best", .anchor = {0.5f, 1}, .pos = {-130, -565}, .size = {260, 64},
     .text = "BEST", .fontSize = 40, .ink = kMuted, .align = TextAnchor::MiddleRight},
    Again("Next", "NEXT", kGreen),
};

Built BuildLevelCompleted(Transform* canvas) {
    Rows r(kWonRows, canvas);
    // Behind the card: the confetti falls over the dimmed lot and past the card's edges.
    SceneObject* confetti = r.Build(kWon, kConfetti + 1);
    confetti->transform()->SetSiblingIndex(0);
    auto* lc = r[kWon]->AddComponent<LevelCompleted>();
    lc->confetti = confetti->AddComponent<Confetti>();
    auto* rating = r[kWon]->AddComponent<StarRating>();
    rating->stars = StarRow(r.tf(kWonCard), -120, 150, 190, 200, 24, 0);
    rating->lit = kGold;
    lc->level = r.Build(kWonLevel, kWonLevel + 1)->GetComponent<FormatTxt>();
    rating->movesTxt = r.Build(kCompleted, kWonMoves + 1)->GetComponent<Text>();
    rating->bestTxt = r.Build(kBest, kBest + 1)->GetComponent<Text>();
    rating->bestStars = StarRow(r.tf(kWonCard), -597, 52, 52, 62, 0, 100);
    lc->rating = rating;
    lc->time = 0;  // kept until Next: the player reads the result and goes on when ready
    return {r[kWon], r.Build(kNext, kNext + 1)->GetComponent<Button>()};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] world

TextMesh* WorldLabel(const std::string& name, Transform* anchor, float heightFraction, TextAnchor align) {
    SceneObject* o = SceneObject::Create(name);
    auto* t = o->AddComponent<TextMesh>();
    t->color = kInk;
    t->alignment = align;
    auto* s = o->AddComponent<ScreenLabel>();
    s->anchor = anchor;
    s->heightFraction = heightFraction;
    return t;
}

}  // namespace

void BuildMainScreens(CanvasController& cc) {
    Transform* canvas = cc.transform();
    const HudPoints points = BuildHud(cc, canvas);

    // The menu under the panels: taps reach the lot through it, so a level can end while it is
    // still up, and its result must show (and take the taps) above it.
    const Built menu = BuildMenu(cc, canvas);
    const Built pause = BuildPause(cc, canvas);
    const Built lost = BuildGameOver("GameOverUnCompleted", canvas, "OUT OF MOVES",
                                     "Every car has to park before the moves run out.");
    const Built over = BuildGameOver("GameOverComplete", canvas, "GAME OVER", "Try the lot once more.");
    const Built best = BuildNewBest(canvas);
    const Built won = BuildLevelCompleted(canvas);
    cc.gameOverUnCompleted = lost.panel;
    cc.gameOverComplete = over.panel;
    cc.newBest = best.panel;
    cc.levelCompleted = won.panel;

    // Enter presses the main button of the top-most panel that is up.
    auto* keys = canvas->gameObject()->AddComponent<KeyboardShortcuts>();
    for (const Built& b : {won, best, over, lost, pause, menu}) keys->mainButtons.push_back({b.panel, b.main});

    cc.coinTxt = WorldLabel("CoinText", points.coinLabel, 0.042f, TextAnchor::MiddleRight);
    // Up to three digits at full size; more shrink so the total stays clear of the level bar.
    cc.coinTxt->GetComponent<ScreenLabel>()->maxChars = 3;

    // The hint's parent is what the level-3 tutorial hides.
    SceneObject* hintRoot = SceneObject::Create("TutorialHint");
    TextMesh* hint = WorldLabel("HintText", points.hint, 0.026f, TextAnchor::MiddleCenter);
    hint->transform()->SetParent(hintRoot->transform());
    auto* th = hintRoot->AddComponent<TutorialHint>();
    th->label = hint;
    th->texts = {{1, "Tap a car, then its parking space"}, {3, "Blocked? Move a car out of the way"}};
    cc.tutorialText = hint;
}

}  // namespace pl::content
