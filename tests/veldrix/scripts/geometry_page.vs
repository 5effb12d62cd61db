# The geometry page on a box read from a geometry file: a vertex added on an edge of the top
# face and removed again, the merge of two faces of different surfaces refused, a pick of an
# edge that is no crack front on the crack page changing nothing, and the pages closed again.
menu Read Geometry File
file @DATA@/box.dat
menu Develop Model
menu Modify Geometry
menu Add Vertex/to an Edge
pick 0.5 0.005 1
menu Delete Vertex/from an Edge
pick 0.5 0.005 1
menu Delete Face/merge two faces
expect Select the edge between the faces to be merged.
pick 0.5 0.995 1
expect Failed to merge faces
menu Nucleate/Delete Cracks
menu Delete Crack
expect Select an edge on the crack front.
pick 0.5 0.005 1
menu return
menu Geometric Info
menu return
menu return
menu return
