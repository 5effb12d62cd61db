// Crack faces given as polygons: the polygon is located against the geometry level and
// inserted on every level as an embedded crack (its whole boundary a new front) or as a
// surface crack (a contiguous run of its sides on existing edges, the crack mouth), then given
// its level records, links, subdivision and crack object. Also the split of a crack face by a
// straight edge and the merge of the two faces at a crack-surface edge.

#include "Red/red_crk.h"

#include "Red/red_addcrk_int.h"

#include "Err/err_pckg.h"
#include "Odcp/odc_object.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_mrggf.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

template <class T>
T *
down(int lv, Desc_type kind, T *x)
{
  return rh_child(lv, kind, x);
}

// The copies of a GEO entity on all five levels (null below a missing link).
template <class T>
void
images(Desc_type kind, T *geo, T *out[5])
{
  out[GEO] = geo;
  for (int lv = GEO; lv < MSH; lv++)
    out[lv + 1] = out[lv] ? down(lv, kind, out[lv]) : nullptr;
}

// The zero-volume regions of an embedded crack: level records, links, and the GEO region's box
// on all five.
void
crack_regions(Region *const nr[5])
{
  // All five regions must be non-null, since a_ptr is read unchecked; red_a_intrcrk returns
  // earlier when one is missing.
  for (int lv = GEO; lv <= MSH; lv++)
    sas_region(rh_make_request(lv, REGION), go_arg(nr[lv]->a_ptr), 0, 0, 0);
  rc_relink(REGION, nr);
  red_setmodel(GEO_MODEL);
  float box[6];
  red_chk_bndbox(nr[GEO], box);
  for (int lv = GEO; lv <= MSH; lv++)
    sas_region(SET_REGION_BOX, go_arg(nr[lv]->a_ptr), go_arg(box), 0, 0);
}

} // namespace

void
rc_tag_face_pair(Face *f, OdcObject crk)
{
  sas_SetCrkGeoFace(f, crk);
  if (Face *m = sas_GetMateFace(f))
    sas_SetCrkGeoFace(m, crk);
}

void
rc_tag_edge_pair(Edge *e, OdcObject crk)
{
  sas_SetCrkGeoEdge(e, crk);
  if (Edge *m = sas_GetMateEdge(e))
    sas_SetCrkGeoEdge(m, crk);
}

// A mouth edge on the front of a crack of another object makes that crack crk's: the last
// such edge decides. 0 when a mouth edge is already a surface, open or branch edge.
int
rc_merge_crack_objects(OdcObject crk, int n_crke, Edge **e_crk)
{
  // Marks that no other object has been seen; a front edge whose lookup fails leaves the earlier
  // finding in place.
  constexpr OdcObject kNone = static_cast<OdcObject>(-1);
  OdcObject other = kNone;
  for (int i = 0; i < n_crke; i++) {
    const DCedge cat = sas_GetDCedge(e_crk[i]);
    if (cat == eSurf || cat == eOpenBdry || cat == eBranch)
      return 0;
    if (cat == eFrntBdry) {
      OdcObject o = kNone;
      if (sas_GetCrkGeoEdge(e_crk[i], &o))
        other = o;
    }
  }
  if (other != kNone && other != crk) {
    red_setmodel(GEO_MODEL);
    // The entities are renumbered before the old object is freed, so that they do not go on naming
    // an object that is gone.
    red_ReplaceCrackNum(other, crk);
    OdcSendMsg(other, "free", 0, 0, 0, 0, 0, 0);
  }
  return 1;
}

