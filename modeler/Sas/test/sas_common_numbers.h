#ifndef SAS_COMMON_NUMBERS_H
#define SAS_COMMON_NUMBERS_H

// The attribute requests that the kernel and attribute sources shared by the fracture program
// and the modeler send: their numbers must be the same in both configurations.
#define SAS_COMMON_REQUESTS(X)                                                                     \
  X(INSTANCE)                                                                                      \
  X(DELETE) X(CTXT_FREE) X(CTXT_FULL) X(SET_FRAC_CODE) X(GET_FRAC_CODE) X(SET_CRK_MATE) X(         \
      GET_CRK_MATE) X(TST_MAIN_CRKSIDE) X(TST_OTHR_CRKSIDE) X(TST_SYMM_CRKSIDE)                    \
      X(GET_HCHYDATADESC) X(MAKE_GEO_MODEL) X(MAKE_SDM_MODEL) X(MAKE_SRG_MODEL) X(MAKE_SDV_MODEL)  \
          X(MAKE_MSH_MODEL) X(CHK_MODEL_TYPE) X(GET_SUB_TYPE) X(MAKE_GEO_REGION)                   \
              X(MAKE_SDM_REGION) X(MAKE_SRG_REGION) X(MAKE_SDV_REGION) X(MAKE_MSH_REGION)          \
                  X(SET_REGION_BOX) X(GET_REGION_BOX) X(MAKE_GEO_FACE) X(MAKE_SDM_FACE)            \
                      X(MAKE_SRG_FACE) X(MAKE_SDV_FACE) X(MAKE_MSH_FACE) X(SET_F_GEOTYPE)          \
                          X(CPY_F_GEOTYPE) X(GET_F_GEOTYPE) X(SET_FACE_BOX) X(GET_FACE_BOX) X(     \
                              GET_F_GEOMDESC) X(MAKE_GEO_EDGE) X(MAKE_SDM_EDGE) X(MAKE_SRG_EDGE)   \
                              X(MAKE_SDV_EDGE) X(MAKE_MSH_EDGE) X(SET_BDRY_EDGE) X(SET_E_GEOTYPE)  \
                                  X(CPY_E_GEOTYPE) X(GET_E_GEOTYPE) X(GET_E_GEOMDESC)              \
                                      X(MAKE_GEO_VERTEX) X(MAKE_SDM_VERTEX) X(MAKE_SRG_VERTEX)     \
                                          X(MAKE_SDV_VERTEX) X(MAKE_MSH_VERTEX) X(SET_XYZ)         \
                                              X(GET_XYZ) X(SET_UV) X(GET_UV) X(CPY_VU_ATTR)        \
                                                  X(MAKE_MSH_VERTUSE) X(CPY_TO_NEW_INST)           \
                                                      X(INST_BDRY_EDGE) X(CPY_GEOMDESC)            \
                                                          X(GET_GEOMDESC_DATA) X(SET_CRK_SURF)     \
                                                              X(CLR_CRK_SURF) X(TST_CRK_SURF)      \
                                                                  X(SET_STEPSIZE) X(GET_STEPSIZE)

#endif
