#ifndef COL_PICK_H
#define COL_PICK_H

// The collectors that gather model entities and points picked in the modelling window: single
// vertices, edges and faces, sets of them built up pick by pick, points in free space from two
// pick lines, and points on faces. Also the one owner of the modelling window's pick, the
// intersection of two pick lines and the reader of points files.

#include <cstdio>

#include "Col/col_interp.h"
#include "Geo/geo_defs.h"
#include "Gsw/gsw_tdg.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

// ---- Collector prototypes ----

extern ColObj HitVertex, Hit1MshVertex, Hit2MshVertex, Hit3Vertex, Hit4Vertex;
extern ColObj HitEdge, HitFace, HitMshFaceVertex;
extern ColObj HitNVertex, HitNEdges, HitNFaces;
extern ColObj TdPoint, TdNPoint;
extern ColObj TdMapPoint, MapNPts, TdMapNFacePoints;
/// A region (RegData), a crack path (three pick vectors: the crack-front pick, the path's start
/// and end) and the entities of a swept mesh (SweptMeshDsc, region empty and flag 0).
extern ColObj TdRegion, TdRegLine, SweptMesh;
/// A line on a face (MapLine) and lines on faces (gblPtCollection, line k from entry 2k to
/// entry 2k + 1).
extern ColObj TdMapLine, TdMapNLines;
/// Eight corner vertices of a region (VtsReg) and the vertex circuit of an interface face with
/// its corners (IntrFcBdyDsc).
extern ColObj TdHit8VtsOnReg, IntrFcFromBdy;
/// The points of a new edge with its region (CreateEdgeDsc) and the edge chain of a new face
/// with its corners and type (CreateFaceDsc).
extern ColObj CreateEdge, CreateFace;

// ---- Result records ----

/// A mesh face and one of its vertices.
typedef struct _gbl_msh_face_vertex {
  Face *mshface;
  VtxPnt mshvertex;
} gblmshfacevertex;
typedef gblmshfacevertex gblMshFaceVertex;

/// Points in space: num_pts points in a block of their own (null when there are none).
typedef struct _gbl_td_pt_collection {
  int num_pts;
  GeoPoint *pt_data;
} gblTdPtCollection;

// ---- The modelling window's pick ----

/// The refusal of a second collecting command.
extern const char *const kColPickBusy;
/// Takes the modelling window's pick for the instance until ColPickRelease: 1, or 0 with the
/// refusal message when an instance of another command holds it (the holder keeps it).
int ColPickClaim(Collector owner);
/// Arms one pick that calls func(pick, data); nothing unless the owner holds the pick.
void ColPickArm(Collector owner, VoidFun func, void *data);
/// Cancels an armed pick of the owner; nothing for another instance.
void ColPickCancel(Collector owner);
/// Cancels and gives up the pick; nothing for another instance.
void ColPickRelease(Collector owner);
/// The instance holding the pick, or null.
Collector ColPickHolder(void);

// ---- Pick lines and points files ----

/// Where the second pick line passes the first within its pick aperture, between the first
/// line's near and far points: 1 with the point on the first line, else 0 (also for parallel
/// lines).
int IntscPickVecs(const TdgPickVector *vec1, const TdgPickVector *vec2, GeoPoint *point);

/// Reads a points file, one point a line as three numbers: a new array (utl_free; null when
/// there are none) and its count. A line without three numbers ends the reading with the
/// caution "Error reading points from the file"; the points before it are kept. The stream is
/// not closed.
void ColReadPoints(FILE *in, GeoPoint **pts, int *num_pts);

#endif
