# Builds the Free Pascal converter that the form tests and the form benchmark
# compare against, when fpc is installed. Sets KB_FPC_ORACLE to its path, or
# leaves it empty.
find_program(KB_FPC fpc)
set(KB_FPC_ORACLE "")
if(KB_FPC)
  set(src ${CMAKE_SOURCE_DIR}/tests/vcl/oracle/fpcconv.pas)
  set(dir ${CMAKE_BINARY_DIR}/fpc-oracle)
  set(KB_FPC_ORACLE ${dir}/fpcconv)
  add_custom_command(OUTPUT ${KB_FPC_ORACLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KB_FPC} -O2 -v0 -l- -FU${dir} -o${KB_FPC_ORACLE} ${src}
    DEPENDS ${src}
    COMMENT "Building the Free Pascal form converter")
  add_custom_target(fpc_oracle ALL DEPENDS ${KB_FPC_ORACLE})
endif()
