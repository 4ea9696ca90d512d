#include "platform/app/StopSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Only async-signal-safe calls here: the next signal of either kind takes the default action.
extern "C" void NoteStopSignal(int signal) {
    received = signal;
    SetHandler(SIGINT, SIG_DFL);
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGHUP, SIG_DFL);
}

}  // namespace

void StopSignals::Install() {
    SetHandler(SIGINT, NoteStopSignal);
    SetHandler(SIGTERM, NoteStopSignal);
    // The terminal that started the game was closed: an end like any other stop.
    SetHandler(SIGHUP, NoteStopSignal);
    // Output read by a pipe that closes early (`| head`) fails its writes instead of
    // killing the program before it has closed its store.
    SetHandler(SIGPIPE, SIG_IGN);
}

int StopSignals::Received() { return received; }

void StopSignals::Reset() { received = 0; }

}  // namespace engine
