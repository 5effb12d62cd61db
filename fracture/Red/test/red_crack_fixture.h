#ifndef RED_CRACK_FIXTURE_H
#define RED_CRACK_FIXTURE_H

// Crack-pair fixtures for the tests of every module that works on cracks: a face torn into two
// coincident faces, each with edges and vertices of its own, as a crack is held (the first
// face on the main side, its copy on the other side, each the other's crack mate, with their
// edges and vertices coded and mated the same way).

#include "Red/test/red_build.h"

#include "Red/red_collect.h"

#include <vector>

struct RedCrackPair {
  RedFixture fx;                 ///< the model; fx.f[0] is the torn face
  Face *main_f = nullptr;        ///< the torn face (main side)
  Face *other_f = nullptr;       ///< its copy (other side)
  std::vector<Edge *> main_e;    ///< the main face's edges, in loop order
  std::vector<Edge *> other_e;   ///< the copy's edges, same order (coincident with main_e)
  std::vector<Vertex *> main_v;  ///< the main face's vertices, in loop order
  std::vector<Vertex *> other_v; ///< the copy's vertices, same order
};

/// A square lamina face (vertices 0..3 at z = 0, face uses SAME/OPPOSITE) in the free region
/// of a model of the level, built with the make operators.
RedFixture red_build_square(M_sub_type level, const RedStepCheck &check);

/// The square, torn: the face, then every edge and every vertex, so that the two coincident
/// faces share nothing. With codes, the pair carries crack codes and mates (face category
/// fSurf, edges eSurf, vertices vSurf; sides main and other). check runs after every tear.
RedCrackPair red_build_crack_pair(M_sub_type level, bool codes, const RedStepCheck &check);

/// The square torn at the face only: two coincident faces on the same edges and vertices,
/// with the zero-volume region between them.
RedCrackPair red_build_torn_face(M_sub_type level, const RedStepCheck &check);

/// A face collection over GEO faces that the caller keeps alive.
struct RedFaceCollection {
  std::vector<FaceData> data;
  gblFaceCollection col{0, nullptr};
  explicit RedFaceCollection(const std::vector<Face *> &faces)
  {
    for (Face *f : faces)
      data.push_back(FaceData{f, GEO});
    col.num_faces = static_cast<int>(data.size());
    col.face_data = data.empty() ? nullptr : data.data();
  }
};

#endif
