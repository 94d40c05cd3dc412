# Static archives for a faster start-up (ARDENO_STATIC_LIBRARIES, off by
# default)
#
# By default the programs link the system libraries shared, as the
# distribution ships them, so that a security update of libtiff (which parses
# pictures users receive), giflib, GMP, the toolkit or the C++ runtime reaches
# the installed programs without a rebuild.
#
# A short command-file run spends most of its time before main: the loader
# opens, maps and relocates every shared library, and every page it or the
# program touches first is a fresh page. With ARDENO_STATIC_LIBRARIES on,
# libtiff (with the codec libraries it pulls in: webp, Lerc, jbig, zstd,
# lzma, deflate), giflib and GMP are linked from the static archives their
# Debian -dev packages ship, which removes ten libraries from the process;
# in an uninstrumented build the toolkit above Xlib goes the same way
# (ardeno_static_toolkit below), and with it libjpeg and zlib, and the C++
# runtime is linked into the two programs. Otherwise libjpeg and zlib stay
# shared, since Motif's libraries load them anyway and one copy of each
# belongs in the process. Where an archive is missing the library stays
# shared as found. Such a build must be rebuilt for every security update of
# the libraries it holds.
#
# The imported targets keep their names (TIFF::TIFF, GIF::GIF, CGAL::CGAL,
# X11::Xt, PkgConfig::XFT, ...), so every program and test that links them
# gets the same copy.

# Libraries the static link of libtiff names that stay shared.
set(ARDENO_SHARED_ANYWAY m pthread jpeg z)

# Xlib and the extension libraries that stay shared with the toolkit static:
# libX11 opens libXcursor at run time, which links these, and one copy of
# each belongs in the process.
set(ARDENO_XLIB_SHARED X11 xcb Xau Xdmcp Xext Xrender m pthread dl)

# ardeno_static_archive(<var> <name>): the full path of lib<name>.a, or
# <var>-NOTFOUND.
function(ardeno_static_archive var name)
  find_library(ARDENO_ARCHIVE_${name} NAMES lib${name}.a NO_CACHE)
  set(${var} ${ARDENO_ARCHIVE_${name}} PARENT_SCOPE)
endfunction()

# ardeno_archive_chain(<var> <what> <shared> <names>...): the archive of
# each name in turn, the names in the list variable <shared> kept as they
# are (pthread as Threads::Threads). When an archive is missing <var> is
# NOTFOUND and a message says that <what> stays shared.
function(ardeno_archive_chain var what shared)
  set(chain)
  foreach(name ${ARGN})
    if(name STREQUAL "pthread")
      list(APPEND chain Threads::Threads)
    elseif(name IN_LIST ${shared})
      list(APPEND chain ${name})
    else()
      ardeno_static_archive(archive ${name})
      if(NOT archive)
        message(STATUS "${what} stays shared: no lib${name}.a")
        set(${var} NOTFOUND PARENT_SCOPE)
        return()
      endif()
      list(APPEND chain ${archive})
    endif()
  endforeach()
  set(${var} ${chain} PARENT_SCOPE)
endfunction()

# libtiff: its archive, then what `pkg-config --static libtiff-4` lists after
# it, each from its archive unless it stays shared.
function(ardeno_static_tiff)
  pkg_check_modules(ARDENO_TIFF_PC QUIET libtiff-4)
  if(NOT ARDENO_TIFF_PC_FOUND)
    return()
  endif()
  ardeno_static_archive(tiff_archive tiff)
  if(NOT tiff_archive)
    return()
  endif()
  set(names ${ARDENO_TIFF_PC_STATIC_LIBRARIES})
  list(REMOVE_ITEM names tiff)
  ardeno_archive_chain(deps libtiff ARDENO_SHARED_ANYWAY ${names})
  if(deps STREQUAL "NOTFOUND")
    return()
  endif()
  set_target_properties(TIFF::TIFF PROPERTIES
    IMPORTED_LOCATION ${tiff_archive}
    IMPORTED_LOCATION_RELEASE ${tiff_archive}
    INTERFACE_LINK_LIBRARIES "${deps}")
