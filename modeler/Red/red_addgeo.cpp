// The modeler's add operators: the model and its outer region, vertices, edges in faces, exterior
// and interior faces with their geometry, and wire edges, each on the one level of its kernel;
// every entity made gets its geometry-level record, every new edge the geometry its face
// describes between the edge's ends, every new region the box of its faces.

#include "Red/red_addgeo.h"

#include "Red/red_chk.h"
#include "Red/red_euler.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops_geo.h"
#include "Red/red_geo_int.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_split_geo.h"
#include "Red/red_sup.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

void
make_vertex(Vertex *v)
{
  sas_vertex(MAKE_GEO_VERTEX, go_arg(v->a_ptr), 0, 0, 0);
}
void
make_edge(Edge *e)
{
  sas_edge(MAKE_GEO_EDGE, go_arg(e->a_ptr), 0, 0, 0);
}
void
make_face(Face *f)
{
  sas_face(MAKE_GEO_FACE, go_arg(f->a_ptr), 0, 0, 0);
}

// A null face, or one without an attribute, gives -1; callers can therefore pass the face from the
// kernel without testing it.
Sas_arg
crack_number(Face *f)
{
  return f && f->a_ptr
             ? reinterpret_cast<Sas_arg>(sas_geo_face(GET_CRKNUM, go_arg(f->a_ptr), 0, 0, 0))
             : static_cast<Sas_arg>(-1);
}

// The edge (and its crack mate) take the crack number.
void
set_edge_crack_number(Edge *e, Sas_arg num)
{
  sas_geo_edge(SET_CRKNUM, go_arg(e->a_ptr), num, 0, 0);
  if (auto *m = reinterpret_cast<Edge *>(sas_edge(GET_CRK_MATE, go_arg(e->a_ptr), 0, 0, 0)))
    sas_geo_edge(SET_CRKNUM, go_arg(m->a_ptr), num, 0, 0);
}
void
set_face_crack_number(Face *f, Sas_arg num)
{
  sas_geo_face(SET_CRKNUM, go_arg(f->a_ptr), num, 0, 0);
  if (auto *m = reinterpret_cast<Face *>(sas_face(GET_CRK_MATE, go_arg(f->a_ptr), 0, 0, 0)))
    sas_geo_face(SET_CRKNUM, go_arg(m->a_ptr), num, 0, 0);
}

// The geometry the face descriptor gives a new edge between two map points.
void
edge_geometry(Fgeomdesc_attr *d, Map_pnt *ends, Edge *e)
{
  // Without a descriptor, or without its edge function, these defaults stand and the edge is
  // stored as FREE_GEOT with no points.
  Intrp_pts ep{0, 0, nullptr};
  Geo_type et = FREE_GEOT;
  if (d && sas_fops(d)->edgedesc_func)
    sas_fops(d)->edgedesc_func(d, ends, &et, &ep);
  rg_set_egeom(e, et, &ep);
  // The descriptor's function allocates the points and this function owns them, so they are
  // released only after the edge has been given its geometry.
  if (ep.points)
    utl_free(ep.points);
}

void
store_region_box(Region *r)
{
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  sas_region(SET_REGION_BOX, go_arg(r->a_ptr), go_arg(box), 0, 0);
}

// Map points of the corners, the construction point and (interior) normal by face kind; the
// fitting's answer, 1 when it fitted.
int
parameterise(
    Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords, GeoPoint *cp, GeoPoint *normal)
{
  // In each kind the construction point and normal are computed only after the corners were fitted
  // with answer 1; any other answer goes back unchanged and leaves cp and normal as they came.
  // Exterior faces pass a null normal and skip that step.
  int st = 1;
  switch (type) {
  case PLAN_FACE:
    st = red_vtxparvalplan(vts, pts, coords);
    if (st == 1) {
      red_constrpntplan(vts, pts, cp);
      if (normal)
        red_constrnormplan(vts, pts, normal);
    }
    break;
  case BSPL_FACE:
    st = red_vtxparvalbspl(vts, pts, coords);
    if (st == 1) {
      red_constrpntbspl(vts, pts, cp);
      if (normal)
        red_constrnormbspl(vts, pts, normal);
    }
    break;
  case BZIE_FACE:
    st = red_vtxparvalbzie(vts, pts, coords);
    if (st == 1) {
      red_constrpntbzie(vts, pts, cp);
      if (normal)
        red_constrnormbzie(vts, pts, normal);
    }
    break;
  default:
    // Without a kind there are no map points to place the corners: nothing is made.
    st = 0;
    break;
  }
  return st;
}

