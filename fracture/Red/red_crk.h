#ifndef RED_CRK_H
#define RED_CRK_H

// Crack forms of the current-level edits: the same calls on entities of a crack side, which
// edit the mate side (or every member of a branch ring) in step; and the crack codes, crack
// numbers, mates and branch rings of a crack on all five levels.

#include "Odcp/odc_defs.h"
#include "Red/red_collect.h"
#include "Red/red_genops.h"
#include "Sas/sas_config.h"
#include "Sas/sas_fraccode.h"

int red_acrk_manife(Map_pnt *coords,
                    Edge **newe,
                    Orient *edge_dir,
                    int *found_verts,
                    Vertex **verts,
                    Face **const_face,
                    Face **newf);
int red_acrk_genloop(int num_verts,
                     Map_pnt *coords,
                     Vertex **bdry_vts,
                     Edge **edges,
                     int *found_edges,
                     Vertex **verts,
                     int *found_verts,
                     Red_face_list *constf,
                     int *num_constf,
                     Face **newf);
int
red_gencrkesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv);
int
red_genbranchesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv);
int red_gencrkemerge(Edge *e_del, Vertex *v_surv);
int red_genbranchemerge(Edge *e_del, Vertex *v_surv);
int red_dcrk_genev(Edge *e, Face *f_surv, int *f_deleted);
int red_dcrk_genv(Vertex *v, Face **surv_face);
int red_homogcrkface(Face *f);

// ---- Crack codes, crack numbers and mates ----
// The entities are of the current level unless a function says it selects levels itself; none
// reports an error: they expect crack entities of a consistent model.

/// A GEO face tear recorded: f (main) and newf (other) get crk's number, fSurf, mutual mates;
/// f's geometry descriptor its crack-surface flag. GEO is left current.
void red_SetGeoFaceCrkNum(Face *f, Face *newf, OdcObject crk);
/// A GEO edge tear recorded: mutual mates coded eSurf, or, when e had a mate or ring already,
/// one ring of e, newe and the old copies, each sNot/eBranch without mate. GEO left current.
void red_SetGeoEdgeCrkNum(Edge *e, Edge *newe, OdcObject crk);
/// A GEO vertex tear recorded: mutual mates, or a ring coded sNot/vBranch. GEO left current.
void red_SetGeoVtCrkNum(Vertex *v, Vertex *newv, OdcObject crk);
/// The category of a GEO vertex from the crack edges of crk at it.
void red_GetVertexCrackCode(Vertex *v, OdcObject crk, DCvt *code);
/// Sides, mates (n 1), ring (n > 1, the list holding x first) and category of x and its
/// copies; n 0 writes the category of x only.
void red_SetVertexCodes(Vertex *v, int n, Vertex **mates, DCvt code);
void red_SetEdgeCodes(Edge *e, int n, Edge **mates, DCedge code);
/// f sMain/fSurf; a given mate sOther/fSurf, the two mutual mates.
void red_SetFaceCodes(Face *f, Face *mate);
/// The category of a GEO vertex written on it and its mate (sMain, sOther); a ring member is
/// left alone.
void red_SetGeoVertCodes(OdcObject crk, Vertex *v);
/// *count: 0, 1 or 2 distinct crack faces (of any crack) at the edge.
void red_CrkFaceAdjToEdge(Edge *e, int *count);
/// e sMain, mate sOther; both eSurf between two crack faces, eOpenBdry beside one.
void red_SetGeoEdgeCodes(Edge *e, Edge *mate);
/// Faces of one group sMain (their mates sOther), and the sides of their mated edges.
void red_SetGeoFaceCodes(int n, Face **faces);
/// Adds to group (capacity n) the faces of the list reached from e across eSurf edges.
void red_GetAdjGeoCrkFaces(Edge *e, int n, Face **faces, Face **group, int *n_group);
/// Groups the main faces (the list is reordered), codes each group's sides, then the vertices
/// along the main and front edges of crk.
void red_SetAdjGeoFaceCrkCodes(int n, Face **faces, OdcObject crk);
/// The main-side GEO faces of crk in model order into *list (capacity *count on entry, from
/// the program allocator; grown by utl_realloc); *count the number found.
void red_GetsMainCrkObjGeoFaces(int *count, Face ***list, OdcObject crk);
/// Codes, mates and rings of crk's faces, edges and vertices copied from GEO to each lower
/// level; GEO is left current.
void red_SetHierFaceCodes(OdcObject crk);
void red_SetHierEdgeCodes(OdcObject crk);
void red_SetHierVertexCodes(OdcObject crk);
/// A GEO vertex pair coded as mates with the category, and their images on every level.
void red_SetGeoHeirVertCode(Vertex *v, Vertex *mate, DCvt code);
/// Every code of crk derived on GEO and carried down; 1. GEO is left current.
int red_SetAllCrackCodes(OdcObject crk);

