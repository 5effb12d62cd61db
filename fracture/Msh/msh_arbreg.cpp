// Unstructured face meshes: boundary collection, crack-tip templates and rosettes, the two
// generators, node smoothing through model space and the insertion of the elements.

#include "Msh/msh_arbreg.h"

#include "Msh/mesh_qtree.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_cracks.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Odcp/odc_object.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_facefunc.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_locate_scope.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

MshFaceState &st = msh_face_state;

// Where the last generator call spent its time.
struct Times {
  double mesher, templates, smoothing, insertion;
};
Times times = {0, 0, 0, 0};

// Triangles among the elements the last generator call wrote on its face.
int triangles_inserted = 0;

// Adds the seconds since it was made to one of the times when it goes.
class Clock {
public:
  explicit Clock(double *sum) : sum_(sum), t0_(std::chrono::steady_clock::now()) {}
  ~Clock()
  {
    *sum_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
  }
  Clock(const Clock &) = delete;
  Clock &operator=(const Clock &) = delete;

private:
  double *sum_;
  std::chrono::steady_clock::time_point t0_;
};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoSurfPar
use_uv(Vertexuse *vu)
{
  GeoSurfPar p{0.0f, 0.0f};
  sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(&p), 0, 0);
  return p;
}

GeoPoint
vertex_xyz(Vertex *v)
{
  GeoPoint p{0.0f, 0.0f, 0.0f};
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

void
message(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

Face *
sdv_of(Face *f_srg)
{
  return reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, arg(f_srg->a_ptr), 0, 0, 0));
}

Face *
msh_of(Face *f_sdv)
{
  return reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, arg(f_sdv->a_ptr), 0, 0, 0));
}

bool
meshed(Face *f_sdv)
{
  return sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0) != nullptr;
}

// The face's mesh, when one was written: a failed face is left unmeshed.
void
delete_partial(Face *f_sdv)
{
  if (f_sdv && meshed(f_sdv))
    red_d_mesharea(f_sdv);
}

// The sides of the face's boundary loops (an isolated vertex has none).
int
boundary_sides(Face *f)
{
  int n = 0;
  for (Loop *l : msh_loops_from_outer(f)) {
    const size_t uses = msh_loop_uses(l).size();
    if (uses >= 2)
      n += static_cast<int>(uses);
  }
  return n;
}

// A written mesh covers its face once: no element side is used more than twice, and the sides
// used once are as many as the face's boundary had before meshing.
bool
covers_once(Face *f_sdv, int boundary)
{
  std::map<std::pair<Vertex *, Vertex *>, int> sides;
  for (Face *f : msh_model_faces()) {
    sasTopEntity e{};
    e.type = MODEL;
    sas_GetMshFaceParentEntity(f, SDV, &e);
    if (e.type != FACE || e.top.f != f_sdv)
      continue;
    for (Loop *l : msh_loops_from_outer(f)) {
      const std::vector<Vertexuse *> uses = msh_loop_uses(l);
      for (size_t i = 0; i < uses.size() && uses.size() >= 2; ++i) {
        Vertex *a = uses[i]->vuv_ptr, *b = uses[(i + 1) % uses.size()]->vuv_ptr;
        ++sides[a < b ? std::make_pair(a, b) : std::make_pair(b, a)];
      }
    }
  }
  int once = 0;
  for (const auto &s : sides) {
    if (s.second > 2)
      return false;
    once += s.second == 1;
  }
  return once == boundary;
}

