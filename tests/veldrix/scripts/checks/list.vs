# The scrolled list box answered by position, and cancelled.
menu Choose Entry
list 3
expect Chosen entry: 2
menu Choose Entry
list cancel
expect Chosen entry: -1
menu Choose Entry
list 1
expect Chosen entry: 0