// The common body of the exterior (r_given unused, interior false) and interior faces.
int
add_face(float tol,
         Geo_type type,
         Tplgy_pts *vts,
         Intrp_pts *pts,
         bool interior,
         Region *r_given,
         Face **f_out,
         Edge **e_out,
         int last)
{
  const int n = vts ? vts->n_verts : 0;
  if (n < 1)
    return 0;
  const std::size_t nn = static_cast<std::size_t>(n);
  std::vector<Map_pnt> coords(nn, Map_pnt{});
  std::vector<Edge *> edges(nn, nullptr);
  std::vector<Vertex *> verts(nn, nullptr);
  // The face maker sets these flags for edges and vertices that already existed; a 0 marks a new
  // one, which still needs its geometry and record below.
  std::vector<int> fe(nn, 0), fv(nn, 0);
  GeoPoint cp{0, 0, 0}, normal{0, 0, 0};
  // The fitting comes before anything is added, so a face that cannot be fitted leaves the
  // database untouched.
  const int st = parameterise(type, vts, pts, coords.data(), &cp, interior ? &normal : nullptr);
  if (st != 1)
    return st;
  for (Map_pnt &c : coords)
    c.c_tol = tol;
  // The first face needs a model with its outer region, or the region search below would have
  // nothing to find.
  if (red_i_emptydb())
    red_a_mr();
  float cpf[3] = {cp.x, cp.y, cp.z};
  Region *r = interior ? r_given : nullptr;
  // An exterior face always searches for the region around its construction point; an interior
  // face does so only when the caller gave none.
  if (!r)
    red_chk_region(cpf, &r);
  if (!r)
    return 0;
  Face *nf = nullptr;
  Region *nr = nullptr;
  Shell *constsh = nullptr, *ns = nullptr;
  int ok;
  if (interior) {
    float nrm[3] = {normal.x, normal.y, normal.z};
    // An interface face may close off part of its region: the face maker tests for it, so
    // that the part becomes a region of its own with its box.
    ok = red_a_genf(n, coords.data(), r, nrm, edges.data(), fe.data(), verts.data(), fv.data(), &nf,
                    &nr, &constsh, &ns, 1);
  } else {
    ok = red_a_genextf(n, coords.data(), r, edges.data(), fe.data(), verts.data(), fv.data(), &nf,
                       &nr, &constsh, &ns, last);
  }
  if (ok != 1)
    return ok;
  // The kind must be set before the face's record is made and its descriptor fetched, because the
  // new edges take their geometry from that descriptor.
  sas_face(SET_F_GEOTYPE, go_arg(nf->a_ptr), type, go_arg(pts), go_arg(vts));
  make_face(nf);
  Fgeomdesc_attr *d = go_fdesc(nf);
  for (std::size_t i = 0; i < nn; i++) {
    if (!fe[i]) {
      // Edge i runs from corner i to the next, and the modulo closes the loop: with 4 corners,
      // edge 3 runs from corner 3 back to corner 0.
      Map_pnt ends[2] = {coords[i], coords[(i + 1) % nn]};
      edge_geometry(d, ends, edges[i]);
      make_edge(edges[i]);
    }
    if (!fv[i])
      make_vertex(verts[i]);
  }
  // A new region means that the face closed off part of r. The shells are shared out first, since
  // both boxes depend on which faces each region now has; r's old box is replaced too.
  if (nr) {
    sas_region(MAKE_GEO_REGION, go_arg(nr->a_ptr), 0, 0, 0);
    red_chglkshells(r, nr, constsh, ns);
    store_region_box(r);
    store_region_box(nr);
  }
  if (f_out)
    *f_out = nf;
  // The caller's array needs room for one edge per corner; edges that existed before are returned
  // along with the new ones.
  if (e_out)
    for (std::size_t i = 0; i < nn; i++)
      e_out[i] = edges[i];
  return 1;
}

} // namespace

