# Each area folder of src/ adds its own sources to the core library. The glob keeps
# area lists from becoming a merge hot spot; CONFIGURE_DEPENDS picks up new files.
function(orvelle_area)
    file(GLOB_RECURSE _area_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    target_sources(orvelle_core PRIVATE ${_area_sources})
endfunction()

# A new Q_OBJECT header found by a glob must rerun moc even in an existing build tree: the
# autogen step only notices changed files, so drop its state when the file list changes.
function(orvelle_refresh_moc target)
    get_target_property(_sources ${target} SOURCES)
    list(SORT _sources)
    string(SHA1 _hash "${_sources}")
    get_target_property(_bin ${target} BINARY_DIR)
    set(_stamp ${_bin}/${target}-sources.stamp)
    set(_old "")
    if(EXISTS ${_stamp})
        file(READ ${_stamp} _old)
    endif()
    if(NOT _old STREQUAL _hash)
        file(REMOVE ${_bin}/${target}_autogen/timestamp
            ${_bin}/CMakeFiles/${target}_autogen.dir/ParseCache.txt)
        file(WRITE ${_stamp} ${_hash})
    endif()
endfunction()
