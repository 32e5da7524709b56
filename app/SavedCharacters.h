#pragma once
// Saved characters: 100x100 portraits in "Images" beside the program, named by the worn item ids,
// each followed by "-" (as "00002000-00012000-.png"). The avatar builder writes them; the builder and
// the android picker read them back.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The id list of a saved character's file name ("00002000-00012000-"), or nothing when the name is
// not one: a ".png" name whose pieces are numeric ids of at most ten digits, each followed by "-".
std::optional<std::string> SavedCharacterIDs(const std::string& FileName);

// The saved characters of Folder, sorted: regular files (no links, no folders) with a saved
// character's name that load as pictures. Anything else is skipped without a message.
std::vector<std::filesystem::path> SavedCharacters(const std::filesystem::path& Folder);
