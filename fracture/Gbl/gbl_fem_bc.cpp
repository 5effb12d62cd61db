// Boundary conditions of the assembled finite-element model: condition numbers from the
// geometry parents, coordinate systems, displacements, forces and tractions answered per node
// and face, body temperatures, and the output base name of the FE files.

#include "Gbl/gbl_fem_bc.h"

#include "Elc/mrp.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_fem_int.h"
#include "Gbl/gbl_transrot.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Response code of each of the six components, in component order: component 0 is read from values
// with code 1, component 5 from values with code 6. add_condition matches mesh codes against this
// table rather than relying on value positions.
const int NODE_BC_CODE[6] = {1, 2, 3, 4, 5, 6};
const char *const axes[3] = {"x", "y", "z"};
const char *const cs_name[3] = {"Cartesian", "Cylindrical", "Spherical"};
const char *const g_type[2] = {"node", "element"};

using namespace gbl_fem_detail;

namespace {

constexpr double kPi = 3.141592653589793;

// Makes a model level current for the length of a scope. The destructor restores the previous
// level, so an early return cannot leave the modeler on the wrong one. Copying is disabled because
// a second destructor would pop a level it never pushed.
class OnLevel {
public:
  explicit OnLevel(M_sub_type level)
  {
    redPushModel();
    red_setmodel(level);
  }
  ~OnLevel()
  {
    redPopModel();
  }
  OnLevel(const OnLevel &) = delete;
  OnLevel &operator=(const OnLevel &) = delete;
};

// Asks an attribute handler for the condition number of an entity. The pointer passed in is the
// entity's attribute pointer (a_ptr), not the vertex, edge, face or model itself.
int
first_bc(char *(*handler)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg), const void *entity)
{
  return int(num(handler(GET_BC, arg(entity), 0, 0, 0)));
}

// Query tolerance of a result mesh, with 0.01 standing in when the handle is null or carries no
// positive tolerance.
float
mesh_tol(const elcHandle *m)
{
  return m && m->tol > 0 ? m->tol : 0.01f;
}

// The coordinate system a condition leaves on the record.
void
merge_cs(KinBC *k, int cs)
{
  // While the record is undefined, the newest system overwrites the old one. Once it is defined, a
  // differing system gets in only over a value below 1: a defined record with 0 takes 3, and a
  // later 5 leaves it at 3.
  if (k->defined && k->cs_num != cs) {
    if (k->cs_num < 1 && cs >= 0)
      k->cs_num = cs;
  } else {
    k->cs_num = cs;
  }
}

// A value for a component: the first stays; a repeat of it changes nothing.
void
prescribe(KinBC *k, int i, float v)
{
  // A component value of 1 marks a prescribed displacement, and scratch_of uses -1 for an open
  // one. Setting defined also changes how merge_cs treats later coordinate systems.
  if (k->comp[i] != 1) {
    k->comp[i] = 1;
    k->disp[i] = v;
  }
  k->defined = 1;
}

