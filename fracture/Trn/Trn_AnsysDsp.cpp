// ANSYS nodal result listings (displacements, temperatures, stresses) to the FE results file.
#include "Trn/Trn_AnsysIo.h"
#include "Trn/trn_ansys_int.h"
#include "Trn/trn_int.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cctype>
#include <cstring>

namespace {

// Turns up to three nodal listings into one results file of D, T and S lines. A Listing value
// picks the header words, the column count and the scan format, so one two-pass reader serves the
// three kinds: the first pass sizes the arrays and the second fills them. ans_convert_results
// drives it: it reads the listings asked for, gives up with a message when no displacement was
// found, writes the entries through a TrnOutFile and frees the arrays on the way out. Node numbers
// are stored zero-based, and an id of -1 marks an entry that holds nothing.
enum class Listing { Disp, Temp, Stress };

int
num_values(Listing kind)
{
  return kind == Listing::Disp ? 3 : kind == Listing::Temp ? 1 : 6;
}

bool
is_header(Listing kind, const char *line)
{
  // Each word buffer has TRN_LINE_MAX + 1 chars, so the width 255 in the format must not exceed
  // TRN_LINE_MAX.
  char w[2][TRN_LINE_MAX + 1];
  if (std::sscanf(line, "%255s %255s", w[0], w[1]) != 2 || std::strncmp(w[0], "NODE", 4))
    return false;
  switch (kind) {
  case Listing::Disp:
    return !std::strncmp(w[1], "UX", 2);
  case Listing::Temp:
    return !std::strncmp(w[1], "TEMP", 4) || !std::strncmp(w[1], "BF", 2);
  case Listing::Stress:
    return !std::strncmp(w[1], "SX", 2);
  }
  return false;
}

// A data line scans completely: a node number (from 1) and the listing's values.
bool
scan_data(Listing kind, const char *line, int *node, double *v)
{
  // sscanf returns the number of fields converted: a displacement line with a node and two values
  // gives 3, not the 4 needed, and is refused. Text after the last value is ignored. node and v
  // may be partly overwritten on a refusal.
  int got = 0;
  switch (kind) {
  case Listing::Disp:
    got = std::sscanf(line, "%d %lg %lg %lg", node, &v[0], &v[1], &v[2]);
    break;
  case Listing::Temp:
    got = std::sscanf(line, "%d %lg", node, &v[0]);
    break;
  case Listing::Stress:
    got = std::sscanf(line, "%d %lg %lg %lg %lg %lg %lg", node, &v[0], &v[1], &v[2], &v[3], &v[4],
                      &v[5]);
    break;
  }
  return got == num_values(kind) + 1 && *node >= 1;
}

// One pass over the listing: calls take(node, values) for every data line of every block.
template <class Take>
void
scan_listing(FILE *fd, Listing kind, Take take)
{
  char buf[TRN_LINE_MAX + 1];
  char fixed[2 * TRN_LINE_MAX + 2];
  bool in_block = false;
  int too_long = 0;
  while (trn_read_line(fd, buf, &too_long)) {
    if (too_long)
      buf[0] = '\0'; // no header or data line is this long
    int node = 0;
    double v[6] = {};
    if (!in_block) {
      in_block = is_header(kind, buf);
      continue;
    }
    if (scan_data(kind, buf, &node, v)) {
      take(node, v);
      continue;
    }
    // A negative value that fills its column touches the one before it, and the line then yields
    // too few fields. With a blank put before such a minus sign the line is scanned again from its
    // start, which overwrites what the first try left in v. Temperature lines get no second try.
    if (kind != Listing::Temp) {
      trn_separate_negatives(buf, fixed);
      if (scan_data(kind, fixed, &node, v)) {
        take(node, v);
        continue;
      }
    }
    in_block = false; // the line that ends a block is not looked at as a header
  }
}

int
read_listing(FILE *fd, Listing kind, int *n, double **values, int **ids)
{
  const int nv = num_values(kind);
  int max_node = 0;
  long lines = 0;
  scan_listing(fd, kind, [&](int node, const double *) {
    max_node = node > max_node ? node : max_node;
    ++lines;
  });
  // Entries are filled one per data line, so no more of them than lines can ever be filled.
  const int count = lines < max_node ? static_cast<int>(lines) : max_node;
  int *id = static_cast<int *>(utl_calloc(static_cast<size_t>(count) + 1, sizeof(int)));
  double *val =
      static_cast<double *>(utl_calloc((static_cast<size_t>(count) + 1) * nv, sizeof(double)));
  // Zero is a valid id (node 1), so the cleared array is refilled with -1 to mark the entries as
  // empty.
  for (int i = 0; i <= count; ++i)
    id[i] = -1;
  // The counting pass left the file at its end, and the filling pass must see the same lines
  // again.
  rewind(fd);
  int next = 0;
  scan_listing(fd, kind, [&](int node, const double *v) {
    // The arrays have count + 1 entries, so index count is the last one that may be written. When
    // nodes are repeated there can be more data lines than entries, and the surplus is dropped
    // here.
    if (next > count)
      return;
    // Node 1 becomes id 0. scan_data refuses numbers below 1, so a filled entry cannot end up with
    // the empty mark -1.
    id[next] = node - 1;
    double *dst = val + static_cast<size_t>(next) * nv;
    if (kind == Listing::Stress) {
      // Stored in the order of the response codes 20 to 25: the listing prints YZ before XZ.
      static constexpr int order[6] = {0, 1, 2, 3, 5, 4};
      for (int k = 0; k < 6; ++k)
        dst[k] = v[order[k]];
    } else {
      std::memcpy(dst, v, sizeof(double) * static_cast<size_t>(nv));
    }
    ++next;
  });
  *n = count;
  *values = val;
  *ids = id;
  return 1;
}

} // namespace

