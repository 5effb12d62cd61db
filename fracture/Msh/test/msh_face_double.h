#ifndef MSH_FACE_DOUBLE_H
#define MSH_FACE_DOUBLE_H

// Stand-ins for the face generators' services that the crack-tip templates call: element
// insertion records every element, and the vertex lookup answers with a known vertex at the
// point or a made-up one.

#include "Msh/msh_defs.h"
#include "Red/red_defs.h"

#include <vector>

struct RecordedElem {
  int n;
  float uv[8][2];
  Vertex *vts[8];
};

struct FaceDouble {
  std::vector<RecordedElem> elems;
  int fail_at = -1;            ///< insertion number (from 0) that fails, -1 none
  std::vector<Vertex *> known; ///< vertices the lookup answers with at their (u, v)
  std::vector<Vertex *> moved; ///< vertices handed to the parameter update
  bool find_fails = false;
};
extern FaceDouble face_double;

/// The (u, v) of a vertex's first use.
void face_double_uv(Vertex *v, float *u, float *w);

#endif