// Inserts the polygon as an embedded crack on all five levels. The checks come first, then the
// topology level by level, then records, links and tags. e_frnt and v_frnt must each have room for
// n entries and are filled only on success. A status other than 1 from the corner mapping is
// handed back unchanged.
int
red_a_intrcrk(OdcObject crk,
              float tol,
              Geo_type type,
              Tplgy_pts *vts,
              Intrp_pts *pts,
              Edge **e_frnt,
              Vertex **v_frnt)
{
  const int n = vts ? vts->n_verts : 0;
  if (n < 3 || !e_frnt || !v_frnt)
    return 0;
  const std::size_t nn = static_cast<std::size_t>(n);
  std::vector<Map_pnt> coords(nn, Map_pnt{});
  const int status = rh_corner_map_points(type, vts, pts, coords.data());
  if (status != 1)
    return status;
  GeoPoint cp{0, 0, 0};
  red_constrpntplan(vts, pts, &cp);
  {
    std::vector<GeoPoint> outline(nn);
    for (std::size_t i = 0; i < nn; i++)
      outline[i] = GeoPoint{vts->points[3 * i], vts->points[3 * i + 1], vts->points[3 * i + 2]};
    if (!red_chk_embedded_crack(tol, n, outline.data(), &cp))
      return 0;
  }

  // The crack's region: the SDM region holding the centroid (else the free region).
  Region *r[5] = {};
  if (!rh_region_copies_at(cp, r))
    return 0;

  // Checked for all levels before the first insertion; found out inside the loop below, a missing
  // copy would leave the levels above it already cracked.
  for (int lv = GEO; lv <= MSH; lv++)
    if (!r[lv])
      return 0;

  std::vector<Edge *> edges[5];
  std::vector<Vertex *> verts[5];
  Face *f[5] = {};
  Region *nr[5] = {};
  for (int lv = GEO; lv <= MSH; lv++) {
    edges[lv].assign(nn, nullptr);
    verts[lv].assign(nn, nullptr);
    rh_level(lv);
    if (!red_a_genintrcrk(n, coords.data(), r[lv], edges[lv].data(), verts[lv].data(), &f[lv],
                          &nr[lv]) ||
        !nr[lv])
      return 0;
  }

  // Zero flags mark the sides and corners as new, in contrast to the ones red_a_surfcrk sets for
  // its existing mouth.
  const std::vector<int> none(nn, 0);
  rh_new_face_records(GEO, f, type, vts, pts, coords.data(), n, edges, none.data(), verts,
                      none.data(), nullptr);
  crack_regions(nr);

  red_setmodel(GEO_MODEL);
  rc_tag_face_pair(f[GEO], crk);
  for (std::size_t i = 0; i < nn; i++) {
    sas_SetCrkGeoEdge(edges[GEO][i], crk);
    e_frnt[i] = edges[GEO][i];
    v_frnt[i] = verts[GEO][i];
  }
  return 1;
}

