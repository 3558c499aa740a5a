# Libraries the loader tests load in place of the real ones.

# A stand-in for libcurl that counts its global initialisations: whole, and
# without its last entry (curl_share_cleanup), the way an older libcurl would
# lack one.
foreach(variant full gap)
  add_library(curltest_${variant} SHARED testlibs/CurlTestLibrary.cpp)
  target_link_libraries(curltest_${variant} PRIVATE zabi)
  set_target_properties(curltest_${variant} PROPERTIES CXX_VISIBILITY_PRESET hidden)
endforeach()
target_compile_definitions(curltest_gap PRIVATE CURL_TEST_GAP)

# The SQL parser library's exports without the last one (getVectorItem).
add_library(zparsertest_gap SHARED testlibs/ZParserGapLibrary.cpp)
target_link_libraries(zparsertest_gap PRIVATE zabi)
set_target_properties(zparsertest_gap PROPERTIES CXX_VISIBILITY_PRESET hidden)

add_dependencies(bridge_tests vask curltest_full curltest_gap)
