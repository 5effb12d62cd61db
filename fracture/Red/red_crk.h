#ifndef RED_CRK_H
#define RED_CRK_H

// Crack forms of the current-level edits: the same calls on entities of a crack side, which
// edit the mate side (or every member of a branch ring) in step; and the crack codes, crack
// numbers, mates and branch rings of a crack on all five levels.

#include "Odcp/odc_defs.h"
#include "Red/red_genops.h"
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

/// The crack-front chain of the current level through e: *n edges in *e_list (allocated on
/// success, freed by the caller with utl_free), its ends and whether it closes. Until crack
/// fronts can be walked it finds none: 0, nothing written.
int red_get_crkfront(
    Edge *e, int *n, Edge ***e_list, Vertex **v_begin, Vertex **v_end, int *closed_chain);

#endif
