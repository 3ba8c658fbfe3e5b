/*
 * Hands the command line unchanged to runDesktop and returns its result as the exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return vantu::shell::runDesktop(argc, argv); }
