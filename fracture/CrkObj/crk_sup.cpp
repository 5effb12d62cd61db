// Crack-front support beneath the crack objects: topology walks at the current level, where front
// curves meet the model surfaces, front subdivision and frames, and the opening sample points.
#include "CrkObj/crk_sup.h"

#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_map.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstring>

namespace crksup {

// Model levels count from 1 and Hchy_level from 0, so level 3 becomes 2. With no current model, or
// a number outside 1 to 5, the answer is the first level.
Hchy_level
cur_level()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  const int t = m ? static_cast<int>(red_model_level(m)) : 1;
  return static_cast<Hchy_level>(t >= 1 && t <= 5 ? t - 1 : 0);
}

// The inverse of cur_level, adding the 1 back. The change stays in force after the call; a caller
// that needs the old level again brackets the switch with redPushModel and redPopModel, as
// IntsctCrkSurf does.
void
set_level(Hchy_level level)
{
  red_setmodel(static_cast<M_sub_type>(static_cast<int>(level) + 1));
}

// A null vertex, or one without attributes, gives the origin, which a caller cannot tell from a
// vertex that really lies there.
GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

// Drops nulls and repeats and keeps the order of first appearance: a, null, b, a becomes a, b. The
// search is quadratic, which suits the short lists around one entity.
template <class T>
void
dedupe(std::vector<T *> &v)
{
  std::vector<T *> out;
  for (T *x : v)
    if (x && std::find(out.begin(), out.end(), x) == out.end())
      out.push_back(x);
  v.swap(out);
}

// The count sizes the array that the second call fills, so nothing may change the model between
// the two. Slots left unfilled stay null and are dropped by dedupe. The three functions below
// follow the same pattern.
std::vector<Edge *>
edges_at(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_evlist(v, out.data(), n);
  dedupe(out);
  return out;
}

std::vector<Face *>
faces_at(Vertex *v)
{
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_fvlist(v, out.data(), n);
  dedupe(out);
  return out;
}

std::vector<Face *>
faces_on(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_f_on_e(e, out.data(), n);
  dedupe(out);
  return out;
}

std::vector<Edge *>
edges_of(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_eflist(f, out.data(), n);
  dedupe(out);
  return out;
}

void
ends(Edge *e, Vertex **v1, Vertex **v2)
{
  *v1 = *v2 = nullptr;
  if (e)
    red_g_ve(e, v1, v2);
}

// v must be an end of e. For any other vertex the answer is the first end and not null; on a
// closed edge, where both ends are the same, v itself comes back.
Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *a, *b;
  ends(e, &a, &b);
  return a == v ? b : a;
}

bool
has_end(Edge *e, Vertex *v)
{
  Vertex *a, *b;
  ends(e, &a, &b);
  return a == v || b == v;
}

// The successor is read before f runs, so f may alter the link of the entity it is given. The walk
// ends at a null link, back at the first entity, or after 2^26 (67,108,864) entities, which stops
// a ring that never returns to its start.
template <class D, class F>
void
each_in_ring(D *first, D *D::*next, F f)
{
  if (!first)
    return;
  D *d = first;
  long guard = 0;
  do {
    D *n = d->*next;
    f(d);
    d = n;
  } while (d && d != first && ++guard < (1L << 26));
}

Model *
current_model()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

// The pointers are copied out before the caller sees them, so the caller may switch levels while
// looping over the result. No current model gives an empty list.
std::vector<Vertex *>
level_vertices()
{
  std::vector<Vertex *> out;
  if (Model *m = current_model())
    each_in_ring(m->mv_ptr, &Vertex::v_next, [&](Vertex *v) { out.push_back(v); });
  return out;
}

std::vector<Edge *>
level_edges()
{
  std::vector<Edge *> out;
  if (Model *m = current_model())
    each_in_ring(m->me_ptr, &Edge::e_next, [&](Edge *e) { out.push_back(e); });
  return out;
}

std::vector<Face *>
level_faces()
{
  std::vector<Face *> out;
  if (Model *m = current_model())
    each_in_ring(m->mf_ptr, &Face::f_next, [&](Face *f) { out.push_back(f); });
  return out;
}

namespace {

// A null pointer in top means "no parent"; parent_in_crack relies on it.
sasTopEntity
none_entity()
{
  sasTopEntity t{};
  t.top.v = nullptr;
  t.type = VERTEX;
  return t;
}

} // namespace

