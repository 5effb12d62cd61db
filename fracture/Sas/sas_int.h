#ifndef SAS_INT_H
#define SAS_INT_H

// Shared by the files of the attribute layer (and its variant in the modeler) only.

#include "Att/att_mm.h"
#include "Sas/sas_defs.h"

#include <cstdint>
#include <cstring>

/// Any pointer as a handler argument or result.
inline Sas_arg
sas_a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}
/// A number as a handler result.
inline char *
sas_r(intptr_t value)
{
  return reinterpret_cast<char *>(value);
}
/// A handler result as a number.
inline intptr_t
sas_n(const char *result)
{
  return reinterpret_cast<intptr_t>(result);
}
/// A handler argument as a pointer of type T.
template <class T>
inline T *
sas_p(Sas_arg a)
{
  return reinterpret_cast<T *>(a);
}

/// The answer to a request a handler does not answer: "Invalid message passed to class :
/// <name> " and a line end on standard output, then the process aborts.
[[noreturn]] void sas_invalid_message(const char *name);
/// INSTANCE sent to a base handler: "A subclass of the class <name>must have method for
/// message INSTANCE" on standard output, then the process aborts.
[[noreturn]] void sas_no_instance(const char *name);

/// Side byte tests of a crack code (0x01 main, 0x10 other).
inline bool
sas_code_main(int32_t code)
{
  return ((code >> 8) & 0xff) == 0x01;
}
inline bool
sas_code_other(int32_t code)
{
  return ((code >> 8) & 0xff) == 0x10;
}
/// Symmetric side: side byte 0 and a category in [1, max_category].
inline bool
sas_code_symm(int32_t code, int max_category)
{
  const int category = code & 0xff;
  return ((code >> 8) & 0xff) == 0 && category >= 1 && category <= max_category;
}

/// The crack mate of a face, edge or vertex descriptor of that kind (GET_CRK_MATE on its
/// generic record); 0 for a null entity, an entity without record, any other kind, or no mate.
Sas_arg sas_mate_of(Desc_type kind, Sas_arg entity);

/// The generic record of the crack mate of a main-side face, edge or vertex that has one, or
/// null: where a request is repeated on the mate.
Face_attrib *sas_face_repeat_target(const Face_attrib *face);
Edge_attrib *sas_edge_repeat_target(const Edge_attrib *edge);
Vertex_attrib *sas_vertex_repeat_target(const Vertex_attrib *vertex);

/// CTXT_FREE or CTXT_FULL (with the direction io_type) of one block of the attribute type,
/// by the handler its configuration gives that type; other types are left alone.
void sas_convert_block(Sas_message msg, int type, char *block, int io_type);

/// Pointer fields of a record and their marks for the model file (CTXT_FREE, CTXT_FULL): a
/// descriptor by its id, an attribute block by its mark, null as 0.
template <class T>
inline void
sas_desc_to_mark(T *&field, Desc_type kind)
{
  field = reinterpret_cast<T *>(
      static_cast<intptr_t>(red_get_mark(reinterpret_cast<char *>(field), kind)));
}
/// A mark other than 0 that names no descriptor of the kind (kind -1: no attribute block)
/// becomes null and, while a model file is read, is noted for sas_mark_faults.
void sas_mark_unresolved(int kind, intptr_t mark);
template <class T>
inline void
sas_mark_to_desc(T *&field, Desc_type kind)
{
  const intptr_t mark = reinterpret_cast<intptr_t>(field);
  field = mark > 0 && mark <= INT32_MAX
              ? reinterpret_cast<T *>(red_get_address(static_cast<int>(mark), kind))
              : nullptr;
  if (mark != 0 && !field)
    sas_mark_unresolved(kind, mark);
}
void sas_block_to_mark(char *&field);
void sas_mark_to_block(char *&field);
template <class T>
inline void
sas_block_to_mark(T *&field)
{
  char *p = reinterpret_cast<char *>(field);
  sas_block_to_mark(p);
  field = reinterpret_cast<T *>(p);
}
template <class T>
inline void
sas_mark_to_block(T *&field)
{
  char *p = reinterpret_cast<char *>(field);
  sas_mark_to_block(p);
  field = reinterpret_cast<T *>(p);
}
/// The `up` field of a record converted with the kind in its upptr, for the kinds in the mask
/// (bit 1 << Desc_type); other kinds leave the field as it is, and a field other than null
/// met there on the way back from the file is noted as unresolved (sas_mark_faults) and, while
/// a file is read, cleared: it names nothing the record may hold.
void sas_up_convert(char *&up, Desc_type upptr, unsigned kinds, bool to_mark);