int
loop_count(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

// The crack type ("typeOf") of the crack a GEO vertex belongs to, or -1.
long
crack_type(Vertex *geo_v)
{
  OdcObject crk = 0;
  if (!geo_v || !sas_GetCrkGeoVt(geo_v, &crk) || !crk)
    return -1;
  return static_cast<long>(OdcSendMsg(crk, "typeOf", 0, 0, 0, 0, 0, 0));
}

Vertex *
geo_vertex(Vertex *v_msh)
{
  sasTopEntity e{};
  e.type = MODEL;
  sas_GetMshVtParentEntity(v_msh, GEO, &e);
  return e.type == VERTEX ? e.top.v : nullptr;
}

// An edge with both of its uses on this side of the face in the loop: it dangles inside the
// face. Every edge of the loop is looked at, so the answer does not depend on where the loop
// starts.
bool
dangling_edge(Loop *l)
{
  Loopuse *lu = l->llu_ptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return false;
  Faceuse *fu = lu->lufu_ptr;
  Edgeuse *first = lu->dwn.lueu_ptr;
  const int limit = red_pool_count(EDGEUSE) + 1;
  int steps = 0;
  for (Edgeuse *eu = first; eu && steps < limit; ++steps) {
    for (Edgeuse *other : {eu->eueu_radial_ptr, eu->eueu_mate_ptr}) {
      if (!other || other == eu || other->upptr != LOOPUSE || !other->up.eulu_ptr)
        continue;
      if (other->up.eulu_ptr->lufu_ptr == fu && other->eue_ptr == eu->eue_ptr)
        return true;
    }
    eu = eu->fwd.lueu_cw == first ? nullptr : eu->fwd.lueu_cw;
  }
  return false;
}

bool
in_list(Vertex *v, Vertex *const *list, int n)
{
  for (int i = 0; i < n; ++i)
    if (list[i] == v)
      return true;
  return false;
}

// One boundary vertex use, in the coordinates of the meshing space.
using UseCoords = std::function<mshPt(Vertexuse *vu, bool isolated)>;

// The boundary of the mesh face, loops from the outer one; isolated vertices after all others,
// since the mesher takes no ordinary boundary point after them. 0 for a dangling edge.
bool
collect_boundary(Face *F, const UseCoords &coords)
{
  const std::vector<Loop *> loops = msh_loops_from_outer(F);
  std::vector<Vertexuse *> isolated;
  int key = 0;
  for (Loop *l : loops) {
    std::vector<Vertexuse *> uses = msh_loop_uses(l);
    if (uses.size() > 1 && dangling_edge(l)) {
      msh_FreeBdryPts();
      message("Dangling edge on face; cannot mesh this face");
      return false;
    }
    if (uses.size() == 1) {
      isolated.push_back(uses[0]);
      continue;
    }
    MakeLoopStartAtCorner(l, 20.0f);
    uses = msh_loop_uses(l);
    const int first = key;
    for (size_t i = 0; i < uses.size(); ++i, ++key) {
      const mshPt p = coords(uses[i], false);
      msh_AddBdryPt(&p);
      if (i > 0)
        msh_AddEdge(key - 1, key, mshFalse);
    }
    msh_AddEdge(key - 1, first, mshFalse);
  }
  for (Vertexuse *vu : isolated) {
    const mshPt p = coords(vu, true);
    msh_AddInteriorBdryPt(&p);
  }
  return true;
}

// The depth of the first row of elements behind a crack front on the crack faces meshed here
// (0: the mesher's own rows).
double front_row_depth = 0;

// Whether a boundary vertex of the mesh face lies on a crack front away from its tips: inside a
// front edge or at a vertex between two of them.
bool
on_front_line(Vertex *v_msh)
{
  sasTopEntity e{};
  e.type = MODEL;
  sas_GetMshVtParentEntity(v_msh, GEO, &e);
  if (e.type == EDGE)
    return e.top.e && sas_GetDCedge(e.top.e) == eFrntBdry;
  return e.type == VERTEX && e.top.v && sas_GetDCvt(e.top.v) == vFrntBdry;
}

double
seg_distance(const mshPt &p, const mshPt &a, const mshPt &b)
{
  const double du = b.u - a.u, dv = b.v - a.v, pu = p.u - a.u, pv = p.v - a.v;
  const double dd = du * du + dv * dv;
  const double t = dd > 0 ? std::clamp((pu * du + pv * dv) / dd, 0.0, 1.0) : 0.0;
  return std::hypot(pu - t * du, pv - t * dv);
}

// Points one row behind the front, fixed for the mesher, on a crack face whose outer loop
// (the first n boundary points, in plane coordinates) holds front and other edges. For
// quadrilaterals the mesher meshes every other boundary point and splits each coarse element
// into four: the points stand at twice the depth behind the kept (even) front points, and the
// split puts the first row at the depth. A point that would lie nearer another part of the
// boundary or another point than most of that distance is left out.
std::vector<mshPt>
front_row_points(const std::vector<mshPt> &bdry, const std::vector<char> &front, bool quads)
{
  std::vector<mshPt> out;
  const int n = static_cast<int>(bdry.size());
  const int step = quads ? 2 : 1;
  const double depth = step * front_row_depth;
  if (n < 4 * step || (quads && n % 2 != 0))
    return out;
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const mshPt &a = bdry[size_t(i)], &b = bdry[size_t((i + 1) % n)];
    area += a.u * b.v - b.u * a.v;
  }
  const double side = area > 0 ? 1 : -1;
  constexpr double kRoom = 0.75;
  for (int i = 0; i < n; i += step) {
    if (!front[size_t(i)])
      continue;
    const mshPt &prev = bdry[size_t((i - step + n) % n)], &next = bdry[size_t((i + step) % n)];
    const double tu = next.u - prev.u, tv = next.v - prev.v, tl = std::hypot(tu, tv);
    if (!(tl > 0))
      continue;
    mshPt p = bdry[size_t(i)];
    p.u = float(p.u - side * depth * tv / tl);
    p.v = float(p.v + side * depth * tu / tl);
    p.vt = nullptr;
    p.m_type_msh = MSH_PT_FIXED_BDRY;
    bool room = true;
    for (int k = 0; k < n && room; ++k)
      room = seg_distance(p, bdry[size_t(k)], bdry[size_t((k + 1) % n)]) >= kRoom * depth;
    // The winding of the loop about the point: inside, it is one turn.
    double turn = 0;
    for (int k = 0; k < n && room; ++k) {
      const mshPt &a = bdry[size_t(k)], &b = bdry[size_t((k + 1) % n)];
      turn += std::atan2((a.u - p.u) * (b.v - p.v) - (a.v - p.v) * (b.u - p.u),
                         (a.u - p.u) * (b.u - p.u) + (a.v - p.v) * (b.v - p.v));
    }
    room = room && std::fabs(turn) > 3;
    const double spacing = 0.5 * tl;
    for (const mshPt &q : out)
      room = room && std::hypot(q.u - p.u, q.v - p.v) >= kRoom * spacing;
    if (room)
      out.push_back(p);
  }
  return out;
}

