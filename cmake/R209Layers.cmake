# Each source folder is one static library and one layer. A library sees the
# headers of the libraries it links and its own, nothing else, and it links
# only libraries of lower layers: the build refuses the rest.
#
# r209_include_root(<target> <folder>)
#   makes the headers of <folder> (relative to the source root, nested folders
#   such as reports/r209 too) visible as "<folder>/X.h" to <target> and to
#   whatever links it: ${CMAKE_BINARY_DIR}/layers/<target>/<folder> is a link
#   to the folder, and ${CMAKE_BINARY_DIR}/layers/<target> an include folder of
#   the target's.
# r209_layer(<target> <folder> <level>)
#   the same for a library of layer <level> (1 the bottom); r209_check_layers()
#   then refuses any link from a layer to one of an equal or higher level.

function(r209_include_root target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    set(link ${root}/${folder})
    set(source ${CMAKE_SOURCE_DIR}/${folder})
    if(NOT IS_DIRECTORY ${source})
        message(FATAL_ERROR "r209_include_root(${target}): no folder ${folder}")
    endif()
    if(IS_SYMLINK ${link})
        file(READ_SYMLINK ${link} current)
        if(NOT current STREQUAL source)
            file(REMOVE ${link})
        endif()
    endif()
    if(NOT IS_SYMLINK ${link})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${source} ${link} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

function(r209_layer target folder level)
    r209_include_root(${target} ${folder})
    set_target_properties(${target} PROPERTIES R209_LAYER_LEVEL ${level} R209_LAYER_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY R209_LAYER_TARGETS ${target})
endfunction()

# Called once every library is defined (the end of the top CMakeLists).
function(r209_check_layers)
    get_property(targets GLOBAL PROPERTY R209_LAYER_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(level ${target} R209_LAYER_LEVEL)
        get_target_property(folder ${target} R209_LAYER_FOLDER)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${target} LINK_LIBRARIES)
        endif()
        if(NOT links)
            continue()
        endif()
        foreach(linked IN LISTS links)
            if(NOT TARGET ${linked})
                continue()
            endif()
            get_target_property(linkedLevel ${linked} R209_LAYER_LEVEL)
            if(NOT linkedLevel)
                continue()
            endif()
            if(NOT linkedLevel LESS level)
                get_target_property(linkedFolder ${linked} R209_LAYER_FOLDER)
                message(FATAL_ERROR "${target} (${folder}/, layer ${level}) links ${linked} "
                    "(${linkedFolder}/, layer ${linkedLevel}): a library links only libraries of lower layers")
            endif()
        endforeach()
    endforeach()
endfunction()

# Includes are spelled from a library's folder ("session/X.h") or, in tests,
# from the folder's own include root: never by a path that climbs out of a
# folder, which would reach headers past the layers' include folders.
function(r209_check_relative_includes)
    # The source folders, not the build folders that may lie beside them.
    file(GLOB folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/*)
    set(sources)
    foreach(folder IN LISTS folders)
        get_filename_component(name ${folder} NAME)
        if(IS_DIRECTORY ${folder} AND NOT name MATCHES "^(build|\\.)" AND NOT folder STREQUAL CMAKE_BINARY_DIR)
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp ${folder}/*.c)
            list(APPEND sources ${found})
        endif()
    endforeach()
    foreach(source IN LISTS sources)
        file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
        if(climbing)
            file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
            message(FATAL_ERROR "${name}: ${climbing}: include headers by their folder, not by a relative path")
        endif()
    endforeach()
endfunction()
