// Making, killing and iterating single descriptors in the modeler's single-level
// configuration, and its face maker: no program-state message, one cursor per kind.

#include "Err/err_pckg.h"
#include "Red/red_adj_int.h"
#include "Red/red_config.h"
#include "Red/red_defs.h"
#include "Red/red_int.h"

#include <cstdio>

namespace {

RedCursors &cur = red_st.cur;

// The cursors of the one level: the geometry model's slots.
constexpr int kGeo = GEO_MODEL;

template <class T, T *T::*Next, T *T::*Last>
void
ring_insert(T *&entry, T *x)
{
  if (!entry) {
    x->*Next = x;
    x->*Last = x;
  } else {
    T *last = entry->*Last;
    x->*Next = entry;
    x->*Last = last;
    last->*Next = x;
    entry->*Last = x;
  }
  entry = x;
}

template <class T, T *T::*Next, T *T::*Last>
void
ring_remove(T **entry, T *x)
{
  T *next = x->*Next;
  T *last = x->*Last;
  if (entry && *entry == x)
    *entry = next == x || !next ? nullptr : next;
  if (next && last && next != x) {
    last->*Next = next;
    next->*Last = last;
  }
  x->*Next = nullptr;
  x->*Last = nullptr;
}

template <class T, T *T::*Next, T *T::*Last>
T *
ring_step(T *entry, T *&cursor, Query_type q)
{
  if (!entry) {
    cursor = nullptr;
    fputs("dll_query : empty list\n", stdout);
    return nullptr;
  }
  switch (q) {
  case FIRST:
    cursor = entry;
    break;
  case LAST:
    cursor = entry->*Last;
    break;
  case NEXT:
    cursor = cursor ? cursor->*Next : entry;
    break;
  case PREVIOUS:
    cursor = cursor ? cursor->*Last : entry->*Last;
    break;
  default:
    break;
  }
  return cursor;
}

void
kind_warning(const char *mnemonic, int value)
{
  Param p;
  p.param_i = value;
  err_assert_error(ERR_WARNING, mnemonic, &p, ERR_INT_PARAM);
}

// A killed descriptor must not stay under a cursor: the next step from it would walk freed
// storage.
template <class T>
void
forget_cursor(T *&cursor, T *x)
{
  if (cursor == x)
    cursor = nullptr;
}

} // namespace

char *
red_make(Desc_type type)
{
  if (!red_valid_kind(type)) {
    kind_warning("WRNG_MK_DESC", type);
    return nullptr;
  }
  Model *cm = red_st.curr_model;
  const bool in_model_ring = type == FACE || type == LOOP || type == EDGE || type == VERTEX;
  if (in_model_ring && !cm)
    return nullptr;
  char *d = red_desc_alloc(type);
  switch (type) {
  case MODEL: {
    Model *m = reinterpret_cast<Model *>(d);
    ring_insert<Model, &Model::m_next, &Model::m_last>(red_st.head.model, m);
    red_st.curr_model = m;
    break;
  }
  case FACE:
    ring_insert<Face, &Face::f_next, &Face::f_last>(cm->mf_ptr, reinterpret_cast<Face *>(d));
    break;
  case LOOP:
    ring_insert<Loop, &Loop::l_next, &Loop::l_last>(cm->ml_ptr, reinterpret_cast<Loop *>(d));
    break;
  case EDGE:
    ring_insert<Edge, &Edge::e_next, &Edge::e_last>(cm->me_ptr, reinterpret_cast<Edge *>(d));
    break;
  case VERTEX:
    ring_insert<Vertex, &Vertex::v_next, &Vertex::v_last>(cm->mv_ptr,
                                                          reinterpret_cast<Vertex *>(d));
    break;
  default:
    break;
  }
  return d;
}

