#include "Red/test/red_build.h"

#include "Geo/geo_defs.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Sas/sas_defs.h"

namespace {

Sas_arg
rec(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int
level_offset(M_sub_type level)
{
  return static_cast<int>(level) - 1;
}

M_sub_type
level_of(const RedFixture &fx)
{
  return red_model_level(fx.m);
}

void
leveled(Desc_type kind, char *d, M_sub_type level)
{
  if (level < GEO_MODEL || level > MSH_MODEL)
    return;
  const int k = level_offset(level);
  switch (kind) {
  case REGION:
    sas_region(static_cast<Sas_message>(MAKE_GEO_REGION + k),
               rec(reinterpret_cast<Region *>(d)->a_ptr), 0, 0, 0);
    break;
  case FACE:
    sas_face(static_cast<Sas_message>(MAKE_GEO_FACE + k), rec(reinterpret_cast<Face *>(d)->a_ptr),
             0, 0, 0);
    break;
  case EDGE:
    sas_edge(static_cast<Sas_message>(MAKE_GEO_EDGE + k), rec(reinterpret_cast<Edge *>(d)->a_ptr),
             0, 0, 0);
    break;
  case VERTEX:
    sas_vertex(static_cast<Sas_message>(MAKE_GEO_VERTEX + k),
               rec(reinterpret_cast<Vertex *>(d)->a_ptr), 0, 0, 0);
    break;
  default:
    break;
  }
}

} // namespace

RedFixture
red_build_model(M_sub_type level)
{
  RedFixture fx;
  red_m_mr(&fx.m, &fx.outside);
  if (level >= GEO_MODEL && level <= MSH_MODEL) {
    sas_model(static_cast<Sas_message>(MAKE_GEO_MODEL + level_offset(level)), rec(fx.m->a_ptr), 0,
              0, 0);
    leveled(REGION, reinterpret_cast<char *>(fx.outside), level);
  }
  return fx;
}

void
red_build_vertices(RedFixture &fx, const std::vector<float> &xyz, const RedStepCheck &check)
{
  for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
    Shell *s = nullptr;
    Vertex *v = nullptr;
    red_m_sv(fx.outside, &s, &v);
    leveled(VERTEX, reinterpret_cast<char *>(v), level_of(fx));
    GeoPoint p{xyz[i], xyz[i + 1], xyz[i + 2]};
    sas_vertex(SET_XYZ, rec(v->a_ptr), rec(&p), 0, 0);
    fx.v.push_back(v);
    check("vertex");
  }
}

void
red_build_edges(RedFixture &fx, const std::vector<std::pair<int, int>> &pairs,
                const RedStepCheck &check)
{
  for (auto [a, b] : pairs) {
    Edge *e = nullptr;
    red_m_e(fx.v[static_cast<size_t>(a)], fx.v[static_cast<size_t>(b)], fx.outside, &e);
    leveled(EDGE, reinterpret_cast<char *>(e), level_of(fx));
    fx.e.push_back(e);
    check("edge");
  }
}

int
red_build_face(RedFixture &fx, const std::vector<int> &edges, const RedStepCheck &check)
{
  const int n = static_cast<int>(edges.size());
  std::vector<Edge *> el;
  std::vector<Face *> fl;
  std::vector<Orient> fo(static_cast<size_t>(n), UNSPECIFIED), eo(static_cast<size_t>(n), UNSPECIFIED);
  for (int i : edges) {
    Edge *e = fx.e[static_cast<size_t>(i)];
    el.push_back(e);
    Face *f = nullptr;
    red_g_fefirst(e, nullptr, &f);
    fl.push_back(f);
  }
  Face *f = nullptr;
  Loop *l = nullptr;
  Region *r = nullptr;
  Shell *s = nullptr;
  if (!red_m_f(n, el.data(), fl.data(), fo.data(), eo.data(), UNSPECIFIED, &f, &l, &r, &s))
    return 0;
  leveled(FACE, reinterpret_cast<char *>(f), level_of(fx));
  fx.f.push_back(f);
  if (r) {
    leveled(REGION, reinterpret_cast<char *>(r), level_of(fx));
    fx.regions.push_back(r);
  }
  check("face");
  return 1;
}

RedFixture
red_build_tetrahedron(M_sub_type level, const RedStepCheck &check)
{
  RedFixture fx = red_build_model(level);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, check);
  // Edges 0:01 1:12 2:20 3:03 4:13 5:23
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}, check);
  red_build_face(fx, {0, 1, 2}, check);
  red_build_face(fx, {0, 4, 3}, check);
  red_build_face(fx, {2, 3, 5}, check);
  red_build_face(fx, {1, 5, 4}, check);
  return fx;
}

RedFixture
red_build_cube(M_sub_type level, const RedStepCheck &check)
{
  RedFixture fx = red_build_model(level);
  red_build_vertices(fx,
                     {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                     check);
  // Bottom 0-3, top 4-7, verticals 8-11.
  red_build_edges(fx,
                  {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5},
                   {2, 6}, {3, 7}},
                  check);
  red_build_face(fx, {0, 1, 2, 3}, check);  // bottom
  red_build_face(fx, {0, 9, 4, 8}, check);  // front y=0
  red_build_face(fx, {1, 10, 5, 9}, check); // right x=1
  red_build_face(fx, {2, 11, 6, 10}, check); // back y=1
  red_build_face(fx, {3, 8, 7, 11}, check); // left x=0
  red_build_face(fx, {4, 5, 6, 7}, check);  // top
  return fx;
}
