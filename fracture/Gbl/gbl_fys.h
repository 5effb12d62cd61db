#ifndef GBL_FYS_H
#define GBL_FYS_H

// The model file: a 512-byte text header, the marker line "This file contains red & att
// data", then the topology, attribute-block and simulation-table sections, all binary (".fys")
// or all ASCII (".afys").

/// Writes the current model with the title (at most 159 characters are kept). An existing
/// file of that name is first copied to the name with ".bck" appended; the file itself is
/// written under a temporary name in the same directory and takes the name only when every
/// section was written, so a failed save leaves the old file as it was. 1 on success, 0 on
/// any failure (reported).
int gbl_write_fys(const char *f_name, const char *title_string, int ascii);
/// Reads a model file into the model reset just before; file_vers receives the header's major
/// and minor version (0 and 0 without a header). Files of major version 0 and 1 are refused
/// before any section is read. The file is opened for reading only. 1 on success, 0 on any
/// failure (reported); what was read before a failure stays in memory.
int gbl_read_fys(const char *file_name, int file_vers[2], int ascii);
/// Stamps every following save with date (at most 24 characters, blank-padded, then a line
/// break) instead of the clock; null goes back to the clock. For comparing whole files.
void gbl_fys_set_date(const char *date);

#endif
