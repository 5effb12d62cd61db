// The scratch coefficient file of the out-of-core programs: a dense matrix of order n kept on
// disk column by column, entry (i, j) at byte offset (j * n + i) * 8, native doubles.
//
// The file is created exclusively under a fresh name, next to the command file (or under TMPDIR
// when that directory refuses it), and unlinked at once, so it vanishes however the run ends and
// no two runs ever share it. Every transfer is checked; a failed one ends the run.
#pragma once

#include <cstdint>

/// Traffic through the coefficient file since it was opened.
struct OcfTraffic {
  int64_t read_calls;
  int64_t read_bytes;
  int64_t write_calls;
  int64_t write_bytes;
};

/// Places later scratch files in the directory of command_file (null or no slash: the working
/// directory). The text is copied.
void ocf_set_directory(const char *command_file);

/// Creates the file for order n and writes it full of zeros in chunks of width columns, taken
/// from zeros (n * width doubles, all 0). Prints "Zeroing out coefficient file" and
/// "Done with zeroing". Ends the process with status 1 when no file can be created.
void ocf_open(int n, const double *zeros, int width);
/// Creates the file as ocf_open does, holding the n columns given (n x n doubles) in place of
/// zeros.
void ocf_open_filled(int n, const double *columns);
/// 1 once ocf_open (or ocf_open_filled) succeeded and until ocf_close.
int ocf_is_open(void);
/// The order the file was opened with (0 when closed).
int ocf_order(void);
/// The name under which the file was created (empty when closed); it no longer exists there.
const char *ocf_path(void);

/// Reads count whole columns from column first on into buf (n * count doubles).
/// A failed or short read prints "Error reading: " with the reason and halts the run.
void ocf_read_columns(int first, int count, double *buf);
/// Writes count whole columns from buf to column first on; failures halt as above with
/// "Error writing: ".
void ocf_write_columns(int first, int count, const double *buf);

/// The traffic so far (zeros when never opened).
void ocf_get_traffic(OcfTraffic *traffic);
/// Closes the file and forgets it; the next ocf_open starts afresh.
void ocf_close(void);
