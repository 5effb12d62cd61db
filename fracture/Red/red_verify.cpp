// The structural invariants of the topology kernel, checked over everything the models reach:
// rings that close and whose next and last links agree, owners that point back, mates and
// radial partners that pair up, vertex uses that point back to their owners. The model-file
// reader refuses a section that breaks any of them, and the kernel's tests check them after
// every edit. Every walk is capped by the number of ids issued, so that a broken ring is
// reported instead of looping.

#include "Red/red_int.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Indexed by Desc_type in check_id and by the same number k in check_complete, so the entries must
// stay in the order of the kind numbers.
const char *const kKindName[RED_NUM_KINDS] = {"model",   "region",  "shell",    "face",
                                              "loop",    "edge",    "vertex",   "faceuse",
                                              "loopuse", "edgeuse", "vertexuse"};

// UNSPECIFIED pairs only with itself, and the two vocabularies do not mix: SAME with OUTSIDE is
// refused just as SAME with SAME is.
bool
opposite_pair(Orient a, Orient b)
{
  return (a == SAME && b == OPPOSITE) || (a == OPPOSITE && b == SAME) ||
         (a == INSIDE && b == OUTSIDE) || (a == OUTSIDE && b == INSIDE) ||
         (a == UNSPECIFIED && b == UNSPECIFIED);
}

// One object serves one report. For each model the four entity rings are walked first, to learn
// what the model owns, then the regions are followed down through shells, face uses, loop uses and
// edge uses, to learn what is really used; the two sets are compared at the end. Nothing in the
// topology is changed.
class Checker {
public:
  Checker(unsigned checks, int max_lines) : checks_(checks), max_lines_(max_lines)
  {
    // Starting from 2 keeps the bound positive when the id tables are not set up or hold nothing.
    cap_ = 2;
    if (red_st.list)
      for (int k = 0; k < RED_NUM_KINDS; k++)
        cap_ += red_st.list[k].cur_cnt;
  }

  // The completeness check has to come last, since it reads met_, which check_id fills during the
  // model walks. With no models at all it still runs, and then reports each descriptor left in the
  // tables.
  std::string run()
  {
    Model *head = red_st.head.model;
    if (head)
      check_models(head);
    if (checks_ & RED_VERIFY_COMPLETE)
      check_complete();
    return out_;
  }

private:
  void check_models(Model *head)
  {
    int n = 0;
    // The set catches a ring that returns to a member other than the head, which the test against
    // head would miss: with A, B, C and C linked back to B, the second visit to B is reported.
    std::unordered_set<const Model *> models;
    for (Model *m = head;; m = m->m_next) {
      if (!m) {
        fail(RED_VERIFY_RINGS, "model ring broken (null next)");
        break;
      }
      if (!models.insert(m).second) {
        fail(RED_VERIFY_RINGS, "model ring does not close");
        break;
      }
      // A null next is passed over here and reported when the loop reaches it in the next round.
      if (m->m_next && m->m_next->m_last != m)
        fail(RED_VERIFY_RINGS, "model %d: next.last is not the model", m->cnt);
      check_id(m, MODEL);
      check_model(m);
      if (m->m_next == head)
        break;
      if (++n > cap_) {
        fail(RED_VERIFY_RINGS, "model ring does not close");
        break;
      }
    }
  }

  // A mask of RED_VERIFY_ groups. It mostly acts in fail, so the walks run in full whatever the
  // mask, and a group left out only keeps its lines from being written.
  unsigned checks_;
  int max_lines_;
  int cap_;
  // Every descriptor met, by kind, for the completeness check.
  std::unordered_set<const void *> met_[RED_NUM_KINDS];
  int lines_ = 0;
  std::string out_;
  // Per model: members of its four rings, and the descriptors reached from its regions.
  std::unordered_set<const void *> faces_, loops_, edges_, vertices_;
  // Filled only from the shell side, never from the model's rings, because comparing the two would
  // otherwise prove nothing.
  std::unordered_set<const void *> reached_f_, reached_l_, reached_e_, reached_v_;

