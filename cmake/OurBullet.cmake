# Bullet built from Debian's source package (scripts/fetch-bullet-source.sh
# keeps it in a cache folder outside the checkout): three static libraries from
# its unity files, with the flags of the folder that includes this file. The
# same source and exact flags give the same bits on x86-64 and arm64; Debian's
# binary packages do not (its arm64 library fuses multiply-adds).

if(NOT KR_BULLET_SOURCE)
  execute_process(COMMAND bash -c "source scripts/bullet-version.sh && echo \"$bullet_source\""
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE default_source OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(KR_BULLET_SOURCE "${default_source}" CACHE PATH "Bullet's unpacked source package")
endif()
if(NOT EXISTS "${KR_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
  message(FATAL_ERROR "Bullet's source is not in ${KR_BULLET_SOURCE}: scripts/install-deps.sh fetches it "
    "(or scripts/fetch-bullet-source.sh alone)")
endif()
set(KR_BULLET_INCLUDE_DIR "${KR_BULLET_SOURCE}/src")

foreach(part LinearMath BulletCollision BulletDynamics)
  add_library(kr_bullet_${part} STATIC "${KR_BULLET_SOURCE}/src/bt${part}All.cpp")
  target_include_directories(kr_bullet_${part} SYSTEM PUBLIC "${KR_BULLET_INCLUDE_DIR}")
  # Bullet's code is not ours to make warning-free.
  target_compile_options(kr_bullet_${part} PRIVATE -w)
endforeach()
target_link_libraries(kr_bullet_BulletCollision PUBLIC kr_bullet_LinearMath)
target_link_libraries(kr_bullet_BulletDynamics PUBLIC kr_bullet_BulletCollision)
add_library(kr_bullet INTERFACE)
target_link_libraries(kr_bullet INTERFACE kr_bullet_BulletDynamics)
