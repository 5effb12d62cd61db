# The penny step: the factors of a crack-front information file against the closed form of a
# penny crack, the radius taken from the front points about their centre.
penny @DATA@/penny_front.info 100 1
