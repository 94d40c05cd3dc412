# What `cmake --install` puts under the prefix, in the directories of the
# platform (GNUInstallDirs): the two programs in CMAKE_INSTALL_BINDIR (bin),
# the client library in CMAKE_INSTALL_LIBDIR and its header in
# CMAKE_INSTALL_INCLUDEDIR (src/client), and <libdir>/pkgconfig/
# lib_Net_Ardeno.pc, so that a C or Fortran program builds with
#   cc prog.c $(pkg-config --cflags --libs lib_Net_Ardeno)
#   gfortran prog.f90 $(pkg-config --cflags --libs lib_Net_Ardeno)
# The library directory is `lib` under most prefixes; Debian's /usr prefix
# gives lib/<multiarch>, and other 64-bit systems may give lib64.
# A program that names no server directory gets Ardeno_ob from the bin folder
# of the configured prefix (CMAKE_INSTALL_FULL_BINDIR), unless
# ARDENO_SERVER_DIR names another.

install(TARGETS Ardeno Ardeno_ob RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
target_compile_definitions(net_ardeno_objects PRIVATE ARDENO_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}")

# The pkg-config file names its directories from its own ${prefix}, unless
# one of them was configured as an absolute path. The values go into the
# install script below, which must keep "${prefix}" as it is: hence "\$".
foreach(dir BINDIR LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(ARDENO_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(ARDENO_PC_${dir} "\\\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ARDENO_PC_FILE "${CMAKE_INSTALL_LIBDIR}/pkgconfig/lib_Net_Ardeno.pc")
else()
  set(ARDENO_PC_FILE "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/lib_Net_Ardeno.pc")
endif()

# The pkg-config file is written at install time, with the prefix actually
# used (--prefix may differ from the configured one), straight into the
# destination, so that two installs at once never share a file.
install(CODE "
  set(ARDENO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(ARDENO_PC_BINDIR \"${ARDENO_PC_BINDIR}\")
  set(ARDENO_PC_LIBDIR \"${ARDENO_PC_LIBDIR}\")
  set(ARDENO_PC_INCLUDEDIR \"${ARDENO_PC_INCLUDEDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(pc \"\$ENV{DESTDIR}${ARDENO_PC_FILE}\")
  message(STATUS \"Installing: \${pc}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/lib_Net_Ardeno.pc.in\" \"\${pc}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
")
