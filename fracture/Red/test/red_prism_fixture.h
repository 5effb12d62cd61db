#ifndef RED_PRISM_FIXTURE_H
#define RED_PRISM_FIXTURE_H

// A prism over a polygon for the tests of crack-edge lines: its side faces in two layers, so
// that the edges at mid-height exist and can carry a crack mouth.

#include "Red/test/red_hier_fixture.h"

#include <utility>
#include <vector>

/// The faces of the prism over the polygon (x, y; counterclockwise from above) from z = 0 to 1:
/// bottom, lower sides, upper sides, top, each with its corners clockwise seen from outside.
inline std::vector<RedBlockFace>
red_prism_faces(const std::vector<std::pair<float, float>> &poly)
{
  const size_t n = poly.size();
  auto at = [&](size_t i, float z) {
    return std::vector<float>{poly[i % n].first, poly[i % n].second, z};
  };
  auto face = [](std::vector<std::vector<float>> corners) {
    RedBlockFace f{PLAN_FACE, {}, {}};
    for (auto c = corners.rbegin(); c != corners.rend(); ++c)
      f.corners.insert(f.corners.end(), c->begin(), c->end());
    return f;
  };
  std::vector<RedBlockFace> out;
  std::vector<std::vector<float>> bottom, top;
  for (size_t i = 0; i < n; i++) {
    bottom.push_back(at(n - 1 - i, 0));
    top.push_back(at(i, 1));
  }
  out.push_back(face(bottom));
  for (float z0 : {0.0f, 0.5f})
    for (size_t i = 0; i < n; i++)
      out.push_back(face({at(i, z0), at(i + 1, z0), at(i + 1, z0 + 0.5f), at(i, z0 + 0.5f)}));
  out.push_back(face(top));
  return out;
}

#endif
