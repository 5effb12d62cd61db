#ifndef RED_GEOM_TEST_UTIL_H
#define RED_GEOM_TEST_UTIL_H

// Helpers of the geometry-operation tests: hand-made vertices, edges and one-loop faces with
// real attribute records, descriptors built straight from points, and the operation tables
// filled with the bodies under test.

#include "Red/red_defs.h"
#include "Red/red_edgefunc.h"
#include "Red/red_facefunc.h"
#include "Red/red_pnts.h"
#include "Red/test/red_test_util.h"
#include "Sas/sas_geomdesc.h"
#include "Spl/spl_defs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

extern Egeomfunc test_line_ops;
extern Egeomfunc test_spline_ops;
extern Fgeomfunc test_plane_ops;
extern Fgeomfunc test_bspl_ops;
extern Fgeomfunc test_bezier_ops;

/// A face of one edge loop with its edges, uses and parameters.
struct TestFace {
  Face *f;
  std::vector<Vertex *> verts;
  std::vector<Edge *> edges;
  std::vector<Edgeuse *> eus; ///< the loop's uses, eus[i] from vertex i to i+1
  Face_attrib *att() const
  {
    return reinterpret_cast<Face_attrib *>(f->a_ptr);
  }
};

/// Owns everything the tests build; descriptors are plain records (no pools).
class GeomTest : public RedTest {
protected:
  void SetUp() override;
  void TearDown() override;

  Vertex *vertex(GeoPoint p);
  Vertexuse *vertexuse(Vertex *v, GeoSurfPar uv);
  /// A straight edge from a to b.
  Edge *line_edge(Vertex *a, Vertex *b);
  /// A B-spline edge from a to b through the given points (first a, last b).
  Edge *spline_edge(Vertex *a, Vertex *b, const std::vector<GeoPoint> &pts);
  Edge_attrib *eatt(Edge *e)
  {
    return reinterpret_cast<Edge_attrib *>(e->a_ptr);
  }
  /// The edge use of an edge between two (u, v), for the edge-use tests.
  Edgeuse *uv_segment(GeoSurfPar a, GeoSurfPar b);

  /// A face with one loop through the points and parameters, straight edges between them; the
  /// edges' mates carry the same parameters and run the other way.
  TestFace face(const std::vector<GeoPoint> &pts, const std::vector<GeoSurfPar> &uv);
  /// Face descriptors from points.
  Fgeomdesc_attr *plane_desc(const std::vector<GeoPoint> &verts);
  /// Interpolating patch of an (np+1)·(mp+1) grid with knot scaling and step sizes.
  Fgeomdesc_attr *bspl_desc(int np, int mp, const std::vector<GeoPoint> &grid);
  /// Interpolating triangle of ten points at the thirds of its grid.
  Fgeomdesc_attr *bezier_desc(const std::vector<GeoPoint> &ten);
  void attach(TestFace &tf, Fgeomdesc_attr *desc, float u0, float u1, float v0, float v1);

  /// Tracks allocator-owned lists to free at teardown.
  float *keep(float *points)
  {
    lists_.push_back(points);
    return points;
  }

  template <class T> T *make()
  {
    auto *p = new T{};
    deleters_.push_back([p] { delete p; });
    return p;
  }

private:
  std::vector<std::function<void()>> deleters_;
  std::vector<float *> lists_;
};

GeoPoint list_pt(const Intrp_pts &pts, int i);
void free_list(Intrp_pts *pts);

#define EXPECT_PT_NEAR(a, b, tol)                                                                  \
  do {                                                                                             \
    EXPECT_NEAR((a).x, (b).x, tol);                                                                \
    EXPECT_NEAR((a).y, (b).y, tol);                                                                \
    EXPECT_NEAR((a).z, (b).z, tol);                                                                \
  } while (0)

#endif
