#ifndef GBL_CRKFRTREG_INT_H
#define GBL_CRKFRTREG_INT_H

// The steps of the crack-front subvolume builder and the tables they share, for the builder's
// own files and its tests.

#include "CrkObj/crk_basis.h"
#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The octagon of one station: its eight points, the model face each was placed on (null
/// inside the solid, gbl_ring_to_surface() for an end point still to be brought onto the model
/// surface) and the geometry vertex that ends up there.
struct ring_pts {
  GeoPoint rpt[8];
  Face *face[8];
  Vertex *vt[8];
};

/// The marker of an end point that still has to be brought onto the model surface; never a
/// face to look into.
inline Face *
gbl_ring_to_surface(void)
{
  return reinterpret_cast<Face *>(static_cast<intptr_t>(-1));
}
/// A real face: neither null nor the marker.
inline bool
gbl_ring_face_set(Face *f)
{
  return f && f != gbl_ring_to_surface();
}

/// Everything the builder keeps for one front; all entities of the geometry level.
struct GblTube {
  OdcObject crk = 0;
  int crk_num = 0;
  float radius = 0;
  float crk_tol = 0;
  bool closed = false;
  bool chopped = false;
  int chop_length = 0;
  std::vector<Edge *> edges;      ///< front edges in order from the first front vertex
  std::vector<Vertex *> verts;    ///< n_edges + 1 front vertices
  std::vector<GeoPoint> vxyz;     ///< their coordinates
  std::vector<Edge *> strip;      ///< one per front edge
  int n = 0;                      ///< stations
  std::vector<GeoPoint> pts;      ///< station points
  std::vector<LocBasis> bases;    ///< station frames
  std::vector<ring_pts> rings;    ///< station octagons
  std::vector<int> st_index;      ///< station of each front vertex
  std::vector<Vertex *> strip_vt; ///< strip vertex of each front vertex
  std::vector<Edge *> parallel;   ///< 9 per front edge
  std::vector<Face *> par_faces;  ///< 8 per front edge
  std::vector<Edge *> octagon;    ///< 8 per front vertex
  Edge *spoke[18] = {};
  Face *spoke_face[16] = {};
  Region *crk_region = nullptr;
  Region *tube_region = nullptr;

  Edge *&par(int d, int s)
  {
    return parallel[static_cast<std::size_t>(9 * d + s)];
  }
  Edge *&oct(int v, int s)
  {
    return octagon[static_cast<std::size_t>(8 * v + s)];
  }
  ring_pts &ring_of_vertex(int v)
  {
    return rings[static_cast<std::size_t>(st_index[static_cast<std::size_t>(v)])];
  }
  int n_edges() const
  {
    return static_cast<int>(edges.size());
  }
};

/// The station count of a front of total length L for the tube radius r when none is asked
/// for: 1.5 L / r segments (integer part), at least 4 and at most 24, plus one.
int gbl_crkfrt_station_count(float length, float r);

// The steps; each answers 1 or 0 and works on the geometry level.
/// Before the strip edges: where a side edge of the crack face at a front edge is shorter than
/// the tube radius (a growth step shorter than the radius left a strip between the old and the
/// new front), each strip is merged with the flat crack face behind it, the edge behind going
/// and the side edges joined on both crack sides, until every side edge reaches the radius. The
/// faces and side edges keep their mates; the merged faces take surfaces drawn over their new
/// boundaries. 1 when nothing needed merging, every merge held, or the front is not one of
/// four-sided strips with a face behind (left as it is); 0 when a merge failed.
int gbl_crkncl_MergeGrownStrips(GblTube *t);
/// Before the strip edges: every run of front edges that share one main-side crack face gets
/// a face of its own behind each edge, a strip one tube radius deep cut off the face along the
/// front and cut across at the front vertices inside the run (the kernel carries the edits to
/// the mate side). 1 when nothing needed a split or every split held; 0 when one failed or a
/// closed front lies wholly on one face.
int gbl_crkncl_SplitCrkFaces(GblTube *t);
int gbl_crkncl_EdgeOnCrkFace(GblTube *t);
int gbl_PtsAroundFrnt(GblTube *t);
int gbl_CutFrnt(GblTube *t);
void gbl_PtsAtFaces(GblTube *t);
int gbl_ParallelEdges(GblTube *t);
int gbl_OctagonEdges(GblTube *t);
int gbl_SpokeEdges(GblTube *t);
void gbl_SpokeFaces(GblTube *t);
int gbl_crkncl_relink_shells(Region *tube, Shell *tube_shell, Region *crack_region);

// Edge and point routines.
/// An edge between two vertices on a face holding both: the single existing edge (null
/// *face), or a new one across the face (*face the face cut off); 0 when there is no common
/// face or several edges join them there.
int AddGeoEdgeOnFace(Vertex *v0, Vertex *v1, float tol, Edge **edge, Face **face);
/// The same on the given face.
int AddGeoEdgeOnCrkFace(Vertex *v0, Vertex *v1, float tol, Edge **edge, Face *face);
/// edges[i] becomes the single edge between verts[i] and verts[i + 1] on a face holding both.
int gbl_reset_edges(int n_verts, Vertex **verts, int n_edges, Edge **edges);
/// Pulls the point onto its face (any geometry face when it has none) within 5 tol.
int gbl_CloseToFace(Map_pnt *pt, float tol);
/// Pulls the point onto the nearest geometry edge within 3 tol, splitting the edge there.
int gbl_CloseToEdge(Map_pnt *pt, float tol);
/// Brings octagon point q of station i (start) or j (end) through the model surface along a
/// curve fitted to the stations towards the middle.
int gbl_IntersectFace(std::vector<ring_pts> &rings, int i, int j, int q, float tol, int end_flag);

#endif
