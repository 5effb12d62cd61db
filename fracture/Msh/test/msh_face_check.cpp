/*
 * Measures finished face meshes and hands the results back as reports that a test can compare or
 * print. Element faces are picked out by asking each mesh-level face for its parent, then walked
 * loop by loop through their vertex uses. One check looks at the mesh of a single face: turning
 * sense, area, corner angles, distance from the geometry and side use. The other takes several
 * faces together and asks whether their elements join into one consistently oriented surface that
 * is open only along cracks. Both recognise a shared side by its two vertex pointers, so
 * coincident but distinct vertices count as separate.
 */
#include "Msh/test/msh_face_check.h"

#include "Msh/msh_loops.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace mshcheck {

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

} // namespace

Face *
sdv_of(Face *f_srg)
{
  return reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, a(f_srg->a_ptr), 0, 0, 0));
}

GeoSurfPar
uv_of(Vertexuse *vu)
{
  GeoSurfPar p{0, 0};
  sas_vertexuse(GET_UV, a(vu->a_ptr), a(&p), 0, 0);
  return p;
}

GeoPoint
xyz_of(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

namespace {

Fgeomdesc_attr *
desc(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
}

} // namespace

std::vector<Face *>
mesh_faces(Face *f_sdv)
{
  std::vector<Face *> out;
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    sasTopEntity e{};
    // Primed with a type other than FACE, so an entity the lookup leaves untouched cannot pass the
    // test below.
    e.type = MODEL;
    sas_GetMshFaceParentEntity(f, SDV, &e);
    if (e.type == FACE && e.top.f == f_sdv)
      out.push_back(f);
  }
  return out;
}

// One independent check of a face mesh: orientation and area in the face parameters, the area
// in model space, how often each element side is used, and the vertices on the face.
MeshReport
check_mesh(Face *f_sdv, Face *geo_face)
{
  MeshReport r;
  std::map<std::pair<Vertex *, Vertex *>, int> sides;
  Fgeomdesc_attr *d = desc(geo_face);
  for (Face *f : mesh_faces(f_sdv)) {
    ++r.elems;
    // Corners of all loops go into one list that is closed as a single ring, so the sums below
    // suit elements with one loop.
    std::vector<Vertex *> vs;
    std::vector<GeoSurfPar> uv;
    for (Loop *l : msh_loops_from_outer(f))
      for (Vertexuse *vu : msh_loop_uses(l)) {
        vs.push_back(vu->vuv_ptr);
        uv.push_back(uv_of(vu));
      }
    const size_t n = vs.size();
    double au = 0;
    std::vector<GeoPoint> p(n);
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      // Accumulates twice the signed area. The clockwise unit square (0,0), (0,1), (1,1), (1,0)
      // gives 0 - 1 - 1 + 0 = -2.
      au += uv[i].u * uv[j].v - uv[j].u * uv[i].v;
      p[i] = xyz_of(vs[i]);
      // Ordering the pointers gives both directions of a side the same key.
      auto key = vs[i] < vs[j] ? std::make_pair(vs[i], vs[j]) : std::make_pair(vs[j], vs[i]);
      ++sides[key];
    }
    // Written as a negation so that a zero or NaN area is counted too, not just a positive one.
    if (!(au < 0))
      ++r.wrong_turn;
    // Area as a fan from the first corner; angles at every corner.
    for (size_t i = 1; i + 1 < n; ++i) {
      const double ux = p[i].x - p[0].x, uy = p[i].y - p[0].y, uz = p[i].z - p[0].z;
      const double vx = p[i + 1].x - p[0].x, vy = p[i + 1].y - p[0].y, vz = p[i + 1].z - p[0].z;
      const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
      r.area += 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
    }
    double elem_min = 180;
    for (size_t i = 0; i < n; ++i) {
      const GeoPoint &q = p[i], &s = p[(i + n - 1) % n], &t = p[(i + 1) % n];
      const double ax = s.x - q.x, ay = s.y - q.y, az = s.z - q.z;
      const double bx = t.x - q.x, by = t.y - q.y, bz = t.z - q.z;
      const double cosv = (ax * bx + ay * by + az * bz) / (std::sqrt(ax * ax + ay * ay + az * az) *
                                                           std::sqrt(bx * bx + by * by + bz * bz));
      // Rounding can push the cosine just past 1 in magnitude, where acos would return NaN.
      const double angle = std::acos(std::clamp(cosv, -1.0, 1.0)) * 180 / M_PI;
      r.min_angle = std::min(r.min_angle, angle);
      elem_min = std::min(elem_min, angle);
      Map_pnt m{};
      m.face = geo_face;
      m.f_type = GEO;
      m.c_tol = 1e-3f;
      m.x = q.x;
      m.y = q.y;
      m.z = q.z;
      // The result is read back from the same m that carried the point in, so the distance is
      // taken against the untouched q.
      d->geo_func->proxmty_func(d, &m);
      r.off_face = std::max(r.off_face, (double)std::sqrt((m.x - q.x) * (m.x - q.x) +
                                                          (m.y - q.y) * (m.y - q.y) +
                                                          (m.z - q.z) * (m.z - q.z)));
    }
    // Scaled by the best possible smallest angle, so 1 is ideal: a 45-45-90 triangle scores 45 /
    // 60 = 0.75.
    r.shape.push_back(elem_min / (n == 3 ? 60.0 : 90.0));
  }
  for (auto &s : sides)
    (s.second == 1 ? r.once : s.second == 2 ? r.twice : r.more)++;
  return r;
}

