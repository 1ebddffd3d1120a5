// The base of every service a Core owns: what lets the Core hold and destroy them alike.
#pragma once

namespace pm {

class Service {
public:
    virtual ~Service() = default;
};

} // namespace pm
