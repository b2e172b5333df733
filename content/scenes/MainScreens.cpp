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

std::shared_ptr<Sprite> Disc(float diameter) { return Rounded({diameter, diameter}, diameter * 0.5f); }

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

// An element anchored and pivoted at `anchor` of its parent, `pos` from it.
SceneObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    return Element(name, parent, {anchor, pos, size});
}

Image* Shape(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
             float radius) {
    auto* img = Box(name, parent, anchor, pos, size)->AddComponent<Image>();
    img->sprite = Rounded(size, radius);
    img->type = Image::Type::Sliced;
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize, Color color = kWhite, TextAnchor align = TextAnchor::MiddleCenter,
            bool shadow = false) {
    SceneObject* o = Box(name, parent, anchor, pos, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    t->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    t->verticalOverflow = Text::VerticalWrapMode::Overflow;
    if (shadow) {
        auto* s = o->AddComponent<Shadow>();
        s->effectColor = Color(0, 0, 0, 0.35f);
        s->effectDistance = {3, -4};
    }
    return t;
}

// A rounded button with a caption.
Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, Color color, int fontSize) {
    SceneObject* o = Box(name, parent, anchor, pos, size);
    auto* img = o->AddComponent<Image>();
    img->sprite = Rounded(size, size.y * 0.3f);
    img->type = Image::Type::Sliced;
    img->color = color;
    SceneObject* text = Stretched("Text", o->transform());
    auto* t = text->AddComponent<Text>();
    t->text = caption;
    t->fontSize = fontSize;
    t->color = kWhite;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    auto* s = text->AddComponent<Shadow>();
    s->effectColor = Color(0, 0, 0, 0.25f);
    s->effectDistance = {0, -3};
    return o->AddComponent<Button>();
}

// The player's name: the object the canvas controller looks up by the name "PlayerName".
InputField* NameField(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    SceneObject* o = Box("PlayerName", parent, anchor, pos, size);
    auto* bg = o->AddComponent<Image>();
    bg->sprite = Rounded(size, 30);
    bg->type = Image::Type::Sliced;
    bg->color = kWhite;
    auto inner = [&](const char* n, const std::string& text, Color c) {
        SceneObject* t = Stretched(n, o->transform());
        RectTransform::Of(t)->SetOffsetMin({36, 0});
        RectTransform::Of(t)->SetOffsetMax({-36, 0});
        auto* txt = t->AddComponent<Text>();
        txt->text = text;
        txt->fontSize = int(size.y * 0.45f);
        txt->color = c;
        txt->alignment = TextAnchor::MiddleCenter;
        txt->raycastTarget = false;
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

// A full-screen panel: a dim layer that takes the pointer, with a card in the middle.
struct Panel {
    SceneObject* root;
    Transform* card;
    float cardBottom;  // the card's lower edge, from the screen's centre line
};

Panel MakePanel(const std::string& name, Transform* canvas, Vector2 cardSize, float cardY = 0) {
    SceneObject* root = Stretched(name, canvas);
    root->AddComponent<Image>()->color = kDim;  // blocks the widgets below
    Image* card = Shape("Card", root->transform(), {0.5f, 0.5f}, {0, cardY}, cardSize, kCard, 56);
    return {root, card->transform(), cardY - cardSize.y * 0.5f};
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
                        auto* img = o->AddComponent<Image>();
                        img->sprite = Disc(diameter);
                        img->type = Image::Type::Sliced;
                        img->color = kStageNone;
                        img->raycastTarget = false;
                        AddAnimator(o, "Stage");
                        auto* stage = o->AddComponent<Stage>();
                        stage->img = img;
                        stage->stateCols = {kStageNone, kStageSelected, kStageDone};
                        if (withNumber) {
                            // Inside the disc: a long number takes a smaller size.
                            Text* t = Label("Level", o->transform(), {0.5f, 0.5f}, {0, 0},
                                            {diameter * 0.8f, diameter * 0.6f}, "", int(diameter * 0.46f), kInk);
                            t->resizeTextForBestFit = true;
                            t->resizeTextMinSize = 16;
                            t->resizeTextMaxSize = int(diameter * 0.46f);
                            t->verticalOverflow = Text::VerticalWrapMode::Truncate;
                            stage->levelTxt = t;
                        }
                        return o;
                    }};
}

