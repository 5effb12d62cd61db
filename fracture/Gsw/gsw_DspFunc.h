#ifndef GSW_DSPFUNC_H
#define GSW_DSPFUNC_H

// Display operations of the model display that the attribute layer stores in the entity
// records and in the face geometry operation tables; the attribute layer never calls them.
// Vertex and edge operations append to the open vector buffer (Gsw/gsw_Primtvs.h) in the
// current colour mode; face, surface, polygon and plane operations add polygons to the
// modelling window's context at once. Lines and triads draw into that context with their own
// colours and do nothing in batch mode.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"

struct elcHandle;
struct f_attrib;
struct e_attrib;
struct v_attrib;
struct fgeomdesc_attr;

/// A face of no or planar geometry as one polygon through its edge-bounded loops.
void gsw_dsp_planarface(struct f_attrib *face);
/// The bicubic patch of a B-spline face's geometry descriptor.
void gsw_dsp_splquaface(struct f_attrib *face);
/// The triangular patch of a Bezier face's geometry descriptor.
void gsw_dsp_spltriface(struct f_attrib *face);
/// One straight vector between the edge's two vertices.
void gsw_dsp_lineedge(struct e_attrib *edge);
/// The edge's cubic curve as a polyline at the curve's step size.
void gsw_dsp_splcrv(struct e_attrib *edge);
/// A point marker at the vertex position.
void gsw_dsp_vert(struct v_attrib *vertex);
/// The point marker of subdivision-level vertices.
void gsw_dsp_sdvvert(struct v_attrib *vertex);
/// The surface of a plane, B-spline or Bezier face descriptor in the model window.
void gsw_dsp_plansurf(struct fgeomdesc_attr *desc);
void gsw_dsp_splqua(struct fgeomdesc_attr *desc);
void gsw_dsp_spltri(struct fgeomdesc_attr *desc);

/// One flat polygon through the polygon's n_verts vertices.
void gsw_dsp_poly(GeoPoly *poly);
/// One line of the colour (r, g, b) between endpts[0] and endpts[1].
void gsw_DisplayLine(GeoPoint *endpts, float *color);
/// Lines from pts[0] to pts[1] (green), pts[2] (blue) and pts[3] (red).
void gsw_DisplayTriad(const GeoPoint *pts);
/// The triad of a face's / an edge's local frame at the parameters, 0.15 of its size long.
void gsw_dsp_FaceSys(Face *face, GeoSurfPar *par);
void gsw_dsp_EdgeSys(Edge *edge, GeoPointPar *par);
/// The crack-tip frame at a front vertex of a shell crack; nothing for other vertices.
void gsw_dsp_CrackTipSys(Vertex *tip_vt);
/// A yellow line from the tip vertex to its new position.
void gsw_dsp_CrackTipGrowVec(Vertex *tip_vt, GeoPoint *new_tip);
/// A direction arrow on the middle subdivision edge of a subregion edge (vector buffer).
void gsw_dsp_srgedir(Edge *e_srg);
/// The square of half side *size around the plane's point, in its two directions.
void gsw_dsp_plane(float *size, GeoPlane *plane);
/// The line elements (white) and nodes (crack-vertex colour) of a result mesh, optionally
/// again displaced by mf times the first three node values (red lines, highlight markers).
void gsw_dsp_MrpMesh(struct elcHandle *mrep, int disp_bc, float mf, int disp_boxes);

#endif