bool
same_value(float a, float b)
{
  // The tolerance is relative for large values and absolute below 1: 1000 and 1000.0005 agree
  // within 0.001, while 0 and 0.00001 differ because the limit there is 0.000001.
  return std::fabs(a - b) <= 1e-6f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

GeoPoint
to_geo(const mshPt3d &p)
{
  return GeoPoint{p.x, p.y, p.z};
}

// Values of a result mesh at pt: node values first, then element-node values, with their
// response codes. false when the mesh cannot be read or the query fails.
bool
query_mesh(int mrp_num,
           GeoPoint pt,
           std::vector<float> *vals,
           std::vector<int> *codes,
           int *num_node_codes)
{
  elcHandle *m = nullptr;
  if (gas_GetMRP(mrp_num, &m) != gasTrue || !m)
    return false;
  // Both arrays start with 64 zeroed slots. The codes are then cut to the number reported, while
  // the values keep all 64, so callers must bound their index by the codes as well.
  codes->assign(64, 0);
  const int nc = mrpRespCodes(m, codes->data());
  codes->resize(size_t(nc > 0 ? nc : 0));
  *num_node_codes = m->num_fvs_per_node;
  vals->assign(64, 0.0f);
  // The query takes the tolerance by address, so it gets a local copy and not the field of the
  // shared mesh handle.
  float tol = mesh_tol(m);
  return mrpQuery(m, pt, &tol, vals->data(), 0, 1) != 0;
}

// Tells whether a result mesh carries a response code between lo and hi, both included. An
// unreadable mesh counts as having none.
bool
mesh_has_codes(int mrp_num, int lo, int hi)
{
  elcHandle *m = nullptr;
  if (gas_GetMRP(mrp_num, &m) != gasTrue || !m)
    return false;
  int codes[64] = {};
  const int nc = mrpRespCodes(m, codes);
  for (int j = 0; j < nc && j < 64; ++j)
    if (codes[j] >= lo && codes[j] <= hi)
      return true;
  return false;
}

// Shared by face and edge conditions. A component whose force flag is set is a load and is skipped
// here; the others become prescribed displacements, either uniform or read from a mesh. Returns 0
// when the mesh cannot be read or queried, otherwise 1, even if no component was prescribed.
template <class BC>
int
add_condition(GeoPoint coord, const BC &bc, KinBC *k, const sgCoordSys *triad, bool face)
{
  std::vector<float> vals;
  std::vector<int> codes;
  int nnode = 0;
  const bool from_mesh = bc.mrp_num != -1;
  if (from_mesh) {
    elcHandle *m = nullptr;
    if (gas_GetMRP(bc.mrp_num, &m) != gasTrue || !m)
      return 0;
    // A face mesh may hold only loads. Without codes 1 to 3 it is not queried, the value list
    // stays empty, and the components not flagged as force are prescribed as 0. An edge mesh is
    // queried regardless of its codes.
    if ((!face || mesh_has_codes(bc.mrp_num, 1, 3)) &&
        !query_mesh(bc.mrp_num, coord, &vals, &codes, &nnode))
      return 0;
  }
  for (int i = 0; i < 6; ++i) {
    merge_cs(k, bc.cs_num);
    // A condition in the face's local frame needs the face normal, but only if at least one of the
    // three translations is prescribed.
    if (face && triad && bc.local == 1 && (!bc.force[0] || !bc.force[1] || !bc.force[2])) {
      k->local = 1;
      bool listed = false;
      // Normals count as equal when each component differs by at most 0.05, so the slightly turned
      // triads of neighbouring points share one entry. (0, 0, 1) and (0, 0.04, 0.999) are the
      // same; (0, 0, -1) is a new one. This test also keeps the later passes of the component loop
      // from adding the normal again.
      for (int n = 0; n < k->num_normal; ++n)
        listed = listed || (std::fabs(k->normal[n][0] - triad->n3.x) <= 0.05f &&
                            std::fabs(k->normal[n][1] - triad->n3.y) <= 0.05f &&
                            std::fabs(k->normal[n][2] - triad->n3.z) <= 0.05f);
      // At most three distinct normals are kept; further ones are dropped without a message. fvec
      // stores the triad's first axis beside the normal, under the same index.
      if (!listed && k->num_normal < 3) {
        const int n = k->num_normal++;
        k->normal[n][0] = triad->n3.x;
        k->normal[n][1] = triad->n3.y;
        k->normal[n][2] = triad->n3.z;
        k->fvec[n][0] = triad->n1.x;
        k->fvec[n][1] = triad->n1.y;
        k->fvec[n][2] = triad->n1.z;
      }
    }
    if (bc.force[i])
      continue;
    float v = 0;
    if (!from_mesh) {
      v = bc.unif_val[i];
    } else {
      // Node values come first in the list. Edges stop after them, while faces also search the
      // element-node values behind them. Values sharing a code are summed.
      const size_t limit = face ? codes.size() : size_t(nnode);
      for (size_t j = 0; j < limit && j < codes.size() && j < vals.size(); ++j)
        if (codes[j] == NODE_BC_CODE[i])
          v += vals[j];
    }
    prescribe(k, i, v);
  }
  return 1;
}

// The condition a displacement came from, for the conflict message. Plain text buffers keep
// this file free of string templates.
struct Label {
  // Long condition names are cut to fit, since snprintf in label() ends the text within these 80
  // bytes.
  char text[80];
};

// Merges the displacements of one condition (in t) into acc; false on a conflicting value,
// reported with the node, the component and both conditions.
bool
merge_into(KinBC *acc, const KinBC &t, int node, const Label &what, Label sources[6])
{
  // The scratch record began as a copy of acc, so its coordinate system and normals already
  // include what earlier conditions left there and can replace acc's outright.
  acc->cs_num = t.cs_num;
  acc->local = t.local;
  acc->num_normal = t.num_normal;
  std::memcpy(acc->normal, t.normal, sizeof acc->normal);
  std::memcpy(acc->fvec, t.fvec, sizeof acc->fvec);
  for (int i = 0; i < 6; ++i) {
    if (t.comp[i] != 1)
      continue;
    // Two conditions may prescribe the same component as long as they agree. With 0.5 from a face
    // and 0.5 from an edge the node keeps the face's value and label; 0.5 against 0.6 stops with
    // the message. The record is then partly merged, and node_kinbc gives up on the node.
    if (acc->comp[i] == 1 && !same_value(acc->disp[i], t.disp[i])) {
      char text[320];
      std::snprintf(text, sizeof text,
                    "Conflicting prescribed displacements at node %d, component %d: %g from %s, %g "
                    "from %s",
                    node, i + 1, double(acc->disp[i]), sources[i].text, double(t.disp[i]),
                    what.text);
      fem_message(text);
      utl_echo_printf("%s\n", text);
      return false;
    }
    if (acc->comp[i] != 1) {
      acc->comp[i] = 1;
      acc->disp[i] = t.disp[i];
      sources[i] = what;
    }
    acc->defined = 1;
  }
  return true;
}

// Copies the accumulated record but opens its components, so that a condition writes its own
// values and merge_into can compare them with the earlier ones. Writing straight into acc would
// hide a conflict, because prescribe keeps the first value.
KinBC
scratch_of(const KinBC &acc)
{
  KinBC t = acc;
  for (int i = 0; i < 6; ++i) {
    t.comp[i] = -1;
    t.disp[i] = 0;
  }
  // Keeps the flag of the accumulated record, so merge_cs still weighs the new system against that
  // of earlier conditions.
  t.defined = acc.defined;
  return t;
}

Label
label(const char *kind, int bc, const char *name)
{
  Label l{};
  std::snprintf(l.text, sizeof l.text, "%s condition %d \"%s\"", kind, bc, name ? name : "");
  return l;
}

// Local triad of a face at a point. When the modeler gives none there, the triad at the centre of
// the face's parameter range is used instead.
sgCoordSys
face_frame(Face *geo, GeoPoint at)
{
  sgCoordSys sys{};
  if (!sgUnitTriadAtPt(geo, &at, &sys)) {
    std::printf("Error getting local normal...\n");
    GeoSurfPar par{};
    sgParCenter(geo, &par);
    sgUnitTriadAtPar(geo, &par, &sys);
  }
  return sys;
}

// Gathers a node's displacements from its incident faces, then its edges, then its own vertex
// condition. Returns 1 when something is prescribed, 0 when nothing is, when the arguments are
// unusable or when a mesh query fails, and -1 on conflicting values. The order decides which
// condition a conflict message names first.
int
node_kinbc(gblElemNodes *nodes, int count, int node_id, KinBC *kin_bc, int layer, bool shell)
{
  if (!kin_bc || node_id < 0 || node_id >= count)
    return 0;
  const gblElemNodes &n = nodes[node_id];
  const GeoPoint at = to_geo(n.coord);
  Label sources[6] = {};
  std::vector<std::pair<int, char *>> done_faces;
  for (int f = 0; f < n.num_incid_faces; ++f) {
    const int fi = n.incid_faces[f];
    if (fi < 0 || fi >= gbl_fem.num_faces)
      continue;
    const gblElemFace &face = gbl_fem.face_table[fi];
    if (face.face_bc_num < 0 || face.parent_type != FACE || !face.parent_ptr)
      continue;
    // Element type 0 marks shell faces. Solid and shell faces share one table, so each kind of
    // node skips the other's.
    if ((face.elem_type == 0) != shell)
      continue;
    bool seen = false;
    // Many mesh faces around a node can lie on one geometry face, whose condition must be applied
    // once. The parent belongs to the key because two geometry faces with the same condition have
    // their own normals, and each must reach the record.
    for (const auto &d : done_faces)
      seen = seen || (d.first == face.face_bc_num && d.second == face.parent_ptr);
    if (seen)
      continue;
    done_faces.emplace_back(face.face_bc_num, face.parent_ptr);
    const sgCoordSys triad = face_frame(reinterpret_cast<Face *>(face.parent_ptr), at);
    gasFaceBCs rec{};
    if (gas_GetFaceBCs(face.face_bc_num, layer, &rec) != gasTrue)
      continue;
    KinBC t = scratch_of(*kin_bc);
    if (!gbl_fem_face_kinbc(at, rec, &t, triad))
      return 0;
    if (!merge_into(kin_bc, t, node_id,
                    label("face", face.face_bc_num, gas_GetFaceBCName(face.face_bc_num)), sources))
      return -1;
  }
  std::vector<int> done_edges;
  for (int e = 0; e < n.num_incid_edges; ++e) {
    const int ei = n.incid_edges[e];
    if (ei < 0 || ei >= gbl_fem.num_edges)
      continue;
    const gblElemEdge &edge = gbl_fem.edge_table[ei];
    if (edge.edge_bc_num < 0 || (edge.elem_type == 0) != shell)
      continue;
    bool seen = false;
    // The condition number alone is enough for edges: their values depend on the point and the
    // condition, not on a local frame of the edge.
    for (int d : done_edges)
      seen = seen || d == edge.edge_bc_num;
    if (seen)
      continue;
    done_edges.push_back(edge.edge_bc_num);
    gasEdgeBCs rec{};
    if (gas_GetEdgeBCs(edge.edge_bc_num, layer, &rec) != gasTrue)
      continue;
    KinBC t = scratch_of(*kin_bc);
    if (!gbl_fem_edge_kinbc(at, rec, &t))
      return 0;
    if (!merge_into(kin_bc, t, node_id,
                    label("edge", edge.edge_bc_num, gas_GetEdgeBCName(edge.edge_bc_num)), sources))
      return -1;
  }
  // Vertex conditions use their uniform values only; no result mesh is consulted for them.
  if (n.node_bc_num >= 0) {
    gasVtBCs rec{};
    if (gas_GetVtBCs(n.node_bc_num, layer, &rec) == gasTrue) {
      KinBC t = scratch_of(*kin_bc);
      for (int i = 0; i < 6; ++i) {
        merge_cs(&t, rec.cs_num);
        if (!rec.force[i])
          prescribe(&t, i, rec.unif_val[i]);
      }
      if (!merge_into(kin_bc, t, node_id,
                      label("vertex", n.node_bc_num, gas_GetVertBCName(n.node_bc_num)), sources))
        return -1;
    }
  }
  return kin_bc->defined;
}

// Looks a system up by its key, not its table position. The pointer goes stale when
// gbl_fem_define_coordsys rebuilds the table.
const CoordSys *
find_cs(int cs_num)
{
  const CoordSys *hit = nullptr;
  for (int i = 0; i < gbl_fem.num_coords; ++i)
    if (gbl_fem.cs_table[i].cs_num == cs_num)
      hit = &gbl_fem.cs_table[i];
  return hit;
}

// trans = Rx(alpha) Ry(beta) Rz(gamma), angles in radians: the matrix whose angles
// TransformRotationAngles gives back.
void
trans_from_angles(double a, double b, double c, float trans[3][3])
{
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b),
               cc = std::cos(c), sc = std::sin(c);
  const double rx[3][3] = {{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}};
  const double ry[3][3] = {{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}};
  const double rz[3][3] = {{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}};
  double xy[3][3] = {};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col)
      for (int k = 0; k < 3; ++k)
        xy[r][col] += rx[r][k] * ry[k][col];
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) {
      double s = 0;
      for (int k = 0; k < 3; ++k)
        s += xy[r][k] * rz[k][col];
      trans[r][col] = float(s);
    }
}

} // namespace