// The pause button's picture: two bars.
void PauseGlyph(Transform* button) {
    for (float x : {-17.0f, 17.0f}) Shape("Bar", button, {0.5f, 0.5f}, {x, 0}, {20, 58}, kInk, 8);
}

// The pointing hand. The object is a point (the fingertip); the picture hangs below it.
SceneObject* BuildHand(CanvasController& cc, Transform* hud) {
    SceneObject* hand = Box("HandImage", hud, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* anim = AddAnimator(hand, "TutorialHand");
    anim->SetBool("isClick", true);  // taps until the tutorial moves it on
    hand->AddComponent<TutorialHandController>();
    const Vector2 size = kHandTex * 1.25f;
    SceneObject* pic = Box("Picture", hand->transform(), {0.5f, 0.5f}, {0, 0}, size);
    RectTransform::Of(pic)->SetPivot(kTip);
    RectTransform::Of(pic)->SetAnchoredPosition({0, 0});
    auto* img = pic->AddComponent<Image>();
    img->sprite = HandSprite();
    img->raycastTarget = false;  // taps go to the board under it
    pic->AddComponent<HandBlink>()->scaleSpeed = 0.5f;
    cc.handImageGo = hand;
    cc.handImage = img;
    return hand;
}

struct HudPoints {
    Transform* coinLabel;  // where the coin total is written
    Transform* hint;       // where the tutorial hint is written
};

HudPoints BuildHud(CanvasController& cc, Transform* canvas) {
    SceneObject* hud = Stretched("Hud", canvas);
    Transform* h = hud->transform();
    cc.hud = hud;

    // Level bar: the current level, the stage, the next level.
    // Pivoted in its middle: the markers stand on the bar's pivot.
    SceneObject* barGo = Box("LevelBar", h, {0.5f, 1}, {0, 0}, {560, kMarkerBig});
    RectTransform::Of(barGo)->SetPivot({0.5f, 0.5f});
    RectTransform::Of(barGo)->SetAnchoredPosition({0, -60 - kMarkerBig * 0.5f});
    auto* bar = barGo->AddComponent<LevelBar>();
    bar->isStage = true;
    bar->stgLvlPf = MarkerTemplate("LevelMarker", kMarkerBig, true);
    bar->stgPf = MarkerTemplate("StageMarker", kMarkerSmall, false);
    bar->spc = 80;
    bar->dSpc = 150;
    // The line the markers sit on.
    Shape("Track", barGo->transform(), {0.5f, 0.5f}, {0, 0}, {300, 12}, Color(1, 1, 1, 0.85f), 6);
    cc.hudLevelBar = bar;
    barGo->AddComponent<LevelProgress>();  // the dot follows the cars parked

    // Moves left: a card whose animator punches on every spent move.
    Image* moves = Shape("MoveCounter", h, {0.5f, 1}, {0, -220}, {300, 170}, kChip, 44);
    // Real time: a punch under the pause dim still settles back to the card's own size.
    AddAnimator(moves->gameObject(), "MoveCounter")->unscaledTime = true;
    Label("Caption", moves->transform(), {0.5f, 1}, {0, -12}, {300, 50}, "MOVES", 36, Color(0.45f, 0.5f, 0.62f, 1));
    cc.turnTxt = Label("Moves", moves->transform(), {0.5f, 0}, {0, 14}, {300, 110}, "0", 92, kInk);

    // Pause, top left.
    Button* pause = MakeButton("PauseButton", h, {0, 1}, {44, -60}, {128, 128}, "", kChip, 40);
    PauseGlyph(pause->transform());
    UIButton::Bind(pause, UIButtonType::Pause);

    // Hint, under the pause button: the price of the next hint below it.
    Button* hintButton = MakeButton("HintButton", h, {0, 1}, {44, -210}, {128, 128}, "?", kChip, 84);
    if (Text* q = hintButton->GetComponentInChildren<Text>()) q->color = kInk;
    auto* hinter = hintButton->gameObject()->AddComponent<HintButton>();
    hinter->button = hintButton;
    hinter->priceTxt = Label("HintPrice", h, {0, 1}, {18, -346}, {180, 48}, "FREE", 34, kWhite, TextAnchor::MiddleCenter, true);
    hintButton->onClick.AddListener([hinter] { hinter->Click(); });

    // Coins, top right: the coin is the point earned coins fly to; the total is written left of it.
    // Both pivots sit where they point: the coin's centre, the total's right end.
    Image* coin = Shape("Coin", h, {1, 1}, {0, 0}, {84, 84}, kGold, 42);
    RectTransform::Of(coin)->SetPivot({0.5f, 0.5f});
    RectTransform::Of(coin)->SetAnchoredPosition({-94, -126});
    Shape("Face", coin->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}, kGoldLight, 28);
    cc.coinParent = coin->gameObject();
    SceneObject* coinLabel = Box("CoinLabel", h, {1, 1}, {0, 0}, {10, 10});
    RectTransform::Of(coinLabel)->SetPivot({1, 0.5f});
    RectTransform::Of(coinLabel)->SetAnchoredPosition({-152, -126});

    // Between the moves card and the lot, clear of the queue below the board.
    SceneObject* hint = Box("HintPoint", h, {0.5f, 1}, {0, -470}, {10, 10});

    // Last: the hand draws over the HUD's widgets.
    BuildHand(cc, h);
    return {coinLabel->transform(), hint->transform()};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] panels

