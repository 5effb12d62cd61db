#ifndef GBL_VLDRIO_H
#define GBL_VLDRIO_H

// The current model name, the file prompts that open a model, input or output file with it,
// and the first menu's commands that read a geometry file, read and write the model file in
// both forms and end the program.

#include <cstdio>

// The kernel's region, by its tag: this header is also read beside the window system's names.
struct region_desc;

/// The current model name (a path without the model-file extension), initially "vldr": the
/// default of every output prompt and the base of the analysis file names. The buffer itself
/// (80 characters with the terminator); the program-state reset leaves it as it is.
char *gbl_get_cur_file_name(void);
/// Copies at most 79 characters of name (null is ignored).
void gbl_set_cur_file_name(const char *name);
/// What every read of a new model ends with: the modelling window's view (centre, half size,
/// 30 degrees) and label, the shell check, the state flags and the displayable objects.
void gbl_show_new_model(const float center[3], float half_size);

/// The file prompts. fname is the caller's buffer of at least GBL_FILE_NAME_ROOM characters;
/// the chosen name is copied into it.
inline constexpr int GBL_FILE_NAME_ROOM = 256;
/// Input prompt: the modal file box filtered by extn; the chosen file opened for reading only
/// ("r" when ascii is 1, else "rb"). 0 when cancelled, or after "FILE_OPEN_ERR" when the file
/// cannot be opened; 1 with the stream in *fp.
int gbl_getopen_userfile(const char *extn, FILE **fp, char *fname, int ascii);
/// Output prompt: "Enter .<extn> file name [ <model name> ] " in the message area, the modal
/// output box preset to the model name; the extension appended unless the name already ends in
/// it; the file created "w" (ascii 1) or "wb". 0 when cancelled or after "FILE_OPEN_ERR"; 1 with
/// the stream in *fp.
int gbl_getopen_outputfile(const char *extn, FILE **fp, char *fname, int ascii);
/// The output prompt for a command whose names hold at most longest characters: a longer name
/// is refused with "File name too long (at most <longest> characters)" before any file is
/// opened, so that a file of that name stays as it was; otherwise as gbl_getopen_outputfile.
int gbl_getopen_outputfile_within(const char *extn, FILE **fp, char *fname, int ascii, int longest);
/// Closes a stream either prompt opened.
void gbl_close_userfile(FILE *fp);

/// Direction of a model-file name request.
enum IOtype : int { INPUT = 0, OUTPUT = 1 };
/// A request for a model-file name: file_name receives the new model name (80 characters with
/// the terminator); ascii 1 the ASCII form, 0 binary; fname is not consulted.
struct IOfile {
  char *file_name;
  IOtype io;
  int ascii;
  char *fname;
};
/// The model-file name prompt: the chosen file's name ("<name>.fys" or "<name>.afys" unless the
/// name ends in the form's extension, or an existing input file as chosen), valid until the
/// next call, or null when cancelled. The new model name, the chosen name without the form's
/// extension, goes into the request's file_name.
char *gbl_get_file(IOfile *req);
/// The model name a chosen file name gives: its parts between '.' separators (a run of dots is
/// one separator; leading dots belong to the first part) without those equal to extn. At most
/// room - 1 characters are written.
void gbl_model_name_of(const char *chosen, const char *extn, char *name, int room);

/// The first menu's commands; 1 on success.
int gbl_input_fys(void);
int gbl_input_afys(void);
int gbl_output_fys(void);
int gbl_output_afys(void);
/// Reads a geometry file chosen in the input prompt into a new model.
int gbl_read_geom(void);
/// Ends the program, offering first to save a model changed since it was last written; 0 when
/// the user returns to the program (or the save he asked for did not succeed).
int gbl_end_veldr(void);
/// Reads a model file of the form chosen in the model-file prompt into a new model. A changed
/// model is replaced only after the user agreed, and a file whose header does not name the
/// form or a readable version is refused before the model is touched. 1 also when cancelled.
int gbl_input_veldrix_file(int ascii, char *fname);
/// Writes the model to the file chosen in the model-file prompt; nothing without a model.
int gbl_output_veldrix_file(int ascii, char *fname);

/// 1 when type is 2 or a model is loaded, else 0.
int gbl_output_hyf(int type);
int gbl_output_coh(int type);
/// The subdomain-level region whose link to the geometry level is geo_region: 1 with it in
/// *sdm_region, else 0 with null there. The current level is restored.
int find_uppt_D_G(region_desc *geo_region, region_desc **sdm_region);

#endif
