// The result of a pm::fonts call that can fail: a value, or the PMERR_ code for WinGetLastError.
#pragma once

#include "pm/pmtypes.h"

#include <cassert>
#include <utility>
#include <variant>

namespace pm::fonts {

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    static Result failure(ERRORID error) { return Result(error); }

    bool ok() const { return std::holds_alternative<T>(state_); }
    const T& value() const {
        assert(ok());
        return std::get<T>(state_);
    }
    ERRORID error() const { return ok() ? 0 : std::get<ERRORID>(state_); }

private:
    explicit Result(ERRORID error) : state_(error) {}
    std::variant<T, ERRORID> state_;
};

} // namespace pm::fonts
