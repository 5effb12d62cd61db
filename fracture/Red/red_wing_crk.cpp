// Wing faces around an edge, the sweep of a manifold sector, and the choice between the
// coincident copies of crack vertices, edges and faces. The modeler's single-level kernel has
// its own forms of these (one crack mate, no branch rings, no levels).

#include "Red/red_wing.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_facefunc.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"

#include <cstdint>
#include <vector>

namespace {

// Sends one named report at information level with no parameters. It does not end the search
// itself: the callers follow it with their own return of 0.
void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

constexpr float kPiF = 3.1415927f;

GeoPoint
sub(const GeoPoint &a, const GeoPoint &b)
{
  return GeoPoint{a.x - b.x, a.y - b.y, a.z - b.z};
}

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

// The use of e that runs from the head towards tail_v (the reference use, or its mate when
// the reference use starts at tail_v), and the head vertex; false for a self-loop edge.
bool
head_use(Edge *e, Vertex *tail_v, Edgeuse **eu_fst, Vertex **head)
{
  Edgeuse *eu = e->eeu_ptr;
  // If the reference use starts at tail_v, its mate is taken, so that the tail of the chosen use
  // is the far end. When both ends are tail_v the tail stays tail_v, and the last test gives
  // false.
  if (rq_eu_tail(eu) == tail_v && eu->eueu_mate_ptr)
    eu = eu->eueu_mate_ptr;
  *eu_fst = eu;
  *head = rq_eu_tail(eu);
  return *head != tail_v;
}

// The normal of the face that a use lies on, turned to the side of its face use.
bool
use_normal(Edgeuse *eu, GeoPoint *n)
{
  Faceuse *fu = rq_eu_fu(eu);
  Face *face = fu->fuf_ptr;
  Fgeomdesc_attr *d = rq_fdesc(face);
  // A face with its own normal function is evaluated through it, and that result is not adjusted
  // for the crack side. The normal from red_faceconstrnorm is the one turned over for a face
  // marked sOther.
  if (d && d->geo_func->facenorm_func) {
    if (!d->geo_func->facenorm_func(rq_fatt(face), n))
      return false;
  } else {
    if (!red_faceconstrnorm(face, n))
      return false;
    if (sas_GetDSface(face) == sOther)
      *n = GeoPoint{-n->x, -n->y, -n->z};
  }
  // A use with one of these orientations and the opposite use of the same face get opposite
  // normals, so the angles red_chk_fwing takes from them lie half a turn apart. This is how the
  // search tells the two sides of one face apart.
  if (fu->orientation == SAME || fu->orientation == OUTSIDE)
    *n = GeoPoint{-n->x, -n->y, -n->z};
  return true;
}

// A use without a face use, or whose face use has no shell yet, counts as outside the region and
// is passed over.
bool
in_region(Edgeuse *eu, Region *r)
{
  Faceuse *fu = rq_eu_fu(eu);
  return fu && fu->fus_ptr && fu->fus_ptr->sr_ptr == r;
}

// The common body of the two wing-face searches; angle_of gives the angle that is compared.
template <class AngleOf>
int
wing_face(Edge *e,
          Vertex *tail_v,
          const GeoPoint &cnormal,
          Region *r,
          Face **f,
          Orient *side,
          Shell **s,
          AngleOf angle_of)
{
  *f = nullptr;
  *s = nullptr;
  if (!e || !e->eeu_ptr)
    return 0;
  // A wire edge has no faces to compare, so its shell is the whole answer: *f stays null and no
  // angle is worked out.
  if (e->eeu_ptr->upptr == SHELL) {
    Shell *ws = e->eeu_ptr->up.eus_ptr;
    if (ws && ws->sr_ptr == r) {
      *side = UNSPECIFIED;
      *s = ws;
      return 1;
    }
    info("NOT_CHKFW_SAMEREG");
    return 0;
  }
  Edgeuse *eu_fst;
  Vertex *head;
  if (!head_use(e, tail_v, &eu_fst, &head)) {
    info("FND_CHKFW_SELFLOOP");
    return 0;
  }
  const GeoPoint tail_p = rq_xyz(tail_v), head_p = rq_xyz(head);
  GeoLine line;
  GeoGenLine(&tail_p, &head_p, &line);
  const GeoPoint d = line.e;
  // ref is perpendicular to the edge and lies in the plane of the new face; red_chk_fwing measures
  // its angles from it.
  const GeoPoint ref = cross(d, cnormal);
  // ref grows with the length of d, so the tolerance does too. The test for a normal that runs
  // along the edge, which leaves no plane to measure from, then does not depend on the edge's
  // length.
  const float tol = 0.001f * GeoVecLen(&d);
  if (GeoNullVec(&ref, &tol)) {
    info("BAD_CHKFW_CONSTRNOR");
    return 0;
  }
  bool met = false, failed = false;
  // The starting bound is a full turn and the comparison below accepts equality, so a use at
  // exactly that angle can still be chosen.
  float best = 2.0f * kPiF;
  rq_each_radial(eu_fst, [&](Edgeuse *eu) {
    if (!in_region(eu, r))
      return false;
    met = true;
    GeoPoint n;
    if (!use_normal(eu, &n)) {
      failed = true;
      return true;
    }
    float angle;
    if (!angle_of(line, ref, d, n, rq_eu_face(eu), &angle)) {
      failed = true;
      return true;
    }
    // On equal angles the later use wins: with 1.2, 0.4 and 0.4 in radial order, the third use
    // ends up in *f, *side and *s.
    if (angle <= best) {
      best = angle;
      Faceuse *fu = rq_eu_fu(eu);
      *f = fu->fuf_ptr;
      *side = fu->orientation;
      *s = fu->fus_ptr;
    }
    return false;
  });
  // An earlier use may already have filled the outputs before a later one failed, so face and
  // shell are cleared again; *side is left as it was.
  if (failed) {
    *f = nullptr;
    *s = nullptr;
    return 0;
  }
  // The edge has faces, but none of the visited uses borders r, so the new face cannot go at this
  // edge inside that region.
  if (!met) {
    info("NOT_CHKFW_SAMEREG");
    return 0;
  }
  return 1;
}

// The mate is preferred to the first branch copy. Without either, v itself comes back, so a tail
// that has no copy can serve both sides of a crack.
Vertex *
tail_copy(Vertex *v)
{
  if (Vertex *m = sas_GetMateVt(v))
    return m;
  if (Vertex *b = sas_GetFirstBranchVt(v))
    return b;
  return v;
}

// The turn from the map point's direction back to the wing edge found at x on f.
double
wing_angle(Vertex *x, Face *f, Orient orient, Map_pnt *coords, GeoSurfPar p0, double a_line)
{
  Edge *ew = nullptr;
  Edgeuse *euw = nullptr;
  Loop *l = nullptr;
  const double two_pi = 2.0 * kRqPi;
  if (!red_chk_ewing(x, f, orient, CCW, coords, &ew, &euw, &l) || !euw)
    return two_pi + 1.0; // no wing: never nearer than a copy that has one
  const GeoSurfPar q = rq_uv(euw->euvu_ptr);
  const double a_wing = rq_par_angle(q.u - p0.u, q.v - p0.v);
  // With both angles within one turn the result is above 0 and at most a full turn. For a_line 1.0
  // and a_wing 0.25 it is 0.75; for a_wing 1.5 it is about 5.78. A wing exactly along the line
  // counts as a full turn, still below the value for no wing.
  return a_line > a_wing ? a_line - a_wing : two_pi - (a_wing - a_line);
}

// msg selects the first vertex of the branch ring or the next one after v. A null v or one without
// attributes gives null.
Vertex *
branch_link(Vertex *v, Sas_message msg)
{
  return v && v->a_ptr ? reinterpret_cast<Vertex *>(sas_vertex(msg, rq_arg(v->a_ptr), 0, 0, 0))
                       : nullptr;
}

// The mesh-level vertex below v, following the child links level by level.
Vertex *
mesh_vertex(Vertex *v)
{
  if (!v || !v->a_ptr)
    return nullptr;
  // The subtype is the starting level. A vertex already at MSH_VERT skips the loop and is returned
  // unchanged; a subtype outside the range gives null. Counting up relies on the subtype codes
  // being consecutive from GEO_VERT to MSH_VERT.
  int level = static_cast<int>(
      reinterpret_cast<intptr_t>(sas_vertex(GET_SUB_TYPE, rq_arg(v->a_ptr), 0, 0, 0)));
  if (level < GEO_VERT || level > MSH_VERT)
    return nullptr;
  Vertex *x = v;
  for (; level < MSH_VERT && x; level++) {
    if (!x->a_ptr || !reinterpret_cast<Vertex_attrib *>(x->a_ptr)->data)
      return nullptr;
    const Sas_arg a = rq_arg(x->a_ptr);
    switch (level) {
    case GEO_VERT:
      x = reinterpret_cast<Vertex *>(sas_geo_vertex(GET_G_D_PTR, a, 0, 0, 0));
      break;
    case SDM_VERT:
      x = reinterpret_cast<Vertex *>(sas_sdm_vertex(GET_D_S_PTR, a, 0, 0, 0));
      break;
    case SRG_VERT:
      x = reinterpret_cast<Vertex *>(sas_srg_vertex(GET_S_V_PTR, a, 0, 0, 0));
      break;
    default:
      x = reinterpret_cast<Vertex *>(sas_sdv_vertex(GET_V_M_PTR, a, 0, 0, 0));
      break;
    }
  }
  return x;
}

// False means that *n must not be used: it may be untouched or still zero. The callers therefore
// read it after a true result alone.
bool
node_normal(Vertex *v, Face *f, GeoPoint *n)
{
  if (!v || !v->a_ptr || !reinterpret_cast<Vertex_attrib *>(v->a_ptr)->data)
    return false;
  *n = GeoPoint{0, 0, 0};
  return reinterpret_cast<intptr_t>(
             sas_msh_vertex(GET_NODE_NORMAL, rq_arg(v->a_ptr), rq_arg(f), rq_arg(n), 0)) != 0;
}

} // namespace

