// Making, killing and iterating single descriptors, shared by both configurations: the model
// rings of the four kinds a model keeps, one cursor per kind and level, and the hooks of the
// configuration told of every make and kill.

#include "Err/err_pckg.h"
#include "Red/red_adj_int.h"
#include "Red/red_config.h"
#include "Red/red_defs.h"
#include "Red/red_int.h"

#include <cstdio>

namespace {

// Taken from the cursor array itself, so the array type that forget_cursor accepts follows any
// change in the number of levels.
constexpr int kLevels = static_cast<int>(sizeof RedCursors::r / sizeof RedCursors::r[0]);
RedCursors &cur = red_st.cur;

// Ring helpers over the next/last members of one kind.
template <class T, T *T::*Next, T *T::*Last>
void
ring_insert(T *&entry, T *x)
{
  // A lone member links to itself both ways, so links inside a ring are not null and the walks
  // need no end test.
  if (!entry) {
    x->*Next = x;
    x->*Last = x;
  } else {
    // The new member goes between the last one and the old entry and then becomes the entry: with
    // A, B and entry A, inserting X gives X, A, B. FIRST therefore finds the newest member.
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
  // A sole member is its own next, so removing it empties the ring; otherwise the entry moves on
  // to the next member. A null entry pointer, passed when no model is current, still lets the
  // neighbours be joined.
  if (entry && *entry == x)
    *entry = next == x || !next ? nullptr : next;
  // Null links mean x was in no ring, and next == x means it was alone; neither case has
  // neighbours to join.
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
    // The ring is closed, so NEXT after the last member gives the first again, not null; a caller
    // must count or compare to stop. A null cursor, as left by a kill, restarts at the entry.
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
forget_cursor(T *(&cursors)[kLevels], T *x)
{
  for (T *&c : cursors)
    if (c == x)
      c = nullptr;
}

} // namespace

char *
red_make(Desc_type type)
{
  // The hook is told before the kind is checked, so it also hears of refused requests.
  red_cfg_desc_changed(true);
  if (!red_valid_kind(type)) {
    kind_warning("WRNG_MK_DESC", type);
    return nullptr;
  }
  Model *cm = red_st.curr_model;
  // The other kinds are allocated without being linked here, including regions, which red_g_b
  // walks through mr_ptr. The test comes before the allocation, so a refusal leaves nothing to
  // free.
  const bool in_model_ring = type == FACE || type == LOOP || type == EDGE || type == VERTEX;
  if (in_model_ring && !cm)
    return nullptr;
  char *d = red_desc_alloc(type);
  switch (type) {
  case MODEL: {
    Model *m = reinterpret_cast<Model *>(d);
    ring_insert<Model, &Model::m_next, &Model::m_last>(red_st.head.model, m);
    // Later makes go into the rings of this model until another becomes current.
    red_st.curr_model = m;
    break;
  }
  case FACE:
    ring_insert<Face, &Face::f_next, &Face::f_last>(cm->mf_ptr, reinterpret_cast<Face *>(d));
    red_cfg_face_made(cm, reinterpret_cast<Face *>(d));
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
  red_cfg_desc_changed(false);
  if (!red_valid_kind(type)) {
    kind_warning("WRNG_KL_DESC", type);
    return;
  }
  if (!addr)
    return;
  // The descriptor must belong to the current model: only that model's ring entry is moved off it.
  Model *cm = red_st.curr_model;
  switch (type) {
  case MODEL: {
    Model *m = reinterpret_cast<Model *>(addr);
    red_cfg_model_gone(m);
    ring_remove<Model, &Model::m_next, &Model::m_last>(&red_st.head.model, m);
    if (cur.m == m)
      cur.m = nullptr;
    // A current model that is freed would be read again by the next operation.
    if (red_st.curr_model == m)
      red_st.curr_model = nullptr;
    break;
  }
  case REGION:
    // Only the cursor is cleared; the region ring is not changed here.
    forget_cursor(cur.r, reinterpret_cast<Region *>(addr));
    break;
  case FACE:
    red_cfg_face_killed(cm, reinterpret_cast<Face *>(addr));
    ring_remove<Face, &Face::f_next, &Face::f_last>(cm ? &cm->mf_ptr : nullptr,
                                                    reinterpret_cast<Face *>(addr));
    forget_cursor(cur.f, reinterpret_cast<Face *>(addr));
    break;
  case LOOP:
    // Loops have no cursor to clear, as red_g_b refuses to walk them.
    ring_remove<Loop, &Loop::l_next, &Loop::l_last>(cm ? &cm->ml_ptr : nullptr,
                                                    reinterpret_cast<Loop *>(addr));
    break;
  case EDGE:
    ring_remove<Edge, &Edge::e_next, &Edge::e_last>(cm ? &cm->me_ptr : nullptr,
                                                    reinterpret_cast<Edge *>(addr));
    forget_cursor(cur.e, reinterpret_cast<Edge *>(addr));
    break;
  case VERTEX:
    ring_remove<Vertex, &Vertex::v_next, &Vertex::v_last>(cm ? &cm->mv_ptr : nullptr,
                                                          reinterpret_cast<Vertex *>(addr));
    forget_cursor(cur.v, reinterpret_cast<Vertex *>(addr));
    break;
  default:
    break;
  }
  // Freed last, because the unlinking above still reads and writes its links.
  red_desc_free(type, addr);
}

char *
red_g_b(Query_type q_type, Desc_type type)
{
  if (!red_st.curr_model && red_gb_reports_empty_db) {
    fputs("No entities in radial-edge database.\n", stdout);
    return nullptr;
  }
  // The model ring hangs on the global head, so it needs neither a current model nor a level.
  if (type == MODEL)
    return reinterpret_cast<char *>(
        ring_step<Model, &Model::m_next, &Model::m_last>(red_st.head.model, cur.m, q_type));
  if (type != REGION && type != FACE && type != EDGE && type != VERTEX) {
    kind_warning("WRNG_GB_TYPE", type);
    return nullptr;
  }
  Model *cm = red_st.curr_model;
  const int level = red_model_level(cm);
  // The level indexes the cursor arrays below and must be in range first. Walks on different
  // levels do not disturb each other, but two walks of one kind on one level share a cursor.
  if (!cm || level < GEO_MODEL || level > red_top_level) {
    kind_warning("WRNG_GB_MODTYPE", level);
    return nullptr;
  }
  switch (type) {
  case REGION:
    return reinterpret_cast<char *>(
        ring_step<Region, &Region::mr_next, &Region::mr_last>(cm->mr_ptr, cur.r[level], q_type));
  case FACE:
    return reinterpret_cast<char *>(
        ring_step<Face, &Face::f_next, &Face::f_last>(cm->mf_ptr, cur.f[level], q_type));
  case EDGE:
    return reinterpret_cast<char *>(
        ring_step<Edge, &Edge::e_next, &Edge::e_last>(cm->me_ptr, cur.e[level], q_type));
  default:
    return reinterpret_cast<char *>(
        ring_step<Vertex, &Vertex::v_next, &Vertex::v_last>(cm->mv_ptr, cur.v[level], q_type));
  }
}
