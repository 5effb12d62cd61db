// Element kinds and the current element: the node-order tables of the four kinds, the geometry
// set up for the integration, and the definition and queries of an element's values.
#include "model/ce_element.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_geometry.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"

namespace {

constexpr double third = 1.0 / 3.0;

constexpr CeKindTable kind_tables[CE_KINDS] = {
    // 1: linear triangle
    {3,
     3,
     {1, 2, 3, 1, 2, 3},
     {1, 2, 3, 1, 2, 3},
     {0, 0, 0, 0, 0, 0},
     {1, 2, 3},
     {3, 2, 1},
     {{1, 0}, {0, 1}, {0, 0}},
     {third, third}},
    // 2: linear quadrilateral
    {4,
     4,
     {1, 2, 3, 4, 1, 2, 3, 4},
     {1, 2, 3, 4, 1, 2, 3, 4},
     {0, 0, 0, 0, 0, 0, 0, 0},
     {1, 2, 3, 4},
     {4, 3, 2, 1},
     {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
     {0, 0}},
    // 3: quadratic triangle
    {6,
     3,
     {1, 4, 2, 5, 3, 6, 1, 4, 2, 5, 3, 6},
     {1, 2, 3, 1, 2, 3},
     {4, 5, 6, 4, 5, 6},
     {1, 3, 5, 2, 4, 6},
     {6, 3, 5, 2, 4, 1},
     {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}},
     {third, third}},
    // 4: quadratic quadrilateral
    {8,
     4,
     {1, 5, 2, 6, 3, 7, 4, 8, 1, 5, 2, 6, 3, 7, 4, 8},
     {1, 2, 3, 4, 1, 2, 3, 4},
     {5, 6, 7, 8, 5, 6, 7, 8},
     {1, 3, 5, 7, 2, 4, 6, 8},
     {8, 4, 7, 3, 6, 2, 5, 1},
     {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}},
     {0, 0}},
};

// The clockwise order is the boundary cycle read backwards from its last entry, and the place
// table inverts the cycle; both are checked here against the cycle they derive from.
constexpr bool
tables_consistent()
{
  for (const CeKindTable &t : kind_tables) {
    for (int i = 0; i < t.nodes; i++) {
      if (t.cw[i] != t.ccw[t.nodes - 1 - i])
        return false;
      if (t.ccw[t.place[i] - 1] != i + 1)
        return false;
      if (t.ccw[i + t.nodes] != t.ccw[i])
        return false;
    }
  }
  return true;
}
static_assert(tables_consistent());

constinit thread_local CeCurrent g_ce = {};
TUL_THREAD_STATE(g_ce);

int
kind_of_count(int n)
{
  switch (n) {
  case 3:
    return 1;
  case 4:
    return 2;
  case 6:
    return 3;
  case 8:
    return 4;
  default:
    return 0;
  }
}

// Loads the parts of the record shared by every way of making an element current.
void
load_current(int kind, int element, const int *global, const double (*xyz)[3])
{
  const CeKindTable &t = kind_tables[kind - 1];
  const CdDomain *d = cd_domain();
  g_ce.type = kind;
  g_ce.nodes = t.nodes;
  g_ce.ngauss = d->integration[kind - 1][0];
  g_ce.nsing = d->integration[kind - 1][1];
  g_ce.params = 0;
  g_ce.element = element;
  g_ce.traction_front = 0;
  for (int k = 0; k < CE_MAX_NODES; k++) {
    g_ce.global[k] = (global && k < t.nodes) ? global[k] : 0;
    for (int a = 0; a < 3; a++) {
      g_ce.xyz[k][a] = k < t.nodes ? xyz[k][a] : 0.0;
      g_ce.u[k][a] = 0.0;
    }
    g_ce.phi[k] = 0.0;
  }
}

// The geometry of the mesh element just loaded: quarter points, sizes, centroid, the far set of
// the regular order and the nodes as the first points of the point set. coords holds one row
// per storage position.
int
set_up_geometry(const double (*coords)[3])
{
  static constexpr int local[CE_MAX_NODES] = {0, 1, 2, 3, 4, 5, 6, 7};
  return ce_setup_element(&g_ce.element, local, coords, &g_ce.ngauss, &g_ce.nodes, &g_ce.type);
}

// A quadratic element without a coincident partner whose every node has its displacement
// held on some axis (given, or the normal one of a symmetry plane) and no traction but zero
// given: beside a crack front its unknown traction is singular (the ligament ahead of a front
// on a symmetry plane, a held face the front ends on).
int
traction_may_be_singular(int element, int n)
{
  const CdModel *m = cd_model();
  if ((n != 6 && n != 8) || m->element_mate[element] != 0)
    return 0;
  for (int k = 0; k < n; k++) {
    const int *code = m->bc_code[element][k];
    const double *value = m->bc_value[element][k];
    // Symmetry takes the node's normal frame whatever the other axes say.
    if (code[0] == 8)
      continue;
    bool held = false;
    for (int a = 0; a < 3; a++) {
      if (code[a] == 3)
        held = true;
      else if (!((code[a] == 4 || code[a] == 5) && value[a] == 0.0))
        return 0;
    }
    if (!held)
      return 0;
  }
  return 1;
}

} // namespace

const CeKindTable *
ce_kind_table(int kind)
{
  if (kind < 1 || kind > CE_KINDS)
    return nullptr;
  return &kind_tables[kind - 1];
}

