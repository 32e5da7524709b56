#pragma once
// Text splitting shared by the archive paths and the id routines.
#include <string>
#include <vector>

using TStringArray = std::vector<std::string>;

// Splits Text at every occurrence of Separator. Empty pieces between separators are kept, a trailing
// empty piece is not ("/a//b/" gives "", "a", "", "b"); an empty Text gives no pieces. With Limit > 0
// at most Limit pieces are made and the last one holds the rest of the text.
TStringArray Explode(const std::string& Separator, const std::string& Text, int Limit = 0);
