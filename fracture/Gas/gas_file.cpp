// The simulation-table section of the model file: every table's items, records and layers, and
// the crack objects, written and read in a fixed order, binary or ASCII.
#include "Gas/gas_file.h"

#include "Att/AttIo.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_init.h"
#include "Gas/gas_int.h"
#include "Gas/gas_mrp.h"
#include "Gas/gas_rivet.h"
#include "Gas/gas_spring.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// --- Item descriptors of the table entries (in-memory offsets; the slot table makes the
// 32-bit binary image from them).

constexpr int kStr = sizeof(gasString32);
// Size of a pointer in the running program, not in the file. It goes with offsetof, which also
// describes the struct as it lies in memory.
constexpr int kPtr = sizeof(void *);

// Offsets come from offsetof, so moving a member inside its struct needs no change here. The order
// of the items in a list is another matter: one list serves both the writer and the reader of a
// table, so reordering it changes the file form.
#define ITEM(type, rec, field, count, size)                                                        \
  {                                                                                                \
    type, static_cast<int>(offsetof(rec, field)), count, size                                      \
  }
#define INT(rec, field)       ITEM(ATT_ITEM_INT, rec, field, 1, 4)
#define INTS(rec, field, n)   ITEM(ATT_ITEM_INT, rec, field, n, 4)
#define FLOAT(rec, field)     ITEM(ATT_ITEM_FLOAT, rec, field, 1, 4)
#define FLOATS(rec, field, n) ITEM(ATT_ITEM_FLOAT, rec, field, n, 4)
// Three adjacent floats taken as one item of 12 bytes, whereas FLOATS(rec, field, 3) would be
// three items of 4 bytes.
#define V3(rec, field)        ITEM(ATT_ITEM_FLOATV3, rec, field, 1, 12)
#define STR(rec, field)       ITEM(ATT_ITEM_STRING, rec, field, 1, kStr)
#define PTR(rec, field)       ITEM(ATT_ITEM_PTRINT, rec, field, 1, kPtr)
// Closes a list. put_values and get_values have no other stop than this type, so a list without it
// would run past its array.
#define END                                                                                        \
  {                                                                                                \
    ATT_ITEM_END, 0, 0, 0                                                                          \
  }

// The handle is listed only to keep its place in the entry. Its stored value means nothing to a
// later run: the reader clears it, then reads the records that follow the whole table and puts
// their new addresses in.
const AttItemDesc mp_desc[] = {PTR(gasMatProps, mp_handle), STR(gasMatProps, name), END};
// The layers are not part of this table's items. They follow as tables of their own, one per entry
// in key order, described by lp_desc. The stored num_layers serves the reader just as a growth
// hint.
const AttItemDesc gp_desc[] = {STR(gasGPs, name), INT(gasGPs, num_layers), PTR(gasGPs, layerTB),
                               END};
const AttItemDesc lp_desc[] = {INT(gasLP, geo_type),       FLOAT(gasLP, thickness),
                               FLOAT(gasLP, offset),       INT(gasLP, mp_num),
                               INT(gasLP, conn_low_layer), INT(gasLP, low_rp_num),
                               INT(gasLP, low_adh_num),    FLOAT(gasLP, dist_paral),
                               FLOAT(gasLP, dist_perpen),  INT(gasLP, num_rivet_rows),
                               FLOAT(gasLP, space_row),    INT(gasLP, rivets_each_row),
                               FLOAT(gasLP, space_column), END};
const AttItemDesc mrp_desc[] = {PTR(gasMRPTB, mrp), STR(gasMRPTB, fname), END};
const AttItemDesc crk_desc[] = {PTR(gasCrk, obj), INT(gasCrk, type), END};
const AttItemDesc msh_desc[] = {PTR(gasMsh, msh_handle), INT(gasMsh, persistent),
                                STR(gasMsh, fname), END};
const AttItemDesc modelbc_desc[] = {STR(gasModelBCsTB, fname), PTR(gasModelBCsTB, layerTB), END};
const AttItemDesc modelbc_layer_desc[] = {INT(gasModelBCs, model_bc),    V3(gasModelBCs, rotation),
                                          V3(gasModelBCs, acceleration), INT(gasModelBCs, bc_setid),
                                          INT(gasModelBCs, mrp_num),     END};
const AttItemDesc facebc_desc[] = {STR(gasFaceBCsTB, fname), INT(gasFaceBCsTB, num_layers),
                                   PTR(gasFaceBCsTB, layerTB), END};
const AttItemDesc edgebc_desc[] = {STR(gasEdgeBCsTB, fname), INT(gasEdgeBCsTB, num_layers),
                                   PTR(gasEdgeBCsTB, layerTB), END};
const AttItemDesc vertbc_desc[] = {STR(gasVtBCsTB, fname), INT(gasVtBCsTB, num_layers),
                                   PTR(gasVtBCsTB, layerTB), END};
// The ASCII order of a condition layer differs from its binary order: the set and the
// coordinate system come last.
const AttItemDesc facebc_layer_desc[] = {
    INT(gasFaceBCs, local),
    INTS(gasFaceBCs, force, 6),
    V3(gasFaceBCs, unif_val),
    {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasFaceBCs, unif_val) + 12), 1, 12},
    INT(gasFaceBCs, mrp_num),
    INT(gasFaceBCs, cs_num),
    INT(gasFaceBCs, bc_setid),
    END};
const AttItemDesc edgebc_layer_desc[] = {
    INT(gasEdgeBCs, local),
    INTS(gasEdgeBCs, force, 6),
    V3(gasEdgeBCs, unif_val),
    {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasEdgeBCs, unif_val) + 12), 1, 12},
    INT(gasEdgeBCs, mrp_num),
    INT(gasEdgeBCs, cs_num),
    INT(gasEdgeBCs, bc_setid),
    END};
// There is no mrp_num item here, unlike the face and edge lists, so a vertex layer must not be
// read or written with either of those.
const AttItemDesc vertbc_layer_desc[] = {
    INT(gasVtBCs, local),
    INTS(gasVtBCs, force, 6),
    V3(gasVtBCs, unif_val),
    {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasVtBCs, unif_val) + 12), 1, 12},
    INT(gasVtBCs, cs_num),
    INT(gasVtBCs, bc_setid),
    END};
// rivet_ref is nine adjacent floats, described as three triples at byte offsets 0, 12 and 24 from
// its start.
const AttItemDesc rivet_desc[] = {
    STR(gasRivet_ort, name),
    INT(gasRivet_ort, rivet_ort),
    V3(gasRivet_ort, rivet_ref),
    {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasRivet_ort, rivet_ref) + 12), 1, 12},
    {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasRivet_ort, rivet_ref) + 24), 1, 12},
    END};
const AttItemDesc spring_desc[] = {STR(gasSpring, name),
                                   INT(gasSpring, elem_type),
                                   FLOAT(gasSpring, rg_scale),
                                   INTS(gasSpring, spring_type, 6),
                                   INTS(gasSpring, sheet_table, 6),
                                   END};
// Describes twelve adjacent floats as four triples, at 0, 12, 24 and 36 bytes from the start of
// the field, 48 bytes in all. The last item has no comma after it, so the macro is used in a list
// just like a single item.
#define SHEET4(field)                                                                              \
  {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasSpdSheet, field)), 1, 12},                       \
      {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasSpdSheet, field) + 12), 1, 12},              \
      {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasSpdSheet, field) + 24), 1, 12},              \
  {                                                                                                \
    ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasSpdSheet, field) + 36), 1, 12                   \
  }
const AttItemDesc spdsheet_desc[] = {STR(gasSpdSheet, name), INT(gasSpdSheet, num_vals),
                                     SHEET4(stress), SHEET4(strain), END};
