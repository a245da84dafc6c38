// What lives in the host's libraries: the assertion routine, the heap that
// plug-in objects on host bases use, the core-interface accessor, strings.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostsdk/cstr.h"
#include "hostside.h"
#include "hostsdk/plugin.h"
#include "hostsdk/services.h"
#include "control_base.h"
#include "observer.h"

namespace {

// Prints and returns, so execution continues after a failed assertion. Null strings are printed as
// empty, since %s must not be given null.
void DefaultAssertHandler(int line, const char* file, const char* function, const char* expression) {
    std::fprintf(stderr, "assertion failed: %s, in %s, %s line %d\n", expression ? expression : "",
                 function ? function : "", file ? file : "", line);
}

// Never null, because SetAssertHandler puts the default in place of null; assert1 relies on this
// and calls it unchecked.
AssertHandler assertHandler = DefaultAssertHandler;
Interface* coreInterface = nullptr;
int failingAllocations = 0;
std::size_t heapBlocks = 0;

LibraryCallObserver callObserver = nullptr;
void* callObserverContext = nullptr;

}  // namespace

void assert1(int line, const char* file, const char* function, const char* expression) {
    assertHandler(line, file, function, expression);
}

// Returns the handler it replaces, so that a caller can put it back later.
AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = assertHandler;
    assertHandler = handler ? handler : DefaultAssertHandler;
    return previous;
}

Interface* GetCOREInterface() { return coreInterface; }
void SetCOREInterface(Interface* ip) { coreInterface = ip; }

// Replaces any count still pending instead of adding to it; zero ends the failures.
void FailNextHeapAllocations(int count) { failingAllocations = count; }
std::size_t HeapBlocksLive() { return heapBlocks; }

namespace {
// After FailNextHeapAllocations(2), two calls return null without touching the live count and the
// third reaches malloc. A size of zero asks for one byte, so null always means failure.
void* HeapAllocate(std::size_t size) {
    if (failingAllocations > 0) {
        --failingAllocations;
        ReportLibraryCall("HeapAllocate", "failed");
        return nullptr;
    }
    void* p = std::malloc(size ? size : 1);
    if (p) ++heapBlocks;
    char arguments[32];
    std::snprintf(arguments, sizeof arguments, "%zu bytes%s", size, p ? "" : ", none");
    ReportLibraryCall("HeapAllocate", arguments, p ? CallEffect::HandedOut : CallEffect::None);
    return p;
}
void HeapFree(void* p) {
    if (!p) return;
    // Reported before the count drops and the memory goes, whereas HeapAllocate reports after
    // counting; in both cases the observer sees the block as live.
    ReportLibraryCall("HeapFree", "", CallEffect::TakenBack);
    --heapBlocks;
    std::free(p);
}
}  // namespace

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so callers must check for it.
void* MaxHeapOperators::operator new(std::size_t size) noexcept { return HeapAllocate(size); }
void* MaxHeapOperators::operator new[](std::size_t size) noexcept { return HeapAllocate(size); }
void MaxHeapOperators::operator delete(void* p) noexcept { HeapFree(p); }
void MaxHeapOperators::operator delete[](void* p) noexcept { HeapFree(p); }

// The context is handed back unchanged with each report; a null observer turns reporting off.
void SetLibraryCallObserver(LibraryCallObserver observer, void* context) {
    callObserver = observer;
    callObserverContext = context;
}

void ReportLibraryCall(const char* call, const char* arguments, CallEffect effect) {
    if (callObserver) callObserver(callObserverContext, call, arguments ? arguments : "", effect);
}

// The format follows printf rules, and text beyond 511 characters is cut off.
void ReportCall(CallEffect effect, const char* call, const char* format, ...) {
    char arguments[512];
    va_list list;
    va_start(list, format);
    std::vsnprintf(arguments, sizeof arguments, format, list);
    va_end(list);
    ReportLibraryCall(call, arguments, effect);
}

// CStr ------------------------------------------------------------------------

namespace {
// Out of memory leaves no text, which reads as the empty string.
char* CopyText(const char* text) {
    // Null text is copied as an allocated empty string; a null result means only that memory ran
    // out. These blocks come straight from malloc and are not counted by HeapBlocksLive.
    const std::size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) return nullptr;
    if (length) std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}
}  // namespace

CStr::CStr() : text_(CopyText("")) {}
CStr::CStr(const char* text) : text_(CopyText(text)) {}
CStr::CStr(const CStr& other) : text_(CopyText(other.data())) {}
CStr& CStr::operator=(const CStr& other) {
    if (this != &other) {
        // Copied before the old text is freed, so a source pointing into that text is still
        // readable.
        char* copy = CopyText(other.data());
        std::free(text_);
        text_ = copy;
    }
    return *this;
}
CStr::~CStr() { std::free(text_); }

// ObjectState -------------------------------------------------------------------

namespace {
// Every constructor adds one and the destructor takes one away; assignment creates no state and
// leaves the count alone.
std::atomic<int> liveStates{0};
}

ObjectState::ObjectState() : object_(nullptr) { ++liveStates; }
ObjectState::ObjectState(SceneObject* object) : object_(object) { ++liveStates; }
ObjectState::ObjectState(const ObjectState& other) : object_(other.object_) { ++liveStates; }
ObjectState& ObjectState::operator=(const ObjectState& other) {
    object_ = other.object_;
    return *this;
}
ObjectState::~ObjectState() { --liveStates; }
int LiveObjectStates() { return liveStates; }
