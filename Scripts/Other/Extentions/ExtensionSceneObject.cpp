/*
 * Holds the non-template work behind the carrier helpers: parsing child paths, walking the
 * hierarchy, editing transforms and collecting materials. The header's templates first resolve
 * their carrier to an object or transform, then call in here, so apart from Need these functions
 * expect non-null input. Steps that lead nowhere throw instead of returning null, which lets the
 * templates use results unchecked.
 */
#include "Scripts/Other/Extentions/ExtensionSceneObject.h"

#include <cctype>
#include <string>

#include "Scripts/Other/Mat.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace pl {

ChildPath::ChildPath(std::string_view text) {
    // The same as splitting at "\D+" and skipping empty pieces.
    size_t i = 0;
    while (i < text.size()) {
        // The cast matters because isdigit is undefined for negative char values. A minus sign is
        // a separator too, so "-1" gives step 1.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // A digit run too large for int makes stoi throw std::out_of_range.
        steps_.push_back(std::stoi(std::string(text.substr(start, i - start))));
    }
}

namespace ExtensionSceneObject::detail {

SceneObject* Need(SceneObject* o) {
    if (!o) throw MissingReference("the object is missing or destroyed");
    return o;
}

// Climbs parent + 1 levels, so 0 takes one step, 1 takes two, and -1 takes none and returns t
// itself. Lower values are rejected because the loop would treat them like -1.
Transform* Ancestor(Transform* t, int parent) {
    if (parent < -1) throw std::out_of_range("Parent(" + std::to_string(parent) + ")");
    for (int i = 0; i <= parent; ++i) {
        if (!t->parent())
            throw MissingReference("Parent(" + std::to_string(parent) + "): '" + t->gameObject()->name +
                                   "' is a root");
        t = t->parent();
    }
    return t;
}

namespace {
Transform* ChildAt(Transform* t, int i) {
    Transform* c = t->GetChild(i);
    if (!c)
        throw std::out_of_range("'" + t->gameObject()->name + "' has no child " + std::to_string(i) + " (of " +
                                std::to_string(t->childCount()) + ")");
    return c;
}
}  // namespace

// The index counts all children of the parent, t included, so the result can be t itself. A root
// has no parent and throws MissingReference.
Transform* SiblingOf(Transform* t, int sibling) { return ChildAt(Ancestor(t, 0), sibling); }

Transform* Walk(Transform* t, const ChildPath& path) {
    for (int i : path.steps()) t = ChildAt(t, i);
    return t;
}

std::vector<Transform*> Children(Transform* t) { return t->children(); }

// Both bounds are checked before anything is destroyed, so a bad range leaves the objects
// untouched. With five entries, sta 1 and end -1 destroy indices 1 to 4; an end at or below sta
// destroys nothing.
void DestroyRange(const std::vector<SceneObject*>& list, int sta, int end) {
    const int n = static_cast<int>(list.size());
    const int last = end < 0 ? n : end;
    if (sta < 0 || last > n)
        throw std::out_of_range("DestroyChilds(" + std::to_string(sta) + ", " + std::to_string(end) + ") of " +
                                std::to_string(n));
    for (int i = sta; i < last; ++i) SceneObject::Destroy(list[static_cast<size_t>(i)]);
}

Vector3 InverseTransformVector(const Transform* t, const Vector3& v) {
    // The zero fourth component keeps the matrix's translation out of the result.
    return Vector3(t->worldToLocalMatrix() * Vector4(v, 0));
}

void RotateAxis(Transform* t, const Vector3& axis, float ang, Space space) {
    // A near-zero axis has no direction to normalize, so the transform is left unturned.
    if (glm::length(axis) < 1e-9f) return;
    const Quaternion q = glm::angleAxis(glm::radians(ang), glm::normalize(axis));
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        t->SetLocalRotation(t->localRotation() * q);
    else
        t->SetRotation(q * t->rotation());
}

// Without relativeTo, tra is taken along the world axes.
void TranslateIn(Transform* t, const Vector3& tra, const Transform* relativeTo) {
    t->SetPosition(t->position() + (relativeTo ? relativeTo->TransformDirection(tra) : tra));
}

Vector3 TfGet(const Transform* t, TfCode code) {
    switch (code) {
        case TfCode::P: return t->position();
        case TfCode::Lp: return t->localPosition();
        case TfCode::Ls: return t->localScale();
        case TfCode::E: return t->eulerAngles();
        case TfCode::Le: return t->localEulerAngles();
    }
    return Vector3(0);
}

// Reads the whole vector, changes the masked components and writes it all back through the same
// property. Adding (1, 0, 3) with mask 5 to (10, 20, 30) gives (11, 20, 33).
void TfEdit(Transform* t, TfCode code, int mask, const Vector3& v, bool add) {
    Vector3 value = TfGet(t, code);
    for (int i = 0; i < 3; ++i)
        if (mask & (1 << i)) value[i] = add ? value[i] + v[i] : v[i];
    switch (code) {
        case TfCode::P: t->SetPosition(value); break;
        case TfCode::Lp: t->SetLocalPosition(value); break;
        case TfCode::Ls: t->SetLocalScale(value); break;
        case TfCode::E: t->SetEulerAngles(value); break;
        case TfCode::Le: t->SetLocalEulerAngles(value); break;
    }
}

namespace {
Renderer* NeedRenderer(SceneObject* go) {
    Renderer* r = go->GetComponent<Renderer>();
    if (!r) throw MissingReference("'" + go->name + "' has no renderer");
    return r;
}

// The renderer's materials, its first one made its own copy first.
std::vector<std::shared_ptr<Material>> MaterialsOf(Renderer* r) {
    // Called for its side effect; it must come before the list is copied, or the copy would miss
    // the renderer's own material.
    r->material();
    return r->materials;
}
}  // namespace

std::shared_ptr<Material> RenMat(SceneObject* go) {
    std::shared_ptr<Material> m = NeedRenderer(go)->material();
    if (!m) throw MissingReference("the renderer of '" + go->name + "' has no material");
    return m;
}

std::vector<std::shared_ptr<Material>> RenMats(SceneObject* go) { return MaterialsOf(NeedRenderer(go)); }

// Gca lists the object's own renderers twice, so their materials appear twice here as well.
std::vector<std::shared_ptr<Material>> MatLis(SceneObject* go) {
    std::vector<std::shared_ptr<Material>> out;
    for (Renderer* r : Gca<Renderer>(go)) {
        const std::vector<std::shared_ptr<Material>> mats = MaterialsOf(r);
        out.insert(out.end(), mats.begin(), mats.end());
    }
    return out;
}

std::vector<std::shared_ptr<Material>> MatLisTransparent(SceneObject* go) {
    std::vector<std::shared_ptr<Material>> mats = MatLis(go);
    for (const auto& m : mats) Mat::RenMode(m, RenderingMode::Transparent);
    return mats;
}

// The order of the tests decides when several are present: Image, then Text, then TextMesh.
Color UiCol(SceneObject* go, const Color& col) {
    if (const Image* i = go->GetComponent<Image>()) return i->color;
    if (const Text* t = go->GetComponent<Text>()) return t->color;
    if (const TextMesh* t = go->GetComponent<TextMesh>()) return t->color;
    return col;
}

}  // namespace ExtensionSceneObject::detail
}  // namespace pl
