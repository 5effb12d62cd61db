// Dofs, equations and collocation points of the boundary-element system, the constraint rows of
// the sparse phase, the choice of collocation types, and the results read back after a solve.
#include "model/cd_colloc.h"

#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "equations/bct_rank.h"
#include "equations/gm_facade.h"
#include "model/cd_bc.h"
#include "model/cd_bodyload.h"
#include "model/cd_domain.h"
#include "model/cd_queries.h"
#include "model/ce_element.h"

#include "model/fs_flex.h"
#include "vec/tul_vec.h"
#include <algorithm>
#include <cmath>

#include <cstdio>
#include <vector>

namespace {

// The one table behind this file, zero at start. Elements are numbered from 1 and index their slot
// directly; node positions and collocation points are stored from 0, so a 1-based position or
// point from a caller is reduced by one at each access. The table fills in order: dofs and
// equations, then points, then point types.
constinit CdColloc g_colloc = {};

// Offset factors and the centroid third are single-precision constants widened to double, so
// that the points lie exactly where the decks of earlier runs put them.
constexpr double offset_factor[5] = {0.0, static_cast<double>(0.4f),
                                     static_cast<double>(0.5773502f), static_cast<double>(0.577f),
                                     static_cast<double>(0.774596f)};
constexpr double third = static_cast<double>(1.0f / 3.0f);

// Centre in element coordinates towards which offset points are pulled: (1/3, 1/3) for kinds 1 and
// 3, the origin for the rest.
void
centroid_uv(int kind, double uv[2])
{
  if (kind == 1 || kind == 3)
    uv[0] = uv[1] = third;
  else
    uv[0] = uv[1] = 0.0;
}

// Boundary codes and values of a use's element node.
const int *
use_codes(int element, int position)
{
  // The element indexes its row directly, while position counts from 1.
  return cd_model()->bc_code[element][position - 1];
}
const double *
use_values(int element, int position)
{
  return cd_model()->bc_value[element][position - 1];
}

int
use_element(int use)
{
  return cd_model()->use_element[use];
}
int
use_position(int use)
{
  return cd_model()->use_position[use];
}

} // namespace

// Hands out the table itself, not a copy, so a caller's writes take effect here.
CdColloc *
cd_colloc(void)
{
  return &g_colloc;
}

// Share of the node's position kept by an offset point. A kind outside 1..4 gives 0, which would
// put the point right at the centre returned by centroid_uv.
double
cd_colloc_offset_factor(int kind)
{
  return (kind >= 1 && kind <= 4) ? offset_factor[kind] : 0.0;
}

// ---- numbering -------------------------------------------------------------------------------

void
cd_assign_dofs(void)
{
  const CdModel *m = cd_model();
  g_colloc.largest_nodes = 0;
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] <= 0)
      continue;
    const int n = m->node_counts[e];
    if (n > g_colloc.largest_nodes)
      g_colloc.largest_nodes = n;
    for (int k = 0; k < n; k++)
      for (int a = 0; a < 3; a++) {
        // Displacement and traction dofs are requested in turn, so component a of a node asks for
        // its u dof directly before its t dof.
        gm_get_dof(&g_colloc.dof_u[e][k][a]);
        gm_get_dof(&g_colloc.dof_t[e][k][a]);
      }
  }
}

// Reserves six equations per element node. Rows 0..2 belong to side 1 and rows 3..5 to side 2; the
// code below finds them as (side - 1) * 3. All six are taken even when only one side has a region,
// because the other three then carry constraints or boundary conditions.
void
cd_assign_equations(void)
{
  const CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] <= 0)
      continue;
    for (int k = 0; k < m->node_counts[e]; k++)
      for (int r = 0; r < 6; r++)
        gm_get_eqn(&g_colloc.eqn[e][k][r]);
  }
}

// Runs the sparse phase from numbering to the closed system. The steps depend on each other: the
// dofs and equations must exist before points and constraints refer to them, and the traction
// sectors must be known before boundary conditions are passed, since only uses with a marked side
// get any.
void
cd_sparse_part(int mode)
{
  gm_init();
  cd_assign_dofs();
  cd_assign_equations();
  // The amplitudes of the flexibility sets come after every element dof and equation; the
  // master uses decide the traction sectors of the set members.
  cd_allocate_flex_dofs_eqns();
  fs_master_flex_use();
  cd_colloc_pts_and_bc_eqns(mode);
  // Runs after the points are built, because that step fills bc_side, which selects the uses and
  // their rows here. The null filter lets every code through.
  cd_pass_filtered_bc_equations(bc_null_filter);
  // Passed by address to the flexibility step, so gm_triangularize gets whatever count that step
  // leaves; it is 1 if nothing changes it.
  int ncases = 1;
  cd_add_flex_delta_coefficients(&ncases, gm_add_to_coff);
  gm_triangularize(ncases);
  gm_assign_dofs_and_equations();
  gm_pass_closed_coefficients();
  cd_build_flex_delta_eqns(gm_add_to_coff);
}