void
red_kill(Desc_type type, char *addr)
{
  if (!red_valid_kind(type)) {
    kind_warning("WRNG_KL_DESC", type);
    return;
  }
  if (!addr)
    return;
  Model *cm = red_st.curr_model;
  switch (type) {
  case MODEL: {
    Model *m = reinterpret_cast<Model *>(addr);
    ring_remove<Model, &Model::m_next, &Model::m_last>(&red_st.head.model, m);
    forget_cursor(cur.m, m);
    // A current model that is freed would be read again by the next operation.
    if (red_st.curr_model == m)
      red_st.curr_model = nullptr;
    break;
  }
  case REGION:
    forget_cursor(cur.r[kGeo], reinterpret_cast<Region *>(addr));
    break;
  case FACE:
    ring_remove<Face, &Face::f_next, &Face::f_last>(cm ? &cm->mf_ptr : nullptr,
                                                    reinterpret_cast<Face *>(addr));
    forget_cursor(cur.f[kGeo], reinterpret_cast<Face *>(addr));
    break;
  case LOOP:
    ring_remove<Loop, &Loop::l_next, &Loop::l_last>(cm ? &cm->ml_ptr : nullptr,
                                                    reinterpret_cast<Loop *>(addr));
    break;
  case EDGE:
    ring_remove<Edge, &Edge::e_next, &Edge::e_last>(cm ? &cm->me_ptr : nullptr,
                                                    reinterpret_cast<Edge *>(addr));
    forget_cursor(cur.e[kGeo], reinterpret_cast<Edge *>(addr));
    break;
  case VERTEX:
    ring_remove<Vertex, &Vertex::v_next, &Vertex::v_last>(cm ? &cm->mv_ptr : nullptr,
                                                          reinterpret_cast<Vertex *>(addr));
    forget_cursor(cur.v[kGeo], reinterpret_cast<Vertex *>(addr));
    break;
  default:
    break;
  }
  red_desc_free(type, addr);
}

char *
red_g_b(Query_type q_type, Desc_type type)
{
  Model *cm = red_st.curr_model;
  if (!cm) {
    fputs("No entities in radial-edge database.\n", stdout);
    return nullptr;
  }
  const int level = red_model_level(cm);
  if (type == MODEL)
    return reinterpret_cast<char *>(
        ring_step<Model, &Model::m_next, &Model::m_last>(red_st.head.model, cur.m, q_type));
  if (type != REGION && type != FACE && type != EDGE && type != VERTEX) {
    kind_warning("WRNG_GB_TYPE", type);
    return nullptr;
  }
  if (level != GEO_MODEL) {
    kind_warning("WRNG_GB_MODTYPE", level);
    return nullptr;
  }
  switch (type) {
  case REGION:
    return reinterpret_cast<char *>(
        ring_step<Region, &Region::mr_next, &Region::mr_last>(cm->mr_ptr, cur.r[kGeo], q_type));
  case FACE:
    return reinterpret_cast<char *>(
        ring_step<Face, &Face::f_next, &Face::f_last>(cm->mf_ptr, cur.f[kGeo], q_type));
  case EDGE:
    return reinterpret_cast<char *>(
        ring_step<Edge, &Edge::e_next, &Edge::e_last>(cm->me_ptr, cur.e[kGeo], q_type));
  default:
    return reinterpret_cast<char *>(
        ring_step<Vertex, &Vertex::v_next, &Vertex::v_last>(cm->mv_ptr, cur.v[kGeo], q_type));
  }
}

// The face maker: the shared body (red_mkface.cpp) with the region test only on the last face
// of a closed set.
int
red_m_f(int n,
        Edge **e_list,
        Face **f_list,
        Orient *f_orients,
        Orient *e_orients,
        Orient newf_orient,
        Face **newf,
        Loop **newl,
        Region **newr,
        Shell **news,
        int last)
{
  RedNewFace nf{};
  if (!red_mf_build(n, e_list, f_list, f_orients, e_orients, newf_orient, &nf))
    return 0;
  const bool encloses = last != 0 && red_i_enclose(nf.f, nf.s) != 0;
  red_mf_settle(nf, encloses, newr, news);
  if (newf)
    *newf = nf.f;
  if (newl)
    *newl = nf.l;
  return 1;
}
