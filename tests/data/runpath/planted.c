/* A library whose only use is its search path (tests/CMakeLists.txt). */
int runpath_planted(void) { return 0; }
