// Boundary-element support: sub-domain numbers, the neighbourhood of an element, and the
// isoparametric surface elements (serendipity quadrilaterals, quadratic triangles).

#include "Sas/sas_bem.h"

#include "Red/red_adj.h"
#include "Sas/sas_int.h"
#include "Utl/utl_mesh_type.h"

#include <cmath>

namespace {

// A region is the exterior when its first shell starts with an OUTSIDE face use.
bool
exterior(const Region *r)
{
  // A null region, one without a shell, or one whose first shell does not start with a face use
  // counts as not exterior.
  const Shell *s = r ? r->rs_ptr : nullptr;
  return s && s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation == OUTSIDE;
}

// Climbs from face use to shell to region and gives null where the face use or its shell is
// missing.
Region *
region_of(const Faceuse *fu)
{
  return fu && fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
}

// Tests the attribute block and its data pointer; the callers here do so before passing the
// region's attributes to a level query.
bool
has_level_record(const Region *r)
{
  return r && r->a_ptr && reinterpret_cast<const Region_attrib *>(r->a_ptr)->data;
}

// The sub-domain number of the SDM region above an MSH region; 0 where a link is missing.
int
domain_number(Region *msh)
{
  // Climbs MSH, SDV, SRG, SDM and tests each region before asking it for its parent. Numbering
  // starts at 1, so 0 cannot be mistaken for an interior sub-domain.
  if (!has_level_record(msh))
    return 0;
  Region *sdv = reinterpret_cast<Region *>(sas_msh_region(GET_M_V_PTR, sas_a(msh->a_ptr), 0, 0, 0));
  if (!has_level_record(sdv))
    return 0;
  Region *srg = reinterpret_cast<Region *>(sas_sdv_region(GET_V_S_PTR, sas_a(sdv->a_ptr), 0, 0, 0));
  if (!has_level_record(srg))
    return 0;
  Region *sdm = reinterpret_cast<Region *>(sas_srg_region(GET_S_D_PTR, sas_a(srg->a_ptr), 0, 0, 0));
  if (!has_level_record(sdm))
    return 0;
  return static_cast<int>(sas_n(sas_sdm_region(GET_BEMDOMAIN_NUM, sas_a(sdm->a_ptr), 0, 0, 0)));
}

// The result is at most 8, which sizes the shape function arrays in sas_bem_InvElemMap. A result
// of 0 marks a type without shape functions.
int
node_count(int type)
{
  switch (type) {
  case T3:
    return 3;
  case Q4:
    return 4;
  case T6:
  case T6F:
    return 6;
  case Q8:
  case Q8F:
    return 8;
  default:
    return 0;
  }
}

constexpr int kMaxNewtonSteps = 50;
// Largest change in s and in t at which the iteration counts as settled.
constexpr float kNewtonStep = 0.001f;

} // namespace

int
sas_tul_NumbRegions(void)
{
  // The caller's current model is saved here and restored before the return, since red_g_b walks
  // whichever model is current.
  redPushModel();
  red_setmodel(SDM_MODEL);
  int count = 0;
  Region *first = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  for (Region *r = first; r;) {
    if (has_level_record(r)) {
      // The old number is cleared before the exterior test, so the exterior does not keep one from
      // an earlier run. With an exterior and two halves, the halves get 1 and 2 and the result is
      // 2.
      sas_sdm_region(CLR_BEMDOMAIN_NUM, sas_a(r->a_ptr), 0, 0, 0);
      if (!exterior(r))
        sas_sdm_region(SET_BEMDOMAIN_NUM, sas_a(r->a_ptr), ++count, 0, 0);
    }
    r = reinterpret_cast<Region *>(red_g_b(NEXT, REGION));
    // NEXT runs round a ring, so coming back to the first region ends the walk; a null result ends
    // it too.
    if (r == first)
      break;
  }
  redPopModel();
  return count;
}

// Expects a mesh-level face, since domain_number climbs from there. Numbers and regions come in
// the order red_g_rf gives them, and the result is 1 even when a number is 0.
int
sas_tul_face_reg(Face *f, int *num1, int *num2, Region **r1, Region **r2)
{
  Region *a = nullptr, *b = nullptr;
  red_g_rf(f, &a, &b);
  *num1 = domain_number(a);
  *num2 = domain_number(b);
  *r1 = a;
  *r2 = b;
  return 1;
}

