// The standard crack shapes: the patches are generated from boundaries of existing edges and
// new point lists, then inserted one after another as embedded or surface cracks, each later
// face on the edges it shares with the faces before it.

#include "Red/red_stdcrk.h"

#include "Err/err_pckg.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_genops_int.h"
#include "Red/red_gensurf.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Holds the class that red_prpg_bsplsurfcrk instantiates when no edge of the old front yields a
// crack object. It stays null until red_set_surfcrk_class is called, and propagation then works
// only from a front that already carries a crack.
struct StdCrkState {
  OdcClass surf_class;
};
StdCrkState stdcrk_state = {nullptr};

// Posts a message by its mnemonic without changing control flow, so each caller still returns 0
// itself.
void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

GeoPoint
minus(const GeoPoint &a, const GeoPoint &b)
{
  return GeoPoint{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The generated corners and points of one patch, freed with it.
struct Patch {
  // Both lists start with null pointers, so the destructor frees only what a generator really
  // filled in, also on an early return.
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  Patch() = default;
  // Copying is deleted because two copies would free the same arrays. A plain copy of vts or pts
  // stays valid only while its Patch lives.
  Patch(const Patch &) = delete;
  Patch &operator=(const Patch &) = delete;
  ~Patch()
  {
    if (vts.points)
      utl_free(vts.points);
    if (pts.points)
      utl_free(pts.points);
  }
};

// A point list owned by the boundary that uses it.
struct Points {
  std::vector<float> xyz;
  Intrp_pts list()
  {
    // In an Intrp_pts, n is the index of the last point, not the count: six floats are two points
    // and give n = 1. The list borrows the vector's storage, so it must not be used after xyz
    // changes or dies.
    return Intrp_pts{static_cast<int>(xyz.size() / 3) - 1, 0, xyz.data()};
  }
};

Points
straight(const GeoPoint &a, const GeoPoint &b)
{
  return Points{{a.x, a.y, a.z, b.x, b.y, b.z}};
}

// Copies a list into storage of its own, so the source may be freed afterwards. Reversal goes
// point by point and keeps x, y, z in order: with three points, k = 0 reads point 2 and k = 2
// reads point 0.
Points
copied(const Intrp_pts &p, bool reverse)
{
  Points out;
  const int np = p.n + 1;
  for (int k = 0; k < np; k++) {
    const int j = reverse ? np - 1 - k : k;
    out.xyz.insert(out.xyz.end(), p.points + 3 * j, p.points + 3 * j + 3);
  }
  return out;
}

Points
straight_from(const GeoPoint &a, const float *b)
{
  return straight(a, GeoPoint{b[0], b[1], b[2]});
}

// A boundary of positions for the patch generators: the vertex at each position (found or
// not) and the side from it to the next (an existing edge or a new point list).
struct Boundary {
  // The vectors run in parallel, one entry per position, and only add() extends them. Position k
  // holds a vertex and the side that leaves it for k + 1, with the last side closing back to
  // position 0.
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
  std::vector<int> fv, fe;
  std::vector<Points> sides;

  // With a null edge the side is flagged as not found and its point list stays empty. The caller
  // must then fill sides.back(), as red_ncl_intrpennycrk does for spokes that do not exist yet.
  void add(Vertex *vert, Edge *edge)
  {
    v.push_back(vert);
    fv.push_back(vert ? 1 : 0);
    e.push_back(edge);
    fe.push_back(edge ? 1 : 0);
    sides.emplace_back();
  }
  void add(Vertex *vert, Points side)
  {
    add(vert, static_cast<Edge *>(nullptr));
    sides.back() = std::move(side);
  }
  int size() const
  {
    return static_cast<int>(v.size());
  }
  // The returned lists point into the buffers of sides, so no side may be added or changed while
  // they are in use. An empty side becomes a null list with n = 0, because Points::list() would
  // give n = -1 for it.
  std::vector<Intrp_pts> lists()
  {
    std::vector<Intrp_pts> l;
    for (Points &p : sides)
      l.push_back(p.xyz.empty() ? Intrp_pts{0, 0, nullptr} : p.list());
    return l;
  }
  // The corners are boundary positions, not vertices, and they divide the loop into the patch's
  // four sides. A side may span several positions: corners 0, 1, 4, 5 in a loop of six put three
  // edges on the second side.
  int bspl(int c0, int c1, int c2, int c3, int maxsegs, Patch *out)
  {
    std::vector<Intrp_pts> l = lists();
    int corners[4] = {c0, c1, c2, c3};
    return red_gen_bsplintrface(size(), v.data(), e.data(), fv.data(), fe.data(), corners, l.data(),
                                1, maxsegs, &out->vts, &out->pts);
  }
  int bzie(Patch *out)
  {
    std::vector<Intrp_pts> l = lists();
    return red_gen_bzieintrface(v.data(), size(), e.data(), size(), fv.data(), fe.data(), 0,
                                nullptr, l.data(), &out->vts, &out->pts);
  }
};

// A surface crack on the mouth run edges (from tip0 through inner to tip1), the patch's
// corner tip0_offset at tip0; front edges and vertices out.
int
insert_surf(OdcObject crk,
            std::vector<Edge *> mouth,
            std::vector<Vertex *> inner,
            Vertex *tip0,
            Vertex *tip1,
            int n_frne,
            Geo_type type,
            Patch &p,
            int tip0_offset,
            std::vector<Edge *> *e_frnt,
            std::vector<Vertex *> *v_frnt)
{
  // The output arrays are sized before the call because red_a_surfcrk receives bare pointers to
  // them. The callers here read the new edges in order from tip1 back to tip0, and fv[k] as the
  // vertex between fe[k] and fe[k + 1].
  e_frnt->assign(static_cast<std::size_t>(n_frne), nullptr);
  v_frnt->assign(static_cast<std::size_t>(n_frne), nullptr);
  return red_a_surfcrk(crk, static_cast<int>(mouth.size()), n_frne, mouth.data(),
                       inner.empty() ? nullptr : inner.data(), tip0, tip1, type, &p.vts, &p.pts,
                       tip0_offset, e_frnt->data(), v_frnt->data());
}

// Position of v among the line's vertices from index `from` on, or -1.
int
index_of(const std::vector<Vertex *> &verts, Vertex *v, int from)
{
  for (std::size_t k = static_cast<std::size_t>(std::max(from, 0)); k < verts.size(); k++)
    if (verts[k] == v)
      return static_cast<int>(k);
  return -1;
}

// The crack-edge line's n + 1 vertices: tip 0, the inner ones, tip 1.
std::vector<Vertex *>
line_vertices(int n, Vertex **v_crk, Vertex *tip0, Vertex *tip1)
{
  // v_crk holds only the n - 1 inner vertices. For n = 3 the result is tip0, v_crk[0], v_crk[1],
  // tip1, so edge i runs from entry i to entry i + 1.
  std::vector<Vertex *> all{tip0};
  for (int k = 0; k + 1 < n; k++)
    all.push_back(v_crk[k]);
  all.push_back(tip1);
  return all;
}

// A single edge has no inner vertices, so v_crk may be null when n is 1. The front needs n of at
// least 1, which means two points.
bool
valid_line(int n, Edge **e_crk, Vertex **v_crk, Vertex *tip0, Vertex *tip1, Intrp_pts *frnt)
{
  if (n < 1 || !e_crk || !tip0 || !tip1 || (n > 1 && !v_crk) || !frnt || frnt->n < 1 ||
      !frnt->points)
    return false;
  for (int i = 0; i < n; i++)
    if (!e_crk[i] || (i + 1 < n && !v_crk[i]))
      return false;
  return true;
}

// Whether f is one of the faces at v.
bool
face_at(Vertex *v, Face *f)
{
  Vertexuse *vu = nullptr;
  return red_chk_vuonface(v, f, &vu) && vu;
}

} // namespace

void
red_set_surfcrk_class(OdcClass cls)
{
  stdcrk_state.surf_class = cls;
}

// Builds one four-sided patch whose first three sides lie along the existing edges and whose
// fourth is the front. The front points must run from tip1 to tip0, since they are used unreversed
// to close the loop.
int
red_ncl_partthrucrk(OdcObject crk,
                    int n_crke,
                    Edge **e_crk,
                    Vertex **v_crk,
                    Vertex *tip0,
                    Vertex *tip1,
                    Vertex *corner0,
                    Vertex *corner1,
                    Intrp_pts *frntpts)
{
  if (!valid_line(n_crke, e_crk, v_crk, tip0, tip1, frntpts))
    return 0;
  const std::vector<Vertex *> line = line_vertices(n_crke, v_crk, tip0, tip1);
  // Corners among the inner vertices only: positions 1 .. n_crke - 1.
  const std::vector<Vertex *> inner(line.begin() + 1, line.end() - 1);
  const int c0 = index_of(inner, corner0, 0);
  // The search for corner1 starts after corner0, so corners that coincide or come in the wrong
  // order are reported as not found. Two distinct inner vertices also mean that at least three
  // edges are needed.
  const int c1 = c0 < 0 ? -1 : index_of(inner, corner1, c0 + 1);
  if (c0 < 0 || c1 < 0) {
    info("CORNCRK_V_NOTFOUND");
    return 0;
  }
  Boundary b;
  for (int i = 0; i < n_crke; i++)
    b.add(line[static_cast<std::size_t>(i)], e_crk[i]);
  b.add(tip1, copied(*frntpts, false));
  Patch p;
  // An index in inner is one less than the boundary position, hence the + 1. With five edges and
  // corners at inner indices 0 and 3, the corners are positions 0, 1, 4 and 5, the last being
  // tip1.
  if (!b.bspl(0, c0 + 1, c1 + 1, n_crke, 8, &p))
    return 0;
  std::vector<Edge *> fe;
  std::vector<Vertex *> fv;
  return insert_surf(crk, std::vector<Edge *>(e_crk, e_crk + n_crke), inner, tip0, tip1, 1,
                     BSPL_FACE, p, 0, &fe, &fv);
}

// Fills the surroundings of the corner with a fan of one to three Bezier patches, then covers the
// rest up to the front with one B-spline face. The fan goes in first because its outer edges
// become part of that face's mouth. A failure part way returns 0 and leaves the pieces already
// inserted.
int
red_ncl_pennysurfcrk(OdcObject crk,
                     int n_crke,
                     Edge **e_crk,
                     Vertex **v_crk,
                     Vertex *tip0,
                     Vertex *tip1,
                     Vertex *corner,
                     Intrp_pts *frntpts)
{
  if (!valid_line(n_crke, e_crk, v_crk, tip0, tip1, frntpts))
    return 0;
  if (n_crke < 4) {
    info("CORNCRK_REQ_4_EDGS");
    return 0;
  }
  const std::vector<Vertex *> line = line_vertices(n_crke, v_crk, tip0, tip1);
  const std::vector<Vertex *> inner(line.begin() + 1, line.end() - 1);
  const int r = index_of(inner, corner, 0);
  if (r < 0) {
    info("CORNCRK_V_NOTFOUND");
    return 0;
  }
  // The fan uses up line edges r and r + 1, and this range leaves at least one edge on either side
  // of them for the outer face. With four edges only r = 1 passes, which leaves edges 0 and 3.
  if (r < 1 || r > n_crke - 3) {
    info("BAD_CORNCRK_V");
    return 0;
  }
  const std::size_t ur = static_cast<std::size_t>(r);

  // The number of Bezier patches from the angle between the tips about the corner.
  const GeoPoint pc = go_xyz(corner), p0 = go_xyz(tip0), p1 = go_xyz(tip1);
  GeoPoint normal{0, 0, 0};
  red_chk_vnormal(corner, &normal);
  normal = GeoPoint{-normal.x, -normal.y, -normal.z};
  const GeoPoint chord = minus(p0, p1);
  // The axis passes through the corner along the cross product of the reversed normal and the
  // chord between the tips. The reversal fixes the sense in which the angle is measured.
  GeoLine axis{pc, {0, 0, 0}};
  GeoCrossProd(&normal, &chord, &axis.e);
  const float angle = GeoAngPtAboutLine(&axis, &p0, &p1) * 57.29578f;
  // The angle is in degrees here. For example, 180 gives two patches and a segment limit of 12 for
  // the outer face, while exactly 240 already gives three patches and 24.
  const int count = angle < 120.0f ? 1 : angle < 240.0f ? 2 : 3;
  const int maxsegs = count == 1 ? 6 : count == 2 ? 12 : 24;

  // The inner front lines, one per patch, each from the patch's next outer vertex to its
  // previous one.
  GeoPoint after = go_xyz(inner[ur + 1]), before = go_xyz(inner[ur - 1]);
  GeoPoint centre = pc;
  std::vector<Intrp_pts> lines(static_cast<std::size_t>(count), Intrp_pts{0, 0, nullptr});
  if (!red_gen_intbziefrntlines(count, &centre, &after, &before, frntpts, lines.data())) {
    info("BAD_CORNCRK_RADIUS");
    return 0;
  }
  std::vector<Points> outer;
  for (Intrp_pts &l : lines) {
    // The lines are copied into owned storage so that the generated arrays can be freed at once,
    // before any of the later returns.
    outer.push_back(copied(l, false));
    utl_free(l.points);
  }

  // The fan: line edge r (vertex r - 1 to the corner) is the first patch's mouth.
  Edge *prev_radial = e_crk[r];
  Vertex *prev_outer = inner[ur - 1];
  std::vector<Edge *> outer_edges;
  std::vector<Vertex *> outer_verts;
  for (int i = 0; i < count; i++) {
    const bool last = i + 1 == count;
    Points &arc = outer[static_cast<std::size_t>(i)];
    Boundary b;
    b.add(prev_outer, prev_radial);
    if (last) {
      b.add(corner, e_crk[r + 1]);
      b.add(inner[ur + 1], arc);
    } else {
      // An arc begins at the patch's next outer vertex, so its first point is the end of the new
      // radial from the corner. That vertex does not exist yet and goes in as null.
      b.add(corner, straight_from(pc, arc.xyz.data()));
      b.add(nullptr, arc);
    }
    Patch p;
    if (!b.bzie(&p))
      return 0;
    std::vector<Edge *> fe;
    std::vector<Vertex *> fv;
    // The last patch closes the fan between two existing edges, with the corner as inner vertex,
    // and so creates only its outer edge. An earlier patch has one edge as its mouth and creates
    // two: the next radial, then the outer edge.
    const int ok = last ? insert_surf(crk, {prev_radial, e_crk[r + 1]}, {corner}, prev_outer,
                                      inner[ur + 1], 1, BZIE_FACE, p, 0, &fe, &fv)
                        : insert_surf(crk, {prev_radial}, {}, prev_outer, corner, 2, BZIE_FACE, p,
                                      0, &fe, &fv);
    if (ok != 1)
      return 0;
    if (last) {
      outer_edges.push_back(fe[0]);
    } else {
      // The new radial and its outer vertex become the mouth of the next patch, so neighbouring
      // patches share that edge.
      prev_radial = fe[0];
      prev_outer = fv[0];
      outer_edges.push_back(fe[1]);
      outer_verts.push_back(fv[0]);
    }
  }

  // The B-spline face: the line up to vertex r - 1, the fan's outer edges, vertex r + 1 on to
  // tip 1, closed by the front.
  std::vector<Edge *> mouth;
  Boundary b;
  for (std::size_t i = 0; i < ur; i++)
    b.add(line[i], e_crk[i]);
  for (std::size_t i = 0; i < outer_edges.size(); i++)
    b.add(i == 0 ? inner[ur - 1] : outer_verts[i - 1], outer_edges[i]);
  for (int i = r + 2; i < n_crke; i++)
    b.add(line[static_cast<std::size_t>(i)], e_crk[i]);
  // The mouth and its inner vertices are taken before tip1 and the front are added, because the
  // front must not count as a mouth edge. Leaving out the first entry of v removes tip0.
  mouth = b.e;
  const std::vector<Vertex *> mouth_v(b.v.begin() + 1, b.v.end());
  b.add(tip1, copied(*frntpts, false));
  const int n_mouth = static_cast<int>(mouth.size());
  Patch p;
  // The corners are the tips and the two ends of the fan. With four edges, r = 1 and two patches,
  // the mouth is edge 0, two outer edges and edge 3, so n_mouth is 4 and the corners are 0, 1, 3
  // and 4.
  if (!b.bspl(0, r, r + count, n_mouth, maxsegs, &p))
    return 0;
  std::vector<Edge *> fe;
  std::vector<Vertex *> fv;
  return insert_surf(crk, mouth, mouth_v, tip0, tip1, 1, BSPL_FACE, p, 0, &fe, &fv) == 1 ? 1 : 0;
}

// Makes one four-sided patch per edge and passes them all to red_a_loopcrk in one call. Unlike the
// line-based cracks, v_crk here lists all the vertices, end ones included, and each is paired with
// the front point of the same index.
int
red_ncl_surfloopcrk(OdcObject crk,
                    int n_crke,
                    Edge **e_crk,
                    Vertex **v_crk,
                    Vertex *v_begin,
                    Vertex *v_end,
                    Intrp_pts *frntpts)
{
  if (n_crke < 1 || !e_crk || !v_crk || !frntpts || !frntpts->points)
    return 0;
  int state = 0;
  if (!red_chk_crkedgeloop(n_crke, e_crk, v_crk, &v_begin, &v_end, &state))
    return 0;
  // State 1 is an open chain with one vertex more than edges; otherwise the last edge returns to
  // the first vertex. The front must supply at least nv points, and further ones are not read.
  const int nv = state == 1 ? n_crke + 1 : n_crke;
  if (frntpts->n + 1 < nv)
    return 0;
  const std::size_t n = static_cast<std::size_t>(n_crke);
  std::vector<Patch> patches(n);
  std::vector<Tplgy_pts> vts(n);
  std::vector<Intrp_pts> pts(n);
  auto front = [&](std::size_t k) {
    const float *q = frntpts->points + 3 * k;
    return GeoPoint{q[0], q[1], q[2]};
  };
  for (std::size_t i = 0; i < n; i++) {
    // The modulus wraps only in the closed case. With four edges, i = 3 gives j = 0 when nv is 4,
    // but j = 4 when nv is 5.
    const std::size_t j = (i + 1) % static_cast<std::size_t>(nv);
    Vertex *a = v_crk[i], *b = v_crk[j];
    const GeoPoint fa = front(i), fb = front(j);
    Boundary bd;
    bd.add(a, e_crk[i]);
    bd.add(b, straight(go_xyz(b), fb));
    bd.add(nullptr, straight(fb, fa));
    bd.add(nullptr, straight(fa, go_xyz(a)));
    if (!bd.bspl(0, 1, 2, 3, 8, &patches[i]))
      return 0;
    // These copies share the arrays owned by patches, which must therefore outlive the
    // red_a_loopcrk call.
    vts[i] = patches[i].vts;
    pts[i] = patches[i].pts;
  }
  const int ok =
      red_a_loopcrk(crk, n_crke, e_crk, v_crk, v_begin, v_end, vts.data(), pts.data(), state);
  if (!ok)
    err_direct_error(ERR_INFORMATION, "RED", "ERR_ADD_LOOPCRK",
                     "red_ncl_surfloopcrk: could not nucleate\n", " surface-loop crack.", nullptr,
                     ERR_NO_PARAM);
  return ok;
}

// Builds a crack from a centre and four front points as eight faces: four triangles around the
// centre out to halfway, then four quadrilaterals out to the front. Later faces reuse the edges
// and vertices returned for earlier ones, so the insertion order is fixed. A failure part way
// returns 0 without removing earlier faces.
int
red_ncl_intrpennycrk(OdcObject crk, float tol, GeoPoint *center, GeoPoint *frnt)
{
  if (!center || !frnt)
    return 0;
  const GeoPoint c = *center;
  GeoPoint q[4];
  for (int i = 0; i < 4; i++)
    q[i] = GeoPoint{0.5f * c.x + 0.5f * frnt[i].x, 0.5f * c.y + 0.5f * frnt[i].y,
                    0.5f * c.z + 0.5f * frnt[i].z};
  // Outer arc i from P(i+1) to P(i), inner arc i from Q(i+1) to Q(i).
  std::vector<Points> outer(4), inner(4);
  for (int i = 0; i < 4; i++) {
    const int j = (i + 1) % 4;
    const GeoPoint di = minus(frnt[i], c), dj = minus(frnt[j], c);
    GeoPoint normal{0, 0, 0};
    GeoCrossProd(&di, &dj, &normal);
    Intrp_pts arc{0, 0, nullptr};
    GeoPoint cc = c;
    if (!red_gen_elpscrkfrnt(&frnt[j], &frnt[i], &cc, &normal, tol, &arc))
      return 0;
    outer[static_cast<std::size_t>(i)] = copied(arc, false);
    utl_free(arc.points);
    if (!red_gen_elpscrkfrnt(&q[j], &q[i], &cc, &normal, tol, &arc))
      return 0;
    inner[static_cast<std::size_t>(i)] = copied(arc, false);
    utl_free(arc.points);
  }
  auto rev = [](Points &p) {
    Intrp_pts l = p.list();
    return copied(l, true);
  };
  // The whole crack is checked before its first piece goes in: arc i runs from P(i+1) to P(i),
  // so arcs 3, 2, 1, 0 close the front.
  {
    std::vector<GeoPoint> rim;
    for (int i = 3; i >= 0; i--) {
      const std::vector<float> &x = outer[static_cast<std::size_t>(i)].xyz;
      // The last point of each arc is skipped because the next arc starts there, which keeps
      // duplicates out of the rim. An arc of five points has 15 floats, so k stops at 9 and four
      // points are added.
      for (std::size_t k = 0; k + 3 < x.size(); k += 3)
        rim.push_back(GeoPoint{x[k], x[k + 1], x[k + 2]});
    }
    GeoPoint cc = c;
    if (!red_chk_embedded_crack(tol, static_cast<int>(rim.size()), rim.data(), &cc))
      return 0;
  }

  // The inner disc: triangles C, Qi, Qj; radial[i] from C to Qi, arc[i] the inner arcs.
  Edge *radial[4] = {}, *arc[4] = {};
  Vertex *vc = nullptr, *vq[4] = {};
  for (int i = 0; i < 4; i++) {
    const std::size_t ui = static_cast<std::size_t>(i);
    const int j = (i + 1) % 4;
    Boundary b;
    b.add(vc, radial[i] ? static_cast<Edge *>(radial[i]) : nullptr);
    if (!radial[i])
      b.sides.back() = straight(c, q[i]);
    // The inner arc is stored from Qj to Qi, so it is reversed to follow the triangle's direction
    // from Qi to Qj.
    b.add(vq[i], rev(inner[ui]));
    b.add(vq[j], radial[j] ? static_cast<Edge *>(radial[j]) : nullptr);
    if (!radial[j])
      b.sides.back() = straight(q[j], c);
    Patch p;
    if (!b.bzie(&p))
      return 0;
    std::vector<Edge *> fe;
    std::vector<Vertex *> fv;
    if (i == 0) {
      Edge *e[3] = {};
      Vertex *v[3] = {};
      // The first triangle has no edge to attach to, so it goes in as an embedded crack. Its edges
      // come back in patch order: C to Q0, the arc, Q1 to C.
      if (red_a_intrcrk(crk, tol, BZIE_FACE, &p.vts, &p.pts, e, v) != 1)
        return 0;
      vc = v[0];
      vq[0] = v[1];
      vq[1] = v[2];
      radial[0] = e[0];
      arc[0] = e[1];
      radial[1] = e[2];
    } else if (i < 3) {
      // The mouth runs from C to Qi, so the new front starts at Qi: first the arc to Qj, then the
      // spoke back to C. The offset is 0 because tip0, C, is the patch's first position.
      if (insert_surf(crk, {radial[i]}, {}, vc, vq[i], 2, BZIE_FACE, p, 0, &fe, &fv) != 1)
        return 0;
      arc[i] = fe[0];
      vq[j] = fv[0];
      radial[j] = fe[1];
    } else {
      // C - Q3 and Q0 - C are both there: the run goes Q0, C, Q3.
      if (insert_surf(crk, {radial[0], radial[3]}, {vc}, vq[0], vq[3], 1, BZIE_FACE, p, 2, &fe,
                      &fv) != 1)
        return 0;
      arc[3] = fe[0];
    }
  }

  // The ring: patches Qi, Pi, Pj, Qj; side[i] from Qi to Pi.
  Edge *side[4] = {};
  Vertex *vp[4] = {};
  for (int i = 0; i < 4; i++) {
    const std::size_t ui = static_cast<std::size_t>(i);
    const int j = (i + 1) % 4;
    Boundary b;
    if (side[i])
      b.add(vq[i], side[i]);
    else
      b.add(vq[i], straight(q[i], frnt[i]));
    b.add(vp[i], rev(outer[ui]));
    if (side[j])
      b.add(vp[j], side[j]);
    else
      b.add(vp[j], straight(frnt[j], q[j]));
    b.add(vq[j], arc[i]);
    Patch p;
    if (!b.bspl(0, 1, 2, 3, 6, &p))
      return 0;
    std::vector<Edge *> fe;
    std::vector<Vertex *> fv;
    if (i == 0) {
      // The mouth is the inner arc from Q1 to Q0, and tip0, Q1, is position 3 of the patch. The
      // new front runs Q0, P0, P1, Q1, so fe[0] and fe[2] are the sides and fe[1] is the outer
      // arc.
      if (insert_surf(crk, {arc[0]}, {}, vq[1], vq[0], 3, BSPL_FACE, p, 3, &fe, &fv) != 1)
        return 0;
      side[0] = fe[0];
      vp[0] = fv[0];
      vp[1] = fv[1];
      side[1] = fe[2];
    } else if (i < 3) {
      // The mouth goes Qj, Qi, Pi along the inner arc and the side shared with the previous patch.
      // What is new is the outer arc to Pj and the side from Pj back to Qj, hence fe[1].
      if (insert_surf(crk, {arc[i], side[i]}, {vq[i]}, vq[j], vp[i], 2, BSPL_FACE, p, 3, &fe,
                      &fv) != 1)
        return 0;
      vp[j] = fv[0];
      // The last patch meets existing edges on three sides, P0, Q0, Q3, P3, and adds only the
      // outer arc. Its tip0 is P0, position 2 in the order Q3, P3, P0, Q0.
      side[j] = fe[1];
    } else if (insert_surf(crk, {side[0], arc[3], side[3]}, {vq[0], vq[3]}, vp[0], vp[3], 1,
                           BSPL_FACE, p, 2, &fe, &fv) != 1) {
      return 0;
    }
  }
  return 1;
}

// Finds the corner and new tip along each extension, lets red_prpg_bsplsurfcrk add the face, then
// cuts that face where an extension turns away. The extension arrays start at the old tips and run
// outwards.
int
red_prpg_surfcrk(int n_old,
                 Edge **old_front,
                 Vertex *old_tip0,
                 Vertex *old_tip1,
                 int n_ext0,
                 Edge **ext0,
                 int n_ext1,
                 Edge **ext1,
                 Intrp_pts *frntpts)
{
  if (n_old < 1 || !old_front || !old_front[0] || !old_tip0 || !old_tip1 || n_ext0 < 1 ||
      n_ext1 < 1 || !ext0 || !ext1)
    return 0;
  red_setmodel(GEO_MODEL);
  Face *rf = nullptr, *lf = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(old_front[0], OUTSIDE, old_tip0, &rf, &lf, &rl, &ll);
  GeoPoint normal{0, 0, 0};
  Fgeomdesc_attr *desc =
      rf ? reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, go_arg(rf->a_ptr), 0, 0, 0))
         : nullptr;
  // The normal of the face beside the old front is the reference for judging which way the
  // extensions turn, so nothing is added when the face cannot supply one.
  if (!desc || !desc->geo_func || !desc->geo_func->facenorm_func ||
      !desc->geo_func->facenorm_func(reinterpret_cast<Face_attrib *>(rf->a_ptr), &normal))
    return 0;

  Vertex *new_tip[2] = {}, *corner[2] = {};
  int found[2] = {0, 0};
  Orient orient[2] = {UNSPECIFIED, UNSPECIFIED};
  Vertex *old_tip[2] = {old_tip0, old_tip1};
  const int n_ext[2] = {n_ext0, n_ext1};
  Edge **ext[2] = {ext0, ext1};
  for (int s = 0; s < 2; s++) {
    const int ok = red_get_cornedgechain(n_ext[s], ext[s], &normal, old_tip[s], &new_tip[s],
                                         &found[s], &corner[s], &orient[s]);
    if (ok != 1)
      return ok;
    // An extension without a corner of its own uses the old tip, where the old front meets the
    // extension, as the patch corner.
    if (!found[s])
      corner[s] = old_tip[s];
  }
  const int ok = red_prpg_bsplsurfcrk(n_old, old_front, old_tip0, old_tip1, new_tip[0], new_tip[1],
                                      n_ext0, ext0, n_ext1, ext1, frntpts, corner[0], corner[1]);
  if (ok != 1)
    return ok;
  // The two extensions leave the crack at opposite ends, so the same orientation means opposite
  // things for them. Either OPPOSITE on side 0 or SAME on side 1 is enough to keep the face whole.
  if ((!found[0] && !found[1]) || (found[0] && orient[0] == OPPOSITE) ||
      (found[1] && orient[1] == SAME))
    return 1;

  // A side turning away from the crack: the new face cut between its old and new tip, the
  // first face the one that holds the other old tip.
  Face *first[2] = {}, *second[2] = {};
  bool split[2] = {found[0] && orient[0] == SAME, found[1] && orient[1] == OPPOSITE};
  for (int s = 0; s < 2; s++) {
    if (!split[s])
      continue;
    Face *f0 = nullptr, *f1 = nullptr;
    if (red_spt_crkf(old_tip[s], new_tip[s], &f0, &f1) != 1)
      return 0;
    red_setmodel(GEO_MODEL);
    // The order of the two faces from the cut is not relied on; the one touching the other old tip
    // is made the first.
    if (!face_at(old_tip[1 - s], f0))
      std::swap(f0, f1);
    first[s] = f0;
    second[s] = f1;
  }
  Vertex *corners[4] = {old_tip0, new_tip[0], new_tip[1], old_tip1};
  // When both sides are cut, the second cut divides what the first one left, so first[0] may no
  // longer touch both old tips. In that case first[1] is the middle face.
  Face *middle = split[0] ? first[0] : first[1];
  if (split[0] && split[1] && !(face_at(old_tip0, middle) && face_at(old_tip1, middle)))
    middle = first[1];
  // The middle face is given its four corners explicitly, while each cut-off piece is passed no
  // corners. The loop stops at the first failure and returns that result.
  int res = red_reset_gfdesc(middle, corners, 1, 8);
  for (int s = 0; s < 2 && res == 1; s++)
    if (split[s])
      res = red_reset_gfdesc(second[s], nullptr, 1, 8);
  return res;
}

