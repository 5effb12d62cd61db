#include "CrkObj/test/crk_penny_model.h"

#include "CrkObj/crk_threed.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

GeoPoint
centroid(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> vs(static_cast<size_t>(n));
  red_g_vflist(f, vs.data(), n);
  GeoPoint c{0, 0, 0};
  for (Vertex *v : vs) {
    const GeoPoint q = red_q_xyz(v);
    c = {c.x + q.x / n, c.y + q.y / n, c.z + q.z / n};
  }
  return c;
}

// An entity of the other side's strip of a mated through crack (below the plane z = 0).
constexpr float kBelow = -1e-6f;

bool
below(Vertex *v)
{
  return red_q_xyz(v).z < kBelow;
}

bool
below(Edge *e)
{
  Vertex *ends[2] = {};
  red_g_ve(e, &ends[0], &ends[1]);
  return below(ends[0]);
}

bool
below(Face *f)
{
  return centroid(f).z < kBelow;
}

void
code(const CrkPennyShape &shape, CrkPennyModel *m)
{
  Face *geo = m->geo;
  OdcObject crk = m->crk;
  int &mesh_front_verts = m->mesh_front_verts;
  std::vector<Edge *> &inner_edges = m->inner_edges, &front_edges = m->front_edges;
  const DSentity side = shape.side;
  sas_SetCrkGeoFace(geo, crk);
  sas_SetDCface(geo, fSurf);
  sas_SetDSface(geo, side);
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    sas_SetCrkGeoEdge(e, crk);
    sas_SetDCedge(e, eFrntBdry);
    sas_SetDSedge(e, side);
  }
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    sas_SetDCvt(v, vFrntBdry);
    sas_SetDSvt(v, side);
  }
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    sas_SetDCvt(v, t.type == FACE ? vSurf : vFrntBdry);
    sas_SetDSvt(v, side);
    if (t.type != FACE)
      mesh_front_verts++;
  }
  for (Edge *e : red_hier_edges(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshEdgeParentEntity(e, GEO, &t);
    sas_SetDCedge(e, t.type == FACE ? eSurf : eFrntBdry);
    sas_SetDSedge(e, side);
    (t.type == FACE ? inner_edges : front_edges).push_back(e);
  }
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
  red_setmodel(GEO_MODEL);
}

// The crack codes of a crack face whose geometry edges are coded already (fronts and open
// edges): its vertices from their edges, the mesh level from the parents of its entities.
void
code_from_edges(const CrkPennyShape &shape, CrkPennyModel *m)
{
  const DSentity side = shape.side;
  sas_SetCrkGeoFace(m->geo, m->crk);
  sas_SetDCface(m->geo, fSurf);
  sas_SetDSface(m->geo, side);
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    if (below(v))
      continue;
    int fronts = 0, n = 0;
    for (Edge *e : red_hier_edges(GEO_MODEL)) {
      Vertex *ends[2] = {};
      red_g_ve(e, &ends[0], &ends[1]);
      if (ends[0] != v && ends[1] != v)
        continue;
      n++;
      fronts += sas_GetDCedge(e) == eFrntBdry ? 1 : 0;
    }
    sas_SetDCvt(v, fronts == n ? vFrntBdry : fronts > 0 ? vMixedBdry : vOpenBdry);
    sas_SetDSvt(v, side);
  }
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    if (below(v))
      continue;
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    DCvt cat = vSurf;
    if (t.type == VERTEX)
      cat = sas_GetDCvt(t.top.v);
    else if (t.type == EDGE)
      cat = sas_GetDCedge(t.top.e) == eFrntBdry ? vFrntBdry : vOpenBdry;
    sas_SetDCvt(v, cat);
    sas_SetDSvt(v, side);
    if (cat == vFrntBdry || cat == vMixedBdry)
      m->mesh_front_verts++;
  }
  for (Edge *e : red_hier_edges(MSH_MODEL)) {
    if (below(e))
      continue;
    sasTopEntity t{};
    sas_GetMshEdgeParentEntity(e, GEO, &t);
    const DCedge cat = t.type == FACE ? eSurf : sas_GetDCedge(t.top.e);
    sas_SetDCedge(e, cat);
    sas_SetDSedge(e, side);
    (cat == eFrntBdry ? m->front_edges : m->inner_edges).push_back(e);
  }
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    if (below(f))
      continue;
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
  red_setmodel(GEO_MODEL);
}