  // The format attribute counts the hidden this as argument 1, so fmt is 3 and the values start at
  // 4. A line longer than the buffer is cut by vsnprintf. With max_lines 0 nothing is written, and
  // with 1 the report is the first problem alone, without the closing remark.
  void fail(unsigned group, const char *fmt, ...) __attribute__((format(printf, 3, 4)))
  {
    if (!(checks_ & group) || lines_ >= max_lines_)
      return;
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    out_ += buf;
    out_ += '\n';
    if (++lines_ == max_lines_ && max_lines_ > 1)
      out_ += "(more problems not listed)\n";
  }

  void check_id(const void *d, Desc_type kind)
  {
    // Recorded before the id is tested, so that a descriptor with a bad id still counts as met and
    // is not reported a second time as belonging to no model.
    met_[kind].insert(d);
    // Reads the id through an untyped pointer, which holds only while every descriptor structure
    // begins with its int32_t cnt. A new field put ahead of cnt would break this and the two
    // compare functions.
    const int32_t cnt = *static_cast<const int32_t *>(d);
    if (cnt <= 0)
      fail(RED_VERIFY_IDS, "%s with id %d reached", kKindName[kind], cnt);
    else if (red_get_address(cnt, kind) != d)
      fail(RED_VERIFY_IDS, "%s %d is not the descriptor its id table holds", kKindName[kind], cnt);
  }

  // Walks a ring from its entry, checking closure; calls visit for each member. Returns the
  // members in walk order.
  template <class T, class Next, class Last, class Visit>
  void walk(T *entry, Next next, Last last, const char *what, int owner, Visit visit)
  {
    // A null entry means an empty ring, which is legal here; a caller that needs at least one
    // member must test for that itself.
    if (!entry)
      return;
    int n = 0;
    std::unordered_set<const T *> seen;
    for (T *x = entry;;) {
      // Reaching a known member here means the ring closed somewhere other than at its entry,
      // since a proper return to the entry leaves the loop further down.
      if (!seen.insert(x).second) {
        fail(RED_VERIFY_RINGS, "%s of %d: the ring does not close", what, owner);
        return;
      }
      T *nx = next(x);
      // The walk ends before visit is called, so the member holding the null link, and what hangs
      // below it, goes unchecked.
      if (!nx) {
        fail(RED_VERIFY_RINGS, "%s of %d: null link in the ring", what, owner);
        return;
      }
      // Testing next.last at each step is enough for both directions: once the ring has closed,
      // every last link has been compared with the next link it mirrors. A mismatch is reported
      // but does not stop the walk, which follows next links only.
      if (last(nx) != x)
        fail(RED_VERIFY_RINGS, "%s of %d: member %d: next.last is not the member", what, owner,
             x->cnt);
      visit(x);
      x = nx;
      if (x == entry)
        return;
      if (++n > cap_) {
        fail(RED_VERIFY_RINGS, "%s of %d: the ring does not close", what, owner);
        return;
      }
    }
  }

