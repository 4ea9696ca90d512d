#pragma once
// StopSignals: SIGINT and SIGTERM as a request to stop, so that the program ends its frame,
// closes its store and exits as it does at a normal end. The frame loop asks Received()
// between frames; the handler only notes the signal. A second signal of either kind ends
// the program at once (the default action), for a program that no longer answers. A
// closed pipe on the output (SIGPIPE) is ignored: the write fails, the game goes on.

namespace engine {

class StopSignals {
public:
    // Installs the handlers (before SDL starts, which then leaves SIGINT and SIGTERM alone).
    static void Install();
    // The signal that asked to stop, or 0.
    static int Received();
    // Forgets a signal received (tests).
    static void Reset();
};

}  // namespace engine