void
red_a_mr(void)
{
  Model *m = nullptr;
  Region *r = nullptr;
  red_m_mr(&m, &r);
  sas_model(MAKE_GEO_MODEL, go_arg(m->a_ptr), 0, 0, 0);
  sas_region(MAKE_GEO_REGION, go_arg(r->a_ptr), 0, 0, 0);
}

// kind decides how where is read, as a Face or as a Region, so the two must agree; other kinds are
// refused with a message. On a face the point is first given its map tolerances, then passed to
// the proximity function, and only then added.
int
red_a_gv(Desc_type kind, Hchy_level, Map_pnt *point, Vertex **v, char *where)
{
  int made = 0;
  if (kind == FACE) {
    Face *f = reinterpret_cast<Face *>(where);
    point->face = f;
    point->f_type = GEO;
    Fgeomdesc_attr *d = go_fdesc(f);
    if (d) {
      float ratio[2] = {0, 0};
      if (sas_fops(d)->maptol_func)
        sas_fops(d)->maptol_func(d, ratio);
      // Scales the model-space tolerance into the face's parameters: a ratio of 0.5 and a c_tol of
      // 0.01 give 0.005. Without a tolerance function the ratios stay 0 and so do both tolerances.
      point->mu_tol = ratio[0] * point->c_tol;
      point->mv_tol = ratio[1] * point->c_tol;
      if (sas_fops(d)->proxmty_func)
        sas_fops(d)->proxmty_func(d, point);
    }
    made = red_add_vf(point, v, f);
  } else if (kind == REGION) {
    made = red_add_vr(point, v, reinterpret_cast<Region *>(where));
  } else {
    std::puts("Can only add vertices to faces or regions.");
    return 0;
  }
  if (!made)
    return 0;
  make_vertex(*v);
  return 1;
}

int
red_a_ge(Map_pnt *coords, Edge **newe)
{
  if (coords[0].face != coords[1].face)
    return 0;
  // Ends that coincide in both u and v make no edge. With tolerances of 0.001, ends 0.0005 apart
  // in u and equal in v are refused, but 0.1 apart in v they pass.
  if (std::fabs(coords[0].u - coords[1].u) <= coords[1].mu_tol &&
      std::fabs(coords[0].v - coords[1].v) <= coords[1].mv_tol)
    return 0;
  Vertex *verts[2] = {nullptr, nullptr};
  int found[2] = {0, 0};
  red_chk_mapverts(2, coords, verts, found);
  // A point on a boundary edge splits that edge there first.
  for (int i = 0; i < 2; i++) {
    // An end that matches an existing vertex needs no split.
    if (found[i])
      continue;
    Edge *e = nullptr;
    int near_edge = 0;
    Face *f = nullptr;
    red_chk_ef(&coords[i], &e, &near_edge, &f);
    if (!near_edge || !e)
      continue;
    EdgPnt ep{};
    ep.edge = e;
    ep.e_type = GEO;
    ep.x = coords[i].x;
    ep.y = coords[i].y;
    ep.z = coords[i].z;
    float ratio = 0.0f;
    red_chk_ratiouv(e, e->eeu_ptr->euvu_ptr->vuv_ptr, &coords[i], &ratio);
    ep.ratio = ratio;
    Edge *ne = nullptr;
    if (red_spt_ge(&ep, &ne) != 1)
      return 0;
  }
  Edge *e = nullptr;
  Orient dir = SAME;
  Face *cf = nullptr, *nf = nullptr;
  if (red_a_manife(coords, &e, &dir, found, verts, &cf, &nf) != 1 || !e)
    return 0;
  // The edge is turned to run from coords[0] to coords[1] before its geometry is made, because the
  // descriptor is handed the ends in that order.
  if (dir == OPPOSITE)
    red_chg_edgedir(e);
  edge_geometry(go_fdesc(coords[0].face), coords, e);
  const Sas_arg num = crack_number(cf);
  make_edge(e);
  set_edge_crack_number(e, num);
  for (int i = 0; i < 2; i++)
    if (!found[i])
      make_vertex(verts[i]);
  // A second face appears when the edge divides the old one. It copies the kind before its record
  // is made and takes the same crack number as the edge.
  if (nf) {
    sas_face(CPY_F_GEOTYPE, go_arg(nf->a_ptr), go_arg(cf->a_ptr), 0, 0);
    make_face(nf);
    set_face_crack_number(nf, num);
  }
  if (newe)
    *newe = e;
  return 1;
}

