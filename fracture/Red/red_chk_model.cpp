// Whole-model checks: closure, homogeneity and manifoldness of a level, interface faces,
// crack regions, the element type of a mesh face, and the orientation repair after a region
// was made from the free region.

#include "Red/red_chk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_state.h"

#include <cstdint>
#include <initializer_list>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The sas_ queries hand back numbers and codes through a char pointer; this recovers the number so
// it can be compared with codes such as REGION or NO_ELEMENT.
intptr_t
n(const char *answer)
{
  return reinterpret_cast<intptr_t>(answer);
}

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// The model of the level after making it current; null when the level has no model.
Model *
level_model(M_sub_type level)
{
  if (red_i_emptydb())
    return nullptr;
  red_setmodel(level);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  // The current model may still be of another level, so its level is compared before it is handed
  // out. The requested level stays current after the call; the checks below do not restore the
  // previous one.
  return m && red_model_level(m) == level ? m : nullptr;
}

// Calls f on every member of a model ring until it answers true; true when one did.
template <class D, class F>
bool
any_of_ring(D *entry, D *D::*next, F f)
{
  if (!entry)
    return false;
  D *d = entry;
  do {
    if (f(d))
      return true;
    d = d->*next;
  } while (d && d != entry);
  return false;
}

Region *
free_region(const Model *m)
{
  return m ? m->mr_ptr : nullptr;
}

bool
slit(Edge *e)
{
  Face *f0 = nullptr, *f1 = nullptr;
  // The result of red_i_manife must come first: without it, two pointers still null would compare
  // equal and count as a slit.
  return red_i_manife(e, &f0, &f1) && f0 == f1;
}

bool
vertex_loop_vertex(const Vertex *v)
{
  return v->vvu_ptr && v->vvu_ptr->upptr == LOOPUSE;
}

bool
lone_vertex(const Vertex *v)
{
  return v->vvu_ptr && v->vvu_ptr->upptr == SHELL;
}

bool
wire_edge(const Edge *e)
{
  return e->eeu_ptr && e->eeu_ptr->upptr == SHELL;
}

bool
one_region_both_sides(Face *f)
{
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  // Two null regions also compare equal, so a face with no region on either side counts as a fault
  // here; red_chk_geointfc tests for null instead.
  return r1 == r2;
}

// The conditions of the two homogeneity checks on the current model m.
bool
faces_inhomogeneous(const Model *m, bool vertex_loops)
{
  if (any_of_ring(m->me_ptr, &Edge::e_next, slit))
    return true;
  return vertex_loops && any_of_ring(m->mv_ptr, &Vertex::v_next, vertex_loop_vertex);
}

bool
regions_inhomogeneous(const Model *m)
{
  return any_of_ring(m->mf_ptr, &Face::f_next, one_region_both_sides) ||
         any_of_ring(m->me_ptr, &Edge::e_next, wire_edge) ||
         any_of_ring(m->mv_ptr, &Vertex::v_next, lone_vertex);
}

void
set_outside(Faceuse *fu)
{
  // Both uses are written together so that a face never ends up with two sides of the same
  // orientation.
  if (!fu)
    return;
  fu->orientation = OUTSIDE;
  if (fu->fufu_mate_ptr)
    fu->fufu_mate_ptr->orientation = INSIDE;
}

// The child of a face on the level below (level records of the face's own level).
Face *
face_child(Face *f, M_sub_type level)
{
  if (!f || !f->a_ptr || !reinterpret_cast<Face_attrib *>(f->a_ptr)->data)
    return nullptr;
  const Sas_arg rec = a(f->a_ptr);
  // The level is that of f, not of the result: GEO_MODEL leads to the SDM face, and SDV_MODEL to
  // the mesh face.
  switch (level) {
  case GEO_MODEL:
    return reinterpret_cast<Face *>(sas_geo_face(GET_G_D_PTR, rec, 0, 0, 0));
  case SDM_MODEL:
    return reinterpret_cast<Face *>(sas_sdm_face(GET_D_S_PTR, rec, 0, 0, 0));
  case SRG_MODEL:
    return reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, rec, 0, 0, 0));
  case SDV_MODEL:
    return reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, rec, 0, 0, 0));
  default:
    return nullptr;
  }
}

} // namespace

