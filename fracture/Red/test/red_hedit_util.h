#ifndef RED_HEDIT_UTIL_H
#define RED_HEDIT_UTIL_H

// Helpers of the tests of the level-by-level edits below a face: the entities of a level, those
// that refine a face of the level above, points on faces, and entities found by position.

#include "Red/red_genops.h"
#include "Red/red_hedit_int.h"
#include "Red/test/red_edge_edit_util.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace red_hedit_test {

using namespace red_edge_test;

inline M_sub_type
model(int lv)
{
  return static_cast<M_sub_type>(lv + 1);
}

template <class T>
std::vector<T *>
ring_of(T *first, T *T::*next)
{
  std::vector<T *> out;
  for (T *x = first; x; x = x->*next == first ? nullptr : x->*next)
    out.push_back(x);
  return out;
}

inline std::vector<Face *>
faces_of(int lv)
{
  return ring_of(red_hier_model(model(lv))->mf_ptr, &Face::f_next);
}

inline std::vector<Vertex *>
verts_of(int lv)
{
  return ring_of(red_hier_model(model(lv))->mv_ptr, &Vertex::v_next);
}

/// The parent of a face, edge or vertex of level lv (SDM to MSH).
template <class T>
char *
above(int lv, T *x)
{
  constexpr Desc_type kind = std::is_same_v<T, Face>   ? FACE
                             : std::is_same_v<T, Edge> ? EDGE
                                                       : VERTEX;
  return rh_parent(lv, kind, x);
}

/// The faces of level lv + 1 that refine the face hf of level lv, and the number of its edges.
inline std::vector<Face *>
faces_under(int lv, Face *hf)
{
  std::vector<Face *> out;
  for (Face *f : faces_of(lv + 1))
    if (rh_inside(lv + 1, FACE, f, hf))
      out.push_back(f);
  return out;
}

inline int
edges_inside(int lv, Face *hf)
{
  int n = 0;
  for (Edge *e : edges_of(model(lv + 1)))
    n += rh_inside(lv + 1, EDGE, e, hf);
  return n;
}

inline int
elem_type(Face *msh)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_msh_face(GET_M_F_TYPE, a(msh->a_ptr), 0, 0, 0)));
}

inline bool
meshed(Face *sdv)
{
  return sas_sdv_face(TST_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0) != nullptr;
}

inline Map_pnt
pt(Face *f, float x, float y, float z)
{
  return red_face_point(f, x, y, z, 1e-3f);
}

inline bool
at_point(GeoPoint p, float x, float y, float z)
{
  return std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-5f;
}

/// The edge of level lv from (p[0], p[1], p[2]) to (p[3], p[4], p[5]), either way.
inline Edge *
edge_at(int lv, const float (&p)[6])
{
  for (Edge *e : edges_of(model(lv))) {
    const GeoPoint s = xyz(start_of(e)), f = xyz(far_of(e));
    if ((at_point(s, p[0], p[1], p[2]) && at_point(f, p[3], p[4], p[5])) ||
        (at_point(f, p[0], p[1], p[2]) && at_point(s, p[3], p[4], p[5])))
      return e;
  }
  return nullptr;
}

inline Vertex *
vertex_at(int lv, float x, float y, float z)
{
  for (Vertex *v : verts_of(lv))
    if (at_point(xyz(v), x, y, z))
      return v;
  return nullptr;
}

inline std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// A GEO wire edge in the free region, far from the blocks.
/// The GEO face all of whose corners satisfy the test, or null.
template <class Pred>
Face *
geo_face_where(Pred pred)
{
  red_setmodel(GEO_MODEL);
  for (Face *f : faces_of(GEO)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n), nullptr);
    red_g_vflist(f, vs.data(), n);
    bool all = n > 0;
    for (Vertex *v : vs)
      all = all && pred(xyz(v));
    if (all)
      return f;
  }
  return nullptr;
}

/// The crack code of a face.
inline int
face_code(Face *f)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_face(GET_FRAC_CODE, a(f->a_ptr), 0, 0, 0)));
}

/// How many faces, edges and vertices of the level carry each crack code.
struct CodeCount {
  std::map<int, int> f, e, v;
};

inline CodeCount
codes_on(int lv)
{
  rh_level(lv);
  CodeCount c;
  for (Face *f : faces_of(lv))
    if (int k = face_code(f))
      c.f[k]++;
  for (Edge *e : edges_of(model(lv)))
    if (int k = red_edge_test::code_of(e))
      c.e[k]++;
  for (Vertex *v : verts_of(lv))
    if (int k = red_edge_test::code_of(v))
      c.v[k]++;
  return c;
}

inline Edge *
geo_wire_edge(void)
{
  red_setmodel(GEO_MODEL);
  GeoPoint w[2] = {{3, 3, 3}, {4, 3, 3}};
  int found[2] = {0, 0};
  Vertex *w0 = nullptr, *w1 = nullptr;
  Edge *wire = nullptr;
  return red_a_nmanif_e(GEO, red_hier_model(GEO_MODEL)->mr_ptr, found, 2, w, &w0, &w1, &wire) == 1
             ? wire
             : nullptr;
}

/// The unit cube, or the refined block, built with the checkers after every step.
class RedLevelEdit : public RedEdit {
protected:
  void cube()
  {
    reset();
    faces_.clear();
    ASSERT_EQ(red_block_build(RedBlock::Cube, &faces_, nullptr), 1);
    check_all("cube");
  }
  void refined()
  {
    reset();
    ASSERT_EQ(red_refined_build(&rb_, check_all), 1);
  }
  std::vector<Face *> faces_;
  RedRefined rb_;
  RedMessageLog log_;
};

} // namespace red_hedit_test

#endif
