# SPDX-License-Identifier: MIT
# Compiler and linker flags for programs fit to ship: hardened as Debian's dpkg-buildflags
# harden them, and the same bytes from the same sources wherever the tree is built.

# Hardening: stack protector, bounds-checked libc calls, position-independent executables and a
# read-only relocation table resolved at start-up.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
# _FORTIFY_SOURCE needs the optimiser (glibc warns without it, which -Werror turns into an
# error), and the sanitizers check the same calls better themselves.
if(NOT ZAVO_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# The C++ runtime linked in: loading the shared one (thousands of symbol relocations resolved at
# every start) was the largest part of the time to the first screen of a small file (bench: first
# screen of docs/ZAVO2.TXT against less). Nothing of the programs hands C++ objects to a shared
# library, so no second runtime ever sees them. The sanitizers bring their own runtime.
if(NOT ZAVO_SANITIZE)
  add_link_options(-static-libstdc++ -static-libgcc)
endif()

# Reproducibility: no compiler identification strings in the objects, and the source and build
# directories' paths (in debug information, and so in the linker's build id) replaced by fixed
# names. The build directory's map comes last so that it wins when it lies inside the sources.
add_compile_options(-fno-ident "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=zavo"
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=zavo-build")
