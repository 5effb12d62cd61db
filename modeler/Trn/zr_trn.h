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

/// The older layout of the connectivity file (a brick's nodes in another order, no shell
/// flag): the shell as an XDR model to fdo, then the nodal stresses of a ".fstr" listing that
/// the file chooser gives (none: nothing more) as the result-mesh file "<listing>_str.mrp".
void Trn_OldConnToShell(FILE *fdi, FILE *fdo);
/// Asks for a file of one of the extensions: the path (utl_calloc'd, freed by the caller) or
/// null when cancelled.
typedef char *(*TrnFileChooser)(const char *extensions);
/// Installs the file chooser of Trn_OldConnToShell (the modeler's file box, or a test's
/// script); null removes it, which reads as a cancel.
void Trn_SetFileChooser(TrnFileChooser chooser);

/// ABAQUS input deck to connectivity file.
int Trn_AbaqusToConn(FILE *fdi, FILE *fdo);
/// DIANA mesh file to connectivity file.
int Trn_DianaToConn(FILE *fdi, FILE *fdo);
/// MARC input file to connectivity file.
int Trn_MarcToConn(FILE *fdi, FILE *fdo);
/// STI GEOM3D mesh file to connectivity file; the materials to keep are asked of the material
/// chooser (Trn_SetStiMatChooser). 0 also when the user cancels (nothing written).
int Trn_StiToConn(FILE *fdi, FILE *fdo);
/// Reads a real number from the first num characters (at most 19) of buff: leading blanks
/// and a leading "-" are taken off, a "+" or else a "-" after the first character starts a
/// signed power of ten, and the sign is applied last. 1, or 0 with *value 0 when no number.
int MarcFloat(const char *buff, int num, double *value);
/// I-DEAS universal file to connectivity file.
int Trn_UnivToConn(FILE *fdi, FILE *fdo);

/// ANSYS archive file (fcdb its path) to connectivity file: a file of node or element blocks
/// (or whose first line names release 5.4 or later) by Trn_AnsysToConn_5_4, else the earlier
/// layout of single node and element records.
int Trn_AnsysToConn(FILE *fdi, FILE *fdo, const char *fcdb);
/// The translation of release 5.4 and later; fname is the input's base name ("part" of
/// "part.cdb"). Reads fdi from its start.
int Trn_AnsysToConn_5_4(FILE *fdi, FILE *fdo, const char *fname);

/// Asks for the materials an STI GEOM3D translation keeps: 0 when cancelled, else 1 with
/// *count numbers in *list (allocated with utl_calloc, freed by the caller); the single
/// number 0 keeps every material.
typedef int (*TrnStiMatChooser)(int *count, int **list);
/// Installs the chooser (the modeler's material dialog, or a test's script); null removes it,
/// and an STI translation without a chooser is refused.
void Trn_SetStiMatChooser(TrnStiMatChooser chooser);

/// NASTRAN bulk data deck (small- and large-field GRID, CORD2R and CORD2C systems, CTETRA,
/// CPENTA and CHEXA) to connectivity file. With fname, the deck's path, a nodal stress listing
/// "<fname>.str" beside it becomes the result-mesh file "<fname>_res_str.mrp". Answers the
/// result of the connectivity file.
int Trn_NastranToConn(FILE *fdi, FILE *fdo, const char *fname);
/// The integer of a NASTRAN field of num characters: blanks are 0. 1, or 0 with *value 0 when
/// the field holds anything but one integer.
int NasInt(const char *buff, int num, int *value);
/// The real number of a NASTRAN field of num characters: a sign after the first character
/// starts the power of ten ("1.5-3", "2.+4"), an E or D before it is allowed, blanks are 0.
/// 1, or 0 with *value 0 when the field holds no such number.
int NasFloat(const char *buff, int num, double *value);
/// PATRAN neutral file (title, summary, node and element packets; other packets skipped by
/// their card counts) to connectivity file.
int Trn_PatranToConn(FILE *fdi, FILE *fdo);

/// A reader of the shape above.
typedef int (*TrnConnReader)(FILE *fdi, FILE *fdo);
/// Runs reader from in_path into a temporary file beside conn_path, renamed into place when
/// the reader answers 1 and removed otherwise: 1 or 0.
int Trn_ReadToConnFile(TrnConnReader reader, const char *in_path, const char *conn_path);

#endif
