#ifndef GBL_FYS_H
#define GBL_FYS_H

// The model file: a 512-byte text header, the marker line "This file contains red & att
// data", then the topology, attribute-block and simulation-table sections, all binary (".fys")
// or all ASCII (".afys").

/// Writes the current model with the title (at most 159 characters are kept). An existing
/// file of that name is first copied to the name with ".bck" appended; the file itself is
/// written under a temporary name in the same directory and takes the name only when every
/// section was written, so a failed save leaves the old file and its backup as they were.
/// A name that stands for anything but a regular file (a directory, a device, a pipe) is
/// refused, and so is a save whose backup cannot be made. 1 on success, 0 on any failure
/// (reported).
int gbl_write_fys(const char *f_name, const char *title_string, int ascii);
/// Reads a model file into the model reset just before; file_vers receives the header's major
/// and minor version (0 and 0 without a header). Files of major version 0 and 1 are refused
/// before any section is read. The file is opened for reading only. 1 on success, 0 on any
/// failure (reported), after which the model is reset: nothing of a refused file stays.
/// Directories, empty files and anything but a regular file are refused with a message.
int gbl_read_fys(const char *file_name, int file_vers[2], int ascii);
/// Stamps every following save with date (at most 24 characters, blank-padded, then a line
/// break) instead of the clock; null goes back to the clock. For comparing whole files.
void gbl_fys_set_date(const char *date);

/// An update step of a model read from an older file: 1 on success.
typedef int (*gblIntFunc)(void);
/// The steps from 2.m to 2.m+1, indexed by m; from 3.m to 3.m+1 (the last slot empty).
extern const gblIntFunc gbl_updateV2[9];
extern const gblIntFunc gbl_updateV3[3];
/// Brings a model read from a file of version file_vers (major, minor) up to the current
/// version: the steps of its major version from its minor on. Other majors are left alone.
/// 1, or 0 as soon as a step fails.
int Reestablish_Consistency(int file_vers[2]);
/// The steps. 2.6 to 2.7 clears the geometry level's boundary conditions and the subregion
/// level's mesh classes; 2.8 to 2.9 resets the geometry level's templates; the others change
/// nothing (2.9 to 3.0 stands in no table).
int update20_21(void);
int update21_22(void);
int update22_23(void);
int update23_24(void);
int update24_25(void);
int update25_26(void);
int update26_27(void);
int update27_28(void);
int update28_29(void);
int update29_30(void);
int update30_31(void);
int update31_32(void);

#endif