const AttItemDesc cs_desc[] = {PTR(gasCoordSys, cs_handle), STR(gasCoordSys, name), END};
const AttItemDesc bcset_desc[] = {STR(gasBCSet, name), END};
const AttItemDesc cohsurf_desc[] = {PTR(gasCohSurf, cohsurf_handle), STR(gasCohSurf, name), END};
const AttItemDesc group_desc[] = {PTR(gasGroup, handle), STR(gasGroup, name), END};
// A count above 1 runs over the members that follow the named one, so these must stay adjacent and
// of the same type. Here the nine floats from kIc1 begin at byte 80 and end at 80 + 9 * 4 = 116,
// where ref_mat is asserted to lie.
const AttItemDesc mp21_desc[] = {STR(gasMatProps_v2_1, name),
                                 INT(gasMatProps_v2_1, mat_type),
                                 FLOATS(gasMatProps_v2_1, E11, 10),
                                 INT(gasMatProps_v2_1, harden_num),
                                 FLOATS(gasMatProps_v2_1, kIc1, 9),
                                 INT(gasMatProps_v2_1, ref_mat),
                                 END};
// Differs from the 2.1 list in the run from kIc1, which has 16 floats instead of nine: 28 bytes
// more, which is why the asserted sizes are 148 and 120.
const AttItemDesc mp22_desc[] = {STR(gasMatProps_v2_2, name),
                                 INT(gasMatProps_v2_2, mat_type),
                                 FLOATS(gasMatProps_v2_2, E11, 10),
                                 INT(gasMatProps_v2_2, harden_num),
                                 FLOATS(gasMatProps_v2_2, kIc1, 16),
                                 INT(gasMatProps_v2_2, ref_mat),
                                 END};
// This layout keeps the values in the entry itself instead of in a record behind a handle, and has
// neither rot nor vec_rot: 32 + 4 + 12 + 24 = 72 bytes.
const AttItemDesc cs22_desc[] = {
    STR(gasCoordSys_v2_2, name),
    INT(gasCoordSys_v2_2, type),
    V3(gasCoordSys_v2_2, origin),
    V3(gasCoordSys_v2_2, local),
    {ATT_ITEM_FLOATV3, static_cast<int>(offsetof(gasCoordSys_v2_2, local) + 12), 1, 12},
    END};

// Values of the records, in the writers' order.
const AttItemDesc mp_values[] = {INT(mpHandle, mat_type),
                                 FLOATS(mpHandle, E11, 10),
                                 INT(mpHandle, harden_num),
                                 FLOATS(mpHandle, kIc1, 16),
                                 INT(mpHandle, ref_mat),
                                 INT(mpHandle, cs_num),
                                 END};
// The twelve floats from origin cover origin (3), local (6) and rot (3). They start at byte 4 and
// end at 4 + 48 = 52, the asserted offset of vec_rot. A member put between them would be written
// in place of a real value.
const AttItemDesc cs_values[] = {INT(csHandle, type), FLOATS(csHandle, origin, 12),
                                 INT(csHandle, vec_rot), END};
// Two ints, then six floats. With the floats starting at byte 8, the sixth lies at 8 + 5 * 4 = 28,
// which is the offset asserted for beta.
const AttItemDesc cohmat_values[] = {INTS(cohsurfMat, mat_id, 2), FLOATS(cohsurfMat, sigma_crit, 6),
                                     END};

// The old records lie field after field as the values say.
static_assert(offsetof(mpHandle, kIc1) == 48 && offsetof(mpHandle, ref_mat) == 112 &&
              offsetof(gasMatProps_v2_1, kIc1) == 80 &&
              offsetof(gasMatProps_v2_1, ref_mat) == 116 && sizeof(gasMatProps_v2_1) == 120 &&
              sizeof(gasMatProps_v2_2) == 148 && sizeof(gasCoordSys_v2_2) == 72 &&
              offsetof(csHandle, vec_rot) == 52 && offsetof(cohsurfMat, beta) == 28);

// Classes that read crack objects, indexed by gasCrkType. The table entries hold just the type
// number, so this is the link from a stored number to the code that can build the object.
struct CrkState {
  OdcClass classes[5];
};
// Constant initialisation puts the nulls in place before any constructor of a static object runs,
// so a registration made that early is not overwritten afterwards.
constinit CrkState crk{{nullptr, nullptr, nullptr, nullptr, nullptr}};

// --- One record's stream: the first failure is reported once and ends the record.

constexpr int kMaxCreator = 80;

// Carries the state of one record through its writer or reader. Once ok is false the value calls
// do nothing, so callers can make a row of them and test the outcome once at the end.
struct Rec {
  FILE *fp;
  bool ascii;
  const char *routine;
  bool ok = true;

  // Returns false so that it can end an expression such as "write || fail(...)". The message
  // depends on ok still being true, so a failure that follows from an earlier one stays silent.
  bool fail(const char *macro)
  {
    if (ok)
      printf("%s macro failed in %s().\n", macro, routine);
    ok = false;
    return false;
  }

  // Writes the low byte first whatever the byte order of the machine: 0x01020304 goes out as 04 03
  // 02 01. get_raw is its exact inverse, and the two must change together.
  bool put_raw(uint32_t u)
  {
    unsigned char b[4];
    for (int i = 0; i < 4; i++)
      b[i] = static_cast<unsigned char>(u >> (8 * i));
    return fwrite(b, 1, 4, fp) == 4 || fail("ioWRITE");
  }

  // The target is touched only after all four bytes have arrived, so a short read leaves the
  // caller's value as it was.
  bool get_raw(uint32_t *u)
  {
    unsigned char b[4];
    if (fread(b, 1, 4, fp) != 4)
      return fail("ioREAD");
    *u = 0;
    for (int i = 0; i < 4; i++)
      *u |= static_cast<uint32_t>(b[i]) << (8 * i);
    return true;
  }

  // The ASCII branch names no file: it writes to the one that begin_write handed to AttSetOutfile.
  // begin_write must therefore come before the first value of a record.
  bool put_int(int v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIOut(reinterpret_cast<const char *>(&v), AttInt_desc) || fail("ioFPRINTF1");
    return put_raw(static_cast<uint32_t>(v));
  }

  // The ASCII branch reads from the file that begin_read set with AttSetInfile. After an earlier
  // failure nothing is read and *v keeps its value, so callers must look at the result or at ok
  // before they use it.
  bool get_int(int *v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIIn(reinterpret_cast<char *>(v), AttInt_desc) || fail("ioFSCANF1");
    uint32_t u;
    if (!get_raw(&u))
      return false;
    *v = static_cast<int32_t>(u);
    return true;
  }

  bool put_float(float v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIOut(reinterpret_cast<const char *>(&v), AttFloat_desc) || fail("ioFPRINTF1");
    uint32_t u;
    // The bits are copied, not converted, so the binary form gives back exactly the same float,
    // and memcpy avoids reading a float through an integer pointer.
    std::memcpy(&u, &v, 4);
    return put_raw(u);
  }

  bool get_float(float *v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIIn(reinterpret_cast<char *>(v), AttFloat_desc) || fail("ioFSCANF1");
    uint32_t u;
    if (!get_raw(&u))
      return false;
    std::memcpy(v, &u, 4);
    return true;
  }

  // The ints and floats of a value list over a record.
  bool put_values(const void *rec, const AttItemDesc *desc)
  {
    // Walks the items in list order, with a step of 4 bytes inside an item. Whatever is not an int
    // is taken as a single float, so lists given to this function and to get_values must be made
    // of INT and FLOAT items: a V3 item would yield one float instead of three.
    for (; desc->type != ATT_ITEM_END; desc++)
      for (int i = 0; i < desc->record_count; i++) {
        const char *p = static_cast<const char *>(rec) + desc->offset + 4 * i;
        if (desc->type == ATT_ITEM_INT)
          put_int(*reinterpret_cast<const int *>(p));
        else
          put_float(*reinterpret_cast<const float *>(p));
      }
    return ok;
  }