// ---- Tearing a crack from a face collection ----

/// Tear state of an edge or vertex of a crack face collection.
enum TearFlag : int32_t { NOTEAR = 0, TEAR = 1, TORN = 2 };
typedef struct _tear_edge {
  Edge *edge;
  TearFlag flag;
} TearEdge;
typedef struct _tear_vertex {
  Vertex *vertex;
  TearFlag flag;
} TearVertex;

/// Nucleates crk from the GEO faces of the collection: the refinement below the faces and the
/// edges of their first loops removed, then red_tear_crack. 1 on success; GEO left current.
int red_ncl_crack(OdcObject crk, gblFaceCollection *face_col);
/// Grows crk by the faces: the refinement below crk's faces, main-side and front edges
/// removed, then red_tear_crack. branch_code is accepted and changes nothing.
int red_prop_crack(OdcObject crk, gblFaceCollection *face_col, int branch_code);
/// Faces torn into pairs, edges with four OUTSIDE uses torn (the others made front edges),
/// vertices where torn edges meet torn, every code of crk set and its main-side and front
/// edges subdivided again. 0 on a failure part-way (nothing undone).
int red_tear_crack(OdcObject crk, gblFaceCollection *face_col);

// ---- Edge and vertex uses across the levels ----

/// flags[i] TEAR when edges[i] has exactly four uses in OUTSIDE face uses, else NOTEAR; 0 (at
/// the first edge with more than four, later flags unwritten), else 1.
int red_GetNumOutFUs(Edge **edges, TearFlag *flags, int n_edges);
/// On the level: the uses of e met going around it from the side of f1 facing r1 up to the
/// first further face at r2 (the uses a tear gives the new edge). 0 when f1 faces no r1.
int red_GetEdgeUses(
    Hchy_level level, Edge *e, Region *r1, Region *r2, Face *f1, Edgeuse **eu, int *n_eu_new);
/// The edge's refinement-free use lists of the five levels (capacity red_g_neue of the GEO
/// edge each), the start face and the regions of the tear. MSH left current.
int red_GetHierEdgeUses(gblFaceCollection *face_col,
                        Region **newr,
                        Face **f_start,
                        Region **r1,
                        Region **r2,
                        Edge *e,
                        int *n_eu,
                        Edgeuse **geo_eu,
                        Edgeuse **sdm_eu,
                        Edgeuse **srg_eu,
                        Edgeuse **sdv_eu,
                        Edgeuse **msh_eu);
/// Appends v as TEAR when a second TORN edge of the list meets it (NOTEAR when an untorn list
/// edge or any front edge ends at it); *n_v the list's count.
void red_GetVertexToTear(
    Vertex *v, TearEdge *t_edges, int n_edges, int cur_e, TearVertex *t_verts, int *n_v);
/// Appends to e_list (count *n) the edges at v beside a use of e in a loop whose edge and
/// mate are not listed yet; 1 when one was appended.
int red_GetAdjEdgeUseOnVertex(Vertex *v, Edge *e, int *n, Edge **e_list);
/// The GEO edges at v on the side of the new copy of its first TORN edge; *n the capacity in,
/// the count out (unchanged, with nothing written, when they do not fit).
void red_GetGeoEdgesOnVertex(Vertex *v, TearEdge *t_edges, int n_edges, int *n, Edge **e_list);
/// The uses of v (current level) on the listed edges; *n capacity in, count out.
void red_GetVertexUses(Vertex *v, int n_edges, Edge **e_list, int *n, Vertexuse **vu);
/// The vertex uses of the five levels that go to the new copy of the GEO vertex v. MSH left
/// current; *n the MSH count (capacity red_g_nvuv of v on entry).
int red_GetHierVertexUses(TearEdge *t_edges,
                          int n_edges,
                          Vertex *v,
                          int *n,
                          Vertexuse **geo_vu,
                          Vertexuse **sdm_vu,
                          Vertexuse **srg_vu,
                          Vertexuse **sdv_vu,
                          Vertexuse **msh_vu);
