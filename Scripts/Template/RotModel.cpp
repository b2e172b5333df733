/*
 * Readies the object's mesh, then regenerates the lathe model into it.
 */
#include "Scripts/Template/RotModel.h"

#include "Scripts/Other/Msh.h"

namespace pl {

void RotModel::UpdateMesh() {
    Msh::Init(mesh, go());
    Msh::RotModel(mesh, isFill, isDisUv, n, points, t);
}

}  // namespace pl