  bool get_values(void *rec, const AttItemDesc *desc)
  {
    // Must visit the values in the order of put_values, since nothing in the file names them. A
    // failure does not stop the loops, but the remaining calls return at once, and the members not
    // reached keep what the caller put there.
    for (; desc->type != ATT_ITEM_END; desc++)
      for (int i = 0; i < desc->record_count; i++) {
        char *p = static_cast<char *>(rec) + desc->offset + 4 * i;
        if (desc->type == ATT_ITEM_INT)
          get_int(reinterpret_cast<int *>(p));
        else
          get_float(reinterpret_cast<float *>(p));
      }
    return ok;
  }

  // Opens a record with its creator text. For mpWrite this is "%+ Creator: mpWrite()", 21
  // characters: a line of its own in ASCII, and in binary the int 21 followed by the 21 characters
  // without a closing NUL.
  bool begin_write()
  {
    char text[kMaxCreator + 1];
    snprintf(text, sizeof text, "%%+ Creator: %s()", routine);
    if (ascii) {
      AttSetOutfile(fp);
      return fprintf(fp, "%s\n", text) >= 0 || fail("ioFPRINTF1");
    }
    const int n = static_cast<int>(strlen(text));
    return (put_int(n) && fwrite(text, 1, static_cast<size_t>(n), fp) == static_cast<size_t>(n)) ||
           fail("ioWRITE");
  }

  // The creator line: at most 80 characters, beginning "%+". A record without one is refused
  // with a line naming the reader.
  bool begin_read()
  {
    if (creator_line())
      return true;
    // If ok is already false, the stream itself failed and that was reported. This message is for
    // a record that could be read but starts with something else.
    if (ok)
      printf("%s(): the record does not begin with its creator line.\n", routine);
    ok = false;
    return false;
  }

  // Only the "%+" mark is compared, not the routine name behind it, so a record written under
  // another name is accepted as well.
  bool creator_line()
  {
    // Room for 80 characters, the newline and the NUL. fgets therefore takes in a full line of 80,
    // and a longer one shows by its missing newline. A last line that ends with the file instead
    // of a newline is accepted.
    char text[kMaxCreator + 2];
    if (ascii) {
      AttSetInfile(fp);
      if (!fgets(text, sizeof text, fp))
        return false;
      const size_t n = strlen(text);
      if (n > 0 && text[n - 1] == '\n')
        text[n - 1] = '\0';
      else if (!feof(fp))
        return false;
    } else {
      int n;
      // The length is checked before it is used: with n at most 80, both the fread and the NUL at
      // text[n] stay inside the buffer.
      if (!get_int(&n) || n < 0 || n > kMaxCreator)
        return false;
      if (fread(text, 1, static_cast<size_t>(n), fp) != static_cast<size_t>(n))
        return fail("ioREAD");
      text[n] = '\0';
    }
    return strncmp(text, "%+", 2) == 0;
  }

  bool end_write()
  {
    // Output is buffered, so a full disk may not show in the single writes. Flushing here brings
    // such an error out while the record can still be reported as failed.
    if (ok && (fflush(fp) != 0 || ferror(fp)))
      fail(ascii ? "ioFPRINTF1" : "ioWRITE");
    return ok;
  }

  // A value that the record cannot hold: reported once, and the record is refused.
  bool damaged(const char *what)
  {
    if (ok)
      printf("%s(): damaged record (%s).\n", routine, what);
    ok = false;
    return false;
  }

  // Whether n more values can still be in the file (each four bytes, or two characters); a
  // count that cannot be refuses the record.
  bool room_for(long n)
  {
    // Measures what is left by going to the end and back, so that a damaged count is refused
    // before it leads to a huge allocation. With 100 bytes left, up to 25 values are possible in
    // binary and 50 in ASCII. If the position cannot be told, only a negative count is refused.
    const long pos = ftell(fp);
    if (pos < 0 || n < 0)
      return n >= 0 || damaged("negative count");
    if (fseek(fp, 0, SEEK_END) != 0)
      return true;
    const long left = ftell(fp) - pos;
    fseek(fp, pos, SEEK_SET);
    return n <= left / (ascii ? 2 : 4) || damaged("count beyond the end of the file");
  }
};

// --- Versions.

bool
at_least(const int *vers, int major, int minor)
{
  // The minor number counts only when the major numbers are equal: for a required 2.2, file
  // version 3.0 passes and 2.1 does not.
  return vers[0] > major || (vers[0] == major && vers[1] >= minor);
}

gasBoolean
result(bool ok)
{
  return ok ? gasTrue : gasFalse;
}

// --- Walks over a table with a record or nested table per entry.

template <class E, class F>
bool
each_entry(tblHandle tb, F f)
{
  // Holds the result of the last call of f. A table without entries gives true, so writing an
  // empty table succeeds with no records behind it.
  bool ok = true;
  gas_tb_each<E>(tb, [&](int key, E &e) {
    ok = f(key, e);
    return ok;
  });
  return ok;
}

// The keys of a table in order, taken before entries are rewritten or removed.
std::vector<int>
keys_of(tblHandle tb)
{
  // Works on a copy of the keys, so the caller can delete entries while going through them. An
  // empty table, whose first key is negative, gives an empty list.
  std::vector<int> keys;
  for (int key = gas_tb_first(tb); key >= 0;) {
    keys.push_back(key);
    if (!gas_tb_next(tb, &key))
      break;
  }
  return keys;
}

// A table just read holds pointer values of another run: they are cleared first, so that no
// entry ever holds a meaningless address, and the entries left unread after a failure are
// removed.
template <class E, class P>
void
clear_pointers(tblHandle tb, P E::*field)
{
  gas_tb_each<E>(tb, [&](int, E &e) {
    e.*field = P{};
    return true;
  });
}

// Includes the entry at from itself, which is the one whose record failed. With keys 0, 2, 5 and a
// failure at index 1, the entries 2 and 5 go and entry 0 stays, complete with its record.
void
drop_from(tblHandle tb, const std::vector<int> &keys, size_t from)
{
  for (size_t i = from; i < keys.size(); i++)
    tblDELETE(tb, keys[i]);
}

bool
write_table(FILE *fp, gasBoolean ascii, tblHandle tb, const AttItemDesc *desc)
{
  return tblWRITE(fp, tb, static_cast<tblBoolean>(ascii), desc) == tblTrue;
}

bool
read_table(FILE *fp, gasBoolean ascii, tblHandle tb, const AttItemDesc *desc)
{
  return tblREAD(fp, tb, static_cast<tblBoolean>(ascii), desc) == tblTrue;
}

// Reads every entry's owned record with read(fp, ascii, &record) into field; on a failure the
// entries from the failed one on are removed.
template <class E, class R, class Read>
bool
read_records(FILE *fp, gasBoolean ascii, tblHandle tb, R *E::*field, Read read)
{
  // Runs after the table itself has been read, because the file holds all entries first and then
  // the records in key order. The keys are taken once, and the i-th record belongs to the i-th
  // key, not to key i.
  clear_pointers(tb, field);
  const std::vector<int> keys = keys_of(tb);
  for (size_t i = 0; i < keys.size(); i++) {
    R *record = nullptr;
    // A reader hands out a record only when it is complete and frees a partial one itself, so
    // there is nothing to release here on failure.
    if (!read(fp, ascii, &record)) {
      drop_from(tb, keys, i);
      return false;
    }
    gas_tb_at<E>(tb, keys[i])->*field = record;
  }
  return true;
}

