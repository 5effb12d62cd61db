#ifndef CRK_PENNY_MODEL_H
#define CRK_PENNY_MODEL_H

// A meshed penny crack: a flat polygonal disk face of unit radius in the plane z = 0, held on all
// five levels, its edges subdivided and the face meshed in triangles, with the crack codes set on
// the geometry and the mesh levels. The disk is the crack's only face, on the symmetry side or
// on the main side; its boundary is the crack's one closed front. No test framework needed, so
// that benchmarks build it too.

#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"

#include <vector>

/// The shape of a penny: polygon sides, segments per side, crack side of the disk.
struct CrkPennyShape {
  int sides = 48;
  int segments = 2;
  DSentity side = sSymm;
};

struct CrkPennyModel {
  Face *geo = nullptr;
  OdcObject crk = 0;
  int mesh_front_verts = 0;
  std::vector<Edge *> front_edges, inner_edges; ///< mesh edges on and off the front
};

/// Resets the program state, installs the crack classes, builds the penny and its crack, and
/// leaves the boundary-element analysis type with empty tables. false when a step fails.
bool crk_penny_build(const CrkPennyShape &shape, CrkPennyModel *model);

#endif
