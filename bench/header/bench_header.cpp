// The owner of the benchmark programs' shared precompiled header (bench/CMakeLists.txt).
