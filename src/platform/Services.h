#pragma once

// The platform facilities one composition root hands to its controllers. The application fills it
// with the desktop implementations, tests with doubles.

namespace platform {

class Clock;
class Scheduler;
class Log;
class HttpClient;
class Reachability;
class KeyStore;
class AppCloser;
class PushClient;
class WindowFacts;
class CodeReader;
class SoundPlayer;
class Vibrator;
class Worker;

struct Services {
    Clock &clock;
    Scheduler &scheduler;
    Log &log;
    HttpClient &http;
    Reachability &reachability;
    KeyStore &keys;
    AppCloser &closer;
    PushClient *push = nullptr;        // none: no push service on this device
    WindowFacts *window = nullptr;     // none: tests without a screen
    CodeReader *codeReader = nullptr;  // none: no camera reader; the scanner offers typing only
    SoundPlayer *sound = nullptr;      // none: silent
    Vibrator *vibrator = nullptr;      // none: no vibration motor
    Worker *worker = nullptr;          // none: work meant for a worker runs at once on this thread
    // The execution queue's own client, so a write never waits for a connection behind reads;
    // none: writes go through `http` too.
    HttpClient *writeHttp = nullptr;
};

} // namespace platform
