// The solver's mesh model: nodes, elements with their regions and boundary conditions, node
// uses and the tables derived when the model is finished. Fixed capacities; nothing allocates.
// Every table is indexed by the 1-based number it belongs to; entry 0 is unused.
#pragma once

constexpr int CD_MAX_NODES = 100000;
constexpr int CD_MAX_ELEMENTS = 100000;
constexpr int CD_MAX_ELEMENT_NODES = 8;
constexpr int CD_MAX_USES = 250000;

struct CdModel {
  int node_count;       ///< highest node number defined
  double largest_coord; ///< largest |coordinate| of a node
  double tolerance;     ///< same-point tolerance
  int element_count;    ///< highest element number defined
  int domain;           ///< number given to cd_clear_domain
  double traction_scale;
  int total_uses;
  int mem_size_record; ///< megabytes of the last "cd_change_mem_size" record, 0 none

  double xyz[CD_MAX_NODES + 1][3];
  int first_use[CD_MAX_NODES + 1];
  int last_use[CD_MAX_NODES + 1];
  int node_mate[CD_MAX_NODES + 1];
  int crack_type[CD_MAX_NODES + 1];

  int type_code[CD_MAX_ELEMENTS + 1]; ///< 10 x node count; 0 undefined
  int node_counts[CD_MAX_ELEMENTS + 1];
  int nodes[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES];
  int regions[CD_MAX_ELEMENTS + 1][2]; ///< side A, side B; 0 exterior
  int bc_code[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][3];
  double bc_value[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][3];
  int active[CD_MAX_ELEMENTS + 1];
  double centroid[CD_MAX_ELEMENTS + 1][3];
  int element_mate[CD_MAX_ELEMENTS + 1];

  int use_element[CD_MAX_USES + 1];
  int use_position[CD_MAX_USES + 1];
  int use_node[CD_MAX_USES + 1];
  int use_flag[CD_MAX_USES + 1];
  int traction_sector[CD_MAX_USES + 1]; ///< master use of the use's sector

  // Element-node values: displacement, traction, potential and normal flux.
  double u[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][3];
  double t[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES][3];
  double phi[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES];
  double q[CD_MAX_ELEMENTS + 1][CD_MAX_ELEMENT_NODES];
};

/// The shared mesh model.
CdModel *cd_model(void);

/// Empties the model and stores the domain number; integration orders get their defaults.
void cd_clear_domain(int domain);
/// Defines (or redefines) a node; a number outside 1..100000 is reported and ignored.
void cd_define_node(int node, const double xyz[3]);
/// Defines an element with n nodes (the first n of nodes are stored); element outside
/// 1..100000 or n outside 1..8 is reported and ignored.
void cd_define_element(int element, int n, const int *nodes);
/// Sets the regions on the two sides of an element in use; otherwise reported.
void cd_element_regions(int element, int region_a, int region_b);
/// Stores one boundary condition (element 1..count, position 1..8, axis 1..3 checked).
void cd_simple_bc(int element, int position, int axis, int code, double value);
/// cd_simple_bc for axes 1, 2 and 3.
void cd_xyz_bc(int element, int position, const int codes[3], const double values[3]);
/// Derives uses, activity, sectors, centroids, mates and crack classification; prints the
/// classification tables. errors receives the run's error count. A model with more node uses
/// than the use table holds is reported and the run halts.
void cd_finish_domain(int *errors);
/// Prints the mesh summary.
void cd_stat(void);

void cd_count_elements(int *count);
int element_in_use(int element);
int node_in_use(int node);
void cd_activate_all_elements(void);
/// Makes every element that uses node inactive; a node not in use changes nothing.
void cd_deactivate_nbd(int node);
/// Makes every element with nodes that uses node active again; a node not in use changes
/// nothing.
void cd_reactivate_nbd(int node);
void cd_independent_traction_sectors(void);
/// counts[t] = number of the element's nodes of crack type t, t = 0..8.
void cd_get_node_types(int element, int counts[9]);
/// The first use of node by element into use (0, with a report, when there is none).
void cd_find_use(int node, int element, int *use);

/// Element ordering: 1 when element stays quadratic under selection mode 0..4.
int cd_test_element(int element, int mode);
/// Halves the node count of every quadratic element that test does not keep, then refinishes.
void cd_linear_elements(int (*test)(int element, int mode), int mode);
/// Every quadratic element becomes linear.
void all_elements_linear(void);
/// Counts an error, naming the element and its ratio, for every element next to a crack front
/// (a mid-side node the element set-up takes for a quarter point) whose longest side is more
/// than 30 times its shortest. Run on the elements as they will be solved (after the order
/// of the run is applied).
void cd_check_front_elements(void);
/// Counts an error, naming the element, for every element whose map folds over itself (its
/// surface normal, with the mid-side nodes where the element set-up puts them, turns against
/// the normal at its centroid somewhere inside it), as a mid-side node too far off its side
/// or corners out of order make it. Run on the elements as they will be solved.
void cd_check_folded_elements(void);
/// One warning line, with their count and the worst, for the quadratic elements between
/// coincident crack faces that stand on a crack front (quarter points on their sides leaving
/// it) whose front side bows off its chord by more than a fiftieth of their depth beyond the
/// bow of the side across (none for a triangle's corner): K_I from their quarter points is
/// unreliable. Run on the elements as they will be solved.
void cd_check_front_bows(void);
/// One warning line, with their count and the worst, for the crack front nodes where the front
/// sides of the quadratic elements standing on the front (quarter points on their sides leaving
/// it) meet at a corner, turning by more than 2 degrees (at a symmetry plane, the side against
/// its mirror image): K_I read from the quarter points at a corner is off (low at a convex
/// one). Run on the elements as they will be solved.
void cd_check_front_corners(void);
/// Quadratic elements stay on the crack (faces and front, quarter points at the front), all
/// others become linear.
void quadratic_front_elements(void);

/// Sets the same-point tolerance from the largest coordinate; a largest coordinate of 1e-12 or
/// less is reported and replaced by 1.
void cd_setup_geometric_tol(double *largest, double *tolerance);
/// True when |a - b| summed over the axes is within the tolerance.
int cd_same_point(const double a[3], const double b[3]);
int cd_zero_distance(double d);
void cd_scale_size_to_tol(double length, double *multiple);

/// Potential phi = value at every position of every element with nodes.
void cd_fix_phi(double value);
