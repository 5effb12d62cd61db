// Which boundary conditions of the analysis interface become records of the STAGS model deck,
// their counts and the U-3 records. Conditions STAGS cannot take are reported and left out.
#include "Ait/ait_int.h"

#include <cmath>
#include <cstring>

namespace {

struct BcModule {
  lstHandle node_edges; ///< edges about a node, refilled by every STAGSNodeBC
  lstHandle elem_edges; ///< edges of an element, refilled by every CPLRElemEdgeBCs
};
constinit BcModule bcm = {nullptr, nullptr};

// The list is created on first use and reused afterwards, so its contents last only until the next
// query that fills it.
lstHandle
edge_list(lstHandle *list)
{
  if (!*list)
    lstINIT(list, static_cast<int>(sizeof(aitEdge)));
  return *list;
}

// Copies the records out, so a loop over the result does not depend on the shared list staying
// unchanged. List positions count from 1.
std::vector<aitEdge>
edges_of(lstHandle list)
{
  std::vector<aitEdge> out;
  const int n = lstSIZE(list);
  for (int i = 1; i <= n; i++) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, lstNUM(list, i), &d);
    aitEdge e{};
    std::memcpy(&e, d, sizeof e);
    out.push_back(e);
  }
  return out;
}

// On a mismatch the condition is reported and the calling check answers 0, which reads as "no" for
// every one of the checks below.
bool
count_ok(const aitBC *bc, int n, const char *fn)
{
  if (bc->num_comp == n)
    return true;
  STAGS_ErrorBCs(fn, "number of components in ait_bc != num specified for check");
  return false;
}

// Copies six components, so the three target arrays need six entries.
void
copy_out(const aitBC &bc, int *non_zero, int *force, float *value)
{
  for (int c = 0; c < 6; c++) {
    non_zero[c] = bc.non_zero[c];
    force[c] = bc.force[c];
    value[c] = bc.bc_val[c];
  }
}

} // namespace

void
STAGS_ErrorBCs(const char *fn, const char *text)
{
  std::printf("ERROR: STAGS cannot handle this type of boundary condition.\n");
  std::printf("       This boundary condition is being ignored.\n");
  std::printf("       Error occurred in %s().\n", fn);
  std::printf("       Error relates to: %s\n", text);
}

int
ChkBCNonZero(const aitBC *bc, int n)
{
  if (!count_ok(bc, n, "ChkBCNonZero"))
    return 0;
  for (int c = 0; c < n; c++)
    if (bc->non_zero[c])
      return 1;
  return 0;
}

// Both flags must be set on the same component: a nonzero displacement in one and a zero force in
// another do not count.
int
ChkBCNonZeroTr(const aitBC *bc, int n)
{
  if (!count_ok(bc, n, "ChkBCNonZeroTr"))
    return 0;
  for (int c = 0; c < n; c++)
    if (bc->non_zero[c] && bc->force[c])
      return 1;
  return 0;
}

// A component with force 0 is kinematic; one force component is enough for the answer 0.
int
ChkBCAllKin(const aitBC *bc, int n)
{
  if (!count_ok(bc, n, "ChkBCAllKin"))
    return 0;
  for (int c = 0; c < n; c++)
    if (bc->force[c])
      return 0;
  return 1;
}

int
ChkBCOneKin(const aitBC *bc, int n)
{
  if (!count_ok(bc, n, "ChkBCOneKin"))
    return 0;
  for (int c = 0; c < n; c++)
    if (!bc->force[c])
      return 1;
  return 0;
}

int
ChkBCAllForce(const aitBC *bc, int n)
{
  if (!count_ok(bc, n, "ChkBCAllForce"))
    return 0;
  for (int c = 0; c < n; c++)
    if (!bc->force[c])
      return 0;
  return 1;
}

// Forces and displacements may be mixed here; the caller reads force[c] to tell them apart. The
// output arrays stay unwritten when the answer is 0.
int
STAGSPointBC(aitNode node, int *non_zero, int *force, float *value)
{
  aitBC bc{};
  if (!AitGetPointBC(node, &bc) || !ChkBCNonZero(&bc, 6))
    return 0;
  copy_out(bc, non_zero, force, value);
  return 1;
}

