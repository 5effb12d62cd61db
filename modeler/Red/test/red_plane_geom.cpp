// Planes, straight edges and surface parameters on fixture faces, and the sphere of triangles.

#include "Red/test/red_plane_geom.h"

#include "Red/red_sup.h"
#include "Sas/sas_defs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

/// The fixture builders' face maker tests each new face for closing a volume unless told not
/// to (red_build_cfg.cpp).
void red_build_cfg_test_each_face(bool on);

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

template <class Fn>
void
each_vu(Face *f, Fn fn)
{
  // Covers both sides of the face, so a face with one four-cornered loop gives eight calls, two
  // for each corner.
  for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    Loopuse *lu0 = fu->fulu_ptr, *lu = lu0;
    do {
      // A loop may be a lone vertex, which has no edge ring to walk.
      if (lu->downptr == VERTEXUSE) {
        fn(lu->dwn.luvu_ptr);
      } else {
        Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
        do {
          fn(eu->euvu_ptr);
          eu = eu->fwd.lueu_cw;
        } while (eu != eu0);
      }
      lu = lu->fulu_next;
    } while (lu != lu0);
  }
}

} // namespace

GeoPoint
red_plane_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

void
red_plane_line(Edge *e)
{
  // Neighbouring faces share edges, so an edge can come here again after it was made straight; it
  // is then left as it is.
  if (reinterpret_cast<Edge_attrib *>(e->a_ptr)->geo_type == LINE_EDGE)
    return;
  Intrp_pts none{1, 0, nullptr};
  sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(&none), 0);
}