// The lookup is chosen by the current level, so v must belong to the level that is current at the
// call. The parent need not be a vertex, so read the type before the pointer.
sasTopEntity
geo_parent(Vertex *v)
{
  sasTopEntity t = none_entity();
  switch (cur_level()) {
  case GEO:
    t.top.v = v;
    break;
  case SDM:
    sas_GetSdmVtParentEntity(v, GEO, &t);
    break;
  case SRG:
    sas_GetSrgVtParentEntity(v, GEO, &t);
    break;
  case SDV:
    sas_GetSdvVtParentEntity(v, GEO, &t);
    break;
  case MSH:
    sas_GetMshVtParentEntity(v, GEO, &t);
    break;
  }
  return t;
}

sasTopEntity
geo_parent(Edge *e)
{
  sasTopEntity t = none_entity();
  // The type is set beforehand because the GEO case fills in only the pointer.
  t.type = EDGE;
  switch (cur_level()) {
  case GEO:
    t.top.e = e;
    break;
  case SDM:
    sas_GetSdmEdgeParentEntity(e, GEO, &t);
    break;
  case SRG:
    sas_GetSrgEdgeParentEntity(e, GEO, &t);
    break;
  case SDV:
    sas_GetSdvEdgeParentEntity(e, GEO, &t);
    break;
  case MSH:
    sas_GetMshEdgeParentEntity(e, GEO, &t);
    break;
  }
  return t;
}

sasTopEntity
geo_parent(Face *f)
{
  sasTopEntity t = none_entity();
  t.type = FACE;
  switch (cur_level()) {
  case GEO:
    t.top.f = f;
    break;
  case SDM:
    sas_GetSdmFaceParentEntity(f, GEO, &t);
    break;
  case SRG:
    sas_GetSrgFaceParentEntity(f, GEO, &t);
    break;
  case SDV:
    sas_GetSdvFaceParentEntity(f, GEO, &t);
    break;
  case MSH:
    sas_GetMshFaceParentEntity(f, GEO, &t);
    break;
  }
  return t;
}

// The null test reads top.v whatever the type is, which relies on the pointers in top sharing
// their storage.
bool
parent_in_crack(const sasTopEntity &p, OdcObject crk)
{
  if (!p.top.v)
    return false;
  switch (p.type) {
  case VERTEX:
    return sas_VtIsPartOfCrkObj(p.top.v, crk);
  case EDGE:
    return sas_EdgeIsPartOfCrkObj(p.top.e, crk);
  case FACE:
    return sas_FaceIsPartOfCrkObj(p.top.f, crk);
  default:
    return false;
  }
}

bool
main_or_symm(DSentity s)
{
  return s == sMain || s == sSymm;
}

// Belonging to the crack is not enough: the face must also be coded sMain or sSymm, so crack faces
// with another code are left out.
bool
crack_face(Face *f, OdcObject crk)
{
  return f && sas_FaceIsPartOfCrkObj(f, crk) && main_or_symm(sas_GetDSface(f));
}

Fgeomdesc_attr *
surf_desc(Face *f)
{
  if (!f || !f->a_ptr)
    return nullptr;
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
}

// Follows one link per level from geometry down to mesh and does not depend on the current level.
// A missing link or attribute on the way gives null, as when the model is not yet meshed.
Vertex *
mesh_vertex_of(Vertex *g)
{
  if (!g || !g->a_ptr)
    return nullptr;
  auto *d = reinterpret_cast<Vertex *>(sas_geo_vertex(GET_G_D_PTR, arg(g->a_ptr), 0, 0, 0));
  if (!d || !d->a_ptr)
    return nullptr;
  auto *s = reinterpret_cast<Vertex *>(sas_sdm_vertex(GET_D_S_PTR, arg(d->a_ptr), 0, 0, 0));
  if (!s || !s->a_ptr)
    return nullptr;
  auto *v = reinterpret_cast<Vertex *>(sas_srg_vertex(GET_S_V_PTR, arg(s->a_ptr), 0, 0, 0));
  if (!v || !v->a_ptr)
    return nullptr;
  return reinterpret_cast<Vertex *>(sas_sdv_vertex(GET_V_M_PTR, arg(v->a_ptr), 0, 0, 0));
}

} // namespace crksup

using namespace crksup;

