// The records a check's child tells the validator's parent: what one writes,
// the other reads back as it was, and a line that is no record is refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "check_record.h"

namespace {

using simhost::CheckRecord;
using Kind = CheckRecord::Kind;

std::string Shown(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c < 0x20 || c == '\\' || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

TEST(CheckRecord, WhatIsWrittenIsReadBackAsItWas) {
    const CheckRecord cases[] = {
        {Kind::Pass, "load oculaport.dlu", "loaded and unloaded 12 times, 1 utility, private memory -121.6 kB a load"},
        {Kind::Fail, "selection Crashing Utility", "crashed (exception 0xC0000005), while selection storm 1"},
        {Kind::Detail, "load leaky.dlu", "private memory after each load, kB: 100 104 108"},
        {Kind::Doing, "", "the first opening"},
        {Kind::Fault, "", "exception 0xC0000005 in crashing_utility.dlu at +0x1501"},
        {Kind::Utility, "", "Oculaport"},
        // Fields that are empty, or hold what separates fields and lines.
        {Kind::Pass, "", ""},
        {Kind::Fail, "a\tb", "one\ttwo\t\tthree\t"},
        {Kind::Detail, "line\nbreak", "cr\r\nlf\n\r"},
        {Kind::Doing, "\\", "a backslash \\ and one before t: \\t, n: \\n, r: \\r"},
        {Kind::Fault, "\t\n\r\\", "\\\t\\\n"},
        // UTF-8 beyond ASCII goes as it is.
        {Kind::Utility, "\xc3\x84pfel", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x86\x92 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xb7"},
        {Kind::Pass, "caf\xc3\xa9\tbar", "\xe2\x80\x94\n\xe2\x80\x94"},
    };
    for (const CheckRecord& c : cases) {
        const std::string line = simhost::WriteRecord(c);
        SCOPED_TRACE(Shown(line));
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a record is one line";
        EXPECT_EQ(line.find('\r'), std::string::npos) << "a record is one line";
        CheckRecord read{Kind::Detail, "untouched", "untouched"};
        ASSERT_TRUE(simhost::ReadRecord(line, read));
        EXPECT_EQ(static_cast<int>(read.kind), static_cast<int>(c.kind));
        EXPECT_EQ(Shown(read.subject), Shown(c.subject));
        EXPECT_EQ(Shown(read.text), Shown(c.text));
    }
}

TEST(CheckRecord, EveryKindHasAWordOfItsOwn) {
    const Kind kinds[] = {Kind::Pass, Kind::Fail, Kind::Detail, Kind::Doing, Kind::Fault, Kind::Utility};
    for (Kind kind : kinds) {
        const std::string line = simhost::WriteRecord({kind, "s", "t"});
        SCOPED_TRACE(line);
        CheckRecord read;
        ASSERT_TRUE(simhost::ReadRecord(line, read));
        EXPECT_EQ(static_cast<int>(read.kind), static_cast<int>(kind));
        for (Kind other : kinds) {
            if (other == kind) continue;
            EXPECT_NE(simhost::WriteRecord({other, "s", "t"}), line);
        }
    }
}

TEST(CheckRecord, LinesThatAreNoRecordAreRefused) {
    const char* const lines[] = {
        "",
        "pass",
        "pass\tsubject",                 // a field short
        "pass\tsubject\ttext\tmore",     // a field over
        "PASS load oculaport.dlu: loaded",  // the words a person reads, not a record
        "PASS\tload\tloaded",            // kinds are written in lower case
        "passed\tload\tloaded",
        " pass\tload\tloaded",
        "\tload\tloaded",                // no kind
        "pass\tload\\\tloaded",          // an escaped tab is no separator, so two fields
        "pass\tload\tends in a backslash\\",
        "pass\tload\tunknown escape \\x41",
        "pass\tload\tquote \\\"",
        "pass\tload\tbare line\nfeed",
        "pass\tload\tbare carriage\rreturn",
        "utility\t\tOcula\\port",
        "Could not load a plug-in: some words of the plug-in's own",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(Shown(line));
        CheckRecord read{Kind::Detail, "untouched", "untouched"};
        EXPECT_FALSE(simhost::ReadRecord(line, read));
        EXPECT_EQ(static_cast<int>(read.kind), static_cast<int>(Kind::Detail)) << "a refused line changes nothing";
        EXPECT_EQ(read.subject, "untouched");
        EXPECT_EQ(read.text, "untouched");
    }
}

}  // namespace