// ---- collocation points and nodal constraints ------------------------------------------------

void
cd_clear_colloc_pts(void)
{
  // Covers the whole table, not just the elements of the current model, so counts left by a larger
  // model go too.
  for (int e = 0; e <= CD_MAX_ELEMENTS; e++)
    g_colloc.count[e] = 0;
}

// Places the collocation points of every node in use and writes the constraints that tie its uses
// together. Counts go back to zero first because points are appended; a second call would
// otherwise add to the old ones.
void
cd_colloc_pts_and_bc_eqns(int mode)
{
  const CdModel *m = cd_model();
  for (int e = 0; e <= m->element_count; e++)
    g_colloc.count[e] = 0;
  int conforming = 0, nonconforming = 0;
  for (int node = 1; node <= m->node_count; node++) {
    if (!node_in_use(node))
      continue;
    // Comes first for each node: the nodal test and both builders read traction_sector.
    cd_find_traction_sectors(node);
    int nodal = 0, flag = 0;
    cd_test_nodal_collocation(node, &nodal, &flag, mode);
    if (nodal) {
      cd_build_nodal_equations(node);
      conforming++;
    } else {
      cd_build_psuedo_nodal_eqns(node);
      nonconforming++;
    }
  }
  FILE *out = tul_output();
  fprintf(out, "    conforming nodes = %d\n", conforming);
  fprintf(out, " nonconforming nodes = %d\n", nonconforming);
}

// Groups the uses of a node into sectors whose tractions may be equated. Each use stores its
// master, and a master stores itself. Uses are taken in order, and a plain use joins the first
// earlier master with a matching boundary condition. With uses 10, 11 and 12, where 11 matches 10
// and 12 matches neither, the sectors are 10, 10, 12.
void
cd_find_traction_sectors(int node)
{
  CdModel *m = cd_model();
  for (int u = m->first_use[node]; u <= m->last_use[node]; u++) {
    const int e = use_element(u), k = use_position(u);
    double nu[3], edge;
    cd_normal_and_edge_at_node(e, k, nu, &edge);
    int master = u;
    // A flexibility use does not search by boundary condition; its master comes from the
    // flexibility sets, which is why fs_master_flex_use runs before this in cd_sparse_part.
    // Without one it is its own master.
    if (is_flex_use(u)) {
      master = get_master_flex_use(u);
      if (master == 0)
        master = u;
    } else {
      for (int mu = m->first_use[node]; mu < u; mu++) {
        // Comparing with masters alone is enough and keeps chains from forming: a member always
        // points straight at a use that points at itself.
        if (m->traction_sector[mu] != mu || is_flex_use(mu))
          continue;
        const int em = use_element(mu), km = use_position(mu);
        double nm[3];
        cd_normal_and_edge_at_node(em, km, nm, &edge);
        if (bc_same_bc(e, k, nu, use_codes(e, k), use_values(e, k), em, km, nm, use_codes(em, km),
                       use_values(em, km))) {
          master = mu;
          break;
        }
      }
    }
    m->traction_sector[u] = master;
  }
}

// 1 when all uses of the node lie in one sector, so that a single traction serves them all.
int
single_master(int node)
{
  const CdModel *m = cd_model();
  const int first = m->first_use[node];
  for (int u = first; u <= m->last_use[node]; u++)
    if (m->traction_sector[u] != m->traction_sector[first])
      return 0;
  return 1;
}

// Collects three constraints from each sector master and returns the rank of the result. Members
// are left out because they share their master's traction; a node with two sectors contributes two
// sets of three.
void
cd_evaluate_bc_rank(int node, int *rows, int *cols, int *rank, int print)
{
  const CdModel *m = cd_model();
  const double saved = cd_traction_scale();
  // The rank is taken on coefficients with unit traction scale, so it does not depend on the
  // scaling in force; the caller's scale is put back below.
  cd_set_traction_scale(1.0);
  bct_init();
  for (int u = m->first_use[node]; u <= m->last_use[node]; u++) {
    if (m->traction_sector[u] != u)
      continue;
    const int e = use_element(u), k = use_position(u);
    double a[9], b[9], c[3];
    bc_coefficients(e, k, use_codes(e, k), use_values(e, k), a, b, c);
    bct_add_3_constraints(a, b, c);
  }
  cd_set_traction_scale(saved);
  if (print)
    bct_show();
  bct_evaluate_rank(rows, cols, rank);
}

