# The web server of the example and of the tests, as PkgConfig::httplib.
find_package(PkgConfig REQUIRED)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
