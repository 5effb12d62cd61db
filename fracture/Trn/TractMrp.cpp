// The traction result meshes: the boundary of a volume mesh as a surface mesh, its copy, the
// area around each node, and the result mesh of one load case.
#include "Trn/TractMrp.h"

#include "Trn/Trn.h"
#include "Trn/trn_int.h"

#include "Elc/elc_sup.h"
#include "Pos/pos.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Allocates at least one element, so an empty array is still a real pointer. The callers rely on
// the memory being zeroed, for instance for counts and response values that they never set.
template <typename T>
T *
new_array(long n)
{
  return static_cast<T *>(utl_calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(T)));
}

// Copies the records byte by byte, so pointers inside them still lead to the source's arrays until
// the caller replaces them. A null source stays null.
template <typename T>
T *
copy_array(const T *src, long n)
{
  if (!src)
    return nullptr;
  T *dst = new_array<T>(n);
  if (n > 0)
    std::memcpy(dst, src, sizeof(T) * static_cast<size_t>(n));
  return dst;
}

// The record's shape code of a volume element type; any other type keeps all its nodes.
int
shape_code(Mesh_type t)
{
  switch (t) {
  case B8:
    return 8;
  case B20:
    return 20;
  case W6:
    return 6;
  case W15:
    return 15;
  case P5:
    return 5;
  case P13:
    return 13;
  case T4:
    return 4;
  case T10:
    return 10;
  default:
    return 0;
  }
}

// Node number to the position of its first node record.
struct NodeIndex {
  // Relies on HashInsert numbering distinct keys from 0 and answering the old number for a
  // repeated key. Node numbers 7, 9, 7 give k = 0, 1, 0, so first becomes {0, 1} and the later
  // record of node 7 is passed over.
  HashTable hash = NewHashTable();
  std::vector<int> first;
  explicit NodeIndex(const elcHandle *m)
  {
    for (int i = 0; i < m->num_nodes; i++) {
      const int k = HashInsert(hash, m->node_info[i].node_num);
      if (k >= static_cast<int>(first.size()))
        first.push_back(i);
    }
  }
  ~NodeIndex()
  {
    HashFree(hash);
  }
  int find(int node_num) const
  {
    const int k = node_num < 0 ? -1 : HashRetrieve(hash, node_num);
    return k < 0 ? -1 : first[k];
  }
};

// Reads the connectivity as positions in node_info, not as node numbers, which holds for the
// meshes VolumeToSurfMrp makes. x needs a row for each node of the element.
void
gather(const elcHandle *m, const elcElemInfo &e, double (*x)[3])
{
  for (int k = 0; k < e.num_nodes; k++) {
    const Elc3DVect &c = m->node_info[e.connectivity[k]].coords;
    x[k][0] = c.x;
    x[k][1] = c.y;
    x[k][2] = c.z;
  }
}

} // namespace

double
TriArea(double coords[3][3])
{
  double n[3];
  GeoCross(coords[0], coords[1], coords[2], n);
  return 0.5 * std::sqrt(GeoDot(n, n));
}

// Averages the length of u x v, the two edge derivatives, over four points of the unit square. The
// corners must run round the quadrilateral in order. A 2 by 3 rectangle gives 6 at each point, and
// 4 * 0.25 * 6 = 6.
double
QuadArea(double coords[4][3])
{
  // Sampling points symmetric about the middle: exact for a plane quadrilateral.
  const double lo = 0.288675135, hi = 0.711324865;
  const double pts[4][2] = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}};
  double area = 0;
  for (const auto &p : pts) {
    const double xi = p[0], eta = p[1];
    const double dxi[4] = {-(1 - eta), 1 - eta, eta, -eta};
    const double deta[4] = {-(1 - xi), -xi, xi, 1 - xi};
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    for (int k = 0; k < 4; k++)
      for (int a = 0; a < 3; a++) {
        u[a] += dxi[k] * coords[k][a];
        v[a] += deta[k] * coords[k][a];
      }
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    area += 0.25 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  }
  return area;
}

// Adds to what trib_area holds, so the caller zeroes it first. A node where four unit squares meet
// collects 4 * 0.25 = 1. Elements with other node counts contribute nothing.
void
ComputeTribArea(elcHandle *surf_mrp, double *trib_area)
{
  for (int el = 0; el < surf_mrp->num_elems; el++) {
    const elcElemInfo &e = surf_mrp->elem_info[el];
    double x[4][3];
    double share = 0;
    if (e.num_nodes == 3) {
      gather(surf_mrp, e, x);
      share = TriArea(x) * 0.333333333;
    } else if (e.num_nodes == 4) {
      gather(surf_mrp, e, x);
      share = QuadArea(x) * 0.25;
    } else {
      continue;
    }
    for (int k = 0; k < e.num_nodes; k++)
      trib_area[e.connectivity[k]] += share;
  }
}

