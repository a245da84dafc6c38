#pragma once

// A word of a script or of the command line as an error quotes it.

#include <cstddef>
#include <string>
#include <string_view>

namespace simhost {

// How many bytes of a long word an error shows.
constexpr std::size_t QuotedWordLimit = 40;

// 'word' when it is short; a longer one by its first QuotedWordLimit bytes
// or fewer, cut between UTF-8 characters, and its length: 'aaaa...'
// (1048576 bytes). One long word then cannot make a message as long.
std::string QuotedWord(std::string_view word);

// The text's first `limit` bytes or fewer, not ending inside a UTF-8
// character.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit);

}  // namespace simhost