// The first edge with a nonzero component and a kinematic one wins, so a node shared by two loaded
// edges is handled once. The two may be different components, so callers still have to drop the
// force components.
int
STAGSNodeBC(aitNode node, int *non_zero, int *force, float *value)
{
  lstHandle list = edge_list(&bcm.node_edges);
  AitGetEdgesAboutNode(node, list);
  for (const aitEdge &e : edges_of(list)) {
    aitBC bc{};
    if (!AitGetEdgeBC(e.nd0, e.nd1, &bc))
      continue;
    if (ChkBCNonZero(&bc, 6) && ChkBCOneKin(&bc, 6)) {
      copy_out(bc, non_zero, force, value);
      return 1;
    }
  }
  return 0;
}

// Reduces the surface condition at the element's nodes to one mean per component: nodal values
// -10, -10 and -40 give -20. A node without a condition rejects the whole element.
int
STAGSElemBC(aitElem elem, int *local, int *non_zero, int *force, float *value)
{
  int n = 0, conn[AIT_MAX_ELEM_NODES] = {};
  if (AitGetConnectivity(elem, &n, conn) != 1 || n < 1)
    return 0;
  double sum[3] = {0, 0, 0};
  bool nonforce = false, nonzero = false;
  aitBC bc{};
  for (int i = 0; i < n; i++) {
    if (!AitGetSurfaceBC(elem, conn[i], &bc))
      return 0;
    for (int c = 0; c < 3; c++) {
      sum[c] += bc.bc_val[c];
      nonforce = nonforce || !bc.force[c];
      nonzero = nonzero || bc.non_zero[c];
    }
    // This test comes before the plain nonforce one so that a nonzero displacement is reported,
    // while a zero one is left out silently.
    if (nonforce && nonzero) {
      STAGS_ErrorBCs("STAGSElemBC", "at least one component is specified nonzero displacement");
      return 0;
    }
    if (nonforce)
      return 0;
    // In a local frame components 1 and 2 are the tangential ones; just component 0 may carry a
    // load.
    if (bc.local && (bc.non_zero[1] || bc.non_zero[2])) {
      STAGS_ErrorBCs("STAGSElemBC", "local tangential BC specified");
      return 0;
    }
  }
  *local = bc.local;
  for (int c = 0; c < 3; c++) {
    force[c] = bc.force[c];
    value[c] = static_cast<float>(sum[c] / n);
    // A pressure is stored as a force of value -p, so a negative mean is a load too.
    non_zero[c] = std::fabs(value[c]) > 1e-6f ? 1 : 0;
  }
  // Nodal loads that cancel in the mean can still give 1 with non_zero all 0; counting and writing
  // both test non_zero, so no record results.
  return nonzero ? 1 : 0;
}

void
CPLRElemEdgeBCs(aitElem elem, lstHandle list)
{
  lstCLEAR(list);
  lstHandle edges = edge_list(&bcm.elem_edges);
  if (AitGetEdgesAboutElem(elem, edges) != 1)
    return;
  // k also counts the edges skipped below, so edge_num stays the edge's position in the element:
  // if only the third edge is loaded, it is 3.
  int k = 0;
  for (const aitEdge &e : edges_of(edges)) {
    k++;
    aitBC bc{};
    if (!AitGetElemEdgeBC(elem, e.nd0, e.nd1, &bc))
      continue;
    if (!ChkBCNonZeroTr(&bc, 6) || ChkBCAllKin(&bc, 6))
      continue;
    eBC r{};
    r.edge_num = k;
    r.local = bc.local ? aitTrue : aitFalse;
    for (int c = 0; c < 6; c++) {
      r.force[c] = bc.force[c];
      r.bc_val[c] = bc.bc_val[c];
    }
    lstINSERT(list, reinterpret_cast<lstPtr>(&r), lstEND(list));
  }
}

// Uses a list of its own and frees it before returning; the caller owns the vector.
std::vector<eBC>
ait_elem_edge_loads(aitElem elem)
{
  lstHandle list = nullptr;
  lstINIT(&list, static_cast<int>(sizeof(eBC)));
  CPLRElemEdgeBCs(elem, list);
  std::vector<eBC> out;
  const int n = lstSIZE(list);
  for (int i = 1; i <= n; i++) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, lstNUM(list, i), &d);
    eBC r{};
    std::memcpy(&r, d, sizeof r);
    out.push_back(r);
  }
  lstFREE(&list);
  return out;
}