// Tip templates on F; *list (31 per tip) holds the movable vertices. False when they fail.
bool
place_templates(
    Face *F, mshBoolean quad_templates, int numlay, std::vector<Vertex *> *list, int *count)
{
  Clock clock(&times.templates);
  *count = 0;
  mdbBoolean found = mdbFalse;
  int numtip = 0;
  CheckTemplates(F, &found, &numtip);
  if (!found)
    return true;
  list->assign(static_cast<size_t>(numtip) * MSH_MAX_TMPL_BDRY_VTS, nullptr);
  return AddTemplates(F, quad_templates ? mdbTrue : mdbFalse, numlay, numtip, list->data(),
                      count) == 1;
}

// Centroid smoothing of the free nodes through model space, one pass in node order.
void
smooth_nodes(mshMesh *mesh, const char *failure_line)
{
  Clock clock(&times.smoothing);
  std::vector<std::vector<int>> around(static_cast<size_t>(mesh->num_nodes));
  for (int e = 0; e < mesh->num_elems; ++e)
    for (int j = 0; j < mesh->elemconn[e].num_nodes; ++j)
      around[static_cast<size_t>(mesh->elemconn[e].nodenum[j])].push_back(e);
  for (int i = 0; i < mesh->num_nodes; ++i) {
    mshPt &node = mesh->nodal_coord[i];
    if (node.m_type_msh != MSH_PT_INTERIOR)
      continue;
    std::vector<int> nbrs;
    for (int e : around[static_cast<size_t>(i)])
      for (int j = 0; j < mesh->elemconn[e].num_nodes; ++j) {
        const int k = mesh->elemconn[e].nodenum[j];
        bool seen = k == i;
        for (int q : nbrs)
          seen = seen || q == k;
        if (!seen)
          nbrs.push_back(k);
      }
    if (nbrs.empty())
      continue;
    double sx = 0, sy = 0, sz = 0;
    for (int k : nbrs) {
      float x, y, z;
      msh_map_to_3D(&mesh->nodal_coord[k].u, &mesh->nodal_coord[k].v, &x, &y, &z);
      sx += x;
      sy += y;
      sz += z;
    }
    const double n = static_cast<double>(nbrs.size());
    float x = static_cast<float>(sx / n), y = static_cast<float>(sy / n),
          z = static_cast<float>(sz / n);
    float u = node.u, v = node.v;
    if (msh_map_to_UV(&x, &y, &z, &u, &v)) {
      node.u = u;
      node.v = v;
    } else {
      std::printf("%s\n", failure_line);
    }
  }
}

// Every element in order with its node order reversed; false at the first failure.
bool
insert_elements(const mshMesh *mesh)
{
  Clock clock(&times.insertion);
  int tris = 0;
  for (int e = 0; e < mesh->num_elems; ++e) {
    const mshElemConn &c = mesh->elemconn[e];
    int n = c.num_nodes;
    float coords[8][2];
    Vertex *vts[8];
    for (int j = 0; j < n; ++j) {
      const mshPt &p = mesh->nodal_coord[c.nodenum[j]];
      coords[n - 1 - j][0] = p.u;
      coords[n - 1 - j][1] = p.v;
      vts[n - 1 - j] = p.vt;
    }
    if (!msh_put_elem2d(&n, coords, vts))
      return false;
    tris += c.num_nodes == 3;
  }
  triangles_inserted += tris;
  return true;
}

// The end of a generator: a meshed face gets its marks (unstructured mesh class 5), a failed
// one loses what was written of its mesh.
int
finish(bool ok, Face *f_srg)
{
  if (!ok) {
    delete_partial(st.f_sdv);
    return 0;
  }
  sas_srg_face(SET_MESH_CLASS, arg(f_srg->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{5}), 0, 0);
  sas_sdv_face(SET_MESH_FLAG, arg(st.f_sdv->a_ptr), 0, 0, 0);
  return 1;
}

GeoSurfPar
plane_coords(const GeoNormPlane &plane, const GeoPoint &p)
{
  GeoPoint q = {p.x + plane.n.x, p.y + plane.n.y, p.z + plane.n.z};
  GeoLine line;
  GeoGenLine(&p, &q, &line);
  const GeoPlane pl = {plane.a, plane.u, plane.v};
  GeoPoint hit;
  GeoPointPar t;
  GeoSurfPar par{0.0f, 0.0f};
  if (!GeoIntscLinePlane(&line, &pl, &hit, &t, &par)) {
    const GeoPoint d = {p.x - plane.a.x, p.y - plane.a.y, p.z - plane.a.z};
    par.u = d.x * plane.u.x + d.y * plane.u.y + d.z * plane.u.z;
    par.v = d.x * plane.v.x + d.y * plane.v.y + d.z * plane.v.z;
  }
  return par;
}

// The face point under a plane point, along the plane normal.
bool
face_point_of_plane(const GeoNormPlane &plane, float u, float v, GeoPoint *pt, GeoSurfPar *par)
{
  const GeoPlane pl = {plane.a, plane.u, plane.v};
  const GeoSurfPar uv = {u, v};
  GeoPoint p0;
  GeoEvalPlane(&uv, &pl, &p0);
  GeoPoint p1 = {p0.x + plane.n.x, p0.y + plane.n.y, p0.z + plane.n.z};
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  return msh_hitface(&line, st.surfc, pt, par) == 1;
}

} // namespace

