#ifndef GBL_SDV_H
#define GBL_SDV_H

// Edge subdivision services of the program state, callable without a display: picked subregion
// edges subdivided by number, length or grading, all remaining edges with the current options,
// every subdivision reset, an edge subdivided at given points or into a count of equal segments,
// and the two grading functions that the display's preview also uses.

#include "Gbl/gbl_sbdv.h"
#include "Geo/geo_defs.h"
#include "Red/red_defs.h"

/// The requests the edge collector hands the subdivide command: num_edges SbdvData, owned by
/// the collector.
struct GblSbdvCol {
  int num_edges;
  SbdvData *sbdv_data;
};

/// Subdivides every requested edge in order (by number, centre bias, geometric grading or by
/// length); a request of fewer than one segment is stored back as 1, a centre-biased odd count
/// is made even in the request. An edge that cannot be subdivided is left as it was and the
/// loop goes on; the subdivision level is redrawn when any edge succeeded.
void gbl_sdv_ve(GblSbdvCol *data);
/// Subdivides every subregion edge still at its minimum subdivision with the current options
/// (the bias option is not applied); rflag 0 leaves edges of retained faces alone. Asks
/// " Subdivide All Remaining Edges ?" first; redraws the subdivision level.
void gbl_sdv_all_edges(int rflag);
/// gbl_sdv_all_edges with 0 and with 1.
void gbl_sdv_all(void);
void gbl_sdv_all_retain(void);
/// Gives every subregion edge its minimum subdivision again, after " Reset All Edge
/// Subdivisions ?".
void gbl_sdv_reset(void);

/// The interior points of a grading of the edge into n_seg segments toward both ends (an odd
/// n_seg counts as the next even one; 2h - 1 points for h = n_seg / 2): par gets their curve
/// parameters, coords their points, par0->u and par1->u the parameters of the edge's ends. The
/// arrays hold at least n_seg entries. 1, or 0 for an edge neither straight nor a B-spline.
int gbl_sdv_center_bias(Edge *edge,
                        int n_seg,
                        float r,
                        float *par,
                        GeoSurfPar *par0,
                        GeoSurfPar *par1,
                        GeoPoint *coords);
/// The n_seg - 1 interior points of a geometric grading whose last segment is r times the
/// first. 1 (no points for n_seg <= 1), or 0 for another geometry or a negative r.
int gbl_sdv_ansys_bias(Edge *edge,
                       int n_seg,
                       float r,
                       float *par,
                       GeoSurfPar *par0,
                       GeoSurfPar *par1,
                       GeoPoint *coords);
/// Subdivides the edge so that its subdivision vertices lie at pts[1 .. n_pts - 2] (pts[0] and
/// pts[n_pts - 1] at its ends); an interior point not farther than a thousandth of the edge's
/// length from an end or from its neighbour is refused (SPLIT_PT_CLS_V) with the edge unchanged.
/// Redraws the subdivision level when redraw is set and the subdivision succeeded.
void gbl_sdv_at_xyz(Edge *edge, int n_pts, GeoPoint *pts, int redraw);
/// Subdivides the edge into n equal segments; redraws on success.
void gbl_sdv_se(Edge *edge, int n);

/// Asks the question in the modal message with the buttons "Ok" and "Cancel": 1 for "Ok".
int gbl_confirmed(const char *question);

#endif