// Decides whether one point at the node can serve all its uses (nodal = 1) or each use needs its
// own offset point (0). The cheap tests on mode, uses, regions and crack type come first, and the
// rank is evaluated only if none of them settles it. flag is 1 only when the rank decided.
void
cd_test_nodal_collocation(int node, int *nodal, int *flag, int mode)
{
  const CdModel *m = cd_model();
  *flag = 0;
  int regions = 0;
  if (mode == 2 || m->last_use[node] == m->first_use[node] || multiregion_node(node, &regions)) {
    *nodal = 0;
    return;
  }
  switch (m->crack_type[node]) {
  case 1:
  case 2:
  case 4:
  case 5:
    *nodal = 0;
    return;
  case 3:
    *nodal = 1;
    return;
  default:
    break;
  }
  // Between two regions the node is nodal only if all uses share one traction sector; the rank is
  // not consulted.
  if (biregion_node(node)) {
    *nodal = single_master(node);
    return;
  }
  int rows = 0, cols = 0, rank = 0;
  // The constraints must be independent: rank 6 of 6 rows gives a nodal node, rank 5 of 6 does
  // not.
  cd_evaluate_bc_rank(node, &rows, &cols, &rank, 0);
  *flag = 1;
  *nodal = (rank == rows) ? 1 : 0;
}

// Side 1 or 2 names the half of the use's six rows that cd_pass_filtered_bc_equations fills with
// the boundary condition; 0 means none is installed. An invalid use is ignored.
void
cd_mark_bc_side(int use, int side)
{
  int e, k;
  if (valid_use(use, &e, &k))
    g_colloc.bc_side[use] = side;
}

// Puts one point exactly on the node, in the first use's rows, and ties every other use to it. The
// o half of a use's rows equates its displacement with the first use's. The b half equates its
// traction with its sector master's or, for a master, is left to the boundary condition.
void
cd_build_nodal_equations(int node)
{
  const CdModel *m = cd_model();
  const int f = m->first_use[node];
  const int fe = use_element(f), fk = use_position(f);
  const double zero[3] = {0.0, 0.0, 0.0};
  const bool plain = m->crack_type[node] == 6 || m->crack_type[node] == 0;
  cd_place_colloc(fe, fk, 0, zero, plain ? 0 : 2, plain ? 2 : 1);
  for (int g = f; g <= m->last_use[node]; g++) {
    const int e = use_element(g);
    int s, o, b;
    cd_get_bc_side(e, &s);
    cd_get_sides(e, &o, &b);
    // The first use is the reference for displacement, so it has nothing to be equated with.
    if (g != f)
      cd_equate_displacements(o, f, g);
    if (m->traction_sector[g] == g) {
      cd_mark_bc_side(g, s != 0 ? b : 0);
    } else {
      cd_equate_tractions(b, m->traction_sector[g], g);
      cd_mark_bc_side(g, 0);
    }
  }
}

// Gives each use its own offset point, but writes the point's equations in the rows of the sector
// master. If use 11 belongs to master 10, both points carry the equation numbers of 10, and the
// rows of 11 are free to set its displacement and traction equal to those of 10.
void
cd_build_psuedo_nodal_eqns(int node)
{
  const CdModel *m = cd_model();
  const double zero[3] = {0.0, 0.0, 0.0};
  for (int g = m->first_use[node]; g <= m->last_use[node]; g++) {
    const int e = use_element(g), k = use_position(g);
    int s;
    cd_get_bc_side(e, &s);
    cd_mark_bc_side(g, s);
    const int master = m->traction_sector[g];
    cd_place_psuedo_colloc(e, k, 1, zero, use_element(master), use_position(master), 1,
                           exterior_element(e) ? 1 : 2);
  }
  // A member spends both halves of its rows on constraints, so its boundary side must be 0, or a
  // boundary condition would land on top of them. Only masters keep one.
  for (int g = m->first_use[node]; g <= m->last_use[node]; g++) {
    const int e = use_element(g);
    int s, o, b;
    cd_get_bc_side(e, &s);
    cd_get_sides(e, &o, &b);
    const int master = m->traction_sector[g];
    if (master != g) {
      cd_equate_displacements(o, master, g);
      cd_equate_tractions(b, master, g);
      cd_mark_bc_side(g, 0);
    } else {
      cd_mark_bc_side(g, s != 0 ? b : 0);
    }
  }
}

