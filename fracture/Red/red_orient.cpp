// Orientation flips of single edges and faces in the current model.

#include "Red/red_flip.h"

#include "Red/red_adj.h"

// Flips the orientation of a single edge or face and leaves its geometry alone. The stored values
// on its uses are swapped within the pairs SAME/OPPOSITE and INSIDE/OUTSIDE, then its entry
// pointer moves to the partner use where there is one. An entity that is null or has no uses
// counts as done and gives 1.
void
red_reverse_orient(Orient *orient)
{
  switch (*orient) {
  case SAME:
    *orient = OPPOSITE;
    break;
  case OPPOSITE:
    *orient = SAME;
    break;
  case INSIDE:
    *orient = OUTSIDE;
    break;
  case OUTSIDE:
    *orient = INSIDE;
    break;
  default:
    *orient = UNSPECIFIED;
    break;
  }
}

int
red_reverse_eu(Edge *edge)
{
  Edgeuse *entry = edge ? edge->eeu_ptr : nullptr;
  if (!entry)
    return 1;
  // A wire edge hangs from a shell, so its entry use and that use's mate are flipped directly,
  // without a ring walk.
  if (entry->upptr == SHELL) {
    red_reverse_orient(&entry->orientation);
    if (entry->eueu_mate_ptr) {
      red_reverse_orient(&entry->eueu_mate_ptr->orientation);
      edge->eeu_ptr = entry->eueu_mate_ptr;
    }
    return 1;
  }
  int n = 0;
  red_g_neue(edge, &n);
  Edgeuse *eu = nullptr;
  red_g_eue(edge, FIRST, &eu);
  for (int i = 0; i < n && eu; i++) {
    red_reverse_orient(&eu->orientation);
    red_g_eue(edge, NEXT, &eu);
  }
  if (entry->eueu_radial_ptr)
    edge->eeu_ptr = entry->eueu_radial_ptr;
  return 1;
}

int
red_reverse_fu(Face *face)
{
  Faceuse *fu1 = face ? face->ffu_ptr : nullptr;
  if (!fu1)
    return 1;
  Faceuse *fu2 = fu1->fufu_mate_ptr;
  red_reverse_orient(&fu1->orientation);
  if (!fu2)
    return 1;
  red_reverse_orient(&fu2->orientation);
  face->ffu_ptr = fu2;
  // The first loop's entry moves to the new first face use with it.
  Loopuse *lu1 = fu1->fulu_ptr;
  if (lu1 && lu1->lul_ptr && lu1->lulu_mate_ptr) {
    fu2->fulu_ptr = lu1->lulu_mate_ptr;
    lu1->lul_ptr->llu_ptr = lu1->lulu_mate_ptr;
  }
  return 1;
}
