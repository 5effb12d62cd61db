#ifndef CRK_SUP_H
#define CRK_SUP_H

// Crack-front support beneath the crack objects and the growth code:
//  - where fitted front curves, lines and chord circles meet the model surfaces, and where a
//    point near a front lies on the crack surface;
//  - the front lists of a crack walked in the geometry-level topology, their lengths, the
//    subdivision of a front into front points with tangents and the completion of their frames;
//  - the crack-opening sample point behind each front point (the chain of mesh edges one
//    element behind the front), the mesh vertices and edges the sampling uses, and small
//    vertex, edge and face queries around tips.
// Every search is bounded; a search that does not settle answers 0. Arrays handed in belong to
// the caller; arrays handed back (LineIntsctSurf, EdgesBtwnVts, the chain) are utl_free'd by it.

#include "CrkObj/crk_basis.h"
#include "CrkObj/crk_fit.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Utl/lst.h"

// ---- Curves, lines and chord circles against the model surfaces ----

/// Where the polynomial curve meets a model surface within [*sp, *fp] (end_flag 0 searches
/// from *fp down, 1 from *sp up), retried once on a widened interval kept on its half of the
/// range; hits restricted to f_list when num_faces > 0. 1 with *pt and *par; 0 with *par the
/// upper end of the widened interval.
int PolyIntsctSurfAtPar(Hchy_level level,
                        int order,
                        GeoPoint *coefs,
                        float *tol,
                        float *sp,
                        float *fp,
                        int end_flag,
                        Map_pnt *pt,
                        float *par,
                        int num_faces,
                        Face **f_list);
/// The same for one interval of a Hermite curve, marching from *fp down to *sp; no widening.
int HermIntsctSurfAtPar(
    Hchy_level level, int interval, HermPoly *hpoly, float *tol, float *sp, float *fp, Map_pnt *pt);
/// Every hit of the line with the model surfaces (listed faces first, then every surface);
/// *num_intscpt 0 on entry allocates the three arrays, else the caller's (of at least that many
/// entries) are reused or replaced. 1 when a usable hit was found.
int LineIntsctSurf(Hchy_level level,
                   float *tol,
                   GeoPoint *start,
                   GeoLine *line,
                   int *num_intscpt,
                   Map_pnt **intscpt,
                   Fgeomdesc_attr ***ifdesc,
                   float **linepar,
                   int num_faces,
                   Face **f_list);
/// Marching in steps of 0.05 and refinement by halving of the two curve searches above.
int EvalPolyIntersection(Hchy_level level,
                         float *tol,
                         int order,
                         GeoPoint *coefs,
                         float *par0,
                         float *par1,
                         int end_flag,
                         Map_pnt *intscpt,
                         float *par,
                         int num_faces,
                         Face **f_list);
/// Here *par0 is the upper and *par1 the lower parameter.
int EvalHermIntersection(Hchy_level level,
                         int interval,
                         HermPoly *hpoly,
                         float *tol,
                         float *par0,
                         float *par1,
                         Map_pnt *intscpt,
                         float *par);
/// The point nearest pt + step e1 where a chord of the circle of radius step in the e1-e3 plane
/// meets a face of the current level that is not a crack face; 1 with *new_pt, or 0.
int IntsctAnySurf(GeoPoint *pt, float *step_size, LocBasis *loc_basis, Map_pnt *new_pt);
/// A point of the crack surface on the circle of radius step in the e1-e2 plane: the face
/// *face first, then the main and symmetry crack faces of obj. 1 with *new_pt, its distance in
/// *step_size and the face in *face; 0. tol is not read.
int IntsctCrkSurf(OdcObject obj,
                  GeoPoint *pt,
                  float *tol,
                  float *step_size,
                  Face **face,
                  LocBasis *loc_basis,
                  GeoPoint *new_pt);