// Layer tables of the group properties and the conditions: each read by its own stored
// header, whatever count the entry claims.
template <class E>
bool
read_layer_tables(FILE *fp, gasBoolean ascii, tblHandle tb, int layer_size, const AttItemDesc *desc)
{
  clear_pointers(tb, &E::layerTB);
  const std::vector<int> keys = keys_of(tb);
  for (size_t i = 0; i < keys.size(); i++) {
    E *e = gas_tb_at<E>(tb, keys[i]);
    // The count stored in the entry sets nothing but the growth step: 3 gives 3, and 0 or a
    // negative number gives 1. The test at compile time is needed because the template also serves
    // entry types without a num_layers member.
    int growth = 1;
    if constexpr (requires { e->num_layers; })
      growth = e->num_layers > 0 ? e->num_layers : 1;
    tblHandle layers;
    tblINIT(&layers, layer_size, growth);
    if (!read_table(fp, ascii, layers, desc)) {
      // The entry does not hold this table yet, so removing the entry would not release it. It is
      // freed here first.
      tblFREE(&layers);
      drop_from(tb, keys, i);
      return false;
    }
    // From here on the entry owns the table, and release_layers is what frees it before the next
    // read.
    e->layerTB = layers;
  }
  return true;
}

// Writes the outer table whole and then the layer tables in key order, the order in which
// read_layer_tables expects them. An entry with a null layerTB makes the write fail, since the
// reader takes one layer table for each entry.
template <class E>
bool
write_layer_tables(FILE *fp,
                   gasBoolean ascii,
                   tblHandle tb,
                   const AttItemDesc *desc,
                   const AttItemDesc *layer_desc)
{
  return write_table(fp, ascii, tb, desc) && each_entry<E>(tb, [&](int, E &e) {
           return e.layerTB && write_table(fp, ascii, e.layerTB, layer_desc);
         });
}

// The records the entries of a table own before it is read over (the defaults of the reset).
template <class E, class R>
void
release_records(tblHandle tb, R *E::*field, void (*release)(R *))
{
  // Must run before the table is read over, as the entries hold the pointers to these records. The
  // field is set to null right after the release, so a second pass cannot free the same record
  // again. A field that is already null is passed on too, which csFree for one accepts.
  gas_tb_each<E>(tb, [&](int, E &e) {
    release(e.*field);
    e.*field = nullptr;
    return true;
  });
}

template <class E>
void
release_layers(tblHandle tb)
{
  gas_tb_each<E>(tb, [](int, E &e) {
    if (e.layerTB)
      tblFREE(&e.layerTB);
    return true;
  });
}

// Gives the call the plain form void (*)(elcHandle *) that release_records asks for. release_msh
// does the same for meshes.
void
release_mrp(elcHandle *m)
{
  mrpFreeRep(m);
}

void
release_msh(mshMesh3d *m)
{
  mshFreeRep(m);
}

// --- Entity ids through the geometry level.

bool
write_ids(Rec &r, int kind, void *const *list, int n)
{
  const gasGeoLevel *geo = gas_GetGeoLevel();
  // A geometry level is needed only when there is something to name, so an empty list can be
  // written without one. The message is printed here and ok is cleared directly, which keeps fail
  // from adding a second line.
  if (n > 0 && (!geo || !geo->id_of)) {
    printf("%s: no geometry level to name the entities by.\n", r.routine);
    return r.ok = false;
  }
  // Addresses mean nothing in a later run, so entities are stored by id, and a null place in the
  // list is stored as 0. The list keeps its length and order that way.
  for (int i = 0; i < n; i++)
    r.put_int(list[i] ? geo->id_of(kind, list[i]) : 0);
  return r.ok;
}

template <class T>
bool
read_ids(Rec &r, int kind, int n, T **&list)
{
  // An empty list has no array: the pointer stays null from the zeroed record.
  if (n <= 0)
    return true;
  // Stored in the caller's record at once and zeroed, so a failure midway leaves a list that the
  // record's own free function can handle.
  list = static_cast<T **>(utl_calloc(static_cast<size_t>(n), sizeof(T *)));
  const gasGeoLevel *geo = gas_GetGeoLevel();
  for (int i = 0; i < n && r.ok; i++) {
    // Without a geometry level the ids are still read, since the values behind them must be found
    // at the right place. The list then keeps null pointers.
    int id = 0;
    if (r.get_int(&id) && geo && geo->find)
      list[i] = static_cast<T *>(geo->find(kind, id));
  }
  return r.ok;
}

} // namespace

// --- Record writers and readers.

int
mpWrite(FILE *fp, int ascii, mpHandle *record)
{
  Rec r{fp, ascii != 0, "mpWrite"};
  // The && chain fixes the order and stops at the first failure: creator text, then 1 + 10 + 1 +
  // 16 + 1 + 1 = 30 values (120 bytes in binary), then the flush that settles the result.
  return r.begin_write() && r.put_values(record, mp_values) && r.end_write();
}

int
mpRead(FILE *fp, int ascii, mpHandle **record)
{
  // *record is set only on success. On a return of 0 the caller's pointer is unchanged and there
  // is nothing for it to free.
  Rec r{fp, ascii != 0, "mpRead"};
  if (!r.begin_read())
    return 0;
  auto *m = static_cast<mpHandle *>(utl_calloc(1, sizeof(mpHandle)));
  if (!r.get_values(m, mp_values)) {
    mpFree(m);
    return 0;
  }
  *record = m;
  return 1;
}

int
csWrite(FILE *fp, int ascii, csHandle *record)
{
  Rec r{fp, ascii != 0, "csWrite"};
  // The creator text is followed by 1 + 12 + 1 = 14 values, which is 56 bytes in binary.
  return r.begin_write() && r.put_values(record, cs_values) && r.end_write();
}

int
csRead(FILE *fp, int ascii, csHandle **record)
{
  Rec r{fp, ascii != 0, "csRead"};
  if (!r.begin_read())
    return 0;
  auto *c = static_cast<csHandle *>(utl_calloc(1, sizeof(csHandle)));
  if (!r.get_values(c, cs_values)) {
    csFree(c);
    return 0;
  }
  *record = c;
  return 1;
}

int
groupWrite(FILE *fp, int ascii, groupHandle *record)
{
  Rec r{fp, ascii != 0, "groupWrite"};
  if (!r.begin_write())
    return 0;
  // All four counts come before the first id, which lets the reader check them together before it
  // allocates anything.
  r.put_int(record->num_reg);
  r.put_int(record->num_face);
  r.put_int(record->num_edge);
  r.put_int(record->num_vert);
  return write_ids(r, gasGeoRegion, reinterpret_cast<void *const *>(record->regions),
                   record->num_reg) &&
         write_ids(r, gasGeoFace, reinterpret_cast<void *const *>(record->faces),
                   record->num_face) &&
         write_ids(r, gasGeoEdge, reinterpret_cast<void *const *>(record->edges),
                   record->num_edge) &&
         write_ids(r, gasGeoVertex, reinterpret_cast<void *const *>(record->verts),
                   record->num_vert) &&
         r.end_write();
}

