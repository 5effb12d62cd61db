#ifndef RED_CRK_H
#define RED_CRK_H

// Crack forms of the current-level edits: the same calls on entities of a crack side, which
// edit the mate side (or every member of a branch ring) in step. Until crack sides can be
// edited on one level, each answers 0 with an information report of its own and changes
// nothing.

#include "Red/red_genops.h"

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

/// The crack-front chain of the current level through e: *n edges in *e_list (allocated on
/// success, freed by the caller with utl_free), its ends and whether it closes. Until crack
/// fronts can be walked it finds none: 0, nothing written.
int red_get_crkfront(
    Edge *e, int *n, Edge ***e_list, Vertex **v_begin, Vertex **v_end, int *closed_chain);

#endif
