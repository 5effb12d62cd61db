#ifndef ELC_INT_H
#define ELC_INT_H

// What the class sources share: the operations of every class under their own names (the
// pyramids evaluate the bricks, the quadratic solids reuse the rules and inside tests of the
// linear ones) and the node-position lookup.

#include "Elc/elc_defs.h"

#define ELC_DECLARE_CLASS(T)                                                                       \
  int NumNodes##T();                                                                               \
  int NumCorners##T();                                                                             \
  int NumFaces##T();                                                                               \
  int FaceMap##T(const ElcFaceDesc **faces);                                                       \
  int ShapeFunc##T(double r, double s, double t, double *shape);                                   \
  int ShapeFuncDeriv##T(double r, double s, double t, double *dr, double *ds, double *dt);         \
  int ShapeFunc2ndDeriv##T(double r, double s, double t, double *drr, double *dss, double *dtt,    \
                           double *drs, double *drt, double *dst);                                 \
  int GaussVals##T(int order, double *gr, double *gs, double *gt, double *w);                      \
  int NatCoordInside##T(double r, double s, double t);                                             \
  int NatCoordAtNode##T(int i, double *r, double *s, double *t);                                   \
  int get_data##T(Region *r_msh, ElcFlag *data_flag, ElcDataBlock *data)

ELC_DECLARE_CLASS(L2);
ELC_DECLARE_CLASS(T3);
ELC_DECLARE_CLASS(Q4);
ELC_DECLARE_CLASS(T6);
ELC_DECLARE_CLASS(Q8);
ELC_DECLARE_CLASS(QT5);
ELC_DECLARE_CLASS(B8);
ELC_DECLARE_CLASS(B20);
ELC_DECLARE_CLASS(W6);
ELC_DECLARE_CLASS(W15);
ELC_DECLARE_CLASS(P5);
ELC_DECLARE_CLASS(P13);
ELC_DECLARE_CLASS(T4);
ELC_DECLARE_CLASS(T10);

#undef ELC_DECLARE_CLASS

namespace elc {

/// 1 for a table laid out by number (entry 0 empty, entries 1 .. count: no node hash and an
/// empty entry 0), else 0.
int one_based(const elcHandle *elc);
/// Entries of the element and node tables that a pass visits (count, plus the empty entry 0
/// of a table laid out by number); 0 for a missing table.
int elem_entries(const elcHandle *elc);
int node_entries(const elcHandle *elc);

/// One node position (r, s, t) of a class's node table.
struct NodePos {
  double r, s, t;
};

/// Writes node i of a table of n positions; 0 and nothing written when i is out of range.
inline int
node_at(const NodePos *pos, int n, int i, double *r, double *s, double *t)
{
  if (i < 0 || i >= n)
    return 0;
  *r = pos[i].r;
  *s = pos[i].s;
  *t = pos[i].t;
  return 1;
}

// ---- Strain and stress recovery shared by the B20 and P13 chains ----

/// Where a chain's smoothing matrix comes from, and the matrix once loaded: the file holds the
/// 8 x 8 matrix column after column, so Nsmooth[p + 8 j] weighs Gauss point j for corner p.
struct SmoothSource {
  const char *file_name;
  const char *open_text;
  const char *read_text;
  int smooth_exists;
  double Nsmooth[64];
};

/// The Jacobian summed over the first n entries of the derivative and coordinate arrays.
void jacobian(int n,
              const double *dr,
              const double *ds,
              const double *dt,
              const DVec *coord,
              double jac[3][3]);
/// The strain-displacement matrix of the first n nodes (columns k, 20 + k, 40 + k); the other
/// columns are 0. 0 and nothing written when the Jacobian is singular.
int b_matrix(int n,
             const double *dr,
             const double *ds,
             const double *dt,
             const DVec *coord,
             double b[6][60]);
/// strain = B·u over the first n nodes.
void strain_of(int n, const double b[6][60], const DVec *disp, Tensor *strain);
/// Node values of the 20-node layout from 8 Gauss-point values; loads the matrix on first use.
int smooth_resp(SmoothSource *src, const double *rgp, double *rnd);
/// Strains at the 8 Gauss points by int_strain, each component smoothed to the 20-entry node
/// layout by smooth; strain is written only when every step succeeds.
int nodal_strain(int (*int_strain)(double, double, double, const DVec *, const DVec *, Tensor *),
                 int (*smooth)(const double *, double *),
                 const DVec *disp,
                 const DVec *coord,
                 Tensor *strain);
/// Tensor component k in the order xx, yy, zz, xy, xz, yz.
double component(const Tensor &v, int k);
void set_component(Tensor *v, int k, double x);

} // namespace elc

#endif
