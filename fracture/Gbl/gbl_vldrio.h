#ifndef GBL_VLDRIO_H
#define GBL_VLDRIO_H

// The current model name and the file prompts that open a model, input or output file with it.

#include <cstdio>

/// The current model name (a path without the model-file extension), initially "vldr": the
/// default of every output prompt and the base of the analysis file names. The buffer itself
/// (80 characters with the terminator); the program-state reset leaves it as it is.
char *gbl_get_cur_file_name(void);
/// Copies at most 79 characters of name (null is ignored).
void gbl_set_cur_file_name(const char *name);

/// The file prompts. fname is the caller's buffer of at least GBL_FILE_NAME_ROOM characters;
/// the chosen name is copied into it. Input: opened "r+" (ascii 1) or "rb+"; output: the
/// extension appended unless the name ends in it, created "w" or "wb". 0 when cancelled or when
/// the file cannot be opened (then "FILE_OPEN_ERR" is raised).
inline constexpr int GBL_FILE_NAME_ROOM = 256;
int gbl_getopen_userfile(const char *extn, FILE **fp, char *fname, int ascii);
int gbl_getopen_outputfile(const char *extn, FILE **fp, char *fname, int ascii);
/// Closes a stream either prompt opened.
void gbl_close_userfile(FILE *fp);

#endif
