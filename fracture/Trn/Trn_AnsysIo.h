#ifndef TRN_ANSYSIO_H
#define TRN_ANSYSIO_H

// ANSYS files of an outside finite-element run: the input deck written from the neutral FE
// file, and the result listings turned into the FE results file.

#include <cstdio>

/// Releases the previous deck model, reads fem_fname (fem_flag 1) and then sfem_fname on top
/// of it (sfem_flag 1), and writes the deck cdb_fname (cdb_flag 1), replacing it only when
/// complete. 1 on success; 0 with a message when a file cannot be read or made or is damaged.
int ans_convert_fem_cdb(int fem_flag,
                        const char *fem_fname,
                        int sfem_flag,
                        const char *sfem_fname,
                        int cdb_flag,
                        const char *cdb_fname,
                        int out_mat,
                        int out_cs);
/// Reads one neutral FE file into the deck model, after what it holds; 0 with a message on a
/// damaged file or one cut short before its "#END" line (the model then holds what was read
/// before the fault). Lines after "#END" are not read.
int ansys_convert_fem_cdb(FILE *fp);
/// Writes the deck of the deck model to ansys_output (fname is used in messages only);
/// out_mat / out_cs >= 0 ask for material cards / coordinate systems. 0 with a message when
/// the model refers to a node or element it does not hold.
int ansys_write_file(FILE *ansys_output, const char *fname, int out_mat, int out_cs);

/// Scans the listings whose flags are 1 and writes ffr_fname (ffr_flag is not consulted),
/// replacing it only when complete. 0 with a message when no displacement was found (no file
/// is written) or the results file cannot be made.
int ans_convert_results(int dsp_flag,
                        const char *dsp_fname,
                        int tmp_flag,
                        const char *tmp_fname,
                        int str_flag,
                        const char *str_fname,
                        int ffr_flag,
                        const char *ffr_fname);
/// Scan one listing: *n is the largest node number met, or the number of data lines when
/// that is smaller (0 when no block was found); *values and *ids (program-wide allocator,
/// *n + 1 entries, ids -1 where unfilled) belong to the caller. 1 always.
int read_ansys_disp(FILE *fd, int *n, double **values, int **ids);
int read_ansys_temp(FILE *fd, int *n, double **values, int **ids);
int read_ansys_stress(FILE *fd, int *n, double **values, int **ids);
/// Writes the D, then T, then S lines of entries 0 .. num - 1 whose node id is not -1. 1, or 0
/// when a write fails.
int write_fem_results(FILE *fem_output,
                      int num_disp,
                      const double *dsp,
                      const int *dsp_nodes,
                      int num_temp,
                      const double *tmp,
                      const int *tmp_nodes,
                      int num_stress,
                      const double *str,
                      const int *str_nodes);

// The ANSYS model import: a deck (".cdb") read into an imported model, with its side files
// (connectivity files, result meshes of loads and results, material files).

struct FEMData;
struct LoadCaseData;
struct ElemInfo;
struct NodeInfo;
struct FEMDataInfo;
struct SfeInfo;
struct DspInfo;
struct StressInfo;
struct MatTemp;
struct _HashTableRec;

/// Reads the deck fdi (fname names it; its listings "<fname>.dsp"/".str" are read beside it)
/// into fem_data, node table of the deck's nodes only, and writes the side files ftmp +
/// "_3d.conn", "_2d.conn", "_temperature.mrp", ... and "<ftmp's directory>/<fname's last
/// component>_mat_<n>"; nothing is written beside the deck. Components named in cm_name
/// (none: "CUT_SURF"); the load cases' node numbers become node indices. Elements of
/// untranslated types are dropped with a warning per type. 1 on success; 0 with a message and
/// fem_data without tables when the deck is damaged or yields no solid element (no side file is
/// made then) or when a side file cannot be written.
int Trn_ReadAnsysCdb(FILE *fdi,
                     const char *fname,
                     FEMData *fem_data,
                     int num_cm,
                     const char *const *cm_name,
                     int num_load_cases,
                     LoadCaseData *load_cases,
                     const char *ftmp);

/// Classifies element cure of elem_info for ANSYS type elem_type: sets its shape code and
/// rewrites a degenerate form to its true shape. 1 for a translated type, else 0 (reported).
int check_element_type(int elem_type, ElemInfo *elem_info, int cure);
/// Sets the orientation flavour of the count elements (empty slots skipped); 0 when it stops
/// at an element of another shape code (the elements after it keep flavour 0), else 1.
int element_flavor(int count, ElemInfo *elem_info, const NodeInfo *node_info);
/// Flavour of element elem: 1 when its orientation product is positive, else 2.
int Find8NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info);
int Find6NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info);
int Find4NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info);
int Find5NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info);
/// Writes ftmp + "_3d.conn" (solids, corners in one orientation) and ftmp + "_2d.conn"
/// (shells). 1 when both were written; 0 when a file cannot be made or an element of another
/// shape code ends the lists (the files then hold the elements before it).
int save_elements_linear(int count,
                         const ElemInfo *elem_info,
                         int node_count,
                         const NodeInfo *node_info,
                         const char *ftmp);
/// Turns every solid into its linear form in the flavour's corner order; count, or 0 when it
/// stops at an element of another shape code (it and the elements after it unchanged).
int reorder_eleminfo(int count, ElemInfo *elem_info, int node_count, const NodeInfo *node_info);

/// Writes the result mesh fname of the elements and filled node entries with ndata values per
/// node (data[r] belongs to node entry r; codes name them). 1, or 0 when it cannot be made.
int save_MRP(const char *fname,
             const ElemInfo *elem_info,
             int max_elem,
             const NodeInfo *node_info,
             int max_node,
             int ndata,
             const FEMDataInfo *data,
             const int *data_codes,
             int extrapolate);
/// Writes the face pressures as a result mesh of faces with element values (code 7).
int save_sfe_MRP(
    const char *fname, const NodeInfo *node_info, int max_node, const SfeInfo *sfe, int sfe_cnt);
/// Reads the displacement listing fbase + ".dsp" (or with fbase's extension cut) into dsp
/// (max_node entries, by node index). 1 when a listing was read, 0 otherwise.
int Trn_AnsysDisplacement(const char *fbase, int max_node, _HashTableRec *node_hash, DspInfo *dsp);
/// Reads the stress listing fbase + ".str" likewise into str; mid-side nodes without values get
/// the mean of their edge's corners. 1 when a listing was read, 0 otherwise.
int Trn_AnsysStress(const char *fbase,
                    int max_node,
                    const NodeInfo *node_info,
                    _HashTableRec *node_hash,
                    int max_elem,
                    const ElemInfo *elem_info,
                    StressInfo *str);
/// Completes the temperature tables of every listed material and writes one material file
/// "<fname>_mat_<material number>" each. 1, or 0 when a file cannot be made.
int write_materials(
    const char *fname, const int *mat_ids, int num_mat_id, MatTemp *mat_temp, int mat_temp_cnt);

#endif
