#ifndef UTLFILE_H
#define UTLFILE_H

// Listing of the working directory's files for a selection list that ends in "cancel", and the
// bound on the size of an input file.

/// The regular files of the working directory whose names match the wildcard pattern
/// search_str "." extn (as a shell would match it: "*" and "?" do not match a leading "."),
/// sorted by name and each without its final "." and extension, then "cancel", then a null
/// pointer; *num counts the names with "cancel". A name over 78 characters is skipped with a
/// message. Null, *num untouched, when the directory cannot be read or memory runs out. The
/// caller frees the result with UtlFileListFree.
char **UtlFileListNew(const char *search_str, const char *extn, int *num);
/// UtlFileListNew with the pattern "*" (direct is not used).
char **UtlFileList(const char *direct, const char *extn, int *num);
/// Frees a list of UtlFileListNew or UtlFileList with its strings; null does nothing.
void UtlFileListFree(char **list);

/// The largest input file a reader takes, in bytes: the machine's physical memory, since what a
/// larger file describes could not be held.
long long UtlFileReadLimit(void);

#endif