// Places an offset point for each use in that use's own rows and equates nothing, so no use
// borrows from a sector master.
void
cd_build_non_nodal_equations(int node)
{
  const CdModel *m = cd_model();
  const double zero[3] = {0.0, 0.0, 0.0};
  for (int g = m->first_use[node]; g <= m->last_use[node]; g++) {
    const int e = use_element(g), k = use_position(g);
    int s;
    cd_get_bc_side(e, &s);
    cd_mark_bc_side(g, s);
    cd_place_colloc(e, k, 1, zero, 1, exterior_element(e) ? 1 : 2);
  }
}

// Makes each use its own master, which undoes the grouping of cd_find_traction_sectors; the
// builders then find no members to equate.
void
cd_eliminate_traction_sectors(int node)
{
  CdModel *m = cd_model();
  if (!node_in_use(node))
    return;
  for (int u = m->first_use[node]; u <= m->last_use[node]; u++)
    m->traction_sector[u] = u;
}

// Side A (sign +1, rows 1..3) and side B (sign -1, rows 4..6) each get a point when a region
// lies there.
static void
place_both_sides(int element,
                 int position,
                 const int *rows,
                 int offset,
                 const double normal[3],
                 int placement,
                 int free_term)
{
  const CdModel *m = cd_model();
  for (int side = 0; side < 2; side++) {
    const int region = m->regions[element][side];
    if (region != 0)
      cd_place_colloc_point_in_region(element, position, rows + 3 * side, offset, normal, placement,
                                      free_term, region, side == 0 ? 1.0 : -1.0);
  }
}

void
cd_place_colloc(
    int element, int position, int offset, const double normal[3], int placement, int free_term)
{
  place_both_sides(element, position, g_colloc.eqn[element][position - 1], offset, normal,
                   placement, free_term);
}

// Like cd_place_colloc, except that the point lies on element while its equation numbers come from
// the master's node, so the points of a sector share rows.
void
cd_place_psuedo_colloc(int element,
                       int position,
                       int offset,
                       const double normal[3],
                       int master_element,
                       int master_position,
                       int placement,
                       int free_term)
{
  place_both_sides(element, position, g_colloc.eqn[master_element][master_position - 1], offset,
                   normal, placement, free_term);
}

// Appends one point to the element's list and returns 1, or returns 0 with no point added when the
// element cannot be chosen or its list is full. The element is left current on success.
int
cd_place_colloc_point_in_region(int element,
                                int position,
                                const int eqns[3],
                                int offset,
                                const double normal[3],
                                int placement,
                                int free_term,
                                int region,
                                double sign)
{
  if (!cd_choose_element(element))
    return 0;
  if (g_colloc.count[element] >= CD_MAX_COLLOC) {
    mark_error_i("collocation point table full on element", element);
    return 0;
  }
  const int c = g_colloc.count[element]++;
  const int kind = ce_current()->type;
  g_colloc.node[element][c] = cd_model()->nodes[element][position - 1];
  // No type yet; cd_set_collocation_types relies on -1 to see which points are still open.
  g_colloc.type[element][c] = -1;
  g_colloc.placement[element][c] = placement;
  g_colloc.free_term[element][c] = free_term;
  g_colloc.region[element][c] = region;
  double node_uv[2], centre[2];
  ce_uv_of_node(&position, node_uv);
  centroid_uv(kind, centre);
  // Blends node and centre: f = 1 keeps the point on the node. A kind 1 node at uv (1, 0) has f =
  // 0.4 and moves to about (0.6, 0.2), as 0.4 * 1 + 0.6 / 3 = 0.6 and 0.6 / 3 = 0.2.
  const double f = offset ? cd_colloc_offset_factor(kind) : 1.0;
  double *uv = g_colloc.uv[element][c];
  for (int i = 0; i < 2; i++)
    uv[i] = f * node_uv[i] + (1.0 - f) * centre[i];
  double jac;
  ce_uv_to_cartesian(uv, g_colloc.xyz[element][c], g_colloc.normal[element][c], &jac);
  // An offset point has the element's own normal there. A point on the node takes the caller's
  // vector instead, which is zero in cd_build_nodal_equations.
  const double *base = offset ? g_colloc.normal[element][c] : normal;
  for (int i = 0; i < 3; i++) {
    g_colloc.signed_normal[element][c][i] = sign * base[i];
    g_colloc.eqns[element][c][i] = eqns[i];
  }
  return 1;
}