int
red_chk_homogfaces(M_sub_type m_type)
{
  Model *m = level_model(m_type);
  // A level without a model or without edges has nothing to violate the rule and passes.
  if (!m || !m->me_ptr)
    return 1;
  return faces_inhomogeneous(m, m_type != SRG_MODEL) ? 0 : 1;
}

int
red_chk_homogregions(M_sub_type m_type)
{
  Model *m = level_model(m_type);
  if (!m || !m->mf_ptr)
    return 1;
  return regions_inhomogeneous(m) ? 0 : 1;
}

int
red_chk_closemodel(void)
{
  Model *m = level_model(GEO_MODEL);
  if (!m || !m->mr_ptr) {
    info("EMPTY_MODEL");
    return 0;
  }
  // Closed: the free region and at least one bounded region.
  if (m->mr_ptr->mr_next == m->mr_ptr)
    return 0;
  return red_chk_homogregions(GEO_MODEL);
}

int
red_chk_closeregion(void)
{
  Model *m = level_model(GEO_MODEL);
  if (!m || !m->mr_ptr || !m->mf_ptr) {
    info("EMPTY_MODEL");
    return 0;
  }
  // Only faces are tested, so wire edges and lone vertices, which fail red_chk_closemodel, do not
  // matter here.
  return any_of_ring(m->mf_ptr, &Face::f_next, one_region_both_sides) ? 0 : 1;
}

int
red_chk_nonmanifold(M_sub_type m_type)
{
  Model *m = level_model(m_type);
  if (!m || !m->mf_ptr)
    return 0;
  // The answer is 1 when none of the conditions is found and 0 when one is. Unlike the homogeneity
  // checks, a level without faces answers 0.
  return regions_inhomogeneous(m) || faces_inhomogeneous(m, true) ? 0 : 1;
}

int
red_chk_geointfc(void)
{
  Model *m = level_model(GEO_MODEL);
  if (!m)
    return 0;
  Region *outside = free_region(m);
  return any_of_ring(m->mf_ptr, &Face::f_next,
                     [&](Face *f) {
                       Region *r1 = nullptr, *r2 = nullptr;
                       red_g_rf(f, &r1, &r2);
                       // An interface has a bounded region on both sides; a face touching the free
                       // region is an outer one.
                       return r1 && r2 && r1 != outside && r2 != outside;
                     })
             ? 1
             : 0;
}

int
red_chk_sdmintfc(void)
{
  Model *m = level_model(SDM_MODEL);
  if (!m)
    return 0;
  return any_of_ring(m->mf_ptr, &Face::f_next,
                     [](Face *f) {
                       const Face_attrib *g = reinterpret_cast<Face_attrib *>(f->a_ptr);
                       return g && g->data && n(sas_sdm_face(GET_D_UPPTR, a(g), 0, 0, 0)) == REGION;
                     })
             ? 1
             : 0;
}

int
red_chk_reg_is_crk(Region *r)
{
  if (!r || !r->rs_ptr)
    return 0;
  Shell *s0 = r->rs_ptr, *s = s0;
  do {
    // Each shell is judged by its first face use alone; shells made of a wire edge or lone vertex
    // are passed over.
    if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
      Faceuse *fu = s->dwn.sfu_ptr;
      const DSentity side = sas_GetDSface(fu->fuf_ptr);
      if ((side == sMain || side == sOther) && fu->orientation == OUTSIDE)
        return 1;
    }
    s = s->rs_next;
  } while (s && s != s0);
  return 0;
}

int
red_chk_num_regions(int *n_reg, Region **only_reg)
{
  Model *m = nullptr;
  // Works on whichever model is current and selects no level itself.
  red_getcurrmodel(&m);
  int count = 0;
  if (m && m->mr_ptr) {
    Region *outside = m->mr_ptr;
    // The ring's head is the free region, so the walk starts behind it. For a ring of free, A,
    // crack, B the count is 2 and *only_reg is B; with no region counted, *only_reg is left as the
    // caller set it.
    for (Region *r = outside->mr_next; r && r != outside; r = r->mr_next) {
      if (red_chk_reg_is_crk(r))
        continue;
      count++;
      *only_reg = r;
    }
  }
  *n_reg = count;
  return 1;
}