// Meshes a face of the penny's plane in triangles (its edges cut already); z is its plane.
bool
mesh_face(Face *geo, float z)
{
  return crk_mesh_plane_face(geo, GeoPoint{0.1f, 0.05f, z});
}

// Cuts every edge of the model into `segments` and meshes geo.
bool
cut_and_mesh(Face *geo, int segments)
{
  float one = 1.0f;
  red_sdv_all(segments, &one, 1);
  return mesh_face(geo, 0.0f);
}

// The mesh faces below a geometry face with their centroids.
std::vector<std::pair<Face *, GeoPoint>>
mesh_faces_of(Face *geo)
{
  std::vector<std::pair<Face *, GeoPoint>> out;
  red_setmodel(MSH_MODEL);
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshFaceParentEntity(f, GEO, &t);
    if (t.type != FACE || t.top.f != geo)
      continue;
    out.emplace_back(f, centroid(f));
  }
  red_setmodel(GEO_MODEL);
  return out;
}

// The other side's mesh faces as mates of the main side's, paired by their centroids in the
// plane; false when the two meshes differ.
bool
mate_strips(Face *main_geo, Face *other_geo)
{
  const auto main = mesh_faces_of(main_geo), other = mesh_faces_of(other_geo);
  if (main.empty() || main.size() != other.size())
    return false;
  for (const auto &[f, c] : main) {
    Face *mate = nullptr;
    for (const auto &[g, d] : other)
      if (std::fabs(c.x - d.x) < 1e-5f && std::fabs(c.y - d.y) < 1e-5f)
        mate = g;
    if (!mate)
      return false;
    sas_SetDCface(mate, fSurf);
    sas_SetDSface(mate, sOther);
    sas_SetMateFace(f, mate);
    sas_SetMateFace(mate, f);
  }
  return true;
}

void
empty_tables()
{
  elc_Init();
  elc_SetMateElemFunc(AitGetMateElements);
  pos_fixture_fill(0, [](const Elc3DVect &, int, int) { return 0.0f; });
  int bem = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
}

} // namespace

bool
crk_mesh_plane_face(Face *geo, GeoPoint inside)
{
  Face *srg = red_level_face_at(SRG, geo, inside.x, inside.y, inside.z);
  if (!srg)
    return false;
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
  float tol = 0;
  msh_get_tolerance(srg, &tol);
  Map_pnt p = red_face_point(geo, inside.x, inside.y, inside.z, 100 * tol);
  p.face = srg;
  p.f_type = SRG;
  return msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr) == 1;
}

bool
crk_through_build(const CrkThroughShape &s, CrkPennyModel *m)
{
  *m = CrkPennyModel{};
  gbl_vldrreset();
  crk_SetClasses();
  const float a = s.half_length, h = 2 * a / s.cuts;
  RedBlockFace strip{PLAN_FACE, {}, {}, 0, 0};
  // Clockwise seen from +z, as the penny.
  for (int i = 0; i <= s.cuts; i++)
    strip.corners.insert(strip.corners.end(), {-a + i * h, h, 0.0f});
  for (int i = s.cuts; i >= 0; i--)
    strip.corners.insert(strip.corners.end(), {-a + i * h, 0.0f, 0.0f});
  if (red_block_add(strip, &m->geo) != 1)
    return false;
  if (s.mate_gap > 0) {
    RedBlockFace other = strip;
    for (size_t k = 2; k < other.corners.size(); k += 3)
      other.corners[k] = -s.mate_gap;
    if (red_block_add(other, &m->mate_geo) != 1)
      return false;
  }
  if (!cut_and_mesh(m->geo, s.segments))
    return false;
  if (m->mate_geo && !mesh_face(m->mate_geo, -s.mate_gap))
    return false;
  m->crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    Vertex *ends[2] = {};
    red_g_ve(e, &ends[0], &ends[1]);
    const GeoPoint p = red_q_xyz(ends[0]), q = red_q_xyz(ends[1]);
    if (p.z < kBelow || q.z < kBelow)
      continue; // the other side's strip
    const bool front = std::fabs(std::fabs(p.x) - a) < 1e-5f && std::fabs(p.x - q.x) < 1e-5f;
    sas_SetCrkGeoEdge(e, m->crk);
    sas_SetDCedge(e, front ? eFrntBdry : eOpenBdry);
    sas_SetDSedge(e, s.side);
  }
  code_from_edges(CrkPennyShape{0, s.segments, s.side}, m);
  if (m->mate_geo && !mate_strips(m->geo, m->mate_geo))
    return false;
  empty_tables();
  return m->crk != 0;
}

