#pragma once
// The current service of each kind (services.h): the installed one, else a default made
// on first use. Shared by the two halves of the services, with and without widgets.

namespace host {

template <class T> struct ServiceSlot {
    static T*& current() {
        static T* s = nullptr;
        return s;
    }
    static T& get() {
        static T fallback;
        T* s = current();
        return s ? *s : fallback;
    }
    static T* install(T* s) {
        T* old = current();
        current() = s;
        return old;
    }
};

} // namespace host
