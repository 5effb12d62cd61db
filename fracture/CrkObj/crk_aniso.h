#ifndef CRK_ANISO_H
#define CRK_ANISO_H

// Material and near-front field library of the fracture parameters: orthotropic compliance and
// stiffness in any orientation, the symmetry case of a material in a crack-front frame, the
// complex roots of the anisotropic characteristic equations, and the displacement and stress
// fields per unit stress intensity factor of a straight front (x ahead, y normal to the crack
// plane, z along the front, theta from x towards y). All matrices are 6 x 6 in the order
// xx, yy, zz, xy, yz, zx with engineering shear strains.

/// A complex number, passed and returned by value.
struct fcomplex {
  double r; ///< real part
  double i; ///< imaginary part
};

/// Symmetry case of a compliance in a front frame.
enum : int {
  CRK_SYM_ISOTROPIC = 0, ///< isotropic
  CRK_SYM_PLANE_Z = 1,   ///< the frame's x-y plane is a plane of material symmetry
  CRK_SYM_GENERAL = 2    ///< general anisotropy
};

// Complex arithmetic.
fcomplex Complex(double re, double im);
fcomplex Cadd(fcomplex a, fcomplex b);
fcomplex Csub(fcomplex a, fcomplex b);
fcomplex Cmul(fcomplex a, fcomplex b);
/// a / b, scaled to avoid overflow; b = 0 is not caught.
fcomplex Cdiv(fcomplex a, fcomplex b);
fcomplex Conjg(fcomplex z);
double Cabs(fcomplex z);
/// The principal square root (non-negative real part); a negative zero imaginary part counts
/// as positive.
fcomplex Csqrt(fcomplex z);
fcomplex RCmul(double x, fcomplex a);
fcomplex RCadd(double x, fcomplex a);
/// (x - a.r, a.i): the imaginary part is copied, not negated.
fcomplex RCsub(double x, fcomplex a);
double CMag(fcomplex z);

/// Orientation matrix R_z(angles[0]) R_x(angles[1]) R_y(angles[2]) of angles in degrees; the
/// identity exactly when all three are 0.
void FindTransformationMatrix(const double angles[3], double a[3][3]);

/// Compliance of an orthotropic material (E = E1, E2, E3; nu = nu12, nu23, nu13; G = G12, G23,
/// G31) rotated into the frame whose axes are the rows of a. A zero modulus or shear modulus
/// is reported by the echo rule and gives 0 with S untouched; zero Poisson's ratios are valid.
int OrthotropicComplianceMatrix(
    const double E[3], const double nu[3], const double G[3], const double a[3][3], double S[6][6]);
/// Stiffness of the same material, with the same checks.
int OrthotropicStiffnessMatrix(
    const double E[3], const double nu[3], const double G[3], const double a[3][3], double C[6][6]);
/// Sr = compliance S expressed in the frame whose axes are the rows of a (Sr may not alias S).
void RotateOrthoComplianceMatrix(const double a[3][3], const double S[6][6], double Sr[6][6]);
/// Cr = stiffness C expressed in the frame whose axes are the rows of a (Cr may not alias C).
void RotateOrthoStiffnessMatrix(const double a[3][3], const double C[6][6], double Cr[6][6]);
/// Plane-strain reduction Sp[i][j] = S[i][j] - S[i][2] S[j][2] / S[2][2]; its zz row is 0.
void ComputePlaneStrainCompliance(const double S[6][6], double Sp[6][6]);
/// CRK_SYM_ISOTROPIC, CRK_SYM_PLANE_Z or CRK_SYM_GENERAL for a 3-D or plane-strain compliance.
int DetermineSymmetryPlanes(const double S[6][6]);

/// Roots with positive imaginary part of the sextic of the general case, from the plane-strain
/// compliance Sp; 0 (reported by the echo rule, mu untouched) when there are not three.
int ComputeMus(const double Sp[6][6], fcomplex mu[3]);
/// In-plane roots mu[0], mu[1] and the anti-plane root mu[2] of a material with a symmetry plane
/// normal to the front; 0 (reported, mu untouched) when they do not exist.
int ComputeMusSymZ(const double Sp[6][6], fcomplex mu[3]);
void ComputeLambdas(const fcomplex mu[3], const double Sp[6][6], fcomplex lamb[3]);
void
ComputePMtx(const fcomplex mu[3], const fcomplex lamb[3], const double Sp[6][6], fcomplex p[3][3]);
void ComputeNInverse(const fcomplex mu[3], const fcomplex lamb[3], fcomplex N_inv[3][3]);
/// Inverse by cofactors; a singular matrix is not caught.
void CInvert3x3(const fcomplex m[3][3], fcomplex inverse[3][3]);
/// b[k] = sqrt(cos theta + mu[k] sin theta), with sine and cosine below 1e-10 taken as 0.
void ComputeBs(const fcomplex mu[3], double theta, fcomplex b[3]);

/// The m roots of sum a[k] z^k (a[0..m], m <= 16) into roots[1..m] (roots holds m + 1 entries),
/// sorted by ascending real part; polish refines each root on the full polynomial.
void zroots(const fcomplex a[], int m, fcomplex roots[], int polish);
/// Laguerre iteration for one root of the degree-m polynomial a, starting from *x.
void laguer(const fcomplex a[], int m, fcomplex *x, double eps, int polish);

/// Displacement matrices D[component][mode] per unit K at (r, theta); plane strain.
void AssembleIsotropicDispMtx(double r, double theta, const double S[6][6], double D[3][3]);
void AssembleSymZDispMtx(
    double r, const fcomplex b[3], const fcomplex mu[3], const double Sp[6][6], double D[3][3]);
void AssembleGeneralDispMtx(double r,
                            const fcomplex b[3],
                            const fcomplex p[3][3],
                            const fcomplex N_inv[3][3],
                            double D[3][3]);

/// Stress matrices [xx, yy, xy, yz, zx][mode] per unit K at (r, theta).
void AssembleIsotropicStressMtx(double r, double theta, double sig[5][3]);
void AssembleSymZStressMtx(double r, const fcomplex b[3], const fcomplex mu[3], double sig[5][3]);
void AssembleGeneralStressMtx(double r,
                              const fcomplex b[3],
                              const fcomplex mu[3],
                              const fcomplex lamb[3],
                              const fcomplex p[3][3],
                              const fcomplex N_inv[3][3],
                              double sig[5][3]);
/// stress[mode] = six-entry stress vector of modes I, II, III at (r, theta) for the symmetry
/// case; zz from plane strain with the 3-D compliance S. Unused roots may be anything.
void AuxiliaryStress(double r,
                     double theta,
                     int sym,
                     const double S[6][6],
                     const fcomplex mu[3],
                     const fcomplex lamb[3],
                     const fcomplex p[3][3],
                     const fcomplex N_inv[3][3],
                     double stress[3][6]);

/// K-to-M matrices (M = L K for unit auxiliary factors) of cases 1 and 2.
void AssembleSymZMKMtx(const fcomplex mu[3], const double Sp[6][6], double L[3][3]);
void AssembleGeneralMKMtx(const fcomplex p[3][3], const fcomplex N_inv[3][3], double L[3][3]);

#endif