int
red_chk_fwing(Edge *e, Vertex *tail_v, float *normal, Region *r, Face **f, Orient *side, Shell **s)
{
  const GeoPoint cn{normal[0], normal[1], normal[2]};
  return wing_face(e, tail_v, cn, r, f, side, s,
                   [](const GeoLine &line, const GeoPoint &ref, const GeoPoint &d,
                      const GeoPoint &n, Face *, float *angle) {
                     GeoPoint a = ref, b = cross(d, n);
                     *angle = GeoAngVecAboutLine(&line, &a, &b);
                     return true;
                   });
}

int
red_chk_in_fwing(Edge *e,
                 Vertex *tail_v,
                 float *normal,
                 GeoPoint *centroid,
                 Region *r,
                 Face **f,
                 Orient *side,
                 Shell **s)
{
  // The angle function passed below ignores ref, so cn serves just the check for a normal along
  // the edge, and its sign has no effect on which face is chosen.
  const GeoPoint cn{-normal[0], -normal[1], -normal[2]};
  return wing_face(e, tail_v, cn, r, f, side, s,
                   [&](const GeoLine &, const GeoPoint &, const GeoPoint &, const GeoPoint &,
                       Face *face, float *angle) {
                     return red_chk_fwing_angle(e, tail_v, normal, centroid, r, face, angle) == 1;
                   });
}

