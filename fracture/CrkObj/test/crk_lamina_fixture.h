#ifndef CRK_LAMINA_FIXTURE_H
#define CRK_LAMINA_FIXTURE_H

// Flat crack faces at z = 0 built directly on the geometry level with crack codes, and the
// front points of their first front: fixtures of the front and growth tests.

#include "CrkObj/crk_threed.h"
#include "Red/test/red_build.h"

#include <string>
#include <utility>
#include <vector>

// One flat crack face at z = 0: a polygon of points whose boundary edge i runs from point i to
// point i + 1 (reversed where asked), each edge a front or an open edge, the vertices coded from
// their edges (tips where a front meets an open edge, or where asked).
struct Lamina {
  RedFixture fx;
  Face *f = nullptr;
  OdcObject crk = 0;
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
};

struct LaminaShape {
  std::vector<std::pair<float, float>> pts;
  std::string edges;   ///< per edge: 'f' front, 'o' open
  std::string flipped; ///< per edge: 'r' when it runs from point i + 1 to point i
  std::string verts;   ///< per vertex: 'b' branch, 't' tip, '.' from the edges
};

struct Subdivision {
  int n_pts = 0;
  std::vector<int> end_pos;
};

/// The crack the shape describes, on a fresh geometry level.
Lamina lamina_build(const LaminaShape &s);
/// A regular n-gon of radius r, every edge a front edge.
LaminaShape lamina_polygon(int n, float r);
/// Front lists from the first vertex along the first edge and n_sdv front points on front 0;
/// the crack tolerance is set to 0.01 first (there is no mesh to measure it from).
Subdivision lamina_subdivide(Lamina &l, int n_sdv);

#endif
