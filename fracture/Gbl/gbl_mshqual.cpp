// Surface mesh quality and correction: element measures, statistics, the vertex test, the
// measure of one face's mesh, the whole-mesh statistics, the mesh vertices of a subregion face,
// the points proposed near bad vertices and the correction of free meshes.

#include "Gbl/gbl_mshqual.h"

#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Msh/msh_face.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Measures elements by area and by an aspect ratio that grows as a triangle flattens, and judges
// evenness by the relative standard deviation, the spread in percent of the mean. The vertex test
// applies this to the faces round one mesh vertex, the face measure to one subregion face.
// Correction uses both: bad vertices yield candidate points, the face is remeshed with them, and
// the new mesh stays if its measure is no worse. Helpers switch the current level, so code that
// relies on a level sets it just before use. Arrays handed out are released by the caller with
// utl_free.
constexpr DspObj kMshObject = 4;
// Upper cap of the aspect ratio, and also the finite substitute where a relative deviation or a
// face measure has no usable value.
constexpr float kDegenerateAspect = 1.0e6f;
constexpr int kFreeMeshClass = 5;
// In percent, shared by gbl_msh_quality_at_vt and gbl_msh_correct_one; gbl_msh_quality takes its
// own cutoff instead. The setter stores any value unchecked.
float rsd_cutoff = 80.0f;

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

