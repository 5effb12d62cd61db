#ifndef POS_QUERY_H
#define POS_QUERY_H

// Responses over the analysis model: values derived once results are read (shell fibre
// stresses, normal tractions, crack openings) and the queries of post-processing at a surface
// point, at an element node, averaged at a node and at the place of greatest tension. A value
// array holds up to 25 floats and its code array as many codes, in the order of the current
// analysis type's row of posRespData. Every query answers 0 unless the analysis tables are
// valid and the analysis type is one of 0, 1, 2 and 4.

#include "Elc/mrp.h"
#include "Geo/geo_defs.h"

#include "Red/red_defs.h"

/// Top and bottom fibre stresses (uu top, uu bottom, vv top, vv bottom) of the shell element
/// el from its stress resultants fval; nothing written when the element has no shell props.
void pos_TopBottomStress(int el, const float *fval, float *pstr);
/// Stores the fibre stresses under their codes at every element node of the analysis model;
/// 1, or the failing status of the element-node query.
int pos_ComputeTopBottomStress();
/// Every TRACT_NORM element-node value becomes the traction along the element normal.
void pos_ComputeNormalTraction();
/// Every COD element-node value becomes the crack opening at its node.
void pos_ComputeCOD();
/// Crack opening at pt of the crack-face element elem (index indx): across a crack pair, or
/// twice the normal motion of a symmetry-plane side; 0 off a crack face and without a mate.
void pos_InterpCrkDispl(elcElemInfo *elem, int indx, GeoPoint pt, float *cod);

/// Rows of node values (the first num_node_resp of each node) followed by element-node values
/// (the first num_elem_resp) for each node of the element; 1, or 0 when a query fails or the
/// rows would not fit (20 nodes, 25 values).
int pos_GetElemNodeResp(elcElemInfo *fnd_elem,
                        int *n_nodes,
                        double (*node_values)[25],
                        int num_node_resp,
                        int num_elem_resp);
/// Values at node nd, node position el_nd of element el.
int pos_ExtractElemNdVal(int el, int nd, int el_nd, float *val, int *codes);
/// Values at pt: boundary-element and finite-element results use crk_flag (2: the values of
/// the mate face), shell results the layer.
int pos_InterpPtVal(int layer, GeoPoint pt, Face *face, float *val, int *codes, int crk_flag);
/// Values at one node of one element of layer: the element of the picked mesh face and the node
/// of the picked vertex; its position and numbers.
int pos_ElemNodeData(Face *msh_face,
                     Vertex *msh_vt,
                     int layer,
                     GeoPoint *nd_loc,
                     int *ndnum,
                     int *elnum,
                     float *val,
                     int *codes);
/// Values averaged over the elements about the mesh vertex's node that hold it, added into val
/// (the caller zeroes it): COD over the crack-face elements only. None: zeros and 0.
int pos_AvgNodeData(Vertex *msh_vt, GeoPoint *nd_loc, int *ndnum, float *val, int *codes);
/// The same over the elements of one shell layer at the layer's node of the stack; their
/// number in *num_elem.
int pos_AvgNodeData_STAGS(
    Vertex *msh_vt, int layer, GeoPoint *nd_loc, int *ndnum, int *num_elem, float *val, int *codes);
/// The place of the largest positive SIGMA_1 and its six stresses: boundary-element results
/// give the element and node position, finite-element results the node. With none, two
/// notices on standard output and all outputs 0.
void pos_MaxTension(int *node, int *elem, float *stress);

#endif

#include "Red/red_pnts.h"

/// An end point of a line plot: its face and surface parameters u, v.
typedef Map_pnt posMapPt;

/// Values at the map point's x, y, z on its face.
int pos_SurfPointData(Map_pnt *map_pnt, int layer, float *val, int *codes, int crk_flag);
/// Layer count of the group property of the map point's geometry face.
int pos_SurfPointNumLayers(Map_pnt *map_pnt);
/// The first non-zero connection to the layer below over that property's layers, else 0.
int pos_SurfPointConnOpt(Map_pnt *map_pnt);
/// Layer count of the group property of the geometry face above the picked mesh face.
int pos_ElemNdNumLayers(Face *msh_face);
/// Layer count of the mesh vertex's parent entity.
int pos_NdNumLayers(Vertex *msh_vt);
/// The largest layer count over the faces of the geometry level (the current level is kept).
int pos_MaxLayersInModel();
/// Samples the values along a line on the face of its first end point, from (u, v) of line[0]
/// to those of line[1], at num_subdiv + 1 points: x[i] = i / num_subdiv, y[j][i] value j of
/// sample i (rows of 100). A sample without an answer has NaN in every row. 1; 0 for a count
/// of subdivisions outside 1 .. 99 or a face without geometry.
int PosLinePlotData(
    posMapPt *line, int num_subdiv, int layer, float *x, float (*y)[100], int *resp_codes);