// Stores the condition number of the geometry parent on nodes, edges and faces. It must run after
// the tables and their parents are set and before the queries below, which take a negative number
// as no condition.
int
gbl_fem_define_bcs(void)
{
  GblFemModel &g = gbl_fem;
  auto node_bcs = [](gblElemNodes *nodes, int n) {
    for (int i = 0; i < n; ++i) {
      gblElemNodes &x = nodes[i];
      x.node_bc_num = -1;
      // Only nodes of type 0 that sit on a geometry vertex get a number. Others stay at -1 and
      // receive their conditions through incident faces and edges.
      if (x.node_type == 0 && x.parent_type == VERTEX && x.parent_ptr)
        x.node_bc_num = first_bc(sas_geo_vertex, reinterpret_cast<Vertex *>(x.parent_ptr)->a_ptr);
    }
  };
  node_bcs(g.global_nodes, g.num_global_nodes);
  node_bcs(g.shell_nodes, g.num_shell_nodes);
  for (int i = 0; i < g.num_edges; ++i) {
    gblElemEdge &e = g.edge_table[i];
    e.edge_bc_num = e.parent_type == EDGE && e.parent_ptr
                        ? first_bc(sas_geo_edge, reinterpret_cast<Edge *>(e.parent_ptr)->a_ptr)
                        : -1;
  }
  for (int i = 0; i < g.num_faces; ++i) {
    gblElemFace &f = g.face_table[i];
    f.face_bc_num = f.parent_type == FACE && f.parent_ptr
                        ? first_bc(sas_geo_face, reinterpret_cast<Face *>(f.parent_ptr)->a_ptr)
                        : -1;
  }
  return 1;
}

