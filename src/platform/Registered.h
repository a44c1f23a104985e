#pragma once

namespace platform {

// The process-wide instance of a controller class: set when the controller is created, cleared
// when that same controller is destroyed, so a fresh composition root leaves nothing behind.
template <class T>
class Registered {
public:
    static T *Instance() { return s_instance; }

protected:
    Registered() { s_instance = static_cast<T *>(this); }
    ~Registered()
    {
        if (s_instance == static_cast<T *>(this))
            s_instance = nullptr;
    }
    Registered(const Registered &) = delete;
    Registered &operator=(const Registered &) = delete;

private:
    static inline T *s_instance = nullptr;
};

} // namespace platform
