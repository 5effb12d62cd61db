#ifndef GBL_CHK_FIXTURE_H
#define GBL_CHK_FIXTURE_H

// Fixture models of the check, picking and geometry-service tests: a box and an L-shaped block
// built on all five levels through the kernel's exterior-face operation; two boxes sharing an
// interface face and a box cut by a crack, built on the geometry level with the make operators
// and given plane geometry. The kernel checks run after every step; a hook records messages.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Red/test/red_edit_util.h"

#include <string>
#include <vector>

/// One plane face on corners given counter-clockwise seen from outside.
using GblQuad = std::vector<float>;

class GblModel : public RedEdit {
protected:
  void SetUp() override;
  void TearDown() override;

  /// The unit cube [0, 1]^3.
  void build_box();
  /// The unit cube cut at z = 0.5 into two boxes sharing the interface face faces[10]
  /// (geometry level only); regions[0] the lower box, regions[1] the upper one.
  void build_two_boxes();
  /// Three unit cubes apart from each other, at x = 0, 2 and 4.
  void build_three_boxes();
  /// [0, 2] x [0, 1] x [0, 1] joined with [0, 1] x [1, 2] x [0, 1]: an L seen along z, its
  /// re-entrant edge on x = 1, y = 1.
  void build_l_block();
  /// The two boxes with the shared face torn into a crack pair: the face is the main side, its
  /// copy (on the same surface, with the same parameters) the other side.
  void build_cracked_box();

  /// Sets the (u, v) of every vertex use of the face, and its box, from its surface.
  void set_uv_from_surface(Face *f);
  /// Adds one face; 1 when the kernel took it.
  int add_face(const GblQuad &ccw);
  /// The GEO face, edge or vertex nearest to the point (by centroid or position).
  Face *geo_face_at(float x, float y, float z);
  Edge *geo_edge_at(float x, float y, float z);
  Vertex *geo_vertex_at(float x, float y, float z);
  int count(Hchy_level level, Desc_type kind);
  /// Every message the hook received since the last clear, one a line.
  std::string messages() const;
  bool said(const std::string &text) const;
  void clear_messages();

  std::vector<Face *> faces;     ///< GEO faces in build order
  std::vector<Region *> regions; ///< bounded GEO regions of the make-operator fixtures
  Region *outside = nullptr;     ///< the free region of those fixtures
  Face *crack_main = nullptr, *crack_other = nullptr;
};

#endif
