// Degrees of freedom, equations and collocation points of the boundary-element system, the
// constraint rows of the sparse phase, the choice of collocation types and the reading of the
// results after a solve.
//
// Every element node owns six dofs (three displacement, three traction components) and six
// equations (side A axes 1..3, side B axes 1..3). Numbers are those of the equation-system
// facade (equations/gm_facade.h), from 1. Tables are indexed [element][position - 1][axis - 1]
// and [element][point - 1]; uses and elements are 1-based.
#pragma once

#include "model/cd_mesh.h"

/// Collocation points per element: two per node position, because an interface element
/// (regions on both sides) gets one point for each side at every use.
constexpr int CD_MAX_COLLOC = 2 * CD_MAX_ELEMENT_NODES;

struct CdColloc {
  int dof_u[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][3];
  int dof_t[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][3];
  int eqn[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][6];
  int largest_nodes; ///< largest node count of an active element

  int count[CD_MAX_ELEMENTS + 1];
  int node[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC];
  int type[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC];      ///< -1 unchosen, 0 displacement, 1 traction
  int placement[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC]; ///< 0 nodal, 1 offset, 2 crack-front nodal
  int free_term[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC]; ///< 1 tent, 2 body sums
  int region[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC];
  double uv[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][2];
  double xyz[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][3];
  double normal[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][3];
  double signed_normal[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][3];
  int eqns[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][3];

  int bc_side[CD_MAX_USES + 1]; ///< 0 none, 1 side A, 2 side B rows hold the use's condition
};

/// The shared collocation tables.
CdColloc *cd_colloc(void);

/// Offset factor of element kind 1..4 (0 for any other kind).
double cd_colloc_offset_factor(int kind);

// ---- sparse phase ----------------------------------------------------------------------------

/// The whole sparse phase: numbering, collocation points, constraint and boundary rows, and the
/// switch of the facade to dense mode. Mode 1 allows nodal collocation, mode 2 forbids it.
void cd_sparse_part(int mode);
void cd_assign_dofs(void);
void cd_assign_equations(void);
/// Sets every collocation count to 0.
void cd_clear_colloc_pts(void);
/// Collocation points and nodal constraints of every node in use; prints the two counts.
void cd_colloc_pts_and_bc_eqns(int mode);
void cd_find_traction_sectors(int node);
/// nodal = 1 for a node collocated at the node itself; flag = 1 when the rank test decided.
void cd_test_nodal_collocation(int node, int *nodal, int *flag, int mode);
/// Rows, columns and numerical rank of the boundary rows of the node's sectors (the traction
/// scale is 1 meanwhile); print 1 lists the stack.
void cd_evaluate_bc_rank(int node, int *rows, int *cols, int *rank, int print);
/// 1 when every use of the node belongs to one traction sector.
int single_master(int node);
void cd_build_nodal_equations(int node);
void cd_build_psuedo_nodal_eqns(int node);
/// Offset points in every use with the use's own rows (no caller in a run).
void cd_build_non_nodal_equations(int node);
/// Every use of the node becomes its own sector again (no caller in a run).
void cd_eliminate_traction_sectors(int node);

void cd_place_colloc(
    int element, int position, int offset, const double normal[3], int placement, int free_term);
void cd_place_psuedo_colloc(int element,
                            int position,
                            int offset,
                            const double normal[3],
                            int master_element,
                            int master_position,
                            int placement,
                            int free_term);
/// One point of region on element near position (offset 1) or at it; 0 (reported) when the
/// element cannot be made current or its point table is full.
int cd_place_colloc_point_in_region(int element,
                                    int position,
                                    const int eqns[3],
                                    int offset,
                                    const double normal[3],
                                    int placement,
                                    int free_term,
                                    int region,
                                    double sign);

void cd_equate_displacements(int side, int use1, int use2);
void cd_equate_tractions(int side, int use1, int use2);
/// Row eqn states x(d2) - x(d1) = 0; nothing when d1 = d2.
void suppress_dof(int eqn, int dof1, int dof2);
void cd_mark_bc_side(int use, int side);

/// Filters of the boundary rows by code.
int bc_null_filter(int code);
int bc_flex_filter(int code);
int bc_non_flex_filter(int code);
void cd_pass_filtered_bc_equations(int (*filter)(int code));

// ---- collocation checks ----------------------------------------------------------------------

/// 1 when the type of point (1-based) of element equals value.
int collocation_check(int point, int element, int value);
/// The point's region compared with other's sides (+1 side A, -1 side B, 0 neither).
int colloc_orientation(int point, int element, int other);
/// colloc_orientation into orientation; 0 when it is 0 or the type differs from value,
/// otherwise the point's region becomes current and 1.
int colloc_element_check(int point, int element, int value, int other, int *orientation);

/// The collocation point nearest the node: its element and 1-based point, and the distance;
/// ties keep the first. 0 when there is no point.
int cd_nearest_colloc_to_node(int node, int *element, int *point, double *distance);

// ---- collocation types, solve and results ----------------------------------------------------

/// Displacement equations everywhere except the partner of each coincident pair of points.
void cd_select_up_collocation(void);
void cd_select_u_collocation(void);
void cd_select_p_collocation(void);
void cd_set_collocation_types(int t1, int t2);
/// The node of element's mate at the point of node (0 when there is none).
int cd_node_face_mate(int node, int element);
/// Points of other elements of the same region_el at the point of element's point c:
/// before and after element.
void cd_count_dup_colloc(int element, int point, int *before, int *after);

/// Lists every pair of coincident points of one region with their types (a pair of the same
/// type is marked); the result is the number of such pairs. No caller in a run.
int print_colloc_type(void);
/// The sign (+1, -1) of the first running sum v1, v1 + v2, v1 + v2 + v3 above 1e-6 in
/// magnitude; 0 when none is.
int vect_sign(const double v[3]);
void cd_solve(void);
void cd_iterative_solve(int scheme);
void cd_factor(void);
void cd_backsub(void);
/// Reads the dof values of load_case into the element-node results (tractions in true units);
/// case 1 adds the body-load particular solutions and unscales the region properties.
void cd_retrieve(int load_case);
