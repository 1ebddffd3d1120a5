// Helpers for the per-service factory files: a present service and an absent one.
#pragma once

#include "core/services.h"

namespace pm {

template <class T>
ServicePtr<T> own_service(std::unique_ptr<T> service) {
    return {service.release(), [](T* p) { delete p; }};
}

template <class T>
ServicePtr<T> no_service() {
    return {nullptr, [](T*) {}};
}

} // namespace pm
