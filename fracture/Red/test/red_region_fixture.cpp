/*
 * Adds plane squares to block models and finds vertices, edges and faces again by their position.
 * Both region builders first build a block, then insert squares through red_plane_quad_add, which
 * looks up existing corners and sides and hands them over as found, so that the new face joins the
 * topology already there. The lookups make their level current and leave it so. A failed step ends
 * a builder with 0 and leaves the earlier steps in the model.
 */
#include "Red/test/red_region_fixture.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <cmath>

namespace {

// The corners of the cross-section square at x.
std::vector<float>
square_corners(float x)
{
  return {x, 0, 0, x, 1, 0, x, 1, 1, x, 0, 1};
}

void
square_found(M_sub_type level, const std::vector<float> &c, Vertex *verts[4], Edge *edges[4])
{
  red_setmodel(level);
  for (int i = 0; i < 4; i++) {
    GeoPoint p{c[3 * i], c[3 * i + 1], c[3 * i + 2]};
    int found = 0;
    verts[i] = nullptr;
    red_chk_verts(1e-4f, 1, &p, &verts[i], &found);
    if (!found)
      verts[i] = nullptr;
  }
  for (int i = 0; i < 4; i++) {
    edges[i] = nullptr;
    // A side is looked up only when both its corners were found; otherwise its edge stays null.
    // Side 3 wraps round to corner 0.
    if (!verts[i] || !verts[(i + 1) % 4])
      continue;
    int found = 0;
    Face *f = nullptr;
    red_chk_ev(verts[i], verts[(i + 1) % 4], &edges[i], &found, &f);
    if (!found)
      edges[i] = nullptr;
  }
}

// The cross-section square at x added on the level, its sides and corners found.
int
square_add(M_sub_type level, float x, Face **face)
{
  return red_plane_quad_add(level, square_corners(x), face);
}

} // namespace

std::vector<float>
red_midsquare_corners(void)
{
  return square_corners(1);
}

void
red_midsquare_found(M_sub_type level, Vertex *verts[4], Edge *edges[4])
{
  square_found(level, red_midsquare_corners(), verts, edges);
}

int
red_midsquare_add(M_sub_type level, Face **face)
{
  return square_add(level, 1, face);
}

int
red_plane_quad_add(M_sub_type level, std::vector<float> corners, Face **face)
{
  // Only GEO_MODEL takes the geometry path; every other level value is searched and inserted as
  // SDM_MODEL.
  const bool geo = level == GEO_MODEL;
  Vertex *v[4];
  Edge *e[4];
  square_found(geo ? GEO_MODEL : SDM_MODEL, corners, v, e);
  int fe[4], fv[4];
  for (int i = 0; i < 4; i++) {
    fe[i] = e[i] != nullptr;
    fv[i] = v[i] != nullptr;
  }
  // vts points into the by-value corners vector, which must hold 12 floats and outlive the
  // insertion call below.
  Tplgy_pts vts{4, corners.data()};
  Intrp_pts pts{0, 0, nullptr};
  Face *f = nullptr;
  const int st = geo ? red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &f, 0, fe, e, fv, v)
                     : red_a_dintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &f, 0, fe, e, fv, v);
  // The face is handed out whatever the status is, so callers must test the return value first.
  if (face)
    *face = f;
  return st;
}

int
red_three_region_build(Face *squares[2], void (*check)(const char *))
{
  if (red_block_build(RedBlock::Box3x1x1Thirds, nullptr, check) != 1)
    return 0;
  for (int i = 0; i < 2; i++) {
    Face *f = nullptr;
    if (square_add(GEO_MODEL, 1.0f + static_cast<float>(i), &f) != 1)
      return 0;
    if (check)
      check(i == 0 ? "square at x = 1" : "square at x = 2");
    if (squares)
      squares[i] = f;
  }
  return 1;
}

int
red_two_region_build(Face **interior, std::vector<Face *> *faces, void (*check)(const char *))
{
  if (red_block_build(RedBlock::Box2x1x1Halves, faces, check) != 1)
    return 0;
  Face *f = nullptr;
  if (red_midsquare_add(GEO_MODEL, &f) != 1)
    return 0;
  if (check)
    check("interior square");
  if (interior)
    *interior = f;
  return 1;
}

Face *
red_midsquare_cell(float y0, float y1, float z0, float z1)
{
  red_setmodel(GEO_MODEL);
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n), nullptr);
    red_g_vflist(f, vs.data(), n);
    // A face without vertices must not match, since the loop below would never clear the flag.
    bool in = n > 0;
    for (Vertex *v : vs) {
      GeoPoint p{0, 0, 0};
      sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
      in = in && std::fabs(p.x - 1) < 1e-5f && p.y > y0 - 1e-5f && p.y < y1 + 1e-5f &&
           p.z > z0 - 1e-5f && p.z < z1 + 1e-5f;
    }
    if (in && sas_GetDSface(f) != sOther)
      return f;
  }
  return nullptr;
}

int
red_midsquare_cells(Face *sq, Face **p, Face **q)
{
  // Each cut is y, z of one end, then y, z of the other. The three full-height cuts come first
  // because the horizontal ones end on them.
  constexpr float cuts[][4] = {{0.2f, 0, 0.2f, 1},         {0.5f, 0, 0.5f, 1},
                               {0.8f, 0, 0.8f, 1},         {0.2f, 0.25f, 0.5f, 0.25f},
                               {0.5f, 0.25f, 0.8f, 0.25f}, {0.2f, 0.75f, 0.5f, 0.75f},
                               {0.5f, 0.75f, 0.8f, 0.75f}};
  for (const auto &c : cuts) {
    red_setmodel(GEO_MODEL);
    // The window is the cut's y range widened by 0.3. For the first cut it is [-0.1, 0.5], which
    // the whole square exceeds, so the search gives null and sq is used.
    Face *on =
        red_midsquare_cell(std::fmin(c[0], c[2]) - 0.3f, std::fmax(c[0], c[2]) + 0.3f, -1, 2);
    Map_pnt ends[2] = {red_face_point(sq, 1, c[0], c[1], 1e-3f),
                       red_face_point(sq, 1, c[2], c[3], 1e-3f)};
    ends[0].face = ends[1].face = on ? on : sq;
    Edge *e = nullptr;
    Face *f = nullptr;
    if (red_a_ge(ends, &e, &f) != 1)
      return 0;
  }
  *p = red_midsquare_cell(0.2f, 0.5f, 0.25f, 0.75f);
  *q = red_midsquare_cell(0.5f, 0.8f, 0.25f, 0.75f);
  return *p && *q ? 1 : 0;
}