// Builds trans and the three angles, in radians, from the axes in local. The axes need not have
// unit length. Returns 0 for a null system or an axis of zero length, before trans or the angles
// are touched.
int
DefineTransRot(CoordSys *cs)
{
  if (!cs)
    return 0;
  float rows[3][3];
  for (int r = 0; r < 3; ++r) {
    const float *v = &cs->local[3 * r];
    const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    // Written as a negated test so that a length that is not a number is refused together with
    // zero.
    if (!(len > 0))
      return 0;
    for (int k = 0; k < 3; ++k)
      rows[r][k] = float(v[k] / len);
  }
  static const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  MakeTransMatrix(identity, rows, cs->trans);
  TransformRotationAngles(cs->trans, &cs->alpha, &cs->beta, &cs->gamma);
  return 1;
}

// Rebuilds the table of coordinate systems from the attribute records. Systems without a readable
// record or handle are skipped, so table positions do not follow the keys.
int
gbl_fem_define_coordsys(void)
{
  GblFemModel &g = gbl_fem;
  int n = 0;
  gas_GetNumCS(&n);
  fem_free(g.cs_table);
  // One entry more than the count keeps the allocation non-empty when there are no systems, and
  // the loop's limit of n allows exactly that many entries.
  g.cs_table = fem_alloc<CoordSys>(n + 1);
  g.num_coords = 0;
  int key = -1;
  for (gasBoolean ok = gas_GetFirstCS(&key); ok == gasTrue && g.num_coords <= n;
       ok = gas_GetNextCS(&key)) {
    gasCoordSys rec{};
    if (gas_GetCS(key, &rec) != gasTrue || !rec.cs_handle)
      continue;
    CoordSys &c = g.cs_table[g.num_coords++];
    std::snprintf(c.name, sizeof c.name, "%s", rec.name);
    c.cs_num = key;
    c.cs_type = rec.cs_handle->type;
    for (int k = 0; k < 3; ++k)
      c.origin[k] = rec.cs_handle->origin[k];
    if (rec.cs_handle->vec_rot == 0) {
      // The record holds the local x axis and the local z axis; y completes the right-handed
      // frame as z x x, so a system on the global axes has the identity as its frame.
      const float *x = rec.cs_handle->local, *z = rec.cs_handle->local + 3;
      for (int k = 0; k < 3; ++k) {
        c.local[k] = x[k];
        c.local[6 + k] = z[k];
      }
      c.local[3] = z[1] * x[2] - z[2] * x[1];
      c.local[4] = z[2] * x[0] - z[0] * x[2];
      c.local[5] = z[0] * x[1] - z[1] * x[0];
      DefineTransRot(&c);
      // DefineTransRot leaves radians, while the table holds degrees, as the branch for systems
      // given by their angles does.
      c.alpha *= 57.29577950560105f;
      c.beta *= 57.29577950560105f;
      c.gamma *= 57.29577950560105f;
    } else {
      // The frame of a system given by its angles is built from them, so that values given in
      // it are rotated like those of a system given by its axes.
      c.alpha = rec.cs_handle->rot[0];
      c.beta = rec.cs_handle->rot[1];
      c.gamma = rec.cs_handle->rot[2];
      trans_from_angles(c.alpha * kPi / 180, c.beta * kPi / 180, c.gamma * kPi / 180, c.trans);
    }
    c.entity_type = -1;
    c.entity = nullptr;
  }
  return 1;
}

