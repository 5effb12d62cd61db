#ifndef GSW_DSPFUNC_H
#define GSW_DSPFUNC_H

// Display operations of the model display that the attribute layer stores in the entity
// records and in the face geometry operation tables; the attribute layer never calls them.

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

#endif
