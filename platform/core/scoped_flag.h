// A flag that is set for the length of a scope: "the program is doing this
// itself", read by a signal handler that must then stay out of the way. The
// handlers around it swallow failures and go on, so the flag is put back by
// a destructor, also when a step in between throws; it gets the value it had
// before, so that guards nest.
#pragma once

namespace tallpine {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = previous_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace tallpine
