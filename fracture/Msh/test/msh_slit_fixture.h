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
  Vertex *tip[2] = {nullptr, nullptr};  ///< at x = 0.25 and x = 0.75 (an edge slit: its one tip)
  std::vector<Vertex *> side_a, side_b; ///< inner slit vertices and their torn copies
  std::vector<Edge *> edges_a, edges_b;
  Vertex *mouth[2] = {nullptr, nullptr}; ///< an edge slit's vertex on the boundary, torn
};

/// The block b (its top at z = 1) on a fresh kernel with every SRG edge in n segments and, with
/// torn set, the slit; 1 on success.
int msh_slit_build(RedBlock b, int n, bool with_slit, MshSlitFace *out);
/// The block b with every SRG edge in n segments and an edge slit on its top, from the boundary
/// point (0, 0.5) to the tip (0.5, 0.5): the mouth of a corner crack that also breaks the side
/// x = 0, from the top down to z = 0.5. Both mouths are torn on the mesh level and coded like
/// the slit, and so is the vertex where they meet on the block's edge; the top's outer loop
/// runs from the boundary through one mouth copy, one flank, the tip, the other flank and the
/// other mouth copy back to the boundary. 1 on success.
int msh_edge_slit_build(RedBlock b, int n, MshSlitFace *out);
/// A pick on the SRG face at (x, y) of the top whose tolerances, a hundredth taken, are the
/// face's own.
Map_pnt msh_slit_pick(const MshSlitFace &s, float x, float y);

#endif