FormatTxt* Format(Text* t, const std::string& format) {
    auto* f = t->gameObject()->AddComponent<FormatTxt>();
    f->txt = t;
    f->format = format;
    return f;
}

struct Built {
    SceneObject* panel;
    Button* main;  // what Enter presses
};

Built BuildMenu(CanvasController& cc, Transform* canvas) {
    SceneObject* menu = Stretched("Menu", canvas);
    menu->AddComponent<Image>()->color = Color(kDim.r, kDim.g, kDim.b, 0.55f);
    Transform* m = menu->transform();
    // Over the dimmed lot, clear of the HUD's labels above it, on a banner of its own.
    Shape("Banner", m, {0.5f, 1}, {0, -530}, {940, 350}, Color(kCard.r, kCard.g, kCard.b, 0.8f), 56);
    Label("Title", m, {0.5f, 1}, {0, -560}, {960, 200}, "PARKLINE", 150, kWhite, TextAnchor::MiddleCenter, true);
    Label("Tagline", m, {0.5f, 1}, {0, -740}, {900, 120}, "Tap a car, then tap where it should go.\nPark every car in its own space.",
          44, kWhite, TextAnchor::MiddleCenter, true);

    Image* card = Shape("Card", m, {0.5f, 0}, {0, 110}, {920, 640}, kCard, 56);
    Transform* c = card->transform();
    Label("NameCaption", c, {0.5f, 1}, {0, -40}, {760, 60}, "YOUR NAME", 38, kMuted);
    NameField(c, {0.5f, 1}, {0, -110}, {760, 124});
    // The players' options side by side, the pair centred on the card (the labels are left-aligned).
    for (auto [option, x] : {std::pair{BuildVibrationToggle(c), -170.0f}, std::pair{BuildSoundToggle(c), 270.0f}}) {
        RectTransform::Of(option)->SetAnchors({0.5f, 1}, {0.5f, 1});
        RectTransform::Of(option)->SetAnchoredPosition({x, -330});
    }
    Button* play = MakeButton("Play", c, {0.5f, 0}, {0, 60}, {640, 170}, "PLAY", kGreen, 80);
    UIButton::Bind(play, UIButtonType::Play);
    cc.menu = menu;
    return {menu, play};
}

Built BuildPause(CanvasController& cc, Transform* canvas) {
    Panel p = MakePanel("Pause", canvas, {860, 720});
    Label("Title", p.card, {0.5f, 1}, {0, -70}, {760, 140}, "PAUSED", 104, kWhite);
    Button* resume = MakeButton("Resume", p.card, {0.5f, 0}, {0, 270}, {620, 170}, "RESUME", kGreen, 72);
    UIButton::Bind(resume, UIButtonType::Resume);
    Button* replay = MakeButton("Replay", p.card, {0.5f, 0}, {0, 70}, {620, 150}, "RESTART LEVEL", kOrange, 56);
    UIButton::Bind(replay, UIButtonType::Replay);
    cc.pause = p.root;
    return {p.root, resume};
}

