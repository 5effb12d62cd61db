#ifndef RED_COLLECT_H
#define RED_COLLECT_H

// Records of collected entities that the editing commands hand the kernel: the entries of a
// picked edge chain, of a corner list and of face and edge collections. The kernel reads and
// reorders the entity fields only; the level fields are the collector's.

#include "Red/red_defs.h"

/// One entry of a collected edge chain.
typedef struct _edge_data {
  Edge *edge;
  Hchy_level e_type;
} EdgeData;

/// One entry of a corner list.
typedef struct _vt_data {
  Vertex *vt;
  Hchy_level v_type;
} VtData;

/// One entry of a face collection.
typedef struct _face_data {
  Face *face;
  Hchy_level f_type;
} FaceData;

/// A counted list of collected faces; the array belongs to the collector.
typedef struct _gbl_face_collection {
  int num_faces;
  FaceData *face_data;
} gblFaceCollection;

/// A counted list of collected edges; the array belongs to the collector.
typedef struct _gbl_edge_collection {
  int num_edges;
  EdgeData *edge_data;
} gblEdgeCollection;

/// A counted list of collected vertices; the array belongs to the collector.
typedef struct _gbl_vt_collection {
  int num_vts;
  VtData *vt_data;
} gblVtCollection;

#endif
