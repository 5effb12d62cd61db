#ifndef DGB_MP_H
#define DGB_MP_H

// Material records of the material dialogs: the four kinds (elastic or elastic-plastic,
// isotropic or orthotropic), each with its reference properties and a table of properties
// against temperature. The records belong to the caller, who allocates temp_data for
// DGB_MP_MAX_TEMP rows and frees it.

/// Most temperature rows of a material; longest material name (without the terminator).
inline constexpr int DGB_MP_MAX_TEMP = 20;
inline constexpr int DGB_MP_NAME_LEN = 31;

/// Material kinds, the values of dgbMP::mat_type.
enum dgbMatType : int {
  DGB_LE_ISO = 0,
  DGB_EP_ISO = 1,
  DGB_LE_ORTHO = 2,
  DGB_EP_ORTHO = 3,
};

// ref_temp is the temperature of the record. alpha22, alpha33, therm_cond22, therm_cond33 and
// enthalpy are carried unchanged: no dialog or file edits them.
typedef struct {
  float young_modulus, poisson_ratio, fracture_toughness, density, alpha11, therm_cond11, spec_heat,
      ref_temp;
} dgbLEIsoMat;

typedef struct {
  float young_modulus, poisson_ratio, sigma_eff;
  char *harden_name; ///< hardening-curve name
  float kIc, CTOAc, CTOAc_Init, density, alpha11, therm_cond11, spec_heat, ref_temp;
} dgbEPIsoMat;

typedef struct {
  float E11, E22, E33, G12, G23, G31, v12, v23, v13, kIc1, kIc2, density, alpha11, alpha22, alpha33,
      therm_cond11, therm_cond22, therm_cond33, spec_heat, enthalpy, ref_temp;
} dgbLEOrthoMat;

typedef struct {
  float E11, E22, E33, G12, G23, G31, v12, v23, v13, sigma_eff;
  char *harden_name;
  float kIc1, kIc2, CTOAc1, CTOAc2, density, alpha11, alpha22, alpha33, therm_cond11, therm_cond22,
      therm_cond33, spec_heat, enthalpy, ref_temp;
} dgbEPOrthoMat;

typedef struct {
  dgbLEIsoMat ref_mat;
  int num_temp;           ///< rows of temp_data in use, 0..DGB_MP_MAX_TEMP
  dgbLEIsoMat *temp_data; ///< room for DGB_MP_MAX_TEMP rows
} dgbLEIso;

typedef struct {
  dgbEPIsoMat ref_mat;
  int num_temp;
  dgbEPIsoMat *temp_data;
} dgbEPIso;

typedef struct {
  dgbLEOrthoMat ref_mat;
  int cs_num; ///< key of the material coordinate system, 0 for the global one
  int num_temp;
  dgbLEOrthoMat *temp_data;
} dgbLEOrtho;

typedef struct {
  dgbEPOrthoMat ref_mat;
  int cs_num;
  int num_temp;
  dgbEPOrthoMat *temp_data;
} dgbEPOrtho;

typedef struct {
  char *name;   ///< at most DGB_MP_NAME_LEN characters
  int id;       ///< the material's number
  int mat_type; ///< a dgbMatType; only that kind's sub-record is used
  dgbLEIso le_iso;
  dgbEPIso ep_iso;
  dgbLEOrtho le_ortho;
  dgbEPOrtho ep_ortho;
} dgbMP;

/// The chooser: name and kind of a new material. 1 with name and mat_type written, 0 on
/// Cancel. The name read back is the dialog's own copy, valid until its next call.
int DgbBlockingAddMP(dgbMP *mp);
/// The dialog of the material's kind over its sub-record: 1 when accepted, else 0 (also for a
/// mat_type outside 0..3, without a dialog).
int DgbBlockingEditMP(dgbMP *mp);
/// Opens the dialog of kind code - 2 (2..5) on mp's sub-record; 0 for any other code.
int MatTypeCallback(int code, dgbMP *mp);

/// The kind dialogs: 1 on Accept with ref_mat (and cs_num) written, 0 on Cancel. The
/// "Temperature" button opens the table of the kind, which edits num_temp and temp_data.
int DgbBlockingLE_ISO(dgbLEIso *rec);
int DgbBlockingEP_ISO(dgbEPIso *rec);
int DgbBlockingLE_ORTHO(dgbLEOrtho *rec);
int DgbBlockingEP_ORTHO(dgbEPOrtho *rec);

/// Sort rows by ascending ref_temp, rows of equal temperature in their order.
void LeIsoSortTemp(int count, dgbLEIsoMat *rows);
void EpIsoSortTemp(int count, dgbEPIsoMat *rows);
void LeOrthoSortTemp(int count, dgbLEOrthoMat *rows);
void EpOrthoSortTemp(int count, dgbEPOrthoMat *rows);

#endif
