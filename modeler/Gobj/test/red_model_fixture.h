#ifndef ZR_TEST_RED_MODEL_FIXTURE_H
#define ZR_TEST_RED_MODEL_FIXTURE_H

// Models of patches with the points and lines along their sides, for the tests of the
// radial-edge database: boxes, boxes whose edges are split at their midpoints, a box with a
// pentagonal top, a hexagonal prism and grids of squares.

#include "Geo/geo_pick.h"
#include "Odcp/odc_object.h"

#include <vector>

/// Adds a planar polygon, the points at its vertices and the lines along its sides (each once
/// in the model) to the model; the patch.
OdcObject red_fx_polygon(OdcObject model, const std::vector<GeoCoord> &pts);
/// The six faces of the box [x0, x1] x [y0, y1] x [z0, z1] (skipping face `skip`, 0..5, when not
/// -1); with split every side gets its midpoint as a polygon vertex.
OdcObject red_fx_box(
    float x0, float x1, float y0, float y1, float z0, float z1, int skip = -1, bool split = false);
/// The same faces added to an existing model.
void red_fx_box_in(OdcObject model,
                   float x0,
                   float x1,
                   float y0,
                   float y1,
                   float z0,
                   float z1,
                   int skip = -1,
                   bool split = false);
/// The unit box whose top is a pentagon (a vertex at the middle of one top side, the side
/// face below it a pentagon too).
OdcObject red_fx_pentagon_box();
/// The prism of a regular hexagon of radius 1 from z 0 to 1.
OdcObject red_fx_hex_prism();
/// n x n unit squares in z = 0 from the origin, counter-clockwise seen from +z.
OdcObject red_fx_grid(int n);
/// The closed box [0, 3] x [0, 3] x [0, 1] whose top is a 3 x 3 grid of unit squares, each side
/// three unit squares and the bottom one polygon of twelve vertices, added to the model.
void red_fx_grid_box_in(OdcObject model);
/// A closed block whose front top edge runs from (0, 0, 1) over (1, 0, 1) to (2, 0, 1.14), bent
/// there by 8 degrees, with a sharp crease of the top from (1, 0, 1) to (2, 0.3, 1): a feature
/// line that ends on the inside of another. The crease's triangle comes first.
OdcObject red_fx_t_junction();
/// rows x cols regular hexagons of side 1 in z = 0, counter-clockwise seen from +z.
OdcObject red_fx_honeycomb(int rows, int cols);
/// Counts of the model's points, curves and surfaces.
void red_fx_counts(OdcObject model, int *np, int *nc, int *ns);

#endif
