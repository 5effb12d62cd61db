#ifndef GSW_PRIMTVS_H
#define GSW_PRIMTVS_H

// The bottom layer of the model display: a current colour mode over nine settable colour
// slots, a vector buffer that hands line pairs to the graphics library in large blocks, point
// markers, direction arrows and polygons. Everything ends in TdgVector / TdgPolygon, in the
// segment open in the target context. While a batch mode runs nothing is drawn or parsed.

#include "Gsw/gsw_tdg.h"

/// Which colour slot the next primitives take; 5 to 9 do not exist.
enum gswColorMode : int {
  DEFAULT_COLOR = 0,
  DEFMESH_COLOR = 1,
  CRKEDGES_COLOR = 2,
  CRKVERTS_COLOR = 3,
  CRKFACES_COLOR = 4,
  HILITE_VECTOR = 10,
  HILITE_POLYGON = 11,
  HILITE_POINT = 12,
  HILITE_FACE = 13,
  HILITE_REGION = 14
};
/// A flat polygon, or one with a per-vertex normal array (accepted and ignored).
enum gswPolyMode : int { DEFAULT_POLYGON = 0, CURVED_POLYGON = 1 };
/// Points as separate pairs, or as one connected polyline.
enum gswVectMode : int { MDMD_VECTOR = 0, MDDD_VECTOR = 1 };

/// Ratio of marker size to view height (initially 0.01); the collectors' echoes read it too.
extern float RATIO_MARKER_SIZE;

/// Copies the built-in colours into all nine slots.
void gsw_SetDefaultColors(void);
/// Sets the slot of a mode (1-4, 10-14) from an X colour string parsed in the colormap
/// of toplevel; an unknown colour, another mode or no toplevel changes nothing, silently.
void gsw_SetColor(gswColorMode color_mode, const char *color_string);
/// Makes the mode current; the mode is read when the buffer is drawn and at gsw_polygon.
void gsw_set_colormode(gswColorMode color_mode);
/// Starts a vector buffer on ctx; undrawn contents of an earlier buffer are dropped.
void gsw_open_vecbuff(TdgCtxPtr ctx);
/// Draws the buffer (one TdgVector record) and releases it; nothing without a buffer.
void gsw_close_vecbuff(void);
/// Appends n_points points: MDMD as given pairs, MDDD as the n_points-1 pairs of a polyline.
/// Without an open buffer nothing happens.
void gsw_vectors(gswVectMode vect_mode, int n_points, TdgVertex *coords);
/// A wire cube of half edge 0.2 x marker size centred on p.
void gsw_point(TdgVertex *p);
/// A four-barbed arrow at the middle of line[0]-line[1], pointing to line[1]; nothing for
/// coincident points.
void gsw_linedir(TdgVertex *line);
/// One polygon into ctx at once, in the current mode (not buffered).
void gsw_polygon(
    TdgCtxPtr ctx, gswPolyMode poly_mode, int num_verts, TdgVertex *coords, TdgVertex *normals);
/// Sends the pending X output of the modelling window at once.
void gsw_FlushDisplay(void);
/// Doubles / halves RATIO_MARKER_SIZE.
void gsw_increase_marker_size(void);
void gsw_decrease_marker_size(void);

#endif
