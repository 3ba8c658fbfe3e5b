#pragma once

namespace vantu::shell {

// The host's whole life: hand over to a running instance, or become it, open the main window,
// register vantu: links and run until quit. Returns the process exit status.
int runDesktop(int argc, char** argv);

}  // namespace vantu::shell