int
gbl_fem_face_kinbc(GeoPoint coord, gasFaceBCs face_bc, KinBC *kin_bc, sgCoordSys triad)
{
  return kin_bc ? add_condition(coord, face_bc, kin_bc, &triad, true) : 0;
}

// Edges pass no triad, so an edge condition never adds a normal to the record.
int
gbl_fem_edge_kinbc(GeoPoint coord, gasEdgeBCs edge_bc, KinBC *kin_bc)
{
  return kin_bc ? add_condition(coord, edge_bc, kin_bc, nullptr, false) : 0;
}

int
gbl_fem_node_kinbc(int node_id, KinBC *kin_bc, int layer, int)
{
  return node_kinbc(gbl_fem.global_nodes, gbl_fem.num_global_nodes, node_id, kin_bc, layer, false);
}

int
gbl_fem_shell_node_kinbc(int node_id, KinBC *kin_bc, int layer, int)
{
  return node_kinbc(gbl_fem.shell_nodes, gbl_fem.num_shell_nodes, node_id, kin_bc, layer, true);
}

// Turns a vector given in system cs_num into global components, in place, for translations and
// rotations alike. An unknown system gives 0 with a message and leaves the values as they were.
int
gbl_fem_transform(gasBoolean force[6], float unif_val[6], int cs_num)
{
  const CoordSys *cs = find_cs(cs_num);
  if (!cs) {
    char text[128];
    std::snprintf(text, sizeof text, "gbl_fem_transform: no coordinate system %d", cs_num);
    fem_message(text);
    utl_echo_printf("%s\n", text);
    return 0;
  }
  if (cs->cs_type == 1) {
    // A radius and an angle together determine both in-plane components, so both are flagged even
    // if just one was given.
    for (int i : {0, 1, 3, 4})
      force[i] = gasTrue;
    for (int p : {0, 3}) {
      // The second value of each triple is an angle in degrees. Radius 10 at 90 degrees becomes
      // about (0, 10) before the system's own rotation is applied.
      const double r = unif_val[p], t = unif_val[p + 1] * kPi / 180;
      unif_val[p] = float(r * std::cos(t));
      unif_val[p + 1] = float(r * std::sin(t));
    }
  }
  for (int p : {0, 3}) {
    // The triple is copied first because the loop overwrites the values it still needs for the
    // remaining rows.
    const float v[3] = {unif_val[p], unif_val[p + 1], unif_val[p + 2]};
    for (int r = 0; r < 3; ++r)
      unif_val[p + r] = cs->trans[r][0] * v[0] + cs->trans[r][1] * v[1] + cs->trans[r][2] * v[2];
  }
  return 1;
}