bool
crk_penny_build(const CrkPennyShape &s, CrkPennyModel *m)
{
  *m = CrkPennyModel{};
  gbl_vldrreset();
  crk_SetClasses();
  RedBlockFace disk{PLAN_FACE, {}, {}, 0, 0};
  for (int i = s.sides - 1; i >= 0; i--) {
    const double a = 2 * M_PI * i / s.sides;
    disk.corners.insert(disk.corners.end(),
                        {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.0f});
  }
  if (red_block_add(disk, &m->geo) != 1 || !cut_and_mesh(m->geo, s.segments))
    return false;
  m->crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  code(s, m);
  empty_tables();
  return m->crk != 0;
}

namespace {

// The semi-axes of the graded penny being built (1 and 1 for a circle).
float graded_sx = 1.0f, graded_sy = 1.0f;

// The radius of a vertex in the metric of the front's ellipse: 1 on the front.
float
radius_of(Vertex *v)
{
  const GeoPoint q = red_q_xyz(v);
  return std::hypot(q.x / graded_sx, q.y / graded_sy);
}

// The parametric angles of n corners on the ellipse of semi-axes sx, sy at equal arc lengths,
// the first at angle 0.
std::vector<double>
equal_arc_angles(int n, double sx, double sy)
{
  constexpr int kSteps = 1 << 16;
  std::vector<double> arc(kSteps + 1, 0.0);
  for (int k = 0; k < kSteps; k++) {
    const double t = 2 * M_PI * (k + 0.5) / kSteps;
    arc[k + 1] = arc[k] + std::hypot(sx * std::sin(t), sy * std::cos(t)) * 2 * M_PI / kSteps;
  }
  std::vector<double> out(static_cast<size_t>(n));
  int k = 0;
  for (int i = 0; i < n; i++) {
    const double want = arc[kSteps] * i / n;
    while (k < kSteps && arc[k + 1] < want)
      k++;
    const double f = arc[k + 1] > arc[k] ? (want - arc[k]) / (arc[k + 1] - arc[k]) : 0.0;
    out[static_cast<size_t>(i)] = 2 * M_PI * (k + f) / kSteps;
  }
  return out;
}

// An edge of the graded penny on its front (both ends on the unit circle).
bool
on_front(Edge *e)
{
  Vertex *ends[2] = {};
  red_g_ve(e, &ends[0], &ends[1]);
  return std::fabs(radius_of(ends[0]) - 1) < 1e-4f && std::fabs(radius_of(ends[1]) - 1) < 1e-4f;
}

// Every face of the graded penny is a crack face; its front edges and their vertices are the
// front, the rest (radial and inner edges, the inner corners) lie inside the crack face.
void
code_graded(DSentity side, CrkPennyModel *m)
{
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    sas_SetCrkGeoFace(f, m->crk);
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    sas_SetCrkGeoEdge(e, m->crk);
    sas_SetDCedge(e, on_front(e) ? eFrntBdry : eSurf);
    sas_SetDSedge(e, side);
  }
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    sas_SetDCvt(v, std::fabs(radius_of(v) - 1) < 1e-4f ? vFrntBdry : vSurf);
    sas_SetDSvt(v, side);
  }
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    DCvt cat = vSurf;
    if (t.type == VERTEX)
      cat = sas_GetDCvt(t.top.v);
    else if (t.type == EDGE && sas_GetDCedge(t.top.e) == eFrntBdry)
      cat = vFrntBdry;
    sas_SetDCvt(v, cat);
    sas_SetDSvt(v, side);
    if (cat == vFrntBdry)
      m->mesh_front_verts++;
  }
  for (Edge *e : red_hier_edges(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshEdgeParentEntity(e, GEO, &t);
    const DCedge cat = t.type == EDGE ? sas_GetDCedge(t.top.e) : eSurf;
    sas_SetDCedge(e, cat);
    sas_SetDSedge(e, side);
    (cat == eFrntBdry ? m->front_edges : m->inner_edges).push_back(e);
  }
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
  red_setmodel(GEO_MODEL);
}

} // namespace

