// RotModel: a lathe model: the outline `points` (x the distance from the axis, y the height)
// turned about the vertical axis in n steps, placed by `t`, on the object's mesh filter.
#pragma once

#include <memory>
#include <vector>

#include "Scripts/Main/MB.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"
#include "engine/render/Mesh.h"

namespace pl {

class RotModel : public MB {
public:
    bool isFill = true;   // close both ends at the axis
    bool isDisUv = true;  // spread v by length along the outline
    int n = 8;
    std::vector<Vector2> points{{-0.5f, -0.5f}, {-0.5f, 0.5f}};
    Tf t;
    std::shared_ptr<Mesh> mesh;

    // Rebuilds the model (an authoring step: scenes call it once they have set the outline).
    void UpdateMesh();
};

}  // namespace pl
