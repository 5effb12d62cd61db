#ifndef RED_TEAR_H
#define RED_TEAR_H

// Tear operators of the current level model: each splits one entity into two coincident ones,
// as a crack is opened. No geometry is copied: the new vertex has no coordinates and the new
// edge or face no geometry until the caller gives them. Each returns 1 when done and 0, with
// the model exactly as it was, when it refuses.

#include "Red/red_defs.h"

/// Moves the n_vu_newv listed edge-tail uses of v to a new vertex (*newv); a lone vertex gets
/// a second lone vertex beside it, a vertex loop a second vertex loop on the same face.
int red_tear_vertex(Vertex *v, Vertexuse **vu_lst, int n_vu_newv, Vertex **newv);
/// Moves f_st's side of e (and, around an edge of three or more faces, the uses listed in
/// neu_lst) to a new edge *newe with the same ends. When r1 and r2 differ the tear joins them:
/// *rkill_flag is 1 when r1 was destroyed, 2 when r2 was.
int red_tear_edge(Edge *e,
                  Face *f_st,
                  Region *r1,
                  Region *r2,
                  Edgeuse **neu_lst,
                  int n_eu_newe,
                  Edge **newe,
                  int *rkill_flag);
/// Doubles a face of one loop: *newf lies on f, and the new region *newr (shell *news) lies
/// between the two.
int red_tear_face(Face *f, Face **newf, Loop **newl, Shell **news, Region **newr);
/// Tears the open manifold chain of n edges from v_begin to v_end: every edge gets a coincident
/// copy (newe_list, n entries) and every inner vertex (v_list, n - 1 entries, chain order) a
/// copy (newv_list), and the slit between chain and copies is closed by a new face (*newf,
/// loop *newl) whose first face use has orientation newf_orient, on that side of the surface.
/// A chain that is not manifold, continuous, open or on one boundary between two shells is
/// refused with an information report before anything changes. Any out array may be null.
int red_temfl(int n,
              Edge **e_list,
              Vertex *v_begin,
              Vertex *v_end,
              Edge **newe_list,
              Vertex **v_list,
              Vertex **newv_list,
              Orient newf_orient,
              Face **newf,
              Loop **newl);

#endif
