#ifndef ZR_RADIALEDGE_H
#define ZR_RADIALEDGE_H

// "RadialEdge": the radial-edge database of a model's patches on the modeler's single-level
// kernel (one per process: making one and freeing one both empty the kernel), its checks for a
// closed solid, open and non-manifold edges and dangling faces, the list of modeler objects the
// checks find, the key features of the surface, the extraction of feature patches and the
// replacement of the patches inside three or four corners. Messages (the receiver first):
//
//   factory "new" () -> an object with an empty database and an empty found-object list
//   "free": empties the database, frees the lists, then the object
//   "addSurfaceToRED" (float *tol, int count, OdcObject *patches, int interior 0/1) -> 1 when
//     every patch gave a face, -1 otherwise (each refused patch listed and given normal 1)
//   "closedRegion" -> 1 when the faces close a region
//   "searchForOpenEdges" / "searchForNonManifEdges" (model) -> edges with one / more than two
//     faces around them whose modeler curve was found (those curves are listed)
//   "searchForNonManifFaces" (model) -> faces with one region on both sides (patches listed)
//   "clearObjectList"; "getObjectsToRemove" (int *count, OdcObject **array) -> 1 with the
//     list itself, else 0 with *count 0 and the array untouched
//   "hilightKeyFeatures" (model) -> receiver: key vertices, end keys and bounding chains found
//     with the angle the angle hook gives, selected and drawn
//   "extractFeatures" (model, int *count, OdcObject **array, target) -> receiver: the end-key
//     points and loose chains' objects of model, the new chain curves and loop patches built in
//     target (model when 0); the array grows as needed, from the program allocator
//   "mergeZarEdges" (model, BoundEdge *chains, int count, OdcObject *curves) -> 1 when each
//     chain gave a new curve (not added to the model), else 0
//   "traversePatches" (int n 2..4, GeoCoord *points, BoundEdge *sides, BoundFace *faces) -> 1
//     when every side was found or made, else 0 (sides and faces freed)
//   "removePatches" (model, BoundFace *faces, int n_sides, BoundEdge *sides) -> 1 when the
//     faces inside the sides were removed (their patches, curves and points listed), else 0

#include "Geo/geo_pick.h"
#include "Odcp/odc_object.h"

// The kernel's entities by name only: the kernel's headers stay out of the programs' sources.
typedef struct face_desc Face;
typedef struct edge_desc Edge;
typedef struct vertex_desc Vertex;

/// A chain of kernel edges between key vertices.
struct KeyEdge {
  int closed;   ///< 1 when the chain returns to its first vertex
  int num_vts;  ///< vertices in chain order
  Vertex **vts; ///< program allocator
  Edge **edges; ///< num_vts - 1; edge i joins vertex i and i + 1
  int used;     ///< loops through the chain, -1 when none was found from it
  float length; ///< sum of the edge lengths
};
typedef KeyEdge *KeyEdgeList;
typedef Vertex **VertexList;

/// One chain handed to "mergeZarEdges", or one side of "traversePatches".
struct BoundEdge {
  int n_edges;
  Edge **edges;       ///< program allocator
  OdcObject *objects; ///< n_edges slots, not filled
};

/// The faces around the side edges, each once.
struct BoundFace {
  int n_faces;
  int n_alloc;
  Face **faces; ///< program allocator
};

struct RadialEdgePart {
  int extracted;
  int num_key_vts;
  int num_kvalloc;
  VertexList key_vt;
  int num_end_key;
  int num_endalloc;
  VertexList end_key;
  int num_all;
  int num_alloc;
  KeyEdgeList all_bound_edges;
};
struct RadialEdgeRec {
  OdcCorePart core;
  RadialEdgePart red;
};
typedef RadialEdgeRec *RadialEdge;

ODC_DECLARE_CLASS(RadialEdge); // RadialEdgeClassRec, RadialEdgeFactoryRec, RadialEdgeClass

/// The modeler curve of a kernel edge: the one stored on it, else the model's curve through
/// its middle and end points within |p1 - p0| / 100 (then stored); 1 when found.
int GetEdgeZarObject(OdcObject model, Edge *edge, OdcObject *object);
/// The modeler point of a kernel vertex: the stored one, else the model's point within 1e-5 of
/// the vertex (then stored); 1 when found.
int GetVertZarObject(OdcObject model, Vertex *vertex, OdcObject *object);

/// Where "hilightKeyFeatures" asks for the face angle in degrees (starting at *degrees = 10):
/// 1 on accept with *degrees set, 0 on cancel. Null accepts 10 degrees without asking.
extern int (*red_angle_hook)(float *degrees);

/// Draws the selection's highlight once the key features are selected (null: nothing drawn).
extern void (*red_show_selection)(void);

/// The angle tolerance of the key features in radians (10 degrees at start and after a cancel).
float RED_AngleTolerance(void);

/// The found-object list of the process.
int RED_FoundCount(void);

/// Frees the edge arrays of the sides and the faces record.
void RED_FreeSides(int n_sides, BoundEdge *sides, BoundFace *faces);

/// Most faces a path across the database may cross before "traversePatches" gives up: the
/// number of faces the database holds (at least 1).
int RED_PathFaceBound(void);

#endif
