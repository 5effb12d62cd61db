#ifndef RED_ADJ_H
#define RED_ADJ_H

// Adjacency queries of the current model: iterators driven by a Query_type step, their count
// forms and list forms.
//
// Iterators either keep their position in the caller's variable (caller cursor: *out is read
// as the previous position and written with the new one) or in a cursor of their own per query
// level (level cursor: *out receives the entity at the cursor). A step over an empty ring gives
// null and prints "dll_query : empty list". Count forms walk FIRST, then NEXT until the first
// result comes back, a step gives null, or the walk has made one full turn; "distinct" forms
// count different entities. List forms fill a caller array of n entries, never more.

#include "Red/red_defs.h"

#include <vector>

// ---- Loops, uses, edges and vertices of faces and loops ----

void red_g_lf(Face *f, Query_type q_type, Loop **l);
void red_g_nlf(Face *f, int *n);
void red_g_lufu(Faceuse *fu, Query_type q_type, Loopuse **lu);
void red_g_nlufu(Faceuse *fu, int *n);
/// A vertex loop has no edge uses: null, count 0.
void red_g_eulu(Loopuse *lu, Query_type q_type, Edgeuse **eu);
void red_g_neulu(Loopuse *lu, int *n);
void red_g_eul(Loop *l, Query_type q_type, Edgeuse **eu);
void red_g_neul(Loop *l, int *n);
void red_g_el(Loop *l, Query_type q_type, Edge **e);
void red_g_nel(Loop *l, int *n);
/// Tail uses of the loop's edge uses; a vertex loop yields its vertex use (count 1).
void red_g_vul(Loop *l, Query_type q_type, Vertexuse **vu);
void red_g_nvul(Loop *l, int *n);
void red_g_vulu(Loopuse *lu, Query_type q_type, Vertexuse **vu);
void red_g_nvulu(Loopuse *lu, int *n);
void red_g_vl(Loop *l, Query_type q_type, Vertex **v);
void red_g_nvl(Loop *l, int *n);
void red_g_vlu(Loopuse *lu, Query_type q_type, Vertex **v);
void red_g_nvlu(Loopuse *lu, int *n);
/// Edges (vertices) over every loop of the face, an edge once per loop walk.
void red_g_nef(Face *f, int *n);
void red_g_eflist(Face *f, Edge **e_list, int n);
void red_g_nvf(Face *f, int *n);
void red_g_vflist(Face *f, Vertex **v_list, int n);

// ---- At a vertex ----

void red_g_vuv(Vertex *v, Query_type q_type, Vertexuse **vu);
void red_g_nvuv(Vertex *v, int *n);
/// Each edge once per run of its uses in the vertex's use ring.
void red_g_ev(Vertex *v, Query_type q_type, Edge **e);
void red_g_nev(Vertex *v, int *n);
void red_g_evlist(Vertex *v, Edge **e_list, int n);
/// Edges around a manifold vertex whose entry use is the tail of an edge use in a loop.
void red_g_emanifv(Vertex *v, Query_type q_type, Edge **e, Orient f_orient);
/// Faces (seen from their SAME/OUTSIDE/UNSPECIFIED side only), loops, shells and regions at a
/// vertex; null after a full turn without one.
void red_g_fv(Vertex *v, Query_type q_type, Face **f);
void red_g_nfv(Vertex *v, int *n);
void red_g_fvlist(Vertex *v, Face **f_list, int n);
void red_g_lv(Vertex *v, Query_type q_type, Loop **l);
void red_g_nlv(Vertex *v, int *n);
void red_g_lvlist(Vertex *v, Loop **l_list, int n);
void red_g_sv(Vertex *v, Query_type q_type, Shell **s);
void red_g_nsv(Vertex *v, int *n);
void red_g_svlist(Vertex *v, Shell **s_list, int n);
void red_g_rv_new(Vertex *v, Query_type q_type, Region **r);
void red_g_nrv_new(Vertex *v, int *n);
void red_g_rvlist(Vertex *v, Region **r_list, int n);
/// Regions of the current model in which the vertex has a use (caller cursor *r_t).
void red_g_rv(Vertex *v, Query_type q_type, Region **r_t);
void red_g_nrv(Vertex *v, int *n);

