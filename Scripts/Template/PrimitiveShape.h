// PrimitiveShape: a procedural primitive on its object's mesh filter, rebuilt every frame from
// its fields (so a change shows at once) with the library's generators and placed by `t`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Scripts/Main/MB.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"
#include "engine/render/Mesh.h"

namespace pl {

enum class PrimitiveShapeType : int32_t { Box = 0, Cone = 1, Cylinder = 2, UvSphere = 3, IcoSphere = 4, Torus = 5 };

constexpr const char* ToString(PrimitiveShapeType t) {
    constexpr const char* names[] = {"Box", "Cone", "Cylinder", "UvSphere", "IcoSphere", "Torus"};
    const auto i = static_cast<int32_t>(t);
    return i >= 0 && i < 6 ? names[i] : "";
}

template <>
struct EnumMembers<PrimitiveShapeType> {
    static constexpr std::array values{PrimitiveShapeType::Box,      PrimitiveShapeType::Cone,
                                       PrimitiveShapeType::Cylinder, PrimitiveShapeType::UvSphere,
                                       PrimitiveShapeType::IcoSphere, PrimitiveShapeType::Torus};
};

class PrimitiveShape : public MB {
public:
    PrimitiveShapeType type = PrimitiveShapeType::Box;
    bool isVertexNormal = true;  // smooth normals where the shape offers the choice
    Tf t;                        // scene: placement of the built vertices
    Vector3 boxSize{1, 1, 1};
    int cylinderVertices = 32;
    float cylinderRadius = 0.5f;
    float cylinderDepth = 1;
    int coneVertices = 32;
    float coneRadius1 = 0.5f;
    float coneRadius2 = 0;
    float coneDepth = 1;
    int uvSphereSegments = 32;
    int uvSphereRings = 16;
    float uvSphereRadius = 0.5f;
    int icoSphereSubdivisions = 2;
    float icoSphereRadius = 0.5f;
    int torusMajorSegments = 48;
    int torusMinorSegments = 12;
    float torusMajorRadius = 0.5f;
    float torusMinorRadius = 0.125f;
    std::shared_ptr<Mesh> mesh;  // made on first use, on the object's mesh filter

    void Update() override;
};

}  // namespace pl