// Edges marked as found are skipped and their e_list entries left as they are. The first failure
// stops the loop, with the edges added before it still in place.
int
red_a_mge(int n_edges, MapLine *lines, int *found_edges, Edge **e_list)
{
  for (int i = 0; i < n_edges; i++) {
    if (found_edges[i])
      continue;
    Map_pnt ends[2] = {lines[i].pt0, lines[i].pt1};
    if (red_a_ge(ends, &e_list[i]) != 1)
      return 0;
  }
  return 1;
}

int
red_a_gextf(
    float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Face **f, Edge **edges, int last)
{
  return add_face(tol, type, vts, pts, false, nullptr, f, edges, last);
}

// The last argument is 0 because only the exterior branch of add_face uses it.
int
red_a_gintf(
    float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Region *r, Face **f, Edge **edges)
{
  return add_face(tol, type, vts, pts, true, r, f, edges, 0);
}

int
red_a_nm_ge(Hchy_level level,
            Region *r,
            int *found,
            int n_pts,
            Map_pnt *pts,
            Vertex **v0,
            Vertex **v1,
            Edge **newe)
{
  if (n_pts < 2 || !pts) {
    std::puts("Insufficient points defined to create edge.");
    return 0;
  }
  if (!r)
    return 0;
  // Two points make a straight line; three or more make a spline.
  const Geo_type type = n_pts == 2 ? LINE_EDGE : BSPL_EDGE;
  std::vector<GeoPoint> gp(static_cast<std::size_t>(n_pts));
  for (int i = 0; i < n_pts; i++)
    gp[static_cast<std::size_t>(i)] = GeoPoint{pts[i].x, pts[i].y, pts[i].z};
  Edge *e = nullptr;
  if (!red_a_nmanif_e(level, r, found, n_pts, gp.data(), v0, v1, &e))
    return 0;
  make_edge(e);
  if (!found[0])
    make_vertex(*v0);
  if (!found[1])
    make_vertex(*v1);
  // The points from the edge's first vertex.
  Vertex *a = nullptr, *b = nullptr;
  // The kernel may start the edge at either end, so the points are put in the edge's own
  // direction. For points at x = 0, 1, 2 and an edge starting at x = 2, d0 is 2 and d1 is 0, so
  // they are stored as 2, 1, 0.
  red_g_ve(e, &a, &b);
  const GeoPoint pa = go_xyz(a), pb = go_xyz(b);
  const float d0 = GeoDist(&gp[0], &pa), d1 = GeoDist(&gp[0], &pb);
  std::vector<float> ordered;
  for (int i = 0; i < n_pts; i++) {
    const GeoPoint &p = gp[static_cast<std::size_t>(d1 > d0 ? i : n_pts - 1 - i)];
    ordered.insert(ordered.end(), {p.x, p.y, p.z});
  }
  Intrp_pts ep{n_pts - 1, 0, ordered.data()};
  rg_set_egeom(e, type, &ep);
  // The spline is reparameterised only after its points are stored on the edge; a line skips this
  // step.
  if (type == BSPL_EDGE && !red_reparm_spl(e, n_pts))
    return 0;
  if (newe)
    *newe = e;
  return 1;
}