// ---- Around an edge ----

/// Faces and loops around the edge seen from tail_v (null: from the edge's reference use);
/// a wire edge gives null and keeps the cursor.
void red_g_fe(Edge *e, Vertex *tail_v, Query_type q_type, Face **f, Loop **l);
/// Face occurrences around the edge; 0 for a wire edge.
void red_g_nfe(Edge *e, int *n);
/// Distinct faces around the edge; 0 for a wire edge.
int red_g_nfe_unique(Edge *e);
void red_g_felist(Edge *e, Vertex *tail_v, Face **f_list, Loop **l_list, int nf);
void red_g_f_on_e(Edge *e, Face **f_list, int nf);
/// Every use of the edge (mate and radial steps alternating); one toggle for the program.
void red_g_eue(Edge *e, Query_type q_type, Edgeuse **eu_t);
void red_g_neue(Edge *e, int *n);
/// One use per face occurrence; FIRST and NEXT only. On a wire edge the walk ends after the
/// first use (count 1).
void red_g_radial_eue(Edge *e, Query_type q_type, Edgeuse **eu);
void red_g_nradial_eue(Edge *e, int *n);
/// Distinct regions on the two sides of the faces around the edge.
void red_g_nre(Edge *e, int *n);
void red_g_relist(Edge *e, Region **r_list, int n);
/// *f_first: the face of the reference use (or its mate's when tail_v is the mate's tail);
/// unchanged for a wire edge or a tail that is neither.
void red_g_fefirst(Edge *e, Vertex *tail_v, Face **f_first);
/// Right and left faces and loops of an edge (the reference use and its radial partner).
void red_g_fmanife(Edge *e,
                   Orient orient,
                   Vertex *tail_v,
                   Face **right_f,
                   Face **left_f,
                   Loop **right_l,
                   Loop **left_l);
void red_g_ve(Edge *e, Vertex **v1, Vertex **v2);
void red_g_vue(Edge *e, Vertexuse **vu1, Vertexuse **vu2);

// ---- Regions, shells and faces ----

void red_g_sr(Region *r, Query_type q_type, Shell **s);
void red_g_nsr(Region *r, int *n);
/// Face uses of a shell; null (count 0) unless its downptr is FACEUSE.
void red_g_fus(Shell *s, Query_type q_type, Faceuse **fu);
void red_g_nfus(Shell *s, int *n);
/// Wire edge uses of a shell; null without a wire ring (no message).
void red_g_eus(Shell *s, Query_type q_type, Edgeuse **eu);
void red_g_neus(Shell *s, int *n);
void red_g_fs(Shell *s, Query_type q_type, Face **f);
void red_g_nfs(Shell *s, int *n);
void red_g_fslist(Shell *s, Face **f_list, int n);
void red_g_sf(Face *f, Shell **s1, Shell **s2);
void red_g_rf(Face *f, Region **r1, Region **r2);

// ---- The list forms as vectors: the entities found, none null ----

std::vector<Edge *> red_face_edges(Face *f);
std::vector<Vertex *> red_face_vertices(Face *f);
std::vector<Edge *> red_vertex_edges(Vertex *v);

/// Every entity of one kind on a level, in ring order; the level becomes the current one.
template <class T>
std::vector<T *>
red_level_ring(M_sub_type level, Desc_type kind)
{
  red_setmodel(level);
  std::vector<T *> out;
  T *first = reinterpret_cast<T *>(red_g_b(FIRST, kind));
  for (T *x = first; x;) {
    out.push_back(x);
    x = reinterpret_cast<T *>(red_g_b(NEXT, kind));
    if (x == first)
      break;
  }
  return out;
}

#endif
