# What differs by system sits in the same folder names in every layer, below the layer's own
# folder: linux/ (Linux and POSIX, not the window system), x11/ (the X Window System), none/
# (stand-ins where a window-system service cannot be had: natively on Wayland, or no display)
# and win/ (Windows). A build takes the folders of its system, in every layer alike.
if(WIN32)
    set(kanalino_systems win)
else()
    set(kanalino_systems linux x11 none)
endif()

# A view: an include path in the build tree holding links to exactly the folders of src/ that
# `target` may see, private to it. Each layer has one (kanalino_layer); so has a target outside
# the layers (the picture generator, the simulator).
function(kanalino_view target)
    set(view ${CMAKE_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(layer ${ARGN})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${view}/${layer} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${view})
endfunction()

# One static library per folder, named kanalino_<folder>. Each library sees only its own folder
# and the folders below it that SEES names: its include path is a view in the build tree holding
# links to exactly those folders, private to the library, so an include of a folder it does not
# see fails to compile, in the library and in whatever uses it. It links the libraries of the
# folders it sees, and the outside libraries LINKS names. ARCHITECTURE.md draws the layers.
# The sources are the folder's own and those of its system folders, and the same below its
# subfolders (a box kind's folder; headers too, so that moc sees a class whose source lies in a
# system folder), less those matching EXCLUDE, plus ALSO; SOURCES names them instead where given.
function(kanalino_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "SOURCES;ALSO;SEES;LINKS")
    set(sources ${arg_SOURCES})
    if(NOT sources)
        set(patterns ${folder}/*.cpp ${folder}/*.h ${folder}/*/*/*.cpp ${folder}/*/*/*.h)
        foreach(system ${kanalino_systems})
            list(APPEND patterns ${folder}/${system}/*.cpp ${folder}/${system}/*.h
                ${folder}/*/*/${system}/*.cpp ${folder}/*/*/${system}/*.h)
        endforeach()
        file(GLOB sources CONFIGURE_DEPENDS ${patterns})
        if(arg_EXCLUDE)
            list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
        endif()
    endif()
    add_library(${target} STATIC ${sources} ${arg_ALSO})
    kanalino_view(${target} ${folder} ${arg_SEES})
    set(below)
    foreach(layer ${arg_SEES})
        list(APPEND below kanalino_${layer})
    endforeach()
    target_link_libraries(${target} PUBLIC ${below} ${arg_LINKS} PRIVATE kanalino_warnings)
    set_property(GLOBAL APPEND PROPERTY KANALINO_LAYERS ${folder})
    set_property(GLOBAL PROPERTY KANALINO_SEES_${folder} ${arg_SEES})
endfunction()