  void check_model(Model *m)
  {
    // These sets describe one model, so a face of model 1 used by a shell of model 2 must show up
    // as foreign there. The met_ sets and the line count are kept across models.
    faces_.clear();
    loops_.clear();
    edges_.clear();
    vertices_.clear();
    reached_f_.clear();
    reached_l_.clear();
    reached_e_.clear();
    reached_v_.clear();

    // These rings are walked whether or not a shell uses their members. The back-pointer tests
    // accept an entity without a use; that case is left to the completeness comparison.
    walk(
        m->mf_ptr, [](Face *f) { return f->f_next; }, [](Face *f) { return f->f_last; },
        "face ring", m->cnt,
        [&](Face *f) {
          faces_.insert(f);
          check_id(f, FACE);
          if (f->ffu_ptr && f->ffu_ptr->fuf_ptr != f)
            fail(RED_VERIFY_MATES, "face %d: its first face use is of another face", f->cnt);
        });
    walk(
        m->ml_ptr, [](Loop *l) { return l->l_next; }, [](Loop *l) { return l->l_last; },
        "loop ring", m->cnt,
        [&](Loop *l) {
          loops_.insert(l);
          check_id(l, LOOP);
          if (l->llu_ptr && l->llu_ptr->lul_ptr != l)
            fail(RED_VERIFY_MATES, "loop %d: its loop use is of another loop", l->cnt);
        });
    walk(
        m->me_ptr, [](Edge *e) { return e->e_next; }, [](Edge *e) { return e->e_last; },
        "edge ring", m->cnt,
        [&](Edge *e) {
          edges_.insert(e);
          check_id(e, EDGE);
          if (e->eeu_ptr && e->eeu_ptr->eue_ptr != e)
            fail(RED_VERIFY_MATES, "edge %d: its edge use is of another edge", e->cnt);
        });
    walk(
        m->mv_ptr, [](Vertex *v) { return v->v_next; }, [](Vertex *v) { return v->v_last; },
        "vertex ring", m->cnt,
        [&](Vertex *v) {
          vertices_.insert(v);
          check_id(v, VERTEX);
          check_vertex(v);
        });

    walk(
        m->mr_ptr, [](Region *r) { return r->mr_next; }, [](Region *r) { return r->mr_last; },
        "region ring of model", m->cnt,
        [&](Region *r) {
          check_id(r, REGION);
          if (r->rm_ptr != m)
            fail(RED_VERIFY_RINGS, "region %d: owner is not model %d", r->cnt, m->cnt);
          // The nested walk has its own seen set and step count, so the cap applies to each ring
          // separately and not to the model as a whole.
          walk(
              r->rs_ptr, [](Shell *s) { return s->rs_next; }, [](Shell *s) { return s->rs_last; },
              "shell ring of region", r->cnt, [&](Shell *s) { check_shell(r, s); });
        });

    // This direction always runs, because an entity in use but outside its model's ring is wrong
    // at any time. The reverse, an entity in the ring that no shell reaches, is looked for only
    // when completeness is asked for.
    compare_reached(reached_f_, faces_, "face");
    compare_reached(reached_l_, loops_, "loop");
    compare_reached(reached_e_, edges_, "edge");
    compare_reached(reached_v_, vertices_, "vertex");
    if (checks_ & RED_VERIFY_COMPLETE) {
      compare_ring(faces_, reached_f_, "face");
      compare_ring(loops_, reached_l_, "loop");
      compare_ring(edges_, reached_e_, "edge");
      compare_ring(vertices_, reached_v_, "vertex");
    }
  }

  void compare_ring(const std::unordered_set<const void *> &ring,
                    const std::unordered_set<const void *> &reached,
                    const char *what)
  {
    // The set has no defined order, so the order of these lines may differ between runs.
    for (const void *d : ring)
      if (!reached.count(d))
        fail(RED_VERIFY_COMPLETE, "%s %d is in its model's ring but no shell reaches it", what,
             *static_cast<const int32_t *>(d));
  }

  // Every descriptor in use belongs to the models: none lies outside their rings and uses.
  void check_complete()
  {
    if (!red_st.list)
      return;
    for (int k = 0; k < RED_NUM_KINDS; k++) {
      const Va_header &va = red_st.va_lists[k];
      // Index 0 is skipped because valid ids start at 1, the same rule check_id applies. The index
      // is the id, which is why i can be printed as such. A kind whose table was never allocated
      // has a null list and is passed over.
      for (int i = 1; va.list && i < va.list_size; i++)
        if (va.list[i] && !met_[k].count(va.list[i]))
          fail(RED_VERIFY_COMPLETE, "%s %d belongs to no model", kKindName[k], i);
    }
  }

