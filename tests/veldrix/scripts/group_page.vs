# The group page on a block with a crack patch read from a geometry file: two groups with the
# default names, the list window of the active group, a crack face that brings its mate in and
# out, the same face twice, the highlight with its Finish button, and the deletions that make the
# neighbour active and leave "none selected".
menu Read Geometry File
file @DATA@/cracked_box.dat
menu Develop Model
menu Create Groups
window Current Group|none selected
menu New Group
dialog Accept
window Current Group|group_1
menu New Group
dialog Accept
window Current Group|group_2
window Current Group|# of Faces: 0
menu Add To Group/add Face
pick 1 0.5 0.75
pick 1 0.5 0.75
button Finish
window Current Group|# of Faces: 1
menu Display Group
shot group_highlight
button Finish
menu Delete Group
list 1
window Current Group|group_2
menu New Group
dialog Accept
window Current Group|group_2
menu Delete Group
list 1
window Current Group|none selected
window Current Group|# of Faces: 0
