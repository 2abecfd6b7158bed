# The viewer reads files another program writes: it is built as a
# position-independent executable with a read-only relocation table bound at
# start-up, and with glibc's checked string and memory functions where the
# code is optimised (they need optimisation to work).
include(CheckPIESupported)
check_pie_supported()
set_target_properties(rimscan_core rimscan-viewer PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_options(rimscan-viewer PRIVATE -Wl,-z,relro,-z,now)
foreach(target rimscan_core rimscan-viewer)
    target_compile_definitions(${target} PRIVATE
        $<$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>:_FORTIFY_SOURCE=2>)
endforeach()
