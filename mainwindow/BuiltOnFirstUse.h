#pragma once
// A control of a part of the window that is not shown at first, made the first time anything
// reaches for it: reading it through -> or as a pointer makes it, so callers need not know.

#include <functional>
#include <utility>

template <class W>
class BuiltOnFirstUse {
public:
    // What makes the control (and calls set); run once, on first use.
    void buildWith(std::function<void()> build) { build_ = std::move(build); }
    void set(W* made) { made_ = made; }
    bool built() const { return made_ != nullptr; }

    W* get() const
    {
        if (!made_ && build_)
            std::exchange(build_, {})();
        return made_;
    }
    W* operator->() const { return get(); }
    operator W*() const { return get(); }

private:
    W* made_ = nullptr;
    mutable std::function<void()> build_;
};
