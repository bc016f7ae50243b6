#pragma once
// A value that may still be in the making on another thread: the first get()
// waits for it, later ones hand out the value kept. Not for use from several
// threads at once.

#include <future>
#include <utility>

template <typename T>
class Awaited
{
public:
    Awaited() = default;
    explicit Awaited(std::future<T> making) : _making(std::move(making)) {}
    explicit Awaited(T value) : _value(std::move(value)) {}

    const T &get() const
    {
        if (_making.valid())
            _value = _making.get();
        return _value;
    }

private:
    mutable std::future<T> _making;
    mutable T _value{};
};