// Returns 0 with codes and side untouched when both regions are exterior. Otherwise codes needs
// room for one entry per edge of the face's first loop.
int
sas_bem_GetElemEdgeFracCodes(Face *f, int *codes, DSentity *side)
{
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  const bool r2_out = exterior(r2);
  if (r2_out && exterior(r1))
    return 0;
  // The use inside r2, or inside r1 when r2 is the exterior.
  Region *other = r2_out ? r2 : r1;
  Faceuse *fu = f->ffu_ptr;
  // other is the region whose use is not wanted, so if the face's first use lies there, its mate
  // is taken.
  const bool mate = region_of(fu) == other;
  if (mate)
    fu = fu->fufu_mate_ptr;
  Loopuse *lu = nullptr;
  red_g_lufu(fu, FIRST, &lu);
  int count = 0;
  red_g_neulu(lu, &count);
  *side = sas_GetDSface(f);
  Edgeuse *eu = nullptr;
  red_g_eulu(lu, FIRST, &eu);
  for (int i = 0; i < count && eu; i++) {
    const int code =
        static_cast<int>(sas_n(sas_edge(GET_FRAC_CODE, sas_a(eu->eue_ptr->a_ptr), 0, 0, 0)));
    // The mate's loop is stored in walking order and the first use's loop backwards: with four
    // edges, the first edge goes to codes[0] for the mate and to codes[3] otherwise.
    codes[mate ? i : count - 1 - i] = code;
    red_g_eulu(lu, NEXT, &eu);
  }
  return 1;
}

// Fills as many entries as the type has nodes; for an unsupported type it returns 0 and writes
// nothing.
int
sas_bem_ElemShape(int type, const BemElemPar *par, float *n, float *dn_ds, float *dn_dt)
{
  const float s = par->s, t = par->t;
  switch (type) {
  case T3: {
    // The nodes sit at (s, t) = (0, 0), (0, 1) and (1, 0), and the three values add up to 1.
    const float v[3] = {1 - s - t, t, s}, ds[3] = {-1, 0, 1}, dt[3] = {-1, 1, 0};
    for (int i = 0; i < 3; i++) {
      n[i] = v[i];
      dn_ds[i] = ds[i];
      dn_dt[i] = dt[i];
    }
    return 1;
  }
  case Q4: {
    // Corners (-1,-1), (-1,1), (1,1), (1,-1).
    const float cs[4] = {-1, -1, 1, 1}, ct[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; i++) {
      // Each function is 1 at its own corner and 0 at the others: for node 0 at (-1, -1) it is 2 *
      // 2 / 4 = 1.
      n[i] = (1 + cs[i] * s) * (1 + ct[i] * t) / 4;
      dn_ds[i] = cs[i] * (1 + ct[i] * t) / 4;
      dn_dt[i] = ct[i] * (1 + cs[i] * s) / 4;
    }
    return 1;
  }
  case T6:
  case T6F: {
    // l is the third area coordinate, with derivative -1 in both s and t. Corners have even
    // indices and midsides odd ones: at s = 0, t = 0.5, l is 0.5 and entry 1 is 4 * 0.5 * 0.5 = 1.
    const float l = 1 - s - t;
    const float v[6] = {l * (2 * l - 1), 4 * t * l,       t * (2 * t - 1),
                        4 * s * t,       s * (2 * s - 1), 4 * s * l};
    const float ds[6] = {1 - 4 * l, -4 * t, 0, 4 * t, 4 * s - 1, 4 * l - 4 * s};
    const float dt[6] = {1 - 4 * l, 4 * l - 4 * t, 4 * t - 1, 4 * s, 0, -4 * s};
    for (int i = 0; i < 6; i++) {
      n[i] = v[i];
      dn_ds[i] = ds[i];
      dn_dt[i] = dt[i];
    }
    return 1;
  }
  case Q8:
  case Q8F: {
    // Midside nodes 2, 4, 6, 8 (indices 1, 3, 5, 7) at (-1,0), (0,1), (1,0), (0,-1).
    float v[8], ds[8], dt[8];
    // The midside functions come first because the corner loop below subtracts them.
    v[1] = (1 - t * t) * (1 - s) / 2;
    ds[1] = -(1 - t * t) / 2;
    dt[1] = -t * (1 - s);
    v[3] = (1 - s * s) * (1 + t) / 2;
    ds[3] = -s * (1 + t);
    dt[3] = (1 - s * s) / 2;
    v[5] = (1 - t * t) * (1 + s) / 2;
    ds[5] = (1 - t * t) / 2;
    dt[5] = -t * (1 + s);
    v[7] = (1 - s * s) * (1 - t) / 2;
    ds[7] = -s * (1 - t);
    dt[7] = -(1 - s * s) / 2;
    // Each corner: its bilinear function less half of each neighbouring midside function.
    const float cs[4] = {-1, -1, 1, 1}, ct[4] = {-1, 1, 1, -1};
    for (int c = 0; c < 4; c++) {
      // Corners take the even indices, and the + 7 with % 8 wraps round: corner 0 lies between
      // midsides 7 and 1.
      const int i = 2 * c, before = (i + 7) % 8, after = i + 1;
      // At midside (-1, 0) the bilinear part of corner 0 is 0.5 and v[1] is 1, so 0.5 - 1 / 2
      // gives the 0 needed there.
      v[i] = (1 + cs[c] * s) * (1 + ct[c] * t) / 4 - (v[before] + v[after]) / 2;
      ds[i] = cs[c] * (1 + ct[c] * t) / 4 - (ds[before] + ds[after]) / 2;
      dt[i] = ct[c] * (1 + cs[c] * s) / 4 - (dt[before] + dt[after]) / 2;
    }
    for (int i = 0; i < 8; i++) {
      n[i] = v[i];
      dn_ds[i] = ds[i];
      dn_dt[i] = dt[i];
    }
    return 1;
  }
  default:
    return 0;
  }
}