endfunction()

function(ardeno_static_gif)
  ardeno_static_archive(archive gif)
  if(archive)
    set_target_properties(GIF::GIF PROPERTIES IMPORTED_LOCATION ${archive})
  endif()
endfunction()

# GMP, which CGAL's exact predicates call, from its archive.
function(ardeno_static_gmp)
  ardeno_static_archive(archive gmp)
  if(NOT archive)
    return()
  endif()
  set(cgal CGAL::CGAL)
  get_target_property(aliased ${cgal} ALIASED_TARGET)
  if(aliased)
    set(cgal ${aliased})
  endif()
  get_target_property(libs ${cgal} INTERFACE_LINK_LIBRARIES)
  list(TRANSFORM libs REPLACE "^.*/libgmp[.]so$" ${archive})
  set_target_properties(${cgal} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# ardeno_static_toolkit(): Motif, Xt, Xmu, the session libraries, Xft with
# fontconfig and FreeType, Xpm, libpng, libjpeg and zlib from their archives,
# in a build without the sanitizers (whose leak suppressions name the shared
# toolkit libraries). All of them or none: a missing archive leaves the
# toolkit shared. Xlib and its extensions stay shared (ARDENO_XLIB_SHARED).
function(ardeno_static_toolkit)
  if(ARDENO_SANITIZE OR ARDENO_FUZZ)
    return()
  endif()
  pkg_check_modules(ARDENO_TK QUIET xmu xt xft xpm libpng libjpeg zlib)
  if(NOT ARDENO_TK_FOUND)
    message(STATUS "The X toolkit stays shared: its pkg-config files are missing")
    return()
  endif()
  # Motif has no pkg-config file: it links Xmu, Xt, Xext, Xft, fontconfig,
  # libjpeg and libpng, which the modules above list with what they need.
  set(names Xm ${ARDENO_TK_STATIC_LIBRARIES})
  # An archive must come after every archive that needs it: of a name listed
  # twice, keep the last place.
  list(REVERSE names)
  list(REMOVE_DUPLICATES names)
  list(REVERSE names)
  ardeno_archive_chain(chain "The X toolkit" ARDENO_XLIB_SHARED ${names})
  if(chain STREQUAL "NOTFOUND")
    return()
  endif()
  # Each toolkit target now names the whole chain: the linker takes from an
  # archive only the members a program calls.
  set(MOTIF_LIBRARY ${chain} PARENT_SCOPE)
  foreach(target X11::Xt X11::SM X11::ICE X11::Xmu PkgConfig::XFT PkgConfig::XPM)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(kind ${target} TYPE)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      # An imported library file opens the line as libXm.a: Motif's vendor
      # shell replaces Xt's, so the linker must meet libXm.a before libXt.a.
      list(GET chain 0 first)
      set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION ${first}
        IMPORTED_LOCATION_RELEASE ${first})
    endif()
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${chain}")
  endforeach()
  ardeno_static_archive(zlib z)
  set_target_properties(ZLIB::ZLIB PROPERTIES
    IMPORTED_LOCATION ${zlib}
    IMPORTED_LOCATION_RELEASE ${zlib})
  set(ARDENO_SHARED_ANYWAY m pthread PARENT_SCOPE)
  message(STATUS "The X toolkit is linked from its archives")
endfunction()

if(ARDENO_STATIC_LIBRARIES)
  ardeno_static_toolkit()
  ardeno_static_tiff()
  ardeno_static_gif()
  ardeno_static_gmp()
endif()

# ardeno_static_runtime(<program>...): the C++ runtime linked into the
# program itself (no libstdc++ and libgcc_s to load and relocate). Not with
# the sanitizers, whose runtime replaces the allocation functions, and only
# with ARDENO_STATIC_LIBRARIES.
function(ardeno_static_runtime)
  if(NOT ARDENO_STATIC_LIBRARIES OR ARDENO_SANITIZE OR ARDENO_FUZZ)
    return()
  endif()
  foreach(program ${ARGN})
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endforeach()
endfunction()
