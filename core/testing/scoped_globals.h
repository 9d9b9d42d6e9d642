// Tests change process-wide objects (NVAPAPI, its settings, flags of the
// hidden window); each change goes through one of these, so the value the
// test found comes back when the scope ends, however the test ends.
#pragma once

#include <utility>

template <typename T>
class ScopedGlobal {
public:
    // Keeps `global` as it is now and gives it back at the end.
    explicit ScopedGlobal(T& global) : global_(global), saved_(global) {}
    // The same, with `value` in force meanwhile.
    ScopedGlobal(T& global, T value) : ScopedGlobal(global) { global_ = std::move(value); }
    ~ScopedGlobal() { global_ = std::move(saved_); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

    const T& Saved() const { return saved_; }

private:
    T& global_;
    T saved_;
};
