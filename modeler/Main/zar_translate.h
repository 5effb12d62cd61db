#ifndef ZR_MAIN_ZAR_TRANSLATE_H
#define ZR_MAIN_ZAR_TRANSLATE_H

// The mesh translations of the modeler beyond their menu commands (declared with the menus):
// the translation by type code and the commands, bound to no menu option, that take an
// existing connectivity file.

/// Translates a mesh file chosen in the file box: 0 STI GEOM3D, 1 I-DEAS universal file,
/// 2 ANSYS archive (".cdb"), 5 NASTRAN, 6 PATRAN, 7 ABAQUS, 8 MARC, 9 DIANA; other codes do
/// nothing. The connectivity file "<input>.conn" and the model file "<input>.zar" are written
/// beside the input and the model opens in a new window: 1, or 0 when cancelled or nothing could
/// be made (said through the message hook; no window opens).
int TranslateToZAR(int code);
/// A chosen connectivity file (".conn") of the older layout, of solid elements and of shell
/// elements: its shell as the model file "<input>.zar", opened in a new window; 1 or 0 as
/// TranslateToZAR.
int ZarOldConn3D(void);
int ZarConn3DToMod(void);
int ZarConn2DToMod(void);

#endif
