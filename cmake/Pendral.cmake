# Shared build rules of the layers, the tests and the benchmarks.

set(PENDRAL_WARNINGS -Wall -Wextra)
# GCC 12 reports false overlaps inside std::string at -O3 (its bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND PENDRAL_WARNINGS -Wno-restrict)
endif()
if(PENDRAL_WERROR)
    list(APPEND PENDRAL_WARNINGS -Werror)
endif()

if(PENDRAL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# The program's version, compiled in (stands for the executable's version resource).
add_compile_definitions(PENDRAL_VERSION="${PROJECT_VERSION}")

# The include root of the layer in the current folder: a folder of the build tree that holds only a
# link to the layer's own source folder. A layer's sources see its own root and the roots of the
# layers it links, so that "folder/File.h" of a layer above it is not found and the build stops.
function(pendral_include_root name)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(root "${PROJECT_BINARY_DIR}/include/${name}")
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${root}/${folder}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
    endif()
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${name} INTERFACE "${root}")
    else()
        target_include_directories(${name} PUBLIC "${root}")
    endif()
endfunction()

# One static library per layer folder, made of every source file of that folder and its subfolders.
# A folder without sources yet gives an interface library, so that dependents link already.
function(pendral_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_compile_options(${name} PRIVATE ${PENDRAL_WARNINGS})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    pendral_include_root(${name})
endfunction()

# Classes of the model are created by name when files are read, so every object file of a layer
# must be linked even when nothing refers to it directly.
function(pendral_link_layers target)
    set(archives)
    foreach(lib IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE ${lib})
        get_target_property(kind ${lib} TYPE)
        if(kind STREQUAL "STATIC_LIBRARY")
            string(APPEND archives " $<TARGET_FILE:${lib}>")
        endif()
    endforeach()
    # One option for all archives: CMake drops repeated option items as duplicates.
    if(archives)
        target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
    endif()
endfunction()

# One test executable per layer: every source file of tests/<folder>.
function(pendral_tests name folder)
    cmake_parse_arguments(ARG "" "" "LAYERS;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${PENDRAL_WARNINGS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    pendral_link_layers(${name} ${ARG_LAYERS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        PENDRAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        PENDRAL_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