bool
crk_graded_penny_build(const CrkGradedPennyShape &s, CrkPennyModel *m)
{
  *m = CrkPennyModel{};
  if (s.sectors < 3 || s.sides % s.sectors != 0 || !(s.inner_radius > 0 && s.inner_radius < 1))
    return false;
  gbl_vldrreset();
  crk_SetClasses();
  const int per = s.sides / s.sectors;
  const float ri = s.inner_radius;
  graded_sx = s.semi_x;
  graded_sy = s.semi_y;
  const bool circle = s.semi_x == 1.0f && s.semi_y == 1.0f;
  std::vector<double> angles(static_cast<size_t>(s.sides) + 1);
  if (circle) {
    for (int i = 0; i <= s.sides; i++)
      angles[static_cast<size_t>(i)] = 2 * M_PI * i / s.sides;
  } else {
    angles = equal_arc_angles(s.sides, s.semi_x, s.semi_y);
    angles.push_back(2 * M_PI);
  }
  // Corner i of the front (i = 0 .. sides) scaled by radius.
  const auto corner = [&](std::vector<float> &c, int i, float radius) {
    const double t = angles[static_cast<size_t>(i)];
    c.insert(c.end(), {static_cast<float>(radius * s.semi_x * std::cos(t)),
                       static_cast<float>(radius * s.semi_y * std::sin(t)), 0.0f});
  };
  // Corner i of the ring: the front's moved inwards along the normal by s.ring; the front's
  // own without a ring.
  const auto outer = [&](std::vector<float> &c, int i) {
    const double t = angles[static_cast<size_t>(i)];
    const double nx = std::cos(t) / s.semi_x, ny = std::sin(t) / s.semi_y, nn = std::hypot(nx, ny);
    c.insert(c.end(), {static_cast<float>(s.semi_x * std::cos(t) - s.ring * nx / nn),
                       static_cast<float>(s.semi_y * std::sin(t) - s.ring * ny / nn), 0.0f});
  };
  std::vector<std::pair<Face *, GeoPoint>> faces;
  if (s.ring > 0) {
    for (int j = 0; j < s.sectors; j++) {
      RedBlockFace band{PLAN_FACE, {}, {}, 0, 0};
      for (int i = (j + 1) * per; i >= j * per; i--)
        corner(band.corners, i, 1.0f);
      for (int i = j * per; i <= (j + 1) * per; i++)
        outer(band.corners, i);
      Face *f = nullptr;
      if (red_block_add(band, &f) != 1)
        return false;
      std::vector<float> c;
      corner(c, j * per + per / 2, 1.0f);
      outer(c, j * per + per / 2);
      faces.emplace_back(f, GeoPoint{0.5f * (c[0] + c[3]), 0.5f * (c[1] + c[4]), 0.0f});
    }
  }
  double perimeter = 0;
  for (int i = 0; i < s.sides; i++) {
    std::vector<float> c;
    corner(c, i, 1.0f);
    corner(c, i + 1, 1.0f);
    perimeter += std::hypot(c[3] - c[0], c[4] - c[1]);
  }
  // Clockwise seen from +z, as the penny: each sector along the front backwards in the angle,
  // then inwards and along the inner polygon.
  for (int j = 0; j < s.sectors; j++) {
    RedBlockFace sector{PLAN_FACE, {}, {}, 0, 0};
    for (int i = (j + 1) * per; i >= j * per; i--)
      outer(sector.corners, i);
    corner(sector.corners, j * per, ri);
    corner(sector.corners, (j + 1) * per, ri);
    Face *f = nullptr;
    if (red_block_add(sector, &f) != 1)
      return false;
    // Inside: the middle of the sector's middle corners of the front and of the inner polygon.
    std::vector<float> c;
    outer(c, j * per + per / 2);
    corner(c, j * per, ri);
    corner(c, (j + 1) * per, ri);
    faces.emplace_back(f, GeoPoint{0.5f * c[0] + 0.25f * (c[3] + c[6]),
                                   0.5f * c[1] + 0.25f * (c[4] + c[7]), 0.0f});
  }
  RedBlockFace inner{PLAN_FACE, {}, {}, 0, 0};
  for (int j = s.sectors - 1; j >= 0; j--)
    corner(inner.corners, j * per, ri);
  if (red_block_add(inner, &m->geo) != 1)
    return false;
  faces.emplace_back(m->geo, GeoPoint{0.1f * ri * s.semi_x, 0.05f * ri * s.semi_y, 0.0f});
  // The radial edges graded from the front's segment length to the inner sides'.
  const double h_front = perimeter / (s.sides * s.segments);
  double inner_perimeter = 0;
  for (int j = 0; j < s.sectors; j++) {
    std::vector<float> c;
    corner(c, j * per, ri);
    corner(c, (j + 1) * per, ri);
    inner_perimeter += std::hypot(c[3] - c[0], c[4] - c[1]);
  }
  const double h_inner = inner_perimeter / (s.sectors * s.inner_segments);
  // The ends of an edge: on the front, on the inner polygon or on the ring.
  const auto kind = [ri](Vertex *v) {
    const float r = radius_of(v);
    return std::fabs(r - 1) < 1e-4f ? 'f' : std::fabs(r - ri) < 1e-4f ? 'i' : 'r';
  };
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    red_setmodel(SRG_MODEL);
    Vertex *ends[2] = {};
    red_g_ve(e, &ends[0], &ends[1]);
    const char k0 = kind(ends[0]), k1 = kind(ends[1]);
    float ratio = 1.0f;
    int n = s.segments;
    if (k0 == 'i' && k1 == 'i') {
      n = s.inner_segments;
    } else if (k0 == 'i' || k1 == 'i') {
      n = s.radial_segments;
      // The first segment, at the start vertex, is ratio times as long as the last.
      ratio = static_cast<float>(k1 == 'i' ? h_front / h_inner : h_inner / h_front);
    } else if (k0 != k1) {
      n = 1; // across the ring
    }
    if (red_sdv_ve(e, n, &ratio, 0) != 1)
      return false;
  }
  red_setmodel(GEO_MODEL);
  for (const auto &[f, inside] : faces)
    if (!crk_mesh_plane_face(f, inside))
      return false;
  m->crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  code_graded(s.side, m);
  empty_tables();
  return m->crk != 0;
}

