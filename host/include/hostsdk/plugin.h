#pragma once

// The base classes a plug-in derives from, and the plain types that cross
// the host boundary. Virtual operations stand in the order of the host's
// tables; a plug-in overrides them in that order.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "hostsdk/export.h"
#include "hostsdk/cstr.h"

using TimeTick = std::int32_t;          // animation time
using SuperClassCode = std::uint32_t;   // family of a class: utility, helper, ...

struct ClassKey {
    std::uint32_t a = 0, b = 0;
    bool operator==(const ClassKey& o) const { return a == o.a && b == o.b; }
    bool operator!=(const ClassKey& o) const { return !(*this == o); }
};

// Pixels from a view window's top left, y downward.
struct ScreenPoint {
    std::int32_t x = 0, y = 0;
};

struct Interface_ID {
    std::uint32_t a = 0, b = 0;
    bool operator==(const Interface_ID& o) const { return a == o.a && b == o.b; }
};

// Super class codes and class keys of the host's own classes.
constexpr SuperClassCode UtilitySuperClass = 0x1020;
constexpr SuperClassCode GeometrySuperClass = 0x10;
constexpr SuperClassCode HelperSuperClass = 0x50;
constexpr SuperClassCode CameraSuperClass = 0x20;
constexpr SuperClassCode DerivedObjectSuperClass = 2;
constexpr ClassKey SphereClassKey{0x11, 0};
constexpr ClassKey BoxClassKey{0x10, 0};
constexpr ClassKey GridHelperClassKey{0x2010, 0};

// The library version a host accepts: release 12000, interface 33, revision 0.
constexpr std::uint32_t HostLibraryVersion = (12000u << 16) + (33u << 8) + 0u;
static_assert(HostLibraryVersion == 0x2EE02100u, "packing of the host version");

class Interface;
class UtilityHost;
class Viewport;
class BaseInterface;
class PickNodeFilter;
class FPInterface;

// Objects of plug-in classes on host bases live on the host's heap. When it
// is exhausted, new gives none instead of throwing.
class HOSTSDK_API MaxHeapOperators {
public:
    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
};

class HOSTSDK_API InterfaceServer : public MaxHeapOperators {
public:
    virtual ~InterfaceServer();
    virtual BaseInterface* GetInterface(Interface_ID id);  // none: no interfaces
};

// How the host lists a class and obtains its instances.
class HOSTSDK_API ClassDesc : public MaxHeapOperators {
public:
    ClassDesc();
    ClassDesc(const ClassDesc&) = delete;
    ClassDesc& operator=(const ClassDesc&) = delete;
    virtual ~ClassDesc();

    virtual int IsListed() = 0;
    virtual void* Produce(int loading) = 0;
    virtual const char* DisplayName() = 0;
    virtual SuperClassCode SuperClass() = 0;
    virtual ClassKey ClassIdentity() = 0;
    virtual const char* CategoryName() = 0;
    virtual int PublishedInterfaceCount();  // none published
    virtual FPInterface* PublishedInterface(int i);
};

// A utility of the Utilities panel.
class HOSTSDK_API UtilityObj : public MaxHeapOperators {
public:
    virtual ~UtilityObj();
    virtual void OpenPanel(Interface* ip, UtilityHost* host) = 0;
    virtual void ClosePanel(Interface* ip, UtilityHost* host) = 0;
    virtual void SelectionChanged(Interface* ip, UtilityHost* host);
    virtual void Dispose() = 0;
    virtual void SetStartupText(CStr text);  // ignored
};

// A viewport pick mode; the order of the host's calls is in
// docs/host-in-a-test.md.
class HOSTSDK_API PickModeCallback : public InterfaceServer {
public:
    ~PickModeCallback() override;
    virtual BOOL TestHit(Interface* ip, HWND window, Viewport* vpt, ScreenPoint point, int flags) = 0;
    virtual BOOL AcceptPick(Interface* ip, Viewport* vpt) = 0;
    virtual BOOL AllowAnimatablePick();
    virtual BOOL OnRightClick(Interface* ip, Viewport* vpt);  // true: end the mode
    virtual void OnEnter();
    virtual void OnExit();
    virtual HCURSOR DefaultCursor();
    virtual HCURSOR HitCursor();
    virtual PickNodeFilter* NodeFilter();
    virtual BOOL MultiplePicks();
};

// The four exports every plug-in library has.
extern "C" {
using LibDescriptionFn = const char* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int index);
using LibVersionFn = std::uint32_t (*)();
}
