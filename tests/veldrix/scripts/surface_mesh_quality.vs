# The surface meshing page's highlights and correction on a box read from a geometry file, its
# edges cut in four: the unmeshed faces highlighted until Finish; the top face free-meshed and
# seen from above; "low quality mesh" at a cutoff of 20 percent highlighting its elements, which
# Finish takes down; "auto correct all" answered with Cancel leaving the mesh as it was; and
# "unmeshed surfaces" once every face is meshed, which only says so.
menu Read Geometry File
file @DATA@/box.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 4
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Hilight.../unmeshed surfaces
# Inside the top face, in the highlight colour of faces.
probe 324 544 929da7
shot unmeshed_faces
button Finish
probe 324 544 000000
menu Arbitrary Region/automatically generate internal points
pick 0.5 0.5 1
button Finish
# An element edge of the top face's mesh, and the inside of an element.
probe 288 601 f29902
probe 324 544 000000
menu Hilight.../low quality mesh
dialog Accept|20
probe 324 544 929da7
shot low_quality_mesh
button Finish
probe 324 544 000000
menu Correct.../auto correct all
dialog Cancel
probe 288 601 f29902
probe 324 544 000000
menu Automatic/mesh all unretained
dialog Ok
menu Hilight.../unmeshed surfaces
dialog Acknowledge
probe 324 544 000000
menu return
menu return
