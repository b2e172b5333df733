/*
 * Presents a level's progress on the HUD, either by writing into existing fills, pointers and
 * captions or by rebuilding a row of markers under the bar's transform. Data chooses between the
 * two by isStage; the marker path instantiates the templates first and then sets numbers and
 * states on the new objects. LevelProgress works apart from Data: each frame it reads the parked
 * share from the level spawner and slides the unnumbered marker among its own children.
 */
#include "Scripts/UI/LevelBar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/AHelpers.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"

namespace pl {

namespace {

// Assigned and switched on: a part the bar's owner has turned off is left alone.
template <class T>
T* Live(const Ref<T>& r) {
    T* p = r.Get();
    return p && p->gameObject()->activeSelf() ? p : nullptr;
}

std::string Caption(const std::string& format, int level) { return A::Format(format, std::string("(data)"), level); }

}  // namespace

void Stage::SetState(StageState s) {
    if (s == state) return;
    state = s;
    if (Animator* a = GetComponent<Animator>()) a->Play(std::string("Stage") + ToString(s));
    // The state's numeric value is the index, so a state added to the enum also needs an entry in
    // this three-colour array.
    if (Image* i = img.Get()) i->color = stateCols[size_t(s)];
}

void LevelBar::Data(int level, float progressScore, float progressBest, const std::string& progressText, int stage) {
    if (isStage)
        StageData(level, progressScore, stage);
    else
        BarData(level, progressScore, progressBest, progressText);
}

void LevelBar::BarData(int level, float progressScore, float progressBest, const std::string& progressText) {
    if (Text* t = Live(curLvlTxt)) t->text = std::to_string(level);
    if (Text* t = Live(nxtLvlTxt)) t->text = std::to_string(level + 1);
    if (Text* t = Live(lvlTxt)) t->text = Caption(format, level);
    if (Text* t = Live(dataTxt)) t->text = progressText;
    if (Image* i = Live(bstImg)) i->SetFillAmount(progressBest);
    if (Image* i = Live(scrImg)) i->SetFillAmount(progressScore);
    // The pointers are placed only while the background is live, because its width turns a
    // fraction into a position.
    if (Image* bg = Live(bgImg)) {
        const float width = bg->rectTransform()->rect().width;
        auto point = [width](Image* ptr, float progress) {
            RectTransform* rt = ptr->rectTransform();
            // Offsets count from the middle of the bar: at a width of 400, progress 0.25 gives x =
            // -100 and 0.5 gives 0. The y is kept as it was laid out.
            rt->SetAnchoredPosition({(progress - 0.5f) * width, rt->anchoredPosition().y});
        };
        if (Image* p = Live(scrPtrImg)) point(p, progressScore);
        if (Image* p = Live(bstPtrImg)) point(p, progressBest);
    }
    // The threshold lets a fraction that rounding left just below 1 count as a full bar.
    if (progressScore >= 0.999f)
        if (Image* next = Live(nxtLvlImg))
            if (Image* fill = Live(scrImg)) next->color = fill->color;
}

Stage* LevelBar::Marker(const Template& t, const Vector3& localPos) {
    SceneObject* o = Instantiate(t, tf());
    if (!o) return nullptr;
    o->transform()->SetLocalPosition(localPos);
    return o->GetComponent<Stage>();
}

// Works on a copy of the child list, so destroying old markers cannot disturb the loop. The new
// markers are kept as pointers instead of being looked up among the children, since the old ones
// are still there until the frame ends.
void LevelBar::StageData(int level, float progressScore, int stage) {
    // The markers of the last call go first (they vanish at the end of the frame).
    for (Transform* child : std::vector<Transform*>(tf()->children()))
        if (child->gameObject()->GetComponent<Stage>()) SceneObject::Destroy(child->gameObject());

    // Stage markers are centred on the bar, spc apart.
    const float first = (1.0f - float(stage)) * 0.5f * spc;
    Stage* cur = nullptr;
    Stage* nxt = nullptr;
    if (isCurNxtLvl && stgLvlPf) {
        // With three stage markers 80 apart, first is -80 and they stand at -80, 0 and 80; a dSpc
        // of 95 puts the level markers at -175 and 175.
        cur = Marker(stgLvlPf, {first - dSpc, 0, 0});
        if (cur) cur->SetState(StageState::Done);
        nxt = Marker(stgLvlPf, {first + spc * float(stage - 1) + dSpc, 0, 0});
    } else if (!isCurNxtLvl) {
        if (Text* t = Live(lvlTxt)) t->text = Caption(format, level);
    }
    std::vector<Stage*> stages;
    for (int i = 0; i < stage && stgPf; ++i) {
        Stage* s = Marker(stgPf, {first + spc * float(i), 0, 0});
        if (s) s->tf()->SetRotation(Quaternion(1, 0, 0, 0));
        // A marker that could not be made is stored as null, so an index in this list still equals
        // the place in the row.
        stages.push_back(s);
    }
    if (cur) {
        if (Text* t = cur->levelTxt.Get()) t->text = std::to_string(level);
        cur->SetState(StageState::Done);
    }
    // Widened before the addition, so the largest int level does not overflow.
    if (nxt)
        if (Text* t = nxt->levelTxt.Get()) t->text = std::to_string(int64_t(level) + 1);

    const int done = int(float(stage) * progressScore);  // truncated toward zero
    // Five markers at progress 0.5 give done = 2: two Done, the third Selected, the rest None. At
    // progress 1 done is 5, so none is Selected and the next-level marker becomes Done.
    for (int i = 0; i < int(stages.size()); ++i)
        if (Stage* s = stages[size_t(i)])
            s->SetState(i < done ? StageState::Done : i == done ? StageState::Selected : StageState::None);
    if (nxt) nxt->SetState(done >= stage ? StageState::Done : StageState::None);
}

float LevelProgress::Share() {
    const LevelSpawner* ls = LevelSpawner::Instance();
    // A car that is both queued and among the cars counts once: 3 queued and 10 cars, one of them
    // queued, make 3 + 9 = 12, so 6 parked give 0.5. No cars at all give 0 instead of a division
    // by zero.
    size_t total = ls->queCars.size();  // waiting ones are not yet among the cars
    for (const Ref<Car>& c : ls->cars)
        if (c && std::find_if(ls->queCars.begin(), ls->queCars.end(), [&](const Ref<Car>& q) { return q.SameAs(c); }) ==
                     ls->queCars.end())
            ++total;
    return total ? std::min(1.0f, float(ls->parkedCars.size()) / float(total)) : 0.0f;
}

void LevelProgress::Update() {
    // Exponential easing covers the same part of the gap in the same time at any frame rate: at
    // rate 6, about 45% in 0.1 s.
    shown_ += (Share() - shown_) * (1 - std::exp(-rate * Time::unscaledDeltaTime()));
    // The dot is the bar's stage marker without a number (the level markers carry theirs).
    for (Transform* child : tf()->children())
        if (const Stage* st = child->gameObject()->GetComponent<Stage>(); st && !st->levelTxt)
            child->SetLocalPosition({from + (to - from) * shown_, 0, 0});
}

}  // namespace pl