  void compare_reached(const std::unordered_set<const void *> &reached,
                       const std::unordered_set<const void *> &ring,
                       const char *what)
  {
    for (const void *d : reached)
      if (!ring.count(d))
        fail(RED_VERIFY_MODEL_RINGS, "%s %d is used but not in its model's ring", what,
             *static_cast<const int32_t *>(d));
  }

  void check_shell(Region *r, Shell *s)
  {
    check_id(s, SHELL);
    if (s->sr_ptr != r)
      fail(RED_VERIFY_RINGS, "shell %d: owner is not region %d", s->cnt, r->cnt);
    // downptr tells which member of dwn is valid, so it must be read before dwn. The wire ring
    // hangs on a pointer of its own and is walked for either kind of shell.
    if (s->downptr == FACEUSE) {
      walk(
          s->dwn.sfu_ptr, [](Faceuse *fu) { return fu->sfu_next; },
          [](Faceuse *fu) { return fu->sfu_last; }, "face-use ring of shell", s->cnt,
          [&](Faceuse *fu) {
            if (fu->fus_ptr != s)
              fail(RED_VERIFY_RINGS, "face use %d: shell is not shell %d", fu->cnt, s->cnt);
            check_faceuse(fu);
          });
    } else if (s->downptr == VERTEXUSE) {
      Vertexuse *vu = s->dwn.svu_ptr;
      // Only a use that points back is followed. A failed one adds nothing to the reached
      // vertices, so its vertex may also be listed by the completeness comparison.
      if (!vu || vu->upptr != SHELL || vu->up.vus_ptr != s)
        fail(RED_VERIFY_VERTEX_USES, "shell %d: its lone vertex use does not point back", s->cnt);
      else
        reach_vertexuse(vu);
    }
    // The whole ring is gathered before any member is checked, because a mate may stand later in
    // it: for a ring of A and its mate B, testing at A during the walk would find B not yet in the
    // set.
    std::unordered_set<const Edgeuse *> wires;
    walk(
        s->dwn_seu_ptr, [](Edgeuse *eu) { return eu->fwd.seu_next; },
        [](Edgeuse *eu) { return eu->bck.seu_last; }, "wire ring of shell", s->cnt,
        [&](Edgeuse *eu) { wires.insert(eu); });
    for (const Edgeuse *eu : wires) {
      check_id(eu, EDGEUSE);
      if (eu->upptr != SHELL || eu->up.eus_ptr != s)
        fail(RED_VERIFY_RINGS, "wire edge use %d: shell is not shell %d", eu->cnt, s->cnt);
      const Edgeuse *mate = eu->eueu_mate_ptr;
      if (!mate || mate->eueu_mate_ptr != eu || mate == eu || mate->eue_ptr != eu->eue_ptr)
        fail(RED_VERIFY_MATES, "wire edge use %d: no mate of the same edge pointing back", eu->cnt);
      else if (!wires.count(mate))
        fail(RED_VERIFY_MATES, "wire edge use %d: its mate is not in the same wire ring", eu->cnt);
      // Radial partners link uses of an edge that lie on faces, and a wire edge has none, so the
      // pointer has to be null.
      if (eu->eueu_radial_ptr)
        fail(RED_VERIFY_RADIAL, "wire edge use %d has a radial partner", eu->cnt);
      reach_edgeuse(eu);
    }
  }

