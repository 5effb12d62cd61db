// The modeler's whole-model checks on its one level: closed, homogeneous and non-manifold
// models, interface faces, bounded regions and their boxes, faces with one region on both
// sides and the element kind of a face.

#include "Red/red_chk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_query_int.h"

#include <algorithm>

namespace {

// The member pointer lets the edge, vertex, face and region rings share one walk. rq_walk gives
// back the entity at which fn answered true, so the search stops at the first hit; an empty ring
// answers false.
template <class D, class Fn>
bool
any_of_ring(D *entry, D *D::*next, Fn fn)
{
  return entry && rq_walk(
                      entry, [&](D *x) { return x->*next; }, fn) != nullptr;
}

bool
slit(Edge *e)
{
  Face *f0 = nullptr, *f1 = nullptr;
  return red_i_manife(e, &f0, &f1) && f0 == f1;
}

bool
vertex_loop_vertex(const Vertex *v)
{
  return v->vvu_ptr && v->vvu_ptr->upptr == LOOPUSE;
}

bool
one_region_both_sides(Face *f)
{
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  return r1 == r2;
}

bool
faces_inhomogeneous(const Model *m)
{
  return any_of_ring(m->me_ptr, &Edge::e_next, slit) ||
         any_of_ring(m->mv_ptr, &Vertex::v_next, vertex_loop_vertex);
}

// A wire edge or a lone vertex in a shell has the same region all round it, just as a face with
// one region on both sides has, so each of them makes the regions inhomogeneous.
bool
regions_inhomogeneous(const Model *m)
{
  return any_of_ring(m->mf_ptr, &Face::f_next, one_region_both_sides) ||
         any_of_ring(m->me_ptr, &Edge::e_next, [](Edge *e) { return rq_wire_edge(e); }) ||
         any_of_ring(m->mv_ptr, &Vertex::v_next,
                     [](Vertex *v) { return v->vvu_ptr && v->vvu_ptr->upptr == SHELL; });
}

// While first is set, box holds no values yet and must be copied over, not compared. After that
// each axis grows as a pair: 0 to 1 widened by -2 to 0.5 becomes -2 to 1.
void
widen(float *box, const float *o, bool &first)
{
  if (first) {
    std::copy(o, o + 6, box);
    first = false;
    return;
  }
  for (int k = 0; k < 6; k += 2) {
    box[k] = std::min(box[k], o[k]);
    box[k + 1] = std::max(box[k + 1], o[k + 1]);
  }
}

} // namespace

int
red_chk_homogfaces(void)
{
  Model *m = red_st.curr_model;
  if (!m || !m->me_ptr)
    return 1;
  return faces_inhomogeneous(m) ? 0 : 1;
}

int
red_chk_homogregions(void)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mf_ptr)
    return 1;
  return regions_inhomogeneous(m) ? 0 : 1;
}

int
red_chk_closemodel(void)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mr_ptr) {
    err_assert_error(ERR_INFORMATION, "EMPTY_MODEL", nullptr, ERR_NO_PARAM);
    return 0;
  }
  // The regions form a ring, so a first region that is its own successor is the only one and
  // nothing is enclosed.
  if (m->mr_ptr->mr_next == m->mr_ptr)
    return 0;
  return red_chk_homogregions();
}

int
red_chk_nonmanifold(void)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mf_ptr)
    return 0;
  return regions_inhomogeneous(m) || faces_inhomogeneous(m) ? 0 : 1;
}

int
red_chk_geointfc(void)
{
  Model *m = red_st.curr_model;
  if (!m)
    return 0;
  // The first region in the ring stands for the outside. A face counts as an interface only if
  // both its regions exist and neither is this one.
  Region *outside = m->mr_ptr;
  return any_of_ring(m->mf_ptr, &Face::f_next,
                     [&](Face *f) {
                       Region *r1 = nullptr, *r2 = nullptr;
                       red_g_rf(f, &r1, &r2);
                       return r1 && r2 && r1 != outside && r2 != outside;
                     })
             ? 1
             : 0;
}