// A point condition hides the edge conditions of its node. From an edge only the nonzero kinematic
// components count; its forces are counted by STAGSNumEdgeLoads.
int
STAGSNumNodeBCs(void)
{
  int count = 0;
  for (aitNode nd = 1; nd <= ait.num_nodes; nd++) {
    int nz[6], f[6];
    float v[6];
    if (STAGSPointBC(nd, nz, f, v)) {
      for (int c = 0; c < 6; c++)
        count += nz[c] ? 1 : 0;
    } else if (STAGSNodeBC(nd, nz, f, v)) {
      for (int c = 0; c < 6; c++)
        count += nz[c] && !f[c] ? 1 : 0;
    }
  }
  return count;
}

int
STAGSNumEdgeLoads(void)
{
  int count = 0;
  for (aitElem el = 1; el <= ait.num_elems; el++)
    for (const eBC &r : ait_elem_edge_loads(el))
      for (int c = 0; c < 6; c++)
        count += r.force[c] && r.bc_val[c] != 0 ? 1 : 0;
  return count;
}

int
STAGSNumElemBCs(void)
{
  int count = 0;
  for (aitElem el = 1; el <= ait.num_elems; el++) {
    int local = 0, nz[3], f[3];
    float v[3];
    if (STAGSElemBC(el, &local, nz, f, v))
      for (int c = 0; c < 3; c++)
        count += nz[c] ? 1 : 0;
  }
  return count;
}

int
ait_stag_el_num(aitElem elem)
{
  int s = 0;
  if (AitAOExists())
    OdcSendMsg(AitAO(), "mapStagElNum", elem, OdcPtrToArg(&s), 0, 0, 0, 0);
  return s;
}

// The U-2 line states the total before the records follow, so the three counting methods must
// apply the same filters as the loops here. A changed filter has to be changed in both places.
int
ait_writeSTAGSLoads(FILE *fp, int load_system, int springs)
{
  const int total = STAGSNumNodeBCs() + STAGSNumEdgeLoads() + STAGSNumElemBCs();
  std::fprintf(fp, "%d %4d, 0  $ (U-2)\n", load_system, total);
  int lines = 0;
  for (aitNode nd = 1; nd <= ait.num_nodes; nd++) {
    int nz[6], f[6];
    float v[6];
    aitNode num = 0;
    AitGetNodeNum(nd, &num);
    const bool point = STAGSPointBC(nd, nz, f, v) != 0;
    if (!point && !STAGSNodeBC(nd, nz, f, v))
      continue;
    for (int c = 0; c < 6; c++) {
      if (!nz[c] || (!point && f[c]))
        continue;
      // Edge conditions reach this point with kinematic components only, so a force record can
      // come from a point condition alone.
      const bool force = point && f[c];
      std::fprintf(fp, "%10.9e,%s  %3d, %4d,  0,%s  $ (U-3)\n", v[c], force ? " 1, " : " -1, ",
                   c + 1, static_cast<int>(num), force ? "  1" : "  0");
      lines++;
    }
  }
  for (aitElem el = 1; el <= ait.num_elems; el++) {
    const std::vector<eBC> loads = ait_elem_edge_loads(el);
    if (loads.empty())
      continue;
    // Springs are numbered ahead of the shell elements, so shell numbers are shifted: element 7
    // behind 40 springs is written as 47.
    const int s = ait_stag_el_num(el);
    for (const eBC &r : loads)
      for (int c = 0; c < 6; c++) {
        if (!r.force[c] || r.bc_val[c] == 0)
          continue;
        std::fprintf(fp, "%10.9e, 2,   %3d, %4d, %5d,  %4d  $ (U-3)\n", r.bc_val[c], c + 1,
                     r.edge_num, s + springs, r.local ? 2 : 1);
        lines++;
      }
  }
  // Indexed by component: component 0 is written as direction 3, component 1 as 1 and component 2
  // as 2.
  static const char *const dir[3] = {" 3,", " 1,", " 2,"};
  for (aitElem el = 1; el <= ait.num_elems; el++) {
    int local = 0, nz[3], f[3];
    float v[3];
    if (!STAGSElemBC(el, &local, nz, f, v))
      continue;
    const int s = ait_stag_el_num(el);
    for (int c = 0; c < 3; c++) {
      if (!nz[c])
        continue;
      std::fprintf(fp, "%10.9e, 5, %s 0, %4d,%s  $ (U-3)\n", v[c], dir[c], s + springs,
                   local ? " 0" : " 1");
      lines++;
    }
  }
  return lines;
}