CeCurrent *
ce_current(void)
{
  return &g_ce;
}

void
et_unpack(int type_code, int *kind, int *variant, int *nodes)
{
  int n = type_code / 10;
  *kind = kind_of_count(n);
  *variant = 0;
  *nodes = n;
}

int
cd_choose_element(int element)
{
  const CdModel *m = cd_model();
  if (!int_range_ok(element, 1, m->element_count, "element", "cd_choose_element"))
    return 0;
  int kind, variant, n;
  et_unpack(m->type_code[element], &kind, &variant, &n);
  if (kind == 0) {
    FILE *out = tul_output();
    fprintf(out, " Unknown element type %d %d\n", element, m->type_code[element]);
    mark_error();
    return 0;
  }
  double xyz[CE_MAX_NODES][3];
  for (int k = 0; k < n; k++) {
    int node = m->nodes[element][k];
    if (!child_int_range_ok(node, 1, m->node_count, "node", "element", element,
                            "cd_choose_element"))
      return 0;
    for (int a = 0; a < 3; a++)
      xyz[k][a] = m->xyz[node][a];
  }
  load_current(kind, element, m->nodes[element], xyz);
  g_ce.traction_front = traction_may_be_singular(element, n);
  set_up_geometry(xyz);
  // The set-up reads the local list; the record keeps the mesh's node numbers.
  for (int k = 0; k < n; k++)
    g_ce.global[k] = m->nodes[element][k];
  ce_define_u(m->u[element], n);
  ce_define_phi(m->phi[element], n);
  return 1;
}

int
ce_define_element(int kind, const double (*xyz)[3])
{
  if (!int_range_ok(kind, 1, CE_KINDS, "element type", "ce_define_element"))
    return 0;
  const CeKindTable &t = kind_tables[kind - 1];
  double stored[CE_MAX_NODES][3];
  for (int k = 0; k < t.nodes; k++)
    for (int a = 0; a < 3; a++)
      stored[k][a] = xyz[t.place[k] - 1][a];
  load_current(kind, 0, nullptr, stored);
  return 1;
}

int
ce_define_staggered_element(int kind, const double (*xyz)[3], int node_count)
{
  if (!int_range_ok(kind, 1, CE_KINDS, "element type", "ce_define_staggered_element"))
    return 0;
  if (!int_match(node_count, kind_tables[kind - 1].nodes, "nodes", "ce_define_staggered_element"))
    return 0;
  load_current(kind, 0, nullptr, xyz);
  return 1;
}

int
ce_define_u(const double (*u)[3], int count)
{
  if (!int_match(count, g_ce.nodes, "nodes", "ce_define_U"))
    return 0;
  for (int k = 0; k < count; k++)
    for (int a = 0; a < 3; a++)
      g_ce.u[k][a] = u[k][a];
  return 1;
}

int
ce_define_phi(const double *phi, int count)
{
  if (!int_match(count, g_ce.nodes, "nodes", "ce_define_U"))
    return 0;
  for (int k = 0; k < count; k++)
    g_ce.phi[k] = phi[k];
  return 1;
}

void
ce_query_nodes(int *nodes)
{
  *nodes = g_ce.nodes;
}

void
ce_query_edges(int *edges)
{
  const CeKindTable *t = ce_kind_table(g_ce.type);
  *edges = t ? t->edges : 0;
}

void
ce_query_uv_nodes(double (*uv)[2])
{
  const CeKindTable *t = ce_kind_table(g_ce.type);
  if (!t)
    return;
  for (int k = 0; k < t->nodes; k++) {
    uv[k][0] = t->uv[k][0];
    uv[k][1] = t->uv[k][1];
  }
}

void
ce_centroid_uv(double uv[2])
{
  const CeKindTable *t = ce_kind_table(g_ce.type);
  uv[0] = t ? t->centroid[0] : 0.0;
  uv[1] = t ? t->centroid[1] : 0.0;
}

void
ce_query_cw_integral_order(int *nodes, int order[CE_MAX_NODES])
{
  const CeKindTable *t = ce_kind_table(g_ce.type);
  *nodes = t ? t->nodes : 0;
  for (int k = 0; k < *nodes; k++)
    order[k] = t->cw[k];
}

void
ce_query_size(double *size)
{
  *size = g_ce.size;
}

void
ce_get_element_data(int *kind, double (*xyz)[3], int *nodes)
{
  *kind = g_ce.type;
  *nodes = g_ce.nodes;
  for (int k = 0; k < g_ce.nodes; k++)
    for (int a = 0; a < 3; a++)
      xyz[k][a] = g_ce.xyz[k][a];
}

void
ce_dump(void)
{
  FILE *out = tul_output();
  fprintf(out, " element %d nodes %d\n", g_ce.element, g_ce.nodes);
  fprintf(out, " params  %d type  %d\n", g_ce.params, g_ce.type);
  fprintf(out, " ngauss  %d nsing %d\n", g_ce.ngauss, g_ce.nsing);
  fprintf(out, " Stag    global    xyz\n");
  for (int k = 0; k < g_ce.nodes; k++)
    fprintf(out, "%10d%10d%10.5f%10.5f%10.5f\n", k + 1, g_ce.global[k], g_ce.xyz[k][0],
            g_ce.xyz[k][1], g_ce.xyz[k][2]);
}
