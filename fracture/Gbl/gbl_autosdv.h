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
/// Every solid crack's main-side faces take the first condition of the first of them that
/// has one; 1.
int gbl_auto_ApplyBCs(void);
/// Attaches condition bc_num to every listed face but bc_face (and their crack mates); a face
/// already holding it is left; a full face is reported on standard output. 1.
int gbl_auto_DuplicateFaceBC(lstHandle faceLST, Face *bc_face, int bc_num);

#endif