// Restates the mesh as a FEMData whose elements name nodes by position, lets Trn_ConnToShell_Help
// find the boundary faces, and builds the surface mesh from them. Every node is kept in its old
// order, so the positions in the faces stay valid for the new node_info.
elcHandle *
VolumeToSurfMrp(elcHandle *mrep)
{
  const NodeIndex index(mrep);
  FEMData fem{};
  fem.num_node = mrep->num_nodes;
  fem.node_info = new_array<NodeInfo>(mrep->num_nodes);
  for (int i = 0; i < mrep->num_nodes; i++) {
    const elcNodeInfo &n = mrep->node_info[i];
    fem.node_info[i] = NodeInfo{n.node_num, 1, n.coords.x, n.coords.y, n.coords.z};
  }
  fem.num_elem = mrep->num_elems;
  fem.elem_info = new_array<ElemInfo>(mrep->num_elems);
  bool ok = true;
  for (int i = 0; i < mrep->num_elems && ok; i++) {
    const elcElemInfo &e = mrep->elem_info[i];
    ElemInfo &d = fem.elem_info[i];
    d.num = e.elem_num;
    d.mat = e.mat_num;
    d.type = shape_code(e.elem_type);
    // ElemInfo::n has room for 20 nodes; an element without connectivity counts as having none.
    d.ncnt = std::min(e.connectivity ? e.num_nodes : 0, 20);
    for (int k = 0; k < d.ncnt && ok; k++)
      ok = (d.n[k] = index.find(e.connectivity[k])) >= 0;
  }
  if (!ok) {
    utl_free(fem.node_info);
    utl_free(fem.elem_info);
    return nullptr;
  }

  int num_faces = 0;
  Conn2dList faces = nullptr;
  CoordList coords = nullptr;
  Trn_ConnToShell_Help(&fem, &num_faces, &faces, &coords);
  // Not needed here: the surface mesh takes its coordinates from mrep.
  utl_free(coords);
  utl_free(fem.node_info);
  utl_free(fem.elem_info);

  elcHandle *s = new_array<elcHandle>(1);
  s->num_nodes = mrep->num_nodes;
  s->node_info = copy_array(mrep->node_info, mrep->num_nodes);
  s->num_fvs_per_node = 3;
  s->node_resp_code = new_array<int>(3);
  s->node_resp_code[0] = TRACT_X;
  s->node_resp_code[1] = TRACT_Y;
  s->node_resp_code[2] = TRACT_Z;
  s->node_resp = new_array<elcNodeResp>(s->num_nodes);
  for (int i = 0; i < s->num_nodes; i++) {
    s->node_resp[i].node_num = s->node_info[i].node_num;
    s->node_resp[i].real_resp = 1;
    s->node_resp[i].resp_value = new_array<float>(3);
  }
  // Sized for every face, though faces with other than 3 or 4 nodes are skipped below. num_elems
  // counts those kept, while elem_num stays the position in the face list: keeping faces 0 and 2
  // gives elements 0 and 2.
  s->elem_info = new_array<elcElemInfo>(num_faces);
  double tol = 1e32;
  for (int f = 0; f < num_faces; f++) {
    const Conn2d &c = faces[f];
    if (c.num_nodes != 3 && c.num_nodes != 4)
      continue;
    elcElemInfo &e = s->elem_info[s->num_elems++];
    e.elem_num = f;
    e.elem_type = c.num_nodes == 3 ? T3 : Q4;
    e.mat_num = 0;
    e.num_nodes = c.num_nodes;
    e.connectivity = copy_array(c.nodes, c.num_nodes);
    const Elc3DVect &p0 = s->node_info[c.nodes[0]].coords;
    e.max = e.min = p0;
    for (int k = 1; k < c.num_nodes; k++) {
      const Elc3DVect &p = s->node_info[c.nodes[k]].coords;
      e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y), std::max(e.max.z, p.z)};
      e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y), std::min(e.min.z, p.z)};
    }
    const double dx = e.max.x - e.min.x, dy = e.max.y - e.min.y, dz = e.max.z - e.min.z;
    tol = std::min(tol, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // A tenth of the smallest bounding-box diagonal: if the smallest face is a unit square along the
  // axes, 0.1 * 1.414 = 0.141. Without faces the starting value remains and gives 1e31, which a
  // float still holds.
  s->tol = static_cast<float>(0.1 * tol);
  utl_free(faces);
  return s;
}