std::vector<Vertex *>
face_vertices(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> v(size_t(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_vflist(f, v.data(), n);
  return v;
}

// The vertex count of a mesh face by its element type.
int
element_vertices(Face *f)
{
  // A face without a_ptr has no element type; the 0 matches neither group, so the count comes from
  // the topology below.
  const intptr_t t =
      f->a_ptr ? reinterpret_cast<intptr_t>(sas_msh_face(GET_M_F_TYPE, arg(f->a_ptr), 0, 0, 0)) : 0;
  if (t == 2 || t == 4 || t == 6)
    return 3;
  if (t == 3 || t == 5 || t == 7)
    return 4;
  int n = 0;
  red_g_nvf(f, &n);
  return n;
}

// Null when the parent is not a face, for example when the lookup leaves the preset MODEL in
// place.
Face *
srg_parent_of_face(Face *msh)
{
  sasTopEntity e{};
  e.type = MODEL;
  sas_GetMshFaceParentEntity(msh, SRG, &e);
  return e.type == FACE ? e.top.f : nullptr;
}

sasTopEntity
srg_parent_of_vertex(Vertex *v)
{
  sasTopEntity e{};
  e.type = MODEL;
  sas_GetMshVtParentEntity(v, SRG, &e);
  return e;
}

// The adjacency list may name a face more than once; each is kept once, in order of first
// appearance, so that no face weighs double in the statistics.
std::vector<Face *>
faces_at(Vertex *v)
{
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face *> f(size_t(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_fvlist(v, f.data(), n);
  std::vector<Face *> out;
  for (Face *x : f)
    if (x && std::find(out.begin(), out.end(), x) == out.end())
      out.push_back(x);
  return out;
}

// Averages at most nv vertices and no more than the face has. A face without vertices gives the
// origin, since the division is skipped.
GeoPoint
centroid(Face *f, int nv)
{
  const std::vector<Vertex *> v = face_vertices(f);
  GeoPoint c{0, 0, 0};
  const int n = std::min(nv, int(v.size()));
  for (int i = 0; i < n; i++) {
    const GeoPoint p = gbl_vertex_xyz(v[size_t(i)]);
    c.x += p.x;
    c.y += p.y;
    c.z += p.z;
  }
  if (n > 0) {
    c.x /= float(n);
    c.y /= float(n);
    c.z /= float(n);
  }
  return c;
}

// The unit normal of the plane through the face's first three vertices; false when they lie on
// one line.
bool
face_normal(Face *f, double n[3])
{
  const std::vector<Vertex *> v = face_vertices(f);
  if (v.size() < 3)
    return false;
  const GeoPoint a = gbl_vertex_xyz(v[0]), b = gbl_vertex_xyz(v[1]), c = gbl_vertex_xyz(v[2]);
  const double r[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
  const double s[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
  n[0] = r[1] * s[2] - r[2] * s[1];
  n[1] = r[2] * s[0] - r[0] * s[2];
  n[2] = r[0] * s[1] - r[1] * s[0];
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Written as a negation so that a NaN length is refused along with zero; n is then left
  // unnormalised.
  if (!(len > 0.0))
    return false;
  for (int i = 0; i < 3; i++)
    n[i] /= len;
  return true;
}

// Circumradius over inradius of the triangle of sides a, b, c, finite for every input.
float
triangle_aspect(double a, double b, double c)
{
  const double p = (a + b + c) / 2.0;
  // Rounding can make the product slightly negative for a nearly flat triangle; clamped to 0 it
  // takes the degenerate branch instead of reaching the square root.
  const double q = std::max(0.0, (p - a) * (p - b) * (p - c));
  if (!(p > 0.0) || !(q > 0.0))
    return kDegenerateAspect;
  // Sides 3, 4, 5 give p = 6 and q = 6, so rho = 1, R = 60 / 24 = 2.5 and the ratio is 2.5. An
  // equilateral triangle gives 2, the smallest possible value.
  const double rho = std::sqrt(q / p);
  const double R = a * b * c / (4.0 * std::sqrt(p * q));
  const double asp = R / rho;
  return std::isfinite(asp) ? float(std::min(asp, double(kDegenerateAspect))) : kDegenerateAspect;
}

double
dist(const GeoPoint &p, const GeoPoint &q)
{
  const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void
measure(Face *f, int nv, float *area, float *aspect)
{
  const std::vector<Vertex *> v = face_vertices(f);
  float len[4] = {0, 0, 0, 0};
  // An element that cannot be measured gets area 0 and the worst aspect rather than being dropped,
  // so it shows up in the spread.
  if (int(v.size()) < nv || nv < 3 || nv > 4) {
    *area = 0.0f;
    *aspect = kDegenerateAspect;
    return;
  }
  Vertex *vts[4] = {v[0], v[1], v[2], nv == 4 ? v[3] : nullptr};
  gbl_msh_tri_area(vts, nv, len, area, aspect);
}

// Gathers the mesh faces whose subregion parent is the face (the MSH level made current).
std::vector<Face *>
mesh_faces_of(Face *srg_face)
{
  std::vector<Face *> out;
  red_setmodel(MSH_MODEL);
  gbl_each_face([&](Face *f) {
    if (srg_parent_of_face(f) == srg_face)
      out.push_back(f);
    return true;
  });
  return out;
}

// False for NaN and infinity as well, so callers test its negation to treat those as bad.
bool
not_bad(float v, float limit)
{
  return std::isfinite(v) && v <= limit;
}

// A candidate point for the correction of srg_face: the point on the mesh face.
void
append(int *n_pts, Map_pnt **pts, Face *f, const GeoPoint &p)
{
  auto *grown = static_cast<Map_pnt *>(utl_realloc(*pts, size_t(*n_pts + 1) * sizeof(Map_pnt)));
  if (!grown)
    return;
  *pts = grown;
  Map_pnt m{};
  m.face = f;
  m.f_type = MSH;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  (*pts)[*n_pts] = m;
  ++*n_pts;
}

bool
on_face(Face *f, Face *srg_face)
{
  return srg_parent_of_face(f) == srg_face;
}

// The point mapped onto the face, the tolerance doubled before every try, ten tries at most.
bool
map_onto(Face *srg_face, float c_tol, const GeoPoint &p, Map_pnt *out)
{
  float tol = c_tol;
  for (int k = 0; k < 10; k++) {
    // Doubling comes first, so the tries run from 2 to 1024 times c_tol: 0.01 gives 0.02 up to
    // 10.24. The call receives a copy, which keeps the sequence independent of what it writes
    // back.
    tol *= 2.0f;
    GeoPoint q = p;
    Map_pnt m{};
    float t = tol;
    if (gbl_i_clstpt_face(SRG, &t, srg_face, &q, &m, 0) == 1) {
      *out = m;
      return true;
    }
  }
  return false;
}

// Fallback of gbl_msh_correct_one: meshes the face from the saved interior positions. Positions
// that do not map onto the face within c_tol are left out, and with none left nothing is meshed
// and the answer is 0.
int
remesh_only(Face *srg_face, float c_tol, const std::vector<GeoPoint> &kept)
{
  std::vector<Map_pnt> list;
  for (const GeoPoint &p : kept) {
    GeoPoint q = p;
    Map_pnt m{};
    float t = c_tol;
    if (gbl_i_clstpt_face(SRG, &t, srg_face, &q, &m, 0) == 1)
      list.push_back(m);
  }
  if (list.empty())
    return 0;
  // The pick only names the face: the first point is handed again as an interior point, so that
  // the mesh comes back with every interior vertex it had.
  list.insert(list.begin(), list.front());
  gblPtCollection c = {int(list.size()), list.data()};
  red_setmodel(SRG_MODEL);
  return gbl_msh_useronly_ArbReg(&c);
}

} // namespace

float
gbl_msh_rsd_cutoff(void)
{
  return rsd_cutoff;
}

void
gbl_msh_set_rsd_cutoff(float cutoff)
{
  rsd_cutoff = cutoff;
}

// Takes 3 or 4 vertices in loop order; length needs room for nv entries, entry i being the side
// from vertex i to the next, the last one closing the loop.
int
gbl_msh_tri_area(Vertex **vts, int nv, float *length, float *area, float *aspect)
{
  GeoPoint p[4]{};
  for (int i = 0; i < nv && i < 4; i++)
    p[i] = gbl_vertex_xyz(vts[i]);
  const double r[3] = {double(p[1].x) - p[0].x, double(p[1].y) - p[0].y, double(p[1].z) - p[0].z};
  const double s[3] = {double(p[2].x) - p[0].x, double(p[2].y) - p[0].y, double(p[2].z) - p[0].z};
  const double c[3] = {r[1] * s[2] - r[2] * s[1], r[2] * s[0] - r[0] * s[2],
                       r[0] * s[1] - r[1] * s[0]};
  *area = float(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
  for (int i = 0; i < nv; i++)
    length[i] = float(dist(p[i], p[(i + 1) % nv]));
  if (nv == 4) {
    // Each diagonal splits the quadrilateral into two triangles of its own sides; the better
    // split's worse triangle measures it.
    const double d02 = dist(p[0], p[2]), d13 = dist(p[1], p[3]);
    // Sides 0 and 1 meet at vertex 1, so the diagonal 0-2 closes them, and likewise sides 2 and 3.
    // A unit square gives triangles of sides 1, 1, 1.414 and an aspect of about 2.414 for either
    // split.
    const float a02 = std::max(triangle_aspect(length[0], length[1], d02),
                               triangle_aspect(d02, length[2], length[3]));
    const float a13 = std::max(triangle_aspect(length[1], length[2], d13),
                               triangle_aspect(d13, length[3], length[0]));
    *aspect = std::min(a02, a13);
  } else {
    *aspect = triangle_aspect(length[0], length[1], length[2]);
  }
  return 1;
}

// Needs at least two values; with fewer it answers 0 and leaves the outputs unwritten, so callers
// must check the result before reading them.
int
gbl_msh_stats(
    const float *list, int num, float *mean, float *stdev, float *rsd, float *min, float *max)
{
  if (!list || num < 2)
    return 0;
  double sum = 0.0, lo = list[0], hi = list[0];
  for (int i = 0; i < num; i++) {
    sum += list[i];
    lo = std::min(lo, double(list[i]));
    hi = std::max(hi, double(list[i]));
  }
  const double avg = sum / num;
  double sq = 0.0;
  for (int i = 0; i < num; i++)
    sq += (list[i] - avg) * (list[i] - avg);
  // Dividing by num - 1 gives the sample deviation and is why one value is refused. The values 1
  // and 4 have mean 2.5, deviation 2.12 and relative deviation 84.9 percent.
  const double sd = std::sqrt(sq / (num - 1));
  *mean = float(avg);
  *stdev = float(sd);
  *rsd = sd == 0.0 ? 0.0f : avg != 0.0 ? float(sd / std::fabs(avg) * 100.0) : kDegenerateAspect;
  *min = float(lo);
  *max = float(hi);
  return 1;
}

// Judges the mesh faces round v. *nf is their number when the vertex is bad and 0 when it is not,
// but *faces is filled in both cases and must be freed either way. The return value is just the
// angle flag, so a vertex may be bad with a return of 0. A null srg_face leaves the angle test
// out.
int
gbl_msh_quality_about_vt(float cutoff, Vertex *v, int *nf, Face ***faces, Face *srg_face)
{
  GblKeepLevel keep;
  red_setmodel(MSH_MODEL);
  const std::vector<Face *> around = faces_at(v);
  std::vector<float> areas, aspects;
  bool not_a_number = false;
  for (Face *f : around) {
    if (element_vertices(f) > 4)
      continue;
    float a = 0, b = 0;
    // Passing 3 measures a quadrilateral by its first three vertices, so triangles and
    // quadrilaterals enter the same lists on the same terms.
    measure(f, 3, &a, &b);
    not_a_number = not_a_number || !std::isfinite(a) || !std::isfinite(b);
    areas.push_back(a);
    aspects.push_back(b);
  }
  bool bad = not_a_number;
  float mean, sd, rsd_a = 0, rsd_b = 0, lo, hi, min_b = 1, max_b = 1;
  // With a single measured face there is no spread to judge, and the size tests are skipped; a
  // value that is not finite still marks the vertex bad. Areas 1 and 4 give 84.9 percent, which is
  // over a cutoff of 80.
  if (gbl_msh_stats(areas.data(), int(areas.size()), &mean, &sd, &rsd_a, &lo, &hi) &&
      gbl_msh_stats(aspects.data(), int(aspects.size()), &mean, &sd, &rsd_b, &min_b, &max_b)) {
    bad = bad || !not_bad(rsd_a, cutoff) || !not_bad(rsd_b, cutoff) || !(min_b >= 0.001f) ||
          !not_bad(max_b, 1000.0f);
  }
  int angle_flag = 0;
  if (srg_face) {
    int ne = 0;
    red_g_nev(v, &ne);
    std::vector<Edge *> edges(size_t(std::max(ne, 0)), nullptr);
    if (ne > 0)
      red_g_evlist(v, edges.data(), ne);
    for (Edge *e : edges) {
      // Only an edge between exactly two distinct faces has one well-defined bend; boundary edges
      // and junctions of several faces are passed over.
      if (!e || red_g_nfe_unique(e) != 2)
        continue;
      int n = 0;
      red_g_nfe(e, &n);
      std::vector<Face *> ef(size_t(n), nullptr);
      std::vector<Loop *> el(size_t(n), nullptr);
      red_g_felist(e, nullptr, ef.data(), el.data(), n);
      // The list may repeat a face, so the second face is searched for as one that differs from
      // the first.
      Face *f0 = ef.empty() ? nullptr : ef[0], *f1 = nullptr;
      for (Face *x : ef)
        if (x && x != f0)
          f1 = x;
      // Both faces must belong to srg_face, otherwise a genuine corner between two subregion faces
      // would count as a fold in the mesh.
      if (!f0 || !f1 || !on_face(f0, srg_face) || !on_face(f1, srg_face))
        continue;
      double n0[3], n1[3];
      if (!face_normal(f0, n0) || !face_normal(f1, n1))
        continue;
      // The clamp keeps rounding from pushing the product of two unit vectors outside the domain
      // of acos, which would give NaN.
      const double dot = std::clamp(n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2], -1.0, 1.0);
      // The absolute value makes the test independent of the loop direction of each face: a
      // product of -0.98 counts as 11.5 degrees and passes.
      if (std::acos(std::fabs(dot)) > 15.0 * M_PI / 180.0)
        angle_flag = 1;
    }
  }
  bad = bad || angle_flag;
  *nf = bad ? int(around.size()) : 0;
  if (faces) {
    *faces = static_cast<Face **>(utl_malloc(std::max<size_t>(1, around.size()) * sizeof(Face *)));
    if (*faces)
      std::copy(around.begin(), around.end(), *faces);
  }
  return angle_flag;
}

// Mean of the relative deviations of area and aspect, so lower is more even: 30 and 50 percent
// give 40. Fewer than two measurable elements give 0, the same value as a perfectly uniform mesh.
float
gbl_msh_quality_one_face(Face *srg_face)
{
  GblKeepLevel keep;
  std::vector<float> areas, aspects;
  for (Face *f : mesh_faces_of(srg_face)) {
    const int nv = element_vertices(f);
    if (nv != 3 && nv != 4)
      continue;
    float a = 0, b = 0;
    measure(f, nv, &a, &b);
    areas.push_back(a);
    aspects.push_back(b);
  }
  float mean, sd, rsd_a, rsd_b, lo, hi;
  if (!gbl_msh_stats(areas.data(), int(areas.size()), &mean, &sd, &rsd_a, &lo, &hi) ||
      !gbl_msh_stats(aspects.data(), int(aspects.size()), &mean, &sd, &rsd_b, &lo, &hi))
    return 0.0f;
  const float q = (rsd_a + rsd_b) / 2.0f;
  return std::isfinite(q) ? q : kDegenerateAspect;
}

namespace {

void
print_group(const char *what, const char *measure_name, const std::vector<float> &v)
{
  float mean, sd, rsd, lo, hi;
  if (v.empty())
    return;
  // A group of one value has no statistics: that value serves as minimum, maximum and mean, with
  // zero deviation.
  if (!gbl_msh_stats(v.data(), int(v.size()), &mean, &sd, &rsd, &lo, &hi)) {
    mean = lo = hi = v[0];
    sd = rsd = 0.0f;
  }
  std::printf("minimum %s %s = %f \n", what, measure_name, double(lo));
  std::printf("maximum %s %s = %f \n", what, measure_name, double(hi));
  std::printf("avgerage %s %s = %f \n", what, measure_name, double(mean));
  std::printf("standard deviation = %f \n", double(sd));
  std::printf("relative standard deviation = %f \n\n", double(rsd));
}

} // namespace

// Gathers the measures and the vertices in one pass at the mesh level, then prints and highlights.
// The flag governs the statistics alone; the count of unmeshed faces and the highlights come
// regardless.
int
gbl_msh_quality(int display_flag, float cutoff)
{
  std::vector<float> lengths, tri_area, tri_aspect, quad_area, quad_aspect;
  int not_meshed = 0;
  std::vector<Vertex *> verts;
  {
    GblKeepLevel keep;
    red_setmodel(MSH_MODEL);
    gbl_each_face([&](Face *f) {
      const int nv = element_vertices(f);
      if (nv != 3 && nv != 4) {
        not_meshed++;
        return true;
      }
      const std::vector<Vertex *> v = face_vertices(f);
      if (int(v.size()) < nv) {
        not_meshed++;
        return true;
      }
      float len[4] = {0, 0, 0, 0}, area = 0, aspect = 0;
      Vertex *vts[4] = {v[0], v[1], v[2], nv == 4 ? v[3] : nullptr};
      gbl_msh_tri_area(vts, nv, len, &area, &aspect);
      lengths.insert(lengths.end(), len, len + nv);
      if (nv == 3) {
        tri_area.push_back(area);
        tri_aspect.push_back(aspect);
      } else {
        quad_area.push_back(2.0f * area);
        const float lo = *std::min_element(len, len + 4), hi = *std::max_element(len, len + 4);
        // Quadrilaterals are reported by shortest over longest side, not by the aspect just
        // computed: sides 1, 2, 1, 2 give 0.5, and 1 means equal sides.
        quad_aspect.push_back(hi > 0.0f ? lo / hi : 0.0f);
      }
      return true;
    });
    gbl_each_vertex([&](Vertex *v) {
      verts.push_back(v);
      return true;
    });
  }
  if (not_meshed)
    std::printf("\n%d faces not meshed \n", not_meshed);
  if (display_flag) {
    std::printf("\nSurface Mesh Statistics:\n\n");
    print_group("mesh", "edge length", lengths);
    print_group("triangle face", "area", tri_area);
    print_group("triangle face", "aspect ratio", tri_aspect);
    print_group("quad face", "area", quad_area);
    print_group("quad face", "aspect ratio", quad_aspect);
  }
  for (Vertex *v : verts) {
    int nf = 0;
    Face **faces = nullptr;
    gbl_msh_quality_about_vt(cutoff, v, &nf, &faces, nullptr);
    if (nf > 0) {
      Vertex *one[1] = {v};
      gsw_hilite_vts(1, one);
      for (int i = 0; i < nf; i++)
        gsw_hilite_msh_face(faces[i]);
    }
    // Freed outside the test, since the list is allocated for good vertices too.
    utl_free(faces);
  }
  std::fflush(stdout);
  return 1;
}

// Tests one picked mesh vertex against the shared cutoff and highlights it with its faces if bad.
// The answer is 1 whenever the test ran, whatever it found, and 0 without a vertex or a usable
// parent.
int
gbl_msh_quality_at_vt(VtxPnt *vt)
{
  if (!vt || !vt->vertex)
    return 0;
  Face *srg_face = nullptr;
  {
    GblKeepLevel keep;
    const sasTopEntity e = srg_parent_of_vertex(vt->vertex);
    // The parent is a subregion entity, so its level must be current before its adjacent faces are
    // asked for. A vertex on an edge or corner takes the first face found there, and the angle
    // test is confined to that face.
    red_setmodel(SRG_MODEL);
    Loop *l = nullptr;
    if (e.type == FACE)
      srg_face = e.top.f;
    else if (e.type == EDGE)
      red_g_fe(e.top.e, nullptr, FIRST, &srg_face, &l);
    else if (e.type == VERTEX)
      red_g_fv(e.top.v, FIRST, &srg_face);
    else
      return 0;
  }
  int nf = 0;
  Face **faces = nullptr;
  gbl_msh_quality_about_vt(rsd_cutoff, vt->vertex, &nf, &faces, srg_face);
  if (nf > 0) {
    gsw_hilite_vts(1, &vt->vertex);
    for (int i = 0; i < nf; i++)
      gsw_hilite_msh_face(faces[i]);
  }
  utl_free(faces);
  return 1;
}

namespace {

// Copies into an array the caller owns. At least one slot is allocated, so an empty result still
// has a pointer to free; if the allocation fails, the count is set to 0 while the return stays 1,
// so go by *n.
int
hand_back(const std::vector<Vertex *> &v, int *n, Vertex ***vts)
{
  *n = int(v.size());
  *vts = static_cast<Vertex **>(utl_malloc(std::max<size_t>(1, v.size()) * sizeof(Vertex *)));
  if (*vts)
    std::copy(v.begin(), v.end(), *vts);
  else
    *n = 0;
  return 1;
}

} // namespace

// Interior means that the mesh vertex has the subregion face itself as parent; vertices on its
// edges and corners are left to gbl_msh_bdry_vts_on_face.
int
gbl_msh_interior_vts_on_face(Face *srg_face, int *n, Vertex ***vts)
{
  GblKeepLevel keep;
  std::vector<Vertex *> out;
  out.reserve(500);
  red_setmodel(MSH_MODEL);
  gbl_each_vertex([&](Vertex *v) {
    const sasTopEntity e = srg_parent_of_vertex(v);
    if (e.type == FACE && e.top.f == srg_face)
      out.push_back(v);
    return true;
  });
  return hand_back(out, n, vts);
}

int
gbl_msh_bdry_vts_on_face(Face *srg_face, int *n, Vertex ***vts)
{
  GblKeepLevel keep;
  red_setmodel(SRG_MODEL);
  // Holds the face's own edges and vertices together, collected at the subregion level before the
  // walk switches to the mesh level. Parents of mesh vertices are then matched by pointer.
  std::set<void *> bdry;
  {
    int ne = 0;
    red_g_nef(srg_face, &ne);
    std::vector<Edge *> e(size_t(std::max(ne, 0)), nullptr);
    if (ne > 0)
      red_g_eflist(srg_face, e.data(), ne);
    for (Edge *x : e)
      bdry.insert(x);
    for (Vertex *x : face_vertices(srg_face))
      bdry.insert(x);
  }
  std::vector<Vertex *> out;
  red_setmodel(MSH_MODEL);
  gbl_each_vertex([&](Vertex *v) {
    const sasTopEntity e = srg_parent_of_vertex(v);
    if ((e.type == EDGE && bdry.count(e.top.e)) || (e.type == VERTEX && bdry.count(e.top.v)))
      out.push_back(v);
    return true;
  });
  return hand_back(out, n, vts);
}

// Adds one centroid for each listed face that belongs to srg_face. Points are appended to what the
// array already holds, and the return is the new total.
int
gbl_msh_pt_all_face(Face *srg_face, int nf, Face **faces, int *n_pts, Map_pnt **pts)
{
  for (int i = 0; i < nf; i++)
    if (on_face(faces[i], srg_face))
      append(n_pts, pts, faces[i], centroid(faces[i], std::min(4, element_vertices(faces[i]))));
  return *n_pts;
}

int
gbl_msh_pts_on_faces(Face *srg_face, int nf, Face **faces, int *n_pts, Map_pnt **pts)
{
  for (int i = 0; i < nf; i++) {
    Face *f = faces[i];
    if (!on_face(f, srg_face))
      continue;
    const GeoPoint c = centroid(f, std::min(4, element_vertices(f)));
    append(n_pts, pts, f, c);
    const std::vector<Vertex *> v = face_vertices(f);
    for (size_t k = 0; k < 3 && k < v.size(); k++) {
      const GeoPoint p = gbl_vertex_xyz(v[k]);
      // Halfway between centroid and corner, so a face yields up to four points. Corners (0,0),
      // (3,0), (0,3) have centroid (1,1) and give (0.5,0.5), (2,0.5) and (0.5,2) besides.
      append(n_pts, pts, f, {(c.x + p.x) / 2, (c.y + p.y) / 2, (c.z + p.z) / 2});
    }
  }
  return *n_pts;
}

// Adds centroids just for the faces that stand out from their neighbours in area or aspect. Fewer
// than two faces on srg_face leave the arrays as they were.
int
gbl_msh_pt_on_face(
    Face *srg_face, int nf, Face **faces, int *n_pts, Map_pnt **pts, GeoPoint **normals)
{
  std::vector<Face *> mine;
  std::vector<float> areas, aspects;
  for (int i = 0; i < nf; i++)
    if (on_face(faces[i], srg_face)) {
      float a = 0, b = 0;
      measure(faces[i], 3, &a, &b);
      mine.push_back(faces[i]);
      areas.push_back(a);
      aspects.push_back(b);
    }
  float ma, sa, ra, lo, hi, mb, sb, rb;
  if (!gbl_msh_stats(areas.data(), int(areas.size()), &ma, &sa, &ra, &lo, &hi) ||
      !gbl_msh_stats(aspects.data(), int(aspects.size()), &mb, &sb, &rb, &lo, &hi))
    return *n_pts;
  std::vector<Face *> listed;
  for (size_t i = 0; i < mine.size(); i++)
    if (areas[i] > ma + sa)
      listed.push_back(mine[i]);
  // A face over both limits is listed twice and gives two equal points; gbl_msh_correct_one later
  // drops points closer than c_tol to one already taken.
  for (size_t i = 0; i < mine.size(); i++)
    if (aspects[i] > mb + sb)
      listed.push_back(mine[i]);
  for (Face *f : listed) {
    append(n_pts, pts, f, centroid(f, std::min(4, element_vertices(f))));
    if (normals) {
      auto *grown =
          static_cast<GeoPoint *>(utl_realloc(*normals, size_t(*n_pts) * sizeof(GeoPoint)));
      if (grown) {
        *normals = grown;
        // Starts at zero so that a face with fewer than three vertices records a zero normal.
        double n[3] = {0, 0, 0};
        face_normal(f, n);
        (*normals)[*n_pts - 1] = {float(n[0]), float(n[1]), float(n[2])};
      }
    }
  }
  return *n_pts;
}

// The angle at v between the directions to u and w, in degrees from 0 to 180. (1,0,0), the origin
// and (0,1,0) give 90; if u or w coincides with v the answer is 0.
float
gbl_msh_included_angle(const GeoPoint *u, const GeoPoint *v, const GeoPoint *w)
{
  const double a[3] = {double(u->x) - v->x, double(u->y) - v->y, double(u->z) - v->z};
  const double b[3] = {double(w->x) - v->x, double(w->y) - v->y, double(w->z) - v->z};
  const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (!(la > 0.0) || !(lb > 0.0))
    return 0.0f;
  const double c = std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb), -1.0, 1.0);
  return float(std::acos(c) * 180.0 / M_PI);
}

int
gbl_msh_face_at_bdry(Face *msh_face)
{
  GblKeepLevel keep;
  red_setmodel(MSH_MODEL);
  int ne = 0;
  red_g_nef(msh_face, &ne);
  std::vector<Edge *> e(size_t(std::max(ne, 0)), nullptr);
  if (ne > 0)
    red_g_eflist(msh_face, e.data(), ne);
  for (Edge *x : e) {
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetMshEdgeParentEntity(x, SRG, &p);
    if (p.type == EDGE)
      return 1;
  }
  // A mesh face can touch the boundary at a corner without having an edge on it, so the vertices
  // are tested as well.
  for (Vertex *x : face_vertices(msh_face)) {
    const sasTopEntity p = srg_parent_of_vertex(x);
    if (p.type == EDGE || p.type == VERTEX)
      return 1;
  }
  return 0;
}

// Collects candidate points near bad vertices, maps them onto the face and remeshes with those far
// enough apart. Does nothing for a face whose mesh has no interior vertex.
void
gbl_msh_correct_one(Face *srg_face)
{
  if (!srg_face)
    return;
  GblKeepLevel keep;
  float c_tol = 0.0f;
  red_setmodel(SRG_MODEL);
  msh_get_tolerance(srg_face, &c_tol);
  int n_in = 0, n_bd = 0;
  Vertex **in = nullptr, **bd = nullptr;
  gbl_msh_interior_vts_on_face(srg_face, &n_in, &in);
  if (n_in == 0) {
    utl_free(in);
    return;
  }
  gbl_msh_bdry_vts_on_face(srg_face, &n_bd, &bd);
  // Coordinates rather than vertex pointers are saved, because the fallback needs them after the
  // face has been remeshed.
  std::vector<GeoPoint> kept;
  for (int i = 0; i < n_in; i++)
    kept.push_back(gbl_vertex_xyz(in[i]));
  std::vector<Map_pnt> list;
  for (const GeoPoint &p : kept) {
    GeoPoint q = p;
    Map_pnt m{};
    float t = c_tol;
    if (gbl_i_clstpt_face(SRG, &t, srg_face, &q, &m, 0) == 1) {
      list.push_back(m);
      // One mapped point is enough: entry 0 of the list is the pick that names the face.
      break;
    }
  }
  if (list.empty()) {
    utl_free(in);
    utl_free(bd);
    return;
  }
  int n_cand = 0;
  Map_pnt *cand = nullptr;
  for (int i = 0; i < n_bd; i++) {
    int nf = 0;
    Face **faces = nullptr;
    // Boundary vertices add the centroid of every face on srg_face round them, whichever test
    // failed.
    gbl_msh_quality_about_vt(rsd_cutoff, bd[i], &nf, &faces, srg_face);
    if (nf > 0)
      gbl_msh_pt_all_face(srg_face, nf, faces, &n_cand, &cand);
    utl_free(faces);
  }
  for (int i = 0; i < n_in; i++) {
    int nf = 0;
    Face **faces = nullptr;
    const int angle = gbl_msh_quality_about_vt(rsd_cutoff, in[i], &nf, &faces, srg_face);
    if (nf > 0) {
      // A bend calls for the denser four-point pattern on all faces; uneven sizes alone add points
      // just in the faces that stand out.
      if (angle)
        gbl_msh_pts_on_faces(srg_face, nf, faces, &n_cand, &cand);
      else
        gbl_msh_pt_on_face(srg_face, nf, faces, &n_cand, &cand, nullptr);
    }
    utl_free(faces);
  }
  utl_free(in);
  utl_free(bd);
  for (int i = 0; i < n_cand; i++) {
    Map_pnt m{};
    if (!map_onto(srg_face, c_tol, {cand[i].x, cand[i].y, cand[i].z}, &m))
      continue;
    const GeoPoint p{m.x, m.y, m.z};
    bool near = false;
    for (const Map_pnt &q : list) {
      const GeoPoint r{q.x, q.y, q.z};
      // Compared with every accepted point, the pick included, so accepted points stay at least
      // c_tol apart. Of a cluster the first one wins.
      near = near || GeoDist(&p, &r) < c_tol;
    }
    if (!near)
      list.push_back(m);
  }
  utl_free(cand);
  float old_ref = 0, old_bdry = 0;
  // The earlier factors are saved here and put back at the end. No return may be added between the
  // two calls, or the changed factors would stay in force.
  gblSetMeshFactors(1.1f, 0.75f, &old_ref, &old_bdry);
  // A list of one holds just the pick: nothing to add, so the existing mesh is left alone.
  if (list.size() > 1) {
    const float q0 = gbl_msh_quality_one_face(srg_face);
    gblPtCollection c = {int(list.size()), list.data()};
    // Measuring q0 walked the mesh level, so the subregion level is set again for the remesh.
    red_setmodel(SRG_MODEL);
    const int ok = gbl_msh_curplus_ArbReg(&c);
    const float q1 = ok == 1 ? gbl_msh_quality_one_face(srg_face) : 2.0f * q0;
    // A failed remesh always brings the earlier mesh back, also when q0 is 0.
    if (ok != 1 || !(q1 <= q0)) {
      red_setmodel(SRG_MODEL);
      remesh_only(srg_face, c_tol, kept);
    }
  }
  gblSetMeshFactors(old_ref, old_bdry, nullptr, nullptr);
}

// Corrects the free meshes of the model. With auto_flag 0 the user is asked first and a refusal
// returns 0; other values skip the question and leave out the sMain faces.
int
gbl_msh_correct(int auto_flag)
{
  if (auto_flag == 0 && !gbl_confirmed(" Automatically Adjust Mesh Quality ?"))
    return 0;
  std::vector<Face *> faces;
  faces.reserve(100);
  {
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    gbl_each_face([&](Face *f) {
      if (!f->a_ptr)
        return true;
      const intptr_t cls =
          reinterpret_cast<intptr_t>(sas_srg_face(GET_MESH_CLASS, arg(f->a_ptr), 0, 0, 0));
      // Faces of the mapped classes are passed over, since the remeshing used here is the free
      // kind.
      if (cls != kFreeMeshClass)
        return true;
      const DSentity side = sas_GetDSface(f);
      if (side == sNot || (auto_flag == 0 && side == sMain))
        faces.push_back(f);
      return true;
    });
  }
  // Runs after the walk has finished, so no face is remeshed while the faces are still being
  // listed.
  for (Face *f : faces)
    gbl_msh_correct_one(f);
  if (gsw_tst_defsegopen())
    gsw_close_defseg();
  gsw_BuildDisplayableObject(kMshObject);
  return 1;
}

// Passes 0, so this entry does ask for confirmation and takes sMain faces as well as sNot ones.
int
gbl_msh_auto_correct(void)
{
  return gbl_msh_correct(0);
}