int
groupRead(FILE *fp, int ascii, groupHandle **record)
{
  Rec r{fp, ascii != 0, "groupRead"};
  if (!r.begin_read())
    return 0;
  int n[4] = {0, 0, 0, 0};
  // The row of reads goes on after a failure without harm, because get_int does nothing once ok is
  // false. The one test below covers all four.
  for (int &c : n)
    r.get_int(&c);
  if (!r.ok)
    return 0;
  // The signs are tested one by one because a sum can hide a negative count: 5 and -3 add up to 2,
  // which room_for would accept.
  if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0)
    return r.damaged("negative count");
  if (!r.room_for(static_cast<long>(n[0]) + n[1] + n[2] + n[3]))
    return 0;
  auto *g = static_cast<groupHandle *>(utl_calloc(1, sizeof(groupHandle)));
  g->num_reg = n[0];
  g->num_face = n[1];
  g->num_edge = n[2];
  g->num_vert = n[3];
  // The lists must be read in the order groupWrite puts them out: regions, faces, edges, vertices.
  // The kind passed along decides where an id is looked up, as the file gives no hint of it.
  if (!read_ids(r, gasGeoRegion, n[0], g->regions) || !read_ids(r, gasGeoFace, n[1], g->faces) ||
      !read_ids(r, gasGeoEdge, n[2], g->edges) || !read_ids(r, gasGeoVertex, n[3], g->verts)) {
    groupFree(g);
    return 0;
  }
  *record = g;
  return 1;
}

int
cohsurfWrite(FILE *fp, int ascii, cohsurfHandle *record)
{
  Rec r{fp, ascii != 0, "cohsurfWrite"};
  if (!r.begin_write())
    return 0;
  r.put_int(record->num_face);
  // The material values stand behind the face ids, so a reader has to take in all the ids to reach
  // them, even those it cannot resolve.
  return write_ids(r, gasGeoFace, reinterpret_cast<void *const *>(record->faces),
                   record->num_face) &&
         r.put_values(&record->mat, cohmat_values) && r.end_write();
}

int
cohsurfRead(FILE *fp, int ascii, cohsurfHandle **record)
{
  Rec r{fp, ascii != 0, "cohsurfRead"};
  if (!r.begin_read())
    return 0;
  int n = 0;
  // room_for also refuses a negative count, so n is 0 or more from here on.
  if (!r.get_int(&n) || !r.room_for(n))
    return 0;
  auto *c = static_cast<cohsurfHandle *>(utl_calloc(1, sizeof(cohsurfHandle)));
  c->num_face = n;
  if (!read_ids(r, gasGeoFace, n, c->faces) || !r.get_values(&c->mat, cohmat_values)) {
    cohsurfFree(c);
    return 0;
  }
  *record = c;
  return 1;
}

int
mshWrite(FILE *fp, int ascii, mshMesh3dHandle record)
{
  Rec r{fp, ascii != 0, "mshWrite"};
  if (!r.begin_write())
    return 0;
  // A mesh that lacks one of its arrays is written as 0 elements and 0 nodes, whatever its counts
  // say, so the loops below do not touch a null array.
  const bool arrays = record->coo_nodes && record->con_elems;
  const int ne = arrays ? record->num_elems : 0, nn = arrays ? record->num_nodes : 0;
  r.put_int(ne);
  r.put_int(nn);
  // If either count is 0 nothing follows the two counts. mshRead relies on this: it stops there
  // too and returns an empty mesh.
  if (ne > 0 && nn > 0) {
    for (int e = 0; e < ne; e++) {
      const mshEl3d &el = record->con_elems[e];
      // The clamped number is both written and used for the loop, so the count in the file agrees
      // with the node numbers behind it. A count of -1 is written as 0, and one above
      // MSH_MAX_ELEM_NODES as that maximum.
      const int n = el.num_nodes < 0                    ? 0
                    : el.num_nodes > MSH_MAX_ELEM_NODES ? MSH_MAX_ELEM_NODES
                                                        : el.num_nodes;
      r.put_int(el.elm_type);
      r.put_int(el.msh_num);
      r.put_int(n);
      for (int k = 0; k < n; k++)
        r.put_int(el.vec_nodes[k]);
    }
    for (int i = 0; i < nn; i++) {
      const mshMesh3dPt &p = record->coo_nodes[i];
      r.put_int(p.vt_cnt);
      r.put_float(p.x);
      r.put_float(p.y);
      r.put_float(p.z);
    }
  }
  return r.end_write();
}

int
mshRead(FILE *fp, int ascii, mshMesh3dHandle *record)
{
  Rec r{fp, ascii != 0, "mshRead"};
  if (!r.begin_read())
    return 0;
  int ne = 0, nn = 0;
  if (!r.get_int(&ne) || !r.get_int(&nn))
    return 0;
  if (ne < 1 || nn < 1) {
    // A mesh without elements or without nodes holds neither.
    *record = mshNewRep(0, 0);
    return 1;
  }
  // Tested before the arrays are allocated. A node takes four values (vt_cnt, x, y, z), so 1000
  // nodes need 16000 bytes in binary form, and a file with less left is refused.
  if (!r.room_for(4L * ne) || !r.room_for(4L * nn))
    return 0;
  // One spare entry each, as the meshers that fill such records expect.
  mshMesh3dHandle m = mshNewRep(nn + 1, ne + 1);
  // The counts are those of the file and leave the spare entries out, so loops over the mesh do
  // not reach them.
  m->num_nodes = nn;
  m->num_elems = ne;
  for (int e = 0; e < ne && r.ok; e++) {
    mshEl3d &el = m->con_elems[e];
    r.get_int(&el.elm_type);
    r.get_int(&el.msh_num);
    r.get_int(&el.num_nodes);
    // Must come before the next loop, which writes into vec_nodes and would run over its end with
    // a larger count.
    if (r.ok && (el.num_nodes < 0 || el.num_nodes > MSH_MAX_ELEM_NODES))
      r.damaged("nodes of an element");
    // Node numbers count from 0 and index coo_nodes, so with 8 nodes the numbers 0 to 7 are
    // accepted and 8 refuses the record. The nodes themselves are read later, but their number is
    // already known.
    for (int k = 0; k < el.num_nodes && r.ok; k++)
      if (r.get_int(&el.vec_nodes[k]) && (el.vec_nodes[k] < 0 || el.vec_nodes[k] >= nn))
        r.damaged("node of an element");
  }
  for (int i = 0; i < nn && r.ok; i++) {
    mshMesh3dPt &p = m->coo_nodes[i];
    r.get_int(&p.vt_cnt);
    r.get_float(&p.x);
    r.get_float(&p.y);
    r.get_float(&p.z);
  }
  // One test for both loops. The mesh is still owned here and is released as a whole, however far
  // the reading got.
  if (!r.ok) {
    mshFreeRep(m);
    return 0;
  }
  *record = m;
  return 1;
}

void
mp1Update(gasMatProps_v2_1 *old, mpHandle **record)
{
  mpHandle *m;
  mpInit(&m);
  m->mat_type = old->mat_type;
  // Copies ten adjacent floats from E11 on, not just E11. Both structs must keep these members in
  // the same order without gaps.
  std::memcpy(&m->E11, &old->E11, 10 * sizeof(float));
  m->harden_num = old->harden_num;
  std::memcpy(&m->kIc1, &old->kIc1, 8 * sizeof(float)); // kIc1 to alpha11
  // The single alpha11 of the old layout serves all three directions.
  m->alpha22 = m->alpha33 = old->alpha11;
  // The old entry is not consulted for the members from here on. They are set one by one, so the
  // result does not depend on what mpInit fills in.
  m->therm_cond11 = m->therm_cond22 = m->therm_cond33 = 0;
  m->spec_heat = 0;
  m->enthalpy = 0;
  m->ref_temp = 70.0f;
  m->ref_mat = 0;
  m->cs_num = 0;
  *record = m;
}

void
mp2Update(gasMatProps_v2_2 *old, mpHandle **record)
{
  mpHandle *m;
  mpInit(&m);
  m->mat_type = old->mat_type;
  std::memcpy(&m->E11, &old->E11, 10 * sizeof(float));
  m->harden_num = old->harden_num;
  // The 16 floats have the same order in both layouts, so one copy is enough. In mpHandle they
  // fill bytes 48 to 112 and end where ref_mat begins.
  std::memcpy(&m->kIc1, &old->kIc1, 16 * sizeof(float)); // kIc1 to ref_temp
  m->ref_mat = old->ref_mat;
  m->cs_num = 0;
  *record = m;
}