// Finds the (s, t) that maps to the target (u, v). out is written on success only, and the result
// is not limited to the element, so a target outside it can give values beyond the element's
// range.
int
sas_bem_InvElemMap(int type, const GeoSurfPar *target, const GeoSurfPar *nodal, BemElemPar *out)
{
  const int nn = node_count(type);
  if (nn == 0)
    return 0;
  BemElemPar p{0.5f, 0.5f};
  float n[8], ds[8], dt[8];
  // Newton's method on the map (s, t) -> sum N_i (u_i, v_i); a map that does not settle
  // within the step bound is reported rather than iterated for ever.
  for (int step = 0; step < kMaxNewtonSteps; step++) {
    sas_bem_ElemShape(type, &p, n, ds, dt);
    GeoSurfPar at{};
    GeoSurfInterp(&nn, n, nodal, &at);
    float jac[2][2], inv[2][2];
    GeoSurfJacob(&nn, ds, dt, nodal, jac);
    // A singular Jacobian gives no Newton step, so the search ends with 0.
    if (GeoInvert2x2(jac, inv) != GeoValid)
      return 0;
    const float du = at.u - target->u, dv = at.v - target->v;
    // The error (du, dv) is multiplied as a row vector from the left, which is why the second
    // index of inv selects s or t.
    const float s = p.s - (inv[0][0] * du + inv[1][0] * dv);
    const float t = p.t - (inv[0][1] * du + inv[1][1] * dv);
    // Stops at once on an overflow or NaN, which would otherwise feed the next evaluation.
    if (!std::isfinite(s) || !std::isfinite(t))
      return 0;
    const bool settled = std::fabs(s - p.s) <= kNewtonStep && std::fabs(t - p.t) <= kNewtonStep;
    p = {s, t};
    if (settled) {
      *out = p;
      return 1;
    }
  }
  return 0;
}

// The length of the cross product of the two tangents is the area scale of the map. For a T3 with
// corners (0, 0, 0), (0, 1, 0), (1, 0, 0) it is 1, twice the triangle's area; parallel tangents
// give 0.
float
sas_bem_SurfJacobian(int n, const GeoPoint *pts, const float *dn_ds, const float *dn_dt)
{
  GeoPoint xs{0, 0, 0}, xt{0, 0, 0};
  for (int i = 0; i < n; i++) {
    xs.x += dn_ds[i] * pts[i].x;
    xs.y += dn_ds[i] * pts[i].y;
    xs.z += dn_ds[i] * pts[i].z;
    xt.x += dn_dt[i] * pts[i].x;
    xt.y += dn_dt[i] * pts[i].y;
    xt.z += dn_dt[i] * pts[i].z;
  }
  GeoPoint c;
  GeoCrossProd(&xs, &xt, &c);
  return GeoVecLen(&c);
}
