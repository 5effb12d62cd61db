#ifndef ELC_SUP_H
#define ELC_SUP_H

// Point location in the element meshes of result meshes and of the analysis model: the element
// that holds a point or lies nearest to it, closest points and natural coordinates (the
// point_in_element operations of the classes), interpolation of node values, Jacobian helpers,
// and surface tractions turned into nodal forces. Every mesh queried here is prepared:
// connectivity holds node indices and every element box is set. A table whose entry 0 is empty
// and that has no node hash (the analysis model) is read 1 .. count; any other 0 .. count - 1.

#include "Elc/elc_defs.h"

struct elcElemInfo;

/// Working vector in double precision.
struct DblCoord {
  double x, y, z;
};

/// Closest point of element elem_offset to query and its natural coordinates; the result is
/// 0 (no answer, outputs not written), 1 or 2 (an inside test of natclst gives the class),
/// 3 (projected onto the nearest face whose nodes carry values) or 4 (on a node).
int ClosestPointOnEdge(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);
int ClosestPointOnElement(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);
int ClosestPointInElement(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);

/// The natural coordinates of node `node` of an element of class cls, as floats: 1, or 0 and
/// *natclst untouched when the class tabulates no coordinates for that node (or cls is null).
int NaturalAtNode(const ElementClass *cls, int node, NatCoord *natclst);

/// The element holding query_pt, or the nearest of those whose box (widened by *toler) holds
/// it; crk_flag 2, 3 or 4 looks among the crack elements of that flag first (2 takes the main
/// side of each crack-face pair), search_flag 1 uses the kd-tree. On a shell model line elements
/// are tried last. 1 with the element, its index, closest point and natural coordinates; 0 and
/// nothing written when none is found or a listed element number has no entry.
int elc_find_element(GeoPoint query_pt,
                     elcHandle *elc,
                     elcElemInfo *fnd_elem,
                     int *fnd_indx,
                     GeoPoint *clst,
                     NatCoord *clstNat,
                     float *toler,
                     int crk_flag,
                     int search_flag);

/// Gives the crack-face pair of an element of the analysis model: 1 with the main-side element
/// and its index in *elem, *indx and the mate in *mate, *mate_indx; 0 when it has none.
using elcMateElemFunc = int (*)(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx);
/// Installs the crack-pair query of the analysis interface (null: no element has a pair, so a
/// search with crack flag 2 finds nothing among the crack elements).
void elc_SetMateElemFunc(elcMateElemFunc func);

/// Adds the mean of the n_nodes coordinates to *centroid (the caller zeroes it); 1.
int elc_ElementCentroid(int n_nodes, const GeoPoint *coords, GeoPoint *centroid);
/// value[j] = sum over i of shape[i] * node_values[i][j], j < n_values (value zeroed first).
void elc_Interpolate(
    int n_nodes, const double (*node_values)[25], const double *shape, int n_values, double *value);
/// Rows of jacob: sums of dr, ds and dt times the node coordinates.
void elc_Jacobian(int n_nodes,
                  const double (*node_coords)[3],
                  const double *dr,
                  const double *ds,
                  const double *dt,
                  double jacob[3][3]);
void elc_DET_Jacobian(const double jacob[3][3], double *jac_det);
/// Adjugate over det; det is not tested.
void elc_INV_Jacobian(const double jac[3][3], double det, double jac_inv[3][3]);
/// Length of the cross product of rows 0 and 1 (area factor of a surface element).
void elc_SurfaceJacobianFactor(const double jac[3][3], double *factor);
/// bmat[i][j] = sum over k of inv_jac[i][k] * deriv[j][k], for j < n_nodes (at most 4).
void
elc_BMatrix(int n_nodes, const double (*deriv)[3], const double inv_jac[3][3], double bmat[3][4]);

/// Appends FORCE_X, FORCE_Y, FORCE_Z node values equivalent to the TRACT_X, TRACT_Y, TRACT_Z
/// values over the T3 and Q4 elements (other types are skipped with a notice). 0 and the mesh
/// unchanged when the three traction codes do not stand in a row.
int elc_sup_traction_to_force(elcHandle *mrp);

// Vector operations in double precision.
double DotProd(const DblCoord *a, const DblCoord *b);
void CrossProd(const DblCoord *a, const DblCoord *b, DblCoord *out);
double TripleProd(const DblCoord *a, const DblCoord *b, const DblCoord *c);
/// 1 when every component's magnitude is below *tolerance.
int NullVec(const DblCoord *v, const double *tolerance);
double VecLen(const DblCoord *v);
/// out = v / |v|, without a test for a zero vector.
void VecNormalize(const DblCoord *v, DblCoord *out);
double Dist(const DblCoord *a, const DblCoord *b);
void DiffVec(const DblCoord *a, const DblCoord *b, DblCoord *out);
void SumVec(const DblCoord *a, const DblCoord *b, DblCoord *out);
void ProdScalVec(const DblCoord *v, const double *csi, DblCoord *out);
/// out = a * *csi0 + b * *csi1.
void LinCombVec(
    const DblCoord *a, const double *csi0, const DblCoord *b, const double *csi1, DblCoord *out);
/// out = csi0 * a + csi1 * b.
void VecLinComb(double csi0, const DblCoord *a, double csi1, const DblCoord *b, DblCoord *out);
/// Inverse of a 2 x 2 matrix into b (zeroed first); 0 with b zero when the determinant is 0.
int Invert2x2(const double a[2][2], double b[2][2]);

#endif
