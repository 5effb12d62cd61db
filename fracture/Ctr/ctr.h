#ifndef CTR_H
#define CTR_H

// Contouring: a response of the analysis model painted over the element mesh as filled colour
// bands. Every element that passes the selection masks becomes a patch with one value per
// node; a patch (a solid element face by face) is cut along the contour levels into band
// polygons, each drawn flat in its band colour into the segment the caller has open, and the
// graphics window's legend gets the levels and colours. The banding reuses module work lists:
// it is not reentrant.

#include "Gsw/gsw_tdg.h"

#include "Ait/ait.h"
#include "Elc/elc_defs.h"
#include "Geo/geo_defs.h"
#include "Pos/pos.h"

enum gswBoolean : int { gswFalse = 0, gswTrue = 1 };

/// Most vertices of a patch: the most nodes of an analysis element.
inline constexpr int CON_MAX_PATCH_VERTS = AIT_MAX_ELEM_NODES;
/// Most contour levels, and so most bands (levels + 1).
inline constexpr int CON_MAX_LEVELS = 9;
inline constexpr int CON_MAX_BANDS = CON_MAX_LEVELS + 1;

/// One element's patch: vcnt vertices in connectivity order with a value each. A patch of a
/// solid type (bricks, wedges, pyramids, tetrahedra) is banded face by face over the corner
/// nodes of its faces; any other type (NO_ELEMENT included) is one polygon of its vertices.
typedef struct _ConPatch {
  unsigned vcnt;
  GeoPoint vert[CON_MAX_PATCH_VERTS];
  float value[CON_MAX_PATCH_VERTS];
  Mesh_type type;
} ConPatch;

/// The view of the stand-alone entry (not read).
typedef struct _ConVsp {
  GeoPoint center;
  float half_space;
  float pers_angle;
} ConVsp;

/// Called once per band that received points: the caller's data, the point count, the points
/// (valid until the next banding) and the band, in band order.
typedef void (*ConPolyFunc)(char *pgon_data, unsigned npts, float (*points)[3], unsigned band);

/// The band colours (r, g, b in 0..1), one per band, process-wide.
extern TdgColor color_list[CON_MAX_BANDS];
/// The window made by ConTdPoly; null before.
extern Widget global_con_widget;

/// The band of v for ascending levels c[0..ncon-1]: 0 below c[0], ncon at or above the last,
/// i + 1 in [c[i], c[i+1]); a value that fits nowhere (NaN) gets ncon.
unsigned ConGetIndex(float v, unsigned ncon, const float *c);
/// Bands one polygon and calls func for each band that received points. A polygon with more
/// levels than CON_MAX_LEVELS, or without vertices, is not banded. Band lists grow as needed.
void ConTdContour(unsigned npts,
                  float (*coords)[3],
                  float *values,
                  unsigned ncon,
                  float *cvalues,
                  ConPolyFunc func,
                  char *pgon_data);
/// Appends the level crossings of the edge from p1 (band a, value first) to p2 (band b,
/// value second) to the band lists of the current banding; nothing when a equals b.
void ConAddMidPts(unsigned a,
                  unsigned b,
                  const float *p1,
                  const float *p2,
                  float first,
                  float second,
                  const float *cvalues);
/// Appends the point of level c on the edge p1-p2 to band; 0 with nothing added when the
/// skip test holds (skip_at 1: the point is p1, 2: the point is p2), else 1.
int ConAddOneMid(unsigned band,
                 const float *p1,
                 const float *p2,
                 float first,
                 float second,
                 float c,
                 int skip_at);
/// Bands a patch: one polygon, or each face of a solid element. A solid type whose faces are
/// unknown, or a patch of more than CON_MAX_PATCH_VERTS vertices, is not banded.
void ConBandPatch(
    const ConPatch *patch, unsigned ncon, float *cvalues, ConPolyFunc func, char *pgon_data);
/// The polygon function of the contour display: one flat polygon of the band's colour and
/// shade into the context pgon_data.
void ConPoly(char *pgon_data, unsigned npts, float (*points)[3], unsigned band);
/// Sets band colour level (0-9) from an X colour string in toplevel's colormap; another level,
/// no toplevel or an unparseable string changes nothing.
void ConSetColor(int level, const char *color_string);

/// The levels of a range: n values into levels (room 11), the number of colours, and the first
/// level and number of levels to band with. min_max_range: 11 values, the 9 interior ones
/// banded; else 9 values, all banded; an empty range gives one level and 2 colours.
void ConMakeLevels(const float *resp_range,
                   int min_max_range,
                   float *levels,
                   int *n,
                   int *ncolors,
                   int *first,
                   int *nband);
/// Pixel value 0xRRGGBB of a colour, each component truncated.
unsigned long ConColorPixel(TdgColor c);

/// The patches of the elements that pass the masks, in element order, into a new array of the
/// program allocator (the caller frees it with utl_free; null when *npatch is 0). 1, or 0 with
/// nothing allocated when a coordinate or node response cannot be had.
int ConMakePatches(gswBoolean smooth,
                   posResp resp_code,
                   gswBoolean deformed,
                   const float *magnification,
                   int *mp_chk,
                   int *gp_chk,
                   int *ly_chk,
                   ConPatch **patches,
                   int *npatch);
/// Bands every patch into the window's context and gives the window the legend's values and
/// colours. No patches: nothing is drawn and the legend stays.
void ConProcessPatches(Widget w, ConPatch *patch, int npatch, float *resp_range, int min_max_range);
/// Contours resp_code over the masked elements, deformed by magnification x displacement when
/// deformed. Without use_range the data's minimum and maximum are written into resp_range.
/// Missing coordinates or responses draw nothing and leave the legend and range.
void gsw_Contour(char *widget,
                 gswBoolean smooth,
                 gswBoolean use_range,
                 float *resp_range,
                 posResp resp_code,
                 gswBoolean deformed,
                 float *magnification,
                 int *mp_chk,
                 int *gp_chk,
                 int *ly_chk);
void gsw_ContourUndeformMesh(char *widget,
                             gswBoolean smooth,
                             gswBoolean use_range,
                             float *resp_range,
                             posResp resp_code,
                             int *mp_chk,
                             int *gp_chk,
                             int *ly_chk);
void gsw_ContourDeformMesh(char *widget,
                           gswBoolean smooth,
                           gswBoolean use_range,
                           float *resp_range,
                           posResp resp_code,
                           float *mag_factor,
                           int *mp_chk,
                           int *gp_chk,
                           int *ly_chk);
/// Stand-alone contouring into its own window "defCon" (make_new_widget) or the one made
/// before; with no earlier window and make_new_widget 0 nothing is drawn.
void ConTdPoly(unsigned npatch,
               ConPatch *patches,
               double maxv,
               double minv,
               ConVsp *vsp,
               char *title,
               int make_new_widget);

#endif
