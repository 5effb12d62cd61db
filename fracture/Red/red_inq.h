#ifndef RED_INQ_H
#define RED_INQ_H

// Incidence inquiries and local predicates: read-only questions on the radial-edge structure
// that the operators ask before and while they change it, and two adjustments that change no
// adjacency. Out arguments may be null; they describe the last use examined and are meaningful
// only when the result is 1. Refusals are information reports of facility "RED".

#include "Red/red_defs.h"

/// The first use of v (use-ring order) whose shell lies in r, with what stands above it.
int
red_i_vr(Vertex *v, Region *r, Vertexuse **vu, Edgeuse **eu, Loopuse **lu, Faceuse **fu, Shell **s);
int red_i_vs(Vertex *v, Shell *s);
/// 0 with a "RED_SUP"/"UPPTR_WRONG" warning for a use whose up pointers are inconsistent.
int red_i_vus(Vertexuse *vu, Shell *s);
int red_i_vf(Vertex *v, Face *f, Vertexuse **vu, Edgeuse **eu, Loopuse **lu, Faceuse **fu);
int red_i_vl(Vertex *v, Loop *l);
int red_i_er(Edge *e, Region *r, Edgeuse **eu, Loopuse **lu, Faceuse **fu, Shell **s);
int red_i_ef(Edge *e, Face *f, Edgeuse **eu, Loopuse **lu, Faceuse **fu);
int red_i_fr(Face *f, Region *r, Faceuse **fu, Shell **s);
/// The use of e on f with face-use orientation f_orient, edge-use orientation opposite to
/// e_orient (any when e_orient is neither SAME nor OPPOSITE) and tail vt.
int red_i_eufu(Vertex *vt,
               Edge *e,
               Face *f,
               Orient f_orient,
               Orient e_orient,
               Edgeuse **eu,
               Loopuse **lu,
               Faceuse **fu);
int red_i_cmnface(Vertex *v0, Vertex *v1, Face *f, Loop **l);

/// Whether n edges with the requested orientations and adjoining faces close one loop; the
/// loop's first vertex and the shell a new face on them takes.
int red_i_el(int n,
             Edge **e_list,
             Face **f_list,
             Orient *f_orients,
             Orient *e_orients,
             Vertex **v_first,
             Shell **s);
int red_i_face_exists(int num_edges, Edge **edges, Face **f);
/// v_list receives the n - 1 inner vertices.
int red_i_manifechain(int n,
                      Edge **e_list,
                      Vertex *v_begin,
                      Vertex *v_end,
                      Vertex **v_list,
                      Orient f_orient,
                      Shell **s_first,
                      Shell **s_other);
/// v_list receives n vertices, and n + 1 when *loop_state is 1.
int red_i_closed_manifechain(int *loop_state,
                             int n,
                             Edge **e_list,
                             Vertex *v_begin,
                             Vertex *v_end,
                             Vertex **v_list,
                             Orient f_orient,
                             Shell **s_first,
                             Shell **s_other);
/// 1 with the next edge of a chain through v, -1 at the end of the chain, 0 otherwise.
int red_i_echain(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next);

int red_i_homogface(Face *f, Vertex **v);
int red_i_homogvert(Vertex *v, Edge **e0, Edge **e1);
int red_i_manife(Edge *e, Face **f0, Face **f1);
int red_i_manifvert(Vertex *v);
int red_i_surfface(Face *f, Edge **e);
int red_i_v2bdry(Vertex *v, Edge **e0, Edge **e1);
int red_i_v2bdry_nm(Vertex *v);
int red_i_nmv_bdry(Vertex *v, int n_faces);

int red_setfirst_vl(Vertex *v, Loop *l);
int red_get_vposl(Vertex *v, Loop *l, int *pos);
/// The reference use becomes its mate (wire edge) or its radial partner.
void red_chg_edgedir(Edge *e);

#endif