int
red_chk_fwing_angle(
    Edge *e, Vertex *tail_v, float *, GeoPoint *centroid, Region *, Face *f, float *angle)
{
  if (!e || !e->eeu_ptr || !f)
    return 0;
  Edgeuse *eu_fst;
  Vertex *head;
  if (!head_use(e, tail_v, &eu_fst, &head)) {
    info("FND_CHKFW_SELFLOOP");
    return 0;
  }
  const GeoPoint tail_p = rq_xyz(tail_v), head_p = rq_xyz(head);
  GeoLine line;
  GeoGenLine(&tail_p, &head_p, &line);
  // Both directions compared start at the head, and head_use picks the same head here as in
  // wing_face, so all faces around e are measured about the same directed line.
  GeoPoint ref = sub(*centroid, head_p);
  // The face point: the far end of f's first other edge at the head, else the surface point at
  // the centre of f's parameter range.
  int ne = 0;
  red_g_nef(f, &ne);
  std::vector<Edge *> edges(static_cast<size_t>(ne > 0 ? ne : 0));
  if (ne > 0)
    red_g_eflist(f, edges.data(), ne);
  bool have = false;
  GeoPoint face_p{0, 0, 0};
  for (Edge *x : edges) {
    // e also meets the head, but its far end lies on the axis and would give no direction to
    // measure.
    if (x == e)
      continue;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(x, &a, &b);
    if (a == head || b == head) {
      face_p = rq_xyz(a == head ? b : a);
      have = true;
      break;
    }
  }
  if (!have) {
    GeoSurfPar par{0, 0};
    sgParCenter(f, &par);
    sgPtAtPar(f, &par, &face_p);
  }
  GeoPoint fv = sub(face_p, head_p);
  *angle = GeoAngVecAboutLine(&line, &ref, &fv);
  return 1;
}