// Adds the loads of a node's vertex condition to the record and returns 1 if at least one was
// non-zero. Forces accumulate, so the caller must start from a cleared record and may call again
// for another layer.
int
gbl_fem_node_force(int node_id, NodeForceBC *node_force, int layer, int)
{
  if (!node_force || node_id < 0 || node_id >= gbl_fem.num_global_nodes)
    return 0;
  const gblElemNodes &n = gbl_fem.global_nodes[node_id];
  if (n.node_bc_num < 0)
    return 0;
  gasVtBCs rec{};
  if (gas_GetVtBCs(n.node_bc_num, layer, &rec) != gasTrue)
    return 0;
  // A system key of 0 or below is the global system (the dialogs store -1 for none), whose
  // components need no turning; a missing system drops the force with a message.
  if (rec.local && rec.cs_num > 0 && !gbl_fem_transform(rec.force, rec.unif_val, rec.cs_num))
    return 0;
  int added = 0;
  for (int i = 0; i < 6; ++i)
    if (rec.force[i] && rec.unif_val[i] != 0) {
      // Component kinds in these records: 1 is a prescribed displacement, 2 a force, 3 a face
      // load.
      node_force->comp[i] = 2;
      node_force->force[i] += rec.unif_val[i];
      added = 1;
    }
  return added;
}

