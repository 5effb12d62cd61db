// The topology section of the model file: every used descriptor as a record of 32-bit
// integers, read back into one packet per kind in which a descriptor's slot is given by its id.
// The reader checks every value against the section's header before it becomes an address.

#include "Red/red_file.h"

#include "Att/att_mm.h"
#include "Red/red_config.h"
#include "Red/red_int.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Number of integers in a record of each kind, indexed by Desc_type and not counting the leading
// count itself. The values must agree with the arrays in fields_of and with the positions read in
// Reader::fill. The largest, 11, is also the size of the record buffers in red_fill_data and
// red_mem_read.
constexpr int kFieldCount[RED_NUM_KINDS] = {9, 6, 8, 5, 5, 5, 5, 9, 9, 11, 7};
constexpr const char *kKindName[RED_NUM_KINDS] = {"MODEL",   "REGION",  "SHELL",    "FACE",
                                                  "LOOP",    "EDGE",    "VERTEX",   "FACEUSE",
                                                  "LOOPUSE", "EDGEUSE", "VERTEXUSE"};
// Ids beyond this are taken for a damaged file: no model comes near it.
constexpr int32_t kMaxIds = 1 << 26;
// The item size in a file is only checked against this bound. Slots are laid out with the item
// size of the running pools, so the two may differ.
constexpr int32_t kMaxItemSize = 4096;

// ---- The stream, with a failure that sticks ----

struct Io {
  FILE *fp;
  bool ascii;
  const char *fn;
  bool ok = true;
  bool line_done = false; ///< text form: the last value read ended its line

  // Only the first failure is printed. After it ok stays false and the put and get calls do
  // nothing, which lets the writer check once at the end.
  void fail(const char *macro)
  {
    if (ok)
      printf("%s macro failed in %s().\n", macro, fn);
    ok = false;
  }

  // Bytes go out lowest first whatever the byte order of the machine: 258 is written as 2, 1, 0,
  // 0. The shifts work on the unsigned value, so negative numbers keep their bit pattern.
  void put_bin(int32_t v)
  {
    unsigned char b[4];
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++)
      b[i] = static_cast<unsigned char>(u >> (8 * i));
    if (ok && fwrite(b, 1, 4, fp) != 4)
      fail("ioWRITE");
  }

  // The value is passed even for a format without a conversion, where the C library ignores the
  // extra argument. That is how the bare newline after a record is written.
  void text(const char *macro, const char *fmt, int32_t v)
  {
    if (ok && fprintf(fp, fmt, static_cast<int>(v)) < 0)
      fail(macro);
  }

  // On a short read *v stays untouched, so callers must test the result before they use the value.
  bool get_bin(int32_t *v)
  {
    unsigned char b[4];
    if (!ok)
      return false;
    if (fread(b, 1, 4, fp) != 4) {
      fail("ioREAD");
      return false;
    }
    uint32_t u = 0;
    for (int i = 0; i < 4; i++)
      u |= static_cast<uint32_t>(b[i]) << (8 * i);
    *v = static_cast<int32_t>(u);
    return true;
  }

  // One decimal integer of the text form, white space before it skipped; with same_line, the
  // value must stand on the line of the value before it.
  bool get_text(int32_t *v, const char *macro, bool same_line)
  {
    if (!ok)
      return false;
    // The previous call has already consumed the newline, so the character stream no longer shows
    // it. Without this flag the value would be taken from the next line and a short record would
    // pass.
    if (same_line && line_done) {
      fail(macro);
      return false;
    }
    int c;
    do
      c = fgetc(fp);
    while (c != EOF && isspace(c) && !(same_line && c == '\n'));
    // A newline can arrive here only with same_line set, since otherwise the loop above skips it
    // as white space.
    if (c == '\n') {
      fail(macro);
      return false;
    }
    // Room for 15 characters, more than the 11 of the longest 32-bit value. A longer run of digits
    // stops the loop below with a digit still in c, and the test for white space then rejects it.
    char buf[16];
    size_t n = 0;
    if (c == '-' || c == '+') {
      buf[n++] = static_cast<char>(c);
      c = fgetc(fp);
    }
    while (c != EOF && isdigit(c) && n + 1 < sizeof buf) {
      buf[n++] = static_cast<char>(c);
      c = fgetc(fp);
    }
    if (c != EOF && !isspace(c)) {
      fail(macro);
      return false;
    }
    buf[n] = '\0';
    char *end = nullptr;
    const long long x = strtoll(buf, &end, 10);
    // n is 0 when no sign or digit was found, for example at the end of the file. A lone sign
    // fails through *end, because strtoll then consumes nothing. The range test needs the wider
    // type to see values outside 32 bits.
    if (n == 0 || *end != '\0' || x < INT32_MIN || x > INT32_MAX) {
      fail(macro);
      return false;
    }
    *v = static_cast<int32_t>(x);
    // The character after the number has been consumed by now, so whether it ended the line must
    // be kept for end_line and for the next same_line read.
    line_done = c == '\n' || c == EOF;
    return true;
  }

  bool get(int32_t *v, const char *macro = "ioFSCANF1", bool same_line = false)
  {
    return ascii ? get_text(v, macro, same_line) : get_bin(v);
  }

  // In the text form, nothing but blanks may follow the last value of a line: a record or a
  // header line with a value too many fails here, one with a value too few where it takes
  // its next value from the following line.
  bool end_line(const char *macro)
  {
    // line_done means the newline was consumed together with the value, and looking for another
    // would eat into the next line. Records from red_fill_data have a blank after their last
    // value, so they go through the loop below.
    if (!ascii || !ok || line_done)
      return ok;
    int c;
    do
      c = fgetc(fp);
    while (c == ' ' || c == '\t' || c == '\r');
    if (c != '\n') {
      fail(macro);
      return false;
    }
    line_done = true;
    return true;
  }
};

