// Element kinds and the current element: the node-order tables of the four kinds and the one
// shared record of the element that the integration works on.
#pragma once

constexpr int CE_MAX_NODES = 8;
constexpr int CE_KINDS = 4;

/// Node-order tables of one kind; positions are 1-based positions in the stored node list.
/// The cyclic tables are stored twice in a row so that neighbours can be read without wrap.
struct CeKindTable {
  int nodes;                  ///< node count
  int edges;                  ///< number of corners (and edges)
  int ccw[2 * CE_MAX_NODES];  ///< counter-clockwise boundary cycle, twice
  int corners[2 * 4];         ///< corner cycle, twice
  int midside[2 * 4];         ///< mid-side position after each corner, twice (0: none)
  int place[CE_MAX_NODES];    ///< place of each position in the boundary cycle
  int cw[CE_MAX_NODES];       ///< clockwise order (boundary cycle backwards from its end)
  double uv[CE_MAX_NODES][2]; ///< parametric coordinates of each position
  double centroid[2];         ///< parametric centroid
};

/// The table of kind 1..4; null for any other kind.
const CeKindTable *ce_kind_table(int kind);

/// The shared current element.
struct CeCurrent {
  int type;                    ///< kind 1..4
  int nodes;                   ///< node count
  int ngauss;                  ///< regular integration order
  int nsing;                   ///< singular integration order
  int params;                  ///< variant word of the type code
  int element;                 ///< mesh element number, 0 for one given by coordinates
  int global[CE_MAX_NODES];    ///< global node numbers (0 for one given by coordinates)
  double xyz[CE_MAX_NODES][3]; ///< node coordinates in storage order
  double u[CE_MAX_NODES][3];   ///< nodal displacements
  double phi[CE_MAX_NODES];    ///< nodal potentials
  double size;                 ///< element size (set by the element set-up)
  double centre[3];            ///< element centre (set by the element set-up)
  /// 1: the element's traction may be singular along a side on a crack front (prescribed
  /// displacement or symmetry, no traction but zero given); the set-up keeps it only for a
  /// side that its quarter points face (element/ce_singular.h).
  int traction_front;
};

/// The current element.
CeCurrent *ce_current(void);

/// Splits a type code (10 x node count) into kind (0 when no kind has that count), variant 0
/// and node count.
void et_unpack(int type_code, int *kind, int *variant, int *nodes);

/// Makes mesh element current: kind, orders of its pair, nodes, coordinates, the geometry set-up
/// (quarter points, sizes, far set of the regular order, point set), nodal u and phi. 0
/// (reported, counted, current element unchanged) for a node count of no kind (" Unknown
/// element type ") or a node outside the model.
int cd_choose_element(int element);
/// Makes an element given by coordinates in boundary-cycle order current (kind 1..4 checked).
int ce_define_element(int kind, const double (*xyz)[3]);
/// The same with the coordinates already in storage order; node_count must match the kind.
int ce_define_staggered_element(int kind, const double (*xyz)[3], int node_count);
/// Copies one vector (value) per node; count must equal the current node count.
int ce_define_u(const double (*u)[3], int count);
int ce_define_phi(const double *phi, int count);

void ce_query_nodes(int *nodes);
void ce_query_edges(int *edges);
/// uv receives the parametric coordinates of all nodes of the current element.
void ce_query_uv_nodes(double (*uv)[2]);
void ce_centroid_uv(double uv[2]);
/// The node count and the clockwise node order of the current element.
void ce_query_cw_integral_order(int *nodes, int order[CE_MAX_NODES]);
void ce_query_size(double *size);
/// Kind, node coordinates (storage order) and node count of the current element.
void ce_get_element_data(int *kind, double (*xyz)[3], int *nodes);
/// Prints the current element.
void ce_dump(void);
