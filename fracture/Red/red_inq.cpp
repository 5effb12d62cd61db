// Incidence inquiries, chain checks and local predicates on the radial-edge structure.

#include "Red/red_inq.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Sas/sas_fraccode.h"

#include <vector>

namespace {

// A null out pointer means the caller does not want that value. Calls that store a null must name
// T, as in put<Face>(f, nullptr), because T cannot be deduced from nullptr.
template <class T>
void
put(T **out, T *value)
{
  if (out)
    *out = value;
}

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// What stands above one vertex use.
struct Above {
  // Set only when the vertex use hangs on an edge use; lu and fu stay null for a wire edge and for
  // a vertex held directly by the shell.
  Edgeuse *eu = nullptr;
  Loopuse *lu = nullptr;
  Faceuse *fu = nullptr;
  Shell *s = nullptr;
  bool ok = false; ///< the use is one of the three known kinds
};

// The upptr tag of each use says which member of its up union may be read, so every step tests the
// tag before following the pointer. Null links on the way up leave the higher fields null.
Above
above(Vertexuse *vu)
{
  Above a;
  switch (vu->upptr) {
  case LOOPUSE:
    a.lu = vu->up.vulu_ptr;
    a.fu = a.lu ? a.lu->lufu_ptr : nullptr;
    a.s = a.fu ? a.fu->fus_ptr : nullptr;
    a.ok = a.lu != nullptr;
    break;
  case EDGEUSE:
    a.eu = vu->up.vueu_ptr;
    if (!a.eu)
      break;
    if (a.eu->upptr == LOOPUSE) {
      a.lu = a.eu->up.eulu_ptr;
      a.fu = a.lu ? a.lu->lufu_ptr : nullptr;
      a.s = a.fu ? a.fu->fus_ptr : nullptr;
      a.ok = true;
    } else if (a.eu->upptr == SHELL) {
      a.s = a.eu->up.eus_ptr;
      a.ok = true;
    }
    break;
  case SHELL:
    a.s = vu->up.vus_ptr;
    a.ok = true;
    break;
  default:
    break;
  }
  return a;
}

// Calls f on every use of the vertex in ring order until it returns true.
template <class F>
bool
each_use(Vertex *v, F f)
{
  if (!v || !v->vvu_ptr)
    return false;
  Vertexuse *vu = v->vvu_ptr;
  // The guard ends the walk when a damaged ring never comes back to its first use. The callback
  // runs before vu_next is read, so it must not unlink the use it is given.
  long guard = red_walk_limit();
  do {
    if (f(vu))
      return true;
    vu = vu->vu_next;
  } while (vu && vu != v->vvu_ptr && guard-- > 0);
  return false;
}

// The full walk around an edge: from the reference use, the mate and the radial partner in
// turn, until back at the start or a step gives null.
template <class F>
bool
full_walk(Edge *e, F f)
{
  if (!e || !e->eeu_ptr)
    return false;
  Edgeuse *start = e->eeu_ptr;
  Edgeuse *eu = start;
  // With two faces on the edge the walk runs start, its mate, the radial partner of that mate, the
  // mate of that one, and the next radial step is back at start: four uses, each seen once.
  bool to_mate = true;
  long guard = red_walk_limit();
  do {
    if (f(eu))
      return true;
    eu = to_mate ? eu->eueu_mate_ptr : eu->eueu_radial_ptr;
    to_mate = !to_mate;
  } while (eu && eu != start && guard-- > 0);
  return false;
}

// Only the vertex's first use is examined.
bool
lone_vertex(const Vertex *v)
{
  return v && v->vvu_ptr && v->vvu_ptr->upptr == SHELL;
}

bool
end_of(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return v && (a == v || b == v);
}

// Gives the first end when v is not on the edge at all, so callers establish that v is an end
// beforehand. On an edge that starts and ends at v the result is v itself.
Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

std::vector<Edge *>
edges_at(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> edges(static_cast<size_t>(n), nullptr);
  if (n > 0)
    red_g_evlist(v, edges.data(), n);
  return edges;
}

// Null for a wire edge use, which has no face use above it.
Shell *
fu_shell(Edgeuse *eu)
{
  Faceuse *fu = red_eu_fu(eu);
  return fu ? fu->fus_ptr : nullptr;
}

// The loop of the first use of v on face f (vertex loop or edge use in a loop use).
Loop *
loop_on_face(Vertex *v, Face *f)
{
  Loop *found = nullptr;
  each_use(v, [&](Vertexuse *vu) {
    Above a = above(vu);
    if (a.lu && a.fu && a.fu->fuf_ptr == f) {
      found = a.lu->lul_ptr;
      return true;
    }
    return false;
  });
  return found;
}

} // namespace