namespace {

GeoPoint
operator+(GeoPoint p, GeoPoint q)
{
  return {p.x + q.x, p.y + q.y, p.z + q.z};
}

GeoPoint
operator-(GeoPoint p, GeoPoint q)
{
  return {p.x - q.x, p.y - q.y, p.z - q.z};
}

GeoPoint
operator*(double s, GeoPoint p)
{
  return {static_cast<float>(s * p.x), static_cast<float>(s * p.y), static_cast<float>(s * p.z)};
}

double
dot3(GeoPoint p, GeoPoint q)
{
  return double(p.x) * q.x + double(p.y) * q.y + double(p.z) * q.z;
}

GeoPoint
cross3(GeoPoint p, GeoPoint q)
{
  return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}

double
len3(GeoPoint p)
{
  return std::sqrt(dot3(p, p));
}

GeoPoint
unit3(GeoPoint p)
{
  const double l = len3(p);
  return l > 0 ? (1 / l) * p : p;
}

template <class T>
T *
lvl_child(Hchy_level lv, Desc_type kind, T *x)
{
  return reinterpret_cast<T *>(red_lvl_child(lv, kind, reinterpret_cast<char *>(x)));
}

// A node of the rows: its point and, once it exists, its mesh vertex.
struct RowNode {
  GeoPoint p;
  Vertex *v = nullptr;
  double t = 0;     ///< position along the front, in front segments
  double depth = 0; ///< distance from the front of a row parallel to it
  double scale = 0; ///< scale about the corner of a scaled row
  bool placed = false;
  Map_pnt at{}; ///< the point as given to the first element at the node
};

// The mesh vertices inside a GEO edge.
std::vector<RowNode>
inner_nodes(Edge *geo)
{
  std::vector<RowNode> out;
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    if (t.type == EDGE && t.top.e == geo)
      out.push_back({red_q_xyz(v), v});
  }
  red_setmodel(GEO_MODEL);
  return out;
}

// The mesh vertex of a GEO vertex.
RowNode
corner_node(Vertex *geo)
{
  RowNode out{red_q_xyz(geo), nullptr};
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    if (t.type == VERTEX && t.top.v == geo)
      out.v = v;
  }
  red_setmodel(GEO_MODEL);
  return out;
}

