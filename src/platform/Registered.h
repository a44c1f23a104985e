#pragma once

namespace platform {

// The process-wide instance of a controller class: set when the controller is created, cleared
// when that same controller is destroyed, so a fresh composition root leaves nothing behind.
//
// The base keeps a pointer to itself and casts it only when asked: while the base is being
// constructed or destroyed the controller around it is not there yet, or any more, and a cast to
// it then would be undefined.
template <class T>
class Registered {
public:
    static T *Instance() { return s_instance ? static_cast<T *>(s_instance) : nullptr; }

protected:
    Registered() { s_instance = this; }
    ~Registered()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }
    Registered(const Registered &) = delete;
    Registered &operator=(const Registered &) = delete;

private:
    static inline Registered *s_instance = nullptr;
};

} // namespace platform