namespace {

// A step in curve parameter, not in length: a unit parameter range is covered by about 20 chords.
constexpr float kMarchStep = 0.05f;
// Halving a chord below float resolution cannot settle: past this many halvings the search
// reports failure.
constexpr int kMaxHalvings = 200;
constexpr double kDegToRad = 0.017453292519943295;

// Has to hold before hit_func is called on a descriptor; free geometry and descriptors without
// that function cannot be intersected.
bool
has_geometry(const Fgeomdesc_attr *d)
{
  return d && d->geo_type != FREE_GEOT && d->geo_func && d->geo_func->hit_func;
}

// The three parallel intersection arrays of LineIntsctSurf with their room.
struct HitArrays {
  // Entry i of the three arrays describes one hit. There is no destructor, because LineIntsctSurf
  // hands the arrays to its caller; whoever holds them last has to call release.
  Map_pnt *pts = nullptr;
  Fgeomdesc_attr **desc = nullptr;
  float *par = nullptr;
  int count = 0, room = 0;

  // Adds room for ten more entries. The old arrays may have come from a caller, so they must be
  // memory that utl_free accepts. release leaves count alone, and the copied entries depend on
  // that.
  void grow()
  {
    const int nroom = room + 10;
    auto *np = static_cast<Map_pnt *>(utl_calloc(nroom, sizeof(Map_pnt)));
    auto *nd = static_cast<Fgeomdesc_attr **>(utl_calloc(nroom, sizeof(Fgeomdesc_attr *)));
    auto *nl = static_cast<float *>(utl_calloc(nroom, sizeof(float)));
    if (count > 0) {
      std::memcpy(np, pts, sizeof(Map_pnt) * static_cast<size_t>(count));
      std::memcpy(nd, desc, sizeof(Fgeomdesc_attr *) * static_cast<size_t>(count));
      std::memcpy(nl, par, sizeof(float) * static_cast<size_t>(count));
    }
    release();
    pts = np;
    desc = nd;
    par = nl;
    room = nroom;
  }
  void release()
  {
    if (pts)
      utl_free(pts);
    if (desc)
      utl_free(desc);
    if (par)
      utl_free(par);
    pts = nullptr;
    desc = nullptr;
    par = nullptr;
  }
  void add(const Map_pnt &p, Fgeomdesc_attr *d, float t)
  {
    if (count >= room)
      grow();
    pts[count] = p;
    desc[count] = d;
    par[count] = t;
    count++;
  }
  // Compares descriptor pointers, so a surface already met through a caller's face is not recorded
  // a second time by the search over all surfaces.
  bool holds(const Fgeomdesc_attr *d) const
  {
    for (int i = 0; i < count; i++)
      if (desc[i] == d)
        return true;
    return false;
  }
};

// An empty or null list means no restriction, so any face passes, even a null one.
bool
in_faces(Face *f, int num_faces, Face **f_list)
{
  if (num_faces <= 0 || !f_list)
    return true;
  for (int i = 0; i < num_faces; i++)
    if (f_list[i] == f)
      return true;
  return false;
}

// A curve: a point at a parameter.
struct Curve {
  int order = 0;
  const GeoPoint *coefs = nullptr;
  int interval = -1;
  // When set, this selects the Hermite form, and order and coefs are ignored.
  const HermPoly *herm = nullptr;

