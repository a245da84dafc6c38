#pragma once

// What a node and an object's parameters tell of a change just before they
// make it, so that the host's undo can keep what was there.

#include "hostsdk/services.h"

namespace simhost {

class SimNode;
class SimParams;

class ChangeRecorder {
public:
    virtual void TransformChanging(SimNode& node, TimeTick t) = 0;  // the key at t
    virtual void NameChanging(SimNode& node) = 0;
    virtual void ParentChanging(SimNode& node) = 0;
    virtual void ParametersChanging(SimParams& params) = 0;

protected:
    ~ChangeRecorder() = default;
};

}  // namespace simhost
