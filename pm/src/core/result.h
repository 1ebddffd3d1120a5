// The small result type that pm's internal calls return; the API boundary turns it into
// PM's failure value and WinGetLastError.
#pragma once

#include "pm/pmerr.h"

#include <cassert>
#include <utility>
#include <variant>

namespace pm {

struct Error {
    ERRORID id = PMERR_INVALID_PARAMETER;
};

// Either a value or the PMERR_ that says why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error e) : v_(e) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const {
        assert(ok());
        return std::get<0>(v_);
    }
    T& operator*() { return value(); }
    T* operator->() { return &value(); }
    ERRORID error() const { return ok() ? PMERR_OK : std::get<1>(v_).id; }

private:
    std::variant<T, Error> v_;
};

// The result of a call that has nothing to return but can fail.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error e) : error_(e.id) {}
    static Status success() { return {}; }

    bool ok() const { return error_ == PMERR_OK; }
    explicit operator bool() const { return ok(); }
    ERRORID error() const { return error_; }

private:
    ERRORID error_ = PMERR_OK;
};

} // namespace pm