  void check_faceuse(Faceuse *fu)
  {
    check_id(fu, FACEUSE);
    Faceuse *mate = fu->fufu_mate_ptr;
    // Stops here because everything below, including check_loopuse, follows the mate without
    // testing it. The loops of such a face use are therefore not examined.
    if (!mate || mate == fu || mate->fufu_mate_ptr != fu) {
      fail(RED_VERIFY_MATES, "face use %d: no mate pointing back", fu->cnt);
      return;
    }
    if (mate->fuf_ptr != fu->fuf_ptr)
      fail(RED_VERIFY_MATES, "face use %d: its mate is of another face", fu->cnt);
    if (!opposite_pair(fu->orientation, mate->orientation))
      fail(RED_VERIFY_MATES, "face use %d: orientations %d and %d are not a pair", fu->cnt,
           fu->orientation, mate->orientation);
    Face *f = fu->fuf_ptr;
    if (!f) {
      fail(RED_VERIFY_MATES, "face use %d has no face", fu->cnt);
      return;
    }
    reached_f_.insert(f);
    // Either use will do as the face's entry. Both face uses come through here from their own
    // shells, so each mate pair is tested from both sides.
    if (f->ffu_ptr != fu && f->ffu_ptr != mate)
      fail(RED_VERIFY_MATES, "face %d: its first face use is neither of its uses", f->cnt);
    walk(
        fu->fulu_ptr, [](Loopuse *lu) { return lu->fulu_next; },
        [](Loopuse *lu) { return lu->fulu_last; }, "loop-use ring of face use", fu->cnt,
        [&](Loopuse *lu) { check_loopuse(fu, lu); });
  }

  void check_loopuse(Faceuse *fu, Loopuse *lu)
  {
    check_id(lu, LOOPUSE);
    if (lu->lufu_ptr != fu)
      fail(RED_VERIFY_RINGS, "loop use %d: face use is not face use %d", lu->cnt, fu->cnt);
    Loopuse *mate = lu->lulu_mate_ptr;
    // A bad mate is reported without returning, so that the ring below is still walked; later
    // tests in this function must therefore allow for a null mate.
    if (!mate || mate->lulu_mate_ptr != lu || mate->lufu_ptr != fu->fufu_mate_ptr ||
        mate->lul_ptr != lu->lul_ptr)
      fail(RED_VERIFY_MATES, "loop use %d: no mate of the same loop on the mate face use", lu->cnt);
    Loop *l = lu->lul_ptr;
    if (l) {
      reached_l_.insert(l);
      if (l->llu_ptr != lu && (!mate || l->llu_ptr != mate))
        fail(RED_VERIFY_MATES, "loop %d: its loop use is neither of its uses", l->cnt);
      // Stricter than the test before it, and in a group of its own so that a caller can leave it
      // out. If a loop has use a on the face's first face use and b on the other, a loop entry of
      // b passes the earlier test and fails this one.
      if (l->llu_ptr && fu->fuf_ptr && l->llu_ptr->lufu_ptr != fu->fuf_ptr->ffu_ptr)
        fail(RED_VERIFY_LOOP_ENTRY, "loop %d: its loop use is not on its face's first face use",
             l->cnt);
    } else {
      fail(RED_VERIFY_MATES, "loop use %d has no loop", lu->cnt);
    }
    // A loop that is a single vertex has no edge uses, so the function must return before dwn is
    // read as an edge-use ring.
    if (lu->downptr == VERTEXUSE) {
      Vertexuse *vu = lu->dwn.luvu_ptr;
      if (!vu || vu->upptr != LOOPUSE || vu->up.vulu_ptr != lu)
        fail(RED_VERIFY_VERTEX_USES, "vertex loop use %d: its vertex use does not point back",
             lu->cnt);
      else
        reach_vertexuse(vu);
      return;
    }
    walk(
        lu->dwn.lueu_ptr, [](Edgeuse *eu) { return eu->fwd.lueu_cw; },
        [](Edgeuse *eu) { return eu->bck.lueu_ccw; }, "edge-use ring of loop use", lu->cnt,
        [&](Edgeuse *eu) { check_loop_edgeuse(lu, eu); });
  }

  // An edge use stores only the vertex it starts from; null stands for a missing link anywhere on
  // the way.
  static Vertex *tail(const Edgeuse *eu)
  {
    return eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
  }
  // The end vertex is the start of the next use around the loop. That link exists only under a
  // loop use, since in a wire the same fwd field carries the shell's ring, hence the test of
  // upptr.
  static Vertex *head(const Edgeuse *eu)
  {
    return eu && eu->upptr == LOOPUSE ? tail(eu->fwd.lueu_cw) : nullptr;
  }

