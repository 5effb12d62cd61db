#ifndef ZR_TRN_H
#define ZR_TRN_H

// The modeler's mesh translators: readers that turn the finite-element mesh of an outside
// program into a connectivity file, and the extraction of the mesh's boundary shell from that
// file into a model. Streams are opened and closed by the caller. Every reader answers 1 when
// it wrote the whole connectivity file, else 0 with the reason on standard output and nothing
// written; no input makes the program end.

#include <cstdio>

/// Reads the connectivity file fdi and writes the boundary shell as an XDR model to fdo and as
/// the model script "tmp_conn.mod" of the working directory (a shell-element file goes to
/// Trn_Conn2DToShell). 1 on success; 0 with the reason printed and nothing written to fdo.
int Trn_ConnToShell(FILE *fdi, FILE *fdo);
/// The branch of shell-element files: every element is a face. A solid file (fourth header
/// value 3) goes to Trn_ConnToShell. 1 or 0 as there; no model script is written.
int Trn_Conn2DToShell(FILE *fdi, FILE *fdo);

/// ABAQUS input deck to connectivity file.
int Trn_AbaqusToConn(FILE *fdi, FILE *fdo);
/// DIANA mesh file to connectivity file.
int Trn_DianaToConn(FILE *fdi, FILE *fdo);
/// MARC input file to connectivity file.
int Trn_MarcToConn(FILE *fdi, FILE *fdo);
/// STI GEOM3D mesh file to connectivity file; the materials to keep are asked of the material
/// chooser (Trn_SetStiMatChooser). 0 also when the user cancels (nothing written).
int Trn_StiToConn(FILE *fdi, FILE *fdo);
/// I-DEAS universal file to connectivity file.
int Trn_UnivToConn(FILE *fdi, FILE *fdo);

/// Asks for the materials an STI GEOM3D translation keeps: 0 when cancelled, else 1 with
/// *count numbers in *list (allocated with utl_calloc, freed by the caller); the single
/// number 0 keeps every material.
typedef int (*TrnStiMatChooser)(int *count, int **list);
/// Installs the chooser (the modeler's material dialog, or a test's script); null removes it,
/// and an STI translation without a chooser is refused.
void Trn_SetStiMatChooser(TrnStiMatChooser chooser);

/// A reader of the shape above.
typedef int (*TrnConnReader)(FILE *fdi, FILE *fdo);
/// Runs reader from in_path into a temporary file beside conn_path, renamed into place when
/// the reader answers 1 and removed otherwise: 1 or 0.
int Trn_ReadToConnFile(TrnConnReader reader, const char *in_path, const char *conn_path);

#endif