// Inserts a crack whose first n_crke sides are existing edges and whose other n_frne sides become
// the front. v_crk holds the n_crke - 1 vertices between the tips; e_frnt needs n_frne entries and
// v_frnt one fewer. With 2 mouth and 3 front sides, corner 0 is tip0, 1 is v_crk[0], 2 is tip1,
// and 3 and 4 are new.
int
red_a_surfcrk(OdcObject crk,
              int n_crke,
              int n_frne,
              Edge **e_crk,
              Vertex **v_crk,
              Vertex *tip0,
              Vertex *tip1,
              Geo_type type,
              Tplgy_pts *vts,
              Intrp_pts *pts,
              int tip0_offset,
              Edge **e_frnt,
              Vertex **v_frnt)
{
  const int n = n_crke + n_frne;
  if (n_crke < 1 || n_frne < 1 || !vts || vts->n_verts != n || !e_crk || !tip0 || !tip1)
    return 0;
  // A single mouth edge has no vertex between the tips, so v_crk may then be null.
  if (n_crke > 1 && !v_crk)
    return 0;
  if (!rc_merge_crack_objects(crk, n_crke, e_crk))
    return 0;

  const std::size_t nn = static_cast<std::size_t>(n), nc = static_cast<std::size_t>(n_crke),
                    nf = static_cast<std::size_t>(n_frne);
  std::vector<Map_pnt> corner(nn, Map_pnt{}), coords(nn, Map_pnt{});
  const int status = rh_corner_map_points(type, vts, pts, corner.data());
  if (status != 1)
    return status;
  // Rotates the corners so that tip0 comes first: with n = 5 and an offset of 3, coords[0] is
  // corner[3] and coords[2] is corner[0]. The offset must not be negative.
  for (std::size_t k = 0; k < nn; k++)
    coords[k] = corner[(static_cast<std::size_t>(tip0_offset) + k) % nn];

  // Done before the lower copies are looked up, so that the pointers gathered below are those that
  // exist after this step.
  for (std::size_t i = 0; i < nc; i++) {
    const int ok = red_sqz_hge(e_crk[i]);
    if (ok != 1)
      return ok;
  }

  // Per level: the mouth edges, and the face's corners tip0, mouth vertices, tip1, front.
  std::vector<Edge *> edges[5];
  std::vector<Vertex *> verts[5];
  for (int lv = GEO; lv <= MSH; lv++) {
    edges[lv].assign(nn, nullptr);
    verts[lv].assign(nn, nullptr);
  }
  for (std::size_t i = 0; i < nc; i++)
    edges[GEO][i] = e_crk[i];
  verts[GEO][0] = tip0;
  for (std::size_t i = 1; i < nc; i++)
    verts[GEO][i] = v_crk[i - 1];
  verts[GEO][nc] = tip1;
  for (int lv = GEO; lv < MSH; lv++) {
    rh_level(lv);
    // Each level is reached from the one above it, so a missing copy leaves null on all levels
    // below.
    for (std::size_t i = 0; i < nc; i++)
      edges[lv + 1][i] = edges[lv][i] ? down(lv, EDGE, edges[lv][i]) : nullptr;
    for (std::size_t i = 0; i <= nc; i++)
      verts[lv + 1][i] = verts[lv][i] ? down(lv, VERTEX, verts[lv][i]) : nullptr;
  }

  // A level without its copy of the mouth is refused before any level is cracked.
  for (int lv = GEO; lv <= MSH; lv++)
    for (std::size_t i = 0; i <= nc; i++)
      if (!verts[lv][i] || (i < nc && !edges[lv][i]))
        return 0;
  Face *f[5] = {};
  for (int lv = GEO; lv <= MSH; lv++) {
    rh_level(lv);
    // The new front entities are written behind the mouth in the same arrays: edges from slot nc,
    // vertices from slot nc + 1, after tip1.
    const int ok =
        red_a_gensurfcrk(n_crke, n_frne, edges[lv].data(), verts[lv][0], verts[lv][nc],
                         coords.data(), edges[lv].data() + nc, verts[lv].data() + nc + 1, &f[lv]);
    if (ok != 1)
      return ok;
  }

  // Ones mark what existed before. There is one more vertex than edge because both tips count: for
  // 2 mouth and 3 front sides, fe is 1 1 0 0 0 and fv is 1 1 1 0 0.
  std::vector<int> fe(nn, 0), fv(nn, 0);
  for (std::size_t i = 0; i < nc; i++)
    fe[i] = 1;
  for (std::size_t i = 0; i <= nc; i++)
    fv[i] = 1;
  rh_new_face_records(GEO, f, type, vts, pts, coords.data(), n, edges, fe.data(), verts, fv.data(),
                      nullptr);
  for (std::size_t i = 0; i < nc; i++) {
    Edge *x[5];
    for (int lv = GEO; lv <= MSH; lv++)
      x[lv] = edges[lv][i];
    rc_relink(EDGE, x);
  }
  // Runs over the vertices strictly inside the mouth; the tips, at 0 and nc, are left out, and
  // with one mouth edge nothing is done.
  for (std::size_t i = 1; i < nc; i++) {
    Vertex *x[5];
    for (int lv = GEO; lv <= MSH; lv++)
      x[lv] = verts[lv][i];
    sas_geo_vertex(CLR_SPLIT_GV, go_arg(x[GEO]->a_ptr), 0, 0, 0);
    rc_relink(VERTEX, x);
  }

  red_setmodel(SRG_MODEL);
  // Covers all n sides, the mouth edges squeezed above as well as the new front.
  for (std::size_t i = 0; i < nn; i++) {
    const int ok = rh_min_subdivide(edges[SRG][i]);
    if (ok != 1)
      return ok;
  }

  red_setmodel(GEO_MODEL);
  rc_tag_face_pair(f[GEO], crk);
  for (std::size_t k = 0; k < nf; k++) {
    sas_SetCrkGeoEdge(edges[GEO][nc + k], crk);
    e_frnt[k] = edges[GEO][nc + k];
    // The last front edge ends at tip0, so there is one vertex fewer than there are edges.
    if (k + 1 < nf)
      v_frnt[k] = verts[GEO][nc + 1 + k];
  }
  for (std::size_t i = 0; i < nc; i++)
    rc_tag_edge_pair(e_crk[i], crk);
  return 1;
}

