#pragma once
// The console is the standard output the app was started with, whatever it
// is: a terminal, a pipe whose reader is gone, or nothing at all.

namespace qm {

// Opens descriptors 0, 1 and 2 on /dev/null where they are closed (a launcher
// that starts the app with `>&-`), so that no file, socket or display
// connection the app opens later becomes its standard output; and takes
// SIGPIPE and SIGXFSZ with a handler that does nothing, so that a write to a
// reader that is gone or past a file-size limit fails instead of ending the
// app, while the programs it starts get both at their default. Called first
// in main, before anything is opened.
void settleStandardStreams();

}  // namespace qm
