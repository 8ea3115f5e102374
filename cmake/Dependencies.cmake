# Debian packages the framework calls (tools/install-deps.sh installs them).
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