  void check_loop_edgeuse(Loopuse *lu, Edgeuse *eu)
  {
    check_id(eu, EDGEUSE);
    if (eu->upptr != LOOPUSE || eu->up.eulu_ptr != lu)
      fail(RED_VERIFY_RINGS, "edge use %d: loop use is not loop use %d", eu->cnt, lu->cnt);
    // Done before the mate tests, which may return early, so that the edge and vertex count as
    // reached even when the mate is bad.
    reach_edgeuse(eu);
    Edgeuse *mate = eu->eueu_mate_ptr;
    if (!mate || mate == eu || mate->eueu_mate_ptr != eu || mate->eue_ptr != eu->eue_ptr ||
        mate->upptr != LOOPUSE) {
      fail(RED_VERIFY_MATES, "edge use %d: no mate of the same edge pointing back", eu->cnt);
      return;
    }
    // A dangling edge inside a face has both uses in one loop use.
    if (mate->up.eulu_ptr != lu->lulu_mate_ptr && mate->up.eulu_ptr != lu)
      fail(RED_VERIFY_MATES, "edge use %d: its mate is not on the mate loop use", eu->cnt);
    // Narrower than opposite_pair: two UNSPECIFIED uses are accepted for faces but not for edges
    // in a loop.
    if (!((eu->orientation == SAME && mate->orientation == OPPOSITE) ||
          (eu->orientation == OPPOSITE && mate->orientation == SAME)))
      fail(RED_VERIFY_MATES, "edge use %d: orientations %d and %d are not opposite", eu->cnt,
           eu->orientation, mate->orientation);
    // For an edge from A to B, one use has tail A and head B, and its mate must have tail B and
    // head A.
    if (tail(eu) != head(mate) || head(eu) != tail(mate))
      fail(RED_VERIFY_MATES, "edge use %d: its mate does not run the opposite way", eu->cnt);

    Edgeuse *rad = eu->eueu_radial_ptr;
    if (!rad || rad->eueu_radial_ptr != eu || rad->eue_ptr != eu->eue_ptr) {
      fail(RED_VERIFY_RADIAL, "edge use %d: radial partner missing or not symmetric", eu->cnt);
      return;
    }
    // Alternating mate and radial must visit uses of this edge only and come back. With faces
    // using it as a, a' and b, b' and radial pairs a'-b and b'-a, the walk goes from a to b and
    // back to a. On an edge of a single face, where a and a' are radial to each other, it returns
    // in one step.
    int n = 0;
    for (Edgeuse *x = eu;;) {
      Edgeuse *xm = x->eueu_mate_ptr;
      x = xm ? xm->eueu_radial_ptr : nullptr;
      if (!x || x->eue_ptr != eu->eue_ptr) {
        fail(RED_VERIFY_RADIAL, "edge use %d: the walk mate, radial leaves the edge", eu->cnt);
        return;
      }
      if (x == eu)
        break;
      if (++n > cap_) {
        fail(RED_VERIFY_RADIAL, "edge use %d: the walk mate, radial does not come back", eu->cnt);
        return;
      }
    }
  }

  void reach_edgeuse(const Edgeuse *eu)
  {
    if (eu->eue_ptr)
      reached_e_.insert(eu->eue_ptr);
    else
      fail(RED_VERIFY_MATES, "edge use %d has no edge", eu->cnt);
    // Only the tail is recorded. The vertex at the other end is reached through the mate, whose
    // tail it is.
    Vertexuse *vu = eu->euvu_ptr;
    if (!vu || vu->upptr != EDGEUSE || vu->up.vueu_ptr != eu)
      fail(RED_VERIFY_VERTEX_USES, "edge use %d: its tail vertex use does not point back", eu->cnt);
    else
      reach_vertexuse(vu);
  }

