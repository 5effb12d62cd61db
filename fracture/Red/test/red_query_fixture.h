#ifndef RED_QUERY_FIXTURE_H
#define RED_QUERY_FIXTURE_H

// Geometry for the fixture models of the query tests: plane descriptors on faces, straight
// edges, surface parameters on every vertex use of a face and the face's parameter box.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Red/test/red_build.h"

#include <gtest/gtest.h>

#include <functional>

/// A fresh program state (kernel, attributes, geometry tables) around every test.
class RedQueryTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  static void check(const char *step);
};

/// Surface parameters of a point on a face.
using RedUvMap = std::function<GeoSurfPar(const GeoPoint &)>;

/// Gives f a plane through the corners of its first loop (normal on the side of its first
/// face use), line geometry on its edges, the
/// plane's (u, v) on every vertex use of both of its uses (or uv_of's, when given) and the
/// box of those parameters.
void red_q_plane_face(Face *f, const RedUvMap &uv_of = nullptr);
/// red_q_plane_face on every face of the fixture.
void red_q_plane_all(RedFixture &fx);
/// Sets the (u, v) of every vertex use of the face's two uses from uv_of, and the face box.
void red_q_set_uv(Face *f, const RedUvMap &uv_of);
/// The position of a vertex.
GeoPoint red_q_xyz(Vertex *v);
/// A map point on face f at (u, v) with tolerances.
Map_pnt red_q_map(Face *f, float u, float v, float tol);

#endif
