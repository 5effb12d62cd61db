// The parts of the request protocol that every handler shares: the internal-error answer,
// crack-mate lookups and the conversion of pointer fields to file marks.

#include "Att/att_mm.h"
#include "Sas/sas_int.h"

#include <cstdio>
#include <cstdlib>

void
sas_invalid_message(const char *name)
{
  fputs("Invalid message passed to ", stdout);
  fputs("class : ", stdout);
  fputs(name, stdout);
  fputs(" \n", stdout);
  fflush(stdout);
  abort();
}

void
sas_no_instance(const char *name)
{
  fputs("A subclass of the class ", stdout);
  fputs(name, stdout);
  fputs("must have method for message ", stdout);
  fputs("INSTANCE", stdout);
  fflush(stdout);
  abort();
}

Sas_arg
sas_mate_of(Desc_type kind, Sas_arg entity)
{
  if (!entity)
    return 0;
  switch (kind) {
  case FACE: {
    Face *f = sas_p<Face>(entity);
    return f->a_ptr ? sas_a(sas_face(GET_CRK_MATE, sas_a(f->a_ptr), 0, 0, 0)) : 0;
  }
  case EDGE: {
    Edge *e = sas_p<Edge>(entity);
    return e->a_ptr ? sas_a(sas_edge(GET_CRK_MATE, sas_a(e->a_ptr), 0, 0, 0)) : 0;
  }
  case VERTEX: {
    Vertex *v = sas_p<Vertex>(entity);
    return v->a_ptr ? sas_a(sas_vertex(GET_CRK_MATE, sas_a(v->a_ptr), 0, 0, 0)) : 0;
  }
  default:
    return 0;
  }
}

// A mate whose descriptor carries no record has nothing to repeat on.
Face_attrib *
sas_face_repeat_target(const Face_attrib *face)
{
  if (!face || !sas_code_main(face->frac_code) || !face->crk_mate)
    return nullptr;
  return reinterpret_cast<Face_attrib *>(face->crk_mate->a_ptr);
}

Edge_attrib *
sas_edge_repeat_target(const Edge_attrib *edge)
{
  if (!edge || !sas_code_main(edge->frac_code) || !edge->crk_mate)
    return nullptr;
  return reinterpret_cast<Edge_attrib *>(edge->crk_mate->a_ptr);
}

Vertex_attrib *
sas_vertex_repeat_target(const Vertex_attrib *vertex)
{
  if (!vertex || !sas_code_main(vertex->frac_code) || !vertex->crk_mate)
    return nullptr;
  return reinterpret_cast<Vertex_attrib *>(vertex->crk_mate->a_ptr);
}

namespace {

// The marks of the blocks converted since the last reset that named nothing: a damaged model
// file. The first one is kept for the message. While a file is read, an `up` field of a kind
// its record cannot hold is cleared, so that nothing follows it before the file is refused.
struct SasMarkState {
  int faults;
  int kind;
  long long mark;
  bool reading;
};
SasMarkState mark_state = {0, -1, 0, false};

} // namespace

void
sas_mark_unresolved(int kind, intptr_t mark)
{
  // On the way back after a save, a mark that names nothing is no fault of a file.
  if (!mark_state.reading)
    return;
  if (mark_state.faults++ == 0) {
    mark_state.kind = kind;
    mark_state.mark = static_cast<long long>(mark);
  }
}

void
sas_mark_faults_reset(void)
{
  mark_state = {0, -1, 0, true};
}

int
sas_mark_faults(int *kind, long long *mark)
{
  mark_state.reading = false;
  if (mark_state.faults > 0) {
    *kind = mark_state.kind;
    *mark = mark_state.mark;
  }
  return mark_state.faults;
}

void
sas_block_to_mark(char *&field)
{
  field = reinterpret_cast<char *>(static_cast<intptr_t>(att_get_mark(field)));
}

void
sas_mark_to_block(char *&field)
{
  const intptr_t mark = reinterpret_cast<intptr_t>(field);
  field = mark > 0 && mark <= INT32_MAX ? att_get_address(static_cast<int>(mark)) : nullptr;
  if (mark != 0 && !field)
    sas_mark_unresolved(-1, mark);
}

void
sas_up_convert(char *&up, Desc_type upptr, unsigned kinds, bool to_mark)
{
  if (upptr < MODEL || upptr > VERTEXUSE || !(kinds & (1u << upptr))) {
    if (!to_mark && up) {
      sas_mark_unresolved(upptr, reinterpret_cast<intptr_t>(up));
      if (mark_state.reading)
        up = nullptr;
    }
    return;
  }
  if (to_mark)
    sas_desc_to_mark(up, upptr);
  else
    sas_mark_to_desc(up, upptr);
}

char *
sas_level_base(const char *name,
               Sas_message msg,
               Sas_arg record,
               Sas_arg value,
               Sas_message set_first,
               Sas_message set_second,
               Sas_message get_first,
               Sas_message get_second)
{
  char *r = sas_p<char>(record);
  if (msg == INSTANCE)
    sas_no_instance(name);
  if (msg == DELETE) {
    if (r)
      att_free(r);
    return r;
  }
  if (msg == CTXT_FREE || msg == CTXT_FULL)
    return r;
  if (msg == set_first) {
    sas_link_set(r, 0, value);
    return r;
  }
  if (msg == set_second) {
    sas_link_set(r, 1, value);
    return r;
  }
  if (msg == get_first)
    return sas_link_get(r, 0);
  if (msg == get_second)
    return sas_link_get(r, 1);
  sas_invalid_message(name);
}