// A lost level: title, hint, the level, Try again. The parking game keeps no score and has no
// characters to rank, so the panel has no score, best or leaderboard.
Built BuildGameOver(const std::string& name, Transform* canvas, const std::string& title, const std::string& hint) {
    Panel p = MakePanel(name, canvas, {920, 760}, 200);
    Label("Title", p.card, {0.5f, 1}, {0, -60}, {860, 150}, title, 96, kRed);
    auto* go = p.root->AddComponent<GameOver>();
    go->level = Format(Label("Level", p.card, {0.5f, 1}, {0, -200}, {860, 100}, "", 64, kWhite), "LEVEL (data)");
    Label("Hint", p.card, {0.5f, 1}, {0, -310}, {800, 110}, hint, 42, kMuted);
    Button* again = MakeButton("TryAgain", p.card, {0.5f, 0}, {0, 70}, {640, 170}, "TRY AGAIN", kOrange, 72);
    UIButton::Bind(again, UIButtonType::Replay);
    return {p.root, again};
}

Built BuildNewBest(Transform* canvas) {
    Panel p = MakePanel("NewBest", canvas, {900, 760}, 200);
    Label("Title", p.card, {0.5f, 1}, {0, -60}, {820, 150}, "NEW BEST!", 104, kGold);
    auto* nb = p.root->AddComponent<NewBest>();
    nb->score = Format(Label("Score", p.card, {0.5f, 1}, {0, -250}, {820, 160}, "", 130, kWhite), "(data)");
    Button* again = MakeButton("PlayAgain", p.card, {0.5f, 0}, {0, 70}, {640, 170}, "PLAY AGAIN", kGreen, 72);
    UIButton::Bind(again, UIButtonType::Replay);
    return {p.root, again};
}

// Three stars over the won level's title, the middle one larger and higher; unlit until the
// rating lights the ones won.
std::vector<Ref<Image>> StarRow(Transform* card, float y, float small, float big, float gap, float lift) {
    std::vector<Ref<Image>> row;
    for (int i = -1; i <= 1; ++i) {
        const float d = i == 0 ? big : small;
        SceneObject* o = Box("Star", card, {0.5f, 1}, {0, 0}, {d, d});
        RectTransform::Of(o)->SetPivot({0.5f, 0.5f});
        RectTransform::Of(o)->SetAnchoredPosition({float(i) * gap, y + (i == 0 ? lift : 0)});
        auto* img = o->AddComponent<Image>();
        img->sprite = StarSprite();
        img->raycastTarget = false;
        row.push_back(img);
    }
    return row;
}

Built BuildLevelCompleted(Transform* canvas) {
    Panel p = MakePanel("LevelCompleted", canvas, {920, 880}, 180);
    // Behind the card: the confetti falls over the dimmed lot and past the card's edges.
    SceneObject* confetti = Stretched("Confetti", p.root->transform());
    confetti->transform()->SetSiblingIndex(0);
    auto* lc = p.root->AddComponent<LevelCompleted>();
    lc->confetti = confetti->AddComponent<Confetti>();
    auto* rating = p.root->AddComponent<StarRating>();
    rating->stars = StarRow(p.card, -120, 150, 190, 200, 24);
    rating->lit = kGold;
    lc->level = Format(Label("Level", p.card, {0.5f, 1}, {0, -270}, {860, 120}, "", 88, kWhite), "LEVEL (data)");
    Label("Completed", p.card, {0.5f, 1}, {0, -375}, {860, 100}, "COMPLETED!", 72, kGold);
    rating->movesTxt = Label("Moves", p.card, {0.5f, 1}, {0, -480}, {860, 70}, "", 46, kWhite);
    rating->bestTxt = Label("Best", p.card, {0.5f, 1}, {-130, -565}, {260, 64}, "BEST", 40, kMuted, TextAnchor::MiddleRight);
    for (const Ref<Image>& s : StarRow(p.card, -597, 52, 52, 62, 0)) {
        RectTransform::Of(s->gameObject())->SetAnchoredPosition(RectTransform::Of(s->gameObject())->anchoredPosition() +
                                                                  Vector2(100, 0));
        rating->bestStars.push_back(s);
    }
    lc->rating = rating;
    lc->time = 0;  // kept until Next: the player reads the result and goes on when ready
    Button* next = MakeButton("Next", p.card, {0.5f, 0}, {0, 70}, {640, 170}, "NEXT", kGreen, 72);
    UIButton::Bind(next, UIButtonType::Replay);
    return {p.root, next};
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
