# Platform services of EngineCore: the web client (libcurl) and zip extraction (libzip).
find_package(CURL REQUIRED)
find_package(libzip REQUIRED)
# libcurl is opened when a transfer is made (WebClient.cpp): its headers only.
get_target_property(_zel_curl_include CURL::libcurl INTERFACE_INCLUDE_DIRECTORIES)
if(_zel_curl_include)
  target_include_directories(EngineCore PRIVATE ${_zel_curl_include})
endif()
target_link_libraries(EngineCore PUBLIC libzip::zip ${CMAKE_DL_LIBS})