// Treats two fronts and the edges between them as one old front, in the order front0, between,
// front1, and propagates it from old_tip0 to old_tip3. Any of the three groups may be empty, but
// red_prpg_surfcrk returns 0 if all are.
int
red_prpgmrg_surfcrk(int n_front0,
                    Edge **front0,
                    Vertex *old_tip0,
                    int n_front1,
                    Edge **front1,
                    Vertex *old_tip3,
                    int n_ext0,
                    Edge **ext0,
                    int n_between,
                    Edge **between,
                    int n_ext3,
                    Edge **ext3,
                    Intrp_pts *frntpts)
{
  if (n_front0 < 0 || n_front1 < 0 || n_between < 0 || (n_front0 && !front0) ||
      (n_front1 && !front1) || (n_between && !between))
    return 0;
  std::vector<Edge *> front(front0, front0 + n_front0);
  front.insert(front.end(), between, between + n_between);
  front.insert(front.end(), front1, front1 + n_front1);
  return red_prpg_surfcrk(static_cast<int>(front.size()), front.data(), old_tip0, old_tip3, n_ext0,
                          ext0, n_ext3, ext3, frntpts) == 1
             ? 1
             : 0;
}

int
red_prpg_bsplsurfcrk(int n_old,
                     Edge **old_front,
                     Vertex *old_tip0,
                     Vertex *old_tip1,
                     Vertex *new_tip0,
                     Vertex *new_tip1,
                     int n_ext0,
                     Edge **ext0,
                     int n_ext1,
                     Edge **ext1,
                     Intrp_pts *frntpts,
                     Vertex *corner0,
                     Vertex *corner1)
{
  if (n_old < 1 || !old_front || !old_tip0 || !old_tip1 || !new_tip0 || !new_tip1 || n_ext0 < 1 ||
      n_ext1 < 1 || !ext0 || !ext1 || !frntpts || frntpts->n < 1 || !frntpts->points)
    return 0;
  red_setmodel(GEO_MODEL);
  OdcObject crk = 0;
  // The first front boundary edge that yields a crack object decides which crack the new face
  // joins.
  for (int i = 0; i < n_old && !crk; i++) {
    OdcObject o = 0;
    if (old_front[i] && sas_GetDCedge(old_front[i]) == eFrntBdry &&
        sas_GetCrkGeoEdge(old_front[i], &o))
      crk = o;
  }
  if (!crk) {
    if (!stdcrk_state.surf_class)
      return 0;
    crk = OdcSendFactoryMsg(stdcrk_state.surf_class, "new", 0, 0, 0, 0, 0);
    if (!crk)
      return 0;
  }

  // The mouth from the start vertex: extension 0 back to the old tip, the old front, extension
  // 1 out, when the old front's left face is the main side; the reverse otherwise.
  Face *rf = nullptr, *lf = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(old_front[0], OUTSIDE, old_tip0, &rf, &lf, &rl, &ll);
  const bool main_left = lf && sas_GetDSface(lf) == sMain;
  std::vector<Edge *> mouth;
  auto append = [&](int n, Edge **e, bool backwards) {
    for (int k = 0; k < n; k++)
      mouth.push_back(e[backwards ? n - 1 - k : k]);
  };
  // The mouth has to be walked in the direction set by the main side, and the start vertex changes
  // with it. Extensions are stored outwards from the old tips, so the one walked first is appended
  // backwards.
  Vertex *start = main_left ? new_tip0 : new_tip1;
  if (main_left) {
    append(n_ext0, ext0, true);
    append(n_old, old_front, false);
    append(n_ext1, ext1, false);
  } else {
    append(n_ext1, ext1, true);
    append(n_old, old_front, true);
    append(n_ext0, ext0, false);
  }
  std::vector<Vertex *> verts{start};
  for (Edge *e : mouth) {
    if (!e)
      return 0;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    // Each edge must contain the vertex reached so far, and its other end becomes the next one.
    // This catches gaps and wrongly ordered arrays before anything is generated, and makes verts
    // one longer than mouth.
    if (a != verts.back() && b != verts.back()) {
      info("DISCONT_EDGE_CHAIN");
      return 0;
    }
    verts.push_back(a == verts.back() ? b : a);
  }
  const int n_mouth = static_cast<int>(mouth.size());
  int c[2] = {index_of(verts, corner0, 1), index_of(verts, corner1, 1)};
  // Corners must be two different inner vertices of the chain: the search starts at 1, and a
  // position equal to n_mouth would be the end tip.
  if (c[0] < 0 || c[1] < 0 || c[0] == c[1] || c[0] >= n_mouth || c[1] >= n_mouth) {
    info("CORNCRK_V_NOTFOUND");
    return 0;
  }
  // Walking the chain the other way meets corner1 before corner0, so the positions are put in
  // rising order for the patch.
  if (c[0] > c[1])
    std::swap(c[0], c[1]);

  Boundary b;
  for (int k = 0; k < n_mouth; k++)
    b.add(verts[static_cast<std::size_t>(k)], mouth[static_cast<std::size_t>(k)]);
  // The front must lead from the end of the mouth back to its start. As frntpts runs from new tip
  // 0 to new tip 1, it is reversed when the mouth ends at new tip 1.
  b.add(verts.back(), copied(*frntpts, main_left));
  Patch p;
  if (!b.bspl(0, c[0], c[1], n_mouth, 8, &p))
    return 0;
  // This runs only after the patch has been generated, so a refused shape returns before the old
  // front is touched. The crack object was read from the front edges earlier.
  red_d_regloccrk(old_front[0]);
  std::vector<Vertex *> inner(verts.begin() + 1, verts.end() - 1);
  std::vector<Edge *> fe;
  std::vector<Vertex *> fv;
  return insert_surf(crk, mouth, inner, verts.front(), verts.back(), 1, BSPL_FACE, p, 0, &fe, &fv);
}
