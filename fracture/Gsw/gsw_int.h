#ifndef GSW_INT_H
#define GSW_INT_H

// What the sources of the model display share: the segment records of the level views, the
// features and the default segment, the walks over a face's edge loops, and the drawing of an
// entity through the display operation of its attribute record.
#include "Gsw/gsw_CoreDisp.h"
#include "Red/red_adj.h"

/// Core segment 3 * level + kind (0..14); feature segment 0..3; the default segment.
const gswSegData *gsw_core_seg(int index);
const gswSegData *gsw_feature_seg(int index);
const gswSegData *gsw_default_seg(void);

/// A new empty hidden segment of the modelling window into s.
void gsw_new_segment(gswSegData *s);
/// Empties and hides the segment of s (it stays in existence).
void gsw_empty_segment(gswSegData *s);

/// The stored position of a vertex.
TdgVertex gsw_xyz(Vertex *v);
/// The entity through the display operation of its attribute record.
void gsw_draw_vertex(Vertex *v);
void gsw_draw_edge(Edge *e);
void gsw_draw_face(Face *f);

/// Calls fn with every loop use of the face's first use that is made of edge uses; the walk is
/// bounded by the pool size.
template <class Fn>
void
gsw_for_each_edge_loop(Face *f, Fn fn)
{
  if (!f || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return;
  Loopuse *first = f->ffu_ptr->fulu_ptr, *lu = first;
  for (int k = red_pool_count(LOOPUSE); lu && k >= 0; k--) {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr)
      fn(lu);
    lu = lu->fulu_next;
    if (lu == first)
      break;
  }
}

/// Calls fn with the edge uses of an edge-use loop from its first, in direction dir (NEXT or
/// PREVIOUS), bounded by the pool size.
template <class Fn>
void
gsw_for_each_edgeuse(Loopuse *lu, Query_type dir, Fn fn)
{
  Edgeuse *eu = nullptr;
  red_g_eulu(lu, FIRST, &eu);
  Edgeuse *first = eu;
  for (int k = red_pool_count(EDGEUSE); eu && k >= 0; k--) {
    fn(eu);
    red_g_eulu(lu, dir, &eu);
    if (eu == first)
      break;
  }
}

#endif