// Cuts the straight GEO edge at the distances `at` (increasing, inside the edge) from its end
// `from`.
bool
cut_line_at(Edge *geo, GeoPoint from, std::vector<double> at)
{
  Edge *sdm = lvl_child(GEO, EDGE, geo);
  Edge *srg = sdm ? lvl_child(SDM, EDGE, sdm) : nullptr;
  Edge *sdv = srg ? lvl_child(SRG, EDGE, srg) : nullptr;
  if (!sdv || !sdv->eeu_ptr)
    return false;
  Vertex *ends[2] = {};
  red_g_ve(geo, &ends[0], &ends[1]);
  const GeoPoint p = red_q_xyz(ends[0]), q = red_q_xyz(ends[1]);
  const double length = len3(q - p);
  const GeoPoint start = red_q_xyz(sdv->eeu_ptr->euvu_ptr->vuv_ptr);
  const bool reversed = len3(start - from) > 0.5 * length;
  const GeoPoint other = len3(start - p) < len3(start - q) ? q : p;
  if (reversed) {
    for (double &s : at)
      s = length - s;
    std::reverse(at.begin(), at.end());
  }
  std::vector<GeoPoint> pts;
  std::vector<float> ratios;
  double done = 0;
  for (double s : at) {
    pts.push_back(start + (s / length) * (other - start));
    ratios.push_back(static_cast<float>((s - done) / (length - done)));
    done = s;
  }
  std::vector<Vertex *> made(pts.size());
  const int ok =
      red_sdv_gen(srg, static_cast<int>(pts.size()), pts.data(), ratios.data(), 0, made.data());
  red_setmodel(GEO_MODEL);
  return ok == 1;
}

// The points of a row between the ends p and q (exclusive) with n segments, at front positions
// t in [0, 1] along the front's nodes f with the inward normals nf: the front offset inwards by
// depth, or scaled about the corner c by scale when depth is negative.
std::vector<RowNode>
row_points(const std::vector<RowNode> &f,
           const std::vector<GeoPoint> &nf,
           GeoPoint c,
           RowNode p,
           RowNode q,
           int n,
           double depth,
           double scale)
{
  std::vector<RowNode> out{p};
  const int m = static_cast<int>(f.size()) - 1;
  for (int j = 1; j < n; j++) {
    const double t = double(j) * m / n;
    const int i = std::min(static_cast<int>(t), m - 1);
    const double w = t - i;
    const GeoPoint at = f[i].p + w * (f[i + 1].p - f[i].p);
    if (depth >= 0)
      out.push_back({at + depth * unit3(nf[i] + w * (nf[i + 1] - nf[i])), nullptr, t, depth, 0});
    else
      out.push_back({c + scale * (at - c), nullptr, t, 0, scale});
  }
  if (n > 0)
    out.push_back(q);
  return out;
}

double
polyline_length(const std::vector<RowNode> &pts)
{
  double l = 0;
  for (size_t i = 0; i + 1 < pts.size(); i++)
    l += len3(pts[i + 1].p - pts[i].p);
  return l;
}

} // namespace

