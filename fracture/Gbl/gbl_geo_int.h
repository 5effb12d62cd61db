#ifndef GBL_GEO_INT_H
#define GBL_GEO_INT_H

// Steps of the geometry-level editing services that the subdomain level repeats on its own
// entities: placing a vertex by the classification of its point, refusing a split point near
// an end of its edge, the end points and the making of a new edge through points, an interface
// face from its boundary or from a chain of edges, and the splits at the points of a points
// file. Each takes the level it works on (GEO or SDM) and uses that level's editing operations.
// Shared by the files of the command layer only.

#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geo.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Splits the edge of edge_pt at its point on the level (with the closeness test of its page).
using GblSplitFunc = int (*)(EdgPnt *edge_pt);
/// Makes an interface face from the description on a level, with that level's display refresh,
/// state update and failure message.
using GblAddFaceFunc = int (*)(IntrFcBdyDsc *facedata, Face **face, int loc);

/// The diagnostics of an edge made through points, which name the service.
struct GblEdgeTexts {
  const char *first_missing; ///< the first point lies in no region
  const char *last_missing;  ///< the last point lies in no region
  const char *failed;        ///< the edge operation failed
};
/// The edge through edgeDSC->pts on the level (see GblCreateNewEdge): its ends attached within
/// *tol to a vertex, an edge of the level (split) or a face (a vertex added); on GEO an end
/// vertex with a crack mate gives way to the mate, on SDM it stays (and says so on standard
/// output). 1 with *edge.
int gbl_create_edge_on(
    Hchy_level level, CreateEdgeDsc *edgeDSC, float *tol, Edge **edge, const GblEdgeTexts &texts);
/// The interface face of the description made on the level (see GblAddNewFace) without the
/// display refresh, state update or message that follow it; 1 with *face (when the level's
/// operation hands one back).
int gbl_add_face_on(Hchy_level level, IntrFcBdyDsc *facedata, Face **face, int loc);
/// The working boundary of the face from the chain of edges on the level (see
/// GblCreateNewFace), geo_type its surface type (1 plane, 2 B-spline, 3 Bezier; another is
/// refused by add), handed to add; failed the diagnostic after "Failed creating new face". An
/// inconsistent chain says "Vertex list not consistent", on GEO with the diagnostic
/// inconsistent. 1 with *face.
int gbl_create_face_on(Hchy_level level,
                       CreateFaceDsc *faceDSC,
                       int geo_type,
                       Face **face,
                       int loc,
                       GblAddFaceFunc add,
                       const char *inconsistent,
                       const char *failed);

/// Asks for a points file and splits the edge of edge_pt (at its level) with split at each
/// point of the file that maps onto an edge within a thousandth of the edge's length; 1 when
/// one split was made.
int gbl_split_at_file_points(EdgPnt *edge_pt, GblSplitFunc split);

#endif
