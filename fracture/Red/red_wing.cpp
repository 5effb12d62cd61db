// Wing edge at a vertex of a face, right and left faces of an edge on a surface, the face use
// on a point's side, and the sector between boundary edges. Shared unchanged by every
// configuration of the kernel.

#include "Red/red_wing.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_config.h"
#include "Red/red_query_int.h"

#include <initializer_list>

namespace {

// Only records the condition; callers still have to return 0 themselves.
void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// The edge use that a vertex use starts, when it lies in a loop use of f.
Edgeuse *
eu_on_face(Vertexuse *vu, Face *f)
{
  if (!vu || vu->upptr != EDGEUSE)
    return nullptr;
  Edgeuse *eu = vu->up.vueu_ptr;
  return rq_eu_face(eu) == f ? eu : nullptr;
}

// Matches a loop made of one vertex on either side of f, since the face and not the face use is
// compared.
bool
vertex_loop_on(Vertexuse *vu, Face *f)
{
  return vu && vu->upptr == LOOPUSE && vu->up.vulu_ptr && vu->up.vulu_ptr->lufu_ptr &&
         vu->up.vulu_ptr->lufu_ptr->fuf_ptr == f;
}

} // namespace

// Finds the edge at v, on the side of f given by orient, that is met first when turning from the
// direction v to coords in the (u, v) plane. A vertex that forms a loop by itself answers 1 with
// *l set and both wings null. On a 0 return *l is left as it was, so the caller must not read it.
int
red_chk_ewing(Vertex *v,
              Face *f,
              Orient orient,
              Direction dir,
              Map_pnt *coords,
              Edge **e_wing,
              Edgeuse **eu_wing,
              Loop **l)
{
  *e_wing = nullptr;
  *eu_wing = nullptr;
  if (!v || !v->vvu_ptr) {
    info("NOT_CHKEW_ONFACE");
    return 0;
  }
  if (v->vvu_ptr->upptr == LOOPUSE) {
    if (vertex_loop_on(v->vvu_ptr, f)) {
      *l = v->vvu_ptr->up.vulu_ptr->lul_ptr;
      return 1;
    }
    info("NOT_CHKEW_ONFACE");
    return 0;
  }
  // The scan ends at the first use on f, whether a vertex loop or an edge use; loop_vu tells the
  // two apart afterwards.
  Vertexuse *loop_vu = nullptr;
  Vertexuse *on = rq_each_vu(v, [&](Vertexuse *vu) {
    if (vertex_loop_on(vu, f)) {
      loop_vu = vu;
      return true;
    }
    return eu_on_face(vu, f) != nullptr;
  });
  if (loop_vu) {
    *l = loop_vu->up.vulu_ptr->lul_ptr;
    return 1;
  }
  if (!on) {
    info("NOT_CHKEW_ONFACE");
    return 0;
  }
  const GeoSurfPar p0 = rq_uv(on);
  // A point this close to the vertex gives no usable direction. Both differences must be small:
  // with tolerances of 1, an offset of (0.0005, 0.2) is still accepted.
  if (std::fabs(coords->u - p0.u) <= 0.001f * coords->mu_tol &&
      std::fabs(coords->v - p0.v) <= 0.001f * coords->mv_tol) {
    info("SAME_CHKEW_POSITION");
    return 0;
  }
  const double two_pi = 2.0 * kRqPi;
  const double a_line = rq_par_angle(coords->u - p0.u, coords->v - p0.v);
  double best = two_pi;
  rq_each_vu(v, [&](Vertexuse *vu) {
    Edgeuse *eu = eu_on_face(vu, f);
    // Each edge has uses on both sides of the face, so without this test candidates from the wrong
    // side would compete.
    if (!eu || rq_eu_fu(eu)->orientation != orient)
      return false;
    Edgeuse *cand;
    Vertexuse *far;
    // For CW the candidate leaves v, and its far end is its mate's tail. Otherwise it is the use
    // before eu in the loop, which arrives at v, so its own tail is the far end.
    if (dir == CW) {
      cand = eu;
      far = eu->eueu_mate_ptr ? eu->eueu_mate_ptr->euvu_ptr : nullptr;
    } else {
      cand = eu->bck.lueu_ccw;
      far = cand ? cand->euvu_ptr : nullptr;
    }
    if (!cand || !far)
      return false;
    const GeoSurfPar q = rq_uv(far);
    const double a_wing = rq_par_angle(q.u - p0.u, q.v - p0.v);
    double turn;
    // Turns lie above 0 and up to a full circle. With the line at 1.0 and edges at 1.5 and 0.5, CW
    // gives 0.5 and about 5.78 and takes the first; the other direction gives the reverse.
    if (dir == CW)
      turn = a_wing > a_line ? a_wing - a_line : two_pi - (a_line - a_wing);
    else
      turn = a_line > a_wing ? a_line - a_wing : two_pi - (a_wing - a_line);
    // An edge lying exactly along the line counts as a full turn, equal to the starting best, so
    // the comparison must admit equality or such an edge could never be chosen.
    if (turn <= best) {
      best = turn;
      *eu_wing = cand;
      *e_wing = cand->eue_ptr;
      *l = rq_eu_lu(cand)->lul_ptr;
    }
    return false;
  });
  return 1;
}

