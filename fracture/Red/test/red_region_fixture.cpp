#include "Red/test/red_region_fixture.h"

#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/test/red_hier_fixture.h"

std::vector<float>
red_midsquare_corners(void)
{
  return {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1};
}

void
red_midsquare_found(M_sub_type level, Vertex *verts[4], Edge *edges[4])
{
  red_setmodel(level);
  std::vector<float> c = red_midsquare_corners();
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
    if (!verts[i] || !verts[(i + 1) % 4])
      continue;
    int found = 0;
    Face *f = nullptr;
    red_chk_ev(verts[i], verts[(i + 1) % 4], &edges[i], &found, &f);
    if (!found)
      edges[i] = nullptr;
  }
}

int
red_midsquare_add(M_sub_type level, Face **face)
{
  const bool geo = level == GEO_MODEL;
  Vertex *v[4];
  Edge *e[4];
  red_midsquare_found(geo ? GEO_MODEL : SDM_MODEL, v, e);
  int fe[4], fv[4];
  for (int i = 0; i < 4; i++) {
    fe[i] = e[i] != nullptr;
    fv[i] = v[i] != nullptr;
  }
  std::vector<float> c = red_midsquare_corners();
  Tplgy_pts vts{4, c.data()};
  Intrp_pts pts{0, 0, nullptr};
  Face *f = nullptr;
  const int st = geo ? red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &f, 0, fe, e, fv, v)
                     : red_a_dintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, &f, 0, fe, e, fv, v);
  if (face)
    *face = f;
  return st;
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