void
csUpdate(gasCoordSys_v2_2 *old, csHandle **record)
{
  csHandle *c;
  // The record starts out zeroed, and vec_rot is left at 0 on purpose here: 0 means that the axes
  // come from local, the one form the old layout has. The angles in rot stay 0 and are not used.
  csInit(&c);
  c->type = old->type;
  std::memcpy(c->origin, old->origin, sizeof c->origin);
  std::memcpy(c->local, old->local, sizeof c->local);
  *record = c;
}

// The array is indexed by gasCrkType, so its order matters: shell, 3D, surface, internal,
// symmetric. A null array clears all five. The classes must be set before gas_ReadCRK, which
// refuses a crack whose class is null.
void
gas_SetCrkClasses(const OdcClass classes[5])
{
  for (int i = 0; i < 5; i++)
    crk.classes[i] = classes ? classes[i] : nullptr;
}

// --- The parts.

gasBoolean
gas_WriteMPs(FILE *fp, gasBoolean ascii)
{
  // The accessor returns the address of the table handle. The handle is fetched afresh in each
  // call, as a read of an older file replaces the table.
  tblHandle tb = *gas_table_mp();
  return result(write_table(fp, ascii, tb, mp_desc) &&
                each_entry<gasMatProps>(
                    tb, [&](int, gasMatProps &e) { return mpWrite(fp, ascii, e.mp_handle) == 1; }));
}

gasBoolean
gas_WriteGPs(FILE *fp, gasBoolean ascii)
{
  return result(write_layer_tables<gasGPs>(fp, ascii, *gas_table_gp(), gp_desc, lp_desc));
}

gasBoolean
gas_WriteMRP(FILE *fp, gasBoolean ascii)
{
  tblHandle tb = *gas_table_mrp();
  return result(write_table(fp, ascii, tb, mrp_desc) &&
                each_entry<gasMRPTB>(tb, [&](int, gasMRPTB &e) {
                  // Written in node numbers and turned back in place: the table keeps the
                  // very record (and tree) that callers hold.
                  const bool hashed = e.mrp->hash_created;
                  if (hashed)
                    gas_UnHashMRP(&e.mrp);
                  // The result is kept instead of returned at once, because the mesh has to be
                  // indexed again even when the write failed. Otherwise callers would be left with
                  // a record in node numbers.
                  const int ok = mrpWrite(fp, ascii, e.mrp);
                  if (hashed)
                    gas_mrp_reindex(e.mrp);
                  return ok == 1;
                }));
}

gasBoolean
gas_WriteCRK(FILE *fp, gasBoolean ascii)
{
  tblHandle tb = *gas_table_crk();
  // The object writes itself on being sent "write", and a reply of 0 counts as failure. Its class
  // therefore decides the form, and the class's "read" must match it.
  return result(write_table(fp, ascii, tb, crk_desc) && each_entry<gasCrk>(tb, [&](int, gasCrk &e) {
                  return OdcSendMsg(e.obj, "write", OdcPtrToArg(fp), ascii, 0, 0, 0, 0) != 0;
                }));
}

gasBoolean
gas_WriteMSH(FILE *fp, gasBoolean ascii)
{
  tblHandle tb = *gas_table_msh();
  // Meshes are written only for entries with persistent equal to 1. The others keep their place in
  // the table, name included, and have no mesh record behind it.
  return result(write_table(fp, ascii, tb, msh_desc) && each_entry<gasMsh>(tb, [&](int, gasMsh &e) {
                  return e.persistent != 1 || !e.msh_handle ||
                         mshWrite(fp, ascii, e.msh_handle) == 1;
                }));
}

gasBoolean
gas_WriteModelBC(FILE *fp, gasBoolean ascii)
{
  return result(write_layer_tables<gasModelBCsTB>(fp, ascii, *gas_table_modelbc(), modelbc_desc,
                                                  modelbc_layer_desc));
}

gasBoolean
gas_WriteFaceBC(FILE *fp, gasBoolean ascii)
{
  return result(write_layer_tables<gasFaceBCsTB>(fp, ascii, *gas_table_facebc(), facebc_desc,
                                                 facebc_layer_desc));
}

gasBoolean
gas_WriteEdgeBC(FILE *fp, gasBoolean ascii)
{
  return result(write_layer_tables<gasEdgeBCsTB>(fp, ascii, *gas_table_edgebc(), edgebc_desc,
                                                 edgebc_layer_desc));
}

gasBoolean
gas_WriteVertBC(FILE *fp, gasBoolean ascii)
{
  return result(write_layer_tables<gasVtBCsTB>(fp, ascii, *gas_table_vertbc(), vertbc_desc,
                                               vertbc_layer_desc));
}

gasBoolean
gas_WriteBCs(FILE *fp, gasBoolean ascii)
{
  // The four tables lie one after the other with no marks between them, so this order must stay
  // the same as in gas_ReadBCs.
  return result(gas_WriteModelBC(fp, ascii) && gas_WriteFaceBC(fp, ascii) &&
                gas_WriteEdgeBC(fp, ascii) && gas_WriteVertBC(fp, ascii));
}

gasBoolean
gas_WriteRivet_orts(FILE *fp, gasBoolean ascii)
{
  // These entries hold no pointers, so the table alone is the whole part. The same goes for the
  // springs, the spreadsheets and the condition sets.
  return result(write_table(fp, ascii, *gas_table_rivet_ort(), rivet_desc));
}

gasBoolean
gas_WriteSprings(FILE *fp, gasBoolean ascii)
{
  return result(write_table(fp, ascii, *gas_table_spring(), spring_desc));
}

gasBoolean
gas_WriteSpdSheets(FILE *fp, gasBoolean ascii)
{
  return result(write_table(fp, ascii, *gas_table_spdsheet(), spdsheet_desc));
}

gasBoolean
gas_WriteCS(FILE *fp, gasBoolean ascii)
{
  tblHandle tb = *gas_table_cs();
  return result(write_table(fp, ascii, tb, cs_desc) &&
                each_entry<gasCoordSys>(
                    tb, [&](int, gasCoordSys &e) { return csWrite(fp, ascii, e.cs_handle) == 1; }));
}

gasBoolean
gas_WriteBCSet(FILE *fp, gasBoolean ascii)
{
  return result(write_table(fp, ascii, *gas_table_bcset(), bcset_desc));
}

gasBoolean
gas_WriteCohSurf(FILE *fp, gasBoolean ascii)
{
  tblHandle tb = *gas_table_cohsurf();
  return result(write_table(fp, ascii, tb, cohsurf_desc) &&
                each_entry<gasCohSurf>(tb, [&](int, gasCohSurf &e) {
                  return cohsurfWrite(fp, ascii, e.cohsurf_handle) == 1;
                }));
}

gasBoolean
gas_WriteGroup(FILE *fp, gasBoolean ascii)
{
  // The hook runs before the table handle is taken, so whatever it changes in the groups goes into
  // the file.
  if (const GasCommandHooks *h = gas_command_hooks())
    h->rebuild_groups();
  tblHandle tb = *gas_table_group();
  return result(write_table(fp, ascii, tb, group_desc) &&
                each_entry<gasGroup>(
                    tb, [&](int, gasGroup &e) { return groupWrite(fp, ascii, e.handle) == 1; }));
}

