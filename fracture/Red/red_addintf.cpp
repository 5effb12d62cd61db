// Interface faces: a face added inside a region on the geometry level (and with the same points
// on every level below), or on the subdomain level to cut a geometry region into subdomains.
// When the face closes a volume the region is split on every level it was added on.

#include "Red/red_nmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif_int.h"
#include "Red/red_split.h"
#include "Sas/sas_geomdesc.h"

#include <cstddef>
#include <vector>

namespace {

// The construction normal of the face type; 0 when it cannot be computed.
int
construction_normal(Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, float normal[3])
{
  GeoPoint nv{0, 0, 0};
  int ok = 0;
  switch (type) {
  case PLAN_FACE:
    ok = red_constrnormplan(vts, pts, &nv);
    break;
  case BSPL_FACE:
    ok = red_constrnormbspl(vts, pts, &nv);
    break;
  case BZIE_FACE:
    ok = red_constrnormbzie(vts, pts, &nv);
    break;
  default:
    break;
  }
  normal[0] = nv.x;
  normal[1] = nv.y;
  normal[2] = nv.z;
  return ok;
}

// What both interface operations compute before touching the model: the corners' map points
// (tolerance tol), the construction point and the construction normal. A normal that cannot be
// computed would steer the wing-face searches with nothing, so the face is refused then.
struct FaceInput {
  int n = 0;
  std::vector<Map_pnt> coords;
  GeoPoint cp{0, 0, 0};
  float normal[3] = {0, 0, 0};
};

int
prepare(float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, FaceInput *in)
{
  in->n = vts ? vts->n_verts : 0;
  if (in->n < 3)
    return 0;
  in->coords.assign(static_cast<std::size_t>(in->n), Map_pnt{});
  const int status = rh_corner_parameters(type, vts, pts, in->coords.data(), &in->cp);
  if (status != 1)
    return status;
  if (construction_normal(type, vts, pts, in->normal) != 1)
    return 0;
  for (Map_pnt &c : in->coords)
    c.c_tol = tol;
  return 1;
}

// The per-level work of adding the face on levels top..MSH.
struct LevelFaces {
  std::vector<Edge *> edges[5], e_given[5];
  std::vector<Vertex *> verts[5], v_given[5];
  std::vector<int> fe[5], fv[5];
  Face *nf[5] = {};
  Region *nr[5] = {};
  Shell *constsh[5] = {}, *ns[5] = {};
};

// The face on level lv in region r: the given edges and vertices of the top level are the
// caller's, those of the levels below the down copies of the ones the caller flagged as found.
int
add_on_level(int lv,
             int top,
             FaceInput &in,
             Region *r,
             int loc,
             const int *fnd_edges,
             Edge **e_list,
             const int *fnd_verts,
             Vertex **v_list,
             LevelFaces &w)
{
  const std::size_t nn = static_cast<std::size_t>(in.n);
  w.edges[lv].assign(nn, nullptr);
  w.verts[lv].assign(nn, nullptr);
  w.fe[lv].assign(nn, 0);
  w.fv[lv].assign(nn, 0);
  w.e_given[lv].assign(nn, nullptr);
  w.v_given[lv].assign(nn, nullptr);
  for (std::size_t i = 0; i < nn; i++) {
    if (lv == top) {
      w.e_given[lv][i] = e_list ? e_list[i] : nullptr;
      w.v_given[lv][i] = v_list ? v_list[i] : nullptr;
      continue;
    }
    const Hchy_level up = static_cast<Hchy_level>(lv - 1);
    if (fnd_edges && fnd_edges[i])
      w.e_given[lv][i] = reinterpret_cast<Edge *>(
          red_lvl_child(up, EDGE, reinterpret_cast<char *>(w.e_given[lv - 1][i])));
    if (fnd_verts && fnd_verts[i])
      w.v_given[lv][i] = reinterpret_cast<Vertex *>(
          red_lvl_child(up, VERTEX, reinterpret_cast<char *>(w.v_given[lv - 1][i])));
  }
  red_setmodel(nm_model(lv));
  return red_a_genf(in.n, in.coords.data(), r, in.normal, w.edges[lv].data(), w.fe[lv].data(),
                    w.verts[lv].data(), w.fv[lv].data(), &w.nf[lv], &w.nr[lv], &w.constsh[lv],
                    &w.ns[lv], loc, w.e_given[lv].data(), w.v_given[lv].data());
}

void
regions_below(int top, Region *r[5])
{
  for (int lv = top; lv < MSH; lv++)
    r[lv + 1] = reinterpret_cast<Region *>(
        red_lvl_child(static_cast<Hchy_level>(lv), REGION, reinterpret_cast<char *>(r[lv])));
}

} // namespace