  bool at(float t, GeoPoint *out) const
  {
    if (herm)
      return EvaluateHermPolyAtPar(interval, herm, &t, out) == 1;
    EvaluatePoly(order, coefs, &t, out);
    return true;
  }
};

bool
chord(const Curve &c, float s, float f, GeoLine *line)
{
  GeoPoint ps, pf;
  if (!c.at(s, &ps) || !c.at(f, &pf))
    return false;
  GeoGenLine(&ps, &pf, line);
  return true;
}

// A chord this short has no usable direction, so hit parameters along it would mean nothing.
bool
degenerate(const GeoLine &l)
{
  return std::fabs(l.e.x) < 1e-8f && std::fabs(l.e.y) < 1e-8f && std::fabs(l.e.z) < 1e-8f;
}

// The hit of one descriptor with the line, updating entry k; false on a miss.
bool
rehit(HitArrays &h, int k, const GeoLine &line)
{
  // Only the position, u, v and the line parameter are replaced. The face, level and tolerances of
  // the entry stay, and a miss leaves the entry as it was.
  Map_pnt m = h.pts[k];
  float t = 0;
  if (!has_geometry(h.desc[k]) || h.desc[k]->geo_func->hit_func(h.desc[k], &line, &t, &m) != 1)
    return false;
  Map_pnt &r = h.pts[k];
  r.x = m.x;
  r.y = m.y;
  r.z = m.z;
  r.u = m.u;
  r.v = m.v;
  h.par[k] = t;
  return true;
}

// Needs at least one entry: with none it answers index 0 and a distance of 1e30.
int
nearest_hit(const HitArrays &h, const GeoPoint &p, float *d)
{
  int k = 0;
  float best = 1e30f;
  for (int i = 0; i < h.count; i++) {
    const float di = dist(p, GeoPoint{h.pts[i].x, h.pts[i].y, h.pts[i].z});
    if (di < best) {
      best = di;
      k = i;
    }
  }
  *d = best;
  return k;
}

// Marching from one end of [par0, par1] and halving the chord that met a surface. herm selects
// the Hermite form of the tests (no best-so-far bookkeeping).
int
eval_intersection(Hchy_level level,
                  float tol,
                  const Curve &c,
                  float par0,
                  float par1,
                  bool upwards,
                  int num_faces,
                  Face **f_list,
                  Map_pnt *intscpt,
                  float *par,
                  const char *lost)
{
  const bool herm = c.herm != nullptr;
  // s is the near end and f the far end in marching order. Upwards over 0 to 1 the chords are 0 to
  // 0.05, then 0.05 to 0.10; downwards they are 1 to 0.95, then 0.95 to 0.90.
  float s = upwards ? par0 : par1;
  float f = upwards ? s + kMarchStep : s - kMarchStep;
  const float dir = upwards ? kMarchStep : -kMarchStep;
  int n = 0;
  Map_pnt *pts = nullptr;
  Fgeomdesc_attr **descs = nullptr;
  float *lpar = nullptr;
  HitArrays h;
  bool found = false;
  int usable = 0;
  for (;;) {
    GeoLine line;
    if (!chord(c, s, f, &line))
      break;
    GeoPoint start = line.d;
    // Hits that were found but not usable leave n above zero, and the next call then reuses these
    // arrays as room and overwrites them from the first entry.
    LineIntsctSurf(level, &tol, &start, &line, &n, &pts, &descs, &lpar, num_faces, f_list);
    for (int i = 0; i < n && !found; i++) {
      found = lpar[i] >= -0.5f && lpar[i] <= 1.5f && in_faces(pts[i].face, num_faces, f_list);
      if (found)
        usable = i;
    }
    if (found)
      break;
    if (n == 0) {
      // An empty answer hands back fresh arrays: release them before the next chord.
      HitArrays empty;
      empty.pts = pts;
      empty.desc = descs;
      empty.par = lpar;
      empty.release();
      pts = nullptr;
      descs = nullptr;
      lpar = nullptr;
    }
    s += dir;
    f += dir;
    // The march may run one step past the range, so that a surface lying just at its end is still
    // met.
    if (upwards ? f > par1 + kMarchStep : f < par0 - kMarchStep)
      break;
  }
  // From here h holds the arrays, and both ways out below must release them. n can be above zero
  // without a usable hit, hence the two tests.
  h.pts = pts;
  h.desc = descs;
  h.par = lpar;
  h.count = n;
  h.room = n;
  if (!found || n == 0) {
    h.release();
    return 0;
  }
  // A usable hit may lie up to half a chord beyond either end, where halving the chord can
  // never reach it: the chord then moves one step towards the hit first.
  if (h.par[usable] > 1 || h.par[usable] < 0) {
    // The shift carries the sign of the marching direction, so it works both ways. With a chord
    // 0.20 to 0.25 and a hit at 1.3, the chord becomes 0.25 to 0.30, and the hit falls inside it.
    const float shift = h.par[usable] > 1 ? f - s : s - f;
    const Map_pnt keep_pt = h.pts[usable];
    const float keep_par = h.par[usable];
    GeoLine moved;
    if (chord(c, s + shift, f + shift, &moved) && !degenerate(moved) && rehit(h, usable, moved)) {
      s += shift;
      f += shift;
    } else {
      h.pts[usable] = keep_pt;
      h.par[usable] = keep_par;
    }
  }
  float best = 1e30f, m = (s + f) / 2;
  int result = -1;
  for (int iter = 0; iter < kMaxHalvings && result < 0; iter++) {
    GeoPoint cm;
    if (!c.at(m, &cm))
      break;
    if (herm)
      *intscpt = h.pts[0];
    float d = 0;
    // The nearest of all recorded hits is taken afresh in each round, so k may differ from the hit
    // that ended the march.
    const int k = nearest_hit(h, cm, &d);

    if (!herm) {
      // The polynomial form keeps the best point so far. Once the distance stops falling and is
      // within ten tolerances, that best point is accepted: with tol 0.01, distances of 0.05 and
      // then 0.06 end the search with the point at 0.05.
      if (d < best) {
        best = d;
        *par = m;
        *intscpt = h.pts[k];
      } else if (d <= 10 * tol) {
        result = 1;
        break;
      }
    }
    // Accepts a point within the tolerance, or within ten tolerances once the chord has shrunk
    // below a hundredth of it, where further halving would gain little. The Hermite form sets its
    // parameter only here.
    if (d <= tol || (d <= 10 * tol && std::fabs(f - s) < 0.01f * tol)) {
      if (herm) {
        *par = m;
        *intscpt = h.pts[k];
      }
      result = 1;
      break;
    }
    // The chord has collapsed while the surface is still too far away: a plain failure, answered
    // with 0 and without the message below.
    if (std::fabs(f - s) < 0.001f * tol) {
      result = 0;
      break;
    }
    const float s0 = s, f0 = f;
    // The hit's place along the chord picks the half to keep. For the chord 0.20 to 0.25 with a
    // hit at 0.8, the next chord is 0.225 to 0.25.
    const bool far_half = h.par[k] > 0.5f;
    if (far_half)
      s = m;
    else
      f = m;
    m = (s + f) / 2;
    GeoLine line;
    if (!chord(c, s, f, &line) || degenerate(line))
      break;
    if (rehit(h, k, line))
      continue;
    // m is already the midpoint of the half just tried. If 0.225 to 0.25 was missed, the new chord
    // runs from 0.20 to 0.2375: it brings back the dropped part and overlaps the tried one, yet is
    // still shorter than the chord before.
    if (far_half) {
      s = s0;
      f = m;
    } else {
      s = m;
      f = f0;
    }
    m = (s + f) / 2;
    if (!chord(c, s, f, &line) || degenerate(line) || !rehit(h, k, line))
      break;
  }
  h.release();
  // A result still at -1 means a failed evaluation, a degenerate chord, a double miss or too many
  // halvings. The output point may have been written by then, so callers may use it only when the
  // answer is 1.
  if (result >= 0)
    return result;
  // The refinement lost the surface: its last point is not an intersection.
  utl_echo_printf("%s --> lost the surface. \n", lost);
  return 0;
}

// Tolerances in u and v are the spatial tolerance scaled by the surface's ratios: ratios 2 and 1
// with c_tol 0.01 give 0.02 and 0.01. Without maptol_func both ratios are 1.
void
map_point_on(Hchy_level level, Map_pnt *pt, Fgeomdesc_attr *d)
{
  float ratio[2] = {1, 1};
  if (d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  pt->mu_tol = ratio[0] * pt->c_tol;
  pt->mv_tol = ratio[1] * pt->c_tol;
  // The mapping works on a copy, so a point that falls on no face keeps its coordinates and its
  // old face.
  Map_pnt mapped = *pt;
  Face *f = nullptr;
  if (gbl_chk_mapface(level, &mapped, d, &f) && f) {
    mapped.face = f;
    *pt = mapped;
  }
}

} // namespace

// Searches in up to three passes: the caller's faces, then the remaining geometry surfaces if the
// first pass met nothing near the line, then the surfaces of the given level when that is not GEO.
// The arrays may be replaced on the way, so the caller must go on with the pointers handed back
// and free them, even when the answer is 0.
int
LineIntsctSurf(Hchy_level level,
               float *tol,
               GeoPoint *,
               GeoLine *line,
               int *num_intscpt,
               Map_pnt **intscpt,
               Fgeomdesc_attr ***ifdesc,
               float **linepar,
               int num_faces,
               Face **f_list)
{
  HitArrays h;
  // A positive count offers the caller's arrays as room only; their old contents are overwritten.
  if (*num_intscpt > 0 && *intscpt && *ifdesc && *linepar) {
    h.pts = *intscpt;
    h.desc = *ifdesc;
    h.par = *linepar;
    h.room = *num_intscpt;
  } else {
    h.grow();
  }
  bool hit = false;
  auto record = [&](Fgeomdesc_attr *d, Face *face, Hchy_level f_type) {
    Map_pnt m{};
    float t = 0;
    // There is no upper limit on t here, so a hit far beyond the line's end is recorded too.
    if (d->geo_func->hit_func(d, line, &t, &m) != 1 || t <= -0.5f)
      return false;
    m.face = face;
    m.f_type = f_type;
    m.c_tol = *tol;
    m.vt = nullptr;
    h.add(m, d, t);
    return true;
  };
  for (int i = 0; i < num_faces && f_list; i++) {
    Face *f = f_list[i];
    if (!f || sas_GetDCface(f) != fNot)
      continue;
    Fgeomdesc_attr *d = surf_desc(f);
    if (has_geometry(d) && d->level == 0)
      record(d, f, GEO);
  }
  // Only the caller's faces are held to the window of -0.5 to 1.5. In the later passes a recorded
  // hit counts wherever it lies ahead, so a caller that needs a crossing near the chord tests the
  // parameter itself, as eval_intersection does.
  for (int i = 0; i < h.count; i++)
    hit = hit || (h.par[i] >= -0.5f && h.par[i] <= 1.5f);
  if (!hit)
    each_surface([&](Fgeomdesc_attr *d) {
      if (d->level != 0 || !has_geometry(d) || h.holds(d))
        return;
      if (record(d, nullptr, GEO))
        hit = true;
    });
  if (level != GEO)
    each_surface([&](Fgeomdesc_attr *d) {
      if (d->level == 0 || !has_geometry(d))
        return;
      if (record(d, nullptr, level))
        hit = true;
    });
  // Hits from the surface passes carry no face yet; it is looked up here, at the level stored with
  // the hit.
  if (hit)
    for (int i = 0; i < h.count; i++)
      if (has_geometry(h.desc[i]))
        map_point_on(h.pts[i].f_type, &h.pts[i], h.desc[i]);
  *num_intscpt = h.count;
  *intscpt = h.pts;
  *ifdesc = h.desc;
  *linepar = h.par;
  return hit ? 1 : 0;
}

// An end_flag of 1 marches upwards from *par0; any other value marches downwards from *par1.
int
EvalPolyIntersection(Hchy_level level,
                     float *tol,
                     int order,
                     GeoPoint *coefs,
                     float *par0,
                     float *par1,
                     int end_flag,
                     Map_pnt *intscpt,
                     float *par,
                     int num_faces,
                     Face **f_list)
{
  Curve c;
  c.order = order;
  c.coefs = coefs;
  return eval_intersection(level, *tol, c, *par0, *par1, end_flag == 1, num_faces, f_list, intscpt,
                           par, "Polynomial intersection");
}

int
EvalHermIntersection(Hchy_level level,
                     int interval,
                     HermPoly *hpoly,
                     float *tol,
                     float *par0,
                     float *par1,
                     Map_pnt *intscpt,
                     float *par)
{
  Curve c;
  c.interval = interval;
  c.herm = hpoly;
  // Downwards from the upper parameter *par0 to the lower *par1.
  return eval_intersection(level, *tol, c, *par1, *par0, false, 0, nullptr, intscpt, par,
                           "Hermitian intersection");
}

int
PolyIntsctSurfAtPar(Hchy_level level,
                    int order,
                    GeoPoint *coefs,
                    float *tol,
                    float *sp,
                    float *fp,
                    int end_flag,
                    Map_pnt *pt,
                    float *par,
                    int num_faces,
                    Face **f_list)
{
  std::memset(pt, 0, sizeof *pt);
  pt->face = nullptr;
  pt->f_type = level;
  pt->c_tol = *tol;
  pt->vt = nullptr;
  if (EvalPolyIntersection(level, tol, order, coefs, sp, fp, end_flag, pt, par, num_faces, f_list))
    return 1;
  // The second try widens the range by twice its length on both sides, but keeps to the half of
  // the curve that end_flag names. With end_flag 1, a range of 0.8 to 1.0 becomes 0.4 to 1.4, and
  // the lower end is then raised to 0.5.
  const float d = 2 * (*fp - *sp);
  float lo = *sp - d, hi = *fp + d;
  if (end_flag == 0 && hi > 0.5f)
    hi = 0.5f;
  if (end_flag == 1 && lo < 0.5f)
    lo = 0.5f;
  if (EvalPolyIntersection(level, tol, order, coefs, &lo, &hi, end_flag, pt, par, num_faces,
                           f_list))
    return 1;
  utl_echo_printf("Polynomial did not intersect a surface.\n");
  *par = hi;
  return 0;
}

// The bounds are passed on in reverse because EvalHermIntersection takes the upper one first; the
// march goes from *fp down to *sp. The parameter found is not handed back.
int
HermIntsctSurfAtPar(
    Hchy_level level, int interval, HermPoly *hpoly, float *tol, float *sp, float *fp, Map_pnt *pt)
{
  float par = 0;
  if (EvalHermIntersection(level, interval, hpoly, tol, fp, sp, pt, &par))
    return 1;
  utl_echo_printf("Hermitian did not intersect a surface.\n");
  return 0;
}

int
IntsctAnySurf(GeoPoint *pt, float *step_size, LocBasis *loc_basis, Map_pnt *new_pt)
{
  const float step = *step_size;
  // The point one step straight ahead along e1, against which the hits are ranked below.
  const GeoPoint ext = add(*pt, scale(loc_basis->e1, step));
  GeoLine chords[40];
  int nch = 0;
  // The chords lie in the e1-e3 plane on a circle of radius step. Each spans 20 degrees and starts
  // 10 degrees after the last (10 to -10, then 0 to -20), so neighbours overlap by half; the last
  // one repeats the first.
  for (int k = 0; k < 37; k++) {
    const double th = (10.0 - 10.0 * k) * kDegToRad, th2 = th - 20.0 * kDegToRad;
    const GeoPoint l0{static_cast<float>(step * std::cos(th)), 0,
                      static_cast<float>(step * std::sin(th))};
    const GeoPoint l1{static_cast<float>(step * std::cos(th2)), 0,
                      static_cast<float>(step * std::sin(th2))};
    GeoPoint g0, g1;
    Crk_RotToGlobalBasis(loc_basis, pt, &l0, &g0);
    Crk_RotToGlobalBasis(loc_basis, pt, &l1, &g1);
    GeoGenLine(&g0, &g1, &chords[nch++]);
  }
  std::vector<Map_pnt> hits;
  for (Face *f : level_faces()) {
    if (sas_GetDCface(f) != fNot)
      continue;
    Fgeomdesc_attr *d = surf_desc(f);
    if (!has_geometry(d))
      continue;
    for (int k = 0; k < nch; k++) {
      Map_pnt m{};
      float t = 0;
      // Hits up to 5 percent beyond a chord's end are kept, so that a crossing at a joint between
      // chords is not lost to rounding.
      if (d->geo_func->hit_func(d, &chords[k], &t, &m) == 1 && t > -0.05f && t < 1.05f) {
        m.face = f;
        m.f_type = cur_level();
        m.vt = nullptr;
        hits.push_back(m);
      }
    }
  }
  if (hits.empty())
    return 0;
  size_t best = 0;
  // The hit nearest to the point ahead wins. If none is closer to it than 1000 steps, the first
  // one found is used.
  float limit = 1000 * step;
  for (size_t i = 0; i < hits.size(); i++) {
    const float d = dist(ext, GeoPoint{hits[i].x, hits[i].y, hits[i].z});
    if (d < limit) {
      limit = d;
      best = i;
    }
  }
  *new_pt = hits[best];
  return 1;
}

namespace {

// Tries every chord of the circle in the e1-e2 plane against face f.
bool
chord_hit_face(Face *f, const GeoPoint *pt, float step, const LocBasis *b, GeoPoint *out)
{
  Fgeomdesc_attr *d = surf_desc(f);
  if (!has_geometry(d))
    return false;
  // Chords of 45 degrees form a closed ring of eight, and the ninth repeats the first. The first
  // straddles e1 (22.5 to -22.5 degrees), and the search stops at the first hit, so the forward
  // direction has priority.
  for (int k = 0; k < 9; k++) {
    const double th = (22.5 - 45.0 * k) * kDegToRad, th2 = th - 45.0 * kDegToRad;
    const GeoPoint l0{static_cast<float>(step * std::cos(th)),
                      static_cast<float>(step * std::sin(th)), 0};
    const GeoPoint l1{static_cast<float>(step * std::cos(th2)),
                      static_cast<float>(step * std::sin(th2)), 0};
    GeoPoint g0, g1;
    Crk_RotToGlobalBasis(b, pt, &l0, &g0);
    Crk_RotToGlobalBasis(b, pt, &l1, &g1);
    GeoLine line;
    GeoGenLine(&g0, &g1, &line);
    Map_pnt m{};
    float t = 0;
    if (d->geo_func->hit_func(d, &line, &t, &m) == 1 && t > 0 && t < 1) {
      *out = GeoPoint{m.x, m.y, m.z};
      return true;
    }
  }
  return false;
}

} // namespace

// The face handed in is tried first, then the crack's faces in model order. On success *step_size
// becomes the true distance to the hit. On failure the point and the step are unchanged, but *face
// may point to the last face tried.
int
IntsctCrkSurf(OdcObject obj,
              GeoPoint *pt,
              float *,
              float *step_size,
              Face **face,
              LocBasis *loc_basis,
              GeoPoint *new_pt)
{
  GeoPoint hit;
  if (*face && chord_hit_face(*face, pt, *step_size, loc_basis, &hit)) {
    *new_pt = hit;
    *step_size = dist(*pt, hit);
    return 1;
  }
  // The caller's level is restored as soon as the crack's faces are collected; the face pointers
  // stay usable without the geometry level being current.
  redPushModel();
  set_level(GEO);
  std::vector<Face *> faces;
  for (Face *f : level_faces())
    if (crack_face(f, obj))
      faces.push_back(f);
  redPopModel();
  for (Face *f : faces) {
    *face = f;
    if (chord_hit_face(f, pt, *step_size, loc_basis, &hit)) {
      *new_pt = hit;
      *step_size = dist(*pt, hit);
      return 1;
    }
  }
  return 0;
}

// Pulls the trial point onto the given face and resets the step to the distance actually covered
// from pt. If there is no closest point, both keep their values.
int
PtOnCrkSurface(
    OdcObject, GeoPoint *pt, float *map_tol, float *step_size, Face **face, GeoPoint *new_pt)
{
  if (!face || !*face)
    return 0;
  Map_pnt m{};
  GeoPoint q = *new_pt;
  if (!gbl_i_clstpt_face(GEO, map_tol, *face, &q, &m, 0))
    return 0;
  *new_pt = GeoPoint{m.x, m.y, m.z};
  *step_size = dist(*pt, *new_pt);
  return 1;
}

int
PtOnAnyCrkSurface(
    OdcObject obj, GeoPoint *, float *map_tol, float *, Face **face, LocBasis *, GeoPoint *new_pt)
{
  Face *list[20];
  // Goes in as the room in the list and comes back as the number of faces found.
  int len = 20;
  GeoPoint q = *new_pt;
  if (!gbl_clstpt_allgeofaces(map_tol, &q, list, &len))
    return 0;
  for (int i = 0; i < len; i++) {
    Face *f = list[i];
    // When several faces share the point, the current one is passed over so that the front can
    // move on to a neighbour; a single face is accepted even if it is the current one. Only *face
    // changes, not the point.
    if (crack_face(f, obj) && (len == 1 || f != *face)) {
      *face = f;
      return 1;
    }
  }
  return 0;
}

// Finds the common perpendicular of the two lines and accepts it if both feet lie within their
// segments, ends included, and the gap is at most tol. Lines without a valid perpendicular give 0.
// The point handed out lies on seg, so it can be off bseg by as much as the gap.
int
crk_lib_IntersectLines(GeoLine *seg, GeoLine *bseg, float tol, GeoPoint *out)
{
  GeoLine perp;
  GeoPointPar u = 0, v = 0, w = 0;
  if (GeoPerpLine(seg, bseg, &perp, &u, &v, &w) != GeoValid)
    return 0;
  // w scales the perpendicular's direction vector, so the gap is their product: w of -0.5 and a
  // length of 0.02 give 0.01.
  const float gap = std::fabs(w) * norm(perp.e);
  if (gap > tol || u < 0 || u > 1 || v < 0 || v > 1)
    return 0;
  GeoEvalLine(&u, seg, out);
  return 1;
}

// Treats both lines as unbounded: u and v are not held to 0 to 1, so the point may lie outside
// either segment. The gap limit is a fixed 1e-10, which only lines that practically touch can
// meet.
int
crk_lib_IntersectLines_old(GeoLine *seg, GeoLine *bseg, GeoPoint *out)
{
  GeoLine perp;
  GeoPointPar u = 0, v = 0, w = 0;
  if (GeoPerpLine(seg, bseg, &perp, &u, &v, &w) != GeoValid)
    return 0;
  if (std::fabs(w) * norm(perp.e) > 1e-10f)
    return 0;
  GeoEvalLine(&u, seg, out);
  return 1;
}
