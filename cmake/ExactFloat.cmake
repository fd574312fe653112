# Floating point that gives the same bits on every machine: the race's results
# are proved by driving them again, on another computer, built by another
# compiler. Two things break that: contracting a*b+c into one fused
# multiply-add (gcc's default for GNU C++, clang's within an expression) and
# fast-math's reordering. Both are off for the whole program, not only for the
# race: an inline function of Bullet's or glm's headers is compiled into the
# game's objects too, and the linker keeps one copy of it for everyone.

set(KR_UNEXACT_FLAG_PATTERN
  "(^| )(-ffast-math|-Ofast|-funsafe-math-optimizations|-fassociative-math|-freciprocal-math|-ffp-contract=[a-z]+|-ffinite-math-only)( |$)")

# Removes the flags that would change the race's results from a flags string,
# warning once for each string that had some.
function(kr_strip_unexact_flags variable)
  set(flags " ${${variable}} ")
  set(before "${flags}")
  # twice: adjacent matches share their separating space
  string(REGEX REPLACE "${KR_UNEXACT_FLAG_PATTERN}" " " flags "${flags}")
  string(REGEX REPLACE "${KR_UNEXACT_FLAG_PATTERN}" " " flags "${flags}")
  if(NOT flags STREQUAL before)
    message(WARNING "${variable}: fast-math and contraction flags removed; the race must compute exactly")
  endif()
  string(STRIP "${flags}" flags)
  set(${variable} "${flags}" PARENT_SCOPE)
endfunction()

foreach(variable CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_CXX_FLAGS_DEBUG CMAKE_CXX_FLAGS_RELEASE
    CMAKE_CXX_FLAGS_RELWITHDEBINFO CMAKE_CXX_FLAGS_MINSIZEREL)
  kr_strip_unexact_flags(${variable})
endforeach()
add_compile_options(-ffp-contract=off -fno-fast-math)

# The race's own folder goes further: no instruction set beyond the family's
# base. Exact flags already make the results the same; this keeps a player's
# -march=native from reaching the code every lap is proved with at all.
set(KR_MACHINE_FLAG_PATTERN "(^| )-m(arch|tune|cpu|fma[0-9]*|avx[^ ]*|sse[^ ]*|f16c|bmi[0-9]*)(=[^ ]*)?( |$)")
function(kr_strip_machine_flags variable)
  set(flags " ${${variable}} ")
  string(REGEX REPLACE "${KR_MACHINE_FLAG_PATTERN}" " " flags "${flags}")
  string(REGEX REPLACE "${KR_MACHINE_FLAG_PATTERN}" " " flags "${flags}")
  string(STRIP "${flags}" flags)
  set(${variable} "${flags}" PARENT_SCOPE)
endfunction()