int
red_chk_ecrkside(
    Edge **e, Face *surface, Orient orient, Vertex **tail_v, Face **right_f, Loop **right_l)
{
  Face *lf = nullptr;
  Loop *ll = nullptr;
  Edge *edge = *e;
  const bool symm =
      edge && edge->a_ptr &&
      reinterpret_cast<intptr_t>(sas_edge(TST_SYMM_CRKSIDE, rq_arg(edge->a_ptr), 0, 0, 0)) != 0;
  // The low byte of the code holds the boundary kind tested below; an edge without attributes gets
  // 0.
  const int code = edge && edge->a_ptr ? static_cast<int>(reinterpret_cast<intptr_t>(
                                             sas_edge(GET_FRAC_CODE, rq_arg(edge->a_ptr), 0, 0, 0)))
                                       : 0;
  Edge *copy = sas_GetMateEdge(edge);
  if (!copy)
    copy = sas_GetFirstBranchEdge(edge);
  // An open-boundary edge without a copy on the other side is looked at on its own.
  if (symm || (code & 0xff) != eOpenBdry || !copy || copy == edge)
    return red_chk_surffe(edge, surface, orient, *tail_v, right_f, &lf, right_l, &ll);
  Vertex *tcopy = tail_copy(*tail_v);
  Face *rf0 = nullptr, *rf1 = nullptr;
  Loop *rl0 = nullptr, *rl1 = nullptr;
  // Both sides are searched and judged by the faces found, not by the return values. The edge's
  // own face has priority; *e and *tail_v are switched together, and just when the copy alone has
  // a right face.
  red_chk_surffe(edge, surface, orient, *tail_v, &rf0, &lf, &rl0, &ll);
  red_chk_surffe(copy, surface, orient, tcopy, &rf1, &lf, &rl1, &ll);
  if (rf0) {
    *right_f = rf0;
    *right_l = rl0;
    return 1;
  }
  if (rf1) {
    *e = copy;
    *tail_v = tcopy;
    *right_f = rf1;
    *right_l = rl1;
    return 1;
  }
  *right_f = nullptr;
  *right_l = nullptr;
  return 0;
}

