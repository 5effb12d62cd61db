#ifndef GBL_COLLECT_H
#define GBL_COLLECT_H

// Records that the collectors of the command layer hand its commands and services: a region
// choice, the points of a new edge, the edge chain of a new face, the boundary of an interface
// face and the description of a crack to nucleate. Every array in them belongs to whoever made
// the record (the collector, or the crack library for its own records).

#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// A chosen region and its level; a null region stands for the free region.
typedef struct _reg_data {
  Region *region;
  Hchy_level r_type;
} RegData;

/// The points of a new edge in collection order (n_points of them, at least 1).
typedef struct _create_edge_dsc {
  RegData reg;
  int n_points;
  Map_pnt *pts;
} CreateEdgeDsc;

/// A chain of edges that bounds a new face, starting at v_begin, with its corners;
/// face_type 0 plane, 1 B-spline, 2 Bezier.
typedef struct _create_face_dsc {
  RegData reg;
  int n_edges;
  EdgeData *edges;
  Vertex *v_begin;
  int n_corners;
  VtData *corners;
  int face_type;
} CreateFaceDsc;

/// The boundary of an interface face: n_verts vertices in order, slot i of e_list the existing
/// edge from vertex i to vertex i + 1 (the last to the first) where found_edge[i] is 1, else
/// edpts_list[i] the polyline of that stretch; geo_type 1 plane, 2 B-spline, 3 Bezier.
typedef struct _intr_fc_bdy_dsc {
  Hchy_level f_type;
  int geo_type;
  int n_verts;
  int n_corners;
  int n_found_v;
  int n_found_e;
  Vertex **v_list;
  Edge **e_list;
  int *found_vert;
  int *found_edge;
  VtxPnt *v_corners;
  Intrp_pts *edpts_list;
  Region *region;
} IntrFcBdyDsc;

/// A crack to nucleate: its mouth chain (n_crke edges with their vertices and ends), its
/// corners, its front (n_frntseg segments, frntpts x, y, z each) and the start of the normal
/// line on the mouth.
typedef struct _crk_ncl_dsc {
  int n_crke;
  Edge **e_list;
  Vertex **v_list;
  VtxPnt v_begin, v_end;
  VtxPnt *v_corners;
  int n_frntseg;
  float *frntpts;
  EdgPnt midcrkept;
  Region *region;
} CrkNclDsc;

#endif
