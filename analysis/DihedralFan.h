#pragma once
// Dihedrals a1-a2-a3-x for several x (the fourth atoms of one torsion chain): the normal of the
// plane a1-a2-a3 is worked out once. To(x) gives DihedAngle(a1, a2, a3, x) to the last bit, one
// arithmetic serving both.

namespace qb {

class DihedralFan {
public:
    DihedralFan(int a1, int a2, int a3);
    double To(int a4) const;

private:
    double p2_[3], v_[3], n_[3], nn_;
};

} // namespace qb