// Writes the row dof2 - dof1 = 0.
void
suppress_dof(int eqn, int dof1, int dof2)
{
  // With equal dofs the two coefficients would cancel and leave an empty row.
  if (dof1 == dof2)
    return;
  gm_add_to_coff(eqn, dof2, 1.0);
  gm_add_to_coff(eqn, dof1, -1.0);
}

// Ties the three displacements of use2 to those of use1, in the rows of use2 on the given side:
// side 1 fills rows 0..2, side 2 rows 3..5. Does nothing if either use is invalid.
void
cd_equate_displacements(int side, int use1, int use2)
{
  int e1, k1, e2, k2;
  if (!valid_use(use1, &e1, &k1) || !valid_use(use2, &e2, &k2))
    return;
  for (int a = 0; a < 3; a++)
    suppress_dof(g_colloc.eqn[e2][k2 - 1][(side - 1) * 3 + a], g_colloc.dof_u[e1][k1 - 1][a],
                 g_colloc.dof_u[e2][k2 - 1][a]);
}

// The traction counterpart of cd_equate_displacements. Both write to the same six rows of use2, so
// a caller using both must give them different sides, or the constraints would mix in one row.
void
cd_equate_tractions(int side, int use1, int use2)
{
  int e1, k1, e2, k2;
  if (!valid_use(use1, &e1, &k1) || !valid_use(use2, &e2, &k2))
    return;
  for (int a = 0; a < 3; a++)
    suppress_dof(g_colloc.eqn[e2][k2 - 1][(side - 1) * 3 + a], g_colloc.dof_t[e1][k1 - 1][a],
                 g_colloc.dof_t[e2][k2 - 1][a]);
}

int
bc_null_filter(int)
{
  return 1;
}

// Complement of bc_non_flex_filter: each code passes exactly one of the two, so a pass with each
// covers every condition once.
int
bc_flex_filter(int code)
{
  return code == 6;
}

int
bc_non_flex_filter(int code)
{
  return code != 6;
}

// Installs the boundary conditions of the exterior uses that have a marked side, leaving the
// choice of codes to filter.
void
cd_pass_filtered_bc_equations(int (*filter)(int code))
{
  int cursor, use, e, k;
  cd_init_use_loop(&cursor);
  while (cd_next_use(&cursor, &use, &e, &k)) {
    const int b = g_colloc.bc_side[use];
    if (!exterior_element(e) || b == 0)
      continue;
    // Side 1 starts at row 0, side 2 at row 3.
    const int *rows = g_colloc.eqn[e][k - 1] + (b - 1) * 3;
    bc_install(e, k, filter, use_codes(e, k), rows, g_colloc.dof_u[e][k - 1],
               g_colloc.dof_t[e][k - 1], use_values(e, k));
  }
}

// ---- collocation checks ----------------------------------------------------------------------

int
collocation_check(int point, int element, int value)
{
  return g_colloc.type[element][point - 1] == value;
}

int
colloc_orientation(int point, int element, int other)
{
  return region_orientation(g_colloc.region[element][point - 1], other);
}

// orientation is written in every case. The region is switched only when the point has the wanted
// type and a nonzero orientation, so a 0 return leaves the current region as it was.
int
colloc_element_check(int point, int element, int value, int other, int *orientation)
{
  *orientation = colloc_orientation(point, element, other);
  if (*orientation == 0 || g_colloc.type[element][point - 1] != value)
    return 0;
  cd_switch_to_region(g_colloc.region[element][point - 1]);
  return 1;
}

// ---- collocation types -----------------------------------------------------------------------

int
cd_node_face_mate(int node, int element)
{
  // Finds the node of the element's mate that has the same position as node. It may be node itself
  // if the two faces share it; 0 means no usable mate or no match.
  const CdModel *m = cd_model();
  const int mate = m->element_mate[element];
  if (mate <= 0 || mate == element || !element_in_use(mate))
    return 0;
  for (int k = 0; k < m->node_counts[mate]; k++) {
    const int other = m->nodes[mate][k];
    if (cd_same_point(m->xyz[node], m->xyz[other]))
      return other;
  }
  return 0;
}

