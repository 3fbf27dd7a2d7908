# Each area folder of src/ adds its own sources to the core library. The glob keeps
# area lists from becoming a merge hot spot; CONFIGURE_DEPENDS picks up new files.
function(orvelle_area)
    file(GLOB_RECURSE _area_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    target_sources(orvelle_core PRIVATE ${_area_sources})
endfunction()
