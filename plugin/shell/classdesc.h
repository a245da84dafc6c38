/*
 * Describes the utility to the host; Produce hands out the one static instance, so no request
 * allocates another.
 */
#pragma once

#include "hostsdk/plugin.h"

constexpr ClassKey OculaportClassKey{0x266a5c84, 0x464b5ea4};

class OculaportUtilClassDesc : public ClassDesc {
public:
    int IsListed() override;
    void* Produce(int loading) override;
    const char* DisplayName() override;
    SuperClassCode SuperClass() override;
    ClassKey ClassIdentity() override;
    const char* CategoryName() override;
};