// Matches the polygon's corners and sides to existing geometry and chooses the insertion: no side
// on an existing edge gives an embedded crack, one contiguous run of such sides a surface crack.
// Other arrangements are refused with a message key. Matched corners are written back into
// vts->points, so the caller's polygon can change even when the crack is refused.
int
red_a_crk(OdcObject crk, float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts)
{
  const int n = vts ? vts->n_verts : 0;
  if (n < 3 || !vts->points)
    return 0;
  if (red_i_emptydb())
    red_a_mr();
  red_setmodel(GEO_MODEL);

  const std::size_t nn = static_cast<std::size_t>(n);
  std::vector<GeoPoint> p(nn);
  for (std::size_t i = 0; i < nn; i++)
    p[i] = GeoPoint{vts->points[3 * i], vts->points[3 * i + 1], vts->points[3 * i + 2]};
  std::vector<Vertex *> verts(nn, nullptr);
  std::vector<int> found(nn, 0);
  red_chk_verts(tol, n, p.data(), verts.data(), found.data());
  int first = -1;
  for (std::size_t i = 0; i < nn; i++) {
    if (!found[i])
      continue;
    // Remembered so that a polygon touching the geometry at corners only can be told from one that
    // is free of it.
    if (first < 0)
      first = static_cast<int>(i);
    vts->points[3 * i] = p[i].x;
    vts->points[3 * i + 1] = p[i].y;
    vts->points[3 * i + 2] = p[i].z;
    if (sas_GetDSvt(verts[i]) == sMain) {
      red_edit_refuse("NO_CRK_INTERACTION");
      return 0;
    }
  }

  std::vector<Edge *> side(nn, nullptr);
  std::vector<int> n_found(nn, 0);
  int n_crke = 0;
  for (std::size_t i = 0; i < nn; i++) {
    // Side i joins corner i to the next one and wraps round: with n = 4, side 3 joins corners 3
    // and 0.
    const std::size_t nx = (i + 1) % nn;
    if (!found[i] || !found[nx])
      continue;
    Face *ef = nullptr;
    red_chk_ev(verts[i], verts[nx], &side[i], &n_found[i], &ef);
    Edge *e = side[i];
    if (!e)
      continue;
    n_crke++;
    if (red_g_nfe_unique(e) != 2) {
      red_edit_refuse("NONMANIF_CRKBDRYE");
      return 0;
    }
    // A side on an existing crack front must have a main-side face on its left, seen from corner
    // i; otherwise the two cracks are oriented differently.
    if (sas_GetDCedge(e) == eFrntBdry) {
      Face *rf = nullptr, *lf = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      red_g_fmanife(e, OUTSIDE, verts[i], &rf, &lf, &rl, &ll);
      if (!lf || sas_GetDSface(lf) != sMain) {
        red_edit_refuse("DIFF_ADJCRK_ORIENT");
        return 0;
      }
    }
  }

  // With all sides on existing edges none would be left to form the front.
  if (n_crke == n) {
    red_edit_refuse("ALL_CRKBDRY_EXIST");
    return 0;
  }
  if (n_crke == 0) {
    if (first >= 0) {
      red_edit_refuse("ONE_CRKTOUCH_PT");
      return 0;
    }
    std::vector<Edge *> e_frnt(nn, nullptr);
    std::vector<Vertex *> v_frnt(nn, nullptr);
    return red_a_intrcrk(crk, tol, type, vts, pts, e_frnt.data(), v_frnt.data());
  }

  // The end of the mouth run: the first side after a mouth side that is not one. The scan
  // starts at a mouth side, so that a run ending at corner 0 (the polygon's last side) is found
  // as well as one that starts there.
  int mouth = 0;
  while (mouth < n && !side[static_cast<std::size_t>(mouth)])
    mouth++;
  int e_idx = -1, s_idx = -1;
  // Ends with a hit, because at least one side is not a mouth side here. The index serves twice:
  // side e_idx is the first front side, and corner e_idx is where the mouth ends.
  for (int k = 1; k <= n && e_idx < 0; k++) {
    const int i = (mouth + k) % n;
    if (!side[static_cast<std::size_t>(i)])
      e_idx = i;
  }
  // Going on round from the end of the run, the next matched side is where a mouth run starts.
  for (int k = 1; k <= n && s_idx < 0; k++) {
    const int i = (e_idx + k) % n;
    if (n_found[static_cast<std::size_t>(i)] == 1)
      s_idx = i;
  }
  // The second case is a run that wraps past corner 0. With n = 5 and mouth sides 4 and 0, e_idx
  // is 1 and s_idx is 4, and 4 - 1 equals 5 - 2. With mouth sides 0 and 2, e_idx is 1 and s_idx is
  // 2, and 1 is not 3, so the polygon is refused.
  const bool contiguous = s_idx >= 0 && ((e_idx > s_idx && e_idx - s_idx == n_crke) ||
                                         (e_idx <= s_idx && s_idx - e_idx == n - n_crke));
  if (!contiguous) {
    red_edit_refuse("NO_CONTIG_CRKBDRY");
    return 0;
  }

  const std::size_t nc = static_cast<std::size_t>(n_crke), s = static_cast<std::size_t>(s_idx);
  std::vector<Edge *> e_crk(nc), e_frnt(nn - nc, nullptr);
  std::vector<Vertex *> v_crk(nc, nullptr), v_frnt(nn - nc, nullptr);
  for (std::size_t k = 0; k < nc; k++)
    e_crk[k] = side[(s + k) % nn];
  for (std::size_t k = 1; k < nc; k++)
    v_crk[k - 1] = verts[(s + k) % nn];
  // s_idx goes along as tip0_offset, since vts still has the caller's corner order while the edge
  // and vertex lists start at the mouth.
  return red_a_surfcrk(crk, n_crke, n - n_crke, e_crk.data(), v_crk.data(), verts[s],
                       verts[static_cast<std::size_t>(e_idx)], type, vts, pts, s_idx, e_frnt.data(),
                       v_frnt.data());
}

