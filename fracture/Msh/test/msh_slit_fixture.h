#ifndef MSH_SLIT_FIXTURE_H
#define MSH_SLIT_FIXTURE_H

// A five-level block whose top face holds a slit from (0.25, 0.5) to (0.75, 0.5): an SRG edge
// inside the face, subdivided with the rest, whose mesh-level edges and inner vertices are torn
// into two flanks and coded as a crack (tips, flank vertices with their mates, flank edges).

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Red/test/red_hier_fixture.h"

#include <vector>

struct MshSlitFace {
  Face *top = nullptr; ///< the GEO top face
  Face *srg = nullptr, *sdv = nullptr;
  Vertex *tip[2] = {nullptr, nullptr}; ///< at x = 0.25 and x = 0.75
  std::vector<Vertex *> side_a, side_b; ///< inner slit vertices and their torn copies
  std::vector<Edge *> edges_a, edges_b;
};

/// The block b (its top at z = 1) on a fresh kernel with every SRG edge in n segments and, with
/// torn set, the slit; 1 on success.
int msh_slit_build(RedBlock b, int n, bool with_slit, MshSlitFace *out);
/// A pick on the SRG face at (x, y) of the top whose tolerances, a hundredth taken, are the
/// face's own.
Map_pnt msh_slit_pick(const MshSlitFace &s, float x, float y);

#endif
