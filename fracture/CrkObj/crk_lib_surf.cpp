// The crack mouth on the model surface: a chain of geometry-level edges on the model faces
// between two surface points. Each end becomes a vertex (found, or made on an edge or a face);
// two ends on one face are joined there, others by following the plane through both ends and a
// control point from face to face, splitting every face edge the plane leaves a face through.
// Whatever is made stays in the model when a later step fails.

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_surf_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_map.h"
#include "Red/red_addmanif.h"
#include "Red/red_incl.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace crksup;

namespace {

constinit CrkLibSurfState g_surf{nullptr};

// Steps of the start-face probe, and faces one trace may cross before it is given up.
constexpr int kProbeSteps = 100;
constexpr int kMaxTraceFaces = 1000;
// Room the caller's edge list grows by.
constexpr int kEdgeListGrowth = 10;
constexpr char kNoEdge[] = "No valid edge on face between points.";

void
say(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

bool
is_crack_face(Face *f)
{
  return sas_FaceIsPartOfCrk(f) != 0;
}

int
make_edge(Vertex *a, Vertex *b, Face *face, float *tol, Edge **edge)
{
  if (g_surf.make_edge)
    return g_surf.make_edge(a, b, face, tol, edge);
  return AddEdgeOnFace(a, b, face, tol, edge);
}

// The edge between a and b on face: the one that joins them already, else a new one.
bool
join_on_face(Vertex *a, Vertex *b, Face *face, float *tol, Edge **edge, bool *existed)
{
  *existed = EdgesBtwnTips(a, b, edge) != 0;
  if (*existed)
    return true;
  Edge *made = nullptr;
  if (!make_edge(a, b, face, tol, &made) || !made)
    return false;
  *edge = made;
  return true;
}

// The caller's edge list: capacity on entry, grown by ten when full, count written back on
// every return.
class EdgeList {
public:
  EdgeList(int *n, Edge ***edges) : n_(n), edges_(edges), room_(std::max(*n, 0))
  {
    if (!*edges_)
      room_ = 0;
  }
  ~EdgeList()
  {
    *n_ = count_;
  }
  EdgeList(const EdgeList &) = delete;
  EdgeList &operator=(const EdgeList &) = delete;

  bool append(Edge *e)
  {
    if (count_ == room_) {
      const int room = room_ + kEdgeListGrowth;
      void *grown = utl_realloc(*edges_, static_cast<size_t>(room) * sizeof(Edge *));
      if (!grown)
        return false;
      *edges_ = static_cast<Edge **>(grown);
      room_ = room;
    }
    (*edges_)[count_++] = e;
    return true;
  }

private:
  int *n_;
  Edge ***edges_;
  int room_;
  int count_ = 0;
};

// The box grown by half its extent on each side of every axis.
void
widen_box(const float box[6], float wide[6])
{
  for (int k = 0; k < 3; k++) {
    const float half = 0.5f * (box[2 * k + 1] - box[2 * k]);
    wide[2 * k] = box[2 * k] - half;
    wide[2 * k + 1] = box[2 * k + 1] + half;
  }
}

// The face of the start vertex on which the trace begins: its only face, else the first of its
// faces hit by a line from a probe centre in the cutting plane, on the side of the control
// point, through points stepped from the start towards the end. 1 with *face; 0 when no probe
// hits; 2 when the vertex has no face.
int
start_face(Vertex *v,
           const GeoPoint &start,
           const GeoPoint &end,
           const GeoPoint &cntrl,
           const GeoNormPlane &plane,
           float *tol,
           Face **face)
{
  std::vector<Face *> faces = faces_at(v);
  if (faces.empty())
    return 2;
  if (faces.size() == 1) {
    *face = faces.front();
    return 1;
  }
  const float len = dist(start, end);
  const GeoPoint d = unit(sub(end, start));
  const GeoPoint mid = add(start, scale(d, 0.5f * len));
  GeoPoint side = unit(cross(plane.n, d));
  if (dot(side, sub(cntrl, mid)) < 0)
    side = scale(side, -1);
  const GeoPoint centre = add(mid, scale(side, len));
  const int n = static_cast<int>(faces.size());
  for (int k = 1; k <= kProbeSteps; k++) {
    const GeoPoint through = add(start, scale(d, len * static_cast<float>(k) / kProbeSteps));
    GeoLine line;
    GeoGenLine(&centre, &through, &line);
    GeoPoint hit;
    if (crk_lib_HitFaceInList(&line, tol, faces.data(), n, face, &hit))
      return 1;
  }
  return 0;
}

// The shared face of a and b that is not a crack face, if any.
bool
common_face(Vertex *a, Vertex *b, Face **face)
{
  Face *f = nullptr;
  if (!VertsOnSameFace(a, b, &f) || !f || is_crack_face(f))
    return false;
  *face = f;
  return true;
}

} // namespace

CrkLibSurfState &
crk_lib_surf_state()
{
  return g_surf;
}

void
crk_lib_surf_reset()
{
  g_surf = CrkLibSurfState{nullptr};
}

int
crk_lib_AddSurfEdge(GeoPoint *start,
                    GeoPoint *end,
                    GeoPoint *cntrl_pt,
                    float *tol,
                    float box[6],
                    int *n,
                    Edge ***edges)
{
  if (!start || !end || !cntrl_pt || !tol || !box || !n || !edges)
    return 0;
  KeepLevel keep;
  set_level(GEO);
  EdgeList out(n, edges);

  Map_pnt work{};
  Vertex *v0 = nullptr, *v1 = nullptr;
  if (!crk_lib_AddEndPt(start, &work, tol, &v0))
    return 0;
  work = Map_pnt{};
  if (!crk_lib_AddEndPt(end, &work, tol, &v1))
    return 0;
  set_level(GEO);
  // Both ends on one vertex: no edge can join it to itself.
  if (v0 == v1) {
    say(kNoEdge);
    return 0;
  }

  Face *face = nullptr;
  Edge *edge = nullptr;
  bool existed = false;
  if (common_face(v0, v1, &face)) {
    if (!join_on_face(v0, v1, face, tol, &edge, &existed)) {
      say(kNoEdge);
      return 0;
    }
    if (existed)
      say("Edge exists on face between points.");
    return out.append(edge) ? 1 : 0;
  }

  // Across the faces, in the plane through both ends and the control point.
  GeoPoint corners[3] = {*start, *end, *cntrl_pt};
  const int three = 3;
  GeoNormPlane plane{};
  if (GeoGenPoly(&three, corners, &plane) != GeoValid)
    return 0;
  const int found = start_face(v0, *start, *end, *cntrl_pt, plane, tol, &face);
  if (found == 2)
    return 1;
  if (!found)
    return 0;

  float wide[6];
  widen_box(box, wide);
  float wide_tol = 2 * *tol;
  GeoPoint first = *start;
  Vertex *cur = v0;
  for (int crossed = 0; cur != v1; crossed++) {
    if (crossed == kMaxTraceFaces)
      return 0;
    std::vector<Edge *> face_edges = edges_of(face);
    const int ne = static_cast<int>(face_edges.size());
    EdgPnt exit{};
    if (!crk_lib_GetOtherEdgePoint(face, tol, face_edges.data(), ne, cur, &plane, &first, &exit,
                                   box) &&
        !crk_lib_GetOtherEdgePoint(face, &wide_tol, face_edges.data(), ne, cur, &plane, &first,
                                   &exit, wide))
      return 0;
    // A point at an existing vertex is not split; that vertex is taken below.
    gbl_spt_ge(&exit);
    GeoPoint at{exit.x, exit.y, exit.z};
    VtxPnt vp{};
    if (!gbl_clstpt_vertex(GEO, tol, &at, &vp, 0) || !vp.vertex || vp.vertex == cur)
      return 0;
    set_level(GEO);
    Vertex *next = vp.vertex;
    // An edge that cannot be made here would leave a gap in the mouth: the trace fails.
    if (!join_on_face(cur, next, face, tol, &edge, &existed)) {
      say(kNoEdge);
      return 0;
    }
    if (!out.append(edge))
      return 0;
    cur = next;
    if (cur == v1)
      break;
    Face *shared = nullptr;
    if (common_face(cur, v1, &shared)) {
      if (!join_on_face(cur, v1, shared, tol, &edge, &existed)) {
        say(kNoEdge);
        return 0;
      }
      return out.append(edge) ? 1 : 0;
    }
    if (!crk_lib_GetNextFace(cur, edge, &face))
      return 0;
  }
  return 1;
}

int
crk_lib_Transition(
    Vertex *v0, Vertex *v1, GeoPoint *cntrl_pt, float *tol, float box[6], int *n, Edge ***edges)
{
  if (!v0 || !v1)
    return 0;
  GeoPoint a, b;
  {
    KeepLevel keep;
    set_level(GEO);
    a = xyz(v0);
    b = xyz(v1);
  }
  return crk_lib_AddSurfEdge(&a, &b, cntrl_pt, tol, box, n, edges);
}

int
crk_lib_AddEndPt(GeoPoint *pt, Map_pnt *mpt, float *tol, Vertex **vt)
{
  if (!pt || !mpt || !tol || !vt)
    return 0;
  KeepLevel keep;
  mpt->f_type = GEO;
  mpt->c_tol = *tol;
  mpt->x = pt->x;
  mpt->y = pt->y;
  mpt->z = pt->z;
  mpt->vt = nullptr;
  Vertex *v = nullptr;
  Edge *e = nullptr;
  Face *f = nullptr;
  Region *r = nullptr;
  switch (gbl_chk_point(GEO, tol, mpt, &v, &e, &f, &r)) {
  case VERTEX:
    break;
  case EDGE: {
    GeoPoint p{mpt->x, mpt->y, mpt->z};
    EdgPnt ep{};
    if (!gbl_i_clstpt_edge(GEO, tol, e, &p, &ep, 0) || !gbl_spt_ge(&ep)) {
      say("Could not add vertex to edge.");
      return 0;
    }
    GeoPoint at{ep.x, ep.y, ep.z};
    VtxPnt vp{};
    if (!gbl_clstpt_vertex(GEO, tol, &at, &vp, 0) || !vp.vertex) {
      say("Vertex not found on edge.");
      return 0;
    }
    v = vp.vertex;
    break;
  }
  case FACE:
    if (red_a_gv(FACE, GEO, mpt, &v, reinterpret_cast<char *>(f)) != 1 || !v) {
      say("Vertex could not be added to face.");
      return 0;
    }
    break;
  case REGION:
    say("Point not close to any face.");
    return 0;
  default:
    return 0;
  }
  set_level(GEO);
  *pt = xyz(v);
  *vt = v;
  return 1;
}

int
crk_lib_HitFaceInList(GeoLine *line, float *tol, Face **faces, int n, Face **face, GeoPoint *pt)
{
  if (!line || !tol || !faces || !face || !pt)
    return 0;
  for (int i = 0; i < n; i++) {
    Face *f = faces[i];
    if (!f || is_crack_face(f))
      continue;
    Fgeomdesc_attr *d = surf_desc(f);
    if (!d || !d->geo_func || !d->geo_func->hit_func)
      continue;
    Map_pnt hit{};
    hit.face = f;
    hit.f_type = GEO;
    hit.c_tol = *tol;
    float t = 0;
    if (d->geo_func->hit_func(d, line, &t, &hit) != 1)
      continue;
    float ratio[2] = {0, 0};
    if (d->geo_func->maptol_func)
      d->geo_func->maptol_func(d, ratio);
    hit.mu_tol = ratio[0] * *tol;
    hit.mv_tol = ratio[1] * *tol;
    hit.face = f;
    hit.f_type = GEO;
    bool on = red_i_finclsn(&hit, f) != 0;
    Edgeuse *eu = nullptr;
    if (!on && red_i_proxfbdry(&hit, f, &eu)) {
      // Moved onto the boundary in (u, v): back onto the surface.
      if (d->geo_func->eval_func)
        d->geo_func->eval_func(d, &hit, 0, nullptr);
      on = true;
    }
    if (on) {
      *face = f;
      *pt = GeoPoint{hit.x, hit.y, hit.z};
      return 1;
    }
  }
  return 0;
}

int
crk_lib_PtWithinPlane(GeoPoint *pt, GeoNormPlane *, float box[6], float *tol)
{
  if (!pt || !box || !tol)
    return 0;
  const float t = *tol;
  return pt->x >= box[0] - t && pt->x <= box[1] + t && pt->y >= box[2] - t && pt->y <= box[3] + t &&
                 pt->z >= box[4] - t && pt->z <= box[5] + t
             ? 1
             : 0;
}

int
crk_lib_GetOtherEdgePoint(Face *face,
                          float *tol,
                          Edge **edges,
                          int n,
                          Vertex *vt,
                          GeoNormPlane *plane,
                          GeoPoint *first_pt,
                          EdgPnt *ept,
                          float box[6])
{
  if (!face || !tol || !edges || !plane || !first_pt || !ept || !box)
    return 0;
  KeepLevel keep;
  set_level(GEO);
  const GeoPlane cut{plane->a, plane->u, plane->v};
  for (int i = 0; i < n; i++) {
    Edge *e = edges[i];
    if (!e || sas_EdgeIsPartOfCrk(e))
      continue;
    Vertex *a = nullptr, *b = nullptr;
    ends(e, &a, &b);
    if (!a || !b || a == vt || b == vt)
      continue;
    const GeoPoint pa = xyz(a), pb = xyz(b);
    GeoLine chord;
    GeoGenLine(&pa, &pb, &chord);
    GeoPoint hit{};
    GeoPointPar s = 0;
    GeoSurfPar par{};
    if (GeoIntscLinePlane(&chord, &cut, &hit, &s, &par) != GeoValid || s < 0 || s > 1)
      continue;
    if (std::fabs(hit.x - first_pt->x) < *tol && std::fabs(hit.y - first_pt->y) < *tol &&
        std::fabs(hit.z - first_pt->z) < *tol)
      continue;
    float lo = 0, hi = 1;
    segEdgeParBox(e, &lo, &hi);
    GeoPointPar t = lo + s * (hi - lo);
    GeoPoint on = hit;
    segPtAtPar(e, &t, &on);
    if (!crk_lib_PtWithinPlane(&on, plane, box, tol))
      continue;
    EdgPnt found{};
    if (gbl_i_clstpt_edge(GEO, tol, e, &on, &found, 0)) {
      set_level(GEO);
      *ept = found;
      return 1;
    }
    set_level(GEO);
  }
  return 0;
}

int
crk_lib_GetNextFace(Vertex *vt, Edge *edge, Face **face)
{
  if (!vt || !face)
    return 0;
  KeepLevel keep;
  set_level(GEO);
  const std::vector<Face *> beside = edge ? faces_on(edge) : std::vector<Face *>{};
  for (Face *f : faces_at(vt)) {
    if (f == *face || std::find(beside.begin(), beside.end(), f) != beside.end())
      continue;
    *face = f;
    return 1;
  }
  return 0;
}