gasBoolean
gas_ReadMPs(FILE *fp, gasBoolean ascii, int *, int *file_vers)
{
  if (!at_least(file_vers, 2, 1))
    return gasTrue; // version 2.0 holds no materials: the table keeps what it holds
  // The address of the handle is kept, not the handle, because the branch for older layouts frees
  // the table and creates a new one in its place.
  tblHandle *tb = gas_table_mp();
  release_records<gasMatProps, mpHandle>(*tb, &gasMatProps::mp_handle, mpFree);
  if (file_vers[0] == 2 && file_vers[1] <= 2) {
    // Older layouts: converted into new entries, keys 0, 1, 2, ... in the old key order.
    const bool v21 = file_vers[1] == 1;
    // The old entries have another size, so they need a table of their own and cannot be read into
    // the current one. This table lives only until the conversion is done.
    tblHandle old;
    tblINIT(&old, v21 ? sizeof(gasMatProps_v2_1) : sizeof(gasMatProps_v2_2), 1);
    const bool ok = read_table(fp, ascii, old, v21 ? mp21_desc : mp22_desc);
    tblFREE(tb);
    tblINIT(tb, sizeof(gasMatProps), gas_growth_mp);
    // The current table has been emptied by now, so a failed read leaves it without entries. Keys
    // are handed out anew: old keys 1 and 4 become 0 and 1.
    if (ok)
      for (int key : keys_of(old)) {
        gasMatProps e{};
        if (v21) {
          auto *o = gas_tb_at<gasMatProps_v2_1>(old, key);
          mp1Update(o, &e.mp_handle);
          gas_copy_name(e.name, o->name);
        } else {
          auto *o = gas_tb_at<gasMatProps_v2_2>(old, key);
          mp2Update(o, &e.mp_handle);
          gas_copy_name(e.name, o->name);
        }
        gas_tb_add(*tb, e);
      }
    tblFREE(&old);
    return result(ok);
  }
  // Two passes over the file: first all entries, then their records. If the first fails the second
  // is not tried.
  return result(read_table(fp, ascii, *tb, mp_desc) &&
                read_records(fp, ascii, *tb, &gasMatProps::mp_handle,
                             [](FILE *f, gasBoolean a, mpHandle **r) { return mpRead(f, a, r); }));
}

gasBoolean
gas_ReadGPs(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_gp();
  // The layer tables must be freed while the entries still point to them, since the read below
  // replaces the entries.
  release_layers<gasGPs>(tb);
  return result(read_table(fp, ascii, tb, gp_desc) &&
                read_layer_tables<gasGPs>(fp, ascii, tb, sizeof(gasLP), lp_desc));
}

gasBoolean
gas_ReadMRP(FILE *fp, gasBoolean ascii, int *, int *file_vers)
{
  tblHandle tb = *gas_table_mrp();
  release_records<gasMRPTB, elcHandle>(tb, &gasMRPTB::mrp, release_mrp);
  if (!read_table(fp, ascii, tb, mrp_desc))
    return gasFalse;
  // Files before 2.2 store this mesh in another form, which has its own reader. Both readers lead
  // to the same kind of record, so the steps after them are shared.
  const bool old = !at_least(file_vers, 2, 2);
  clear_pointers(tb, &gasMRPTB::mrp);
  const std::vector<int> keys = keys_of(tb);
  for (size_t i = 0; i < keys.size(); i++) {
    elcHandle *mesh = nullptr;
    const int ok = old ? mrpRead_vers_2_1(fp, ascii, &mesh) : mrpRead(fp, ascii, &mesh);
    // The file holds node numbers, so the mesh must be hashed before the table may hold it, the
    // reverse of what gas_WriteMRP does before writing. Because hashing can fail after a good
    // read, the mesh is released here and not by the reader.
    if (!ok || !gas_HashMRP(&mesh)) {
      mrpFreeRep(mesh);
      drop_from(tb, keys, i);
      return gasFalse;
    }
    gasMRPTB *e = gas_tb_at<gasMRPTB>(tb, keys[i]);
    e->mrp = mesh;
    // The name comes from the file, so its last byte, index 31, is forced to NUL to keep later
    // string calls inside the array.
    e->fname[sizeof(gasString32) - 1] = '\0';
  }
  return gasTrue;
}

gasBoolean
gas_ReadCRK(FILE *fp, gasBoolean ascii, int *, int *file_vers)
{
  tblHandle tb = *gas_table_crk();
  if (!read_table(fp, ascii, tb, crk_desc))
    return gasFalse;
  clear_pointers(tb, &gasCrk::obj);
  const std::vector<int> keys = keys_of(tb);
  for (size_t i = 0; i < keys.size(); i++) {
    gasCrk *e = gas_tb_at<gasCrk>(tb, keys[i]);
    const int type = e->type;
    // The range is tested before the number is used as an index, since it comes from the file.
    // Type 7, for example, gives a null class and not a read behind the array.
    OdcClass klass = type >= 0 && type <= 4 ? crk.classes[type] : nullptr;
    if (!klass) {
      // Said, so that a refused model file does not fail without a word.
      if (type < 0 || type > 4)
        printf("gas_ReadCRK(): crack %d has the unknown crack type %d.\n", keys[i], type);
      else
        printf("gas_ReadCRK(): no crack class reads crack type %d.\n", type);
      drop_from(tb, keys, i);
      return gasFalse;
    }
    OdcBool ok = 0;
    // A crack class reads its object in a form of its own.
    AttSetLineValues(0);
    // The class answers in two ways, through ok and through the returned object, and both must be
    // good. The file version is passed on for all types but the shell crack, whose "read" gets 0
    // in that place.
    const OdcObject obj =
        type == gasShellCrack
            ? OdcSendFactoryMsg(klass, "read", OdcPtrToArg(fp), ascii, OdcPtrToArg(&ok), 0, 0)
            : OdcSendFactoryMsg(klass, "read", OdcPtrToArg(fp), ascii, OdcPtrToArg(&ok),
                                OdcPtrToArg(file_vers), 0);
    // Set back before the result is looked at, so the mode is right on the failure path too. For
    // the next parts, ASCII again means one value per line.
    AttSetLineValues(ascii);
    if (!ok || !obj) {
      drop_from(tb, keys, i);
      return gasFalse;
    }
    // The entry is looked up anew, so storing the object does not depend on e still being valid
    // after the class has run its own code.
    gas_tb_at<gasCrk>(tb, keys[i])->obj = obj;
  }
  // A separate pass, made when all objects are in the table. Reaching it means that no crack
  // failed, so obj is set in all entries.
  gas_tb_each<gasCrk>(tb, [](int, gasCrk &e) {
    if (e.type != gasShellCrack)
      OdcSendMsg(e.obj, "fillFrontLists", 0, 0, 0, 0, 0, 0);
    return true;
  });
  return gasTrue;
}

gasBoolean
gas_ReadMSH(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_msh();
  release_records<gasMsh, mshMesh3d>(tb, &gasMsh::msh_handle, release_msh);
  if (!read_table(fp, ascii, tb, msh_desc))
    return gasFalse;
  clear_pointers(tb, &gasMsh::msh_handle);
  const std::vector<int> keys = keys_of(tb);
  for (size_t i = 0; i < keys.size(); i++) {
    gasMsh *e = gas_tb_at<gasMsh>(tb, keys[i]);
    // Entries that are not persistent have no mesh in the file. Reading one for them would take
    // the next entry's mesh and shift all that follows. Their handle stays null from the clearing
    // above.
    if (e->persistent != 1)
      continue;
    mshMesh3dHandle mesh = nullptr;
    if (!mshRead(fp, ascii, &mesh)) {
      drop_from(tb, keys, i);
      return gasFalse;
    }
    e->msh_handle = mesh;
  }
  return gasTrue;
}

gasBoolean
gas_ReadModelBC(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_modelbc();
  release_layers<gasModelBCsTB>(tb);
  return result(
      read_table(fp, ascii, tb, modelbc_desc) &&
      read_layer_tables<gasModelBCsTB>(fp, ascii, tb, sizeof(gasModelBCs), modelbc_layer_desc));
}

