/*
 * Builds transform snapshots and maps points and directions through them. Rotation is stored only
 * as Euler angles, so a quaternion is converted on the way in and q() rebuilds one at each call.
 * The Euler overloads of Dir and Rot convert their angles and end in the same quaternion product.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"

#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"

namespace pl {

Tf::Tf(const Vector3& t_) : t(t_) {}
Tf::Tf(const Vector3& t_, const Quaternion& rot) : Tf(t_, rot, Vector3(1, 1, 1)) {}
Tf::Tf(const Vector3& t_, const Vector3& r_) : Tf(t_, r_, Vector3(1, 1, 1)) {}
Tf::Tf(const Vector3& t_, const Quaternion& rot, const Vector3& s_) : Tf(t_, QuatToEuler(rot), s_) {}
Tf::Tf(const Vector3& t_, const Vector3& r_, const Vector3& s_) : t(t_), r(r_), s(s_) {}

void Tf::Set(const Vector3& t_, const Vector3& r_, const Vector3& s_) {
    t = t_;
    r = r_;
    s = s_;
}

Quaternion Tf::q() const { return Q::Euler(r); }

Vector3 Tf::Pnt(const Tf& tf, const Vector3& pos) { return tf.t + Rot(tf.q(), pos * tf.s); }

// Undoes the steps of Pnt in reverse order: move back, turn back, then divide by the scale. Each
// component of tf.s must be nonzero.
Vector3 Tf::InvPnt(const Tf& tf, const Vector3& pos) { return Rot(Q::Inv(tf.q()), pos - tf.t) / tf.s; }

Vector3 Tf::Dir(const Quaternion& rot, const Vector3& dir) { return rot * dir; }
Vector3 Tf::Dir(const Vector3& euler, const Vector3& dir) { return Dir(Q::Euler(euler), dir); }

// A position turns about the origin exactly as a direction does.
Vector3 Tf::Rot(const Quaternion& rot, const Vector3& pos) { return Dir(rot, pos); }
Vector3 Tf::Rot(const Vector3& euler, const Vector3& pos) { return Dir(euler, pos); }

Vector3 Tf::RotAround(const Tf& tf, const Vector3& pnt, const Vector3& axis, float ang) {
    // Only the offset from pnt turns: (2, 0, 0) about (1, 0, 0) by 180 degrees around y has offset
    // (1, 0, 0), which becomes (-1, 0, 0), giving the origin. A zero axis leaves the position
    // unchanged.
    return pnt + Rot(Q::AngAxis(ang, axis), tf.t - pnt);
}

Quaternion Tf::LookAt(const Vector3& pos, const Vector3& tar) { return Q::LookRot(tar - pos); }

}  // namespace pl