int
red_chk_vcrkside(Vertex **v, Face *f, Map_pnt *coords)
{
  Vertex *x = *v;
  Vertexuse *vu = nullptr;
  const bool on_v = red_chk_vuonface(x, f, &vu) == 1;
  if (sas_GetDSvt(x) == sNot)
    return on_v ? 1 : 0;
  Vertex *copy = sas_GetMateVt(x);
  // Without a mate, the branch ring is searched for the first vertex other than x that has a use
  // on f. Copies lying on other faces are skipped.
  if (!copy && sas_VtHasBranchMate(x)) {
    Vertex *first = branch_link(x, GET_BRANCH_MATE_FST);
    copy = rq_walk(
        first, [](Vertex *y) { return branch_link(y, GET_BRANCH_MATE_PTR); },
        [&](Vertex *y) {
          Vertexuse *u = nullptr;
          return y != x && red_chk_vuonface(y, f, &u) == 1;
        });
  }
  Vertexuse *cvu = nullptr;
  const bool on_mate = copy && red_chk_vuonface(copy, f, &cvu) == 1;
  if (on_v && !on_mate)
    return 1;
  if (on_mate && !on_v) {
    *v = copy;
    return 1;
  }
  if (!on_v)
    return 0;
  Face *loc = coords->face;
  const Orient orient = loc && loc->ffu_ptr ? loc->ffu_ptr->orientation : UNSPECIFIED;
  // Both wings are measured from the parameters of the original vertex's use, so the two angles
  // share one origin and can be compared.
  const GeoSurfPar p0 = rq_uv(vu);
  const double a_line = rq_par_angle(coords->u - p0.u, coords->v - p0.v);
  const double av = wing_angle(x, f, orient, coords, p0, a_line);
  const double ac = wing_angle(copy, f, orient, coords, p0, a_line);
  // The comparison is strict, so a tie keeps *v, also when neither copy has a wing. With av 1.9
  // and ac 0.4 the copy is taken.
  if (av > ac)
    *v = copy;
  return 1;
}

int
red_chk_vmshcrkside(const GeoPoint *pt, Vertex **v)
{
  Vertex *x = *v;
  if (!x)
    return 0;
  // An sOther vertex has its mate as main copy, a branch vertex has the first branch as main copy,
  // and otherwise x is the main copy and its mate, possibly null, the other.
  Vertex *main_v, *other_v;
  if (sas_GetDSvt(x) == sOther) {
    main_v = sas_GetMateVt(x);
    other_v = x;
  } else if (sas_VtHasBranchMate(x)) {
    main_v = sas_GetFirstBranchVt(x);
    other_v = x;
  } else {
    main_v = x;
    other_v = sas_GetMateVt(x);
  }
  // A missing copy leaves *v as it was and still counts as decided.
  auto choose = [&](Vertex *c) {
    if (c)
      *v = c;
    return 1;
  };
  Vertex *mv = mesh_vertex(x);
  if (!mv)
    return 0;
  const GeoPoint mp = rq_xyz(mv);
  const GeoPoint dpt = sub(*pt, mp);
  int nf = 0;
  red_g_nfv(mv, &nf);
  std::vector<Face *> faces(static_cast<size_t>(nf > 0 ? nf : 0));
  if (nf > 0)
    red_g_fvlist(mv, faces.data(), nf);
  Face *last_crack = nullptr;
  for (Face *face : faces) {
    if (!sas_FaceIsPartOfCrk(face))
      continue;
    GeoPoint sum{0, 0, 0};
    int nv = 0;
    red_g_nvf(face, &nv);
    std::vector<Vertex *> verts(static_cast<size_t>(nv > 0 ? nv : 0));
    if (nv > 0)
      red_g_vflist(face, verts.data(), nv);
    for (Vertex *fv : verts) {
      GeoPoint n;
      if (node_normal(fv, face, &n)) {
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
      }
    }
    // The summed normal is not scaled to unit length. Four unit normals along z give (0,0,4): a
    // point 0.03 above the vertex gives 0.12 and selects the other copy, while 0.02 gives 0.08 and
    // leaves the decision to the next crack face.
    const float test = GeoDotProd(&sum, &dpt);
    if (test >= 0.1f)
      return choose(other_v);
    if (test <= -0.1f)
      return choose(main_v);
    last_crack = face;
  }
  // Without a crack face around the mesh vertex there is no side to choose, and *v stands.
  if (!last_crack)
    return 1;
  GeoPoint n;
  if (!node_normal(mv, last_crack, &n))
    return 0;
  // This last decision has no undecided band: a point exactly in the plane goes to the other copy.
  return choose(GeoDotProd(&n, &dpt) >= 0.0f ? other_v : main_v);
}