gasBoolean
gas_ReadFaceBC(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_facebc();
  release_layers<gasFaceBCsTB>(tb);
  return result(
      read_table(fp, ascii, tb, facebc_desc) &&
      read_layer_tables<gasFaceBCsTB>(fp, ascii, tb, sizeof(gasFaceBCs), facebc_layer_desc));
}

gasBoolean
gas_ReadEdgeBC(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_edgebc();
  release_layers<gasEdgeBCsTB>(tb);
  return result(
      read_table(fp, ascii, tb, edgebc_desc) &&
      read_layer_tables<gasEdgeBCsTB>(fp, ascii, tb, sizeof(gasEdgeBCs), edgebc_layer_desc));
}

gasBoolean
gas_ReadVertBC(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_vertbc();
  release_layers<gasVtBCsTB>(tb);
  return result(read_table(fp, ascii, tb, vertbc_desc) &&
                read_layer_tables<gasVtBCsTB>(fp, ascii, tb, sizeof(gasVtBCs), vertbc_layer_desc));
}

gasBoolean
gas_ReadBCs(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers)
{
  // Passing both version arrays on keeps the four readers in the common form that the step table
  // of gas_read uses.
  return result(gas_ReadModelBC(fp, ascii, cur_vers, file_vers) &&
                gas_ReadFaceBC(fp, ascii, cur_vers, file_vers) &&
                gas_ReadEdgeBC(fp, ascii, cur_vers, file_vers) &&
                gas_ReadVertBC(fp, ascii, cur_vers, file_vers));
}

gasBoolean
gas_ReadRivet_orts(FILE *fp, gasBoolean ascii, int *, int *)
{
  return result(read_table(fp, ascii, *gas_table_rivet_ort(), rivet_desc));
}

gasBoolean
gas_ReadSprings(FILE *fp, gasBoolean ascii, int *, int *)
{
  return result(read_table(fp, ascii, *gas_table_spring(), spring_desc));
}

gasBoolean
gas_ReadSpdSheets(FILE *fp, gasBoolean ascii, int *, int *)
{
  return result(read_table(fp, ascii, *gas_table_spdsheet(), spdsheet_desc));
}

gasBoolean
gas_ReadCS(FILE *fp, gasBoolean ascii, int *, int *file_vers)
{
  tblHandle *tb = gas_table_cs();
  release_records<gasCoordSys, csHandle>(*tb, &gasCoordSys::cs_handle, csFree);
  // Reached from gas_read only for 2.2 and later, so of the older files it is those of 2.2 that
  // come here. They carry whole systems in their entries, and csUpdate turns each into a record.
  if (file_vers[0] == 2 && file_vers[1] <= 2) {
    tblHandle old;
    tblINIT(&old, sizeof(gasCoordSys_v2_2), 1);
    const bool ok = read_table(fp, ascii, old, cs22_desc);
    tblFREE(tb);
    tblINIT(tb, sizeof(gasCoordSys), gas_growth_cs);
    if (ok)
      for (int key : keys_of(old)) {
        auto *o = gas_tb_at<gasCoordSys_v2_2>(old, key);
        gasCoordSys e{};
        csUpdate(o, &e.cs_handle);
        // The name is copied and csUpdate has built a new record, so nothing in the new table
        // points into the old one when that is freed below.
        gas_copy_name(e.name, o->name);
        gas_tb_add(*tb, e);
      }
    tblFREE(&old);
    return result(ok);
  }
  return result(read_table(fp, ascii, *tb, cs_desc) &&
                read_records(fp, ascii, *tb, &gasCoordSys::cs_handle,
                             [](FILE *f, gasBoolean a, csHandle **r) { return csRead(f, a, r); }));
}

gasBoolean
gas_ReadBCSet(FILE *fp, gasBoolean ascii, int *, int *)
{
  return result(read_table(fp, ascii, *gas_table_bcset(), bcset_desc));
}

gasBoolean
gas_ReadCohSurf(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_cohsurf();
  release_records<gasCohSurf, cohsurfHandle>(tb, &gasCohSurf::cohsurf_handle, cohsurfFree);
  // The faces are found by id through the geometry level, so that level has to be in place before
  // this part is read, or the face lists hold null pointers. The same holds for gas_ReadGroup.
  return result(
      read_table(fp, ascii, tb, cohsurf_desc) &&
      read_records(fp, ascii, tb, &gasCohSurf::cohsurf_handle,
                   [](FILE *f, gasBoolean a, cohsurfHandle **r) { return cohsurfRead(f, a, r); }));
}

gasBoolean
gas_ReadGroup(FILE *fp, gasBoolean ascii, int *, int *)
{
  tblHandle tb = *gas_table_group();
  release_records<gasGroup, groupHandle>(tb, &gasGroup::handle, groupFree);
  return result(
      read_table(fp, ascii, tb, group_desc) &&
      read_records(fp, ascii, tb, &gasGroup::handle,
                   [](FILE *f, gasBoolean a, groupHandle **r) { return groupRead(f, a, r); }));
}

gasBoolean
gas_write(FILE *fp, gasBoolean ascii)
{
  // The order is the file form: nothing marks where a part begins, so it must match the step table
  // in gas_read. The first failure ends the writing, and the parts written up to then stay in the
  // file.
  return result(gas_WriteMPs(fp, ascii) && gas_WriteGPs(fp, ascii) && gas_WriteMRP(fp, ascii) &&
                gas_WriteCRK(fp, ascii) && gas_WriteMSH(fp, ascii) && gas_WriteBCs(fp, ascii) &&
                gas_WriteRivet_orts(fp, ascii) && gas_WriteSprings(fp, ascii) &&
                gas_WriteSpdSheets(fp, ascii) && gas_WriteCS(fp, ascii) &&
                gas_WriteBCSet(fp, ascii) && gas_WriteCohSurf(fp, ascii) &&
                gas_WriteGroup(fp, ascii));
}

gasBoolean
gas_read(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers)
{
  typedef gasBoolean (*Part)(FILE *, gasBoolean, int *, int *);
  // A part of the section together with the version from which it is present.
  struct Step {
    Part read;
    int major, minor; // the first file version that holds the part
  };
  // A part is skipped without reading a byte when the file is older than its version. A 2.1 file
  // goes through the first six steps and ends there, and the tables of the other seven keep what
  // they hold. A new part needs its version here, or older files would be read out of step.
  static constexpr Step steps[] = {
      {gas_ReadMPs, 2, 0},        {gas_ReadGPs, 2, 0},     {gas_ReadMRP, 2, 0},
      {gas_ReadCRK, 2, 0},        {gas_ReadMSH, 2, 1},     {gas_ReadBCs, 2, 1},
      {gas_ReadRivet_orts, 2, 2}, {gas_ReadSprings, 2, 2}, {gas_ReadSpdSheets, 2, 2},
      {gas_ReadCS, 2, 2},         {gas_ReadBCSet, 2, 2},   {gas_ReadCohSurf, 2, 2},
      {gas_ReadGroup, 2, 2},
  };
  // In the ASCII form every value stands on its own line, and is read so.
  if (ascii)
    AttSetLineValues(1);
  gasBoolean ok = gasTrue;
  for (const Step &s : steps)
    if (at_least(file_vers, s.major, s.minor) && !s.read(fp, ascii, cur_vers, file_vers)) {
      // Leaves the loop instead of the function, so that the reset below is reached after a
      // failure too. Parts read before the failure stay in their tables.
      ok = gasFalse;
      break;
    }
  // The line mode is state kept by the Att routines beyond this call. Left on, it would change how
  // later ASCII reads elsewhere take their values.
  AttSetLineValues(0);
  return ok;
}
