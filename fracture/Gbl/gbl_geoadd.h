#ifndef GBL_GEOADD_H
#define GBL_GEOADD_H

// Edge and face services of the geometry page that the crack library and the crack commands
// call: an edge across a face between two surface points, and an interface face from a
// boundary description or from a chain of edges, each carried down to every level.

#include "Gbl/gbl_collect.h"

/// The edge across the face of the two points (coords[0], coords[1]). A point without a vertex
/// first splits an edge within its c_tol (when no vertex is that near) and then takes the
/// vertex within c_tol, moving onto it. 1 with *edge the new edge; no display refresh and no
/// state update (the caller does them).
int GblAddNewEdge(Map_pnt *coords, Edge **edge);
/// A geometry edge through the edgeDSC->pts (in edgeDSC->reg.region, or the one region all the
/// points lie in): across their common face for two points on one face, else a wire edge,
/// straight for two points and a B-spline through more. End points are attached within *tol to
/// a vertex, an edge (split) or a face (a vertex added); a vertex with a crack mate gives way to
/// the mate. 1 with *edge; no display refresh or state update. The B-spline form is the same.
int GblCreateNewEdge(CreateEdgeDsc *edgeDSC, float *tol, Edge **edge);
int GblCreateNewBsplEdge(CreateEdgeDsc *edgeDSC, float *tol, Edge **edge);
/// A geometry-level face with the described boundary: missing edges between two vertices of
/// one common face are made across it, existing edges lose the refinement of their faces; loc
/// 0 makes a face inside the solid, 1 one on its outside. 1 with *face the new face, after the
/// display refresh and the geometry state update.
int GblAddNewFace(IntrFcBdyDsc *facedata, Face **face, int loc);
/// The same from a chain of edges starting at v_begin, with its corners; face_type 0 plane,
/// 1 B-spline, 2 Bezier.
int GblCreateNewFace(CreateFaceDsc *faceDSC, Face **face, int loc);

#endif
