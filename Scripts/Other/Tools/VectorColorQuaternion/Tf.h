// Tf: a transform snapshot (position t, Euler rotation r in degrees, scale s) with point and
// direction transforms. Euler angles follow the engine's convention; angles taken from a
// rotation read back in 0..360 as the engine reports them.
#pragma once

#include "engine/core/Math.h"

namespace pl {

class Tf {
public:
    Vector3 t{0, 0, 0};  // position
    Vector3 r{0, 0, 0};  // rotation, Euler degrees
    Vector3 s{1, 1, 1};  // scale

    Tf() = default;
    explicit Tf(const Vector3& t);
    Tf(const Vector3& t, const Quaternion& rot);
    Tf(const Vector3& t, const Vector3& r);
    Tf(const Vector3& t, const Quaternion& rot, const Vector3& s);
    Tf(const Vector3& t, const Vector3& r, const Vector3& s);

    void Set(const Vector3& t, const Vector3& r, const Vector3& s);
    // The rotation built from r.
    Quaternion q() const;

    // pos scaled by s, rotated by q, moved by t.
    static Vector3 Pnt(const Tf& tf, const Vector3& pos);
    // The inverse of Pnt.
    static Vector3 InvPnt(const Tf& tf, const Vector3& pos);
    // dir rotated by a rotation or by Euler degrees.
    static Vector3 Dir(const Quaternion& rot, const Vector3& dir);
    static Vector3 Dir(const Vector3& euler, const Vector3& dir);
    // pos rotated about the origin by a rotation or by Euler degrees.
    static Vector3 Rot(const Quaternion& rot, const Vector3& pos);
    static Vector3 Rot(const Vector3& euler, const Vector3& pos);
    // tf.t rotated by ang degrees about the line through pnt along axis; tf is left as it is.
    static Vector3 RotAround(const Tf& tf, const Vector3& pnt, const Vector3& axis, float ang);
    // The rotation that looks from pos toward tar.
    static Quaternion LookAt(const Vector3& pos, const Vector3& tar);
};

}  // namespace pl
