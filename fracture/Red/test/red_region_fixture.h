#ifndef RED_REGION_FIXTURE_H
#define RED_REGION_FIXTURE_H

// Test support for models with more than one region: the box [0, 2] x [0, 1] x [0, 1] split
// by the interior square at x = 1 into two regions on every level, and a subdomain cut along
// the same square.

#include "Red/red_defs.h"

#include <vector>

/// The corners of the square at x = 1, (1,0,0) (1,1,0) (1,1,1) (1,0,1), as x, y, z triples.
std::vector<float> red_midsquare_corners(void);
/// The vertices at the square's corners and the edges of its sides on the level, found by
/// position (null where there is none); the level is made current.
void red_midsquare_found(M_sub_type level, Vertex *verts[4], Edge *edges[4]);

/// The box of halves (RedBlock::Box2x1x1Halves) with the interior square added by red_a_gintf,
/// passing the x = 1 edges and vertices as found; check runs after every face. *interior gets
/// the GEO square, faces (optional) the outer GEO faces. 1 on success.
int red_two_region_build(Face **interior, std::vector<Face *> *faces, void (*check)(const char *));
/// On a model holding the box of halves: the square at x = 1 added with red_a_gintf (level
/// GEO_MODEL) or red_a_dintf (SDM_MODEL) in the region holding it, the edges and vertices of
/// that level at its sides and corners passed as found; the operation's answer, *face (may be
/// null) the GEO face.
int red_midsquare_add(M_sub_type level, Face **face);

#endif