int
red_chk_surffe(Edge *e,
               Face *surface,
               Orient orient,
               Vertex *tail_v,
               Face **right_f,
               Face **left_f,
               Loop **right_l,
               Loop **left_l)
{
  *right_f = *left_f = nullptr;
  *right_l = *left_l = nullptr;
  if (rq_wire_edge(e))
    return 0;
  // Faces count as lying on the same surface when they share the descriptor itself; equal geometry
  // in separate descriptors does not match.
  Fgeomdesc_attr *surf = rq_fdesc(surface);
  int met = 0;
  rq_each_radial(e->eeu_ptr, [&](Edgeuse *eu) {
    Face *face = rq_eu_face(eu);
    if (!face || !surf || rq_fdesc(face) != surf || !face->ffu_ptr)
      return false;
    Faceuse *fu =
        face->ffu_ptr->orientation == orient ? face->ffu_ptr : face->ffu_ptr->fufu_mate_ptr;
    // The radial use may be on either side of its face, so the one on the requested side is taken
    // before its tail is read.
    Edgeuse *side = rq_eu_fu(eu) == fu ? eu : eu->eueu_mate_ptr;
    Loop *loop = side && rq_eu_lu(side) ? rq_eu_lu(side)->lul_ptr : nullptr;
    // With tail_v, the right face is the one whose use starts there. Without it, the first face
    // met becomes right and the second left.
    const bool right = tail_v ? rq_eu_tail(side) == tail_v : met == 0;
    if (right) {
      *right_f = face;
      *right_l = loop;
    } else {
      *left_f = face;
      *left_l = loop;
    }
    return ++met == 2;
  });
  // One matching face is enough for success, so a caller must test each output for null.
  return met > 0 ? 1 : 0;
}

int
red_chk_fuptside(const GeoPoint *pt, Face *f, Faceuse **fu_out)
{
  *fu_out = nullptr;
  Faceuse *fu0 = f ? f->ffu_ptr : nullptr;
  Loopuse *lu = fu0 ? fu0->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return 0;
  // The first vertex of the loop use, then twice the one before.
  Edgeuse *eu0 = lu->dwn.lueu_ptr;
  Edgeuse *eu1 = eu0->bck.lueu_ccw;
  Edgeuse *eu2 = eu1 ? eu1->bck.lueu_ccw : nullptr;
  if (!eu1 || !eu2)
    return 0;
  const GeoPoint p0 = rq_xyz(rq_eu_tail(eu0)), p1 = rq_xyz(rq_eu_tail(eu1)),
                 p2 = rq_xyz(rq_eu_tail(eu2));
  GeoPlanEqn eqn;
  GeoGenPlanEqn(&p0, &p1, &p2, &eqn);
  // Which side is above depends on the order of the three points, so they must be taken backwards
  // round the loop as they are here; reversing them would swap the two face uses. A point on
  // neither side leaves the output null.
  switch (GeoSideofPlan(&eqn, pt)) {
  case GeoAbove:
    *fu_out = fu0;
    return 1;
  case GeoBelow:
    *fu_out = fu0->fufu_mate_ptr;
    return 1;
  default:
    return 0;
  }
}

int
red_chk_manifsector(
    Edge *ebdry0, Edge *ebdry1, Edge *ebdry_sector, Edge **e1, Edge **e2, Face **f1, Orient *side)
{
  Face *fa = nullptr, *fb = nullptr;
  red_g_fefirst(ebdry0, nullptr, &fa);
  red_g_fefirst(ebdry1, nullptr, &fb);
  if (!fa || !fb || !fa->ffu_ptr || !fb->ffu_ptr)
    return 0;
  // All four face uses are tested before any attempt, because the attempts tell sides apart by
  // orientation.
  for (Faceuse *fu :
       {fa->ffu_ptr, fa->ffu_ptr->fufu_mate_ptr, fb->ffu_ptr, fb->ffu_ptr->fufu_mate_ptr})
    if (!fu || fu->orientation == UNSPECIFIED) {
      err_direct_error(ERR_INFORMATION, "RED", "NONORIENT_FACE",
                       "red_chk_manifsector: a face framing into ebdry\n",
                       " has orientation unspecified.", nullptr, ERR_NO_PARAM);
      return 0;
    }
  struct Try {
    Edge *bdry;
    Face *face;
    Orient o;
  };
  // The order sets the preference: both sides of the first boundary's face come before those of
  // the second, and the first success is returned.
  const Try tries[4] = {{ebdry0, fa, fa->ffu_ptr->orientation},
                        {ebdry0, fa, fa->ffu_ptr->fufu_mate_ptr->orientation},
                        {ebdry1, fb, fb->ffu_ptr->orientation},
                        {ebdry1, fb, fb->ffu_ptr->fufu_mate_ptr->orientation}};
  for (const Try &t : tries) {
    // Needed only to satisfy the call; the caller gets the boundary, face and side of the
    // successful attempt, and its outputs stay untouched if all four fail.
    Vertex *common = nullptr;
    int n = 0;
    Edgeuse *eu = nullptr;
    if (red_cfg_manifsector(t.bdry, ebdry_sector, t.face, t.o, &common, &n, &eu)) {
      *e1 = t.bdry;
      *e2 = ebdry_sector;
      *f1 = t.face;
      *side = t.o;
      return 1;
    }
  }
  return 0;
}
