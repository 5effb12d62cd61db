#ifndef CE_GEOMETRY_H
#define CE_GEOMETRY_H

// Geometry of the current element: its set-up from the mesh (quarter points, size checks,
// centroid, far-field point set), the map from parameters (u, v) to space with tangents, unit
// normal and Jacobian, the local tangent frame and the first-order Taylor gradients.
//
// The element's kind, node count and node coordinates are read from the shared current-element
// record (model/ce_element.h); this module keeps the far-field set and the size data beside it.
// Arguments by address; nothing is allocated.
//
// Frames are 9 doubles: e1, e2, e3 one after the other (the rows of the rotation to local
// axes; as a column-major matrix F = (e1 | e2 | e3), local coordinates are F^T x).
// Shape tables hold three columns of ld doubles: N_k, dN_k/ds1, dN_k/ds2 for node k (the
// derivatives along e1 and e2).

#include "element/ce_singular.h"
#include "model/ce_element.h"

constexpr int CE_MAX_FAR_POINTS = 3000;

/// The far-field point set of the current element. For type 3 the rule lives on the square of
/// the collapsed triangle: (u, v) is the triangle point it maps to, and nu, nv are the
/// derivatives with respect to the square's coordinates (s, t), so that xu, xv, jac and wj
/// are those of the square.
struct CeFarSet {
  int kind;  ///< 2 tensor-product rule, 3 triangle rule, 0 none
  int order; ///< far order the set was built for
  int count;
  double uv[CE_MAX_FAR_POINTS][2];
  double w[CE_MAX_FAR_POINTS]; ///< raw rule weight
  double xyz[CE_MAX_FAR_POINTS][3];
  double normal[CE_MAX_FAR_POINTS][3]; ///< unit normal
  double jac[CE_MAX_FAR_POINTS];       ///< Jacobian (halved for type 1)
  double n[CE_MAX_FAR_POINTS][8];
  double nu[CE_MAX_FAR_POINTS][8];
  double nv[CE_MAX_FAR_POINTS][8];
  double xu[CE_MAX_FAR_POINTS][3];
  double xv[CE_MAX_FAR_POINTS][3];
  double wj[CE_MAX_FAR_POINTS]; ///< weight times Jacobian
};

/// Geometry data of the current element beyond the shared record.
struct CeGeometry {
  int type_code;       ///< type times 10
  int local[8];        ///< local node list 1..n
  double largest_edge; ///< the element size
  double smallest_edge;
  double centroid[3]; ///< point of the parametric centroid
  double centroid_normal[3];
  double centroid_jac;
  int quarter_flag;      ///< 1: move mid-side nodes near a corner to the quarter point
  double quarter_detect; ///< detection fraction
  double quarter_place;  ///< placement fraction
  int quarter_edges;     ///< edges of the current element whose mid-side node is a quarter point
  CeTractionShapes traction; ///< traction shapes of a side on a crack front (ce_singular.h)
  CeFarSet far;
  double reach; ///< no point of the element lies farther than this from its centroid
};

/// The geometry of the current element (valid after ce_setup_element).
const CeGeometry *ce_geometry(void);

/// A copy of the current element (the shared record and its geometry) for ce_restore_element.
struct CeSavedElement {
  CeCurrent current;
  CeGeometry geometry;
};
/// Copies the current element into saved (only the far-set points in use).
void ce_save_element(CeSavedElement *saved);
/// Makes the element copied into saved current again.
void ce_restore_element(const CeSavedElement *saved);

/// Makes an element current: node k has the coordinates coords[nodes[k]] (k < node_count).
/// A type outside 1..4 or a node count not the type's is a counted range error: 0, and the
/// current element stays as it was. Warns on an edge ratio above 20 or a smallest edge below
/// 10 geometric tolerances; builds the far set of far_order and loads the nodes into the
/// point set's top frame (emptied first).
int ce_setup_element(const int *element,
                     const int *nodes,
                     const double (*coords)[3],
                     const int *far_order,
                     const int *node_count,
                     const int *type);
/// Builds the far-field point set of the current element for order.
void ce_set_far_gauss(const int *order);
/// Rebuilds the far set only when order squared differs from the current point count.
void ce_reset_far_order(const int *order);
/// The rule of the far set: points (u, v) into uv[2 count], weights into w; kind 3 (the
/// 12-point triangle rule, whatever the order) for type 1, else kind 2 with order^2 points.
/// order_check is 1 when the rule follows the order asked, 0 when it does not (a triangle
/// order below 3). 0 (count 0) when no rule exists (type outside 1..4, unsupported order).
int setup_std_gauss_coords(const int *type,
                           const int *order,
                           int *kind,
                           int *order_check,
                           double *uv,
                           double *w,
                           int *count);