/// Moves *new_pt onto the geometry face *face within *map_tol; 1 with *step_size its distance
/// from pt, or 0 with *new_pt unchanged.
int PtOnCrkSurface(
    OdcObject obj, GeoPoint *pt, float *map_tol, float *step_size, Face **face, GeoPoint *new_pt);
/// Another main or symmetry crack face of obj within *map_tol of *new_pt into *face; 1 or 0.
int PtOnAnyCrkSurface(OdcObject obj,
                      GeoPoint *pt,
                      float *map_tol,
                      float *step_size,
                      Face **face,
                      LocBasis *loc_basis,
                      GeoPoint *new_pt);

// ---- Front lists, lengths and subdivision ----

/// The front of crk_obj walked from v_end along e_end into the two lists (cleared first); the
/// current level is kept. 1.
int FillFrontLST(
    OdcObject crk_obj, Vertex *v_end, Edge *e_end, lstHandle frontVLST, lstHandle frontELST);
/// Sum of the lengths of the listed edges. 1.
int FrontLength(lstHandle frontELST, float *length);
/// Mean length of the mesh edges of the crack that leave its front vertices (the shortest when
/// the mean exceeds three times it; 0 when there is none). 1.
int AvgCrkFrntElemLength(OdcObject obj, float *length);
/// Mesh front edges whose geometry-level parent is a front edge of the crack. 1.
int NumCrkFrntElems(OdcObject obj, int *num_front_elems);
/// The tip at the other end of the front of the tip v_end; 1, or 0.
int GetVertexAtOtherEnd(OdcObject obj, Vertex *v_end, Vertex **v_other);
/// Segments per front edge in proportion to its length, at least 3 each, for the requested
/// *n_sdv (above 0); *n_sdv becomes their sum. Leaves the geometry level current. 1.
int GetNumSubdivisions(OdcObject obj,
                       lstHandle frontVLST,
                       lstHandle frontELST,
                       int n_edges,
                       int *edge_nseg,
                       int *max_nseg,
                       int *n_sdv);
/// Points, their edges, unit tangents and edge end positions of front frt (caller arrays of
/// the sum of edge_nseg + 1 points, end_pos of edges + 1). Leaves the geometry level current.
/// 1, or 0 when an edge has no geometry.
int SubdivideFront(OdcObject obj,
                   int frt,
                   lstHandle frontVLST,
                   lstHandle frontELST,
                   int max_nseg,
                   int *edge_nseg,
                   GeoPoint *tang_list,
                   GeoPoint *pt_list,
                   Edge **edge_list,
                   int *end_pos);
/// The distinct edges of e_list[0 .. num-1] in order of first appearance; *n_edges capacity on
/// entry, count on return. 0 when they do not fit (nothing written past the capacity).
int GetUniqueFrontEdges(Edge **e_list, int num, Edge **frt_edges, int *n_edges);
/// e1 = normalised e2 x e3.
void GetSurfVector(LocBasis *triad);
/// The faces of the level whose geometry parent is a main or symmetry face of the crack.
int FillMainFaceLST(OdcObject crk_obj, Hchy_level level, lstHandle faceLST);
/// Draws the listed edges highlighted.
void HiliteEdgeLST(lstHandle edgeLST);
/// Removes the refinement under every geometry edge at v; 1, or 0 on the first failure.
int SqzEdgesOnTip(Vertex *v);

// ---- Crack-opening sample points ----

/// The chain of mesh edges one element behind front frt into *mesh_edges (capacity *nme on
/// entry, grown here by 10 when full; count on return). 1, or 0 with *nme 0 without a start.
int GetCrkMeshCDEdges(OdcObject crk_obj, int frt, Edge ***mesh_edges, int *nme);
/// The next chain edge on a mesh face beside the front; 1 with *next_edge, or 0.
int crk_sup_CrackFrontFace(Face *face, Vertex *prev_vt, Vertex *start_vt, Edge **next_edge);
/// Sample point of front point pt on front edge edge through the chain (falling back on one step
/// onto the crack face); *num_steps 1 on success, 0 otherwise. 1 when triad was reversed.
int IntersectMeshEdges(OdcObject obj,
                       GeoPoint *pt,
                       Edge *edge,
                       int nme,
                       Edge **mesh_edges,
                       float *tol,
                       int *num_steps,
                       float *step_size,
                       GeoPoint *new_points,
                       LocPoint *pt_displ,
                       LocBasis *triad);