int
read_ansys_disp(FILE *fd, int *n, double **values, int **ids)
{
  return read_listing(fd, Listing::Disp, n, values, ids);
}

int
read_ansys_temp(FILE *fd, int *n, double **values, int **ids)
{
  return read_listing(fd, Listing::Temp, n, values, ids);
}

int
read_ansys_stress(FILE *fd, int *n, double **values, int **ids)
{
  return read_listing(fd, Listing::Stress, n, values, ids);
}

int
write_fem_results(FILE *out,
                  int num_disp,
                  const double *dsp,
                  const int *dsp_nodes,
                  int num_temp,
                  const double *tmp,
                  const int *tmp_nodes,
                  int num_stress,
                  const double *str,
                  const int *str_nodes)
{
  for (int i = 0; i < num_disp; ++i)
    if (dsp_nodes[i] != -1)
      fprintf(out, "D  %d %22.12g %22.12g %22.12g\n", dsp_nodes[i], dsp[3 * i], dsp[3 * i + 1],
              dsp[3 * i + 2]);
  for (int i = 0; i < num_temp; ++i)
    if (tmp_nodes[i] != -1)
      fprintf(out, "T  %d %22.12g\n", tmp_nodes[i], tmp[i]);
  for (int i = 0; i < num_stress; ++i) {
    if (str_nodes[i] == -1)
      continue;
    const double *s = str + 6 * i;
    fprintf(out, "S  %d %22.12g %22.12g %22.12g %22.12g %22.12g %22.12g\n", str_nodes[i], s[0],
            s[1], s[2], s[3], s[4], s[5]);
  }
  return ferror(out) ? 0 : 1;
}

int
ans_convert_results(int dsp_flag,
                    const char *dsp_fname,
                    int tmp_flag,
                    const char *tmp_fname,
                    int str_flag,
                    const char *str_fname,
                    int ffr_flag,
                    const char *ffr_fname)
{
  (void)ffr_flag;
  // The rows must stay in the order displacement, temperature, stress, because the code below
  // picks them by position. A row that is not read keeps n at 0 and null arrays, so it adds no
  // lines and has nothing to free.
  struct Input {
    int flag;
    const char *name;
    int (*read)(FILE *, int *, double **, int **);
    int n;
    double *values;
    int *ids;
  } in[3] = {{dsp_flag, dsp_fname, read_ansys_disp, 0, nullptr, nullptr},
             {tmp_flag, tmp_fname, read_ansys_temp, 0, nullptr, nullptr},
             {str_flag, str_fname, read_ansys_stress, 0, nullptr, nullptr}};
  for (Input &l : in) {
    if (l.flag != 1)
      continue;
    FILE *fd = l.name ? fopen(l.name, "r") : nullptr;
    if (!fd)
      continue; // a listing that cannot be opened is passed over
    l.read(fd, &l.n, &l.values, &l.ids);
    fclose(fd);
  }
  int ok = 1;
  if (in[0].n <= 0) {
    utl_echo_printf("No displacement results; return FALSE status\n");
    ok = 0;
  }
  TrnOutFile out;
  if (ok && !trn_out_open(ffr_fname, &out)) {
    utl_echo_printf("Cannot create results file %s\n", ffr_fname ? ffr_fname : "");
    ok = 0;
  }
  if (ok) {
    write_fem_results(out.fp, in[0].n, in[0].values, in[0].ids, in[1].n, in[1].values, in[1].ids,
                      in[2].n, in[2].values, in[2].ids);
    if (!trn_out_commit(&out)) {
      utl_echo_printf("Cannot write results file %s\n", ffr_fname);
      ok = 0;
    }
  }
  // Reached after a failure as well as after success, so the arrays are released on both paths.
  // They came from utl_calloc and therefore go back through utl_free.
  for (Input &l : in) {
    if (l.values)
      utl_free(l.values);
    if (l.ids)
      utl_free(l.ids);
  }
  return ok;
}
