#ifndef ZR_IGES_INT_H
#define ZR_IGES_INT_H

// Shared by the files of the IGES reader only: the parameters of one record as scanned, and
// the parsers' way of taking them.

#include "Iges/igeslib.h"

#include <string>
#include <vector>

/// One parameter as scanned: its text (blanks outside strings dropped) and whether it was a
/// string.
struct IgesToken {
  std::string text;
  bool is_string = false;
};

/// The parameters of one record after its type, taken in order. A value asked past the end
/// leaves the target unchanged, as an empty parameter does.
struct IgesParams {
  const std::vector<IgesToken> *tokens;
  size_t pos;
  const igesFileData *file;
  int index; ///< entity index of the record

  size_t remaining() const
  {
    return pos < tokens->size() ? tokens->size() - pos : 0;
  }
  /// Integer into *v (unchanged when empty or missing); false when the text is no integer.
  bool get_int(int *v);
  /// Real into *v; "D" or "d" as exponent letter read as "E".
  bool get_real(double *v);
  /// Directory pointer as entity index (-1 for 0 or a pointer naming no entry).
  bool get_ptr(int *v);
  /// String (copied); an empty parameter gives "".
  bool get_string(std::string *v);
  void skip(size_t n)
  {
    pos += n;
  }
};

/// A parser: fills the record from the parameters; 0 with *why set when the record does not
/// fit its type.
typedef int (*IgesParser)(IgesParams &params, void *record, const char **why);

/// Conversion helpers shared with the global section.
bool iges_text_to_int(const std::string &text, int *v);
bool iges_text_to_real(const std::string &text, double *v);

/// Parsers of every handled type (iges_entities.cpp).
int iges_parse_circ_arc(IgesParams &, void *, const char **);
int iges_parse_comp_crv(IgesParams &, void *, const char **);
int iges_parse_plane(IgesParams &, void *, const char **);
int iges_parse_line(IgesParams &, void *, const char **);
int iges_parse_param_spl_crv(IgesParams &, void *, const char **);
int iges_parse_param_spl_surf(IgesParams &, void *, const char **);
int iges_parse_point(IgesParams &, void *, const char **);
int iges_parse_surf_rev(IgesParams &, void *, const char **);
int iges_parse_trans_matrix(IgesParams &, void *, const char **);
int iges_parse_b_spl_crv(IgesParams &, void *, const char **);
int iges_parse_b_spl_surf(IgesParams &, void *, const char **);
int iges_parse_crv_on_param_surf(IgesParams &, void *, const char **);
int iges_parse_trim_param_surf(IgesParams &, void *, const char **);
int iges_parse_msbo(IgesParams &, void *, const char **);
int iges_parse_att_tbl(IgesParams &, void *, const char **);
int iges_parse_vertex(IgesParams &, void *, const char **);
int iges_parse_edge(IgesParams &, void *, const char **);
int iges_parse_loop(IgesParams &, void *, const char **);
int iges_parse_face(IgesParams &, void *, const char **);
int iges_parse_shell(IgesParams &, void *, const char **);

#endif
