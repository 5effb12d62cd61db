// Crack codes, sides and crack mates of faces, edges and vertices, read and written through
// the entities' generic records.

#include "Sas/sas_fraccode.h"

#include "Sas/sas_int.h"

namespace {

// The generic handler and record of an entity of each kind.
template <class D> struct Kind;
// max_category is the last enumerator of the kind. A category appended to an enumeration needs
// this bound raised with it, because category_of reads a larger value as 0 and set_category
// ignores it.
template <> struct Kind<Face> {
  static constexpr Sas_handler handler = sas_face;
  static constexpr int max_category = fSurf;
};
template <> struct Kind<Edge> {
  static constexpr Sas_handler handler = sas_edge;
  static constexpr int max_category = eBranch;
};
template <> struct Kind<Vertex> {
  static constexpr Sas_handler handler = sas_vertex;
  static constexpr int max_category = SAS_VT_MAX_CATEGORY;
};

template <class D>
sasFracCode
code_of(D *d)
{
  if (!d || !d->a_ptr)
    return 0;
  // The handlers answer every request with a char *, so sas_n turns that pointer back into the
  // number it carries.
  return static_cast<sasFracCode>(sas_n(Kind<D>::handler(GET_FRAC_CODE, sas_a(d->a_ptr), 0, 0, 0)));
}

template <class D>
void
set_code(D *d, sasFracCode code)
{
  if (d && d->a_ptr)
    Kind<D>::handler(SET_FRAC_CODE, sas_a(d->a_ptr), code, 0, 0);
}

template <class D>
int
category_of(D *d)
{
  // The mask drops the side byte: 0x0102 on an edge gives 2, eOpenBdry, while 0x0107 gives 7,
  // which is above eBranch and reads as 0.
  const int category = code_of(d) & 0xff;
  return category <= Kind<D>::max_category ? category : 0;
}

template <class D>
void
set_category(D *d, int category)
{
  if (category < 0 || category > Kind<D>::max_category || !d || !d->a_ptr)
    return;
  // The side byte is carried over: a main-side edge 0x0101 set to eBranch becomes 0x0104. Category
  // 0 clears the low byte alone, so 0x0101 becomes 0x0100.
  set_code(d, (code_of(d) & 0xff00) | category);
}

template <class D>
DSentity
side_of(D *d)
{
  const sasFracCode code = code_of(d);
  // Code 0 has to be caught before the switch, since its side byte is also 0x00 and would
  // otherwise read as sSymm.
  if (code == 0)
    return sNot;
  switch ((code >> 8) & 0xff) {
  case 0x01:
    return sMain;
  case 0x10:
    return sOther;
  case 0x00:
    return sSymm;
  default:
    return sNot;
  }
}

template <class D>
void
set_side(D *d, DSentity side)
{
  if (side < sNot || side > sSymm || !d || !d->a_ptr)
    return;
  // Keeping the low byte alone wipes the old side before the new one is added: 0x1002 set to sMain
  // gives 0x0102, and set to sSymm gives 0x0002.
  sasFracCode code = code_of(d) & 0xff;
  if (side == sMain)
    code |= 0x0100;
  else if (side == sOther)
    code |= 0x1000;
  set_code(d, code);
}

template <class D>
D *
mate_of(D *d)
{
  if (!d || !d->a_ptr)
    return nullptr;
  return reinterpret_cast<D *>(Kind<D>::handler(GET_CRK_MATE, sas_a(d->a_ptr), 0, 0, 0));
}

// The message decides how far the change reaches. SET_CRK_MATE may also give the mate a level
// record and geometry, while SET_MATE stores the field and stops there.
template <class D>
void
send_mate(D *d, Sas_message msg, D *mate)
{
  if (d && d->a_ptr)
    Kind<D>::handler(msg, sas_a(d->a_ptr), sas_a(mate), 0, 0);
}

} // namespace

// ---- Codes ----

sasBoolean
sas_FaceIsPartOfCrk(Face *f)
{
  return code_of(f) != 0;
}
sasBoolean
sas_EdgeIsPartOfCrk(Edge *e)
{
  return code_of(e) != 0;
}
sasBoolean
sas_VtIsPartOfCrk(Vertex *v)
{
  return code_of(v) != 0;
}

DCface
sas_GetDCface(Face *f)
{
  return static_cast<DCface>(category_of(f));
}
DCedge
sas_GetDCedge(Edge *e)
{
  return static_cast<DCedge>(category_of(e));
}
DCvt
sas_GetDCvt(Vertex *v)
{
  return static_cast<DCvt>(category_of(v));
}

void
sas_SetDCface(Face *f, DCface category)
{
  set_category(f, category);
}
void
sas_SetDCedge(Edge *e, DCedge category)
{
  set_category(e, category);
}
void
sas_SetDCvt(Vertex *v, DCvt category)
{
  set_category(v, category);
}

DSentity
sas_GetDSface(Face *f)
{
  return side_of(f);
}
DSentity
sas_GetDSedge(Edge *e)
{
  return side_of(e);
}
DSentity
sas_GetDSvt(Vertex *v)
{
  return side_of(v);
}

void
sas_SetDSface(Face *f, DSentity side)
{
  set_side(f, side);
}
void
sas_SetDSedge(Edge *e, DSentity side)
{
  set_side(e, side);
}
void
sas_SetDSvt(Vertex *v, DSentity side)
{
  set_side(v, side);
}

sasBoolean
sas_VtIsTip(Vertex *v)
{
  return sas_GetDCvt(v) == vMixedBdry;
}

void
sas_ZeroFracCode(sasFracCode *code)
{
  *code = 0;
}

// ---- Crack mates ----

Face *
sas_GetMateFace(Face *f)
{
  return mate_of(f);
}
Edge *
sas_GetMateEdge(Edge *e)
{
  return mate_of(e);
}
Vertex *
sas_GetMateVt(Vertex *v)
{
  return mate_of(v);
}

void
sas_SetMateFace(Face *f, Face *mate)
{
  send_mate(f, SET_CRK_MATE, mate);
}
void
sas_SetMateEdge(Edge *e, Edge *mate)
{
  send_mate(e, SET_CRK_MATE, mate);
}
void
sas_SetMateVt(Vertex *v, Vertex *mate)
{
  send_mate(v, SET_CRK_MATE, mate);
}

void
sas_RemoveMateFace(Face *f)
{
  // The template argument is spelled out because D cannot be deduced from nullptr.
  send_mate<Face>(f, SET_MATE, nullptr);
}
void
sas_RemoveMateEdge(Edge *e)
{
  send_mate<Edge>(e, SET_MATE, nullptr);
}
void
sas_RemoveMateVt(Vertex *v)
{
  send_mate<Vertex>(v, SET_MATE, nullptr);
}

sasBoolean
sas_FaceHasMate(Face *f)
{
  return mate_of(f) != nullptr;
}
sasBoolean
sas_EdgeHasMate(Edge *e)
{
  return mate_of(e) != nullptr;
}
sasBoolean
sas_VtHasMate(Vertex *v)
{
  const Vertex *mate = mate_of(v);
  // A mate whose cnt is 0 counts as no mate here, although sas_GetMateVt still returns it.
  return mate && mate->cnt != 0;
}
