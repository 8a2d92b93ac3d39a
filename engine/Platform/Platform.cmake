# Platform services of EngineCore: the web client (libcurl) and zip extraction (libzip).
find_package(CURL REQUIRED)
find_package(libzip REQUIRED)
target_link_libraries(EngineCore PUBLIC CURL::libcurl libzip::zip)
