// The auxiliary-properties page: springs (rigid links and generalized springs) and the
// two-column data tables they and the elastic-plastic materials name, added, edited and
// deleted with their users re-pointed, and a data table read from its text file.
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Dgb/dgb_services.h"
#include "Dgb/dgb_spring.h"
#include "Gbl/gbl_sim_tables.h"
#include "Utl/utl_echo.h"

namespace {

// The data-table file's lines: at most 78 characters, read into a buffer of 80.
constexpr int kLineRoom = 80;
// 78 characters, the line break and the terminator fill the 80 bytes exactly. With a 79th
// character the break no longer fits, and read_line returns -1.
constexpr int kLongestLine = 78;
// The file box gives a path of at most 79 characters.
constexpr size_t kLongestPath = 79;

// The six table names of the spring dialog, each in a record of its own.
gasString32 table_names[6];
// The dialog records hold pointers to these buffers rather than copies. One buffer serves each
// kind, so converting a second spring or table changes the name seen through the first record.
gasString32 spring_name_buf, sheet_name_buf;

// The current key can outlive its spring after a deletion, so callers test it here before use; -1
// is never in use.
bool
spring_in_use(int key)
{
  return gbl_sim_in_use(key, gas_GetFirstSpring, gas_GetNextSpring);
}

bool
sheet_in_use(int key)
{
  return gbl_sim_in_use(key, gas_GetFirstSpdSheet, gas_GetNextSpdSheet);
}

int
spring_key_at(int pos)
{
  int key = -1;
  // The position is tested first, so the 0 of a cancelled chooser becomes -1 without asking the
  // table.
  return pos >= 1 && gas_GetSpringnumSprings(pos, &key) ? key : -1;
}

int
sheet_key_at(int pos)
{
  int key = -1;
  return pos >= 1 && gas_GetSpdSheetnumSpdSheets(pos, &key) ? key : -1;
}

int
spring_count(void)
{
  int n = 0;
  return gas_GetNumSprings(&n);
}

int
sheet_count(void)
{
  int n = 0;
  return gas_GetNumSpdSheets(&n);
}

// "<prefix>n" with n the count + 1, or the next number whose name is free.
void
propose(const char *prefix, int count, gasBoolean (*taken)(const char *), gasString32 out)
{
  // With 2 springs the first try is spring_3. Gaps lower down are not filled: if spring_1 and
  // spring_3 remain, spring_3 is taken and spring_4 is proposed, though spring_2 is free.
  for (int n = count + 1;; n++) {
    std::snprintf(out, sizeof(gasString32), "%s%d", prefix, n);
    if (!taken(out))
      return;
  }
}

template <class K>
void
names_of(char ***list,
         int *count,
         gasBoolean (*first)(int *),
         gasBoolean (*next)(int *),
         const char *(*name)(int))
{
  // The keys are gathered in table order, and the chooser's answer is a position in that order,
  // which spring_key_at and sheet_key_at turn back into a key.
  std::vector<int> keys;
  int key = -1;
  for (bool more = first(&key); more; more = next(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, name, list, count);
}

// Closes the file on each return path of gbl_sim_FileAddEntry. unique_ptr does not call it for a
// null pointer, so a failed fopen needs no special case.
struct FileCloser {
  void operator()(FILE *f) const
  {
    std::fclose(f);
  }
};

// One line of the file into line (without its line break): 1 read, 0 at the end, -1 for a
// line longer than the format allows.
int
read_line(FILE *f, char line[kLineRoom])
{
  if (!std::fgets(line, kLineRoom, f))
    return 0;
  size_t n = std::strlen(line);
  const bool ended = n > 0 && line[n - 1] == '\n';
  // No line break before the end of the file means the buffer was too small. The rest of the line
  // is read away so that the next call starts on a fresh line and not in the middle of this one.
  if (!ended && !std::feof(f)) {
    for (int c = std::fgetc(f); c != EOF && c != '\n'; c = std::fgetc(f)) {
    }
    return -1;
  }
  if (ended)
    line[--n] = '\0';
  // A carriage return that reaches this point has used one of the 78 places, so such a line holds
  // at most 77 other characters.
  if (n > 0 && line[n - 1] == '\r')
    line[--n] = '\0';
  return n <= static_cast<size_t>(kLongestLine) ? 1 : -1;
}

// Reads the table of the file; 1 with its name and pairs, 0 after the report of what was wrong.
int
read_table(FILE *f, const char *path, gasSpdSheet *table)
{
  char line[kLineRoom];
  char word[kLineRoom] = "";
  // The name ends at the first blank, so "steel A" gives "steel". The width of 79 leaves room for
  // the terminator in word, and an empty first line fails the scan.
  if (read_line(f, line) != 1 || std::sscanf(line, "%79s", word) != 1) {
    utl_echo_printf(" The first data entry is not a valid string \n");
    utl_echo_printf("error reading the file %s\n", path);
    return 0;
  }
  gasString32 name;
  // The name is cut to the table's length before the look-up, so the name tested is the one that
  // would be stored.
  std::snprintf(name, sizeof name, "%s", word);
  if (gas_ReferenceSpdSheetName(name)) {
    utl_echo_printf("File already exist \n");
    utl_echo_printf("error reading the file %s\n", path);
    return 0;
  }
  int n = 0;
  // Only 0 ends the loop; the -1 of an overlong line enters it and is reported as an error. A
  // blank line also fails the scan, so one after the last pair rejects the whole file.
  for (int got = read_line(f, line); got != 0; got = read_line(f, line)) {
    float stress = 0.0f, strain = 0.0f;
    // "12.5 0.02" gives stress 12.5 and strain 0.02, and further columns are ignored. The scan
    // accepts "nan" and "inf", hence the tests for finite values.
    if (got < 0 || std::sscanf(line, "%f %f", &stress, &strain) != 2 || !std::isfinite(stress) ||
        !std::isfinite(strain)) {
      utl_echo_printf("error reading the vertex file %s\n", path);
      return 0;
    }
    // Tested before the pair is stored: exactly gasMaxSheetPoints pairs are accepted, and one more
    // refuses the file instead of cutting it short.
    if (n == gasMaxSheetPoints) {
      utl_echo_printf("Exceeded limit error reading the file %s\n", path);
      return 0;
    }
    table->stress[n] = stress;
    table->strain[n] = strain;
    n++;
  }
  // The name and the count are set only after the last line has passed. After a failure the table
  // may hold some pairs, but its count is still what the caller set.
  std::snprintf(table->name, sizeof table->name, "%s", name);
  table->num_vals = n;
  return 1;
}

// The table dialog on the record; Accept adds it as the current table.
void
add_sheet_from(dgbSpdSheet *d)
{
  if (!DgbBlockingSpdSheet(d))
    return;
  gasSpdSheet table{};
  MapDgbToGasSpdSheet(d, &table);
  // The key stays -1 if the table gives none, and the current entry is then left as it was.
  int key = -1;
  gas_AddSpdSheets(&table, &key);
  if (key >= 0)
    gbl_sim_cur.cur_spdsheet_num = key;
}

} // namespace

// ---- Conversions ----

void
MapGasToDgbSpring(const gasSpring *gas, dgbSpring *dgb)
{
  std::snprintf(spring_name_buf, sizeof spring_name_buf, "%s", gas->name);
  dgb->name = spring_name_buf;
  dgb->elem_type = gas->elem_type;
  dgb->rg_scale = gas->rg_scale;
  for (int i = 0; i < 6; i++) {
    dgb->spring_type[i] = gas->spring_type[i];
    // gbl_sim_spdsheet_name returns a pointer into one static entry that each call overwrites, so
    // each of the six names is copied out before the next look-up. A key not in use gives an empty
    // name.
    std::snprintf(table_names[i], sizeof table_names[i], "%s",
                  gbl_sim_spdsheet_name(gas->sheet_table[i]));
    dgb->table_name[i] = table_names[i];
  }
}

void
MapDgbToGasSpring(const dgbSpring *dgb, gasSpring *gas)
{
  std::snprintf(gas->name, sizeof gas->name, "%s", dgb->name ? dgb->name : "");
  gas->elem_type = dgb->elem_type;
  gas->rg_scale = dgb->rg_scale;
  for (int i = 0; i < 6; i++) {
    gas->spring_type[i] = dgb->spring_type[i];
    // The dialog returns names, and the table wants keys. A name that matches no table becomes the
    // key of the first one.
    gas->sheet_table[i] = gbl_sim_spdsheet_key_of(dgb->table_name[i]);
  }
}

void
MapGasToDgbSpdSheet(const gasSpdSheet *gas, dgbSpdSheet *dgb)
{
  std::snprintf(sheet_name_buf, sizeof sheet_name_buf, "%s", gas->name);
  dgb->name = sheet_name_buf;
  // A count outside the dialog's rows becomes 0 rather than the nearest limit, so such a table
  // opens empty instead of shortened. MapDgbToGasSpdSheet does the same with the table's own
  // limit.
  dgb->num_vals = gas->num_vals >= 0 && gas->num_vals <= DGB_SPD_ROWS ? gas->num_vals : 0;
  for (int i = 0; i < dgb->num_vals; i++) {
    dgb->stress[i] = gas->stress[i];
    dgb->strain[i] = gas->strain[i];
  }
}

void
MapDgbToGasSpdSheet(const dgbSpdSheet *dgb, gasSpdSheet *gas)
{
  std::snprintf(gas->name, sizeof gas->name, "%s", dgb->name ? dgb->name : "");
  gas->num_vals = dgb->num_vals >= 0 && dgb->num_vals <= gasMaxSheetPoints ? dgb->num_vals : 0;
  for (int i = 0; i < gas->num_vals; i++) {
    gas->stress[i] = dgb->stress[i];
    gas->strain[i] = dgb->strain[i];
  }
}

// ---- Lists ----

void
GetSpringList(char ***list, int *count)
{
  names_of<gasSpring>(list, count, gas_GetFirstSpring, gas_GetNextSpring, gbl_sim_spring_name);
}

void
GetSpdSheetList(char ***list, int *count)
{
  names_of<gasSpdSheet>(list, count, gas_GetFirstSpdSheet, gas_GetNextSpdSheet,
                        gbl_sim_spdsheet_name);
}

int
SpringList(void)
{
  return gbl_sim_choose(GetSpringList);
}

int
SpdSheetList(void)
{
  return gbl_sim_choose(GetSpdSheetList);
}

// ---- Springs ----

void
gbl_sim_SpringAddEntry(void)
{
  gasSpring spring{};
  // A reference into the shared gbl_sim_cur, so each assignment below moves the page's current
  // spring.
  int &cur = gbl_sim_cur.cur_spring_num;
  // The current spring is the pattern for the new one. If its key is gone, the first valid spring
  // takes its place; with no spring at all there is nothing to copy and the command ends.
  if (!spring_in_use(cur))
    cur = gas_ValidSpringNum();
  if (cur < 0 || !gas_GetSprings(cur, &spring))
    return;
  gasString32 proposed;
  propose("spring_", spring_count(), gas_ReferenceSpringName, proposed);
  std::snprintf(spring.name, sizeof spring.name, "%s", proposed);
  dgbSpring d{};
  MapGasToDgbSpring(&spring, &d);
  if (!DgbBlockingSpring(&d))
    return;
  MapDgbToGasSpring(&d, &spring);
  int key = -1;
  gas_AddSprings(&spring, &key);
  if (key >= 0)
    cur = key;
}

void
gbl_sim_SpringEditEntry(void)
{
  const int key = spring_key_at(SpringList());
  gasSpring spring{};
  if (key < 0 || !gas_GetSprings(key, &spring))
    return;
  // The picked spring becomes current even if the dialog is then cancelled.
  gbl_sim_cur.cur_spring_num = key;
  dgbSpring d{};
  MapGasToDgbSpring(&spring, &d);
  if (!DgbBlockingSpring(&d))
    return;
  MapDgbToGasSpring(&d, &spring);
  gas_SetSprings(&spring, key);
}

void
gbl_sim_SpringDeleteEntry(void)
{
  // One spring has to remain, because the layers that named the deleted one are pointed at a
  // survivor below.
  if (spring_count() <= 1) {
    gbl_sim_message("Cannot delete the last remaining active spring property entry.", nullptr);
    return;
  }
  const int deleted = spring_key_at(SpringList());
  if (deleted < 0 || !gas_DeleteSprings(deleted))
    return;
  gbl_sim_cur.cur_spring_num = spring_key_at(1);
  // Asked only after the deletion, so the answer cannot be the deleted spring.
  const int first = gas_ValidSpringNum();
  // Every property's layers, attached or not: a layer left naming the deleted slot would
  // name whatever spring takes that slot next, as rivet or as adhesive.
  int gp = -1;
  for (bool more = gas_GetFirstGP(&gp); more; more = gas_GetNextGP(&gp)) {
    const int layers = gas_GetGPNumLayers(gp);
    for (int i = 0; i < layers; i++) {
      gasLP lp{};
      // Only layers that name the deleted spring are written back. Deleting spring 4 with 0 as the
      // first turns a layer with rivet 4 and adhesive 2 into 0 and 2.
      if (!gas_GetGPs(gp, i, &lp) || (lp.low_rp_num != deleted && lp.low_adh_num != deleted))
        continue;
      if (lp.low_rp_num == deleted)
        lp.low_rp_num = first;
      if (lp.low_adh_num == deleted)
        lp.low_adh_num = first;
      gas_SetGPs(gp, i, &lp);
    }
  }
}

// ---- Data tables ----

void
gbl_sim_SpdSheetAddEntry(void)
{
  int &cur = gbl_sim_cur.cur_spdsheet_num;
  // Here the current key is only brought back to a valid one; unlike a new spring, the new table
  // starts empty and copies nothing.
  if (!sheet_in_use(cur))
    cur = gas_ValidSpdSheetNum();
  gasString32 proposed;
  propose("data_", sheet_count(), gas_ReferenceSpdSheetName, proposed);
  dgbSpdSheet d{};
  d.name = proposed;
  d.num_vals = 0;
  add_sheet_from(&d);
}

void
gbl_sim_FileAddEntry(void)
{
  const char *chosen = BlockingFileBox(nullptr);
  if (!chosen)
    return;
  char path[kLongestPath + 1];
  // A path of more than 79 characters is not opened at all, since its cut form could name another
  // file. It is reported like a file that failed to open.
  const bool fits = std::strlen(chosen) <= kLongestPath;
  std::snprintf(path, sizeof path, "%s", chosen);
  gasSpdSheet table{};
  std::unique_ptr<FILE, FileCloser> f(fits ? std::fopen(path, "r") : nullptr);
  // A file that cannot be opened still leads to the dialog, with an empty table under the current
  // table's name, whereas a file that opens but does not read properly ends the command.
  if (!f) {
    utl_echo_printf(" Could not open the file %s \n", path);
    int &cur = gbl_sim_cur.cur_spdsheet_num;
    if (!sheet_in_use(cur))
      cur = gas_ValidSpdSheetNum();
    std::snprintf(table.name, sizeof table.name, "%s", gbl_sim_spdsheet_name(cur));
  } else if (!read_table(f.get(), path, &table)) {
    return;
  }
  // Closes the file before the dialog starts to wait for the user.
  f.reset();
  dgbSpdSheet d{};
  MapGasToDgbSpdSheet(&table, &d);
  add_sheet_from(&d);
}

void
gbl_sim_SpdSheetEditEntry(void)
{
  const int key = sheet_key_at(SpdSheetList());
  gasSpdSheet table{};
  if (key < 0 || !gas_GetSpdSheets(key, &table))
    return;
  gbl_sim_cur.cur_spdsheet_num = key;
  dgbSpdSheet d{};
  MapGasToDgbSpdSheet(&table, &d);
  if (!DgbBlockingSpdSheet(&d))
    return;
  MapDgbToGasSpdSheet(&d, &table);
  gas_SetSpdSheets(&table, key);
}

void
gbl_sim_SpdSheetDeleteEntry(void)
{
  if (sheet_count() <= 1) {
    gbl_sim_message("Cannot delete the last remaining active entry.", nullptr);
    return;
  }
  const int deleted = sheet_key_at(SpdSheetList());
  if (deleted < 0 || !gas_DeleteSpdSheets(deleted))
    return;
  // The key is looked up after the deletion, so position 1 is a remaining table and can replace
  // the deleted one everywhere.
  const int current = sheet_key_at(1);
  gbl_sim_cur.cur_spdsheet_num = current;
  int key = -1;
  for (bool more = gas_GetFirstSpring(&key); more; more = gas_GetNextSpring(&key)) {
    gasSpring s{};
    if (!gas_GetSprings(key, &s))
      continue;
    bool used = false;
    // The loop variable is a reference, so the keys change in s itself. With table 5 deleted and 0
    // current, keys 5, 2, 5 become 0, 2, 0, and the spring is stored once.
    for (int &t : s.sheet_table)
      if (t == deleted) {
        t = current;
        used = true;
      }
    if (used)
      gas_SetSprings(&s, key);
  }
  // The hardening tables of the materials, base entries and temperature records alike, are
  // changed in their own records; the material table keeps its entries.
  for (bool more = gas_GetFirstMP(&key); more; more = gas_GetNextMP(&key)) {
    // m is a copy, but its mp_handle points to the material's own record, so the assignment takes
    // effect without storing the entry again.
    gasMatProps m{};
    if (gas_GetMPs(key, &m) && m.mp_handle && m.mp_handle->harden_num == deleted)
      m.mp_handle->harden_num = current;
  }
}