// ---- Where is an entity used ----

int
red_i_vr(Vertex *v, Region *r, Vertexuse **vu, Edgeuse **eu, Loopuse **lu, Faceuse **fu, Shell **s)
{
  // The outputs are overwritten at every recognised use. On success they describe the matching
  // use, because the walk stops there; on failure they hold the last use visited and mean nothing
  // to the caller.
  return each_use(v, [&](Vertexuse *use) {
    Above a = above(use);
    if (!a.ok)
      return false;
    put(vu, use);
    put(eu, a.eu);
    put(lu, a.lu);
    put(fu, a.fu);
    put(s, a.s);
    return a.s && a.s->sr_ptr == r;
  });
}

int
red_i_vs(Vertex *v, Shell *s)
{
  return each_use(v, [&](Vertexuse *use) {
    Above a = above(use);
    return a.ok && a.s == s;
  });
}

int
red_i_vus(Vertexuse *vu, Shell *s)
{
  // A null vu gets an empty Above, whose ok is false, and so takes the same warning path as an
  // unknown up-pointer tag.
  Above a = vu ? above(vu) : Above{};
  if (!a.ok) {
    err_direct_error(ERR_WARNING, "RED_SUP", "UPPTR_WRONG",
                     "red_i_vus: one of the up-pointer fields\n",
                     "is incorrectly set!  FIX THIS BUG!!", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return a.s == s;
}

int
red_i_vf(Vertex *v, Face *f, Vertexuse **vu, Edgeuse **eu, Loopuse **lu, Faceuse **fu)
{
  // A use held directly by the shell ends the inquiry with a message instead of counting as a
  // plain miss. The flag is needed because the callback's true return also stops the walk, which
  // would otherwise read as found.
  bool refused = false;
  const bool found = each_use(v, [&](Vertexuse *use) {
    put(vu, use);
    if (use->upptr == SHELL) {
      refused = true;
      return true;
    }
    Above a = above(use);
    if (!a.lu)
      return false;
    put(eu, a.eu);
    put(lu, a.lu);
    put(fu, a.fu);
    return a.fu && a.fu->fuf_ptr == f;
  });
  if (refused) {
    info("NO_IVF_F_S");
    return 0;
  }
  return found;
}

int
red_i_vl(Vertex *v, Loop *l)
{
  if (lone_vertex(v))
    return 0;
  return each_use(v, [&](Vertexuse *use) {
    Above a = above(use);
    return a.lu && a.lu->lul_ptr == l;
  });
}

int
red_i_er(Edge *e, Region *r, Edgeuse **eu, Loopuse **lu, Faceuse **fu, Shell **s)
{
  return full_walk(e, [&](Edgeuse *use) {
    put(eu, use);
    Shell *sh = nullptr;
    // A wire edge use belongs to the shell directly, so lu and fu are nulled here to keep values
    // from an earlier use from surviving.
    if (use->upptr == SHELL) {
      sh = use->up.eus_ptr;
      put<Loopuse>(lu, nullptr);
      put<Faceuse>(fu, nullptr);
    } else {
      put(lu, red_eu_lu(use));
      put(fu, red_eu_fu(use));
      sh = fu_shell(use);
    }
    put(s, sh);
    return sh && sh->sr_ptr == r;
  });
}

int
red_i_ef(Edge *e, Face *f, Edgeuse **eu, Loopuse **lu, Faceuse **fu)
{
  // Marks a use that is not in a loop; as in red_i_vf it separates a refused question from a miss,
  // since both stop or end the same walk.
  bool wire = false;
  const bool found = full_walk(e, [&](Edgeuse *use) {
    if (use->upptr != LOOPUSE) {
      wire = true;
      return true;
    }
    put(eu, use);
    put(lu, red_eu_lu(use));
    put(fu, red_eu_fu(use));
    return red_eu_face(use) == f;
  });
  if (wire) {
    info("NO_IEF_E_F");
    return 0;
  }
  return found;
}

int
red_i_fr(Face *f, Region *r, Faceuse **fu, Shell **s)
{
  Faceuse *first = f ? f->ffu_ptr : nullptr;
  // A face has two uses, the first and its mate, one per side. When both sides lie in r the first
  // one is reported; when neither does, both outputs are nulled.
  for (Faceuse *x : {first, first ? first->fufu_mate_ptr : nullptr}) {
    if (x && x->fus_ptr && x->fus_ptr->sr_ptr == r) {
      put(fu, x);
      put(s, x->fus_ptr);
      return 1;
    }
  }
  put<Faceuse>(fu, nullptr);
  put<Shell>(s, nullptr);
  return 0;
}

int
red_i_eufu(Vertex *vt,
           Edge *e,
           Face *f,
           Orient f_orient,
           Orient e_orient,
           Edgeuse **eu,
           Loopuse **lu,
           Faceuse **fu)
{
  bool wire = false;
  const bool found = full_walk(e, [&](Edgeuse *use) {
    if (use->upptr != LOOPUSE) {
      wire = true;
      return true;
    }
    put(eu, use);
    put(lu, red_eu_lu(use));
    Faceuse *x = red_eu_fu(use);
    put(fu, x);
    if (!x || x->fuf_ptr != f || x->orientation != f_orient)
      return false;
    // The use sought starts at vt, and red_i_el passes the far end of its step as vt. That use
    // therefore runs against the step, so asking for SAME accepts only uses marked OPPOSITE, and
    // the reverse below. UNSPECIFIED skips both tests.
    if (e_orient == SAME && use->orientation != OPPOSITE)
      return false;
    if (e_orient == OPPOSITE && use->orientation != SAME)
      return false;
    return red_eu_tail(use) == vt;
  });
  if (wire) {
    info("NO_IEUFU_E_F");
    return 0;
  }
  return found;
}

int
red_i_cmnface(Vertex *v0, Vertex *v1, Face *f, Loop **l)
{
  put<Loop>(l, nullptr);
  if (!v0 || !v1 || lone_vertex(v0) || lone_vertex(v1))
    return 0;
  Loop *l0 = loop_on_face(v0, f);
  Loop *l1 = loop_on_face(v1, f);
  if (!l0 || !l1)
    return 0;
  // Both vertices on the face but in different loops still return 1, with *l left null; callers
  // tell the two cases apart by *l.
  if (l0 == l1)
    put(l, l0);
  return 1;
}

// ---- Lists and chains ----

int
red_i_el(int n,
         Edge **e_list,
         Face **f_list,
         Orient *f_orients,
         Orient *e_orients,
         Vertex **v_first,
         Shell **s)
{
  if (n < 1 || !e_list) {
    info("NO_IEL_CLOSELOOP");
    return 0;
  }
  // The steps below read eeu_ptr and its orientation without further checks, so the whole list is
  // verified first.
  for (int j = 0; j < n; j++)
    if (!e_list[j] || !e_list[j]->eeu_ptr || !e_list[j]->eeu_ptr->eueu_mate_ptr) {
      info("NO_IEL_CLOSELOOP");
      return 0;
    }
  auto ends = [](Edge *e, Vertex *&a, Vertex *&b) { red_g_ve(e, &a, &b); };
  Vertex *fa, *fb, *la, *lb;
  ends(e_list[0], fa, fb);
  ends(e_list[n - 1], la, lb);
  Vertex *start = nullptr;
  if (la == fa)
    start = fa;
  else if (lb == fa)
    start = fa;
  else if (la == fb)
    start = fb;
  else if (lb == fb)
    start = fb;
  // The chain starts at the vertex that the first and last edges share. For edges (p,q), (q,r),
  // (r,p) the last edge's second end equals p, so start is p and cur then runs q, r, p. If both
  // ends are shared, the first edge's first end wins.
  if (!start) {
    info("NO_IEL_CLOSELOOP");
    return 0;
  }
  // Written before the edges are checked, so it can be set even when the result is 0.
  put(v_first, start);
  Vertex *cur = start;
  Faceuse *first_fu = nullptr;
  Edgeuse *first_wire = nullptr;
  for (int j = 0; j < n; j++) {
    Edge *e = e_list[j];
    Vertex *a, *b;
    ends(e, a, b);
    const bool face_edge = red_face_edge(e);
    const Orient req = e_orients ? e_orients[j] : UNSPECIFIED;
    if (req == INSIDE || req == OUTSIDE) {
      info("WRNG_IEL_EDGEORIENT");
      return 0;
    }
    Vertex *far_end = nullptr;
    // With a direction requested, the reference use decides which way the edge runs: a to b when
    // it is SAME, else b to a. OPPOSITE then turns that round. The resulting start must be cur, so
    // an edge that touches cur with its wrong end is refused. Wire edges and unspecified
    // directions simply continue from whichever end matches.
    if (face_edge && (req == SAME || req == OPPOSITE)) {
      Vertex *from = a, *to = b;
      if (e->eeu_ptr->orientation != SAME) {
        from = b;
        to = a;
      }
      if (req == OPPOSITE) {
        Vertex *t = from;
        from = to;
        to = t;
      }
      if (from != cur) {
        info("WRNG_IEL_EDGELIST");
        return 0;
      }
      far_end = to;
    } else if (a == cur) {
      far_end = b;
    } else if (b == cur) {
      far_end = a;
    } else {
      info("NO_IEL_CLOSELOOP");
      return 0;
    }
    Face *fj = f_list ? f_list[j] : nullptr;
    if (face_edge) {
      Edgeuse *eu = nullptr;
      Faceuse *fu = nullptr;
      if (!fj || !red_i_eufu(far_end, e, fj, f_orients ? f_orients[j] : UNSPECIFIED, req, &eu,
                             nullptr, &fu)) {
        info("WRNG_IEL_E_F_LISTS");
        return 0;
      }
      if (!first_fu)
        first_fu = fu;
    } else {
      // A wire edge has no face, so its entry in f_list must be null, just as a face edge must
      // have one.
      if (fj) {
        info("WRNG_IEL_E_F_LISTS");
        return 0;
      }
      if (!first_wire)
        first_wire = e->eeu_ptr;
    }
    cur = far_end;
  }
  // The first face edge decides the shell, and a wire edge is consulted only when there is none.
  // Reading up.eus_ptr is valid because first_wire is set only for edges that are not face edges.
  Shell *shell = first_fu ? first_fu->fus_ptr : (first_wire ? first_wire->up.eus_ptr : nullptr);
  put(s, shell);
  return 1;
}

int
red_i_face_exists(int num_edges, Edge **edges, Face **f)
{
  put<Face>(f, nullptr);
  if (num_edges < 1 || !edges)
    return 0;
  // One entry for each face of the first edge; a face bounded by all the edges must be among them,
  // so later edges only raise counts and never add entries.
  struct Entry {
    Face *face;
    int count;
  };
  std::vector<Entry> entries;
  int n0 = 0;
  red_g_nfe(edges[0], &n0);
  for (int i = 0; i < n0; i++) {
    Face *face = nullptr;
    Loop *loop = nullptr;
    red_g_fe(edges[0], nullptr, i == 0 ? FIRST : NEXT, &face, &loop);
    entries.push_back({face, 1});
  }
  for (int k = 1; k < num_edges; k++) {
    int nk = 0;
    red_g_nfe(edges[k], &nk);
    for (int i = 0; i < nk; i++) {
      Face *face = nullptr;
      Loop *loop = nullptr;
      red_g_fe(edges[k], nullptr, i == 0 ? FIRST : NEXT, &face, &loop);
      // Only the first matching entry is raised. With three edges of face A, where the first edge
      // also bounds B, the counts end as A 3 and B 1, and A is the common face.
      for (Entry &en : entries)
        if (en.face == face) {
          en.count++;
          break;
        }
    }
  }
  Face *common = nullptr;
  int n_common = 0;
  for (const Entry &en : entries)
    if (en.count == num_edges) {
      n_common++;
      common = en.face;
    }
  // Two or more common faces are ambiguous and give 0, as does none.
  if (n_common != 1 || !common)
    return 0;
  // A face with further loops, such as holes, is not accepted as the face of these edges.
  int nl = 0;
  red_g_nlf(common, &nl);
  if (nl != 1)
    return 0;
  put(f, common);
  return 1;
}

namespace {

// Steps 3 and 4 of the chain checks shared by the open and the closed form.
int
chain_check(int n,
            Edge **e_list,
            Vertex *v_begin,
            Vertex *v_end,
            Vertex **v_list,
            Orient f_orient,
            Shell **s_first,
            Shell **s_other,
            bool closed,
            int loop_state)
{
  if (n < 1 || !e_list || !e_list[0]) {
    info("NOT_ITEMFL_MANIFE");
    return 0;
  }
  if (!red_i_manife(e_list[0], nullptr, nullptr)) {
    info("NOT_ITEMFL_MANIFE");
    return 0;
  }
  if (!end_of(e_list[0], v_begin) || !e_list[n - 1] || !end_of(e_list[n - 1], v_end)) {
    info("WRNG_ITEMFL_ENDV");
    return 0;
  }
  // The two sides of the first edge name the pair of shells every later edge must separate. The
  // manifold test above has to come first, since it establishes that the edge has two faces.
  Edgeuse *ru = e_list[0]->eeu_ptr;
  Edgeuse *mu = ru->eueu_mate_ptr;
  Faceuse *rfu = red_eu_fu(ru);
  Shell *sf = fu_shell(ru), *so = fu_shell(mu);
  // The sides are swapped when the reference use's face use does not have the requested
  // orientation, so s_first is the shell on the f_orient side.
  if (f_orient != UNSPECIFIED && rfu && rfu->orientation != f_orient) {
    sf = fu_shell(mu);
    so = fu_shell(ru);
  }
  put(s_first, sf);
  put(s_other, so);
  // The closed form also tests v_begin and the first edge, while the open form starts at the first
  // inner vertex and leaves the end vertices untested. With n = 3 the open form fills v_list[0]
  // and v_list[1], the closed form v_list[0] to v_list[2].
  Vertex *cur = closed ? v_begin : other_end(e_list[0], v_begin);
  const int from = closed ? 0 : 1;
  for (int i = from; i < n; i++) {
    Edge *e = e_list[i];
    if (v_list)
      v_list[i - from] = cur;
    if (!red_i_manifvert(cur)) {
      info("NOT_ITEMFL_MANIFE");
      return 0;
    }
    if (!e || !end_of(e, cur)) {
      info("NOT_ITEMFL_CONCHAIN");
      return 0;
    }
    Shell *a = fu_shell(e->eeu_ptr);
    Shell *b = fu_shell(e->eeu_ptr->eueu_mate_ptr);
    // Either order is accepted because an edge's reference use may lie on either side of the
    // chain.
    if (!((a == sf && b == so) || (a == so && b == sf))) {
      info("NOT_ITEMFL_SAMESHEL");
      return 0;
    }
    cur = other_end(e, cur);
  }
  // Here v_list needs room for n + 1 entries, the last being the vertex reached after the final
  // edge.
  if (closed && loop_state == 1 && v_list)
    v_list[n] = cur;
  return 1;
}

} // namespace

int
red_i_manifechain(int n,
                  Edge **e_list,
                  Vertex *v_begin,
                  Vertex *v_end,
                  Vertex **v_list,
                  Orient f_orient,
                  Shell **s_first,
                  Shell **s_other)
{
  return chain_check(n, e_list, v_begin, v_end, v_list, f_orient, s_first, s_other, false, 0);
}

int
red_i_closed_manifechain(int *loop_state,
                         int n,
                         Edge **e_list,
                         Vertex *v_begin,
                         Vertex *v_end,
                         Vertex **v_list,
                         Orient f_orient,
                         Shell **s_first,
                         Shell **s_other)
{
  return chain_check(n, e_list, v_begin, v_end, v_list, f_orient, s_first, s_other, true,
                     loop_state ? *loop_state : 0);
}

// Returns 1 with the next edge and vertex when exactly two edges meet at v and e is one of them,
// -1 when e is the only edge there, so the chain ends, and 0 at a branch or when e is not at v.
// The outputs are written only for 1.
int
red_i_echain(Edge *e, Vertex *v, Edge **e_next, Vertex **v_next)
{
  std::vector<Edge *> edges = edges_at(v);
  if (edges.size() == 2 && (edges[0] == e || edges[1] == e)) {
    Edge *nx = edges[0] == e ? edges[1] : edges[0];
    put(e_next, nx);
    put(v_next, other_end(nx, v));
    return 1;
  }
  if (edges.size() == 1)
    return edges[0] == e ? -1 : 0;
  return 0;
}

// ---- Predicates ----

int
red_i_homogface(Face *f, Vertex **v)
{
  put<Vertex>(v, nullptr);
  if (!f || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return 1;
  Loopuse *lu0 = f->ffu_ptr->fulu_ptr;
  Loopuse *lu = lu0;
  // One guard is shared by all loops and edge uses of the face, so it bounds the total work.
  long guard = red_walk_limit();
  do {
    if (lu->downptr == VERTEXUSE) {
      put(v, lu->dwn.luvu_ptr ? lu->dwn.luvu_ptr->vuv_ptr : nullptr);
      return 0;
    }
    Edgeuse *eu0 = lu->dwn.lueu_ptr;
    Edgeuse *eu = eu0;
    while (eu && guard-- > 0) {
      Edgeuse *nx = eu->fwd.lueu_cw;
      // Two successive uses of the same edge mean the loop runs out along it and straight back.
      // Going a to b and back to a, nx starts at b, so the reported vertex is the tip b. The nx !=
      // eu test keeps a loop of a single edge use from matching itself.
      if (nx && nx != eu && nx->eue_ptr == eu->eue_ptr) {
        put(v, red_eu_tail(nx));
        return 0;
      }
      eu = nx;
      if (eu == eu0)
        break;
    }
    lu = lu->fulu_next;
  } while (lu && lu != lu0 && guard-- > 0);
  return 1;
}

int
red_i_homogvert(Vertex *v, Edge **e0, Edge **e1)
{
  put<Edge>(e0, nullptr);
  put<Edge>(e1, nullptr);
  std::vector<Edge *> edges = edges_at(v);
  if (edges.size() != 2)
    return 0;
  put(e0, edges[0]);
  put(e1, edges[1]);
  return 1;
}

int
red_i_manife(Edge *e, Face **f0, Face **f1)
{
  put<Face>(f0, nullptr);
  put<Face>(f1, nullptr);
  int n = 0;
  red_g_nfe(e, &n);
  if (n != 2)
    return 0;
  Face *a = nullptr, *b = nullptr;
  Loop *la = nullptr, *lb = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, &a, &b, &la, &lb);
  put(f0, a);
  put(f1, b);
  return 1;
}

int
red_i_manifvert(Vertex *v)
{
  if (!v || !v->vvu_ptr || lone_vertex(v))
    return 0;
  // The test goes by edges alone: each one at v must have two faces, and an empty edge list
  // passes.
  for (Edge *e : edges_at(v))
    if (!red_i_manife(e, nullptr, nullptr))
      return 0;
  return 1;
}

int
red_i_v2bdry(Vertex *v, Edge **e0, Edge **e1)
{
  int count = 0;
  for (Edge *e : edges_at(v)) {
    int n = 0;
    red_g_nfe(e, &n);
    if (n != 1)
      continue;
    // The first two one-face edges are stored as they are met, so the outputs can be filled
    // although the final count is not 2 and the result is 0.
    if (count == 0)
      put(e0, e);
    else if (count == 1)
      put(e1, e);
    count++;
  }
  return count == 2;
}

int
red_i_v2bdry_nm(Vertex *v)
{
  for (Edge *e : edges_at(v)) {
    // Crack edges are passed over before their faces are counted, so a one-face crack edge does
    // not make v a boundary vertex.
    if (sas_EdgeIsPartOfCrk(e))
      continue;
    int n = 0;
    red_g_nfe(e, &n);
    if (n == 1)
      return 1;
  }
  return 0;
}

int
red_i_nmv_bdry(Vertex *v, int n_faces)
{
  int count = 0;
  for (Edge *e : edges_at(v))
    if (red_g_nfe_unique(e) == 1)
      count++;
  return count == n_faces;
}

// ---- Adjustments and positions ----

int
red_setfirst_vl(Vertex *v, Loop *l)
{
  Loopuse *lu = l ? l->llu_ptr : nullptr;
  if (!lu)
    return 0;
  int result = 0;
  each_use(v, [&](Vertexuse *use) {
    // Making this edge use the loop use's entry changes where walks of the loop begin, not the
    // loop itself. Only the loop use at l->llu_ptr is altered.
    if (use->upptr == EDGEUSE && red_eu_lu(use->up.vueu_ptr) == lu) {
      lu->dwn.lueu_ptr = use->up.vueu_ptr;
      result = 1;
      return true;
    }
    // A vertex loop has no edge use to move to the front, so finding v there is already success.
    if (use->upptr == LOOPUSE && use->up.vulu_ptr && use->up.vulu_ptr->lul_ptr == l) {
      result = 1;
      return true;
    }
    return false;
  });
  return result;
}

int
red_get_vposl(Vertex *v, Loop *l, int *pos)
{
  Edgeuse *first = nullptr;
  red_g_eul(l, FIRST, &first);
  Edgeuse *eu = first;
  int i = 0;
  const long limit = red_walk_limit();
  // Positions count from 0 at the loop's first edge use. On a miss i has counted the whole loop,
  // so a loop of four edge uses leaves *pos at 4 with result 0.
  while (eu && i < limit) {
    if (red_eu_tail(eu) == v) {
      *pos = i;
      return 1;
    }
    i++;
    red_g_eul(l, NEXT, &eu);
    if (eu == first)
      break;
  }
  *pos = i;
  return 0;
}

void
red_chg_edgedir(Edge *e)
{
  if (!e || !e->eeu_ptr)
    return;
  // The edge's direction is read from its reference use, so choosing another use reverses it
  // without relinking anything. A face edge takes the radial partner, a wire edge the mate. Code
  // that starts from eeu_ptr, such as full_walk and the side choice in chain_check, then begins at
  // the new use.
  Edgeuse *to = red_face_edge(e) ? e->eeu_ptr->eueu_radial_ptr : e->eeu_ptr->eueu_mate_ptr;
  if (to)
    e->eeu_ptr = to;
}
