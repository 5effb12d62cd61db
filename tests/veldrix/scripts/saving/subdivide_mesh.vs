# A block read from a geometry file, every edge subdivided into 6 from the keypad, every face
# meshed with quadrilaterals by the automatic mesher, shown on the mesh level; the model then
# written, read back and written again in each form: the third write equals the second.
# leaves: m3.fys
# leaves: a3.afys
# same: m2.fys m3.fys
# same: a2.afys a3.afys
menu Read Geometry File
file @DATA@/../box.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 6
menu Subdivide All Remaining/subdivide all unretained
menu return
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
shot msh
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
