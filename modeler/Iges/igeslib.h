#ifndef ZR_IGESLIB_H
#define ZR_IGESLIB_H

// The reader of IGES exchange files (ASCII form, 80-column records): the start, global and
// directory sections into a file record, and the parameter section streamed record by record,
// each entity it understands parsed into its typed record (Iges/iges_entities.h), moved by its
// matrix where it can be and handed to the handler registered for its type. It knows nothing
// of the modeler's objects. Calling order: IgesResetReader, the registrations, IgesReadLine of
// the first line, IgesReadStartLines, IgesReadGlobalLines, IgesReadDirectory,
// IgesProcessParameters; then IgesFreeFileData. Messages go through the echo rule.
//
// Files come from outside: every count, pointer and index is checked against what the file
// holds, strings grow as needed, and a record that does not fit its type is reported and left
// out; nothing a file holds can make the reader read past a buffer or allocate beyond the size
// of the file itself.

#include <cstdio>

/// One directory entry (a pair of D lines). Blank fields read 0.
struct igesDirEntry {
  int type_number;
  int param_ptr;
  int struct_ptr;
  int line_font_pattern;
  int level;
  int view;
  int trans_mtx;
  int label_display_assoc;
  int status_number;
  int entity_type;
  int line_weight_number;
  int color_number;
  int parameter_line_count;
  int form_number;
  char entity_label[9];
  int entity_subscript_number;
};

/// The start, global and directory sections of one file. Filled by the section readers, owned
/// by the caller: start with igesFileData{} and free with IgesFreeFileData. Strings are copies
/// from the program allocator (null when the file gives none).
struct igesFileData {
  int num_start_lines;
  int num_start_alloced;
  char **start_lines; ///< columns 1-72 of every S line
  char param_delimiter;
  char record_delimiter;
  char *product_id_send;
  char *file_name;
  char *system_id;
  char *preproc_version;
  int bits_per_integer;
  int max_single_exponent;
  int single_sig_digits;
  int max_double_exponent;
  int double_sig_digits;
  char *product_id;
  double model_space_scale;
  int units;
  char *units_name;
  int max_line_weights;
  double max_line_width;
  char *file_date;
  double min_resolution;
  double max_coordinate;
  char *author_name;
  char *author_org;
  int iges_version;
  int drafting_standard;
  char *model_date;
  int global_ok; ///< 1 when the global section was read
  int num_entities;
  int num_entities_alloced;
  igesDirEntry *entity_dir; ///< position = entity index
};

/// A user handler: called with the entity type, its client data and the entity's record.
typedef void (*IgesHandler)(int type, void *client_data, void *record);
/// A progress callback: called with its client data and a percentage.
typedef void (*IgesProgress)(void *client_data, int percent);

/// Length of a line buffer: 80 characters and the terminator.
inline constexpr int kIgesLineLength = 81;

/// Clears every registration, the progress callback and the matrix table: the reader then
/// starts as in a fresh process. Called before each file.
void IgesResetReader(void);
/// Stores the handler of a type (0..599) and returns the type; other types are ignored (-1).
int IgesRegisterHandler(int type, IgesHandler handler, void *client_data);
/// Stores the progress callback (null: none).
void IgesRegisterProgress(IgesProgress handler, void *client_data);

/// Reads the next 80 printable characters into buffer (kIgesLineLength bytes): every byte
/// outside 0x20..0x7E is dropped. -1 at the end of the file (a started line is then padded
/// with blanks and 1 returned first), else 1.
int IgesReadLine(FILE *stream, char *buffer);
/// Keeps every S line from the one in buffer on; leaves the first other line in buffer. 1.
int IgesReadStartLines(FILE *stream, char *buffer, igesFileData *file);
/// Reads the 25 global parameters from the G line in buffer and leaves the first line after
/// the global section in buffer. 0 in every case; file->global_ok tells success.
int IgesReadGlobalLines(FILE *stream, char *buffer, igesFileData *file);
/// Reads D-line pairs while buffer holds a D line; leaves the first other line in buffer. 1,
/// or 0 with a message when a pair is cut off by the end of the section.
int IgesReadDirectory(FILE *stream, char *buffer, igesFileData *file);
/// Parses every parameter record from the P line in buffer on and hands each to its handler.
/// 0 at once when buffer holds no P line, else 1 at the first line that is not a P line.
int IgesProcessParameters(FILE *stream, char *buffer, igesFileData *file);
/// Frees the strings and arrays of the record and clears it.
void IgesFreeFileData(igesFileData *file);

/// The entity index of a directory pointer of this file: (p - 1) / 2 for an odd p naming one
/// of its entries, else -1 (0 is "no entity").
int IgesPointerToIndex(const igesFileData *file, int pointer);

#endif