bool
crk_mesh_front_rows(Face *geo, const CrkFrontRows &rows)
{
  red_setmodel(GEO_MODEL);
  int ne = 0;
  red_g_nef(geo, &ne);
  if (ne != 3 || rows.front_segments < 1 || !(rows.ring > 0))
    return false;
  std::vector<Edge *> es(3);
  red_g_eflist(geo, es.data(), 3);
  Edge *front = nullptr;
  std::vector<Edge *> sides;
  for (Edge *e : es) {
    if (sas_GetDCedge(e) == eFrntBdry && !front)
      front = e;
    else
      sides.push_back(e);
  }
  if (!front || sides.size() != 2)
    return false;
  // The corner: the end the two straight edges share; the front's ends, each on one of them.
  Vertex *s0[2] = {}, *s1[2] = {};
  red_g_ve(sides[0], &s0[0], &s0[1]);
  red_g_ve(sides[1], &s1[0], &s1[1]);
  Vertex *corner = s0[0] == s1[0] || s0[0] == s1[1] ? s0[0] : s0[1];
  if (corner != s1[0] && corner != s1[1])
    return false;
  const RowNode c_node = corner_node(corner);
  const GeoPoint c = c_node.p;
  // Start the front at the end of sides[0].
  const RowNode n_start = corner_node(s0[0] == corner ? s0[1] : s0[0]);
  const RowNode n_end = corner_node(s1[0] == corner ? s1[1] : s1[0]);
  const GeoPoint p_start = n_start.p, p_end = n_end.p;
  if (!c_node.v || !n_start.v || !n_end.v)
    return false;
  const GeoPoint nrm = unit3(cross3(p_start - c, p_end - c));
  const GeoPoint ex = unit3(p_start - c), ey = cross3(nrm, ex);
  const auto angle = [&](GeoPoint q) { return std::atan2(dot3(q - c, ey), dot3(q - c, ex)); };

  // The cuts: the front into front_segments, the straight edges at the rows' depths.
  if (inner_nodes(front).size() != static_cast<size_t>(rows.front_segments - 1)) {
    red_setmodel(SRG_MODEL);
    Edge *sdm = lvl_child(GEO, EDGE, front);
    Edge *srg = sdm ? lvl_child(SDM, EDGE, sdm) : nullptr;
    float one = 1.0f;
    if (!srg || red_sdv_ve(srg, rows.front_segments, &one, 0) != 1)
      return false;
    red_setmodel(GEO_MODEL);
  }
  std::vector<RowNode> f = inner_nodes(front);
  std::sort(f.begin(), f.end(),
            [&](const RowNode &a, const RowNode &b) { return angle(a.p) < angle(b.p); });
  f.insert(f.begin(), n_start);
  f.push_back(n_end);
  const int nf_seg = static_cast<int>(f.size()) - 1;
  // Inward normals in the face's plane.
  std::vector<GeoPoint> nf(f.size());
  for (size_t i = 0; i < f.size(); i++) {
    const GeoPoint t = f[std::min(i + 1, f.size() - 1)].p - f[i > 0 ? i - 1 : 0].p;
    GeoPoint n = unit3(cross3(nrm, t));
    if (dot3(n, c - f[i].p) < 0)
      n = -1.0 * n;
    nf[i] = n;
  }
  std::vector<double> depths;
  for (double d = rows.ring, w = rows.ring; d <= rows.offset_depth + 1e-9; w *= rows.growth, d += w)
    depths.push_back(d);
  if (depths.empty())
    depths.push_back(rows.ring);
  std::vector<double> scales;
  for (double s = rows.scaled_from; s >= rows.scaled_to; s *= 1 - rows.scaled_step)
    scales.push_back(s);
  const auto cuts = [&](Edge *side, GeoPoint end) {
    const double length = len3(end - c);
    std::vector<double> at(depths);
    for (double s : scales)
      at.push_back((1 - s) * length);
    if (at.back() >= length || depths.back() >= (1 - rows.scaled_from) * length)
      return std::vector<RowNode>{};
    if (inner_nodes(side).empty() && !cut_line_at(side, end, at))
      return std::vector<RowNode>{};
    std::vector<RowNode> nodes = inner_nodes(side);
    std::sort(nodes.begin(), nodes.end(), [&](const RowNode &a, const RowNode &b) {
      return len3(a.p - end) < len3(b.p - end);
    });
    return nodes;
  };
  const std::vector<RowNode> r0 = cuts(sides[0], p_start), r1 = cuts(sides[1], p_end);
  const size_t n_rows = depths.size() + scales.size();
  if (r0.size() != n_rows || r1.size() != n_rows)
    return false;

  // The rows, the front first and the corner last.
  std::vector<std::vector<RowNode>> all{f};
  const double spacing = polyline_length(f) / nf_seg;
  double prev_depth = 0;
  int n = nf_seg;
  for (size_t k = 0; k < n_rows; k++) {
    const bool offset = k < depths.size();
    const double depth = offset ? depths[k] : -1;
    const double scale = offset ? 1 : scales[k - depths.size()];
    std::vector<RowNode> row = row_points(f, nf, c, r0[k], r1[k], n, depth, scale);
    // Fewer segments where the rows grow apart.
    const double here =
        offset ? depth : 0.5 * (len3(r0[k].p - c) + len3(r1[k].p - c)) * (1 - scale);
    const double gap = std::max(spacing, here - prev_depth);
    prev_depth = here;
    const int want = std::max(1, static_cast<int>(std::ceil(polyline_length(row) / gap)));
    if (want < n) {
      n = want;
      row = row_points(f, nf, c, r0[k], r1[k], n, depth, scale);
    }
    all.push_back(row);
  }
  all.push_back({c_node});

  // The elements between each row and the next, seen from the face's outside in the order
  // of its mesh faces.
  GeoPoint mid = c + 0.5 * (f[static_cast<size_t>(nf_seg / 2)].p - c);
  sgCoordSys sys{};
  if (sgUnitTriadAtPt(geo, &mid, &sys) != sgTrue)
    return false;
  const bool flip = dot3(sys.n3, nrm) > 0;
  Face *srg = red_level_face_at(SRG, geo, mid.x, mid.y, mid.z);
  Face *sdv = red_level_face_at(SDV, geo, mid.x, mid.y, mid.z);
  if (!srg || !sdv)
    return false;
  float tol = 0;
  msh_get_tolerance(srg, &tol);
  // The face's parameters at the vertices of its boundary, as its unmeshed loop holds them.
  std::vector<std::pair<Vertex *, GeoSurfPar>> loop_uv;
  {
    Face *msh = lvl_child(SDV, FACE, sdv);
    Loopuse *lu = msh && msh->ffu_ptr ? msh->ffu_ptr->fulu_ptr : nullptr;
    if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
      return false;
    Edgeuse *e0 = lu->dwn.lueu_ptr;
    for (Edgeuse *eu = e0; eu && loop_uv.size() < 100000;) {
      GeoSurfPar uv{0, 0};
      sas_vertexuse(GET_UV, reinterpret_cast<Sas_arg>(eu->euvu_ptr->a_ptr),
                    reinterpret_cast<Sas_arg>(&uv), 0, 0);
      loop_uv.emplace_back(eu->euvu_ptr->vuv_ptr, uv);
      eu = eu->fwd.lueu_cw == e0 ? nullptr : eu->fwd.lueu_cw;
    }
  }
  const auto uv_of = [&](Vertex *v, GeoSurfPar *uv) {
    for (const auto &[w, q] : loop_uv)
      if (w == v) {
        *uv = q;
        return true;
      }
    return false;
  };
  // The parameters inside follow the rows: between the front's and the corner's, at the
  // node's fraction of the way from the corner to the front. The points themselves are the
  // rows' own; the face's parametrisation need not reproduce its front.
  GeoSurfPar uv_c{};
  std::vector<GeoSurfPar> uv_f(f.size());
  if (!uv_of(c_node.v, &uv_c))
    return false;
  for (size_t i = 0; i < f.size(); i++)
    if (!uv_of(f[i].v, &uv_f[i]))
      return false;
  const auto node = [&](const RowNode &r) {
    Map_pnt p = red_face_point(geo, r.p.x, r.p.y, r.p.z, tol);
    GeoSurfPar uv{};
    if (!r.v || !uv_of(r.v, &uv)) {
      const int i = std::min(static_cast<int>(r.t), static_cast<int>(f.size()) - 2);
      const double w = r.t - i;
      const GeoPoint at = f[i].p + w * (f[i + 1].p - f[i].p);
      const double frac = r.scale > 0 ? r.scale : 1 - r.depth / len3(at - c);
      const double fu = (1 - w) * uv_f[i].u + w * uv_f[i + 1].u;
      const double fv = (1 - w) * uv_f[i].v + w * uv_f[i + 1].v;
      uv.u = static_cast<float>(uv_c.u + frac * (fu - uv_c.u));
      uv.v = static_cast<float>(uv_c.v + frac * (fv - uv_c.v));
    }
    p.u = uv.u;
    p.v = uv.v;
    p.x = r.p.x;
    p.y = r.p.y;
    p.z = r.p.z;
    p.face = srg;
    p.f_type = SRG;
    return p;
  };
  red_setmodel(SRG_MODEL);
  // Each corner by its vertex once that exists.
  const auto put = [&](RowNode &a, RowNode &b, RowNode &d) {
    RowNode *ns[3] = {&a, flip ? &d : &b, flip ? &b : &d};
    Map_pnt pts[3];
    for (int q = 0; q < 3; q++) {
      if (!ns[q]->placed)
        ns[q]->at = node(*ns[q]);
      ns[q]->placed = true;
      pts[q] = ns[q]->at;
    }
    Vertex *known[3] = {ns[0]->v, ns[1]->v, ns[2]->v};
    if (red_a_mf(3, pts, known, sdv) != 1)
      return false;
    for (int q = 0; q < 3; q++)
      ns[q]->v = known[q];
    return true;
  };
  for (size_t k = 0; k + 1 < all.size(); k++) {
    std::vector<RowNode> &a = all[k], &b = all[k + 1];
    const size_t m = a.size() - 1, nb = b.size() - 1;
    size_t i = 0, j = 0;
    while (i < m || j < nb) {
      const bool along_a = j == nb || (i < m && (i + 1) * nb <= (j + 1) * m);
      const bool ok = along_a ? put(a[i], a[i + 1], b[j]) : put(a[i], b[j + 1], b[j]);
      if (!ok) {
        red_setmodel(GEO_MODEL);
        return false;
      }
      (along_a ? i : j)++;
    }
  }
  red_setmodel(GEO_MODEL);
  return true;
}
