#pragma once
// The program's entry: refuses a second client, reads the command line, runs the application
// object's start-up, main loop and shutdown. argv[1..] joined with spaces is the command line.
// Returns 0 in every case.
int MorvaneEntry(int argc, char** argv);

// The one line a refused second client leaves on its trace (standard error in a real run).
constexpr char kSecondClientLine[] = "another Morvane client is running";
