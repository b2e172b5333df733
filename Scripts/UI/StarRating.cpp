/*
 * Animates the stars and the confetti of a completed level. Show stores the stars won, unlights
 * the row and restarts the clock from which Update works out each star's colour and scale.
 * Confetti keeps its pieces in one list: Burst refills it, and Update moves the pieces, fades them
 * and destroys those past their lifetime.
 */
#include "Scripts/UI/StarRating.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace pl {

namespace {

void Tint(Image* img, const Color& c) {
    if (img) img->color = c;
}

void Scale(Image* img, float s) {
    if (img) img->transform()->SetLocalScale({s, s, 1});
}

// 0 -> 1 with an overshoot: the star pops.
float PopScale(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float up = 1.3f;
    // Grows to 1.3 at t = 0.6 and then settles back to 1: t = 0.3 gives 0.65 and t = 0.8 gives
    // 1.15.
    return t < 0.6f ? up * (t / 0.6f) : up + (1 - up) * ((t - 0.6f) / 0.4f);
}

}  // namespace

std::string StarRating::MovesText(const LevelResult& r) {
    std::string s = std::to_string(r.moves) + (r.moves == 1 ? " MOVE" : " MOVES");
    if (r.minimum > 0) s += " · FEWEST " + std::to_string(r.minimum);
    return s;
}

void StarRating::Show(const LevelResult& r) {
    // Clamped to the row's length, because Update indexes stars up to won_ without a further
    // check.
    won_ = std::clamp(r.stars, 0, int(stars.size()));
    clock_ = 0;
    running_ = true;
    for (const Ref<Image>& s : stars) {
        Tint(s.Get(), unlit);
        // Undoes the scale left by a pop that a new Show cut short.
        Scale(s.Get(), 1);
    }
    for (size_t i = 0; i < bestStars.size(); ++i) Tint(bestStars[i].Get(), int(i) < r.bestStars ? lit : unlit);
    if (Text* t = movesTxt.Get()) t->text = MovesText(r);
    if (Text* t = bestTxt.Get()) t->text = r.newBest ? "NEW BEST" : "BEST";
}

void StarRating::Update() {
    if (!running_) return;
    clock_ += DT();
    for (int i = 0; i < won_; ++i) {
        Image* s = stars[size_t(i)].Get();
        // Each star's time is derived from the shared clock: with the default timings the third
        // star starts at 0.85 s and settles at 1.15 s.
        const float t = (clock_ - firstDelay - step * float(i)) / pop;
        if (t < 0) continue;
        Tint(s, lit);
        Scale(s, PopScale(t));
    }
    // Tested after the loop and one step later than the last star's end, so every won star has
    // reached scale 1 before the updates stop, even when a single long frame skips the pop.
    if (clock_ > firstDelay + step * float(won_) + pop) running_ = false;
}

void Confetti::Clear() {
    for (Piece& p : live_)
        if (p.go) SceneObject::Destroy(p.go.Get());
    live_.clear();
}

void Confetti::Burst() {
    Clear();
    const Vector2 size = RectTransform::Of(go())->rect().size();
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < pieces; ++i) {
        SceneObject* o = SceneObject::Create("Piece", tf());
        RectTransform* rt = RectTransform::Of(o);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta({18 + 14 * u(rng_), 28 + 16 * u(rng_)});
        auto* img = o->AddComponent<Image>();
        img->color = colors[size_t(i) % colors.size()];
        img->raycastTarget = false;
        Piece p;
        p.go = o;
        // From a band above the top edge, thrown outwards and up a little.
        p.pos = {(u(rng_) - 0.5f) * size.x * 0.9f, size.y * (0.5f + 0.05f * u(rng_))};
        p.vel = {(u(rng_) - 0.5f) * 520, -60 + 220 * u(rng_)};
        p.spin = 4 + 8 * u(rng_);
        p.phase = 6.28f * u(rng_);
        // A negative age is a waiting time of up to 0.35 s; the piece stays inactive and unmoved
        // until Update brings its age to 0.
        p.age = -0.35f * u(rng_);  // not all at once
        rt->SetAnchoredPosition(p.pos);
        o->SetActive(p.age >= 0);
        live_.push_back(p);
    }
}

void Confetti::Update() {
    const float dt = DT();
    for (Piece& p : live_) {
        SceneObject* o = p.go.Get();
        if (!o) continue;
        p.age += dt;
        if (p.age < 0) continue;
        o->SetActive(true);
        p.vel.y -= 1500 * dt;                     // gravity
        p.vel *= std::exp(-1.6f * dt);            // paper drag
        // Gravity against the drag alone would level off near 1500 / 1.6, about 940 units a
        // second, so this cap is what limits a long fall.
        p.vel.y = std::max(p.vel.y, -700.0f);     // falls slowly
        p.pos += p.vel * dt;
        RectTransform* rt = RectTransform::Of(o);
        // The sideways sway is added only to the displayed position; p.pos stays without it, so
        // the offset does not build up.
        rt->SetAnchoredPosition({p.pos.x + 24 * std::sin(p.phase + p.age * 3), p.pos.y});
        // Tumbling: the piece turns and shows its edge now and then.
        o->transform()->SetLocalEulerAngles({0, 0, (p.phase + p.age * p.spin) * 57.3f});
        o->transform()->SetLocalScale({std::cos(p.phase + p.age * p.spin * 0.7f), 1, 1});
        if (auto* img = o->GetComponent<Image>()) {
            // Fades over the last half second: with a lifetime of 2.6, age 2.35 gives an alpha of
            // 0.5.
            const float fade = std::clamp((lifetime - p.age) / 0.5f, 0.0f, 1.0f);
            img->color.a = fade;
        }
    }
    const float life = lifetime;
    // Expired pieces are removed after the movement loop, so the list does not change while it is
    // being walked.
    std::erase_if(live_, [life](Piece& p) {
        if (p.age < life) return false;
        if (p.go) SceneObject::Destroy(p.go.Get());
        return true;
    });
}

}  // namespace pl
