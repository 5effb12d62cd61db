// Collector of a shell crack: the edges along which the crack runs, one pick each with
// UNSELECT, and, where an edge is shared by three or more faces, the faces on one side of it.
#include <algorithm>
#include <cstring>

#include "Col/col_crk.h"
#include "Col/col_pick_int.h"
#include "CrkObj/crk_shell.h"
#include "Gbl/gbl_chk.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_adj.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

using namespace colp;

namespace {

const char kHitFinishEdges[] = "Hit FINISH when all the crack edges are collected.";
const char kHitFinishFaces[] = "Hit FINISH when all the faces are collected.";
const char kNotConsistent[] = "Crack edge data is not consistent.  Collect lines again or Quit.";

struct ColShellCrkNclData : Head {
  unsigned n_ealloc, n_edges;
  Edge **edges;
  unsigned n_falloc, n_faces;
  Face **faces;
  Vertex *v_begin, *v_end;
  TdgSegment segment;
  void *finish_data, *unselect_data;
};

void sh_edge(TdgPickVector *pick, char *data);
void sh_face(TdgPickVector *pick, char *data);
void sh_edges_done(void *data);
void sh_unselect(void *data);
void sh_contin(void *arg_data);

void
remove_buttons(ColShellCrkNclData *p)
{
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  if (p->unselect_data)
    CancelUnSelect(&p->unselect_data);
}

/// The Finish (calling finish) and UNSELECT buttons.
void
make_buttons(ColShellCrkNclData *p, void (*finish)(void *))
{
  remove_buttons(p);
  SetupFinish(finish, p, &p->finish_data);
  SetupUnSelect(sh_unselect, p, &p->unselect_data);
}

void
draw(ColShellCrkNclData *p, bool with_faces)
{
  if (p->n_edges == 0) {
    free_seg(&p->segment);
    return;
  }
  if (!open_seg(&p->segment))
    return;
  gsw_hilite_edges(int(p->n_edges), p->edges);
  if (with_faces) {
    if (p->n_faces > 0)
      gsw_hilite_faces(int(p->n_faces), p->faces);
    Vertex *ends[2] = {p->v_begin, p->v_end};
    gsw_hilite_vts(2, ends);
  }
  show_seg(p->segment);
}

/// Back to picking edges with empty lists.
void
restart(ColShellCrkNclData *p)
{
  free_seg(&p->segment);
  p->n_edges = 0;
  p->n_faces = 0;
  p->v_begin = p->v_end = nullptr;
  make_buttons(p, sh_edges_done);
  ColPickArm(p->self, sh_edge, p);
}

void
sh_edge(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColShellCrkNclData *>(data);
  p->edges = static_cast<Edge **>(grow(p->edges, p->n_edges, &p->n_ealloc, sizeof(Edge *)));
  Pick_pnt pp = to_pick(pick);
  EdgPnt e{};
  if (!gbl_hit_edge(level(), &pp, &e) || !e.edge) {
    say(Info, "An edge was not found at this location.  Try again or Quit");
    say(Info, kHitFinishEdges);
  } else if (std::find(p->edges, p->edges + p->n_edges, e.edge) != p->edges + p->n_edges) {
    say(Info, "This edge was already selected.  Try again or Quit");
    say(Info, kHitFinishEdges);
  } else {
    p->edges[p->n_edges++] = e.edge;
    draw(p, false);
  }
  ColPickArm(p->self, sh_edge, p);
}

void
sh_unselect(void *data)
{
  auto *p = static_cast<ColShellCrkNclData *>(data);
  ColPickCancel(p->self);
  free_seg(&p->segment);
  if (p->n_edges > 0) {
    --p->n_edges;
    say(Info, "Previously added edge removed from list.");
    draw(p, false);
  }
  ColPickArm(p->self, sh_edge, p);
}

void
sh_edges_done(void *data)
{
  auto *p = static_cast<ColShellCrkNclData *>(data);
  ColPickCancel(p->self);
  remove_buttons(p);
  if (p->n_edges == 0) {
    say(Info, "Need at least 1 edge. Collect edges again or Quit.");
    say(Info, kHitFinishEdges);
    make_buttons(p, sh_edges_done);
    ColPickArm(p->self, sh_edge, p);
    return;
  }
  if (!gbl_chk_shcrk_edges(int(p->n_edges), p->edges, &p->v_begin, &p->v_end)) {
    say(Info, kNotConsistent);
    say(Info, kHitFinishEdges);
    restart(p);
    return;
  }
  bool branched = false;
  for (unsigned i = 0; i < p->n_edges && !branched; ++i)
    branched = red_g_nfe_unique(p->edges[i]) >= 3;
  if (branched) {
    say(Info, "Specify all the faces that lie on one side of the crack. ");
    make_buttons(p, sh_contin);
    ColPickArm(p->self, sh_face, p);
    return;
  }
  sh_contin(p);
}

void
sh_face(TdgPickVector *pick, char *data)
{
  auto *p = reinterpret_cast<ColShellCrkNclData *>(data);
  Pick_pnt pp = to_pick(pick);
  Map_pnt m{};
  if (!choose_face(level(), &pp, &m) || !m.face) {
    say(Info, "Face not found at this location.  Try again or Quit");
    say(Info, kHitFinishFaces);
  } else if (std::find(p->faces, p->faces + p->n_faces, m.face) != p->faces + p->n_faces) {
    say(Info, "This face was already selected.  Try again or Quit");
    say(Info, kHitFinishFaces);
  } else {
    p->faces = static_cast<Face **>(grow(p->faces, p->n_faces, &p->n_falloc, sizeof(Face *)));
    p->faces[p->n_faces++] = m.face;
    draw(p, true);
  }
  ColPickArm(p->self, sh_face, p);
}

/// Hands the edges and faces over. The pick is always given up first: no click may reach the
/// collector once it has delivered. The chain is checked again, since an UNSELECT in the face
/// step may have shortened it.
void
sh_contin(void *arg_data)
{
  auto *p = static_cast<ColShellCrkNclData *>(arg_data);
  if (!p)
    return;
  remove_buttons(p);
  ColPickCancel(p->self);
  if (p->n_edges >= 1) {
    free_seg(&p->segment);
    if (gbl_chk_shcrk_edges(int(p->n_edges), p->edges, &p->v_begin, &p->v_end) &&
        gbl_chk_faces_on_edges(int(p->n_edges), p->edges, int(p->n_faces), p->faces)) {
      auto *r = static_cast<ShellCrkDsc *>(utl_calloc(1, sizeof(ShellCrkDsc)));
      r->n_edges = int(p->n_edges);
      r->edges = static_cast<Edge **>(utl_calloc(p->n_edges, sizeof(Edge *)));
      std::memcpy(r->edges, p->edges, p->n_edges * sizeof(Edge *));
      r->n_faces = int(p->n_faces);
      if (p->n_faces > 0) {
        r->faces = static_cast<Face **>(utl_calloc(p->n_faces, sizeof(Face *)));
        std::memcpy(r->faces, p->faces, p->n_faces * sizeof(Face *));
      }
      r->v_begin = p->v_begin;
      r->v_end = p->v_end;
      deliver(p, reinterpret_cast<Argument>(r));
      return;
    }
  }
  say(Info, kNotConsistent);
  say(Info, kHitFinishEdges);
  restart(p);
}

void
sh_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  *arg_data = nullptr;
  if (!ColPickClaim(self)) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<ColShellCrkNclData *>(utl_calloc(1, sizeof(ColShellCrkNclData)));
  p->contin_func = contin;
  p->client_contin = client;
  p->self = self;
  p->n_ealloc = 20;
  p->edges = static_cast<Edge **>(utl_calloc(p->n_ealloc, sizeof(Edge *)));
  p->n_falloc = 20;
  p->faces = static_cast<Face **>(utl_calloc(p->n_falloc, sizeof(Face *)));
  *arg_data = p;
  say(Info, "First specify the edges that form the crack ");
  say(Info, kHitFinishEdges);
  make_buttons(p, sh_edges_done);
  ColPickArm(self, sh_edge, p);
}

