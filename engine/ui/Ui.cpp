/*
 * Runs the canvases' share of a frame: layout, event routing, then filling the draw list. Collect
 * flattens the transform trees under the root canvases into one back-to-front list, folding
 * CanvasGroup settings into each entry, and DrawCanvases turns that list into draw commands. Each
 * graphic keeps its last commands along with the inputs they were made from, so an unchanged
 * graphic is replayed rather than drawn again.
 */
#include "engine/ui/Ui.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace pl {

void Ui::Install() {
    World& w = World::Get();
    w.beforeUpdate = [] { Ui::BeforeUpdate(); };
    w.guiBegin = [] { Ui::GuiBegin(); };
    w.guiEnd = [] { Ui::GuiEnd(); };
}

void Ui::LayoutNow() {
    for (Canvas* c : Canvas::RootCanvases()) c->UpdateLayout();
}

void Ui::BeforeUpdate() {
    // Layout comes first so that events are processed against rectangles fitted to the current
    // screen.
    LayoutNow();
    EventSystem::Process();
}

void Ui::GuiBegin() {
    LayoutNow();
    UiDrawList& list = UiDrawList::Frame();
    list.Clear();
    DrawCanvases(list);
    GUI::BeginPass();
}

void Ui::GuiEnd() { GUI::EndPass(); }

namespace {

struct WalkState {
    std::vector<Ui::Element> out;
    bool updateVisuals = false;
};

// alpha and blocks are passed by value, so a group affects its own object and subtree but not its
// siblings. An inactive object or one queued for destruction ends the walk for its whole subtree.
void Walk(Transform* t, float alpha, bool blocks, WalkState& s) {
    SceneObject* o = t->gameObject();
    if (!o->activeSelf() || o->destroyQueued()) return;
    InputField* field = nullptr;
    // Groups are resolved in a pass of their own, so a graphic listed before the group on the same
    // object still gets its alpha. Under an inherited 0.5, a group of 0.4 gives 0.2, or 0.4 if it
    // ignores its parents.
    for (const auto& comp : o->components()) {
        Component* c = comp.get();
        if (c->Is(ComponentFamily::CanvasGroup)) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups) {
                alpha = g->alpha;
                blocks = g->blocksRaycasts;
            } else {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
            }
        }
    }
    for (const auto& comp : o->components()) {
        Component* c = comp.get();
        if (c->Is(ComponentFamily::Graphic)) {
            auto* g = static_cast<Graphic*>(c);
            if (!g->enabled()) continue;
            if (s.updateVisuals) g->UpdateFade();
            s.out.push_back({g, nullptr, alpha, blocks});
        } else if (c->Is(ComponentFamily::Selectable)) {
            auto* sel = static_cast<Selectable*>(c);
            if (!sel->enabled()) continue;
            if (s.updateVisuals) sel->UpdateVisualState();
            if (sel->Is(ComponentFamily::InputField))
                if (auto* f = static_cast<InputField*>(sel); f->isFocused()) field = f;
        }
    }
    for (Transform* ch : t->children()) Walk(ch, alpha, blocks, s);
    // Added after the children so the caret lies over the field's text, and with blocksRaycasts
    // false.
    if (field) s.out.push_back({nullptr, field, alpha, false});
}

WalkState& State() {
    static WalkState s;
    return s;
}

}  // namespace

// The returned reference is to one shared list that the next call clears, so finish with it, or
// copy it, before collecting again.
const std::vector<Ui::Element>& Ui::Collect(bool updateVisuals) {
    WalkState& s = State();
    s.out.clear();
    s.updateVisuals = updateVisuals;
    for (Canvas* c : Canvas::RootCanvases()) Walk(c->transform(), 1, true, s);
    return s.out;
}

void Ui::DrawCanvases(UiDrawList& list) {
    static DrawInputs inputs;
    for (const Element& e : Collect(true)) {
        if (Graphic* g = e.graphic) {
            // A graphic whose drawing reads what it read last time appends what it appended then
            // (its commands merge with the list's last one as drawing would merge them).
            if (!g->GatherDrawInputs(e.alpha, inputs)) {
                // Drops the claim to a kept copy, so commands from before this draw can't be
                // replayed later.
                g->drawnKept_ = false;
                g->Draw(list, e.alpha);
            } else if (g->drawnKept_ && inputs.SameAs(g->drawnInputs_)) {
                list.Append(g->drawn_);
            } else {
                // The mark separates this graphic's commands from those already in the list, so
                // only its own are copied into drawn_.
                const UiDrawList::Mark mark = list.Here();
                g->Draw(list, e.alpha);
                list.CopySince(mark, g->drawn_);
                g->drawnInputs_ = inputs;
                g->drawnKept_ = true;
            }
        } else if (e.caretOf) {
            e.caretOf->PopulateCaret(list, e.alpha);
        }
    }
}

}  // namespace pl