/// Shell models: the uses of e on the level from the start face around to its mate side (a
/// free edge: its first use and that use's mate). 0 when the start face does not use e.
int red_GetEdgeUses_Shell(
    Hchy_level level, Edge *e, int n_faces, Face **faces, Face *f_start, Edgeuse **eu, int *n_eu);
/// The shell edge's use lists of the five levels from the first of the faces at it; GEO left
/// current.
int red_GetHierEdgeUses_Shell(Edge *e,
                              int n_faces,
                              Face **faces,
                              Face **f_start,
                              int *n_eu,
                              Edgeuse **geo_eu,
                              Edgeuse **sdm_eu,
                              Edgeuse **srg_eu,
                              Edgeuse **sdv_eu,
                              Edgeuse **msh_eu);
/// The edges at a shell vertex on the side of the first chain edge at it (that edge first);
/// 0 when no chain edge ends at v. e_out needs room for the edges at v.
int red_GetEdgesForVertex_Shell(Vertex *v, int n_edges, Edge **e_list, int *n, Edge **e_out);
/// The shell vertex's use lists of the five levels; GEO left current.
int red_GetHierVertexUses_Shell(Vertex *v,
                                int n_edges,
                                Edge **e_list,
                                int *n,
                                Vertexuse **geo_vu,
                                Vertexuse **sdm_vu,
                                Vertexuse **srg_vu,
                                Vertexuse **sdv_vu,
                                Vertexuse **msh_vu);

// ---- Crack faces and their normals ----

/// Distinct edges of the first loops of the collection's faces.
int red_GetNumEdgesOnFaces(gblFaceCollection *face_col, int *n_edges);
/// The same edges in face and loop order; 0 when more than n_edges.
int red_GetAllEdgesOnFaces(gblFaceCollection *face_col, int n_edges, Edge **e_list);
/// sMain faces of crk in the current model's face ring.
int red_NumCrackFaces(OdcObject crk, int *n_faces);
/// The same faces on GEO (made current); 0 when more than n_faces.
int red_GetCrackFaces(OdcObject crk, int n_faces, Face **f_list);
/// The first face of the list other than f sharing an edge of f's first loop, with that edge.
int red_GetAdjCrkFace(Face *f, int n_faces, Face **f_list, Face **adj_f, Edge **common_e);
/// The angle (0 to pi) between the unit normals of f1 and f2 at the middle of e; 0 when a
/// normal cannot be had.
int red_AngleBtwnFaceNormals(Edge *e, Face *f1, Face *f2, float *angle);
/// Attaches the first candidate adjacent to a reference face (or whose crack mate is: the mate
/// replaces it), reversed when its normal turns by more than 1.57 radians; *rev_f the face.
int
red_CompareFaceNormals(int n_ref, Face **ref_faces, int n_cand, Face **cand_faces, Face **rev_f);
/// The collection's faces turned to agree with its first one; 1 when every face was reached.
int red_ChkFaceNormals(gblFaceCollection *face_col);
/// The collection's faces turned to agree with crk's sMain faces; 1 when every one was reached.
int red_CrackFaceNormals(OdcObject crk, gblFaceCollection *face_col);
/// new_crk's sMain faces turned to agree with old_crk's where they touch; 1.
int red_CrackCrackNormals(OdcObject new_crk, OdcObject old_crk);

// ---- Crack edge and front chains (current level) ----

/// 1 when the list (reordered) is one open manifold chain: v_list its n - 1 inner vertices.
int red_chk_crkedge(int n, Edge **e_list, Vertex **v_list, Vertex **v_begin, Vertex **v_end);
/// 1 when the list is one open (*loop_state 1) or closed (2) manifold chain; v_list gets n
/// vertices, n + 1 for an open chain.
int red_chk_crkedgeloop(
    int n, Edge **e_list, Vertex **v_list, Vertex **v_begin, Vertex **v_end, int *loop_state);