namespace {

// Adds a face condition's loads to p, shared by solid and shell faces through the node and element
// tables passed in. Returns 1 when a component was loaded. After 0 the record may already hold
// header fields or the loads of some corners.
int
face_press(const gblElemFace &face,
           const gblElemNodes *nodes,
           int count,
           const mshEl3d *elems,
           int num_elems,
           DistPress *p,
           int layer)
{
  if (face.face_bc_num < 0)
    return 0;
  gasFaceBCs rec{};
  if (gas_GetFaceBCs(face.face_bc_num, layer, &rec) != gasTrue)
    return 0;
  if (face.parent_type == FACE && face.parent_ptr) {
    GeoSurfPar par{};
    sgCoordSys sys{};
    // One normal, taken at the centre of the parent face's parameter range, serves the mesh face;
    // on a curved parent it is not the normal at the mesh face itself.
    sgParCenter(reinterpret_cast<Face *>(face.parent_ptr), &par);
    sgUnitTriadAtPar(reinterpret_cast<Face *>(face.parent_ptr), &par, &sys);
    p->normal[0] = sys.n3.x;
    p->normal[1] = sys.n3.y;
    p->normal[2] = sys.n3.z;
  }
  p->cs_num = rec.cs_num;
  p->local = rec.local;
  p->type = 2;
  p->element = face.incid_elems[0].elem;
  p->type_id = face.incid_elems[0].type_id;
  if (p->element >= 0 && p->element < num_elems)
    p->element_type = elems[p->element].elm_type;
  int corners[4] = {-1, -1, -1, -1}, nc = 0;
  // Faces with 6 or 8 nodes alternate corner and midside nodes, so every second one is a corner:
  // positions 0, 2, 4 for a quadratic triangle. Linear faces list corners only.
  if (face.num_nodes == 6 || face.num_nodes == 8)
    for (int k = 0; k < face.num_nodes; k += 2)
      corners[nc++] = face.nodes[k];
  else
    for (int k = 0; k < face.num_nodes && k < 4; ++k)
      corners[nc++] = face.nodes[k];
  int any = 0;
  if (rec.mrp_num == -1) {
    // eflag 1 means one uniform load and 2 means values per corner. The uniform load is still
    // written to all four corner slots, also for a triangle, whose fourth node slot is not written
    // here.
    p->eflag = 1;
    for (int k = 0; k < nc; ++k)
      p->nodes[k] = corners[k];
    for (int i = 0; i < 6; ++i)
      if (rec.force[i]) {
        p->comp[i] = 3;
        for (int k = 0; k < 4; ++k)
          p->press[k][i] += rec.unif_val[i];
        any = 1;
      }
    return any;
  }
  p->eflag = 2;
  elcHandle *m = nullptr;
  if (gas_GetMRP(rec.mrp_num, &m) != gasTrue || !m || !mesh_has_codes(rec.mrp_num, 7, 9))
    return 0;
  p->num_nodes = (face.num_nodes == 4 || face.num_nodes == 8) ? 4 : 3;
  for (int k = 0; k < nc; ++k) {
    if (corners[k] < 0 || corners[k] >= count)
      return 0;
    float vals[64] = {};
    float tol = mesh_tol(m);
    if (!mrpQuery(m, to_geo(nodes[corners[k]].coord), &tol, vals, 0, 1))
      return 0;
    p->nodes[k] = corners[k];
    for (int i = 0; i < 6; ++i)
      if (rec.force[i]) {
        p->comp[i] = 3;
        p->press[k][i] += vals[i];
        any = 1;
      }
  }
  return any;
}

} // namespace

