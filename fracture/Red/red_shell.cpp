// The vertex flood of a shell, the connection test of two vertices and the rebuilding of a
// shell's contents from one vertex.

#include "Red/red_shell.h"

#include "Red/red_adj_int.h"

#include <vector>

namespace {

void
link_fu(Faceuse *fu, Shell *s)
{
  Faceuse *&entry = s->dwn.sfu_ptr;
  if (!entry) {
    fu->sfu_next = fu->sfu_last = fu;
  } else {
    Faceuse *last = entry->sfu_last;
    fu->sfu_next = entry;
    fu->sfu_last = last;
    last->sfu_next = fu;
    entry->sfu_last = fu;
  }
  entry = fu;
  fu->fus_ptr = s;
  s->downptr = FACEUSE;
}

void
link_wire(Edgeuse *eu, Shell *s)
{
  Edgeuse *&entry = s->dwn_seu_ptr;
  if (!entry) {
    eu->fwd.seu_next = eu->bck.seu_last = eu;
  } else {
    Edgeuse *last = entry->bck.seu_last;
    eu->fwd.seu_next = entry;
    eu->bck.seu_last = last;
    last->fwd.seu_next = eu;
    entry->bck.seu_last = eu;
  }
  entry = eu;
  eu->up.eus_ptr = s;
  if (s->downptr != FACEUSE)
    s->downptr = EDGEUSE;
}

// One vertex of the depth-first flood with its position: the use being looked at and, inside
// a face use of the shell, the loop use and the next edge use of that face.
struct Frame {
  Vertex *v;
  Vertexuse *vu; ///< next use of v to look at; null when all are done
  Faceuse *fu;   ///< non-null while the loops of this face use are walked
  Loopuse *lu;
  Edgeuse *eu;     ///< next edge use of lu; null when lu is done
  bool vloop_done; ///< the vertex of a vertex loop lu has been given
};

class VFlood {
public:
  VFlood(Shell *s, Shell *plac_s, int mark) : s_(s), plac_(plac_s), mark_(mark) {}

  void run(Vertex *v)
  {
    enter(v);
    while (!stack_.empty()) {
      Vertex *next = candidate(stack_.back());
      if (!next)
        stack_.pop_back();
      else if (wanted(next->cnt))
        enter(next);
    }
  }

private:
  bool wanted(int32_t cnt) const
  {
    return mark_ ? cnt > 0 : cnt < 0;
  }

  void enter(Vertex *v)
  {
    v->cnt = -v->cnt;
    Vertexuse *first = v->vvu_ptr;
    if (first && first->upptr == SHELL) {
      if (plac_) {
        first->up.vus_ptr = plac_;
        plac_->downptr = VERTEXUSE;
        plac_->dwn.svu_ptr = first;
        plac_->dwn_seu_ptr = nullptr;
      }
      return;
    }
    stack_.push_back(Frame{v, first, nullptr, nullptr, nullptr, false});
  }

  void next_use(Frame &f)
  {
    f.vu = f.vu->vu_next == f.v->vvu_ptr ? nullptr : f.vu->vu_next;
  }

  void handle(Faceuse *fu)
  {
    if (mark_ && fu->cnt > 0) {
      if (plac_)
        link_fu(fu, plac_);
      fu->cnt = -fu->cnt;
    } else if (!mark_ && fu->cnt < 0) {
      fu->cnt = -fu->cnt;
    }
  }

  static Edgeuse *first_eu(Loopuse *lu)
  {
    return lu && lu->downptr == EDGEUSE ? lu->dwn.lueu_ptr : nullptr;
  }

  // The next vertex to continue at from this frame, after the side effects that come before
  // it in visiting order; null when the frame is done.
  Vertex *candidate(Frame &f)
  {
    for (;;) {
      if (f.fu) {
        if (!f.lu) {
          f.fu = nullptr;
          next_use(f);
          continue;
        }
        if (f.lu->downptr == EDGEUSE) {
          if (f.eu) {
            Edgeuse *x = f.eu;
            f.eu = x->fwd.lueu_cw == f.lu->dwn.lueu_ptr ? nullptr : x->fwd.lueu_cw;
            if (Vertex *t = red_eu_tail(x->eueu_radial_ptr))
              return t;
            continue;
          }
        } else if (!f.vloop_done) {
          f.vloop_done = true;
          if (f.lu->dwn.luvu_ptr && f.lu->dwn.luvu_ptr->vuv_ptr)
            return f.lu->dwn.luvu_ptr->vuv_ptr;
          continue;
        }
        f.lu = f.lu->fulu_next == f.fu->fulu_ptr ? nullptr : f.lu->fulu_next;
        f.eu = first_eu(f.lu);
        f.vloop_done = false;
        continue;
      }
      if (!f.vu)
        return nullptr;
      Vertexuse *u = f.vu;
      Faceuse *fu = nullptr;
      if (u->upptr == LOOPUSE)
        fu = u->up.vulu_ptr ? u->up.vulu_ptr->lufu_ptr : nullptr;
      else if (u->upptr == EDGEUSE && u->up.vueu_ptr && u->up.vueu_ptr->upptr == LOOPUSE)
        fu = red_eu_fu(u->up.vueu_ptr);
      if (fu) {
        if (fu->fus_ptr == s_) {
          handle(fu);
          f.fu = fu;
          f.lu = fu->fulu_ptr;
          f.eu = first_eu(f.lu);
          f.vloop_done = false;
        } else {
          next_use(f);
        }
        continue;
      }
      next_use(f);
      if (u->upptr == EDGEUSE && u->up.vueu_ptr && u->up.vueu_ptr->upptr == SHELL &&
          u->up.vueu_ptr->up.eus_ptr == s_) {
        Edgeuse *eu = u->up.vueu_ptr;
        Edgeuse *mate = eu->eueu_mate_ptr;
        if (mark_ && eu->cnt > 0) {
          if (plac_) {
            link_wire(eu, plac_);
            if (mate)
              link_wire(mate, plac_);
          }
          eu->cnt = -eu->cnt;
          if (mate)
            mate->cnt = -mate->cnt;
        } else if (!mark_ && eu->cnt < 0) {
          eu->cnt = -eu->cnt;
          if (mate)
            mate->cnt = -mate->cnt;
        }
        if (Vertex *t = red_eu_tail(mate))
          return t;
      }
    }
  }

  Shell *s_;
  Shell *plac_;
  int mark_;
  std::vector<Frame> stack_;
};

} // namespace

void
red_traverse_v_shell(Vertex *v, Shell *s, Shell *plac_s, int mark)
{
  if (!v)
    return;
  VFlood(s, plac_s, mark).run(v);
}

int
red_i_sameshell(Vertex *v1, Vertex *v2, Shell *s)
{
  if (v1 == v2)
    return 1;
  if (!v1 || !v2)
    return 0;
  red_traverse_v_shell(v1, s, nullptr, 1);
  const bool marked = v2->cnt < 1;
  red_traverse_v_shell(v1, s, nullptr, 0);
  return marked;
}

int
red_fill_shell_eufu(Vertex *v, Shell *s, Shell *plac_s)
{
  plac_s->dwn.sfu_ptr = nullptr;
  plac_s->dwn_seu_ptr = nullptr;
  red_traverse_v_shell(v, s, plac_s, 1);
  red_traverse_v_shell(v, plac_s, nullptr, 0);
  return 1;
}
