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

/// A plane quad on the four corners (x, y, z each) added with red_a_gintf (level GEO_MODEL) or
/// red_a_dintf (SDM_MODEL) in the region holding it, the vertices of that level at its corners
/// and the edges along its sides that exist passed as found; the operation's answer, *face (may
/// be null) the GEO face.
int red_plane_quad_add(M_sub_type level, std::vector<float> corners, Face **face);

/// The box of thirds (RedBlock::Box3x1x1Thirds) with the cross-section squares at x = 1 and
/// x = 2 added by red_a_gintf, splitting it into three regions on every level; check runs
/// after every face; squares (optional) gets the two GEO squares. 1 on success.
int red_three_region_build(Face *squares[2], void (*check)(const char *));

/// The GEO face of the square at x = 1 whose corners lie in [y0, y1] x [z0, z1] (not a face on
/// the other side of a crack), or null.
Face *red_midsquare_cell(float y0, float y1, float z0, float z1);
/// On the two-region box: the interior square sq cut by geometry edges at y = 0.2, 0.5 and 0.8
/// and, between y = 0.2 and 0.8, at z = 0.25 and 0.75. *p (0.2 .. 0.5) and *q (0.5 .. 0.8)
/// between z = 0.25 and 0.75 are embedded cells, every edge of theirs shared with one
/// neighbouring cell. 1 when every cut was made and both cells found.
int red_midsquare_cells(Face *sq, Face **p, Face **q);

#endif
