/*
 * Regenerates the chosen shape each frame in three steps: the mesh is readied on the object, one
 * generator fills it from the fields of that shape, and the placement is applied last.
 */
#include "Scripts/Template/PrimitiveShape.h"

#include "Scripts/Other/Msh.h"

namespace pl {

void PrimitiveShape::Update() {
    Msh::Init(mesh, go());
    // Only the fields of the selected type are read; changes to the others show once their type is
    // chosen.
    switch (type) {
        case PrimitiveShapeType::Box: Msh::Box(mesh, boxSize); break;
        case PrimitiveShapeType::Cone:
            Msh::Cone(mesh, coneVertices, coneRadius1, coneRadius2, coneDepth, isVertexNormal);
            break;
        case PrimitiveShapeType::Cylinder:
            // A cylinder is a cone whose two radii are equal, so both share one generator.
            Msh::Cone(mesh, cylinderVertices, cylinderRadius, cylinderRadius, cylinderDepth, isVertexNormal);
            break;
        case PrimitiveShapeType::UvSphere:
            Msh::UvSphere(mesh, uvSphereSegments, uvSphereRings, uvSphereRadius, isVertexNormal);
            break;
        case PrimitiveShapeType::IcoSphere: Msh::IcoSphere(mesh, icoSphereSubdivisions, icoSphereRadius); break;
        case PrimitiveShapeType::Torus:
            Msh::Torus(mesh, torusMajorSegments, torusMinorSegments, torusMajorRadius, torusMinorRadius,
                       isVertexNormal);
            break;
    }
    Msh::UpdTf(mesh, t);
}

}  // namespace pl
