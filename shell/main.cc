#include "app/startup.h"

int main(int argc, char** argv) { return vantu::shell::run_desktop(argc, argv); }