// Splits the face shared by v0 and v1 along a straight edge between them. f0 and f1 are set only
// when 1 is returned.
int
red_spt_crkf(Vertex *v0, Vertex *v1, Face **f0, Face **f1)
{
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  if (!v0 || !v1 || !red_chk_cmnface(v0, v1, &f) || !f) {
    err_direct_error(ERR_INFORMATION, "RED", "NOT_SPTCRKF_CMNVTS",
                     "red_spt_crkf: the two vertices do not lie on one face;",
                     " the crack face cannot be split between them.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  const GeoPoint p0 = go_xyz(v0), p1 = go_xyz(v1);
  // The tolerance is a twentieth of the distance between the vertices: 0.1 for vertices 2 apart.
  const float tol =
      0.05f * std::sqrt((p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y) +
                        (p1.z - p0.z) * (p1.z - p0.z));
  // Without a mapping function the factors stay 1, and the tolerances in u and v equal the spatial
  // one.
  float ratio[2] = {1.0f, 1.0f};
  Fgeomdesc_attr *desc = rh_fdesc(f);
  if (desc && desc->geo_func && desc->geo_func->maptol_func)
    desc->geo_func->maptol_func(desc, ratio);
  Map_pnt line[2] = {};
  Vertex *v[2] = {v0, v1};
  for (int k = 0; k < 2; k++) {
    Vertexuse *vu = nullptr;
    // The parameters belong to the vertex's use on this face, so the use is looked up on f rather
    // than taken from the vertex.
    red_chk_vuonface(v[k], f, &vu);
    const GeoSurfPar uv = go_uv(vu);
    const GeoPoint x = go_xyz(v[k]);
    line[k] = Map_pnt{f, GEO, tol, x.x, x.y, x.z, ratio[0] * tol, ratio[1] * tol, uv.u, uv.v, v[k]};
  }
  Edge *e = nullptr;
  Face *cut = nullptr;
  if (!red_a_ge(line, &e, &cut) || !e)
    return 0;
  red_setmodel(GEO_MODEL);
  Face *a = nullptr, *b = nullptr;
  // The same face on both sides means that the edge was added without dividing anything.
  if (!red_i_manife(e, &a, &b) || a == b) {
    err_direct_error(ERR_INFORMATION, "RED", "FAIL_SPTCRKF",
                     "red_spt_crkf: the new edge does not part two faces;",
                     " the crack face was not split.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  float xyz[6] = {p0.x, p0.y, p0.z, p1.x, p1.y, p1.z};
  Vertex *ea = nullptr, *eb = nullptr;
  red_g_ve(e, &ea, &eb);
  // The end points must follow the edge's own direction; when it starts at v1 the two triples are
  // swapped.
  if (ea != v0) {
    const float t[3] = {xyz[0], xyz[1], xyz[2]};
    for (int k = 0; k < 3; k++) {
      xyz[k] = xyz[k + 3];
      xyz[k + 3] = t[k];
    }
  }
  Intrp_pts ep{1, 0, xyz};
  sas_edge(SET_E_GEOTYPE, go_arg(e->a_ptr), LINE_EDGE, go_arg(&ep), 0);
  Edge *x[5];
  images(EDGE, e, x);
  // The line geometry set on the GEO edge is copied down as far as SRG, skipping levels with no
  // copy of the edge; MSH is not included.
  for (int lv = SDM; lv <= SRG; lv++)
    if (x[lv])
      sas_edge(CPY_E_GEOTYPE, go_arg(x[lv]->a_ptr), go_arg(e->a_ptr), 0, 0);
  *f0 = a;
  *f1 = b;
  return 1;
}

// Accepts only an edge classed as crack surface; a null edge gets the same message. The result is
// that of red_mrg_gf, and the face it reports through its second argument is not passed on.
int
red_mrg_crkf(Edge *e)
{
  if (!e || sas_GetDCedge(e) != eSurf) {
    err_direct_error(ERR_INFORMATION, "RED", "NOT_MRGF_CRKFE",
                     "red_mrg_crkf: could not merge crack faces\n",
                     " given edge is not a crack surface edge.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  Face *gone = nullptr;
  return red_mrg_gf(e, &gone);
}
