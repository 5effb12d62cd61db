/*
 * Sets up a cracked block on the current kernel and finds the entities a test needs on it. The
 * order is fixed: the block, three GEO edges that slit its faces, the quad they bound on three
 * sides, the crack nucleated from that quad, the SRG subdivision, the crack codes, and last the
 * search for SDM entities. These are found by position, so the searches depend on the coordinates
 * and tolerances used here.
 */
#include "Msh/test/msh_through_crack_fixture.h"

#include "Gas/test/test_crack.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <cmath>
#include <vector>

namespace {

GeoPoint
position(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
  return p;
}

float
coord(const GeoPoint &p, int axis)
{
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The face of the level on the plane coordinate[axis] = value whose vertices' box holds the
// point (x, y, z).
Face *
face_holding(M_sub_type level, int axis, float value, GeoPoint at)
{
  // The current model is shared state and stays on this level after the return.
  red_setmodel(level);
  for (Face *f : red_hier_faces(level)) {
    const std::vector<GeoPoint> corners = msh_face_corners(f);
    // A face without vertices never matches. The box test ignores the outline, so a face with a
    // slit in it can still hold the point.
    bool on = !corners.empty();
    GeoPoint lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const GeoPoint &p : corners) {
      on = on && std::fabs(coord(p, axis) - value) < 1e-4f;
      lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
      hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    const float e = 1e-4f;
    if (on && at.x > lo.x - e && at.x < hi.x + e && at.y > lo.y - e && at.y < hi.y + e &&
        at.z > lo.z - e && at.z < hi.z + e)
      return f;
  }
  return nullptr;
}

// A GEO edge from p to q across the GEO face on the plane coordinate[axis] = value.
int
edge_on(int axis, float value, GeoPoint p, GeoPoint q)
{
  const GeoPoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
  Face *f = face_holding(GEO_MODEL, axis, value, mid);
  if (!f)
    return 0;
  red_setmodel(GEO_MODEL);
  Map_pnt ends[2] = {red_face_point(f, p.x, p.y, p.z, 1e-3f),
                     red_face_point(f, q.x, q.y, q.z, 1e-3f)};
  ends[0].face = ends[1].face = f;
  Edge *e = nullptr;
  Face *cut = nullptr;
  return red_a_ge(ends, &e, &cut);
}

} // namespace

int
msh_through_crack_build(bool two_regions, int n, int nz, MshThroughCrack *out)
{
  *out = MshThroughCrack{};
  if ((two_regions ? red_two_region_build(nullptr, nullptr, nullptr)
                   : red_block_build(RedBlock::Cube, nullptr, nullptr)) != 1)
    return 0;
  const GeoPoint mouth0{0, 0.5f, 0}, mouth1{0, 0.5f, 1}, tip0{0.5f, 0.5f, 0}, tip1{0.5f, 0.5f, 1};
  if (edge_on(0, 0, mouth0, mouth1) != 1 || edge_on(2, 1, mouth1, tip1) != 1 ||
      edge_on(2, 0, mouth0, tip0) != 1)
    return 0;
  Face *f = nullptr;
  std::vector<float> corners;
  for (const GeoPoint &p : {mouth0, tip0, tip1, mouth1})
    corners.insert(corners.end(), {p.x, p.y, p.z});
  if (red_plane_quad_add(GEO_MODEL, corners, &f) != 1 || !f)
    return 0;
  // From here on a failure returns 0 with crk already set in out.
  out->crk = test_crack_new(gasThreeDCrack, nullptr);
  FaceData fd{f, GEO};
  gblFaceCollection col{1, &fd};
  if (red_ncl_crack(out->crk, &col) != 1)
    return 0;
  float one = 1.0f;
  red_sdv_all(n, &one, 1);
  red_setmodel(SRG_MODEL);
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint p = position(a), q = position(b);
    // Equal x and y at both ends mean an edge along z: the front gives 0 and gets nz, while a slit
    // from x = 0 to 0.5 gives 0.5 and keeps n.
    if (std::fabs(p.x - q.x) + std::fabs(p.y - q.y) < 1e-5f && red_sdv_ve(e, nz, &one, 0) != 1)
      return 0;
  }
  red_SetAllCrackCodes(out->crk);
  // The point lies beyond the tip and off the slit. With two regions the right cell starts at x =
  // 1, so its faces cannot hold it.
  out->top = face_holding(SDM_MODEL, 2, 1, {0.75f, 0.25f, 1});
  out->bottom = face_holding(SDM_MODEL, 2, 0, {0.75f, 0.25f, 0});
  red_setmodel(SDM_MODEL);
  for (Edge *e : red_hier_edges(SDM_MODEL)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint p = position(a), q = position(b);
    // Both ends must lie on x = y = 0.5; the mouth end of a slit alone adds 0.5.
    if (std::fabs(p.x - 0.5f) + std::fabs(p.y - 0.5f) + std::fabs(q.x - 0.5f) +
            std::fabs(q.y - 0.5f) <
        1e-4f)
      out->front = e;
  }
  Region *r1 = nullptr, *r2 = nullptr;
  if (out->top)
    red_g_rf(out->top, &r1, &r2);
  Region *outer = red_hier_regions(SDM_MODEL).empty() ? nullptr : red_hier_regions(SDM_MODEL)[0];
  // The first listed region is taken as the outer one, so the cell is the other side of the top
  // face.
  out->cell = r1 == outer ? r2 : r1;
  return out->top && out->bottom && out->front && out->cell ? 1 : 0;
}

std::vector<GeoPoint>
msh_face_corners(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> v(static_cast<size_t>(n));
  red_g_vflist(f, v.data(), n);
  std::vector<GeoPoint> out;
  for (Vertex *x : v)
    out.push_back(position(x));
  return out;
}