void
sh_echo(Argument a, void **echo_data)
{
  const auto *d = reinterpret_cast<const ShellCrkDsc *>(a);
  if (!d)
    return;
  echo_with(echo_data, [&] {
    if (d->n_edges > 0)
      gsw_hilite_edges(d->n_edges, d->edges);
    if (d->n_faces > 0)
      gsw_hilite_faces(d->n_faces, d->faces);
    Vertex *ends[2] = {d->v_begin, d->v_end};
    gsw_hilite_vts(2, ends);
  });
}

char
sh_disarm(Argument, void *arg_data)
{
  auto *p = static_cast<ColShellCrkNclData *>(arg_data);
  if (!p)
    return 0;
  ColPickRelease(p->self);
  const char had = p->segment ? 1 : 0;
  free_seg(&p->segment);
  remove_buttons(p);
  if (p->edges)
    utl_free(p->edges);
  if (p->faces)
    utl_free(p->faces);
  p->self->arg_data = nullptr;
  utl_free(p);
  return had;
}

void
sh_destroy(Argument a, void *arg_data)
{
  sh_disarm(0, arg_data);
  auto *r = reinterpret_cast<ShellCrkDsc *>(a);
  if (!r)
    return;
  if (r->edges)
    utl_free(r->edges);
  if (r->n_faces > 0 && r->faces)
    utl_free(r->faces);
  utl_free(r);
}

} // namespace

ColObj NclShellCrk = proto("Specify the edges which will comprise the shell crack.",
                           sh_echo,
                           sh_setup,
                           sh_disarm,
                           sh_destroy,
                           "Shell Crack Nucleation Collector",
                           "",
                           sh_contin);