/// Codes an open chain as crack mouth: edges and inner vertices 2, the ends tips.
int red_set_crkedge(int n, Edge **e_list);
/// Codes a chain as crack front: edges and vertices 3, the ends of an open chain tips.
int red_set_crkfront(int n, Edge **e_list);
/// The crack-mouth chain through e, from tip *v_begin to tip *v_end: *n edges in *e_list
/// (allocated on success, freed by the caller with utl_free).
int red_get_crkedge(Edge *e, int *n, Edge ***e_list, Vertex **v_begin, Vertex **v_end);
/// Next crack-mouth edge at v after e: 1 found (*e_next, *v_next), -1 v is a tip, 0 the
/// chain branches or crosses at v.
int red_g_nextcrke(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next);
/// The crack-front chain through e: *n edges in *e_list (allocated on success, freed by the
/// caller with utl_free), its ends and whether it closes (*v_begin = *v_end). 0 also for a
/// front ending at a vertex that is no tip.
int red_get_crkfront(
    Edge *e, int *n, Edge ***e_list, Vertex **v_begin, Vertex **v_end, int *closed_chain);
/// red_g_nextcrke for front edges (code exactly 3).
int red_g_nextfrne(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next);
/// sMain edges of crk in the current model.
int red_NumCrackEdges(OdcObject crk, int *n);
/// Tips of crk in the current model.
int red_NumCrackTips(OdcObject crk, int *n);
/// The first two tips of crk in vertex order (null where there is none).
void red_GetTipVertices(OdcObject crk, Vertex **v_begin, Vertex **v_end);

// ---- Crack faces built on the current level ----
// Each builds a crack face pair with its mouth copies, front edges and vertices, codes and
// mates on the current level only; lists are the caller's. Only x, y, z, u, v of the map
// points are read. A kernel failure part-way answers 0 and leaves what was made.

/// A surface crack on the manifold run e_crk (n_crke edges, v_begin to v_end) with n_frne new
/// front edges from v_end back to v_begin; coords: the run's n_crke + 1 vertices, then the
/// n_frne - 1 front vertices. Out: e_frnt (the first at v_end), v_frnt, *f_crk the main face.
/// NO_CRK_INTERACTION or DIFF_ADJCRK_ORIENT before any change.
int red_a_gensurfcrk(int n_crke,
                     int n_frne,
                     Edge **e_crk,
                     Vertex *v_begin,
                     Vertex *v_end,
                     Map_pnt *coords,
                     Edge **e_frnt,
                     Vertex **v_frnt,
                     Face **f_crk);
/// A loop crack along the chain e_crk (loop_state 1 open, 2 closed; v_crk its n_crke + 1 or
/// n_crke vertices): one face pair per chain edge from the 4 n_crke map points (four rows of
/// n_crke corners). v_begin and v_end are not used.
int red_a_genloopcrk(int loop_state,
                     int n_crke,
                     Edge **e_crk,
                     Vertex **v_crk,
                     Vertex *v_begin,
                     Vertex *v_end,
                     Map_pnt *coords,
                     Edge **e_frnt,
                     Vertex **v_frnt,
                     Face **f_crk,
                     Edge **e_corner_mate,
                     Vertex **v_mate);
/// An embedded crack in region r: a closed front of n_frne wire edges through the points and
/// two coincident faces on it; *newr the zero-volume region they close.
int red_a_genintrcrk(int n_frne,
                     Map_pnt *coords,
                     Region *r,
                     Edge **e_frnt,
                     Vertex **v_frnt,
                     Face **f_crk,
                     Region **newr);

// ---- Crack faces from polygons, on all five levels ----