elcHandle *
CopySurfMrp(elcHandle *mrep)
{
  elcHandle *c = new_array<elcHandle>(1);
  *c = *mrep;
  // The structure copy above shares every pointer with the source. The search structures are
  // dropped and the arrays below replaced one by one, so an array added to the structure needs a
  // copy here too.
  c->hash = nullptr;
  c->hash_created = 0;
  c->kdtree = nullptr;
  c->kdtree_created = 0;
  c->node_info = copy_array(mrep->node_info, mrep->num_nodes);
  c->node_resp_code = copy_array(mrep->node_resp_code, mrep->num_fvs_per_node);
  if (mrep->node_resp) {
    c->node_resp = copy_array(mrep->node_resp, mrep->num_nodes);
    for (int i = 0; i < mrep->num_nodes; i++)
      c->node_resp[i].resp_value =
          copy_array(mrep->node_resp[i].resp_value, mrep->num_fvs_per_node);
  }
  if (mrep->elem_info) {
    c->elem_info = copy_array(mrep->elem_info, mrep->num_elems);
    for (int i = 0; i < mrep->num_elems; i++)
      c->elem_info[i].connectivity =
          copy_array(mrep->elem_info[i].connectivity, mrep->elem_info[i].num_nodes);
  }
  c->elem_resp_code = copy_array(mrep->elem_resp_code, mrep->num_fvs_per_elem);
  if (mrep->elem_resp && mrep->num_fvs_per_elem > 0) {
    c->elem_resp = copy_array(mrep->elem_resp, mrep->num_elems);
    for (int i = 0; i < mrep->num_elems; i++) {
      const elcElemResp &r = mrep->elem_resp[i];
      elcElemResp &d = c->elem_resp[i];
      // An element may carry no values; otherwise it has one row per node, each copied on its own.
      if (!r.resp_value) {
        d.resp_value = nullptr;
        continue;
      }
      d.resp_value = new_array<float *>(r.num_nodes);
      for (int j = 0; j < r.num_nodes; j++)
        d.resp_value[j] = copy_array(r.resp_value[j], mrep->num_fvs_per_elem);
    }
  } else {
    c->elem_resp = nullptr;
  }
  c->crk_elems = copy_array(mrep->crk_elems, mrep->num_crk_elems);
  c->crk_elem_flags = copy_array(mrep->crk_elem_flags, mrep->num_crk_elems);
  return c;
}

// Builds the surface mesh, node index and node areas once, then writes one file per load case from
// a fresh copy of that mesh. The first failure ends the loop; with no cases the answer is 1.
int
trn_load_case_mrp(int num_cases, LoadCaseData *load_cases, const char *ftmp)
{
  char fname[256];
  // snprintf answers the full length it wanted, so a name cut short is refused here instead of
  // opening some other file.
  const int len = snprintf(fname, sizeof fname, "%s_force_bc.mrp", ftmp);
  if (len < 0 || len >= static_cast<int>(sizeof fname))
    return 0;
  FILE *fp = fopen(fname, "r");
  if (!fp)
    return 0;
  elcHandle *vol = nullptr;
  const int read = mrpRead(fp, 1, &vol);
  fclose(fp);
  elcHandle *surf = read ? VolumeToSurfMrp(vol) : nullptr;
  mrpFreeRep(vol);
  if (!surf) {
    utl_echo_printf("Cannot read %s\n", fname);
    return 0;
  }

  const NodeIndex index(surf);
  std::vector<double> area(static_cast<size_t>(surf->num_nodes), 0.0);
  ComputeTribArea(surf, area.data());

  int ok = 1;
  for (int c = 0; c < num_cases && ok; c++) {
    const LoadCaseData &lc = load_cases[c];
    const int n = snprintf(fname, sizeof fname, "%s_lc_%d.mrp", ftmp, lc.load_case);
    TrnOutFile out;
    if (n < 0 || n >= static_cast<int>(sizeof fname) || !trn_out_open(fname, &out)) {
      ok = 0;
      break;
    }
    // A new copy starts with zero tractions, so the loads of one case do not carry over into the
    // next.
    elcHandle *copy = CopySurfMrp(surf);
    for (int f = 0; f < lc.num_node_forces && lc.forces; f++) {
      const NodeForceData &nf = lc.forces[f];
      if (nf.node_fnd == -1)
        continue;
      const int i = index.find(nf.node_id);
      // A node off the boundary has no area to carry a traction: its force is dropped.
      if (i < 0 || area[i] <= 0)
        continue;
      // Several records on one node add up to the node's load.
      float *t = copy->node_resp[i].resp_value;
      // Spreads the force over the node's share of the boundary: a force of 10 on an area of 0.25
      // adds a traction of 40.
      for (int k = 0; k < 3; k++)
        t[k] += static_cast<float>(nf.force[k] / area[i]);
    }
    elc_sup_traction_to_force(copy);
    ok = mrpWrite(out.fp, 1, copy);
    mrpFreeRep(copy);
    // The output is committed only after a complete write; otherwise it is given up and the loop
    // ends.
    if (ok)
      ok = trn_out_commit(&out);
    else
      trn_out_abort(&out);
  }
  mrpFreeRep(surf);
  return ok;
}