int
elements_near(Face *f_sdv, GeoPoint c, double h)
{
  int n = 0;
  red_setmodel(MSH_MODEL);
  for (Face *f : mesh_faces(f_sdv)) {
    bool near = false;
    for (Loop *l : msh_loops_from_outer(f))
      for (Vertexuse *vu : msh_loop_uses(l)) {
        const GeoPoint p = xyz_of(vu->vuv_ptr);
        // A square window in x and y, with z ignored. Only corners are tested, so an element that
        // spans the window without a corner inside is not counted.
        near = near || std::max(std::fabs(p.x - c.x), std::fabs(p.y - c.y)) < h;
      }
    n += near;
  }
  return n;
}

double
MeshReport::quantile(double q) const
{
  // Also keeps size() - 1 below from wrapping round.
  if (shape.empty())
    return 0;
  std::vector<double> v = shape;
  std::sort(v.begin(), v.end());
  // The index is truncated, without interpolation: with 5 values, q = 0.9 gives 3.6 and picks
  // v[3]. q must lie in 0 to 1.
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void
MeshReport::print(const std::string &what) const
{
  std::printf("%s: %d elements, minimum angle %.1f degrees, shape measure 10/50/90%% %.2f "
              "%.2f %.2f\n",
              what.c_str(), elems, min_angle, quantile(0.1), quantile(0.5), quantile(0.9));
}

// Counts and areas add up, while distance and angle keep the worst case. Shapes are pooled, so
// quantiles cover the union. A side shared by two separately checked faces stays in once, counted
// for each.
void
MeshReport::add(const MeshReport &o)
{
  elems += o.elems;
  wrong_turn += o.wrong_turn;
  area += o.area;
  once += o.once;
  twice += o.twice;
  more += o.more;
  off_face = std::max(off_face, o.off_face);
  min_angle = std::min(min_angle, o.min_angle);
  shape.insert(shape.end(), o.shape.begin(), o.shape.end());
}

// An empty string means that no fault was found. An empty mesh is reported explicitly, since all
// its other counts would be zero.
std::string
ShellReport::fault() const
{
  std::string f;
  auto say = [&f](int n, const char *what) {
    if (n)
      f += std::to_string(n) + " " + what + "; ";
  };
  say(same_direction, "sides used twice the same way");
  say(once_other, "sides used once off a crack");
  say(more, "sides used more than twice");
  say(open_flank, "crack-flank vertices that do not close");
  if (elems == 0)
    f += "no elements; ";
  return f;
}

ShellReport
check_shell(const std::vector<Face *> &sdv_faces)
{
  ShellReport r;
  // Per undirected pair: uses in the pair's own direction and against it.
  std::map<std::pair<Vertex *, Vertex *>, std::pair<int, int>> uses;
  // One map serves all the faces, so a side on the border between two of them collects its uses
  // from both.
  for (Face *sdv : sdv_faces)
    for (Face *f : mesh_faces(sdv)) {
      ++r.elems;
      for (Loop *l : msh_loops_from_outer(f)) {
        std::vector<Vertexuse *> vus = msh_loop_uses(l);
        for (size_t i = 0; i < vus.size(); ++i) {
          Vertex *p = vus[i]->vuv_ptr, *q = vus[(i + 1) % vus.size()]->vuv_ptr;
          auto &u = uses[p < q ? std::make_pair(p, q) : std::make_pair(q, p)];
          (p < q ? u.first : u.second)++;
        }
      }
    }
  red_setmodel(MSH_MODEL);
  std::map<Vertex *, int> flank_degree;
  for (const auto &[pair, u] : uses) {
    const int n = u.first + u.second;
    // Neighbours with the same orientation run along their shared side in opposite directions,
    // giving (1, 1). A split of (2, 0) or (0, 2) means that one of them is flipped.
    if (n == 2)
      (u.first == 1 ? r.twice : r.same_direction)++;
    else if (n > 2)
      ++r.more;
    else {
      Edge *e = nullptr;
      int found = 0;
      Face *ef = nullptr;
      red_chk_ev(pair.first, pair.second, &e, &found, &ef);
      // A side used once is accepted only if an edge is found between its vertices and carries a
      // crack code.
      if (e && sas_GetDCedge(e) != eNot) {
        ++r.once_crack;
        ++flank_degree[pair.first];
        ++flank_degree[pair.second];
      } else {
        ++r.once_other;
      }
    }
  }
  // In closed chains of flank sides each vertex has even degree. An open chain A-B-C has degrees
  // 1, 2, 1, so both of its ends are counted.
  for (const auto &[v, d] : flank_degree)
    r.open_flank += d % 2;
  return r;
}

} // namespace mshcheck
