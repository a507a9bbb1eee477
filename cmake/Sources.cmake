# Every folder's sources are globbed so that adding a file needs no build edit;
# CONFIGURE_DEPENDS makes ninja re-glob when files come and go.
function(morvane_glob out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