/// What the last check of an embedded crack found (kind RedCrkNoFault when it passed): the
/// point outside the solid or on a face, or the face crossed (a face of another crack for
/// RedCrkCrossesCrack) and the point where the crack's surface crosses or touches it.
enum RedCrkFaultKind : int {
  RedCrkNoFault = 0,
  RedCrkOutside = 1,
  RedCrkCrossesFace = 2,
  RedCrkCrossesCrack = 3,
};
struct RedCrkFault {
  int kind;
  GeoPoint at;
  Face *face; ///< geometry-level face crossed or touched; null for a point outside
};
const RedCrkFault *red_crk_fault(void);
void red_crk_clear_fault(void);
/// 1 when the embedded crack whose surface is the fan from the centre over the closed outline
/// (n points along its front, as fine as curved sides need) lies inside one region of the solid
/// and crosses no face of the geometry level: every outline point inside the region of the
/// centre, and no side of the outline nor a spoke from the centre crossing an outer face, a
/// face between two regions or another crack. No outline point may lie within tol of such a
/// face inside its boundary (RedCrkOutside, or RedCrkCrossesCrack on another crack, with the
/// face); within tol of an edge or vertex of the model it may. 0 with the fault recorded
/// (red_crk_fault) and an information report; a model without a bounded region skips the
/// inside test.
int red_chk_embedded_crack(float tol, int n, const GeoPoint *outline, const GeoPoint *centre);

/// Inserts the polygon (corners vts, read and snapped to matched vertices; net pts) of the face
/// type as an embedded or surface crack of crk; the five level models are made first on an
/// empty database. 0 with an information report, and nothing changed, on a refusal.
int red_a_crk(OdcObject crk, float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts);
/// The polygon as an embedded crack in the SDM region holding its centroid, checked first by
/// red_chk_embedded_crack within the model tolerance tol; e_frnt, v_frnt (n_verts entries
/// each) get the GEO front edges (edge i from corner i) and vertices.
int red_a_intrcrk(OdcObject crk,
                  float tol,
                  Geo_type type,
                  Tplgy_pts *vts,
                  Intrp_pts *pts,
                  Edge **e_frnt,
                  Vertex **v_frnt);
/// The polygon as a surface crack on the existing GEO edges e_crk (n_crke, polygon order, with
/// the n_crke - 1 vertices v_crk between them, from tip0 to tip1); corner tip0_offset is tip0.
/// e_frnt, v_frnt get the n_frne new front edges and n_frne - 1 front vertices. A front the
/// mouth continues makes crk the owner of that crack (its former object is sent "free").
int red_a_surfcrk(OdcObject crk,
                  int n_crke,
                  int n_frne,
                  Edge **e_crk,
                  Vertex **v_crk,
                  Vertex *tip0,
                  Vertex *tip1,
                  Geo_type type,
                  Tplgy_pts *vts,
                  Intrp_pts *pts,
                  int tip0_offset,
                  Edge **e_frnt,
                  Vertex **v_frnt);
/// A straight GEO edge between two vertices of one face, on all levels; *f0, *f1 the faces on
/// its sides. 0 with NOT_SPTCRKF_CMNVTS (no common face) or FAIL_SPTCRKF.
int red_spt_crkf(Vertex *v0, Vertex *v1, Face **f0, Face **f1);
/// Merges the two faces at a crack-surface GEO edge (red_mrg_gf); NOT_MRGF_CRKFE and 0 for
/// an edge of another category.
int red_mrg_crkf(Edge *e);

// ---- Crack merging and crack-code removal ----
// All but red_del_hier_crkcode work on the current level (GEO, where crack numbers live).

/// Every edge (its mate first) and face of crk_obj takes the crack number of new_obj; 1.
int red_ReplaceCrackNum(OdcObject crk_obj, OdcObject new_obj);
/// Side sNot on each face and its mate; a face left with code zero loses its crack-surface
/// flag. 1.
int red_RemoveFaceSides(int n, Face **faces);
/// Side sNot on each edge and its mate. 1.
int red_RemoveEdgeSides(int n, Edge **edges);
/// Side sNot on every vertex, edge and face of crk and their mates. 1.
int red_RemoveCrackSides(OdcObject crk);
/// Mates of crk's vertices, edges and faces cleared on both; branch rings dissolved. 1.
int red_RemoveMates(OdcObject crk);
/// Category and side cleared, mate pointers removed, on the entity and on its mate (or null).
void red_DelVtCodes(Vertex *v, Vertex *mate);
void red_DelEdgeCodes(Edge *e, Edge *mate);
void red_DelFaceCodes(Face *f, Face *mate);
/// crk's codes, mates, crack numbers and GEO boundary conditions removed on GEO and on the
/// images below; branch rings stay. GEO left current; 1.
int red_del_hier_crkcode(OdcObject crkobj);

#endif