// Counts the points of other elements in the same region that coincide with this one, split into
// lower and higher element numbers. For a point on element 5 that meets points on elements 3 and
// 8, before = 1 and after = 1.
void
cd_count_dup_colloc(int element, int point, int *before, int *after)
{
  const CdModel *m = cd_model();
  const double *x = g_colloc.xyz[element][point - 1];
  const int region = region_el(element);
  *before = *after = 0;
  for (int e = 1; e <= m->element_count; e++) {
    if (e == element || m->active[e] <= 0 || region_el(e) != region)
      continue;
    for (int c = 0; c < g_colloc.count[e]; c++)
      if (cd_same_point(x, g_colloc.xyz[e][c]))
        ++*(e < element ? before : after);
  }
}

// Sector of element's use of node, or 0.
static int
sector_of(int node, int element)
{
  const CdModel *m = cd_model();
  if (!node_in_use(node))
    return 0;
  for (int u = m->first_use[node]; u <= m->last_use[node]; u++)
    if (m->use_element[u] == element)
      return m->traction_sector[u];
  return 0;
}

// Every point at node on an element whose use of node lies in sector gets type.
static void
type_sector_points(int node, int sector, int type)
{
  const CdModel *m = cd_model();
  // sector_of returns 0 for an element that does not use the node; leaving here also avoids
  // reading the use range of such a node.
  if (sector == 0)
    return;
  for (int u = m->first_use[node]; u <= m->last_use[node]; u++) {
    if (m->traction_sector[u] != sector)
      continue;
    const int e = m->use_element[u];
    for (int c = 0; c < g_colloc.count[e]; c++)
      if (g_colloc.node[e][c] == node)
        g_colloc.type[e][c] = type;
  }
}

namespace {

// The collocation points of the active elements ordered by the sum of their coordinates: two
// points within the mesh tolerance in the sum of coordinate distances have sums at most that
// far apart, so the points at one point are found in a short window of the order instead of
// among all points.
class CollocIndex {
public:
  // Takes a snapshot of the points, so it must be built after they are placed and dropped before
  // they are moved or added to.
  CollocIndex()
  {
    const CdModel *m = cd_model();
    double largest = 0.0;
    for (int e = 1; e <= m->element_count; e++) {
      if (m->active[e] <= 0)
        continue;
      const int region = region_el(e);
      for (int c = 0; c < g_colloc.count[e]; c++) {
        const double *x = g_colloc.xyz[e][c];
        points_.push_back({x[0] + x[1] + x[2], e, c, region});
        // Bounds the size of any coordinate sum, and with it the rounding error that the margin in
        // reach_ has to cover.
        largest = std::max(largest, std::fabs(x[0]) + std::fabs(x[1]) + std::fabs(x[2]));
      }
    }
    // Ties are broken by element and point, so the order, and hence the order of calls from at,
    // does not depend on the sort.
    std::sort(points_.begin(), points_.end(), [](const Entry &a, const Entry &b) {
      return a.sum < b.sum || (a.sum == b.sum && (a.e < b.e || (a.e == b.e && a.c < b.c)));
    });
    double per_length = 0.0; // one over the tolerance
    cd_scale_size_to_tol(1.0, &per_length);
    const double tolerance = per_length > 0.0 ? 1.0 / per_length : 0.0;
    // Wider than the tolerance by far more than the rounding of the sums and of its inverse.
    reach_ = tolerance * (1.0 + 1e-6) + 1e-10 * largest;
  }
  // Calls f(e, c) for every point (e, c) of another element of the region at the point x.
  template <class F> void at(const double x[3], int element, int region, F f) const
  {
    const double sum = x[0] + x[1] + x[2];
    // The window only narrows the search: (1, 0, 0) and (0, 1, 0) both have sum 1 but are
    // different points, so cd_same_point still decides.
    auto first = std::lower_bound(points_.begin(), points_.end(), sum - reach_,
                                  [](const Entry &a, double v) { return a.sum < v; });
    for (auto it = first; it != points_.end() && it->sum <= sum + reach_; ++it)
      if (it->e != element && it->region == region && cd_same_point(x, g_colloc.xyz[it->e][it->c]))
        f(it->e, it->c);
  }

private:
  struct Entry {
    double sum;
    int e, c, region;
  };
  std::vector<Entry> points_;
  // Half width of the window of sums searched by at.
  double reach_ = 0.0;
};

} // namespace