void
MakeLoopStartAtCorner(Loop *l, float corner_tol)
{
  const std::vector<Vertexuse *> uses = msh_loop_uses(l);
  const size_t n = uses.size();
  for (Vertexuse *vu : uses) {
    Vertex *g = geo_vertex(vu->vuv_ptr);
    if (!g || !sas_VtIsTip(g) || crack_type(g) != 0)
      continue;
    redPushModel();
    red_setmodel(GEO_MODEL);
    int nf = 0;
    red_g_nfv(g, &nf);
    redPopModel();
    if (nf == 1) {
      red_setfirst_vl(vu->vuv_ptr, l);
      return;
    }
  }
  if (n < 3)
    return;
  for (size_t i = 0; i < n; ++i) {
    const GeoSurfPar a = use_uv(uses[(i + n - 1) % n]), b = use_uv(uses[i]),
                     c = use_uv(uses[(i + 1) % n]);
    const g2dPt p0 = {a.u, a.v}, p1 = {b.u, b.v}, p2 = {c.u, c.v};
    float angle = 0.0f;
    g2dIncAngle(&p0, &p1, &p2, &angle);
    if (angle >= 90.0f - corner_tol && angle <= 90.0f + corner_tol) {
      red_setfirst_vl(uses[i]->vuv_ptr, l);
      return;
    }
  }
}

int
mshSurfPt(mshPt *param_val, mshPt3d *cart_val)
{
  if (std::fabs(param_val->u) < 1e-6f)
    param_val->u = 0.0f;
  if (std::fabs(param_val->v) < 1e-6f)
    param_val->v = 0.0f;
  const Map_pnt p = msh_face_point(param_val->u, param_val->v);
  cart_val->x = p.x;
  cart_val->y = p.y;
  cart_val->z = p.z;
  return 1;
}

int
mshFindVert(mdbPt *coord, Vertex **fnd_vt)
{
  Map_pnt p = msh_face_point(coord->u, coord->v);
  Vertex *v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &p, &v, &found);
  if (!found || !v)
    return 0;
  *fnd_vt = v;
  return 1;
}

int
mshFindFace(int num_pts, mdbPt *pts, Face **fnd_face)
{
  if (num_pts < 1 || num_pts > 10)
    return 0;
  GeoPoint xyz[10];
  for (int i = 0; i < num_pts; ++i) {
    Vertex *v = nullptr;
    if (!mshFindVert(&pts[i], &v))
      return 0;
    xyz[i] = vertex_xyz(v);
  }
  Face *f = nullptr;
  if (!red_chk_face_exists(st.c_tol, num_pts, xyz, &f) || !f)
    return 0;
  *fnd_face = f;
  return 1;
}

void
mshUpdateUV(Vertex *v_msh, GeoSurfPar *new_uv_coords)
{
  if (!v_msh || !v_msh->a_ptr || !v_msh->vvu_ptr)
    return;
  const intptr_t up =
      reinterpret_cast<intptr_t>(sas_msh_vertex(GET_M_UPPTR, arg(v_msh->a_ptr), 0, 0, 0));
  if (up != FACE)
    return;
  sas_vertexuse(SET_UV, arg(v_msh->vvu_ptr->a_ptr), arg(new_uv_coords), 0, 0);
  const Map_pnt p = msh_face_point(new_uv_coords->u, new_uv_coords->v);
  const GeoPoint xyz = {p.x, p.y, p.z};
  sas_vertex(SET_XYZ, arg(v_msh->a_ptr), arg(&xyz), 0, 0);
}

