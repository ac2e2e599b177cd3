// The owner of the precompiled header shared by the folders from shell up
// (src/CMakeLists.txt).
