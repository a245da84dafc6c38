#pragma once

// What a session report says: the host's state taken before and after an
// action (snapshot.h), the differences told in plain words
// (change_words.h), and the lines of `print`.

#include <string>
#include <vector>

#include "change_words.h"
#include "host.h"
#include "snapshot.h"

namespace simhost {

// "0 Top", "3 Camera01 (through camera Camera01)", "1 Grid (grid OculaportGrid)".
std::string ViewText(Host& host, int index);

// The lines of `print scene`: every node, the selection, the time, the views.
std::vector<std::string> DescribeScene(Host& host);
// The lines of `print panel`: every control of the open page, by name, and its state.
std::vector<std::string> DescribePanel(Host& host);

}  // namespace simhost