int
red_chk_num_regions(int *n_reg, Region **only_reg)
{
  Model *m = red_st.curr_model;
  int count = 0;
  if (m && m->mr_ptr) {
    Region *outside = m->mr_ptr;
    // The walk starts behind the outside region and stops on reaching it. With no other region it
    // starts on the outside region itself and counts 0. *only_reg is overwritten at each region,
    // so it is the sole one only when the count is 1.
    rq_walk(
        outside->mr_next, [](Region *x) { return x->mr_next; },
        [&](Region *r) {
          if (r == outside)
            return true;
          count++;
          *only_reg = r;
          return false;
        });
  }
  *n_reg = count;
  return 1;
}

int
red_chk_face_regions(void)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mf_ptr)
    return 1;
  int count = 0;
  rq_walk(
      m->mf_ptr, [](Face *x) { return x->f_next; },
      [&](Face *f) {
        if (one_region_both_sides(f))
          count++;
        // Answering false keeps rq_walk going, so every face is looked at.
        return false;
      });
  return count;
}

void
red_chk_bndbox(Region *r, float *bnd_box)
{
  if (!r || !bnd_box)
    return;
  bool first = true;
  // The box is gathered here and copied out only if something widened it. Callers can therefore
  // preset bnd_box and find their values kept for a region without extent.
  float box[6];
  rq_each_shell(r, [&](Shell *s) {
    // A lone vertex counts only in the region's first shell and while nothing else has set the
    // box; it gives a box of zero size at its position.
    if (s->downptr == VERTEXUSE && s == r->rs_ptr && s->dwn.svu_ptr && first) {
      const GeoPoint p = rq_xyz(s->dwn.svu_ptr->vuv_ptr);
      const float b[6] = {p.x, p.x, p.y, p.y, p.z, p.z};
      widen(box, b, first);
      return false;
    }
    rq_each_fu(s, [&](Faceuse *fu) {
      Face *f = fu->fuf_ptr;
      Fgeomdesc_attr *d = rq_fdesc(f);
      float fb[6];
      if (d && sas_fops(d)->bndbox_func && sas_fops(d)->bndbox_func(rq_fatt(f), fb))
        widen(box, fb, first);
      return false;
    });
    return false;
  });
  if (!first)
    std::copy(box, box + 6, bnd_box);
}

void
red_chk_bemface(Face *f, int *type)
{
  *type = 0;
  Loopuse *lu = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
  // A face with a second loop, or whose loop is a single vertex, keeps type 0.
  if (!lu || lu->fulu_next != lu || lu->downptr != EDGEUSE)
    return;
  int count = 0;
  // The walk stops at the fifth use, enough to tell a larger loop from one of four: a face of 20
  // edges leaves count at 5 and type at 0.
  rq_each_eu(lu, [&](Edgeuse *) { return ++count > 4; });
  if (count == 3)
    *type = 1;
  else if (count == 4)
    *type = 2;
}

void
red_chk_modelsize(float *center, float *half_size)
{
  center[0] = center[1] = center[2] = 0.0f;
  *half_size = 0.0f;
  Model *m = red_st.curr_model;
  const auto *rec = m ? reinterpret_cast<const Model_attrib *>(m->a_ptr) : nullptr;
  if (!rec || !rec->data)
    return;
  // The box comes as minimum and maximum per axis. For -1 to 3, 0 to 2 and 0 to 1 the centre is
  // (1, 1, 0.5) and the half size 2, from the x extent of 4.
  float box[6] = {0, 0, 0, 0, 0, 0};
  sas_geo_model(GET_GMODEL_BOX, rq_arg(m->a_ptr), rq_arg(box), 0, 0);
  float big = 0.0f;
  for (int k = 0; k < 3; k++) {
    center[k] = 0.5f * (box[2 * k] + box[2 * k + 1]);
    big = std::max(big, box[2 * k + 1] - box[2 * k]);
  }
  *half_size = 0.5f * big;
}