/// A new zeroed attribute block of the type holding a T.
template <class T>
inline T *
sas_new_record(Att_type type)
{
  return reinterpret_cast<T *>(att_alloc(type, static_cast<int>(sizeof(T))));
}

/// Where a level request is repeated: the mate's generic record, when the mate also has a
/// level record (a mate without one has nothing to change).
template <class G>
inline G *
sas_level_target(G *mate)
{
  return mate && mate->data ? mate : nullptr;
}

/// The boundary-condition list of a GEO record (model, face, edge, vertex): ADD_BC gives
/// false when the list is full; DEL_BC removes every slot holding the number and closes the
/// gaps in slot order; GET_BC gives -1 for an index outside the list's slots.
bool sas_bc_add(int32_t *num_bc, int32_t *bc_num, int32_t number);
void sas_bc_del(int32_t *num_bc, int32_t *bc_num, int32_t number);
int32_t sas_bc_get(const int32_t *bc_num, intptr_t index);
void sas_bc_clear(int32_t *num_bc, int32_t *bc_num);

/// The two link fields that the base handler of a level sees at the front of every record of
/// the level (first: the entity below, second: the entity above or `up`).
inline char *
sas_link_get(const char *record, int which)
{
  char *value;
  memcpy(&value, record + which * sizeof(char *), sizeof value);
  return value;
}
inline void
sas_link_set(char *record, int which, Sas_arg value)
{
  char *p = reinterpret_cast<char *>(value);
  memcpy(record + which * sizeof(char *), &p, sizeof p);
}
/// Base handler of a lower level: DELETE releases the record, CTXT_FREE and CTXT_FULL return
/// it, the four link requests work on the two link fields, everything else is an internal
/// error naming the handler.
char *sas_level_base(const char *name,
                     Sas_message msg,
                     Sas_arg record,
                     Sas_arg value,
                     Sas_message set_first,
                     Sas_message set_second,
                     Sas_message get_first,
                     Sas_message get_second);

/// Bit of a descriptor kind in a kind mask.
inline constexpr unsigned
sas_kind_bit(Desc_type kind)
{
  return 1u << kind;
}
/// An up link with a kind (SET_x_UPPTR): the kind is stored; the entity only for the kinds in
/// `store`. True when the request goes on to a crack mate (kinds in `repeat`).
inline bool
sas_set_up(
    char *&up, Desc_type &upptr, Sas_arg type, Sas_arg entity, unsigned store, unsigned repeat)
{
  const Desc_type kind = static_cast<Desc_type>(type);
  upptr = kind;
  const bool known = kind >= MODEL && kind <= VERTEXUSE;
  if (known && (store & sas_kind_bit(kind)))
    up = reinterpret_cast<char *>(entity);
  return known && (repeat & sas_kind_bit(kind));
}

/// State of the ring of face descriptors: its head (newest first), the cursor of sas_g_surf
/// and the crack-surface flag (1 once any face descriptor was marked a crack surface).
struct SasSurfState {
  Fgeomdesc_attr *surf_head;
  Fgeomdesc_attr *surf_curr;
  int crack_surf;
};
extern SasSurfState sas_surf_st;

#endif
