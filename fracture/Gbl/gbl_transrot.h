#ifndef GBL_TRANSROT_H
#define GBL_TRANSROT_H

// Frames as 3x3 arrays whose rows are the axes: the transformation between two frames and its
// rotation angles.

/// trans[r][c] = row r of base . row c of new_frame.
void MakeTransMatrix(const float base[3][3], const float new_frame[3][3], float trans[3][3]);
/// Angles in radians with trans = Rx(alpha) Ry(beta) Rz(gamma); every arcsine argument is
/// taken within [-1, 1].
void TransformRotationAngles(const float trans[3][3], float *alpha, float *beta, float *gamma);

#endif