/// Evaluates the current element at the count rule points (uv, w) into the far set.
void fill_gauss_point_structure(
    const int *kind, const int *order, const double *uv, const double *w, const int *count);
/// Stores the quarter-point settings used by the next set-ups.
void set_quarter_point_flag(const int *flag, const double *detect, const double *place);

/// Position X(u, v).
void ce_uv_to_xyz(const double uv[2], double xyz[3]);
/// Shape functions and their u and v derivatives.
void ce_uv_to_ni(const double uv[2], double n[8], double nu[8], double nv[8]);
/// Position, unit normal, Jacobian and shape functions. Where the Jacobian vanishes because a
/// mid-side node sits at a quarter point (the nodes of the edge the quarter points face), the
/// normal is its limit from inside the element and the Jacobian the zero it is. Where the
/// element is degenerate (zero area, repeated nodes) the zero normal is reported in one line
/// naming the element and node, once per element and node; the normal is then left
/// unnormalised and the result is 0.
int ce_uv_to_xyz_ni(const double uv[2],
                    double xyz[3],
                    double normal[3],
                    double *jac,
                    double n[8],
                    double nu[8],
                    double nv[8]);
/// Forgets which degenerate normals were reported (for a new mesh).
void ce_forget_normal_warnings(void);
/// ce_uv_to_xyz_ni without the shape functions.
int ce_uv_to_cartesian(const double uv[2], double xyz[3], double normal[3], double *jac);
/// Position, tangents (X_u, X_v) and second derivatives (X_uu, X_vv, X_uv), 3 doubles each.
void ce_uv_to_xyz_tangents(const double uv[2], double xyz[3], double tangents[6], double second[9]);
/// Position, tangents, shape functions and the local frame; at a quarter-point node the
/// frame's limit from inside (e3 the limiting normal, e1 the limit direction of X_u); 0
/// (reported as by ce_uv_to_xyz_ni) on a degenerate normal, the frame then being left as far
/// as it could be formed.
int ce_uv_to_q(const double uv[2],
               double xyz[3],
               double xu[3],
               double xv[3],
               double n[8],
               double nu[8],
               double nv[8],
               double frame[9]);
/// Frame and shape table (N, in-plane gradient) at (u, v); 0 (warned) when a tangent has zero
/// length, the table then holding the shape values only.
int ce_uv_to_xyz_taylor_tang(const double uv[2],
                             double xyz[3],
                             double frame[9],
                             double xu[3],
                             double xv[3],
                             double *table,
                             const int *ld);
/// The same as shape values n[k] and gradients grad[2 k], grad[2 k + 1] along e1 and e2.
int ce_uv_to_xyz_taylor(
    const double uv[2], double xyz[3], double frame[9], double n[8], double grad[16]);
/// Shape table of N_k, G_k . a and G_k . b for two vectors a, b (G_k the in-plane gradient).
int ce_uv_to_param_taylor(const double uv[2],
                          double xyz[3],
                          double frame[9],
                          double *table,
                          const int *ld,
                          const double a[3],
                          const double b[3]);
/// Interpolated nodal potential of the current element.
void ce_uv_to_phi(const double uv[2], double *phi);
/// For count points (point p at uv[p stride]): shape values n[k + 8 p], positions xyz[3 p],
/// unit normals normals[3 p] and Jacobians jac[p], in chunks of at most 1,000 points.
void vec_ce_uv_to_xyz_ni(const int *count,
                         const double *uv,
                         const int *stride,
                         double *n,
                         double *xyz,
                         double *normals,
                         double *jac);

/// Parameters of node position 1..n of the current element (0, 0 outside).
void ce_uv_of_node(const int *node, double uv[2]);
/// The point at t along edge 1..edges (corner e to corner e + 1); an edge out of range is a
/// counted range error: 0, uv unchanged.
int ce_edge_param(const int *edge, const double *t, double uv[2]);
/// flag = 1 when (u, v) lies on the line of the parametric edge (cross product within 1e-6),
/// else 0 (also for an edge out of range).
void ce_uv_on_edge(const int *edge, const double uv[2], int *flag);
/// Longest and shortest corner-to-corner edge of an element of type 1..4 (xyz in node order).
void element_sizes(const double (*xyz)[3], const int *type, double *largest, double *smallest);

#endif