int
msh_hitface(GeoLine *line, Face *face, GeoPoint *pt, GeoSurfPar *par)
{
  Fgeomdesc_attr *d = msh_face_desc(face);
  if (!d || !d->geo_func || !d->geo_func->hit_func)
    return 0;
  float ratio[2] = {0.0f, 0.0f};
  if (d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  Map_pnt m{};
  m.face = face;
  m.f_type = st.surfc_level;
  m.c_tol = st.c_tol;
  m.mu_tol = st.c_tol * ratio[0];
  m.mv_tol = st.c_tol * ratio[1];
  float t = 0.0f;
  if (d->geo_func->hit_func(d, line, &t, &m) != 1)
    return 0;
  if (!red_i_finclsn(&m, face)) {
    Edgeuse *eu = nullptr;
    if (!red_i_proxfbdry(&m, face, &eu))
      return 0;
    if (d->geo_func->eval_func)
      d->geo_func->eval_func(d, &m, 0, nullptr);
  }
  *pt = {m.x, m.y, m.z};
  *par = {m.u, m.v};
  return 1;
}

int
msh_chkbdrypts(int npts,
               GeoPoint *pt_list,
               GeoSurfPar *surfpar_list,
               mshPt *msh_pt_list,
               GeoSurfPar *par,
               GeoPoint *pt)
{
  for (int i = 0; i < npts; ++i)
    if (std::fabs(msh_pt_list[i].u - par->u) <= st.c_tol &&
        std::fabs(msh_pt_list[i].v - par->v) <= st.c_tol) {
      *par = surfpar_list[i];
      *pt = pt_list[i];
      return 1;
    }
  return 0;
}

int
msh_srg_ArbitraryRegion(Map_pnt *pt,
                        mshBoolean tip_templates,
                        mshBoolean quad_templates,
                        int numlay,
                        mshBoolean,
                        mshBoolean justUseThese,
                        int numInternalPts,
                        mshPt *intPtList)
{
  times = {0, 0, 0, 0};
  triangles_inserted = 0;
  st.c_tol = 0.01f * pt->c_tol;
  st.mu_tol = 0.01f * pt->mu_tol;
  st.mv_tol = 0.01f * pt->mv_tol;
  red_setmodel(SRG_MODEL);
  Face *face = pt->face;
  if (pt->f_type != SRG && red_chk_face(pt, &face) != 1)
    return 0;
  if (!face)
    return 0;
  msh_clear_volume(face);
  st.surfc = pt->face;
  st.surfc_level = pt->f_type;
  st.f_sdv = sdv_of(face);
  if (!st.f_sdv)
    return 0;
  // Every search of the insertion visits only the faces near this one.
  RedMfScope scope(st.f_sdv);
  delete_partial(st.f_sdv);
  Face *F = msh_of(st.f_sdv);
  if (!F)
    return 0;
  const int loops_before = loop_count(F);
  red_setmodel(MSH_MODEL);
  const int boundary = boundary_sides(F);
  red_setmodel(SRG_MODEL);

  std::vector<Vertex *> tmpl;
  int n_tmpl = 0;
  if (tip_templates) {
    if (!place_templates(F, quad_templates, numlay, &tmpl, &n_tmpl)) {
      msh_Free(nullptr);
      delete_partial(st.f_sdv);
      return 0;
    }
    if (loop_count(F) != loops_before) {
      // The templates split the face: the rest to mesh is the first face of the mesh model
      // on this subdivision face with the loops the face had.
      red_setmodel(MSH_MODEL);
      for (Face *f : msh_model_faces()) {
        sasTopEntity e{};
        e.type = MODEL;
        sas_GetMshFaceParentEntity(f, SDV, &e);
        if (e.type == FACE && e.top.f == st.f_sdv && loop_count(f) == loops_before) {
          F = f;
          break;
        }
      }
    }
  }

  red_setmodel(MSH_MODEL);
  const bool ok = collect_boundary(F, [&](Vertexuse *vu, bool) {
    const GeoSurfPar uv = use_uv(vu);
    const int kind =
        in_list(vu->vuv_ptr, tmpl.data(), n_tmpl) ? MSH_PT_MOVABLE_BDRY : MSH_PT_FIXED_BDRY;
    return mshPt{uv.u, uv.v, vu->vuv_ptr, kind};
  });
  if (!ok) {
    delete_partial(st.f_sdv);
    return 0;
  }
  msh_AddInteriorPts(justUseThese, intPtList, numInternalPts);
  mshMesh mesh{};
  bool meshed_ok;
  {
    Clock clock(&times.mesher);
    meshed_ok = msh_CreateMesh(&mesh);
  }
  if (!meshed_ok) {
    delete_partial(st.f_sdv);
    return 0;
  }
  smooth_nodes(&mesh, "msh_srg_ArbitraryRegion: failed to map xyx to uv space");
  bool inserted = insert_elements(&mesh);
  msh_Free(&mesh);
  // What was written must cover the face once.
  if (inserted && !covers_once(st.f_sdv, boundary)) {
    message("msh_srg_ArbitraryRegion: the mesh does not cover the face once");
    inserted = false;
  }
  return finish(inserted, face);
}

int
msh_AddMeshInPlanarUV(mshMesh *mesh,
                      Face *msh_face,
                      GeoNormPlane *plane,
                      int nbdrypts,
                      int num_pts,
                      GeoPoint *pt_list,
                      GeoSurfPar *surfpar_list,
                      mshPt *msh_pt_list)
{
  redPushModel();
  red_setmodel(MSH_MODEL);
  // For the time of the insertion the face's boundary uses carry plane coordinates.
  for (Loop *l : msh_loops_from_outer(msh_face))
    for (Vertexuse *vu : msh_loop_uses(l)) {
      const GeoSurfPar uv = use_uv(vu);
      for (int i = 0; i < nbdrypts; ++i)
        if (std::fabs(surfpar_list[i].u - uv.u) < st.mu_tol &&
            std::fabs(surfpar_list[i].v - uv.v) < st.mv_tol) {
          const GeoSurfPar q = {msh_pt_list[i].u, msh_pt_list[i].v};
          sas_vertexuse(SET_UV, arg(vu->a_ptr), arg(&q), 0, 0);
          break;
        }
    }
  float box[4];
  red_chk_parbndbox(msh_face, box);
  sas_face(SET_FACE_BOX, arg(msh_face->a_ptr), arg(box), 0, 0);
  red_scope_box_set(msh_face);
  redPopModel();

  int filled = nbdrypts;
  bool ok = true;
  for (int i = 0; i < mesh->num_nodes && ok; ++i) {
    GeoSurfPar par = {mesh->nodal_coord[i].u, mesh->nodal_coord[i].v};
    GeoPoint pt;
    if (msh_chkbdrypts(nbdrypts, pt_list, surfpar_list, msh_pt_list, &par, &pt))
      continue;
    if (filled >= num_pts ||
        !face_point_of_plane(*plane, mesh->nodal_coord[i].u, mesh->nodal_coord[i].v, &pt, &par)) {
      message("Error mapping planar uv coordinates to surface");
      ok = false;
      break;
    }
    pt_list[filled] = pt;
    surfpar_list[filled] = par;
    msh_pt_list[filled] = {mesh->nodal_coord[i].u, mesh->nodal_coord[i].v, nullptr,
                           MSH_PT_INTERIOR};
    ++filled;
  }
  redPushModel();
  red_setmodel(MSH_MODEL);
  int tris = 0;
  for (int e = 0; e < mesh->num_elems && ok; ++e) {
    const mshElemConn &c = mesh->elemconn[e];
    const int n = c.num_nodes;
    tris += n == 3;
    std::vector<Map_pnt> mp(static_cast<size_t>(n));
    std::vector<Vertex *> vts(static_cast<size_t>(n), nullptr);
    for (int j = 0; j < n && ok; ++j) {
      const mshPt &node = mesh->nodal_coord[c.nodenum[j]];
      Map_pnt &m = mp[static_cast<size_t>(n - 1 - j)];
      m = msh_state_point();
      m.u = node.u;
      m.v = node.v;
      int hit = -1;
      for (int i = 0; i < filled && hit < 0; ++i)
        if (std::fabs(msh_pt_list[i].u - node.u) < st.mu_tol &&
            std::fabs(msh_pt_list[i].v - node.v) < st.mv_tol)
          hit = i;
      if (hit < 0) {
        // No position is made up for a node that matches nothing: the face fails.
        utl_echo_printf("Problem finding planar uv coords.\n");
        ok = false;
        break;
      }
      m.x = pt_list[hit].x;
      m.y = pt_list[hit].y;
      m.z = pt_list[hit].z;
      vts[static_cast<size_t>(n - 1 - j)] = msh_pt_list[hit].vt;
    }
    if (ok && !red_a_mf(n, mp.data(), vts.data(), st.f_sdv)) {
      utl_echo_printf("Problem adding mesh face.\n");
      ok = false;
    }
  }
  // Always: every use of the face's mesh gets its face parameters back.
  for (Face *f : msh_model_faces()) {
    sasTopEntity e{};
    e.type = MODEL;
    sas_GetMshFaceParentEntity(f, SRG, &e);
    if (e.type != FACE || e.top.f != st.surfc)
      continue;
    for (Loop *l : msh_loops_from_outer(f))
      for (Vertexuse *vu : msh_loop_uses(l)) {
        const GeoSurfPar uv = use_uv(vu);
        for (int i = 0; i < filled; ++i)
          if (std::fabs(msh_pt_list[i].u - uv.u) < st.c_tol &&
              std::fabs(msh_pt_list[i].v - uv.v) < st.c_tol) {
            sas_vertexuse(SET_UV, arg(vu->a_ptr), arg(&surfpar_list[i]), 0, 0);
            break;
          }
      }
    red_chk_parbndbox(f, box);
    sas_face(SET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);
    red_scope_box_set(f);
  }
  redPopModel();
  if (!ok)
    delete_partial(st.f_sdv);
  else
    triangles_inserted += tris;
  return ok ? 1 : 0;
}

int
msh_CrackTipRosette(Face *msh_face,
                    Vertex **tip_vts,
                    int tip_cnt,
                    GeoNormPlane *plane,
                    int *int_pts,
                    mshPt *int_msh_pt)
{
  std::vector<GeoSurfPar> bdry;
  std::vector<GeoSurfPar> made;
  float box[4] = {0, 0, 0, 0};
  sas_face(GET_FACE_BOX, arg(msh_face->a_ptr), arg(box), 0, 0);
  int count = 0;
  for (int t = 0; t < tip_cnt; ++t) {
    Vertex *tip = tip_vts[t];
    int ne = 0;
    red_g_nev(tip, &ne);
    std::vector<Edge *> edges(static_cast<size_t>(ne > 0 ? ne : 0));
    if (ne > 0)
      red_g_evlist(tip, edges.data(), ne);
    Edge *crk_e = nullptr;
    for (Edge *e : edges) {
      if (sas_GetDCedge(e) != eOpenBdry)
        continue;
      int nf = 0;
      red_g_nfe(e, &nf);
      std::vector<Face *> fl(static_cast<size_t>(nf > 0 ? nf : 0));
      std::vector<Loop *> ll(fl.size());
      if (nf > 0)
        red_g_felist(e, nullptr, fl.data(), ll.data(), nf);
      for (Face *f : fl)
        if (f == msh_face)
          crk_e = e;
      if (crk_e)
        break;
    }
    if (!crk_e)
      return 0;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(crk_e, &a, &b);
    Vertex *other = a == tip ? b : a;
    Vertex *mate = sas_GetMateVt(other);
    if (!mate)
      return 0;
    int n1 = 0, n2 = 0;
    red_g_nfv(other, &n1);
    red_g_nfv(mate, &n2);
    std::vector<Face *> f1(static_cast<size_t>(n1 > 0 ? n1 : 0)),
        f2(static_cast<size_t>(n2 > 0 ? n2 : 0));
    if (n1 > 0)
      red_g_fvlist(other, f1.data(), n1);
    if (n2 > 0)
      red_g_fvlist(mate, f2.data(), n2);
    bool share = false;
    for (Face *x : f1)
      for (Face *y : f2)
        share = share || x == y;
    if (!share)
      return 0;
    bool tip_found = false, other_found = false;
    GeoSurfPar tip_uv{}, other_uv{};
    for (Loop *l : msh_loops_from_outer(msh_face))
      for (Vertexuse *vu : msh_loop_uses(l)) {
        const GeoSurfPar uv = use_uv(vu);
        if (t == 0)
          bdry.push_back(uv);
        if (vu->vuv_ptr == tip && !tip_found) {
          tip_uv = uv;
          tip_found = true;
        }
        if (vu->vuv_ptr == other && !other_found) {
          other_uv = uv;
          other_found = true;
        }
      }
    if (!tip_found || !other_found)
      return 0;
    const float r = std::hypot(other_uv.u - tip_uv.u, other_uv.v - tip_uv.v);
    auto too_close = [&](const GeoSurfPar &c) {
      for (const GeoSurfPar &q : made)
        if (std::hypot(q.u - c.u, q.v - c.v) < 0.1f * r)
          return true;
      for (const GeoSurfPar &q : bdry)
        if (std::hypot(q.u - c.u, q.v - c.v) < 0.1f * r)
          return true;
      return false;
    };
    for (int k = 1; k <= 2; ++k)
      for (int s = 0; s < 8; ++s) {
        const double ang = s * M_PI / 4.0;
        GeoSurfPar c = {tip_uv.u + static_cast<float>(k * r * std::cos(ang)),
                        tip_uv.v + static_cast<float>(k * r * std::sin(ang))};
        if (c.u < box[0] || c.u > box[1] || c.v < box[2] || c.v > box[3] || too_close(c))
          continue;
        made.push_back(c);
        GeoPoint xyz{};
        sgPtAtPar(msh_face, &c, &xyz);
        const GeoSurfPar pc = plane_coords(*plane, xyz);
        int_msh_pt[count++] = {pc.u, pc.v, nullptr, MSH_PT_INTERIOR};
      }
  }
  *int_pts = count;
  return 1;
}

int
msh_surf_PlanarUV(Map_pnt *surf_pt,
                  gblPtCollection *interior_pts,
                  int just_userpts,
                  mshBoolean tip_templates,
                  mshBoolean quad_templates,
                  int num_tiplayer)
{
  times = {0, 0, 0, 0};
  triangles_inserted = 0;
  Face *face = surf_pt->face;
  if (!face)
    return 0;
  msh_clear_volume(face);
  msh_set_face_tolerances(face);
  sasTopEntity geo{};
  geo.type = MODEL;
  sas_GetSrgFaceParentEntity(face, GEO, &geo);
  if (geo.type != FACE || !geo.top.f)
    return 0;
  GeoNormPlane plane{};
  if (!red_lst_sqr_plane(geo.top.f, &plane))
    return 0;
  st.f_sdv = sdv_of(face);
  if (!st.f_sdv)
    return 0;
  // Every search of the insertion visits only the faces near this one.
  RedMfScope scope(st.f_sdv);
  delete_partial(st.f_sdv);
  Face *F = msh_of(st.f_sdv);
  if (!F)
    return 0;
  redPushModel();
  red_setmodel(MSH_MODEL);
  const int boundary = boundary_sides(F);
  redPopModel();
  std::vector<Vertex *> tmpl;
  int n_tmpl = 0;
  if (tip_templates && !place_templates(F, quad_templates, num_tiplayer, &tmpl, &n_tmpl)) {
    msh_Free(nullptr);
    delete_partial(st.f_sdv);
    return 0;
  }

  redPushModel();
  red_setmodel(MSH_MODEL);
  std::vector<GeoPoint> pt_list;
  std::vector<GeoSurfPar> surfpar_list;
  std::vector<mshPt> msh_pt_list;
  std::vector<Vertex *> tips;
  std::vector<char> front;
  const bool ok = collect_boundary(F, [&](Vertexuse *vu, bool isolated) {
    const GeoPoint xyz = vertex_xyz(vu->vuv_ptr);
    const GeoSurfPar pc = plane_coords(plane, xyz);
    const int kind =
        in_list(vu->vuv_ptr, tmpl.data(), n_tmpl) ? MSH_PT_MOVABLE_BDRY : MSH_PT_FIXED_BDRY;
    const mshPt p = {pc.u, pc.v, vu->vuv_ptr, kind};
    if (!isolated) {
      pt_list.push_back(xyz);
      surfpar_list.push_back(use_uv(vu));
      msh_pt_list.push_back(p);
      front.push_back(kind == MSH_PT_FIXED_BDRY && on_front_line(vu->vuv_ptr) ? 1 : 0);
      if (sas_VtIsTip(vu->vuv_ptr)) {
        const long type = crack_type(geo_vertex(vu->vuv_ptr));
        if (type >= 1 && type <= 3)
          tips.push_back(vu->vuv_ptr);
      }
    }
    return p;
  });
  redPopModel();
  if (!ok) {
    delete_partial(st.f_sdv);
    return 0;
  }
  const int nbdry = static_cast<int>(pt_list.size());

  std::vector<mshPt> given;
  float row_clearance = 0;
  // A crack face with a front and other edges (a surface crack's polygon and its mouth) gets
  // its first row behind the front as deep as asked.
  if (front_row_depth > 0 && (!interior_pts || interior_pts->num_pts == 0) &&
      sas_FaceIsPartOfCrk(F) && !just_userpts) {
    const std::vector<Loop *> loops = msh_loops_from_outer(F);
    const size_t outer = loops.empty() ? 0 : msh_loop_uses(loops[0]).size();
    const long fronts = std::count(front.begin(), front.end(), char(1));
    if (outer > 0 && outer <= msh_pt_list.size() && fronts > 0 && size_t(fronts) < outer) {
      std::vector<mshPt> bdry(msh_pt_list.begin(), msh_pt_list.begin() + long(outer));
      std::vector<char> on(front.begin(), front.begin() + long(outer));
      given = front_row_points(bdry, on, quad_templates != mshFalse);
      if (!given.empty()) {
        msh_AddInteriorPts(mshFalse, given.data(), static_cast<int>(given.size()));
        // The mesher's own points keep a row's depth off the row.
        row_clearance = float((quad_templates != mshFalse ? 2 : 1) * front_row_depth);
      }
    }
  }
  if (interior_pts && interior_pts->num_pts > 0) {
    for (int i = 0; i < interior_pts->num_pts; ++i) {
      const Map_pnt &m = interior_pts->pt_data[i];
      const GeoPoint xyz = {m.x, m.y, m.z};
      const GeoSurfPar pc = plane_coords(plane, xyz);
      given.push_back({pc.u, pc.v, nullptr, MSH_PT_INTERIOR});
    }
    msh_AddInteriorPts(just_userpts ? mshTrue : mshFalse, given.data(),
                       static_cast<int>(given.size()));
  }
  bool rosette_used_count = false;
  if (!tips.empty() && given.empty() && !sas_FaceIsPartOfCrk(F)) {
    std::vector<mshPt> ros(16 * tips.size());
    int nros = interior_pts ? interior_pts->num_pts : 0;
    redPushModel();
    red_setmodel(MSH_MODEL);
    const int r = msh_CrackTipRosette(F, tips.data(), static_cast<int>(tips.size()), &plane, &nros,
                                      ros.data());
    redPopModel();
    if (r) {
      msh_AddInteriorPts(just_userpts ? mshTrue : mshFalse, ros.data(), nros);
      if (interior_pts) {
        interior_pts->num_pts = nros;
        rosette_used_count = true;
      }
    } else if (interior_pts) {
      interior_pts->num_pts = 0;
    }
  }

  mshMesh mesh{};
  int n_intpts = 0;
  int result = 0;
  bool meshed_ok;
  {
    Clock clock(&times.mesher);
    mqtSetFixedClearance(row_clearance);
    meshed_ok =
        msh_CreateMesh_PlanarUV(face, &mesh, &plane, nbdry, pt_list.data(), surfpar_list.data(),
                                msh_pt_list.data(), &n_intpts, just_userpts);
    mqtSetFixedClearance(0);
  }
  if (meshed_ok) {
    // The copy in plane coordinates serves the fallback insertion.
    std::vector<mshPt> nodes_copy(mesh.nodal_coord, mesh.nodal_coord + mesh.num_nodes);
    std::vector<mshElemConn> elems_copy(mesh.elemconn, mesh.elemconn + mesh.num_elems);
    bool converted = true;
    {
      Clock clock(&times.mesher);
      for (int i = 0; i < mesh.num_nodes && converted; ++i) {
        mshPt &node = mesh.nodal_coord[i];
        GeoSurfPar par = {node.u, node.v};
        GeoPoint pt;
        if (!msh_chkbdrypts(nbdry, pt_list.data(), surfpar_list.data(), msh_pt_list.data(), &par,
                            &pt) &&
            !face_point_of_plane(plane, node.u, node.v, &pt, &par))
          converted = false;
        node.u = par.u;
        node.v = par.v;
      }
    }
    // Smoothing after the conversion: the nodes are then in face parameters.
    if (converted)
      smooth_nodes(&mesh, "msh_surf_PlanarUV: failed to map xyx to uv space");
    if (converted && insert_elements(&mesh)) {
      result = 1;
    } else {
      delete_partial(st.f_sdv);
      Face *F2 = msh_of(st.f_sdv);
      const int cap = nbdry + static_cast<int>(nodes_copy.size());
      pt_list.resize(static_cast<size_t>(cap));
      surfpar_list.resize(static_cast<size_t>(cap));
      msh_pt_list.resize(static_cast<size_t>(cap));
      mshMesh copy = {static_cast<int>(nodes_copy.size()), static_cast<int>(elems_copy.size()),
                      nodes_copy.data(), elems_copy.data()};
      result = F2 ? msh_AddMeshInPlanarUV(&copy, F2, &plane, nbdry, cap, pt_list.data(),
                                          surfpar_list.data(), msh_pt_list.data())
                  : 0;
    }
  }
  msh_Free(&mesh);
  if (rosette_used_count && interior_pts)
    interior_pts->num_pts = 0;
  // Plane coordinates can place an element where the face has no room for it (around a
  // template at a reflex corner of the free region): what was written must cover the face once.
  if (result == 1) {
    redPushModel();
    red_setmodel(MSH_MODEL);
    const bool sound = covers_once(st.f_sdv, boundary);
    redPopModel();
    if (!sound) {
      message("msh_surf_PlanarUV: the mesh does not cover the face once");
      result = 0;
    }
  }
  return finish(result == 1, face);
}

void
msh_LastMeshTimes(double *mesher, double *templates, double *smoothing, double *insertion)
{
  *mesher = times.mesher;
  *templates = times.templates;
  *smoothing = times.smoothing;
  *insertion = times.insertion;
}

int
msh_arbreg_triangles(void)
{
  return triangles_inserted;
}

void
msh_set_front_row(double depth)
{
  front_row_depth = depth > 0 ? depth : 0;
}