  void reach_vertexuse(const Vertexuse *vu)
  {
    check_id(vu, VERTEXUSE);
    if (vu->vuv_ptr)
      reached_v_.insert(vu->vuv_ptr);
    else
      fail(RED_VERIFY_VERTEX_USES, "vertex use %d has no vertex", vu->cnt);
  }

  // What a vertex use belongs to: its edge, its vertex loop, or its shell.
  static const void *run_key(const Vertexuse *vu)
  {
    // Both uses of an edge give the same key, and so do the two uses of a vertex loop, because the
    // key is the edge or loop and not the individual use.
    switch (vu->upptr) {
    case EDGEUSE:
      return vu->up.vueu_ptr ? static_cast<const void *>(vu->up.vueu_ptr->eue_ptr) : nullptr;
    case LOOPUSE:
      return vu->up.vulu_ptr ? static_cast<const void *>(vu->up.vulu_ptr->lul_ptr) : nullptr;
    default:
      return vu->up.vus_ptr;
    }
  }

  void check_vertex(Vertex *v)
  {
    std::vector<const Vertexuse *> ring;
    walk(
        v->vvu_ptr, [](Vertexuse *vu) { return vu->vu_next; },
        [](Vertexuse *vu) { return vu->vu_last; }, "use ring of vertex", v->cnt,
        [&](Vertexuse *vu) {
          ring.push_back(vu);
          check_id(vu, VERTEXUSE);
          if (vu->vuv_ptr != v)
            fail(RED_VERIFY_VERTEX_USES, "vertex use %d: vertex is not vertex %d", vu->cnt, v->cnt);
          // The owner must name this very use, not merely one at the same vertex. For a loop use
          // or shell, downptr is tested first, because dwn holds a vertex use only when it says
          // so.
          bool back = false;
          switch (vu->upptr) {
          case EDGEUSE:
            back = vu->up.vueu_ptr && vu->up.vueu_ptr->euvu_ptr == vu;
            break;
          case LOOPUSE:
            back = vu->up.vulu_ptr && vu->up.vulu_ptr->downptr == VERTEXUSE &&
                   vu->up.vulu_ptr->dwn.luvu_ptr == vu;
            break;
          case SHELL:
            back = vu->up.vus_ptr && vu->up.vus_ptr->downptr == VERTEXUSE &&
                   vu->up.vus_ptr->dwn.svu_ptr == vu;
            break;
          default:
            break;
          }
          if (!back)
            fail(RED_VERIFY_VERTEX_USES, "vertex use %d: its owner does not point back", vu->cnt);
        });
    // Uses of one edge stand together, and the entry starts such a run.
    const size_t n = ring.size();
    // A lone use cannot be split from its own kind, and an empty ring has no entry to test.
    if (n < 2)
      return;
    // Counts where runs begin, taking the last use as the one before the first. Keys a, b, a, c
    // give a two beginnings, so its uses are apart; keys a, a, b give one each.
    std::unordered_map<const void *, int> runs;
    for (size_t i = 0; i < n; i++)
      if (run_key(ring[i]) != run_key(ring[(i + n - 1) % n]))
        runs[run_key(ring[i])]++;
    // No beginning means that all uses share one key. The entry test below would then fail on a
    // ring that is in order.
    if (runs.empty())
      return;
    for (const auto &kv : runs)
      if (kv.second > 1)
        fail(RED_VERIFY_VERTEX_USES, "vertex %d: the uses of one edge are not together", v->cnt);
    // Keys a, b, b, a form one run of each when read around the ring, yet the entry stands in the
    // middle of the run of a, which only this test notices.
    if (run_key(ring[0]) == run_key(ring[n - 1]))
      fail(RED_VERIFY_VERTEX_USES, "vertex %d: its entry use does not start a run", v->cnt);
  }
};

} // namespace

// The result is empty when no problem was found in the groups asked for; otherwise it holds one
// line per problem, each ended by a newline.
std::string
red_verify_report(unsigned checks, int max_lines)
{
  return Checker(checks, max_lines).run();
}
