#ifndef CRK_LIB_SURF_INT_H
#define CRK_LIB_SURF_INT_H

// What the crack mouth trace keeps between calls: the operation that makes one edge between two
// vertices on a face. Tests replace it to see how the trace copes with an edge that cannot be
// made; crk_lib_surf_reset puts the real one back.

#include "Red/red_defs.h"

/// Makes an edge between a and b across face within *tol; 1 with *edge, else 0.
using CrkSurfEdgeMaker = int (*)(Vertex *a, Vertex *b, Face *face, float *tol, Edge **edge);

struct CrkLibSurfState {
  CrkSurfEdgeMaker make_edge; ///< null means the geometry page's edge on a face
};

/// The trace's state, process-wide.
CrkLibSurfState &crk_lib_surf_state();
/// Back to the real edge maker.
void crk_lib_surf_reset();

#endif
