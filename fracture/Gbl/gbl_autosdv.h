#ifndef GBL_AUTOSDV_H
#define GBL_AUTOSDV_H

// The subregion-level building blocks of the remeshing after crack growth: the class of a face
// next to a crack, counts of edge segments (uniform and graded from a crack tip), the rounding
// rule for every count, and the crack-face boundary conditions carried over after growth.

#include "Red/red_defs.h"
#include "Utl/lst.h"

/// Class of a subregion face: 1 two or more loops; 2 four edges, 3 three edges, 6 more than
/// four edges, each without a front or mouth edge; 4, 5, 7 the same counts with a front edge;
/// 0 anything else.
typedef int FaceClass;

/// The chain of subregion edges of one face between two consecutive corners.
struct EdgeSegment {
  int num_edges;
  Edge **edges;
};

/// The nearest integer of num/den, an exact half going down; 0 when either is 0.
int nearest_int(float num, float den);
/// The face's class into *f_class; 1.
int gbl_auto_ClassifyFace(Face *f, FaceClass *f_class);
/// Stable reorder of both arrays: classes 4, 5, 7 first, then 2, 3, 6, then the rest; 1.
int gbl_auto_OrderFaceByClass(Face **f_list, FaceClass *f_class, int n_faces);
/// The subregion edge's number of segments and grading ratio; 1.
int gbl_auto_CurEdgeSdv(Edge *e, int *n_seg, float *ratio);
/// The length of the edge's first subdivision segment at its vertex vt; 0 and 0 when none.
int gbl_auto_DetermineEdgeLength(Edge *e, Vertex *vt, float *len);
/// The graded subdivision of an edge running from a crack tip into the body: segment count
/// and ratio; 4 and 1.0 with 0 when a reference length at either end is missing.
int gbl_auto_DetermineEdgeSdv(Edge *e, int *n_seg, float *ratio);
/// Subdivides one segment of a face to the size (or the given count, which it sets when 0);
/// a segment holding an edge marked 1 in e_sdv keeps its counts. 1.
int gbl_auto_SubdivideSegment(EdgeSegment *edge_seg,
                              int seg,
                              float size_frtsdv,
                              float *ratio,
                              Edge **e_list,
                              int *e_sdv,
                              int n_edges,
                              int *given_nsdv);
/// The 3 or 4 corners of a subregion face (room for 4 in v_corners): its vertices when it has 3
/// or 4, else chosen by its geometry; 0 for several loops or too few vertices.
int gbl_auto_GetCornerVerts(Face *f, Vertex **v_corners, int *n_corners);
/// The corners on the face's parameter box, else the *n_corners sharpest turns; 1.
int
gbl_auto_GetBestCorners(Face *f, Vertex **v_list, int n_verts, Vertex **v_corners, int *n_corners);
/// The chains of the face's edges (e_list, nel of them) between consecutive corners, one
/// per corner (each with room for nel edges); 1.
int gbl_auto_EdgeSegments(
    Vertex **v_corners, int n_corners, Edge **e_list, int nel, EdgeSegment *edge_seg);
/// A band edge across a face with one front edge, parallel to it at distance srg_len; the
/// status of the last stage (callers ignore it).
int gbl_auto_AddSRGFace(Face *f, float srg_len);
/// The segment with an edge marked 1 that is longest, else the longest; 1.
int gbl_auto_LongestSubdividedSegment(
    EdgeSegment *edge_seg, int n_corners, int *seg, Edge **e_list, int *e_sdv, int n_edges);
/// Which of two opposite segments leads (seg1) and whether its count is fixed (subd); 1.
int gbl_auto_OtherLongestSegment(EdgeSegment *edge_seg,
                                 int pos1,
                                 int pos2,
                                 Edge **e_list,
                                 int *e_sdv,
                                 int n_edges,
                                 int *seg1,
                                 int *seg2,
                                 int *subd,
                                 float *l1,
                                 float *l2);
/// The count of the side opposite a subdivided one, lowered by the transition factor; 1.
int gbl_auto_OppositeLength(EdgeSegment *edge_seg, int cur_seg, int opp_seg, int *nsdv);
/// Subdivides the edges of one face by its class so that opposite sides match; 0 when the face
/// has no usable corners.
int gbl_auto_SubdivideEdges(
    Face *f, FaceClass f_class, float size_frtsdv, Edge **e_list, int *e_sdv, int n_edges);
/// Every solid crack's main-side faces take the first condition of the first of them that
/// has one; 1.
int gbl_auto_ApplyBCs(void);
/// Attaches condition bc_num to every listed face but bc_face (and their crack mates); a face
/// already holding it is left; a full face is reported on standard output. 1.
int gbl_auto_DuplicateFaceBC(lstHandle faceLST, Face *bc_face, int bc_num);

#endif
