#pragma once
// One service of services.h: the installed stand-in, or else the real one made on first use.

namespace platform::detail {

template <typename T, typename Real> struct Slot {
    T* installed = nullptr;
    T& get() {
        if (installed)
            return *installed;
        static Real real;
        return real;
    }
};

} // namespace platform::detail
