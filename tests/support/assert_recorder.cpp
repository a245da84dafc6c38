/*
 * Keeps the reports and the handler to restore in variables shared by all recorders, because the
 * handler is a plain function with no object to write to.
 */
#include "assert_recorder.h"

#include "hostside.h"

namespace support {

namespace {

std::vector<std::string> reported;
AssertHandler previous = nullptr;

void Record(int line, const char* file, const char* function, const char* expression) {
    reported.push_back(std::to_string(line) + " " + file + " " + function + " " + expression);
}

}  // namespace

AssertRecorder::AssertRecorder() {
    // Reports of an earlier recorder outlive it until here.
    reported.clear();
    previous = SetAssertHandler(Record);
}

AssertRecorder::~AssertRecorder() { SetAssertHandler(previous); }

const std::vector<std::string>& AssertRecorder::Reported() const { return reported; }

void AssertRecorder::Clear() { reported.clear(); }

}  // namespace support