int
red_chk_fmshcrkside(const GeoPoint *pt, Face **f_msh)
{
  // The mesh level is set before the vertex is looked up.
  red_setmodel(MSH_MODEL);
  Face *f = *f_msh;
  if (!f || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return 0;
  Vertexuse *first = nullptr;
  rq_each_loop_vu(f->ffu_ptr->fulu_ptr, [&](Vertexuse *vu) {
    first = vu;
    return true;
  });
  // One vertex decides for the whole face. If it resolves to a different copy, the mate face is
  // taken; if there is no mate, the face is kept and the result is still 1.
  Vertex *v = first ? first->vuv_ptr : nullptr;
  Vertex *resolved = v;
  if (!v || !red_chk_vmshcrkside(pt, &resolved))
    return 0;
  if (resolved != v)
    if (Face *mate = sas_GetMateFace(f))
      *f_msh = mate;
  return 1;
}

int
red_i_manifsector(
    Edge *e1, Edge *e2, Face *, Orient surf_side, Vertex **common_vt, int *num_faces, Edgeuse **eu1)
{
  if (!e1 || !e2 || !e1->eeu_ptr || !e2->eeu_ptr)
    return 0;
  Vertex *a1, *b1, *a2, *b2;
  red_g_ve(e1, &a1, &b1);
  red_g_ve(e2, &a2, &b2);
  // Edges sharing both ends, an edge paired with itself included, have no single vertex to sweep
  // around.
  if ((a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2))
    return 0;
  Vertex *common = (a1 == a2 || a1 == b2) ? a1 : (b1 == a2 || b1 == b2) ? b1 : nullptr;
  if (!common)
    return 0;
  // Every use of e1, mate and radial steps alternating from its reference use.
  Edgeuse *base = nullptr;
  {
    // With two faces at e1, the alternating steps visit four uses: the start, its radial, that
    // one's mate and the radial of the mate, before returning to the start. The count limit ends
    // the walk if the ring never closes.
    Edgeuse *start = e1->eeu_ptr, *x = start;
    bool radial_next = true;
    for (long k = 0; x && k < kRqWalkMax; k++) {
      Faceuse *fu = rq_eu_fu(x);
      if (fu && fu->orientation == surf_side && rq_eu_tail(x) == common) {
        base = x;
        break;
      }
      x = radial_next ? x->eueu_radial_ptr : x->eueu_mate_ptr;
      radial_next = !radial_next;
      if (x == start)
        break;
    }
  }
  if (!base || !base->bck.lueu_ccw)
    return 0;
  // The loop neighbour of base leads to the next edge at the common vertex, and its radial use
  // crosses to the next face. If that edge is already e2, the sector is the one face counted here;
  // two crossings more make it three.
  Edgeuse *cur = base->bck.lueu_ccw->eueu_radial_ptr;
  int faces = 1;
  // The sweep stops on meeting e2; coming back to e1 means a full turn without it.
  for (long k = 0; k < kRqWalkMax; k++) {
    if (!cur)
      return 0;
    if (cur->eue_ptr == e2)
      break;
    // e2 is tested first, so it may be non-manifold itself. At an edge in between, more than two
    // faces would leave the next face undetermined.
    if (cur->eue_ptr == e1 || !red_i_manife(cur->eue_ptr, nullptr, nullptr))
      return 0;
    if (!cur->bck.lueu_ccw)
      return 0;
    cur = cur->bck.lueu_ccw->eueu_radial_ptr;
    faces++;
  }
  // This also catches a walk that ran into the step limit. The outputs are written after it, so a
  // failed sweep leaves them alone.
  if (!cur || cur->eue_ptr != e2)
    return 0;
  *common_vt = common;
  *eu1 = base;
  *num_faces = faces;
  return 1;
}