int
gbl_fem_face_press(int face_id, DistPress *face_press_rec, int layer, int)
{
  if (!face_press_rec || face_id < 0 || face_id >= gbl_fem.num_faces)
    return 0;
  return face_press(gbl_fem.face_table[face_id], gbl_fem.global_nodes, gbl_fem.num_global_nodes,
                    gbl_fem.elem_table, gbl_fem.num_elems, face_press_rec, layer);
}

int
gbl_fem_shell_face_press(int face_id, DistPress *face_press_rec, int layer, int)
{
  if (!face_press_rec || face_id < 0 || face_id >= gbl_fem.num_faces)
    return 0;
  return face_press(gbl_fem.face_table[face_id], gbl_fem.shell_nodes, gbl_fem.num_shell_nodes,
                    gbl_fem.shell_elems, gbl_fem.num_shell_elems, face_press_rec, layer);
}

// Fills temp_bf with one body temperature per global node, read from the result mesh of the
// model's condition. The array must hold num_global_nodes values. Returns 0, leaving it untouched,
// when there is no condition, no mesh reference or no readable mesh.
int
gbl_fem_model_bc(int layer, int, float *temp_bf)
{
  int bc = -1;
  {
    // The inner block ends the level change as soon as the number is read, before the attribute
    // and mesh calls.
    OnLevel lv(GEO_MODEL);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    if (m && m->a_ptr)
      bc = first_bc(sas_geo_model, m->a_ptr);
  }
  gasModelBCs rec{};
  rec.mrp_num = -1;
  if (bc < 0 || gas_GetModelBCs(bc, layer, &rec) != gasTrue || rec.mrp_num == -1)
    return 0;
  elcHandle *mesh = nullptr;
  if (gas_GetMRP(rec.mrp_num, &mesh) != gasTrue || !mesh)
    return 0;
  // The search tree is built once and flagged on the mesh, ahead of a query for each node of the
  // model.
  if (!mesh->kdtree_created)
    gas_KDTreeMRP(mesh);
  bool failed = false;
  for (int i = 0; i < gbl_fem.num_global_nodes; ++i) {
    float vals[64] = {};
    float tol = mesh_tol(mesh);
    if (mrpQuery(mesh, to_geo(gbl_fem.global_nodes[i].coord), &tol, vals, 0, 1)) {
      temp_bf[i] = vals[0];
    } else {
      // A node that cannot be interpolated gets temperature 0 and the loop goes on. The message
      // appears once after the loop, and the function still returns 1.
      temp_bf[i] = 0;
      failed = true;
    }
  }
  if (failed) {
    fem_message("Error interpolating model bc's from mrp");
    utl_echo_printf("Error interpolating model bc's from mrp");
  }
  (void)layer;
  return 1;
}

// Splits name at the characters in token and joins the pieces with dots, stopping at a later piece
// equal to ext. "plate.v2.fem" with "." and "fem" gives "plate.v2". The result lives in a static
// buffer that the next call overwrites, and is cut at 79 characters.
char *
gbl_output_basename(const char *name, const char *token, const char *ext)
{
  static char buf[80];
  buf[0] = '\0';
  if (!name)
    return buf;
  const char *delims = token ? token : "";
  size_t used = 0;
  int pieces = 0;
  for (const char *c = name; *c;) {
    // The test for the end of the text must come first, because strchr also finds the terminating
    // zero and would let the scan run past the name.
    while (*c && std::strchr(delims, *c))
      ++c;
    if (!*c)
      break;
    const char *end = c;
    while (*end && !std::strchr(delims, *end))
      ++end;
    const size_t len = size_t(end - c);
    // The first piece is exempt, so a file called "fem.fem" keeps the base name "fem" instead of
    // becoming empty. ext is compared without a dot, as the delimiters are already gone.
    if (pieces > 0 && ext && std::strlen(ext) == len && std::strncmp(c, ext, len) == 0)
      break;
    if (pieces > 0 && used + 1 < sizeof buf)
      buf[used++] = '.';
    for (size_t k = 0; k < len && used + 1 < sizeof buf; ++k)
      buf[used++] = c[k];
    buf[used] = '\0';
    ++pieces;
    c = end;
  }
  return buf;
}