int
red_chk_reg_is_crkfrt(Region *r)
{
  if (!r || !r->a_ptr || !reinterpret_cast<Region_attrib *>(r->a_ptr)->data)
    return 0;
  // The stored value is passed on as it is, not reduced to 0 or 1.
  return static_cast<int>(n(sas_geo_region(GET_TMPL, a(r->a_ptr), 0, 0, 0)));
}

void
red_chk_bemface(Face *f, Mesh_f_type *elem_type)
{
  *elem_type = NO_ELEMENT;
  // Five corners are accepted only in the shell topology state; otherwise a five-sided face stops
  // the walk at count 5 and stays NO_ELEMENT.
  const int max_corners = utl_state(TST_SHELL_TOPOLOGY, 0, 0) == 1 ? 5 : 4;
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  // A face with a second loop, or with a loop that is a single vertex, cannot be an element.
  if (!lu || lu->fulu_next != lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return;
  int count = 0;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  do {
    if (++count > max_corners)
      return;
    eu = eu->fwd.lueu_cw;
  } while (eu && eu != eu0);
  switch (count) {
  case 3:
    *elem_type = T3;
    break;
  case 4:
    *elem_type = Q4;
    break;
  case 5:
    *elem_type = QT5;
    break;
  default:
    break;
  }
}

int
red_chk_newfr(Face *exf, Region *r_sdv, Region **r)
{
  *r = nullptr;
  if (!level_model(MSH_MODEL) || !exf)
    return 0;
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(exf, &r1, &r2);
  if (!r1 || !r2)
    return 0;
  const bool typed1 = n(sas_msh_region(GET_M_R_TYPE, a(r1->a_ptr), 0, 0, 0)) != NO_ELEMENT;
  const bool typed2 = n(sas_msh_region(GET_M_R_TYPE, a(r2->a_ptr), 0, 0, 0)) != NO_ELEMENT;
  // Two typed regions mean that neither side is new.
  if (typed1 && typed2)
    return 0;
  // With one side typed, the untyped one is the new region.
  if (typed1 != typed2) {
    *r = typed1 ? r2 : r1;
    return 1;
  }
  // With neither side typed, the parent region decides: the new region is the one lying in r_sdv.
  // If both or neither do, the choice is ambiguous and the answer is 0.
  const bool in1 =
      reinterpret_cast<Region *>(sas_msh_region(GET_M_V_PTR, a(r1->a_ptr), 0, 0, 0)) == r_sdv;
  const bool in2 =
      reinterpret_cast<Region *>(sas_msh_region(GET_M_V_PTR, a(r2->a_ptr), 0, 0, 0)) == r_sdv;
  if (in1 == in2)
    return 0;
  *r = in1 ? r1 : r2;
  return 1;
}

void
red_chk_faceorient(Region *reg1, Region *reg2, Face *face)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *outside = free_region(m);
  // Nothing needs repair unless one of the two regions is the free region.
  if (!outside || (reg1 != outside && reg2 != outside))
    return;
  if (uikglobal.gbl_message) {
    uikglobal.gbl_message(Caution, "A new region was created from the FREE region with.\n");
    uikglobal.gbl_message(Caution, "the addition of this face.  Please check that the surface\n");
    uikglobal.gbl_message(Caution, "normals of any added faces point outwards from the model.\n");
  }
  Shell *s = outside->rs_ptr;
  if (s && s->downptr == FACEUSE && s->dwn.sfu_ptr) {
    Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
    do {
      // Only uses still marked SAME are set; those already INSIDE or OUTSIDE keep their
      // orientation. Only the free region's first shell is walked.
      if (fu->orientation == SAME)
        set_outside(fu);
      fu = fu->sfu_next;
    } while (fu && fu != fu0);
  }
  Face *child = face;
  for (M_sub_type level : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL}) {
    child = face_child(child, level);
    // Each child is the parent for the next step, so the first missing link ends the descent.
    if (!child)
      break;
    // The child's first use is taken as its outer side. The given face itself is not set in this
    // loop.
    set_outside(child->ffu_ptr);
  }
}