// ---- Writing ----

template <class T>
int32_t
id(const T *x)
{
  // A null pointer becomes 0, which is why ids in use start at 1. The argument must be a live
  // descriptor, since its cnt is read.
  return x ? x->cnt : 0;
}

// Attribute blocks are saved by their mark, not by address. red_set_atts turns the mark back into
// a pointer after reading.
int32_t
mark(Attr_ptr a)
{
  return a ? att_get_mark(a) : 0;
}

// Flattens one descriptor into f, which needs room for 11 values. Entry 0 is the descriptor's own
// id, and the positions of the rest are the file format: a change here needs the same change in
// Reader::fill and kFieldCount.
void
fields_of(Desc_type kind, const char *d, int32_t *f)
{
  switch (kind) {
  case MODEL: {
    const Model *x = reinterpret_cast<const Model *>(d);
    const int32_t v[] = {x->cnt,        id(x->m_next), id(x->m_last), id(x->mr_ptr), id(x->mf_ptr),
                         id(x->ml_ptr), id(x->me_ptr), id(x->mv_ptr), mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case REGION: {
    const Region *x = reinterpret_cast<const Region *>(d);
    const int32_t v[] = {x->cnt,         id(x->rm_ptr), id(x->mr_next),
                         id(x->mr_last), id(x->rs_ptr), mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case SHELL: {
    const Shell *x = reinterpret_cast<const Shell *>(d);
    // The last two fields depend on the down kind. A shell with face uses stores its first face
    // use and its wire edge use, one with a vertex use stores that and 0, and a pure wire shell
    // stores its edge use in the first of the two, then 0.
    int32_t a = 0, b = 0;
    if (x->downptr == FACEUSE) {
      a = id(x->dwn.sfu_ptr);
      b = id(x->dwn_seu_ptr);
    } else if (x->downptr == VERTEXUSE) {
      a = id(x->dwn.svu_ptr);
    } else {
      a = id(x->dwn_seu_ptr);
    }
    const int32_t v[] = {
        x->cnt, id(x->sr_ptr), id(x->rs_next), id(x->rs_last), mark(x->a_ptr), x->downptr, a, b};
    memcpy(f, v, sizeof v);
    break;
  }
  case FACE: {
    const Face *x = reinterpret_cast<const Face *>(d);
    const int32_t v[] = {x->cnt, id(x->f_next), id(x->f_last), id(x->ffu_ptr), mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case LOOP: {
    const Loop *x = reinterpret_cast<const Loop *>(d);
    const int32_t v[] = {x->cnt, id(x->l_next), id(x->l_last), id(x->llu_ptr), mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case EDGE: {
    const Edge *x = reinterpret_cast<const Edge *>(d);
    const int32_t v[] = {x->cnt, id(x->e_next), id(x->e_last), id(x->eeu_ptr), mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case VERTEX: {
    const Vertex *x = reinterpret_cast<const Vertex *>(d);
    const int32_t v[] = {x->cnt, id(x->v_next), id(x->v_last), id(x->vvu_ptr), mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case FACEUSE: {
    const Faceuse *x = reinterpret_cast<const Faceuse *>(d);
    const int32_t v[] = {x->cnt,          id(x->fus_ptr),       id(x->sfu_next),
                         id(x->sfu_last), id(x->fufu_mate_ptr), id(x->fulu_ptr),
                         x->orientation,  id(x->fuf_ptr),       mark(x->a_ptr)};
    memcpy(f, v, sizeof v);
    break;
  }
  case LOOPUSE: {
    const Loopuse *x = reinterpret_cast<const Loopuse *>(d);
    // The down pointer is a union, so downptr must be looked at before either member is read.
    const int32_t dn = x->downptr == EDGEUSE ? id(x->dwn.lueu_ptr) : id(x->dwn.luvu_ptr);
    const int32_t v[] = {x->cnt,           id(x->lufu_ptr),      id(x->fulu_next),
                         id(x->fulu_last), id(x->lulu_mate_ptr), id(x->lul_ptr),
                         mark(x->a_ptr),   x->downptr,           dn};
    memcpy(f, v, sizeof v);
    break;
  }
  case EDGEUSE: {
    const Edgeuse *x = reinterpret_cast<const Edgeuse *>(d);
    // The up kind also decides whether a radial partner exists. For a use that hangs on a shell a
    // 0 is written, and the reader refuses any other value there.
    const bool in_loop = x->upptr == LOOPUSE;
    const int32_t v[] = {x->cnt,
                         id(x->euvu_ptr),
                         id(x->eueu_mate_ptr),
                         id(x->eue_ptr),
                         mark(x->a_ptr),
                         x->orientation,
                         x->upptr,
                         in_loop ? id(x->up.eulu_ptr) : id(x->up.eus_ptr),
                         id(x->fwd.lueu_cw),
                         id(x->bck.lueu_ccw),
                         in_loop ? id(x->eueu_radial_ptr) : 0};
    memcpy(f, v, sizeof v);
    break;
  }
  case VERTEXUSE: {
    const Vertexuse *x = reinterpret_cast<const Vertexuse *>(d);
    // An up kind other than these three is written with id 0, and the reader then rejects the
    // record for its up kind.
    int32_t up = 0;
    if (x->upptr == SHELL)
      up = id(x->up.vus_ptr);
    else if (x->upptr == LOOPUSE)
      up = id(x->up.vulu_ptr);
    else if (x->upptr == EDGEUSE)
      up = id(x->up.vueu_ptr);
    const int32_t v[] = {
        x->cnt, id(x->vu_next), id(x->vu_last), id(x->vuv_ptr), mark(x->a_ptr), x->upptr, up};
    memcpy(f, v, sizeof v);
    break;
  }
  }
}

// Calls f for every descriptor of the pool in storage order, used or free.
template <class F>
void
each_slot(const Header_list &h, F f)
{
  // The callback cannot stop the walk. One that wants to skip free slots or give up after a
  // failure has to test for that on each call.
  for (Pkt_header *p = h.list_head; p; p = p->next) {
    char *items = red_pkt_items(p);
    for (int i = 0; i < p->size; i++)
      f(items + static_cast<size_t>(i) * static_cast<size_t>(h.item_size));
  }
}

// Every descriptor begins with its 32-bit cnt: above 0 the slot is in use, at 0 or below it is
// free. Copying the bytes reads it without knowing the type of the descriptor.
int32_t
slot_cnt(const char *d)
{
  int32_t c;
  memcpy(&c, d, sizeof c);
  return c;
}

void
red_fill_data(Io &io, Desc_type kind)
{
  if (!red_st.list)
    return;
  // A record is its field count followed by the fields. In text form a face with id 3, neighbours
  // 4 and 2, face use 7 and no attribute reads "5 3 4 2 7 0".
  each_slot(red_st.list[kind], [&](char *d) {
    if (slot_cnt(d) <= 0 || !io.ok)
      return;
    int32_t f[11];
    fields_of(kind, d, f);
    const int n = kFieldCount[kind];
    if (io.ascii) {
      io.text("ioFPRINTF1", "%d ", n);
      for (int i = 0; i < n; i++)
        io.text("ioFPRINTF1", "%d ", f[i]);
      io.text("ioFPRINTF0", "\n", 0);
    } else {
      io.put_bin(n);
      for (int i = 0; i < n; i++)
        io.put_bin(f[i]);
    }
  });
}

// ---- Reading ----

struct Link {
  Desc_type kind;
  int32_t id;
};

// State of one read: the id limits from the header, the start of each pool's packet, and the links
// still to be proved. cur_cnt and base must be set for all kinds before the first fill, because a
// record may point to a kind that comes later in the file.
struct Reader {
  Io &io;
  int32_t cur_cnt[RED_NUM_KINDS] = {};
  char *base[RED_NUM_KINDS] = {};
  std::vector<Link> links; ///< every non-null link read, checked once all records are in
  int rec_kind = -1;       ///< the record being read, for the message
  int32_t rec_id = 0;

  // Returns false in every case so that checks can end in "return damaged(...)". If the stream has
  // failed already, its message has been printed and this one is left out.
  bool damaged(const char *what)
  {
    if (io.ok) {
      if (rec_kind >= 0)
        printf("red_read_data(): damaged topology section (%s record %d: %s).\n",
               kKindName[rec_kind], static_cast<int>(rec_id), what);
      else
        printf("red_read_data(): damaged topology section (%s).\n", what);
    }
    io.ok = false;
    return false;
  }

  // Ids count from 1, so id 1 is at the base and id 4 is three items further on. The id must lie
  // within 1 and cur_cnt, and the arithmetic holds only because the whole pool is one packet.
  char *slot(Desc_type kind, int32_t i)
  {
    return base[kind] +
           static_cast<size_t>(i - 1) * static_cast<size_t>(red_st.list[kind].item_size);
  }

  // A link field: 0 for null, else an id within the header's count of the pointee's kind.
  template <class T> bool link(Desc_type kind, int32_t v, T *&out)
  {
    if (v == 0) {
      out = nullptr;
      return true;
    }
    if (v < 0 || v > cur_cnt[kind])
      return damaged("link out of range");
    // The address is known before the target's record has been read, so forward links need no
    // second pass. Whether the target gets filled at all is tested at the end of red_mem_read.
    links.push_back({kind, v});
    out = reinterpret_cast<T *>(slot(kind, v));
    return true;
  }

  static bool one_of(int32_t v, std::initializer_list<Desc_type> kinds)
  {
    for (Desc_type k : kinds)
      if (v == k)
        return true;
    return false;
  }
  // Relies on the enumerators from UNSPECIFIED to OUTSIDE being consecutive. The test comes before
  // the cast to Orient.
  static bool orient_value(int32_t v)
  {
    return v >= UNSPECIFIED && v <= OUTSIDE;
  }

  // Sets the fields of a zeroed slot from f; the caller has already checked f[0] and stored it.
  // The chained tests stop at the first bad value, so after false the descriptor is only partly
  // set and the whole read must be given up.
  bool fill(Desc_type kind, char *d, const int32_t *f)
  {
    // The mark is parked in the pointer field as a plain number. Until red_set_atts has run, a_ptr
    // must not be dereferenced.
    auto set_mark = [&](int32_t m, Attr_ptr &field) {
      if (m < 0)
        return damaged("negative attribute mark");
      field = reinterpret_cast<Attr_ptr>(static_cast<intptr_t>(m));
      return true;
    };
    switch (kind) {
    case MODEL: {
      Model *x = reinterpret_cast<Model *>(d);
      return link(MODEL, f[1], x->m_next) && link(MODEL, f[2], x->m_last) &&
             link(REGION, f[3], x->mr_ptr) && link(FACE, f[4], x->mf_ptr) &&
             link(LOOP, f[5], x->ml_ptr) && link(EDGE, f[6], x->me_ptr) &&
             link(VERTEX, f[7], x->mv_ptr) && set_mark(f[8], x->a_ptr);
    }
    case REGION: {
      Region *x = reinterpret_cast<Region *>(d);
      return link(MODEL, f[1], x->rm_ptr) && link(REGION, f[2], x->mr_next) &&
             link(REGION, f[3], x->mr_last) && link(SHELL, f[4], x->rs_ptr) &&
             set_mark(f[5], x->a_ptr);
    }
    case SHELL: {
      Shell *x = reinterpret_cast<Shell *>(d);
      if (!one_of(f[5], {FACEUSE, VERTEXUSE, EDGEUSE}))
        return damaged("down kind");
      x->downptr = static_cast<Desc_type>(f[5]);
      bool ok = link(REGION, f[1], x->sr_ptr) && link(SHELL, f[2], x->rs_next) &&
                link(SHELL, f[3], x->rs_last) && set_mark(f[4], x->a_ptr);
      if (x->downptr == FACEUSE)
        return ok && link(FACEUSE, f[6], x->dwn.sfu_ptr) && link(EDGEUSE, f[7], x->dwn_seu_ptr);
      // Fields that have no meaning for the chosen kind must be 0, as the writer leaves them.
      // Anything else counts as damage and is not dropped silently.
      if (x->downptr == VERTEXUSE)
        return ok && link(VERTEXUSE, f[6], x->dwn.svu_ptr) &&
               (f[7] == 0 || damaged("unused field"));
      x->dwn.sfu_ptr = nullptr;
      return ok && link(EDGEUSE, f[6], x->dwn_seu_ptr) && (f[7] == 0 || damaged("unused field"));
    }
    case FACE: {
      Face *x = reinterpret_cast<Face *>(d);
      return link(FACE, f[1], x->f_next) && link(FACE, f[2], x->f_last) &&
             link(FACEUSE, f[3], x->ffu_ptr) && set_mark(f[4], x->a_ptr);
    }
    case LOOP: {
      Loop *x = reinterpret_cast<Loop *>(d);
      return link(LOOP, f[1], x->l_next) && link(LOOP, f[2], x->l_last) &&
             link(LOOPUSE, f[3], x->llu_ptr) && set_mark(f[4], x->a_ptr);
    }
    case EDGE: {
      Edge *x = reinterpret_cast<Edge *>(d);
      return link(EDGE, f[1], x->e_next) && link(EDGE, f[2], x->e_last) &&
             link(EDGEUSE, f[3], x->eeu_ptr) && set_mark(f[4], x->a_ptr);
    }
    case VERTEX: {
      Vertex *x = reinterpret_cast<Vertex *>(d);
      return link(VERTEX, f[1], x->v_next) && link(VERTEX, f[2], x->v_last) &&
             link(VERTEXUSE, f[3], x->vvu_ptr) && set_mark(f[4], x->a_ptr);
    }
    case FACEUSE: {
      Faceuse *x = reinterpret_cast<Faceuse *>(d);
      if (!orient_value(f[6]))
        return damaged("orientation");
      x->orientation = static_cast<Orient>(f[6]);
      return link(SHELL, f[1], x->fus_ptr) && link(FACEUSE, f[2], x->sfu_next) &&
             link(FACEUSE, f[3], x->sfu_last) && link(FACEUSE, f[4], x->fufu_mate_ptr) &&
             link(LOOPUSE, f[5], x->fulu_ptr) && link(FACE, f[7], x->fuf_ptr) &&
             set_mark(f[8], x->a_ptr);
    }
    case LOOPUSE: {
      Loopuse *x = reinterpret_cast<Loopuse *>(d);
      if (!one_of(f[7], {EDGEUSE, VERTEXUSE}))
        return damaged("down kind");
      x->downptr = static_cast<Desc_type>(f[7]);
      bool ok = link(FACEUSE, f[1], x->lufu_ptr) && link(LOOPUSE, f[2], x->fulu_next) &&
                link(LOOPUSE, f[3], x->fulu_last) && link(LOOPUSE, f[4], x->lulu_mate_ptr) &&
                link(LOOP, f[5], x->lul_ptr) && set_mark(f[6], x->a_ptr);
      if (x->downptr == EDGEUSE)
        return ok && link(EDGEUSE, f[8], x->dwn.lueu_ptr);
      return ok && link(VERTEXUSE, f[8], x->dwn.luvu_ptr);
    }
    case EDGEUSE: {
      Edgeuse *x = reinterpret_cast<Edgeuse *>(d);
      if (!orient_value(f[5]) || !one_of(f[6], {LOOPUSE, SHELL}))
        return damaged("orientation or up kind");
      // The up kind is stored first because it selects the union member that field 7 is linked
      // into.
      x->orientation = static_cast<Orient>(f[5]);
      x->upptr = static_cast<Desc_type>(f[6]);
      bool ok = link(VERTEXUSE, f[1], x->euvu_ptr) && link(EDGEUSE, f[2], x->eueu_mate_ptr) &&
                link(EDGE, f[3], x->eue_ptr) && set_mark(f[4], x->a_ptr) &&
                link(EDGEUSE, f[8], x->fwd.lueu_cw) && link(EDGEUSE, f[9], x->bck.lueu_ccw);
      if (x->upptr == LOOPUSE)
        return ok && link(LOOPUSE, f[7], x->up.eulu_ptr) &&
               link(EDGEUSE, f[10], x->eueu_radial_ptr);
      x->eueu_radial_ptr = nullptr;
      return ok && link(SHELL, f[7], x->up.eus_ptr) &&
             (f[10] == 0 || damaged("radial partner of a wire use"));
    }
    case VERTEXUSE: {
      Vertexuse *x = reinterpret_cast<Vertexuse *>(d);
      if (!one_of(f[5], {LOOPUSE, EDGEUSE, SHELL}))
        return damaged("up kind");
      x->upptr = static_cast<Desc_type>(f[5]);
      bool ok = link(VERTEXUSE, f[1], x->vu_next) && link(VERTEXUSE, f[2], x->vu_last) &&
                link(VERTEX, f[3], x->vuv_ptr) && set_mark(f[4], x->a_ptr);
      if (x->upptr == LOOPUSE)
        return ok && link(LOOPUSE, f[6], x->up.vulu_ptr);
      if (x->upptr == EDGEUSE)
        return ok && link(EDGEUSE, f[6], x->up.vueu_ptr);
      if (x->upptr == SHELL)
        return ok && link(SHELL, f[6], x->up.vus_ptr);
      return damaged("up kind");
    }
    }
    return damaged("kind");
  }
};

} // namespace

int
red_cnt_used(Desc_type kind)
{
  if (!red_st.list || !red_valid_kind(kind))
    return 0;
  int n = 0;
  each_slot(red_st.list[kind], [&](char *d) { n += slot_cnt(d) > 0; });
  return n;
}

// Writes the number of kinds, then one header line per pool (kind, highest id, used slots, item
// size), then one block of records per kind. All headers come first because the reader needs every
// id limit before it can resolve links between kinds. The result is 1 only if no write failed.
int
red_mem_write(FILE *fp, int ascii)
{
  Io io{fp, ascii != 0, "red_mem_write"};
  if (ascii)
    io.text("ioFPRINTF1", "%d\n", RED_NUM_KINDS);
  else
    io.put_bin(RED_NUM_KINDS);
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    const int32_t cur = red_st.list ? red_st.list[k].cur_cnt : 0;
    // This count tells the reader how many records to expect. It agrees with the block written
    // later because red_fill_data uses the same cnt > 0 test.
    const int32_t used = red_cnt_used(static_cast<Desc_type>(k));
    if (ascii && io.ok) {
      if (fprintf(fp, "%d %d %d %d\n", k, static_cast<int>(cur), static_cast<int>(used),
                  red_file_item_size[k]) < 0)
        io.fail("ioFPRINTF4");
    } else if (!ascii) {
      io.put_bin(k);
      io.put_bin(cur);
      io.put_bin(used);
      io.put_bin(red_file_item_size[k]);
    }
  }
  for (int k = 0; k < RED_NUM_KINDS && io.ok; k++) {
    // fn only serves the failure message, which names the routine whose output went wrong.
    io.fn = "red_mem_write";
    if (ascii)
      io.text("ioFPRINTF1", "\n%d\n", k);
    else
      io.put_bin(k);
    io.fn = "red_fill_data";
    red_fill_data(io, static_cast<Desc_type>(k));
  }
  return io.ok;
}

int
red_mem_read(FILE *fp, int ascii)
{
  // The models in memory are given up before the first value is read, so a failed read does not
  // bring them back. The pools are created afresh because slot addresses are derived from empty
  // ones.
  red_cfg_all_models_gone();
  red_mm_delete();
  red_mm_init();
  Io io{fp, ascii != 0, "red_mem_read"};
  Reader rd{io, {}, {}, {}};
  int32_t nkinds = 0;
  if (!io.get(&nkinds) || !io.end_line("ioFSCANF1"))
    goto failed;
  if (nkinds != RED_NUM_KINDS) {
    rd.damaged("kind count");
    goto failed;
  }
  // Left without an initializer because the jumps to failed above pass over it, and C++ does not
  // allow a jump into the scope of an initialized variable.
  int32_t used[RED_NUM_KINDS];
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    int32_t h[4];
    // The first value of a header may follow a line break, while the other three must stand on its
    // line.
    for (int i = 0; i < 4; i++)
      if (!io.get(&h[i], "ioFSCANF4", i > 0))
        goto failed;
    if (!io.end_line("ioFSCANF4"))
      goto failed;
    // Everything below trusts these limits: h[1] sizes the packet and the filled table, and h[2]
    // is the number of records to read. More used slots than ids could not be true, so that is
    // refused as well.
    if (h[0] != k || h[1] < 0 || h[1] > kMaxIds || h[2] < 0 || h[2] > h[1] || h[3] < 0 ||
        h[3] > kMaxItemSize) {
      rd.damaged("pool header");
      goto failed;
    }
    rd.cur_cnt[k] = h[1];
    used[k] = h[2];
  }
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    Header_list &hd = red_st.list[k];
    Va_header &va = red_st.va_lists[k];
    if (rd.cur_cnt[k] > 0) {
      // One packet holding every id of the file.
      const int alloc = hd.alloc;
      // The packet size is raised for this one allocation and then put back, so packets added
      // later get the usual size.
      hd.alloc = rd.cur_cnt[k];
      red_mm_alloc(&hd, &va);
      hd.alloc = alloc;
      rd.base[k] = red_pkt_items(hd.list_head);
    }
    // Drops the free list made by the allocation, which holds slots that are about to be filled.
    // The list is built again after each block from the ids that no record used.
    hd.free_ptr = nullptr;
  }
  io.fn = "red_read_data";
  {
    // The inner block keeps these vectors out of the scope of the failed label. A goto may leave
    // such a block, and it destroys them on the way.
    std::vector<char> filled;
    bool model_set = false;
    for (int k = 0; k < RED_NUM_KINDS; k++) {
      const Desc_type kind = static_cast<Desc_type>(k);
      int32_t kk = 0;
      if (!io.get(&kk) || !io.end_line("ioFSCANF1"))
        goto failed;
      if (kk != k) {
        rd.damaged("block kind");
        goto failed;
      }
      // One entry more than there are ids, so that the id itself is the index; entry 0 is not
      // used.
      filled.assign(static_cast<size_t>(rd.cur_cnt[k]) + 1, 0);
      for (int r = 0; r < used[k]; r++) {
        int32_t count = 0;
        if (!io.get(&count))
          goto failed;
        // Must come before the loop, since count decides how many values go into the 11 places of
        // f.
        if (count != kFieldCount[k]) {
          rd.damaged("field count");
          goto failed;
        }
        int32_t f[11];
        for (int i = 0; i < count; i++)
          if (!io.get(&f[i], "ioFSCANF1", true))
            goto failed;
        if (!io.end_line("ioFSCANF1"))
          goto failed;
        const int32_t n = f[0];
        rd.rec_kind = k;
        rd.rec_id = n;
        // The bounds are tested before filled is indexed. A second record for an id would
        // overwrite the first, so it ends the read.
        if (n < 1 || n > rd.cur_cnt[k] || filled[static_cast<size_t>(n)]) {
          rd.damaged(n < 1 || n > rd.cur_cnt[k] ? "id out of range" : "id given twice");
          goto failed;
        }
        filled[static_cast<size_t>(n)] = 1;
        char *d = rd.slot(kind, n);
        // Clears what the packet held before, so members that fill does not set are zero. The id
        // goes in after that, as the first four bytes of the descriptor.
        memset(d, 0, static_cast<size_t>(red_st.list[k].item_size));
        memcpy(d, &n, sizeof n);
        if (!rd.fill(kind, d, f))
          goto failed;
        // A non-null entry marks the id as filled, and the link check at the end depends on it. It
        // is set only after fill has accepted the record.
        red_st.va_lists[k].list[n] = d;
        // Done for the first model record in the file, whatever its id.
        if (kind == MODEL && !model_set) {
          red_setup_model(reinterpret_cast<Model *>(d));
          model_set = true;
        }
      }
      // Free slots onto the free list in slot order: the highest free id comes out first.
      Header_list &hd = red_st.list[k];
      // With five ids and records for 1, 3 and 4, slots 2 and 5 get cnt -2 and -5, and the list
      // runs from 5 to 2. The negative id makes slot_cnt report them as free.
      for (int32_t i = 1; i <= rd.cur_cnt[k]; i++) {
        if (filled[static_cast<size_t>(i)])
          continue;
        char *d = rd.slot(kind, i);
        const int32_t neg = -i;
        memcpy(d, &neg, sizeof neg);
        Pkt_item *item = reinterpret_cast<Pkt_item *>(d);
        item->nxt_item = hd.free_ptr;
        hd.free_ptr = item;
      }
    }
    // Otherwise the message for a dangling link would name the last record read, which need not be
    // the one that holds the link.
    rd.rec_kind = -1;
    // Every link must name a descriptor that a record filled.
    for (const Link &l : rd.links)
      if (!red_st.va_lists[l.kind].list[l.id]) {
        rd.damaged("link to a free descriptor");
        goto failed;
      }
  }
  {
    // The links must make the kernel's structure: rings that close, mates and owners that
    // point back, and nothing in use that no model reaches.
    const std::string broken = red_verify_report(RED_VERIFY_ALL | RED_VERIFY_COMPLETE, 1);
    if (!broken.empty()) {
      printf("red_mem_read(): damaged topology section: %s", broken.c_str());
      goto failed;
    }
  }
  return 1;
// All failures end here, after a message has been printed. The half-built pools are deleted, so no
// partly linked model stays behind.
failed:
  red_mm_delete();
  return 0;
}

// Replaces the marks left in a_ptr by red_mem_read with block addresses, so the attributes must be
// in memory by then. Run it once per read: it takes whatever the field holds for a mark, and after
// the first run that is an address.
int
red_set_atts(void)
{
  if (!red_st.list)
    return 1;
  int ok = 1;
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    each_slot(red_st.list[k], [&](char *d) {
      if (slot_cnt(d) <= 0)
        return;
      // a_ptr sits at a different place in each descriptor.
      Attr_ptr *field = nullptr;
      switch (k) {
      case MODEL:
        field = &reinterpret_cast<Model *>(d)->a_ptr;
        break;
      case REGION:
        field = &reinterpret_cast<Region *>(d)->a_ptr;
        break;
      case SHELL:
        field = &reinterpret_cast<Shell *>(d)->a_ptr;
        break;
      case FACE:
        field = &reinterpret_cast<Face *>(d)->a_ptr;
        break;
      case LOOP:
        field = &reinterpret_cast<Loop *>(d)->a_ptr;
        break;
      case EDGE:
        field = &reinterpret_cast<Edge *>(d)->a_ptr;
        break;
      case VERTEX:
        field = &reinterpret_cast<Vertex *>(d)->a_ptr;
        break;
      case FACEUSE:
        field = &reinterpret_cast<Faceuse *>(d)->a_ptr;
        break;
      case LOOPUSE:
        field = &reinterpret_cast<Loopuse *>(d)->a_ptr;
        break;
      case EDGEUSE:
        field = &reinterpret_cast<Edgeuse *>(d)->a_ptr;
        break;
      default:
        field = &reinterpret_cast<Vertexuse *>(d)->a_ptr;
        break;
      }
      const intptr_t m = reinterpret_cast<intptr_t>(*field);
      if (m == 0)
        return;
      // The range is tested on the wide value before it is narrowed to int, as a larger number
      // would be cut down to some other mark.
      char *block = m > 0 && m <= INT32_MAX ? att_get_address(static_cast<int>(m)) : nullptr;
      int type = -1;
      // Attribute types 0 to 10 are those of the descriptor kinds of the same numbers.
      if (block)
        att_query_type(block, &type);
      // Only the first bad mark is printed, but the walk goes on. Every bad field becomes null, so
      // no number is left where a pointer is expected, and the result is 0.
      if (!block || type != k) {
        if (ok)
          printf("red_set_atts(): %s %d names no attribute block of its kind.\n", kKindName[k],
                 static_cast<int>(slot_cnt(d)));
        ok = 0;
        block = nullptr;
      }
      *field = block;
    });
  }
  return ok;
}

void
red_mem_rpt(void)
{
  // The six counters stand in the order in which lines prints them: packets, empty packets, items,
  // used items, empty items, bytes.
  long tot[6] = {};
  auto lines = [](const long *c) {
    printf("Allocated packets : %7ld  Empty packets   : %7ld\n", c[0], c[1]);
    printf("Allocated items   : %7ld  Used items      : %7ld\n", c[2], c[3]);
    printf("Empty items       : %7ld  Bytes allocated : %ld\n", c[4], c[5]);
  };
  for (int k = 0; k < RED_NUM_KINDS; k++) {
    long c[6] = {};
    if (red_st.list) {
      const Header_list &h = red_st.list[k];
      for (Pkt_header *p = h.list_head; p; p = p->next) {
        char *items = red_pkt_items(p);
        long used = 0;
        for (int i = 0; i < p->size; i++)
          used += slot_cnt(items + static_cast<size_t>(i) * static_cast<size_t>(h.item_size)) >= 1;
        // A packet of 10 slots with 3 in use and items of 80 bytes adds 1, 0, 10, 3, 7 and 812,
        // the last being 10 * 80 plus a fixed 12 per packet.
        c[0]++;
        c[1] += used == 0;
        c[2] += p->size;
        c[3] += used;
        c[4] += p->size - used;
        c[5] += static_cast<long>(p->size) * h.item_size + 12;
      }
    }
    printf("\nDescriptor type : %s\n", kKindName[k]);
    lines(c);
    for (int i = 0; i < 6; i++)
      tot[i] += c[i];
  }
  printf("\nGrand Totals::\n");
  lines(tot);
}
