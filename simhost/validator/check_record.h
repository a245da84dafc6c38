#pragma once

// What a check's child process tells the validator's parent: one record a
// line, "KIND<tab>SUBJECT<tab>TEXT", every record of that shape, with a
// backslash, tab, carriage return or line feed inside a field written as
// \\, \t, \r or \n, so that no field can end a record early or start another.
// Anything else the child's output holds (a plug-in's own words) is no record.

#include <string>

namespace simhost {

struct CheckRecord {
    enum class Kind {
        Pass,     // subject: the check and what it ran on; text: its figures
        Fail,     // subject as for Pass; text: what went wrong
        Detail,   // text: a line to show under the check's own
        Doing,    // text: what the check is about to do, for where a crash happened
        Fault,    // text: a fault of the processor inside a plug-in's code
        Utility,  // text: a utility's name, as the plug-ins register it
    };
    Kind kind = Kind::Detail;
    std::string subject;
    std::string text;
};

// The record as one line, without its line end.
std::string WriteRecord(const CheckRecord& record);
// False, and `record` untouched, for a line that is not a record: an unknown
// kind, other than three fields, an escape other than the four, a bare
// carriage return or line feed.
bool ReadRecord(const std::string& line, CheckRecord& record);
// The record on standard output, flushed: the child may crash at its next step.
void PrintRecord(const CheckRecord& record);

}  // namespace simhost
