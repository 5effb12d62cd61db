// Loop walks shared by the face generators: the loops of a face from the outer one on, the
// vertex uses of a loop and the faces of the current model.
#include "Msh/msh_loops.h"

#include "Red/red_adj.h"
#include "Red/red_incl.h"

#include <cstddef>

std::vector<Loop *>
msh_loops_from_outer(Face *f)
{
  // Collected before anything else is asked: the loop iterator keeps one cursor per level.
  std::vector<Loop *> all;
  Loop *first = nullptr;
  red_g_lf(f, FIRST, &first);
  const int limit = red_pool_count(LOOP) + 1;
  for (Loop *l = first; l && static_cast<int>(all.size()) < limit;) {
    all.push_back(l);
    Loop *next = nullptr;
    red_g_lf(f, NEXT, &next);
    if (!next || next == first)
      break;
    l = next;
  }
  std::size_t start = all.size();
  for (std::size_t i = 0; i < all.size() && start == all.size(); ++i)
    if (red_i_cwloop(all[i], f))
      start = i;
  std::vector<Loop *> out;
  if (start == all.size())
    return out;
  for (std::size_t i = 0; i < all.size(); ++i)
    out.push_back(all[(start + i) % all.size()]);
  return out;
}

std::vector<Vertexuse *>
msh_loop_uses(Loop *l)
{
  std::vector<Vertexuse *> out;
  Vertexuse *first = nullptr;
  red_g_vul(l, FIRST, &first);
  const int limit = red_pool_count(VERTEXUSE) + 1;
  for (Vertexuse *vu = first; vu && static_cast<int>(out.size()) < limit;) {
    out.push_back(vu);
    Vertexuse *next = nullptr;
    red_g_vul(l, NEXT, &next);
    if (!next || next == first)
      break;
    vu = next;
  }
  return out;
}

std::vector<Face *>
msh_model_faces(void)
{
  std::vector<Face *> out;
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Face *first = m ? m->mf_ptr : nullptr;
  const int limit = red_pool_count(FACE) + 1;
  for (Face *f = first; f && static_cast<int>(out.size()) < limit;) {
    out.push_back(f);
    f = f->f_next == first ? nullptr : f->f_next;
  }
  return out;
}
