# Warnings apply to the project's own targets only, never to imported libraries.
function(morvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(MORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
