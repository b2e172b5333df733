/*
 * Keeps a clamped index into a list of options and builds the popup to pick from as a separate
 * root object each time it opens. Changes of the value go through Set, which clamps, refreshes the
 * caption and then notifies. Show builds canvas, blocker, list and rows and stores the root in
 * list_; the rows and the blocker hold a handle back to the dropdown and call SetValue or Hide on
 * a click. Since the popup is no child of the dropdown, disabling or destroying the dropdown has
 * to call Hide.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace pl {

namespace {

// One row of the open list.
class DropdownItem : public Selectable, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;
    int index = 0;
    void OnPointerClick(PointerEventData&) override {
        Dropdown* d = owner.Get();
        if (!d) return;
        d->SetValue(index);
        // The handle is read again because a listener of onValueChanged may have destroyed the
        // dropdown during SetValue.
        if (Dropdown* still = owner.Get()) still->Hide();
    }
};

// The screen-wide layer under the list: a click beside the list closes it.
class DropdownBlocker : public Behaviour, public IPointerClickHandler {
public:
    Ref<Dropdown> owner;
    void OnPointerClick(PointerEventData&) override {
        if (Dropdown* d = owner.Get()) d->Hide();
    }
};

// Walks to the top of the hierarchy and keeps the last enabled canvas met, so the outermost one
// wins over nested ones; null when there is none.
Canvas* RootCanvasOf(const Transform* t) {
    Canvas* found = nullptr;
    for (; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) found = c;
    return found;
}

}  // namespace

void Dropdown::Awake() {
    Selectable::Awake();
    // Brings a value set before the options existed into range and fills the caption, without
    // raising the event.
    Set(value_, false);
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
    // With no options the upper bound is 0, not -1, so the value becomes 0 and std::clamp gets a
    // valid range.
    v = std::clamp(v, 0, std::max(0, int(options.size()) - 1));
    const bool changed = v != value_;
    value_ = v;
    // The caption is refreshed even for an unchanged value, since the option's text may differ,
    // and before listeners run, so that they see it up to date.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    caption->text = value_ >= 0 && value_ < int(options.size()) ? options[size_t(value_)].text : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Show();
}

void Dropdown::Show() {
    if (list_ || !isActiveAndEnabled() || !IsInteractable()) return;
    Canvas* root = RootCanvasOf(transform());

    SceneObject* listRoot = SceneObject::Create("Dropdown List");
    auto* canvas = listRoot->AddComponent<Canvas>();
    canvas->sortingOrder = (root ? root->sortingOrder : 0) + 30000;
    const CanvasScaler* scaler = root ? root->gameObject()->GetComponent<CanvasScaler>() : nullptr;
    if (scaler && scaler->enabled()) {
        auto* s = listRoot->AddComponent<CanvasScaler>();
        s->uiScaleMode = scaler->uiScaleMode;
        s->referenceResolution = scaler->referenceResolution;
        s->screenMatchMode = scaler->screenMatchMode;
        s->matchWidthOrHeight = scaler->matchWidthOrHeight;
        s->scaleFactor = scaler->scaleFactor;
    } else {
        canvas->SetScaleFactor(root ? root->scaleFactor() : 1);
    }
    // The scale factor read next depends on the scaler just set up, so the layout has to run
    // first; the sizes below are divided by it.
    canvas->UpdateLayout();
    const float listScale = canvas->scaleFactor();

    // Made before the list, so that as the earlier sibling it lies under the rows and takes only
    // the clicks that miss them. Its clear image gives the raycast a graphic to hit.
    SceneObject* blocker = SceneObject::Create("Blocker", listRoot->transform());
    RectTransform::Of(blocker)->Stretch();
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    // The list's size in its canvas's units, from the dropdown's size on screen.
    RectTransform* rt = RectTransform::Of(gameObject());
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Vector3 lossy = transform()->lossyScale();
    // A dropdown 300 pixels wide on screen with a list scale of 2 gives 150 canvas units.
    const float width = std::abs(c[2].x - c[1].x) / listScale;
    const float rowHeight = (itemHeight > 0 ? itemHeight : rt->rect().height) * std::abs(lossy.y) / listScale;
    const float height = rowHeight * float(options.size());

    SceneObject* list = SceneObject::Create("List", listRoot->transform());
    RectTransform* lrt = RectTransform::Of(list);
    list->AddComponent<Image>()->color = listColor;
    lrt->SetAnchors({0, 0}, {0, 0});
    lrt->SetSizeDelta({width, height});
    // Below is also the choice when neither side has room. With the bottom edge at 100, the top at
    // 130, a list 150 pixels high and a screen of 720, 100 - 150 is negative and 130 + 150 fits,
    // so the list opens above.
    const bool below = c[0].y - height * listScale >= 0 || c[1].y + height * listScale > float(Screen::height());
    if (below) {
        lrt->SetPivot({0, 1});
        list->transform()->SetPosition({c[0].x, c[0].y, 0});
    } else {
        lrt->SetPivot({0, 0});
        list->transform()->SetPosition({c[1].x, c[1].y, 0});
    }

    const Text* caption = captionText.Get();
    for (size_t i = 0; i < options.size(); ++i) {
        SceneObject* item =
            SceneObject::Create("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
        RectTransform* irt = RectTransform::Of(item);
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, rowHeight});
        // Rows hang from the list's top edge: at a row height of 30 the third row (i = 2) sits at
        // -60.
        irt->SetAnchoredPosition({0, -rowHeight * float(i)});
        item->AddComponent<Image>()->color = int(i) == value_ ? selectedItemColor : itemColor;
        auto* row = item->AddComponent<DropdownItem>();
        row->owner = this;
        row->index = int(i);

        SceneObject* label = SceneObject::Create("Item Label", item->transform());
        RectTransform* trt = RectTransform::Of(label);
        trt->Stretch();
        trt->SetOffsetMin({10, 0});
        trt->SetOffsetMax({-10, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->alignment = TextAnchor::MiddleLeft;
        text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        text->verticalOverflow = Text::VerticalWrapMode::Overflow;
        text->raycastTarget = false;
        if (caption) {
            text->font = caption->font;
            text->fontSize = caption->fontSize;
            text->color = caption->color;
        } else {
            text->fontSize = std::max(1, int(rowHeight * 0.5f));
            text->color = Color::Black();
        }
    }
    list_ = listRoot;
}

void Dropdown::Hide() {
    SceneObject* o = list_.Get();
    // Cleared before the object is switched off, so a Hide reached from its callbacks finds
    // nothing left to close. Does nothing when the list is already closed.
    list_.Reset();
    if (!o) return;
    o->SetActive(false);
    SceneObject::Destroy(o);
}

}  // namespace pl
