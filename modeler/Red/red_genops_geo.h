#ifndef RED_GENOPS_GEO_H
#define RED_GENOPS_GEO_H

// The general operations of the modeler's single-level kernel whose calling form is its own:
// faces through a closed list of map points with the last-face flag handed to the face maker,
// and a closed loop of edges inside a face. The operations whose form the two kernels share
// (edge across a face, split, merge, kills, face clean-up) are declared in Red/red_genops.h,
// the interface builders in Red/red_gensurf.h; this kernel's forms of them are defined beside
// these.

#include "Red/red_defs.h"
#include "Red/red_genops.h"
#include "Red/red_pnts.h"

/// Exterior face of region r on num_verts map points (corner i to i + 1 is side i): corners
/// found at vertices and sides found as edges of exactly one face are reused (flags 1), the
/// rest made. Such an edge with no face refuses with WIRE_AGEF_EDGE, with more than one with
/// BAD_AGEF_DATA. With last not 0 a face that closes a volume gives the new region and shell
/// in *newr, *news (else null); *constsh is the shell on the far side of the first reused
/// edge's face (null when none was reused).
int red_a_genextf(int num_verts,
                  Map_pnt *coords,
                  Region *r,
                  Edge **edges,
                  int *found_edges,
                  Vertex **verts,
                  int *found_verts,
                  Face **newf,
                  Region **newr,
                  Shell **constsh,
                  Shell **news,
                  int last);

/// Interior face of region r: as red_a_genextf, with the faces beside reused edges found by
/// the sector the new face with the given normal falls in (red_chk_fwing), orientation SAME.
int red_a_genf(int num_verts,
               Map_pnt *coords,
               Region *r,
               float *normal,
               Edge **edges,
               int *found_edges,
               Vertex **verts,
               int *found_verts,
               Face **newf,
               Region **newr,
               Shell **constsh,
               Shell **news,
               int last);

/// A closed loop of edges through the map points inside one face: *last_constf the face it was
/// last cut from, *newf the face the loop encloses. A failure takes back the edges and lone
/// vertices the call made.
int red_a_genloop(int num_verts,
                  Map_pnt *coords,
                  Edge **edges,
                  int *found_edges,
                  Vertex **verts,
                  int *found_verts,
                  Face **last_constf,
                  Face **newf);

#endif