// Gives each point an equation type. A point that stands alone gets t1; of two coincident points,
// one side gets t1 and the other t2, so that the pair does not repeat the same equation. More than
// two at one place is reported as an error, and the point gets t1.
void
cd_set_collocation_types(int t1, int t2)
{
  const CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++)
    if (m->active[e] > 0)
      for (int c = 0; c < g_colloc.count[e]; c++)
        g_colloc.type[e][c] = -1;
  int points = 0, discrete = 0, largest = 0, count_t1 = 0, count_t2 = 0;
  const CollocIndex index;
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] <= 0)
      continue;
    for (int c = 0; c < g_colloc.count[e]; c++) {
      points++;
      const int p = g_colloc.node[e][c];
      const int mate_node = cd_node_face_mate(p, e);
      int d1 = 0, d2 = 0;
      // Splits the coincident points into those on lower (d1) and higher (d2) element numbers. If
      // elements 3 and 8 share a place, element 3 sees d1 = 0 and counts it as discrete while
      // element 8 sees d1 = 1 and does not: two points, one discrete place, at most two at a
      // point.
      index.at(g_colloc.xyz[e][c], e, region_el(e), [&](int f, int) { ++*(f < e ? &d1 : &d2); });
      const int d = d1 + d2;
      if (d1 == 0)
        discrete++;
      if (d + 1 > largest)
        largest = d + 1;
      if (d == 0 || (d == 1 && t1 == t2)) {
        g_colloc.type[e][c] = t1;
        count_t1++;
      } else if (d == 1) {
        // Still open only if no earlier pair reached it. The first point of a pair types its whole
        // sector, and the mate's sector with the other type, because points of one sector can
        // share equation rows and must agree.
        if (g_colloc.type[e][c] == -1) {
          const int mate = m->element_mate[e];
          type_sector_points(p, sector_of(p, e), t1);
          type_sector_points(p, sector_of(p, mate), t2);
          // The mate may have its own node at this place, whose uses the call on p does not reach.
          if (mate_node != 0)
            type_sector_points(mate_node, sector_of(mate_node, mate), t2);
          // Neither sector contained the point, so it falls back to t1.
          if (g_colloc.type[e][c] == -1)
            g_colloc.type[e][c] = t1;
        }
        if (g_colloc.type[e][c] == t1)
          count_t1++;
        else
          count_t2++;
        // The partner point must face the other way.
        index.at(g_colloc.xyz[e][c], e, region_el(e), [&](int e2, int c2) {
          double dot;
          // Coincident points of a pair should lie on opposite faces, whose signed normals give a
          // negative product.
          v3_dot(g_colloc.signed_normal[e][c], g_colloc.signed_normal[e2][c2], &dot);
          if (dot >= 0.0)
            mark_error_i("Parallel collocations on orientation error on element", e);
        });
      } else {
        g_colloc.type[e][c] = t1;
        count_t1++;
        mark_error_i("Too many duplicate collocs on element", e);
      }
    }
  }
  FILE *out = tul_output();
  fprintf(out, " %d Collocations at %d discrete points \n", points, discrete);
  fprintf(out, " Max collocations at a single point = %d\n", largest);
  fprintf(out, " Collocations by type: \n");
  fprintf(out, "   Type %4d   collocations %4d\n", t1, count_t1);
  fprintf(out, "   Type %4d   collocations %4d\n", t2, count_t2);
}

// Mixes the types: facing points get 0 on one side and 1 on the other, and lone points get 0.
void
cd_select_up_collocation(void)
{
  cd_set_collocation_types(0, 1);
}

// Type 0 everywhere. With equal types, pairs skip the sector typing and the check on facing
// normals.
void
cd_select_u_collocation(void)
{
  cd_set_collocation_types(0, 0);
}

void
cd_select_p_collocation(void)
{
  cd_set_collocation_types(1, 1);
}

// ---- solve and results -----------------------------------------------------------------------

void
cd_solve(void)
{
  gm_solve();
  cd_retrieve(1);
}

void
cd_iterative_solve(int scheme)
{
  gm_iterative_solve(scheme);
  cd_retrieve(1);
}

void
cd_factor(void)
{
  gm_factor();
}

// Leaves the result in the solver; unlike cd_solve it does not read it back, so cd_retrieve has to
// follow.
void
cd_backsub(void)
{
  gm_backsub();
}