int
red_a_gintf(float tol,
            Geo_type type,
            Tplgy_pts *vts,
            Intrp_pts *pts,
            Region *r_const,
            Face **face,
            int loc,
            int *fnd_edges,
            Edge **e_list,
            int *fnd_verts,
            Vertex **v_list)
{
  FaceInput in;
  const int status = prepare(tol, type, vts, pts, &in);
  if (status != 1)
    return status;
  if (red_i_emptydb())
    red_a_mr();

  Region *r[5] = {};
  r[GEO] = r_const;
  if (!r[GEO]) {
    red_setmodel(GEO_MODEL);
    float cpf[3] = {in.cp.x, in.cp.y, in.cp.z};
    red_chk_region(cpf, &r[GEO]);
    if (!r[GEO])
      return 0;
  }
  // Subdomain cuts inside the region do not survive a geometry interface in it.
  if (!red_d_sdmregion(r[GEO]))
    return 0;
  regions_below(GEO, r);
  for (int lv = GEO; lv <= MSH; lv++) {
    if (!r[lv])
      return 0;
  }

  LevelFaces w;
  for (int lv = GEO; lv <= MSH; lv++) {
    const int ok = add_on_level(lv, GEO, in, r[lv], loc, fnd_edges, e_list, fnd_verts, v_list, w);
    if (ok != 1)
      return ok;
  }
  rh_new_face_records(GEO, w.nf, type, vts, pts, in.coords.data(), in.n, w.edges, w.fe[GEO].data(),
                      w.verts, w.fv[GEO].data(), nullptr);
  if (w.nr[GEO]) {
    if (!rh_new_regions(GEO, r, w.nr, w.constsh, w.ns, nullptr))
      return 0;
    red_setmodel(GEO_MODEL);
    red_chk_faceorient(r[GEO], w.nr[GEO], w.nf[GEO]);
  }
  *face = w.nf[GEO];
  return 1;
}

int
red_a_dintf(float tol,
            Geo_type type,
            Tplgy_pts *vts,
            Intrp_pts *pts,
            Region *r_const,
            Face **,
            int loc,
            int *fnd_edges,
            Edge **e_list,
            int *fnd_verts,
            Vertex **v_list)
{
  FaceInput in;
  const int status = prepare(tol, type, vts, pts, &in);
  if (status != 1)
    return status;

  Region *r[5] = {};
  red_setmodel(SDM_MODEL);
  r[SDM] = r_const;
  if (!r[SDM]) {
    Model *m = nullptr;
    red_getcurrmodel(&m);
    float cpf[3] = {in.cp.x, in.cp.y, in.cp.z};
    red_chk_region(cpf, &r[SDM]);
    if (!r[SDM] || !m || r[SDM] == m->mr_ptr) {
      red_edit_refuse("FREE_REGION");
      return 0;
    }
  }
  Region *r_geo =
      reinterpret_cast<Region *>(red_lvl_parent(SDM, REGION, reinterpret_cast<char *>(r[SDM])));
  regions_below(SDM, r);
  if (!r_geo)
    return 0;
  for (int lv = SDM; lv <= MSH; lv++) {
    if (!r[lv])
      return 0;
  }

  LevelFaces w;
  int ok = add_on_level(SDM, SDM, in, r[SDM], loc, fnd_edges, e_list, fnd_verts, v_list, w);
  if (ok != 1)
    return ok;
  // Sides along existing SDM edges: one SRG edge under each before the copies are made.
  for (int i = 0; i < in.n; i++) {
    if (w.fe[SDM][static_cast<std::size_t>(i)]) {
      ok = red_sqz_hde(w.edges[SDM][static_cast<std::size_t>(i)]);
      if (ok != 1)
        return ok;
    }
  }
  for (int lv = SRG; lv <= MSH; lv++) {
    ok = add_on_level(lv, SDM, in, r[lv], loc, fnd_edges, e_list, fnd_verts, v_list, w);
    if (ok != 1)
      return ok;
  }
  rh_new_face_records(SDM, w.nf, type, vts, pts, in.coords.data(), in.n, w.edges, w.fe[SDM].data(),
                      w.verts, w.fv[SDM].data(), r_geo);
  if (w.nr[SDM] && !rh_new_regions(SDM, r, w.nr, w.constsh, w.ns, r_geo))
    return 0;

  // The sides get their least subdivision again.
  red_setmodel(SRG_MODEL);
  for (int i = 0; i < in.n; i++) {
    Edge *srg = w.edges[SRG][static_cast<std::size_t>(i)];
    Egeomfunc *ops = rh_edge_ops(srg);
    int n_seg = 1;
    if (ops && ops->minsubdv_func)
      ops->minsubdv_func(reinterpret_cast<Edge_attrib *>(srg->a_ptr), &n_seg);
    float ratio = 1.0f;
    ok = red_sdv_ve(rh_resolve(srg), n_seg, &ratio, 1);
    if (ok != 1)
      return ok;
  }
  return 1;
}
