// The face-use flood of a shell, the enclosure test of a new face and the rebuilding of a
// shell's face-use ring from one face use: the bodies both configurations share.

#include "Red/red_shell.h"

#include "Red/red_adj_int.h"
#include "Red/red_int.h"

#include <cstdlib>
#include <vector>

namespace {

void
negate(int32_t &cnt)
{
  cnt = -cnt;
}

// Puts fu in front of s's face-use entry and makes it the entry.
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
}

// One face use of the depth-first flood with its position among its loop and edge uses.
struct Frame {
  Faceuse *fu;
  Loopuse *lu;
  Edgeuse *eu; ///< next edge use of lu to look across; null when lu is done
};

Edgeuse *
first_eu(Loopuse *lu)
{
  return lu && lu->downptr == EDGEUSE ? lu->dwn.lueu_ptr : nullptr;
}

} // namespace

void
red_fu_flood(Faceuse *fu, Shell *s, int mark_flag, const RedFloodTrace *trace)
{
  if (!fu)
    return;
  std::vector<Frame> stack;
  auto enter = [&](Faceuse *x) {
    if (trace)
      trace->enter(x);
    negate(x->cnt);
    if (s)
      link_fu(x, s);
    stack.push_back(Frame{x, x->fulu_ptr, first_eu(x->fulu_ptr)});
  };
  auto wanted = [&](const Faceuse *x) {
    return x && (mark_flag == 1 ? x->cnt > 0 : mark_flag == 0 && x->cnt < 0);
  };
  enter(fu);
  while (!stack.empty()) {
    Frame &f = stack.back();
    if (!f.lu) {
      stack.pop_back();
      continue;
    }
    if (!f.eu) {
      f.lu = f.lu->fulu_next == f.fu->fulu_ptr ? nullptr : f.lu->fulu_next;
      f.eu = first_eu(f.lu);
      continue;
    }
    Edgeuse *eu = f.eu;
    Loopuse *lu = f.lu;
    f.eu = eu->fwd.lueu_cw == lu->dwn.lueu_ptr ? nullptr : eu->fwd.lueu_cw;
    Faceuse *adj = red_eu_fu(eu->eueu_radial_ptr);
    if (trace && adj)
      trace->adjacent(adj, eu);
    if (wanted(adj))
      enter(adj); // f may dangle from here on: the loop takes the new top
  }
}

int
red_fu_enclose(Face *newf, Shell *s, const RedFloodTrace *trace)
{
  Faceuse *fu1 = newf ? newf->ffu_ptr : nullptr;
  Faceuse *fu2 = fu1 ? fu1->fufu_mate_ptr : nullptr;
  if (!fu1 || !fu2)
    return 0;
  red_fu_flood(fu1, nullptr, 1, trace);
  if (fu2->cnt > 0)
    return 1;
  // Every use the flood reached is joined to fu1, so a flood that unmarks from fu1 restores
  // each id it negated, also those of uses outside s's ring.
  red_fu_flood(fu1, nullptr, 0, nullptr);
  fu1->cnt = std::abs(fu1->cnt);
  fu2->cnt = std::abs(fu2->cnt);
  if (s && s->downptr == FACEUSE && s->dwn.sfu_ptr) {
    Faceuse *x = s->dwn.sfu_ptr;
    long guard = red_walk_limit();
    do {
      x->cnt = std::abs(x->cnt);
      x = x->sfu_next;
    } while (x && x != s->dwn.sfu_ptr && --guard > 0);
  }
  return 0;
}

void
red_fill_shell_fu(Faceuse *fu, Shell *s)
{
  if (!fu || !s)
    return;
  s->dwn.sfu_ptr = nullptr;
  if (fu->cnt < 0) {
    red_fu_flood(fu, s, 0, nullptr);
    return;
  }
  red_fu_flood(fu, s, 1, nullptr);
  Faceuse *x = s->dwn.sfu_ptr;
  long guard = red_walk_limit();
  while (x && guard-- > 0) {
    x->cnt = std::abs(x->cnt);
    x = x->sfu_next;
    if (x == s->dwn.sfu_ptr)
      break;
  }
}