// Copies the solved displacements and tractions into the model, dividing tractions by the traction
// scale. For load case 1 it then adds the particular solutions of rotation and gravity, which the
// solved values do not contain.
void
cd_retrieve(int load_case)
{
  CdModel *m = cd_model();
  gm_retrieve(load_case);
  const double scale = m->traction_scale;
  const CdDomain *dom = cd_domain();
  const double w2 =
      dom->omega[0] * dom->omega[0] + dom->omega[1] * dom->omega[1] + dom->omega[2] * dom->omega[2];
  for (int e = 1; e <= m->element_count; e++) {
    if (!element_in_use(e))
      continue;
    for (int k = 0; k < m->node_counts[e]; k++) {
      for (int a = 0; a < 3; a++) {
        // Cleared before each read, so that a dof for which no value is written gives zero and a
        // displacement is not carried over into the traction.
        double v = 0.0;
        gm_get_dof_value(load_case, g_colloc.dof_u[e][k][a], &v);
        m->u[e][k][a] = v;
        v = 0.0;
        gm_get_dof_value(load_case, g_colloc.dof_t[e][k][a], &v);
        m->t[e][k][a] = v / scale;
      }
      if (load_case != 1)
        continue;
      double up[3], tp[3];
      // Squared length, so the test amounts to a rotation vector longer than 1e-20.
      if (w2 > 1e-40) {
        // The particular solution uses the material of the current region, so the element's region
        // is chosen first.
        if (exterior_element(e))
          cd_choose_region(region_el(e));
        if (rotate_post(up, tp, k + 1, e))
          for (int a = 0; a < 3; a++) {
            m->u[e][k][a] += up[a];
            m->t[e][k][a] += tp[a] / scale;
          }
      }
      if (dom->g > 1e-15) {
        // Chosen again because rotate_post makes other elements current on its way round the node.
        if (exterior_element(e))
          cd_choose_region(region_el(e));
        if (gravity_field(e, k + 1, up, tp))
          for (int a = 0; a < 3; a++) {
            m->u[e][k][a] += up[a];
            m->t[e][k][a] += tp[a] / scale;
          }
      }
    }
  }
  // Left until all elements are done, since the particular solutions above still read the
  // properties in their scaled form.
  if (load_case == 1 && scale != 1.0)
    unscale_properties();
}

// Lists each coincident pair of one region once, since f runs above e, and returns how many pairs
// have equal types.
int
print_colloc_type(void)
{
  // Every pair of coincident points of one region should carry one equation of each kind.
  const CdModel *m = cd_model();
  FILE *out = tul_output();
  int faults = 0;
  fprintf(out, " COLLOCATION TYPES OF DUPLICATE POINTS\n");
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] <= 0)
      continue;
    const int region = region_el(e);
    for (int c = 0; c < g_colloc.count[e]; c++)
      for (int f = e + 1; f <= m->element_count; f++) {
        if (m->active[f] <= 0 || region_el(f) != region)
          continue;
        for (int d = 0; d < g_colloc.count[f]; d++) {
          if (!cd_same_point(g_colloc.xyz[e][c], g_colloc.xyz[f][d]))
            continue;
          const bool same = g_colloc.type[e][c] == g_colloc.type[f][d];
          fprintf(out, "   element %d point %d type %d  element %d point %d type %d%s\n", e, c + 1,
                  g_colloc.type[e][c], f, d + 1, g_colloc.type[f][d], same ? "  SAME TYPE" : "");
          faults += same;
        }
      }
  }
  fprintf(out, " Duplicate points of the same type: %d\n", faults);
  return faults;
}

// Sign of the first running sum of components that clearly differs from zero, so opposite vectors
// give opposite signs. (-1, 5, 5) gives -1 because the first component already decides; (0, 0, 2)
// gives 1. Returns 0 if no running sum exceeds 1e-6.
int
vect_sign(const double v[3])
{
  double sum = 0.0;
  for (int a = 0; a < 3; a++) {
    sum += v[a];
    if (std::fabs(sum) > 1e-6)
      return sum > 0.0 ? 1 : -1;
  }
  return 0;
}

// Scans all points for the one closest to the node and returns its 1-based number. On a tie the
// first found stays. The outputs are left untouched when 0 is returned, for a node out of range or
// a model without points.
int
cd_nearest_colloc_to_node(int node, int *element, int *point, double *distance)
{
  const CdModel *m = cd_model();
  const CdColloc *c = &g_colloc;
  if (node < 1 || node > m->node_count)
    return 0;
  int best_e = 0, best_p = 0;
  double best = 0.0;
  for (int e = 1; e <= m->element_count; e++)
    for (int p = 0; p < c->count[e]; p++) {
      double d;
      v3_dist(c->xyz[e][p], m->xyz[node], &d);
      // best_e == 0 marks that nothing has been found yet, so best needs no large starting value.
      if (best_e == 0 || d < best) {
        best_e = e;
        best_p = p + 1;
        best = d;
      }
    }
  if (best_e == 0)
    return 0;
  *element = best_e;
  *point = best_p;
  *distance = best;
  return 1;
}