void
red_plane_face(Face *f)
{
  std::vector<GeoPoint> corners;
  // Only the first loop shapes the plane, and it must be a ring of edges. Further loops still get
  // their (u, v) from each_vu below.
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  do {
    corners.push_back(red_plane_xyz(eu->euvu_ptr->vuv_ptr));
    red_plane_line(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != eu0);
  // The plane's normal is taken from the side its corners run clockwise; a face use's loop runs
  // counter-clockwise seen from the side it faces.
  std::reverse(corners.begin(), corners.end());
  // Passes the corners as consecutive x, y, z floats, which relies on GeoPoint holding just those
  // three.
  Tplgy_pts tp{static_cast<int>(corners.size()), reinterpret_cast<float *>(corners.data())};
  Intrp_pts ip{0, 0, nullptr};
  sas_face(SET_F_GEOTYPE, a(f->a_ptr), PLAN_FACE, a(&ip), a(&tp));
  // Read back only after SET_F_GEOTYPE, so the (u, v) below are measured in the frame the face
  // itself stores.
  const GeoNormPlane frame =
      *reinterpret_cast<const GeoPoly *>(reinterpret_cast<Face_attrib *>(f->a_ptr)->geo_ptr->data);
  // Order is u min, u max, v min, v max. The extents start inverted so that the first corner
  // replaces all four.
  float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
  each_vu(f, [&](Vertexuse *vu) {
    // SET_UV writes to the vertex use's attribute, so one is created first where it is absent.
    if (!vu->a_ptr)
      vu->a_ptr = sas_vertexuse(INSTANCE, a(vu), 0, 0, 0);
    const GeoPoint p = red_plane_xyz(vu->vuv_ptr);
    GeoPoint clst;
    GeoSurfPar uv;
    GeoClstPtNormPlane(&frame, &p, &clst, &uv);
    sas_vertexuse(SET_UV, a(vu->a_ptr), a(&uv), 0, 0);
    box[0] = std::min(box[0], uv.u);
    box[1] = std::max(box[1], uv.u);
    box[2] = std::min(box[2], uv.v);
    box[3] = std::max(box[3], uv.v);
  });
  sas_face(SET_FACE_BOX, a(f->a_ptr), a(box), 0, 0);
}

void
red_plane_all(RedFixture &fx)
{
  for (Face *f : fx.f)
    red_plane_face(f);
  // Comes after the loop, when each face already has its plane and box.
  red_set_regbndbox();
}

RedFixture
red_plane_sphere(int k)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  // Grid points of the cube [-1, 1]^3's surface, each once, keyed by integer coordinates.
  std::map<std::tuple<int, int, int>, int> index;
  std::vector<float> xyz;
  auto vertex = [&](int i, int j, int l) {
    auto key = std::make_tuple(i, j, l);
    // Integer keys let sides that meet share a point without comparing floats. With k = 2, the
    // sides x = 1 and y = 1 both ask for (2, 2, 1) and get one id.
    auto it = index.find(key);
    if (it != index.end())
      return it->second;
    // With k = 2 the indices 0, 1, 2 map to -1, 0, 1. A surface point has at least one coordinate
    // at -1 or 1, so r is at least 1 and the division cannot meet zero.
    const float x = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(k);
    const float y = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(k);
    const float z = -1.0f + 2.0f * static_cast<float>(l) / static_cast<float>(k);
    const float r = std::sqrt(x * x + y * y + z * z);
    const int id = static_cast<int>(xyz.size() / 3);
    xyz.insert(xyz.end(), {x / r, y / r, z / r});
    index.emplace(key, id);
    return id;
  };
  // The six sides, each a k by k grid of squares (a, b) -> grid point, cut into two
  // triangles; the triangles run counter-clockwise seen from outside.
  std::vector<std::array<int, 3>> tris;
  for (int side = 0; side < 6; side++) {
    // Sides 0 to 5 pair up as low and high on x, y and z. Side 5 gives axis 2 and hi 1, so p runs
    // along x, q along y and l is fixed at k. Taking the axes in cyclic order makes p cross q
    // point along the positive axis.
    const int axis = side / 2, hi = side % 2;
    auto at = [&](int p, int q) {
      int c[3];
      c[axis] = hi ? k : 0;
      c[(axis + 1) % 3] = p;
      c[(axis + 2) % 3] = q;
      return vertex(c[0], c[1], c[2]);
    };
    for (int p = 0; p < k; p++)
      for (int q = 0; q < k; q++) {
        const int v00 = at(p, q), v10 = at(p + 1, q), v11 = at(p + 1, q + 1), v01 = at(p, q + 1);
        if (hi) {
          tris.push_back({v00, v10, v11});
          tris.push_back({v00, v11, v01});
        } else {
          // Outside is the negative axis here, so the last two corners are swapped to keep the
          // winding.
          tris.push_back({v00, v11, v10});
          tris.push_back({v00, v01, v11});
        }
      }
  }
  const RedStepCheck none = [](const char *) {};
  red_build_vertices(fx, xyz, none);
  std::map<std::pair<int, int>, int> edge_of;
  std::vector<std::pair<int, int>> pairs;
  auto edge = [&](int p, int q) {
    // Two triangles that share an edge run it in opposite directions; the sorted key gives both
    // the same id, while pairs keeps the direction met first. For k = 1, 36 triangle sides become
    // 18 edges.
    auto key = std::minmax(p, q);
    auto it = edge_of.find(key);
    if (it != edge_of.end())
      return it->second;
    const int id = static_cast<int>(pairs.size());
    pairs.emplace_back(p, q);
    edge_of.emplace(key, id);
    return id;
  };
  std::vector<std::array<int, 3>> loops;
  for (const auto &t : tris)
    loops.push_back({edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0])});
  red_build_edges(fx, pairs, none);
  red_build_cfg_test_each_face(false);
  for (size_t i = 0; i < loops.size(); i++) {
    // Only the last face can close the shell, so the test comes back on just for it: index 11 of
    // 12 when k = 1.
    if (i + 1 == loops.size())
      red_build_cfg_test_each_face(true);
    const auto &l = loops[i];
    if (!red_build_face(fx, {l[0], l[1], l[2]}, none))
      break;
  }
  // The switch outlives this call, so it is turned on again even when a failed face ended the loop
  // early.
  red_build_cfg_test_each_face(true);
  red_plane_all(fx);
  return fx;
}
