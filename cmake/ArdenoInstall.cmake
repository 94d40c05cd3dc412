# What `cmake --install` puts under the prefix: the two programs in bin, the
# client library and its header in lib and include (src/client), and
# lib/pkgconfig/lib_Net_Ardeno.pc, so that a C or Fortran program builds with
#   cc prog.c $(pkg-config --cflags --libs lib_Net_Ardeno)
#   gfortran prog.f90 $(pkg-config --cflags --libs lib_Net_Ardeno)
# A program that names no server directory gets Ardeno_ob from the bin folder
# of the configured prefix (CMAKE_INSTALL_PREFIX), unless ARDENO_SERVER_DIR
# names another.

install(TARGETS Ardeno Ardeno_ob RUNTIME DESTINATION bin)
target_compile_definitions(net_ardeno_objects PRIVATE ARDENO_INSTALL_BINDIR="${CMAKE_INSTALL_PREFIX}/bin")

# The pkg-config file is written at install time, with the prefix actually
# used (--prefix may differ from the configured one), straight into the
# destination, so that two installs at once never share a file.
install(CODE "
  set(ARDENO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/pkgconfig/lib_Net_Ardeno.pc\")
  message(STATUS \"Installing: \${pc}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/lib_Net_Ardeno.pc.in\" \"\${pc}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
")
