#ifndef GBL_FYS_INT_H
#define GBL_FYS_INT_H

// The model file's header record and the record of a model file while one save or one read
// has it open, with the three steps that open, create and close it. Shared by gbl_fys.cpp, the
// model-file commands (which check a header before they replace the model) and the tests;
// never included from another module.

#include <cstdio>

constexpr int kTitleLen = 160;
constexpr int kDateLen = 25;

enum FileType : int { B_REP = 0, FS_STATE, BEM_DATA, FEM_DATA, BEM_RESP1, BEM_RESP2, FEM_RESP };

struct HeaderBlock {
  char title[kTitleLen];
  FileType filetype;
  int version[2];
  char create_date[kDateLen];
  char modify_date[kDateLen];
  unsigned long format; ///< 1 formatted, 2 unformatted; the reader adds 8
  unsigned long dataflg[2];
};

struct GblPendingFile;

/// A model file in use: the caller sets file_name and formatted (1 ASCII, 0 binary); the
/// other fields are the open and create steps'. A writer sets failed when a section could not
/// be written, so that closing discards what was written instead of installing it.
struct ControlBlock {
  const char *file_name;
  int formatted;
  short header_exists; ///< the file read has a header
  int failed;
  FILE *fp;
  GblPendingFile *pending; ///< a save's new file and backup until they take their names
};

/// Starts a save: backs up an existing regular file (to the name with ".bck", installed only on
/// a successful close), creates the new file under a temporary name beside it, stamps the dates
/// and the format into *hd and writes the header. 1 with cd->fp set; 0, reported, and nothing
/// left behind when any of it fails or the name is no regular file.
int gbl_create_file(ControlBlock *cd, HeaderBlock *hd);
/// Opens an existing model file for reading only and reads its header into *hd
/// (cd->header_exists 0 when it has none). 1 with cd->fp set; 0, reported, and the file closed
/// when it cannot be opened, is no regular file or is empty, or its header is cut short or
/// names an unknown file type.
int gbl_open_file(ControlBlock *cd, HeaderBlock *hd);
/// Closes the file; a save's file and backup then take their names (unless cd->failed). 0
/// after "gbl_close_file(): Error closing file %s" when closing or installing failed.
int gbl_close_file(ControlBlock *cd);

#endif