/// The same by one step onto the crack face.
int TakeStepOnFace(OdcObject obj,
                   GeoPoint *pt,
                   Edge *edge,
                   float *tol,
                   int *num_steps,
                   float *step_size,
                   GeoPoint *new_points,
                   LocPoint *pt_displ,
                   LocBasis *triad);
/// 5 when an edge at vt leads to a front or tip vertex, else 1.
int CheckCdVertex(Vertex *vt);
/// Crack-opening vertices and mesh front edges of the crack on the current level; capacity on
/// entry, count on return.
int GetCdVertices(OdcObject obj, int *num_vts, Vertex **cd_verts);
int GetCrkFrontMeshEdges(OdcObject obj, int *num_edges, Edge **front_edges);
/// For every vertex the nearest point on the front edges; the number found, 0 on a missing one.
int GetCrkFrontPoints(int num_vts,
                      Vertex **cd_verts,
                      int num_edges,
                      Edge **front_edges,
                      GeoPoint *frt_pts,
                      Edge **fnd_edges,
                      float *dist);

// ---- Vertices, edges and faces around tips ----

int EdgesBtwnTips(Vertex *a, Vertex *b, Edge **edge);
int EdgeBtwnVtsOnFace(Face *f, Vertex *a, Vertex *b, Edge **edge, int *ne);
int VertsOnSameFace(Vertex *a, Vertex *b, Face **face);
/// Edges from a to b, directly or along a run parallel to a-b; *edge the caller's array when
/// *ne is not 0 on entry (of at least *ne entries), else one allocated here. 1, or 0, *ne 0.
int EdgesBtwnVts(Face *f, Vertex *a, Vertex *b, Edge ***edge, int *ne);
int AddEdgeToRegion(float *tol, Map_pnt *pt0, Map_pnt *pt1, Region *reg, Edge **con_edge);
int AddEdgeOnFace(Vertex *v_oldtip, Vertex *v_newtip, Face *face, float *tol, Edge **edge);
int GetNumFacesAboutTips(OdcObject obj, int frt, int *num_faces);
/// Distinct faces at the two tips that are not crack faces of obj; *num_faces their count.
int GetFacesAboutTips(OdcObject obj, int frt, int *num_faces, Face **faces);

// ---- Segments ----

/// 1 when the segment and the boundary segment (lines from their start with the whole segment
/// as direction) meet within tol, both parameters in [0, 1]; *out the point on the segment.
int crk_lib_IntersectLines(GeoLine *seg, GeoLine *bseg, float tol, GeoPoint *out);
/// 1 when the two lines meet exactly (1e-10), with the point.
int crk_lib_IntersectLines_old(GeoLine *seg, GeoLine *bseg, GeoPoint *out);

// ---- Segments and wire edges in regions ----

/// Samples the segment at 1/20 .. 18/20 of its length: 2 when a sample lies outside reg, 0 when
/// the midpoint lies on a model face within 0.01 *tol, else 1 (the segment lies inside reg).
int crk_lib_LineInReg(GeoPoint *pt0, GeoPoint *pt1, Region *reg, float *tol);
/// The distinct regions, in order of first appearance, of the edges whose first use lies in a
/// shell (wire edges through a region). *n_reg: capacity of the caller's utl_malloc'd array on
/// entry (grown by 10 here), count on return. 1.
int crk_lib_NumRegionsOfEdges(int n_edges, Edge **edges, int *n_reg, Region ***regions);

#endif
