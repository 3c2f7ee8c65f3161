# The browser build (emcmake, from scripts/web.sh): the same targets as on the desktop, against
# the libraries that script builds into DODGEROOM_WEB_DEPS, with WebGL 2 in place of libepoxy.
set(DODGEROOM_WEB_DEPS "" CACHE PATH "Where scripts/web.sh installed the browser's libraries")
set(DODGEROOM_WEB_CONTENT "" CACHE PATH "The content folder packed into dodgeroom.data")
if(NOT IS_DIRECTORY "${DODGEROOM_WEB_DEPS}/include" OR NOT IS_DIRECTORY "${DODGEROOM_WEB_CONTENT}")
  message(FATAL_ERROR "the browser build is made by scripts/web.sh")
endif()

# Each library as the imported target the desktop build gets from pkg-config.
function(web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs "")
  foreach(lib ${ARGN})
    list(APPEND libs "${DODGEROOM_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
set(WEB_INCLUDE "${DODGEROOM_WEB_DEPS}/include")
web_library(PkgConfig::SDL2 SDL2)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE};${WEB_INCLUDE}/SDL2")
web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
web_library(PkgConfig::FREETYPE freetype png16 z)
set_target_properties(PkgConfig::FREETYPE PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}/freetype2")
web_library(PkgConfig::BULLET BulletCollision LinearMath)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}/bullet")
web_library(PkgConfig::ASSIMP assimp z)
web_library(ZLIB::ZLIB z)
# WebGL 2 comes with the compiler; web/include holds the headers that stand in for the
# desktop's (libepoxy's, and <coroutine> for the browser's older C++ library).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/web/include")
# GLM is headers only: the desktop's own.
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/glm-include")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/glm-include")
file(CREATE_LINK /usr/include/glm "${CMAKE_BINARY_DIR}/glm-include/glm" SYMBOLIC)

# The page's program: WebGL 2 only, memory that grows, the saves in IndexedDB, the content
# in one package that the page downloads with a progress bar.
function(web_link_game target)
  target_link_options(${target} PRIVATE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
    -sEXIT_RUNTIME=0 -fexceptions -lidbfs.js
    # What SDL's audio and controllers call in the page (from a file: the names hold "$").
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
    --preload-file "${DODGEROOM_WEB_CONTENT}@/assets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${DODGEROOM_WEB_CONTENT}")
endfunction()

# The reader of the saved files stops at its first fault by throwing; nothing else does.
set_source_files_properties(engine/resources/config_reader.cpp PROPERTIES COMPILE_OPTIONS -fexceptions)

# The coroutines hand over to each other by tail calls (every current browser has them); the
# compiler finds their library under std::experimental, as web/include/coroutine says.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
