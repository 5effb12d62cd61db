# A block with an interior patch read from a geometry file, every edge subdivided into 6 from
# the keypad, every face meshed with quadrilaterals by the automatic mesher, shown on the mesh
# level; the model then written, read back and written again in each form: every write equals
# the first after its header, and the model is the one the services give headless from the
# same steps (block_patch_sdv6_quads.afys, which the program state's tests also check).
# leaves: m3.fys
# leaves: a3.afys
# same: m1.fys m2.fys
# same: m2.fys m3.fys
# same: a1.afys a3.afys
# same: a3.afys @DATA@/block_patch_sdv6_quads.afys
menu Read Geometry File
file @DATA@/../block_patch.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 6
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
dialog Ok
shot subdivide_mesh
# Mesh edges inside the faces (the mesh colour), and the inside of a mesh cell.
probe 310 700 f29902
probe 150 513 f29902
probe 265 600 000000
menu return
menu return
menu Write VELDRIX File
file @OUT@/m1
menu Read VELDRIX File
file @OUT@/m1.fys
menu Write VELDRIX File
file @OUT@/m2
menu Read VELDRIX File
file @OUT@/m2.fys
menu Write VELDRIX File
file @OUT@/m3
menu Write VELDRIX ASCII File
file @OUT@/a1
menu Read VELDRIX Ascii File
file @OUT@/a1.afys
menu Write VELDRIX ASCII File
file @OUT@/a2
menu Read VELDRIX Ascii File
file @OUT@/a2.afys
menu Write VELDRIX ASCII File
file @OUT@/a3
menu end
